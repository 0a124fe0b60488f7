// Drawing of the line graph on screen and in print.
#include "graphicline.h"

#include "graph_curve.h"
#include "graph_dc.h"
#include "graph_labels.h"
#include "graph_palette.h"
#include "graph_pens.h"
#include "graph_resources.h"
#include "graph_scaling.h"
#include "graph_scope_axis.h"

#include <algorithm>

namespace {

// Kinds above 10 draw as kind 8, negative kinds as the tone kinds.
int EffectiveKind(int kind) {
    if (kind > 10) return 8;
    if (kind < 0) return 0;
    return kind;
}

// Number of x label steps that cover the x range, rounded up; 0 when the
// block has no step or no range (no ticks), at most maxSteps.
long long XSteps(const tagScopeAxis& a, long long maxSteps) {
    const long long range = (long long)a.nMax - a.nMin;
    if (a.nStep == 0 || range <= 0) return 0;
    return std::min((range - 1 + a.nStep) / a.nStep, maxSteps);
}

// Pixels per point: the x range spread over the label steps that cover it.
float XStep(const tagScopeAxis& a, long long steps, int kind, int width, UINT n) {
    width = std::max(0, width); // a rectangle narrower than the margins: empty plot
    if (kind < 5 || steps == 0) return SafeRatioF((float)width, (float)n);
    const float ratio = (float)((long long)a.nMax - a.nMin) / (float)(a.nStep * steps);
    return SafeRatioF(ratio * (float)width, (float)n);
}

// Layout of one drawing, screen or print.
struct LineFrame {
    int L = 0;     // plot left (y axis)
    int dataR = 0; // where the data area ends
    int lineR = 0; // where lines across the plot end
    int B = 0, T = 0;
    float sx = 0.0f;
    double sy = 0.0;
    int kind = 0;
    long long xSteps = 0;
    int Xp(double position) const { return L + TruncCoord((double)(float)(position * sx)); }
};

// Series pens by attribute; any other attribute keeps the pen.
GraphPenTable ScreenLinePens(int w) {
    return GraphPenTable{{0, graph_palette::kGreen, w},     {1, graph_palette::kBlue, w},
                         {2, graph_palette::kRed, w},       {3, graph_palette::kBlack, 1},
                         {5, graph_palette::kOrange, 1},    {7, graph_palette::kDarkBlue, w},
                         {8, graph_palette::kLightBlue, w}, {11, graph_palette::kMagenta, w}};
}
GraphPenTable PrintLinePens(int w) {
    return GraphPenTable{{0, graph_palette::kGreen, w},     {1, graph_palette::kBlue, w},
                         {2, graph_palette::kRed, w},       {4, graph_palette::kGrey, w},
                         {5, graph_palette::kOrange, w},    {7, graph_palette::kDarkBlue, w},
                         {8, graph_palette::kLightBlue, w}, {11, graph_palette::kMagenta, w}};
}

struct SeriesStyle {
    bool print = false;
    int column = 1; // printed column width (PrintColumnWidth)
    float valueFactor = 1.0f;
    CPen* gapPen = nullptr;
    CPen* cursorPen = nullptr; // screen: the cursor line
    int widths[2] = {1, 1};    // pen widths of curves and bars
};

// The shown lines, bars in the bar pens (kinds[1]) and curves in the curve
// pens (kinds[0]); a line of the other kind than the one before selects
// its pen anew.
void DrawLineSeries(CDC* dc, CGraphicLine& g, const LineFrame& f, GraphPenTable (&kinds)[2],
                    const SeriesStyle& st, BOOL& penDown) {
    auto Y = [&](DWORD v) { return f.B - TruncCoord((double)v * f.sy * st.valueFactor); };
    DWORD last = kGraphNoAttribute;
    int kind = -1;
    for (int i = 0; i < 4; ++i) {
        const auto& line = g.m_aLines[i];
        if (line.GetSize() == 0 || !g.m_bShowLine[i]) continue;
        const int bars = g.m_bLineBars[i] == 1 ? 1 : 0;
        if (bars != kind) last = kGraphNoAttribute;
        kind = bars;
        GraphPenTable& pens = kinds[bars];
        dc->MoveTo(f.L, Y(line[0].nValue));
        // One point, or the column of the points that share its pixel column.
        auto draw = [&](int x, const ToneColumn& column) {
            const tagGraphPoint point = column.Point();
            const DWORD v = point.nValue, a = point.nAttribute;
            if (a != last) {
                last = a;
                if (CPen* pen = pens.For(a)) dc->SelectObject(pen);
                if (a == kGraphAttrCursor && !st.print) {
                    CPen* previous = dc->SelectObject(st.cursorPen);
                    DrawLineKeepPosition(dc, x, f.B, f.T);
                    dc->SelectObject(previous);
                }
            }
            if (v == kGraphNoValue) {
                penDown = FALSE;
                if (g.m_bGapLines && a != kGraphAttrCursor) {
                    CPen* previous = dc->SelectObject(st.gapPen);
                    DrawLineKeepPosition(dc, x, f.B, f.T);
                    dc->SelectObject(previous);
                }
                return;
            }
            if (bars) {
                DrawBar(dc, x, f.B, Y(v), st.widths[1]);
                return;
            }
            if (column.Gap() && g.m_bGapLines && a != kGraphAttrCursor) {
                CPen* previous = dc->SelectObject(st.gapPen);
                DrawLineKeepPosition(dc, x, f.B, f.T);
                dc->SelectObject(previous);
            }
            penDown = DrawCurveColumn(dc, x, column, penDown != FALSE, Y, st.widths[0]) ? TRUE : FALSE;
        };
        DrawColumns(
            line,
            [&](INT_PTR k) {
                return SnapToColumn(PointX(f.L, f.sx, k, FirstPointPosition(g.m_nToneNumbering)), f.L,
                                    st.column);
            },
            draw);
    }
}

// Light-yellow boxes with centred texts over the x ranges of the labels.
void DrawRangeLabels(CDC* dc, const CGraphicLine& g, const LineFrame& f, int rightEdge) {
    const long long xmin = g.m_axisX.nMin, xmax = g.m_axisX.nMax;
    const float ratio = SafeRatioF((float)g.m_nTones, (float)(xmax - xmin));
    CBrush yellow(graph_palette::kLightYellow);
    const COLORREF oldBk = dc->SetBkColor(graph_palette::kLightYellow);
    for (INT_PTR i = 0; i < g.m_aRangeLabels.GetSize(); ++i) {
        const tagRangeLabel& r = g.m_aRangeLabels[i];
        if (!(r.nTo > xmin && r.nFrom < xmax)) continue;
        auto at = [&](long long v) {
            return TruncCoord((double)((float)(v - xmin) * f.sx * ratio + (float)f.L));
        };
        const int left = r.nFrom >= xmin ? at(r.nFrom) : f.L;
        const int right = r.nTo <= xmax ? at(r.nTo) : rightEdge;
        FillBox(dc, left, f.T, right, f.B, yellow);
        char text[sizeof r.szText + 1] = {};
        std::copy(std::begin(r.szText), std::end(r.szText), text);
        DrawTextIn(dc, left, f.T, right, f.B, CString(text), DT_CENTER);
    }
    dc->SetBkColor(oldBk);
}

// The labels of the labelled y axis over a plot `height` rows high, in the
// DC's font: the multiples of the label step where it is readable, else of
// a nice step.
ValueLabels LineScopeLabels(CDC* dc, const CGraphicLine& g, int height) {
    return ScopeYLabels(g.m_axisY.nMin, g.m_axisY.nMax, g.m_nYLabelStep, height,
                        (int)dc->GetTextExtent(_T("0")).cy, kScopeScreenMaxSteps);
}

// From the block's minimum at the bottom to its maximum at the top.
int DrawLineScopeYAxis(CDC* dc, const CGraphicLine& g, const LineFrame& f, const ScopeYGeometry& geo) {
    const long long ymin = g.m_axisY.nMin, ymax = g.m_axisY.nMax;
    const ValueLabels labels = LineScopeLabels(dc, g, f.B - f.T);
    const bool baseline =
        (labels.first != ymin && (std::min(ymin, ymax) >= 0 || std::max(ymin, ymax) <= 0)) || f.kind == 10;
    return DrawScopeYAxis(dc, ScopeYSteps{ymin, labels, baseline, g.m_bLineBars[0], g.m_axisY.nDivisor}, geo);
}

// The value labels of the tone kinds: the label minimum and the fifths of
// the span above it.
CString ToneKindLabel(const CGraphicLine& g, long long v) {
    return FormatAxisValue((long long)g.m_nLabelMin + v, 1);
}

// The widest y label the graph draws on a plot `height` rows high, in the
// DC's font: the plot leaves room for it left of the axis.
int WidestYLabel(CDC* dc, const CGraphicLine& g, int kind, int height) {
    int widest = 0;
    auto take = [&](const CString& text) { widest = std::max(widest, (int)dc->GetTextExtent(text).cx); };
    if (kind < 5) {
        const ValueLabels labels = FifthsValueLabels(g.m_nYMax - g.m_nYMin);
        for (long long i = 0; i <= labels.count; ++i)
            take(ToneKindLabel(g, labels.At(i)));
    } else if (!g.m_bScopeYLabels) {
        take(_T("0"));
    } else {
        const ValueLabels labels = LineScopeLabels(dc, g, height);
        for (long long i = 0; i <= labels.count; ++i)
            take(FormatAxisValue(labels.At(i), g.m_axisY.nDivisor, std::abs(labels.step)));
    }
    return widest;
}

CString TimeLabel(long long seconds) {
    CString text;
    text.Format(_T("%d:%.02d:%.02d"), (int)(seconds / 3600), (int)((seconds % 3600) / 60),
                (int)(seconds % 60));
    return text;
}

CString ScopeXLabel(const tagScopeAxis& a, long long i) {
    const long long v = (long long)a.nStep * i + a.nMin;
    CString text;
    if (a.nDivisor > 1)
        text.Format(_T("%.2f"), (double)((float)v / (float)a.nDivisor));
    else
        text.Format(_T("%d"), (int)v);
    return text;
}

// Ticks and labels of the scope x axes (kinds 5 and above).
// On screen the labels go through `screen` with the first label (index 0)
// the caller gave it.
void DrawScopeXAxis(CDC* dc, const CGraphicLine& g, const LineFrame& f, int width, int y0, int tickTop,
                    int tickBottom, int labelY, ScreenLabels* screen = nullptr) {
    const tagScopeAxis& a = g.m_axisX;
    const float px = SafeRatioF((float)width, (float)(a.nStep * f.xSteps));
    for (long long i = 1; i <= f.xSteps; ++i) {
        const int x = f.L + TruncCoord((double)((float)(a.nStep * i) * px));
        DrawLine(dc, x, y0 + tickTop, x, y0 + tickBottom);
        const CString text = f.kind == 9 ? TimeLabel((long long)a.nStep * i) : ScopeXLabel(a, i);
        if (screen)
            screen->AddAxis(0, (int)i, x, y0 + labelY, text);
        else
            DrawTextAt(dc, x, y0 + labelY, text);
    }
    if (screen) screen->DrawAxis(true);
}

float ValueFactor(const CGraphicLine& g, int kind) {
    if (kind >= 5 && kind <= 7 && !g.m_bValuesInUnits) return (float)(g.m_nYMax - g.m_nYMin) / 256.0f;
    return 1.0f;
}

} // namespace

void CGraphicLine::OnPaint() {
    CPaintDC paint(this);
    CDC* dc = &paint;
    CFont font7, font6;
    MakeGraphFont(font7, 70, dc);
    MakeGraphFont(font6, 60, dc);
    LineFrame f;
    f.kind = EffectiveKind(m_nGraphKind);
    {
        // The y labels end 5 pixels left of the axis and start inside the
        // window: a label wider than the room laid out moves the axis.
        CFont* before = dc->SelectObject(&font7);
        m_nPlotLeft = std::max(m_nLaidLeft, WidestYLabel(dc, *this, f.kind, m_nPlotBottom - m_nPlotTop) + 5);
        dc->SelectObject(before);
    }
    f.L = m_nPlotLeft;
    f.dataR = m_nRight - 50;
    f.lineR = m_nRight - 45;
    f.B = m_nPlotBottom;
    f.T = m_nPlotTop;
    f.sy = m_dYScale;
    const int L = f.L, R = m_nRight, B = f.B, T = f.T;
    const UINT n = m_nTones;
    const UINT span = m_nYMax - m_nYMin;
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);

    CBrush background(face), redBrush(graph_palette::kRed), shade(graph_palette::kZoomShade);
    f.xSteps = f.kind >= 5 ? XSteps(m_axisX, kScopeScreenMaxSteps) : 0;
    f.sx = XStep(m_axisX, f.xSteps, f.kind, R - L - 50, n);
    const int barPen = ScreenLinePenWidth(f.sx, true);
    m_fXStep = f.sx;
    m_nBarWidth = LineHitWidth(f.sx, ShowsBars(m_aLines, m_bShowLine, m_bLineBars, 4));
    GraphPenTable pens[2] = {ScreenLinePens(ScreenLinePenWidth(f.sx, false)), ScreenLinePens(barPen)};
    CPen black, white, red2, gap;
    MakeSolidPen(black, graph_palette::kBlack, 1);
    MakeSolidPen(gap, graph_palette::kGrey, 1);
    MakeSolidPen(white, graph_palette::kWhite, 1);
    MakeSolidPen(red2, graph_palette::kRed, 2);
    DcObjectsRestorer restore(dc);

    dc->SelectObject(&font7);
    dc->SelectObject(&background);
    dc->SetBkColor(face);

    if (f.sx < 1.0f && R - L - 51 > 0)
        m_nTonesPerPixel = std::max(1, TruncCoord((float)n / (float)(R - L - 51)));

    FillBox(dc, L - 10, T, R, B + 28, background);
    // Without room for a plot (never laid out, or laid out in a rectangle
    // narrower than the margins) every label would stand on the others.
    if (R - L - 50 <= 0) return;
    // The window's points stand at positions first + 1 .. last + 1: the
    // shade reaches half a step beyond them on either side.
    if (m_bZoomMark) FillBox(dc, f.Xp(m_nZoomFirst + 0.5), T, f.Xp(m_nZoomLast + 1.5), B, shade);
    if (f.kind == 10 && m_bRangeLabels) DrawRangeLabels(dc, *this, f, R);

    dc->SelectObject(&black);
    ScreenLabels labels(dc, this);
    labels.ClearIn(R - 150, T - 14, R - 50, m_strCaption, T - 1);
    DrawLine(dc, L, m_axisY.nMin < 0 ? B : B + 4, L, T);

    int y0 = B;
    // The tone grid ends with the last point's bar; "kHz/" and "Tone" stand
    // right of it, outside the plot.
    const int gridEnd =
        PlotClipRight(PointX(L, f.sx, (long long)n - 1, FirstPointPosition(m_nToneNumbering)), barPen, 0);
    if (f.kind < 5) {
        const ValueLabels values = FifthsValueLabels(span);
        for (long long i = 0; i <= values.count; ++i) {
            const long long v = values.At(i);
            const int y = B - TruncCoord((double)v * m_dYScale);
            DrawLine(dc, L - 4, y, gridEnd, y);
            labels.In(L - 25, y - 6, L - 5, y + 6, ToneKindLabel(*this, v));
        }
    } else if (!m_bScopeYLabels) {
        y0 = m_bZeroAtBottom ? B : (B + T) / 2;
        DrawLine(dc, L - 4, y0, R - 45, y0);
        labels.At(L - 10, y0 - 5, _T("0"));
    } else {
        const double py = SafeRatio((double)(B - T), (double)((long long)m_axisY.nMax - m_axisY.nMin));
        y0 = DrawLineScopeYAxis(
            dc, *this, f, ScopeYGeometry{B, L - 4, L + 4, L - 4, R - 45, L - 45, L - 5, 6, py, &labels});
    }
    const float factor = ValueFactor(*this, f.kind);

    dc->SelectObject(&font6);
    labels.ClearAt(L - 30, T - 17, GraphUnitText(m_axisY.nUnit), T - 1);
    dc->SelectObject(&font7);
    dc->SetTextAlign(TA_CENTER);

    const int xe = std::max(L + 5 + TruncCoord((double)((float)n * f.sx)), gridEnd + 3);
    if (f.kind < 5) {
        DrawToneAxis(dc, 0, n - 1, m_fKHzPerTone,
                     ToneAxisStyle{L, B, f.sx, 1, 4, 5, 15, &labels, m_nToneNumbering});
        dc->SetTextAlign(TA_LEFT);
        labels.At(xe, B - 19, _T("kHz/"));
        labels.At(xe, B - 9, _T("Tone"));
    } else {
        labels.AddAxis(0, 0, L + 4, y0 + 5,
                       f.kind == 9 ? CString(_T("0:00:00")) : FormatInt(_T("%d"), m_axisX.nMin));
        DrawScopeXAxis(dc, *this, f, R - L - 50, y0, 1, 4, 5, &labels);
        dc->SetTextAlign(TA_LEFT);
        labels.At(R - 42, y0 - 5, GraphUnitText(m_axisX.nUnit));
    }

    if (m_nProbe != 0) {
        const UINT id = m_nProbe == 1   ? IDI_GRAPH_PROBE_GREY
                        : m_nProbe == 2 ? IDI_GRAPH_PROBE_OK
                                        : IDI_GRAPH_PROBE_RED;
        if (HICON icon = GraphLoadProbeIcon(id)) {
            const CRect at = labels.Reserve(CRect(R - 48, T + 25, R - 16, T + 57));
            dc->DrawIcon(at.left, at.top, icon);
            ::DestroyIcon(icon);
        }
    }
    if (m_bRi) {
        dc->SelectObject(&redBrush);
        dc->SelectObject(&red2);
        dc->Rectangle(R - 60, T - 5, R - 48, T + 9);
        const COLORREF oldText = dc->SetTextColor(graph_palette::kWhite),
                       oldBk = dc->SetBkColor(graph_palette::kRed);
        DrawTextAt(dc, R - 59, T - 3, _T("Ri"));
        dc->SetTextColor(oldText);
        dc->SetBkColor(oldBk);
    }

    dc->SelectObject(pens[0].For(kGraphAttrUpstream));
    SeriesStyle st{false, 1, factor, &gap, &black, {ScreenLinePenWidth(f.sx, false), barPen}};
    {
        PlotClip clip(
            dc, PlotClipLeft(L, PointX(L, f.sx, 0, FirstPointPosition(m_nToneNumbering)), barPen), T - 1,
            PlotClipRight(PointX(L, f.sx, (long long)n - 1, FirstPointPosition(m_nToneNumbering)), barPen, 1),
            B + 2);
        DrawLineSeries(dc, *this, f, pens, st, m_bScreenPenDown);
    }
    // A scope x axis may stand mid-plot, where the curves cross it: its
    // labels stay readable over them.
    if (f.kind >= 5) labels.DrawAgain();
    // The clip marker over the curves and grid lines, its text on its own
    // background.
    if (m_bClip) {
        // The marker and its text stand as one, clear of the labels.
        const CSize text = dc->GetTextExtent(_T("Clip"));
        const CRect at =
            labels.Reserve(CRect(R - 43, T - 5, R - 43 + std::max<int>(14, text.cx), T + 9 + text.cy));
        const int x = at.left + 43 - R, y = at.top + 5 - T; // the shift from where it would stand
        dc->SelectObject(&redBrush);
        CPen* previous = dc->SelectObject(&red2);
        const POINT triangle[] = {{R - 43 + x, T + 8 + y}, {R - 29 + x, T + 8 + y}, {R - 36 + x, T - 5 + y}};
        dc->Polygon(triangle, 3);
        dc->SelectObject(&white);
        DrawLine(dc, R - 36 + x, T - 1 + y, R - 36 + x, T + 4 + y);
        DrawLine(dc, R - 36 + x, T + 6 + y, R - 36 + x, T + 7 + y);
        dc->SelectObject(previous);
        DrawTextAt(dc, R - 43 + x, T + 9 + y, _T("Clip"));
    }
}

int CGraphicLine::Print(CDC* pDC, const RECT* rect, double scale, int measureOnly) {
    if (!rect) return 0;
    if (measureOnly || !pDC || !pDC->GetSafeHdc()) return TruncCoord(rect->bottom / scale);
    CDC* dc = pDC;
    const double S = scale;
    auto t = [S](double k) { return PrintLen(S, k); };

    const int h = MeasureWgHeight(dc);
    LineFrame f;
    f.L = rect->left + 100;
    f.dataR = rect->right - 200;
    f.lineR = f.dataR;
    f.B = rect->bottom - 200;
    f.T = rect->top + TruncCoord(h / S + 0.5) / 2 + 50;
    f.kind = EffectiveKind(m_nGraphKind);
    {
        // The y labels stand whole between the rectangle's edge and the axis.
        CFont labelFont;
        MakeGraphFont(labelFont, 70, dc);
        CFont* before = dc->SelectObject(&labelFont);
        // The y unit stands over the top label: the plot starts low enough.
        if (m_axisY.nUnit != kGraphNoUnit && (f.kind < 5 || m_bScopeYLabels))
            f.T = std::max(f.T, static_cast<int>(rect->top) +
                                    (int)dc->GetTextExtent(GraphUnitText(m_axisY.nUnit)).cy + t(4) + t(2));
        f.L = rect->left + std::max(100, WidestYLabel(dc, *this, f.kind, f.B - f.T) + t(5) + t(2));
        dc->SelectObject(before);
    }
    const int L = f.L, R = f.dataR, B = f.B, T = f.T, H = B - T;
    const UINT n = m_nTones;
    const UINT span = m_nYMax - m_nYMin;
    // The label steps of the screen, their labels thinned as there.
    f.xSteps = f.kind >= 5 ? XSteps(m_axisX, kScopeScreenMaxSteps) : 0;
    f.sx = XStep(m_axisX, f.xSteps, f.kind, R - L, n);
    f.sy = SafeRatio((double)H, (double)span);

    CFont font7;
    MakeGraphFont(font7, 70, dc);
    const int column = PrintColumnWidth(f.sx, S);
    GraphPenTable pens[2] = {PrintLinePens(std::max(column, SeriesPenWidth(f.sx, false, S))),
                             PrintLinePens(std::max(column, SeriesPenWidth(f.sx, true, S)))};
    // The legend's samples keep their size whatever the series' widths.
    GraphPenTable legendPens = PrintLinePens(LegendPenWidth(S));
    // The plot reaches past its right end where the last bar, centred
    // there, needs it to stand whole.
    const int widest = std::max(column, SeriesPenWidth(f.sx, true, S));
    const int plotR = std::max(
        R, PlotClipRight(PointX(L, f.sx, (long long)n - 1, FirstPointPosition(m_nToneNumbering)), widest, 0));
    CPen black2, black1, white10, black10;
    MakeSolidPen(black2, graph_palette::kBlack, 2);
    MakeSolidPen(black1, graph_palette::kBlack, 1);
    MakeSolidPen(white10, graph_palette::kWhite, 10);
    MakeSolidPen(black10, graph_palette::kBlack, 10);
    CBrush redBrush(graph_palette::kRed), greenBrush(graph_palette::kGreen), blueBrush(graph_palette::kBlue);
    DcObjectsRestorer restore(dc);
    dc->SelectObject(&font7);

    if (f.kind == 3 || f.kind == 4) {
        const int x0 = L + t(10), yb = B + t(33);
        dc->SelectObject(legendPens.For(kGraphAttrUpstream));
        dc->SelectObject(&greenBrush);
        dc->Rectangle(x0 - t(2), yb + t(2), x0 + t(5), yb + t(3));
        DrawTextAt(dc, x0 + t(10), yb - t(2), GraphLoadString(IDS_GRAPH_UPSTREAM));
        dc->SelectObject(legendPens.For(kGraphAttrDownstream));
        dc->SelectObject(&blueBrush);
        dc->Rectangle(x0 - t(2), yb + t(12), x0 + t(5), yb + t(13));
        DrawTextAt(dc, x0 + t(10), yb + t(8), GraphLoadString(IDS_GRAPH_DOWNSTREAM));
    }
    if (f.kind == 10 && m_bRangeLabels) DrawRangeLabels(dc, *this, f, R);

    dc->SelectObject(&black2);
    DrawTextIn(dc, R - 550, T - 75, R, T, m_strCaption);
    // A span of 0 keeps the plot's height, as on screen.
    const int plotHeight = span ? TruncCoord(span * f.sy) : H;
    DrawLine(dc, L, m_axisY.nMin < 0 ? B : B + 25, L, B - plotHeight);
    dc->SelectObject(&black1);
    ScreenLabels labels(dc, *rect);
    int y0 = B;
    if (f.kind < 5) {
        const ValueLabels values = FifthsValueLabels(span);
        for (long long i = 0; i <= values.count; ++i) {
            const long long v = values.At(i);
            const int y = B - TruncCoord((double)v * f.sy);
            DrawLine(dc, L - 25, y, plotR, y);
            labels.In(L - t(20), y - t(4), L - t(4), y + t(4), ToneKindLabel(*this, v));
        }
    } else if (!m_bScopeYLabels) {
        y0 = m_bZeroAtBottom ? B : B - H / 2;
        DrawLine(dc, L - 25, y0, R, y0);
        DrawTextAt(dc, L - 40, y0 - 20, _T("0"));
    } else {
        const double py = SafeRatio(plotHeight, (double)((long long)m_axisY.nMax - m_axisY.nMin));
        const int half = t(4);
        y0 = DrawLineScopeYAxis(
            dc, *this, f, ScopeYGeometry{B, L - 25, L, L - 25, R, L - t(22), L - t(5), half, py, &labels});
    }
    if (m_axisY.nUnit != kGraphNoUnit) {
        // Over the top label, clear of it however low the plot is.
        const CString unit = GraphUnitText(m_axisY.nUnit);
        const int over = T - t(4) - (int)dc->GetTextExtent(unit).cy - t(1);
        const UINT align = dc->SetTextAlign(TA_RIGHT);
        labels.At(L - t(5), std::min(TruncCoord(B - 1.1 * H), over), unit);
        dc->SetTextAlign(align);
    }

    dc->SelectObject(&black2);
    dc->SetTextAlign(TA_CENTER);
    if (f.kind < 5) {
        DrawToneAxis(dc, 0, n - 1, m_fKHzPerTone,
                     ToneAxisStyle{L, B, f.sx, 5, 25, t(4), t(12), &labels, m_nToneNumbering});
        dc->SetTextAlign(TA_LEFT);
        DrawTextAt(dc, plotR + t(3), B - t(18), _T("kHz/"));
        DrawTextAt(dc, plotR + t(3), B - t(9), _T("Ton"));
    } else {
        // The first x label starts right of the axis, clear of the y labels.
        const CString first = f.kind == 9 ? CString(_T("0:00:00")) : FormatInt(_T("%d"), m_axisX.nMin);
        labels.AddAxis(0, 0, L + t(3) + (int)dc->GetTextExtent(first).cx / 2, y0 + t(5), first);
        DrawScopeXAxis(dc, *this, f, R - L, y0, 5, 25, 25, &labels);
        dc->SetTextAlign(TA_LEFT);
        DrawTextAt(dc, R + t(5), y0 - 50, GraphUnitText(m_axisX.nUnit));
    }

    if (m_nProbe != 0) {
        DrawTextAt(dc, R - 50, T + 220, _T("Probe"));
        dc->SelectObject(&black10);
        if (m_nProbe == 2) {
            dc->MoveTo(R - 5, T + 190);
            dc->LineTo(R + 20, T + 220);
            dc->LineTo(R + 50, T + 140);
        } else {
            DrawLine(dc, R + 20, T + 140, R + 20, T + 195);
            DrawLine(dc, R + 20, T + 212, R + 20, T + 220);
        }
    }
    if (m_bRi) {
        dc->SelectObject(&redBrush);
        dc->SelectObject(legendPens.For(kGraphAttrHandshake));
        dc->Rectangle(R - 140, T, R - 40, T + 100);
        dc->SetTextColor(graph_palette::kWhite);
        dc->SetBkColor(graph_palette::kRed);
        DrawTextAt(dc, R - 120, T + 20, _T("Ri"));
        dc->SetTextColor(graph_palette::kBlack);
        dc->SetBkColor(graph_palette::kWhite);
    }

    SeriesStyle st{true,
                   column,
                   ValueFactor(*this, f.kind),
                   pens[0].For(kGraphAttrNoData),
                   nullptr,
                   {std::max(column, SeriesPenWidth(f.sx, false, S)), widest}};
    {
        PlotClip clip(dc, PlotClipLeft(L, PointX(L, f.sx, 0, FirstPointPosition(m_nToneNumbering)), widest),
                      T - t(1), plotR + t(1), B + t(1));
        DrawLineSeries(dc, *this, f, pens, st, m_bPrintPenDown);
    }
    // The clip marker over the curves and grid lines, its text on the
    // paper's background.
    if (m_bClip) {
        dc->SelectObject(&redBrush);
        dc->SelectObject(legendPens.For(kGraphAttrHandshake));
        const POINT triangle[] = {{R - 20, T + 100}, {R + 80, T + 100}, {R + 30, T}};
        dc->Polygon(triangle, 3);
        dc->SelectObject(&white10);
        DrawLine(dc, R + 30, T + 25, R + 30, T + 68);
        DrawLine(dc, R + 30, T + 87, R + 30, T + 92);
        const int mode = dc->SetBkMode(OPAQUE);
        const COLORREF bk = dc->SetBkColor(graph_palette::kWhite);
        DrawTextAt(dc, R - 20, T + 110, _T("Clip"));
        dc->SetBkColor(bk);
        dc->SetBkMode(mode);
    }
    return rect->bottom;
}
