// Lines, shapes, pens and brushes, checked pixel by pixel.
#include "gdi_fixture.h"

#include <algorithm>

using gditest::Canvas;
using namespace gditest::colours;

namespace {


TEST(Lines, LineToLeavesOutTheEndPixelAndMovesTheCurrentPosition) {
    Canvas c(12, 12);
    MoveToEx(c.dc, 2, 5, nullptr);
    ASSERT_TRUE(LineTo(c.dc, 8, 5));
    // Six pixels, x = 2 to 7: the start is drawn, the end at 8 is not.
    EXPECT_EQ(c.Row(5, 0, 10), "..######..");
    LineTo(c.dc, 8, 9); // continues from (8, 5); its start pixel is drawn now
    EXPECT_EQ(c.At(8, 5), kBlack);
    EXPECT_EQ(c.At(8, 8), kBlack);
    EXPECT_EQ(c.At(8, 9), kWhite);
    POINT p;
    GetCurrentPositionEx(c.dc, &p);
    EXPECT_EQ(p.x, 8);
    EXPECT_EQ(p.y, 9);

    c.Clear(kWhite);
    MoveToEx(c.dc, 0, 0, nullptr);
    LineTo(c.dc, 5, 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(c.At(i, i), kBlack) << i;
    EXPECT_EQ(c.At(5, 5), kWhite);
    // Five pixels in the whole canvas, so the diagonal has no doubled steps beside it.
    EXPECT_EQ(c.CountNot(RECT{0, 0, 12, 12}, kWhite), 5);
}

TEST(Lines, LinesStartingOutsideKeepTheirStylePhase) {
    Canvas c(12, 3);
    HPEN dot = CreatePen(PS_DOT, 1, kBlack);
    HGDIOBJ old = SelectObject(c.dc, dot);
    SetBkMode(c.dc, TRANSPARENT);
    MoveToEx(c.dc, -3, 1, nullptr); // three pixels of the first dot fall off the left edge
    LineTo(c.dc, 12, 1);
    // Dots and gaps are 3 pixels each. The first dot covers x = -3 to -1, so the visible row opens
    // with a gap at 0 to 2 and a dot at 3 to 5. Restarting the pattern at the edge would open with
    // a dot.
    EXPECT_EQ(c.Row(1, 0, 12), "...###...###");
    // A very long line is walked only where it is visible.
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    // 400 million pixels long and falling by 2. Halfway along, where the canvas lies, the line is
    // at y = 1, so row 1 must be filled from edge to edge.
    MoveToEx(c.dc, -200000000, 0, nullptr);
    LineTo(c.dc, 200000000, 2);
    EXPECT_EQ(c.Row(1, 0, 12), "############");
    SelectObject(c.dc, old);
    DeleteObject(dot);
}

TEST(Lines, PolygonDrawsEachPixelOnceSoXorLeavesNoHoles) {
    Canvas c(12, 12);
    SetROP2(c.dc, R2_XORPEN);
    HGDIOBJ pen = SelectObject(c.dc, GetStockObject(WHITE_PEN));
    // No fill, so that the count below sees the outline alone.
    SelectObject(c.dc, GetStockObject(NULL_BRUSH));
    POINT pts[] = {{1, 1}, {9, 1}, {9, 7}, {1, 7}};
    ASSERT_TRUE(Polygon(c.dc, pts, 4));
    // White XOR white is black on every outline pixel, corners included.
    EXPECT_EQ(c.At(1, 1), kBlack);
    EXPECT_EQ(c.At(9, 1), kBlack);
    EXPECT_EQ(c.At(9, 7), kBlack);
    EXPECT_EQ(c.At(1, 7), kBlack);
    // Each side counts its start corner and leaves its end to the next side: 8 + 6 + 8 + 6 = 28. A
    // corner drawn twice would turn white again and lower the count.
    EXPECT_EQ(c.CountNot(RECT{0, 0, 12, 12}, kWhite), 2 * 8 + 2 * 6);
    SelectObject(c.dc, pen);
}

TEST(Shapes, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
    Canvas c(12, 10);
    HBRUSH red = CreateSolidBrush(kRed);
    HGDIOBJ old = SelectObject(c.dc, red);
    // Right and bottom are excluded: the figure covers columns 2 to 7 and rows 2 to 5, with the
    // pen on the outermost pixels and the brush on the rest.
    ASSERT_TRUE(Rectangle(c.dc, 2, 2, 8, 6));
    EXPECT_EQ(c.Row(2, 0, 10), "..######..");
    EXPECT_EQ(c.Row(5, 0, 10), "..######..");
    EXPECT_EQ(c.Row(3, 0, 10), "..#....#..");
    EXPECT_EQ(c.At(3, 3), kRed);
    EXPECT_EQ(c.At(6, 4), kRed);
    EXPECT_EQ(c.At(8, 3), kWhite);
    EXPECT_EQ(c.At(3, 6), kWhite);

    // With a null pen the figure is one pixel smaller and all brush.
    c.Clear(kWhite);
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    Rectangle(c.dc, 2, 2, 8, 6);
    RECT ink = c.Ink();
    EXPECT_EQ(ink.left, 2);
    EXPECT_EQ(ink.top, 2);
    // Columns 2 to 6 and rows 2 to 4 are filled, so the ink ends at 7 and 5 instead of 8 and 6.
    EXPECT_EQ(ink.right, 7);
    EXPECT_EQ(ink.bottom, 5);
    EXPECT_EQ(c.CountNot(ink, kRed), 0);
    SelectObject(c.dc, GetStockObject(BLACK_PEN));
    SelectObject(c.dc, old);
    DeleteObject(red);
}

// An ordinary pen is centred on the outline, and one 5 wide would reach about 2 pixels beyond the
// box. PS_INSIDEFRAME has to shrink the ellipse so that the whole stroke fits.
TEST(Shapes, WidePenInsideFrameStaysInTheBox) {
    Canvas c(30, 30);
    HPEN pen = CreatePen(PS_INSIDEFRAME, 5, kBlue);
    HGDIOBJ old = SelectObject(c.dc, pen);
    Ellipse(c.dc, 5, 5, 25, 25);
    RECT ink = c.Ink();
    EXPECT_GE(ink.left, 5);
    EXPECT_GE(ink.top, 5);
    EXPECT_LE(ink.right, 25);
    EXPECT_LE(ink.bottom, 25);
    // Row 6 is the second of the band's rows, 5 to 9, at the middle of the top.
    EXPECT_EQ(c.At(15, 6), kBlue);   // the band is 5 pixels wide
    EXPECT_EQ(c.At(15, 15), kWhite); // white stock brush inside
    SelectObject(c.dc, old);
    DeleteObject(pen);
}

TEST(Shapes, EllipseFitsItsBoundingBox) {
    Canvas c(20, 20);
    Ellipse(c.dc, 2, 4, 18, 14);
    RECT ink = c.Ink();
    EXPECT_EQ(ink.left, 2);
    EXPECT_EQ(ink.top, 4);
    // The ink's right and bottom are exclusive like those of the box, so the last painted column
    // is 17 and the last row 13.
    EXPECT_EQ(ink.right, 18);
    EXPECT_EQ(ink.bottom, 14);
    EXPECT_EQ(c.At(2, 4), kWhite); // corners stay outside
    EXPECT_EQ(c.At(10, 4), kBlack);
}

TEST(Shapes, PolyFillModeDecidesTheInsideOfAStar) {
    // A self-crossing pentagram: its centre is inside for WINDING only.
    POINT star[] = {{20, 2}, {31, 36}, {2, 14}, {38, 14}, {9, 36}};
    for (int mode : {ALTERNATE, WINDING}) {
        Canvas c(40, 40);
        // Without an outline the sampled pixels can be black from the fill alone.
        SelectObject(c.dc, GetStockObject(NULL_PEN));
        SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
        SetPolyFillMode(c.dc, mode);
        Polygon(c.dc, star, 5);
        EXPECT_EQ(c.At(20, 20), mode == WINDING ? kBlack : kWhite) << mode;
        EXPECT_EQ(c.At(20, 8), kBlack) << mode;
    }
}

// Samples points about 11 pixels from the centre (20, 20), well within the radius of 20, so a
// white pixel is due to the angle and not to the edge of the circle.
TEST(Shapes, PieAndChordFillTheirPart) {
    Canvas c(40, 40);
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    // The upper-right quarter: from the radial through (40, 20) to (20, 0),
    // counter-clockwise.
    Pie(c.dc, 0, 0, 40, 40, 40, 20, 20, 0);
    EXPECT_EQ(c.At(28, 12), kBlack);
    EXPECT_EQ(c.At(12, 12), kWhite);
    EXPECT_EQ(c.At(28, 28), kWhite);
    c.Clear(kWhite);
    SetArcDirection(c.dc, AD_CLOCKWISE); // now the other three quarters
    // The two radials are the same as before; just the direction of the sweep differs, which swaps
    // the filled and empty parts.
    Pie(c.dc, 0, 0, 40, 40, 40, 20, 20, 0);
    EXPECT_EQ(c.At(28, 12), kWhite);
    EXPECT_EQ(c.At(12, 28), kBlack);
}

TEST(Shapes, AngleArcDrawsALineFromTheCurrentPositionAndEndsOnTheArc) {
    Canvas c(30, 30);
    MoveToEx(c.dc, 10, 10, nullptr);
    // The current position is the centre, so the joining line is a radius from (10, 10) to the
    // arc's start at (15, 10). A full turn ends where it began, which leaves the position there.
    ASSERT_TRUE(AngleArc(c.dc, 10, 10, 5, 0, 360));
    POINT p;
    GetCurrentPositionEx(c.dc, &p);
    EXPECT_EQ(p.x, 15);
    EXPECT_EQ(p.y, 10);
    EXPECT_EQ(c.Row(10, 10, 16), "######"); // the line, then the arc's first pixel
    EXPECT_EQ(c.At(10, 5), kBlack);         // top of the circle
    EXPECT_EQ(c.At(5, 10), kBlack);         // left
    EXPECT_EQ(c.At(10, 15), kBlack);        // bottom
    EXPECT_EQ(c.At(12, 12), kWhite);        // inside stays empty
    // A quarter sweep ends at the top.
    MoveToEx(c.dc, 20, 25, nullptr);
    AngleArc(c.dc, 20, 25, 4, 0, 90);
    GetCurrentPositionEx(c.dc, &p);
    EXPECT_EQ(p.x, 20);
    // Angles run counter-clockwise from the right while y grows downward, so 90 degrees is at 25 -
    // 4 = 21.
    EXPECT_EQ(p.y, 21);
}

// Draws the same 22-pixel line twice per style. The first pass spells the row out, '#' for pen,
// 'o' for background colour and '.' for anything else; the second, in transparent mode, counts the
// pixels that are not white.
TEST(Pens, CosmeticStylesDrawTheirDashesAndFillGapsWhenOpaque) {
    struct Case {
        int style;
        // Runs are multiples of 3 pixels. PS_DASHDOT has 9 on, 6 off, 3 on, 6 off, 24 in total, so
        // the 22 pixels drawn stop 2 short of the repeat.
        const char* opaque;
    } cases[] = {
        {PS_DOT, "###ooo###ooo###ooo###o"},
        {PS_DASH, "##################oooo"},
        {PS_DASHDOT, "#########oooooo###oooo"},
        {PS_DASHDOTDOT, "#########ooo###ooo###o"},
    };
    for (const Case& k : cases) {
        Canvas c(24, 3);
        HPEN pen = CreatePen(k.style, 1, kBlack);
        HGDIOBJ old = SelectObject(c.dc, pen);
        SetBkColor(c.dc, kRed);
        MoveToEx(c.dc, 0, 1, nullptr);
        LineTo(c.dc, 22, 1);
        std::string row;
        for (int x = 0; x < 22; ++x)
            row += c.At(x, 1) == kBlack ? '#' : c.At(x, 1) == kRed ? 'o' : '.';
        EXPECT_EQ(row, k.opaque) << k.style;
        // Transparent background mode leaves the gaps alone.
        c.Clear(kWhite);
        SetBkMode(c.dc, TRANSPARENT);
        MoveToEx(c.dc, 0, 1, nullptr);
        LineTo(c.dc, 22, 1);
        // Just the dashes may be painted now: PS_DOT has four dots of 3, so 12 pixels.
        EXPECT_EQ(c.CountNot(RECT{0, 0, 24, 3}, kWhite), (int)std::count(k.opaque, k.opaque + 22, '#'))
            << k.style;
        SelectObject(c.dc, old);
        DeleteObject(pen);
    }
}

// The dash style is dropped at width 3. A gap would show up in the loop, which includes x = 35:
// unlike a thin line, the wide one covers its end point.
TEST(Pens, WideCreatePenStylesDrawSolid) {
    Canvas c(40, 10);
    HPEN pen = CreatePen(PS_DASH, 3, kBlack);
    HGDIOBJ old = SelectObject(c.dc, pen);
    MoveToEx(c.dc, 5, 5, nullptr);
    LineTo(c.dc, 35, 5);
    for (int x = 5; x <= 35; ++x)
        EXPECT_EQ(c.At(x, 5), kBlack) << x;
    // Width 3 covers rows 4 to 6, one on either side of the line.
    EXPECT_EQ(c.At(20, 4), kBlack);
    EXPECT_EQ(c.At(20, 6), kBlack);
    EXPECT_EQ(c.At(20, 8), kWhite);
    SelectObject(c.dc, old);
    DeleteObject(pen);
}

TEST(Brushes, HatchesFollowTheBrushOriginAndTheBackgroundMode) {
    struct Case {
        int hatch;
        // Tells whether a pixel belongs to the hatch's lines, written from the expected 8 by 8
        // tile. HS_BDIAGONAL, for example, holds (7, 0), (6, 1) and so on to (0, 7), whose sums
        // are 7.
        bool (*on)(int x, int y);
    } cases[] = {
        {HS_HORIZONTAL, [](int, int y) { return y % 8 == 0; }},
        {HS_VERTICAL, [](int x, int) { return x % 8 == 0; }},
        {HS_FDIAGONAL, [](int x, int y) { return x % 8 == y % 8; }},
        {HS_BDIAGONAL, [](int x, int y) { return (x + y) % 8 == 7; }},
        {HS_CROSS, [](int x, int y) { return x % 8 == 0 || y % 8 == 0; }},
        {HS_DIAGCROSS, [](int x, int y) { return x % 8 == y % 8 || (x + y) % 8 == 7; }},
    };
    for (const Case& k : cases) {
        // Two tiles each way, so the repeat is checked as well as the tile.
        Canvas c(16, 16);
        HBRUSH b = CreateHatchBrush(k.hatch, kBlack);
        SetBkColor(c.dc, kBlue);
        RECT all{0, 0, 16, 16};
        FillRect(c.dc, &all, b);
        // Counted and compared once, so a broken hatch gives one failure and not up to 256.
        int wrong = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                wrong += c.At(x, y) != (k.on(x, y) ? kBlack : kBlue);
        EXPECT_EQ(wrong, 0) << k.hatch;
        DeleteObject(b);
    }
    // The origin moves the pattern; a transparent background leaves gaps.
    Canvas c(16, 16);
    HBRUSH b = CreateHatchBrush(HS_VERTICAL, kBlack);
    // The lines move from x = 0 and 8 to 3 and 11. With the transparent background the pixels
    // between them stay white.
    SetBrushOrgEx(c.dc, 3, 0, nullptr);
    SetBkMode(c.dc, TRANSPARENT);
    RECT all{0, 0, 16, 16};
    FillRect(c.dc, &all, b);
    EXPECT_EQ(c.Row(4, 0, 16), "...#.......#....");
    DeleteObject(b);
}

// In a monochrome pattern a 0 bit takes the text colour and a 1 bit the background colour, so the
// tile's diagonal from top left comes out red and the other two pixels blue.
TEST(Brushes, MonochromePatternTakesTextAndBackgroundColours) {
    Canvas c(8, 8);
    // 2x2 pattern: top-left and bottom-right pixels black (0 bits).
    const BYTE rows[4] = {0x40, 0, 0x80, 0}; // rows padded to 16 bits, MSB first: "01", "10"
    HBITMAP pat = CreateBitmap(2, 2, 1, 1, rows);
    HBRUSH b = CreatePatternBrush(pat);
    SetTextColor(c.dc, kRed);
    SetBkColor(c.dc, kBlue);
    RECT r{0, 0, 4, 4};
    FillRect(c.dc, &r, b);
    EXPECT_EQ(c.At(0, 0), kRed);
    EXPECT_EQ(c.At(1, 0), kBlue);
    EXPECT_EQ(c.At(0, 1), kBlue);
    EXPECT_EQ(c.At(1, 1), kRed);
    // (2, 2) is the tile's first pixel again, one repeat further on both axes.
    EXPECT_EQ(c.At(2, 2), kRed);
    DeleteObject(b);
    DeleteObject(pat);
}

TEST(Mapping, TwipsPutYUpwardAtTheLogicalResolution) {
    Canvas c(120, 120);
    SetMapMode(c.dc, MM_TWIPS);
    POINT p{1440, -1440};
    LPtoDP(c.dc, &p, 1);
    // 1440 twips are one inch, which is 96 pixels here, so a pixel is 15 twips. Negative y lies
    // below the origin and maps to positive device rows.
    EXPECT_EQ(p.x, 96);
    EXPECT_EQ(p.y, 96);
    SelectObject(c.dc, GetStockObject(BLACK_BRUSH));
    SelectObject(c.dc, GetStockObject(NULL_PEN));
    Rectangle(c.dc, 1440, -1440, 1440 + 150, -1440 - 150); // 10 pixels, downward on screen
    RECT ink = c.Ink();
    EXPECT_EQ(ink.left, 96);
    EXPECT_EQ(ink.top, 96);
    // 150 twips are 10 pixels, and the null pen makes the figure one smaller, so the ink spans 96
    // to 105.
    EXPECT_EQ(ink.right, 105);
    EXPECT_EQ(ink.bottom, 105);
    POINT back{96, 96};
    DPtoLP(c.dc, &back, 1);
    EXPECT_EQ(back.x, 1440);
    EXPECT_EQ(back.y, -1440);
}

TEST(Mapping, IsotropicKeepsUnitsSquareAndOriginsShift) {
    Canvas c(10, 10);
    SetMapMode(c.dc, MM_ISOTROPIC);
    SetWindowExtEx(c.dc, 100, 100, nullptr);
    // The window extent is set first because the viewport is fitted to it. 400 / 100 would scale x
    // by 4 and 200 / 100 scales y by 2; the smaller factor wins, so the viewport shrinks to 200 by
    // 200.
    SetViewportExtEx(c.dc, 400, 200, nullptr);
    SIZE v;
    GetViewportExtEx(c.dc, &v);
    EXPECT_EQ(v.cx, 200);
    EXPECT_EQ(v.cy, 200);
    SetMapMode(c.dc, MM_TEXT);
    SetViewportOrgEx(c.dc, 5, 7, nullptr);
    SetWindowOrgEx(c.dc, 2, 3, nullptr);
    // The device point is the logical one less the window origin plus the viewport origin: 2 - 2 +
    // 5 = 5 and 3 - 3 + 7 = 7.
    POINT p{2, 3};
    LPtoDP(c.dc, &p, 1);
    EXPECT_EQ(p.x, 5);
    EXPECT_EQ(p.y, 7);
    SetPixel(c.dc, 3, 3, kRed);
    // The same shift applies to drawing: 3 - 2 + 5 = 6 and 3 - 3 + 7 = 7.
    EXPECT_EQ(c.At(6, 7), kRed);
}

TEST(Pixels, SetPixelGetPixelAndMonochromeMapping) {
    Canvas c(4, 4);
    EXPECT_EQ(SetPixel(c.dc, 1, 2, RGB(10, 20, 30)), RGB(10, 20, 30));
    EXPECT_EQ(GetPixel(c.dc, 1, 2), RGB(10, 20, 30));
    // Outside the bitmap there is no colour to return.
    EXPECT_EQ(GetPixel(c.dc, 9, 9), CLR_INVALID);
    HDC mdc = CreateCompatibleDC(nullptr);
    HBITMAP mono = CreateCompatibleBitmap(mdc, 4, 4); // the default bitmap is monochrome
    BITMAP bm;
    GetObject(mono, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    HGDIOBJ old = SelectObject(mdc, mono);
    // SetPixel returns the colour that was really stored. One bit per pixel can hold black or
    // white, so the light colour becomes white and the dark one black.
    EXPECT_EQ(SetPixel(mdc, 0, 0, RGB(200, 220, 210)), kWhite);
    EXPECT_EQ(SetPixel(mdc, 1, 0, RGB(60, 30, 90)), kBlack);
    SelectObject(mdc, old);
    DeleteObject(mono);
    DeleteDC(mdc);
}

// Draws a line over a canvas filled with the destination colour. The expected values follow per
// channel: XOR gives 0x0F ^ 0x33 = 0x3C for red, MASKPEN is AND with 0x0F & 0x33 = 0x03, MERGEPEN
// is OR with 0x3F, and R2_NOT ignores the pen, turning 0x33 into 0xCC.
TEST(Rop2, MixModesCombinePenAndDestination) {
    struct Case {
        int rop;
        COLORREF expect; // pen 0x0F0F0F over destination 0x3366CC
    } cases[] = {
        {R2_COPYPEN, RGB(0x0F, 0x0F, 0x0F)}, {R2_NOT, RGB(0xCC, 0x99, 0x33)},
        {R2_XORPEN, RGB(0x3C, 0x69, 0xC3)},  {R2_NOTXORPEN, RGB(0xC3, 0x96, 0x3C)},
        {R2_MASKPEN, RGB(0x03, 0x06, 0x0C)}, {R2_MERGEPEN, RGB(0x3F, 0x6F, 0xCF)},
        {R2_NOP, RGB(0x33, 0x66, 0xCC)},     {R2_BLACK, RGB(0, 0, 0)},
    };
    for (const Case& k : cases) {
        Canvas c(6, 3, RGB(0x33, 0x66, 0xCC));
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(0x0F, 0x0F, 0x0F));
        HGDIOBJ old = SelectObject(c.dc, pen);
        SetROP2(c.dc, k.rop);
        MoveToEx(c.dc, 0, 1, nullptr);
        LineTo(c.dc, 5, 1);
        EXPECT_EQ(c.At(2, 1), k.expect) << k.rop;
        // The row above the line must keep the destination colour, so the mix mode touches no
        // pixel beyond the line.
        EXPECT_EQ(c.At(2, 0), RGB(0x33, 0x66, 0xCC)) << k.rop;
        SelectObject(c.dc, old);
        DeleteObject(pen);
    }
}

} // namespace
