// The RFC 2544 data-rate page (types 504 and 625), in group "RFC Port1>2".
#pragma once

#include "mdlgview.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CRfc2544DataRate : public CMDlgView {
public:
    explicit CRfc2544DataRate(CWnd* pParent);

    CSpreadSheet m_grid;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
