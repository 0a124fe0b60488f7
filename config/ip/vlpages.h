// The pages of the virtual-line profile sub-blocks (container 0xf9). Most
// are a table of rows (CHcfgRowTablePage); the others add their own rules.
// CVLBgp01, CVLProfileName and CVLProfileName2 live in config/rows, since
// other families share them. CVLPptp, CVLIPDns and the DHCP pages serve the
// access-profile sub-blocks of the same layout as well.
#pragma once

#include "rowtable.h"

// Lists and limits the access-profile pages share with the virtual-line ones.
inline constexpr HcfgOption kHcfgIpModes[] = {
    {u"Static IP", 0}, {u"DHCP client", 1}, {u"DHCP server", 2}, {u"DHCP auto", 3}};
// VLAN ID in row 2, VLAN priority in row 3.
inline constexpr HcfgLimit kHcfgVlanLimits[] = {{HcfgLimitMatch::Row, 2, nullptr, 0, 4095},
                                                {HcfgLimitMatch::Row, 3, nullptr, 0, 7}};

#define HCFG_VL_TABLE_PAGE(cls)                                                                              \
    class cls : public CHcfgRowTablePage {                                                                   \
    public:                                                                                                  \
        explicit cls(CWnd* pParent);                                                                         \
    };

HCFG_VL_TABLE_PAGE(CVLProtocol)
HCFG_VL_TABLE_PAGE(CVLAtm)
HCFG_VL_TABLE_PAGE(CVLVLAN)
HCFG_VL_TABLE_PAGE(CVLPPP)
HCFG_VL_TABLE_PAGE(CVLPPP02)
HCFG_VL_TABLE_PAGE(CVLPptp)
HCFG_VL_TABLE_PAGE(CVLApn)
HCFG_VL_TABLE_PAGE(CVLIP)
HCFG_VL_TABLE_PAGE(CVLIPDns)
HCFG_VL_TABLE_PAGE(CVLIPVersion)
HCFG_VL_TABLE_PAGE(CVLIPVersion02)
HCFG_VL_TABLE_PAGE(CVLIPVersion03)
HCFG_VL_TABLE_PAGE(CVLIPv6Config01)
HCFG_VL_TABLE_PAGE(CVLDNSv6Config01)
HCFG_VL_TABLE_PAGE(CVLIPv6Aftr)
HCFG_VL_TABLE_PAGE(CVLIPv6DhcpClient)
HCFG_VL_TABLE_PAGE(CVLIPv6DhcpClient01)
HCFG_VL_TABLE_PAGE(CVLIPDhcpClient)
HCFG_VL_TABLE_PAGE(CVLIPDhcpClient02)
HCFG_VL_TABLE_PAGE(CVLIPDhcpVendorID)
HCFG_VL_TABLE_PAGE(CVLIPDhcpVendorInfo)
HCFG_VL_TABLE_PAGE(CVLIPDhcpUserClassInfo)
HCFG_VL_TABLE_PAGE(CVLIPDhcpUserdefOption)
HCFG_VL_TABLE_PAGE(CVLTR069)
HCFG_VL_TABLE_PAGE(CVLTR069_02)
HCFG_VL_TABLE_PAGE(CVLDataLog)

#undef HCFG_VL_TABLE_PAGE

// The two-VLAN record at block offset 7 through the frame's VLAN rows. An ID
// or priority edit is only limited; any other edit saves and refills, so a
// new mode shows its VLANs' rows.
class CVLVLAN02 : public CHcfgFillSavePage {
public:
    explicit CVLVLAN02(CWnd* pParent);
    void OnEndEditCell(int nRow, int nCol) override;
    void FillGrid() override;
    void SaveGrid() override;
};

// The DHCP server range: an end below the start becomes the start, then the
// table's limits and lengths.
class CVLIPDhcpServer : public CHcfgRowTablePage {
public:
    explicit CVLIPDhcpServer(CWnd* pParent);
    void OnEndEditCell(int nRow, int nCol) override;
};
