// What the IP service decoders share: the exit-status tables their test
// error rows read (IpItems::AddTestError), the value a record holds for a
// number the test did not give, and the rows that follow a result.
#pragma once

#include "../iptest/iptestcommon.h"

#pragma GCC visibility push(default)

inline constexpr BYTE kIpsPppExitErrors = 0, kIpsDownloadErrors = 3;
inline constexpr DWORD kIpsNotGiven = 0xFFFFFFFBu;

// IP version (251: none) and the DNS lookup block behind its present byte.
inline void AddIpsVersionAndLookup(IpItems& items, IpBytes b, size_t version, size_t present, size_t lookup) {
    AddIpVersionItem(items, b, version);
    if (b.ByteOr(present, 0) != 0) items.AddDnsLookup(b, lookup);
}

#pragma GCC visibility pop
