// CZoomGraph: an enlarged window of consecutive tones of up to four point
// series, shown under a per-tone overview; drawn on screen and by its print
// twin for a chosen range of points.
#pragma once
#pragma GCC visibility push(default)

#include "graph_series.h"

#include <afxwin.h>

class CZoomGraph : public CWnd {
    DECLARE_DYNCREATE(CZoomGraph)

public:
    CZoomGraph();
    ~CZoomGraph() override;

    void SetScale(UINT points, UINT width, UINT yMin, UINT yMax, const RECT* rect, UINT curves,
                  float kHzPerTone);
    // text2 becomes the unit text; text1 and text3 are kept.
    void SetLabels(const CString& text1, const CString& text2, const CString& text3);
    void AddValue(UINT value, UINT attribute, BYTE series);
    BOOL SetCursorTone(UINT n);
    // The window operations invalidate; the next WM_PAINT draws the window.
    BOOL SetZoomRange(UINT first, UINT last);
    BOOL ZoomToStart();
    BOOL ZoomToEnd();
    BOOL ScrollLeft(UINT step);
    BOOL ScrollRight(UINT step);

    // Draws points first .. last into a printer device context within rect;
    // measure only: draws nothing and returns trunc(rect.bottom / scale).
    int Print(CDC* pDC, const RECT* rect, UINT first, UINT last, double scale, BOOL measureOnly);

    GraphSeries m_aSeries[4];
    RECT m_rcLegend[2];
    UINT m_nYMin;
    UINT m_nYMax;
    int m_nLabelMin;
    int m_nLabelMax;
    UINT m_nPoints;
    UINT m_nWindowWidth;
    CString m_strUnit;
    CString m_strCaption;
    float m_fXStep;
    int m_nPlotLeft;
    int m_nRight;
    double m_dYScale;
    int m_nPlotBottom;
    int m_nPlotTop;
    UINT m_nCursor;
    UINT m_nSavedAttr;
    UINT m_nCursorSeries;
    float m_fKHzPerTone;
    UINT m_nZoomFirst;
    UINT m_nZoomLast;
    UINT m_nSeriesCount;
    BOOL m_bShow[4];
    BOOL m_bBars[4];
    CString m_strLabel1; // kept from SetLabels, not drawn
    CString m_strLabel3; // kept from SetLabels, not drawn
    // What the tone axis names each point.
    GraphToneNumbering m_nToneNumbering;
    // How many pixels wide a bar is drawn on screen (see CADSLGraphic).
    int m_nBarWidth;

protected:
    // The value axis as laid out; a paint moves it right (m_nPlotLeft, with
    // the point step m_fXStep) as far as its widest value label needs to
    // stand whole left of it.
    int m_nLaidLeft = 0;
    // Puts the axis at x = left (at least where it was laid out) and the
    // points over the room right of it.
    void PlaceAxis(int left);

    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

// The colour swatch left of a legend label (its rectangle in the DC's
// client coordinates): key 0 green, the upstream tones', key 1 blue, the
// downstream tones'. The graph draws it beside the labels it was given; a
// page whose labels stand outside the graph's window draws it so beside
// them. The DC keeps its objects.
void DrawZoomLegendSwatch(CDC* dc, int key, const RECT& label);
// Whether the graph shows its legend swatches: a zoom line graph only while
// its legend flag is on.
bool ZoomGraphShowsLegend(const CZoomGraph& graph);

#pragma GCC visibility pop
