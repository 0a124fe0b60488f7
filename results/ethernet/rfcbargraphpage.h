// The throughput and latency pages: one template (8026), one member layout
// (bar graph, set-up grid, result table) and one start-up; each page gives
// its graph caption and its record's fill.
#pragma once

#include "bargraph.h"
#include "mdlgview.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

// Fills set-up grid, result table and graph from a record; sets *hideGraph
// when the graph is to be hidden.
typedef void (*RfcBarGraphFill)(const tagMpRecord* record, BYTE version, CSpreadSheet& setup,
                                CSpreadSheet& result, CBarGraph& graph, const RECT& area, CWnd* page,
                                bool* hideGraph);

class CRfcBarGraphView : public CMDlgView {
public:
    CRfcBarGraphView(CWnd* pParent, RfcBarGraphFill fill, LPCWSTR caption);

    CBarGraph m_graph;
    CSpreadSheet m_gridSetup;
    CSpreadSheet m_gridResult;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    RfcBarGraphFill m_pFill;
    CString m_strCaption;
};

class CRfc2544Throughput : public CRfcBarGraphView {
public:
    explicit CRfc2544Throughput(CWnd* pParent);
};

class CRfc2544Latency : public CRfcBarGraphView {
public:
    explicit CRfc2544Latency(CWnd* pParent);
};

#pragma GCC visibility pop
