// Drawing of the zoom line graph on screen and in print.
#include "zoomgraphline.h"

#include "graph_dc.h"
#include "graph_labels.h"
#include "graph_palette.h"
#include "graph_pens.h"
#include "graph_resources.h"
#include "graph_scaling.h"
#include "graph_scope_axis.h"
#include "zoom_draw.h"

#include <algorithm>

namespace {

constexpr int kPrintUnitsPerLabel = 10;

// Series pens by attribute; any other attribute keeps the pen. The
// screen's cursor pen is yellow, and it draws the cursor line.
GraphPenTable ZoomLinePens(int w, bool print) {
    if (print)
        return GraphPenTable{{0, graph_palette::kGreen, w},    {1, graph_palette::kBlue, w},
                             {2, graph_palette::kRed, w},      {4, graph_palette::kGrey, w},
                             {7, graph_palette::kDarkBlue, w}, {8, graph_palette::kLightBlue, w},
                             {11, graph_palette::kMagenta, w}};
    return GraphPenTable{{0, graph_palette::kGreen, w},    {1, graph_palette::kBlue, w},
                         {2, graph_palette::kRed, w},      {3, graph_palette::kYellow, w},
                         {4, graph_palette::kGrey, w},     {5, graph_palette::kOrange, 1},
                         {7, graph_palette::kDarkBlue, w}, {8, graph_palette::kLightBlue, w},
                         {11, graph_palette::kMagenta, w}};
}

// Values are 8-bit samples (256 reach span - origin) for the scope kinds
// 3 to 5 unless they are given in units.
float ValueFactor(const CZoomGraphLine& g) {
    const UINT k = g.m_nGraphKind;
    if (k <= 2 || k == 6 || g.m_bValuesInUnits) return 1.0f;
    return (float)(g.m_nYMax - g.m_nYMin) * 0.00390625f;
}

struct LineSeriesFrame {
    bool print = false;
    int bottom = 0, top = 0, left = 0;
    float step = 0.0f;
    double yScale = 0.0;
    float factor = 1.0f;
    UINT first = 0, last = 0;
    UINT seriesCount = 4;
    int barWidth = 1;
    int origin = 1; // the position of the window's first point
    int X(UINT i) const { return ZoomPointX(left, step, i, first, origin); }
};

// The shown lines of the window, bars in the bar pens (kinds[1]) and curves
// in the curve pens (kinds[0]); a line of the other kind than the one
// before selects its pen anew.
void DrawZoomLines(CDC* dc, const CZoomGraphLine& g, GraphPenTable (&kinds)[2], const LineSeriesFrame& f) {
    const int Bo = f.bottom, To = f.top;
    DWORD current = kGraphNoAttribute;
    int kind = -1;
    for (UINT s = 0; s < f.seriesCount; ++s) {
        const auto& line = g.m_aLines[s];
        if (line.GetSize() == 0 || !g.m_bShowLine[s] || (INT_PTR)f.first >= line.GetSize()) continue;
        const int bars = g.m_bLineBars[s] == 1 ? 1 : 0;
        if (bars != kind) current = kGraphNoAttribute;
        kind = bars;
        GraphPenTable& pens = kinds[bars];
        const UINT end = std::min<UINT>(f.last, (UINT)line.GetSize() - 1);
        bool run = false;
        for (UINT i = f.first; i <= end && i >= f.first; ++i) {
            const DWORD a = line[i].nAttribute, v = line[i].nValue;
            const int x = f.X(i);
            if (a != current) {
                current = a;
                if (CPen* pen = pens.For(a)) dc->SelectObject(pen);
                if (a == kGraphAttrCursor && !f.print) DrawLineKeepPosition(dc, x, Bo, To);
            }
            if (v == kGraphNoValue) {
                run = false;
                if (g.m_bGapLines && a != kGraphAttrCursor) DrawLineKeepPosition(dc, x, Bo, To);
                continue;
            }
            const int y = Bo - TruncCoord((double)v * f.yScale * f.factor);
            if (bars) {
                DrawBar(dc, x, Bo, y, f.barWidth);
            } else if (run) {
                dc->LineTo(x, y);
            } else {
                dc->MoveTo(x, y);
                run = true;
            }
        }
    }
}

// The labels of the labelled y axis over a plot `height` rows high, in
// the DC's font: the block's step where readable, else a nice one.
ValueLabels ZoomScopeLabels(CDC* dc, const CZoomGraphLine& g, int height) {
    return ScopeYLabels(g.m_axisY.nMin, g.m_axisY.nMax, g.m_axisY.nStep, height,
                        (int)dc->GetTextExtent(_T("0")).cy, kScopeScreenMaxSteps);
}

// The labelled y axis from the block's minimum at the bottom to its
// maximum at the top; one past the axis's top names the top.
int DrawZoomScopeYAxis(CDC* dc, const CZoomGraphLine& g, const ScopeYGeometry& geo, int height) {
    const long long mn = g.m_axisY.nMin, mx = g.m_axisY.nMax;
    const ValueLabels labels = ZoomScopeLabels(dc, g, height);
    const bool baseline = labels.first != mn && !(std::min(mn, mx) < 0 && std::max(mn, mx) > 0);
    ScopeYSteps steps{mn, labels, baseline, g.m_bLineBars[0], g.m_axisY.nDivisor};
    steps.top = mx;
    return DrawScopeYAxis(dc, steps, geo);
}

// The tone kinds' label at height v: the label minimum and v in the label
// scale, whose span is span - origin.
CString ToneKindLabel(const CZoomGraphLine& g, long long v) {
    const UINT span = g.m_nYMax;
    // 64 x 32 bits: the product in 128.
    const long long scaled =
        span ? (long long)((unsigned __int128)(unsigned long long)v * (UINT)(span - g.m_nYMin) / span) : 0;
    return FormatAxisValue((long long)g.m_nLabelMin + scaled, 1);
}

// The widest value label drawn on a plot `height` rows high, in the DC's
// font.
int WidestZoomLineLabel(CDC* dc, const CZoomGraphLine& g, int height) {
    int widest = 0;
    auto take = [&](const CString& text) { widest = std::max(widest, (int)dc->GetTextExtent(text).cx); };
    if (g.m_nGraphKind <= 2) {
        const ValueLabels labels = FifthsValueLabels(g.m_nYMax);
        for (long long i = 0; i <= labels.count; ++i)
            take(ToneKindLabel(g, labels.At(i)));
    } else if (!g.m_bScopeYLabels) {
        take(_T("0"));
    } else {
        const ValueLabels labels = ZoomScopeLabels(dc, g, height);
        for (long long i = 0; i <= labels.count; ++i)
            take(FormatAxisValue(ScopeLabelValue(labels, i, g.m_axisY.nMax), g.m_axisY.nDivisor,
                                 std::abs(labels.step)));
    }
    return widest;
}

CString Format2(const char16_t* format, float v) {
    CString text;
    text.Format(format, (double)v);
    return text;
}

// The scope x axis over points [first, last]: the first value at the
// origin, then up to maxSteps ticks; units per point from the x range over
// the point count.
struct ScopeXGeometry {
    int left = 0, zero = 0;
    float pixelsPerPoint = 0.0f;
    int firstDx = 0, firstDy = 0;
    int tickTop = 0, tickBottom = 0, labelDy = 0;
    long long maxSteps = 0;
    bool unitPerPoint = false;      // values step by the units of one point
    ScreenLabels* screen = nullptr; // on screen: labels kept inside and thinned
};
void DrawZoomScopeXAxis(CDC* dc, const CZoomGraphLine& g, UINT first, UINT last, const ScopeXGeometry& geo) {
    const tagScopeAxis& a = g.m_axisX;
    const UINT W = g.m_nWindowWidth;
    const float uPt = SafeRatioF((float)((long long)a.nMax - a.nMin), (float)g.m_nPoints);
    const float v0 = (float)first * uPt;
    const float vPt = geo.unitPerPoint ? uPt : SafeRatioF((float)(last + 1ull) * uPt - v0, (float)W);
    const float div = a.nDivisor ? (float)a.nDivisor : 1.0f;
    auto label = [&](long long k, int x, int y, const CString& text) {
        if (geo.screen)
            geo.screen->AddAxis(0, (int)k, x, y, text);
        else
            DrawTextAt(dc, x, y, text);
    };
    label(0, geo.left + geo.firstDx, geo.zero + geo.firstDy,
          Format2(g.m_nGraphKind == 4 ? u"%.1f" : u"%.2f", v0 / div));
    const long long range = (long long)a.nMax - a.nMin;
    const long long N =
        a.nStep == 0 || range <= 0
            ? 0
            : std::min(((long long)a.nMax + (a.nStep - (long long)a.nMin - 1)) / a.nStep, geo.maxSteps);
    const UINT perTick = N > 0 ? (UINT)(W / N) : 0;
    for (long long k = 1; k <= N; ++k) {
        const unsigned long long pos = k * perTick;
        const int x = geo.left + TruncCoord((double)((float)pos * geo.pixelsPerPoint));
        DrawLine(dc, x, geo.zero + geo.tickTop, x, geo.zero + geo.tickBottom);
        const float value = (float)pos * vPt + v0;
        label(k, x, geo.zero + geo.labelDy,
              a.nDivisor > 1 ? Format2(u"%.2f", value / (float)a.nDivisor) : Format2(u"%.1f", value));
    }
    if (geo.screen) geo.screen->DrawAxis(true);
}

} // namespace

void CZoomGraphLine::OnPaint() {
    CPaintDC paint(this);
    CDC* dc = &paint;
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    CFont font7, font6;
    MakeGraphFont(font7, 70, dc);
    MakeGraphFont(font6, 60, dc);
    CBrush background(face);
    {
        // The labels end 5 pixels left of the axis and start inside the
        // window: one wider than the room laid out moves the axis right and
        // narrows the points.
        CFont* before = dc->SelectObject(&font7);
        PlaceAxis(WidestZoomLineLabel(dc, *this, m_nPlotBottom - m_nPlotTop) + 5);
        dc->SelectObject(before);
    }
    const int barPen = ScreenLinePenWidth(m_fXStep, true);
    m_nBarWidth = LineHitWidth(m_fXStep, ShowsBars(m_aLines, m_bShowLine, m_bLineBars, 4));
    GraphPenTable pens[2] = {ZoomLinePens(ScreenLinePenWidth(m_fXStep, false), false),
                             ZoomLinePens(barPen, false)};
    CPen black;
    MakeSolidPen(black, graph_palette::kBlack, 1);
    DcObjectsRestorer restore(dc);

    dc->SelectObject(&font7);
    dc->SelectObject(&background);
    dc->SetBkColor(face);
    const int P = m_nPlotLeft, Bo = m_nPlotBottom, To = m_nPlotTop, Ri = m_nRight;
    const float X = m_fXStep;
    const UINT W = m_nWindowWidth, span = m_nYMax, kind = m_nGraphKind;

    FillBox(dc, P - 15, To - 10, Ri, Bo + 28, background);
    if (m_bLegend) DrawZoomSwatchesScreen(dc, m_rcLegend);
    dc->SelectObject(&black);
    ScreenLabels labels(dc, this);
    labels.ClearIn(Ri - 150, To - 14, Ri - 50, m_strCaption, To - 1);
    DrawLine(dc, P - 1, Bo + (m_axisY.nMin < 0 ? 0 : 4), P - 1, To);

    int Z = Bo;
    // The tone grid ends with the window's last bar; "kHz/" and "Tone"
    // stand right of it, outside the plot.
    const int gridEnd =
        ZoomGridEnd(P, X, W, m_nZoomFirst, m_nZoomLast, barPen, FirstPointPosition(m_nToneNumbering));
    if (kind <= 2) {
        const ValueLabels values = FifthsValueLabels(span);
        for (long long i = 0; i <= values.count; ++i) {
            const int y = Bo - TruncCoord((double)values.At(i) * m_dYScale);
            DrawLine(dc, P - 4, y, gridEnd, y);
            labels.In(P - 25, y - 6, P - 5, y + 6, ToneKindLabel(*this, values.At(i)));
        }
    } else if (!m_bScopeYLabels) {
        Z = m_bZeroAtBottom ? Bo : (Bo + To) / 2;
        DrawLine(dc, P - 4, Z, Ri - 45, Z);
        labels.At(P - 10, Z - 5, _T("0"));
    } else {
        // The axis spans the plot, as the curves do: its maximum at the top.
        const double px = SafeRatio((double)(Bo - To), (double)((long long)m_axisY.nMax - m_axisY.nMin));
        Z = DrawZoomScopeYAxis(
            dc, *this, ScopeYGeometry{Bo, P - 4, P + 4, P - 4, Ri - 45, P - 45, P - 5, 6, px, &labels},
            Bo - To);
    }
    if (m_axisY.nUnit != kGraphNoUnit) {
        dc->SelectObject(&font6);
        labels.ClearAt(P - 15, To - kPlotUnitRoom, GraphUnitText(m_axisY.nUnit), To - 1);
        dc->SelectObject(&font7);
    }
    dc->SetTextAlign(TA_CENTER);
    const int xe = std::max(P + 5 + TruncCoord((double)((float)W * X)), gridEnd + 3);
    if (kind <= 2) {
        DrawToneAxis(dc, m_nZoomFirst, m_nZoomLast, m_fKHzPerTone,
                     ToneAxisStyle{P, Bo, X, 1, 4, 5, 15, &labels, m_nToneNumbering});
        dc->SetTextAlign(TA_LEFT);
        labels.At(xe, Bo - 19, _T("kHz/"));
        labels.At(xe, Bo - 9, _T("Tone"));
    } else {
        const float pxPt = SafeRatioF((float)(Ri - P - 50), (float)W);
        DrawZoomScopeXAxis(dc, *this, m_nZoomFirst, m_nZoomLast,
                           ScopeXGeometry{P, Z, pxPt, 4, 5, 1, 4, 5, kScopeScreenMaxSteps, false, &labels});
        dc->SetTextAlign(TA_LEFT);
        labels.At(Ri - 42, Z - 5, GraphUnitText(m_axisX.nUnit));
    }

    LineSeriesFrame f{false,        Bo,          To, P,     X, m_dYScale, ValueFactor(*this),
                      m_nZoomFirst, m_nZoomLast, 4,  barPen};
    f.origin = FirstPointPosition(m_nToneNumbering);
    // The window's last bar stands whole, also in the end window, which
    // holds one point more than the width.
    {
        PlotClip clip(dc, PlotClipLeft(P - 1, f.X(m_nZoomFirst), barPen), To - 1,
                      PlotClipRight(std::max(xe - 5, f.X(m_nZoomLast)), barPen, 1), Bo + 2);
        DrawZoomLines(dc, *this, pens, f);
    }
    // A scope x axis may stand mid-plot, where the curves cross it: its
    // labels stay readable over them.
    if (kind > 2) labels.DrawAgain();
}

int CZoomGraphLine::Print(CDC* pDC, const RECT* rect, UINT first, UINT last, double scale, BOOL measureOnly) {
    if (!rect) return 0;
    if (measureOnly || !pDC || !pDC->GetSafeHdc()) return TruncCoord(rect->bottom / scale);
    CDC* dc = pDC;
    const double s = scale;
    auto t = [s](double k) { return PrintLen(s, k); };
    CFont font7;
    MakeGraphFont(font7, 70, dc);
    // The y unit stands over the top label, clear of the plot: the plot
    // starts low enough for it. The plot's height, which sets the scope
    // labels' steps, does not depend on the room its labels take.
    int labelWidth = 0, unitHeight = 0;
    const bool unit = m_axisY.nUnit != kGraphNoUnit;
    {
        CFont* before = dc->SelectObject(&font7);
        if (unit) unitHeight = dc->GetTextExtent(GraphUnitText(m_axisY.nUnit)).cy;
        dc->SelectObject(before);
    }
    const int topRoom = unit ? unitHeight + t(4) + t(2) : 0;
    const int printHeight = MakeZoomPrintFrame(dc, *rect, m_nWindowWidth, first, last, s, 0, topRoom,
                                               FirstPointPosition(m_nToneNumbering))
                                .H;
    {
        CFont* before = dc->SelectObject(&font7);
        labelWidth = WidestZoomLineLabel(dc, *this, printHeight);
        dc->SelectObject(before);
    }
    const ZoomPrintFrame f = MakeZoomPrintFrame(dc, *rect, m_nWindowWidth, first, last, s, labelWidth,
                                                topRoom, FirstPointPosition(m_nToneNumbering));
    const UINT span = m_nYMax, kind = m_nGraphKind;
    const double ys = SafeRatio((double)f.H, (double)span);

    GraphPenTable pens[2] = {ZoomLinePens(SeriesPenWidth(f.step, false, s), true),
                             ZoomLinePens(SeriesPenWidth(f.step, true, s), true)};
    // The legend's samples keep their size whatever the series' widths.
    GraphPenTable legendPens = ZoomLinePens(LegendPenWidth(s), true);
    CPen black2, black1;
    MakeSolidPen(black2, graph_palette::kBlack, 2);
    MakeSolidPen(black1, graph_palette::kBlack, 1);
    DcObjectsRestorer restore(dc);
    dc->SelectObject(&font7);
    dc->SelectObject(&black2);

    if (kind == 0) {
        struct Entry {
            CPen* pen;
            const char16_t* name;
            int line, text;
        } legend[] = {{legendPens.For(1), u"Peak", 40, 36},
                      {legendPens.For(0), u"Average", 55, 51},
                      {legendPens.For(2), u"Bottom", 70, 66}};
        // Samples 20 screen pixels long, their names after them, at any
        // scale, where the plot starts with narrow labels.
        const int left = rect->left + 100;
        for (const Entry& e : legend) {
            dc->SelectObject(e.pen);
            DrawLine(dc, left, f.YB + t(e.line), left + t(20), f.YB + t(e.line));
            DrawTextAt(dc, left + t(25), f.YB + t(e.text), e.name);
        }
    } else {
        DrawZoomSwatchesPrint(dc, m_rcLegend, f, s);
    }
    dc->SelectObject(&black2);
    DrawTextIn(dc, f.XR - 450, f.YT - 75, f.XR, f.YT, m_strCaption);
    // A span of 0 keeps the plot's height, as on screen.
    DrawLine(dc, f.X0, f.YB + (m_axisY.nMin < 0 ? 0 : 25), f.X0, span ? f.YB - TruncCoord(span * ys) : f.YT);

    dc->SelectObject(&black1);
    ScreenLabels labels(dc, *rect);
    int Z = f.YB;
    if (kind <= 2) {
        const ValueLabels values = FifthsValueLabels(span);
        for (long long i = 0; i <= values.count; ++i) {
            const int y = f.YB - TruncCoord((double)values.At(i) * ys);
            DrawLine(dc, f.X0 - 25, y, f.plotR, y);
            labels.In(f.X0 - t(20), y - t(4), f.X0 - t(4), y + t(4), ToneKindLabel(*this, values.At(i)));
        }
    } else if (!m_bScopeYLabels) {
        Z = m_bZeroAtBottom ? f.YB : f.YT + f.H / 2;
        DrawLine(dc, f.X0 - 25, Z, f.XR, Z);
        DrawTextAt(dc, f.X0 - 40, Z - 20, _T("0"));
    } else {
        const double px = SafeRatio((double)f.H, (double)((long long)m_axisY.nMax - m_axisY.nMin));
        Z = DrawZoomScopeYAxis(dc, *this,
                               ScopeYGeometry{f.YB, f.X0 - 25, f.X0, f.X0 - 25, f.XR, f.X0 - t(22),
                                              f.X0 - t(5), t(4), px, &labels},
                               f.H);
    }
    if (unit)
        labels.At(f.X0 - t(25), std::min(TruncCoord(f.YB - 1.14 * f.H), f.YT - t(4) - unitHeight - t(1)),
                  GraphUnitText(m_axisY.nUnit));

    dc->SelectObject(&black2);
    dc->SetTextAlign(TA_CENTER);
    if (kind <= 2) {
        DrawToneAxis(dc, first, last, m_fKHzPerTone,
                     ToneAxisStyle{f.X0, f.YB, f.xs, 5, 25, t(4), t(12), &labels, m_nToneNumbering});
        dc->SetTextAlign(TA_LEFT);
        DrawTextAt(dc, f.plotR + t(3), f.YB - t(18), _T("kHz/"));
        DrawTextAt(dc, f.plotR + t(3), f.YB - t(9), _T("Ton"));
    } else {
        // The printed range is labelled, with the screen's units per point.
        const float pxPt = SafeRatioF((float)(f.XR - f.X0), (float)m_nWindowWidth);
        DrawZoomScopeXAxis(dc, *this, first, last,
                           ScopeXGeometry{f.X0, Z, pxPt, t(3), t(5), 5, 25, 25,
                                          std::max(1, (f.XR - f.X0) / kPrintUnitsPerLabel), true});
        dc->SetTextAlign(TA_LEFT);
        DrawTextAt(dc, f.XR + t(5), Z - 50, GraphUnitText(m_axisX.nUnit));
    }

    LineSeriesFrame lf{true,
                       f.YB,
                       f.YT,
                       f.X0,
                       f.xs,
                       ys,
                       ValueFactor(*this),
                       first,
                       last,
                       std::min<UINT>(m_nLineCount, 4),
                       SeriesPenWidth(f.step, true, s)};
    lf.origin = FirstPointPosition(m_nToneNumbering);
    PlotClip clip(dc, f.plotL, f.YT - t(1), f.plotR + t(1), f.YB + t(1));
    DrawZoomLines(dc, *this, pens, lf);
    return rect->bottom;
}
