#include "vdslex_data.h"

#include <iterator>

namespace {

using H = VdslHead;
using K = VdslResultKind;
using R = VdslRating;

const VdslLayout kLayouts[] = {
    {131, true, H::None, 2, 16, K::R131, 320, false, kVdslNone, R::None},
    {133, true, H::None, 2, 16, K::R133, 330, false, 334, R::NetRate},
    {144, true, H::None, 2, 16, K::R133, 330, false, 336, R::NetRate},
    {167, false, H::Sets, 6, 20, K::R133, 330, true, 340, R::NetRate},
    {173, false, H::Sets, 6, 20, K::R173, 334, true, 344, R::NetRate},
    {283, false, H::Mac, 13, 27, K::R173, 334, true, 351, R::NetRate},
    {294, false, H::Vtu, 15, 29, K::R173, 334, true, 353, R::NetRate},
    {313, false, H::FeatureSet, 16, 30, K::R173, 334, true, 354, R::NetRate},
    {314, false, H::Firmware, 17, 31, K::R173, 334, true, 355, R::NetRate},
    {318, false, H::Firmware, 17, 31, K::R318, 340, true, 361, R::Verdicts},
    {338, false, H::Vtu00, 19, 33, K::R338, 357, true, 380, R::Verdicts},
};

} // namespace

const VdslLayout* FindVdslLayout(WORD storedType) {
    for (const VdslLayout& l : kLayouts)
        if (l.type == storedType) return &l;
    return nullptr;
}

VdslResultOffsets VdslResultOffsetsOf(VdslResultKind kind) {
    VdslResultOffsets o{};
    o.dirLength = kind == K::R131 ? 58 : kind == K::R318 || kind == K::R338 ? 60 : 61;
    o.relCapacity = kind != K::R131;
    o.farEnd = 2 * o.dirLength;
    o.nearEnd = o.farEnd + 93;
    o.resync = o.nearEnd + 93 + (kind == K::R318 || kind == K::R338 ? 8 : 0);
    const bool counters = kind == K::R173 || kind == K::R318 || kind == K::R338;
    o.noSync = counters ? o.resync + 4 : kVdslNone;
    o.lengthNear = counters ? o.resync + 8 : kVdslNone;
    o.lengthFar = counters ? o.resync + 10 : kVdslNone;
    o.verdicts = kind == K::R318 || kind == K::R338 ? o.nearEnd + 93 + 2 : kVdslNone;
    o.vectoring = kind == K::R338 ? o.resync + 12 : kVdslNone;
    return o;
}
