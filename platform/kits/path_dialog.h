// CPathDialog: folder selection on the platform's folder dialog
// (SHBrowseForFolder), with a caption, an instruction text and a folder to
// start in.
#pragma once
#pragma GCC visibility push(default)

#include "mfc/cstring.h"

class CWnd;

class CPathDialog {
public:
    // Null caption: the folder dialog's own; null title: no instruction;
    // null or missing initial path: the current directory; null parent: the
    // active window owns it (the top-level window of the parent otherwise).
    CPathDialog(LPCTSTR lpszCaption = nullptr, LPCTSTR lpszTitle = nullptr, LPCTSTR lpszInitialPath = nullptr,
                CWnd* pParent = nullptr);
    virtual ~CPathDialog();

    // IDOK with the chosen folder, else IDCANCEL.
    virtual INT_PTR DoModal();
    // The chosen folder, without a trailing backslash (empty before OK).
    CString GetPathName() const { return m_strPath; }

private:
    static int CALLBACK BrowseCallback(HWND hwnd, UINT uMsg, LPARAM lParam, LPARAM lpData);

    CString m_strCaption, m_strTitle, m_strInitialPath, m_strPath;
    bool m_bCaption, m_bTitle;
    CWnd* m_pParent;
};

#pragma GCC visibility pop
