// The pages of the access-profile IP stack sub-blocks (container 0xa5).
// Where a sub-block has the layout of a virtual-line one, its page is the
// virtual-line page under the access class's name.
#pragma once

#include "vlpages.h"

class CAdslAccessIP : public CVLIP {
public:
    using CVLIP::CVLIP;
};

class CAdslNameServer : public CVLIPDns {
public:
    using CVLIPDns::CVLIPDns;
};

class CAdslPptp : public CVLPptp {
public:
    using CVLPptp::CVLPptp;
};

class CAdslDhcpServer : public CVLIPDhcpServer {
public:
    using CVLIPDhcpServer::CVLIPDhcpServer;
};

// The virtual-line client's timeout, limited to 1 to 9999 after any edit.
class CAdslDhcpTimeout : public CVLIPDhcpClient {
public:
    using CVLIPDhcpClient::CVLIPDhcpClient;
    void OnEndEditCell(int nRow, int nCol) override;
};

// DHCP options with 32 bytes of hex data at the virtual-line offsets.
class CAdslDhcpUserClass : public CVLIPDhcpUserClassInfo {
public:
    using CVLIPDhcpUserClassInfo::CVLIPDhcpUserClassInfo;
};
class CAdslDhcpVendorId02 : public CVLIPDhcpVendorID {
public:
    using CVLIPDhcpVendorID::CVLIPDhcpVendorID;
};
class CAdslDhcpVendorInfo02 : public CVLIPDhcpVendorInfo {
public:
    using CVLIPDhcpVendorInfo::CVLIPDhcpVendorInfo;
};

// A page with a DHCP address range: before the table's limits and lengths,
// an end address below the start becomes the start.
class CAccessRangePage : public CHcfgRowTablePage {
public:
    CAccessRangePage(CWnd* pParent, std::span<const HcfgRow> rows, std::span<const HcfgLimit> limits,
                     std::span<const HcfgLength> lengths, int startRow);
    void OnEndEditCell(int nRow, int nCol) override;

private:
    int m_nStartRow; // the end address in the row below
};

// The LAN sub-block in four layouts; the tester's MAC address of layouts 3
// and 4 is shown only.
class CAdslLan : public CHcfgRowTablePage {
public:
    explicit CAdslLan(CWnd* pParent);
};
#define HCFG_ACCESS_RANGE_PAGE(cls)                                                                          \
    class cls : public CAccessRangePage {                                                                    \
    public:                                                                                                  \
        explicit cls(CWnd* pParent);                                                                         \
    };
HCFG_ACCESS_RANGE_PAGE(CAdslLan2)
HCFG_ACCESS_RANGE_PAGE(CAdslLan03)
HCFG_ACCESS_RANGE_PAGE(CAdslLan04)
#undef HCFG_ACCESS_RANGE_PAGE

// The router's, bridge's and through-line's IP version: the virtual line's
// first choice of three.
class CRouterIPVersion : public CVLIPVersion {
public:
    using CVLIPVersion::CVLIPVersion;
};
class CBridgeIPVersion : public CVLIPVersion {
public:
    using CVLIPVersion::CVLIPVersion;
};
class CThroughLineIPVersion : public CVLIPVersion {
public:
    using CVLIPVersion::CVLIPVersion;
};

// The data log on or off, one page for the router, bridge and through-line.
class CAccessDataLogPage : public CHcfgRowTablePage {
public:
    explicit CAccessDataLogPage(CWnd* pParent);
};
class CRouterTcpDump : public CAccessDataLogPage {
public:
    using CAccessDataLogPage::CAccessDataLogPage;
};
class CBridgeTcpDump : public CAccessDataLogPage {
public:
    using CAccessDataLogPage::CAccessDataLogPage;
};
class CThroughLineTcpDump : public CAccessDataLogPage {
public:
    using CAccessDataLogPage::CAccessDataLogPage;
};

// The bridge's VLAN record; no priority row while its byte is 251. A VLAN
// ID of 1 becomes 2.
class CBridgeVLAN : public CHcfgRowTablePage {
public:
    explicit CBridgeVLAN(CWnd* pParent);
    void OnEndEditCell(int nRow, int nCol) override;
};

// The PPP user name and password. The clear-text password shows the fixed
// mask in a password cell while the cell holds it, and is written only when
// another text was typed.
class CAdslPppProtocol : public CHcfgRowTablePage {
public:
    explicit CAdslPppProtocol(CWnd* pParent);
};
class CAdslPppProto02 : public CHcfgRowTablePage {
public:
    explicit CAdslPppProto02(CWnd* pParent);
};
// The layouts with an activation delay: a delay edit is limited to 2 to
// 10 seconds; over-long names and passwords are cut with a message.
class CAccessPppDelayPage : public CHcfgRowTablePage {
public:
    using CHcfgRowTablePage::CHcfgRowTablePage;
    void OnEndEditCell(int nRow, int nCol) override;
};
class CAdslPppProto03 : public CAccessPppDelayPage {
public:
    explicit CAdslPppProto03(CWnd* pParent);
};
// The password stored scrambled behind "*****".
class CAdslPppProto04 : public CAccessPppDelayPage {
public:
    explicit CAdslPppProto04(CWnd* pParent);
};

// The PPP profiles (main-table blocks) in seven layouts: user name,
// scrambled password, set IP, delay and profile name (layout 7 also the
// provider and the query of account data).
#define HCFG_PPP_PROFILE_PAGE(cls)                                                                           \
    class cls : public CAccessPppDelayPage {                                                                 \
    public:                                                                                                  \
        explicit cls(CWnd* pParent);                                                                         \
    };
HCFG_PPP_PROFILE_PAGE(CPppProfile)
HCFG_PPP_PROFILE_PAGE(CPppProfile02)
HCFG_PPP_PROFILE_PAGE(CPppProfile03)
HCFG_PPP_PROFILE_PAGE(CPppProfile04)
HCFG_PPP_PROFILE_PAGE(CPppProfile05)
HCFG_PPP_PROFILE_PAGE(CPppProfile06)
HCFG_PPP_PROFILE_PAGE(CPppProfile07)
#undef HCFG_PPP_PROFILE_PAGE

// The router's and bridge's own address and DHCP server; the router adds
// NAT and the SIP port, on sub-block 0xa0 IGMP quick leave, in layout 03
// the RTSP port and IGMP quick leave.
class CRouterIPv4 : public CAccessRangePage {
public:
    explicit CRouterIPv4(CWnd* pParent);
    void FillGrid() override;
    void SaveGrid() override;

private:
    void TakeRowsOfBlock();
};
class CRouterIPv4_03 : public CAccessRangePage {
public:
    explicit CRouterIPv4_03(CWnd* pParent);
};
class CBridgeIPv4 : public CAccessRangePage {
public:
    explicit CBridgeIPv4(CWnd* pParent);
};

// The IPv6 firewall and prefix switches, under two sub-block ids.
class CAdslRouterIPv6 : public CHcfgRowTablePage {
public:
    explicit CAdslRouterIPv6(CWnd* pParent);
};
class CRouterIPv6 : public CAdslRouterIPv6 {
public:
    using CAdslRouterIPv6::CAdslRouterIPv6;
};

// The Ethernet port: speed, duplex mode and flow control only while auto
// negotiation is off; every edit saves and refills, so they come and go.
class CAdslEthernet : public CHcfgRowTablePage {
public:
    explicit CAdslEthernet(CWnd* pParent);
    void OnEndEditCell(int nRow, int nCol) override;
};
class CThroughLineEth : public CAdslEthernet {
public:
    using CAdslEthernet::CAdslEthernet;
};

// The Ethernet loop sub-block in its seven layouts, one page over a layout:
// the rows in front of the two-VLAN record, the record's offset (none: -1,
// the page has rows only), the rows behind it and the limits of an edited
// row. An edit limits its row and saves; on a page with the record, a VLAN
// ID or priority is only limited (it reaches the block with the next save)
// and any other edit saves and refills, so a new VLAN mode shows its rows.
struct AccessEthLoopLayout {
    std::span<const HcfgRow> front;
    int nVlanOffset = -1;
    std::span<const HcfgRow> back = {};
    std::span<const HcfgLimit> limits = {};
};
class CAccessEthLoopPage : public CHcfgRowTablePage {
public:
    CAccessEthLoopPage(CWnd* pParent, const AccessEthLoopLayout& layout);
    void FillGrid() override;
    void SaveGrid() override;
    void OnEndEditCell(int nRow, int nCol) override;

private:
    const AccessEthLoopLayout& m_Layout;
};
#define HCFG_ETH_LOOP_PAGE(cls)                                                                              \
    class cls : public CAccessEthLoopPage {                                                                  \
    public:                                                                                                  \
        explicit cls(CWnd* pParent);                                                                         \
    };
HCFG_ETH_LOOP_PAGE(CAdslEthLoop)
HCFG_ETH_LOOP_PAGE(CAdslEthLoop02)
HCFG_ETH_LOOP_PAGE(CAdslEthLoop03)
HCFG_ETH_LOOP_PAGE(CAdslEthLoop04)
HCFG_ETH_LOOP_PAGE(CAdslEthLoop05)
HCFG_ETH_LOOP_PAGE(CAdslEthLoop06)
HCFG_ETH_LOOP_PAGE(CAdslEthLoop07)
#undef HCFG_ETH_LOOP_PAGE

// The tester's own MAC addresses (main-table blocks): per side, a choice
// of which stored address is used (the entries' texts built from the
// stored addresses at every fill) and the configurable address. An entry
// is a fixed text or, without one, the address stored at nAddress.
struct AccessMacEntry {
    DWORD dwValue;
    const char16_t* pszText;
    int nAddress = -1;
};
struct AccessMacSide {
    const char16_t* pszChoice; // no choice row without entries
    int nSelected;
    std::span<const AccessMacEntry> entries;
    const char16_t* pszAddress;
    int nAddress;
};
// An edit saves; with bRefill it also refills, so the choices list the
// addresses just stored.
class CAccessMacPage : public CHcfgFillSavePage {
public:
    CAccessMacPage(CWnd* pParent, std::span<const AccessMacSide> sides, bool bRefill);
    void FillGrid() override;
    void SaveGrid() override;
    void OnEndEditCell(int nRow, int nCol) override;

private:
    std::vector<CString> EntryTexts(const AccessMacSide& side);

    std::span<const AccessMacSide> m_Sides;
    bool m_bRefill;
};
#define HCFG_MAC_PAGE(cls)                                                                                   \
    class cls : public CAccessMacPage {                                                                      \
    public:                                                                                                  \
        explicit cls(CWnd* pParent);                                                                         \
    };
HCFG_MAC_PAGE(CMacAddresses)
HCFG_MAC_PAGE(CMacAddresses02)
HCFG_MAC_PAGE(CWanMacAddress)
HCFG_MAC_PAGE(CMacAddresses03)
#undef HCFG_MAC_PAGE

// The through-line bridge: the bridge's VLAN page.
class CThroughLineBridge : public CBridgeVLAN {
public:
    using CBridgeVLAN::CBridgeVLAN;
};

#define HCFG_ACCESS_TABLE_PAGE(cls)                                                                          \
    class cls : public CHcfgRowTablePage {                                                                   \
    public:                                                                                                  \
        explicit cls(CWnd* pParent);                                                                         \
    };

HCFG_ACCESS_TABLE_PAGE(CAdslProtocol)
HCFG_ACCESS_TABLE_PAGE(CAdslDhcpVendorId)
HCFG_ACCESS_TABLE_PAGE(CAdslDhcpVendorInfo)
HCFG_ACCESS_TABLE_PAGE(CAdslDhcpUserSpec)
HCFG_ACCESS_TABLE_PAGE(CAdslAccessMacConfig)
HCFG_ACCESS_TABLE_PAGE(CMacConfig)
HCFG_ACCESS_TABLE_PAGE(CAdslWan)
HCFG_ACCESS_TABLE_PAGE(CAdslWan2)
HCFG_ACCESS_TABLE_PAGE(CAdslWan03)
HCFG_ACCESS_TABLE_PAGE(CAdslWan04)
HCFG_ACCESS_TABLE_PAGE(CAdslRouterFwd)
HCFG_ACCESS_TABLE_PAGE(CAdslRouter)
HCFG_ACCESS_TABLE_PAGE(CAdslThroughLineIP)

#undef HCFG_ACCESS_TABLE_PAGE
