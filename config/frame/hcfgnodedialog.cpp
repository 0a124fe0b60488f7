#include "hcfgnodedialog.h"

#include "grid/GridCtrl.h"

#include <algorithm>
#include <vector>

namespace {
thread_local HWND t_leaveWindow = nullptr;
}

BEGIN_MESSAGE_MAP(CHcfgNodeDialog, CDialog)
ON_WM_SIZE()
ON_MESSAGE(WM_NEXTDLGCTL, OnNextDlgCtl)
END_MESSAGE_MAP()

void CHcfgNodeDialog::SetLeaveWindow(HWND hWnd) {
    t_leaveWindow = hWnd;
}

HWND CHcfgNodeDialog::GetLeaveWindow() {
    return t_leaveWindow && ::IsWindow(t_leaveWindow) ? t_leaveWindow : nullptr;
}

bool CHcfgNodeDialog::LeaveFrom(HWND hFrom, BOOL bBack) {
    HWND target = GetLeaveWindow();
    if (!target) return false;
    // The page's last input for Tab, its first for Shift+Tab; a page
    // without one is left at once.
    HWND edge = ::GetNextDlgTabItem(m_hWnd, nullptr, !bBack);
    if (edge && hFrom != edge && !::IsChild(edge, hFrom)) return false;
    ::SetFocus(target);
    return true;
}

void CHcfgNodeDialog::EnterFrom(BOOL bBack) {
    HWND first = ::GetNextDlgTabItem(m_hWnd, nullptr, FALSE);
    HWND last = ::GetNextDlgTabItem(m_hWnd, nullptr, TRUE);
    // A page of one input (a grid page) starts at its first item either way.
    if (!bBack || first == last)
        FocusFirstItem();
    else
        SendMessage(WM_NEXTDLGCTL, (WPARAM)last, TRUE);
}

void CHcfgNodeDialog::FocusFirstItem() {
    if (HWND first = ::GetNextDlgTabItem(m_hWnd, nullptr, FALSE))
        SendMessage(WM_NEXTDLGCTL, (WPARAM)first, TRUE);
}

LRESULT CHcfgNodeDialog::OnNextDlgCtl(WPARAM wParam, LPARAM lParam) {
    // A control that moves the focus on by itself (a grid past its ends)
    // leaves the page as the keys do.
    if (!LOWORD(lParam) && LeaveFrom(::GetFocus(), wParam != 0)) return 0;
    return Default();
}

BOOL CHcfgNodeDialog::PreTranslateMessage(MSG* pMsg) {
    // Tab from the page's last input and Shift+Tab from its first leave the
    // page for the tree; inside the page the keys go from input to input.
    // Ctrl+Tab stays the dialog's, and a grid cell's editor takes the keys
    // to the next or previous cell.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_TAB && GetKeyState(VK_CONTROL) >= 0 &&
        ::IsChild(m_hWnd, pMsg->hwnd) && !CGridCtrl::FromInPlaceEditor(pMsg->hwnd) &&
        !(::SendMessageW(pMsg->hwnd, WM_GETDLGCODE, VK_TAB, (LPARAM)pMsg) &
          (DLGC_WANTTAB | DLGC_WANTALLKEYS)) &&
        LeaveFrom(pMsg->hwnd, GetKeyState(VK_SHIFT) < 0))
        return TRUE;
    // Ctrl+key goes to the window around the pane first (its accelerators,
    // Ctrl+S among them), which the page's own dialog handling would end:
    // the editor's own window, never the windows that own it (a host
    // program's frame would take the key from the editor).
    if (pMsg->message == WM_KEYDOWN && GetKeyState(VK_CONTROL) < 0)
        if (CWnd* top = CWnd::FromHandle(::GetAncestor(m_hWnd, GA_ROOT));
            top && top != this && top->PreTranslateMessage(pMsg))
            return TRUE;
    return CDialog::PreTranslateMessage(pMsg);
}

void CHcfgNodeDialog::OnSize(UINT nType, int cx, int cy) {
    SetPageSize(nType, cx, cy);
}

void CHcfgNodeDialog::FitToParent(BOOL bRepaint) {
    CWnd* parent = GetParent();
    if (!GetSafeHwnd() || !parent) return;
    CRect client;
    parent->GetClientRect(&client);
    MoveWindow(0, 0, client.Width(), client.Height(), bRepaint);
}

void CHcfgNodeDialog::SetPageSize(UINT /*nType*/, int cx, int cy) {
    if (!GetSafeHwnd()) return;
    CRect own;
    GetWindowRect(&own);
    if (own.Width() == cx && own.Height() == cy) return;
    SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

void CHcfgNodeDialog::CenterControls() {
    if (!GetSafeHwnd()) return;
    std::vector<std::pair<HWND, CRect>> children;
    CRect around;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        CRect r;
        ::GetWindowRect(child, &r);
        ScreenToClient(&r);
        around = children.empty() ? r
                                  : CRect(std::min(around.left, r.left), std::min(around.top, r.top),
                                          std::max(around.right, r.right), std::max(around.bottom, r.bottom));
        children.emplace_back(child, r);
    }
    if (children.empty()) return;
    CRect client;
    GetClientRect(&client);
    const int dx = (client.Width() - around.Width()) / 2 - around.left;
    const int dy = (client.Height() - around.Height()) / 2 - around.top;
    if (dx == 0 && dy == 0) return;
    for (auto& [child, r] : children)
        ::SetWindowPos(child, nullptr, r.left + dx, r.top + dy, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
