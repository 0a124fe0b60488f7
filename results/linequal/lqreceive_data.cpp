/*
 * Decodes a type 166 record into attenuation, SNR margin and data rate per DecodeLqReceive, and
 * formats them for the page and the CSV export. Values reads the raw tenths, Curve scales them to
 * the y axis for the graph, and the text functions use the unscaled values.
 */
#include "lqreceive_data.h"

#include "lqrows.h"
#include "csvline.h"
#include "graph_resources.h"
#include "graph_scaling.h"
#include "mpstrings.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr WORD kType166 = 166;
constexpr size_t kXAxis = 2, kYAxis = 15, kAttenuation = 2076, kSnrMargin = 3100, kAllTones = 4380,
                 kReceiveRate = 4381;
// Tones 0 to 32 then stay without value, whatever the record holds for them.
constexpr UINT kFirstWithValues = 33; // when the all-tones flag is 0
constexpr BYTE kUnitDb = 13;

// The tenths at area in dB, kLqNoValue for the tones without value and for
// values the record does not hold.
std::vector<float> Values(const CMpRecordReader& r, size_t area, UINT first) {
    // Starting from "no value" covers both the skipped tones and a record that ends early. Stored
    // words are signed tenths: -125 becomes -12.5.
    std::vector<float> values(kLqReceiveTones, kLqNoValue);
    for (UINT i = first; i < kLqReceiveTones; ++i)
        if (r.Has(area + 2 * i, 2)) values[i] = float(SHORT(r.GetWord(area + 2 * i))) / 10.0f;
    return values;
}

// The points of a curve: above the y minimum in axis units, gaps for tones
// without value.
ToneCurve Curve(const std::vector<float>& values, const tagScopeAxis& y, BYTE series) {
    ToneCurve c;
    c.series = series;
    const float divisor = float(y.nDivisor == 0 ? 1 : y.nDivisor);
    for (float v : values) {
        UINT p = kGraphNoValue;
        if (v != kLqNoValue) {
            // On an axis that runs down (maximum below minimum) a value
            // stands the higher the further it lies below the minimum.
            const double units = double(v) * divisor;
            const double scaled = y.nMax < y.nMin ? std::max(double(y.nMin) - units, 0.0)
                                                  : std::max(units, double(y.nMin)) - double(y.nMin);
            p = UINT(std::max(TruncCoord(scaled), 0));
        }
        // Both lists get one entry per tone, gaps included, so an index means the same tone in
        // each.
        c.points.push_back({p, series});
        c.shown.push_back(v);
    }
    return c;
}

// Splits the axis range evenly over the tones and divides by the axis divisor, where 0 counts as
// 1.
double XValue(const tagScopeAxis& x, UINT n) {
    const float step = float(DWORD(x.nMax) - DWORD(x.nMin)) * (1.0f / float(kLqReceiveTones));
    return double(float(n) * step / float(x.nDivisor == 0 ? 1 : x.nDivisor));
}

} // namespace

LqReceive DecodeLqReceive(const CMpRecordReader& r, WORD storedType) {
    LqReceive d;
    if (!r.IsValid() || storedType != kType166 || !r.Has(kYAxis, sizeof(tagScopeAxis))) return d;
    d.filled = true;
    d.xAxis = ReadScopeAxis(r, kXAxis);
    const tagScopeAxis y = ReadScopeAxis(r, kYAxis);
    // A record too short to hold the flag is treated as having all tones.
    const UINT first = r.Has(kAllTones, 1) && r.GetByte(kAllTones) == 0 ? kFirstWithValues : 0;
    d.attenuation = Values(r, kAttenuation, first);
    d.snrMargin = Values(r, kSnrMargin, first);
    d.rate = r.Has(kReceiveRate, 4) ? LONG(r.GetDword(kReceiveRate)) : 0;
    // The graph needs the exact record length. A record of another length stays filled but not
    // shown, and WriteLqReceiveCsv still exports it.
    d.shown = r.GetLength() == kLqReceiveLength && r.Has(kReceiveRate, 4);
    if (!d.shown) return d;

    ToneGraphData& g = d.graph;
    g.filled = true;
    g.bars = false;
    g.tones = kLqReceiveTones;
    g.kHzPerTone = 1.0f;
    // Widened before subtracting so that the difference cannot overflow; the absolute value serves
    // axes that run down.
    g.span = UINT(std::llabs(LONGLONG(y.nMax) - y.nMin));
    g.labelMin = y.nMin;
    g.labelMax = y.nMax;
    g.lineCount = 3;
    g.overviewKind = 7;
    g.zoomKind = 5;
    g.copyXAxis = g.copyYAxis = true;
    g.xAxis = d.xAxis;
    g.yAxis = y;
    g.yLabelStep = y.nStep;
    g.curves.push_back(Curve(d.attenuation, y, 0));
    g.curves.push_back(Curve(d.snrMargin, y, 1));
    return d;
}

CString LqReceiveXText(const tagScopeAxis& x, UINT n) {
    CString s;
    s.Format(u"%.3f %s", XValue(x, n), GraphUnitText(x.nUnit).GetString());
    return s;
}

CString LqReceiveValueText(float value) {
    CString s;
    if (value == kLqNoValue)
        s.Format(u"--- %s", GraphUnitText(kUnitDb).GetString());
    else
        s.Format(u"%.1f %s", double(value), GraphUnitText(kUnitDb).GetString());
    return s;
}

CString LqReceiveRateText(LONG rate) {
    CString s;
    s.Format(u"%d kbit/s", int(rate));
    return s;
}

BOOL WriteLqReceiveCsv(HANDLE file, const LqReceive& d) {
    if (!WriteIsdnCsvTitle(file, 921)) return FALSE;
    // A record that was not decoded still counts as success and leaves just the title.
    if (!d.filled) return TRUE;
    const CString none;
    if (!WriteCsvLine(3, MpLoadString(59280), u" ", MpLoadString(59278), none, none, file, TRUE))
        return FALSE;
    const CString unit = GraphUnitText(d.xAxis.nUnit), dB = GraphUnitText(kUnitDb);
    auto value = [](float v) { return v == kLqNoValue ? CString(u"---") : FixedText(double(v), 1, true); };
    CString lines;
    // Indexing is in range because Values sizes both vectors to kLqReceiveTones whenever filled is
    // set.
    for (UINT i = 0; i < kLqReceiveTones; ++i)
        lines += LqCsvRowText({FixedText(XValue(d.xAxis, i), 3, true), unit, value(d.attenuation[i]), dB,
                               value(d.snrMargin[i]), dB});
    return WriteLqCsvText(file, lines);
}
