// The layer-1 status page of a primary-rate line (record type 12).
#pragma once

#include "mdlgview.h"

#pragma GCC visibility push(default)

// Declares a dialog page that keeps its layer-1 results as ready texts in CString members and
// overrides the hooks for data lookup, control exchange and dialog set-up.
class CErrDlg : public CMDlgView {
public:
    explicit CErrDlg(CWnd* pParent);
    BOOL HasData(CMeasureProtocol* pProtocol) override;

    CString m_strSignal, m_strDuration, m_strFas, m_strABit, m_strAis, m_strCrcError, m_strCodeError;
    CString m_strCrc4, m_strEBit, m_strFrameError, m_strLineCode;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
};

#pragma GCC visibility pop
