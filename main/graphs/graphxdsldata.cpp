// Reading line trace records and their values.
#include "graphxdsldata.h"

#include "graphtools.h"

#include <cstring>
#include <iterator>

namespace xdsl {

namespace {

// Line trace records are checked for length once and then read at fixed offsets, low byte first.
// ReadLineRecord does the check and fills a LineRecord whose data still points into the caller's
// record, so that record must outlive it. HasBlock must hold before TakeBlock copies a result's
// values into a sample, from which the item tables tell what to read.
DWORD U32(const BYTE* p) {
    return (DWORD)p[0] | (DWORD)p[1] << 8 | (DWORD)p[2] << 16 | (DWORD)p[3] << 24;
}

// Data bytes a record must hold to be read.
int NeededLength(BYTE traceType, BYTE iface) {
    if (traceType == kStart) return iface == kVdsl ? 53 : iface == kAdsl ? 25 : 8;
    // 73 is kBlockStart 9 plus kVdslBlock 64, and 49 is 9 plus kAdslBlock 40, so a record that
    // passes holds its whole block.
    if (traceType == kResult) return iface == kVdsl ? 73 : iface == kAdsl ? 49 : 9;
    return 8;
}

// Offsets count from the start of the record's data, so offset 13 is block[4]. The last value, at
// 45, ends at 49 with the block; a new item must not reach past it.
constexpr Item kAdslItems[] = {
    {19, kAdsl, 9, Field::U32, 1, 1, 1},   {21, kAdsl, 13, Field::I16, 10, 2, 0},
    {22, kAdsl, 15, Field::I16, 10, 2, 0}, {28, kAdsl, 41, Field::U32, 1, 0, 0},
    {27, kAdsl, 37, Field::U32, 1, 0, 0},  {29, kAdsl, 45, Field::U32, 1, 0, 0},
    {23, kAdsl, 17, Field::U32, 1, 1, 2},  {25, kAdsl, 21, Field::I16, 10, 2, 0},
    {26, kAdsl, 23, Field::I16, 10, 2, 0}, {31, kAdsl, 29, Field::U32, 1, 0, 0},
    {30, kAdsl, 25, Field::U32, 1, 0, 0},  {32, kAdsl, 33, Field::U32, 1, 0, 0},
};
constexpr Item kVdslItems[] = {
    {61, kVdsl, 13, Field::U32, 1, 1, 1},  {62, kVdsl, 27, Field::U32, 1, 1, 0},
    {63, kVdsl, 17, Field::I16, 10, 2, 0}, {64, kVdsl, 19, Field::I16, 10, 2, 0},
    {65, kVdsl, 21, Field::I16, 10, 2, 0}, {66, kVdsl, 23, Field::I16, 10, 2, 0},
    {67, kVdsl, 25, Field::I16, 10, 2, 0}, {68, kVdsl, 31, Field::Power32, 10, 2, 0},
    {78, kVdsl, 65, Field::U32, 1, 0, 0},  {77, kVdsl, 69, Field::U32, 1, 0, 0},
    {69, kVdsl, 35, Field::U32, 1, 1, 2},  {70, kVdsl, 49, Field::U32, 1, 1, 0},
    {71, kVdsl, 39, Field::I16, 10, 2, 0}, {72, kVdsl, 41, Field::I16, 10, 2, 0},
    {73, kVdsl, 43, Field::I16, 10, 2, 0}, {74, kVdsl, 45, Field::I16, 10, 2, 0},
    {75, kVdsl, 47, Field::I16, 10, 2, 0}, {76, kVdsl, 53, Field::Power32, 10, 2, 0},
    {80, kVdsl, 57, Field::U32, 1, 0, 0},  {79, kVdsl, 61, Field::U32, 1, 0, 0},
};

} // namespace

bool ReadLineRecord(const _STRACE& record, LineRecord* out) {
    if (record.bType != kRecordType || record.wLen < 8) return false;
    // A result's interface is in byte 8, which must exist before it is read below. Byte 6 is
    // covered by the test above.
    if (record.abData[6] == kResult && record.wLen < 9) return false;
    const BYTE* d = record.abData;
    LineRecord r;
    r.version = d[0];
    r.line = d[1];
    r.startRecord = U32(d + 2);
    r.traceType = d[6];
    r.byte7 = d[7];
    r.iface = r.traceType == kResult ? d[8] : d[7];
    r.device = record.dwDevId;
    r.data = d;
    r.length = record.wLen;
    // On failure *out keeps its former content.
    if (r.length < NeededLength(r.traceType, r.iface)) return false;
    *out = r;
    return true;
}

bool HasBlock(const LineRecord& r, BYTE iface) {
    return r.traceType == kResult && (iface == kAdsl || iface == kVdsl) &&
           r.length >= NeededLength(kResult, iface);
}

void TakeBlock(const LineRecord& r, BYTE iface, Sample* sample) {
    if (iface == kVdsl)
        std::memcpy(sample->block, r.data + kBlockStart, kVdslBlock);
    else
        std::memcpy(sample->block, r.data + kBlockStart, kAdslBlock);
}

void RatedRates(const LineRecord& start, BYTE iface, DWORD* pDown, DWORD* pUp) {
    *pDown = *pUp = 0;
    const int upAt = iface == kVdsl ? 31 : 17;
    // ADSL needs 21 bytes here and VDSL 35, for the upstream rate's last byte.
    if (start.length < upAt + 4) return;
    *pDown = U32(start.data + 9);
    *pUp = U32(start.data + upAt);
}

const Item* Items(BYTE iface, int* pCount) {
    if (iface == kVdsl) {
        *pCount = (int)std::size(kVdslItems);
        return kVdslItems;
    }
    *pCount = (int)std::size(kAdslItems);
    return kAdslItems;
}

CString PowerText(const BYTE* block, int offset) {
    // The low half 0xFFF6 gives "-10", that is -1.0, while the code 0x80000001 gives "2147483649".
    const DWORD v = U32(block + (offset - kBlockStart));
    CString text;
    if (v >= 0x80000000u && v <= 0x80000004u)
        text.Format(u"%u", v);
    else
        text.Format(u"%d", (int)(int16_t)(v & 0xFFFF));
    return text;
}

} // namespace xdsl
