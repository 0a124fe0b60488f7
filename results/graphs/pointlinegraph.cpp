/*
 * Collects the points of a line plot and derives its geometry from an area and a value range;
 * SetScale comes before AddValue, which limits values to the maximum then in force.
 */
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
    const ValuePlotLayout p = MakeValuePlotLayout(rc.left, rc.top, rc.right, rc.bottom, xCount, yMax - yMin);
    m_nPlotLeft = p.left;
    m_nRight = p.right;
    m_fXStep = p.step;
    m_nPlotHeight = p.height;
    m_dYScale = p.yScale;
    m_nPlotTop = p.top;
}

// With a maximum of 15, a value of 20 is stored as 15. The limit acts only on adding, so a later
// SetScale leaves stored points as they are.
void CPointLineGraph::AddValue(UINT value, UINT xPosition) {
    m_aPoints.Add(tagGraphPoint{std::min(value, m_nYMax), xPosition});
}

void CPointLineGraph::ClearValues() {
    m_aPoints.RemoveAll();
}
