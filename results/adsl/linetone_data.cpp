/*
 * Builds the page contents of HLOG and QLN records with one loop. The kind picks the accepted
 * types, the texts and the point formula, while the record's tone layout picks the decoding.
 * Texts, points and sums are filled in the same pass, one point per tone.
 */
#include "linetone_data.h"

#include "pertone_data.h"
#include "tonegrid_data.h"

#include <algorithm>

namespace {

constexpr int kPairs = 4;

struct KindSpec {
    const char16_t* valueHead;
    const char16_t* averageFormat;
    bool upstreamAverage; // HLOG splits upstream tones off
};

const KindSpec& Spec(AdslLineToneKind kind) {
    static const KindSpec kHlog{u"dB", u"%.2f dB", true};
    static const KindSpec kQln{u"dBm/Hz", u"%.2f dBm/Hz", false};
    return kind == AdslLineToneKind::Hlog ? kHlog : kQln;
}

// The whole type word is compared, so a word with a flag bit set matches neither kind.
bool Reads(AdslLineToneKind kind, WORD typeWord) {
    return kind == AdslLineToneKind::Hlog ? typeWord == 147 : (typeWord == 110 || typeWord == 150);
}

CString Average(const KindSpec& spec, double sum, int count) {
    if (count == 0) return u"---";
    CString text;
    text.Format(spec.averageFormat, sum / count);
    return text;
}

// The graph point of a raw value with a value: HLOG 105 - raw / 10, QLN
// (255 - raw) / 2, both with the fraction dropped and kept on the plot.
UINT Point(AdslLineToneKind kind, long raw) {
    // HLOG: a raw 235 gives 105 - 23 = 82, and a raw -50 gives 110, cut to 105. QLN: a raw 100
    // gives 155 / 2 = 77; raw values from 0 to 255 stay within 127 to 0 without a clamp.
    if (kind == AdslLineToneKind::Hlog) return UINT(std::clamp(105 - SHORT(WORD(raw)) / 10, 0, 105));
    return UINT((255 - raw) / 2);
}

} // namespace

AdslLineToneContents BuildAdslLineTones(IsdnBytes body, WORD typeWord, AdslLineToneKind kind) {
    AdslLineToneContents out;
    const KindSpec& spec = Spec(kind);
    const AdslToneLayout* layout = Reads(kind, typeWord) ? FindAdslToneLayout(typeWord) : nullptr;
    if (layout && body.Has(1)) out.tones = AdslRecordToneCount(body);
    if (!layout || body.Byte(0) <= 0) {
        out.grid = AdslToneGrid(out.tones, kPairs, spec.valueHead, nullptr);
        return out;
    }
    // Tones below the first downstream tone are upstream tones; type 110
    // has none.
    const int firstDs = layout->firstDsTone < 0 ? 0 : std::max(body.Byte(size_t(layout->firstDsTone)), 0);
    if (kind == AdslLineToneKind::Hlog)
        out.dsLabel.Format(u"HLOG avg. value Downstream Tone  %d - 256:", firstDs + 1);
    double sums[3] = {0, 0, 0};
    int counts[3] = {0, 0, 0};
    std::vector<CString> texts(size_t(out.tones));
    UINT attribute = 0;
    for (int i = 0; i < out.tones; ++i) {
        if (i == firstDs) attribute = 1;
        const long raw = AdslRawTone(body, *layout, size_t(i));
        const AdslToneValue v = raw < 0 ? AdslToneValue{} : DecodeAdslTone(layout->encoding, unsigned(raw));
        if (!v.present) {
            // Dashes are for a raw value that decodes to nothing. Where the body holds no raw
            // value the cell stays blank.
            if (raw >= 0) texts[size_t(i)] = u"---";
            out.points.push_back({kAdslNoPoint, 4});
            continue;
        }
        texts[size_t(i)].Format(u"%.1f", v.value);
        out.points.push_back({Point(kind, raw), attribute});
        // QLN never uses the first sum: its tones below firstDs count in the first downstream
        // average, though their graph attribute still differs.
        const int sum = spec.upstreamAverage && i < firstDs ? 0 : i < 256 ? 1 : 2;
        sums[sum] += v.value;
        ++counts[sum];
    }
    out.grid = AdslToneGrid(out.tones, kPairs, spec.valueHead, [&](size_t i) { return texts[i]; });
    // For QLN the upstream text stays empty, not dashes.
    if (spec.upstreamAverage) out.avgUs = Average(spec, sums[0], counts[0]);
    out.avgDs1 = Average(spec, sums[1], counts[1]);
    out.avgDs2 = Average(spec, sums[2], counts[2]);
    return out;
}
