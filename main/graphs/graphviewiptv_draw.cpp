// The IPTV graph's bars on screen: every value above the series' minimum in
// the series' colour, red above the limit, and the limit as a blue line.
#include "graphviewiptv.h"

#include "graphtools.h"

void CGraphCtrlIpTv::DrawSeries(CDC* pDC, const CRect&) {
    BuildScreenBars(GraphBarStyle::kLimit);
    size_t at = 0;
    for (POSITION pos = m_pSeriesList->GetHeadPosition(); pos; ++at) {
        const CGraphSeries& s = *m_pSeriesList->GetNext(pos);
        DrawScreenBars(pDC, at, s);
        DrawLimitLine(pDC, s);
    }
}

void CGraphCtrlIpTv::DrawLimitLine(CDC* pDC, const CGraphSeries& s) {
    using namespace graphtools;
    // A limit of 0 is none.
    if (s.m_nThreshold == 0) return;
    const int ph = s.m_nPlotHeight;
    const int64_t range = (int64_t)s.m_nMax - s.m_nMin;
    int e = Coord(((double)s.m_nThreshold - (double)s.m_nMin) * (double)(ph - ph / 20) /
                  (range == 0 ? 1.0 : (double)range));
    if (e < 4) e = 4;
    if (e > ph) return;
    ScopedPen pen(pDC, kBlue, 1);
    Line(pDC, s.m_nLeft, s.m_nBottom - e, s.m_nLeft + m_nPlotWidth, s.m_nBottom - e);
}
