// The voltage page: signal level and phantom feeding (record type 5).
#pragma once

#include "mdlgview.h"

#pragma GCC visibility push(default)

class CVoltDlg : public CMDlgView {
public:
    explicit CVoltDlg(CWnd* pParent);
    BOOL HasData(CMeasureProtocol* pProtocol) override;

    CString m_strSignalValue, m_strSignalValuation, m_strPhantomValue, m_strPhantomValuation;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
