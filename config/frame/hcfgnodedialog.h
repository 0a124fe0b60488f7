// The page bases of the editor's right pane.
//
// CHcfgNodeDialog is any page: it takes the pane's size, leaves the page on
// Shift+Tab, and declares the two operations the frame calls on every page
// (Transfer and FocusFirstItem). CHcfgRbrcNodeDialog is a page bound to one
// configuration block, holding the three references its creator sets after
// construction and before the window exists. A page reads them from its
// dialog initialisation on and never frees them.
#pragma once

#include <afxwin.h>

#include "mfc/dialog.h"

struct tagSTF_RUBRIC;
class CHxcfgConfigWrap;
struct CONFIG_FEATURE_FLAGS;

class CHcfgNodeDialog : public CDialog {
public:
    CHcfgNodeDialog(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) {}

    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Puts the keyboard focus on the page's first input.
    virtual void FocusFirstItem();
    // Tab (Shift+Tab with bBack) from outside the page: the focus to its
    // first input (its last with bBack; a page of one input starts at its
    // first item either way).
    void EnterFrom(BOOL bBack);
    // FALSE: fills the page's controls from its data; TRUE: writes them back.
    virtual void Transfer(BOOL bSave) = 0;

    // Moves the page to its parent's top-left corner with the parent's size.
    void FitToParent(BOOL bRepaint);
    // The WM_SIZE handler: a page whose window has another size than cx by
    // cy moves to its parent's top-left corner with that size (no repaint).
    void SetPageSize(UINT nType, int cx, int cy);
    // Moves all child windows together so that the rectangle around them is
    // centred in the client area.
    void CenterControls();

    // The window that Shift+Tab inside any page of this thread gives the
    // focus to (the editor's tree); null when none. The window registers
    // itself when it is created and clears itself when it goes away.
    static void SetLeaveWindow(HWND hWnd);
    static HWND GetLeaveWindow();

protected:
    // Tab (Shift+Tab with bBack) from hFrom: when it is the page's last
    // (first) input, the focus goes to the leave window; false otherwise.
    bool LeaveFrom(HWND hFrom, BOOL bBack);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg LRESULT OnNextDlgCtl(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

class CHcfgRbrcNodeDialog : public CHcfgNodeDialog {
public:
    using CHcfgNodeDialog::CHcfgNodeDialog;

    tagSTF_RUBRIC* m_pBlock = nullptr;        // the block, inside the working copy
    CHxcfgConfigWrap* m_pConfig = nullptr;    // that working copy
    CONFIG_FEATURE_FLAGS* m_pFlags = nullptr; // the tree's feature flags
};
