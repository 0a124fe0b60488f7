/*
 * Builds record bodies in which nothing is measured, so that a test sets just the bytes it checks.
 * A table gives the offsets of each type; LayoutOf looks a type up in it, and QuietBody uses the
 * entry to write the "---" and "no value" codes in place. The line ends and the resync counter
 * have no column of their own: their offsets are computed from part and dirLength.
 */
#include "vdslex_fixture.h"

#include <stdexcept>

namespace vdslextest {

namespace {

// Type 131 worked through: two directions of 58 bytes from 16 end at 132, two line ends of 93
// bytes end at 318, the resync counter takes four bytes, and the profile is byte 322 of 323.
const TypeLayout kLayouts[] = {
    {131, 2, 16, 58, 322, {}, {}, 323},    {133, 2, 16, 61, 332, {}, 334, 342},
    {144, 2, 16, 61, 332, {}, 336, 344},   {167, 6, 20, 61, 336, 338, 340, 348},
    {173, 6, 20, 61, 340, 342, 344, 352},  {283, 13, 27, 61, 347, 349, 351, 359},
    {294, 15, 29, 61, 349, 351, 353, 361}, {313, 16, 30, 61, 350, 352, 354, 362},
    {314, 17, 31, 61, 351, 353, 355, 363}, {318, 17, 31, 60, 357, 359, 361, 385},
    {338, 19, 33, 60, 376, 378, 380, 404},
};

} // namespace

const WORD kAllTypes[11] = {131, 133, 144, 167, 173, 283, 294, 313, 314, 318, 338};

const TypeLayout& LayoutOf(WORD type) {
    for (const TypeLayout& s : kLayouts)
        if (s.type == type) return s;
    // A type with bit 0x8000 set ends here too, so callers strip that flag first.
    throw std::invalid_argument("no VDSL type");
}

void PutW(Bytes& b, size_t at, WORD v) {
    viewerhost::PutLittleW(b, at, v);
}

void PutD(Bytes& b, size_t at, DWORD v) {
    viewerhost::PutLittleD(b, at, v);
}

Bytes QuietBody(WORD type) {
    const TypeLayout& s = LayoutOf(type);
    Bytes b(s.length, 0);
    b[s.lineState] = 1;
    b[s.profile] = 251;
    if (s.voltage) PutW(b, *s.voltage, 0x8004);
    if (s.rated)
        for (size_t i = 0; i < (type >= 318 ? 6u : 2u); ++i)
            PutD(b, *s.rated + 4 * i, type >= 318 ? 0xFFFFFFFD : 0xFFFFFFFF);
    const size_t L = s.dirLength;
    for (size_t dir : {s.part, s.part + L}) {
        for (size_t at : {0, 4, 8, 12, 46})
            PutD(b, dir + at, 0xFFFFFFFB);
        for (size_t i = 0; i < 15; ++i)
            PutW(b, dir + 16 + 2 * i, 0x8004);
        PutD(b, dir + 50, 0x80000004);
        PutD(b, dir + 54, 0x80000004);
        // In a 58-byte direction this offset already belongs to the next block, whose first field
        // the write would spoil.
        if (L > 58) PutW(b, dir + 58, 0xFFFB);
    }
    for (size_t end : {s.part + 2 * L, s.part + 2 * L + 93}) {
        for (size_t at : {0, 4, 8, 12})
            PutD(b, end + at, 0xFFFFFFFB);
        PutW(b, end + 16, 0xFFFB);
        PutW(b, end + 22, 0xFFFB);
    }
    // Resync, showtime-no-sync and electrical lengths, by layout.
    const size_t tail = s.part + 2 * L + 186;
    // Types from 318 on have eight bytes ahead of the resync counter, the last six of them
    // verdicts.
    const bool verdicts = type >= 318;
    const size_t resync = tail + (verdicts ? 8 : 0);
    PutD(b, resync, 0xFFFFFFFB);
    if (type >= 173) {
        PutD(b, resync + 4, 0xFFFFFFFB);
        PutW(b, resync + 8, 0xFFFB);
        PutW(b, resync + 10, 0xFFFB);
    }
    if (verdicts)
        for (size_t i = 0; i < 6; ++i)
            b[tail + 2 + i] = 0xFF;
    if (type == 338) {
        b[resync + 12] = 0xFB; // validity, mode and state "---"
        b[resync + 13] = 251;
        b[resync + 14] = 251;
        PutD(b, resync + 21, 0xFFFFFFFB);
        PutD(b, resync + 25, 0xFFFFFFFB);
    }
    return b;
}

} // namespace vdslextest
