// CStandardDir: the four standard directories (trace files, measurement
// protocols, configuration files, filters), each chosen with the folder
// dialog.
#pragma once

#include <afxwin.h>

// Runs the folder dialog, starting at current when that folder exists (else
// with no start folder); TRUE with the chosen folder (no trailing
// backslash) on OK.
BOOL PickFolder(CWnd* pParent, const CString& current, CString& chosen);

class CStandardDir : public CDialog {
public:
    explicit CStandardDir(CWnd* pParent = nullptr);

    // Copies the values in, runs the dialog and copies them back on IDOK.
    int Run(CString& hmpDir, CString& qtfDir, CString& hcnDir, CString& fltDir);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg BOOL OnBrowse(UINT nID);
    DECLARE_MESSAGE_MAP()

private:
    CString* ValueOf(UINT nButton);

    CString m_strQtf, m_strHmp, m_strHcn, m_strFlt;
};
