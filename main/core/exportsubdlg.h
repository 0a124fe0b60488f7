// CExportSubDlg: which records a text export covers (the whole trace, the
// marked records or a range).
#pragma once

#include <afxwin.h>

class CExportSubDlg : public CDialog {
public:
    explicit CExportSubDlg(CWnd* pParent = nullptr);

    // The edits start as first and last, the choice at "marked" (TRUE) or
    // "complete" (FALSE). Afterwards, whatever the result: the range choice
    // sets first and last from the edits (text that is no number reads as
    // 0), "complete" sets both to 0, "marked" leaves them. The dialog's result.
    int Run(int& first, int& last, BOOL marked);

    int m_nChoice = 0; // 0 complete, 1 marked, 2 range
    CString m_strFirst;
    CString m_strLast;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnRangeEdited();
    DECLARE_MESSAGE_MAP()

private:
    bool m_bFilling = false;
};
