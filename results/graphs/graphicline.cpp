/*
 * Sets up what the line graph draws: the plot geometry, the x extent, up to four point series,
 * range labels and the cursor. The paint and print code reads these members directly. The cursor
 * has no drawing state of its own: it is an attribute written into the points, with the displaced
 * ones held in m_aSavedAttr, so SetXAxis must give the point count before SetCursorTone runs.
 */
#include "graphicline.h"

#include "graph_scaling.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNCREATE(CGraphicLine, CADSLGraphic)

BEGIN_MESSAGE_MAP(CGraphicLine, CADSLGraphic)
ON_WM_PAINT()
END_MESSAGE_MAP()

CGraphicLine::CGraphicLine()
    : m_bShowLine{TRUE, TRUE, TRUE, TRUE}, m_nLineCount(1), m_nGraphKind(0), m_bLineBars{},
      m_axisX(kGraphEmptyAxis), m_axisY(kGraphEmptyAxis), m_bClip(FALSE), m_nProbe(0),
      m_bValuesInUnits(FALSE), m_bScopeYLabels(TRUE), m_bZeroAtBottom(FALSE), m_bGapLines(FALSE),
      m_bRi(FALSE), m_nYLabelStep(0), m_bRangeLabels(FALSE), m_bScreenPenDown(TRUE), m_bPrintPenDown(TRUE) {
    m_strCaption.Empty();
    m_nYMin = 0;
    m_nYMax = 150;
    m_nTones = 256;
    m_fXStep = 0.0f;
    m_nPlotLeft = 0;
    m_nRight = 0;
    m_dYScale = 0.0;
    m_nPlotBottom = 0;
    // An index not below m_nTones means no cursor, so the first SetCursorTone restores nothing.
    m_nCursor = m_nPrevCursor = 257;
    m_nTonesPerPixel = 1;
    m_pOwner = nullptr;
}

CGraphicLine::~CGraphicLine() = default;

void CGraphicLine::SetScale(int bottom, int top, int labelMin, int labelMax, UINT lineCount, const RECT* rect,
                            CWnd* page) {
    m_nYMin = (UINT)bottom;
    m_nYMax = (UINT)top;
    m_nLabelMin = labelMin;
    m_nLabelMax = labelMax;
    RECT rc = rect ? *rect : RECT{};
    m_nPlotLeft = m_nLaidLeft = rc.left + 15;
    m_nRight = rc.right;
    // A height counted from the rectangle's top: top 10 and bottom 210 give 172.
    m_nPlotBottom = (rc.bottom - rc.top) - 28;
    // Unsigned wraparound keeps the span right for a negative bottom: -10 to 20 gives 30.
    const UINT span = (UINT)top - (UINT)bottom;
    m_dYScale = SafeRatio((double)std::max(0, m_nPlotBottom - kPlotUnitRoom), (double)span);
    m_nPlotTop = PlotTopOf(m_nPlotBottom, m_dYScale, span);
    m_pOwner = page;
    m_nLineCount = lineCount;
}

void CGraphicLine::SetXAxis(UINT count, int kind, float xPerPoint) {
    m_nTones = count;
    m_nCursor = m_nPrevCursor = count + 1;
    m_nGraphKind = kind;
    m_fKHzPerTone = xPerPoint;
}

// Values are stored unclamped, and a series index above 3 is dropped silently.
void CGraphicLine::AddLineValue(UINT value, UINT attribute, BYTE series) {
    if (series >= 4) return;
    m_aLines[series].Add(tagGraphPoint{value, attribute});
}

void CGraphicLine::AddRangeLabel(const CString& text, int from, int to) {
    tagRangeLabel label{};
    CStringA ansi(text);
    // Copies at most 15 bytes; the zeroed struct keeps the closing NUL when text is cut.
    std::strncpy(label.szText, ansi.GetString(), sizeof label.szText - 1);
    label.nFrom = from;
    label.nTo = to;
    m_aRangeLabels.Add(label);
}

BOOL CGraphicLine::SetCursorTone(UINT n) {
    if (m_aLines[0].GetSize() == 0) return FALSE;
    const UINT walked = std::min<UINT>(m_nLineCount, 4);
    // Point 0 and points past any walked series name no point to mark.
    if (n == 0) return FALSE;
    // An empty series among them (a trace left out) is skipped.
    for (UINT i = 0; i < walked; ++i)
        if (m_aLines[i].GetSize() != 0 && n > (UINT)m_aLines[i].GetSize()) return FALSE;
    m_nPrevCursor = m_nCursor;
    // Restoring must precede saving: if the same point is chosen twice, the cursor attribute would
    // otherwise be saved as its own pen.
    if (m_nCursor < m_nTones)
        for (UINT i = 0; i < walked; ++i)
            if (m_nCursor < (UINT)m_aLines[i].GetSize()) m_aLines[i][m_nCursor].nAttribute = m_aSavedAttr[i];
    for (UINT i = 0; i < walked; ++i) {
        if (m_aLines[i].GetSize() == 0) continue;
        m_aSavedAttr[i] = m_aLines[i][n - 1].nAttribute;
        m_aLines[i][n - 1].nAttribute = kGraphAttrCursor;
    }
    // Kept 0-based: n = 5 stores 4.
    m_nCursor = n - 1;
    RepaintNow();
    return TRUE;
}
