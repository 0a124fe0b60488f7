// Decoding of the MDI analysis records (96 and 104 from record byte 4; 155
// and 261 at the container's body offset): the settings, the single results
// or the exit/test error rows, the minimum/average/maximum statistics and
// the PID list. The settings' mode is handed to the result with the record
// (no state is kept between records).
#pragma once

#include "iptestcommon.h"
#include "mprecord.h"

#include <array>
#include <vector>

#pragma GCC visibility push(default)

bool IsMdiType(WORD wholeType);
IpBytes MdiRecordData(const void* record, BYTE version);

struct MdiRows {
    IpItems settings{IpOut::Grid}, result{IpOut::Grid};
    std::vector<std::array<CString, 4>> statistics; // label, minimum, average, maximum
    std::vector<std::array<CString, 2>> pids;       // PID, stream type
    bool statisticsHidden = false;                  // the exit rows stand in their place
};
MdiRows DecodeMdi(IpBytes data, WORD wholeType);
// Title "MDI" and the lines of 155 and 261 (the title alone for another word).
BOOL WriteMdiCsv(HANDLE file, IpBytes data, WORD wholeType);
void SwapMdiRecord96(CMpByteSwapper& data);
void SwapMdiRecord104(CMpByteSwapper& data);

#pragma GCC visibility pop
