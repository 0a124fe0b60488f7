// Drawing of the zoom graph on screen and in print.
#include "zoomgraph.h"

#include "graph_dc.h"
#include "graph_labels.h"
#include "graph_palette.h"
#include "graph_scaling.h"
#include "zoom_draw.h"

#include <algorithm>

namespace {

// One pen per colour; each drawing makes two sets, one for curves and one for bars, as their
// widths can differ.
struct ZoomPens {
    CPen green, blue, red, grey, darkBlue, lightBlue, darkGreen, lightGreen, magenta;
    CPen yellow, light; // screen cursor pens
};

// The plain colours and the cursor pens take w, which follows the point step; the dark and light
// shades and magenta take extraWidth, which the callers fix at 2 on screen and 5 in print.
void MakeZoomPens(ZoomPens& p, int w, int extraWidth) {
    MakeSeriesPen(p.green, graph_palette::kGreen, w);
    MakeSeriesPen(p.blue, graph_palette::kBlue, w);
    MakeSeriesPen(p.red, graph_palette::kRed, w);
    MakeSeriesPen(p.grey, graph_palette::kGrey, w);
    MakeSolidPen(p.darkBlue, graph_palette::kDarkBlue, extraWidth);
    MakeSolidPen(p.lightBlue, graph_palette::kLightBlue, extraWidth);
    MakeSolidPen(p.darkGreen, graph_palette::kDarkGreen, extraWidth);
    MakeSolidPen(p.lightGreen, graph_palette::kLightGreen, extraWidth);
    MakeSolidPen(p.magenta, graph_palette::kMagenta, extraWidth);
    MakeSeriesPen(p.yellow, graph_palette::kYellow, w);
    MakeSeriesPen(p.light, graph_palette::kLight, w);
}

// What DrawZoomSeries needs to place a point, filled by OnPaint from the screen layout and by
// Print from the print frame, so that one routine serves both.
struct ZoomSeriesFrame {
    bool print = false;
    int bottom = 0, top = 0;
    double yScale = 0.0;
    UINT first = 0, last = 0;
    // x = left + trunc((i - first + 1) x step).
    int left = 0;
    float step = 0.0f;
    UINT yMax = 0;
    int widths[2] = {1, 1}; // pen widths of curves and bars
    int origin = 1;         // the position of the window's first point
    int X(UINT i) const { return ZoomPointX(left, step, i, first, origin); }
};

// The shown series of the window, each point in its attribute's pen, bars
// in the bar pens and curves in the curve pens. The attribute is carried
// from series to series of one kind; a line run starts afresh at each
// series and after each marker or no-value line.
void DrawZoomSeries(CDC* dc, const CZoomGraph& g, ZoomPens (&kinds)[2], const ZoomSeriesFrame& f) {
    const int Bo = f.bottom, To = f.top;
    // Pens are selected and marker lines drawn only where the attribute changes: of three
    // neighbouring points with attribute 2, just the first gets the red line.
    DWORD current = kGraphNoAttribute;
    int kind = -1;
    for (int s = 0; s < 4; ++s) {
        const auto& series = g.m_aSeries[s];
        if (series.GetSize() == 0 || !g.m_bShow[s]) continue;
        if ((INT_PTR)f.first >= series.GetSize()) continue;
        const int bars = g.m_bBars[s] == 1 ? 1 : 0;
        if (bars != kind) current = kGraphNoAttribute;
        kind = bars;
        ZoomPens& p = kinds[bars];
        // A series shorter than the window is drawn as far as it goes: 300 points in a window from
        // 256 to 511 end at 299.
        const UINT end = std::min<UINT>(f.last, (UINT)series.GetSize() - 1);
        bool run = false;
        for (UINT i = f.first; i <= end && i >= f.first; ++i) {
            const DWORD a = series[i].nAttribute, v = series[i].nValue;
            const int x = f.X(i);
            if (a != current) {
                current = a;
                CPen* pen = nullptr;
                bool marker = false;
                switch (a) {
                case 0:
                    pen = &p.green;
                    break;
                case 1:
                    pen = &p.blue;
                    break;
                case 2:
                    pen = &p.red;
                    marker = true;
                    break;
                case 3:
                    // On screen a cursor point at 0, whose bar would have no height, gets a
                    // full-height line; any other value is drawn in yellow. In print attribute 3
                    // selects nothing and the former pen stays.
                    if (!f.print) {
                        pen = v != 0 ? &p.yellow : &p.light;
                        marker = v == 0;
                    }
                    break;
                case 4:
                    pen = &p.grey;
                    break;
                case 7:
                    pen = &p.darkBlue;
                    break;
                case 8:
                    pen = &p.lightBlue;
                    break;
                case 9:
                    pen = &p.darkGreen;
                    break;
                case 10:
                    pen = &p.lightGreen;
                    break;
                case 11:
                    pen = &p.magenta;
                    break;
                default:
                    break;
                }
                if (pen) dc->SelectObject(pen);
                if (marker) {
                    DrawLine(dc, x, Bo, x, To);
                    // The curve starts afresh at this point, so that LineTo does not join it to
                    // wherever the marker left the DC's position.
                    run = false;
                }
            }
            if (v == kGraphNoValue) {
                if (a != kGraphAttrCursor) {
                    // The grey pen is in the DC for this one line only: current still names the
                    // point's attribute, so a next point with the same attribute will not select
                    // its pen again.
                    CPen* own = dc->SelectObject(&p.grey);
                    DrawLineKeepPosition(dc, x, Bo, To);
                    dc->SelectObject(own);
                }
                run = false;
                continue;
            }
            if (bars) {
                // The screen cuts a bar at yMax, while the printout passes the full value and
                // leaves the cut to its clip. With Bo 172 and a scale of 10, a value of 7 puts the
                // top at 102.
                const DWORD shown = f.print ? v : std::min<DWORD>(v, f.yMax);
                DrawBar(dc, x, Bo, Bo - TruncCoord((double)shown * f.yScale), f.widths[1]);
                continue;
            }
            const int y = Bo - TruncCoord((double)v * f.yScale);
            if (run) {
                dc->LineTo(x, y);
            } else if (f.print) {
                dc->MoveTo(x, y);
            } else {
                // On screen a lone point shows as a dash one pixel long; in print it only sets the
                // start for the next LineTo.
                DrawLine(dc, x - 1, y, x, y);
            }
            run = true;
        }
    }
}

} // namespace

// Settles the layout before drawing: the value labels' width can move the axis, the axis sets the
// step, and the step sets the pen widths, so the order matters. The results stay in m_nPlotLeft,
// m_fXStep and m_nBarWidth after the paint.
void CZoomGraph::OnPaint() {
    CPaintDC paint(this);
    CDC* dc = &paint;
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    CFont font7, font6;
    MakeGraphFont(font7, 70, dc);
    MakeGraphFont(font6, 60, dc);
    CBrush background(face);
    const ValueLabels values = FifthsValueLabels(m_nYMax);
    {
        // A value label wider than the room laid out moves the axis right
        // and narrows the points.
        CFont* before = dc->SelectObject(&font7);
        PlaceAxis(AxisLeftForValueLabels(dc, m_nLaidLeft, values.first, values.step, values.count));
        dc->SelectObject(before);
    }
    // The pages map clicks with the step as drawn: whole pixels once a point
    // is wider than one.
    if (m_fXStep > 1.0f) m_fXStep = (float)TruncCoord(m_fXStep);
    m_nBarWidth = SeriesPenWidth(m_fXStep, true, 1.0);
    ZoomPens pens[2]; // curves, bars
    MakeZoomPens(pens[0], SeriesPenWidth(m_fXStep, false, 1.0), 2);
    MakeZoomPens(pens[1], m_nBarWidth, 2);
    CPen black;
    MakeSolidPen(black, graph_palette::kBlack, 1);
    // Declared after the fonts, brush and pens, so it is destroyed before them and the DC has its
    // former objects back while these still exist.
    DcObjectsRestorer restore(dc);

    dc->SelectObject(&font7);
    dc->SelectObject(&background);
    dc->SetBkColor(face);
    const float X = m_fXStep;
    const int P = m_nPlotLeft, Bo = m_nPlotBottom, To = m_nPlotTop, Ri = m_nRight;

    FillBox(dc, P, To - 2, Ri, Bo + 28, background);
    DrawZoomSwatchesScreen(dc, m_rcLegend);
    dc->SelectObject(&black);
    ScreenLabels labels(dc, this);
    labels.ClearIn(Ri - 150, To - 14, Ri - 50, m_strCaption, To - 1);
    DrawLine(dc, P - 1, Bo + 4, P - 1, To);
    // The grid ends with the window's last bar; "kHz/" and "Tone" stand
    // right of it, outside the plot.
    const int gridEnd = ZoomGridEnd(P, X, m_nWindowWidth, m_nZoomFirst, m_nZoomLast, m_nBarWidth,
                                    FirstPointPosition(m_nToneNumbering));
    for (long long i = 0; i <= values.count; ++i) {
        const long long v = values.At(i);
        // The same product and truncation as for the series' points, so a value and its grid line
        // get the same y.
        const int y = Bo - TruncCoord((double)v * m_dYScale);
        DrawLine(dc, P - 4, y, gridEnd, y);
        labels.In(P - 25, y - 6, P - 5, y + 6, FormatAxisValue(v, 1));
    }
    dc->SelectObject(&font6);
    labels.ClearAt(P - 15, To - kPlotUnitRoom, m_strUnit, To - 1);
    dc->SelectObject(&font7);

    DrawToneAxis(dc, m_nZoomFirst, m_nZoomLast, m_fKHzPerTone,
                 ToneAxisStyle{P, Bo, X, 1, 4, 5, 15, &labels, m_nToneNumbering});
    // Five pixels right of the window's last position.
    const int xe = std::max(
        ZoomPointX(P, X, m_nWindowWidth ? m_nWindowWidth - 1 : 0, 0, FirstPointPosition(m_nToneNumbering)) +
            5,
        gridEnd + 3);
    // At left 15, step 2, width 256 and numbering from one, the last position is 15 + 256 x 2 =
    // 527 and the texts start at 532, or further right if the grid ends past 529.
    labels.At(xe, Bo - 19, _T("kHz/"));
    labels.At(xe, Bo - 9, _T("Tone"));

    ZoomSeriesFrame f{false, Bo, To, m_dYScale, m_nZoomFirst, m_nZoomLast, P, X, m_nYMax, {1, m_nBarWidth}};
    // Has to be set before f.X is called for the clip, as the default of 1 would misplace a window
    // whose first point stands at the axis origin.
    f.origin = FirstPointPosition(m_nToneNumbering);
    // The window's last bar stands whole, also in the end window, which
    // holds one point more than the width.
    PlotClip clip(dc, PlotClipLeft(P - 1, f.X(m_nZoomFirst), m_nBarWidth), To - 1,
                  PlotClipRight(std::max(xe - 5, f.X(m_nZoomLast)), m_nBarWidth, 1), Bo + 2);
    // The series come last, under the clip, which would cut the axis texts outside the plot if
    // they were drawn after it.
    DrawZoomSeries(dc, *this, pens, f);
}

// Lays the graph out anew from rect, scale and the given range and changes no member, so the
// screen keeps its window and step. A null rect gives 0. Without a usable DC the call measures, as
// with measureOnly: a bottom of 3000 at a scale of 5 gives 600.
int CZoomGraph::Print(CDC* pDC, const RECT* rect, UINT first, UINT last, double scale, BOOL measureOnly) {
    if (!rect) return 0;
    if (measureOnly || !pDC || !pDC->GetSafeHdc()) return TruncCoord(rect->bottom / scale);
    CDC* dc = pDC;
    const double s = scale;
    // Lengths put through t follow the print scale; bare numbers further down, such as 450 and 75,
    // are printer units at any scale.
    auto t = [s](double k) { return PrintLen(s, k); };
    CFont font7;
    MakeGraphFont(font7, 70, dc);
    const ValueLabels values = FifthsValueLabels(m_nYMax);
    int labelWidth = 0;
    {
        CFont* before = dc->SelectObject(&font7);
        // The labels' width has to be known before the frame is made, which leaves room for them
        // left of the plot.
        labelWidth = WidestValueLabel(dc, values.first, values.step, values.count);
        dc->SelectObject(before);
    }
    const ZoomPrintFrame f = MakeZoomPrintFrame(dc, *rect, m_nWindowWidth, first, last, s, labelWidth, 0,
                                                FirstPointPosition(m_nToneNumbering));
    // Maps m_nYMax to the plot's full height: 600 units for a maximum of 15 give 40 a step, so a
    // value of 6 stands 240 above YB.
    const double ys = SafeRatio((double)f.H, (double)m_nYMax);

    ZoomPens pens[2]; // curves, bars
    for (int bars = 0; bars < 2; ++bars)
        MakeZoomPens(pens[bars], SeriesPenWidth(f.step, bars, s), 5);
    CPen black2, black1;
    MakeSolidPen(black2, graph_palette::kBlack, 2);
    MakeSolidPen(black1, graph_palette::kBlack, 1);
    DcObjectsRestorer restore(dc);
    dc->SelectObject(&font7);

    DrawZoomSwatchesPrint(dc, m_rcLegend, f, s);
    DrawTextIn(dc, f.XR - 450, f.YT - 75, f.XR, f.YT, m_strCaption);
    dc->SelectObject(&black2);
    DrawLine(dc, f.X0 - 5, f.YB + 25, f.X0 - 5, f.YB - TruncCoord(m_nYMax * ys));
    dc->SelectObject(&black1);
    ScreenLabels labels(dc, *rect);
    for (long long i = 0; i <= values.count; ++i) {
        const long long v = values.At(i);
        const int y = f.YB - TruncCoord((double)v * ys);
        DrawLine(dc, f.X0 - 25, y, f.plotR, y);
        labels.In(f.X0 - t(20), y - t(4), f.X0 - t(4), y + t(4), FormatAxisValue(v, 1));
    }
    labels.At(f.X0 - t(30), TruncCoord(f.YB - 0.94 * f.H), m_strUnit);

    dc->SelectObject(&black2);
    DrawToneAxis(dc, first, last, m_fKHzPerTone,
                 ToneAxisStyle{f.X0, f.YB, f.xs, 5, 25, t(4), t(12), &labels, m_nToneNumbering});
    DrawTextAt(dc, f.plotR + t(3), f.YB - t(18), _T("kHz/"));
    DrawTextAt(dc, f.plotR + t(3), f.YB - t(9), _T("Ton"));

    // Points are placed with xs, as the axis ticks are, while the bar width comes from the uncut
    // step.
    ZoomSeriesFrame sf{true, f.YB, f.YT, ys,      first,
                       last, f.X0, f.xs, m_nYMax, {1, SeriesPenWidth(f.step, true, s)}};
    sf.origin = FirstPointPosition(m_nToneNumbering);
    PlotClip clip(dc, f.plotL, f.YT - t(1), f.plotR + t(1), f.YB + t(1));
    DrawZoomSeries(dc, *this, pens, sf);
    return rect->bottom;
}
