// The drawing engine of the main program's time graphs: a stack of value
// graphs (series) above a stack of state rows (signals) over one time axis,
// with axes, labels, titles and a time cursor, on screen and on a printed
// page with a footer; and the way back from window points to times and
// value ranges for zooming and clicking. Each graph family derives its
// control from this one and replaces some of the virtual drawing routines.
//
// The control is no window: the graph window calls Draw from its paint
// handler and PrintPage when printing.
#pragma once

#include "graph.h"
#include "graphbars.h"
#include "graphtools.h"

struct CPrintInfo;

// The device pixels of a DC's logical x in [xFrom, xTo] (on row yAtX) and
// y in [yFrom, yTo] (on column xAtY).
GraphDeviceMap GraphDeviceMapOver(CDC* pDC, int xFrom, int xTo, int yFrom, int yTo, int yAtX, int xAtY);

class CGraphCtrl : public CGraph {
public:
    CGraphCtrl();
    ~CGraphCtrl() override;

    // The whole screen picture, in the client rectangle of the window that
    // owns the device context (a memory DC: its clip box).
    virtual void Draw(CDC* pDC);
    virtual void DrawGraph(CDC* pDC, const CRect& rcClient);
    virtual void DrawSeries(CDC* pDC, const CRect& rcClient);
    virtual void DrawCursor(CDC* pDC, const CRect& rcClient);
    virtual void DrawAxes(CDC* pDC);
    virtual void DrawSignals(CDC* pDC);
    // Removes and deletes the first series with this id, giving its scale.
    virtual void RemoveSeries(int nId, int* pMax, int* pMin);
    virtual void AddSignal(CGraphSignal* pSignal);
    virtual void RemoveSignal(int nId);
    // A rectangle in window pixels → time window and value window.
    virtual BOOL GetRangeAt(int x1, int y1, int x2, int y2, int* pMin, int* pMax, CTime* pFrom, CTime* pTo);
    // A window point → time; the cursor moves one second after it.
    virtual BOOL GetTimeAt(int x, int y, CTime* pTime);
    virtual void SetCursorTime(const CTime& time);
    virtual BOOL UpdateCursorPos();
    virtual void PrintPage(CDC* pDC, CPrintInfo* pInfo);
    virtual void PrintGraph(CDC* pDC);
    virtual void PrintSeries(CDC* pDC);
    virtual void PrintAxes(CDC* pDC);
    virtual void PrintSignals(CDC* pDC);
    virtual void PrintFooter(CDC* pDC, CPrintInfo* pInfo);
    virtual void SetPrintTitle(CString title) { m_strPrintTitle = title; }
    virtual CString GetPrintTitle() { return m_strPrintTitle; }

    CString m_strPrintTitle;
    int m_nPageBottom = 0;
    int m_nCursorX = 0;
    CTime m_tCursor;
    // Draws every bar (of series and state rows) as its own rectangle; off,
    // one-pixel bars of dense series and rows are summed up per pixel
    // column first (the same pixels).
    bool m_bLiteralBars = false;

protected:
    // Pixels (or twips) per second over a plot width: the span counts as
    // one second when it is 0.
    double UnitsPerSecond(int plotWidth) const;
    // A state row's marks between rows y0 and y1 (y0 < y1) at p units a
    // second from x = left, on screen or on the page; families whose rows
    // show more than the state replace it.
    virtual void DrawStateMarks(CDC* pDC, const CGraphSignal& g, int left, double p, int y0, int y1,
                                bool print);
    // Whether a bar above its series' threshold is the alarm (red); the
    // base's alarm is below it.
    virtual bool AlarmAboveThreshold() const { return false; }
    // The value label whose width the page reserves left of a series.
    virtual CString PrintedMaximumLabel(const CGraphSeries& s) const;
    // Builds the screen bars of every series in a style, after the layout
    // of a paint (kept between paints while points and layout stay), and
    // draws those of the series at a place of the list.
    void BuildScreenBars(GraphBarStyle style);
    void DrawScreenBars(CDC* pDC, size_t at, const CGraphSeries& s);
    // Replays bar steps with the objects' brushes and pens.
    void DrawSeriesBars(CDC* pDC, graphtools::BarObjects& objects, const std::vector<GraphBarStep>& steps);
    // A series' printed bar layout in twips.
    virtual GraphBarLayout PrintBarLayout(const CGraphSeries& s) const;
    // Prints every series' bars as PrintBarLayout lays them out, each
    // device column of the page as its bars in order leave it (literal: each
    // bar its own rectangle in twips); with thresholds, each series'
    // threshold line after its bars.
    void PrintBars(CDC* pDC, bool thresholds);

private:
    // Lays out the series and signals for a client size; false when the
    // window is too small and the message has replaced the picture.
    bool LayoutScreen(CDC* pDC, int W, int H);
    // A series' bar layout over a plot, in the units the bars are drawn in.
    GraphBarLayout BarLayout(const CGraphSeries& s, int left, int base, int plotHeight, int plotWidth) const;
    void DrawThreshold(CDC* pDC, const CGraphSeries& s);
    void DrawSeriesAxes(CDC* pDC, CGraphSeries& s, bool last);
    // A state row's bars between rows y0 and y1; an entry in the column of
    // the one before moves sameXStep units right. Summed (screen pixels):
    // bars one pixel wide go out as fills of the columns where they show.
    static void DrawStateBars(CDC* pDC, const CGraphSignal& g, int left, double p, int sameXStep, int y0,
                              int y1, bool summed = false);
    void PrintThreshold(CDC* pDC, const CGraphSeries& s);

    // The screen's bar steps of the last paint, kept while points and
    // layout stay.
    std::vector<GraphBarJob> m_screenBars;
    void PrintSeriesAxes(CDC* pDC, const CGraphSeries& s, bool last);
};
