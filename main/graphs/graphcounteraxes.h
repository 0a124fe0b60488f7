// The axes of the counter graphs (Sarnic BERT, S2M layer 1, IPTV): on the
// page every value graph gets its own time labels, undivided "%d" value
// labels and 12 time intervals; on screen (S2M and IPTV) the titles and
// labels differ from the base's as each family's style says. Their printed
// bars are one colour each (graphcounterprint.cpp), and every printed state
// row carries its own time labels.
#pragma once

#include "graphctrl.h"

struct CounterAxesStyle {
    // The screen axes are the family's own (otherwise the base's).
    bool screenAxes = false;
    int screenPenWidth = 1;
    // The vertical title is the series' own title, not the control's.
    bool seriesTitle = false;
    // Screen value labels carry the series' label offset and divisor.
    bool scaledScreenLabels = false;
    // Pixels between a screen value label and the axis.
    int screenLabelGap = 10;
    // Screen time labels may show dates for spans beyond a day.
    bool screenDates = true;
    // The page shows the control's time-axis title under each value graph.
    bool printTimeTitle = true;
    // The printed title size is fitted to the printed area (height against
    // the screen area's width) rather than to the value axis.
    bool fitTitleToArea = false;
    // Time intervals under a printed state row (before the labels' fit).
    int printRowIntervals = 10;
    // Width of the black pen of a printed row's axis lines and ticks; 0:
    // the page's current pen.
    int printRowPenWidth = 0;
};

class CCounterGraphCtrl : public CGraphCtrl {
public:
    explicit CCounterGraphCtrl(const CounterAxesStyle& style) : m_style(style) {}

    void DrawAxes(CDC* pDC) override;
    void PrintAxes(CDC* pDC) override;
    // Every sample above the minimum a bar in the series' colour, ending at
    // the sample's x, max(3, twips a second) wide; built per device column
    // (m_bLiteralBars draws every bar in twips).
    void PrintSeries(CDC* pDC) override;
    // Axis lines, time ticks and labels under every row, then the family's
    // marks (DrawStateMarks).
    void PrintSignals(CDC* pDC) override;

protected:
    CString VerticalTitle(const CGraphSeries& s) const {
        return m_style.seriesTitle ? s.m_strTitle : m_strYAxisTitle;
    }

private:
    void DrawCounterAxes(CDC* pDC, const CGraphSeries& s, bool last);
    void PrintCounterAxes(CDC* pDC, const CGraphSeries& s);
    GraphBarLayout PrintBarLayout(const CGraphSeries& s) const override;

    CounterAxesStyle m_style;
};
