// Direct-pixel drawing gives exactly the pixels of the general engine: every
// case is drawn twice, with direct drawing off and on, on each kind of
// memory DC, and the bitmaps' bytes are compared.
#include "gdi/gdi_qx.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

// Runs a table of drawing cases on pairs of small bitmaps and demands identical bytes from both.
// kCases pairs a name with a function that draws into a DC; the parameterised test builds two
// Targets, runs the function on one with the switch off and on the other with it on, and compares
// what Bytes returns. The switch takes no DC, so it holds until the next call, and building a
// Target turns it off: both must exist before it is turned on. A last test checks fixed pixel
// positions, which catches an error shared by both ways.
constexpr int kW = 48, kH = 40;

enum class Kind { Dib32, Dib24, Mono };

// A memory DC over a fresh bitmap of the kind, filled with a light grey.
struct Target {
    HDC dc = nullptr;
    HBITMAP bmp = nullptr;
    HGDIOBJ old = nullptr;
    // Memory owned by the section; it stays null for Mono, which is why Bytes has a separate path.
    void* bits = nullptr;
    Kind kind;

    explicit Target(Kind k) : kind(k) {
        dc = CreateCompatibleDC(nullptr);
        if (k == Kind::Mono) {
            bmp = CreateBitmap(kW, kH, 1, 1, nullptr);
        } else {
            BITMAPINFO bi{};
            bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
            bi.bmiHeader.biWidth = kW;
            bi.bmiHeader.biHeight = k == Kind::Dib32 ? -kH : kH; // the 24-bit one bottom-up
            bi.bmiHeader.biPlanes = 1;
            bi.bmiHeader.biBitCount = k == Kind::Dib32 ? 32 : 24;
            bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        }
        old = SelectObject(dc, bmp);
        RECT all{0, 0, kW, kH};
        HBRUSH grey = CreateSolidBrush(RGB(200, 200, 200));
        // The background is drawn with direct drawing off for both bitmaps of a pair, so they
        // start from equal bytes.
        qx::gdi::SetDirectPixelDrawing(false);
        FillRect(dc, &all, k == Kind::Mono ? (HBRUSH)GetStockObject(WHITE_BRUSH) : grey);
        DeleteObject(grey);
    }
    ~Target() {
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
    }
    std::vector<BYTE> Bytes() const {
        if (kind == Kind::Mono) {
            std::vector<BYTE> out(size_t(kH) * ((kW + 15) / 16 * 2));
            GetBitmapBits(bmp, LONG(out.size()), out.data());
            return out;
        }
        // Rows of a section are padded to 4 bytes. At a width of 48 the strides come to 192 and
        // 144 with no padding, so no undefined bytes enter the comparison.
        size_t stride = kind == Kind::Dib32 ? kW * 4 : (kW * 3 + 3) / 4 * 4;
        const BYTE* p = static_cast<const BYTE*>(bits);
        return std::vector<BYTE>(p, p + stride * kH);
    }
};

struct Case {
    const char* name;
    std::function<void(HDC)> draw;
};

// Returns the pen that was selected before, which the callers here ignore. The new pen is then
// reachable only through the DC, until Tidy or a later DeleteObject(SelectObject(...)) frees it.
HPEN Pen(HDC dc, int style, int width, COLORREF c) {
    return (HPEN)SelectObject(dc, CreatePen(style, width, c));
}
void Brush(HDC dc, COLORREF c) {
    SelectObject(dc, CreateSolidBrush(c));
}
// Deletes what the case selected, putting stock objects back.
void Tidy(HDC dc) {
    // SelectObject returns the object it replaces, so each line both restores a stock object and
    // frees the case's own. Where that was a stock object itself, as with the null pen, deleting
    // it does nothing.
    DeleteObject(SelectObject(dc, GetStockObject(BLACK_PEN)));
    DeleteObject(SelectObject(dc, GetStockObject(WHITE_BRUSH)));
}
void Line(HDC dc, int x0, int y0, int x1, int y1) {
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}
// The two parts leave a gap at columns 20 to 25, so spans get cut in the middle as well as at the
// ends. SelectClipRgn works on a copy, so the regions can be deleted at once.
void ClipTwoRects(HDC dc) {
    HRGN a = CreateRectRgn(3, 2, 20, 30), b = CreateRectRgn(26, 10, 44, 37);
    CombineRgn(a, a, b, RGN_OR);
    SelectClipRgn(dc, a);
    DeleteObject(a);
    DeleteObject(b);
}

// Lines in all four directions, of length 0 and 1, along and across the
// edges, and through the mapping of the DC.
void Lines(HDC dc) {
    Line(dc, 2, 3, 30, 3);
    Line(dc, 30, 5, 2, 5);
    Line(dc, 4, 7, 4, 35);
    Line(dc, 6, 35, 6, 7);
    // Start equals end: since a line leaves out its end pixel, this draws nothing, and unscaled
    // the next two draw one pixel each.
    Line(dc, 10, 10, 10, 10);
    Line(dc, 12, 10, 13, 10);
    Line(dc, 14, 10, 14, 11);
    Line(dc, -5, 0, 60, 0);
    Line(dc, kW - 1, -5, kW - 1, 60);
    Line(dc, -20, -3, 70, -3);
}

void Rects(HDC dc) {
    Rectangle(dc, 2, 2, 12, 9);
    Rectangle(dc, 20, 4, 21, 30);  // one pixel wide
    Rectangle(dc, 24, 4, 40, 5);   // one pixel high
    Rectangle(dc, 30, 30, 26, 20); // corners given the other way round
    Rectangle(dc, 40, 30, 60, 50); // over the edge
    Rectangle(dc, 5, 14, 7, 16);   // nothing inside the frame
}

// The test sees pixels, not which path drew them: cases named as falling back check that the
// result is still the same, not that the fallback was taken. Each function runs once per bitmap,
// so it has to create and free its own objects.
const Case kCases[] = {
    {"FillRect",
     [](HDC dc) {
         HBRUSH b = CreateSolidBrush(RGB(10, 120, 230));
         RECT r[] = {{2, 3, 20, 17}, {15, 10, 60, 30}, {-4, -4, 3, 3}, {30, 30, 30, 35}, {33, 20, 31, 25}};
         for (RECT& q : r)
             FillRect(dc, &q, b);
         DeleteObject(b);
     }},
    {"FillRect with a system colour brush, clipped",
     [](HDC dc) {
         ClipTwoRects(dc);
         RECT r{0, 0, kW, kH};
         FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
     }},
    {"FillRect through an offset, scaled, flipped mapping",
     [](HDC dc) {
         SetMapMode(dc, MM_ANISOTROPIC);
         SetWindowExtEx(dc, 100, 100, nullptr);
         SetViewportExtEx(dc, 150, -100, nullptr);
         SetViewportOrgEx(dc, 5, 35, nullptr);
         HBRUSH b = CreateSolidBrush(RGB(250, 20, 20));
         // Device x is 1.5x + 5 and device y is 35 - y. The x edges 1 and 15 land on 6.5 and 27.5,
         // so both paths must round halves alike; top and bottom swap, 1 going to 34 and 21 to 14.
         RECT r{1, 1, 15, 21};
         FillRect(dc, &r, b);
         DeleteObject(b);
     }},
    {"FillRgn and PaintRgn",
     [](HDC dc) {
         HRGN a = CreateRectRgn(3, 2, 20, 30), b = CreateEllipticRgn(10, 10, 40, 38);
         CombineRgn(a, a, b, RGN_XOR);
         HBRUSH br = CreateSolidBrush(RGB(0, 140, 0));
         FillRgn(dc, a, br);
         Brush(dc, RGB(90, 0, 90));
         SetROP2(dc, R2_COPYPEN);
         OffsetRgn(a, 5, 5);
         PaintRgn(dc, a);
         Tidy(dc);
         DeleteObject(br);
         DeleteObject(a);
         DeleteObject(b);
     }},
    {"PatBlt PATCOPY, BLACKNESS, WHITENESS",
     [](HDC dc) {
         Brush(dc, RGB(30, 60, 90));
         PatBlt(dc, 2, 2, 20, 15, PATCOPY);
         PatBlt(dc, 30, 30, -10, -12, PATCOPY); // negative extents
         PatBlt(dc, 10, 20, 10, 10, BLACKNESS);
         PatBlt(dc, 12, 22, 4, 4, WHITENESS);
         ClipTwoRects(dc);
         PatBlt(dc, 0, 0, kW, 12, PATCOPY);
         Tidy(dc);
     }},
    {"PatBlt with other operations and brushes falls back",
     [](HDC dc) {
         Brush(dc, RGB(30, 60, 90));
         PatBlt(dc, 2, 2, 20, 15, PATINVERT);
         PatBlt(dc, 8, 8, 20, 15, DSTINVERT);
         DeleteObject(SelectObject(dc, CreateHatchBrush(HS_DIAGCROSS, RGB(200, 0, 0))));
         PatBlt(dc, 20, 10, 20, 25, PATCOPY);
         Tidy(dc);
     }},
    {"Rectangle, solid pen and brush",
     [](HDC dc) {
         Pen(dc, PS_SOLID, 1, RGB(200, 0, 0));
         Brush(dc, RGB(0, 0, 200));
         Rects(dc);
         Tidy(dc);
     }},
    {"Rectangle, null pen",
     [](HDC dc) {
         SelectObject(dc, GetStockObject(NULL_PEN));
         Brush(dc, RGB(0, 150, 150));
         Rects(dc);
         Tidy(dc);
     }},
    {"Rectangle, hollow, clipped, with the DC pen",
     [](HDC dc) {
         SelectObject(dc, GetStockObject(DC_PEN));
         SetDCPenColor(dc, RGB(10, 200, 10));
         SelectObject(dc, GetStockObject(NULL_BRUSH));
         ClipTwoRects(dc);
         Rects(dc);
         // Nothing but stock objects was selected, so there is nothing to delete.
         SelectObject(dc, GetStockObject(BLACK_PEN));
     }},
    {"Rectangle, inside-frame and zero-width pens under a mapping",
     [](HDC dc) {
         SetViewportOrgEx(dc, -3, 4, nullptr);
         Pen(dc, PS_INSIDEFRAME, 1, RGB(120, 0, 0));
         Brush(dc, RGB(0, 200, 200));
         Rects(dc);
         DeleteObject(SelectObject(dc, CreatePen(PS_SOLID, 0, RGB(0, 0, 0))));
         // The viewport origin of (-3, 4) stays in force, so x becomes 1.3x - 3: the
         // one-pixel-wide rectangle from 20 to 21 lands on 23 to 24.3.
         SetMapMode(dc, MM_ANISOTROPIC);
         SetWindowExtEx(dc, 10, 10, nullptr);
         SetViewportExtEx(dc, 13, 17, nullptr);
         Rects(dc);
         Tidy(dc);
     }},
    {"Rectangle with wide, dashed pens, hatched brushes, other mixes falls back",
     [](HDC dc) {
         Pen(dc, PS_SOLID, 3, RGB(200, 0, 0));
         Brush(dc, RGB(0, 0, 200));
         Rectangle(dc, 2, 2, 16, 12);
         DeleteObject(SelectObject(dc, CreatePen(PS_DASH, 1, RGB(0, 90, 0))));
         Rectangle(dc, 18, 2, 40, 12);
         DeleteObject(SelectObject(dc, CreateHatchBrush(HS_CROSS, RGB(0, 0, 0))));
         Rectangle(dc, 2, 14, 16, 30);
         SetROP2(dc, R2_XORPEN);
         Rects(dc);
         Tidy(dc);
     }},
    {"LineTo, solid one-pixel pen",
     [](HDC dc) {
         Pen(dc, PS_SOLID, 1, RGB(0, 0, 255));
         Lines(dc);
         Tidy(dc);
     }},
    {"LineTo, clipped",
     [](HDC dc) {
         Pen(dc, PS_SOLID, 0, RGB(120, 0, 120));
         ClipTwoRects(dc);
         for (int y = 0; y < kH; y += 3)
             Line(dc, 0, y, kW, y);
         for (int x = 1; x < kW; x += 4)
             Line(dc, x, kH, x, 0);
         Tidy(dc);
     }},
    {"LineTo through an offset, scaled, flipped mapping",
     [](HDC dc) {
         Pen(dc, PS_SOLID, 1, RGB(0, 0, 0));
         SetMapMode(dc, MM_ANISOTROPIC);
         SetWindowOrgEx(dc, 3, -2, nullptr);
         SetWindowExtEx(dc, 20, 20, nullptr);
         SetViewportExtEx(dc, 27, -31, nullptr);
         SetViewportOrgEx(dc, 2, 38, nullptr);
         // x becomes 1.35(x - 3) + 2 and y becomes 38 - 1.55(y + 2), so a line drawn downwards in
         // logical units runs upwards on the device.
         Lines(dc);
         Tidy(dc);
     }},
    {"LineTo with other mixes, styles, widths and slopes falls back",
     [](HDC dc) {
         Pen(dc, PS_SOLID, 1, RGB(0, 200, 0));
         SetROP2(dc, R2_NOTXORPEN);
         Lines(dc);
         SetROP2(dc, R2_COPYPEN);
         DeleteObject(SelectObject(dc, CreatePen(PS_DOT, 1, RGB(0, 0, 200))));
         Line(dc, 1, 20, 40, 20);
         DeleteObject(SelectObject(dc, CreatePen(PS_SOLID, 3, RGB(200, 0, 0))));
         Line(dc, 1, 25, 40, 25);
         DeleteObject(SelectObject(dc, CreatePen(PS_SOLID, 1, RGB(200, 0, 200))));
         Line(dc, 1, 1, 40, 33);
         Tidy(dc);
     }},
};

class DirectPixels : public testing::TestWithParam<Kind> {
protected:
    // The switch outlives a test, so it is put back on, also after a failed check.
    void TearDown() override { qx::gdi::SetDirectPixelDrawing(true); }
};

TEST_P(DirectPixels, SameAsTheEngineForEveryCase) {
    for (const Case& c : kCases) {
        Target engine(GetParam()), direct(GetParam());
        // Taken before drawing. If a case drew nothing, two untouched bitmaps would match and the
        // comparison would prove nothing.
        const std::vector<BYTE> blank = engine.Bytes();
        qx::gdi::SetDirectPixelDrawing(false);
        c.draw(engine.dc);
        qx::gdi::SetDirectPixelDrawing(true);
        c.draw(direct.dc);
        std::vector<BYTE> want = engine.Bytes(), got = direct.Bytes();
        EXPECT_NE(want, blank) << c.name << ": the case draws nothing";
        EXPECT_EQ(got, want) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Bitmaps, DirectPixels, testing::Values(Kind::Dib32, Kind::Dib24, Kind::Mono));

TEST(DirectPixels, LinesAndRectanglesKeepTheEndPointRules) {
    // What the fast path draws by itself, against the rules: a line leaves
    // out its end pixel, a rectangle its right column and bottom row.
    Target t(Kind::Dib32);
    qx::gdi::SetDirectPixelDrawing(true);
    SelectObject(t.dc, GetStockObject(NULL_PEN));
    SelectObject(t.dc, GetStockObject(BLACK_BRUSH));
    Rectangle(t.dc, 2, 2, 6, 5); // a null pen leaves out one more column and row
    SelectObject(t.dc, GetStockObject(BLACK_PEN));
    Line(t.dc, 10, 1, 14, 1);
    Line(t.dc, 20, 8, 20, 3);
    RECT r{30, 30, 33, 32};
    FillRect(t.dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
    auto black = [&](int x, int y) { return GetPixel(t.dc, x, y) == RGB(0, 0, 0); };
    int n = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            n += black(x, y);
    // Counting over the whole bitmap catches stray pixels: the rectangle gives 3 by 2, since the
    // null pen drops column 5 and row 4, the lines give 4 and 5, and the fill 3 by 2, in all 21.
    EXPECT_EQ(n, 3 * 2 + 4 + 5 + 3 * 2);
    EXPECT_TRUE(black(2, 2) && black(4, 3) && !black(5, 3) && !black(4, 4));
    EXPECT_TRUE(black(10, 1) && black(13, 1) && !black(14, 1));
    EXPECT_TRUE(black(20, 8) && black(20, 4) && !black(20, 3));
    EXPECT_TRUE(black(32, 31) && !black(33, 31) && !black(32, 32));
}

} // namespace
