// Reading layer-1 statistics reports.
#include "graphl1data.h"

namespace l1 {

namespace {

// Low byte first; the casts keep p[3] << 24 out of signed int, where a high byte from 0x80 up
// would not fit.
DWORD U32(const BYTE* p) {
    return (DWORD)p[0] | (DWORD)p[1] << 8 | (DWORD)p[2] << 16 | (DWORD)p[3] << 24;
}

} // namespace

bool ReadReport(const _STRACE& record, Report* report) {
    if (record.bType != kRecordType || record.wLen < kRecordBytes || record.abData[3] != kStatistics)
        return false;
    const BYTE* d = record.abData;
    Report r;
    r.device = record.dwDevId;
    r.direction = d[2];
    // Offsets in the order of enum State, skipping byte 5; a state added there without an offset
    // here would read byte 0.
    const int stateAt[kStateCount] = {4, 6, 7, 8, 9, 10};
    for (int i = 0; i < kStateCount; ++i)
        r.states[i] = d[stateAt[i]];
    r.counters[kCrc] = U32(d + 14);
    r.counters[kEBit] = U32(d + 20);
    r.counters[kCode] = U32(d + 24);
    r.counters[kFrame] = U32(d + 30);
    r.hours = d[34];
    r.minutes = d[35];
    r.seconds = d[36];
    *report = r;
    return true;
}

} // namespace l1
