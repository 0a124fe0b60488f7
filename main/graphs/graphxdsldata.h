// The line trace record (type 0xE7) of ADSL and VDSL lines as the xDSL
// graph reads it, the sample it keeps of each record, and its items: which
// value of a sample each series shows and how.
#pragma once

#include "graphtools.h"
#include "strace.h"

#include <afxwin.h>

#include <cstdint>

namespace xdsl {

constexpr BYTE kRecordType = 0xE7;
constexpr BYTE kDrawnVersion = 1;
enum TraceType : BYTE { kStart = 0, kResult = 1, kStop = 2 };
enum Interface : BYTE { kAdsl = 0, kShdsl = 1, kVdsl = 2 };
// Value blocks of result records: data bytes 9 to 48 (ADSL), 9 to 72 (VDSL).
constexpr int kBlockStart = 9;
constexpr int kAdslBlock = 40;
constexpr int kVdslBlock = 64;

struct Sample {
    BYTE version = 0;
    DEVICE_ID device = 0;
    int record = 0;
    __time64_t time = 0;
    DWORD elapsed = 0;
    BYTE line = 0;
    BYTE sync = 0;
    // The last result's value block: a line is ADSL or VDSL throughout, so
    // one block serves both (an ADSL one fills its first kAdslBlock bytes).
    BYTE block[kVdslBlock] = {};
};

struct LineRecord {
    BYTE version = 0;
    BYTE line = 0;
    DWORD startRecord = 0;
    BYTE traceType = 0;
    BYTE byte7 = 0; // start, stop: the interface; result: the sync state
    BYTE iface = 0; // the line's interface (byte 7 or, in a result, byte 8)
    DEVICE_ID device = 0;
    const BYTE* data = nullptr;
    WORD length = 0;
};
// False for a record of another type or one too short for what its trace
// type and interface carry.
bool ReadLineRecord(const _STRACE& record, LineRecord* out);
// Whether a result record holds the value block of that interface.
bool HasBlock(const LineRecord& r, BYTE iface);
// A result record's value block of that interface into the sample (the
// record holds it: HasBlock).
void TakeBlock(const LineRecord& r, BYTE iface, Sample* sample);
// The start record's rated bit rates (65535: unrated); 0 when it is too short.
void RatedRates(const LineRecord& start, BYTE iface, DWORD* pDown, DWORD* pUp);

enum class Field { U32, I16, Power32 };
struct Item {
    int index; // in GRAPH_SIGNAL_SELECTION: the series id and its name
    BYTE iface;
    int offset; // data byte
    Field field;
    int divisor;
    int barKind;
    int rated; // threshold: 0 none, 1 the rated downstream rate, 2 upstream
};
// The items of an interface in their drawing order.
const Item* Items(BYTE iface, int* pCount);
// A sample's value of an item: u32 unsigned, i16 signed; the VDSL output
// power is the signed low half of its u32, or the u32 missing code as a
// signed 32-bit number. (Here, as a million of them are read at a time.)
inline int64_t ValueOf(const Sample& s, const Item& item) {
    const BYTE* p = s.block + (item.offset - kBlockStart);
    const DWORD u32 = (DWORD)p[0] | (DWORD)p[1] << 8 | (DWORD)p[2] << 16 | (DWORD)p[3] << 24;
    switch (item.field) {
    case Field::U32:
        return u32;
    case Field::I16:
        return (int16_t)(p[0] | p[1] << 8);
    case Field::Power32:
        if (u32 >= 0x80000000u && u32 <= 0x80000004u) return (int64_t)(int32_t)u32;
        return (int16_t)(u32 & 0xFFFF);
    }
    return 0;
}
// Whether an item's value marks a missing measurement.
inline bool IsMissing(const Item& item, int64_t v) {
    switch (item.field) {
    case Field::U32:
        return graphtools::IsMissingValue(v);
    case Field::I16:
        return graphtools::IsMissing16(v);
    case Field::Power32:
        return graphtools::IsMissing32Signed(v);
    }
    return false;
}
// The VDSL output power as the CSV shows it: signed tenths, a missing code
// as its unsigned number.
CString PowerText(const BYTE* block, int offset);

} // namespace xdsl
