// CButton.
#include "mfc/ctrl_button.h"

// The accessors here turn into a button message or a style query on m_hWnd, so the control itself
// holds the check, highlight and image state and nothing is cached. Drawing runs the other way: a
// WM_DRAWITEM handed to OnChildNotify ends in the virtual DrawItem.
IMPLEMENT_DYNAMIC(CButton, CWnd)

CButton::~CButton() {
    DestroyWindow();
}

BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_BUTTON, lpszCaption, dwStyle, rect, pParentWnd, nID);
}

UINT CButton::GetState() const {
    return (UINT)::SendMessageW(m_hWnd, BM_GETSTATE, 0, 0);
}

void CButton::SetState(BOOL bHighlight) {
    ::SendMessageW(m_hWnd, BM_SETSTATE, (WPARAM)bHighlight, 0);
}

int CButton::GetCheck() const {
    return (int)::SendMessageW(m_hWnd, BM_GETCHECK, 0, 0);
}

void CButton::SetCheck(int nCheck) {
    ::SendMessageW(m_hWnd, BM_SETCHECK, (WPARAM)nCheck, 0);
}

UINT CButton::GetButtonStyle() const {
    // The low word carries the button's own style bits and the mask drops the window styles above
    // it: 0x50010003 gives 0x0003.
    return (UINT)::GetWindowLongW(m_hWnd, GWL_STYLE) & 0xFFFF;
}

void CButton::SetButtonStyle(UINT nStyle, BOOL bRedraw) {
    ::SendMessageW(m_hWnd, BM_SETSTYLE, (WPARAM)nStyle, (LPARAM)bRedraw);
}

HICON CButton::SetIcon(HICON hIcon) {
    // Returns the handle the button showed before, which the caller may still have to free.
    return (HICON)::SendMessageW(m_hWnd, BM_SETIMAGE, IMAGE_ICON, (LPARAM)hIcon);
}

HICON CButton::GetIcon() const {
    return (HICON)::SendMessageW(m_hWnd, BM_GETIMAGE, IMAGE_ICON, 0);
}

HBITMAP CButton::SetBitmap(HBITMAP hBitmap) {
    return (HBITMAP)::SendMessageW(m_hWnd, BM_SETIMAGE, IMAGE_BITMAP, (LPARAM)hBitmap);
}

HBITMAP CButton::GetBitmap() const {
    return (HBITMAP)::SendMessageW(m_hWnd, BM_GETIMAGE, IMAGE_BITMAP, 0);
}

void CButton::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem((LPDRAWITEMSTRUCT)lParam);
    if (pResult) *pResult = TRUE;
    return TRUE;
}
