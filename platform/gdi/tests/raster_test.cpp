// The drawing engine's pixels for a table of shapes: thin and styled lines,
// long diagonals, wide pens, ellipses, XOR, clipping and shapes that reach
// far past the bitmap. Each case's digest was taken from the engine before
// its masks kept the extent of each row, so that a change of how the masks
// are filled and combined shows as a changed pixel.
#include "gdi_fixture.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

using gditest::Canvas;

namespace raster_test {

// FNV-1a over the canvas' colours, row by row.
uint64_t Digest(const Canvas& c) {
    // The digests in kCases depend on this start value, the multiplier below and the order in
    // which pixels and channels are fed in. Changing one of them invalidates the whole table even
    // though the drawing is unchanged.
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            COLORREF v = c.At(x, y);
            for (int k = 0; k < 3; ++k) {
                // A COLORREF holds red in its low byte, so RGB(200, 30, 40) feeds 200, then 30,
                // then 40. The unused high byte is left out.
                h ^= (v >> (8 * k)) & 0xFF;
                h *= 1099511628211ull;
            }
        }
    return h;
}

// Selects a pen for the drawing and deletes it after.
void WithPen(HDC dc, int style, int width, COLORREF colour, const std::function<void()>& draw) {
    HPEN pen = CreatePen(style, width, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    draw();
    // The pen has to leave the DC before it can be deleted, so the previous one goes back first.
    SelectObject(dc, old);
    DeleteObject(pen);
}

// With a one-pixel pen the end point (x1, y1) itself stays undrawn, as LineTo leaves it out.
void Line(HDC dc, int x0, int y0, int x1, int y1) {
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

// One drawing and the digest expected from it. The drawing gets the DC of a new canvas, so it may
// leave modes such as the raster operation or background mode changed, but it must free the
// objects it creates.
struct Case {
    const char* name;
    std::function<void(HDC)> draw;
    uint64_t digest;
};

const COLORREF kRed = RGB(200, 30, 40), kBlue = RGB(20, 60, 220), kGreen = RGB(30, 160, 60);

const Case kCases[] = {
    {"thin diagonals in eight directions",
     [](HDC dc) {
         WithPen(dc, PS_SOLID, 1, kRed, [&] {
             // Measured from (48, 40), the ends mix shallow and steep slopes to both sides: (95,
             // 20) is 47 across and 20 up, (60, 79) is 12 across and 39 down, and (3, 40) runs
             // level to the left.
             const POINT ends[] = {{95, 20}, {95, 70}, {60, 79}, {5, 79}, {3, 40}, {3, 2}, {50, 1}, {96, 5}};
             for (POINT p : ends)
                 Line(dc, 48, 40, p.x, p.y);
         });
     },
     0xddd07c33cdccada2ull},
    {"long diagonals past every edge",
     [](HDC dc) {
         // Width 0 asks for the thinnest pen, one pixel in any mapping.
         WithPen(dc, PS_SOLID, 0, kBlue, [&] {
             // Starts far outside, enters the left edge near y = 14 and leaves through the bottom
             // near x = 92. Clipping must keep the slope exact or the visible pixels shift.
             Line(dc, -300, -200, 400, 300);
             Line(dc, 500, -50, -400, 170);
             // Four million pixels tall and one wide. The step from column 40 to 41 falls near y =
             // 0, right at the canvas' top, so a rounding error in skipping the hidden part would
             // move it into or out of view.
             Line(dc, 40, 2000000, 41, -2000000);
         });
     },
     0xb0a00f7495e5c99bull},
    {"styled lines with an opaque background",
     [](HDC dc) {
         // Opaque mode paints the gaps too, so the digest covers both the dashes and the spaces
         // between them.
         SetBkMode(dc, OPAQUE);
         SetBkColor(dc, RGB(250, 240, 0));
         const int styles[] = {PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
         // Start and end move down by different amounts, so the slopes differ: the first line runs
         // from y = 10 to 20, the last from 55 to 71.
         for (int i = 0; i < 4; ++i)
             WithPen(dc, styles[i], 1, kGreen, [&] { Line(dc, 2, 10 + 15 * i, 97, 20 + 17 * i); });
     },
     0x1280e4d6770967abull},
    {"wide pens with caps and joins",
     [](HDC dc) {
         WithPen(dc, PS_SOLID, 7, kRed, [&] { Line(dc, 10, 70, 85, 12); });
         LOGBRUSH lb{BS_SOLID, kBlue, 0};
         // CreatePen has no way to choose caps and joins, so square ends and mitred corners need a
         // geometric pen.
         HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_SQUARE | PS_JOIN_MITER, 5, &lb, 0, nullptr);
         HGDIOBJ old = SelectObject(dc, pen);
         const POINT zig[] = {{8, 8}, {40, 30}, {20, 50}, {70, 60}, {90, 20}};
         Polyline(dc, zig, 5);
         SelectObject(dc, old);
         DeleteObject(pen);
     },
     0xea1f921cab967b22ull},
    {"ellipses filled, hollow and larger than the bitmap",
     [](HDC dc) {
         HBRUSH brush = CreateSolidBrush(kGreen);
         // The first previous brush is kept for the end; the stock brush selected later must not
         // overwrite it.
         HGDIOBJ oldBrush = SelectObject(dc, brush);
         WithPen(dc, PS_SOLID, 1, kRed, [&] { Ellipse(dc, 5, 5, 45, 35); });
         WithPen(dc, PS_SOLID, 4, kBlue, [&] { Ellipse(dc, 50, 10, 95, 75); });
         // From here the shapes are hollow, so the two huge ellipses don't paint over the first
         // two.
         SelectObject(dc, GetStockObject(NULL_BRUSH));
         // The whole 100 by 80 canvas lies inside this outline, so it must add no pixel at all.
         WithPen(dc, PS_SOLID, 1, kBlue, [&] { Ellipse(dc, -400, -300, 450, 320); });
         // Just a short piece of this outline is visible, cutting the lower right corner from
         // about (65, 79) to (99, 44).
         WithPen(dc, PS_SOLID, 3, kRed, [&] { Ellipse(dc, -20, 30, 300, 900); });
         SelectObject(dc, oldBrush);
         DeleteObject(brush);
     },
     0x369fc835fb2100a3ull},
    {"wide single lines, steep, shallow and past the edges, in each cap",
     [](HDC dc) {
         const int caps[] = {PS_ENDCAP_ROUND, PS_ENDCAP_SQUARE, PS_ENDCAP_FLAT};
         const POINT lines[][2] = {{{10, 75}, {22, 3}}, {{3, 60}, {97, 52}}, {{-60, -20}, {130, 95}},
                                   {{50, 40}, {52, 41}}, {{95, 5}, {60, 78}}};
         // Counts the combinations, 0 to 14 for three caps and five lines, and varies colour,
         // width and end points with them.
         int k = 0;
         for (int cap : caps)
             for (const auto& l : lines) {
                 // Red wraps at 256, so k = 7 gives 280 % 256 = 24. Blue falls to 60 at k = 14 and
                 // stays in range.
                 LOGBRUSH lb{BS_SOLID, RGB(40 * k % 256, 90, 200 - 10 * k), 0};
                 // Widths cycle through 3, 5, 7 and 9. As there are five lines, the same line
                 // meets another width under the next cap: the first line has k = 0, 5 and 10,
                 // hence widths 3, 5 and 7.
                 HPEN pen = ExtCreatePen(PS_GEOMETRIC | PS_SOLID | cap, 3 + 2 * (k % 4), &lb, 0, nullptr);
                 HGDIOBJ old = SelectObject(dc, pen);
                 Line(dc, l[0].x + k % 3, l[0].y, l[1].x, l[1].y + k % 2);
                 SelectObject(dc, old);
                 DeleteObject(pen);
                 ++k;
             }
         SetBkMode(dc, OPAQUE);
         // A wide pen from CreatePen draws solid whatever its dash style, so the opaque background
         // has no gaps to fill here.
         WithPen(dc, PS_DASH, 5, kGreen, [&] { Line(dc, 0, 20, 99, 70); });
     },
     0x5a6522e595320cd6ull},
    {"xor lines crossing each other",
     [](HDC dc) {
         // White XOR white gives black, and a second pass turns it white again, so pixels drawn
         // twice, within a line or at a crossing, change the digest.
         SetROP2(dc, R2_XORPEN);
         WithPen(dc, PS_SOLID, 1, RGB(255, 255, 255), [&] {
             Line(dc, 0, 0, 99, 79);
             Line(dc, 99, 0, 0, 79);
             Line(dc, 0, 40, 99, 41);
         });
         WithPen(dc, PS_SOLID, 6, RGB(255, 255, 255), [&] { Line(dc, 10, 75, 90, 5); });
     },
     0x4ae76314f26afd38ull},
    {"clipped to two rectangles",
     [](HDC dc) {
         HRGN a = CreateRectRgn(10, 10, 45, 70), b = CreateRectRgn(60, 5, 90, 40);
         // The destination may also be a source; a ends up holding both rectangles.
         CombineRgn(a, a, b, RGN_OR);
         // The DC takes a copy, so a can be deleted later on its own. The clip leaves a gap
         // between x = 45 and 60 in which the lines and the ellipse must not show.
         SelectClipRgn(dc, a);
         WithPen(dc, PS_SOLID, 1, kRed, [&] {
             Line(dc, 0, 0, 99, 79);
             Line(dc, 0, 60, 99, 3);
         });
         WithPen(dc, PS_SOLID, 5, kBlue, [&] { Line(dc, 5, 20, 95, 30); });
         HBRUSH brush = CreateHatchBrush(HS_DIAGCROSS, kGreen);
         HGDIOBJ old = SelectObject(dc, brush);
         WithPen(dc, PS_SOLID, 2, kRed, [&] { Ellipse(dc, 20, 30, 80, 78); });
         SelectObject(dc, old);
         DeleteObject(brush);
         SelectClipRgn(dc, nullptr);
         DeleteObject(a);
         DeleteObject(b);
     },
     0xe5ab2c051f75e43bull},
    {"polygon and polyline with a hatched brush",
     [](HDC dc) {
         HBRUSH brush = CreateHatchBrush(HS_BDIAGONAL, kBlue);
         HGDIOBJ old = SelectObject(dc, brush);
         // Joins five points in an order that crosses itself, so the fill mode matters for the
         // middle.
         const POINT star[] = {{50, 2}, {62, 70}, {5, 25}, {95, 25}, {38, 70}};
         SetPolyFillMode(dc, WINDING);
         WithPen(dc, PS_SOLID, 1, kRed, [&] { Polygon(dc, star, 5); });
         SelectObject(dc, old);
         DeleteObject(brush);
         const POINT wave[] = {{0, 78}, {20, 60}, {40, 78}, {60, 60}, {80, 78}, {99, 60}};
         WithPen(dc, PS_SOLID, 1, kGreen, [&] { Polyline(dc, wave, 6); });
     },
     0xadfe22f2299ff8a2ull},
};

// Gives each case its own canvas, so that no mode or pixel of one drawing reaches the next, and
// compares the digest of the result. A mismatch tells that some pixel changed but not which one.
TEST(Raster, ShapesKeepTheirPixels) {
    for (const Case& k : kCases) {
        Canvas c(100, 80);
        k.draw(c.dc);
        const RECT ink = c.Ink();
        // An empty drawing gets its own message, which a differing digest alone would not explain.
        EXPECT_FALSE(IsRectEmpty(&ink)) << k.name << ": nothing drawn";
        char got[32];
        // Both values are written as hex text in the table's own form, so a failure prints numbers
        // that can be looked up there.
        std::snprintf(got, sizeof got, "0x%016llx", (unsigned long long)Digest(c));
        char want[32];
        std::snprintf(want, sizeof want, "0x%016llx", (unsigned long long)k.digest);
        EXPECT_EQ(std::string(want), std::string(got)) << k.name;
    }
}

} // namespace raster_test
