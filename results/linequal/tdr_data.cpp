/*
 * Decodes TDR records into setting texts, axes and integer trace points, and derives the x values
 * and CSV lines from them. DecodeTdr looks up the type in a layout table, reads the header, works
 * out the block offsets, and reads the axes before the traces because 16-bit samples are scaled by
 * the y axis. The x and CSV functions take the finished TdrRecord and read nothing more from the
 * source record. A record cut short gives shorter traces, and an unknown type gives an unfilled
 * record.
 */
#include "tdr_data.h"

#include "lqrows.h"
#include "graph_resources.h"
#include "graph_scaling.h"
#include "mpstrings.h"
#include "tonecurves.h"
#include "tonerecords.h"

#include <algorithm>
#include <cmath>

// Raw8 and Offset8 samples become points without regard to the y axis; only Signed16 samples are
// scaled by it.
enum class TdrSamples : BYTE { Raw8, Offset8, Signed16 };

struct TdrLayout {
    WORD type;
    int header;       // header layout 1, 2 or 3
    size_t headerLen; // where the block starts
    bool longBlock;   // clip and two unread bytes before the count
    bool flags;       // traceFlags byte before the Cur samples
    TdrSamples samples;
    size_t refAt; // block offset of the Ref area; 0 none
};

namespace {

// A Ref area starts right after a Cur area of full size, however few samples are stored. For 413
// Cur begins 32 bytes into the block and takes 960 bytes, giving 992; for 216 it is 32 + 2 * 4096
// = 8224; for 414, whose block is three bytes shorter ahead of Cur, 8221.
const TdrLayout kTdrLayouts[] = {
    {164, 1, 15, true, false, TdrSamples::Raw8, 0},
    {176, 1, 15, true, false, TdrSamples::Offset8, 0},
    {186, 2, 36, true, false, TdrSamples::Offset8, 0},
    {198, 2, 56, true, false, TdrSamples::Offset8, 0},
    {413, 2, 56, true, true, TdrSamples::Offset8, 992},
    {216, 2, 56, true, true, TdrSamples::Signed16, 8224},
    {194, 3, 38, false, false, TdrSamples::Signed16, 0},
    {199, 3, 58, false, false, TdrSamples::Signed16, 0},
    {414, 3, 58, false, true, TdrSamples::Signed16, 8221},
};

// Indexed by the gain code of header layouts 1 and 2; ReadHeader shows codes above 6 as "? dB".
const char16_t* const kGains[] = {u"-26 dB", u"-20 dB", u"0 dB", u"14 dB", u"24 dB", u"34 dB", u"44 dB"};

CString Format1(LPCTSTR format, double v) {
    CString s;
    s.Format(format, v);
    return s;
}

// Separate from Format1 because a variadic %d must be given an int and %f a double.
CString TdrIntText(LPCTSTR format, int v) {
    CString s;
    s.Format(format, v);
    return s;
}

// The stored word has three readings. Layout 1 holds thousandths, so 670 gives "0.670". The others
// hold hundredths of a percent, so 6700 gives "67.0 %" when the mode byte is 0 and a speed
// otherwise. The label is chosen together with the value, so the two always match.
void ReadVop(TdrRecord& t, const CMpRecordReader& r, size_t vopAt, size_t modeAt) {
    const WORD vop = r.GetWord(vopAt);
    if (t.layout->header == 1) {
        t.vopLabel = MpLoadString(5545);
        t.vop = Format1(u"%.3f", double(float(vop) / 1000.0f));
    } else if (r.GetByte(modeAt) == 0) {
        t.vopLabel = MpLoadString(5545);
        t.vop = Format1(u"%.1f %%", double(float(vop) / 100.0f));
    } else {
        // Half the propagation speed in m/µs: computed wide, so that every
        // stored VOP gives its speed.
        const ULONGLONG q = (ULONGLONG(vop) * 149896u + 500000u) / 1000000u;
        t.vopLabel = MpLoadString(5534);
        t.vop = Format1(u"%.1f m/\u00b5s", double(float(q) / 10.0f));
    }
}

// Layout 3 has its own offsets and returns early, leaving probe at -1. Layouts 1 and 2 share
// theirs and leave average empty and impedance false.
void ReadHeader(TdrRecord& t, const CMpRecordReader& r) {
    if (t.layout->header == 3) {
        ReadVop(t, r, 15, 17);
        const WORD width = r.GetWord(5);
        const BYTE decimals = r.GetByte(8);
        // The width is an integer with a decimal shift: 125 with 2 decimals gives "1.250".
        t.pulseWidth = decimals == 0 ? TdrIntText(u"%d", width)
                                     : Format1(u"%.3f", double(width) / std::pow(10.0, double(decimals)));
        // The unit is a signed power of ten, so the byte 247 must be read as -9 to match its case.
        switch (static_cast<signed char>(r.GetByte(7))) {
        case -9:
            t.pulseWidth += u" ns";
            break;
        case -6:
            t.pulseWidth += u" \u00b5s";
            break;
        case -3:
            t.pulseWidth += u" ms";
            break;
        default:
            t.pulseWidth += u" ??";
            break;
        }
        t.pulseValue = TdrIntText(u"%d Ohm", r.GetWord(12));
        t.impedance = true;
        t.gain = TdrIntText(u"%d dB", r.GetByte(3));
        CString average;
        average.Format(MpLoadString(5677).GetString(), int(r.GetByte(14)));
        t.average = average;
        return;
    }
    ReadVop(t, r, 13, 15);
    const WORD width = r.GetWord(7);
    const BYTE decimals = r.GetByte(9);
    t.pulseWidth = decimals == 0
                       ? TdrIntText(u"%d ns", width)
                       : Format1(u"%.3f ns", double(float(width) / std::pow(10.0f, float(decimals))));
    t.pulseValue = TdrIntText(u"%d V", r.GetWord(10));
    const BYTE gain = r.GetByte(4);
    t.gain = gain < std::size(kGains) ? CString(kGains[gain]) : CString(u"? dB");
    t.probe = r.GetByte(6);
}

// The points of a trace of count samples at body offset at.
std::vector<int> Trace(const TdrRecord& t, const CMpRecordReader& r, size_t at, UINT count) {
    std::vector<int> points;
    const bool wide = t.layout->samples == TdrSamples::Signed16;
    // Samples at the y minimum are 0, at the maximum 256; a flat axis has no
    // scale and gives 0.
    const DWORD span = DWORD(t.yAxis.nMax) - DWORD(t.yAxis.nMin);
    // With an axis of -256 .. 256 the factor is 0.5, and sample 0 becomes point 128.
    const float k = span == 0 ? 0.0f : 256.0f / float(span);
    for (UINT i = 0; i < count; ++i) {
        if (wide) {
            // Stops at the first sample the record does not hold whole, so the trace can be
            // shorter than count.
            if (!r.Has(at + 2 * size_t(i), 2)) break;
            // Widened so that subtracting an axis minimum near the 32-bit limits cannot overflow.
            const LONGLONG s = SHORT(r.GetWord(at + 2 * size_t(i)));
            points.push_back(TruncCoord(double(float(s - t.yAxis.nMin) * k)));
        } else {
            if (!r.Has(at + i, 1)) break;
            const BYTE b = r.GetByte(at + i);
            // The sum wraps in a byte, turning signed samples into 0 .. 255: -128 gives 0, 0 gives
            // 128 and 127 gives 255.
            points.push_back(t.raw8 ? int(b) : int(BYTE(b + 128)));
        }
    }
    return points;
}

} // namespace

TdrRecord DecodeTdr(const CMpRecordReader& r, WORD storedType) {
    TdrRecord t;
    if (!r.IsValid()) return t;
    // The pointer refers to the static table, so it stays valid in every copy of the record.
    for (const TdrLayout& l : kTdrLayouts)
        if (l.type == storedType) t.layout = &l;
    if (!t.layout) return t;
    const TdrLayout& l = *t.layout;
    t.raw8 = l.samples == TdrSamples::Raw8;
    ReadHeader(t, r);

    // Each axis takes 13 bytes. For type 413 the block is at 56, the count at 59, the axes at 61
    // and 74, the flags at 87 and Cur at 88.
    const size_t block = l.headerLen;
    const size_t countAt = block + (l.longBlock ? 3 : 0);
    const size_t xAt = countAt + 2, yAt = xAt + 13;
    const size_t flagsAt = yAt + 13;
    const size_t curAt = flagsAt + (l.flags ? 1 : 0);
    if (l.longBlock) t.clip = r.GetByte(block);
    t.storedCount = r.Has(countAt, 2) ? r.GetWord(countAt) : 0;
    t.xAxis = ReadScopeAxis(r, xAt);
    t.yAxis = ReadScopeAxis(r, yAt);
    if (l.flags) t.traceFlags = r.GetByte(flagsAt);
    t.refShown = (t.traceFlags & 4) != 0;
    // The limit is the size of the Cur area in samples; without it a larger stored count would
    // read on into the Ref area.
    const UINT limit = l.samples == TdrSamples::Signed16 ? 4096 : 960;
    t.cur = Trace(t, r, curAt, std::min(t.storedCount, limit));
    t.count = UINT(t.cur.size());
    // Read even when the flags do not show Ref, because the CSV writes the column by type. It may
    // end up shorter than Cur.
    if (l.refAt) t.ref = Trace(t, r, block + l.refAt, t.count);
    t.filled = true;
    return t;
}

// The buffer is the next multiple of 256 above the stored count, so it is never 0. With 1000
// samples it is 1024, and an axis maximum of 2048 becomes 2000.
DWORD TdrDisplayXMax(const TdrRecord& t) {
    const DWORD xMax = DWORD(t.xAxis.nMax);
    if (t.raw8) return xMax;
    const double stored = t.storedCount;
    const double buffer = double((t.storedCount & ~0xFFu) + 256u);
    return DWORD(std::trunc(stored / buffer * double(xMax)));
}

// The axis minimum is not added, and a divisor of 0 counts as 1. With X' 2000, 1000 samples and
// divisor 10, sample 500 is at 100.
float TdrDisplayX(const TdrRecord& t, UINT n) {
    if (t.count == 0) return 0.0f;
    const float step = float(TdrDisplayXMax(t)) / float(t.count);
    return float(n) * step / float(t.xAxis.nDivisor == 0 ? 1 : t.xAxis.nDivisor);
}

// Can differ from the readout: on an axis of 0 .. 2048 with 1000 samples the step is 2.048 here
// but 2 in TdrDisplayX, except for type 164.
float TdrCsvX(const TdrRecord& t, UINT n) {
    if (t.count == 0) return 0.0f;
    const float step = float(DWORD(t.xAxis.nMax) - DWORD(t.xAxis.nMin)) / float(t.count);
    return float(n) * step / float(t.xAxis.nDivisor == 0 ? 1 : t.xAxis.nDivisor);
}

CString TdrXText(const TdrRecord& t, UINT n) {
    CString s;
    s.Format(u"%.1f %s", double(TdrDisplayX(t, n)), GraphUnitText(t.xAxis.nUnit).GetString());
    return s;
}

// An unfilled record still gets its title line and counts as success. That check must precede the
// use of layout, which is null for unknown types.
BOOL WriteTdrCsv(HANDLE file, const TdrRecord& t) {
    if (!WriteIsdnCsvTitle(file, 911)) return FALSE;
    if (!t.filled) return TRUE;
    const CString unit = GraphUnitText(t.xAxis.nUnit);
    const bool withRef = t.layout->refAt != 0;
    LqCsvRows lines;
    lines.Reserve(size_t(t.count) * 32);
    for (UINT i = 0; i < t.count; ++i) {
        lines.Start();
        lines.Add(FixedText(double(TdrCsvX(t, i)), 3, true));
        lines.Add(unit);
        lines.AddInt(long(t.cur[i]));
        // The Ref column holds the Ref area whether or not the flags mark a
        // Ref trace; empty where the record does not hold it.
        if (withRef && i < t.ref.size()) lines.AddInt(long(t.ref[i]));
        lines.End();
    }
    // The rows are gathered in memory and written together, so the result covers them all.
    return WriteLqCsvText(file, lines.Text());
}
