// The remote service pages: cloud server profiles and the pages that pick
// one of them, the firmware update check, date and time, the company
// address.
#include "networkoptions.h"
#include "servicepages.h"

#include <algorithm>

namespace {

// Describes each settings block as a table of rows, each giving a byte offset and the way its
// value is shown, and leaves filling and saving to the common row table page. Pages that use a
// cloud server profile hold only a reference to it at byte 4 and get the names to choose from
// through a lookup over the profile records. Two pages add rules after an edit: the company
// address limits its text lengths, and the date and time page keeps its offset in range. Both
// adjust the cells before the block is saved.
const HcfgOption kDestination[] = {{u"Current configuration", 0}, {u"Current & backed up configuration", 1}};
const HcfgOption kTimeMode[] = {{u"Manual", 0}, {u"Automatic", 1}};
const HcfgOption kSummerTime[] = {{u"Off", 0}, {u"Central european summer time (CEST)", 1}};
// Plus is stored as 1 and minus as 0; m_bPlus is set by comparing the byte with 1, so these values
// must not be swapped.
const HcfgOption kSign[] = {{u"+", 1}, {u"-", 0}};
// The values are not list positions: 1, which means IPv6 in the management profiles, is not
// offered here, and Name keeps the value 2.
const HcfgOption kAddressType[] = {{u"IPv4 number", 0}, {u"Name", 2}};

// The cloud server profiles by their index byte (at most three), or the
// first three in the configuration's order; names with their blanks.
const HcfgProfileSource kCloudProfiles[] = {{0x132, 176, 25}, {0x135, 177, 25}};
const HcfgProfileLookup kCloudByIndex{.sources = kCloudProfiles, .nSlots = 3, .bAlwaysListed = true};
const HcfgProfileLookup kCloudInOrder{.sources = kCloudProfiles, .nSlots = 3, .bInListOrder = true};

constexpr HcfgRow Text(const char16_t* label, int offset, int width) {
    return {.kind = HcfgRowKind::Text,
            .pszLabel = label,
            .nOffset = offset,
            .nWidth = width,
            .nMaxChars = width - 1};
}
constexpr HcfgRow Password(int offset) {
    return {.kind = HcfgRowKind::Scrambled, .pszLabel = u"Password:", .nOffset = offset, .nWidth = 41};
}
// The offset is fixed because the blocks that refer to a profile all keep the reference at byte 4;
// their other settings start at 5.
constexpr HcfgRow Profiles(const char16_t* label, const HcfgProfileLookup* lookup) {
    return {.kind = HcfgRowKind::Profiles,
            .pszLabel = label,
            .nOffset = 4,
            .pProfiles = lookup,
            .bLastWins = true};
}

// The FTPS flag at byte 5 moves the later fields one byte on from the first layout. The name
// offsets, 177 here and 176 there, must agree with kCloudProfiles, through which other pages find
// the names.
const HcfgRow kCloud02Rows[] = {
    HcfgChoiceRow(u"Use FTPS (Applies only to test result upload):", 5, kHcfgNoYes),
    Text(u"Server:", 6, 80),
    Text(u"User name:", 86, 50),
    Password(136),
    HcfgProfileNameRow(177),
};
const HcfgRow kCloud01Rows[] = {
    Text(u"Server:", 5, 80),
    Text(u"User name:", 85, 50),
    Password(135),
    HcfgProfileNameRow(176),
};
const HcfgLength kCloudLengths[] = {
    {u"Server:", 79}, {u"User name:", 49}, {u"Password:", 40}, {u"Profile name:", 24}};

const HcfgRow kImport02Rows[] = {
    HcfgChoiceRow(u"Check:", 5, kHcfgNoYes),
    Profiles(u"Config import server:", &kCloudByIndex),
    HcfgChoiceRow(u"Import destination:", 6, kDestination),
};
// The older block lacks the destination, so its page takes the first two rows of the newer table;
// reordering that table changes both pages.
const std::span<const HcfgRow> kImport01Rows{kImport02Rows, 2};

const HcfgRow kFirmwareRows[] = {
    HcfgChoiceRow(u"Firmware update check:", 4, kHcfgNoYes),
    Text(u"Update server:", 5, 80),
    Text(u"User name:", 85, 50),
    Password(135),
};
const HcfgLength kFirmwareLengths[] = {{u"Update server:", 79}, {u"User name:", 49}, {u"Password:", 40}};

const HcfgRow kFirmware02Rows[] = {
    HcfgChoiceRow(u"Check:", 5, kHcfgNoYes),
    Profiles(u"Firmware update server:", &kCloudInOrder),
};

const HcfgRow kResultUploadRows[] = {Profiles(u"Test result upload profile:", &kCloudByIndex)};

constexpr HcfgRow Address(const char16_t* label, int offset) {
    return {.kind = HcfgRowKind::Text,
            .pszLabel = label,
            .nOffset = offset,
            .nWidth = 30,
            .text = HcfgText::ZeroFilled,
            .nMaxChars = 29};
}
const HcfgRow kCompanyRows[] = {
    Address(u"Company name:", 4),
    Address(u"Street:", 34),
    Address(u"ZIP/City:", 64),
    Address(u"Phone number:", 94),
};
// The four fields are equally wide, so one limit serves whichever row was edited and no label has
// to be compared.
constexpr int kCompanyLength = 29;

// Positions in the table below plus one for the header. They hold only while the table keeps its
// order and none of its rows has a show condition.
enum { kPrefixRow = 3, kHourRow = 4, kMinuteRow = 5 };
// Rows follow the display order, not the block's: byte 8 comes before byte 5. Bytes 14 to 29,
// between the IPv4 number and the name, have no row.
const HcfgRow kDateTimeRows[] = {
    HcfgChoiceRow(u"Mode:", 4, kTimeMode),
    HcfgChoiceRow(u"Summer time mode:", 8, kSummerTime),
    HcfgChoiceRow(u"Offset prefix:", 5, kSign),
    {.kind = HcfgRowKind::Number, .pszLabel = u"Offset hour:", .nOffset = 6},
    {.kind = HcfgRowKind::Number, .pszLabel = u"Offset minute:", .nOffset = 7},
    HcfgChoiceRow(u"Server address type:", 9, kAddressType),
    {.kind = HcfgRowKind::Ipv4, .pszLabel = u"IPv4 number", .nOffset = 10},
    Text(u"IP name:", 30, 50),
};
const HcfgLength kDateTimeLengths[] = {{u"IP name:", 49}};

} // namespace

CCloudServerProfile01::CCloudServerProfile01(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kCloud01Rows, {}, kCloudLengths) {}
CCloudServerProfile02::CCloudServerProfile02(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kCloud02Rows, {}, kCloudLengths) {}
CConfigUpdate01::CConfigUpdate01(CWnd* pParent) : CHcfgRowTablePage(pParent, kImport01Rows) {}
CConfigUpdate02::CConfigUpdate02(CWnd* pParent) : CHcfgRowTablePage(pParent, kImport02Rows) {}
CFirmwareUpdate::CFirmwareUpdate(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kFirmwareRows, {}, kFirmwareLengths) {}
CFirmwareUpdate02::CFirmwareUpdate02(CWnd* pParent) : CHcfgRowTablePage(pParent, kFirmware02Rows) {}
CTestResultUpload01::CTestResultUpload01(CWnd* pParent) : CHcfgRowTablePage(pParent, kResultUploadRows) {}

CInstallCompany::CInstallCompany(CWnd* pParent) : CHcfgRowTablePage(pParent, kCompanyRows) {}

void CInstallCompany::OnEndEditCell(int nRow, int) {
    if (nRow >= 1 && nRow < m_Grid.GetRowCount()) HcfgKeepCellLengthNoted(m_Grid, nRow, kCompanyLength);
    SaveGrid();
}

CDateTimeConfig::CDateTimeConfig(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kDateTimeRows, {}, kDateTimeLengths) {}

void CDateTimeConfig::FillGrid() {
    CHcfgRowTablePage::FillGrid();
    // KeepOffset reads the prefix cell only when that row is edited, so the sign has to be known
    // from the fill onwards. A byte other than 1 counts as minus.
    m_bPlus = HcfgGetField(HcfgBlockBytes(m_pBlock), 5, 1) == 1;
}

void CDateTimeConfig::SaveGrid() {
    CHcfgRowTablePage::SaveGrid();
    // Read back from the block, so that the flag follows what was stored and not merely what the
    // prefix cell showed.
    m_bPlus = HcfgGetField(HcfgBlockBytes(m_pBlock), 5, 1) == 1;
}

// The hour and minute rows after an edit of the prefix, hour or minute row.
void CDateTimeConfig::KeepOffset(int nRow) {
    if (m_Grid.GetRowCount() <= kMinuteRow) return;
    if (nRow == kPrefixRow) m_bPlus = HcfgCellText(m_Grid, kPrefixRow) == u"+";
    // Time zones reach from 12 hours behind to 14 hours ahead, so the limit depends on the sign.
    const long long limit = m_bPlus ? 14 : 12;
    CString text;
    // A new sign can put the existing hour out of range: +14 changed to minus becomes 12, with the
    // minutes set to 0.
    if (nRow == kPrefixRow || nRow == kHourRow) {
        const long long typed = std::max(0LL, HcfgReadInteger(HcfgCellText(m_Grid, kHourRow)));
        // The full limit leaves no room for minutes. This tests the typed hour before it is cut,
        // so with plus an entry of 20 gives 14 hours and 0 minutes.
        if (typed >= limit) m_Grid.SetItemText(kMinuteRow, 1, u"0");
        text.Format(u"%d", int(std::min(typed, limit)));
        m_Grid.SetItemText(kHourRow, 1, text);
    }
    if (nRow == kMinuteRow) {
        // 75 becomes 59 and a negative number 0; the next step then forces 0 if the hour already
        // stands at the limit.
        long long minute = std::clamp(HcfgReadInteger(HcfgCellText(m_Grid, kMinuteRow)), 0LL, 59LL);
        if (HcfgReadInteger(HcfgCellText(m_Grid, kHourRow)) >= limit) minute = 0;
        text.Format(u"%d", int(minute));
        m_Grid.SetItemText(kMinuteRow, 1, text);
    }
}

void CDateTimeConfig::OnEndEditCell(int nRow, int nCol) {
    // A text that is no number is refused before the offset rule reads it.
    RefuseEditedRow(nRow);
    KeepOffset(nRow);
    // Runs after KeepOffset so that the base page handles the corrected cells.
    CHcfgRowTablePage::OnEndEditCell(nRow, nCol);
    // An edit of the prefix or hour can also change the minute cell, so the whole grid is
    // repainted at once, provided its window still exists.
    if (m_Grid.GetSafeHwnd())
        m_Grid.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
