// The IPTV test trace record (type 0xE5, test trace type 0) as the IPTV
// graph reads it: start reports carry the limits, result reports the
// averages of the last second, a stop report ends the test.
#pragma once

#include "strace.h"

#include <afxwin.h>

#include <cstdint>

namespace iptv {

constexpr BYTE kRecordType = 0xE5;
constexpr BYTE kStructureVersion = 1;
enum Info : BYTE { kStart = 0, kResult = 1, kStop = 2 };
constexpr BYTE kStatusOk = 1;
// Data bytes of a report; a stop report needs its first 9 only.
constexpr int kReportBytes = 18, kStopBytes = 9;

struct Report {
    BYTE version = 0;
    BYTE instance = 0;
    DWORD reference = 0;
    BYTE info = 0;
    BYTE status = 0;
    WORD hours = 0;
    BYTE minutes = 0, seconds = 0;
    DWORD pcrJitter = 0, ccError = 0;
    DEVICE_ID device = 0;
    int64_t TestTime() const { return (int64_t)hours * 3600 + minutes * 60 + seconds; }
};
// False for a record of another type or test trace type, or one too short.
bool ReadReport(const _STRACE& record, Report* report);

struct Sample {
    int record = 0;
    __time64_t time = 0;
    int x = 0; // seconds since the test start
    BYTE signal = 0;
    DWORD pcrJitter = 0, ccError = 0;
};

} // namespace iptv
