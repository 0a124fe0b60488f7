// The ADSL2/2+ counters page of record type 67.
#pragma once

#include "mdlgview.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CAdsl2 : public CMDlgView {
public:
    explicit CAdsl2(CWnd* pParent);

    CSpreadSheet m_Grid;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
