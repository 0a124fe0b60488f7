/*
 * Holds the block positions of each common record type in one constant table and finds a row by
 * comparing the whole type word. The blocks follow one another without gaps, so a changed length
 * moves every later offset in its row.
 */
#include "commonlayout.h"

#include <iterator>

namespace {

constexpr AdslReferenceForm kShortReference = AdslReferenceForm::Short;
constexpr AdslReferenceForm kLongReference = AdslReferenceForm::Long;

// type, flag, config version/offset, status offset/length,
// result version/offset/length, verdict, reference form/offset, length
constexpr AdslCommonLayout kCommonLayouts[] = {
    {134, false, 1, 0, 32, 15, 0, 47, 170, false, 0, kShortReference, 217, 225},
    {139, false, 2, 0, 34, 17, 1, 51, 178, false, 0, kShortReference, 229, 237},
    {165, false, 2, 0, 34, 17, 2, 51, 182, false, 0, kShortReference, 233, 241},
    {169, false, 3, 0, 35, 17, 2, 52, 182, false, 0, kShortReference, 234, 242},
    {192, false, 4, 0, 35, 17, 1, 52, 178, false, 0, kShortReference, 230, 238},
    {282, false, 5, 0, 9, 17, 2, 26, 182, false, 0, kShortReference, 208, 216},
    {293, false, 6, 0, 10, 17, 2, 27, 182, false, 0, kShortReference, 209, 217},
    {317, false, 6, 0, 10, 17, 3, 27, 180, true, 207, kLongReference, 217, 249},
    {366, false, 7, 0, 11, 17, 4, 28, 232, true, 260, kLongReference, 270, 302},
    {380, true, 7, 1, 12, 17, 4, 29, 232, true, 261, kLongReference, 271, 303},
    {386, true, 7, 1, 12, 17, 5, 29, 240, true, 269, kLongReference, 279, 311},
    {406, true, 7, 1, 12, 17, 6, 29, 248, true, 277, kLongReference, 287, 319},
    {512, true, 8, 1, 13, 17, 6, 30, 248, true, 278, kLongReference, 288, 320},
    {529, true, 0, 0, 1, 17, 6, 18, 248, true, 266, kLongReference, 276, 308},
};

} // namespace

// The pointer leads into the constant table, so it stays valid and must not be freed.
const AdslCommonLayout* FindAdslCommonLayout(uint16_t typeWord) {
    for (const AdslCommonLayout& layout : kCommonLayouts)
        if (layout.type == typeWord) return &layout;
    return nullptr;
}

// In each row the status block starts after the flag byte, if there is one, and this length:
// version 7 has 11 bytes, giving offset 11 for type 366 and 12 for type 380.
size_t AdslConfigBlockLength(unsigned version) {
    // The index is the version; entry 0 stands for no block.
    static constexpr size_t kLengths[] = {0, 32, 34, 35, 35, 9, 10, 11, 12};
    return version < std::size(kLengths) ? kLengths[version] : 0;
}
