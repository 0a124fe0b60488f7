// The VoIP call generator page (record types 456 and 501): the call
// configuration above, the connected calls and test errors below.
#pragma once

#include "mdlgview.h"
#include "spreadsheet.h"

#pragma GCC visibility push(default)

class CVoIPMultiCall : public CMDlgView {
public:
    explicit CVoIPMultiCall(CWnd* pParent);
    ~CVoIPMultiCall() override;

    CSpreadSheet m_wndConfig;
    CSpreadSheet m_wndResult;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
