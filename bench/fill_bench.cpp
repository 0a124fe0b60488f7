// Drawing benchmark: 10,000 small rectangles (FillRect, Rectangle with a pen,
// PatBlt), 10,000 one-pixel horizontal and vertical lines and whole-surface
// fills into a 1900 x 1000 memory DC, first through the general engine,
// then with direct-pixel drawing, side by side.
#include "bench_args.h"
#include "gdi/gdi_qx.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

// kShapes must stay at least 32, because Run takes its brush and pen colours from the first 32
// entries of the colour list.
constexpr int kWidth = 1900, kHeight = 1000, kShapes = 10000, kFills = 20, kRounds = 5;

// Parallel arrays indexed by shape number: rects[i] for the three rectangle tests, from[i] and
// to[i] for the ends of line i.
struct Shapes {
    std::vector<RECT> rects;
    std::vector<POINT> from, to;
    std::vector<COLORREF> colors;
};

Shapes MakeShapes() {
    // The fixed seed gives each run of the program the same shapes.
    std::mt19937 rnd(7);
    Shapes s;
    for (int i = 0; i < kShapes; ++i) {
        // Corners stay 40 short of the edges so that no rectangle needs clipping: x is at most
        // 1859 and the width at most 4 + 35 = 39, so the right edge is at most 1898.
        int x = int(rnd() % (kWidth - 40)), y = int(rnd() % (kHeight - 40));
        s.rects.push_back(RECT{x, y, x + 4 + int(rnd() % 36), y + 4 + int(rnd() % 36)});
        POINT a{int(rnd() % kWidth), int(rnd() % kHeight)};
        int len = 10 + int(rnd() % 400);
        // Odd shapes are vertical and even ones horizontal, 10 to 409 pixels long before clamping.
        // The clamp may give 1900, one past the last column: a start of 1800 with a length of 300
        // ends there, and LineTo, which leaves out its end point, stops at pixel 1899.
        POINT b = i % 2 ? POINT{a.x, std::min(kHeight, a.y + len)} : POINT{std::min(kWidth, a.x + len), a.y};
        s.from.push_back(a);
        s.to.push_back(b);
        s.colors.push_back(RGB(rnd() % 256, rnd() % 256, rnd() % 256));
    }
    return s;
}

using Clock = std::chrono::steady_clock;

template <class F> double Microseconds(F f) {
    auto t0 = Clock::now();
    f();
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

// Times in microseconds. The first four are totals over kShapes calls, while whole is already the
// mean of one fill.
struct Result {
    double fillRect, rectangle, patBlt, lines, whole;
};

// Times the five tests once in whichever drawing mode the caller has set. Brushes and pens are
// made before the first clock starts and deleted after the last one stops, so their cost is in no
// figure.
Result Run(HDC dc, const Shapes& s) {
    std::vector<HBRUSH> brushes;
    std::vector<HPEN> pens;
    for (int i = 0; i < 16; ++i) {
        brushes.push_back(CreateSolidBrush(s.colors[i]));
        pens.push_back(CreatePen(PS_SOLID, 1, s.colors[i + 16]));
    }
    HGDIOBJ oldBrush = SelectObject(dc, brushes[0]);
    HGDIOBJ oldPen = SelectObject(dc, pens[0]);
    Result r{};
    r.fillRect = Microseconds([&] {
        for (int i = 0; i < kShapes; ++i)
            FillRect(dc, &s.rects[i], brushes[i % 16]);
    });
    r.rectangle = Microseconds([&] {
        for (int i = 0; i < kShapes; ++i) {
            // The selection changes every 64 shapes, so objects 0 to 15 come round again at shape
            // 1024. The comma keeps both calls under the if, and their cost is part of the time.
            if (i % 64 == 0) SelectObject(dc, brushes[(i / 64) % 16]), SelectObject(dc, pens[(i / 64) % 16]);
            const RECT& q = s.rects[i];
            Rectangle(dc, q.left, q.top, q.right, q.bottom);
        }
    });
    r.patBlt = Microseconds([&] {
        for (int i = 0; i < kShapes; ++i) {
            if (i % 64 == 0) SelectObject(dc, brushes[(i / 64) % 16]);
            const RECT& q = s.rects[i];
            // PatBlt takes a width and a height where Rectangle takes the right and bottom edges.
            PatBlt(dc, q.left, q.top, q.right - q.left, q.bottom - q.top, PATCOPY);
        }
    });
    r.lines = Microseconds([&] {
        for (int i = 0; i < kShapes; ++i) {
            if (i % 64 == 0) SelectObject(dc, pens[(i / 64) % 16]);
            MoveToEx(dc, s.from[i].x, s.from[i].y, nullptr);
            LineTo(dc, s.to[i].x, s.to[i].y);
        }
    });
    RECT all{0, 0, kWidth, kHeight};
    r.whole = Microseconds([&] {
                  for (int i = 0; i < kFills; ++i)
                      FillRect(dc, &all, brushes[i % 16]);
              }) /
              kFills;
    // The old objects go back first, because GDI does not delete a pen or brush properly while it
    // is selected into a DC.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    for (HBRUSH b : brushes)
        DeleteObject(b);
    for (HPEN p : pens)
        DeleteObject(p);
    return r;
}

void Line(const char* what, double before, double after, int count) {
    std::printf("%-38s %9.3f us %9.3f us %7.1fx\n", what, before / count, after / count, before / after);
}

} // namespace

const char kUsage[] =
    "usage: fill_bench\n"
    "Rectangles, lines and whole-surface fills drawn into a 1900 x 1000 memory DC, through\n"
    "the general engine and with direct-pixel drawing, headless.\n";

int main(int argc, char** argv) {
    bench::Args(argc, argv, kUsage);
    setenv("QX_DISPLAY", "headless", 0);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen DC: a new memory DC holds a monochrome bitmap, and a bitmap compatible
    // with that would be monochrome too.
    HBITMAP bmp = CreateCompatibleBitmap(screen, kWidth, kHeight);
    ReleaseDC(nullptr, screen);
    if (!dc || !bmp) {
        std::fprintf(stderr, "no memory DC (error %u)\n", GetLastError());
        return 1;
    }
    HGDIOBJ old = SelectObject(dc, bmp);
    Shapes s = MakeShapes();

    // The two paths take turns; each figure is the best of its rounds, so
    // that other work on the machine weighs on neither.
    Result engine{}, direct{};
    // Keeps the minimum field by field, so one Result can mix figures from different rounds. The
    // first round is copied, since the initial zeros would win each comparison.
    auto best = [](Result& r, const Result& x, bool first) {
        if (first) r = x;
        r.fillRect = std::min(r.fillRect, x.fillRect), r.rectangle = std::min(r.rectangle, x.rectangle);
        r.patBlt = std::min(r.patBlt, x.patBlt), r.lines = std::min(r.lines, x.lines);
        r.whole = std::min(r.whole, x.whole);
    };
    for (int round = 0; round < kRounds; ++round) {
        qx::gdi::SetDirectPixelDrawing(false);
        best(engine, Run(dc, s), round == 0);
        qx::gdi::SetDirectPixelDrawing(true);
        best(direct, Run(dc, s), round == 0);
    }

    std::printf("%d shapes each into a %d x %d memory DC, best of %d rounds\n", kShapes, kWidth, kHeight,
                kRounds);
    std::printf("%-38s %12s %12s %8s\n", "per call", "engine", "direct", "speedup");
    Line("FillRect, small solid rectangle", engine.fillRect, direct.fillRect, kShapes);
    Line("Rectangle, solid pen and brush", engine.rectangle, direct.rectangle, kShapes);
    Line("PatBlt PATCOPY, solid brush", engine.patBlt, direct.patBlt, kShapes);
    Line("MoveToEx+LineTo, one-pixel h/v line", engine.lines, direct.lines, kShapes);
    // The count is 1 because Run has already divided this time by kFills.
    Line("FillRect, whole 1900 x 1000", engine.whole, direct.whole, 1);
    // The whole-surface fills stay out of this sum, which covers 4 x 10,000 calls. Dividing by
    // 1000 turns microseconds into milliseconds.
    double before = engine.fillRect + engine.rectangle + engine.patBlt + engine.lines;
    double after = direct.fillRect + direct.rectangle + direct.patBlt + direct.lines;
    std::printf("all %d small shapes and lines: %.1f ms -> %.1f ms (%.1fx)\n", 4 * kShapes, before / 1000,
                after / 1000, before / after);

    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    return 0;
}
