// The page "SHDSL" of the older layouts (types 39, 48, 57, 58, 72, 118): a
// fixed page of the older protocol when it holds 39, 48, 57 or 58, else a
// page of the "Line Result" group.
#pragma once

#include "mdlgview.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CSHDSL : public CMDlgView {
public:
    explicit CSHDSL(CWnd* pParent);
    BOOL HasData(CMeasureProtocol* pProtocol) override;

    CSpreadSheet m_gridConfig;
    CSpreadSheet m_gridGlobal;
    CSpreadSheet m_gridUnits;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
