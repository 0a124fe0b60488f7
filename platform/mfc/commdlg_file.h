// CFileDialog: the open and save dialogs with MFC's members. The object is
// attached to the explorer hook's child window while the dialog runs, so
// GetParent() is the dialog; CDN_* notifications reach the virtual
// handlers. m_ofn may be changed before DoModal (flags, initial folder,
// title, a hook or child template of the caller's own).
#pragma once
#pragma GCC visibility push(default)

#include "mfc/dialog.h"
#include "ui/commdlg.h"

#include <string>

class CFileDialog : public CDialog {
    DECLARE_DYNAMIC(CFileDialog)

public:
    explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr, DWORD dwSize = 0, BOOL bVistaStyle = TRUE);
    ~CFileDialog() override;

    INT_PTR DoModal() override;

    OPENFILENAMEW m_ofn;
    BOOL m_bOpenFileDialog;
    CString m_strFilter; // the filter as given ("a|b||")

    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;
    CString GetFolderPath() const; // while the dialog runs
    BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) ? TRUE : FALSE; }
    POSITION GetStartPosition() const { return (POSITION)m_ofn.lpstrFile; }
    CString GetNextPathName(POSITION& pos) const;

    // The explorer hook MFC installs; a caller's own hook may call it first.
    static UINT_PTR CALLBACK HookProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    // TRUE refuses the name (the dialog stays open).
    virtual BOOL OnFileNameOK();
    virtual void OnInitDone();
    virtual void OnFileNameChange();
    virtual void OnFolderChange();
    virtual void OnTypeChange();

private:
    WCHAR m_szFileName[4096];
    WCHAR m_szFileTitle[260];
    std::u16string m_filterBuffer; // NUL-separated form of m_strFilter
    std::u16string m_defExt;
};

#pragma GCC visibility pop
