// The speed-test pages, and the creators of their classes.
#include "speedtestpages.h"

#include "rubricpagecreator.h"

namespace {

// The stored byte: 0 names the server by its ID, 1 by its domain name. The page shows both rows
// whichever is chosen.
const HcfgOption kSpeedTestAddressTypes[] = {{u"Server ID", 0}, {u"FQ Domain name", 1}};
// The fields adjoin: the type at 5, the ID in 6 to 9, the domain name from 10 and the profile name
// from 60, so a resized field moves all that follow.
const HcfgRow kAddressRows[] = {
    HcfgChoiceAt(u"Address type:", 5, kSpeedTestAddressTypes),
    HcfgRowAt(HcfgRowKind::Number, u"Server ID:", 6, 4, u"%d"),
    HcfgTextAt(u"FQ Domain name:", 10, 50, 49),
    HcfgTextAt(u"Profile name:", 60, 24, 24, HcfgText::BlankKept),
};
// All of them at every edit.
const HcfgLimit kAddressLimits[] = {{HcfgLimitMatch::Row, 2, nullptr, 0, 999999}};
// Matched by label text, so a label changed in kAddressRows must change here too.
const HcfgLength kAddressLengths[] = {{u"FQ Domain name:", 49}, {u"Profile name:", 24}};

const HcfgOption kSpeedTestModes[] = {{u"Automatic", 0}, {u"Manual", 1}};

// All three versions keep the mode at 7 and name the server from 8 on; only the meaning of the
// bytes at 8 differs.
const HcfgRow kByIpTableRows[] = {
    HcfgChoiceAt(u"Mode:", 7, kSpeedTestModes),
    {.kind = HcfgRowKind::IpTable, .pszLabel = u"IP table entry:", .nOffset = 8, .ipTables = kHcfgIpv6Tables},
};

const HcfgRow kByServerIdRows[] = {
    HcfgChoiceAt(u"Mode:", 7, kSpeedTestModes),
    HcfgRowAt(HcfgRowKind::Number, u"Server ID:", 8, 4, u"%d"),
};
// Rows count from 1 here: 2 is "Server ID:", the second entry of kByServerIdRows.
const HcfgLimit kServerIdLimits[] = {{HcfgLimitMatch::Row, 2, nullptr, 0, 999999}};

// Ten address profiles by number, each named by the 25 bytes from 60;
// placeholders even without any profile block.
const HcfgProfileSource kAddressNames[] = {{0x14B, 60, 25}};
const HcfgProfileLookup kAddressProfiles = {.sources = kAddressNames, .nSlots = 10, .bAlwaysListed = true};
const HcfgRow kByProfileRows[] = {
    HcfgChoiceAt(u"Mode:", 7, kSpeedTestModes),
    {.kind = HcfgRowKind::Profiles,
     .pszLabel = u"Address:",
     .nOffset = 8,
     .pProfiles = &kAddressProfiles,
     .bLastWins = true},
};

} // namespace

COoklaAddresses01::COoklaAddresses01(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kAddressRows, kAddressLimits, kAddressLengths) {}

void COoklaAddresses01::OnEndEditCell(int nRow, int nCol) {
    CHcfgRowTablePage::OnEndEditCell(nRow, nCol);
    // Redrawn after the base class has handled the edit, so the grid shows the values as
    // corrected. RedrawWindow needs a window, hence the check of the handle.
    if (m_Grid.m_hWnd) m_Grid.RedrawWindow();
}

COoklaSpeedtest::COoklaSpeedtest(CWnd* pParent) : CHcfgRowTablePage(pParent, kByIpTableRows) {}
COoklaSpeedtest02::COoklaSpeedtest02(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kByServerIdRows, kServerIdLimits) {}
COoklaSpeedtest03::COoklaSpeedtest03(CWnd* pParent) : CHcfgRowTablePage(pParent, kByProfileRows) {}

#define SPEEDTEST_PAGE(cls) HCFG_RUBRIC_PAGE(cls)
#include "speedtestpagelist.inc"
#undef SPEEDTEST_PAGE
