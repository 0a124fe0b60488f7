// CXdslGraphs: one quantity of an xDSL line trace over time, samples drawn as
// coloured bars or a line, folded into groups when there are more samples
// than pixels, under a time axis of five intervals; drawn on screen and by
// its print twin.
#pragma once
#pragma GCC visibility push(default)

#include "graph_series.h"

#include <afxwin.h>

#include <cstdint>

class CXdslGraphs : public CWnd {
    DECLARE_DYNCREATE(CXdslGraphs)

public:
    CXdslGraphs();
    ~CXdslGraphs() override;

    // mode: 0 bars grouped by maximum, 1 bars, 2 line (both grouped by the
    // alternating rule); other modes draw as 0.
    void SetScale(UINT yMin, UINT yMax, UINT count, const RECT* area, CWnd* page, UINT mode, BOOL timeLabels);
    // start: seconds since 1970 UTC; shown in local time.
    void SetTimeAxis(int64_t start, int64_t duration);
    // Shows samples first .. first + count - 1 and invalidates; a count of 0
    // shows no sample.
    BOOL SetViewRange(UINT first, UINT count);
    // Values above the y maximum are drawn at it; colour is the index.
    void AddValue(UINT value, UINT colour);

    // Draws into a printer device context; returns the area's bottom, or
    // with measure only bottom / scale.
    int Print(CDC* pDC, const RECT* area, double scale, BOOL measureOnly);

    GraphSeries m_aSamples;
    CString m_strTitle;
    UINT m_nMode;
    int64_t m_nStartTime;
    int64_t m_nDuration;
    BOOL m_bTimeLabels;
    UINT m_nYMin;
    UINT m_nYMax;
    UINT m_nViewCount;
    UINT m_nFirst;
    UINT m_nLast;
    int m_nPlotLeft;
    int m_nRight;
    int m_nPlotHeight;
    int m_nPlotTop;
    double m_dYScale;
    int m_nGroup;
    CWnd* m_pPage;
    // Pixels per visible sample, worked out when the widget paints; 0
    // before the first paint.
    float m_fXStep = 0.0f;

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

#pragma GCC visibility pop
