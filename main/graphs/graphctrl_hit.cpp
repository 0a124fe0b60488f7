// Content changes, the cursor and the way from window points back to times
// and values.
#include "graphctrl.h"

#include "graphtools.h"

#include <algorithm>
#include <climits>
#include <cmath>

// Changes the lists of series and signals, and turns cursor times into pixels and window points
// back into times and values. The lists own their objects: removing one deletes it, so pointers to
// it end there. The conversions use the positions and m_nPlotWidth of the last layout, so they
// answer for the picture last laid out, and they count time from the first point of the series or
// row concerned. GetTimeAt also sets m_tCursor, from which UpdateCursorPos derives the m_nCursorX
// that is drawn.
void CGraphCtrl::RemoveSeries(int nId, int* pMax, int* pMin) {
    for (POSITION pos = m_pSeriesList->GetHeadPosition(); pos;) {
        const POSITION at = pos;
        CGraphSeries* s = m_pSeriesList->GetNext(pos);
        if (s->m_nId != nId) continue;
        if (pMax) *pMax = s->m_nMax;
        if (pMin) *pMin = s->m_nMin;
        m_pSeriesList->RemoveAt(at);
        delete s;
        return;
    }
}

void CGraphCtrl::AddSignal(CGraphSignal* pSignal) {
    if (!pSignal) return;
    // DrawStateBars stops at m_nPoints, so a smaller value would cut off points already in the
    // signal.
    if (pSignal->GetCount() > pSignal->m_nPoints) pSignal->m_nPoints = pSignal->GetCount();
    // The list keeps the pointer itself and RemoveSignal deletes it, so the signal must come from
    // new and belongs to the control from here on.
    m_pSignalList->AddTail(pSignal);
}

void CGraphCtrl::RemoveSignal(int nId) {
    for (POSITION pos = m_pSignalList->GetHeadPosition(); pos;) {
        // GetNext moves pos on, so the place needed by RemoveAt is kept first.
        const POSITION at = pos;
        CGraphSignal* g = m_pSignalList->GetNext(pos);
        if (g->m_nId != nId) continue;
        m_pSignalList->RemoveAt(at);
        delete g;
        return;
    }
}

void CGraphCtrl::SetCursorTime(const CTime& time) {
    m_tCursor = time;
    UpdateCursorPos();
}

BOOL CGraphCtrl::UpdateCursorPos() {
    using namespace graphtools;
    int left = 0;
    __time64_t first = 0;
    // The first series sets the time origin; a row does so only when there are no series.
    if (!m_pSeriesList->IsEmpty()) {
        const CGraphSeries& s = *m_pSeriesList->GetHead();
        if (s.GetCount() == 0) return FALSE;
        left = s.m_nLeft;
        first = s.Points()[0].GetTime();
    } else if (!m_pSignalList->IsEmpty()) {
        const CGraphSignal& g = *m_pSignalList->GetHead();
        if (g.GetCount() == 0) return FALSE;
        left = g.m_nLeft;
        first = g.Points()[0].GetTime();
    } else {
        return FALSE;
    }
    if (m_tCursor.GetTime() < first) {
        m_nCursorX = 0;
        return FALSE;
    }
    // With left 82, a cursor 60 seconds after the first point and 0.5 pixels a second, x is 82 +
    // 30 = 112.
    const int x = left + Coord((double)(m_tCursor.GetTime() - first) * UnitsPerSecond(m_nPlotWidth));
    if (x > left + m_nPlotWidth) {
        m_nCursorX = 0;
        return FALSE;
    }
    m_nCursorX = x;
    return TRUE;
}

namespace {

// Whole seconds of a pixel offset at p pixels a second; 0 when p is 0.
__time64_t SecondsAt(int dx, double p) {
    if (p == 0.0) return 0;
    const double s = dx / p;
    constexpr double kLimit = 1e15;
    if (std::isnan(s)) return 0;
    // Fractions are cut towards zero, and an offset left of the axis gives negative seconds. The
    // limit comes before the cast because converting a double outside the 64-bit range is
    // undefined.
    return (__time64_t)std::clamp(s, -kLimit, kLimit);
}

template <class Row> bool Contains(const Row& r, int plotWidth, int x, int y) {
    // All four edges count as inside. y grows downwards, so the top is the bottom minus the
    // height.
    return r.m_nLeft <= x && x <= r.m_nLeft + plotWidth && r.m_nBottom - r.m_nPlotHeight <= y &&
           y <= r.m_nBottom;
}

} // namespace

BOOL CGraphCtrl::GetTimeAt(int x, int y, CTime* pTime) {
    const double p = UnitsPerSecond(m_nPlotWidth);
    auto answer = [&](__time64_t first, int left) {
        const __time64_t t = first + SecondsAt(x - left, p);
        if (pTime) *pTime = CTime(t);
        // Only the time is set here; m_nCursorX follows at the next UpdateCursorPos, which Draw
        // calls.
        m_tCursor = CTime(t + 1);
        return TRUE;
    };
    for (POSITION pos = m_pSeriesList->GetHeadPosition(); pos;) {
        const CGraphSeries& s = *m_pSeriesList->GetNext(pos);
        // A series without points has no start time to count from, so the search goes on to the
        // next plot.
        if (s.GetCount() > 0 && Contains(s, m_nPlotWidth, x, y))
            return answer(s.Points()[0].GetTime(), s.m_nLeft);
    }
    for (POSITION pos = m_pSignalList->GetHeadPosition(); pos;) {
        const CGraphSignal& g = *m_pSignalList->GetNext(pos);
        if (g.GetCount() > 0 && Contains(g, m_nPlotWidth, x, y))
            return answer(g.Points()[0].GetTime(), g.m_nLeft);
    }
    return FALSE;
}

BOOL CGraphCtrl::GetRangeAt(int x1, int y1, int x2, int y2, int* pMin, int* pMax, CTime* pFrom, CTime* pTo) {
    using namespace graphtools;
    const double p = UnitsPerSecond(m_nPlotWidth);
    auto put = [&](int lo, int hi, __time64_t from, __time64_t to) {
        if (pMin) *pMin = lo;
        if (pMax) *pMax = hi;
        if (pFrom) *pFrom = CTime(from);
        if (pTo) *pTo = CTime(to);
        return TRUE;
    };
    const CGraphSeries* last = nullptr;
    for (POSITION pos = m_pSeriesList->GetHeadPosition(); pos;) {
        const CGraphSeries& s = *m_pSeriesList->GetNext(pos);
        last = &s;
        // The first series that holds any corner of the rectangle decides. A rectangle that
        // encloses a plot with no corner in it does not match here.
        if (!(Contains(s, m_nPlotWidth, x1, y1) || Contains(s, m_nPlotWidth, x2, y2) ||
              Contains(s, m_nPlotWidth, x1, y2) || Contains(s, m_nPlotWidth, x2, y1)))
            continue;
        const __time64_t first = s.GetCount() > 0 ? s.Points()[0].GetTime() : 0;
        // A side beyond the plot's edge gives the start or the end of the whole time span.
        const __time64_t from = x1 > s.m_nLeft ? first + SecondsAt(x1 - s.m_nLeft, p) : first;
        const __time64_t to = x2 < s.m_nLeft + m_nPlotWidth ? first + SecondsAt(x2 - s.m_nLeft, p)
                                                            : first + (__time64_t)m_nTimeSpan;
        const int64_t range = (int64_t)s.m_nMax - s.m_nMin;
        // Pixels per value unit: height 212 and range 100 give 2, so a point 50 pixels above the
        // base is the minimum plus 25.
        const double r = range == 0 ? 0.0 : (double)(s.m_nPlotHeight - 12) / (double)range;
        auto valueAt = [&](int y) {
            return r == 0.0 ? s.m_nMin
                            : (int)std::clamp<int64_t>(s.m_nMin + (int64_t)Coord((s.m_nBottom - y) / r),
                                                       INT_MIN, INT_MAX);
        };
        // y1 gives the lower value and y2 the upper one, so y1 is expected to be the lower edge,
        // with the larger y.
        const int lo = y1 >= s.m_nBottom ? s.m_nMin : valueAt(y1);
        const int hi = y2 <= s.m_nBottom - s.m_nPlotHeight ? s.m_nMax : std::min(valueAt(y2), s.m_nMax);
        return put(lo, hi, from, to);
    }
    if (last) {
        const __time64_t first = last->GetCount() > 0 ? last->Points()[0].GetTime() : 0;
        // No corner hit a series: the last one answers with its full value range and the times are
        // drawn into its plot. The limits keep the two sides a pixel apart even if both lie on the
        // same side of it, and std::max keeps clamp's bounds in order when the plot has no width.
        const int ax =
            std::clamp(x1, last->m_nLeft, std::max(last->m_nLeft, last->m_nLeft + m_nPlotWidth - 1));
        const int bx =
            std::clamp(x2, last->m_nLeft + 1, std::max(last->m_nLeft + 1, last->m_nLeft + m_nPlotWidth));
        return put(last->m_nMin, last->m_nMax, first + SecondsAt(ax - last->m_nLeft, p),
                   first + SecondsAt(bx - last->m_nLeft, p));
    }
    if (!m_pSignalList->IsEmpty()) {
        const CGraphSignal& g = *m_pSignalList->GetHead();
        const __time64_t first = g.GetCount() > 0 ? g.Points()[0].GetTime() : 0;
        // State rows have no value scale, hence 0 for both limits; the times are not limited to
        // the plot.
        return put(0, 0, first + SecondsAt(x1 - g.m_nLeft, p), first + SecondsAt(x2 - g.m_nLeft, p));
    }
    return FALSE;
}
