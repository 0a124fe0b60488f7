// CTabCtrl.
#include "mfc/ctrl_tab.h"

// Translates method calls into TCM_ messages for the tab control, which holds all the tabs, images
// and selection itself. Tab data travels in a TCITEM whose mask names the fields that count; the
// convenience overloads of InsertItem and the state methods build one and pass it to the basic
// InsertItem, GetItem or SetItem. Owner drawing comes the other way, from the parent through
// OnChildNotify to DrawItem.
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

CTabCtrl::~CTabCtrl() {
    // Done in this destructor while the object is still a CTabCtrl, so messages sent during
    // destruction still reach this class's overrides.
    DestroyWindow();
}

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_TABCONTROL, nullptr, dwStyle, rect, pParentWnd, nID);
}

CImageList* CTabCtrl::GetImageList() const {
    return CImageList::FromHandle((HIMAGELIST)::SendMessageW(m_hWnd, TCM_GETIMAGELIST, 0, 0));
}

CImageList* CTabCtrl::SetImageList(CImageList* pImageList) {
    // A null pointer sends a null list, which detaches the images from the tabs.
    HIMAGELIST h = pImageList ? pImageList->m_hImageList : nullptr;
    return CImageList::FromHandle((HIMAGELIST)::SendMessageW(m_hWnd, TCM_SETIMAGELIST, 0, (LPARAM)h));
}

int CTabCtrl::GetItemCount() const {
    return (int)::SendMessageW(m_hWnd, TCM_GETITEMCOUNT, 0, 0);
}

BOOL CTabCtrl::GetItem(int nItem, TCITEM* pTabCtrlItem) const {
    return (BOOL)::SendMessageW(m_hWnd, TCM_GETITEMW, (WPARAM)nItem, (LPARAM)pTabCtrlItem);
}

BOOL CTabCtrl::SetItem(int nItem, TCITEM* pTabCtrlItem) {
    return (BOOL)::SendMessageW(m_hWnd, TCM_SETITEMW, (WPARAM)nItem, (LPARAM)pTabCtrlItem);
}

// The control accepts a new size for the per-tab data only while it has no tabs, so call this
// before the first InsertItem.
BOOL CTabCtrl::SetItemExtra(int nBytes) {
    return (BOOL)::SendMessageW(m_hWnd, TCM_SETITEMEXTRA, (WPARAM)nBytes, 0);
}

BOOL CTabCtrl::GetItemRect(int nItem, LPRECT lpRect) const {
    return (BOOL)::SendMessageW(m_hWnd, TCM_GETITEMRECT, (WPARAM)nItem, (LPARAM)lpRect);
}

int CTabCtrl::GetCurSel() const {
    return (int)::SendMessageW(m_hWnd, TCM_GETCURSEL, 0, 0);
}

// Returns the previously selected index, or -1 if there was none. The control sends no
// TCN_SELCHANGE for this message, so the caller must switch pages itself.
int CTabCtrl::SetCurSel(int nItem) {
    return (int)::SendMessageW(m_hWnd, TCM_SETCURSEL, (WPARAM)nItem, 0);
}

void CTabCtrl::SetCurFocus(int nItem) {
    ::SendMessageW(m_hWnd, TCM_SETCURFOCUS, (WPARAM)nItem, 0);
}

int CTabCtrl::GetCurFocus() const {
    return (int)::SendMessageW(m_hWnd, TCM_GETCURFOCUS, 0, 0);
}

CSize CTabCtrl::SetItemSize(CSize size) {
    // Width and height are packed into 16 bits each: 80 by 20 travels as 0x00140050, and the old
    // size comes back in the same layout.
    LRESULT r = ::SendMessageW(m_hWnd, TCM_SETITEMSIZE, 0, MAKELPARAM(size.cx, size.cy));
    return CSize(LOWORD(r), HIWORD(r));
}

void CTabCtrl::SetPadding(CSize size) {
    ::SendMessageW(m_hWnd, TCM_SETPADDING, 0, MAKELPARAM(size.cx, size.cy));
}

int CTabCtrl::GetRowCount() const {
    return (int)::SendMessageW(m_hWnd, TCM_GETROWCOUNT, 0, 0);
}

CWnd* CTabCtrl::GetToolTips() const {
    return CWnd::FromHandle((HWND)::SendMessageW(m_hWnd, TCM_GETTOOLTIPS, 0, 0));
}

void CTabCtrl::SetToolTips(CWnd* pWndTip) {
    ::SendMessageW(m_hWnd, TCM_SETTOOLTIPS, (WPARAM)pWndTip->GetSafeHwnd(), 0);
}

int CTabCtrl::SetMinTabWidth(int cx) {
    return (int)::SendMessageW(m_hWnd, TCM_SETMINTABWIDTH, 0, (LPARAM)cx);
}

DWORD CTabCtrl::GetExtendedStyle() const {
    return (DWORD)::SendMessageW(m_hWnd, TCM_GETEXTENDEDSTYLE, 0, 0);
}

DWORD CTabCtrl::SetExtendedStyle(DWORD dwNewStyle, DWORD dwExMask) {
    // The mask goes first in the message although it is the second parameter here. A mask of 0
    // applies dwNewStyle to all extended styles.
    return (DWORD)::SendMessageW(m_hWnd, TCM_SETEXTENDEDSTYLE, (WPARAM)dwExMask, (LPARAM)dwNewStyle);
}

DWORD CTabCtrl::GetItemState(int nItem, DWORD dwMask) const {
    TCITEM item{};
    item.mask = TCIF_STATE;
    item.dwStateMask = dwMask;
    // The result is not checked; when the message leaves the zeroed item alone, the returned state
    // is 0.
    GetItem(nItem, &item);
    return item.dwState;
}

BOOL CTabCtrl::SetItemState(int nItem, DWORD dwMask, DWORD dwState) {
    TCITEM item{};
    item.mask = TCIF_STATE;
    item.dwState = dwState;
    // Only bits set in dwStateMask change: mask TCIS_HIGHLIGHTED with state 0 clears the highlight
    // and leaves the pressed bit as it was.
    item.dwStateMask = dwMask;
    return SetItem(nItem, &item);
}

LONG CTabCtrl::InsertItem(int nItem, TCITEM* pTabCtrlItem) {
    return (LONG)::SendMessageW(m_hWnd, TCM_INSERTITEMW, (WPARAM)nItem, (LPARAM)pTabCtrlItem);
}

LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem) {
    // The image and lParam zeros are placeholders, ignored because the mask holds only TCIF_TEXT.
    return InsertItem(TCIF_TEXT, nItem, lpszItem, 0, 0);
}

LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage) {
    return InsertItem(TCIF_TEXT | TCIF_IMAGE, nItem, lpszItem, nImage, 0);
}

LONG CTabCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, int nImage, LPARAM lParam) {
    TCITEM item{};
    item.mask = nMask;
    // TCITEM has one non-const text pointer for reading and writing; an insertion only reads it,
    // so casting const away is harmless.
    item.pszText = const_cast<LPTSTR>(lpszItem);
    item.iImage = nImage;
    item.lParam = lParam;
    return InsertItem(nItem, &item);
}

LONG CTabCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, int nImage, LPARAM lParam, DWORD dwState,
                          DWORD dwStateMask) {
    TCITEM item{};
    // dwState and dwStateMask take effect only when nMask contains TCIF_STATE.
    item.mask = nMask;
    item.pszText = const_cast<LPTSTR>(lpszItem);
    item.iImage = nImage;
    item.lParam = lParam;
    item.dwState = dwState;
    item.dwStateMask = dwStateMask;
    return InsertItem(nItem, &item);
}

BOOL CTabCtrl::DeleteItem(int nItem) {
    return (BOOL)::SendMessageW(m_hWnd, TCM_DELETEITEM, (WPARAM)nItem, 0);
}

BOOL CTabCtrl::DeleteAllItems() {
    return (BOOL)::SendMessageW(m_hWnd, TCM_DELETEALLITEMS, 0, 0);
}

// Converts *lpRect in place: with bLarger TRUE from a display area to the window rectangle that
// surrounds it, with FALSE from the window rectangle to the area left for the page.
void CTabCtrl::AdjustRect(BOOL bLarger, LPRECT lpRect) {
    ::SendMessageW(m_hWnd, TCM_ADJUSTRECT, (WPARAM)bLarger, (LPARAM)lpRect);
}

void CTabCtrl::RemoveImage(int nImage) {
    ::SendMessageW(m_hWnd, TCM_REMOVEIMAGE, (WPARAM)nImage, 0);
}

int CTabCtrl::HitTest(TCHITTESTINFO* pHitTestInfo) const {
    return (int)::SendMessageW(m_hWnd, TCM_HITTEST, 0, (LPARAM)pHitTestInfo);
}

void CTabCtrl::DeselectAll(BOOL fExcludeFocus) {
    ::SendMessageW(m_hWnd, TCM_DESELECTALL, (WPARAM)fExcludeFocus, 0);
}

BOOL CTabCtrl::HighlightItem(int idItem, BOOL fHighlight) {
    // The flag belongs in the low word of lParam, hence MAKELPARAM.
    return (BOOL)::SendMessageW(m_hWnd, TCM_HIGHLIGHTITEM, (WPARAM)idItem, MAKELPARAM(fHighlight, 0));
}

void CTabCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CTabCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // Other reflected messages keep the base class handling; only drawing is taken over.
    if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem((LPDRAWITEMSTRUCT)lParam);
    if (pResult) *pResult = TRUE;
    return TRUE;
}
