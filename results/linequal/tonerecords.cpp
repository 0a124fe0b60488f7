/*
 * Turns a stored per-tone record into the curves, scales, bands and readout texts of a two-graph
 * page. One table of body offsets drives all of it: a record type selects a row, and group size,
 * tone count, bands and value areas are read through that row. DecodeToneRecord first gives the
 * page its fixed look, then adds what the record holds, so a rejected record still yields a page
 * with captions and units. The tone count must be known before the line-qualification axes are
 * read, and the bands before a curve is built. The text functions at the end work on the decoded
 * data alone and need no record.
 */
#include "tonerecords.h"

#include "graph_resources.h"

#include <algorithm>
#include <cstdlib>

namespace {

using E = ToneEncoding;
using P = TonePage;
using B = ToneBandForm;

// type, page, encoding, tone count, spacing (offset, code), band count,
// bands, band form, empty bands downstream, mask, group, current, minimum,
// maximum, series of the current curve.
const ToneRecordLayout kToneRecordLayouts[] = {
    {182, P::LqBits, E::Bits4, 2106, 2105, 7, 26, 27, B::Tone, false, -1, -1, 57, -1, -1, 0},
    {191, P::LqBits, E::Bits4, 2107, 2105, 5, 26, 27, B::Tone, false, -1, -1, 57, -1, -1, 0},
    {181, P::LqSnr, E::LqSnr, 8250, 8249, 7, 26, 27, B::Tone, false, -1, -1, 57, -1, -1, 0},
    {190, P::LqSnr, E::LqSnr, 8251, 8249, 5, 26, 27, B::Tone, false, -1, -1, 57, -1, -1, 0},
    {179, P::LqQln, E::LqLine, 8250, -1, 0, 26, 27, B::Tone, false, -1, -1, 57, -1, -1, 0},
    {188, P::LqQln, E::LqLine, 8251, -1, 0, 26, 27, B::Tone, false, -1, -1, 57, -1, -1, 0},
    {180, P::LqHlog, E::LqLine, 8250, -1, 0, 26, 27, B::Tone, false, -1, -1, 57, -1, -1, 0},
    {189, P::LqHlog, E::LqLine, 8251, -1, 0, 26, 27, B::Tone, false, -1, -1, 57, -1, -1, 0},
    {184, P::LqLcl, E::LqLine, 8221, -1, 0, -1, -1, B::Downstream, false, -1, -1, 26, -1, -1, 0},
    {101, P::VdslBits, E::Bits4, 0, 2, 7, 2081, 2051, B::Tone, false, -1, -1, 3, -1, -1, 0},
    {339, P::VdslBits, E::Bits4, 1, 3, 7, 2082, 2052, B::Tone, false, -1, -1, 4, -1, -1, 0},
    {428, P::VdslBits, E::Bits4, 2, 55, 7, 4, 5, B::Range, false, -1, 56, 57, -1, -1, 1},
    {429, P::VdslBits, E::Bits4, 2, 55, 7, 4, 5, B::RangeWidened, false, 56, 57, 58, 2106, 4154, 1},
    {519, P::VdslBits, E::Bits4, 1, 34, 7, 3, 4, B::Tone, false, 35, -1, 36, 2084, 4132, 1},
    {132, P::VdslSnr, E::Snr16, 0, 2, 7, 8225, 8195, B::Tone, true, -1, -1, 3, -1, -1, 0},
    {340, P::VdslSnr, E::Snr16, 1, 3, 7, 8226, 8196, B::Tone, true, -1, -1, 4, -1, -1, 0},
    {430, P::VdslSnr, E::Snr16, 2, 55, 7, 4, 5, B::Range, true, -1, 56, 57, -1, -1, 1},
    {431, P::VdslSnr, E::Snr16, 2, 55, 7, 4, 5, B::Range, true, 56, 57, 58, 8250, 16442, 1},
    {486, P::VdslSnr, E::Snr8, 2, 55, 7, 4, 5, B::RangeWidened, true, 56, 57, 58, 4154, 8250, 1},
    {520, P::VdslSnr, E::Snr16, 1, 34, 7, 3, 4, B::Tone, true, 35, -1, 36, 8228, 16420, 1},
    {148, P::VdslQln, E::Qln8, 0, 2, 7, 4129, 4099, B::Tone, false, -1, -1, 3, -1, -1, 0},
    {341, P::VdslQln, E::Qln8, 1, 3, 7, 4130, 4100, B::Tone, false, -1, -1, 4, -1, -1, 0},
    {432, P::VdslQln, E::Qln8, 2, 55, 7, 4, 5, B::Range, false, -1, 56, 57, -1, -1, 0},
    {149, P::VdslHlog, E::Hlog16, 0, 2, 7, 8225, 8195, B::Tone, false, -1, -1, 3, -1, -1, 0},
    {342, P::VdslHlog, E::Hlog16, 1, 3, 7, 8226, 8196, B::Tone, false, -1, -1, 4, -1, -1, 0},
    {433, P::VdslHlog, E::Hlog16, 2, 55, 7, 4, 5, B::Range, false, -1, 56, 57, -1, -1, 0},
    // G.fast: one band, 51.75 kHz per tone; a count of 0 means 2048 or 4096.
    {436, P::GfastBits, E::Bits4, 2, -1, 0, -1, 4, B::Range, false, 9, 10, 11, 1035, 2059, 1, 2048},
    {494, P::GfastBits, E::Bits4, 2, -1, 0, -1, 4, B::Range, false, 10, 11, 12, 2060, 4108, 1, 4096},
    {437, P::GfastSnr, E::Snr16, 2, -1, 0, -1, 4, B::Range, false, 9, 10, 11, 4107, 8203, 1, 2048},
    {487, P::GfastSnr, E::Snr8, 2, -1, 0, -1, 4, B::Range, false, 9, 10, 11, 2059, 4107, 1, 2048},
    {495, P::GfastSnr, E::Snr8, 2, -1, 0, -1, 4, B::Range, false, 10, 11, 12, 4108, 8204, 1, 4096},
    {438, P::GfastQln, E::Qln8, 2, -1, 0, -1, 4, B::Range, false, -1, 9, 10, -1, -1, 0, 4096},
    {496, P::GfastQln, E::Qln8, 2, -1, 0, -1, 4, B::Range, false, -1, 10, 11, -1, -1, 0, 4096},
    {439, P::GfastHlog, E::Hlog16, 2, -1, 0, -1, 4, B::Range, false, -1, 9, 10, -1, -1, 0, 4096},
    {497, P::GfastHlog, E::Hlog16, 2, -1, 0, -1, 4, B::Range, false, -1, 10, 11, -1, -1, 0, 4096},
    {479, P::VdslNoise, E::Noise8, 2, 55, 7, 4, 5, B::Range, true, 56, 57, 58, 4154, 8250, 1, 4096},
};

// These pages differ from the rest in three ways: a stated tone count of 0 stays 0, tones outside
// the bands get attribute 0 instead of the no-data one, and all but LqBits take their y scale from
// the record.
bool IsLineQualification(TonePage page) {
    return page == P::LqBits || page == P::LqSnr || page == P::LqQln || page == P::LqHlog || page == P::LqLcl;
}

// The band list of a record, in record order or sorted as the page keeps it.
void ReadBands(const ToneRecordLayout& l, const CMpRecordReader& r, bool sorted, ToneBandList& bands) {
    auto add = [&](UINT tone, UINT attribute) {
        sorted ? bands.InsertTonePair(tone, attribute) : bands.Append(tone, attribute);
    };
    if (l.bands == B::Downstream) {
        add(0, kGraphAttrDownstream);
        return;
    }
    // The list stays empty here, so the curves get only the default attribute DecodeToneRecord
    // passes to the walk.
    if (l.bands == B::None || l.bandsAt < 0) return;
    const bool ranges = l.bands == B::Range || l.bands == B::RangeWidened;
    const size_t width = ranges ? 5 : 3;
    // The whole block of ten entries is tested, 30 bytes for single tones or 50 for ranges,
    // whatever the band count says. One nonzero byte, or a null from GetBytes, leads on to the
    // normal reading below.
    if (l.zeroBandsDownstream) {
        const BYTE* all = r.GetBytes(size_t(l.bandsAt), width * kMaxBandEntries);
        if (all && std::all_of(all, all + width * kMaxBandEntries, [](BYTE b) { return b == 0; })) {
            add(0, kGraphAttrDownstream);
            return;
        }
    }
    // A count byte larger than the block is cut to the entries the block has room for, so the loop
    // does not run on into the fields behind it.
    const UINT count =
        l.bandCountAt < 0 ? 1u : std::min<UINT>(r.GetByte(size_t(l.bandCountAt)), kMaxBandEntries);
    for (UINT i = 0; i < count; ++i) {
        const size_t at = size_t(l.bandsAt) + i * width;
        // A record that ends inside the block keeps the bands read so far.
        if (!r.Has(at, width)) break;
        const UINT first = r.GetWord(at);
        if (!ranges) {
            add(first, r.GetByte(at + 2));
            continue;
        }
        // A range becomes two entries: {33, 859, 1} adds attribute 1 at tone 33 and no-data at
        // 859, so the last tone itself is already outside the band.
        UINT last = r.GetWord(at + 2);
        // Without the widening, a range such as 100 to 100 would put both its entries on tone 100;
        // here it ends at 101 and tone 100 keeps its attribute.
        if (l.bands == B::RangeWidened && last == first) last = first + 1;
        add(first, r.GetByte(at + 4));
        add(last, kGraphAttrNoData);
    }
}

void SetBarScale(ToneGraphData& d, UINT yMin, UINT yMax, int unitMode, UINT caption) {
    d.bars = true;
    d.yMin = yMin;
    d.yMax = yMax;
    d.unitMode = unitMode;
    d.caption = caption;
}

// The kinds array holds the overview's kind first and the zoom graph's second. The span is in
// whole units above an origin of 0, while the labels carry the real bounds.
void SetLineScale(ToneGraphData& d, UINT span, int labelMin, int labelMax, int kinds[2], UINT caption) {
    d.bars = false;
    d.origin = 0;
    d.span = span;
    d.labelMin = labelMin;
    d.labelMax = labelMax;
    d.overviewKind = kinds[0];
    d.zoomKind = kinds[1];
    d.caption = caption;
}

// The axes of a line-qualification record: y scale, frequency per tone and
// the readout's scaling.
ToneScaling LqAxes(ToneGraphData& d, const CMpRecordReader& r, TonePage page) {
    // The two 13-byte axis blocks lie back to back at the start of the body, x first. A block the
    // record does not hold comes back as the empty axis.
    const tagScopeAxis x = ReadScopeAxis(r, 0);
    const tagScopeAxis y = ReadScopeAxis(r, 13);
    // A stored divisor of 0 counts as 1, which keeps the divisions below defined.
    const UINT yDivisor = y.nDivisor == 0 ? 1 : y.nDivisor;
    ToneScaling scaling;
    // SNR is the one bar page here and returns early: it uses no x axis, so the tone spacing set
    // by the caller stands. Bounds of -100 and 6000 with divisor 100 give a scale of 0 to 60.
    if (page == P::LqSnr) {
        // The bar graphs are unsigned: negative bounds count as 0.
        const UINT yMin = y.nMin < 0 ? 0 : UINT(y.nMin) / yDivisor;
        const UINT yMax = y.nMax < 0 ? 0 : UINT(y.nMax) / yDivisor;
        SetBarScale(d, yMin, yMax, 2, 675);
        d.zoomUnit = u"dB";
        scaling.bottom = float(yMin);
        return scaling;
    }
    // An axis whose maximum lies below its minimum runs down: the minimum
    // at the bottom, the maximum at the top.
    const bool down = y.nMax < y.nMin;
    // The difference is taken in 64 bits because two 32-bit bounds can lie further apart than 32
    // bits hold. A minimum of 600 and maximum of -9600 with divisor 100 give a span of 102,
    // running down.
    const UINT span = UINT(std::llabs(LONGLONG(y.nMax) - y.nMin)) / yDivisor;
    int kinds[2] = {8, 6};
    const UINT caption = page == P::LqQln ? 893 : page == P::LqHlog ? 5337 : 5115;
    SetLineScale(d, span, y.nMin, y.nMax, kinds, caption);
    d.copyXAxis = d.copyYAxis = true;
    d.xAxis = x;
    d.yAxis = y;
    if (page != P::LqLcl) {
        d.hasFrequencyLabel = true;
        d.frequencyLabel = GraphUnitText(x.nUnit == 0 ? BYTE(8) : x.nUnit) + u":";
    }
    // Spreads the x range evenly over the tones, so d.tones must be set before this call: 0 to
    // 110400 with divisor 100 over 256 tones gives 1104 / 256 = 4.3125 kHz. With no tones or a
    // zero divisor the earlier spacing stays.
    if (d.tones != 0 && x.nDivisor != 0) {
        const UINT xSpan = UINT(DWORD(x.nMax) - DWORD(x.nMin));
        d.kHzPerTone = float(xSpan) / float(x.nDivisor) / float(d.tones);
    }
    // Values are scaled as hundredths on these pages except LqLcl, which uses the divisor of its
    // own y axis.
    scaling.divisor = page == P::LqLcl ? float(yDivisor) : 100.0f;
    // The cast keeps the division signed, so -9600 / 100 gives -96; an unsigned divisor could turn
    // a negative minimum into a huge positive number.
    scaling.bottom = float(y.nMin / int(yDivisor));
    scaling.down = down;
    return scaling;
}

// Needs no record. The first switch sets the scale and leaves out the line-qualification pages
// that LqAxes scales later; the second sets readout form, unit and no-value marker. Each labelled
// range must match its span, as -150 to -23 matches 127.
void SetPageLook(ToneGraphData& d, TonePage page) {
    switch (page) {
    case P::LqBits:
    case P::VdslBits:
    case P::GfastBits:
        SetBarScale(d, 0, 15, 3, 674);
        break;
    case P::VdslSnr:
    case P::GfastSnr:
        SetBarScale(d, 0, 95, 2, 675);
        d.zoomUnit = u"dB";
        break;
    case P::VdslNoise:
    case P::VdslQln:
    case P::GfastQln: {
        int kinds[2] = {4, 2};
        if (page == P::VdslNoise)
            SetLineScale(d, 100, -150, -50, kinds, 7277);
        else
            SetLineScale(d, 127, -150, -23, kinds, 893);
        d.copyYAxis = true;
        d.yAxis = tagScopeAxis{0, 0, 0, 0, 12};
        d.gapLines = true;
        break;
    }
    case P::VdslHlog:
    case P::GfastHlog: {
        int kinds[2] = {3, 1};
        SetLineScale(d, 105, -99, 6, kinds, 7736);
        d.copyYAxis = true;
        d.yAxis = tagScopeAxis{0, 0, 0, 0, 13};
        d.gapLines = true;
        break;
    }
    default:
        break;
    }
    // The G.fast layouts have no spacing byte, so DecodeToneRecord does not replace this value.
    if (page == P::GfastBits || page == P::GfastSnr || page == P::GfastQln || page == P::GfastHlog)
        d.kHzPerTone = 51.75f;
    switch (page) {
    case P::LqBits:
        d.readout = ToneReadoutForm::Bits;
        break;
    case P::VdslBits:
    case P::GfastBits:
        d.readout = ToneReadoutForm::BitsTriple;
        break;
    case P::VdslSnr:
    case P::GfastSnr:
        d.readout = ToneReadoutForm::SnrTriple;
        d.unit = u"dB";
        // This must be the same marker ToneValueText tests for in the triple form, since it also
        // stands in for a tone past the end of the curve.
        d.noValue = kVdslNoValue;
        break;
    case P::VdslNoise:
        d.readout = ToneReadoutForm::SnrTriple;
        d.unit = u"dBm/Hz";
        d.noValue = kVdslNoValue;
        break;
    case P::LqQln:
        d.unit = u"dBm/Hz";
        break;
    case P::VdslQln:
    case P::GfastQln:
        d.unit = u"dBm/Hz";
        d.noValue = kVdslNoValue;
        break;
    case P::VdslHlog:
    case P::GfastHlog:
        d.unit = u"dB";
        d.noValue = kHlogNoValue;
        break;
    default:
        d.unit = u"dB";
        break;
    }
}

std::vector<float>& ShownOf(ToneGraphData& d, int kind) {
    return kind == 0 ? d.current : kind == 1 ? d.maximum : d.minimum;
}

} // namespace

// Types are matched exactly. PageLayout adds the big-endian flag to the type before asking, so a
// record still in tester byte order finds no row and is not decoded. The pointer leads into the
// static table and stays valid.
const ToneRecordLayout* FindToneLayout(WORD type) {
    for (const ToneRecordLayout& l : kToneRecordLayouts)
        if (l.type == type) return &l;
    return nullptr;
}

// The result is at least 1, so callers can divide a tone number by it.
UINT RecordToneGroup(const ToneRecordLayout& l, const CMpRecordReader& r) {
    if (l.groupAt < 0) return 1;
    const UINT g = r.Has(size_t(l.groupAt), 1) ? r.GetByte(size_t(l.groupAt)) : 1;
    return g == 0 ? 1 : g;
}

UINT RecordToneCount(const ToneRecordLayout& l, const CMpRecordReader& r) {
    // A count field beyond the record's end reads as 0 and is then treated like a stated 0.
    UINT count = r.Has(size_t(l.toneCountAt), 2) ? r.GetWord(size_t(l.toneCountAt)) : 0;
    // The table's area size has to agree with its offsets: type 436 has its current area at 11 and
    // its minimum at 1035, which is 1024 bytes or 2048 four-bit values.
    const UINT values = l.areaTones != 0 ? l.areaTones : kToneAreaValues;
    if (count == 0 && !IsLineQualification(l.page)) count = values;
    return ClampToneCount(r, l.encoding, size_t(l.currentAt), count, RecordToneGroup(l, r), values);
}

bool IsTonePageType(TonePage page, WORD type) {
    const ToneRecordLayout* l = FindToneLayout(type);
    return l && l->page == page;
}

tagScopeAxis ReadScopeAxis(const CMpRecordReader& r, size_t at) {
    // All or nothing: a block cut short gives the empty axis, not a partly filled one.
    if (!r.Has(at, sizeof(tagScopeAxis))) return kGraphEmptyAxis;
    return tagScopeAxis{LONG(r.GetDword(at)), LONG(r.GetDword(at + 4)), r.GetWord(at + 8), r.GetWord(at + 10),
                        r.GetByte(at + 12)};
}

ToneGraphData DecodeToneRecord(TonePage page, const CMpRecordReader& r, WORD storedType) {
    ToneGraphData d;
    // Comes before the checks so that the early return below still hands back the page's caption,
    // unit and readout form.
    SetPageLook(d, page);
    const ToneRecordLayout* l = FindToneLayout(storedType);
    if (!r.IsValid() || !l || l->page != page) return d;

    const bool lq = IsLineQualification(page);
    const UINT group = RecordToneGroup(*l, r);
    d.tones = RecordToneCount(*l, r);
    // Only the row's own code selects the wide spacing; another code, or a missing byte, leaves
    // the spacing as SetPageLook left it, normally 4.3125 kHz.
    if (l->spacingAt >= 0 && r.Has(size_t(l->spacingAt), 1) &&
        r.GetByte(size_t(l->spacingAt)) == l->spacingCode)
        d.kHzPerTone = 8.625f;
    ToneScaling scaling;
    // LqBits keeps its fixed scale of 0 to 15 and an unscaled source.
    if (lq && page != P::LqBits) scaling = LqAxes(d, r, page);

    // VdslQln and the line-qualification pages are not listed and keep their bands in record
    // order.
    const bool sorted = page == P::VdslBits || page == P::VdslSnr || page == P::VdslHlog ||
                        page == P::GfastBits || page == P::GfastSnr || page == P::GfastQln ||
                        page == P::GfastHlog || page == P::VdslNoise;
    ReadBands(*l, r, sorted, d.bands);
    const UINT defaultAttr = lq ? 0u : UINT(kGraphAttrNoData);
    const int missingAttr = lq ? -1 : int(kGraphAttrNoData);

    struct Pass {
        int at;
        BYTE series;
        int kind; // 0 current, 1 maximum, 2 minimum
        int fixed;
    };
    std::vector<Pass> passes;
    // Bit 0 of the mask stands for the minimum curve and bit 1 for the maximum; the current curve
    // is built whatever the mask says. With both bits set, d.curves holds maximum, current,
    // minimum in that order, as series 0, 1 and 2.
    if (l->maskAt >= 0) {
        d.mask = r.GetByte(size_t(l->maskAt));
        d.seriesCount = 1 + (d.mask & 1) + ((d.mask >> 1) & 1) + ((d.mask >> 2) & 1);
        d.series2Line = true;
        if (d.mask & 2) passes.push_back({l->maximumAt, 0, 1, 11});
        passes.push_back({l->currentAt, 1, 0, -1});
        if (d.mask & 1) passes.push_back({l->minimumAt, 2, 2, 8});
    } else {
        passes.push_back({l->currentAt, l->currentSeries, 0, -1});
    }
    for (const Pass& p : passes) {
        // Each curve gets a new walk over the same bands, so one curve's progress does not carry
        // over to the next.
        ToneAttributeWalk walk(d.bands, defaultAttr);
        const ToneCurveSource source{l->encoding, size_t(p.at), d.tones, group, scaling};
        ToneCurve curve = BuildToneCurve(r, source, p.series, &walk, p.fixed, missingAttr);
        // The values are copied out before the curve is moved into the list; the other way round
        // would read a moved-from object.
        ShownOf(d, p.kind) = curve.shown;
        d.curves.push_back(std::move(curve));
    }
    d.filled = true;
    return d;
}

CString ToneNumberText(UINT n) {
    CString s;
    s.Format(u"%d", int(n));
    return s;
}

// Tone 0 lies at 0 kHz and tone 10 at a spacing of 4.3125 reads "43.1250".
CString ToneFrequencyText(UINT n, float kHzPerTone) {
    CString s;
    s.Format(u"%.4f", double(float(n) * kHzPerTone));
    return s;
}

namespace {

// Makes a tone past the end, or a curve that was not built, read as the given substitute, so the
// readouts accept any n.
float ValueAt(const std::vector<float>& values, UINT n, float none) {
    return n < values.size() ? values[n] : none;
}

} // namespace

CString ToneValueText(const ToneGraphData& d, UINT n) {
    CString s, part;
    // On an empty graph this is the page's no-value marker, which the triple and single value
    // forms show as dashes. The two bits forms look the current value up again with 0 as
    // substitute.
    const float cur = ValueAt(d.current, n, d.noValue);
    switch (d.readout) {
    case ToneReadoutForm::Bits:
        s.Format(u"%d", int(ValueAt(d.current, n, 0)));
        break;
    case ToneReadoutForm::BitsTriple: {
        // A curve the mask leaves out, or a value the record does not hold,
        // reads as dashes.
        const float minimum = (d.mask & 1) ? ValueAt(d.minimum, n, kVdslNoValue) : kVdslNoValue;
        const float maximum = (d.mask & 2) ? ValueAt(d.maximum, n, kVdslNoValue) : kVdslNoValue;
        if (minimum != kVdslNoValue)
            s.Format(u" %d  /", int(minimum));
        else
            s = u" --- /";
        // Unlike its neighbours, a current bit count the record lacks reads as 0 and not as
        // dashes.
        part.Format(u"  %d  /", int(ValueAt(d.current, n, 0)));
        s += part;
        if (maximum != kVdslNoValue) {
            part.Format(u"  %d", int(maximum));
            s += part;
        } else {
            s += u" ---";
        }
        break;
    }
    case ToneReadoutForm::SnrTriple: {
        // The minimum and maximum read only beside a current value, and
        // only where the record holds one for the tone.
        const bool none = cur == kVdslNoValue;
        const float minimum = (d.mask & 1) && !none ? ValueAt(d.minimum, n, kVdslNoValue) : kVdslNoValue;
        const float maximum = (d.mask & 2) && !none ? ValueAt(d.maximum, n, kVdslNoValue) : kVdslNoValue;
        if (minimum != kVdslNoValue)
            s.Format(u"%.1f /", double(minimum));
        else
            s = u" --- /";
        if (none) {
            s += u" --- /";
        } else {
            part.Format(u" %.1f /", double(cur));
            s += part;
        }
        if (maximum != kVdslNoValue) {
            // The unit goes in as a plain character pointer because a format's variable arguments
            // carry no type to convert from.
            part.Format(u" %.1f %s", double(maximum), d.unit.GetString());
            s += part;
        } else {
            s += u" --- " + d.unit;
        }
        break;
    }
    case ToneReadoutForm::Value:
        if (cur == d.noValue)
            s = u"--- " + d.unit;
        else
            s.Format(u"%.1f %s", double(cur), d.unit.GetString());
        break;
    }
    return s;
}

// Swapping is its own inverse, so a body must pass through here exactly once, before it is
// decoded.
void SwapRecord101(CMpByteSwapper& body) {
    body.Word(0);
    // All ten entries are swapped whatever the band count says. They lie 3 bytes apart, from 2051
    // to 2078, and end just before the count byte at 2081; the third byte of each is a single-byte
    // attribute and needs no swap.
    for (size_t i = 0; i < kMaxBandEntries; ++i)
        body.Word(2051 + 3 * i);
}
