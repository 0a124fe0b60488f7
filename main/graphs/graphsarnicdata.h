// The Sarnic BERT trace record (type 0xCC) as the Sarnic graph reads it,
// and the sample the graph keeps of each record it takes.
#pragma once

#include "strace.h"

#include <afxwin.h>

#include <cstdint>

namespace sarnic {

constexpr BYTE kRecordType = 0xCC;
// Data bytes a BERT record carries; a shorter one is no BERT record.
constexpr int kRecordBytes = 51;

enum InfoType : BYTE { kStartInfo = 0, kResultInfo = 1, kStopInfo = 2 };
enum Counter { kBitErrors, kCrcErrors, kEBitErrors, kCodeErrors, kFrameErrors, kCounterCount };
enum State { kSignal, kCrc4, kFas, kABit, kAis, kStateCount };
constexpr BYTE kStatusNotSynchronous = 4;
constexpr BYTE kChannelUnframed = 3;

struct Sample {
    BYTE version = 0;
    BYTE instance = 0;
    BYTE channel = 0;
    BYTE status = 0;
    DEVICE_ID device = 0;
    int record = 0;
    __time64_t time = 0;
    int x = 0;
    DWORD slotMask = 0;
    DWORD bitCounter = 0;
    DWORD counters[kCounterCount] = {};
    BYTE states[kStateCount] = {};
};

// The fields of a BERT record; false for a record of another type or one
// too short to hold them.
struct RecordFields {
    Sample sample; // counters and states zero for a stop info
    BYTE infoType = 0;
    DWORD startRecord = 0;
    WORD hours = 0;
    BYTE minutes = 0, seconds = 0;
    // The elapsed test time of the record in seconds.
    int64_t Elapsed() const { return (int64_t)hours * 3600 + (int64_t)minutes * 60 + seconds; }
};
bool ReadRecordFields(const _STRACE& record, RecordFields* fields);

// Same device (bytes 0, 1 and 3 of the id) and same BERT instance.
inline bool SameMeasurement(const Sample& a, const Sample& b) {
    return IsSameDevice(a.device, b.device) && a.instance == b.instance;
}

} // namespace sarnic
