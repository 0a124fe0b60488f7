// A toolbar and a status bar for a dialog. Both take their idle update from
// the dialog they sit in; the status bar shows a default text and, for a
// while, a temporary one that falls back to the default on its timer.
#pragma once

#include <afxext.h>

class CDlgToolBar : public CToolBar {
protected:
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()
};

class CDlgStatusBar : public CStatusBar {
public:
    enum : int { kDefaultText = 0, kTemporaryText = 1 };
    enum : UINT { kFallBackTimer = 1 };
    static constexpr UINT kUntilChanged = 0xFFFFFFFFu;

    CDlgStatusBar();

    // Text null means the idle message. Default text (mode 0): shown at once
    // unless a temporary text is running, then when it ends. Temporary text
    // (mode 1): shown at once, for nMilliseconds (the timer restarts) or,
    // with kUntilChanged, until the next text. Other modes do nothing.
    void ShowText(LPCTSTR pszText, int nMode, UINT nMilliseconds = kUntilChanged);
    void ShowText(UINT nID, int nMode, UINT nMilliseconds = kUntilChanged);

    CString m_strDefault;
    UINT_PTR m_nTimer = 0;

protected:
    afx_msg LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()
};
