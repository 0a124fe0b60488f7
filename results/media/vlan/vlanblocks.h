// The blocks of the virtual-line records, as rows built once for a grid or
// for CSV lines: the IPv4 settings with their DHCP client and server parts
// (which the xDSL configuration records embed too), the PPTP server, the
// addresses a line was assigned and the parts of its configuration record.
//
// Every builder takes a bounded view of exactly its block: a view shorter
// than the block gives no rows (callers cut the view from the record body,
// so that a block the record does not hold is left out whatever its flag).
#pragma once

#include "../../iptest/iptestcommon.h"

#pragma GCC visibility push(default)

// Sizes of the blocks.
enum : size_t {
    VL_IP_SETTINGS_BLOCK = 252,
    VL_IP_SETTINGS_LONG_BLOCK = 253, // with IP version or with DHCP mode
    VL_NAME_SERVER_BLOCK = 8,
    VL_DHCP_CLIENT_BLOCK = 168,
    VL_DHCP_CLIENT_MODE_BLOCK = 169,
    VL_DHCP_OPTION_BLOCK = 41,
    VL_DHCP_SERVER_BLOCK = 62,
    VL_PPTP_SERVER_BLOCK = 4,
    VL_PPP_ADDRESS_BLOCK = 17,
    VL_ASSIGNED_DHCP_BLOCK = 27,
    VL_STATIC_ROUTE_TABLE = 121,
    VL_PPPOE_FIXED_PART = 51, // the service name runs on to the record's end
    VL_MAPE_BLOCK = 13,
    VL_ATM_BLOCK = 5,
    VL_VLAN_BLOCK = 4,
    VL_APN_BLOCK = 145,
    VL_AFTR_BLOCK = 81,
    VL_IPV6_ADDRESS_BLOCK = 34,
    VL_IPV6_DNS_BLOCK = 32,
};

// Forms of the IPv4 settings block.
enum class VlIpSettingsForm { Plain, WithIpVersion, WithDhcpMode };
size_t VlIpSettingsSize(VlIpSettingsForm form);

// The IPv4 settings block: IP mode, addresses, gateway (on the screen by
// flag 0x20, in CSV by flag 0x01 after the net mask), name servers, DHCP
// client and server, the IP version of the form that holds it.
void AddVlIpSettings(IpItems& items, IpBytes block, VlIpSettingsForm form);
void AddVlNameServers(IpItems& items, IpBytes block);
// The DHCP client part, 168 bytes or, with its DHCP mode byte, 169.
void AddVlDhcpClient(IpItems& items, IpBytes block, bool withDhcpMode);
// One DHCP option (0 vendor ID, 1 vendor info, 2 user class, 3 user
// specific): text, hex bytes (at most the 39 the option holds) or the
// unknown-value text for another kind.
void AddVlDhcpOption(IpItems& items, IpBytes block, int option);
void AddVlDhcpServer(IpItems& items, IpBytes block);
void AddVlPptpServer(IpItems& items, IpBytes block);

// What a line was assigned: PPP addresses, the DHCP client lease (its grid
// labels differ from its CSV labels), the static routes (at most ten), the
// PPPoE names (the service name ends with the view) and MAP-E.
void AddVlPppAddresses(IpItems& items, IpBytes block);
void AddVlAssignedDhcpClient(IpItems& items, IpBytes block);
void AddVlStaticRoutes(IpItems& items, IpBytes table);
void AddVlPppoeNames(IpItems& items, IpBytes block);
void AddVlMapE(IpItems& items, IpBytes block);

// Parts of the configuration record.
void AddVlAtm(IpItems& items, IpBytes block);
void AddVlVlan(IpItems& items, IpBytes block);
// The 16-byte VLAN settings block, by the framework's writers, its labels
// without the layer prefix.
void AddVlVlanSettings(IpItems& items, IpBytes block);
// The PPP settings block: the credentials area's size and whether the form
// has the provider byte and the timeout.
struct VlPppForm {
    size_t credentials;
    bool provider, timeout;
    size_t Size() const { return credentials + 2 + (provider ? 1 : 0) + 40 + (timeout ? 2 : 0); }
};
void AddVlPppSettings(IpItems& items, IpBytes block, VlPppForm form);
void AddVlApn(IpItems& items, IpBytes block);
// The IPv6 settings block of form 1, 2 or 3.
size_t VlIpv6SettingsSize(int form);
void AddVlIpv6Settings(IpItems& items, IpBytes block, int form);
void AddVlAftr(IpItems& items, IpBytes block);
// The IPv6 address rows; flags is the IPv6 block's flag byte.
void AddVlIpv6Address(IpItems& items, IpBytes block, BYTE flags);
void AddVlIpv6Dns(IpItems& items, IpBytes block);

// Text of a code of the IP version table (IPv4, IPv6, dual stack native,
// dual stack lite).
CString VlIpVersionText(int code);

#pragma GCC visibility pop
