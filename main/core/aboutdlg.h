// CAboutDlg: the program's about box: caption and version lines from the
// program's own version block, a description of the running Windows
// version, a button to the web site, and three pages in a list (contact
// lines, the modules loaded in the process, thanks).
#pragma once

#include <afxcmn.h>
#include <afxwin.h>

class CAboutDlg : public CDialog {
public:
    static constexpr int kPageCount = 3;

    explicit CAboutDlg(CWnd* pParent = nullptr);

    // The running system: the distribution's name and the kernel release.
    static CString RunningSystemText();

    int CurrentPage() const { return m_tabs.m_hWnd ? m_tabs.GetCurSel() : -1; }
    CListBox& PageList() { return m_list; }

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnTabChange(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnNextPage();
    afx_msg void OnPreviousPage();
    afx_msg void OnWebButton();
    DECLARE_MESSAGE_MAP()

private:
    void FillPage(int page);
    void ShowPage(int page);
    void ReadVersionBlock(CString& caption, CString& versionText);

    CTabCtrl m_tabs;
    CListBox m_list;
    int m_nTabs = 0;
    int m_nWidest = 0;
    int m_nInitialExtent = 0;
};
