// CToolBarCtrl and CStatusBarCtrl.
#include "mfc/ctrl_bars.h"

#include "mfc/bars_control.h"

#include "mfc/ctrl_tooltip.h"
#include "mfc/module_state.h"

// Defines the run-time class data that IsKindOf and similar checks use, with CWnd as the base
// class.
IMPLEMENT_DYNAMIC(CToolBarCtrl, CWnd)
IMPLEMENT_DYNAMIC(CStatusBarCtrl, CWnd)

// ---- CToolBarCtrl -------------------------------------------------------------------------------

BOOL CToolBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    if (!CWnd::Create(TOOLBARCLASSNAMEW, nullptr, dwStyle, rect, pParentWnd, nID)) return FALSE;
    // The control must learn the size of TBBUTTON before any button is added, since it uses that
    // size to tell which layout of the structure the caller has.
    SetButtonStructSize(sizeof(TBBUTTON));
    return TRUE;
}

namespace {
// Reduces any nonzero BOOL to 1 before it is packed into the low word. Without this, a value such
// as 0x10000 would lose its set bit and read as FALSE.
LPARAM Flag(BOOL b) {
    return MAKELPARAM(b ? TRUE : FALSE, 0);
}
} // namespace

// The button is named by its command ID, not its position; the same goes for the other state calls
// that take nID.
BOOL CToolBarCtrl::EnableButton(int nID, BOOL bEnable) {
    return (BOOL)::SendMessageW(m_hWnd, TB_ENABLEBUTTON, (WPARAM)nID, Flag(bEnable));
}

BOOL CToolBarCtrl::CheckButton(int nID, BOOL bCheck) {
    return (BOOL)::SendMessageW(m_hWnd, TB_CHECKBUTTON, (WPARAM)nID, Flag(bCheck));
}

BOOL CToolBarCtrl::PressButton(int nID, BOOL bPress) {
    return (BOOL)::SendMessageW(m_hWnd, TB_PRESSBUTTON, (WPARAM)nID, Flag(bPress));
}

BOOL CToolBarCtrl::HideButton(int nID, BOOL bHide) {
    return (BOOL)::SendMessageW(m_hWnd, TB_HIDEBUTTON, (WPARAM)nID, Flag(bHide));
}

BOOL CToolBarCtrl::Indeterminate(int nID, BOOL bIndeterminate) {
    return (BOOL)::SendMessageW(m_hWnd, TB_INDETERMINATE, (WPARAM)nID, Flag(bIndeterminate));
}

BOOL CToolBarCtrl::IsButtonEnabled(int nID) const {
    return (BOOL)::SendMessageW(m_hWnd, TB_ISBUTTONENABLED, (WPARAM)nID, 0);
}

BOOL CToolBarCtrl::IsButtonChecked(int nID) const {
    return (BOOL)::SendMessageW(m_hWnd, TB_ISBUTTONCHECKED, (WPARAM)nID, 0);
}

BOOL CToolBarCtrl::IsButtonPressed(int nID) const {
    return (BOOL)::SendMessageW(m_hWnd, TB_ISBUTTONPRESSED, (WPARAM)nID, 0);
}

BOOL CToolBarCtrl::IsButtonHidden(int nID) const {
    return (BOOL)::SendMessageW(m_hWnd, TB_ISBUTTONHIDDEN, (WPARAM)nID, 0);
}

int CToolBarCtrl::GetState(int nID) const {
    // The TBSTATE_ flags combined, or -1 when no button has this command ID.
    return (int)::SendMessageW(m_hWnd, TB_GETSTATE, (WPARAM)nID, 0);
}

BOOL CToolBarCtrl::SetState(int nID, UINT nState) {
    // Replaces the whole set of state flags, so a caller that wants to change one flag must start
    // from GetState.
    return (BOOL)::SendMessageW(m_hWnd, TB_SETSTATE, (WPARAM)nID, MAKELPARAM(nState, 0));
}

void CToolBarCtrl::SetButtonStructSize(int nSize) {
    ::SendMessageW(m_hWnd, TB_BUTTONSTRUCTSIZE, (WPARAM)nSize, 0);
}

int CToolBarCtrl::AddBitmap(int nNumButtons, UINT nBitmapID) {
    TBADDBITMAP ab{};
    // Finds the module that holds the bitmap, since it need not be the executable. The control
    // gets the module and the resource ID rather than a bitmap handle.
    ab.hInst = AfxFindResourceHandle(MAKEINTRESOURCEW(nBitmapID), RT_BITMAP);
    ab.nID = nBitmapID;
    // Returns the index of the first new image, or -1 on failure.
    return (int)::SendMessageW(m_hWnd, TB_ADDBITMAP, (WPARAM)nNumButtons, (LPARAM)&ab);
}

BOOL CToolBarCtrl::AddButtons(int nNumButtons, LPTBBUTTON lpButtons) {
    // lpButtons must point to at least nNumButtons structures of the size given to
    // SetButtonStructSize.
    return (BOOL)::SendMessageW(m_hWnd, TB_ADDBUTTONSW, (WPARAM)nNumButtons, (LPARAM)lpButtons);
}

BOOL CToolBarCtrl::InsertButton(int nIndex, LPTBBUTTON lpButton) {
    // The new button goes to the left of the one at nIndex.
    return (BOOL)::SendMessageW(m_hWnd, TB_INSERTBUTTONW, (WPARAM)nIndex, (LPARAM)lpButton);
}

BOOL CToolBarCtrl::DeleteButton(int nIndex) {
    // Takes a position, so the indexes of later buttons shift down by one; use CommandToIndex to
    // start from a command ID.
    return (BOOL)::SendMessageW(m_hWnd, TB_DELETEBUTTON, (WPARAM)nIndex, 0);
}

BOOL CToolBarCtrl::GetButton(int nIndex, LPTBBUTTON lpButton) const {
    return (BOOL)::SendMessageW(m_hWnd, TB_GETBUTTON, (WPARAM)nIndex, (LPARAM)lpButton);
}

int CToolBarCtrl::GetButtonCount() const {
    return (int)::SendMessageW(m_hWnd, TB_BUTTONCOUNT, 0, 0);
}

UINT CToolBarCtrl::CommandToIndex(UINT nID) const {
    // The control answers -1 for an unknown ID, which arrives here as 0xFFFFFFFF.
    return (UINT)::SendMessageW(m_hWnd, TB_COMMANDTOINDEX, (WPARAM)nID, 0);
}

BOOL CToolBarCtrl::GetButtonInfo(int nID, TBBUTTONINFO* ptbbi) const {
    // The message returns the button's index, or -1 on failure. The comparison is needed because a
    // plain cast would turn index 0 into FALSE and -1 into a true value. The caller sets cbSize
    // and dwMask first.
    return ::SendMessageW(m_hWnd, TB_GETBUTTONINFOW, (WPARAM)nID, (LPARAM)ptbbi) >= 0;
}

BOOL CToolBarCtrl::SetButtonInfo(int nID, TBBUTTONINFO* ptbbi) {
    // Unlike the get message, this one already answers nonzero for success.
    return (BOOL)::SendMessageW(m_hWnd, TB_SETBUTTONINFOW, (WPARAM)nID, (LPARAM)ptbbi);
}

BOOL CToolBarCtrl::GetItemRect(int nIndex, LPRECT lpRect) const {
    // Looks the button up by position, whereas GetRect takes a command ID.
    return (BOOL)::SendMessageW(m_hWnd, TB_GETITEMRECT, (WPARAM)nIndex, (LPARAM)lpRect);
}

BOOL CToolBarCtrl::GetRect(int nID, LPRECT lpRect) const {
    return (BOOL)::SendMessageW(m_hWnd, TB_GETRECT, (WPARAM)nID, (LPARAM)lpRect);
}

int CToolBarCtrl::HitTest(LPPOINT ppt) const {
    // Zero or more is the index of the button under the point; a negative value means the point is
    // on a separator or on no button.
    return (int)::SendMessageW(m_hWnd, TB_HITTEST, 0, (LPARAM)ppt);
}

void CToolBarCtrl::AutoSize() {
    ::SendMessageW(m_hWnd, TB_AUTOSIZE, 0, 0);
}

BOOL CToolBarCtrl::SetButtonSize(CSize size) {
    // The width goes in the low word and the height in the high word; GetButtonSize returns its
    // result packed the same way.
    return (BOOL)::SendMessageW(m_hWnd, TB_SETBUTTONSIZE, 0, MAKELPARAM(size.cx, size.cy));
}

BOOL CToolBarCtrl::SetBitmapSize(CSize size) {
    return (BOOL)::SendMessageW(m_hWnd, TB_SETBITMAPSIZE, 0, MAKELPARAM(size.cx, size.cy));
}

DWORD CToolBarCtrl::GetButtonSize() const {
    return (DWORD)::SendMessageW(m_hWnd, TB_GETBUTTONSIZE, 0, 0);
}

CImageList* CToolBarCtrl::GetImageList() const {
    return CImageList::FromHandle((HIMAGELIST)::SendMessageW(m_hWnd, TB_GETIMAGELIST, 0, 0));
}

CImageList* CToolBarCtrl::SetImageList(CImageList* pImageList) {
    // A null pImageList takes the current list away. The return value wraps the list that was set
    // before.
    HIMAGELIST h = pImageList ? pImageList->m_hImageList : nullptr;
    return CImageList::FromHandle((HIMAGELIST)::SendMessageW(m_hWnd, TB_SETIMAGELIST, 0, (LPARAM)h));
}

void CToolBarCtrl::SetToolTips(CToolTipCtrl* pTip) {
    ::SendMessageW(m_hWnd, TB_SETTOOLTIPS, (WPARAM)(pTip ? pTip->m_hWnd : nullptr), 0);
}

void CToolBarCtrl::SetOwner(CWnd* pWnd) {
    ::SendMessageW(m_hWnd, TB_SETPARENT, (WPARAM)(pWnd ? pWnd->m_hWnd : nullptr), 0);
}

// ---- CStatusBarCtrl -----------------------------------------------------------------------------

BOOL CStatusBarCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(STATUSCLASSNAMEW, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CStatusBarCtrl::SetText(LPCTSTR lpszText, int nPane, int nType) {
    // The pane index fills the low byte and the SBT_ drawing flags lie above it, so they combine
    // without clashing: pane 2 with SBT_NOBORDERS (0x0100) gives 0x0102.
    return (BOOL)::SendMessageW(m_hWnd, SB_SETTEXTW, (WPARAM)(nPane | nType), (LPARAM)lpszText);
}

CString CStatusBarCtrl::GetText(int nPane, int* pType) const {
    // Asked first to size the buffer; it also fills pType, so the type is reported even when the
    // pane is empty.
    int length = GetTextLength(nPane, pType);
    CString text;
    if (length <= 0) return text;
    ::SendMessageW(m_hWnd, SB_GETTEXTW, (WPARAM)nPane, (LPARAM)text.GetBuffer(length + 1));
    // Sets the string to the known length; the extra character in the buffer was for the
    // terminator.
    text.ReleaseBuffer(length);
    return text;
}

int CStatusBarCtrl::GetTextLength(int nPane, int* pType) const {
    // One result carries both values: the text length in the low word and the drawing type in the
    // high word.
    LRESULT r = ::SendMessageW(m_hWnd, SB_GETTEXTLENGTHW, (WPARAM)nPane, 0);
    if (pType) *pType = HIWORD(r);
    return LOWORD(r);
}

BOOL CStatusBarCtrl::SetParts(int nParts, int* pWidths) {
    // pWidths holds the right edge of each part in client coordinates, not its width; -1 extends a
    // part to the right border of the window.
    return (BOOL)::SendMessageW(m_hWnd, SB_SETPARTS, (WPARAM)nParts, (LPARAM)pWidths);
}

int CStatusBarCtrl::GetParts(int nParts, int* pParts) const {
    // Returns the number of parts in the bar, while nParts limits how many edges are copied.
    return (int)::SendMessageW(m_hWnd, SB_GETPARTS, (WPARAM)nParts, (LPARAM)pParts);
}

BOOL CStatusBarCtrl::GetBorders(int* pBorders) const {
    // pBorders must have room for three integers.
    return (BOOL)::SendMessageW(m_hWnd, SB_GETBORDERS, 0, (LPARAM)pBorders);
}

BOOL CStatusBarCtrl::GetBorders(int& nHorz, int& nVert, int& nSpacing) const {
    // Zeroed so that the three outputs are defined even if the message fails.
    int borders[3] = {};
    BOOL ok = GetBorders(borders);
    nHorz = borders[0];
    nVert = borders[1];
    nSpacing = borders[2];
    return ok;
}

void CStatusBarCtrl::SetMinHeight(int nMin) {
    ::SendMessageW(m_hWnd, SB_SETMINHEIGHT, (WPARAM)nMin, 0);
}

BOOL CStatusBarCtrl::SetSimple(BOOL bSimple) {
    return (BOOL)::SendMessageW(m_hWnd, SB_SIMPLE, (WPARAM)bSimple, 0);
}

BOOL CStatusBarCtrl::IsSimple() const {
    return (BOOL)::SendMessageW(m_hWnd, SB_ISSIMPLE, 0, 0);
}

BOOL CStatusBarCtrl::GetRect(int nPane, LPRECT lpRect) const {
    return (BOOL)::SendMessageW(m_hWnd, SB_GETRECT, (WPARAM)nPane, (LPARAM)lpRect);
}

BOOL CStatusBarCtrl::SetIcon(int nPane, HICON hIcon) {
    // A null icon removes the one shown in the pane.
    return (BOOL)::SendMessageW(m_hWnd, SB_SETICON, (WPARAM)nPane, (LPARAM)hIcon);
}

COLORREF CStatusBarCtrl::SetBkColor(COLORREF cr) {
    return (COLORREF)::SendMessageW(m_hWnd, SB_SETBKCOLOR, 0, (LPARAM)cr);
}

// ---- the bars' controls ---------------------------------------------------------------------

CSize CToolBar::CalcDynamicLayout(int, DWORD nMode) {
    // Docked at a vertical side, every button ends a line: one column.
    const bool horz = (nMode & LM_HORZ) != 0;
    int n = (int)::SendMessageW(m_hWnd, TB_BUTTONCOUNT, 0, 0);
    for (int i = 0; i < n; ++i) {
        TBBUTTONINFO info{};
        info.cbSize = sizeof(info);
        // TBIF_BYINDEX makes the control read wParam as a position instead of a command ID, so
        // separators and buttons that share an ID are reached too.
        info.dwMask = TBIF_BYINDEX | TBIF_STATE;
        if (::SendMessageW(m_hWnd, TB_GETBUTTONINFOW, (WPARAM)i, (LPARAM)&info) < 0) continue;
        // Only the wrap bit changes; the other flags stay. An enabled button (0x04) becomes 0x24
        // when vertical and goes back to 0x04 when horizontal.
        BYTE state = horz ? (BYTE)(info.fsState & ~TBSTATE_WRAP) : (BYTE)(info.fsState | TBSTATE_WRAP);
        // Skips the update when the button already has the right wrap state, as on a repeated call
        // with the same orientation.
        if (state == info.fsState) continue;
        info.fsState = state;
        ::SendMessageW(m_hWnd, TB_SETBUTTONINFOW, (WPARAM)i, (LPARAM)&info);
    }
    // Runs after the loop so that the size is worked out with the new line breaks in place.
    return CalcFixedLayout(FALSE, horz);
}

CToolBarCtrl& CToolBar::GetToolBarCtrl() const {
    // Copied on every call so that the view follows the bar's current window. Both objects then
    // name the same window, and the view holds no window of its own.
    m_ctrlView.m_hWnd = m_hWnd;
    return m_ctrlView;
}

CStatusBarCtrl& CStatusBar::GetStatusBarCtrl() const {
    // Same arrangement as in GetToolBarCtrl: before the bar has a window, the returned control has
    // none either.
    m_ctrlView.m_hWnd = m_hWnd;
    return m_ctrlView;
}
