/*
 * Turns the bits block of a record into grid cells, bar points and legends. FindSource locates the
 * block and the mode bytes, AdslBitsWithPlan derives the mode and chooses tone count and band
 * plan, and FillBits then writes the cells and points. FillBits reads tones, banded and plan from
 * the contents it fills, so these must be set before it runs.
 */
#include "bits_data.h"

#include "classiclayout.h"
#include "pertone_data.h"
#include "tonegrid_data.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kPairs = 8;

struct BitsSource {
    IsdnBytes bits;
    bool banded = false;
    int configured = 0, detected = 0, split = 0;
};

bool FindSource(IsdnBytes data, WORD type, BitsSource& out) {
    if (type == 115) {
        // The bits record names no configured mode: 6 stands for it.
        out = {data.Sub(4, 256), true, 6, data.Byte(2), data.Byte(3)};
        return true;
    }
    const AdslClassicLayout* layout = FindAdslClassicLayout(type);
    // Types 114 and 129 have a layout but no bits table, so they end here just like an unknown
    // type.
    if (!layout || layout->bitsOffset == 0) return false;
    out.bits = data.Sub(layout->bitsOffset, layout->bitsLength);
    out.banded = type != 23 && type != 25;
    out.configured = data.Byte(layout->headerOffset);
    // Byte 7 of the line block is the detected mode in the forms Short to Counters48. Types 23 and
    // 25 are not banded, so what is read here for them goes unused.
    out.detected = data.Byte(size_t(layout->lineOffset) + 7);
    out.split = layout->firstDsToneOffset ? data.Byte(layout->firstDsToneOffset) : 0;
    return true;
}

} // namespace

// The grid and bars of the bits, the attribute in force changing at the
// tone of the next mark (marks taken in list order).
void FillBits(AdslBitsContents& out, IsdnBytes bits, const char16_t* toneHead) {
    const std::vector<AdslToneMark>& marks = out.plan.marks;
    size_t next = 0;
    UINT attribute = 0;
    std::vector<CString> texts(size_t(out.tones));
    for (int i = 0; i < out.tones; ++i) {
        const int value = AdslBitsOfTone(bits, size_t(i));
        if (value >= 0) texts[size_t(i)].Format(u"%d", value);
        // Only the next mark is compared, so one whose tone never comes up would hold back all
        // later marks. Mode 6 gives attribute 0 for tones 0 to 59, 1 for 60 to 95, 2 for 96 and 1
        // from 97 on.
        if (out.banded && next < marks.size() && marks[next].tone == UINT(i))
            attribute = marks[next++].attribute;
        // A tone without a value has an empty cell but still adds a zero bar, which keeps point i
        // on tone i.
        out.points.push_back({value < 0 ? 0u : UINT(value), attribute});
    }
    out.grid = AdslToneGrid(out.tones, kPairs, u"Bit", [&](size_t i) { return texts[i]; });
    if (toneHead)
        for (int c = 0; c < out.grid.columns; c += 2)
            out.grid.rows[0][size_t(c)].text = toneHead;
}

AdslBitsContents AdslBitsWithPlan(IsdnBytes bits, int configured, int detected, int split,
                                  AdslModeDerivation how) {
    AdslBitsContents out;
    out.banded = true;
    const int mode = DeriveAdslBandMode(configured, detected, how);
    out.tones = AdslModeHas512Tones(mode) ? 512 : 256;
    // A negative split counts as 0, which AdslBandPlanOf replaces by 60.
    out.plan = AdslBandPlanOf(mode, split < 0 ? 0 : split);
    const CString name = AdslBandModeName(mode);
    out.optLegend = u"Optional transmission range";
    out.txLegend = CString(u"Transmission range as ") + name;
    out.rxLegend = CString(u"Receive range as ") + name;
    FillBits(out, bits, nullptr);
    return out;
}

AdslBitsContents BuildAdslBits(IsdnBytes data, WORD typeWord) {
    BitsSource source;
    if (!data.data || !FindSource(data, typeWord, source)) {
        AdslBitsContents out;
        out.grid = AdslToneGrid(out.tones, kPairs, u"Bit", nullptr);
        return out;
    }
    if (source.banded)
        return AdslBitsWithPlan(source.bits, source.configured, source.detected, source.split,
                                AdslModeDerivation::FromConfigured);
    AdslBitsContents out;
    FillBits(out, source.bits, nullptr);
    return out;
}

AdslBitsContents BuildAdslBitsTable(IsdnBytes data, WORD typeWord) {
    static const WORD kTypes[] = {41, 63, 76, 87, 106, 112, 115};
    const bool served = std::find(std::begin(kTypes), std::end(kTypes), typeWord) != std::end(kTypes);
    // A type that is not served is passed on with empty data and so comes back as the bare
    // 256-tone grid.
    AdslBitsContents out = BuildAdslBits(served ? data : IsdnBytes{}, typeWord);
    if (typeWord == 115 && served && data.Has(1)) {
        out.tones = AdslRecordToneCount(data);
        // FillBits appends its points, so those of the first pass must go or the bars would be
        // doubled. The grid needs no such step, as it is assigned anew.
        out.points.clear();
        FillBits(out, data.Sub(4, 256), u"Ton");
        return out;
    }
    for (int c = 0; c < out.grid.columns; c += 2)
        out.grid.rows[0][size_t(c)].text = u"Ton";
    return out;
}
