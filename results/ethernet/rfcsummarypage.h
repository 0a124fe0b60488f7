// The RFC 2544 summary page (types 357 and 360): headline verdict, run time
// and the per-port grid.
#pragma once

#include "kits/label.h"
#include "mdlgview.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CRfc2544Common : public CMDlgView {
public:
    explicit CRfc2544Common(CWnd* pParent);

    CLabel m_wndHeadline;
    CLabel m_wndVerdict;
    CString m_strRuntime;
    CSpreadSheet m_grid;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
