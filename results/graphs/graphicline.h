// CGraphicLine: the line graph of the result pages that show curves over
// tones, samples, time or frequency: up to four line series, a graph kind
// that chooses the axes, axis blocks, range labels and marker flags. It takes
// the window, layout, caption, cursor and zoom shading of CADSLGraphic.
#pragma once
#pragma GCC visibility push(default)

#include "adslgraphic.h"

class CGraphicLine : public CADSLGraphic {
    DECLARE_DYNCREATE(CGraphicLine)

public:
    CGraphicLine();
    ~CGraphicLine() override;

    // y layout: bottom and top are the values at the plot's bottom and top.
    void SetScale(int bottom, int top, int labelMin, int labelMax, UINT lineCount, const RECT* rect,
                  CWnd* page);
    // x extent and kind; switches the cursor off.
    void SetXAxis(UINT count, int kind, float xPerPoint);
    void AddLineValue(UINT value, UINT attribute, BYTE series);
    void AddRangeLabel(const CString& text, int from, int to);
    // Marks point n (1-based) of each of the first m_nLineCount series that
    // holds points (series 0 must).
    BOOL SetCursorTone(UINT n);
    int Print(CDC* pDC, const RECT* rect, double scale, int measureOnly);

    GraphSeries m_aLines[4];
    BOOL m_bShowLine[4];
    UINT m_nLineCount;
    int m_nGraphKind;
    BOOL m_bLineBars[4];
    tagScopeAxis m_axisX;
    GraphValueAxis m_axisY;
    BOOL m_bClip;
    UINT m_nProbe;
    BOOL m_bValuesInUnits;
    BOOL m_bScopeYLabels;
    BOOL m_bZeroAtBottom;
    BOOL m_bGapLines;
    BOOL m_bRi;
    UINT m_nYLabelStep;
    BOOL m_bRangeLabels;
    CArray<tagRangeLabel, const tagRangeLabel&> m_aRangeLabels;

    // Whether the next point of a line continues the curve (screen and
    // print). A missing value lifts the pen; nothing puts it down again but
    // the next point with a value, even in the next paint.
    BOOL m_bScreenPenDown;
    BOOL m_bPrintPenDown;

protected:
    // The y axis as laid out; a paint moves it right (m_nPlotLeft) as far
    // as its widest value label needs to stand whole left of it.
    int m_nLaidLeft = 0;

    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

#pragma GCC visibility pop
