// Drag rectangles, DrawState and the halftone palette, checked on the
// pixels they leave in a memory DC.
#include "mfccore_test_support.h"

using namespace mfctest;

namespace {


// Left and top belong to the rectangle, right and bottom do not, as in GDI, so a w by h rectangle
// holds at most w * h points.
int Count(const MemoryCanvas::Points& pts, const RECT& r) {
    int n = 0;
    for (auto& [x, y] : pts)
        n += x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    return n;
}

} // namespace

TEST(DragRect, HalftoneFrameMovesAndLeavesNothingBehind) {
    MemoryCanvas c(80, 70, kWhite);
    const CRect first(10, 10, 50, 40), second(20, 25, 70, 60);
    const CSize thick(4, 4);
    // A null last rectangle means there is no earlier frame to take away.
    c.dc.DrawDragRect(first, thick, nullptr, CSize(0, 0));
    auto inverted = c.Of(kBlack);
    // Every other pixel of the 4-pixel frame, nothing inside or outside it.
    const int frameArea = first.Width() * first.Height() - (first.Width() - 8) * (first.Height() - 8);
    EXPECT_EQ((int)inverted.size(), frameArea / 2);
    EXPECT_EQ(c.Of(kWhite).size() + inverted.size(), (size_t)(80 * 70)) << "only black and white";
    EXPECT_NE(inverted.count({10, 10}), inverted.count({11, 10})) << "a checkerboard";
    EXPECT_EQ(Count(inverted, CRect(14, 14, 46, 36)), 0);

    // The next call puts the first frame back and draws the second.
    c.dc.DrawDragRect(second, thick, first, thick);
    inverted = c.Of(kBlack);
    // This strip ends at y = 14 and the second frame starts at y = 25, so any black here would be
    // left from the first frame.
    EXPECT_EQ(Count(inverted, CRect(10, 10, 50, 14)), 0) << "the old top edge is gone";
    EXPECT_GT(Count(inverted, CRect(20, 25, 70, 29)), 0);
    EXPECT_EQ(Count(inverted, CRect(24, 29, 66, 56)), 0);

    // An empty rectangle only takes the last one away.
    c.dc.DrawDragRect(CRect(0, 0, 0, 0), CSize(0, 0), second, thick);
    EXPECT_EQ(c.Of(kWhite).size(), (size_t)(80 * 70));

    // A brush of one's own inverts through its colour.
    CBrush red(RGB(255, 0, 0));
    // The brush is combined with the screen by exclusive or: white with red gives (0, 255, 255).
    // Removing the frame takes the same brush as the last one, because only the same colour
    // applied twice restores the pixels.
    c.dc.DrawDragRect(first, CSize(2, 2), nullptr, CSize(0, 0), &red);
    EXPECT_EQ(c.dc.GetPixel(10, 10), RGB(0, 255, 255));
    EXPECT_EQ(c.dc.GetPixel(30, 25), kWhite);
    c.dc.DrawDragRect(CRect(0, 0, 0, 0), CSize(0, 0), first, CSize(2, 2), nullptr, &red);
    EXPECT_EQ(c.dc.GetPixel(10, 10), kWhite);
}

TEST(StateDrawing, DisabledTextIsTheNormalTextEmbossed) {
    const COLORREF face = GetSysColor(COLOR_3DFACE), shadow = GetSysColor(COLOR_3DSHADOW),
                   light = GetSysColor(COLOR_3DHILIGHT);
    // The normal text on white: what counts as ink is judged on white.
    MemoryCanvas normal(120, 30, kWhite), disabled(120, 30, face);
    normal.dc.SetTextColor(kBlack);
    ASSERT_TRUE(
        normal.dc.DrawState(CPoint(6, 4), CSize(0, 0), u"Disabled", DSS_NORMAL, FALSE, 0, (HBRUSH) nullptr));
    ASSERT_TRUE(disabled.dc.DrawState(CPoint(6, 4), CSize(0, 0), u"Disabled", DSS_DISABLED, FALSE, 0,
                                      (HBRUSH) nullptr));
    // Smoothed glyph edges come in greys. A pixel counts as ink when its three channels sum to
    // less than 384, darker than middle grey on average.
    auto ink = normal.Where([](COLORREF p) { return GetRValue(p) + GetGValue(p) + GetBValue(p) < 3 * 128; });
    ASSERT_GT(ink.size(), 20u);
    EXPECT_EQ(disabled.Of(shadow), ink) << "the shadow lies where the text's ink is";
    // The highlight is the ink moved by (1, 1), less the places the shadow covers. If (5, 5) and
    // (6, 6) are both ink, (6, 6) shows the shadow and is left out here.
    MemoryCanvas::Points expectLight;
    for (auto& [x, y] : ink)
        if (!ink.count({x + 1, y + 1})) expectLight.insert({x + 1, y + 1});
    EXPECT_EQ(disabled.Of(light), expectLight) << "the highlight one pixel down and right, under the shadow";
    EXPECT_TRUE(disabled.Of(kBlack).empty());
}

TEST(StateDrawing, IconsAndBitmapsInEachState) {
    // A 16 x 16 icon: a red square from 4 to 12, transparent around it.
    BYTE maskBits[16 * 2];
    for (int y = 0; y < 16; ++y) {
        bool row = y >= 4 && y < 12;
        maskBits[y * 2] = row ? 0xF0 : 0xFF;
        maskBits[y * 2 + 1] = row ? 0x0F : 0xFF;
    }
    // Bitmap pixels hold red in the high colour byte, 0x00RRGGBB, the reverse of a COLORREF. i /
    // 16 is the row and i % 16 the column.
    DWORD colorBits[16 * 16];
    for (int i = 0; i < 256; ++i)
        colorBits[i] = (i / 16 >= 4 && i / 16 < 12 && i % 16 >= 4 && i % 16 < 12) ? 0x00FF0000 : 0;
    CBitmap mask, color;
    ASSERT_TRUE(mask.CreateBitmap(16, 16, 1, 1, maskBits));
    ASSERT_TRUE(color.CreateBitmap(16, 16, 1, 32, colorBits));
    // CreateIconIndirect copies both bitmaps, so mask and color still own theirs. The icon has no
    // wrapper and is destroyed by hand at the end.
    ICONINFO info{TRUE, 0, 0, (HBITMAP)mask.GetSafeHandle(), (HBITMAP)color.GetSafeHandle()};
    HICON icon = CreateIconIndirect(&info);
    ASSERT_NE(icon, nullptr);

    const COLORREF face = GetSysColor(COLOR_3DFACE);
    const CRect square(14, 14, 22, 22); // the icon drawn at (10, 10)
    {
        MemoryCanvas c(40, 40, face);
        ASSERT_TRUE(c.dc.DrawState(CPoint(10, 10), CSize(0, 0), icon, DSS_NORMAL, (HBRUSH) nullptr));
        // The total and the count inside the square are both 64, which together rule out red
        // pixels outside it.
        EXPECT_EQ(c.Of(RGB(255, 0, 0)).size(), 64u);
        EXPECT_EQ(Count(c.Of(RGB(255, 0, 0)), square), 64);
    }
    {
        MemoryCanvas c(40, 40, face);
        ASSERT_TRUE(c.dc.DrawState(CPoint(10, 10), CSize(0, 0), icon, DSS_DISABLED, (HBRUSH) nullptr));
        auto shadow = c.Of(GetSysColor(COLOR_3DSHADOW));
        EXPECT_EQ(shadow.size(), 64u);
        EXPECT_EQ(Count(shadow, square), 64);
        auto light = c.Of(GetSysColor(COLOR_3DHILIGHT));
        // The highlight square runs from 15 to 23 and the shadow covers 14 to 22. They share 7 * 7
        // = 49 pixels, leaving 64 - 49 = 15.
        EXPECT_EQ(light.size(), 15u) << "the highlight shows below and right of the square";
        EXPECT_EQ(light.count({22, 22}), 1u);
        EXPECT_EQ(c.dc.GetPixel(12, 12), face) << "transparent parts stay";
    }
    {
        MemoryCanvas c(40, 40, face);
        CBrush blue(RGB(0, 0, 255));
        ASSERT_TRUE(c.dc.DrawState(CPoint(10, 10), CSize(0, 0), icon, DSS_MONO, &blue));
        EXPECT_EQ(Count(c.Of(RGB(0, 0, 255)), square), 64);
        EXPECT_EQ(c.Of(RGB(0, 0, 255)).size(), 64u);
    }
    {
        // A bitmap: white is its background, all else is the image.
        MemoryCanvas c(40, 40, face);
        // The four left columns are dark and the four right ones white. Drawn at (5, 5), the dark
        // half covers x = 5 to 8 over 8 rows, 32 pixels.
        DWORD bits[8 * 8];
        for (int i = 0; i < 64; ++i)
            bits[i] = (i % 8 < 4) ? 0x00000080 : 0x00FFFFFF;
        CBitmap bmp;
        ASSERT_TRUE(bmp.CreateBitmap(8, 8, 1, 32, bits));
        // The cast chooses the CBrush* overload; a bare nullptr would fit the HBRUSH one just as
        // well.
        ASSERT_TRUE(c.dc.DrawState(CPoint(5, 5), CSize(8, 8), &bmp, DSS_DISABLED, (CBrush*)nullptr));
        EXPECT_EQ(Count(c.Of(GetSysColor(COLOR_3DSHADOW)), CRect(5, 5, 9, 13)), 32);
        // x = 11 is column 6 of the bitmap, in its white half, so the canvas shows through.
        EXPECT_EQ(c.dc.GetPixel(11, 6), face);
    }
    DestroyIcon(icon);
}

TEST(Palette, HalftonePaletteHoldsTheColourCubeAndTheSystemColours) {
    CPalette palette;
    ASSERT_TRUE(palette.CreateHalftonePalette(nullptr));
    ASSERT_EQ(palette.GetEntryCount(), 256);
    PALETTEENTRY entries[256];
    ASSERT_EQ(palette.GetPaletteEntries(0, 256, entries), 256u);
    // A set drops repeated entries, so a count of 1 below means the colour is present, not that it
    // fills a single entry.
    std::set<COLORREF> colours;
    for (const PALETTEENTRY& e : entries)
        colours.insert(RGB(e.peRed, e.peGreen, e.peBlue));
    // The cube steps by 51 in each channel, from 0 to 255, which yields (51, 102, 153) and (204,
    // 0, 255). 128 and 192 are not multiples of 51, so the two greys have to come from the system
    // colours.
    for (COLORREF c : {kBlack, kWhite, RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(51, 102, 153),
                       RGB(204, 0, 255), RGB(128, 128, 128), RGB(192, 192, 192)})
        EXPECT_EQ(colours.count(c), 1u) << std::hex << c;
    EXPECT_EQ(RGB(entries[0].peRed, entries[0].peGreen, entries[0].peBlue), kBlack);
    EXPECT_EQ(RGB(entries[255].peRed, entries[255].peGreen, entries[255].peBlue), kWhite);
}
