/*
 * Decodes a type-147 record in one pass over its tones, building cell texts, graph points and
 * three running sums together. The points stay parallel to the tones because a tone without a
 * value still adds a marker.
 */
#include "hlog_data.h"

#include "pertone_data.h"
#include "tonegrid_data.h"

#include <algorithm>

namespace {

constexpr int kPairs = 4;

// A count of 0 gives dashes and avoids the division by zero.
CString Average(double sum, int count) {
    if (count == 0) return u"---";
    CString text;
    text.Format(u"%.2f dB", sum / count);
    return text;
}

} // namespace

AdslHlogContents BuildAdslHlog(IsdnBytes body, WORD typeWord) {
    AdslHlogContents out;
    const AdslToneLayout* layout = typeWord == 147 ? FindAdslToneLayout(typeWord) : nullptr;
    if (layout && body.Has(1)) out.tones = AdslRecordToneCount(body);
    const bool valid = layout && body.Byte(0) > 0;
    if (!valid) {
        out.grid = AdslToneGrid(out.tones, kPairs, u"dB", nullptr);
        return out;
    }
    // The index counts from 0 and the label from 1: 32 gives "33 - 256". A negative read is taken
    // as 0, which leaves no upstream tones.
    const int firstDs = std::max(body.Byte(3), 0);
    out.dsLabel.Format(u"HLOG avg. value Downstream Tone  %d - 256:", firstDs + 1);
    double sums[3] = {0, 0, 0};
    int counts[3] = {0, 0, 0};
    std::vector<CString> texts(size_t(out.tones));
    UINT attribute = 0;
    for (int i = 0; i < out.tones; ++i) {
        if (i == firstDs) attribute = 1;
        const long raw = AdslRawTone(body, *layout, size_t(i));
        // No raw value leaves the cell blank; one that decodes to nothing shows dashes.
        if (raw < 0) {
            out.points.push_back({kAdslNoPoint, 4});
            continue;
        }
        const AdslToneValue v = DecodeAdslTone(AdslToneEncoding::Hlog, unsigned(raw));
        if (!v.present) {
            texts[size_t(i)] = u"---";
            out.points.push_back({kAdslNoPoint, 4});
            continue;
        }
        texts[size_t(i)].Format(u"%.1f", v.value);
        // 105 - raw / 10 with the fraction dropped toward zero, kept on the
        // plot's 0 to 105.
        const int point = std::clamp(105 - SHORT(WORD(raw)) / 10, 0, 105);
        out.points.push_back({UINT(point), attribute});
        // With firstDs 32, tones 0 to 31 go upstream, 32 to 255 into the first downstream average
        // and 256 up into the second.
        const int sum = i < firstDs ? 0 : i < 256 ? 1 : 2;
        sums[sum] += v.value;
        ++counts[sum];
    }
    out.grid = AdslToneGrid(out.tones, kPairs, u"dB", [&](size_t i) { return texts[i]; });
    out.avgUs = Average(sums[0], counts[0]);
    out.avgDs1 = Average(sums[1], counts[1]);
    out.avgDs2 = Average(sums[2], counts[2]);
    return out;
}
