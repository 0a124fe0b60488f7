// The forwarding, through-line address, data-log and VLAN pages of the
// router, bridge and through-line.
#include "accesspages.h"
#include "accessrows.h"

namespace {

const HcfgRow kRouterDataLogRows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Data log:", .nOffset = 7, .options = kHcfgLogOffOn},
};

// The numbers are the values kept in the block, so they must stay even if the labels change.
const HcfgOption kVlanHandling[] = {{u"Transparent", 0}, {u"Tagging", 1}};
// The priority row is conditional: its own byte 10 decides whether it is shown, so code that
// addresses rows by number must check the row count first.
const HcfgRow kBridgeVlanRows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"L2 - VLAN handling:", .nOffset = 7, .options = kVlanHandling},
    {.kind = HcfgRowKind::Number, .pszLabel = u"L2 - VLAN ID:", .nOffset = 8, .nWidth = 2},
    {.kind = HcfgRowKind::Number,
     .pszLabel = u"L2 - VLAN priority:",
     .nOffset = 10,
     .show = {.nOffset = 10, .bNotMarker = true}},
};

const HcfgOption kRouterMode[] = {{u"NAT enabled", 0}, {u"NAT disabled", 1}};
const HcfgRow kNatRouterRows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Router:", .nOffset = 7, .options = kRouterMode},
    {.kind = HcfgRowKind::Number, .pszLabel = u"SIP port:", .nOffset = 8, .nWidth = 2},
};
// The forwarding page uses the same block start but shows only the router choice, without the SIP
// port.
const std::span<const HcfgRow> kRouterFwdRows{kNatRouterRows, 1};
const HcfgRow kRouterIpv6Rows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Firewall:", .nOffset = 7, .options = kHcfgOffOn},
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Discard prefix:", .nOffset = 8, .options = kHcfgOffOn},
};
// The through line, router and bridge are never DHCP clients.
const HcfgOption kStaticOrServer[] = {{u"Static IP", 0}, {u"DHCP server", 2}};
const HcfgRow kThroughLineIpRows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"IP mode:", .nOffset = 7, .options = kStaticOrServer},
    {.kind = HcfgRowKind::Ipv4, .pszLabel = u"Local IP address:", .nOffset = 8},
    {.kind = HcfgRowKind::Ipv4, .pszLabel = u"Local net mask:", .nOffset = 12},
};

// The stored value runs against the usual flag sense: 0 means NAT is enabled and 1 means it is
// disabled.
const HcfgOption kNatMode[] = {{u"Enabled", 0}, {u"Disabled", 1}};
const char16_t kIgmpQuickLeave[] = u"IGMP quick leave:";
// These seven rows cover bytes 7 to 77 and open every IPv4 table here, so limits by row number fit
// all of them. The reserve time is stored in units of 1/3600 of what the grid shows: 24 hours
// stand in the block as 86400.
#define HCFG_ROUTER_IPV4_ROWS                                                                                \
    {.kind = HcfgRowKind::Choice, .pszLabel = u"IP mode:", .nOffset = 7, .options = kStaticOrServer},        \
        {.kind = HcfgRowKind::Ipv4, .pszLabel = u"Local IP address:", .nOffset = 8},                         \
        {.kind = HcfgRowKind::Ipv4, .pszLabel = u"Local net mask:", .nOffset = 12},                          \
        {.kind = HcfgRowKind::Ipv4, .pszLabel = u"DHCP server start IP:", .nOffset = 16},                    \
        {.kind = HcfgRowKind::Ipv4, .pszLabel = u"DHCP server end IP:", .nOffset = 20},                      \
        {.kind = HcfgRowKind::Text,                                                                          \
         .pszLabel = u"DHCP server domain name:",                                                            \
         .nOffset = 24,                                                                                      \
         .nWidth = 50,                                                                                       \
         .nMaxChars = 49},                                                                                   \
    {                                                                                                        \
        .kind = HcfgRowKind::Scaled, .pszLabel = u"DHCP server reserve time:", .nOffset = 74, .nWidth = 4,   \
        .pszFormat = u"%d Hours", .nScale = 3600                                                             \
    }
// NAT takes byte 78 and the SIP port bytes 79 and 80, so whatever follows these rows starts at
// byte 81.
#define HCFG_ROUTER_NAT_ROWS                                                                                 \
    {.kind = HcfgRowKind::Choice, .pszLabel = u"NAT:", .nOffset = 78, .options = kNatMode}, {                \
        .kind = HcfgRowKind::Number, .pszLabel = u"SIP port:", .nOffset = 79, .nWidth = 2                    \
    }
// This is the longest form of the shared layout, ten rows: seven for IPv4, two for NAT and one for
// quick leave. The shorter layouts are cut from its front, so a row inserted here shifts what the
// two spans below contain.
const HcfgRow kRouterIgmpRows[] = {
    HCFG_ROUTER_IPV4_ROWS,
    HCFG_ROUTER_NAT_ROWS,
    {.kind = HcfgRowKind::Choice, .pszLabel = kIgmpQuickLeave, .nOffset = 81, .options = kHcfgNoYes},
};
// Nine rows leave out IGMP quick leave.
const std::span<const HcfgRow> kRouterRows{kRouterIgmpRows, 9};
// Seven rows stop before NAT, so the bridge page neither shows nor saves byte 78 and what follows.
const std::span<const HcfgRow> kBridgeRows{kRouterIgmpRows, 7};
// The RTSP port takes bytes 81 and 82 here and moves quick leave to 83, so this layout cannot be a
// cut of kRouterIgmpRows and needs its own table.
const HcfgRow kRouter03Rows[] = {
    HCFG_ROUTER_IPV4_ROWS,
    HCFG_ROUTER_NAT_ROWS,
    {.kind = HcfgRowKind::Number, .pszLabel = u"RTSP port:", .nOffset = 81, .nWidth = 2},
    {.kind = HcfgRowKind::Choice, .pszLabel = kIgmpQuickLeave, .nOffset = 83, .options = kHcfgNoYes},
};
#undef HCFG_ROUTER_IPV4_ROWS
#undef HCFG_ROUTER_NAT_ROWS
// Row 7 is the reserve time, the last of the shared IPv4 rows, in all three pages. The upper limit
// of 99999 hours becomes 359996400 when scaled by 3600, which still fits the four-byte field.
const HcfgLimit kReserveLimit[] = {{HcfgLimitMatch::Row, 7, nullptr, 1, 99999, u" Hours"}};
const HcfgLength kDomainLength[] = {{u"DHCP server domain name:", 49}};
constexpr DWORD kRouterIgmpSubId = 0xA0;

} // namespace

// The nine-row table is only the starting value, because FillGrid and SaveGrid choose the rows
// again from the current block.
CRouterIPv4::CRouterIPv4(CWnd* pParent)
    : CAccessRangePage(pParent, kRouterRows, kReserveLimit, kDomainLength, 4) {}
CRouterIPv4_03::CRouterIPv4_03(CWnd* pParent)
    : CAccessRangePage(pParent, kRouter03Rows, kReserveLimit, kDomainLength, 4) {}
CBridgeIPv4::CBridgeIPv4(CWnd* pParent)
    : CAccessRangePage(pParent, kBridgeRows, kReserveLimit, kDomainLength, 4) {}

// The sub-block id tells whether the router offers IGMP quick leave.
void CRouterIPv4::TakeRowsOfBlock() {
    // The id is the two-byte field at offset 5. Any id other than 0xA0 gets the nine rows, so byte
    // 81 is then not treated as quick leave.
    m_Rows = HcfgGetField(HcfgBlockBytes(m_pBlock), 5, 2) == kRouterIgmpSubId
                 ? std::span<const HcfgRow>(kRouterIgmpRows)
                 : kRouterRows;
}
// The rows must be chosen before the base fills, as it works from m_Rows.
void CRouterIPv4::FillGrid() {
    TakeRowsOfBlock();
    CAccessRangePage::FillGrid();
}
// Saving repeats the choice made for filling, so grid rows and block offsets are paired by the
// same table.
void CRouterIPv4::SaveGrid() {
    TakeRowsOfBlock();
    CAccessRangePage::SaveGrid();
}

CAdslRouterFwd::CAdslRouterFwd(CWnd* pParent) : CHcfgRowTablePage(pParent, kRouterFwdRows) {}
CAdslRouter::CAdslRouter(CWnd* pParent) : CHcfgRowTablePage(pParent, kNatRouterRows) {}
CAdslRouterIPv6::CAdslRouterIPv6(CWnd* pParent) : CHcfgRowTablePage(pParent, kRouterIpv6Rows) {}
CAdslThroughLineIP::CAdslThroughLineIP(CWnd* pParent) : CHcfgRowTablePage(pParent, kThroughLineIpRows) {}

CAccessDataLogPage::CAccessDataLogPage(CWnd* pParent) : CHcfgRowTablePage(pParent, kRouterDataLogRows) {}

// The bridge takes the shared VLAN limits, and its own edit handler below applies the same ones.
CBridgeVLAN::CBridgeVLAN(CWnd* pParent) : CHcfgRowTablePage(pParent, kBridgeVlanRows, kHcfgVlanLimits) {}

// VLAN ID 1 is reserved: it becomes 2.
void CBridgeVLAN::OnEndEditCell(int, int) {
    // The limits come first, so an ID that they leave at or set to 1 is still caught by the next
    // check. Both run whichever cell was edited.
    HcfgApplyLimits(m_Grid, kHcfgVlanLimits);
    // Row 2 is the VLAN ID, behind the handling row.
    if (m_Grid.GetRowCount() > 2 && HcfgReadInt(HcfgCellText(m_Grid, 2)) == 1)
        HcfgSetCellText(m_Grid, 2, u"2");
    // The base handler is not called here, so the page must save by itself, and only after both
    // corrections.
    SaveGrid();
}
