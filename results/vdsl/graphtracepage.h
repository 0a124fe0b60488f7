// The xDSL graph trace page (types 372, 399, 472): one time graph per
// series under a common time axis, the synchronisation legend, and zooming
// by clicks (left: in around the clicked time, right: out).
#pragma once

#include "../graphs/xdslgraphs.h"
#include "../graphs/xdslgraphslegend.h"
#include "mdlgview.h"
#include "mptypes.h"

#include <cstdint>

#pragma GCC visibility push(default)

struct GraphTrace;

class CXDSLGraphTrace : public CMDlgView {
    DECLARE_DYNCREATE(CXDSLGraphTrace)

public:
    static constexpr int kGraphs = 10;

    explicit CXDSLGraphTrace(CWnd* pParent = nullptr);
    static BOOL ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount);

    CXdslGraphs m_aGraph[kGraphs];
    CXdslGraphsLegend m_legend;
    RECT m_rcFirstGraph{};
    int m_nZoom = 1;
    int m_nSeries = 6;
    int64_t m_tStart = 0;
    int64_t m_tViewStart = 0;
    int64_t m_nDuration = 0;
    int m_nSecondsPerSample = 1;
    struct GraphCtrl {
        UINT id;
        CXdslGraphs* graph;
    } m_aGraphCtrl[kGraphs]{};

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    void ShowSeries(const GraphTrace& trace);
    // Moves the zoom level by step at the clicked x; false when the click
    // changes nothing.
    bool Zoom(int step, int x);
};

#pragma GCC visibility pop
