// The xDSL graph trace record (types 372, 399 and 472): up to ten series of
// 960 samples of line values over time, with their kinds, scales, colours,
// the synchronisation legend and the CSV of the raw samples.
#pragma once

#include "mprecord.h"

#include <cstdint>
#include <vector>

#pragma GCC visibility push(default)

constexpr size_t kTraceSamples = 960;

struct TraceKind {
    LPCWSTR title;
    UINT colour; // colour index of every sample (value series)
    UINT unit;   // drawing mode of the time graph
    UINT yMax;
};

// The row of a series kind; kinds past the table draw as kind 0.
const TraceKind& TraceKindOf(BYTE kind);
// The plotted value and colour of a raw sample of that kind.
void TracePlotSample(BYTE kind, BYTE raw, UINT* value, UINT* colour);

struct TraceLegendEntry {
    UINT colour;
    LPCWSTR text;
};
// The legend of a synchronisation series: one second per sample or
// coarser, DSL texts or SHDSL texts (line type 2).
std::vector<TraceLegendEntry> TraceLegend(bool oneSecond, bool shdsl);

struct GraphTrace {
    BYTE lineType = 0;
    BYTE pair = 0;
    bool timeValid = false;
    int64_t start = 0;        // seconds since 1970, from the local start time
    int64_t duration = 0;     // seconds the 960 samples span
    int secondsPerSample = 1; // codes past 9 keep one second per sample
    size_t samples = 0;       // valid samples per series, at most 960
    // The series shown: the record's count, at most the type's maximum and
    // the blocks the record holds.
    std::vector<const BYTE*> series; // each: kind byte, then 960 samples
};

// The series maximum of a trace type (372: 6, 399: 3, 472: 10), 0 for none.
size_t TraceSeriesMaximum(WORD type);
// Decodes a trace record; nothing shown for a type without a maximum.
GraphTrace DecodeGraphTrace(const CMpRecordReader& record);

// "Graphic Pair %d;", the series titles and one line per valid sample with
// its local time (empty for an invalid start time). FALSE at the first
// failed write.
BOOL WriteGraphTraceCsv(HANDLE file, const tagMpRecord* record, BYTE version);

#pragma GCC visibility pop
