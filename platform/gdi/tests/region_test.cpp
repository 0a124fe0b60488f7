// Region algebra, region painting and clipping.
#include "gdi_fixture.h"

#include <vector>

using gditest::Canvas;
using namespace gditest::colours;

namespace {


// Uses EXPECT because a fatal ASSERT can't be used in a function that returns a value. After a
// failure the caller still gets whatever the vector holds, so check the size before indexing.
std::vector<RECT> Rects(HRGN r) {
    std::vector<RECT> v;
    EXPECT_TRUE(qx::gdi::GetRegionRects(r, v));
    return v;
}

bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(Regions, CombineGivesSetOperationsAndTheirComplexity) {
    // CombineRgn needs an existing destination region, so d starts empty and is overwritten by
    // each mode.
    HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15), d = CreateRectRgn(0, 0, 0, 0);
    // Expected type, area and bounding box. The squares of 100 pixels share 5 * 5 = 25, so OR has
    // 200 - 25 = 175, XOR 200 - 50 = 150 and DIFF 100 - 25 = 75. OR and XOR have the same box and
    // type and differ in area alone.
    struct Case {
        int mode, type, area;
        RECT box;
    } cases[] = {
        {RGN_AND, SIMPLEREGION, 25, {5, 5, 10, 10}},   {RGN_OR, COMPLEXREGION, 175, {0, 0, 15, 15}},
        {RGN_XOR, COMPLEXREGION, 150, {0, 0, 15, 15}}, {RGN_DIFF, COMPLEXREGION, 75, {0, 0, 10, 10}},
        {RGN_COPY, SIMPLEREGION, 100, {0, 0, 10, 10}},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(CombineRgn(d, a, b, k.mode), k.type) << k.mode;
        // The sum equals the covered area only if the rectangles don't overlap, so it checks that
        // too.
        int area = 0;
        for (const RECT& r : Rects(d))
            area += (r.right - r.left) * (r.bottom - r.top);
        EXPECT_EQ(area, k.area) << k.mode;
        RECT box;
        EXPECT_EQ(GetRgnBox(d, &box), k.type);
        EXPECT_TRUE(Same(box, k.box)) << k.mode;
    }
    // Disjoint AND is empty; the same set built two ways is equal.
    HRGN far = CreateRectRgn(50, 50, 60, 60);
    EXPECT_EQ(CombineRgn(d, a, far, RGN_AND), NULLREGION);
    HRGN u1 = CreateRectRgn(0, 0, 0, 0), u2 = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(u1, a, b, RGN_OR);
    // Builds the same outline by another route: two blocks side by side cover (0, 0) to (5, 10)
    // and (5, 0) to (15, 15), then the notch takes away the top right corner that neither a nor b
    // covers.
    HRGN left = CreateRectRgn(0, 0, 5, 10), rest = CreateRectRgn(5, 0, 15, 15);
    HRGN notch = CreateRectRgn(10, 0, 15, 5);
    CombineRgn(u2, left, rest, RGN_OR);
    // Source and destination are the same region here, which must work without reading
    // half-written data.
    CombineRgn(u2, u2, notch, RGN_DIFF);
    EXPECT_TRUE(EqualRgn(u1, u2));
    // Banded rectangles: sorted, non-overlapping, merged.
    std::vector<RECT> r = Rects(u1);
    // Fatal, because the lines below index the vector. The three bands hold 50 + 75 + 50 = 175
    // pixels, the area of the OR case.
    ASSERT_EQ(r.size(), 3u);
    EXPECT_TRUE(Same(r[0], RECT{0, 0, 10, 5}));
    EXPECT_TRUE(Same(r[1], RECT{0, 5, 15, 10}));
    EXPECT_TRUE(Same(r[2], RECT{5, 10, 15, 15}));
    for (HRGN h : {a, b, d, far, u1, u2, left, rest, notch})
        EXPECT_TRUE(DeleteObject(h));
}

TEST(Regions, QueriesOffsetsAndShapes) {
    HRGN r = CreateRectRgn(0, 0, 10, 10);
    EXPECT_TRUE(PtInRegion(r, 0, 0));
    EXPECT_FALSE(PtInRegion(r, 10, 5)); // right and bottom edges are outside
    // The first rectangle shares the single pixel (9, 9) with the region; the second merely
    // touches its excluded right edge.
    RECT in{9, 9, 20, 20}, out{10, 0, 20, 10};
    EXPECT_TRUE(RectInRegion(r, &in));
    EXPECT_FALSE(RectInRegion(r, &out));
    // The region becomes (5, -5) to (15, 5), which makes (14, 4) its last pixel and puts (4, 4)
    // just left of it.
    EXPECT_EQ(OffsetRgn(r, 5, -5), SIMPLEREGION);
    EXPECT_TRUE(PtInRegion(r, 14, 4));
    EXPECT_FALSE(PtInRegion(r, 4, 4));
    SetRectRgn(r, 1, 1, 3, 3);
    // A null buffer asks for the size needed, covering the header and the rectangles. The second
    // call fills the buffer, and one that is a single byte short must return 0.
    DWORD size = GetRegionData(r, 0, nullptr);
    std::vector<char> buf(size);
    RGNDATA* data = (RGNDATA*)buf.data();
    EXPECT_EQ(GetRegionData(r, size, data), size);
    EXPECT_EQ(data->rdh.nCount, 1u);
    EXPECT_TRUE(Same(*(RECT*)data->Buffer, RECT{1, 1, 3, 3}));
    EXPECT_EQ(GetRegionData(r, size - 1, data), 0u);

    HRGN e = CreateEllipticRgn(0, 0, 20, 10);
    EXPECT_TRUE(PtInRegion(e, 10, 5));
    EXPECT_FALSE(PtInRegion(e, 0, 0));
    EXPECT_FALSE(PtInRegion(e, 19, 9));
    RECT box;
    GetRgnBox(e, &box);
    // The box is the full one passed in, although its corners lie outside the ellipse.
    EXPECT_TRUE(Same(box, RECT{0, 0, 20, 10}));
    // The long side runs where x + y = 10, so (2, 2) is inside and (8, 8) beyond it.
    POINT tri[] = {{0, 0}, {10, 0}, {0, 10}};
    HRGN t = CreatePolygonRgn(tri, 3, ALTERNATE);
    EXPECT_TRUE(PtInRegion(t, 2, 2));
    EXPECT_FALSE(PtInRegion(t, 8, 8));
    // The corner ellipse is 10 by 10, so curves reach 5 pixels in from each corner: (0, 0) is cut
    // off while (10, 0), on the straight part of the top edge, stays.
    HRGN rr = CreateRoundRectRgn(0, 0, 20, 20, 10, 10);
    EXPECT_FALSE(PtInRegion(rr, 0, 0));
    EXPECT_TRUE(PtInRegion(rr, 10, 0));
    for (HRGN h : {r, e, t, rr})
        DeleteObject(h);
    // A deleted handle must be recognised as such and give an error.
    EXPECT_EQ(CombineRgn(r, r, r, RGN_OR), ERROR); // deleted
}

TEST(Regions, PaintingRegions) {
    Canvas c(20, 20);
    HRGN a = CreateRectRgn(2, 2, 8, 8), b = CreateRectRgn(10, 10, 18, 18);
    // The two squares don't touch, so (9, 9) lies within the bounding box but in neither square
    // and must stay white.
    CombineRgn(a, a, b, RGN_OR);
    HBRUSH red = CreateSolidBrush(kRed);
    ASSERT_TRUE(FillRgn(c.dc, a, red));
    EXPECT_EQ(c.At(2, 2), kRed);
    EXPECT_EQ(c.At(17, 17), kRed);
    EXPECT_EQ(c.At(9, 9), kWhite);
    c.Clear(kWhite);
    // The frame is 2 wide on the vertical sides and 1 high on the horizontal ones, drawn inside
    // the region: columns 10 and 11 are red, but just row 10 at the top.
    ASSERT_TRUE(FrameRgn(c.dc, b, red, 2, 1));
    EXPECT_EQ(c.At(10, 14), kRed);
    EXPECT_EQ(c.At(11, 14), kRed);
    EXPECT_EQ(c.At(12, 14), kWhite);
    EXPECT_EQ(c.At(14, 10), kRed);
    EXPECT_EQ(c.At(14, 11), kWhite);
    InvertRgn(c.dc, b);
    // The inverse of red; the white interior turns black.
    EXPECT_EQ(c.At(10, 14), RGB(0, 255, 255));
    EXPECT_EQ(c.At(14, 14), RGB(0, 0, 0));
    DeleteObject(red);
    DeleteObject(a);
    DeleteObject(b);
}

TEST(Clipping, ClipRegionsLimitDrawingAndRestoreWithSaveDC) {
    Canvas c(20, 20);
    HBRUSH red = CreateSolidBrush(kRed);
    RECT all{0, 0, 20, 20};
    // Saved before clipping starts, so restoring to this level must bring back a DC with no clip
    // region.
    int saved = SaveDC(c.dc);
    EXPECT_EQ(IntersectClipRect(c.dc, 5, 5, 15, 15), SIMPLEREGION);
    // The hole lies in the middle, so the region becomes complex while its bounding box stays 5 to
    // 15.
    EXPECT_EQ(ExcludeClipRect(c.dc, 8, 8, 12, 12), COMPLEXREGION);
    RECT box;
    EXPECT_EQ(GetClipBox(c.dc, &box), COMPLEXREGION);
    EXPECT_TRUE(Same(box, RECT{5, 5, 15, 15}));
    EXPECT_TRUE(PtVisible(c.dc, 6, 6));
    EXPECT_FALSE(PtVisible(c.dc, 9, 9));
    RECT hole{9, 9, 11, 11};
    EXPECT_FALSE(RectVisible(c.dc, &hole));
    FillRect(c.dc, &all, red);
    // The clip leaves 10 * 10 pixels less the 4 * 4 hole, so 84 are painted.
    EXPECT_EQ(c.CountNot(all, kWhite), 100 - 16);
    EXPECT_EQ(c.At(10, 10), kWhite);
    EXPECT_EQ(c.At(4, 4), kWhite);
    HRGN got = CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn returns 1 when it copied a clip region and 0 when none is set; the latter is
    // checked after the restore.
    EXPECT_EQ(GetClipRgn(c.dc, got), 1);
    EXPECT_FALSE(PtInRegion(got, 10, 10));

    ASSERT_TRUE(RestoreDC(c.dc, saved));
    EXPECT_EQ(GetClipRgn(c.dc, got), 0);
    c.Clear(kWhite);
    FillRect(c.dc, &all, red);
    EXPECT_EQ(c.CountNot(all, kRed), 0);

    // SelectClipRgn copies the region (device units), OffsetClipRgn moves it.
    HRGN r = CreateRectRgn(0, 0, 4, 4);
    SelectClipRgn(c.dc, r);
    OffsetRgn(r, 10, 10); // does not affect the DC's copy
    OffsetClipRgn(c.dc, 2, 0);
    c.Clear(kWhite);
    FillRect(c.dc, &all, red);
    // The copy at 0 to 4 moved right by 2. Had the DC shared r, the later offset by 10 would put
    // the ink at (12, 10) to (16, 14).
    EXPECT_TRUE(Same(c.Ink(), RECT{2, 0, 6, 4}));
    SelectClipRgn(c.dc, nullptr);
    // A null region means "no clip" for RGN_COPY alone; the other modes need a region to combine.
    EXPECT_EQ(ExtSelectClipRgn(c.dc, nullptr, RGN_AND), ERROR);
    DeleteObject(r);
    DeleteObject(got);
    DeleteObject(red);
}

// Drawing calls after each change see the clip and the bitmap of that
// moment, not those of an earlier call.
TEST(Clipping, DrawingFollowsTheRestoredClipAndTheSelectedBitmap) {
    Canvas c(20, 20);
    HBRUSH red = CreateSolidBrush(kRed);
    const RECT all{0, 0, 20, 20};
    IntersectClipRect(c.dc, 2, 2, 10, 10);
    const int saved = SaveDC(c.dc);
    HRGN other = CreateRectRgn(12, 12, 18, 18);
    SelectClipRgn(c.dc, other);
    FillRect(c.dc, &all, red);
    // Drawing under the second clip first makes sure that anything remembered from it would spoil
    // the check after RestoreDC.
    EXPECT_TRUE(Same(c.Ink(), RECT{12, 12, 18, 18}));
    ASSERT_TRUE(RestoreDC(c.dc, saved));
    c.Clear(kWhite);
    FillRect(c.dc, &all, red);
    EXPECT_TRUE(Same(c.Ink(), RECT{2, 2, 10, 10}));
    // Removes the clip, so that the size of the selected bitmap is the sole limit in the next
    // part.
    SelectClipRgn(c.dc, nullptr);

    // A smaller bitmap, drawn on, then the first one again: drawn on whole.
    HBITMAP small = CreateCompatibleBitmap(c.dc, 5, 5);
    HGDIOBJ first = SelectObject(c.dc, small);
    FillRect(c.dc, &all, red);
    // The point lies outside the 5 by 5 bitmap and counts as invisible even without a clip region.
    EXPECT_FALSE(PtVisible(c.dc, 15, 15));
    SelectObject(c.dc, first);
    EXPECT_TRUE(PtVisible(c.dc, 15, 15));
    c.Clear(kWhite);
    FillRect(c.dc, &all, red);
    // A limit left over from the small bitmap would leave the pixels beyond 5 by 5 white.
    EXPECT_EQ(c.CountNot(all, kRed), 0);
    DeleteObject(small);
    DeleteObject(other);
    DeleteObject(red);
}

// Saves three levels with a different state in each: black text at l1, red at l2, RGB(1, 2, 3) at
// the third. The colour and map mode read back then tell which level was restored.
TEST(Clipping, SaveDCLevelsRestoreByIndexOrRelative) {
    Canvas c(4, 4);
    int l1 = SaveDC(c.dc);
    SetTextColor(c.dc, kRed);
    int l2 = SaveDC(c.dc);
    SetTextColor(c.dc, RGB(1, 2, 3));
    SaveDC(c.dc);
    SetMapMode(c.dc, MM_TWIPS);
    EXPECT_EQ(l2, l1 + 1);
    // -1 pops the most recent save. The map mode was changed after it and goes back; the text
    // colour was set before it and stays.
    EXPECT_TRUE(RestoreDC(c.dc, -1));
    EXPECT_EQ(GetMapMode(c.dc), MM_TEXT);
    EXPECT_EQ(GetTextColor(c.dc), RGB(1, 2, 3));
    EXPECT_TRUE(RestoreDC(c.dc, l1)); // pops every level above too
    EXPECT_EQ(GetTextColor(c.dc), RGB(0, 0, 0));
    // l2 was discarded with the restore to l1, so its index is no longer valid, and the stack is
    // now empty for -1 as well.
    EXPECT_FALSE(RestoreDC(c.dc, l2));
    EXPECT_FALSE(RestoreDC(c.dc, -1));
}

} // namespace
