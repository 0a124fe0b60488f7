// CGridCellCombo and its editor CInPlaceList.
#include "grid/GridCellCombo.h"
#include "grid/InPlaceEditorBase.h"
#include "grid/GridCtrl.h"
#include "ui/controls.h"

#include <algorithm>

// Edits a grid cell through a combo box placed over it. The cell's Edit creates the list window,
// which fills itself from the options, shows the cell's text and takes the focus. The keys that
// finish editing do not end it themselves: they record the key and hand the focus to the parent,
// and losing the focus leads to EndEdit, which reports the text and posts the close. The window
// then deletes itself once it is destroyed.
IMPLEMENT_DYNAMIC(CInPlaceList, CComboBox)
IMPLEMENT_DYNCREATE(CGridCellCombo, CGridCell)

BEGIN_MESSAGE_MAP(CInPlaceList, CComboBox)
ON_WM_KILLFOCUS()
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

BOOL CInPlaceList::m_bEnding = FALSE;

CInPlaceList::CInPlaceList(CWnd* pParent, CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn,
                           COLORREF crFore, COLORREF crBack, CStringArray& Items, CString sInitText,
                           UINT nFirstChar)
    : m_nRow(nRow), m_nCol(nColumn), m_sInitText(sInitText), m_bExitOnArrows(FALSE), m_crForeClr(crFore),
      m_crBackClr(crBack) {
    (void)nFirstChar;
    // Room below the cell for the drop-down list.
    CRect drop(rect);
    // The list gets room for 1 to 10 options, each at least 16 high. Three options under a cell 20
    // high add 3 * 20 + 4 = 64 below the cell.
    int items = std::min<int>(std::max<int>((int)Items.GetSize(), 1), 10);
    drop.bottom = rect.bottom + items * std::max<long>(rect.Height(), 16) + 4;
    DWORD style = dwStyle | WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_AUTOHSCROLL;
    if (!CComboBox::Create(style, drop, pParent, nID)) return;
    if (pParent) SendMessage(WM_SETFONT, pParent->SendMessage(WM_GETFONT), 0);
    for (INT_PTR i = 0; i < Items.GetSize(); ++i)
        AddString(Items[i]);
    // Text that is not among the options goes into the edit part, but a drop-down list has none,
    // so there nothing is selected.
    int sel = FindStringExact(-1, sInitText);
    if (sel >= 0)
        SetCurSel(sel);
    else if ((dwStyle & 0x3) != CBS_DROPDOWNLIST)
        SetWindowText(sInitText);
    SetFocus();
}

CInPlaceList::~CInPlaceList() = default;

void CInPlaceList::PostNcDestroy() {
    // The window is created with new and frees itself here, so no member may be touched
    // afterwards.
    delete this;
}

CString CInPlaceList::GetSelectedText() const {
    CString text;
    int sel = GetCurSel();
    // Without a selection the text was typed or restored, so it is read from the window instead of
    // the list.
    if (sel < 0)
        GetWindowText(text);
    else
        GetLBText(sel, text);
    return text;
}

BOOL CInPlaceList::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_SYSCHAR) return TRUE;
    // Enter, Tab and Escape in the combo box's own edit part end editing too.
    if (pMsg->message == WM_KEYDOWN &&
        (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_TAB || pMsg->wParam == VK_ESCAPE) &&
        ::GetParent(pMsg->hwnd) == m_hWnd) {
        // These keys are addressed to the child edit window, so the combo box's own key handlers
        // would not see them.
        OnChar((UINT)pMsg->wParam, 1, 0);
        return TRUE;
    }
    return CComboBox::PreTranslateMessage(pMsg);
}

UINT CInPlaceList::OnGetDlgCode() {
    // Keeps a dialog from taking Tab, Enter and Escape for itself.
    return DLGC_WANTALLKEYS;
}

void CInPlaceList::EndIfFocusGone(HWND newFocus) {
    if (newFocus && (newFocus == m_hWnd || ::IsChild(m_hWnd, newFocus))) return;
    // The open list is a popup of the combo box: the focus is not gone.
    if (GetDroppedState()) return;
    EndEdit();
}

void CInPlaceList::OnKillFocus(CWnd* pNewWnd) {
    CComboBox::OnKillFocus(pNewWnd);
    EndIfFocusGone(pNewWnd ? pNewWnd->GetSafeHwnd() : nullptr);
}

BOOL CInPlaceList::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // The edit part of a drop-down combo losing the focus to elsewhere.
    if (message == WM_COMMAND && HIWORD(wParam) == CBN_KILLFOCUS) EndIfFocusGone(::GetFocus());
    return CComboBox::OnChildNotify(message, wParam, lParam, pResult);
}

void CInPlaceList::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == VK_RETURN || nChar == VK_TAB || nChar == VK_ESCAPE) {
        OnChar(nChar, nRepCnt, nFlags);
        return;
    }
    // Ctrl+arrows leave the cell; plain arrows move through the options.
    const bool moveKey = nChar == VK_PRIOR || nChar == VK_NEXT || nChar == VK_DOWN || nChar == VK_UP ||
                         nChar == VK_RIGHT || nChar == VK_LEFT;
    if (moveKey && GetKeyState(VK_CONTROL) < 0) {
        // The key must be stored before the focus moves, because the focus change can run EndEdit,
        // which reports it.
        m_nLastChar = nChar;
        if (CWnd* parent = GetParent()) parent->SetFocus();
        return;
    }
    CComboBox::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CInPlaceList::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == VK_TAB || nChar == VK_RETURN) {
        m_nLastChar = nChar;
        if (CWnd* parent = GetParent()) parent->SetFocus();
        return;
    }
    if (nChar == VK_ESCAPE) {
        // The initial text is put back before the focus leaves, since EndEdit reports whatever is
        // shown then. If it is not an option, SetCurSel(-1) clears the selection and the window
        // text is used.
        int sel = FindStringExact(-1, m_sInitText);
        SetCurSel(sel);
        if (sel < 0) SetWindowText(m_sInitText);
        m_nLastChar = nChar;
        if (CWnd* parent = GetParent()) parent->SetFocus();
        return;
    }
    CComboBox::OnChar(nChar, nRepCnt, nFlags);
}

void CInPlaceList::EndEdit() {
    // Reporting can move the focus and come back here; the flag, shared by all lists, stops a
    // second report.
    if (m_bEnding) return;
    m_bEnding = TRUE;
    NotifyEndOfInPlaceEdit(*this, m_nRow, m_nCol, GetSelectedText(), m_nLastChar);
    // Posted, so the window outlives the handlers that are still running.
    if (::IsWindow(GetSafeHwnd())) PostMessage(WM_CLOSE);
    m_bEnding = FALSE;
}

// ---- CGridCellCombo ------------------------------------------------------------------

CGridCellCombo::CGridCellCombo() : m_dwStyle(CBS_DROPDOWN) {}

void CGridCellCombo::SetOptions(const CStringArray& ar) {
    m_Strings.RemoveAll();
    for (INT_PTR i = 0; i < ar.GetSize(); ++i)
        m_Strings.Add(ar[i]);
}

BOOL CGridCellCombo::Edit(int nRow, int nCol, CRect rect, CPoint, UINT nID, UINT nChar) {
    // A repeated call keeps the open list and counts as success.
    if (m_bEditing) return TRUE;
    if (!m_pGrid || !m_pGrid->GetSafeHwnd()) return FALSE;
    m_bEditing = TRUE;
    m_pEditWnd = new CInPlaceList(m_pGrid, rect, m_dwStyle, nID, nRow, nCol, GetTextClr(), GetBackClr(),
                                  m_Strings, GetText(), nChar);
    return TRUE;
}

void CGridCellCombo::EndEdit() {
    // Ends editing indirectly: the list reports and closes when it loses the focus to the grid.
    if (m_pEditWnd && m_pEditWnd->GetSafeHwnd() && m_pGrid && m_pGrid->GetSafeHwnd()) m_pGrid->SetFocus();
}
