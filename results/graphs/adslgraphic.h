// CADSLGraphic: the per-tone overview graph of the xDSL result pages (bits or
// SNR per tone): up to four point series, sixteen hatched colour bands, a
// tone cursor and a shaded zoom window; drawn on screen and by its print twin.
#pragma once
#pragma GCC visibility push(default)

#include "graph_series.h"

#include <afxwin.h>

class CADSLGraphic : public CWnd {
    DECLARE_DYNCREATE(CADSLGraphic)

public:
    CADSLGraphic();
    ~CADSLGraphic() override;

    // Layout from the placeholder's rectangle (its left and right taken as
    // x positions in this window, its height as the plot height); switches
    // the cursor off.
    void SetScale(UINT yMin, UINT yMax, UINT tones, const RECT* rect, CWnd* owner, int unitMode,
                  int seriesCount, float kHzPerTone);
    // Appends a point to series 0 to 3, clamped to the y maximum.
    void AddValue(UINT value, UINT attribute, BYTE series);
    // Stores band index 0 to 15 (others are ignored); no repaint.
    void SetBand(UINT index, UINT first, UINT last, UINT spacing, UINT width, UINT boundaryLines,
                 UINT direction, COLORREF colour);
    // Moves the cursor to tone (1-based) and repaints at once.
    BOOL SetCursorTone(UINT tone);
    BOOL SetZoomRange(UINT first, UINT last);
    BOOL ZoomToStart(UINT width);
    BOOL ZoomToEnd(UINT width);
    BOOL ScrollLeft(UINT step);
    BOOL ScrollRight(UINT step);
    BOOL HasData() const;

    // Draws into a printer device context within rect (printer units);
    // scale is printer units per screen pixel. Measure only: draws nothing
    // and returns trunc(rect.bottom / scale); else returns rect.bottom.
    int Print(CDC* pDC, const RECT* rect, double scale, BOOL measureOnly);

    GraphSeries m_aSeries[4];
    RECT m_rcLegend[4];
    tagGraphBand m_aBands[16];
    int m_nUnitMode;
    CString m_strUnit;
    CString m_strCaption;
    UINT m_nYMin;
    UINT m_nYMax;
    int m_nLabelMin;
    int m_nLabelMax;
    UINT m_nTones;
    float m_fXStep;
    int m_nPlotLeft;
    int m_nRight;
    double m_dYScale;
    int m_nPlotBottom;
    int m_nPlotTop;
    UINT m_nPrevCursor;
    UINT m_nCursor;
    UINT m_aSavedAttr[4];
    float m_fKHzPerTone;
    int m_nTonesPerPixel;
    BOOL m_bZoomMark;
    UINT m_nZoomFirst;
    UINT m_nZoomLast;
    int m_nSeriesCount;
    BOOL m_bShow[4];
    BOOL m_bBars[4];
    CWnd* m_pOwner;
    // What the tone axis names each point: the pages set the rule of their
    // family.
    GraphToneNumbering m_nToneNumbering;
    // How many pixels wide a bar is drawn on screen, from the step as laid
    // out or last drawn; pages turn a click into a point with it
    // (PointAtX), so that a click selects the bar under the mouse.
    int m_nBarWidth;

protected:
    // Stores the window and repaints at once.
    BOOL MoveZoomWindow(UINT first, UINT last);
    void RepaintNow();
    // The value axis as laid out; a paint moves it right (m_nPlotLeft, with
    // the tone step m_fXStep) as far as its widest value label needs to
    // stand whole left of it.
    int m_nLaidLeft = 0;
    // Puts the axis at x = left (at least where it was laid out) and the
    // tones over the room right of it.
    void PlaceAxis(int left);
    // The tone step, bar width and tones per pixel for the plot between
    // m_nPlotLeft and m_nRight.
    void SpreadTones();

    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()
};

// The band key left of a legend label, from top to bottom, at scale k (1 on
// screen): the optional range's hatch (key 0), the transmission (1) and
// receive (2) ranges' framed hatches, the handshake tones' red box (3); the
// frames are filled with `ground` (the page's face on screen, white on
// paper). The graph draws it beside the labels it was given, on screen and
// in print; a page draws it so beside its own labels. The DC keeps its
// objects.
void DrawAdslBandKey(CDC* dc, int key, int x, int top, int bottom, double k, COLORREF ground);
// Whether the graph draws a band (and with it the band key).
bool AdslGraphShowsBands(const CADSLGraphic& graph);

#pragma GCC visibility pop
