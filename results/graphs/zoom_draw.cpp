#include "zoom_draw.h"

#include "graph_labels.h"

#include "graph_dc.h"
#include "graph_palette.h"
#include "graph_scaling.h"

#include <algorithm>

namespace gp = graph_palette;

ZoomPrintFrame MakeZoomPrintFrame(CDC* dc, const RECT& rect, UINT windowWidth, double scale) {
    ZoomPrintFrame f;
    const int cy = MeasureWgHeight(dc);
    f.y0 = rect.top + TruncCoord(cy / scale + 0.5) / 2;
    f.X0 = rect.left + 100;
    f.XR = rect.right - 200;
    f.YB = rect.bottom - 200;
    f.YT = f.y0 + 50;
    f.H = f.YB - f.YT;
    f.step = SafeRatioF((float)std::max(0, f.XR - f.X0), (float)windowWidth);
    f.xs = f.step <= 1.0f ? f.step : (float)TruncCoord(f.step);
    return f;
}

namespace {
void Swatch(CDC* dc, COLORREF colour, int left, int top, int right, int bottom) {
    CPen pen;
    MakeSolidPen(pen, colour, 1);
    CBrush brush(colour);
    CPen* oldPen = dc->SelectObject(&pen);
    CBrush* oldBrush = dc->SelectObject(&brush);
    dc->Rectangle(left, top, right, bottom);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}
} // namespace

void DrawZoomSwatchesScreen(CDC* dc, const RECT (&legend)[2]) {
    const COLORREF colours[2] = {gp::kGreen, gp::kBlue};
    for (int i = 0; i < 2; ++i)
        Swatch(dc, colours[i], legend[i].left - 18, legend[i].top, legend[i].left - 5, legend[i].bottom);
}

void DrawZoomSwatchesPrint(CDC* dc, const RECT (&legend)[2], const ZoomPrintFrame& f, double scale) {
    const COLORREF colours[2] = {gp::kGreen, gp::kBlue};
    for (int i = 0; i < 2; ++i) {
        const int x = PrintLen(scale, legend[i].left);
        Swatch(dc, colours[i], x + 100, f.y0 - 10 + PrintLen(scale, legend[i].top), x + 200,
               f.y0 - 10 + PrintLen(scale, legend[i].bottom));
    }
}

int ZoomPointX(bool print, int left, float step, UINT i, UINT first) {
    if (print) return left + TruncCoord(step) * (int)std::min<UINT>(i - first + 1, kGraphCoordLimit);
    return left + 1 + TruncCoord((double)((float)(i - first) * step));
}

void DrawZoomToneAxis(CDC* dc, UINT first, UINT last, float kHzPerTone, const ToneAxisStyle& s) {
    const UINT n = (last - first + 1) / 16;
    const int B = s.y;
    const int s0 = TruncCoord(s.step);
    auto label = [&](int row, UINT k, int x, int y, const CString& text) {
        if (s.screen)
            s.screen->AddAxis(row, (int)k, x, y, text);
        else
            DrawTextAt(dc, x, y, text);
    };
    UINT k = 0;
    if (first == 0) {
        label(0, 0, s.left + s0 - s.khzDx, B + s.khzDy, _T("0/"));
        label(1, 0, s.left + s0 - s.toneDx, B + s.toneDy, _T("0"));
        k = 1;
    }
    for (; k <= 16; ++k) {
        const UINT t = k * n;
        const int x = s.left + TruncCoord((double)((float)t * s.step));
        if (k != 0) DrawLine(dc, x, B + s.tickTop, x, B + s.tickBottom);
        const float khz = (float)n * kHzPerTone * (float)k + (float)first * kHzPerTone + 0.5f;
        label(0, k, x - s.khzDx, B + s.khzDy, FormatInt(_T("%d/"), TruncCoord(khz)));
        label(1, k, x - s.toneDx, B + s.toneDy, FormatInt(_T("%d"), first + t));
    }
    if (s.screen) s.screen->DrawAxis();
}
