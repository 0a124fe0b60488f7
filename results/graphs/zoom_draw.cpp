/*
 * Works out where a printed zoom graph goes and draws the green and blue legend swatches for
 * screen and print. MakeZoomPrintFrame turns the rectangle and scale into axis positions, step and
 * clip edges, and DrawZoomSwatchesPrint needs that frame for its y origin. ZoomPointX gives the x
 * of a point to both the frame and the grid end, so the two agree.
 */
#include "zoom_draw.h"

#include "graph_labels.h"

#include "graph_dc.h"
#include "graph_palette.h"
#include "graph_scaling.h"
#include "zoomgraphline.h"

#include <algorithm>

ZoomPrintFrame MakeZoomPrintFrame(CDC* dc, const RECT& rect, UINT windowWidth, UINT first, UINT last,
                                  double scale, int labelWidth, int topRoom, int origin) {
    ZoomPrintFrame f;
    const int cy = MeasureWgHeight(dc);
    f.y0 = rect.top + TruncCoord(cy / scale + 0.5) / 2;
    // The value labels end a few units left of the axis and start inside
    // the rectangle.
    f.X0 = rect.left + std::max(100, labelWidth + PrintLen(scale, 5) + PrintLen(scale, 2));
    f.XR = rect.right - 200;
    f.YB = rect.bottom - 200;
    f.YT = std::max(f.y0 + 50, static_cast<int>(rect.top) + topRoom);
    f.H = f.YB - f.YT;
    f.step = SafeRatioF((float)std::max(0, f.XR - f.X0), (float)windowWidth);
    // A step above 1 is cut to a whole number so that the bars stand evenly, 2.9 becoming 2. A
    // smaller step keeps its fraction, since cutting it would put the points on one spot.
    f.xs = f.step <= 1.0f ? f.step : (float)TruncCoord(f.step);
    const int widest = SeriesPenWidth(f.step, true, scale);
    // The end window holds a point more than the width: its last bar too
    // stands whole.
    const UINT points = last >= first ? last - first + 1 : 0;
    // For example, 3839 .. 4095 in a window of 256 holds 257 points, so the last x is taken for
    // index 256, not 255.
    const UINT shown = std::max(windowWidth, points);
    const int lastX = shown ? ZoomPointX(f.X0, f.xs, shown - 1, 0, origin) : f.X0;
    f.plotR = std::max(f.XR, PlotClipRight(lastX, widest, 0));
    f.plotL = PlotClipLeft(f.X0, ZoomPointX(f.X0, f.xs, 0, 0, origin), widest);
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
    // The old objects go back in before the local pen and brush are destroyed.
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
}
} // namespace

void DrawZoomLegendSwatch(CDC* dc, int key, const RECT& label) {
    if (!dc || !dc->GetSafeHdc() || key < 0 || key > 1) return;
    Swatch(dc, key == 0 ? graph_palette::kGreen : graph_palette::kBlue, label.left - 18, label.top,
           label.left - 5, label.bottom);
}

bool ZoomGraphShowsLegend(const CZoomGraph& graph) {
    // The cast is null for a plain zoom graph, which shows its legend without asking a flag.
    const auto* line = dynamic_cast<const CZoomGraphLine*>(&graph);
    return !line || line->m_bLegend;
}

void DrawZoomSwatchesScreen(CDC* dc, const RECT (&legend)[2]) {
    for (int i = 0; i < 2; ++i)
        DrawZoomLegendSwatch(dc, i, legend[i]);
}

void DrawZoomSwatchesPrint(CDC* dc, const RECT (&legend)[2], const ZoomPrintFrame& f, double scale) {
    const COLORREF colours[2] = {graph_palette::kGreen, graph_palette::kBlue};
    for (int i = 0; i < 2; ++i) {
        // As wide as on screen (13 pixels), as high as the anchor.
        const int x = PrintLen(scale, legend[i].left) + 100;
        Swatch(dc, colours[i], x, f.y0 - 10 + PrintLen(scale, legend[i].top), x + PrintLen(scale, 13),
               f.y0 - 10 + PrintLen(scale, legend[i].bottom));
    }
}

int ZoomPointX(int left, float step, UINT i, UINT first, int origin) {
    // The difference is signed, so a point before the window gets a negative position instead of a
    // huge one.
    return PointX(left, step, (long long)i - (long long)first, origin);
}

int ZoomGridEnd(int left, float step, UINT windowWidth, UINT first, UINT last, int barWidth, int origin) {
    const UINT shown = std::max<UINT>(windowWidth, last >= first ? last - first + 1 : 0);
    return PlotClipRight(ZoomPointX(left, step, shown ? shown - 1 : 0, 0, origin), barWidth, 0);
}
