// CZodovMPInp: asks for a new protocol name, with a counter of the
// characters used of the maximum.
#pragma once

#include <afxwin.h>

#define IDD_ZODOV_MP_INPUT 1382
#define IDC_MP_INPUT_NAME 1316
#define IDC_MP_INPUT_COUNTER 1522
#define IDC_MP_INPUT_DATE 1523
#define IDC_MP_INPUT_PLUS 1524

class CZodovMPInp : public CDialog {
public:
    explicit CZodovMPInp(CWnd* pParent = nullptr) : CDialog(IDD_ZODOV_MP_INPUT, pParent) {}

    // Asks with name as the start; on IDOK name becomes the edited text cut
    // to maxLen characters. The dialog result.
    int Run(CString& name, int maxLen);

    CString m_strName, m_strCounter;
    int m_nMaxLen = 50;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnNameChange();
    DECLARE_MESSAGE_MAP()

private:
    void ShowCounter();
};
