/*
 * Keeps the offsets of every classic record type in one table and finds a row by type. The parts
 * of a row adjoin, so changing one length moves all that follows: type 76 has its line block at
 * 29, bits at 29 + 134 = 163, rated sets at 419 and 438, and ends at 457. Types 87, 106 and 112
 * put the first downstream tone byte between line block and bits.
 */
#include "classiclayout.h"

namespace {

// type, header layout/offset, line form/offset/length, bits offset/length,
// first downstream tone, rated sets down/up/length, size
constexpr AdslClassicLayout kClassicLayouts[] = {
    {23, 1, 1, AdslLineForm::Legacy, 28, 41, 69, 128, 0, 0, 0, 0, 197},
    {25, 1, 1, AdslLineForm::LegacyDetected, 28, 42, 70, 128, 0, 0, 0, 0, 198},
    {29, 2, 1, AdslLineForm::Short, 28, 78, 106, 128, 0, 0, 0, 0, 234},
    {35, 2, 1, AdslLineForm::Figures, 28, 96, 124, 128, 0, 252, 274, 22, 296},
    {41, 3, 1, AdslLineForm::Figures, 30, 96, 126, 128, 0, 254, 276, 22, 298},
    {63, 3, 1, AdslLineForm::Figures, 30, 96, 126, 256, 0, 382, 404, 22, 426},
    {76, 3, 0, AdslLineForm::Counters, 29, 134, 163, 256, 0, 419, 438, 19, 457},
    {87, 3, 0, AdslLineForm::Counters21, 29, 138, 168, 256, 167, 424, 445, 21, 466},
    {106, 3, 0, AdslLineForm::Counters21, 29, 138, 168, 256, 167, 424, 445, 21, 466},
    {112, 3, 0, AdslLineForm::Counters48, 29, 150, 180, 256, 179, 436, 457, 21, 478},
    {114, 3, 0, AdslLineForm::Result114, 29, 179, 0, 0, 0, 208, 0, 8, 216},
    {129, 3, 0, AdslLineForm::Result129, 29, 183, 0, 0, 0, 212, 0, 8, 220},
};

} // namespace

// The match is exact, so a type word with bit 15 still set finds nothing. The row is static and
// must not be freed.
const AdslClassicLayout* FindAdslClassicLayout(uint16_t type) {
    for (const AdslClassicLayout& layout : kClassicLayouts)
        if (layout.type == type) return &layout;
    return nullptr;
}

size_t AdslOwnNumberLengthOffset(uint8_t headerLayout) {
    return headerLayout == 3 ? 3 : 1;
}
