/*
 * Turns the single blocks of virtual-line records into labelled rows, reading fixed offsets from a
 * byte range that starts at the block. The functions check the block's length before they read and
 * add nothing when it is too short. The larger blocks, IPv4 settings, DHCP client and IPv6
 * settings, test their own flag bits and pass parts on to the smaller functions. A form argument
 * selects between variants of a block, and the size functions let a caller cut out the length that
 * the matching Add function demands. IsGrid decides where the screen and the CSV export differ in
 * labels or rows.
 */
#include "vlanblocks.h"

#include "formatters.h"
#include "resultblocks.h"
#include "vlanstrings.h"

#include <algorithm>

namespace {

// The format must hold exactly one integer conversion, also where it is loaded from the string
// table.
CString VlNumberText(int value, const char16_t* format = u"%d") {
    CString text;
    text.Format(format, value);
    return text;
}

// Seconds as "%d s"; 32-bit values are signed (all bits set read -1 s).
CString VlSecondsText(int value) {
    return VlNumberText(value, u"%d s");
}

CString VlDottedAddress(IpBytes b, size_t offset) {
    return IpDottedAddress(b, offset);
}

// Any value other than 0 counts as yes, not just 1.
CString VlYesNoText(BYTE value, UINT yes, UINT no) {
    return IpText(value ? yes : no);
}

CString VlTrimmedText(CString text) {
    text.TrimRight();
    return text;
}

// The IPv4 settings block's offsets by form.
struct IpSettingsLayout {
    // Name servers end at 22, the DHCP client part takes 168 bytes and the server part 62, so the
    // plain form ends at 252. One more byte makes 253, either as the client's mode byte or as the
    // IP version at the end.
    size_t size;
    bool dhcpMode;  // the DHCP client part has its mode byte
    size_t server;  // DHCP server part
    bool ipVersion; // IP version byte at 252
};

// Plain leaves the switch for the last return, so a value outside the enumeration is handled as
// Plain too.
IpSettingsLayout IpSettingsLayoutOf(VlIpSettingsForm form) {
    switch (form) {
    case VlIpSettingsForm::WithIpVersion:
        return {VL_IP_SETTINGS_LONG_BLOCK, false, 190, true};
    case VlIpSettingsForm::WithDhcpMode:
        return {VL_IP_SETTINGS_LONG_BLOCK, true, 191, false};
    case VlIpSettingsForm::Plain:
        break;
    }
    return {VL_IP_SETTINGS_BLOCK, false, 190, false};
}

// Byte 0 holds the flags and the 81-byte AFTR part follows, which gives 82. The address part takes
// 34 bytes, so DNS starts at 90 + 34 = 124. The last two offsets apply to form 3 only.
constexpr size_t kIpv6Dhcp = 82, kIpv6Address = 90, kIpv6Dns = 124;

// Fixes the last argument, so that the function has the three parameters a grid block writer is
// called with.
void FillVlanSettingsWithoutPrefix(const BYTE* block, CGridCtrl* grid, int* row) {
    FillGridVlanSettings(block, grid, row, FALSE);
}

} // namespace

size_t VlIpSettingsSize(VlIpSettingsForm form) {
    return IpSettingsLayoutOf(form).size;
}

void AddVlIpSettings(IpItems& items, IpBytes b, VlIpSettingsForm form) {
    const IpSettingsLayout layout = IpSettingsLayoutOf(form);
    // The full length of the form is required even if the flags name only a few parts; a shortened
    // block gives no rows at all.
    if (!b.Has(0, layout.size)) return;
    const BYTE flags = b.data[0];
    if (flags & 0x10)
        items.Add(IDS_VL_IP_MODE, IpCodeText(b.data[1], {IDS_VL_STATIC_IP, IDS_VL_MODE_DHCP_CLIENT,
                                                         IDS_VL_MODE_DHCP_SERVER, IDS_VL_MODE_AUTOMATIC}));
    if (flags & 0x01) {
        items.Add(IDS_VL_SETTINGS_LOCAL_IP, VlDottedAddress(b, 2));
        items.Add(IDS_VL_SETTINGS_NET_MASK, VlDottedAddress(b, 6));
    }
    // The screen shows the gateway by its own flag, the export by the
    // address flag.
    if (items.IsGrid() ? (flags & 0x20) : (flags & 0x01)) items.Add(IDS_VL_GATEWAY, VlDottedAddress(b, 10));
    if (flags & 0x02) AddVlNameServers(items, b.Sub(14, VL_NAME_SERVER_BLOCK));
    // The mode byte lengthens the client part by one, so the length cut out here and the last
    // argument must change together.
    if (flags & 0x04)
        AddVlDhcpClient(items, b.Sub(22, layout.dhcpMode ? VL_DHCP_CLIENT_MODE_BLOCK : VL_DHCP_CLIENT_BLOCK),
                        layout.dhcpMode);
    if (flags & 0x08) AddVlDhcpServer(items, b.Sub(layout.server, VL_DHCP_SERVER_BLOCK));
    // The layout test matters because the form with DHCP mode is just as long: there byte 252 is
    // the last byte of the server part's lease time, not an IP version.
    if (layout.ipVersion && (flags & 0x40)) items.Add(IDS_VL_IP_VERSION, VlIpVersionText(b.data[252]));
}

void AddVlNameServers(IpItems& items, IpBytes b) {
    if (!b.Has(0, VL_NAME_SERVER_BLOCK)) return;
    items.Add(IDS_VL_NAME_SERVER1, VlDottedAddress(b, 0));
    items.Add(IDS_VL_NAME_SERVER2, VlDottedAddress(b, 4));
}

void AddVlDhcpClient(IpItems& items, IpBytes b, bool withDhcpMode) {
    // The mode byte sits right after the flags, so everything from the timeout on moves up by one.
    const size_t shift = withDhcpMode ? 1 : 0;
    if (!b.Has(0, VL_DHCP_CLIENT_BLOCK + shift)) return;
    const BYTE flags = b.data[0];
    if (withDhcpMode && (flags & 0x20))
        items.Add(IDS_VL_DHCP_MODE,
                  IpCodeText(b.data[1], {IDS_VL_DHCP_MODE_DEFAULT, IDS_VL_DHCP_MODE_FREEBOX}));
    if (flags & 0x01) items.Add(IDS_VL_DHCP_TIMEOUT, VlSecondsText(b.Word(1 + shift)));
    // Options 0 to 2 go with flag bits 0x02, 0x04 and 0x08 and start at 3, 44 and 85, each plus
    // the shift. The third ends at 126, where the user-specific number follows.
    for (int option = 0; option < 3; ++option)
        if (flags & (0x02 << option))
            AddVlDhcpOption(items, b.Sub(3 + shift + 41 * size_t(option), VL_DHCP_OPTION_BLOCK), option);
    if (flags & 0x10) {
        const BYTE number = b.data[126 + shift];
        // Only the screen of the form with DHCP mode names the number 255.
        items.Add(IDS_VL_USER_SPECIFIC_NUMBER, withDhcpMode && items.IsGrid() && number == 255
                                                   ? IpText(IDS_VL_OFF)
                                                   : VlNumberText(number));
        // The fourth option stays out of the loop because its number lies between it and the
        // others; index 3 picks its labels.
        AddVlDhcpOption(items, b.Sub(127 + shift, VL_DHCP_OPTION_BLOCK), 3);
    }
}

void AddVlDhcpOption(IpItems& items, IpBytes b, int option) {
    // One line per option index and one column per kind of content: text, hex bytes, or a kind
    // that is not known.
    static const UINT kLabels[4][3] = {
        {IDS_VL_VENDOR_ID_ASCII, IDS_VL_VENDOR_ID_HEX, IDS_VL_VENDOR_ID_TYPE},
        {IDS_VL_VENDOR_INFO_ASCII, IDS_VL_VENDOR_INFO_HEX, IDS_VL_VENDOR_INFO_TYPE},
        {IDS_VL_USER_CLASS_ASCII, IDS_VL_USER_CLASS_HEX, IDS_VL_USER_CLASS_TYPE},
        {IDS_VL_USER_SPECIFIC_ASCII, IDS_VL_USER_SPECIFIC_HEX, IDS_VL_USER_SPECIFIC_TYPE},
    };
    // The index is checked before it is used on the label table.
    if (option < 0 || option > 3 || !b.Has(0, VL_DHCP_OPTION_BLOCK)) return;
    const BYTE kind = b.data[0];
    // Byte 1 depends on the kind: for text it is already the first character, for hex data it is
    // the byte count.
    if (kind == 0) {
        items.Add(kLabels[option][0], IpFixedText(b, 1, 40));
    } else if (kind == 1) {
        // The option holds 39 data bytes; a larger count shows those.
        const int count = std::min<int>(b.data[1], 39);
        items.Add(kLabels[option][1], FormatHexBytes(b.data + 2, count));
    } else {
        items.Add(kLabels[option][2], IpText(IDS_IP_UNKNOWN));
    }
}

void AddVlDhcpServer(IpItems& items, IpBytes b) {
    if (!b.Has(0, VL_DHCP_SERVER_BLOCK)) return;
    items.Add(IDS_VL_DHCP_START_IP, VlDottedAddress(b, 0));
    items.Add(IDS_VL_DHCP_END_IP, VlDottedAddress(b, 4));
    items.Add(IDS_VL_DHCP_DOMAIN, IpFixedText(b, 8, 50));
    // The domain fills bytes 8 to 57, so the lease time starts at 58.
    items.Add(IDS_VL_DHCP_LEASE_TIME, VlSecondsText(int(b.Dword(58))));
}

void AddVlPptpServer(IpItems& items, IpBytes b) {
    if (b.Has(0, VL_PPTP_SERVER_BLOCK)) items.Add(IDS_VL_PPTP_SERVER_IP, VlDottedAddress(b, 0));
}

// Byte 0 is not shown; the four addresses follow it without gaps and end at byte 16.
void AddVlPppAddresses(IpItems& items, IpBytes b) {
    if (!b.Has(0, VL_PPP_ADDRESS_BLOCK)) return;
    items.Add(IDS_VL_PPP_LOCAL_IP, VlDottedAddress(b, 1));
    items.Add(IDS_VL_PPP_REMOTE_IP, VlDottedAddress(b, 5));
    items.Add(IDS_VL_PPP_DNS1, VlDottedAddress(b, 9));
    items.Add(IDS_VL_PPP_DNS2, VlDottedAddress(b, 13));
}

void AddVlAssignedDhcpClient(IpItems& items, IpBytes b) {
    if (!b.Has(0, VL_ASSIGNED_DHCP_BLOCK)) return;
    const bool grid = items.IsGrid();
    // The state code is byte 1; bytes 0 and 2 give no row. The export uses the LAN labels for the
    // same values.
    items.Add(
        grid ? IDS_VL_DHCP_CLIENT_INFO : IDS_VL_LAN_DHCP_CLIENT_INFO,
        IpCodeText(b.data[1], {IDS_VL_BOUND, IDS_VL_RENEW, IDS_VL_NAK, IDS_VL_DECONFIG, IDS_VL_NO_CONFIG}));
    items.Add(grid ? IDS_VL_LOCAL_IP : IDS_VL_LAN_LOCAL_IP, VlDottedAddress(b, 3));
    items.Add(grid ? IDS_VL_NET_MASK : IDS_VL_LAN_NET_MASK, VlDottedAddress(b, 7));
    items.Add(grid ? IDS_VL_GATEWAY_IP : IDS_VL_LAN_GATEWAY_IP, VlDottedAddress(b, 11));
    items.Add(grid ? IDS_VL_LEASE_TIME : IDS_VL_LAN_LEASE_TIME, VlSecondsText(int(b.Dword(15))));
    items.Add(grid ? IDS_VL_DNS1 : IDS_VL_LAN_DNS1, VlDottedAddress(b, 19));
    items.Add(grid ? IDS_VL_DNS2 : IDS_VL_LAN_DNS2, VlDottedAddress(b, 23));
}

void AddVlStaticRoutes(IpItems& items, IpBytes b) {
    if (!b.Has(0, VL_STATIC_ROUTE_TABLE)) return;
    // Ten entries of 12 bytes fill the first 120 bytes and the count comes after them. Without the
    // limit, a count of 11 would read the count byte itself as part of an address.
    const int count = std::min<int>(b.data[120], 10);
    for (int n = 1; n <= count; ++n) {
        const size_t entry = 12 * size_t(n - 1);
        // The label text is itself the format that takes the route number, counted from 1. Route 2
        // is read at 12, 16 and 20.
        items.Add(VlNumberText(n, IpText(IDS_VL_ROUTE_NET)), VlDottedAddress(b, entry));
        items.Add(VlNumberText(n, IpText(IDS_VL_ROUTE_MASK)), VlDottedAddress(b, entry + 4));
        items.Add(VlNumberText(n, IpText(IDS_VL_ROUTE_GATEWAY)), VlDottedAddress(b, entry + 8));
    }
}

void AddVlPppoeNames(IpItems& items, IpBytes b) {
    if (!b.Has(0, VL_PPPOE_FIXED_PART)) return;
    items.Add(IDS_VL_AC_NAME, IpFixedText(b, 1, 50));
    // The service name takes whatever is left of the record. The subtraction relies on the length
    // check above; on a shorter block it would go below zero.
    items.Add(IDS_VL_SERVICE_NAME, IpFixedText(b, 51, b.size - 51));
}

void AddVlMapE(IpItems& items, IpBytes b) {
    // Byte 0 tells whether the values are present; with 0 there are no rows, even if the block is
    // complete.
    if (!b.Has(0, VL_MAPE_BLOCK) || b.data[0] == 0) return;
    items.Add(IDS_VL_MAPE_IP, VlDottedAddress(b, 1));
    items.Add(IDS_VL_MAPE_DHCP_PSID, VlNumberText(b.Word(5)));
    items.Add(IDS_VL_MAPE_CALC_PSID, VlNumberText(b.Word(7)));
    items.Add(IDS_VL_MAPE_START_PORT, VlNumberText(b.Word(9)));
    items.Add(IDS_VL_MAPE_END_PORT, VlNumberText(b.Word(11)));
}

void AddVlAtm(IpItems& items, IpBytes b) {
    if (!b.Has(0, VL_ATM_BLOCK)) return;
    items.Add(IDS_VL_VPI, VlNumberText(b.data[0]));
    items.Add(IDS_VL_VCI, VlNumberText(b.Word(1)));
    items.Add(IDS_VL_ENCAPSULATION, IpCodeText(b.data[3], {IDS_VL_LLC, IDS_VL_VC_MUX}));
    // The five bytes are the VPI, the two-byte VCI, the encapsulation and this yes/no value.
    items.Add(IDS_VL_WITH_ETHERNET, VlYesNoText(b.data[4], IDS_VL_YES, IDS_VL_NO));
}

void AddVlVlan(IpItems& items, IpBytes b) {
    if (!b.Has(0, VL_VLAN_BLOCK) || b.data[0] == 0) return;
    items.Add(IDS_VL_VLAN_ID, VlNumberText(b.Word(1)));
    // A priority of 251 leaves out this row only; the VLAN ID is still shown.
    if (b.data[3] != 251) items.Add(IDS_VL_VLAN_PRIORITY, VlNumberText(b.data[3]));
}

void AddVlPppSettings(IpItems& items, IpBytes b, VlPppForm form) {
    if (!b.Has(0, form.Size())) return;
    // The offsets build on each other because the credentials area varies in length. With 157
    // bytes, a provider and a timeout they are 157, 158 and 159, then 160 for the name and 200 for
    // the timeout. Without a provider the name itself starts at 159, so the provider byte may be
    // read only when the form has one.
    const size_t wan = form.credentials, delay = wan + 1, provider = delay + 1;
    const size_t name = provider + (form.provider ? 1 : 0), timeout = name + 40;
    // Only the user name is read of the credentials area; the password is
    // never shown.
    items.Add(IDS_VL_PPP_USER_NAME, IpFixedText(b, 0, form.credentials));
    // The mask is a constant and the row is always added, so it does not tell whether a password
    // is stored.
    items.Add(IDS_VL_PPP_PASSWORD, CString(kIpPasswordMask));
    items.Add(IDS_VL_SET_WAN_IP, VlYesNoText(b.data[wan], IDS_VL_WAN_YES, IDS_VL_WAN_NO));
    items.Add(IDS_VL_ACTUAL_DELAY, VlSecondsText(b.data[delay]));
    items.Add(IDS_VL_PPP_PROFILE_NAME, VlTrimmedText(IpFixedText(b, name, 40)));
    if (form.provider)
        items.Add(IDS_VL_PPP_PROVIDER,
                  IpCodeText(b.data[provider],
                             {IDS_VL_PROVIDER_MANUAL, IDS_VL_PROVIDER_PRESET1, IDS_VL_PROVIDER_PRESET2}));
    if (form.timeout) items.Add(IDS_VL_PPP_TIMEOUT, VlSecondsText(b.Word(timeout)));
}

// The three texts lie end to end, 80 + 25 + 40 = 145 bytes.
void AddVlApn(IpItems& items, IpBytes b) {
    if (!b.Has(0, VL_APN_BLOCK)) return;
    items.Add(IDS_VL_APN_ACCESS_POINT, IpFixedText(b, 0, 80));
    items.Add(IDS_VL_APN_PHONE_NUMBER, IpFixedText(b, 80, 25));
    items.Add(IDS_VL_APN_PROFILE_NAME, IpFixedText(b, 105, 40));
}

// Form 3 ends with the 32 bytes of DNS addresses, 124 + 32 = 156. The other two end with their
// DHCPv6 part, which is the basic block in form 1.
size_t VlIpv6SettingsSize(int form) {
    return form == 3   ? 156
           : form == 2 ? kIpv6Dhcp + MP_DHCPV6_SETTINGS_BLOCK
                       : kIpv6Dhcp + MP_DHCPV6_BASIC_BLOCK;
}

void AddVlIpv6Settings(IpItems& items, IpBytes b, int form) {
    if (!b.Has(0, VlIpv6SettingsSize(form))) return;
    const BYTE flags = b.data[0];
    if (flags & 0x01) AddVlAftr(items, b.Sub(1, VL_AFTR_BLOCK));
    if (flags & 0x02) {
        if (form == 1)
            items.AddBlockWriters(b, kIpv6Dhcp, MP_DHCPV6_BASIC_BLOCK, FillGridDhcpv6Basic,
                                  WriteCsvDhcpv6Basic);
        else
            items.AddBlockWriters(b, kIpv6Dhcp, MP_DHCPV6_SETTINGS_BLOCK, FillGridDhcpv6Settings,
                                  WriteCsvDhcpv6Settings);
    }
    // Forms 1 and 2 end with the DHCPv6 part, so bits 0x04 and 0x08 must not lead to reads behind
    // it.
    if (form != 3) return;
    // The flags go along because bits 0x10 and 0x20 of the outer block decide on the mode and
    // gateway rows inside this part.
    if (flags & 0x04) AddVlIpv6Address(items, b.Sub(kIpv6Address, VL_IPV6_ADDRESS_BLOCK), flags);
    if (flags & 0x08) AddVlIpv6Dns(items, b.Sub(kIpv6Dns, VL_IPV6_DNS_BLOCK));
}

void AddVlAftr(IpItems& items, IpBytes b) {
    if (!b.Has(0, VL_AFTR_BLOCK)) return;
    // The mode is stored behind the 80-byte address but shown before it.
    items.Add(IDS_VL_AFTR_MODE, IpCodeText(b.data[80], {IDS_VL_AUTOMATIC, IDS_VL_STATIC}));
    items.Add(IDS_VL_AFTR_ADDRESS, IpFixedText(b, 0, 80));
}

void AddVlIpv6Address(IpItems& items, IpBytes b, BYTE flags) {
    if (!b.Has(0, VL_IPV6_ADDRESS_BLOCK)) return;
    if (flags & 0x10) items.Add(IDS_VL_IPV6_MODE, IpCodeText(b.data[0], {IDS_VL_AUTOMATIC, IDS_VL_STATIC}));
    // The mode takes byte 0, the address bytes 1 to 16, the prefix length byte 17 and the gateway
    // bytes 18 to 33. Address and prefix need no further flag.
    items.Add(IDS_VL_LOCAL_IP, IpGroupsAddress(b, 1));
    items.Add(IDS_VL_PREFIX_LENGTH, VlNumberText(b.data[17]));
    if (flags & 0x20) items.Add(IDS_VL_GATEWAY_IP, IpGroupsAddress(b, 18));
}

void AddVlIpv6Dns(IpItems& items, IpBytes b) {
    if (!b.Has(0, VL_IPV6_DNS_BLOCK)) return;
    items.Add(IDS_VL_IPV6_DNS1, IpGroupsAddress(b, 0));
    items.Add(IDS_VL_IPV6_DNS2, IpGroupsAddress(b, 16));
}

// Codes 0 to 3 follow the order of the list. The configuration record and the IPv4 settings block
// both use it, so a change shows in both.
CString VlIpVersionText(int code) {
    return IpCodeText(code, {IDS_VL_IPV4, IDS_VL_IPV6, IDS_VL_DUAL_STACK_NATIVE, IDS_VL_DUAL_STACK_LITE});
}

void AddVlVlanSettings(IpItems& items, IpBytes b) {
    // The required length is passed along instead of being tested here, and the grid writer is the
    // adapter that supplies the fixed last argument.
    items.AddBlockWriters(b, 0, MP_VLAN_SETTINGS_BLOCK, FillVlanSettingsWithoutPrefix, WriteCsvVlanSettings);
}
