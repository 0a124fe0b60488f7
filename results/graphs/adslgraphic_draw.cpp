// Drawing of the per-tone graph on screen and in print.
#include "adslgraphic.h"

#include "graph_bands.h"
#include "graph_curve.h"
#include "graph_dc.h"
#include "graph_labels.h"
#include "graph_palette.h"
#include "graph_resources.h"
#include "graph_scaling.h"

#include <algorithm>
#include <cmath>

namespace {

struct ToneScale {
    int left = 0, bottom = 0;
    float xStep = 0.0f;
    double yScale = 0.0;
    int origin = 1; // the position of point 0
    int X(UINT position) const { return left + TruncCoord((double)((float)position * xStep)); }
    int X(double position) const { return left + TruncCoord((double)(float)(position * xStep)); }
    int Point(long long k) const { return PointX(left, xStep, k, origin); }
    int Y(long long value) const { return bottom - TruncCoord((double)value * yScale); }
};

// The pens of one kind of series (bars or curves); the cursor pens differ
// between screen and print.
struct SeriesPens {
    CPen green, blue, red, grey, lightBlue, darkBlue, lightGreen, darkGreen, magenta;
    CPen yellow, light;         // the screen's cursor pens
    CPen* cursor = nullptr;     // cursor with a value
    CPen* cursorZero = nullptr; // cursor on a value of 0
};

// w: the width of the attribute pens, extra: of the further series colours.
void MakeTonePens(SeriesPens& p, int w, int extra, bool print, CPen& black1) {
    MakeSeriesPen(p.green, graph_palette::kGreen, w);
    MakeSeriesPen(p.blue, graph_palette::kBlue, w);
    MakeSeriesPen(p.red, graph_palette::kRed, w);
    MakeSeriesPen(p.grey, graph_palette::kGrey, w);
    MakeSolidPen(p.lightBlue, graph_palette::kLightBlue, extra);
    MakeSolidPen(p.darkBlue, graph_palette::kDarkBlue, extra);
    MakeSolidPen(p.lightGreen, graph_palette::kLightGreen, extra);
    MakeSolidPen(p.darkGreen, graph_palette::kDarkGreen, extra);
    MakeSolidPen(p.magenta, graph_palette::kMagenta, extra);
    if (print) {
        p.cursor = &black1;
        p.cursorZero = &p.red;
    } else {
        MakeSeriesPen(p.yellow, graph_palette::kYellow, w);
        MakeSeriesPen(p.light, graph_palette::kLight, w);
        p.cursor = &p.yellow;
        p.cursorZero = &p.light;
    }
}

struct SeriesFrame {
    ToneScale scale;
    int top = 0;
    bool print = false;
    int column = 1;         // printed column width (PrintColumnWidth)
    int widths[2] = {1, 1}; // pen widths of curves and bars
    // Bars as wide as the whole part of the step: where the step's fraction
    // adds up to a further column between two bars, the left bar covers it.
    bool fillGaps = false;
};

// Whether the bars are as wide as the whole part of the step (not held to
// their most), so that a column left between two of them is a gap to fill.
bool BarsFillTheStep(double step, int barWidth, int column) {
    return column == 1 && step >= 1.0 && barWidth == StepPenWidth(step);
}

// The shown series, each point (or column of points that share a pixel
// column) in its attribute's pen, bars in the bar pens and curves in the
// curve pens. One current attribute serves the
// whole drawing, so a run of handshake or cursor points draws its
// full-height line once; a series of the other kind selects its pen anew.
void DrawToneSeries(CDC* dc, const CADSLGraphic& g, SeriesPens (&kinds)[2], const SeriesFrame& f) {
    const int B = f.scale.bottom, T = f.top;
    DWORD current = kGraphNoAttribute;
    int kind = -1;
    for (int s = 0; s < 4; ++s) {
        const auto& series = g.m_aSeries[s];
        if (series.GetSize() == 0 || !g.m_bShow[s]) continue;
        const int bars = g.m_bBars[s] == 1 ? 1 : 0;
        if (bars != kind) current = kGraphNoAttribute;
        kind = bars;
        SeriesPens& pens = kinds[bars];
        bool joined = true;
        dc->MoveTo(f.scale.left, f.scale.Y(series[0].nValue));
        auto xOf = [&](INT_PTR k) { return SnapToColumn(f.scale.Point(k), f.scale.left, f.column); };
        // With a step of a column or more, column `at` holds point `at`.
        INT_PTR at = 0;
        // One column of points, in the attribute's pen of the point it shows.
        auto draw = [&](int x, const ToneColumn& column) {
            const INT_PTR k = at++;
            const tagGraphPoint point = column.Point();
            const DWORD A = point.nAttribute, v = point.nValue;
            if (A != current) {
                current = A;
                if (A == kGraphAttrUpstream)
                    dc->SelectObject(&pens.green);
                else if (A == kGraphAttrDownstream)
                    dc->SelectObject(&pens.blue);
                else if (A == kGraphAttrLightBlue)
                    dc->SelectObject(&pens.lightBlue);
                else if (A == kGraphAttrDarkBlue)
                    dc->SelectObject(&pens.darkBlue);
                else if (A == kGraphAttrLightGreen)
                    dc->SelectObject(&pens.lightGreen);
                else if (A == kGraphAttrDarkGreen)
                    dc->SelectObject(&pens.darkGreen);
                else if (A == kGraphAttrMagenta)
                    dc->SelectObject(&pens.magenta);
                else if (A == kGraphAttrNoData)
                    dc->SelectObject(&pens.grey);
                else if (A == kGraphAttrHandshake) {
                    dc->SelectObject(&pens.red);
                    DrawLine(dc, x, B, x, T);
                    joined = false;
                } else if (A == kGraphAttrCursor) {
                    if (v == 0) {
                        if (f.print) {
                            // The printout marks a cursor on 0 with a red line.
                            dc->SelectObject(&pens.red);
                            DrawLine(dc, x, B, x, T);
                        }
                        dc->SelectObject(pens.cursorZero);
                        if (!f.print) DrawLine(dc, x, B, x, T);
                        joined = false;
                    } else {
                        dc->SelectObject(pens.cursor);
                    }
                }
            }
            if (v == kGraphNoValue) {
                joined = false;
                if (A != kGraphAttrCursor) {
                    CPen* previous = dc->SelectObject(&pens.grey);
                    DrawLineKeepPosition(dc, x, B, T);
                    dc->SelectObject(previous);
                }
                return;
            }
            if (bars) {
                const int w = f.widths[1];
                if (f.fillGaps && k + 1 < series.GetSize() &&
                    BarFirstPixel(xOf(k + 1), w) - BarLastPixel(x, w) == 2)
                    DrawWiderBar(dc, x, B, f.scale.Y(v), w);
                else
                    DrawBar(dc, x, B, f.scale.Y(v), w);
                return;
            }
            if (column.Gap() && A != kGraphAttrCursor) {
                CPen* previous = dc->SelectObject(&pens.grey);
                DrawLineKeepPosition(dc, x, B, T);
                dc->SelectObject(previous);
            }
            joined = DrawCurveColumn(
                dc, x, column, joined, [&](DWORD value) { return f.scale.Y(value); }, f.widths[0]);
        };
        DrawColumns(series, xOf, draw);
    }
}

// Legend symbol j of the bands, anchored at (l, t) with height h; offsets
// scaled by k (1 on screen). Symbol 3 is drawn by the caller.
void DrawLegendSymbol(CDC* dc, int j, int l, int t, double k, CPen& green1, CPen& blue1) {
    auto o = [k](int v) { return PrintLen(k, v); };
    if (j == 0) {
        dc->SelectObject(&green1);
        DrawLine(dc, l - o(20), t + o(7), l - o(15), t + o(12));
        DrawLine(dc, l - o(20), t + o(2), l - o(10), t + o(12));
        DrawLine(dc, l - o(17), t, l - o(8), t + o(9));
        DrawLine(dc, l - o(12), t, l - o(8), t + o(4));
    } else if (j == 1) {
        dc->SelectObject(&green1);
        DrawLine(dc, l - o(20), t + o(5), l - o(15), t);
        DrawLine(dc, l - o(20), t + o(10), l - o(10), t);
        DrawLine(dc, l - o(17), t + o(12), l - o(8), t + o(3));
        DrawLine(dc, l - o(12), t + o(12), l - o(8), t + o(8));
    } else if (j == 2) {
        dc->SelectObject(&blue1);
        DrawLine(dc, l - o(20), t + o(6), l - o(14), t);
        DrawLine(dc, l - o(20), t + o(12), l - o(8), t);
        DrawLine(dc, l - o(14), t + o(12), l - o(8), t + o(6));
    }
}

// Draws bands 0 to 15 with x1 = left + o1 + trunc(first x step) and
// x2 = left + o2 + trunc((last + 1) x step); each band has its own pen.
void DrawBands(CDC* dc, const CADSLGraphic& g, const ToneScale& sc, int o1, int o2, int top,
               double spacingScale, int clipRight) {
    for (const tagGraphBand& band : g.m_aBands) {
        if (band.nFirst == band.nLast) continue;
        CPen pen;
        MakeSolidPen(pen, band.crColour, (int)std::min<DWORD>(band.nPenWidth, 1000));
        CPen* previous = dc->SelectObject(&pen);
        BandBox box{sc.X(band.nFirst) + o1, sc.X(band.nLast + 1) + o2, top, sc.bottom};
        DrawBandHatch(dc, band, box, PrintLen(spacingScale, band.nSpacing), clipRight);
        dc->SelectObject(previous);
    }
}

// Label i, of value v; unit mode 4 has fixed labels from -150 up.
CString YLabel(const CADSLGraphic& g, long long i, long long v) {
    if (g.m_nUnitMode == 4) return FormatAxisValue(-150 + 25 * i, 1);
    return FormatAxisValue(v, 1);
}

} // namespace

void CADSLGraphic::OnPaint() {
    CPaintDC paint(this);
    CDC* dc = &paint;
    CFont font7, font6;
    MakeGraphFont(font7, 70, dc);
    MakeGraphFont(font6, 60, dc);
    const ValueLabels values = FifthsValueLabels(m_nYMax - m_nYMin);
    {
        // A value label wider than the room laid out moves the axis right
        // and narrows the tones.
        CFont* before = dc->SelectObject(&font7);
        int widest = 0;
        for (long long i = 0; i <= values.count; ++i)
            widest = std::max(widest, (int)dc->GetTextExtent(YLabel(*this, i, values.At(i))).cx);
        PlaceAxis(widest + 5);
        dc->SelectObject(before);
    }
    const int L = m_nPlotLeft, R = m_nRight, B = m_nPlotBottom, T = m_nPlotTop;
    const UINT n = m_nTones;
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    CBrush background(face), redBrush(graph_palette::kRed), zoomBrush(graph_palette::kZoomShade);
    CPen black, green1, blue1;
    MakeSolidPen(black, graph_palette::kBlack, 1);
    MakeSolidPen(green1, graph_palette::kGreen, 1);
    MakeSolidPen(blue1, graph_palette::kBlue, 1);
    SeriesPens pens[2]; // curves, bars
    m_nBarWidth = SeriesPenWidth(m_fXStep, true, 1.0);
    MakeTonePens(pens[0], SeriesPenWidth(m_fXStep, false, 1.0), 2, false, black);
    MakeTonePens(pens[1], m_nBarWidth, 2, false, black);
    DcObjectsRestorer restore(dc);

    ToneScale sc{L, B, m_fXStep, m_dYScale, FirstPointPosition(m_nToneNumbering)};
    dc->SelectObject(&font7);
    dc->SetBkColor(face);
    dc->SelectObject(&background);
    FillBox(dc, L - 10, T, R, B + 28, background);
    // The window's points stand at positions first + 1 .. last + 1: the
    // shade reaches half a step beyond them on either side.
    // The grid ends with the last tone's bar; "kHz/" and "Tone" stand right
    // of it, outside the plot, and so does the shade.
    const int gridEnd = PlotClipRight(sc.Point((long long)n - 1), m_nBarWidth, 0);
    if (m_bZoomMark)
        FillBox(dc, std::max(L, sc.X(m_nZoomFirst + sc.origin - 0.5)), T,
                std::min(sc.X(m_nZoomLast + sc.origin + 0.5), gridEnd), B, zoomBrush);

    DrawBands(dc, *this, sc, 1, 0, T, 1.0, R);
    if (AdslGraphShowsBands(*this))
        for (int j = 0; j < 4; ++j)
            DrawAdslBandKey(dc, j, m_rcLegend[j].left, m_rcLegend[j].top, m_rcLegend[j].bottom, 1.0, face);

    dc->SelectObject(&black);
    ScreenLabels labels(dc, this);
    labels.ClearIn(R - 150, T - 14, R - 50, m_strCaption, T - 1);
    DrawLine(dc, L - 1, B + 4, L - 1, T);
    for (long long i = 0; i <= values.count; ++i) {
        const int y = sc.Y(values.At(i));
        DrawLine(dc, L - 4, y, gridEnd, y);
        labels.In(L - 25, y - 6, L - 5, y + 6, YLabel(*this, i, values.At(i)));
    }
    dc->SelectObject(&font6);
    labels.ClearAt(L - 33, B - TruncCoord(m_nYMax * 0.96 * m_dYScale), m_strUnit, T - 1);
    dc->SelectObject(&font7);

    DrawToneAxis(dc, 0, n - 1, m_fKHzPerTone,
                 ToneAxisStyle{L, B, m_fXStep, 1, 4, 5, 15, &labels, m_nToneNumbering});
    // Five pixels right of the last tone's position.
    const int xEnd = std::max(sc.Point((long long)n - 1) + 5, gridEnd + 3);
    labels.At(xEnd, B - 19, _T("kHz/"));
    labels.At(xEnd, B - 9, _T("Tone"));

    dc->SelectObject(&pens[0].green);
    PlotClip clip(dc, PlotClipLeft(L, sc.Point(0), m_nBarWidth), T - 1,
                  PlotClipRight(sc.Point((long long)n - 1), m_nBarWidth, 1), B + 2);
    DrawToneSeries(dc, *this, pens,
                   SeriesFrame{sc,
                               T,
                               false,
                               1,
                               {SeriesPenWidth(m_fXStep, false, 1.0), m_nBarWidth},
                               BarsFillTheStep(m_fXStep, m_nBarWidth, 1)});
}

int CADSLGraphic::Print(CDC* pDC, const RECT* rect, double scale, BOOL measureOnly) {
    if (!rect) return 0;
    if (measureOnly || !pDC || !pDC->GetSafeHdc()) return TruncCoord(rect->bottom / scale);
    CDC* dc = pDC;
    const double S = scale;
    auto t = [S](double k) { return PrintLen(S, k); };

    const int cy = MeasureWgHeight(dc);
    const int hh = TruncCoord(cy / S + 0.5);
    const int H = rect->top + hh / 2;
    // The value labels stand whole left of the axis, each centred on its
    // line, and the unit above the top label, a third of a label's height
    // apart from it: the plot starts right and low enough for them.
    int labelsWidth = 0, unitHeight = 0, labelHeight = 0;
    {
        CFont labelFont;
        MakeGraphFont(labelFont, 70, dc);
        CFont* before = dc->SelectObject(&labelFont);
        const ValueLabels values = FifthsValueLabels(m_nYMax - m_nYMin);
        for (long long i = 0; i <= values.count; ++i) {
            const CSize size = dc->GetTextExtent(YLabel(*this, i, values.At(i)));
            labelsWidth = std::max(labelsWidth, (int)size.cx);
            labelHeight = std::max(labelHeight, (int)size.cy);
        }
        const CString unit = GraphUnitModeText(m_nUnitMode);
        if (!unit.IsEmpty()) unitHeight = dc->GetTextExtent(unit).cy;
        dc->SelectObject(before);
    }
    const int labelGap = std::max(t(1), labelHeight / 3);
    const int L = rect->left + std::max(100, labelsWidth + t(4) + t(2)), R = rect->right - 200,
              B = rect->bottom - 200,
              T = std::max(H + 50, unitHeight ? static_cast<int>(rect->top) + unitHeight + labelGap +
                                                    labelHeight / 2 + t(1)
                                              : 0);
    const UINT n = m_nTones;
    const float sx = SafeRatioF((float)(R - L), (float)n);
    const double ys = SafeRatio((double)(B - T), (double)(m_nYMax - m_nYMin));
    // The tones take the plot's whole width, a fraction of a unit each too.
    const float xs = sx;

    CFont font7;
    MakeGraphFont(font7, 70, dc);
    CPen black2, black1, green1, blue1;
    MakeSolidPen(black2, graph_palette::kBlack, 2);
    MakeSolidPen(black1, graph_palette::kBlack, 1);
    MakeSolidPen(green1, graph_palette::kGreen, 1);
    MakeSolidPen(blue1, graph_palette::kBlue, 1);
    const int column = PrintColumnWidth(sx, S);
    // Bars as wide as the step overlap each neighbour by a unit or more on
    // paper (the step rounded up, and a unit): no hairline between two is
    // left blank, whichever way the step's fractions fall or the page is
    // rendered.
    const int barPen = SeriesPenWidth(sx, true, S);
    const int barWidth =
        std::max(column, BarsFillTheStep(sx, barPen, column) ? StepPenWidth(std::ceil(sx)) + 1 : barPen);
    SeriesPens pens[2]; // curves, bars
    MakeTonePens(pens[0], std::max(column, SeriesPenWidth(sx, false, S)), 5, true, black1);
    MakeTonePens(pens[1], barWidth, 5, true, black1);
    CBrush redBrush(graph_palette::kRed), greenBrush(graph_palette::kGreen), blueBrush(graph_palette::kBlue);
    DcObjectsRestorer restore(dc);

    ToneScale sc{L, B, xs, ys, FirstPointPosition(m_nToneNumbering)};
    // The plot reaches past its right end where the last bar, centred
    // there, needs it to stand whole.
    const int widest = barWidth;
    const int plotR = std::max(R, PlotClipRight(sc.Point((long long)n - 1), widest, 0));
    dc->SelectObject(&font7);
    DrawBands(dc, *this, sc, 5, 4, T, S, rect->right);
    if (AdslGraphShowsBands(*this)) {
        const int top0 = m_rcLegend[0].top;
        for (int j = 0; j < 4; ++j) {
            const int y = TruncCoord(top0 * S) + H + 125 * j;
            DrawAdslBandKey(dc, j, TruncCoord((m_rcLegend[j].left + 35.0) * S), y, y + 96, S,
                            graph_palette::kWhite);
        }
    }
    if (m_nUnitMode == 2 || m_nUnitMode == 3) {
        const int xl = L + t(10), yl = B + t(33);
        // The swatches keep their size: thin pens, whatever the series' width.
        dc->SelectObject(&green1);
        dc->SelectObject(&greenBrush);
        dc->Rectangle(xl, yl, xl + t(5), yl + t(5));
        DrawTextAt(dc, xl + t(10), yl - t(2), GraphLoadString(IDS_GRAPH_UPSTREAM));
        dc->SelectObject(&blue1);
        dc->SelectObject(&blueBrush);
        dc->Rectangle(xl, yl + t(10), xl + t(5), yl + t(15));
        DrawTextAt(dc, xl + t(10), yl + t(8), GraphLoadString(IDS_GRAPH_DOWNSTREAM));
    }

    dc->SelectObject(&black2);
    ScreenLabels labels(dc, *rect);
    DrawTextIn(dc, R - 550, T - 75, R, T, m_strCaption);
    DrawLine(dc, L - 5, B + 25, L - 5, sc.Y(m_nYMax - m_nYMin));
    dc->SelectObject(&black1);
    const ValueLabels values = FifthsValueLabels(m_nYMax - m_nYMin);
    // Where the plot is too low for the labels apart from each other, they
    // take a font small enough for it; a single label (a span of 0) has
    // none to keep apart from.
    const int lineStep = TruncCoord((double)values.step * ys);
    CFont smallFont;
    int labelsHeight = labelHeight;
    if (values.count >= 1 && labelHeight > 0 && labelHeight + labelGap > lineStep) {
        const double k = std::max(0.0, (double)lineStep) / (labelHeight + labelGap);
        MakeGraphFont(smallFont, std::max(10, TruncCoord(70 * k)), dc);
        dc->SelectObject(&smallFont);
        labelsHeight = dc->GetTextExtent(_T("0")).cy;
    }
    for (long long i = 0; i <= values.count; ++i) {
        const int y = sc.Y(values.At(i));
        DrawLine(dc, L - 25, y, plotR, y);
        labels.In(L - t(20), y - labelsHeight / 2, L - t(4), y + labelsHeight / 2,
                  YLabel(*this, i, values.At(i)));
    }
    dc->SelectObject(&font7);
    {
        const CString unit = GraphUnitModeText(m_nUnitMode);
        const UINT align = dc->SetTextAlign(TA_RIGHT);
        labels.At(L - t(4),
                  sc.Y(values.At(values.count)) - labelsHeight / 2 - labelGap -
                      (int)dc->GetTextExtent(unit).cy,
                  unit);
        dc->SetTextAlign(align);
    }

    dc->SelectObject(&black2);
    DrawToneAxis(dc, 0, n - 1, m_fKHzPerTone,
                 ToneAxisStyle{L, B, xs, 5, 25, t(4), t(12), &labels, m_nToneNumbering});
    DrawTextAt(dc, plotR + t(3), B - t(18), _T("kHz/"));
    DrawTextAt(dc, plotR + t(3), B - t(9), _T("Ton"));

    PlotClip clip(dc, PlotClipLeft(L, sc.Point(0), widest), T - t(1), plotR + t(1), B + t(1));
    DrawToneSeries(
        dc, *this, pens,
        SeriesFrame{sc, T, true, column, {std::max(column, SeriesPenWidth(sx, false, S)), widest}});
    return rect->bottom;
}

void DrawAdslBandKey(CDC* dc, int key, int x, int top, int bottom, double k, COLORREF ground) {
    if (!dc || !dc->GetSafeHdc()) return;
    auto o = [k](int v) { return PrintLen(k, v); };
    const int h = bottom - top;
    CPen green1, blue1, red;
    MakeSolidPen(green1, graph_palette::kGreen, 1);
    MakeSolidPen(blue1, graph_palette::kBlue, 1);
    MakeSolidPen(red, graph_palette::kRed, std::max(1, o(1)));
    CBrush background(ground), redBrush(graph_palette::kRed);
    DcObjectsRestorer restore(dc);
    if (key == 1 || key == 2) {
        dc->SelectObject(key == 1 ? &green1 : &blue1);
        dc->SelectObject(&background);
        dc->Rectangle(x - o(20), top, x - o(20) + h, bottom);
    }
    if (key == 3) {
        dc->SelectObject(&red);
        dc->SelectObject(&redBrush);
        dc->Rectangle(x - o(18), top + o(2), x - o(22) + h, bottom - o(2));
    } else {
        DrawLegendSymbol(dc, key, x, top, k, green1, blue1);
    }
}

bool AdslGraphShowsBands(const CADSLGraphic& graph) {
    return std::any_of(std::begin(graph.m_aBands), std::end(graph.m_aBands),
                       [](const tagGraphBand& b) { return b.nFirst != b.nLast; });
}
