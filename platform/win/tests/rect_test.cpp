/*
 * Checks the Win32 RECT calls on half-open rectangles, where right and bottom lie outside; the
 * intersect, union and subtract calls return whether their result has any area.
 */
#include <windows.h>

#include <gtest/gtest.h>

namespace {

bool Same(const RECT& a, const RECT& b) { return EqualRect(&a, &b); }

TEST(Rect, IntersectUnionAndEmptyRules) {
    RECT a{0, 0, 10, 10}, b{5, 5, 20, 20}, out;
    EXPECT_TRUE(IntersectRect(&out, &a, &b));
    EXPECT_TRUE(Same(out, RECT{5, 5, 10, 10}));
    RECT apart{10, 0, 20, 10}; // touching edges do not intersect
    // Filled with nonzero values first, so the check below proves that a failed intersection
    // clears the output.
    out = RECT{1, 1, 2, 2};
    EXPECT_FALSE(IntersectRect(&out, &a, &apart));
    EXPECT_TRUE(Same(out, RECT{0, 0, 0, 0}));

    // Left equals right, so it is empty despite being 5 high.
    RECT empty{3, 3, 3, 8};
    EXPECT_TRUE(UnionRect(&out, &a, &empty));
    EXPECT_TRUE(Same(out, a)); // an empty rectangle does not widen a union
    EXPECT_TRUE(UnionRect(&out, &a, &b));
    EXPECT_TRUE(Same(out, RECT{0, 0, 20, 20}));
    EXPECT_TRUE(IsRectEmpty(&empty));
    EXPECT_TRUE(IsRectEmpty(nullptr));
}

TEST(Rect, PointsAreInsideOnlyOnTheLeftAndTopEdges) {
    RECT r{0, 0, 10, 10};
    EXPECT_TRUE(PtInRect(&r, POINT{0, 0}));
    EXPECT_FALSE(PtInRect(&r, POINT{10, 5}));
    EXPECT_FALSE(PtInRect(&r, POINT{5, 10}));
}

TEST(Rect, SubtractCutsOnlyAWholeSide) {
    RECT a{0, 0, 10, 10}, out;
    // Spans the full width of a and covers y from 0 to 4, so what remains is one rectangle
    // starting at y = 4.
    RECT top{-5, -5, 15, 4};
    EXPECT_TRUE(SubtractRect(&out, &a, &top));
    EXPECT_TRUE(Same(out, RECT{0, 4, 10, 10}));
    RECT middle{3, 3, 6, 6}; // a hole cannot be expressed: the first rectangle stays
    EXPECT_TRUE(SubtractRect(&out, &a, &middle));
    EXPECT_TRUE(Same(out, a));
    RECT all{-1, -1, 11, 11};
    EXPECT_FALSE(SubtractRect(&out, &a, &all));
}

TEST(Rect, InflateAndOffsetMoveEdges) {
    RECT r;
    SetRect(&r, 1, 2, 3, 4);
    // A negative amount shrinks: top 2 + 1 and bottom 4 - 1 meet at 3, while x grows to 0..4.
    InflateRect(&r, 1, -1);
    EXPECT_TRUE(Same(r, RECT{0, 3, 4, 3}));
    OffsetRect(&r, 5, 5);
    EXPECT_TRUE(Same(r, RECT{5, 8, 9, 8}));
    EXPECT_FALSE(InflateRect(nullptr, 1, 1));
}

} // namespace
