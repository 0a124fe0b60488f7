// CBarGraph: one bar per record in equal slots, each labelled under it, with
// an optional second-value mark; drawn on screen and by its print twin.
#pragma once
#pragma GCC visibility push(default)

#include <afxwin.h>

struct tagGraphBar {
    double value; // 0.0: no bar
    double secondValue;
    UINT label;
    BYTE colour; // 0 blue, 1 green, 2 red, others grey
    int markSecond;
};

class CBarGraph : public CWnd {
    DECLARE_DYNCREATE(CBarGraph)

public:
    CBarGraph();
    ~CBarGraph() override;

    void SetScale(float yMin, float yMax, UINT count, const RECT* area, CWnd* page);
    // Values above the y maximum are drawn at it.
    void AddBar(double value, UINT label, BYTE colour, UINT markSecond, double secondValue);
    void EnableSecondValue(BOOL enable);

    // Draws into a printer device context; returns the area's bottom, or
    // with measure only bottom / scale.
    int Print(CDC* pDC, const RECT* area, double scale, BOOL measureOnly);

    CArray<tagGraphBar, const tagGraphBar&> m_aBars;
    CString m_strTitle;
    CString m_strXUnit;
    CString m_strYUnit;
    float m_fYMin;
    float m_fYMax;
    UINT m_nCount;
    BOOL m_bSecondValue;
    int m_nPlotLeft;
    int m_nRight;
    float m_fSlotWidth;
    int m_nPlotHeight;
    double m_dYScale;
    int m_nPlotTop;
    CWnd* m_pPage;

protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

#pragma GCC visibility pop
