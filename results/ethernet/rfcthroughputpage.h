// The RFC 2544 throughput page (type 335 as its own tab; 351, 362, 402,
// 527, 499, 505, 510, 618 in group "RFC Port1>2"): bar graph, result table
// and set-up grid.
#pragma once

#include "bargraph.h"
#include "mdlgview.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CRfc2544Throughput : public CMDlgView {
public:
    explicit CRfc2544Throughput(CWnd* pParent);

    CBarGraph m_graph;
    CSpreadSheet m_gridSetup;
    CSpreadSheet m_gridResult;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
