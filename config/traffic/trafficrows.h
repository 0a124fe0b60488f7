// The drop-down lists and row runs the RFC 2544 and traffic generator pages
// share.
#pragma once

#include "rowtable.h"

inline constexpr HcfgOption kTrafficOwnIpMode[] = {{u"Static IP", 0}, {u"DHCP client", 1}};
inline constexpr HcfgOption kTrafficMacCheck[] = {
    {u"No check", 0}, {u"In source", 1}, {u"In destination", 2}, {u"In source or destination", 3}};
inline constexpr HcfgOption kTrafficIpVersion[] = {{u"IPv4", 0}, {u"IPv6", 1}};
inline constexpr HcfgOption kTrafficValueTypes[] = {{u"Relative", 0}, {u"Absolute", 1}};

// A 32-bit threshold or rate from kTrafficFirstUnusedMarker on is not used
// and shows "*"; a "*" entered stores kTrafficUnusedMarker.
inline constexpr DWORD kTrafficFirstUnusedMarker = 0xFFFFFFFB;
inline constexpr DWORD kTrafficUnusedMarker = 0xFFFFFFFD;

// Frame sizes: the smallest an entered size becomes, and a size as its cell
// shows it.
inline constexpr int kTrafficMinFrameSize = 64;
inline CString TrafficFrameSizeText(long long size) {
    CString text;
    text.Format(u"%lld", size);
    return text;
}

// The addressing rows of the layouts with IPv6, from the own MAC check to
// the flow label, at the layout's offsets: the DHCPv6 mode, options and PEN
// follow each other from dhcp, the flow label follows the traffic class.
// The extra rows (the DHCPv6 prefix) stand in front of the IPv6 address.
#define TRAFFIC_IPV6_LAYOUT_ROWS(macCheck, mac, ipVersion, ownIpMode, own, gateway, mask, protocol,          \
                                 destination, arp, dhcp, ipv6, ndp, trafficClass, ...)                       \
    HcfgChoiceAt(u"L2 - Own MAC check:", macCheck, kTrafficMacCheck),                                        \
        HcfgRowAt(HcfgRowKind::Mac, u"L2 - Destination MAC address:", mac),                                  \
        HcfgChoiceAt(u"L3 - IP version:", ipVersion, kTrafficIpVersion),                                     \
        HcfgChoiceAt(u"L3 - IPv4 - Own IP mode:", ownIpMode, kTrafficOwnIpMode),                             \
        HcfgRowAt(HcfgRowKind::Ipv4, u"L3 - IPv4 - Own address:", own),                                      \
        HcfgRowAt(HcfgRowKind::Ipv4, u"L3 - IPv4 - Gateway:", gateway),                                      \
        HcfgRowAt(HcfgRowKind::Ipv4, u"L3 - IPv4 - Net mask:", mask),                                        \
        HcfgRowAt(HcfgRowKind::HexByte, u"L3 - IPv4 - IP protocol:", protocol),                              \
        HcfgRowAt(HcfgRowKind::Ipv4, u"L3 - IPv4 - Destination address:", destination),                      \
        HcfgChoiceAt(u"L3 - IPv4 - Use ARP:", arp, kHcfgNoYes),                                              \
        HcfgChoiceAt(u"L3 - IPv6 - DHCPv6 client mode:", dhcp, kHcfgDhcpv6Modes),                            \
        HcfgChoiceAt(u"L3 - IPv6 - DHCPv6 client options:", dhcp + 1, kHcfgDhcpv6Options),                   \
        HcfgRowAt(HcfgRowKind::Number, u"L3 - IPv6 - DHCPv6 client pen:", dhcp + 2, 4),                      \
        __VA_ARGS__ HcfgRowAt(HcfgRowKind::Ipv6, u"L3 - IPv6 - Destination address:", ipv6),                 \
        HcfgChoiceAt(u"L3 - IPv6 - Use NDP:", ndp, kHcfgNoYes),                                              \
        HcfgRowAt(HcfgRowKind::Number, u"L3 - IPv6 - Traffic class:", trafficClass),                         \
        HcfgRowAt(HcfgRowKind::Number, u"L3 - IPv6 - Flow label:", trafficClass + 1, 4)

// The limits of the DHCPv6 PEN and the flow label.
#define TRAFFIC_IPV6_LIMITS                                                                                  \
    HcfgLabelLimit(u"L3 - IPv6 - DHCPv6 client pen:", 0, 65535),                                             \
        HcfgLabelLimit(u"L3 - IPv6 - Flow label:", 0, 1048575)
