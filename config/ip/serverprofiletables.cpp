// The server profile pages: the layouts of every version, one body, and the
// creators of their classes.
#include "serverprofiletables.h"

#include "rubricpagecreator.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// Without a format the row gets a null one; sizes pass their own, with or without a unit.
constexpr HcfgRow NumberRow(const char16_t* label, int offset, int width, const char16_t* format = nullptr) {
    return HcfgRowAt(HcfgRowKind::Number, label, offset, width, format);
}
// Used by the older layouts, whose password is a Masked row of 20 bytes with at most 19
// characters. Later layouts use a Scrambled row instead.
constexpr HcfgRow PlainPassword(const char16_t* label, int offset) {
    return {.kind = HcfgRowKind::Masked,
            .pszLabel = label,
            .nOffset = offset,
            .nWidth = 20,
            .nMaxChars = 19,
            .bPasswordCell = true};
}
// The width is a parameter because it differs by layout: 20, 26 or 41 bytes. The fields behind the
// password move with it.
constexpr HcfgRow Scrambled(const char16_t* label, int offset, int width) {
    return {.kind = HcfgRowKind::Scrambled, .pszLabel = label, .nOffset = offset, .nWidth = width};
}
// Profile names: shown with their trailing blanks, saved over blanks.
constexpr HcfgRow ProfileNameRow(const char16_t* label, int offset, int width) {
    return HcfgTextAt(label, offset, width, width, HcfgText::BlankKept);
}
// The size and unit rows of a byte count are the page's own.
constexpr HcfgRow Own(const char16_t* label) {
    return {.pszLabel = label, .nOffset = -1};
}

// Records start at 5 for any block id. A size of 0 makes the one record reach to the end of the
// block.
constexpr HcfgRecordTableOf Fixed(int size, int count) {
    return {0, {.nFirst = 5, .nRecordSize = size, .nCount = count}};
}
// Byte 4 is the count itself, with nothing added, unlike the IP tables, where it is the number of
// the last entry: 3 means three profiles.
constexpr HcfgRecordTableOf Counted(int size) {
    return {0, {.nFirst = 5, .nRecordSize = size, .nCountOffset = 4}};
}

// ---- the tables of several profiles, first versions --------------------------------------

const HcfgRecordTableOf kUploadTable[] = {Fixed(232, 3)};
// The rows are not in the order of the bytes: the probes at 144 are shown after the password at
// 197. The name at 217 to 231 ends the 232-byte record; byte 146 has no row.
const HcfgRow kUploadRows[] = {
    HcfgTextAt(u"%d. Destination:", 0, 80, 79),
    HcfgTextAt(u"%d. File name:", 80, 60, 59),
    NumberRow(u"%d. File size:", 140, 4, u"%d Byte"),
    HcfgTextAt(u"%d. User name:", 147, 50, 49),
    PlainPassword(u"%d. Password:", 197),
    NumberRow(u"%d. Probes:", 144, 2),
    ProfileNameRow(u"%d. Profile name:", 217, 15),
};
// Pairs of row index, from 0, and most characters. Indexes 2 and 5 are missing because they are
// numbers. Moving a row means changing its index here.
const ServerProfileLength kUploadLengths[] = {{0, 79}, {1, 59}, {3, 49}, {4, 19}, {6, 15}};
const ServerProfileLayout kUpload = {.table = kUploadTable, .rows = kUploadRows, .lengths = kUploadLengths};

// The five rows all the first up/download layouts share. By offset they are download name 0,
// upload name 60, server 120, size 200 and user name 206; the two bytes at 204 are left for the
// row that each layout adds itself.
#define UP_DOWNLOAD_ROWS                                                                                     \
    HcfgTextAt(u"%d. Server:", 120, 80, 79), HcfgTextAt(u"%d. Download file name:", 0, 60, 59),              \
        HcfgTextAt(u"%d. Upload file name:", 60, 60, 59),                                                    \
        NumberRow(u"%d. Upload file size:", 200, 4, u"%d Byte"), HcfgTextAt(u"%d. User name:", 206, 50, 49)

// The last field, the name, lies at 276 to 290, which gives the record size of 291.
const HcfgRecordTableOf kUpDownloadTable[] = {Fixed(291, 6)};
const HcfgRow kUpDownloadRows[] = {UP_DOWNLOAD_ROWS, PlainPassword(u"%d. Password:", 256),
                                   NumberRow(u"%d. Passes:", 204, 2),
                                   ProfileNameRow(u"%d. Profile name:", 276, 15)};
// Index 3, the file size, and index 6, the passes, are numbers and have no length.
const ServerProfileLength kUpDownloadLengths[] = {{0, 79}, {1, 59}, {2, 59}, {4, 49}, {5, 19}, {7, 15}};
const ServerProfileLayout kUpDownload = {
    .table = kUpDownloadTable, .rows = kUpDownloadRows, .lengths = kUpDownloadLengths};

// The record is the same as before, but the number of profiles now comes from byte 4 and not from
// a fixed six.
const HcfgRecordTableOf kProfile02Table[] = {Counted(291)};
const HcfgRow kProfile02Rows[] = {UP_DOWNLOAD_ROWS, PlainPassword(u"%d. Password:", 256),
                                  NumberRow(u"%d. Number of uploads:", 204, 2),
                                  ProfileNameRow(u"%d. Profile name:", 276, 15)};
// The lengths of the fixed table fit here too, since the rows have the same order and only the
// label of index 6 differs.
const ServerProfileLayout kProfile02 = {
    .table = kProfile02Table, .rows = kProfile02Rows, .lengths = kUpDownloadLengths};

// From here on a profile has its number of parallel downloads.
const HcfgRecordTableOf kProfile03Table[] = {Counted(292)};
// The new byte at 276 pushes the name to 277, so the record grows from 291 to 292 bytes.
const HcfgRow kProfile03Rows[] = {
    UP_DOWNLOAD_ROWS, PlainPassword(u"%d. Password:", 256), NumberRow(u"%d. Passes:", 204, 2),
    NumberRow(u"%d. No of parallel downloads:", 276, 1), ProfileNameRow(u"%d. Profile name:", 277, 15)};
// The name is now index 8, as the parallel downloads took index 7.
const ServerProfileLength kProfile03Lengths[] = {{0, 79}, {1, 59}, {2, 59}, {4, 49}, {5, 19}, {8, 15}};
// The lengths are checked for the first six profiles only, although byte 4 may announce more.
const ServerProfileLayout kProfile03 = {
    .table = kProfile03Table, .rows = kProfile03Rows, .lengths = kProfile03Lengths, .nLengthProfiles = 6};

// Only the first profile's parallel downloads are limited.
const ServerProfileLimit kFirstParallelDownloads[] = {{7, 1, 10, 1}};
// The password is a Scrambled row of the same 20 bytes, so offsets, record size and lengths stay
// those of layout 3 and its tables are used again.
const HcfgRow kProfile04Rows[] = {
    UP_DOWNLOAD_ROWS, Scrambled(u"%d. Password:", 256, 20), NumberRow(u"%d. Passes:", 204, 2),
    NumberRow(u"%d. No of parallel downloads:", 276, 1), ProfileNameRow(u"%d. Profile name:", 277, 15)};
const ServerProfileLayout kProfile04 = {.table = kProfile03Table,
                                        .rows = kProfile04Rows,
                                        .limits = kFirstParallelDownloads,
                                        .lengths = kProfile03Lengths,
                                        .nLengthProfiles = 6,
                                        .bColours = true};

const HcfgRecordTableOf kServerProfilesTable[] = {Counted(298)};
// The password grows to 26 bytes, 256 to 281, which moves the downloads to 282 and the name to
// 283. The record ends at 298.
const HcfgRow kServerProfilesRows[] = {
    UP_DOWNLOAD_ROWS, Scrambled(u"%d. Password:", 256, 26), NumberRow(u"%d. Passes:", 204, 2),
    NumberRow(u"%d. No of parallel downloads:", 282, 1), ProfileNameRow(u"%d. Profile name:", 283, 15)};
// Differs from the lengths before only in the password: 25 characters for its 26 bytes.
const ServerProfileLength kServerProfilesLengths[] = {{0, 79}, {1, 59}, {2, 59}, {4, 49}, {5, 25}, {8, 15}};
const ServerProfileLayout kServerProfiles = {.table = kServerProfilesTable,
                                             .rows = kServerProfilesRows,
                                             .limits = kFirstParallelDownloads,
                                             .lengths = kServerProfilesLengths,
                                             .nLengthProfiles = 6,
                                             .bColours = true};

#undef UP_DOWNLOAD_ROWS

// ---- later layouts: the upload size with its unit ----------------------------------------

// Layouts 6 and 8 (several profiles) and 9 (one): the same ten rows, the
// last two behind the password.
using LaterLabels = const char16_t* const[10];
// The order is that of the rows LaterRows builds, and each label is taken by its index. The "%d"
// receives the record number when the grid is filled.
constexpr LaterLabels kNumberedLabels = {u"%d. Server:",
                                         u"%d. Download file name:",
                                         u"%d. Upload file name:",
                                         u"%d. Upload file unit",
                                         u"%d. Upload file size:",
                                         u"%d. User name:",
                                         u"%d. Password:",
                                         u"%d. Passes:",
                                         u"%d. No of parallel downloads:",
                                         u"%d. Profile name:"};
// These labels have no "%d": the page still passes the record number to the format, which ignores
// an argument it does not use.
constexpr LaterLabels kSingleLabels = {u"Server:",
                                       u"Download file name:",
                                       u"Upload file name:",
                                       u"Upload file unit",
                                       u"Upload file size:",
                                       u"Username:",
                                       u"Password:",
                                       u"Passes:",
                                       u"Number of parallel downloads:",
                                       u"Profile name:"};
// Everything behind the password follows from its width. With 26 bytes the downloads are at 282
// and the name at 283 to 306; with 41 they are at 297 and 298 to 321. The unit and size rows get
// no offset, as the page fills both from one field.
constexpr std::array<HcfgRow, 10> LaterRows(const LaterLabels& label, int password) {
    const int downloads = 256 + password;
    return {{HcfgTextAt(label[0], 120, 80, 79), HcfgTextAt(label[1], 0, 60, 59),
             HcfgTextAt(label[2], 60, 60, 59), Own(label[3]), Own(label[4]),
             HcfgTextAt(label[5], 206, 50, 49), Scrambled(label[6], 256, password),
             NumberRow(label[7], 204, 2), NumberRow(label[8], downloads, 1),
             ProfileNameRow(label[9], downloads + 1, 24)}};
}
const std::array<HcfgRow, 10> kProfiles6Rows = LaterRows(kNumberedLabels, 26);
const std::array<HcfgRow, 10> kProfiles8Rows = LaterRows(kNumberedLabels, 41);
// The same offsets as layout 8, only with the labels for a single profile.
const std::array<HcfgRow, 10> kProfiles9Rows = LaterRows(kSingleLabels, 41);
// Layouts 10 and 11 add the FTP port in front of the file names.
#define PORT_LAYOUT_ROWS                                                                                     \
    HcfgTextAt(u"Server:", 120, 80, 79), NumberRow(u"FTP port:", 200, 2),                                    \
        HcfgTextAt(u"Download file name:", 0, 60, 59), HcfgTextAt(u"Upload file name:", 60, 60, 59)
// Layout 11 adds the parallel uploads in front of the name; layout 10
// uses the first eleven rows.
constexpr std::array<HcfgRow, 12> PortLayoutRows(bool uploads) {
    // The port at 200 moves the size to 202, the passes to 206 and the user name to 208. The
    // password ends at 298 and the downloads are at 299. With uploads, byte 300 is their number
    // and the name follows at 301; without them the name itself starts at 300.
    return {{PORT_LAYOUT_ROWS, Own(u"Upload file unit"), Own(u"Upload file size:"),
             HcfgTextAt(u"Username:", 208, 50, 49), Scrambled(u"Password:", 258, 41),
             NumberRow(u"Passes:", 206, 2), NumberRow(u"Number of parallel downloads:", 299, 1),
             uploads ? NumberRow(u"Number of parallel uploads:", 300, 1)
                     : ProfileNameRow(u"Profile name:", 300, 24),
             ProfileNameRow(u"Profile name:", 301, 24)}};
}
// The array has twelve rows in either case. Here the twelfth is a second name row, which the
// layout below drops with first(11).
const std::array<HcfgRow, 12> kProfiles10Rows = PortLayoutRows(false);
const std::array<HcfgRow, 12> kProfiles11Rows = PortLayoutRows(true);
// Layout 12 keeps the size as a number of units, the unit beside it.
const HcfgOption kUnits[] = {{u"Byte", 0}, {u"KByte", 1}, {u"MByte", 2}, {u"GByte", 3}};
// The unit has a byte of its own at 202, so the size and everything behind it lie one byte further
// than in layout 11. The size row stands in front of the unit row here, and both are plain fields
// that the base class fills and saves.
const HcfgRow kProfiles12Rows[] = {
    PORT_LAYOUT_ROWS,
    NumberRow(u"Upload file size:", 203, 4, u"%lu"),
    HcfgChoiceAt(u"Upload file unit", 202, kUnits),
    HcfgTextAt(u"Username:", 209, 50, 49),
    Scrambled(u"Password:", 259, 41),
    NumberRow(u"Passes:", 207, 2),
    NumberRow(u"Number of parallel downloads:", 300, 1),
    NumberRow(u"Number of parallel uploads:", 301, 1),
    ProfileNameRow(u"Profile name:", 302, 24),
};
#undef PORT_LAYOUT_ROWS

// The rows end at 307, so each record has one byte more than they cover.
const HcfgRecordTableOf kProfiles6Table[] = {Counted(308)};
// Here too a byte follows the name: the rows end at 322 and the record has 323.
const HcfgRecordTableOf kProfiles8Table[] = {Counted(323)};
// One profile: the rest of the block.
const HcfgRecordTableOf kOneProfile[] = {Fixed(0, 1)};

// Row indexes: 6, 8, 9: size 4, downloads 8; 10: port 1, size 5, downloads 9;
// 11: uploads 10 too; 12: size 4, downloads 9, uploads 10.
const ServerProfileLimit kLimits689[] = {{4, 1, 1000, 0, true}, {8, 1, 10}};
// The values are row index, least, most, number of profiles (0 for all) and whether the number has
// a unit beside it. The size of 1 to 4000 is thus checked in the unit chosen, not in bytes.
const ServerProfileLimit kLimits10[] = {{1, 1, 65535}, {5, 1, 4000, 0, true}, {9, 1, 10}};
// Layout 10 plus the uploads at index 10, which is the name's index there; the two lists cannot be
// exchanged.
const ServerProfileLimit kLimits11[] = {{1, 1, 65535}, {5, 1, 4000, 0, true}, {9, 1, 10}, {10, 1, 10}};
// The size has index 4 and no unit flag, because its cell shows a bare number: up to 10240,
// whichever unit stands beside it.
const ServerProfileLimit kLimits12[] = {{1, 1, 65535}, {4, 1, 10240}, {9, 1, 10}, {10, 1, 10}};

// Both lists for layouts 6, 8 and 9 have the same indexes and differ only in the password, 25
// characters for 26 bytes and 40 for 41.
const ServerProfileLength kLengths6[] = {{0, 79}, {1, 59}, {2, 59}, {5, 49}, {6, 25}, {9, 24}};
const ServerProfileLength kLengths89[] = {{0, 79}, {1, 59}, {2, 59}, {5, 49}, {6, 40}, {9, 24}};
// The port in second place moves all later rows by one, so the file names are 2 and 3 and the
// password is 7.
const ServerProfileLength kLengths10[] = {{0, 79}, {2, 59}, {3, 59}, {6, 49}, {7, 40}, {10, 24}};
// The parallel uploads move the name to 11. Layout 12 can share the list, since swapping size and
// unit leaves the texts where they are.
const ServerProfileLength kLengths1112[] = {{0, 79}, {2, 59}, {3, 59}, {6, 49}, {7, 40}, {11, 24}};

// The unit row stands right in front of the size row.
constexpr ServerProfileLayout WithUnit(std::span<const HcfgRecordTableOf> table,
                                       std::span<const HcfgRow> rows,
                                       std::span<const ServerProfileLimit> limits,
                                       std::span<const ServerProfileLength> lengths, int unitIndex,
                                       int sizeOffset) {
    // Groups are coloured only where several profiles can appear. That is decided by the address
    // of the table, so a one-profile layout has to pass kOneProfile itself and not an equal table.
    return {.table = table,
            .rows = rows,
            .limits = limits,
            .lengths = lengths,
            .bColours = table.data() != kOneProfile,
            .nUnitIndex = unitIndex,
            .nSizeIndex = unitIndex + 1,
            .nSizeOffset = sizeOffset};
}
// The unit is row 3 and the byte count lies at 200, both as LaterRows and its offsets have them.
const ServerProfileLayout kProfiles6 =
    WithUnit(kProfiles6Table, kProfiles6Rows, kLimits689, kLengths6, 3, 200);
const ServerProfileLayout kProfiles8 =
    WithUnit(kProfiles8Table, kProfiles8Rows, kLimits689, kLengths89, 3, 200);
const ServerProfileLayout kProfiles9 = WithUnit(kOneProfile, kProfiles9Rows, kLimits689, kLengths89, 3, 200);
// The port in front moves the unit to row 4 and the byte count to 202.
const ServerProfileLayout kProfiles10 =
    WithUnit(kOneProfile, std::span(kProfiles10Rows).first(11), kLimits10, kLengths10, 4, 202);
const ServerProfileLayout kProfiles11 =
    WithUnit(kOneProfile, kProfiles11Rows, kLimits11, kLengths1112, 4, 202);
// Built without WithUnit: size and unit are stored separately, so no row needs the page's own
// handling.
const ServerProfileLayout kProfiles12 = {
    .table = kOneProfile, .rows = kProfiles12Rows, .limits = kLimits12, .lengths = kLengths1112};

// ---- a byte count in units -----------------------------------------------------------------

struct Unit {
    const char16_t* pszText;
    DWORD dwBytes;
};
// Must stay in rising order, as UnitOf keeps the last one that fits and its result is used as an
// index here. Unlike the units layout 12 stores, the list ends at MByte.
const Unit kByteUnits[] = {{u"Byte", 1}, {u"KByte", 1024}, {u"MByte", 1048576}};

// The largest unit not above the count; none for 0.
int UnitOf(DWORD bytes) {
    // Later units overwrite earlier ones: 1536 ends at index 1, KByte. For 0 not even one byte
    // fits, and -1 remains.
    int unit = -1;
    for (int i = 0; i < int(std::size(kByteUnits)); ++i)
        if (kByteUnits[i].dwBytes <= bytes) unit = i;
    return unit;
}
// The division drops the rest, so 1536 reads "1 KByte" and 2000000 reads "1 MByte". For 0 the
// index is raised from -1 to 0, which gives "0 Byte".
CString SizeText(DWORD bytes) {
    const Unit& unit = kByteUnits[std::max(0, UnitOf(bytes))];
    CString text;
    text.Format(u"%lu %s", static_cast<unsigned long>(bytes / unit.dwBytes), unit.pszText);
    return text;
}
// The texts keep the order of kByteUnits, so an index from UnitOf selects the right entry of the
// list cell.
std::vector<CString> UnitTexts() {
    std::vector<CString> texts;
    for (const Unit& unit : kByteUnits)
        texts.emplace_back(unit.pszText);
    return texts;
}

} // namespace

// The base takes the table, rows and colour flag; the layout stays with the page for the limits,
// the lengths and the two size rows.
CServerProfileTablePage::CServerProfileTablePage(CWnd* pParent, const ServerProfileLayout& layout)
    : CHcfgRecordTablePage(pParent, layout.table, layout.rows, layout.bColours), m_Layout(layout) {}

// Handles only the unit and size rows and leaves the others to the base. Both are drawn from the
// same four-byte count: 3145728 gives "MByte" in the one and "3 MByte" in the other.
void CServerProfileTablePage::FillRecordRow(const HcfgRowContext& ctx, int row, int index) {
    const bool size = index == m_Layout.nSizeIndex, unit = index == m_Layout.nUnitIndex;
    if (!size && !unit) return CHcfgRecordTablePage::FillRecordRow(ctx, row, index);
    // A record too short for the count gets absent cells in both rows.
    if (!ctx.bytes.Has(m_Layout.nSizeOffset, 4)) return HcfgAbsentCell(m_Grid, row);
    const DWORD bytes = HcfgGetField(ctx.bytes, m_Layout.nSizeOffset, 4);
    // A count of 0 passes -1 as the selected entry.
    if (unit) return HcfgFillListCell(m_Grid, row, UnitTexts(), UnitOf(bytes));
    HcfgPlainCell(m_Grid, row);
    m_Grid.SetItemText(row, 1, SizeText(bytes));
}

// The size row writes the count for both cells. The unit row must not write by itself, since one
// cell alone does not give the number of bytes.
void CServerProfileTablePage::SaveRecordRow(const HcfgRowContext& ctx, int row, int index) {
    if (index == m_Layout.nUnitIndex) return; // saved with the size
    if (index != m_Layout.nSizeIndex) return CHcfgRecordTablePage::SaveRecordRow(ctx, row, index);
    if (!ctx.bytes.Has(m_Layout.nSizeOffset, 4)) return;
    // Steps from the size row to the unit row of the same record by the difference of their
    // indexes: with 4 and 3 it is the row above.
    const int unitRow = row - m_Layout.nSizeIndex + m_Layout.nUnitIndex;
    // A stored 1536 reads "1 KByte". Writing that back would make it 1024, so every save of the
    // page would lose bytes nobody had edited.
    const DWORD stored = HcfgGetField(ctx.bytes, m_Layout.nSizeOffset, 4);
    const CString unitText = HcfgCellText(m_Grid, unitRow), sizeText = HcfgCellText(m_Grid, row);
    // A size still shown as a fill shows it keeps the bytes the text rounds.
    const int shownUnit = UnitOf(stored);
    if (sizeText == SizeText(stored) && unitText == (shownUnit < 0 ? u"" : kByteUnits[shownUnit].pszText))
        return;
    // The factor 1 stands for "Byte" and for a unit cell without text.
    DWORD factor = 1;
    if (unitText == u"MByte") factor = 1048576;
    if (unitText == u"KByte") factor = 1024;
    // The largest limit with a unit, 4000 MByte, is 4194304000 bytes and still fits the 32-bit
    // field. Raising it to 4096 would overflow.
    HcfgSetField(ctx.bytes, m_Layout.nSizeOffset, 4, DWORD(HcfgReadInteger(sizeText)) * factor);
}

// Holds the number, not the bytes, between the limits and writes it back with the unit of the row
// beside it. Changing the unit therefore keeps the number: "5 KByte" with the unit set to MByte
// becomes "5 MByte", and the save then stores 5 * 1048576.
void CServerProfileTablePage::ApplySizeLimit(int row, const ServerProfileLimit& limit) {
    const int unitRow = row - m_Layout.nSizeIndex + m_Layout.nUnitIndex;
    const CString typed = HcfgCellText(m_Grid, row), unit = HcfgCellText(m_Grid, unitRow);
    // An emptied size is the least; any other text must be a whole number.
    if (HcfgRefuseTypedNumber(m_Grid, row, limit.nMin, limit.nMax, unit)) return;
    long long read = CString(typed).Trim().IsEmpty() ? limit.nMin : HcfgReadInteger(typed);
    // Clamped as long long before the cast to int below, so the cast only sees values inside the
    // limits.
    const long long value = std::clamp<long long>(read, limit.nMin, limit.nMax);
    CString text;
    text.Format(u"%d %s", int(value), static_cast<LPCWSTR>(HcfgCellText(m_Grid, unitRow)));
    HcfgSetCellText(m_Grid, row, text);
}

// Goes through all shown records, not just the edited row: number limits first, then text lengths,
// then one save of the whole grid. The size must be settled before the save, because that reads
// the number and the unit from the cells.
void CServerProfileTablePage::OnEndEditCell(int, int) {
    const int records = ShownRecords();
    for (int k = 1; k <= records; ++k) {
        for (const ServerProfileLimit& limit : m_Layout.limits) {
            // A limit with a number of profiles holds for the first ones only: with 1, the
            // parallel downloads of record 2 stay unchecked. With 0 it holds for every record.
            if (limit.nProfiles > 0 && k > limit.nProfiles) continue;
            const int row = RowOf(k, limit.nIndex);
            if (limit.bWithUnit) {
                const int unitRow = row - m_Layout.nSizeIndex + m_Layout.nUnitIndex;
                // Either cell counts as an edit, since a new unit alone must also rewrite the unit
                // inside the size text.
                if (HcfgAnyCellEdited(m_Grid, {row, unitRow})) ApplySizeLimit(row, limit);
                continue;
            }
            // The limit is made for this one grid row, because the layout knows only the index
            // within a record.
            HcfgApplyLimit(m_Grid, row, {HcfgLimitMatch::Row, row, nullptr, limit.nMin, limit.nMax});
        }
        // Placed after the limits, so it skips only the text lengths of the later records.
        if (m_Layout.nLengthProfiles > 0 && k > m_Layout.nLengthProfiles) continue;
        // Only edited cells are cut; a longer text that came from the block stays as it is until
        // someone edits it.
        for (const ServerProfileLength& length : m_Layout.lengths)
            if (const int row = RowOf(k, length.nIndex); HcfgCellEdited(m_Grid, row))
                KeepCellLength(row, 1, 0, length.nMax);
    }
    SaveGrid();
    // Repaints at once, as UpdateWindow does not wait for the next paint message.
    m_Grid.Invalidate(TRUE);
    m_Grid.UpdateWindow();
}

// The classes differ only in the layout they pass; filling, checking and saving are the same for
// all of them.
CAdslFtpUploadTbl::CAdslFtpUploadTbl(CWnd* pParent) : CServerProfileTablePage(pParent, kUpload) {}
CAdslFtpUpDownloadTbl::CAdslFtpUpDownloadTbl(CWnd* pParent) : CServerProfileTablePage(pParent, kUpDownload) {}
CAdslFtpProfile02::CAdslFtpProfile02(CWnd* pParent) : CServerProfileTablePage(pParent, kProfile02) {}
CAdslFtpProfile03Tbl::CAdslFtpProfile03Tbl(CWnd* pParent) : CServerProfileTablePage(pParent, kProfile03) {}
CAdslFtpProfile04Tbl::CAdslFtpProfile04Tbl(CWnd* pParent) : CServerProfileTablePage(pParent, kProfile04) {}
CAdslServerProfiles::CAdslServerProfiles(CWnd* pParent) : CServerProfileTablePage(pParent, kServerProfiles) {}
CServerProfiles6::CServerProfiles6(CWnd* pParent) : CServerProfileTablePage(pParent, kProfiles6) {}
CServerProfiles8::CServerProfiles8(CWnd* pParent) : CServerProfileTablePage(pParent, kProfiles8) {}
CServerProfiles9::CServerProfiles9(CWnd* pParent) : CServerProfileTablePage(pParent, kProfiles9) {}
CServerProfiles10::CServerProfiles10(CWnd* pParent) : CServerProfileTablePage(pParent, kProfiles10) {}
CServerProfiles11::CServerProfiles11(CWnd* pParent) : CServerProfileTablePage(pParent, kProfiles11) {}
CServerProfiles12::CServerProfiles12(CWnd* pParent) : CServerProfileTablePage(pParent, kProfiles12) {}

// Defined only around the list, which names the classes that get a page creator.
#define SERVER_PROFILE_PAGE(cls) HCFG_RUBRIC_PAGE(cls)
#include "serverprofilepagelist.inc"
#undef SERVER_PROFILE_PAGE
