// COpenSubDlg: the panel beside the file-open dialog when a trace is
// opened: the window set to apply and the filter file to load with it.
#pragma once

#include <PathStatic.h>
#include <afxdlgs.h>
#include <afxwin.h>

class COpenSubDlg : public CDialog {
public:
    static constexpr int kSetLineHeight = 20;

    COpenSubDlg();

    // Runs the file dialog with the panel at its right. After OK the chosen
    // window set becomes current, and a chosen filter gives filterPath =
    // folder + "\" + filter name (else filterPath is left as it is).
    int Run(CFileDialog& dlg, CString filterFolder, CString& filterPath);

    // While the panel shows: its folder and its filter list.
    const CString& Folder() const { return m_strFolder; }
    // Lists the folder's "*.flt" files and subfolders after "--- no filter ---".
    void FillFilters();

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnBrowse();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    static UINT_PTR CALLBACK HookProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    // Creates the panel in the file dialog and widens that by the panel.
    void Attach(HWND hFileDlg);

    CPathStatic m_folder;
    CListBox m_sets, m_filters;
    CString m_strFolder;
    int m_nSet = 0;
    CString m_strFilter;
    LPOFNHOOKPROC m_pfnSavedHook = nullptr;
};
