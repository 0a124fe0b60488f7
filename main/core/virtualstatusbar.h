// CVirtualStatusBar: the main frame's status bar. Pane 0 carries the
// message text and, during a long operation, a progress bar with the
// operation's text; pane 1 a position text (record and count, or a
// percentage). One operation at a time owns the progress: each call names
// its owner and calls from anyone else are ignored.
#pragma once

#include <afxcmn.h>
#include <afxext.h>

class CVirtualStatusBar : public CStatusBar {
public:
    static constexpr UINT kProgressId = 1;

    CVirtualStatusBar() = default;

    // FALSE while another progress is shown or when the control cannot be
    // made; else the progress shows with pszText in pane 0.
    BOOL StartProgress(const void* owner, LPCTSTR pszText);
    // FALSE unless owner shows the progress; puts pane 0's text back.
    BOOL EndProgress(const void* owner);
    void SetProgressRange(short nLow, short nHigh, const void* owner);
    // The previous position; 0 for anyone but the owner.
    int SetProgressPos(int nPos, const void* owner);
    // b >= 0: "a : b" as eight digits each; b == -2: a as a percentage;
    // any other negative b: empty.
    void SetPositionText(int a, int b);
    static CString PositionText(int a, int b);

    BOOL IsFree() const { return m_bFree; }
    // The progress control while a progress is shown, else null.
    CProgressCtrl* GetProgressCtrl() { return m_progress.m_hWnd ? &m_progress : nullptr; }

private:
    CProgressCtrl m_progress; // a window only while a progress is shown
    CString m_strSavedText;
    const void* m_pOwner = nullptr;
    BOOL m_bFree = TRUE;
};
