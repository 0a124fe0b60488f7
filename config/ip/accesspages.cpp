// Access-profile IP, name server, PPTP, protocol, DHCP, VLAN and MAC address
// pages, and the block-type tables' creators of the access-profile IP stack
// pages.
#include "accesspages.h"
#include "accessrows.h"
#include "dhcpoptionrows.h"
#include "rubricpagecreator.h"

namespace {

const HcfgOption kAccessProtocols[] = {{u"PPPoE", 0}, {u"PPPoA", 1}, {u"IPoA", 2},
                                       {u"IP", 3},    {u"EoA", 4},   {u"PPTP", 5}};
const HcfgRow kAccessProtocolRows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Protocol:", .nOffset = 7, .options = kAccessProtocols},
};

const HcfgRow kAccessVendorIdRows[] = {HCFG_DHCP_OPTION_ROWS(u"Vendor ID type:", 7, 16)};
const HcfgRow kAccessVendorInfoRows[] = {HCFG_DHCP_OPTION_ROWS(u"Vendor info type:", 7, 16)};
// The number's own byte at 7 pushes the option rows on to 8.
const HcfgRow kUserSpecRows[] = {
    {.kind = HcfgRowKind::Number, .pszLabel = u"User specific number (255 = off):", .nOffset = 7},
    HCFG_DHCP_OPTION_ROWS(u"User specific type:", 8, 32),
};
// The range runs up to 255 because that value is the off setting named in the label.
const HcfgLimit kUserSpecLimits[] = {{HcfgLimitMatch::Row, 1, nullptr, 0, 255}};

const HcfgRow kAccessVlanRows[] = {HCFG_ACCESS_VLAN_ROWS(7)};

const HcfgOption kMacUsed[] = {{u"Standard", 0}, {u"Dynamic", 1}, {u"User defined", 2}};
// The address row has no show condition, so it stays in the grid with Standard or Dynamic chosen
// as well.
const HcfgRow kMacRows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Used:", .nOffset = 7, .options = kMacUsed},
    {.kind = HcfgRowKind::Mac, .pszLabel = u"User defined address:", .nOffset = 8},
};

const HcfgLimit kTimeoutLimits[] = {{HcfgLimitMatch::Row, 1, nullptr, 1, 9999, u" Sec."}};

} // namespace

CAdslProtocol::CAdslProtocol(CWnd* pParent) : CHcfgRowTablePage(pParent, kAccessProtocolRows) {}
// The empty braces stand for the limits: the vendor pages pass only text lengths.
CAdslDhcpVendorId::CAdslDhcpVendorId(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kAccessVendorIdRows, {}, kHcfgDhcpOptionLengths) {}
CAdslDhcpVendorInfo::CAdslDhcpVendorInfo(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kAccessVendorInfoRows, {}, kHcfgDhcpOptionLengths) {}
CAdslDhcpUserSpec::CAdslDhcpUserSpec(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kUserSpecRows, kUserSpecLimits, kHcfgDhcpOptionLengths) {}
CAdslAccessMacConfig::CAdslAccessMacConfig(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kAccessVlanRows, kHcfgVlanLimits) {}
CMacConfig::CMacConfig(CWnd* pParent) : CHcfgRowTablePage(pParent, kMacRows) {}

// Replaces the inherited handler without calling it. The limit goes first so that the save stores
// the corrected value: a typed 12000 is stored as 9999.
void CAdslDhcpTimeout::OnEndEditCell(int, int) {
    HcfgApplyLimits(m_Grid, kTimeoutLimits);
    SaveGrid();
}

// Each entry of the included list names a page class and expands here to HCFG_RUBRIC_PAGE, so a
// new page needs an entry there to get its creator.
#define ACCESS_IP_PAGE(cls) HCFG_RUBRIC_PAGE(cls)
#include "accesspagelist.inc"
#undef ACCESS_IP_PAGE
