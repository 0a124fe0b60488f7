// CZoomGraphLine: the zoom view of the line-graph pages: four line series
// of its own over the window of CZoomGraph, with per-tone or scope axes.
#pragma once
#pragma GCC visibility push(default)

#include "zoomgraph.h"

class CZoomGraphLine : public CZoomGraph {
    DECLARE_DYNCREATE(CZoomGraphLine)

public:
    CZoomGraphLine();
    ~CZoomGraphLine() override;

    // y layout: origin and span are the y minimum and the value at the top.
    void SetScale(UINT origin, UINT span, int labelMin, int labelMax, UINT lines, const RECT* rect);
    // x layout from the rectangle of SetScale; call after it.
    void SetXAxis(UINT points, UINT width, UINT kind, float kHzPerPoint);
    void AddLineValue(UINT value, UINT attribute, BYTE series);
    // Marks point n (1-based) of the first shown, non-empty line series.
    BOOL SetCursorTone(UINT n);
    int Print(CDC* pDC, const RECT* rect, UINT first, UINT last, double scale, BOOL measureOnly);

    GraphSeries m_aLines[4];
    BOOL m_bShowLine[4];
    UINT m_nLineCount;
    UINT m_nGraphKind;
    BOOL m_bLineBars[4];
    tagScopeAxis m_axisX;
    GraphValueAxis m_axisY;
    BOOL m_bLegend;
    BOOL m_bValuesInUnits;
    BOOL m_bScopeYLabels;
    BOOL m_bZeroAtBottom;
    BOOL m_bGapLines;

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

#pragma GCC visibility pop
