// The capability lists of types 73 and 83: the "Down:" and "Up:" lists side
// by side, one row per list byte.
#pragma once

#include "mdlgview.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CShdslCapList : public CMDlgView {
public:
    explicit CShdslCapList(CWnd* pParent);

    CSpreadSheet m_gridDown;
    CSpreadSheet m_gridUp;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
