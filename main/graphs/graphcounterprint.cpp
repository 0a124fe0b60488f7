// The printed bars and state rows of the counter graphs.
#include "graphalarmmarks.h"
#include "graphcounteraxes.h"
#include "graphviewiptv.h"

#include <algorithm>
#include <cmath>
#include <optional>

// Supplies the printed geometry and value range of a series' bars, and prints the state rows below
// the value graphs. PrintSignals draws each row's axes and time labels first and then passes the
// row's position and its units per second to DrawStateMarks. The IPTV control replaces the marks
// for the page only and leaves the screen to its base class.
GraphBarLayout CCounterGraphCtrl::PrintBarLayout(const CGraphSeries& s) const {
    GraphBarLayout l;
    l.style = GraphBarStyle::kCounter;
    l.left = s.m_nPrintLeft;
    l.base = s.m_nPrintBottom;
    l.plotHeight = s.m_nPrintPlotHeight;
    l.plotWidth = s.m_nPrintPlotWidth;
    l.pixelsPerSecond = UnitsPerSecond(s.m_nPrintPlotWidth);
    l.minimum = s.m_nMin;
    l.maximum = s.m_nMax;
    return l;
}

void CCounterGraphCtrl::PrintSeries(CDC* pDC) {
    // Bars in the series' own colour, without a threshold line.
    PrintBars(pDC, false);
}

void CCounterGraphCtrl::PrintSignals(CDC* pDC) {
    using namespace graphtools;
    pDC->SetTextColor(kBlack);
    int k = 0;
    // The walk ends at the list's end or after m_nSignalCount rows, whichever comes first.
    for (POSITION pos = m_pSignalList->GetHeadPosition(); pos && k < m_nSignalCount; ++k) {
        const CGraphSignal& g = *m_pSignalList->GetNext(pos);
        const int base = g.m_nPrintBottom, left = g.m_nPrintLeft, ph = g.m_nPrintPlotHeight,
                  pw = g.m_nPrintPlotWidth;
        const CGraphPointList& pts = g.Points();
        {
            // The pen stays empty for width 0, which leaves the page's current pen in use;
            // otherwise it lasts to the end of this block, before the marks are drawn.
            std::optional<ScopedPen> pen;
            if (m_style.printRowPenWidth > 0) pen.emplace(pDC, kBlack, m_style.printRowPenWidth);
            Line(pDC, left, base, left, base + ph);
            Line(pDC, left, base, left + pw, base);
            ScopedFont font(pDC, u"Arial", 12 * m_nTimeFontSize, FW_NORMAL);
            const int cw = font.AveCharWidth();
            const auto [n, q] = MakeTimeTicks(m_nTimeSpan, pw, cw, m_style.printRowIntervals);
            for (int j = 0; j <= n; ++j) {
                const int x = left + j * (pw / n);
                Line(pDC, x, base, x, base - 50);
                if (pts.GetCount() == 0) continue;
                const CString label =
                    FormatTimeLabel(pts[0].GetTime() + (__time64_t)(j * q), m_nTimeSpan, false);
                pDC->TextOut(x - label.GetLength() * cw / 2, base - 80, label);
                m_nLastTickX = x;
            }
        }
        DrawStateMarks(pDC, g, left, UnitsPerSecond(pw), base, base + ph, true);
    }
}

void CGraphCtrlIpTv::DrawStateMarks(CDC* pDC, const CGraphSignal& g, int left, double p, int y0, int y1,
                                    bool print) {
    using namespace graphtools;
    if (!print) {
        CCounterGraphCtrl::DrawStateMarks(pDC, g, left, p, y0, y1, print);
        return;
    }
    const CGraphPointList& pts = g.Points();
    // Taking the smaller of the two counts keeps the index inside the point list.
    const int count = std::min(g.m_nPoints, pts.GetCount());
    if (count <= 0) return;
    const int right = left + g.m_nPrintPlotWidth;
    const double width = std::max(1.0, p);
    BarObjects objects(pDC, g.m_crColor);
    // Being declared after objects, run is destroyed first, so the object its callback refers to
    // outlives it.
    SolidBlockRun run(pDC, y0, y1, [&objects](int key) { objects.Select((BarObjects::Kind)key); });
    for (int e = 0; e < count; ++e) {
        const int64_t state = pts[e].GetValue();
        if (state == 0) continue;
        const int x = left + Coord((double)pts[e].GetX() * p);
        // A bar ends at x and reaches to the left, so one at x == left would lie wholly outside
        // the plot.
        if (!(left < x && x <= right)) continue;
        // With left 1000 and p 0.25, a point at second 200 ends at 1050 and is widened to one
        // unit, 1049 to 1050. State 2 is red, every other nonzero state takes the row's colour.
        run.Add(state == 2 ? BarObjects::Red : BarObjects::Own, Coord((double)x - width), x);
    }
}
