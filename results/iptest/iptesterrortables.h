// The exit-status tables that the test error rows of the IP test records
// take their texts from: the kind given to IpItems::AddTestError.
#pragma once

#include "iptestcommon.h"

inline constexpr BYTE kIpPppExitTable = 0;
inline constexpr BYTE kIpPingErrorTable = 1;
inline constexpr BYTE kIpTracerouteErrorTable = 2;
inline constexpr BYTE kIpDownloadErrorTable = 3;
