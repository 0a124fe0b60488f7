// Screen and printed axes of the counter graphs.
#include "graphcounteraxes.h"

#include "graphtools.h"

#include <algorithm>

// Draws the value and time axes of each counter series, on screen and on the page. DrawAxes and
// PrintAxes walk the series list and hand each series to a helper, which draws the axis lines, the
// vertical title, the value ticks and then the time ticks. On screen y grows downward, so the plot
// rises to base - ph; on the page it rises to base + ph. Time labels count from the series' first
// point, and m_style picks the titles, scaling and gaps.
void CCounterGraphCtrl::DrawAxes(CDC* pDC) {
    using namespace graphtools;
    if (!m_style.screenAxes) {
        CGraphCtrl::DrawAxes(pDC);
        return;
    }
    pDC->SetTextColor(kBlack);
    ScopedFont routineFont(pDC, u"Arial", 12, FW_BOLD);
    for (POSITION pos = m_pSeriesList->GetHeadPosition(); pos;) {
        const CGraphSeries& s = *m_pSeriesList->GetNext(pos);
        // GetNext has already moved pos on, so a null pos marks the last series, the one that may
        // carry the time labels.
        DrawCounterAxes(pDC, s, pos == nullptr);
    }
}

void CCounterGraphCtrl::DrawCounterAxes(CDC* pDC, const CGraphSeries& s, bool last) {
    using namespace graphtools;
    const int left = s.m_nLeft, base = s.m_nBottom, ph = s.m_nPlotHeight, pw = m_nPlotWidth;
    {
        ScopedPen pen(pDC, kBlack, m_style.screenPenWidth);
        Line(pDC, left, base, left, base - ph);
        Line(pDC, left, base, left + pw, base);
    }
    const CString title = VerticalTitle(s);
    const bool wide = s.m_nAreaWidth > s.m_nAreaHeight;
    {
        const int height = FitTitleHeight((wide ? title : m_strXAxisTitle).GetLength(), 14, ph);
        ScopedFont font(pDC, u"Arial", height, FW_BOLD, 900);
        // The text is turned by 90 degrees and runs upward, so it starts half its length below the
        // axis' middle: base 300, ph 200 and 10 characters of 6 pixels give y = 300 - 100 + 30 =
        // 230.
        pDC->TextOut(7, base - ph / 2 + title.GetLength() * font.AveCharWidth() / 2, title);
    }
    {
        ScopedPen pen(pDC, kBlack, 1);
        ScopedFont font(pDC, u"Arial", m_nValueFontSize, FW_BOLD);
        const int ticks = std::max(s.m_nTicks, 0);
        // A twentieth of the height stays free above the top tick: ph 200 and 5 ticks give (200 -
        // 10) / 5 = 38 pixels. The step is a double so that rounding does not add up from tick to
        // tick.
        const double step = ticks == 0 ? 0.0 : (double)(ph - ph / 20) / (double)ticks;
        for (int k = 0; k <= ticks; ++k) {
            const int y = Coord(base - k * step);
            Line(pDC, left - 3, y, left + 3, y);
            if (m_bGridLines && k > 0) {
                ScopedPen grey(pDC, kGrey, 1);
                Line(pDC, left, y, left + pw, y);
            }
            // The 64-bit sum keeps a large minimum plus k steps from overflowing an int.
            const int64_t value = (int64_t)s.m_nMin + (int64_t)k * s.m_nStep;
            const CString label = m_style.scaledScreenLabels
                                      ? FormatValueLabel(value + s.m_nLabelOffset, s.m_nLabelDivisor)
                                      : FormatValueLabel(value, 1);
            // The label's width is estimated at half the font size per character: 4 characters at
            // size 12 with a gap of 10 start 34 pixels left of the axis.
            pDC->TextOut(left - label.GetLength() * (m_nValueFontSize / 2) - m_style.screenLabelGap, y - 6,
                         label);
        }
    }
    ScopedPen pen(pDC, kBlack, 1);
    ScopedFont timeFont(pDC, u"Arial", m_nTimeFontSize, FW_BOLD);
    const int cw = timeFont.AveCharWidth();
    const auto [n, q] = MakeTimeTicks(m_nTimeSpan, pw, cw);
    // State rows, when there are any, take the time labels away from the series; an empty series
    // has no start time to count from.
    const bool labels = last && m_nSignalCount == 0 && s.GetCount() > 0;
    const __time64_t first = s.GetCount() > 0 ? s.Points()[0].GetTime() : 0;
    for (int j = 0; j <= n; ++j) {
        // The spacing is cut to whole pixels, so the last tick can stop short of the axis' end: pw
        // 605 and n 10 put it at left + 600.
        const int x = left + j * (pw / n);
        Line(pDC, x, base, x, base + 3);
        const __time64_t t = first + (__time64_t)(j * q);
        if (!labels || t < 0) continue;
        const CString label = FormatTimeLabel(t, m_nTimeSpan, m_style.screenDates);
        pDC->TextOut(x - label.GetLength() * cw / 2, base + 4, label);
        m_nLastTickX = x;
    }
}

void CCounterGraphCtrl::PrintAxes(CDC* pDC) {
    using namespace graphtools;
    pDC->SetTextColor(kBlack);
    for (POSITION pos = m_pSeriesList->GetHeadPosition(); pos;)
        PrintCounterAxes(pDC, *m_pSeriesList->GetNext(pos));
}

void CCounterGraphCtrl::PrintCounterAxes(CDC* pDC, const CGraphSeries& s) {
    using namespace graphtools;
    const int left = s.m_nPrintLeft, base = s.m_nPrintBottom, ph = s.m_nPrintPlotHeight,
              pw = s.m_nPrintPlotWidth;
    // The axis lines take the page's current pen.
    Line(pDC, left, base, left, base + ph);
    Line(pDC, left, base, left + pw, base);

    const CString title = VerticalTitle(s);
    int size = 12;
    if (m_style.fitTitleToArea) {
        const bool tall = s.m_nAreaWidth > s.m_nPrintAreaHeight;
        size = FitTitleHeight((tall ? title : m_strXAxisTitle).GetLength(), 12,
                              tall ? s.m_nPrintAreaHeight : s.m_nPrintAreaWidth);
    } else {
        const bool wide = s.m_nPrintAreaWidth > s.m_nPrintAreaHeight;
        size = FitTitleHeight((wide ? title : m_strXAxisTitle).GetLength(), 12, ph);
    }
    {
        ScopedFont font(pDC, u"Arial", 16 * size, FW_NORMAL, 2700);
        pDC->TextOut(m_rcPrint.left + 10, base + ph / 2 - title.GetLength() * font.AveCharWidth() / 2, title);
    }
    // The time-axis title's font also sets how many time labels fit.
    int cw = 1;
    {
        ScopedFont font(pDC, u"Arial", 16 * size, FW_NORMAL);
        cw = font.AveCharWidth();
        // The font is selected even when no title is printed, because cw is needed for the time
        // ticks below.
        if (m_style.printTimeTitle)
            pDC->TextOut(left + pw / 2 - m_strXAxisTitle.GetLength() * cw / 2, base - font.Height() - 80,
                         m_strXAxisTitle);
    }
    {
        ScopedFont font(pDC, u"Arial", 12 * m_nValueFontSize, FW_NORMAL);
        const int ticks = std::max(s.m_nTicks, 0);
        // The top 100 units stay free, and the step is cut to a whole number: ph 3100 and 7 ticks
        // give 428, with the top tick at base + 2996.
        const int step = ticks == 0 ? 0 : (ph - 100) / ticks;
        for (int k = 0; k <= ticks; ++k) {
            const int y = base + k * step;
            Line(pDC, left - 50, y, left, y);
            if (m_bGridLines && k > 0) {
                ScopedPen grey(pDC, kGrey, 1);
                Line(pDC, left, y, left + pw, y);
            }
            const CString label = FormatValueLabel((int64_t)s.m_nMin + (int64_t)k * s.m_nStep, 1);
            // Width and gap are reckoned as on screen and then scaled by 12: 4 characters at size
            // 12 start (24 + 10) * 12 = 408 units left of the axis.
            pDC->TextOut(left - (label.GetLength() * (m_nValueFontSize / 2) + 10) * 12, y + 120, label);
        }
    }
    const auto [n, q] = MakeTimeTicks(m_nTimeSpan, pw, cw, 12);
    const __time64_t first = s.GetCount() > 0 ? s.Points()[0].GetTime() : 0;
    ScopedFont timeFont(pDC, u"Arial", 12 * m_nTimeFontSize, FW_NORMAL);
    for (int j = 0; j <= n; ++j) {
        const int x = left + j * (pw / n);
        Line(pDC, x, base - 50, x, base);
        // An empty series still gets its ticks, but no labels.
        if (s.GetCount() == 0) continue;
        const CString label = FormatTimeLabel(first + (__time64_t)(j * q), m_nTimeSpan, true);
        pDC->TextOut(x - label.GetLength() * timeFont.AveCharWidth() / 2, base - 80, label);
    }
}
