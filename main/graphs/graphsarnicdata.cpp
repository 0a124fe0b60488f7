// Reading the Sarnic BERT record.
#include "graphsarnicdata.h"

#include <cstring>

namespace sarnic {

namespace {

// Decodes one trace record into the graph's fields, building multi-byte values from little-endian
// bytes at fixed offsets, so alignment and host byte order don't matter.
DWORD U32(const BYTE* p) {
    return (DWORD)p[0] | (DWORD)p[1] << 8 | (DWORD)p[2] << 16 | (DWORD)p[3] << 24;
}

} // namespace

bool ReadRecordFields(const _STRACE& record, RecordFields* fields) {
    // The last byte read below is d[50], from the counter at offset 47, which is why 51 bytes are
    // required. On failure *fields is left untouched.
    if (record.bType != kRecordType || record.wLen < kRecordBytes) return false;
    const BYTE* d = record.abData;
    RecordFields f;
    Sample& s = f.sample;
    s.version = d[1];
    f.infoType = d[2];
    s.instance = d[3];
    f.startRecord = U32(d + 4);
    s.channel = d[12];
    s.slotMask = U32(d + 13);
    f.seconds = d[17];
    f.minutes = d[18];
    // Low byte first: 0x2C and 0x01 give 300 hours.
    f.hours = (WORD)(d[19] | d[20] << 8);
    s.status = d[21];
    s.device = record.dwDevId;
    s.bitCounter = U32(d + 31);
    if (f.infoType != kStopInfo) {
        std::memcpy(s.states, d + 22, kStateCount);
        s.counters[kBitErrors] = U32(d + 27);
        s.counters[kCrcErrors] = U32(d + 35);
        s.counters[kEBitErrors] = U32(d + 39);
        s.counters[kCodeErrors] = U32(d + 43);
        s.counters[kFrameErrors] = U32(d + 47);
    }
    *fields = f;
    return true;
}

} // namespace sarnic
