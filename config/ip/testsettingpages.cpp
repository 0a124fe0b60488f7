// The small IP test setting pages, and the creators of their classes.
#include "testsettingpages.h"

#include "blocklookups.h"
#include "rubricpagecreator.h"
#include "serverprofilelookup.h"

namespace {

const HcfgRow kTestApnRows[] = {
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

const HcfgRow kPathMtuRows[] = {
    {.kind = HcfgRowKind::IpTable, .pszLabel = u"IP table entry:", .nOffset = 7, .ipTables = kHcfgIpv6Tables},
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
const ServerProfileTableKind kDorevTable[] = {{0x112, 303, 323, 24}};

} // namespace

CApnProfile01::CApnProfile01(CWnd* pParent) : CHcfgRowTablePage(pParent, kTestApnRows, {}, kApnLengths) {}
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
    Refill();
}

CDorevProfile01::CDorevProfile01(CWnd* pParent) : CHcfgFillSavePage(pParent) {}

// The table's profiles; without a table, or with no profiles in it, the
// single profiles, the table taking the place of single profile 0.
std::vector<CString> CDorevProfile01::ServerProfiles() const {
    ServerProfilesFound found = HcfgFindServerProfiles(m_pConfig, kDorevTable);
    if (!found.tableNames.empty()) return found.tableNames;
    if (found.bTable) found.places[0].reset();
    return HcfgServerProfilePlaces(found);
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
