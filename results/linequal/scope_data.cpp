/*
 * Decodes oscilloscope-like records of several types into value and plot point lists per trace,
 * and writes them as CSV. DecodeScope picks a row of the layout table by record type, reads the
 * header and axes at that row's offsets, and then converts the samples by one of five kinds.
 * Values are in axis units for readout and CSV; points are coordinates for plotting. The two lists
 * of a trace grow together, so an index means the same sample in both. ScopeX and WriteScopeCsv
 * work on the decoded record only.
 */
#include "scope_data.h"

#include "lqrows.h"
#include "csvline.h"
#include "graph_resources.h"
#include "graph_scaling.h"
#include "mpstrings.h"
#include "tonecurves.h"
#include "tonerecords.h"

#include <algorithm>
#include <cmath>

enum class ScopeFlags : BYTE { None, Bits, Any };
enum class ScopeSamples : BYTE { Byte, Level, Wide, Fourteen, AxisUnits };

// One row per record type. riAt counts from the record's start, the other offsets from the end of
// the header, and -1 marks a field the type does not have. The type stays outside the unnamed
// namespace because ScopeRecord points to it.
struct ScopeLayout {
    WORD type;
    size_t header;
    int riAt;
    int powerAt, inputAt, symmetryAt, asymmetricAt, xAt, yAt, flagsAt, curAt;
    size_t traceBlock; // block size of the traces (0: one trace, bounded by the record)
    size_t maxAt, minAt, refAt;
    ScopeFlags flags;
    bool offset128; // 8-bit samples offset by 128
    bool fourteen;  // 14-bit linear / axis-unit samples (320, 395, 412)
};

namespace {

constexpr size_t kMaxSamples = 16384;

// Blocks: 1 (154, 175), 2 (185), 3 (205), 4 (215, 394, 411), 5 (320), 6 (395, 412).
const ScopeLayout kScopeLayouts[] = {
    {154, 9, -1, -1, 5, -1, -1, 6, 19, -1, 32, 0, 0, 0, 0, ScopeFlags::None, false, false},
    {175, 9, -1, -1, 5, -1, -1, 6, 19, -1, 32, 0, 0, 0, 0, ScopeFlags::None, true, false},
    {185, 9, -1, -1, 5, 6, 7, 8, 21, -1, 34, 0, 0, 0, 0, ScopeFlags::None, true, false},
    {205, 9, -1, 5, 9, 10, 11, 12, 25, -1, 38, 0, 0, 0, 0, ScopeFlags::None, true, false},
    {215, 10, 9, 5, 9, 10, 11, 12, 25, 38, 39, 8192, 39 + 8192, 39 + 2 * 8192, 39 + 3 * 8192,
     ScopeFlags::Bits, true, false},
    {394, 10, 9, 5, 9, 10, 11, 12, 25, 38, 39, 4096, 39 + 4096, 39 + 2 * 4096, 0, ScopeFlags::Any, true,
     false},
    {411, 10, 9, 5, 9, 10, 11, 12, 25, 38, 39, 4096, 39 + 4096, 39 + 2 * 4096, 39 + 3 * 4096,
     ScopeFlags::Bits, true, false},
    {320, 10, -1, 8, 5, 6, 7, 12, 25, -1, 38, 0, 0, 0, 0, ScopeFlags::None, false, true},
    {395, 11, 10, 8, 5, 6, 7, 12, 25, 38, 39, 8192, 8231, 16423, 0, ScopeFlags::Any, false, true},
    {412, 11, 10, 8, 5, 6, 7, 12, 25, 38, 39, 8192, 8231, 16423, 24615, ScopeFlags::Bits, false, true},
};

struct ScopeScale {
    float r, ymin, d, m;
};

// The mode byte chooses between levels and plain samples, and the layout decides their width: one
// byte for Byte, two for the other kinds.
ScopeSamples ScopeSamplesOf(const ScopeLayout& l, BYTE levelMode) {
    if (l.fourteen) return levelMode ? ScopeSamples::AxisUnits : ScopeSamples::Fourteen;
    if (l.type == 215) return levelMode ? ScopeSamples::Level : ScopeSamples::Wide;
    return levelMode ? ScopeSamples::Level : ScopeSamples::Byte;
}

CString ScopeNumberText(LPCTSTR format, double v) {
    CString s;
    s.Format(format, v);
    return s;
}

// The parts of a level that depend on the record's header, not on the
// sample: worked out once for all samples of a record.
struct LevelTerms {
    double gain; // 0 for the gain codes without a step
    double fullScale;
};

LevelTerms LevelTermsOf(BYTE gainCode, BYTE gainExponent, BYTE converterKind, BYTE inputKind) {
    static const double kGainSteps[] = {26.0, 20.0, 0.0, -20.0};
    LevelTerms terms{0.0, 0.0};
    // Input kind 2 adds 14.5 dB to the step, so code 1 gives 34.5. Codes from 4 up keep a gain of
    // 0, without that addition.
    if (gainCode < 4) terms.gain = kGainSteps[gainCode] + (inputKind == 2 ? 14.5 : 0.0);
    // The full-scale term in double precision, so that every exponent keeps
    // it above 0 and its logarithm finite.
    double f = 65535.0;
    if (converterKind == 0) f = 65536.0 / std::ldexp(1.0, gainExponent);
    if (converterKind == 8) f = 70651.0 / std::ldexp(1.0, gainExponent);
    // For converter kind 0 and exponent 0 this is 10 * log10(16000), about 42.04 dB. Each further
    // exponent step halves f and takes off about 3.01 dB; LevelOf subtracts the term, so the level
    // rises by as much.
    terms.fullScale = 10.0 * std::log10(f * 1000.0 / 4096.0);
    return terms;
}

float LevelOf(WORD raw, const LevelTerms& terms, float lowest) {
    // The logarithm of 0 is not finite, so a zero sample takes the lowest value the caller names.
    if (raw == 0) return lowest;
    double a = 20.0 * std::log10(double(float(raw) * 0.0055234376f / 80.9472f));
    a += terms.gain;
    return float(a - terms.fullScale + 6.0);
}

} // namespace

float ScopeLevel(WORD raw, BYTE gainCode, BYTE gainExponent, BYTE converterKind, BYTE inputKind,
                 float lowest) {
    return LevelOf(raw, LevelTermsOf(gainCode, gainExponent, converterKind, inputKind), lowest);
}

ScopeRecord DecodeScope(const CMpRecordReader& r, WORD storedType) {
    ScopeRecord s;
    if (!r.IsValid()) return s;
    for (const ScopeLayout& l : kScopeLayouts)
        if (l.type == storedType) s.layout = &l;
    if (!s.layout) return s;
    const ScopeLayout& l = *s.layout;
    const size_t b = l.header;
    s.levelMode = r.GetByte(2);
    if (l.riAt >= 0) s.ri = r.GetByte(size_t(l.riAt));
    s.clip = r.GetByte(b);
    s.inputKind = r.GetByte(b + size_t(l.inputAt));
    if (l.symmetryAt >= 0 && s.inputKind == 2 && r.GetByte(b + size_t(l.symmetryAt)) == 1)
        s.symmetry = MpLoadString(r.GetByte(b + size_t(l.asymmetricAt)) ? 5169 : 5168);
    if (l.powerAt >= 0 && r.Has(b + size_t(l.powerAt), 4))
        s.totalPower = ScopeNumberText(u"%.1f dBm", double(LONG(r.GetDword(b + size_t(l.powerAt)))) / 10.0);
    s.storedCount = r.Has(b + 3, 2) ? r.GetWord(b + 3) : 0;
    s.xAxis = ReadScopeAxis(r, b + size_t(l.xAt));
    s.yAxis = ReadScopeAxis(r, b + size_t(l.yAt));
    if (l.flags != ScopeFlags::None) {
        const BYTE flags = r.GetByte(b + size_t(l.flagsAt));
        // Layouts with single flag bits keep the low three. For the others any nonzero byte
        // becomes 3, leaving the third bit clear, as they have no reference area.
        s.traceFlags = l.flags == ScopeFlags::Bits ? BYTE(flags & 7) : BYTE(flags ? 3 : 0);
    }
    const ScopeSamples kind = ScopeSamplesOf(l, s.levelMode);
    // Fourteen-bit points cover 0 to 16383 whatever the y axis says. Byte is the one kind that
    // leaves both this and axisValues false.
    s.fixedSpan = kind == ScopeSamples::Fourteen;
    s.axisValues = l.fourteen || l.type == 215 || s.levelMode != 0;

    // The y scale; an inverted axis has no span, a divisor 0 counts as 1.
    const tagScopeAxis& y = s.yAxis;
    ScopeScale sc;
    // Subtracting as unsigned avoids signed overflow and still gives the right span: -100 to 100
    // yields 200.
    sc.r = y.nMax < y.nMin ? 0.0f : float(DWORD(y.nMax) - DWORD(y.nMin));
    sc.ymin = float(y.nMin);
    sc.d = float(y.nDivisor == 0 ? 1 : y.nDivisor);
    sc.m = sc.ymin / sc.d;
    const size_t width = kind == ScopeSamples::Byte ? 1 : 2;
    size_t limit = kMaxSamples;
    // A trace must not run into the next block: 4096 bytes hold 4096 byte samples, but only 2048
    // levels of two bytes.
    if (l.traceBlock) limit = std::min(limit, l.traceBlock / width);
    const UINT count = UINT(std::min<size_t>(s.storedCount, limit));
    // These header bytes are the same for all samples, so the logarithm of the full-scale term is
    // taken once.
    const LevelTerms levels = LevelTermsOf(r.GetByte(6), r.GetByte(3), r.GetByte(4), s.inputKind);

    const size_t areas[4] = {b + size_t(l.curAt), b + l.maxAt, b + l.minAt, b + l.refAt};
    for (int t = 0; t < 4; ++t) {
        if (!s.Has(ScopeTrace(t))) continue;
        for (UINT i = 0; i < count; ++i) {
            const size_t at = areas[t] + width * i;
            // A record cut short ends the trace here, with the complete samples kept.
            if (!r.Has(at, width)) break;
            float value = 0.0f;
            double point = 0.0;
            switch (kind) {
            case ScopeSamples::Byte: {
                const BYTE raw = r.GetByte(at);
                // The offset turns signed samples into 0 to 255: 0x80 becomes 0, 0x00 becomes 128.
                // On an axis of -100 to 100 with divisor 10, raw 0x40 gives 192, then 192 * 200 /
                // 256 - 100 = 50, and the value 5.0.
                const int b2 = l.offset128 ? BYTE(raw + 128) : raw;
                value = (float(b2) * sc.r / 256.0f + sc.ymin) / sc.d;
                point = b2;
                break;
            }
            case ScopeSamples::Level:
                value = LevelOf(r.GetWord(at), levels, sc.m);
                // Values below the axis are kept for the readout, but their points are held at 0,
                // the bottom edge.
                point = (double(std::max(value, sc.m)) - sc.m) * sc.d;
                break;
            case ScopeSamples::Wide: {
                // 1024 steps cover the span, centred on 0. With a span of 200 and divisor 10, raw
                // 256 gives v = 50, value 5.0 and point 150.
                const float v = float(SHORT(r.GetWord(at))) * sc.r / 1024.0f;
                value = v / sc.d;
                point = double(v + sc.r / 2.0f);
                break;
            }
            case ScopeSamples::Fourteen: {
                const SHORT raw = SHORT(r.GetWord(at));
                // A span of 0 gives the value 0 without dividing by it. The point shifts the
                // signed range, so -8192 becomes 0 and 8191 becomes 16383.
                value = sc.r == 0.0f ? 0.0f : float(raw) / (16383.0f / sc.r) / sc.d;
                point = raw + 8192;
                break;
            }
            case ScopeSamples::AxisUnits: {
                const SHORT raw = SHORT(r.GetWord(at));
                // Raw 0 means the bottom of the axis here, not the value 0. Other samples are
                // already in axis units and need only the divisor.
                value = raw == 0 ? sc.m : (sc.d > 1.0f ? float(raw) / sc.d : float(raw));
                point = (double(std::max(value, sc.m)) - sc.m) * sc.d;
                break;
            }
            }
            s.values[size_t(t)].push_back(value);
            s.points[size_t(t)].push_back(TruncCoord(point));
        }
    }
    s.filled = true;
    return s;
}

float ScopeX(const ScopeRecord& s, UINT n) {
    if (s.storedCount == 0) return 0.0f;
    // The step uses the stored count, not the number of samples decoded, so a shortened trace
    // keeps its spacing. A span of 1000 over 500 samples gives 2 per sample; with divisor 10, n =
    // 10 lies at 2.0.
    const float step = float(DWORD(s.xAxis.nMax) - DWORD(s.xAxis.nMin)) / float(s.storedCount);
    return float(n) * step / float(s.xAxis.nDivisor == 0 ? 1 : s.xAxis.nDivisor);
}

BOOL WriteScopeCsv(HANDLE file, const ScopeRecord& s) {
    if (!WriteIsdnCsvTitle(file, 886)) return FALSE;
    if (!s.filled) return TRUE;
    const CString none, blank(u" ");
    const CString xUnit = GraphUnitText(s.xAxis.nUnit), yUnit = GraphUnitText(s.yAxis.nUnit);
    // The layout is set whenever filled is, so it can be used after the check above.
    const bool refKinds = s.layout->flags == ScopeFlags::Bits;
    std::vector<ScopeTrace> more;
    // The order here fixes the order of captions and of value columns alike.
    for (ScopeTrace t : {kScopeMax, kScopeMin, kScopeRef})
        if (t != kScopeCur && s.Has(t)) more.push_back(t);
    if (!more.empty()) {
        // Column captions above the value columns.
        static const char16_t* const kCaptions[] = {u"Cur.", u"Max.", u"Min.", u"Ref."};
        CString line = BuildCsvLine(3, kCaptions[0], blank, none, none, none, FALSE);
        for (size_t k = 0; k < more.size(); ++k) {
            const bool last = k + 1 == more.size();
            line += BuildCsvLine(0, kCaptions[more[k]], (refKinds || !last) ? blank : none, none, none, none,
                                 FALSE);
        }
        line += u"\n";
        if (!WriteUtf16Le(file, line.GetString(), size_t(line.GetLength()))) return FALSE;
    }
    auto text = [](float v) { return FixedText(double(v), 2, true); };
    LqCsvRows lines;
    // Room for 24 units per line and 12 per added trace, so 48 with two of them. It is an
    // estimate; the text can still grow.
    lines.Reserve(size_t(s.Count()) * (24 + 12 * more.size()));
    for (UINT i = 0; i < s.Count(); ++i) {
        lines.Start();
        lines.Add(FixedText(double(ScopeX(s, i)), 3, true));
        lines.Add(xUnit);
        lines.Add(text(s.values[kScopeCur][i]));
        lines.Add(yUnit);
        for (ScopeTrace t : more) {
            if (i < s.values[t].size()) lines.Add(text(s.values[t][i]));
            lines.Add(yUnit);
        }
        lines.End();
    }
    return WriteLqCsvText(file, lines.Text());
}
