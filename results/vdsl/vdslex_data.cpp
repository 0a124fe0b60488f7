/*
 * Holds the body offsets that differ between the VDSL result types and derives those inside the
 * line-result part. A caller finds the row by stored type, passes its result kind to
 * VdslResultOffsetsOf and adds the row's part offset to what comes back.
 */
#include "vdslex_data.h"

#include <iterator>

namespace {

// The profile offset counts from the line state, the other offsets from the body start. Type 173:
// profile at 6 + 334 = 340, voltage at 342, rated values at 344.
const VdslLayout kVdslLayouts[] = {
    {131, true, VdslHead::None, 2, 16, VdslResultKind::R131, 320, false, kVdslNone, VdslRating::None},
    {133, true, VdslHead::None, 2, 16, VdslResultKind::R133, 330, false, 334, VdslRating::NetRate},
    {144, true, VdslHead::None, 2, 16, VdslResultKind::R133, 330, false, 336, VdslRating::NetRate},
    {167, false, VdslHead::Sets, 6, 20, VdslResultKind::R133, 330, true, 340, VdslRating::NetRate},
    {173, false, VdslHead::Sets, 6, 20, VdslResultKind::R173, 334, true, 344, VdslRating::NetRate},
    {283, false, VdslHead::Mac, 13, 27, VdslResultKind::R173, 334, true, 351, VdslRating::NetRate},
    {294, false, VdslHead::Vtu, 15, 29, VdslResultKind::R173, 334, true, 353, VdslRating::NetRate},
    {313, false, VdslHead::FeatureSet, 16, 30, VdslResultKind::R173, 334, true, 354, VdslRating::NetRate},
    {314, false, VdslHead::Firmware, 17, 31, VdslResultKind::R173, 334, true, 355, VdslRating::NetRate},
    {318, false, VdslHead::Firmware, 17, 31, VdslResultKind::R318, 340, true, 361, VdslRating::Verdicts},
    {338, false, VdslHead::Vtu00, 19, 33, VdslResultKind::R338, 357, true, 380, VdslRating::Verdicts},
};

} // namespace

const VdslLayout* FindVdslLayout(WORD storedType) {
    for (const VdslLayout& l : kVdslLayouts)
        if (l.type == storedType) return &l;
    return nullptr;
}

// The blocks follow one another, so each offset builds on the one before. R173: direction blocks
// of 61 bytes put the far end at 122, the near end at 215 and resync at 308.
VdslResultOffsets VdslResultOffsetsOf(VdslResultKind kind) {
    VdslResultOffsets o{};
    o.dirLength = kind == VdslResultKind::R131                                   ? 58
                  : kind == VdslResultKind::R318 || kind == VdslResultKind::R338 ? 60
                                                                                 : 61;
    o.relCapacity = kind != VdslResultKind::R131;
    o.farEnd = 2 * o.dirLength;
    o.nearEnd = o.farEnd + 93;
    // R318 and R338 have 8 more bytes before resync; the six verdict bytes fill them from the
    // third on.
    o.resync = o.nearEnd + 93 + (kind == VdslResultKind::R318 || kind == VdslResultKind::R338 ? 8 : 0);
    const bool counters =
        kind == VdslResultKind::R173 || kind == VdslResultKind::R318 || kind == VdslResultKind::R338;
    o.noSync = counters ? o.resync + 4 : kVdslNone;
    o.lengthNear = counters ? o.resync + 8 : kVdslNone;
    o.lengthFar = counters ? o.resync + 10 : kVdslNone;
    o.verdicts =
        kind == VdslResultKind::R318 || kind == VdslResultKind::R338 ? o.nearEnd + 93 + 2 : kVdslNone;
    o.vectoring = kind == VdslResultKind::R338 ? o.resync + 12 : kVdslNone;
    return o;
}
