// Decoding of the IPTV channel scan records (95, 281 with ten channels; 291
// and 328 with a hundred): the configuration, the channel list, the zapping
// results and their summary, as grid cells and CSV lines.
#pragma once

#include "iptestcommon.h"
#include "mprecord.h"

#include <array>
#include <vector>

#pragma GCC visibility push(default)

bool IsIpTvScanType(WORD wholeType);

struct IpTvScan {
    IpItems parameters{IpOut::Grid};
    std::vector<std::array<CString, 4>> channels; // number, address, port, name
    bool failed = false;                          // the results flag is 0: the test error instead
    std::vector<std::array<CString, 3>> results;  // number, test, time
    bool timeColumn = true;                       // a hundred-channel scan without times has none
    bool summaryShown = true;                     // false when all three times are missing
    std::array<CString, 3> summary;
};
IpTvScan DecodeIpTvScan(IpBytes body, WORD wholeType);
// Title "IPTV Scan" and the lines (the title alone for another word); a
// failed scan adds its test error lines behind the results.
BOOL WriteIpTvScanCsv(HANDLE file, IpBytes body, WORD wholeType);
void SwapIpTvScanRecord95(CMpByteSwapper& body);

#pragma GCC visibility pop
