#include "bits_data.h"

#include "classiclayout.h"
#include "pertone_data.h"
#include "tonegrid_data.h"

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
    if (!layout || layout->bitsOffset == 0) return false;
    out.bits = data.Sub(layout->bitsOffset, layout->bitsLength);
    out.banded = type != 23 && type != 25;
    out.configured = data.Byte(layout->headerOffset);
    out.detected = data.Byte(size_t(layout->lineOffset) + 7);
    out.split = layout->firstDsToneOffset ? data.Byte(layout->firstDsToneOffset) : 0;
    return true;
}

} // namespace

AdslBitsContents BuildAdslBits(IsdnBytes data, WORD typeWord) {
    AdslBitsContents out;
    BitsSource source;
    if (!data.data || !FindSource(data, typeWord, source)) {
        out.grid = AdslToneGrid(out.tones, kPairs, u"Bit", nullptr);
        return out;
    }
    out.tones = source.banded ? AdslBitsToneCount(source.configured, source.detected) : 256;
    out.banded = source.banded;
    std::vector<AdslToneMark> marks;
    if (source.banded) {
        const int mode =
            DeriveAdslBandMode(source.configured, source.detected, AdslModeDerivation::FromConfigured);
        out.plan = AdslBandPlanOf(mode, source.split < 0 ? 0 : source.split);
        marks = out.plan.marks;
        const CString name = AdslBandModeName(mode);
        out.optLegend = u"Optional transmission range";
        out.txLegend = CString(u"Transmission range as ") + name;
        out.rxLegend = CString(u"Receive range as ") + name;
    }
    // The attribute in force changes at the tone of the next mark; marks
    // are taken in list order.
    size_t next = 0;
    UINT attribute = 0;
    std::vector<CString> texts(size_t(out.tones));
    for (int i = 0; i < out.tones; ++i) {
        const int bits = AdslBitsOfTone(source.bits, size_t(i));
        if (bits >= 0) texts[size_t(i)].Format(u"%d", bits);
        if (next < marks.size() && marks[next].tone == UINT(i)) attribute = marks[next++].attribute;
        out.points.push_back({bits < 0 ? 0u : UINT(bits), attribute});
    }
    out.grid = AdslToneGrid(out.tones, kPairs, u"Bit", [&](size_t i) { return texts[i]; });
    return out;
}
