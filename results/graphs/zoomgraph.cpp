/*
 * Keeps the state of a zoomed bar graph: the point series, the scale that maps them to pixels, the
 * cursor and the range of points on view. SetScale has to run before AddValue, which hands the
 * current maximum on with each point. The start, end and scroll moves go through SetZoomRange,
 * which rejects a range that does not rise and otherwise stores it for the next paint.
 */
#include "zoomgraph.h"

#include "graph_scaling.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CZoomGraph, CWnd)

BEGIN_MESSAGE_MAP(CZoomGraph, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

CZoomGraph::CZoomGraph()
    : m_rcLegend{}, m_nYMin(0), m_nYMax(15), m_nLabelMin(0), m_nLabelMax(0), m_nPoints(4096),
      m_nWindowWidth(256), m_strUnit(_T("Bit")), m_fXStep(0.0f), m_nPlotLeft(0), m_nRight(0), m_dYScale(0.0),
      m_nPlotBottom(0), m_nPlotTop(0), m_nCursor(0xFFFFFFFF), m_nSavedAttr(0), m_nCursorSeries(0),
      m_fKHzPerTone(0.0f), m_nZoomFirst(0), m_nZoomLast(255),
      m_nSeriesCount(1), m_bShow{1, 1, 1, 1}, m_bBars{1, 1, 1, 1}, m_nToneNumbering(kToneFromOne),
      m_nBarWidth(1) {}

CZoomGraph::~CZoomGraph() = default;

void CZoomGraph::SetScale(UINT points, UINT width, UINT yMin, UINT yMax, const RECT* rect, UINT curves,
                          float kHzPerTone) {
    m_nYMin = yMin;
    m_nYMax = yMax;
    m_nPoints = points;
    m_nWindowWidth = width;
    m_nSeriesCount = curves;
    m_fKHzPerTone = kHzPerTone;
    m_nZoomLast = width - 1;
    // A null rectangle counts as an empty one. From 0 to 800, a width of 256 gives (800 - 15 - 50)
    // / 256 = 2.87 pixels a point.
    RECT rc = rect ? *rect : RECT{};
    m_nPlotLeft = m_nLaidLeft = rc.left + 15;
    m_nRight = rc.right;
    // A rectangle narrower or lower than the margins leaves an empty plot.
    m_fXStep = SafeRatioF((float)std::max(0, rc.right - (rc.left + 15) - 50), (float)width);
    m_nBarWidth = SeriesPenWidth(m_fXStep, true, 1.0);
    m_nPlotBottom = (rc.bottom - rc.top) - 28;
    m_dYScale = SafeRatio((double)std::max(0, m_nPlotBottom - kPlotUnitRoom), (double)yMax);
    m_nPlotTop = PlotTopOf(m_nPlotBottom, m_dYScale, yMax);
}

void CZoomGraph::PlaceAxis(int left) {
    left = std::max(m_nLaidLeft, left);
    // An unchanged axis keeps its step, including the whole-pixel step an earlier paint left
    // there.
    if (left == m_nPlotLeft) return;
    m_nPlotLeft = left;
    m_fXStep = SafeRatioF((float)std::max(0, m_nRight - left - 50), (float)m_nWindowWidth);
}

void CZoomGraph::SetLabels(const CString& text1, const CString& text2, const CString& text3) {
    m_strLabel1 = text1;
    m_strUnit = text2;
    m_strLabel3 = text3;
}

void CZoomGraph::AddValue(UINT value, UINT attribute, BYTE series) {
    if (series >= 4) return;
    m_aSeries[series].Add(ClampedPoint(value, attribute, m_nYMax));
}

BOOL CZoomGraph::SetCursorTone(UINT n) {
    GraphSeries* series = BarCursorSeries(m_aSeries);
    if (!series || !NamesPoint(*series, n)) return FALSE;
    // The old cursor point gets its attribute back before the new one is saved; the other way
    // round, choosing the same tone twice would save the cursor attribute itself.
    if (m_nCursor < m_nPoints && m_nCursor < (UINT)series->GetSize())
        (*series)[m_nCursor].nAttribute = m_nSavedAttr;
    m_nSavedAttr = (*series)[n - 1].nAttribute;
    (*series)[n - 1].nAttribute = kGraphAttrCursor;
    m_nCursor = n - 1;
    if (::IsWindow(GetSafeHwnd())) {
        Invalidate(TRUE);
        UpdateWindow();
    }
    return TRUE;
}

BOOL CZoomGraph::SetZoomRange(UINT first, UINT last) {
    if (first >= last) return FALSE;
    m_nZoomFirst = first;
    m_nZoomLast = last;
    if (::IsWindow(GetSafeHwnd())) Invalidate(TRUE);
    return TRUE;
}

BOOL CZoomGraph::ZoomToStart() {
    return SetZoomRange(0, m_nWindowWidth - 1);
}

BOOL CZoomGraph::ZoomToEnd() {
    if (m_nPoints <= m_nWindowWidth) return FALSE;
    // With 4096 points and a width of 256 the range is 3839 to 4095.
    return SetZoomRange(m_nPoints - m_nWindowWidth - 1, m_nPoints - 1);
}

BOOL CZoomGraph::ScrollLeft(UINT step) {
    UINT s = step < m_nZoomFirst ? step : m_nZoomFirst;
    if (s == 0) return FALSE;
    return SetZoomRange(m_nZoomFirst - s, m_nZoomLast - s);
}

BOOL CZoomGraph::ScrollRight(UINT step) {
    // A window that already reaches the last point, or lies past it, stays.
    if (m_nPoints == 0 || m_nZoomLast >= m_nPoints - 1) return FALSE;
    UINT s = step;
    // The sum is taken in 64 bits so that a large step cannot wrap. With 4096 points and the
    // window ending at 4000, a step of 100 becomes 95.
    if (m_nZoomLast + (unsigned long long)step >= m_nPoints) s = m_nPoints - m_nZoomLast - 1;
    if (s == 0) return FALSE;
    return SetZoomRange(m_nZoomFirst + s, m_nZoomLast + s);
}
