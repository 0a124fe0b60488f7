// The printed bars and state rows of the counter graphs.
#include "graphalarmmarks.h"
#include "graphcounteraxes.h"
#include "graphviewiptv.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <optional>

using namespace graphtools;

namespace {

// The page's device pixels of every twip a series' bars can reach: x from
// the widest bar's left end before the plot to its right edge, y from the
// base line to the plot's top (or a bar's lowest top when the scale fell
// below zero).
GraphDeviceMap DeviceMapOf(CDC* pDC, const GraphBarLayout& l) {
    const int reach = Coord(std::ceil(std::max(l.pixelsPerSecond, 3.0))) + 1;
    const int64_t range = l.maximum - l.minimum;
    const double scale = (double)(l.plotHeight - 100) / (range == 0 ? 1.0 : (double)range);
    const int yLow = std::min(0, Coord(scale)), yHigh = std::max(l.plotHeight, 0);
    return GraphDeviceMapOver(pDC, l.left - reach, l.left + std::max(l.plotWidth, 0) + 1, l.base + yLow,
                              l.base + yHigh, l.base, l.left);
}

} // namespace

GraphBarLayout CCounterGraphCtrl::PrintedBarLayout(const CGraphSeries& s) const {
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
    if (m_bLiteralBars) {
        // Every bar as its own rectangle, in twips.
        for (POSITION pos = m_pSeriesList->GetHeadPosition(); pos;) {
            const CGraphSeries& s = *m_pSeriesList->GetNext(pos);
            const GraphBarLayout l = PrintedBarLayout(s);
            BarObjects objects(pDC, s.m_crColor);
            const int count = std::min(s.m_nPoints, s.Points().GetCount());
            RECT bar;
            for (int i = 0; i < count; ++i)
                if (CounterBarAt(s.Points(), i, l, &bar))
                    pDC->Rectangle(bar.left, bar.top, bar.right, bar.bottom);
        }
        return;
    }
    // The bars in the printer's pixels: one fill per run of device columns.
    std::deque<GraphDeviceMap> maps;
    std::vector<GraphBarJob> jobs;
    for (POSITION pos = m_pSeriesList->GetHeadPosition(); pos;) {
        const CGraphSeries& s = *m_pSeriesList->GetNext(pos);
        GraphBarJob job;
        job.points = &s.Points();
        job.count = s.m_nPoints;
        job.layout = PrintedBarLayout(s);
        maps.push_back(DeviceMapOf(pDC, job.layout));
        job.layout.device = &maps.back();
        jobs.push_back(std::move(job));
    }
    BuildGraphBarJobs(jobs, false);
    size_t at = 0;
    for (POSITION pos = m_pSeriesList->GetHeadPosition(); pos; ++at) {
        DrawDeviceBars(pDC, *m_pSeriesList->GetNext(pos), jobs[at].steps);
    }
}

void CCounterGraphCtrl::PrintSignals(CDC* pDC) {
    pDC->SetTextColor(kBlack);
    int k = 0;
    for (POSITION pos = m_pSignalList->GetHeadPosition(); pos && k < m_nSignalCount; ++k) {
        const CGraphSignal& g = *m_pSignalList->GetNext(pos);
        const int base = g.m_nPrintBottom, left = g.m_nPrintLeft, ph = g.m_nPrintPlotHeight,
                  pw = g.m_nPrintPlotWidth;
        const CGraphPointList& pts = g.Points();
        {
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
    if (!print) {
        CCounterGraphCtrl::DrawStateMarks(pDC, g, left, p, y0, y1, print);
        return;
    }
    const CGraphPointList& pts = g.Points();
    const int count = std::min(g.m_nPoints, pts.GetCount());
    if (count <= 0) return;
    const int right = left + g.m_nPrintPlotWidth;
    const double width = std::max(1.0, p);
    BarObjects objects(pDC, g.m_crColor);
    SolidBlockRun run(pDC, y0, y1, [&objects](int key) { objects.Select((BarObjects::Kind)key); });
    for (int e = 0; e < count; ++e) {
        const int64_t state = pts[e].GetValue();
        if (state == 0) continue;
        const int x = left + Coord((double)pts[e].GetX() * p);
        if (!(left < x && x <= right)) continue;
        run.Add(state == 2 ? BarObjects::Red : BarObjects::Own, Coord((double)x - width), x);
    }
}
