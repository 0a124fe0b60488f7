// The X.31 page: the TEIs of the X.31 test (record type 10).
#pragma once

#include "mdlgview.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CX31Dlg : public CMDlgView {
public:
    explicit CX31Dlg(CWnd* pParent);
    BOOL HasData(CMeasureProtocol* pProtocol) override;

    CSpreadSheet m_wndGrid;
    CString m_strStatus, m_strNumber;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
