/*
 * Keeps the data of a bar graph: SetScale stores the value range, the slot count and the plot
 * layout, AddBar appends bars cut to the range in force, and the painting reads these fields.
 * SetScale has to come before AddBar, because a later range leaves stored bars as they are.
 */
#include "bargraph.h"

#include "graph_scaling.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CBarGraph, CWnd)

BEGIN_MESSAGE_MAP(CBarGraph, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

CBarGraph::CBarGraph()
    : m_fYMin(0.0f), m_fYMax(15.0f), m_nCount(256), m_bSecondValue(FALSE), m_nPlotLeft(0), m_nRight(0),
      m_fSlotWidth(0.0f), m_nPlotHeight(0), m_dYScale(0.0), m_nPlotTop(0), m_pPage(nullptr) {}

CBarGraph::~CBarGraph() = default;

void CBarGraph::SetScale(float yMin, float yMax, UINT count, const RECT* area, CWnd* page) {
    m_fYMin = yMin;
    m_fYMax = yMax;
    m_nCount = count;
    m_pPage = page;
    const RECT rc = area ? *area : RECT{};
    const ValuePlotLayout p = MakeValuePlotLayout(rc.left, rc.top, rc.right, rc.bottom, count, yMax - yMin);
    m_nPlotLeft = p.left;
    m_nRight = p.right;
    m_fSlotWidth = p.step;
    m_nPlotHeight = p.height;
    m_dYScale = p.yScale;
    m_nPlotTop = p.top;
}

void CBarGraph::AddBar(double value, UINT label, BYTE colour, UINT markSecond, double secondValue) {
    // Only the top is cut: at a maximum of 15, 20 is stored as 15 and -3 stays -3.
    const double top = m_fYMax;
    m_aBars.Add(tagGraphBar{value > top ? top : value, secondValue > top ? top : secondValue, label, colour,
                            (int)markSecond});
}

void CBarGraph::EnableSecondValue(BOOL enable) {
    m_bSecondValue = enable;
}
