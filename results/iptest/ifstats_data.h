// Decoding of the interface statistics records (273 and 287 with 32-bit
// counters, 621 and 622 with 64-bit ones): the IP, PPP and Ethernet
// sections, each a list of rows of label, Tx text and Rx text.
#pragma once

#include "iptestcommon.h"

#include <array>
#include <vector>

#pragma GCC visibility push(default)

constexpr UINT IDS_IF_STATISTICS_TITLE = 5041;

enum IfSection { kIfIp, kIfPpp, kIfEthernet, kIfSections };

struct IfStatistics {
    bool known = false; // one of the four whole type words
    bool present[kIfSections] = {};
    std::vector<std::array<CString, 3>> rows[kIfSections];
};
// A row is left out when its Tx counter holds the hide value (all ones
// minus 4) or the body lacks one of its counters; a section the body ends
// before is not present.
IfStatistics DecodeIfStatistics(IpBytes body, WORD wholeType);
// The byte text of a 64-bit counter, suffixFormat holding one "%llu".
CString FormatByteCount64(ULONGLONG value, const CString& suffixFormat);
// Title, section headings and rows at indent 2; nothing at all for another
// whole type word.
BOOL WriteIfStatisticsCsv(HANDLE file, IpBytes body, WORD wholeType);

#pragma GCC visibility pop
