// CStatic.
#include "mfc/ctrl_static.h"

// Sends icon and bitmap requests to the static control as messages and turns the reflected
// WM_DRAWITEM into a call of the virtual DrawItem. Setters return the previous handle, which the
// caller may have to destroy.
IMPLEMENT_DYNAMIC(CStatic, CWnd)

CStatic::~CStatic() {
    DestroyWindow();
}

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_STATIC, lpszText, dwStyle, rect, pParentWnd, nID);
}

HICON CStatic::SetIcon(HICON hIcon) {
    return (HICON)::SendMessageW(m_hWnd, STM_SETICON, (WPARAM)hIcon, 0);
}

HICON CStatic::GetIcon() const {
    return (HICON)::SendMessageW(m_hWnd, STM_GETICON, 0, 0);
}

HBITMAP CStatic::SetBitmap(HBITMAP hBitmap) {
    return (HBITMAP)::SendMessageW(m_hWnd, STM_SETIMAGE, IMAGE_BITMAP, (LPARAM)hBitmap);
}

HBITMAP CStatic::GetBitmap() const {
    return (HBITMAP)::SendMessageW(m_hWnd, STM_GETIMAGE, IMAGE_BITMAP, 0);
}

// Empty so that a static without owner drawing needs no override.
void CStatic::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CStatic::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem((LPDRAWITEMSTRUCT)lParam);
    // TRUE in *pResult tells the sender of WM_DRAWITEM that it was handled.
    if (pResult) *pResult = TRUE;
    return TRUE;
}
