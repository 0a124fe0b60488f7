// CToolTipCtrl.
#include "mfc/ctrl_tooltip.h"

#include "mfc/module_state.h"

// Drives a tooltip window by messages, each of which names a tool by the pair of window and ID.
// FillInToolInfo builds that pair for the methods that add, change, query or delete a tool, so the
// caller must give the same pWnd and nIDTool that AddTool received. After Create and AddTool,
// mouse messages passed to RelayEvent let the control decide when to show a tip.
IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) {
    // As WS_POPUP is set, this handle becomes the owner, not a parent; null makes an unowned tip
    // window.
    HWND owner = pParentWnd ? pParentWnd->GetSafeHwnd() : nullptr;
    return CWnd::CreateEx(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | dwStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, nullptr);
}

void CToolTipCtrl::FillInToolInfo(TOOLINFO& ti, CWnd* pWnd, UINT_PTR nIDTool) const {
    // Callers pass an uninitialised structure, so it is cleared first and fields they do not set
    // stay zero.
    ti = TOOLINFO{};
    ti.cbSize = sizeof(TOOLINFO);
    HWND hwnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    if (nIDTool == 0) {
        // The window is the tool; its parent relays the messages around it.
        HWND parent = hwnd ? ::GetParent(hwnd) : nullptr;
        // A top-level window has no parent and then stands for itself. As the parent is looked up
        // on each call, moving the window to another parent changes the pair that names its tool.
        ti.hwnd = parent ? parent : hwnd;
        // Tells the control that uId holds a window handle instead of a number.
        ti.uFlags = TTF_IDISHWND;
        ti.uId = (UINT_PTR)hwnd;
    } else {
        ti.hwnd = hwnd;
        ti.uId = nIDTool;
    }
}

void CToolTipCtrl::Activate(BOOL bActivate) {
    ::SendMessageW(m_hWnd, TTM_ACTIVATE, (WPARAM)bActivate, 0);
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
    // String ID 0 is refused together with a null window.
    if (!pWnd || !nIDText) return FALSE;
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    // The rectangle matters for tools with a nonzero ID; a tool that is a whole window covers its
    // own area.
    if (lpRectTool) ti.rect = *lpRectTool;
    // The control loads the string itself, so it needs the module that contains the resource as
    // well as the ID.
    ti.hinst = AfxFindResourceHandle(MAKEINTRESOURCEW(nIDText), RT_STRING);
    ti.lpszText = MAKEINTRESOURCEW(nIDText);
    return (BOOL)::SendMessageW(m_hWnd, TTM_ADDTOOLW, 0, (LPARAM)&ti);
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
    if (!pWnd) return FALSE;
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    if (lpRectTool) ti.rect = *lpRectTool;
    // This may also be LPSTR_TEXTCALLBACK, a marker value that is passed on and never read as text
    // here.
    ti.lpszText = const_cast<LPTSTR>(lpszText);
    return (BOOL)::SendMessageW(m_hWnd, TTM_ADDTOOLW, 0, (LPARAM)&ti);
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool) {
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    ::SendMessageW(m_hWnd, TTM_DELTOOLW, 0, (LPARAM)&ti);
}

void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const {
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    // The control copies at most 80 characters, as TTM_GETTEXT documents.
    WCHAR buffer[80 + 1] = {};
    // The buffer starts zeroed, so str becomes empty if the control copies nothing.
    ti.lpszText = buffer;
    ::SendMessageW(m_hWnd, TTM_GETTEXTW, 80, (LPARAM)&ti);
    str = buffer;
}

BOOL CToolTipCtrl::GetToolInfo(LPTOOLINFO lpToolInfo, CWnd* pWnd, UINT_PTR nIDTool) const {
    if (!lpToolInfo) return FALSE;
    // Overwrites everything the caller put in *lpToolInfo, including lpszText, which becomes null;
    // use GetText for the text.
    FillInToolInfo(*lpToolInfo, pWnd, nIDTool);
    return (BOOL)::SendMessageW(m_hWnd, TTM_GETTOOLINFOW, 0, (LPARAM)lpToolInfo);
}

void CToolTipCtrl::SetToolInfo(LPTOOLINFO lpToolInfo) {
    ::SendMessageW(m_hWnd, TTM_SETTOOLINFOW, 0, (LPARAM)lpToolInfo);
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect) {
    if (!lpRect) return;
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    ti.rect = *lpRect;
    ::SendMessageW(m_hWnd, TTM_NEWTOOLRECTW, 0, (LPARAM)&ti);
}

int CToolTipCtrl::GetToolCount() const {
    return (int)::SendMessageW(m_hWnd, TTM_GETTOOLCOUNT, 0, 0);
}

void CToolTipCtrl::UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool) {
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    ti.lpszText = const_cast<LPTSTR>(lpszText);
    ::SendMessageW(m_hWnd, TTM_UPDATETIPTEXTW, 0, (LPARAM)&ti);
}

void CToolTipCtrl::UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool) {
    TOOLINFO ti;
    FillInToolInfo(ti, pWnd, nIDTool);
    ti.hinst = AfxFindResourceHandle(MAKEINTRESOURCEW(nIDText), RT_STRING);
    ti.lpszText = MAKEINTRESOURCEW(nIDText);
    ::SendMessageW(m_hWnd, TTM_UPDATETIPTEXTW, 0, (LPARAM)&ti);
}

BOOL CToolTipCtrl::HitTest(CWnd* pWnd, CPoint pt, LPTOOLINFO lpToolInfo) const {
    TTHITTESTINFO hi{};
    hi.hwnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    hi.pt = pt;
    hi.ti.cbSize = sizeof(TOOLINFO);
    BOOL hit = (BOOL)::SendMessageW(m_hWnd, TTM_HITTESTW, 0, (LPARAM)&hi);
    // On a miss *lpToolInfo keeps its old contents.
    if (hit && lpToolInfo) *lpToolInfo = hi.ti;
    return hit;
}

void CToolTipCtrl::RelayEvent(LPMSG lpMsg) {
    ::SendMessageW(m_hWnd, TTM_RELAYEVENT, 0, (LPARAM)lpMsg);
}

void CToolTipCtrl::SetDelayTime(UINT nDelay) {
    ::SendMessageW(m_hWnd, TTM_SETDELAYTIME, TTDT_AUTOMATIC, (LPARAM)nDelay);
}

// dwDuration selects which delay to set, as a TTDT_ value, and iTime is the time in milliseconds.
// Only the low 16 bits of iTime are sent: 5000 arrives whole, 70000 as 4464.
void CToolTipCtrl::SetDelayTime(DWORD dwDuration, int iTime) {
    ::SendMessageW(m_hWnd, TTM_SETDELAYTIME, (WPARAM)dwDuration, MAKELPARAM(iTime, 0));
}

int CToolTipCtrl::GetDelayTime(DWORD dwDuration) const {
    return (int)::SendMessageW(m_hWnd, TTM_GETDELAYTIME, (WPARAM)dwDuration, 0);
}

int CToolTipCtrl::SetMaxTipWidth(int iWidth) {
    return (int)::SendMessageW(m_hWnd, TTM_SETMAXTIPWIDTH, 0, (LPARAM)iWidth);
}

int CToolTipCtrl::GetMaxTipWidth() const {
    return (int)::SendMessageW(m_hWnd, TTM_GETMAXTIPWIDTH, 0, 0);
}

void CToolTipCtrl::Pop() {
    ::SendMessageW(m_hWnd, TTM_POP, 0, 0);
}

void CToolTipCtrl::Update() {
    ::SendMessageW(m_hWnd, TTM_UPDATE, 0, 0);
}
