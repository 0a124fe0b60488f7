// The "Result" sub-page of the VDSL tab container: the line-result part of
// its record in three grids (down/up, near/far, counters and vectoring).
#pragma once

#include "mdlgview.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CVdsl02 : public CMDlgView {
public:
    explicit CVdsl02(CWnd* pParent);

    CSpreadSheet m_gridDownUp;
    CSpreadSheet m_gridNearFar;
    CSpreadSheet m_gridCounters;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
