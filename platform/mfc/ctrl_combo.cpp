// CComboBox.
#include "mfc/ctrl_combo.h"

// The methods forward to the combo box window with SendMessageW and pass its result back, so
// items, selection and text live in the control and failures show as its negative CB_ codes. The
// CString form of GetLBText adds buffer handling on top of two such calls. Owner-draw requests
// travel the opposite way, from OnChildNotify to virtual functions whose defaults draw and measure
// nothing.
IMPLEMENT_DYNAMIC(CComboBox, CWnd)

CComboBox::~CComboBox() {
    // Overrides in a derived class no longer run at this point, as its part of the object is
    // already destroyed.
    DestroyWindow();
}

BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_COMBOBOX, nullptr, dwStyle, rect, pParentWnd, nID);
}

int CComboBox::GetCount() const {
    return (int)::SendMessageW(m_hWnd, CB_GETCOUNT, 0, 0);
}

int CComboBox::GetCurSel() const {
    return (int)::SendMessageW(m_hWnd, CB_GETCURSEL, 0, 0);
}

int CComboBox::SetCurSel(int nSelect) {
    // An index of -1 clears the selection. A change made this way sends the parent no
    // CBN_SELCHANGE.
    return (int)::SendMessageW(m_hWnd, CB_SETCURSEL, (WPARAM)nSelect, 0);
}

LCID CComboBox::GetLocale() const {
    return (LCID)::SendMessageW(m_hWnd, CB_GETLOCALE, 0, 0);
}

LCID CComboBox::SetLocale(LCID nNewLocale) {
    return (LCID)::SendMessageW(m_hWnd, CB_SETLOCALE, (WPARAM)nNewLocale, 0);
}

int CComboBox::GetTopIndex() const {
    return (int)::SendMessageW(m_hWnd, CB_GETTOPINDEX, 0, 0);
}

int CComboBox::SetTopIndex(int nIndex) {
    return (int)::SendMessageW(m_hWnd, CB_SETTOPINDEX, (WPARAM)nIndex, 0);
}

int CComboBox::InitStorage(int nItems, UINT nBytes) {
    return (int)::SendMessageW(m_hWnd, CB_INITSTORAGE, (WPARAM)nItems, (LPARAM)nBytes);
}

void CComboBox::SetHorizontalExtent(UINT nExtent) {
    ::SendMessageW(m_hWnd, CB_SETHORIZONTALEXTENT, (WPARAM)nExtent, 0);
}

UINT CComboBox::GetHorizontalExtent() const {
    return (UINT)::SendMessageW(m_hWnd, CB_GETHORIZONTALEXTENT, 0, 0);
}

int CComboBox::SetDroppedWidth(UINT nWidth) {
    return (int)::SendMessageW(m_hWnd, CB_SETDROPPEDWIDTH, (WPARAM)nWidth, 0);
}

int CComboBox::GetDroppedWidth() const {
    return (int)::SendMessageW(m_hWnd, CB_GETDROPPEDWIDTH, 0, 0);
}

DWORD CComboBox::GetEditSel() const {
    // Start in the low word, end in the high word: a selection from 2 to 5 gives 0x00050002.
    return (DWORD)::SendMessageW(m_hWnd, CB_GETEDITSEL, 0, 0);
}

BOOL CComboBox::LimitText(int nMaxChars) {
    return (BOOL)::SendMessageW(m_hWnd, CB_LIMITTEXT, (WPARAM)nMaxChars, 0);
}

BOOL CComboBox::SetEditSel(int nStartChar, int nEndChar) {
    // Both ends are packed into 16 bits each, so larger positions are cut. Start 0 and end -1 pack
    // to 0xFFFF0000, which selects the whole text.
    return (BOOL)::SendMessageW(m_hWnd, CB_SETEDITSEL, 0, MAKELPARAM(nStartChar, nEndChar));
}

DWORD_PTR CComboBox::GetItemData(int nIndex) const {
    // The error result CB_ERR is -1, so a stored value of -1 can't be told from a bad index.
    return (DWORD_PTR)::SendMessageW(m_hWnd, CB_GETITEMDATA, (WPARAM)nIndex, 0);
}

int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
    return (int)::SendMessageW(m_hWnd, CB_SETITEMDATA, (WPARAM)nIndex, (LPARAM)dwItemData);
}

void* CComboBox::GetItemDataPtr(int nIndex) const {
    return (void*)GetItemData(nIndex);
}

int CComboBox::SetItemDataPtr(int nIndex, void* pData) {
    return SetItemData(nIndex, (DWORD_PTR)pData);
}

int CComboBox::GetLBText(int nIndex, LPTSTR lpszText) const {
    // The control writes the text and its terminator without knowing the buffer's size, so the
    // caller must provide GetLBTextLen + 1 characters.
    return (int)::SendMessageW(m_hWnd, CB_GETLBTEXT, (WPARAM)nIndex, (LPARAM)lpszText);
}

void CComboBox::GetLBText(int nIndex, CString& rString) const {
    int n = GetLBTextLen(nIndex);
    // A bad index gives CB_ERR; the string is emptied so that no earlier text is mistaken for the
    // item's.
    if (n < 0) {
        rString.Empty();
        return;
    }
    // For a length of 5 the buffer has room for 5 characters and the terminator the control adds.
    // ReleaseBuffer then takes the known length and needn't search for the end.
    GetLBText(nIndex, rString.GetBufferSetLength(n));
    rString.ReleaseBuffer(n);
}

int CComboBox::GetLBTextLen(int nIndex) const {
    return (int)::SendMessageW(m_hWnd, CB_GETLBTEXTLEN, (WPARAM)nIndex, 0);
}

int CComboBox::SetItemHeight(int nIndex, UINT cyItemHeight) {
    // Index -1 addresses the selection field instead of the list rows.
    return (int)::SendMessageW(m_hWnd, CB_SETITEMHEIGHT, (WPARAM)nIndex, MAKELPARAM(cyItemHeight, 0));
}

int CComboBox::GetItemHeight(int nIndex) const {
    return (int)::SendMessageW(m_hWnd, CB_GETITEMHEIGHT, (WPARAM)nIndex, 0);
}

int CComboBox::FindStringExact(int nIndexStart, LPCTSTR lpszFind) const {
    // The search starts after nIndexStart and wraps round, so -1 covers the list from its top. The
    // whole string must match, ignoring case; FindString accepts a prefix.
    return (int)::SendMessageW(m_hWnd, CB_FINDSTRINGEXACT, (WPARAM)nIndexStart, (LPARAM)lpszFind);
}

int CComboBox::SetExtendedUI(BOOL bExtended) {
    return (int)::SendMessageW(m_hWnd, CB_SETEXTENDEDUI, (WPARAM)bExtended, 0);
}

BOOL CComboBox::GetExtendedUI() const {
    return (BOOL)::SendMessageW(m_hWnd, CB_GETEXTENDEDUI, 0, 0);
}

void CComboBox::GetDroppedControlRect(LPRECT lprect) const {
    ::SendMessageW(m_hWnd, CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)lprect);
}

BOOL CComboBox::GetDroppedState() const {
    return (BOOL)::SendMessageW(m_hWnd, CB_GETDROPPEDSTATE, 0, 0);
}

void CComboBox::ShowDropDown(BOOL bShowIt) {
    ::SendMessageW(m_hWnd, CB_SHOWDROPDOWN, (WPARAM)bShowIt, 0);
}

int CComboBox::AddString(LPCTSTR lpszString) {
    // Returns the new item's index, which in a sorted combo box need not be the last one.
    return (int)::SendMessageW(m_hWnd, CB_ADDSTRING, 0, (LPARAM)lpszString);
}

int CComboBox::DeleteString(UINT nIndex) {
    // The result is the number of items left, not an index, and later items move down by one.
    return (int)::SendMessageW(m_hWnd, CB_DELETESTRING, (WPARAM)nIndex, 0);
}

int CComboBox::InsertString(int nIndex, LPCTSTR lpszString) {
    return (int)::SendMessageW(m_hWnd, CB_INSERTSTRING, (WPARAM)nIndex, (LPARAM)lpszString);
}

void CComboBox::ResetContent() {
    ::SendMessageW(m_hWnd, CB_RESETCONTENT, 0, 0);
}

int CComboBox::Dir(UINT attr, LPCTSTR lpszWildCard) {
    return (int)::SendMessageW(m_hWnd, CB_DIR, (WPARAM)attr, (LPARAM)lpszWildCard);
}

int CComboBox::FindString(int nStartAfter, LPCTSTR lpszString) const {
    return (int)::SendMessageW(m_hWnd, CB_FINDSTRING, (WPARAM)nStartAfter, (LPARAM)lpszString);
}

int CComboBox::SelectString(int nStartAfter, LPCTSTR lpszString) {
    // When no item begins with the text, the result is CB_ERR and the current selection stays.
    return (int)::SendMessageW(m_hWnd, CB_SELECTSTRING, (WPARAM)nStartAfter, (LPARAM)lpszString);
}

// Deletes the selected text in the edit part; the list is emptied by ResetContent.
void CComboBox::Clear() {
    ::SendMessageW(m_hWnd, WM_CLEAR, 0, 0);
}

void CComboBox::Copy() {
    ::SendMessageW(m_hWnd, WM_COPY, 0, 0);
}

void CComboBox::Cut() {
    ::SendMessageW(m_hWnd, WM_CUT, 0, 0);
}

void CComboBox::Paste() {
    ::SendMessageW(m_hWnd, WM_PASTE, 0, 0);
}

void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}

void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}

int CComboBox::CompareItem(LPCOMPAREITEMSTRUCT) {
    // Zero means equal, so without an override the items have no order of their own.
    return 0;
}

void CComboBox::DeleteItem(LPDELETEITEMSTRUCT) {}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // TRUE is the reply for the handlers that return nothing; only WM_COMPAREITEM replaces it,
    // with the comparison's result.
    LRESULT r = TRUE;
    switch (message) {
    case WM_DRAWITEM:
        DrawItem((LPDRAWITEMSTRUCT)lParam);
        break;
    case WM_MEASUREITEM:
        MeasureItem((LPMEASUREITEMSTRUCT)lParam);
        break;
    case WM_COMPAREITEM:
        r = CompareItem((LPCOMPAREITEMSTRUCT)lParam);
        break;
    case WM_DELETEITEM:
        DeleteItem((LPDELETEITEMSTRUCT)lParam);
        break;
    default:
        // Other messages leave here, so the base class alone decides their result and whether they
        // were handled.
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    }
    if (pResult) *pResult = r;
    return TRUE;
}
