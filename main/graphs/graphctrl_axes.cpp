// Axes, titles and labels of the screen picture.
#include "graphctrl.h"

#include "graphtools.h"

namespace {} // namespace

// Draws, for each series in list order, the two axes, the vertical title, the value ticks with
// their labels and grid lines, and the time ticks. It measures nothing of the window itself: the
// positions come from the series and m_nPlotWidth, so LayoutScreen must have run for the current
// size. GetNext has already moved pos on, so a null pos marks the last series, which alone may
// carry time labels.
void CGraphCtrl::DrawAxes(CDC* pDC) {
    using namespace graphtools;
    pDC->SetTextColor(kBlack);
    for (POSITION pos = m_pSeriesList->GetHeadPosition(); pos;) {
        CGraphSeries& s = *m_pSeriesList->GetNext(pos);
        const bool last = pos == nullptr;
        DrawSeriesAxes(pDC, s, last);
    }
}

void CGraphCtrl::DrawSeriesAxes(CDC* pDC, CGraphSeries& s, bool last) {
    using namespace graphtools;
    ScopedPen pen(pDC, kBlack, 1);
    const int left = s.m_nLeft, base = s.m_nBottom, ph = s.m_nPlotHeight;
    const bool twoSided = s.m_nBarKind == 2;
    Line(pDC, left, twoSided ? base + ph : base, left, base - ph);
    Line(pDC, left, base, left + m_nPlotWidth, base);

    const bool wide = s.m_nAreaWidth > s.m_nAreaHeight;
    const int titleHeight =
        FitTitleHeight((wide ? s.m_strYTitle : m_strXAxisTitle).GetLength(), 14, twoSided ? 2 * ph : ph);
    ScopedFont titleFont(pDC, u"Arial", titleHeight, FW_BOLD, 900);
    const int cw = titleFont.AveCharWidth();
    // The text is turned by 90 degrees and runs upwards, so it starts half its length below the
    // middle: 10 characters of 8 pixels start 40 pixels below it.
    pDC->TextOut(7, base - ph / 2 + s.m_strYTitle.GetLength() * cw / 2, s.m_strYTitle);

    if (!m_bNoValueTicks) {
        ScopedFont valueFont(pDC, u"Arial", m_nValueFontSize, FW_BOLD);
        // The top tick stays a little below the plot's top: with a height of 200 and 5 ticks the
        // step is 190 / 5 = 38 pixels, or 36 when two-sided. Without ticks only the minimum is
        // labelled, at the base.
        const int ticks = s.m_nTicks;
        const double step =
            ticks <= 0 ? 0.0 : (double)(twoSided ? ph - ph / 10 : ph - ph / 20) / (double)ticks;
        auto tick = [&](int y, int64_t value, int j) {
            Line(pDC, left - 3, y, left + 3, y);
            if (m_bGridLines && j > 0) {
                ScopedPen grey(pDC, kGrey, 1);
                Line(pDC, left, y, left + m_nPlotWidth, y);
            }
            const CString label = FormatValueLabel(value + s.m_nLabelOffset, s.m_nLabelDivisor);
            pDC->TextOut(left - label.GetLength() * (m_nValueFontSize / 2) - 8, y - 6, label);
        };
        for (int j = 0; j <= std::max(ticks, 0); ++j) {
            const int64_t offset = (int64_t)j * s.m_nStep;
            tick(Coord(base - j * step), s.m_nMin + offset, j);
            if (twoSided) tick(Coord(base + j * step), s.m_nMin - offset, j);
        }
    }

    const auto [n, q] = MakeTimeTicks(m_nTimeSpan, m_nPlotWidth, cw);
    // With state rows present, DrawSignals writes the times below the lowest row instead.
    const bool labels = last && m_pSignalList->IsEmpty() && s.GetCount() > 0;
    const __time64_t first = s.GetCount() > 0 ? s.Points()[0].GetTime() : 0;
    ScopedFont timeFont(pDC, u"Arial", m_nTimeFontSize, FW_BOLD, m_nTickLabelAngle * 10);
    for (int j = 0; j <= n; ++j) {
        const int x = left + j * (m_nPlotWidth / n);
        Line(pDC, x, base, x, base + 3);
        if (!labels) continue;
        const __time64_t t = first + (__time64_t)(j * q);
        if (t < 0) return;
        const CString label = FormatTimeLabel(t, m_nTimeSpan, true);
        pDC->TextOut(x - label.GetLength() * timeFont.AveCharWidth() / 2, base + 4, label);
        m_nLastTickX = x;
    }
}
