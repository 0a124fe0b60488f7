// CPointLineGraph: a line through points given as (y value, x position),
// each marked with a small circle, over a y grid and six x ticks; drawn on
// screen and by its print twin.
#pragma once
#pragma GCC visibility push(default)

#include "graph_series.h"

#include <afxwin.h>

class CPointLineGraph : public CWnd {
    DECLARE_DYNCREATE(CPointLineGraph)

public:
    CPointLineGraph();
    ~CPointLineGraph() override;

    void SetScale(UINT yMin, UINT yMax, UINT xCount, const RECT* area, CWnd* page);
    // The point's value is its y value, its attribute its x position.
    void AddValue(UINT value, UINT xPosition);
    void ClearValues();

    // Draws into a printer device context; returns the area's bottom, or
    // with measure only bottom / scale.
    int Print(CDC* pDC, const RECT* area, double scale, BOOL measureOnly);

    GraphSeries m_aPoints;
    CString m_strTitle;
    CString m_strXUnit;
    CString m_strYUnit;
    UINT m_nXDivisor;
    UINT m_nYMin;
    UINT m_nYMax;
    UINT m_nXCount;
    int m_nPlotLeft;
    int m_nRight;
    float m_fXStep;
    int m_nPlotHeight;
    double m_dYScale;
    int m_nPlotTop;
    CWnd* m_pPage;

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

#pragma GCC visibility pop
