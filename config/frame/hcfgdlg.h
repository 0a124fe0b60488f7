// The configuration editor's window: a resizable modal dialog with a
// toolbar, the configuration tree on the left, the selected node's page on
// the right and a status bar. The tree does the work on configurations; the
// dialog lays out the panes, routes commands to the tree, shows tool tips
// and prompts, and asks before closing with unsaved changes.
#pragma once

#include "dlgbars.h"
#include "hcfgtreectrl.h"
#include "splitdialog.h"

// The right pane: the pages are its children. It draws nothing itself and
// hands its size on to the page it holds.
class CPanePlaceHolder : public CButton {
protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()
};

class CHcfgDlg : public CSplitDialog {
public:
    enum { IDD = 102 };
    enum : int { IDC_TREE = 1000, IDC_PLACEHOLDER = 1009 };
    enum : UINT {
        ID_EXPAND_ALL = 32771,
        ID_COLLAPSE_ALL = 32775,
        ID_APPLY = 32777,
        ID_CONFIGURE = 32779,
        ID_DISCARD = 32780,
        ID_COLLAPSE_BRANCH = 32783,
        ID_EXPAND = 32785,
        ID_COLLAPSE = 32786,
        ID_WRITE_CONFIG = 32793,
        ID_SAVE = 32797,
        ID_DISCARD_ALL = 32802,
        ID_RELOAD_ALL = 32803,
        ID_COPY_PROFILE = 33044,
        ID_SAVE_KEY = 33045,
        ID_SAVE_AS = 33048,
        ID_IMPORT_IPTV = 33049,
    };
    static constexpr UINT kPromptMilliseconds = 2000;

    CHcfgDlg();
    ~CHcfgDlg() override;

    int m_nLastPromptId = 0;
    int m_nCurrentPromptId = 0;
    CPanePlaceHolder m_PlaceHolder;
    CHcfgTreeCtrl m_Tree;
    HICON m_hIcon = nullptr;
    CPane* m_pRootPane = nullptr;
    CPane* m_pLeftPane = nullptr;
    CPane* m_pRightPane = nullptr;
    HACCEL m_hAccel = nullptr;
    CDlgStatusBar m_StatusBar;
    CDlgToolBar m_ToolBar;

    // The tool-tip text of a command: the part of its string after the
    // first newline (empty without one); FALSE when it has no string.
    static BOOL ToolTipText(UINT nID, CString& text);

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSaveKey();
    afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    // The tree's selected item has a new path text (its labels changed).
    afx_msg LRESULT OnPathChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    void CreateBars();
    BOOL OnToolTipNotify(NMHDR* pNMHDR, LRESULT* pResult);
};
