// The forwarding, through-line address, data-log and VLAN pages of the
// router, bridge and through-line.
#include "accesspages.h"

namespace {

const HcfgOption kDataLog[] = {{u"Log off", 0}, {u"Log on", 1}};
const HcfgRow kDataLogRows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Data log:", .nOffset = 7, .options = kDataLog},
};

const HcfgOption kVlanHandling[] = {{u"Transparent", 0}, {u"Tagging", 1}};
const HcfgRow kBridgeVlanRows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"L2 - VLAN handling:", .nOffset = 7, .options = kVlanHandling},
    {.kind = HcfgRowKind::Number, .pszLabel = u"L2 - VLAN ID:", .nOffset = 8, .nWidth = 2},
    {.kind = HcfgRowKind::Number,
     .pszLabel = u"L2 - VLAN priority:",
     .nOffset = 10,
     .show = {.nOffset = 10, .bNotMarker = true}},
};
const HcfgLimit kBridgeVlanLimits[] = {{HcfgLimitMatch::Row, 2, nullptr, 0, 4095},
                                       {HcfgLimitMatch::Row, 3, nullptr, 0, 7}};

const HcfgOption kRouterMode[] = {{u"NAT enabled", 0}, {u"NAT disabled", 1}};
const HcfgRow kRouterFwdRows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Router:", .nOffset = 7, .options = kRouterMode},
};
// The through line is never a DHCP client.
const HcfgOption kThroughLineMode[] = {{u"Static IP", 0}, {u"DHCP server", 2}};
const HcfgRow kThroughLineIpRows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"IP mode:", .nOffset = 7, .options = kThroughLineMode},
    {.kind = HcfgRowKind::Ipv4, .pszLabel = u"Local IP address:", .nOffset = 8},
    {.kind = HcfgRowKind::Ipv4, .pszLabel = u"Local net mask:", .nOffset = 12},
};

} // namespace

CAdslRouterFwd::CAdslRouterFwd(CWnd* pParent) : CHcfgRowTablePage(pParent, kRouterFwdRows) {}
CAdslThroughLineIP::CAdslThroughLineIP(CWnd* pParent) : CHcfgRowTablePage(pParent, kThroughLineIpRows) {}

CAccessDataLogPage::CAccessDataLogPage(CWnd* pParent) : CHcfgRowTablePage(pParent, kDataLogRows) {}

CBridgeVLAN::CBridgeVLAN(CWnd* pParent) : CHcfgRowTablePage(pParent, kBridgeVlanRows, kBridgeVlanLimits) {}

// VLAN ID 1 is reserved: it becomes 2.
void CBridgeVLAN::OnEndEditCell(int, int) {
    HcfgApplyLimits(m_Grid, kBridgeVlanLimits);
    if (m_Grid.GetRowCount() > 2 && HcfgReadInt(HcfgCellText(m_Grid, 2)) == 1)
        HcfgSetCellText(m_Grid, 2, u"2");
    SaveGrid();
}
