#include "pointlinegraph.h"

#include "graph_scaling.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CPointLineGraph, CWnd)

BEGIN_MESSAGE_MAP(CPointLineGraph, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

CPointLineGraph::CPointLineGraph()
    : m_nXDivisor(1), m_nYMin(0), m_nYMax(15), m_nXCount(256), m_nPlotLeft(0), m_nRight(0), m_fXStep(0.0f),
      m_nPlotHeight(0), m_dYScale(0.0), m_nPlotTop(0), m_pPage(nullptr) {}

CPointLineGraph::~CPointLineGraph() = default;

void CPointLineGraph::SetScale(UINT yMin, UINT yMax, UINT xCount, const RECT* area, CWnd* page) {
    m_nYMin = yMin;
    m_nYMax = yMax;
    m_nXCount = xCount;
    m_pPage = page;
    const RECT rc = area ? *area : RECT{};
    m_nPlotLeft = rc.left + 15;
    m_nRight = rc.right;
    // A rectangle narrower or lower than the margins, an x count of 0 or an
    // empty y range leave an empty plot.
    m_fXStep = SafeRatioF((float)std::max(0, m_nRight - m_nPlotLeft - 50), (float)xCount);
    m_nPlotHeight = rc.bottom - rc.top - 28;
    const UINT span = yMax - yMin;
    m_dYScale = SafeRatio((double)std::max(0, m_nPlotHeight), (double)span);
    m_nPlotTop = m_nPlotHeight - TruncCoord((double)span * m_dYScale);
}

void CPointLineGraph::AddValue(UINT value, UINT xPosition) {
    m_aPoints.Add(tagGraphPoint{std::min(value, m_nYMax), xPosition});
}

void CPointLineGraph::ClearValues() {
    m_aPoints.RemoveAll();
}
