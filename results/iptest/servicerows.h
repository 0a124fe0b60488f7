// Rows of the service settings that the end-of-service, loop and traffic
// generator pages share: the bridge VLAN rows, the router row and the IPv6
// firewall rows.
#pragma once

#include "iptestcommon.h"

#pragma GCC visibility push(default)

// The offset that a layout table of these pages gives a field its record
// lacks.
inline constexpr int kNoServiceField = -1;

// The bridge VLAN rows of the 4-byte VLAN block at offset (none when the
// view lacks it or the VLAN is off; no priority row for priority 251).
void AddBridgeVlanItems(IpItems& items, IpBytes bytes, size_t offset);
// "Router:" of the NAT byte at offset.
void AddRouterItem(IpItems& items, IpBytes bytes, size_t offset);
// "IPv6 Firewall:" and "Discard prefix:" of the two bytes at offset.
void AddFirewallItems(IpItems& items, IpBytes bytes, size_t offset);

#pragma GCC visibility pop
