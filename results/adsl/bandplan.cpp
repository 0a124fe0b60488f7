/*
 * Maps ADSL mode numbers to band plans. The configured and detected modes first go through
 * DeriveAdslBandMode, and its result selects the case in AdslBandPlanOf, which fills up to three
 * band slots and a list of tone marks. The marks must stay in rising tone order, since FillBits
 * walks them once while it counts the tones up.
 */
#include "bandplan.h"

#include "adsltexts.h"

namespace {

AdslBand Transmission(int first, int last) {
    return {AdslBandKind::Transmission, first, last, 10, 1, true, 1, kAdslTransmissionGreen};
}
AdslBand Receive(int first, int last) {
    return {AdslBandKind::Receive, first, last, 15, 1, true, 1, kAdslReceiveBlue};
}
AdslBand Optional() {
    return {AdslBandKind::Optional, 25, 31, 10, 1, false, 0, kAdslTransmissionGreen};
}

bool ModeOneOf(int value, std::initializer_list<int> list) {
    for (int v : list)
        if (v == value) return true;
    return false;
}

} // namespace

// A detected mode other than 0 and 4 wins outright, whatever was configured. Otherwise configured
// 8 with detected 0 gives 13, while AsOne gives 1 without looking at the configured mode.
int DeriveAdslBandMode(int configured, int detected, AdslModeDerivation how) {
    if (detected != 0 && detected != 4) return detected;
    if (how == AdslModeDerivation::AsOne) return 1;
    if (ModeOneOf(configured, {0, 1, 11})) return 6;
    switch (configured) {
    case 4:
        return 2;
    case 8:
        return 13;
    case 9:
        return 19;
    case 12:
        return 14;
    case 16:
    case 17:
        return how == AdslModeDerivation::FromConfigured ? 22 : 1;
    default:
        return 1;
    }
}

AdslBandPlan AdslBandPlanOf(int mode, int splitByte) {
    AdslBandPlan plan;
    plan.mode = mode;
    plan.marks.push_back({0, 0});
    const int split = splitByte == 0 ? 60 : splitByte;
    const uint32_t s = uint32_t(split);
    auto marks = [&](std::initializer_list<AdslToneMark> list) { plan.marks.insert(plan.marks.end(), list); };
    // The third band defaults to kind None, so a two-band plan leaves slot 2 for SetAdslGraphBands
    // to skip.
    auto bands = [&](AdslBand a, AdslBand b, AdslBand c = {}) {
        plan.bands[0] = a;
        plan.bands[1] = b;
        plan.bands[2] = c;
    };
    if (ModeOneOf(mode, {5, 6, 9, 18, 19})) {
        if (mode == 18 || mode == 19)
            marks({{60, 1}});
        else
            marks({{60, 1}, {96, 2}, {97, 1}});
        bands(Optional(), Transmission(32, 59), Receive(60, mode == 19 ? 512 : 256));
    } else if (ModeOneOf(mode, {13, 17})) {
        marks({{33, 1}});
        bands(Transmission(6, 32), Receive(33, 512));
    } else if (ModeOneOf(mode, {2, 12})) {
        marks({{33, 1}});
        bands(Transmission(6, 32), Receive(33, 128));
    } else if (mode == 20 || mode == 26) {
        marks({{33, 1}});
        bands(Transmission(1, 32), Receive(33, mode == 26 ? 512 : 256));
    } else if (ModeOneOf(mode, {21, 27, 22, 28})) {
        // The split tone belongs to both bands.
        marks({{s, 1}});
        // Mode 27 with split 40 gives transmission 1 to 40, receive 40 to 512 and a mark at 40;
        // mode 22 would start at 6 and end at 256.
        const int first = mode == 21 || mode == 27 ? 1 : 6;
        bands(Transmission(first, split), Receive(split, mode == 27 || mode == 28 ? 512 : 256));
    } else if (mode == 3 || mode == 30) {
        marks({{16, 2}, {17, 0}, {33, 1}, {64, 2}, {65, 1}});
        bands(Transmission(6, 32), Receive(33, 256));
    } else {
        marks({{33, 1}});
        bands(Transmission(6, 32), Receive(33, 256));
    }
    return plan;
}

CString AdslBandModeName(int mode) {
    const std::string_view text = mode >= 0 && mode <= 32 ? DetectedAdslModeTexts.Find(size_t(mode))
                                                          : std::string_view(kAdslNotSpecifiedText);
    return AdslDisplayText(text);
}

bool AdslModeHas512Tones(int mode) {
    return ModeOneOf(mode, {13, 17, 19, 26, 27, 28});
}

// Works on the underived modes. Configured 8 and 9 are the values that DeriveAdslBandMode turns
// into 13 and 19, both 512-tone modes, so a change to that mapping has to be repeated here.
int AdslBitsToneCount(int configured, int detected) {
    if (AdslModeHas512Tones(detected)) return 512;
    return (detected == 0 || detected == 4) && (configured == 8 || configured == 9) ? 512 : 256;
}
