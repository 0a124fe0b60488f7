// The line form of the two-graph frame for pages of several traces (line
// scope, TDR): a check box per trace that shows or hides its line on both
// graphs, and a legend line in the trace's colour left of each trace label.
#pragma once

#include "tonegraphpage.h"

#include <vector>

#pragma GCC visibility push(default)

struct TraceLegend {
    int label;       // legend label
    int check;       // its check box
    BYTE series;     // line series of the trace
    COLORREF colour; // the colour the widgets draw its attribute in

    // The legend line runs from strokeFrom to strokeTo pixels left of the
    // label.
    int strokeFrom = 32;
    int strokeTo = 8;
    // The label that names the line (printed with it); the legend label
    // itself when 0.
    int name = 0;
};

class CTraceGraphPage : public CToneLinePage {
    DECLARE_DYNAMIC(CTraceGraphPage)

public:
    CTraceGraphPage(const ToneGraphFrame& frame, std::vector<TraceLegend> legends, CWnd* parent)
        : CToneLinePage(frame, parent), m_legends(std::move(legends)) {}

    // The check box of trace k (in the order of the legends).
    CButton& TraceBox(size_t k) { return m_boxes[k]; }
    // The legend lines left of the trace labels.
    std::vector<MpColourKey> GetColourKeys() const override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnCheckTrace(UINT id);
    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

    std::vector<TraceLegend> m_legends;
    CButton m_boxes[4];
};

#pragma GCC visibility pop
