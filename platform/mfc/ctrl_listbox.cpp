// CListBox.
#include "mfc/ctrl_listbox.h"

// Wraps the system list box. Calls go out as LB_ messages to m_hWnd, and items, selection and item
// data stay in the control, whose replies, including LB_ERR (-1), are mostly passed back
// unchanged. In the other direction, OnChildNotify takes the messages a list box sends to its
// parent and hands them to virtual functions, whose defaults here do nothing or ask for the
// standard behaviour. A derived class overrides those to draw, measure, sort or handle keys.
IMPLEMENT_DYNAMIC(CListBox, CWnd)

CListBox::~CListBox() {
    // By this point a derived class's part of the object is gone, and virtual calls reach the
    // versions in this class. A subclass whose DeleteItem frees item data must destroy the window
    // earlier, for instance in its own destructor.
    DestroyWindow();
}

BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_LISTBOX, nullptr, dwStyle, rect, pParentWnd, nID);
}

// Reserves memory ahead of adding many items; it does not change the item count.
int CListBox::InitStorage(int nItems, UINT nBytes) {
    return (int)::SendMessageW(m_hWnd, LB_INITSTORAGE, (WPARAM)nItems, (LPARAM)nBytes);
}

int CListBox::GetCount() const {
    return (int)::SendMessageW(m_hWnd, LB_GETCOUNT, 0, 0);
}

int CListBox::GetHorizontalExtent() const {
    return (int)::SendMessageW(m_hWnd, LB_GETHORIZONTALEXTENT, 0, 0);
}

void CListBox::SetHorizontalExtent(int cxExtent) {
    ::SendMessageW(m_hWnd, LB_SETHORIZONTALEXTENT, (WPARAM)cxExtent, 0);
}

int CListBox::GetTopIndex() const {
    return (int)::SendMessageW(m_hWnd, LB_GETTOPINDEX, 0, 0);
}

int CListBox::SetTopIndex(int nIndex) {
    return (int)::SendMessageW(m_hWnd, LB_SETTOPINDEX, (WPARAM)nIndex, 0);
}

LCID CListBox::GetLocale() const {
    return (LCID)::SendMessageW(m_hWnd, LB_GETLOCALE, 0, 0);
}

LCID CListBox::SetLocale(LCID nNewLocale) {
    return (LCID)::SendMessageW(m_hWnd, LB_SETLOCALE, (WPARAM)nNewLocale, 0);
}

// An error gives LB_ERR, which looks the same as stored data of -1.
DWORD_PTR CListBox::GetItemData(int nIndex) const {
    return (DWORD_PTR)::SendMessageW(m_hWnd, LB_GETITEMDATA, (WPARAM)nIndex, 0);
}

int CListBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
    return (int)::SendMessageW(m_hWnd, LB_SETITEMDATA, (WPARAM)nIndex, (LPARAM)dwItemData);
}

void* CListBox::GetItemDataPtr(int nIndex) const {
    return (void*)GetItemData(nIndex);
}

int CListBox::SetItemDataPtr(int nIndex, void* pData) {
    return SetItemData(nIndex, (DWORD_PTR)pData);
}

int CListBox::GetItemRect(int nIndex, LPRECT lpRect) const {
    return (int)::SendMessageW(m_hWnd, LB_GETITEMRECT, (WPARAM)nIndex, (LPARAM)lpRect);
}

UINT CListBox::ItemFromPoint(CPoint pt, BOOL& bOutside) const {
    LRESULT r = ::SendMessageW(m_hWnd, LB_ITEMFROMPOINT, 0, MAKELPARAM(pt.x, pt.y));
    // The reply carries the item in the low word and the outside flag in the high word: 0x00010005
    // means item 5 is nearest but the point lies outside. The index therefore has 16 bits.
    bOutside = HIWORD(r) != 0;
    return LOWORD(r);
}

int CListBox::SetItemHeight(int nIndex, UINT cyItemHeight) {
    return (int)::SendMessageW(m_hWnd, LB_SETITEMHEIGHT, (WPARAM)nIndex, MAKELPARAM(cyItemHeight, 0));
}

int CListBox::GetItemHeight(int nIndex) const {
    return (int)::SendMessageW(m_hWnd, LB_GETITEMHEIGHT, (WPARAM)nIndex, 0);
}

int CListBox::GetText(int nIndex, LPTSTR lpszBuffer) const {
    return (int)::SendMessageW(m_hWnd, LB_GETTEXT, (WPARAM)nIndex, (LPARAM)lpszBuffer);
}

void CListBox::GetText(int nIndex, CString& rString) const {
    int n = GetTextLen(nIndex);
    // A bad index makes GetTextLen return LB_ERR. It must be caught before the value is used as a
    // buffer length, and the caller gets an empty string.
    if (n < 0) {
        rString.Empty();
        return;
    }
    // The buffer has room for n characters and the terminating null that LB_GETTEXT writes.
    // ReleaseBuffer with n then fixes the length without scanning the text.
    GetText(nIndex, rString.GetBufferSetLength(n));
    rString.ReleaseBuffer(n);
}

int CListBox::GetTextLen(int nIndex) const {
    return (int)::SendMessageW(m_hWnd, LB_GETTEXTLEN, (WPARAM)nIndex, 0);
}

void CListBox::SetColumnWidth(int cxWidth) {
    ::SendMessageW(m_hWnd, LB_SETCOLUMNWIDTH, (WPARAM)cxWidth, 0);
}

BOOL CListBox::SetTabStops(int nTabStops, LPINT rgTabStops) {
    return (BOOL)::SendMessageW(m_hWnd, LB_SETTABSTOPS, (WPARAM)nTabStops, (LPARAM)rgTabStops);
}

void CListBox::SetTabStops() {
    ::SendMessageW(m_hWnd, LB_SETTABSTOPS, 0, 0);
}

// With a count of 1 the control repeats this distance for all stops, in dialog units.
BOOL CListBox::SetTabStops(const int& cxEachStop) {
    return (BOOL)::SendMessageW(m_hWnd, LB_SETTABSTOPS, 1, (LPARAM)&cxEachStop);
}

int CListBox::GetCurSel() const {
    return (int)::SendMessageW(m_hWnd, LB_GETCURSEL, 0, 0);
}

// An index of -1 clears the selection; the reply is then LB_ERR although nothing failed.
int CListBox::SetCurSel(int nSelect) {
    return (int)::SendMessageW(m_hWnd, LB_SETCURSEL, (WPARAM)nSelect, 0);
}

int CListBox::GetSel(int nIndex) const {
    return (int)::SendMessageW(m_hWnd, LB_GETSEL, (WPARAM)nIndex, 0);
}

int CListBox::SetSel(int nIndex, BOOL bSelect) {
    // This message has the state first and the index in lParam, the reverse of most item messages.
    // An index of -1 applies the state to all items.
    return (int)::SendMessageW(m_hWnd, LB_SETSEL, (WPARAM)bSelect, (LPARAM)nIndex);
}

int CListBox::GetSelCount() const {
    return (int)::SendMessageW(m_hWnd, LB_GETSELCOUNT, 0, 0);
}

int CListBox::GetSelItems(int nMaxItems, LPINT rgIndex) const {
    return (int)::SendMessageW(m_hWnd, LB_GETSELITEMS, (WPARAM)nMaxItems, (LPARAM)rgIndex);
}

void CListBox::SetAnchorIndex(int nIndex) {
    ::SendMessageW(m_hWnd, LB_SETANCHORINDEX, (WPARAM)nIndex, 0);
}

int CListBox::GetAnchorIndex() const {
    return (int)::SendMessageW(m_hWnd, LB_GETANCHORINDEX, 0, 0);
}

int CListBox::GetCaretIndex() const {
    return (int)::SendMessageW(m_hWnd, LB_GETCARETINDEX, 0, 0);
}

int CListBox::SetCaretIndex(int nIndex, BOOL bScroll) {
    // The message's flag means that a partly visible item is enough, so bScroll is inverted: TRUE
    // sends 0, and the list scrolls until the item is fully visible.
    return (int)::SendMessageW(m_hWnd, LB_SETCARETINDEX, (WPARAM)nIndex, MAKELPARAM(!bScroll, 0));
}

int CListBox::SelItemRange(BOOL bSelect, int nFirstItem, int nLastItem) {
    // LB_SELITEMRANGEEX reads the action from the order of the two ends: first below last selects,
    // first above last deselects. For items 2 to 6, selecting sends 2, 6 and deselecting sends 6,
    // 2, so callers must pass nFirstItem below nLastItem.
    if (bSelect) return (int)::SendMessageW(m_hWnd, LB_SELITEMRANGEEX, (WPARAM)nFirstItem, (LPARAM)nLastItem);
    return (int)::SendMessageW(m_hWnd, LB_SELITEMRANGEEX, (WPARAM)nLastItem, (LPARAM)nFirstItem);
}

int CListBox::AddString(LPCTSTR lpszItem) {
    return (int)::SendMessageW(m_hWnd, LB_ADDSTRING, 0, (LPARAM)lpszItem);
}

int CListBox::DeleteString(UINT nIndex) {
    return (int)::SendMessageW(m_hWnd, LB_DELETESTRING, (WPARAM)nIndex, 0);
}

// An index of -1 appends. Unlike AddString, this does not sort, even in a list with the LBS_SORT
// style.
int CListBox::InsertString(int nIndex, LPCTSTR lpszItem) {
    return (int)::SendMessageW(m_hWnd, LB_INSERTSTRING, (WPARAM)nIndex, (LPARAM)lpszItem);
}

void CListBox::ResetContent() {
    ::SendMessageW(m_hWnd, LB_RESETCONTENT, 0, 0);
}

int CListBox::Dir(UINT attr, LPCTSTR lpszWildCard) {
    return (int)::SendMessageW(m_hWnd, LB_DIR, (WPARAM)attr, (LPARAM)lpszWildCard);
}

// Matches items that begin with the text, ignoring case. The search starts after nStartAfter and
// wraps round to the top; -1 searches the whole list.
int CListBox::FindString(int nStartAfter, LPCTSTR lpszItem) const {
    return (int)::SendMessageW(m_hWnd, LB_FINDSTRING, (WPARAM)nStartAfter, (LPARAM)lpszItem);
}

int CListBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const {
    return (int)::SendMessageW(m_hWnd, LB_FINDSTRINGEXACT, (WPARAM)nIndexStart, (LPARAM)lpszFind);
}

int CListBox::SelectString(int nStartAfter, LPCTSTR lpszItem) {
    return (int)::SendMessageW(m_hWnd, LB_SELECTSTRING, (WPARAM)nStartAfter, (LPARAM)lpszItem);
}

void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}

void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

// Zero means equal, so a sorted owner-drawn list without strings gets no useful order until this
// is overridden.
int CListBox::CompareItem(LPCOMPAREITEMSTRUCT) {
    return 0;
}

void CListBox::DeleteItem(LPDELETEITEMSTRUCT) {}

// -1 tells the list box to carry out its default action for the key.
int CListBox::VKeyToItem(UINT, UINT) {
    return -1;
}

int CListBox::CharToItem(UINT, UINT) {
    return -1;
}

BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT r = 0;
    switch (message) {
    case WM_DRAWITEM:
        DrawItem((LPDRAWITEMSTRUCT)lParam);
        // TRUE tells the sender that the message was handled.
        r = TRUE;
        break;
    case WM_MEASUREITEM:
        MeasureItem((LPMEASUREITEMSTRUCT)lParam);
        r = TRUE;
        break;
    case WM_COMPAREITEM:
        r = CompareItem((LPCOMPAREITEMSTRUCT)lParam);
        break;
    case WM_DELETEITEM:
        DeleteItem((LPDELETEITEMSTRUCT)lParam);
        r = TRUE;
        break;
    case WM_VKEYTOITEM:
        // The low word holds the key and the high word the caret position.
        r = VKeyToItem(LOWORD(wParam), HIWORD(wParam));
        break;
    case WM_CHARTOITEM:
        r = CharToItem(LOWORD(wParam), HIWORD(wParam));
        break;
    default:
        // Other messages go to the base class, which also decides the result, so pResult is not
        // touched here.
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    }
    if (pResult) *pResult = r;
    // TRUE reports the message as handled; the answer for the list box travels in pResult, which
    // may be null.
    return TRUE;
}
