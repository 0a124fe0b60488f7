/*
 * Turns the bodies of the three per-tone curve records into curves for the graph pages and into
 * columns of the CSV tone table. The type word selects a row of the layout table, and RawOf uses
 * that row to fetch one tone of one series, so the page builders and the column functions read the
 * body by the same rules. A builder first fills the frame (mode, tone count, flags) and then adds
 * one point and one readout value per tone for each present series. Nothing is kept between calls.
 */
#include "curves_data.h"

#include "mptonetable.h"
#include "pertone_data.h"

#include <cmath>

namespace {

// Where each series' values start, in series order maximum, current, minimum.
struct CurveLayout {
    WORD type;
    AdslToneEncoding encoding;
    size_t flagsAt;
    size_t at[3];
};

// The series blocks have a fixed size, whatever the tone count: 256 bytes for bits (5, 261, 517),
// 512 for 8-bit SNR (4, 516, 1028) and 1024 for 16-bit SNR (4, 1028, 2052).
const CurveLayout kCurveLayouts[] = {
    {517, AdslToneEncoding::Bits, 4, {261, 5, 517}},
    {485, AdslToneEncoding::Snr8, 3, {516, 4, 1028}},
    {518, AdslToneEncoding::Snr16, 3, {1028, 4, 2052}},
};

const CurveLayout* FindCurveLayout(WORD typeWord) {
    for (const CurveLayout& layout : kCurveLayouts)
        if (layout.type == typeWord) return &layout;
    return nullptr;
}

// The raw value of tone index i of a series, -1 past the body.
long RawOf(IsdnBytes body, const CurveLayout& layout, int series, int i) {
    // The caller passes tone indexes from 0. Index 10 of the current 16-bit series is the word at
    // 4 + 2 * 10 = 24.
    const size_t at = layout.at[series];
    switch (layout.encoding) {
    case AdslToneEncoding::Bits:
        // The view is cut to this series' own block, so a lookup cannot run on into the series
        // stored behind it.
        return AdslBitsOfTone(body.Sub(at, kAdslMaxTones / 2), size_t(i));
    case AdslToneEncoding::Snr16:
        return body.Has(at + 2 * size_t(i), 2) ? long(body.Word(at + 2 * size_t(i))) : -1;
    default:
        return body.Byte(at + size_t(i));
    }
}

// The current curve has no flag of its own and counts as present even when the flags are 0.
bool SeriesPresent(int flags, int series) {
    if (series == kAdslCurveMax) return (flags & 2) != 0;
    if (series == kAdslCurveMin) return (flags & 1) != 0;
    return true;
}

// The attribute of a series outside the band marks: maximum 11, minimum 8.
UINT SeriesAttribute(int series, UINT markAttribute) {
    // A mark attribute of 0 or 1 gives way to the series' own one, while 2 and above applies to
    // all three series. Mark attribute 1 thus yields 11 for maximum, 1 for current and 8 for
    // minimum.
    if (series == kAdslCurveCur || markAttribute >= 2) return markAttribute;
    return series == kAdslCurveMax ? 11 : 8;
}

// Bytes missing from a short body count as 0, so the frame is loaded even then. The series count
// starts at 1 for the current curve; flags 3 make it 3.
AdslCurveContents Frame(IsdnBytes body, const CurveLayout& layout) {
    AdslCurveContents out;
    out.loaded = true;
    out.mode = body.ByteOr(2, 0);
    out.tones = AdslModeHas512Tones(out.mode) ? 512 : 256;
    out.flags = body.ByteOr(layout.flagsAt, 0);
    for (int bit = 0; bit < 3; ++bit)
        if (out.flags & (1 << bit)) ++out.seriesCount;
    return out;
}

// The SNR text of the tone table: "%.2f" with a decimal comma, "-" for no
// value (and, 8-bit, for a negative value).
void AppendSnrExportText(CMpToneField& field, AdslToneEncoding encoding, unsigned raw) {
    // The decoded value only decides between a number and the dash. The digits come from integer
    // arithmetic on the raw value: an 8-bit raw of 100 gives 50 * 100 - 3200 = 1800 hundredths,
    // printed as 18,00.
    const AdslToneValue v = DecodeAdslTone(encoding, raw);
    if (!v.present || v.value < 0) return field.Append(u'-');
    // In hundredths: raw for the 16-bit values, 50 raw - 3200 for the 8-bit.
    field.AppendScaled(encoding == AdslToneEncoding::Snr16 ? long(raw) : 50 * long(raw) - 3200, 2);
}

} // namespace

AdslCurveContents BuildAdslBitsCurves(IsdnBytes body, WORD typeWord) {
    const CurveLayout* layout = FindCurveLayout(typeWord);
    // The layout table also knows the SNR types, so the type is tested separately here.
    if (!body.data || typeWord != 517 || !layout) return {};
    AdslCurveContents out = Frame(body, *layout);
    const int mode = DeriveAdslBandMode(0, out.mode, AdslModeDerivation::AsOne);
    out.banded = true;
    out.plan = AdslBandPlanOf(mode, body.ByteOr(3, 0));
    const CString name = AdslBandModeName(mode);
    out.optLegend = u"Optional transmission range";
    out.txLegend = CString(u"Transmission range as ") + name;
    out.rxLegend = CString(u"Receive range as ") + name;
    for (int series = 0; series < 3; ++series) {
        AdslCurve& curve = out.curves[series];
        curve.present = SeriesPresent(out.flags, series);
        if (!curve.present) continue;
        // The attribute in force changes at the tone of the next mark,
        // marks taken in list order.
        size_t next = 0;
        // Tones before the first mark keep attribute 0 in every series, because SeriesAttribute
        // runs only when a mark is reached.
        UINT attribute = 0;
        for (int i = 0; i < out.tones; ++i) {
            const std::vector<AdslToneMark>& marks = out.plan.marks;
            // At most one mark is taken per tone, and a mark whose tone has already gone by holds
            // back those behind it. The plan's marks must therefore stand in strictly rising tone
            // order.
            if (next < marks.size() && marks[next].tone == UINT(i))
                attribute = SeriesAttribute(series, marks[next++].attribute);
            const long raw = RawOf(body, *layout, series, i);
            // A tone the body does not hold still gets a point, 0 with attribute 4, so that the
            // position in both vectors stays the tone index.
            const UINT value = raw < 0 ? 0 : UINT(raw);
            curve.points.push_back({value, raw < 0 ? 4u : attribute});
            curve.values.push_back(float(value));
        }
    }
    return out;
}

AdslCurveContents BuildAdslSnrCurves(IsdnBytes body, WORD typeWord) {
    const CurveLayout* layout = FindCurveLayout(typeWord);
    if (!body.data || (typeWord != 485 && typeWord != 518) || !layout) return {};
    AdslCurveContents out = Frame(body, *layout);
    static const UINT kAttributes[3] = {11, 1, 8};
    for (int series = 0; series < 3; ++series) {
        AdslCurve& curve = out.curves[series];
        curve.present = SeriesPresent(out.flags, series);
        if (!curve.present) continue;
        for (int i = 0; i < out.tones; ++i) {
            const long raw = RawOf(body, *layout, series, i);
            const AdslToneValue v =
                raw < 0 ? AdslToneValue{} : DecodeAdslTone(layout->encoding, unsigned(raw));
            // No value and negative values are kept as 0.0; the point is the
            // value's whole part.
            const float value = v.present && v.value > 0 ? float(v.value) : 0.0f;
            curve.values.push_back(value);
            // Only a tone without a value gets attribute 4; a negative one is drawn at 0 in the
            // series' own attribute. A value of 18.5 is drawn at 18 but read out as 18.5.
            curve.points.push_back({UINT(std::trunc(value)), v.present ? kAttributes[series] : 4u});
        }
    }
    return out;
}

BOOL AppendAdslCurveColumns(CMpToneTable& table, IsdnBytes body, WORD typeWord) {
    const CurveLayout* layout = FindCurveLayout(typeWord);
    // Having no column to add counts as success; FALSE is left for the table's own failure.
    if (!layout || !body.data) return TRUE;
    const bool bits = layout->encoding == AdslToneEncoding::Bits;
    const CString heading = bits ? u"Bits - Min;Bits - Cur;Bits - Max" : u"SNR - Min;SNR - Cur;SNR - Max";
    const int tones = AdslRecordToneCount(body);
    return table.AppendFieldColumn(heading, [&](int tone, CMpToneField& field) {
        for (int series : {kAdslCurveMin, kAdslCurveCur, kAdslCurveMax}) {
            if (series != kAdslCurveMin) field.Append(u';');
            // The table counts tones from 1, the body from 0. The presence flags are not consulted
            // here: a field stays empty only when the tone is out of range or the body ends before
            // it.
            const long raw = tone >= 1 && tone <= tones ? RawOf(body, *layout, series, tone - 1) : -1;
            if (raw < 0) continue;
            if (bits)
                AppendAdslToneExportText(field, AdslToneEncoding::Bits, unsigned(raw));
            else
                AppendSnrExportText(field, layout->encoding, unsigned(raw));
        }
    });
}

int AdslCurveColumnLines(IsdnBytes body, WORD typeWord) {
    const CurveLayout* layout = FindCurveLayout(typeWord);
    if (!layout || !body.data) return 0;
    auto held = [&](int i) {
        for (int series : {kAdslCurveMin, kAdslCurveCur, kAdslCurveMax})
            if (RawOf(body, *layout, series, i) >= 0) return true;
        return false;
    };
    // Counts back from the record's tone count to the last tone held by at least one series. A
    // 104-byte body of type 485 with 256 tones holds current values at 4 to 103, which gives 100
    // lines.
    int lines = AdslRecordToneCount(body);
    while (lines > 0 && !held(lines - 1))
        --lines;
    return lines;
}
