// The "Result" page beside an ADSL record with a result block (common types
// 134 to 529, classic 114 and 129): its line parameters and error counters.
#pragma once

#include "mdlgview.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CAdslCommonRes : public CMDlgView {
public:
    explicit CAdslCommonRes(CWnd* pParent);

    CSpreadSheet m_LineGrid;
    CSpreadSheet m_CounterGrid;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
