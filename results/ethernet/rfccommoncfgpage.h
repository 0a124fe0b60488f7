// The RFC 2544 set-up page: configuration and, for the two-port records,
// the test's overall result (types 334, 356, 350, 361, 373, 401, 524, 446,
// 461, 475, 503, 623).
#pragma once

#include "mdlgview.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CRfc2544CommonCfg : public CMDlgView {
public:
    explicit CRfc2544CommonCfg(CWnd* pParent);

    CStatic m_wndResultLabel;
    CSpreadSheet m_gridConfig;
    CSpreadSheet m_gridResult;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
