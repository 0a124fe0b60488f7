// Drawing of the point-line graph on screen and in print.
#include "pointlinegraph.h"

#include "graph_dc.h"
#include "graph_labels.h"
#include "graph_palette.h"
#include "graph_scaling.h"

#include <algorithm>

namespace {

CString XTickLabel(UINT value, UINT divisor) {
    CString text;
    if (divisor > 1)
        text.Format(_T("%.1f"), (double)((float)value / (float)divisor));
    else
        text.Format(_T("%d"), (int)value);
    return text;
}

// Points joined in the order added, each with a full circle whose arc leaves
// the pen at its right edge, where the next segment starts.
void DrawPoints(CDC* dc, const GraphSeries& points, int left, float w, int base, double k, int radius) {
    for (INT_PTR i = 0; i < points.GetSize(); ++i) {
        const int x = left + TruncCoord((double)((float)points[i].nAttribute * w));
        const int y = base - TruncCoord(points[i].nValue * k);
        if (i == 0)
            dc->MoveTo(x, y);
        else
            dc->LineTo(x, y);
        dc->AngleArc(x, y, radius, 0.0f, 360.0f);
    }
}

} // namespace

void CPointLineGraph::OnPaint() {
    CPaintDC paint(this);
    CDC* dc = &paint;
    CFont font7, font6;
    MakeGraphFont(font7, 70, dc);
    MakeGraphFont(font6, 60, dc);
    CBrush background(::GetSysColor(COLOR_BTNFACE));
    CPen black, blue;
    MakeSolidPen(black, graph_palette::kBlack, 1);
    MakeSolidPen(blue, graph_palette::kBlue, 1);
    DcObjectsRestorer restore(dc);

    BeginScreenText(dc, font7, background);
    dc->SelectObject(&black);
    const ValueLabels values = FifthsValueLabels(m_nYMax - m_nYMin);
    // A value label wider than the room laid out moves the axis right and
    // narrows the steps.
    const int L = AxisLeftForValueLabels(dc, m_nPlotLeft, values.first, values.step, values.count);
    const int R = m_nRight, H = m_nPlotHeight, P = m_nPlotTop;
    const float w =
        L == m_nPlotLeft ? m_fXStep : SafeRatioF((float)std::max(0, R - L - 50), (float)m_nXCount);
    const double k = m_dYScale;
    const int plotRight = L + TruncCoord((double)((float)m_nXCount * w));
    ScreenLabels labels(dc, this);
    labels.ClearIn(R - 150, P - 14, R - 50, m_strTitle, P - 1);
    DrawLine(dc, L - 1, H + 4, L - 1, P);
    for (long long j = 0; j <= values.count; ++j) {
        const long long v = values.At(j);
        const int y = H - TruncCoord((double)v * k);
        DrawLine(dc, L - 4, y, plotRight, y);
        labels.In(L - 25, y - 6, L - 5, y + 6, FormatAxisValue(v, 1));
    }
    dc->SelectObject(&font6);
    labels.ClearAt(L - 27, H - TruncCoord(m_nYMax * 0.96 * k), m_strYUnit, P - 1);
    dc->SelectObject(&font7);
    const int dx = std::max(0, R - L - 50) / 5;
    const UINT dv = m_nXCount / 5;
    for (int j = 0; j <= 5; ++j) {
        const int x = L + j * dx;
        DrawLine(dc, x, H + 1, x, H + 4);
        labels.AddAxis(0, j, x - 5, H + 5, XTickLabel(j * dv, m_nXDivisor));
    }
    labels.DrawAxis();
    labels.At(plotRight - 13, H - 14, m_strXUnit);
    dc->SelectObject(&blue);
    DrawPoints(dc, m_aPoints, L, w, H, k, 2);
}

int CPointLineGraph::Print(CDC* pDC, const RECT* area, double scale, BOOL measureOnly) {
    if (!area) return 0;
    if (measureOnly || !pDC || !pDC->GetSafeHdc()) return MeasuredBottom(area->bottom, scale);
    CDC* dc = pDC;
    const double s = scale;
    auto t = [s](double d) { return PrintLen(s, d); };
    const int T0 = PrintTextTop(dc, area->top, s);
    CFont font7;
    MakeGraphFont(font7, 70, dc);
    CPen black, blue;
    MakeSolidPen(black, graph_palette::kBlack, 1);
    MakeSolidPen(blue, graph_palette::kBlue, 4);
    DcObjectsRestorer restore(dc);

    dc->SelectObject(&font7);
    const int L = area->left + t(20), R = area->right - t(40), B = area->bottom - t(40), T = T0 + t(10);
    const UINT span = m_nYMax - m_nYMin;
    const float w = SafeRatioF((float)std::max(0, R - L), (float)m_nXCount);
    const double k = SafeRatio((double)(B - T), (double)span);
    dc->SelectObject(&black);
    DrawTextIn(dc, R - t(150), T - t(12), R, T, m_strTitle);
    const int axisX = TruncCoord(L - s);
    DrawLine(dc, axisX, B + t(4), axisX, B - TruncCoord((double)span * k));
    const ValueLabels values = FifthsValueLabels(span);
    for (long long j = 0; j <= values.count; ++j) {
        const long long v = values.At(j);
        const int y = B - TruncCoord((double)v * k);
        DrawLine(dc, L - t(5), y, R, y);
        DrawTextIn(dc, L - t(20), y - t(4), L - t(4), y + t(4), FormatAxisValue(v, 1));
    }
    DrawTextAt(dc, L - t(24), TruncCoord(B - 0.94 * (B - T)), m_strYUnit);
    const int dx = std::max(0, R - t(5) - L) / 5;
    const UINT dv = m_nXCount / 5;
    for (int j = 0; j <= 5; ++j) {
        const int x = L + j * dx;
        DrawLine(dc, x, B, x, B + t(3));
        DrawTextAt(dc, x - t(5), B + t(4), XTickLabel(j * dv, m_nXDivisor));
    }
    // The x unit on a row of its own below the labels, ending at the plot's
    // right: the last label stands at the right end of the axis.
    DrawTextIn(dc, L, B + t(14), R, B + t(24), m_strXUnit, DT_RIGHT | DT_NOCLIP);
    dc->SelectObject(&blue);
    // A point's circle is never larger than the area it is printed into,
    // whatever the scale.
    const long long areaSide =
        std::min((long long)area->right - area->left, (long long)area->bottom - area->top);
    const int radius = (int)std::clamp((long long)t(2), 0LL, std::max(0LL, areaSide));
    DrawPoints(dc, m_aPoints, L, w, B, k, radius);
    return area->bottom;
}
