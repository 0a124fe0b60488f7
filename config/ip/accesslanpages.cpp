// The access-profile LAN and WAN pages: the tester's own address; on the
// LAN from layout 2 on its DHCP server's range, domain, reserve time and
// timeout; on the WAN the far address and a timeout; in layout 4 the VLAN.
// The MAC address of layouts 3 and 4 is the tester's and is never written.
#include "accesspages.h"
#include "accessrows.h"
#include "dhcprange.h"

namespace {

// The first two of the shared IP modes, for layout 1 of the LAN and every WAN layout; the LAN from
// layout 2 on offers the full list.
const std::span<const HcfgOption> kIpModeFirst{kHcfgIpModes, 2};

// Four rows that fill bytes 7 to 19. The last one ends without a comma, which the place of use
// adds.
#define HCFG_LAN_ADDRESS_ROWS(modes)                                                                         \
    {.kind = HcfgRowKind::Choice, .pszLabel = u"IP mode:", .nOffset = 7, .options = (modes)},                \
        {.kind = HcfgRowKind::Ipv4, .pszLabel = u"Local IP address:", .nOffset = 8},                         \
        {.kind = HcfgRowKind::Ipv4, .pszLabel = u"Local net mask:", .nOffset = 12}, {                        \
        .kind = HcfgRowKind::Ipv4, .pszLabel = u"Gateway IP address:", .nOffset = 16                         \
    }
// Nine rows, the address rows first, which puts Start IP in grid row 5 and Reserve time in row 8.
// The reserve time is stored in seconds and shown in hours: 86400 reads "24 Hours". The timeout
// ends at byte 83, so whatever a layout adds begins at 84.
#define HCFG_LAN_DHCP_ROWS                                                                                   \
    HCFG_LAN_ADDRESS_ROWS(kHcfgIpModes),                                                                     \
        {.kind = HcfgRowKind::Ipv4, .pszLabel = u"Start IP:", .nOffset = 20},                                \
        {.kind = HcfgRowKind::Ipv4, .pszLabel = u"End IP:", .nOffset = 24},                                  \
        {.kind = HcfgRowKind::Text,                                                                          \
         .pszLabel = u"Domain name:",                                                                        \
         .nOffset = 28,                                                                                      \
         .nWidth = 50,                                                                                       \
         .nMaxChars = 49},                                                                                   \
        {.kind = HcfgRowKind::Scaled,                                                                        \
         .pszLabel = u"Reserve time:",                                                                       \
         .nOffset = 78,                                                                                      \
         .nWidth = 4,                                                                                        \
         .pszFormat = u"%d Hours",                                                                           \
         .nScale = 3600},                                                                                    \
    {                                                                                                        \
        .kind = HcfgRowKind::Number, .pszLabel = u"Timeout:", .nOffset = 82, .nWidth = 2,                    \
        .pszFormat = u"%d Sec."                                                                              \
    }
const HcfgRow kLan1Rows[] = {HCFG_LAN_ADDRESS_ROWS(kIpModeFirst)};
const HcfgRow kLan3Rows[] = {HCFG_LAN_DHCP_ROWS, HCFG_ACCESS_MAC_ROW(84)};
// Layout 3 without its MAC row; the 9 is the number of rows in the DHCP macro and has to change
// with it.
const std::span<const HcfgRow> kLan2Rows{kLan3Rows, 9};
// The VLAN rows take over byte 84, which moves the MAC address on to 88.
const HcfgRow kLan4Rows[] = {
    HCFG_LAN_DHCP_ROWS,
    HCFG_ACCESS_VLAN_ROWS(84),
    HCFG_ACCESS_MAC_ROW(88),
};
#undef HCFG_LAN_ADDRESS_ROWS
#undef HCFG_LAN_DHCP_ROWS

// Row numbers count from 1, as row 0 is the header, and must follow any change to the row tables.
// The limits apply to the number shown: 99999 hours make 359996400 seconds, which fits the four
// bytes. Rows 11 and 12 exist only in layout 4.
const HcfgLimit kLanLimits[] = {
    {HcfgLimitMatch::Row, 8, nullptr, 1, 99999, u" Hours"},
    {HcfgLimitMatch::Row, 9, nullptr, 1, 9999, u" Sec."},
    {HcfgLimitMatch::Row, 11, nullptr, 0, 4095},
    {HcfgLimitMatch::Row, 12, nullptr, 0, 7},
};
// Layouts 2 and 3 take only the first entry, so the reserve time has to stay in front.
const std::span<const HcfgLimit> kLanReserveLimit{kLanLimits, 1};
const HcfgLength kLanDomainLength[] = {{u"Domain name:", 49}};

const HcfgRow kWan3Rows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"IP mode:", .nOffset = 7, .options = kIpModeFirst},
    {.kind = HcfgRowKind::Ipv4, .pszLabel = u"Local IP address:", .nOffset = 8},
    {.kind = HcfgRowKind::Ipv4, .pszLabel = u"Local net mask:", .nOffset = 12},
    {.kind = HcfgRowKind::Ipv4, .pszLabel = u"Far IP address:", .nOffset = 16},
    {.kind = HcfgRowKind::Number,
     .pszLabel = u"Timeout:",
     .nOffset = 20,
     .nWidth = 2,
     .pszFormat = u"%d Sec."},
    HCFG_ACCESS_MAC_ROW(22),
};
// WAN layouts 1 and 2 are the opening rows of layout 3: four without the timeout, five with it.
const std::span<const HcfgRow> kWanFirstRows{kWan3Rows, 4};
const std::span<const HcfgRow> kWan2Rows{kWan3Rows, 5};
// Built from copies instead of a span, since the VLAN rows go between the timeout and the MAC
// address, whose offset grows from 22 to 26.
const HcfgRow kWan4Rows[] = {
    kWan3Rows[0],
    kWan3Rows[1],
    kWan3Rows[2],
    kWan3Rows[3],
    kWan3Rows[4],
    HCFG_ACCESS_VLAN_ROWS(22),
    HCFG_ACCESS_MAC_ROW(26),
};
// The timeout is grid row 5 and the VLAN rows begin at row 6, so 7 and 8 fall among them.
const HcfgLimit kWan4Limits[] = {
    {HcfgLimitMatch::Row, 5, nullptr, 1, 9999, u" Sec."},
    {HcfgLimitMatch::Row, 7, nullptr, 0, 4095},
    {HcfgLimitMatch::Row, 8, nullptr, 0, 7},
};

} // namespace

CAccessRangePage::CAccessRangePage(CWnd* pParent, std::span<const HcfgRow> rows,
                                   std::span<const HcfgLimit> limits, std::span<const HcfgLength> lengths,
                                   int startRow)
    : CHcfgRowTablePage(pParent, rows, limits, lengths), m_nStartRow(startRow) {}

void CAccessRangePage::OnEndEditCell(int nRow, int nCol) {
    // The count includes the header: with the start in row 5, seven rows are needed for row 6 to
    // exist. The range is corrected before the base handler runs, so that its save stores the new
    // end address.
    if (m_Grid.GetRowCount() > m_nStartRow + 1) HcfgKeepDhcpRange(m_Grid, m_nStartRow, m_nStartRow + 1);
    CHcfgRowTablePage::OnEndEditCell(nRow, nCol);
}

CAdslLan::CAdslLan(CWnd* pParent) : CHcfgRowTablePage(pParent, kLan1Rows) {}
// The 5 is the grid row of Start IP. The empty braces mean no length check, unlike the two layouts
// below.
CAdslLan2::CAdslLan2(CWnd* pParent) : CAccessRangePage(pParent, kLan2Rows, kLanReserveLimit, {}, 5) {}
CAdslLan03::CAdslLan03(CWnd* pParent)
    : CAccessRangePage(pParent, kLan3Rows, kLanReserveLimit, kLanDomainLength, 5) {}
CAdslLan04::CAdslLan04(CWnd* pParent)
    : CAccessRangePage(pParent, kLan4Rows, kLanLimits, kLanDomainLength, 5) {}

// No WAN layout has an address range, so these pages sit on the plain table page.
CAdslWan::CAdslWan(CWnd* pParent) : CHcfgRowTablePage(pParent, kWanFirstRows) {}
CAdslWan2::CAdslWan2(CWnd* pParent) : CHcfgRowTablePage(pParent, kWan2Rows) {}
CAdslWan03::CAdslWan03(CWnd* pParent) : CHcfgRowTablePage(pParent, kWan3Rows) {}
CAdslWan04::CAdslWan04(CWnd* pParent) : CHcfgRowTablePage(pParent, kWan4Rows, kWan4Limits) {}
