// Decoding of the BGP test record of a virtual line (type 435): the settings
// (the framework's BGP block on the screen, own labels in CSV), the result
// with notification code and subcode, and up to ten routes.
#pragma once

#include "../iptest/iptestcommon.h"

#include <array>
#include <vector>

#pragma GCC visibility push(default)

constexpr WORD kVlBgpType = 435;

// A route: direction, prefix with its length, next hop.
using VlBgpRoute = std::array<CString, 3>;

// The settings rows of the export (the screen shows the framework's block).
void DecodeVlBgpSettingsCsv(IpBytes body, IpItems& items);
void DecodeVlBgpResult(IpBytes body, IpItems& items);
std::vector<VlBgpRoute> DecodeVlBgpRoutes(IpBytes body);

BOOL WriteVlBgpCsv(HANDLE file, IpBytes body, WORD wholeType);

#pragma GCC visibility pop
