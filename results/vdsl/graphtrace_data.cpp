/*
 * Decodes a trace record into a start time, a sample step and pointers to its series, and writes
 * the raw samples as CSV. DecodeGraphTrace does the range checks on header, counts and block
 * sizes, so the CSV writer can index the series freely up to the sample count. For drawing, a raw
 * byte goes through TracePlotSample, which picks a state table, a two-part scale or the byte
 * itself by the series kind.
 */
#include "graphtrace_data.h"

#include "csvline.h"
#include "errortexts.h"

#include <algorithm>
#include <ctime>

namespace {

// A series is its kind byte and 960 samples, 961 bytes, and the series follow a 12 byte head:
// series 0 starts at byte 12, series 1 at 973.
constexpr size_t kSeriesBlock = 1 + kTraceSamples, kFirstSeries = 12;

// Indexed by the kind byte, with row 0 for unknown kinds; kLastKind must be the index of the last
// row.
const TraceKind kKinds[] = {
    {MP_UNKNOWN_VALUE_TEXT, 2, 0, 250},
    {u"Sync.", 0, 1, 250},
    {u"CRC", 2, 0, 250},
    {u"CRC down", 2, 0, 250},
    {u"CRC up", 2, 0, 250},
    {u"SNR", 0, 2, 35},
    {u"SNR down", 1, 2, 35},
    {u"SNR up", 0, 2, 35},
    {u"Bit swaps", 5, 0, 20},
    {u"RTx down", 2, 0, 250},
    {u"RTx up", 2, 0, 250},
    {u"Data down", 1, 2, 200},
    {u"Data up", 0, 2, 200},
};
constexpr BYTE kLastKind = 12, kSyncKind = 1;

struct SyncState {
    BYTE code;
    UINT colour, value;
};
const SyncState kSyncStates[] = {{0, 2, 32},  {1, 1, 64}, {2, 3, 120}, {3, 5, 185},  {4, 5, 185},
                                 {5, 0, 250}, {6, 2, 32}, {16, 2, 32}, {32, 0, 250}, {48, 5, 185}};

// Scales of the CRC and SNR series, in single precision, truncated.
UINT CrcScale(BYTE r) {
    // Raw 0 to 50 takes the lower 175 units of the axis and 50 to 250 the remaining 75, so low
    // counts stay visible: 25 gives 87.5, cut to 87, and 150 gives 212.
    const float v = r <= 50 ? float(r) / 50.0f * 175.0f : float(r - 50) / 200.0f * 75.0f + 175.0f;
    return UINT(v);
}

UINT SnrScale(BYTE r) {
    // The bend lies at 15, which maps to 25; from there 20 raw steps share 10 units, so 25 gives
    // 30 and 35 gives 35, the top of the axis.
    const float v = r <= 15 ? float(r) / 15.0f * 25.0f : float(r - 15) / 20.0f * 10.0f + 25.0f;
    return UINT(v);
}

// The CSV column title of a kind: the older types know kinds 1 to 8.
LPCWSTR CsvTitle(WORD type, BYTE kind) {
    const BYTE last = type == 472 ? kLastKind : 8;
    return kind >= 1 && kind <= last ? kKinds[kind].title : MP_UNKNOWN_VALUE_TEXT;
}

bool LocalTime(int64_t when, struct tm* local) {
    const time_t t = time_t(when);
    // A time that cannot be converted returns false, and the CSV then leaves the time cell empty.
    return localtime_r(&t, local) != nullptr;
}

} // namespace

const TraceKind& TraceKindOf(BYTE kind) {
    return kKinds[kind <= kLastKind ? kind : 0];
}

void TracePlotSample(BYTE kind, BYTE raw, UINT* value, UINT* colour) {
    // Sync samples carry a colour per state, so both outputs come from the state table; a code
    // missing there is plotted as its raw value in colour 4.
    if (kind == kSyncKind) {
        for (const SyncState& s : kSyncStates)
            if (s.code == raw) {
                *value = s.value;
                *colour = s.colour;
                return;
            }
        *value = raw;
        *colour = 4;
        return;
    }
    *colour = TraceKindOf(kind).colour;
    switch (kind) {
    case 2:
    case 3:
    case 4:
        *value = CrcScale(raw);
        break;
    case 5:
    case 6:
    case 7:
        *value = SnrScale(raw);
        break;
    default:
        *value = raw;
    }
}

std::vector<TraceLegendEntry> TraceLegend(bool oneSecond, bool shdsl) {
    if (oneSecond)
        return {{2, shdsl ? u"SHDSL Initialization" : u"DSL Idle"},
                {1, shdsl ? u"SHDSL GHS startup" : u"DSL Silent"},
                {3, shdsl ? u"SHDSL GHS transfer" : u"DSL Handshake"},
                {5, shdsl ? u"SHDSL GHS finished" : u"DSL Full init."},
                {0, shdsl ? u"SHDSL Data" : u"DSL Showtime / Data"}};
    return {{2, shdsl ? u"SHDSL Connecting" : u"DSL Connecting"},
            {5, shdsl ? u"SHDSL Connecting and Data" : u"DSL Connecting and Sync"},
            {0, shdsl ? u"SHDSL Data" : u"DSL Showtime / Data"}};
}

size_t TraceSeriesMaximum(WORD type) {
    switch (type) {
    case 372:
        return 6;
    case 399:
        return 3;
    case 472:
        return 10;
    default:
        return 0;
    }
}

GraphTrace DecodeGraphTrace(const CMpRecordReader& record) {
    GraphTrace trace;
    // A maximum of 0 covers an invalid record, a big-endian one and a foreign type, so one test
    // below returns the empty trace for them.
    const size_t maximum =
        record.IsValid() && !record.IsBigEndian() ? TraceSeriesMaximum(record.GetType()) : 0;
    // The head must be there whole; this also keeps the subtraction of kFirstSeries from the body
    // size below from wrapping.
    if (!maximum || !record.Has(0, kFirstSeries)) return trace;
    trace.lineType = record.GetByte(0);
    trace.pair = record.GetByte(1);
    const BYTE code = record.GetByte(2);
    const BYTE hour = record.GetByte(3), minute = record.GetByte(4), second = record.GetByte(5);
    const BYTE year = record.GetByte(6), month = record.GetByte(7), day = record.GetByte(8);
    // The code is a power of two: 0 is one second per sample, 3 is 8 seconds (7680 for the whole
    // trace), 9 is 512.
    if (code <= 9) trace.secondsPerSample = 1 << code;
    trace.duration = int64_t(kTraceSamples) * trace.secondsPerSample;
    // Checked before mktime, which would shift a month 13 into the next year instead of failing.
    if (month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour <= 23 && minute <= 59 && second <= 59) {
        struct tm local {};
        // tm_year counts from 1900 and the record from 2000, so 24 becomes 124; tm_mon starts at
        // 0.
        local.tm_year = year + 100;
        local.tm_mon = month - 1;
        local.tm_mday = day;
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_sec = second;
        // Lets mktime find out whether daylight saving time applied on that date.
        local.tm_isdst = -1;
        const time_t start = mktime(&local);
        trace.timeValid = start != time_t(-1);
        trace.start = trace.timeValid ? int64_t(start) : 0;
    }
    trace.samples = std::min<size_t>(record.GetWord(10), kTraceSamples);
    // Whole blocks only: a body of 2000 bytes holds (2000 - 12) / 961 = 2 series, and the rest is
    // ignored.
    const size_t held = (record.GetBodySize() - kFirstSeries) / kSeriesBlock;
    const size_t count = std::min({size_t(record.GetByte(9)), maximum, held});
    for (size_t k = 0; k < count; ++k)
        trace.series.push_back(record.GetBytes(kFirstSeries + k * kSeriesBlock, kSeriesBlock));
    return trace;
}

BOOL WriteGraphTraceCsv(HANDLE file, const tagMpRecord* record, BYTE version) {
    const CMpRecordReader reader(reinterpret_cast<const BYTE*>(record), version);
    if (!reader.IsValid() || !reader.Has(1, 1)) return TRUE;
    CString title;
    // The pair byte counts from 0 and the title from 1.
    title.Format(u"Graphic Pair %d", reader.GetByte(1) + 1);
    const CString none;
    if (!WriteCsvLine(0, title, none, none, none, none, file, TRUE)) return FALSE;
    const GraphTrace trace = DecodeGraphTrace(reader);
    if (!TraceSeriesMaximum(reader.GetType()) || reader.IsBigEndian()) return TRUE;
    CString line = u";Time;";
    for (const BYTE* series : trace.series)
        line += CString(CsvTitle(reader.GetType(), series[0])) + u";";
    line += u"\n";
    if (!WriteUtf16Le(file, line.GetString(), size_t(line.GetLength()))) return FALSE;
    for (size_t i = 0; i < trace.samples; ++i) {
        line = u";";
        struct tm local {};
        // The time is worked out per sample from the start: at 8 seconds per sample, sample 3 lies
        // 24 seconds after it.
        if (trace.timeValid && LocalTime(trace.start + int64_t(i) * trace.secondsPerSample, &local)) {
            CString time;
            time.Format(u"%d:%.02d:%.02d", local.tm_hour, local.tm_min, local.tm_sec);
            line += time;
        }
        line += u";";
        for (const BYTE* series : trace.series) {
            CString value;
            // The 1 skips the kind byte; the CSV takes the raw byte, not the plotted value.
            value.Format(u"%d;", series[1 + i]);
            line += value;
        }
        line += u"\n";
        if (!WriteUtf16Le(file, line.GetString(), size_t(line.GetLength()))) return FALSE;
    }
    return TRUE;
}
