// Virtual-line IPv4, IP version, name server and IPv6 pages.
#include "vlpages.h"

namespace {

// "Dual stack MAP-E" only where bit 0 of the page's offer byte is set.
const HcfgOption kIpVersion[] = {
    {u"IPv4", 0},
    {u"IPv6", 1},
    {u"Dual stack native", 2},
    {u"Dual stack lite", 3},
    {u"Dual stack MAP-E", 4, 0x01},
};
// Stops before "Dual stack lite". Both spans count from the front of kIpVersion, so inserting or
// reordering entries there changes what these pages offer.
const std::span<const HcfgOption> kIpVersionFirst{kIpVersion, 3};
// Adds "Dual stack lite" but leaves out MAP-E, which depends on an offer byte that the row using
// this span does not name.
const std::span<const HcfgOption> kIpVersionLite{kIpVersion, 4};
const HcfgOption kIpv6Mode[] = {{u"Automatic", 0}, {u"Static IP", 1}};
const HcfgOption kAftrMode[] = {{u"Auto", 0}, {u"Static", 1}};

// After the mode byte each IPv4 address takes four bytes, hence the offsets 8, 12 and 16.
const HcfgRow kVlIpRows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"IP mode:", .nOffset = 7, .options = kHcfgIpModes},
    {.kind = HcfgRowKind::Ipv4, .pszLabel = u"Local IP address:", .nOffset = 8},
    {.kind = HcfgRowKind::Ipv4, .pszLabel = u"Local net mask:", .nOffset = 12},
    {.kind = HcfgRowKind::Ipv4, .pszLabel = u"Gateway IP address:", .nOffset = 16},
};
const HcfgRow kDnsRows[] = {
    {.kind = HcfgRowKind::Ipv4, .pszLabel = u"Name server 1:", .nOffset = 7},
    {.kind = HcfgRowKind::Ipv4, .pszLabel = u"Name server 2:", .nOffset = 11},
};
const HcfgRow kIpVersionRows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"L3 - IP version:", .nOffset = 7, .options = kIpVersionFirst},
};
const HcfgRow kIpVersion02Rows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"L3 - IP version:", .nOffset = 7, .options = kIpVersionLite},
};
// The offer byte sits at 7, so the version is stored at 8 here, not at 7 as in the other two
// version tables.
const HcfgRow kIpVersion03Rows[] = {
    {.kind = HcfgRowKind::Choice,
     .pszLabel = u"L3 - IP version:",
     .nOffset = 8,
     .options = kIpVersion,
     .nGateOffset = 7},
};

// An IPv6 address takes 16 bytes: the own address fills 8 to 23, the prefix length is byte 24 and
// the gateway starts at 25. Moving a row also means changing the row number in kIpv6ConfigLimits.
const HcfgRow kIpv6ConfigRows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"IPv6 mode:", .nOffset = 7, .options = kIpv6Mode},
    {.kind = HcfgRowKind::Ipv6, .pszLabel = u"Own IPv6 address:", .nOffset = 8},
    {.kind = HcfgRowKind::Number, .pszLabel = u"Prefix Length:", .nOffset = 24},
    {.kind = HcfgRowKind::Ipv6, .pszLabel = u"Gateway:", .nOffset = 25},
};
// Rows count from 1 below the header, so 3 is the prefix length; 0 is out of range.
const HcfgLimit kIpv6ConfigLimits[] = {{HcfgLimitMatch::Row, 3, nullptr, 1, 128}};
// The first address fills bytes 7 to 22, so the second starts at 23.
const HcfgRow kDnsv6Rows[] = {
    {.kind = HcfgRowKind::Ipv6, .pszLabel = u"DNS Server 1:", .nOffset = 7},
    {.kind = HcfgRowKind::Ipv6, .pszLabel = u"DNS Server 2:", .nOffset = 23},
};
// The text field spans 80 bytes from 7, which puts the mode at 87.
const HcfgRow kAftrRows[] = {
    {.kind = HcfgRowKind::Text, .pszLabel = u"Address:", .nOffset = 7, .nWidth = 80, .nMaxChars = 79},
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Mode:", .nOffset = 87, .options = kAftrMode},
};
// One character less than the 80-byte field, matching nMaxChars of the row.
const HcfgLength kAftrLengths[] = {{u"Address:", 79}};
// The four-byte number at 9 runs up to byte 12, so the prefix choice follows at 13. The first
// three rows also serve the shorter page through kDhcpv6FirstRows, so a new row belongs after
// them.
const HcfgRow kDhcpv6Rows[] = {
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Mode:", .nOffset = 7, .options = kHcfgDhcpv6Modes},
    {.kind = HcfgRowKind::Choice, .pszLabel = u"Options:", .nOffset = 8, .options = kHcfgDhcpv6Options},
    {.kind = HcfgRowKind::Number, .pszLabel = u"Pen:", .nOffset = 9, .nWidth = 4},
    {.kind = HcfgRowKind::Choice,
     .pszLabel = u"L3 - IPv6 - DHCPv6 client use prefix:",
     .nOffset = 13,
     .options = kHcfgNoYes},
};
const std::span<const HcfgRow> kDhcpv6FirstRows{kDhcpv6Rows, 3};
// Row 3 is "Pen:".
const HcfgLimit kDhcpv6Limits[] = {{HcfgLimitMatch::Row, 3, nullptr, 0, 65535}};

} // namespace

CVLIP::CVLIP(CWnd* pParent) : CHcfgRowTablePage(pParent, kVlIpRows) {}
CVLIPDns::CVLIPDns(CWnd* pParent) : CHcfgRowTablePage(pParent, kDnsRows) {}
CVLIPVersion::CVLIPVersion(CWnd* pParent) : CHcfgRowTablePage(pParent, kIpVersionRows) {}
CVLIPVersion02::CVLIPVersion02(CWnd* pParent) : CHcfgRowTablePage(pParent, kIpVersion02Rows) {}
CVLIPVersion03::CVLIPVersion03(CWnd* pParent) : CHcfgRowTablePage(pParent, kIpVersion03Rows) {}
CVLIPv6Config01::CVLIPv6Config01(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kIpv6ConfigRows, kIpv6ConfigLimits) {}
CVLDNSv6Config01::CVLDNSv6Config01(CWnd* pParent) : CHcfgRowTablePage(pParent, kDnsv6Rows) {}
// Lengths are the fourth argument, so an empty limit list has to stand in for the third.
CVLIPv6Aftr::CVLIPv6Aftr(CWnd* pParent) : CHcfgRowTablePage(pParent, kAftrRows, {}, kAftrLengths) {}
CVLIPv6DhcpClient::CVLIPv6DhcpClient(CWnd* pParent) : CHcfgRowTablePage(pParent, kDhcpv6FirstRows) {}
CVLIPv6DhcpClient01::CVLIPv6DhcpClient01(CWnd* pParent)
    : CHcfgRowTablePage(pParent, kDhcpv6Rows, kDhcpv6Limits) {}
