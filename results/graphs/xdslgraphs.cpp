/*
 * Stores the samples, view and scale of a time graph and leaves the drawing to the painting and
 * printing code, which reads these members. SetScale comes before AddValue, because a value is cut
 * to the y maximum in force when it is added.
 */
#include "xdslgraphs.h"

#include "graph_scaling.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CXdslGraphs, CWnd)

BEGIN_MESSAGE_MAP(CXdslGraphs, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

CXdslGraphs::CXdslGraphs()
    : m_nMode(0), m_nStartTime(0), m_nDuration(0), m_bTimeLabels(TRUE), m_nYMin(0), m_nYMax(250),
      m_nViewCount(256), m_nFirst(0), m_nLast(960), m_nPlotLeft(0), m_nRight(0), m_nPlotHeight(0),
      m_nPlotTop(0), m_dYScale(0.0), m_nGroup(1), m_pPage(nullptr) {}

CXdslGraphs::~CXdslGraphs() = default;

void CXdslGraphs::SetScale(UINT yMin, UINT yMax, UINT count, const RECT* area, CWnd* page, UINT mode,
                           BOOL timeLabels) {
    m_nViewCount = count;
    m_nLast = count - 1; // with count 0 the view count keeps every sample hidden
    m_nYMin = yMin;
    m_nYMax = yMax;
    m_pPage = page;
    m_nMode = mode;
    m_bTimeLabels = timeLabels;
    const RECT rc = area ? *area : RECT{};
    m_nPlotLeft = rc.left + 5;
    m_nRight = rc.right;
    m_nPlotHeight = rc.bottom - rc.top - 8;
    const UINT span = yMax - yMin;
    m_dYScale = SafeRatio((double)std::max(0, m_nPlotHeight), (double)span);
    m_nPlotTop = m_nPlotHeight - TruncCoord((double)span * m_dYScale);
}

void CXdslGraphs::SetTimeAxis(int64_t start, int64_t duration) {
    m_nStartTime = start;
    m_nDuration = duration;
}

BOOL CXdslGraphs::SetViewRange(UINT first, UINT count) {
    m_nFirst = first;
    m_nViewCount = count;
    // The sum is made in 64 bits and held at UINT32_MAX, since first + count can pass 32 bits. A
    // count of 0 leaves last at first, and the view count of 0 hides that sample.
    m_nLast = count == 0 ? first : (UINT)std::min<uint64_t>((uint64_t)first + count - 1, UINT32_MAX);
    if (::IsWindow(GetSafeHwnd())) InvalidateRect(nullptr, TRUE);
    return TRUE;
}

void CXdslGraphs::AddValue(UINT value, UINT colour) {
    m_aSamples.Add(tagGraphPoint{std::min(value, m_nYMax), colour});
}
