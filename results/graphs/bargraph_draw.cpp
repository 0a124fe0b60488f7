// Drawing of the bar graph on screen and in print.
#include "bargraph.h"

#include "graph_dc.h"
#include "graph_labels.h"
#include "graph_palette.h"
#include "graph_scaling.h"

#include <algorithm>

namespace {

struct BarObjects {
    CBrush blue{graph_palette::kBlue}, green{graph_palette::kGreen}, red{graph_palette::kRed},
        grey{graph_palette::kGrey};
    CPen black, bluePen, redPen, greenPen, greyPen, orange;
    BarObjects(int orangeWidth) {
        MakeSolidPen(black, graph_palette::kBlack, 1);
        MakeSolidPen(bluePen, graph_palette::kBlue, 1);
        MakeSolidPen(redPen, graph_palette::kRed, 1);
        MakeSolidPen(greenPen, graph_palette::kGreen, 1);
        MakeSolidPen(greyPen, graph_palette::kGrey, 1);
        MakeSolidPen(orange, graph_palette::kOrange, orangeWidth);
    }
    // Colour codes without a colour of their own draw grey.
    void SelectColour(CDC* dc, BYTE code) {
        switch (code) {
        case 0:
            dc->SelectObject(&bluePen);
            dc->SelectObject(&blue);
            break;
        case 1:
            dc->SelectObject(&greenPen);
            dc->SelectObject(&green);
            break;
        case 2:
            dc->SelectObject(&redPen);
            dc->SelectObject(&red);
            break;
        default:
            dc->SelectObject(&greyPen);
            dc->SelectObject(&grey);
            break;
        }
    }
};

// The value labels of the range: its whole units (none for a range below
// one, an inverted or an undefined one) in fifths.
ValueLabels BarValueLabels(float yMin, float yMax) {
    const double span = (double)yMax - (double)yMin;
    return FifthsValueLabels(span >= 1.0 ? (long long)std::min(span, 9007199254740992.0) : 0);
}

// Slot i spans L + trunc(i w) to L + trunc((i + 1) w).
int SlotX(int left, float w, double i) {
    return left + TruncCoord((double)((float)i * w));
}

void DrawSecondMark(CDC* dc, BarObjects& o, int left, float w, INT_PTR i, int ys) {
    CPen* before = dc->SelectObject(&o.orange);
    DrawLine(dc, SlotX(left, w, (double)i), ys, SlotX(left, w, (double)i + 1), ys);
    dc->SelectObject(before);
}

void DrawBar(CDC* dc, BarObjects& o, const tagGraphBar& bar, int left, float w, INT_PTR i, int base,
             double k) {
    o.SelectColour(dc, bar.colour);
    const int quarter = TruncCoord(w / 4.0f);
    dc->Rectangle(SlotX(left, w, (double)i) + quarter, base, SlotX(left, w, (double)i + 1) - quarter,
                  base - TruncCoord(bar.value * k));
}

void DrawBarLabel(CDC* dc, BarObjects& o, const tagGraphBar& bar, int left, float w, INT_PTR i, int base,
                  int labelDx, int labelDy, int tickFrom, int tickTo) {
    dc->SelectObject(&o.black);
    const int c = SlotX(left, w, (double)i) + TruncCoord(w / 2.0f);
    CString label;
    label.Format(_T("%d"), (int)bar.label);
    DrawTextAt(dc, c - labelDx, base + labelDy, label);
    DrawLine(dc, c, base + tickFrom, c, base + tickTo);
}

} // namespace

void CBarGraph::OnPaint() {
    CPaintDC paint(this);
    CDC* dc = &paint;
    CFont font7;
    MakeGraphFont(font7, 70, dc);
    CBrush background(::GetSysColor(COLOR_BTNFACE));
    BarObjects o(2);
    DcObjectsRestorer restore(dc);

    BeginScreenText(dc, font7, background);
    dc->SelectObject(&o.black);
    const ValueLabels values = BarValueLabels(m_fYMin, m_fYMax);
    // A value label wider than the room laid out moves the axis right and
    // narrows the slots.
    const int L = AxisLeftForValueLabels(dc, m_nPlotLeft, values.first, values.step, values.count);
    const int R = m_nRight, H = m_nPlotHeight, P = m_nPlotTop;
    const float w = L == m_nPlotLeft ? m_fSlotWidth
                                     : SafeRatioF((float)std::max(0, R - L - 50), (float)m_nCount);
    const double k = m_dYScale;
    const int plotRight = SlotX(L, w, (double)m_nCount);
    ScreenLabels labels(dc, this);
    labels.ClearIn(R - 150, P - 14, R - 50, m_strTitle, P - 1);
    DrawLine(dc, L - 1, H + 4, L - 1, P);
    for (long long i = 0; i <= values.count; ++i) {
        const long long v = values.At(i);
        const int y = H - TruncCoord((double)v * k);
        DrawLine(dc, L - 4, y, plotRight, y);
        labels.In(L - 25, y - 6, L - 5, y + 6, FormatAxisValue(v, 1));
    }
    labels.ClearIn(L - 35, H - TruncCoord(m_fYMax * 0.96 * k), L - 8, m_strYUnit, P - 1, DT_CENTER);
    DrawTextAt(dc, plotRight, H + 5, m_strXUnit);

    dc->SelectObject(&o.blue);
    dc->SelectObject(&o.bluePen);
    for (INT_PTR i = 0; i < m_aBars.GetSize(); ++i) {
        const tagGraphBar& bar = m_aBars[i];
        if (m_bSecondValue && bar.markSecond != 0)
            DrawSecondMark(dc, o, L, w, i, H - TruncCoord(k * bar.secondValue));
        if (bar.value != 0.0) DrawBar(dc, o, bar, L, w, i, H, k);
        DrawBarLabel(dc, o, bar, L, w, i, H, 7, 5, 1, 4);
    }
}

int CBarGraph::Print(CDC* pDC, const RECT* area, double scale, BOOL measureOnly) {
    if (!area) return 0;
    if (measureOnly || !pDC || !pDC->GetSafeHdc()) return MeasuredBottom(area->bottom, scale);
    CDC* dc = pDC;
    const double s = scale;
    auto t = [s](double d) { return PrintLen(s, d); };
    const int T0 = PrintTextTop(dc, area->top, s);
    CFont font7;
    MakeGraphFont(font7, 70, dc);
    BarObjects o(t(1));
    DcObjectsRestorer restore(dc);

    dc->SelectObject(&font7);
    const float span = m_fYMax - m_fYMin;
    // The plot starts right of the widest value label, so that every label
    // stands whole between the box's edge and the axis.
    const ValueLabels values = BarValueLabels(m_fYMin, m_fYMax);
    int widestLabel = 0;
    for (long long i = 0; i <= values.count; ++i)
        widestLabel = std::max(widestLabel, (int)dc->GetTextExtent(FormatAxisValue(values.At(i), 1)).cx);
    const int L = area->left + std::max(t(20), widestLabel + t(5)), R = area->right - t(40),
              B = area->bottom - t(40), T = T0 + t(10);
    const float w = SafeRatioF((float)std::max(0, R - L), (float)m_nCount);
    const double k = SafeRatio((double)(B - T), (double)span);
    dc->SelectObject(&o.black);
    DrawTextIn(dc, R - t(150), T - t(12), R, T, m_strTitle);
    const int axisX = TruncCoord(L - s);
    DrawLine(dc, axisX, B + t(4), axisX, B - TruncCoord((double)span * k));
    // The value labels grow to the left where the box is narrower than
    // their text, so that no digit is cut.
    ScreenLabels labels(dc, *area);
    for (long long i = 0; i <= values.count; ++i) {
        const long long v = values.At(i);
        const int y = B - TruncCoord((double)v * k);
        DrawLine(dc, L - t(5), y, R, y);
        labels.In(L - t(20), y - t(4), L - t(4), y + t(4), FormatAxisValue(v, 1));
    }
    // The y unit over the plot's top line, clear of the value labels beside
    // the axis (between them it would need more room than a fifth of a low
    // plot has).
    DrawTextAt(dc, L + t(2), T - t(1) - dc->GetTextExtent(m_strYUnit).cy, m_strYUnit);
    DrawTextAt(dc, R - t(15), B + t(6), m_strXUnit);

    dc->SelectObject(&o.blue);
    dc->SelectObject(&o.bluePen);
    for (INT_PTR i = 0; i < m_aBars.GetSize(); ++i) {
        const tagGraphBar& bar = m_aBars[i];
        if (bar.value != 0.0) {
            if (m_bSecondValue) DrawSecondMark(dc, o, L, w, i, B - TruncCoord(bar.secondValue * k));
            DrawBar(dc, o, bar, L, w, i, B, k);
        }
        DrawBarLabel(dc, o, bar, L, w, i, B, t(7), t(4), 0, t(3));
    }
    return area->bottom;
}
