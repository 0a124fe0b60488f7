/*
 * Lends one progress bar to one owner at a time: starting it saves pane 0's text, ending it puts
 * that text back, and calls from others change nothing.
 */
#include "virtualstatusbar.h"

BOOL CVirtualStatusBar::StartProgress(const void* owner, LPCTSTR pszText) {
    if (!m_bFree || !m_hWnd) return FALSE;
    // Created before anything is changed, so a failure leaves the pane text and the owner as they
    // were.
    if (!m_progress.Create(WS_CHILD | WS_VISIBLE, CRect(100, 3, 223, 16), this, kProgressId)) return FALSE;
    m_strSavedText = GetPaneText(0);
    SetPaneText(0, pszText ? pszText : u"");
    m_pOwner = owner;
    m_bFree = FALSE;
    return TRUE;
}

BOOL CVirtualStatusBar::EndProgress(const void* owner) {
    // If the window cannot be destroyed, the owner keeps the bar and may try again.
    if (m_bFree || owner != m_pOwner || !m_progress.DestroyWindow()) return FALSE;
    SetPaneText(0, m_strSavedText);
    m_pOwner = nullptr;
    m_bFree = TRUE;
    return TRUE;
}

void CVirtualStatusBar::SetProgressRange(short nLow, short nHigh, const void* owner) {
    if (!m_bFree && owner == m_pOwner) m_progress.SetRange(nLow, nHigh);
}

int CVirtualStatusBar::SetProgressPos(int nPos, const void* owner) {
    if (m_bFree || owner != m_pOwner) return 0;
    return m_progress.SetPos(nPos);
}

CString CVirtualStatusBar::PositionText(int a, int b) {
    CString text;
    // 7 and 120 give "00000007 : 00000120"; 45 and -2 give "45 %".
    if (b >= 0)
        text.Format(u"%.8d : %.8d", a, b);
    else if (b == -2)
        text.Format(u"%.2d %%", a);
    return text;
}

void CVirtualStatusBar::SetPositionText(int a, int b) {
    if (GetCount() < 2) return;
    SetPaneText(1, PositionText(a, b), TRUE);
}
