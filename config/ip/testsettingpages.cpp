// The small IP test setting pages, and the creators of their classes.
#include "testsettingpages.h"

#include "blocklookups.h"
#include "rubricpagecreator.h"

#include <algorithm>
#include <optional>

namespace {

const HcfgRow kApnRows[] = {
    HcfgTextAt(u"Access point:", 5, 80, 79),
    HcfgTextAt(u"Phone number:", 85, 25, 24),
    HcfgTextAt(u"Profile name:", 110, 24, 24, HcfgText::BlankPadded),
};
// Every edit checks all three rows, one box per cut row.
const HcfgLength kApnLengths[] = {{u"Access point:", 79}, {u"Phone number:", 24}, {u"Profile name:", 24}};

const HcfgRow kFtpServerRows[] = {HcfgRowAt(HcfgRowKind::Number, u"Port:", 7, 2)};
const HcfgLimit kFtpServerLimits[] = {{HcfgLimitMatch::Row, 1, nullptr, 1, 65535}};

const HcfgRow kWebBrowserRows[] = {HcfgTextAt(u"URL:", 7, 80, 79)};
const HcfgLength kWebBrowserLengths[] = {{u"URL:", 79}};

// The URL table: 20 texts of 80 bytes from offset 4.
const HcfgIpTableSource kUrlTable[] = {{0x133, 4, 20, 80}};
const HcfgRow kWebBrowser02Rows[] = {
    {.kind = HcfgRowKind::IpTable, .pszLabel = u"URL:", .nOffset = 7, .ipTables = kUrlTable}};

const HcfgRow kModemFinderRows[] = {HcfgRowAt(HcfgRowKind::Number, u"Running time:", 4, 1, u"%d s")};
const HcfgLimit kModemFinderLimits[] = {{HcfgLimitMatch::Row, 1, nullptr, 5, 60, u" s"}};

const HcfgOption kNetscanModes[] = {{u"Manual", 0}, {u"Automatic", 1}};
const HcfgRow kNetscanRows[] = {
    HcfgChoiceAt(u"Mode:", 7, kNetscanModes),
    HcfgRowAt(HcfgRowKind::Ipv4, u"Net address:", 8),
    HcfgRowAt(HcfgRowKind::Ipv4, u"Net mask:", 12),
};

// The first IPv6 IP table in list order, new (15 entries) or old (10).
const HcfgIpTableSource kIpTables[] = {{0x14D, 4, 15, 71}, {0x123, 4, 10, 71}};
const HcfgRow kPathMtuRows[] = {
    {.kind = HcfgRowKind::IpTable, .pszLabel = u"IP table entry:", .nOffset = 7, .ipTables = kIpTables},
    HcfgRowAt(HcfgRowKind::Number, u"Delay:", 8, 2, u"%d ms"),
    HcfgRowAt(HcfgRowKind::Number, u"Timeout:", 10, 1, u"%d s"),
    HcfgRowAt(HcfgRowKind::Number, u"Number of pings:", 11),
};
// All three at every edit.
const HcfgLimit kPathMtuLimits[] = {
    {HcfgLimitMatch::Row, 2, nullptr, 1000, 9999, u" ms"},
    {HcfgLimitMatch::Row, 3, nullptr, 1, 10, u" s"},
    {HcfgLimitMatch::Row, 4, nullptr, 1, 10},
};

// Five port-check profiles by number, the name at 368; the highest of
// equal names is stored. The label is the one the tester's pages use.
const HcfgProfileSource kPortCheckNames[] = {{0x155, 368, 25}};
const HcfgProfileLookup kPortCheckProfiles = {.sources = kPortCheckNames, .nSlots = 5, .bAlwaysListed = true};
const HcfgRow kPortCheckRows[] = {
    {.kind = HcfgRowKind::Profiles,
     .pszLabel = u"iPerf profile:",
     .nOffset = 7,
     .pProfiles = &kPortCheckProfiles,
     .bLastWins = true},
};

// The server profiles of the DOREV page.
constexpr WORD kServerProfileTable = 0x112;
constexpr int kTableNameOffset = 303;
constexpr int kTableProfileSize = 323;
constexpr int kSingleProfiles = 15;
constexpr int kNameWidth = 24;
struct SingleProfile {
    WORD wId;
    int nNameOffset;
};
const SingleProfile kSingleProfileVersions[] = {{0x129, 303}, {0x144, 305}, {0x149, 306}, {0x14E, 307}};

CString NameAt(const BYTE* record, int length, int offset) {
    if (offset < 0 || offset >= length) return CString();
    return HcfgFromAnsi(record + offset, std::min(kNameWidth, length - offset));
}

} // namespace

CApnProfile01::CApnProfile01(CWnd* pParent) : CHcfgRowTablePage(pParent, kApnRows, {}, kApnLengths) {}
CFtpServer::CFtpServer(CWnd* pParent) : CHcfgRowTablePage(pParent, kFtpServerRows, kFtpServerLimits) {}
CWebBrowser::CWebBrowser(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kWebBrowserRows, {}, kWebBrowserLengths) {}
CWebBrowser02::CWebBrowser02(CWnd* pParent) : CHcfgRowTablePage(pParent, kWebBrowser02Rows) {}
CXdslModemFinder::CXdslModemFinder(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kModemFinderRows, kModemFinderLimits) {}

CPathMtuTest01::CPathMtuTest01(CWnd* pParent) : CHcfgRowTablePage(pParent, kPathMtuRows, kPathMtuLimits) {}
CPortCheck01::CPortCheck01(CWnd* pParent) : CHcfgRowTablePage(pParent, kPortCheckRows) {}

CNetscan::CNetscan(CWnd* pParent) : CHcfgRowTablePage(pParent, kNetscanRows) {}

void CNetscan::FillGrid() {
    HcfgSetRowCount(m_Grid, 1);
    CHcfgRowTablePage::FillGrid();
}

void CNetscan::OnEndEditCell(int nRow, int nCol) {
    CHcfgRowTablePage::OnEndEditCell(nRow, nCol);
    FillGrid();
}

CDorevProfile01::CDorevProfile01(CWnd* pParent) : CHcfgFillSavePage(pParent) {}

// The first table block ends the walk; single profiles before it are kept
// by number, a later one replacing an earlier one. The table takes the
// place of single profile 0.
std::vector<CString> CDorevProfile01::ServerProfiles() const {
    std::vector<CString> texts;
    std::optional<CString> singles[kSingleProfiles];
    bool table = false;
    HcfgForEachRecord(m_pConfig, [&](const BYTE* record, int length) {
        const WORD id = HcfgRecordId(record, length);
        if (id == kServerProfileTable) {
            table = true;
            // Only the profiles whose name starts inside the block.
            const int count = length > 4 ? record[4] : 0;
            for (int j = 0; j < count && kTableNameOffset + j * kTableProfileSize < length; ++j)
                texts.push_back(NameAt(record, length, kTableNameOffset + j * kTableProfileSize));
            return false;
        }
        for (const SingleProfile& version : kSingleProfileVersions)
            if (id == version.wId && length > 4 && record[4] < kSingleProfiles)
                singles[record[4]] = NameAt(record, length, version.nNameOffset);
        return true;
    });
    if (!texts.empty()) return texts;
    if (table) singles[0].reset();
    for (int k = 0; k < kSingleProfiles; ++k) {
        CString placeholder;
        placeholder.Format(u"[%d]", k + 1);
        texts.push_back(singles[k] ? *singles[k] : placeholder);
    }
    return texts;
}

void CDorevProfile01::FillGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    HcfgSetRowCount(m_Grid, 2);
    HcfgSetLabel(m_Grid, 1, u"Serverprofile table entry:");
    if (!bytes.Has(7, 1)) return HcfgAbsentCell(m_Grid, 1);
    HcfgFillListCell(m_Grid, 1, ServerProfiles(), bytes.pData[7]);
}

void CDorevProfile01::SaveGrid() {
    const HcfgBytes bytes = HcfgBlockBytes(m_pBlock);
    const int index = HcfgFindCellText(m_Grid, 1, ServerProfiles());
    if (index >= 0) HcfgSetField(bytes, 7, 1, DWORD(index));
}

void CDorevProfile01::OnEndEditCell(int, int) {
    SaveGrid();
}

#define IP_TEST_SETTING_PAGE(cls) HCFG_RUBRIC_PAGE(cls)
#include "testsettingpagelist.inc"
#undef IP_TEST_SETTING_PAGE
