// Per-tone curves apart from any window: the band list that colours them,
// the value encodings of the per-tone records and the curve builder that
// turns a value area into one point and one shown value per tone.
//
// Every curve covers exactly tones 0 to N - 1: with a group size g the
// record holds ceil(N / g) values, value k serves tones k x g to
// k x g + g - 1, and the last group is cut at N.
#pragma once

#include "graph_types.h"
#include "mprecord.h"

#include <vector>

#pragma GCC visibility push(default)

// Values (tones, or groups of tones) a value area of a per-tone record
// holds: a record of g tones a value holds 4096 x g tones.
inline constexpr UINT kToneAreaValues = 4096;
// Band entries a per-tone record reserves.
inline constexpr UINT kMaxBandEntries = 10;
// Shown values that stand for "no value".
inline constexpr float kLqNoValue = 32772.0f;
inline constexpr float kVdslNoValue = -1.0f;
inline constexpr float kHlogNoValue = -999.0f;

struct ToneBand {
    UINT tone;
    UINT attribute;
};

// The tones from which a graph attribute holds.
class ToneBandList {
public:
    // Appends in record order.
    void Append(UINT tone, UINT attribute);
    // Keeps the list sorted by tone: in front when below the first tone,
    // else after the last pair whose tone is below the new one; a tone equal
    // to the smallest in the list (no pair below it) is not inserted.
    void InsertTonePair(UINT tone, UINT attribute);
    const std::vector<ToneBand>& Items() const { return m_items; }
    bool IsEmpty() const { return m_items.empty(); }

private:
    std::vector<ToneBand> m_items;
};

// The attribute walk over ascending tones: a pair applies when the running
// tone equals its tone, then the walk waits for the next pair; a pair whose
// tone has been passed is never applied, nor any after it. Before the first
// pair the attribute is defaultAttr, or 0 when the list is empty.
class ToneAttributeWalk {
public:
    ToneAttributeWalk(const ToneBandList& bands, UINT defaultAttr);
    // The attribute of tone t; call for t = 0, 1, 2 ... in turn.
    UINT Next(UINT tone);

private:
    const std::vector<ToneBand>& m_bands;
    size_t m_next = 0;
    UINT m_attribute;
};

// How a record codes one value.
enum class ToneEncoding : BYTE {
    Bits4,  // 4 bits, even value in the low nibble
    Snr16,  // u16, 0.01 dB; 65535 none
    Snr8,   // u8, value / 2 - 32 dB (negative shown as 0); 255 none
    Qln8,   // u8, -23 - value / 2 dBm/Hz; 255 none
    Noise8, // as Qln8; two decimals in the tone table
    Hlog16, // u16, 6 - value / 10 dB; 1023 none
    LqSnr,  // s16 / divisor; 0x8004 and 65535 shown as no value but plotted at the bottom
    LqLine, // s16 / divisor, plotted above the y minimum; 0x8004 a gap
};

// Bytes per value, times two for the 4-bit values (half a byte each).
inline size_t ToneValueHalfBytes(ToneEncoding encoding) {
    switch (encoding) {
    case ToneEncoding::Bits4:
        return 1;
    case ToneEncoding::Snr8:
    case ToneEncoding::Qln8:
    case ToneEncoding::Noise8:
        return 2;
    default:
        return 4;
    }
}

// The scaling of the signed line-qualification values.
struct ToneScaling {
    float divisor = 100.0f; // value = raw / divisor
    float bottom = 0.0f;    // LqSnr: values below it plot at 0; LqLine: plotted = value - bottom
    // LqLine on an axis that runs down (its maximum below its minimum):
    // plotted = bottom - value, values above the bottom at 0.
    bool down = false;
};

struct ToneValue {
    UINT plotted; // kGraphNoValue for a gap
    float shown;  // the readout's value, or the encoding's no-value mark
    bool missing; // the record says "no value"
};

// Whether the record's bytes hold value k of an area.
inline bool ToneValueHeld(const CMpRecordReader& record, ToneEncoding encoding, size_t area, UINT k) {
    const size_t size = record.GetBody() ? record.GetBodySize() : 0;
    if (area >= size) return false;
    const size_t halfBytes = (size - area) * 2;
    return size_t(k) < halfBytes / ToneValueHalfBytes(encoding);
}

// The shown value of a value the record does not hold, or marks as absent.
float ToneNoValue(ToneEncoding encoding);

// Value k of an area; one the record's bytes do not hold has no value
// (plotted as a gap, shown as the encoding's no-value mark).
ToneValue DecodeToneValue(const CMpRecordReader& record, ToneEncoding encoding, size_t area, UINT k,
                          const ToneScaling& scaling = {});
// The raw value k of an area as the record holds it (0 outside the record).
inline UINT RawToneValue(const CMpRecordReader& record, ToneEncoding encoding, size_t area, UINT k) {
    // Read straight from the body, each value checked once against its end:
    // the tone table and the curves read thousands of these.
    const BYTE* body = record.GetBody();
    const size_t size = body ? record.GetBodySize() : 0;
    switch (ToneValueHalfBytes(encoding)) {
    case 1: {
        const size_t at = area + k / 2;
        if (at >= size) return 0;
        return (k & 1) ? UINT(body[at] >> 4) : UINT(body[at] & 0x0F);
    }
    case 2: {
        const size_t at = area + k;
        return at < size ? body[at] : 0xFF;
    }
    default: {
        const size_t at = area + size_t(k) * 2;
        return at < size && size - at >= 2 ? MpGetWord(body + at) : 0xFFFF;
    }
    }
}

// The tone count an area of the record can serve: at most count and the
// tones of the groups it holds, at most areaValues of them and no more than
// the record holds from area on.
UINT ClampToneCount(const CMpRecordReader& record, ToneEncoding encoding, size_t area, UINT count, UINT group,
                    UINT areaValues = kToneAreaValues);

// One curve: a point for each tone and the value shown for it.
struct ToneCurve {
    BYTE series = 0;
    std::vector<tagGraphPoint> points;
    std::vector<float> shown;
};

struct ToneCurveSource {
    ToneEncoding encoding;
    size_t area;
    UINT tones;
    UINT group; // 0 counts as 1
    ToneScaling scaling;
};

// Builds the curve of a value area. fixedAttribute >= 0 colours every point
// with it; else the walk does. missingAttribute >= 0 replaces the attribute
// of points without value.
ToneCurve BuildToneCurve(const CMpRecordReader& record, const ToneCurveSource& source, BYTE series,
                         ToneAttributeWalk* walk, int fixedAttribute, int missingAttribute);

// Decimal comma: "." replaced by ",".
CString WithDecimalComma(CString text);
// "%.<decimals>f" of the value (the same digits), with a decimal comma when
// asked; fast enough for the long CSV sections.
CString FixedText(double value, int decimals, bool decimalComma);

#pragma GCC visibility pop
