// The layer-1 status record (type 0xF1) of a primary-rate line as the S2M
// graph reads it: statistics reports (information type 1) with running
// error counters and the line's alarm states.
#pragma once

#include "strace.h"

#include <afxwin.h>

namespace l1 {

constexpr BYTE kRecordType = 0xF1;
constexpr BYTE kStatistics = 1;
// Data bytes a statistics report carries; a shorter one is no report.
constexpr int kRecordBytes = 37;
enum Counter { kCrc, kEBit, kCode, kFrame, kCounterCount };
enum State { kSignal, kCrc4, kFas, kABit, kAis, kEBitStatus, kStateCount };

struct Report {
    DEVICE_ID device = 0;
    BYTE direction = 0;
    DWORD counters[kCounterCount] = {};
    BYTE states[kStateCount] = {};
    BYTE hours = 0, minutes = 0, seconds = 0;
    bool IsFirstOfMeasurement() const { return hours == 0 && minutes == 0 && seconds == 0; }
};
// False for a record of another type, another information type or one too
// short to hold a report.
bool ReadReport(const _STRACE& record, Report* report);

struct Sample {
    DEVICE_ID device = 0;
    BYTE direction = 0;
    int record = 0;
    __time64_t time = 0;
    int x = 0; // seconds since the first sample
    DWORD deltas[kCounterCount] = {};
    BYTE fell = 0; // bit k: counter k went down since the report before
    BYTE states[kStateCount] = {};
};

} // namespace l1
