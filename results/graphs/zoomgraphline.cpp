/*
 * Sets up the zoom view for line series, which it keeps apart from the bar series of its base
 * while sharing the base's window, margins and cursor fields. The layout comes in two parts:
 * SetScale stores the edges and the y scale, and SetXAxis divides the width between those edges by
 * the number of points.
 */
#include "zoomgraphline.h"

#include "graph_scaling.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CZoomGraphLine, CZoomGraph)

BEGIN_MESSAGE_MAP(CZoomGraphLine, CZoomGraph)
ON_WM_PAINT()
END_MESSAGE_MAP()

CZoomGraphLine::CZoomGraphLine()
    : m_bShowLine{1, 1, 1, 1}, m_nLineCount(1), m_nGraphKind(0), m_bLineBars{}, m_axisX(kGraphEmptyAxis),
      m_axisY(kGraphEmptyAxis), m_bLegend(0), m_bValuesInUnits(0), m_bScopeYLabels(1), m_bZeroAtBottom(0),
      m_bGapLines(0) {
    // These fields belong to the base class, so they can only be assigned here, after its
    // constructor has given them the bar graph's values.
    m_nYMin = 0;
    m_nYMax = 150;
    m_nPoints = 4096;
    m_nWindowWidth = 256;
    m_strUnit = _T("dBm/Hz");
    m_nZoomFirst = 0;
    m_nZoomLast = 255;
    m_nCursor = 0xFFFFFFFF;
    m_nCursorSeries = 0;
}

CZoomGraphLine::~CZoomGraphLine() = default;

void CZoomGraphLine::SetScale(UINT origin, UINT span, int labelMin, int labelMax, UINT lines,
                              const RECT* rect) {
    m_nYMin = origin;
    m_nYMax = span;
    m_nLabelMin = labelMin;
    m_nLabelMax = labelMax;
    m_nLineCount = lines;
    RECT rc = rect ? *rect : RECT{};
    m_nPlotLeft = m_nLaidLeft = rc.left + 15;
    m_nRight = rc.right;
    m_nPlotBottom = (rc.bottom - rc.top) - 28;
    m_dYScale = SafeRatio((double)std::max(0, m_nPlotBottom - kPlotUnitRoom), (double)span);
    m_nPlotTop = PlotTopOf(m_nPlotBottom, m_dYScale, span);
}

void CZoomGraphLine::SetXAxis(UINT points, UINT width, UINT kind, float kHzPerPoint) {
    m_nPoints = points;
    m_fKHzPerTone = kHzPerPoint;
    m_nZoomLast = width - 1;
    m_nGraphKind = kind;
    m_nWindowWidth = width;
    m_fXStep = SafeRatioF((float)std::max(0, m_nRight - m_nPlotLeft - 50), (float)width);
    // Depends on which lines are shown as bars at this moment; OnPaint works it out again.
    m_nBarWidth = LineHitWidth(m_fXStep, ShowsBars(m_aLines, m_bShowLine, m_bLineBars, 4));
}

void CZoomGraphLine::AddLineValue(UINT value, UINT attribute, BYTE series) {
    if (series >= 4) return;
    // Stored as given, without the limit to m_nYMax that AddValue applies.
    m_aLines[series].Add(tagGraphPoint{value, attribute});
}

BOOL CZoomGraphLine::SetCursorTone(UINT n) {
    UINT chosen = 4;
    for (UINT s = 0; s < 4 && chosen == 4; ++s)
        if (m_aLines[s].GetSize() > 0 && m_bShowLine[s]) chosen = s;
    if (chosen == 4) return FALSE;
    auto& line = m_aLines[chosen];
    // Also turns away n = 0, since n - 1 then wraps to the largest UINT.
    if (n - 1 >= (UINT)line.GetSize()) return FALSE;
    // The old cursor may stand in another line than the chosen one, so its own series index is
    // used, and it is restored before the new attribute is saved.
    if (m_nCursor < m_nPoints && m_nCursorSeries < 4 && m_nCursor < (UINT)m_aLines[m_nCursorSeries].GetSize())
        m_aLines[m_nCursorSeries][m_nCursor].nAttribute = m_nSavedAttr;
    m_nSavedAttr = line[n - 1].nAttribute;
    line[n - 1].nAttribute = kGraphAttrCursor;
    m_nCursor = n - 1;
    m_nCursorSeries = chosen;
    if (::IsWindow(GetSafeHwnd())) {
        Invalidate(TRUE);
        UpdateWindow();
    }
    return TRUE;
}
