/*
 * Makes the MFC control bars work in a dialog, where no frame window drives them. Idle updates go
 * to the parent dialog as command target. The status bar's state is m_strDefault and m_nTimer,
 * which is nonzero while a timed text runs and holds back new default texts.
 */
#include "dlgbars.h"

namespace {

// The platform's bars take their command target as a frame and use it only
// as a command target: the dialog goes in as one.
CFrameWnd* AsTarget(CWnd* pParent) {
    return reinterpret_cast<CFrameWnd*>(static_cast<CCmdTarget*>(pParent));
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgToolBar, CToolBar)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

LRESULT CDlgToolBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
    CWnd* parent = GetParent();
    // A hidden bar is skipped; wParam tells whether commands without a handler are disabled.
    if ((GetStyle() & WS_VISIBLE) && parent) OnUpdateCmdUI(AsTarget(parent), (BOOL)wParam);
    return 0;
}

BEGIN_MESSAGE_MAP(CDlgStatusBar, CStatusBar)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
ON_WM_TIMER()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgStatusBar::CDlgStatusBar() {
    m_strDefault.LoadString(AFX_IDS_IDLEMESSAGE);
}

LRESULT CDlgStatusBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
    CWnd* parent = GetParent();
    if ((GetStyle() & WS_VISIBLE) && parent) OnUpdateCmdUI(AsTarget(parent), (BOOL)wParam);
    return 0;
}

void CDlgStatusBar::ShowText(UINT nID, int nMode, UINT nMilliseconds) {
    CString text;
    text.LoadString(nID);
    ShowText(text, nMode, nMilliseconds);
}

void CDlgStatusBar::ShowText(LPCTSTR pszText, int nMode, UINT nMilliseconds) {
    CString text;
    if (pszText)
        text = pszText;
    else
        text.LoadString(AFX_IDS_IDLEMESSAGE);
    if (nMode == kDefaultText) {
        m_strDefault = text;
        // Only a running timer delays the text, so one shown with kUntilChanged is replaced at
        // once.
        if (!m_nTimer && GetSafeHwnd()) SetWindowText(m_strDefault);
    } else if (nMode == kTemporaryText) {
        if (GetSafeHwnd()) SetWindowText(text);
        if (nMilliseconds != kUntilChanged) {
            // Setting the same timer id again restarts the full time.
            m_nTimer = GetSafeHwnd() ? SetTimer(kFallBackTimer, nMilliseconds, nullptr) : 0;
        } else if (m_nTimer) {
            // A timer left running would soon replace this text with the default.
            KillTimer(kFallBackTimer);
            m_nTimer = 0;
        }
    }
}

void CDlgStatusBar::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kFallBackTimer) {
        KillTimer(kFallBackTimer);
        // Must be zero before ShowText, which otherwise stores the default without showing it.
        m_nTimer = 0;
        ShowText(m_strDefault, kDefaultText);
    }
    CStatusBar::OnTimer(nIDEvent);
}

void CDlgStatusBar::OnDestroy() {
    CStatusBar::OnDestroy();
    if (m_nTimer) {
        KillTimer(kFallBackTimer);
        m_nTimer = 0;
    }
}
