// The Truepace speed-test pages, and the creators of their classes.
#include "truepacepages.h"

#include "rubricpagecreator.h"

namespace {

// ---- the server profile and the direct test's choice -------------------------------------

const HcfgRow kTruepaceProfileRows[] = {
    HcfgChoiceAt(u"Destination IP address type:", 5, kIPerfAddressTypes),
    HcfgRowAt(HcfgRowKind::Ipv4, u"Destination IPv4 address:", 6),
    HcfgRowAt(HcfgRowKind::Ipv6, u"Destination IPv6 address:", 10),
    HcfgTextAt(u"Destination domain:", 26, 50, 49),
    IPerfUseAuthenticationRow(76),
    IPerfUsernameRow(77),
    IPerfPasswordRow(127),
    HcfgTextAt(u"Profile name:", 168, 24, 24, HcfgText::BlankKept),
};

// Three server profiles by number, each named by the 25 bytes from 168;
// placeholders even without any profile block.
const HcfgProfileSource kServerProfileNames[] = {{0x156, 168, 25}};
const HcfgProfileLookup kTruepaceServerProfiles = {
    .sources = kServerProfileNames, .nSlots = 3, .bAlwaysListed = true};
const HcfgRow kDirectRows[] = {
    {.kind = HcfgRowKind::Profiles,
     .pszLabel = u"Truepace direct profile:",
     .nOffset = 7,
     .pProfiles = &kTruepaceServerProfiles,
     .bLastWins = true},
};

// ---- the test settings ---------------------------------------------------------------------

// The account rows of sub-block 0xad only.
constexpr HcfgShowIf kAccount = {.nOffset = 5, .nEquals = 0xad};
const HcfgRow kSinglePortRows[] = {
    IPerfIpTableEntryRow(),
    HcfgRowAt(HcfgRowKind::Number, u"Port v2:", 8, 2),
    HcfgRowAt(HcfgRowKind::Number, u"Port v3:", 10, 2),
    HcfgChoiceAt(u"iPerf version:", 12, kIPerfVersions),
    HcfgRowAt(HcfgRowKind::Number, u"Test duration:", 13, 2, u"%d s"),
    {.kind = HcfgRowKind::Number,
     .pszLabel = u"Ping delay:",
     .nOffset = 15,
     .nWidth = 2,
     .pszFormat = u"%d ms",
     .show = {.nOffset = 15, .bNotMarker = true, .nWidth = 2}},
    {.kind = HcfgRowKind::Number,
     .pszLabel = u"Timeout:",
     .nOffset = 17,
     .pszFormat = u"%d s",
     .show = {.nOffset = 17, .bNotMarker = true}},
    {.kind = HcfgRowKind::Number,
     .pszLabel = u"Number of pings:",
     .nOffset = 18,
     .show = {.nOffset = 18, .bNotMarker = true}},
    IPerfUseAuthenticationRow(19, kAccount),
    IPerfUsernameRow(61, kAccount),
    IPerfPasswordRow(20, kAccount),
};
// The clamps keep the values off the not-offered markers.
const HcfgLimit kSinglePortLimits[] = {
    HcfgLabelLimit(u"Test duration:", 10, 600, u" s"),
    HcfgLabelLimit(u"Ping delay:", 100, 9999, u" ms"),
    HcfgLabelLimit(u"Timeout:", 1, 10, u" s"),
    HcfgLabelLimit(u"Number of pings:", 1, 10),
};

const HcfgRow kPortListRows[] = {
    IPerfIpTableEntryRow(),
    HcfgChoiceAt(u"iPerf version:", 8, kIPerfVersions),
    HcfgRowAt(HcfgRowKind::Number, u"Test duration:", 9, 2, u"%d s"),
    IPerfUseAuthenticationRow(11),
    IPerfUsernameRow(53),
    IPerfPasswordRow(12),
};
const HcfgLimit kPortListLimits[] = {HcfgLabelLimit(u"Test duration:", 10, 600, u" s")};

} // namespace

CZodovTruepaceProfile::CZodovTruepaceProfile(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kTruepaceProfileRows, {}, kIPerfAccountLengths) {
    SetEditedRowOnly(true);
}

// Filled again so the password shows its stars.
void CZodovTruepaceProfile::OnEndEditCell(int nRow, int nCol) {
    CHcfgRowTablePage::OnEndEditCell(nRow, nCol);
    Refill();
}

CZodovTruepaceConfig01::CZodovTruepaceConfig01(CWnd* pParent) : CHcfgRowTablePage(pParent, kDirectRows) {}

// Each edit checks the edited row and saves; the rows shown depend on the
// markers and the sub id only.
CTruepace01::CTruepace01(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kSinglePortRows, kSinglePortLimits, kIPerfAccountLengths) {
    SetEditedRowOnly(true);
}

CTruepace03::CTruepace03(CWnd* pParent)
    : CIPerfPortListPage(pParent, kPortListRows, kPortListLimits, {103, 143}, {183, 223}) {}

#define TRUEPACE_PAGE(cls) HCFG_RUBRIC_PAGE(cls)
#include "truepacepagelist.inc"
#undef TRUEPACE_PAGE
