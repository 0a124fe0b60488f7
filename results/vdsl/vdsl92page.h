// The single VDSL line result page (type 92): state, directions, counters.
#pragma once

#include "mdlgview.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CVdsl : public CMDlgView {
public:
    explicit CVdsl(CWnd* pParent);

    CSpreadSheet m_gridState;
    CSpreadSheet m_gridDirections;
    CSpreadSheet m_gridCounters;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
