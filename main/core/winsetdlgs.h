// The window-set dialogs: pick a set to load, pick and name a set to save
// into, export a set to a window-set file, import a file into a set. Each
// lists the application's first "MaxSet" set names and preselects the set
// it is run with.
#pragma once

#include "regstorage.h"

#include <afxwin.h>

// The list of sets that the four dialogs share.
class CWinSetListDlg : public CDialog {
public:
    CWinSetListDlg(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) {}

protected:
    BOOL OnInitDialog() override;
    // The selected line, or the preselected set when none is selected.
    int SelectedSet();
    // The name edit (when the dialog has one) follows the selection.
    afx_msg void OnSelChange();

    int m_nSet = 0;
    CListBox m_list;
    BOOL m_bHasNameEdit = FALSE;
    CString m_strName;
    DECLARE_MESSAGE_MAP()
};

class CLoadWinSet : public CWinSetListDlg {
public:
    explicit CLoadWinSet(CWnd* pParent = nullptr);
    // IDOK: the chosen set becomes current (and is stored as "SetNo").
    int Run(int& set);

protected:
    afx_msg void OnDblClk();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

class CSaveWinSet : public CWinSetListDlg {
public:
    explicit CSaveWinSet(CWnd* pParent = nullptr);
    // IDOK: the chosen set becomes current; a non-empty name renames it.
    int Run(int& set);

protected:
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

// The file part of the export and import dialogs.
class CWinSetFileDlg : public CWinSetListDlg {
public:
    CWinSetFileDlg(UINT nIDTemplate, CWnd* pParent, BOOL bExport);

    // Where the "..." file dialog starts: the user's documents folder.
    static CString StartFolder();

protected:
    void OnOK() override;
    afx_msg void OnBrowse();

    BOOL m_bExport;
    CString m_strFile;
    DECLARE_MESSAGE_MAP()
};

class CExpWinSet : public CWinSetFileDlg {
public:
    explicit CExpWinSet(CWnd* pParent = nullptr);
    // IDOK: the chosen set exported into the chosen file.
    int Run(int& set, CRegStorage& reg);
};

class CImpWinSet : public CWinSetFileDlg {
public:
    explicit CImpWinSet(CWnd* pParent = nullptr);
    // IDOK: the chosen file imported into the chosen set under the new name;
    // reload is TRUE when that set is the one the dialog was run with.
    int Run(int& set, CRegStorage& reg, BOOL& reload);
};
