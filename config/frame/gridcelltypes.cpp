// The three cell types: which editor each opens.
#include "gridcelltypes.h"

#include "grid/GridCtrl.h"
#include "inplaceeditipv6.h"
#include "inplaceeditportlist.h"

IMPLEMENT_DYNCREATE(CGridCellIPv6, CGridCell)
IMPLEMENT_DYNCREATE(CGridCellPortList, CGridCell)
IMPLEMENT_DYNCREATE(CGridCellPassword, CGridCell)

namespace {

// The cell's edit style from its drawing format.
DWORD EditAlignment(DWORD format) {
    if (format & DT_RIGHT) return ES_RIGHT;
    if (format & DT_CENTER) return ES_CENTER;
    return ES_LEFT;
}

// Opens an editor of the given class over the cell, or hands the character
// to the editor already open. The editor owns itself; the cell keeps its
// pointer until the grid reports the end.
template <class TEditor>
BOOL OpenEditor(CGridCell& cell, BOOL& editing, CWnd*& editWnd, int nRow, int nCol, CRect rect, UINT nID,
                UINT nChar) {
    if (editing) {
        if (editWnd && editWnd->GetSafeHwnd()) editWnd->SendMessage(WM_CHAR, nChar);
        return TRUE;
    }
    CGridCtrl* grid = cell.GetGrid();
    if (!grid || !grid->GetSafeHwnd()) return FALSE;
    editing = TRUE;
    editWnd =
        new TEditor(grid, rect, EditAlignment(cell.GetFormat()), nID, nRow, nCol, cell.GetText(), nChar);
    return TRUE;
}

} // namespace

BOOL CGridCellIPv6::Edit(int nRow, int nCol, CRect rect, CPoint point, UINT nID, UINT nChar) {
    return EditIPv6(nRow, nCol, rect, point, nID, nChar);
}

BOOL CGridCellIPv6::EditIPv6(int nRow, int nCol, CRect rect, CPoint, UINT nID, UINT nChar) {
    return OpenEditor<CInPlaceEditIPv6>(*this, m_bEditing, m_pEditWnd, nRow, nCol, rect, nID, nChar);
}

BOOL CGridCellPortList::Edit(int nRow, int nCol, CRect rect, CPoint point, UINT nID, UINT nChar) {
    return EditPortList(nRow, nCol, rect, point, nID, nChar);
}

BOOL CGridCellPortList::EditPortList(int nRow, int nCol, CRect rect, CPoint, UINT nID, UINT nChar) {
    return OpenEditor<CInPlaceEditPortList>(*this, m_bEditing, m_pEditWnd, nRow, nCol, rect, nID, nChar);
}

BOOL CGridCellPassword::Edit(int nRow, int nCol, CRect rect, CPoint point, UINT nID, UINT nChar) {
    const BOOL wasEditing = m_bEditing;
    if (!CGridCell::Edit(nRow, nCol, rect, point, nID, nChar)) return FALSE;
    // A newly opened editor shows stars for what is typed.
    if (!wasEditing && m_pEditWnd && m_pEditWnd->GetSafeHwnd())
        m_pEditWnd->SendMessage(EM_SETPASSWORDCHAR, u'*');
    return TRUE;
}

void CGridCellPassword::EndEdit() {
    // The editor stays open until its own keys or the loss of the focus end it.
}

BOOL CGridCellPassword::Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd) {
    // Drawn as its stars; the text itself stays what the page reads.
    const CString text = GetText();
    SetText(GetTipText());
    const BOOL drawn = CGridCell::Draw(pDC, nRow, nCol, rect, bEraseBkgnd);
    SetText(text);
    return drawn;
}

LPCTSTR CGridCellPassword::GetTipText() const {
    m_strStars = CString(u'*', CString(GetText()).GetLength());
    return m_strStars.GetString();
}
