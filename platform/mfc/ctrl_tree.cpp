// CTreeCtrl.
#include "mfc/ctrl_tree.h"

// Wraps the tree view control, which owns the items; callers hold HTREEITEM handles that stop
// being valid once the item is deleted. Walking the tree goes through GetNextItem, and the
// selection methods go through Select, each with a TVGN_ code. Most item properties pass through a
// TVITEM whose mask says which fields count, by way of GetItem and the two SetItem overloads.
// Check boxes are not a separate property but a state image number stored in the item state.
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

CTreeCtrl::~CTreeCtrl() {
    // Runs before the CWnd part is torn down, so messages sent during destruction still find a
    // CTreeCtrl.
    DestroyWindow();
}

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_TREEVIEW, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CTreeCtrl::CreateEx(DWORD dwExStyle, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::CreateEx(dwExStyle, WC_TREEVIEW, nullptr, dwStyle, rect, pParentWnd, nID);
}

UINT CTreeCtrl::GetCount() const {
    return (UINT)::SendMessageW(m_hWnd, TVM_GETCOUNT, 0, 0);
}

UINT CTreeCtrl::GetIndent() const {
    return (UINT)::SendMessageW(m_hWnd, TVM_GETINDENT, 0, 0);
}

void CTreeCtrl::SetIndent(UINT nIndent) {
    ::SendMessageW(m_hWnd, TVM_SETINDENT, (WPARAM)nIndent, 0);
}

UINT CTreeCtrl::GetVisibleCount() const {
    return (UINT)::SendMessageW(m_hWnd, TVM_GETVISIBLECOUNT, 0, 0);
}

SHORT CTreeCtrl::GetItemHeight() const {
    return (SHORT)::SendMessageW(m_hWnd, TVM_GETITEMHEIGHT, 0, 0);
}

SHORT CTreeCtrl::SetItemHeight(SHORT cyHeight) {
    // Casting through WORD stops sign extension: -1, which asks for the default height, travels as
    // 65535. The previous height is returned.
    return (SHORT)::SendMessageW(m_hWnd, TVM_SETITEMHEIGHT, (WPARAM)(WORD)cyHeight, 0);
}

CImageList* CTreeCtrl::GetImageList(int nImageList) const {
    return CImageList::FromHandle(
        (HIMAGELIST)::SendMessageW(m_hWnd, TVM_GETIMAGELIST, (WPARAM)nImageList, 0));
}

// nImageList selects the normal or the state images, which are separate lists. A null pImageList
// removes the list, and the previous one is returned.
CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageList) {
    return CImageList::FromHandle(
        (HIMAGELIST)::SendMessageW(m_hWnd, TVM_SETIMAGELIST, (WPARAM)nImageList,
                                   (LPARAM)(pImageList ? pImageList->m_hImageList : nullptr)));
}

// Returns null when there is no such item, which is how loops over siblings or children end.
HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM hItem, UINT nCode) const {
    return (HTREEITEM)::SendMessageW(m_hWnd, TVM_GETNEXTITEM, (WPARAM)nCode, (LPARAM)hItem);
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const {
    TVITEM item{};
    item.mask = TVIF_CHILDREN | TVIF_HANDLE;
    item.hItem = hItem;
    // Any nonzero cChildren counts as having children, and a failed query reads as none. The value
    // is the item's own flag, so it can be set before any child is inserted.
    return GetItem(&item) && item.cChildren != 0;
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const {
    return GetNextItem(hItem, TVGN_CHILD);
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const {
    return GetNextItem(hItem, TVGN_NEXT);
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM hItem) const {
    return GetNextItem(hItem, TVGN_PREVIOUS);
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const {
    return GetNextItem(hItem, TVGN_PARENT);
}

HTREEITEM CTreeCtrl::GetFirstVisibleItem() const {
    // The code describes the whole control, so no starting item is needed.
    return GetNextItem(nullptr, TVGN_FIRSTVISIBLE);
}

HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM hItem) const {
    // Visible here means that the parents are expanded, not that the item is scrolled into view.
    return GetNextItem(hItem, TVGN_NEXTVISIBLE);
}

HTREEITEM CTreeCtrl::GetPrevVisibleItem(HTREEITEM hItem) const {
    return GetNextItem(hItem, TVGN_PREVIOUSVISIBLE);
}

HTREEITEM CTreeCtrl::GetLastVisibleItem() const {
    return GetNextItem(nullptr, TVGN_LASTVISIBLE);
}

HTREEITEM CTreeCtrl::GetSelectedItem() const {
    return GetNextItem(nullptr, TVGN_CARET);
}

HTREEITEM CTreeCtrl::GetDropHilightItem() const {
    return GetNextItem(nullptr, TVGN_DROPHILITE);
}

HTREEITEM CTreeCtrl::GetRootItem() const {
    return GetNextItem(nullptr, TVGN_ROOT);
}

BOOL CTreeCtrl::GetItem(TVITEM* pItem) const {
    return (BOOL)::SendMessageW(m_hWnd, TVM_GETITEMW, 0, (LPARAM)pItem);
}

BOOL CTreeCtrl::SetItem(TVITEM* pItem) {
    return (BOOL)::SendMessageW(m_hWnd, TVM_SETITEMW, 0, (LPARAM)pItem);
}

BOOL CTreeCtrl::SetItem(HTREEITEM hItem, UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage,
                        UINT nState, UINT nStateMask, LPARAM lParam) {
    TVITEM item{};
    item.hItem = hItem;
    // Arguments whose TVIF_ bit is missing from nMask are ignored, which lets the short setters
    // below pass zeros for the rest.
    item.mask = nMask;
    item.pszText = const_cast<LPTSTR>(lpszItem);
    item.iImage = nImage;
    item.iSelectedImage = nSelectedImage;
    item.state = nState;
    item.stateMask = nStateMask;
    item.lParam = lParam;
    return SetItem(&item);
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const {
    // Grows the buffer until the text fits, as a label may be of any length.
    for (int size = 256;; size *= 2) {
        CString text;
        TVITEM item{};
        item.hItem = hItem;
        item.mask = TVIF_TEXT;
        item.pszText = text.GetBuffer(size);
        item.cchTextMax = size;
        // Terminates the buffer beforehand, because ReleaseBuffer measures the text up to the
        // first null even when GetItem fails and writes nothing.
        item.pszText[0] = 0;
        BOOL ok = GetItem(&item);
        text.ReleaseBuffer();
        // A failed query gives an empty string, just as an empty label does, and also ends the
        // loop.
        if (!ok) return CString();
        // With size 256 at most 255 characters fit, so a length of 254 is complete while 255 may
        // be cut off and leads to a retry with 512. The cap of 1048576 ends the loop after at most
        // 13 passes, and text that long may be returned truncated.
        if (text.GetLength() < size - 1 || size >= (1 << 20)) return text;
    }
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCTSTR lpszItem) {
    return SetItem(hItem, TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0);
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const {
    TVITEM item{};
    item.hItem = hItem;
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    // On failure both output arguments keep their old values.
    if (!GetItem(&item)) return FALSE;
    nImage = item.iImage;
    nSelectedImage = item.iSelectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage) {
    return SetItem(hItem, TVIF_IMAGE | TVIF_SELECTEDIMAGE, nullptr, nImage, nSelectedImage, 0, 0, 0);
}

UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const {
    return (UINT)::SendMessageW(m_hWnd, TVM_GETITEMSTATE, (WPARAM)hItem, (LPARAM)nStateMask);
}

BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask) {
    // Bits outside nStateMask stay as they are, so one flag can change without reading the state
    // first.
    return SetItem(hItem, TVIF_STATE, nullptr, 0, 0, nState, nStateMask, 0);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const {
    TVITEM item{};
    item.hItem = hItem;
    item.mask = TVIF_PARAM;
    // A stored value of 0 and a failed query look the same to the caller.
    return GetItem(&item) ? (DWORD_PTR)item.lParam : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData) {
    return SetItem(hItem, TVIF_PARAM, nullptr, 0, 0, 0, 0, (LPARAM)dwData);
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const {
    if (!lpRect) return FALSE;
    // The message takes the item in the rectangle's place.
    *reinterpret_cast<HTREEITEM*>(lpRect) = hItem;
    // Use *lpRect only when this returns TRUE, as it does not for an item hidden under a collapsed
    // parent; the handle was written over its old contents. With bTextOnly the rectangle covers
    // the label, otherwise the whole row.
    return (BOOL)::SendMessageW(m_hWnd, TVM_GETITEMRECT, (WPARAM)bTextOnly, (LPARAM)lpRect);
}

BOOL CTreeCtrl::GetCheck(HTREEITEM hItem) const {
    // The state image number sits in bits 12 to 15: 0x2000 >> 12 is 2, checked, and 0x1000 gives
    // 1, unchecked. An item without a box has 0 and also reports FALSE.
    return ((GetItemState(hItem, TVIS_STATEIMAGEMASK) >> 12) == 2) ? TRUE : FALSE;
}

BOOL CTreeCtrl::SetCheck(HTREEITEM hItem, BOOL fCheck) {
    // Writes 0x2000 or 0x1000 under the mask, so selection and expansion bits survive. Image 0
    // would remove the box, so unchecked is 1.
    return SetItemState(hItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), TVIS_STATEIMAGEMASK);
}

HTREEITEM CTreeCtrl::InsertItem(LPTVINSERTSTRUCT lpInsertStruct) {
    return (HTREEITEM)::SendMessageW(m_hWnd, TVM_INSERTITEMW, 0, (LPARAM)lpInsertStruct);
}

HTREEITEM CTreeCtrl::InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                                UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter) {
    TVINSERTSTRUCT is{};
    // Null and TVI_ROOT both make a top-level item.
    is.hParent = hParent;
    // Takes a sibling's handle or one of TVI_FIRST, TVI_LAST and TVI_SORT.
    is.hInsertAfter = hInsertAfter;
    is.item.mask = nMask;
    is.item.pszText = const_cast<LPTSTR>(lpszItem);
    is.item.iImage = nImage;
    is.item.iSelectedImage = nSelectedImage;
    is.item.state = nState;
    is.item.stateMask = nStateMask;
    is.item.lParam = lParam;
    return InsertItem(&is);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter) {
    return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter) {
    // The two image bits are needed in the mask, or the indexes would be ignored.
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, lpszItem, nImage, nSelectedImage, 0, 0, 0,
                      hParent, hInsertAfter);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem) {
    // The item's descendants go with it, so their handles become invalid too.
    return (BOOL)::SendMessageW(m_hWnd, TVM_DELETEITEM, 0, (LPARAM)hItem);
}

BOOL CTreeCtrl::DeleteAllItems() {
    // TVI_ROOT stands for the invisible root, whose deletion empties the tree.
    return DeleteItem(TVI_ROOT);
}

BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode) {
    return (BOOL)::SendMessageW(m_hWnd, TVM_EXPAND, (WPARAM)nCode, (LPARAM)hItem);
}

BOOL CTreeCtrl::Select(HTREEITEM hItem, UINT nCode) {
    // The same message selects, marks a drop target or scrolls, depending on nCode.
    return (BOOL)::SendMessageW(m_hWnd, TVM_SELECTITEM, (WPARAM)nCode, (LPARAM)hItem);
}

BOOL CTreeCtrl::SelectItem(HTREEITEM hItem) {
    return Select(hItem, TVGN_CARET);
}

BOOL CTreeCtrl::SelectDropTarget(HTREEITEM hItem) {
    // Only the highlight moves and the selection stays; pass null to clear it when a drag ends.
    return Select(hItem, TVGN_DROPHILITE);
}

BOOL CTreeCtrl::SelectSetFirstVisible(HTREEITEM hItem) {
    return Select(hItem, TVGN_FIRSTVISIBLE);
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const {
    TVHITTESTINFO hi{};
    hi.pt = pt;
    HTREEITEM h = HitTest(&hi);
    // The flags are stored even when no item was hit, since they then tell where the point lies,
    // such as below the last item.
    if (pFlags) *pFlags = hi.flags;
    return h;
}

HTREEITEM CTreeCtrl::HitTest(TVHITTESTINFO* pHitTestInfo) const {
    return (HTREEITEM)::SendMessageW(m_hWnd, TVM_HITTEST, 0, (LPARAM)pHitTestInfo);
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM hItem) {
    return (BOOL)::SendMessageW(m_hWnd, TVM_ENSUREVISIBLE, 0, (LPARAM)hItem);
}

BOOL CTreeCtrl::SortChildren(HTREEITEM hItem) {
    // The zero wParam limits the sort to the direct children of hItem; deeper levels need a call
    // of their own.
    return (BOOL)::SendMessageW(m_hWnd, TVM_SORTCHILDREN, 0, (LPARAM)hItem);
}
