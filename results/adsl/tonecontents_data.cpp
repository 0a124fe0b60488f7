/*
 * Turns one per-tone record into what a page shows: grid texts, graph points, a label and
 * averages. The kind picks the texts and formats, the type word picks the byte layout, and a
 * single pass over the tones decodes each raw value and feeds the text, the point and the running
 * sums together. The grid is built after that pass, since it takes its cell texts from the
 * collected list. A record that does not fit the kind yields only tone numbers.
 */
#include "tonecontents_data.h"

#include "pertone_data.h"
#include "tonegrid_data.h"

#include <algorithm>

namespace {

// Four pairs make eight columns: 64 rows for 256 tones, 128 for 512.
constexpr int kLineColumnPairs = 4;

struct KindTraits {
    const char16_t* valueHead;
    const char16_t* valueFormat;
    const char16_t* noValueText;
    const char16_t* averageFormat; // null: no averages
    bool upstreamAverage;          // HLOG splits upstream tones off
};

// The traits are static, so the returned reference stays valid after the call.
const KindTraits& TraitsOf(AdslToneKind kind) {
    static const KindTraits kHlog{u"dB", u"%.1f", u"---", u"%.2f dB", true};
    static const KindTraits kQln{u"dBm/Hz", u"%.1f", u"---", u"%.2f dBm/Hz", false};
    static const KindTraits kSnr{u"dB", u"%.2f", u"-", nullptr, false};
    switch (kind) {
    case AdslToneKind::Hlog:
        return kHlog;
    case AdslToneKind::Qln:
        return kQln;
    default:
        return kSnr;
    }
}

// The whole type word is compared, so a flagged 147 (0x8093) matches nothing and is not decoded in
// the wrong byte order.
bool Reads(AdslToneKind kind, WORD typeWord) {
    switch (kind) {
    case AdslToneKind::Hlog:
        return typeWord == 147;
    case AdslToneKind::Qln:
        return typeWord == 110 || typeWord == 150;
    default:
        return typeWord == 91 || typeWord == 121;
    }
}

CString Average(const KindTraits& traits, double sum, int count) {
    // Guards the division when no tone of the range had a value.
    if (count == 0) return u"---";
    CString text;
    text.Format(traits.averageFormat, sum / count);
    return text;
}

// The graph point of a raw value with a value: HLOG 105 - raw / 10, QLN
// (255 - raw) / 2, SNR the dB with the fraction dropped (the bar graph
// clamps it to its top).
UINT Point(AdslToneKind kind, long raw, double value) {
    switch (kind) {
    case AdslToneKind::Hlog:
        // The raw word is signed: 350 gives 105 - 35 = 70, while 0xFFCE is -50 and gives 110,
        // clamped to 105.
        return UINT(std::clamp(105 - SHORT(WORD(raw)) / 10, 0, 105));
    case AdslToneKind::Qln:
        // Integer division drops the half: raw 100 gives 77.
        return UINT((255 - raw) / 2);
    default:
        return UINT(value);
    }
}

} // namespace

AdslToneContents BuildAdslToneContents(IsdnBytes body, WORD typeWord, AdslToneKind kind) {
    AdslToneContents out;
    const KindTraits& traits = TraitsOf(kind);
    const AdslToneLayout* layout = Reads(kind, typeWord) ? FindAdslToneLayout(typeWord) : nullptr;
    if (layout && body.Has(1)) out.tones = AdslRecordToneCount(body);
    // The tone count is taken before this exit, so even a record without values gets a grid of its
    // own size.
    if (!layout || body.Byte(0) <= 0) {
        out.grid = AdslToneGrid(out.tones, kLineColumnPairs, traits.valueHead, nullptr);
        return out;
    }
    // Tones below the first downstream tone are upstream tones; type 110
    // has none.
    const int firstDs = layout->firstDsTone < 0 ? 0 : std::max(body.Byte(size_t(layout->firstDsTone)), 0);
    if (kind == AdslToneKind::Hlog)
        out.dsLabel.Format(u"HLOG avg. value Downstream Tone  %d - 256:", firstDs + 1);
    // The slots are upstream, downstream below index 256, and index 256 upwards.
    double sums[3] = {0, 0, 0};
    int counts[3] = {0, 0, 0};
    std::vector<CString> texts(size_t(out.tones));
    UINT attribute = 0;
    for (int i = 0; i < out.tones; ++i) {
        // The attribute changes once and stays: with firstDs 32, indexes 0 to 31 get 0 and the
        // rest 1.
        if (i == firstDs) attribute = 1;
        const long raw = AdslRawTone(body, *layout, size_t(i));
        const AdslToneValue v = raw < 0 ? AdslToneValue{} : DecodeAdslTone(layout->encoding, unsigned(raw));
        if (!v.present) {
            // A negative raw value leaves the cell empty; a raw value that decodes to nothing gets
            // the kind's placeholder.
            if (raw >= 0) texts[size_t(i)] = traits.noValueText;
            // The bar graph has no gap: a tone without a value stands at 0.
            out.points.push_back({kind == AdslToneKind::Snr ? 0 : kAdslNoPoint, 4});
            continue;
        }
        texts[size_t(i)].Format(traits.valueFormat, v.value);
        out.points.push_back({Point(kind, raw, v.value), attribute});
        const int sum = traits.upstreamAverage && i < firstDs ? 0 : i < 256 ? 1 : 2;
        sums[sum] += v.value;
        ++counts[sum];
    }
    out.grid =
        AdslToneGrid(out.tones, kLineColumnPairs, traits.valueHead, [&](size_t i) { return texts[i]; });
    // Without an average format the three texts stay empty, and Average is never given a null
    // format.
    if (!traits.averageFormat) return out;
    if (traits.upstreamAverage) out.avgUs = Average(traits, sums[0], counts[0]);
    out.avgDs1 = Average(traits, sums[1], counts[1]);
    out.avgDs2 = Average(traits, sums[2], counts[2]);
    return out;
}
