/*
 * Turns packed per-tone records into graph curves and numbers into display text. BuildToneCurve
 * decodes one value per tone group through DecodeToneValue and pairs its plotted height with an
 * attribute, which a ToneAttributeWalk can supply from a ToneBandList. A decoded value carries two
 * numbers, a non-negative height or no-value mark for plotting and the real value for reading.
 * ClampToneCount tells how many tones a record can serve. The walk only moves forward, so bands
 * must ascend and each curve needs a fresh walk.
 */
#include "tonecurves.h"

#include "graph_scaling.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string>

// Adds the pair at the end without sorting, so the caller has to append tones in ascending order
// for the walk to find them.
void ToneBandList::Append(UINT tone, UINT attribute) {
    m_items.push_back({tone, attribute});
}

// Inserts a pair at its place in an ascending list: 20 put into 10, 30 gives 10, 20, 30. A tone
// equal to the first one is not added.
void ToneBandList::InsertTonePair(UINT tone, UINT attribute) {
    if (m_items.empty()) {
        m_items.push_back({tone, attribute});
        return;
    }
    if (tone < m_items.front().tone) {
        m_items.insert(m_items.begin(), {tone, attribute});
        return;
    }
    // Searches from the back for the last pair below the new tone. The loop ends at index 1
    // because the unsigned index would wrap below 0, and the first pair is handled after it.
    for (size_t i = m_items.size() - 1; i >= 1; --i) {
        if (m_items[i].tone < tone) {
            m_items.insert(m_items.begin() + long(i) + 1, {tone, attribute});
            return;
        }
    }
    // Only the first pair is left: the new tone goes after it when above it.
    if (m_items.front().tone < tone) m_items.insert(m_items.begin() + 1, {tone, attribute});
}

// Tones before the first band get the default attribute, but an empty list gives 0 for every tone,
// whatever the default.
ToneAttributeWalk::ToneAttributeWalk(const ToneBandList& bands, UINT defaultAttr)
    : m_bands(bands.Items()), m_attribute(bands.IsEmpty() ? 0 : defaultAttr) {}

// Returns the attribute in force at this tone. Bands are matched by equality, so call it for every
// tone in ascending order: skipping a band's start would leave the walk waiting at that band. With
// bands at 0 and 32, tones 0 to 31 get the first attribute and 32 onwards the second.
UINT ToneAttributeWalk::Next(UINT tone) {
    if (m_next < m_bands.size() && m_bands[m_next].tone == tone) {
        m_attribute = m_bands[m_next].attribute;
        ++m_next;
    }
    return m_attribute;
}

namespace {

// Negative heights become 0 here, since converting them to UINT would turn them into huge
// coordinates.
UINT PlotTrunc(float value) {
    const int v = TruncCoord(value);
    return v < 0 ? 0u : UINT(v);
}

} // namespace

// The number stored as the shown value of a missing tone. It differs by encoding family, so it
// must be taken from the same encoding as the curve.
float ToneNoValue(ToneEncoding encoding) {
    switch (encoding) {
    case ToneEncoding::Hlog16:
        return kHlogNoValue;
    case ToneEncoding::LqSnr:
    case ToneEncoding::LqLine:
        return kLqNoValue;
    default:
        return kVdslNoValue;
    }
}

// Decodes the value with index k in the area, which is a group's index and not a tone number when
// groups are larger than one. The no-value marks are compared on the raw bits before any scaling.
ToneValue DecodeToneValue(const CMpRecordReader& record, ToneEncoding encoding, size_t area, UINT k,
                          const ToneScaling& scaling) {
    if (!ToneValueHeld(record, encoding, area, k)) return {kGraphNoValue, ToneNoValue(encoding), true};
    const UINT raw = RawToneValue(record, encoding, area, k);
    const float divisor = scaling.divisor == 0.0f ? 1.0f : scaling.divisor;
    switch (encoding) {
    case ToneEncoding::Bits4:
        return {raw, float(raw), false};
    case ToneEncoding::Snr16: {
        if (raw == 0xFFFF) return {kGraphNoValue, kVdslNoValue, true};
        const float v = float(raw) / 100.0f;
        return {PlotTrunc(v), v, false};
    }
    case ToneEncoding::Snr8: {
        if (raw == 0xFF) return {kGraphNoValue, kVdslNoValue, true};
        // The scale is half a dB per step from -32, cut at 0: raw 100 gives 18, and raw values up
        // to 64 give 0.
        const float v = std::max(float(raw) * 0.5f - 32.0f, 0.0f);
        return {PlotTrunc(v), v, false};
    }
    case ToneEncoding::Qln8:
    case ToneEncoding::Noise8:
        if (raw == 0xFF) return {kGraphNoValue, kVdslNoValue, true};
        // The plotted height counts up from the bottom in whole dB while the shown value stays
        // exact: raw 10 is plotted at 245 / 2 = 122 and shown as -28.0.
        return {(255 - raw) / 2, -23.0f - float(raw) * 0.5f, false};
    case ToneEncoding::Hlog16: {
        if (raw == 1023) return {kGraphNoValue, kHlogNoValue, true};
        // Attenuations beyond the axis sit on its bottom line.
        const int plotted = 105 - int(raw / 10);
        // Raw 60 is shown as 0.0 and plotted at 99. Raw 1060 would be plotted at -1 and is held at
        // 0, while its shown value stays -100.
        return {plotted < 0 ? 0u : UINT(plotted), 6.0f - float(raw) / 10.0f, false};
    }
    case ToneEncoding::LqSnr: {
        // 65535 is no value as in the tone table.
        if (raw == 0x8004 || raw == 0xFFFF) return {0, kLqNoValue, true};
        const float v = float(SHORT(raw)) / divisor;
        // The height is the value itself, not its distance from the bottom. The bottom only
        // decides which values drop to 0.
        return {v < scaling.bottom ? 0u : PlotTrunc(v), v, false};
    }
    case ToneEncoding::LqLine: {
        if (raw == 0x8004) return {kGraphNoValue, kLqNoValue, true};
        const float v = float(SHORT(raw)) / divisor;
        // The height is the distance from the axis bottom, and an axis running down swaps the
        // sign: with bottom -20, a value of -50 lies 30 above it.
        const float above = scaling.down ? scaling.bottom - v : v - scaling.bottom;
        return {above < 0.0f ? 0u : PlotTrunc(above), v, false};
    }
    }
    return {0, 0.0f, false};
}

// Limits the requested count to the tones whose values lie completely in the record and the area.
// Counting in half bytes covers the 4-bit values too: 7 bytes of 16-bit values are 14 half bytes,
// 14 / 4 = 3 values, and groups of 2 make that 6 tones. An area at or past the body's end gives 0.
UINT ClampToneCount(const CMpRecordReader& record, ToneEncoding encoding, size_t area, UINT count, UINT group,
                    UINT areaValues) {
    const UINT g = group == 0 ? 1 : group;
    const size_t body = record.GetBodySize();
    const size_t halfBytes = body > area ? (body - area) * 2 : 0;
    const size_t groups = std::min<size_t>(halfBytes / ToneValueHalfBytes(encoding), areaValues);
    const size_t tones = groups * g;
    return tones < count ? UINT(tones) : count;
}

// Builds one point and one shown value per tone, so both lists share their index. Negative
// attribute arguments mean "not set". A missing value's attribute wins over the fixed one, which
// wins over the walk's.
ToneCurve BuildToneCurve(const CMpRecordReader& record, const ToneCurveSource& source, BYTE series,
                         ToneAttributeWalk* walk, int fixedAttribute, int missingAttribute) {
    ToneCurve curve;
    curve.series = series;
    const UINT g = source.group == 0 ? 1 : source.group;
    // The caller counts the tones the area serves; no area serves more.
    const UINT tones = UINT(std::min<size_t>(source.tones, size_t(kToneAreaValues) * g));
    curve.points.reserve(tones);
    curve.shown.reserve(tones);
    ToneValue value{};
    for (UINT t = 0; t < tones; ++t) {
        // Only the first tone of a group decodes, and the others reuse its value: with groups of
        // 2, tones 6 and 7 both show value 3.
        if (t % g == 0) value = DecodeToneValue(record, source.encoding, source.area, t / g, source.scaling);
        // The walk advances even when its result is overridden below, because it must see each
        // tone to stay in step.
        UINT attribute = walk ? walk->Next(t) : 0;
        if (fixedAttribute >= 0) attribute = UINT(fixedAttribute);
        if (value.missing && missingAttribute >= 0) attribute = UINT(missingAttribute);
        curve.points.push_back({value.plotted, attribute});
        curve.shown.push_back(value.shown);
    }
    return curve;
}

CString WithDecimalComma(CString text) {
    text.Replace(u'.', u',');
    return text;
}

namespace {

// Keeps n digits of the digit text, rounding half up on the text.
void RoundDigits(std::string& digits, int& pointAt, int n) {
    // The cut lies before the first digit's left neighbour, so nothing can round up and the value
    // becomes zero.
    if (n < 0) {
        digits.clear();
        return;
    }
    // Looks at the first dropped digit before the resize removes it. The resize also pads short
    // texts with zeros.
    const bool up = size_t(n) < digits.size() && digits[size_t(n)] >= '5';
    digits.resize(size_t(n), '0');
    if (!up) return;
    int k = n - 1;
    while (k >= 0 && digits[size_t(k)] == '9')
        digits[size_t(k--)] = '0';
    if (k >= 0) {
        ++digits[size_t(k)];
    } else {
        // All kept digits were nines: 9.95 cut to two digits becomes "00", then "10" with the
        // point moved one place right, which reads 10.
        digits.insert(digits.begin(), '1');
        digits.pop_back();
        ++pointAt;
        // With no digits kept, the carry itself is the only digit: 0.6 without decimals becomes 1.
        if (n == 0) digits = "1";
    }
}

} // namespace

// Writes a number with a fixed count of decimals. Most values take the short integer path, and
// those near a rounding tie go through the digit text.
CString FixedText(double value, int decimals, bool decimalComma) {
    if (!std::isfinite(value)) {
        CString s;
        s.Format(decimals == 1 ? u"%.1f" : decimals == 2 ? u"%.2f" : u"%.3f", value);
        return decimalComma ? WithDecimalComma(s) : s;
    }
    // The library's Format: 17 significant digits rounded half up from the
    // exact value, then rounded half up to the decimals asked for.
    const double magnitude = std::fabs(value);
    // Unless the value lies within a hair of half a last digit, both
    // roundings give what rounding the value once gives: that is done on
    // integers (the CSV sections write hundreds of thousands of values).
    // Below 1e6 the scaled value's error stays below 2e-7 of a last digit,
    // the 17-digit rounding's below 1e-8.
    static constexpr double kScale[] = {1, 10, 100, 1000};
    if (decimals >= 0 && decimals <= 3 && magnitude < 1e6) {
        const double scaled = magnitude * kScale[decimals];
        const double whole = std::floor(scaled);
        const double fraction = scaled - whole;
        if (std::fabs(fraction - 0.5) > 1e-6) {
            // The fraction test also absorbs a product that falls just short: if 25.51 * 100 comes
            // out slightly under 2551, its fraction is close to 1 and it still rounds to 2551.
            uint64_t units = uint64_t(whole) + (fraction > 0.5 ? 1 : 0);
            char16_t text[32];
            char16_t* const end = text + std::size(text);
            // The text is filled from its end backwards: decimals, separator, whole digits, sign.
            // The do loop runs at least once, so 0.5 keeps its leading zero.
            char16_t* p = end;
            for (int i = 0; i < decimals; ++i, units /= 10)
                *--p = char16_t(u'0' + units % 10);
            if (decimals > 0) *--p = decimalComma ? u',' : u'.';
            do {
                *--p = char16_t(u'0' + units % 10);
                units /= 10;
            } while (units);
            if (std::signbit(value)) *--p = u'-';
            return CString(p, int(end - p));
        }
    }
    char buf[900];
    // Precision 17 in scientific form gives 18 significant digits, one more than the first
    // rounding keeps.
    auto r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 17);
    std::string text(buf, r.ptr);
    size_t e = text.find('e');
    std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
    int pointAt = std::atoi(text.c_str() + e + 1) + 1;
    // An 18th digit of 5 may itself come from rounding up, as in 4997. The long expansion is cut
    // rather than rounded after 18 digits, so the half-up decision uses the true digit.
    if (digits.size() == 18 && digits[17] == '5') {
        r = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, 800);
        text.assign(buf, r.ptr);
        digits = text.substr(0, 1) + text.substr(2, 17);
    }
    if (magnitude == 0) pointAt = 1;
    RoundDigits(digits, pointAt, 17);
    // This must follow the first rounding, since a carry there moves pointAt and with it the
    // number of digits to keep.
    RoundDigits(digits, pointAt, pointAt + decimals);
    // Positions outside the digits read as 0. This supplies the zeros after the point of small
    // values: with pointAt -1 and digits "1", two decimals give 0.01.
    auto at = [&](int k) { return k >= 0 && k < int(digits.size()) ? char16_t(digits[size_t(k)]) : u'0'; };
    CString out;
    if (std::signbit(value)) out += u'-';
    if (pointAt <= 0)
        out += u'0';
    else
        for (int k = 0; k < pointAt; ++k)
            out += at(k);
    if (decimals > 0) out += decimalComma ? u',' : u'.';
    for (int i = 0; i < decimals; ++i)
        out += at(pointAt + i);
    return out;
}
