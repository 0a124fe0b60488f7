/*
 * Builds regions from lists of rectangles and compares them with a simple model. The pieces are
 * checked pair by pair for overlaps, and then membership is compared point by point with the
 * rectangles as they were added.
 */
#include "ui/region.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using qx::ui::Region;

// The rectangles are added in the listed order, which matters for how the region has to split
// them.
struct AddCase {
    const char* what;
    std::vector<RECT> added;
};

// The model for the union: it searches the original rectangles, so overlaps and repeats need no
// special handling.
bool InAny(const std::vector<RECT>& rects, POINT p) {
    for (const RECT& r : rects)
        if (qx::ui::RectContains(r, p)) return true;
    return false;
}

// Whatever order rectangles come in, the region covers exactly their union
// with pieces that never overlap.
TEST(Region, AddCoversTheUnionWithDisjointPieces) {
    const AddCase cases[] = {
        {"apart", {{0, 0, 10, 10}, {20, 20, 30, 30}}},
        {"inside one piece", {{0, 0, 40, 40}, {10, 10, 20, 20}, {0, 0, 40, 40}}},
        {"over one piece", {{10, 10, 20, 20}, {0, 0, 40, 40}}},
        {"partly over", {{0, 0, 20, 20}, {10, 10, 30, 30}}},
        {"across two pieces", {{0, 0, 10, 40}, {30, 0, 40, 40}, {5, 10, 35, 20}}},
        {"inside the second piece met", {{0, 0, 10, 10}, {20, 0, 40, 40}, {25, 5, 30, 10}}},
        {"cell by cell", {{0, 0, 5, 5}, {5, 0, 10, 5}, {0, 5, 5, 10}, {5, 5, 10, 10}, {2, 2, 8, 8}}},
        {"empty ones", {{5, 5, 5, 20}, {0, 0, 10, 10}, {30, 30, 20, 40}}},
    };
    for (const AddCase& c : cases) {
        Region region;
        for (const RECT& r : c.added)
            region.Add(r);
        const std::vector<RECT>& pieces = region.Rects();
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_FALSE(qx::ui::RectEmpty(pieces[i])) << c.what;
            for (size_t j = i + 1; j < pieces.size(); ++j)
                EXPECT_TRUE(qx::ui::RectEmpty(qx::ui::RectIntersect(pieces[i], pieces[j])))
                    << c.what << ": pieces " << i << " and " << j << " overlap";
        }
        // The filled rectangles lie between 0 and 40, so this grid goes one step past each outer
        // edge and also catches an edge that is off by one.
        for (int y = -1; y <= 41; ++y)
            for (int x = -1; x <= 41; ++x) {
                const POINT p{x, y};
                ASSERT_EQ(region.Contains(p), InAny(c.added, p)) << c.what << " at " << x << "," << y;
            }
    }
}

} // namespace
