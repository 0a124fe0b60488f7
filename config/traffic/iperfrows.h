// The rows and choice lists the iPerf and Truepace pages share.
#pragma once

#include "rowtable.h"

inline constexpr HcfgOption kIPerfVersions[] = {{u"2", 0}, {u"3", 1}};
inline constexpr HcfgOption kIPerfYesNo[] = {{u"No", 0}, {u"Yes", 1}};
inline constexpr HcfgOption kIPerfAddressTypes[] = {{u"IPv4 number", 0}, {u"IPv6 number", 1}, {u"Name", 2}};
// The IP address table the client and Truepace pages take their server from.
inline constexpr HcfgIpTableSource kIPerfIpTable[] = {{0x14D, 4, 15, 71}};
// The account rows' lengths, reported in the editor's box.
inline constexpr HcfgLength kIPerfAccountLengths[] = {{u"Username:", 49}, {u"Password:", 40}};

// An account: use (a choice), user name (49 characters), scrambled password.
constexpr HcfgRow IPerfUseAuthenticationRow(int offset, HcfgShowIf show = {}) {
    HcfgRow row = HcfgChoiceAt(u"Use authentication:", offset, kIPerfYesNo);
    row.show = show;
    return row;
}
constexpr HcfgRow IPerfUsernameRow(int offset, HcfgShowIf show = {}) {
    HcfgRow row = HcfgTextAt(u"Username:", offset, 50, 49);
    row.show = show;
    return row;
}
constexpr HcfgRow IPerfPasswordRow(int offset, HcfgShowIf show = {}) {
    return {.kind = HcfgRowKind::Scrambled,
            .pszLabel = u"Password:",
            .nOffset = offset,
            .nWidth = 41,
            .show = show};
}
// The server as an entry of the IP table (byte 7).
constexpr HcfgRow IPerfIpTableEntryRow() {
    return {.kind = HcfgRowKind::IpTable,
            .pszLabel = u"IP table entry:",
            .nOffset = 7,
            .ipTables = kIPerfIpTable};
}
