// CGridCtrl: selection and focus, keyboard and mouse, sorting, clipboard
// copy, and the message map.
#include "grid/GridCtrl.h"
#include "display/clipboard.h"
#include "grid/GridDropTarget.h"

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <vector>

// Routes window messages to the handlers that move the focus cell, change the selection, and open
// and close in-place editors. Keyboard moves go through MoveFocus, while mouse presses, moves and
// releases share m_MouseMode and the cell and point of the press. The selection spans from
// m_SelectionStartCell, its anchor, to the current cell, and is held both in m_Selection and as
// flags on the cells, so the two must change together. An ended editor reports back by
// notification, and work that needs the old editor gone is posted as a message instead of being
// done at once.
BEGIN_MESSAGE_MAP(CGridCtrl, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_WM_GETDLGCODE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_CAPTURECHANGED()
ON_WM_SETCURSOR()
ON_COMMAND(ID_EDIT_COPY, OnEditCopyCmd)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
ON_NOTIFY(GVN_ENDLABELEDIT, IDC_INPLACE_CONTROL, OnEndInPlaceEdit)
ON_MESSAGE(WM_GRID_EDITNEXT, OnEditNext)
ON_MESSAGE(WM_GRID_TABOUT, OnTabOut)
ON_MESSAGE(WM_SETFONT, OnSetFont)
ON_MESSAGE(WM_GETFONT, OnGetFont)
END_MESSAGE_MAP()

// ---- selection and focus ------------------------------------------------------------------

CCellRange CGridCtrl::GetSelectedCellRange() const {
    return m_Selection;
}

BOOL CGridCtrl::IsCellSelected(int nRow, int nCol) const {
    return m_Selection.IsValid() && m_Selection.InRange(nRow, nCol);
}

int CGridCtrl::GetSelectedCount() const {
    return m_Selection.Count();
}

// Changes only the flags on the cells, not m_Selection, so callers update both. Virtual mode has
// no flags to change here, and IsCellSelected answers from the range alone.
void CGridCtrl::SetSelectedFlags(const CCellRange& range, BOOL bSelect) {
    if (m_bVirtualMode || !IsValid(range)) return;
    for (int r = range.GetMinRow(); r <= range.GetMaxRow(); ++r)
        for (int c = range.GetMinCol(); c <= range.GetMaxCol(); ++c) {
            CGridCellBase* cell = m_RowData[r][c];
            cell->SetState(bSelect ? cell->GetState() | GVIS_SELECTED : cell->GetState() & ~GVIS_SELECTED);
        }
}

void CGridCtrl::ClearSelection() {
    if (m_Selection.IsValid()) {
        // The stored range may reach past the present rows or columns, so it is cut to the
        // existing cells before their flags are touched.
        SetSelectedFlags(m_Selection.Intersect(GetCellRange()), FALSE);
        m_Selection = CCellRange();
        if (GetSafeHwnd() && m_bAllowDraw) Invalidate();
    }
}

void CGridCtrl::SetSelectedRange(const CCellRange& Range, BOOL bForceRepaint, BOOL bSelectCells) {
    SetSelectedRange(Range.GetMinRow(), Range.GetMinCol(), Range.GetMaxRow(), Range.GetMaxCol(), bForceRepaint,
                     bSelectCells);
}

// Replaces the whole selection: the old flags go first, then the new range is stored and flagged.
// An invalid range, or bSelectCells FALSE, leaves nothing selected. When selection is disabled the
// call changes nothing, not even an existing selection.
void CGridCtrl::SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol, BOOL bForceRepaint,
                                 BOOL bSelectCells) {
    if (!m_bEnableSelection) return;
    CCellRange range(nMinRow, nMinCol, nMaxRow, nMaxCol);
    if (m_Selection.IsValid()) SetSelectedFlags(m_Selection.Intersect(GetCellRange()), FALSE);
    if (!bSelectCells || !IsValid(range)) {
        m_Selection = CCellRange();
    } else {
        m_Selection = range;
        SetSelectedFlags(range, TRUE);
    }
    if (GetSafeHwnd() && m_bAllowDraw) {
        Invalidate();
        // Invalidate leaves the painting for later; UpdateWindow makes it happen before the call
        // returns.
        if (bForceRepaint) UpdateWindow();
    }
}

void CGridCtrl::SelectAllCells() {
    if (m_nRows <= m_nFixedRows || m_nCols <= m_nFixedCols) return;
    SetSelectedRange(m_nFixedRows, m_nFixedCols, m_nRows - 1, m_nCols - 1);
}

// Selects whole rows from the anchor to the current cell, in either direction: anchor row 5 and
// current row 2 give rows 2 to 5. With m_bSingleRowSelection, or an anchor that is not on a
// non-fixed row, just the current row is taken.
void CGridCtrl::SelectRows(CCellID currentCell, BOOL bForceRedraw, BOOL bSelectCells) {
    if (!m_bEnableSelection || currentCell.row < m_nFixedRows || currentCell.row >= m_nRows) return;
    int from = currentCell.row;
    if (!m_bSingleRowSelection && m_SelectionStartCell.row >= m_nFixedRows) from = m_SelectionStartCell.row;
    SetSelectedRange(std::min(from, currentCell.row), m_nFixedCols, std::max(from, currentCell.row), m_nCols - 1,
                     bForceRedraw, bSelectCells);
}

// The counterpart of SelectRows for columns, with m_bSingleColSelection deciding whether the
// anchor counts.
void CGridCtrl::SelectColumns(CCellID currentCell, BOOL bForceRedraw, BOOL bSelectCells) {
    if (!m_bEnableSelection || currentCell.col < m_nFixedCols || currentCell.col >= m_nCols) return;
    int from = currentCell.col;
    if (!m_bSingleColSelection && m_SelectionStartCell.col >= m_nFixedCols) from = m_SelectionStartCell.col;
    SetSelectedRange(m_nFixedRows, std::min(from, currentCell.col), m_nRows - 1, std::max(from, currentCell.col),
                     bForceRedraw, bSelectCells);
}

// Selects the rectangle with the anchor and the current cell at opposite corners. Without an
// anchor it is the current cell alone.
void CGridCtrl::SelectCells(CCellID currentCell, BOOL bForceRedraw, BOOL bSelectCells) {
    if (!m_bEnableSelection || !IsValid(currentCell)) return;
    CCellID start = m_SelectionStartCell.IsValid() ? m_SelectionStartCell : currentCell;
    if (m_bListMode) {
        SelectRows(currentCell, bForceRedraw, bSelectCells);
        return;
    }
    // The upper left corner is kept out of the headings: with one fixed row and one fixed column,
    // a start at (0,0) becomes (1,1).
    SetSelectedRange(std::max(m_nFixedRows, std::min(start.row, currentCell.row)),
                     std::max(m_nFixedCols, std::min(start.col, currentCell.col)),
                     std::max(start.row, currentCell.row), std::max(start.col, currentCell.col), bForceRedraw,
                     bSelectCells);
}

// Moves the focus flag and m_idCurrentCell together and returns the previous focus cell. It
// neither scrolls, selects nor notifies; callers do that. An invalid cell leaves the grid without
// a focus cell.
CCellID CGridCtrl::SetFocusCell(CCellID cell) {
    if (cell == m_idCurrentCell) return m_idCurrentCell;
    CCellID prev = m_idCurrentCell;
    if (prev.IsValid() && IsValid(prev) && !m_bVirtualMode) {
        CGridCellBase* c = m_RowData[prev.row][prev.col];
        c->SetState(c->GetState() & ~GVIS_FOCUSED);
    }
    m_idCurrentCell = IsValid(cell) ? cell : CCellID();
    if (m_idCurrentCell.IsValid() && !m_bVirtualMode) {
        CGridCellBase* c = m_RowData[cell.row][cell.col];
        c->SetState(c->GetState() | GVIS_FOCUSED);
    }
    if (GetSafeHwnd() && m_bAllowDraw) {
        // In list mode the whole row is repainted, not just the focus cell.
        if (m_bListMode) {
            RedrawRow(prev.row);
            RedrawRow(m_idCurrentCell.row);
        } else {
            RedrawCell(prev.row, prev.col);
            RedrawCell(m_idCurrentCell.row, m_idCurrentCell.col);
        }
        if (m_bTrackFocusCell) {
            // The headings of the old and new focus row and column.
            for (int c = 0; c < m_nFixedCols; ++c) {
                RedrawCell(prev.row, c);
                RedrawCell(m_idCurrentCell.row, c);
            }
            for (int r = 0; r < m_nFixedRows; ++r) {
                RedrawCell(r, prev.col);
                RedrawCell(r, m_idCurrentCell.col);
            }
        }
    }
    return prev;
}

// Looks from the row after nRow in the direction of step and skips rows of height 0. Since nRow
// itself is not tested, m_nFixedRows - 1 with step 1 finds the first visible row and m_nRows with
// step -1 the last. Returns -1 when there is none.
int CGridCtrl::NextVisibleRow(int nRow, int step) const {
    for (int r = nRow + step; r >= m_nFixedRows && r < m_nRows; r += step)
        if (m_arRowHeights[r] > 0) return r;
    return -1;
}

int CGridCtrl::NextVisibleCol(int nCol, int step) const {
    for (int c = nCol + step; c >= m_nFixedCols && c < m_nCols; c += step)
        if (m_arColWidths[c] > 0) return c;
    return -1;
}

void CGridCtrl::NotifySelChange() {
    SendMessageToParent(m_idCurrentCell.row, m_idCurrentCell.col, GVN_SELCHANGED);
}

// The one path for moves by key: the owner hears GVN_SELCHANGING first, then selection and focus
// change, and GVN_SELCHANGED follows once both are in place.
void CGridCtrl::MoveFocus(CCellID next, BOOL bShift) {
    if (!IsValid(next) || next == m_idCurrentCell) return;
    SendMessageToParent(next.row, next.col, GVN_SELCHANGING);
    // Without Shift the anchor moves along, so the selection shrinks to the new cell or row. With
    // Shift it stays, and the selection grows or shrinks from it.
    if (!bShift || !m_SelectionStartCell.IsValid()) m_SelectionStartCell = next;
    if (m_bEnableSelection) {
        if (m_bListMode) SelectRows(next);
        else if (bShift && !m_bSingleRowSelection) SelectCells(next);
        else SetSelectedRange(next.row, next.col, next.row, next.col);
    }
    SetFocusCell(next);
    EnsureVisible(next.row, next.col);
    NotifySelChange();
}

BOOL CGridCtrl::IsCellEditable(int nRow, int nCol) const {
    if (!m_bEditable || m_bVirtualMode || !IsValid(nRow, nCol) || IsCellFixed(nRow, nCol)) return FALSE;
    CGridCellBase* cell = GetCell(nRow, nCol);
    return cell && !cell->IsReadOnly();
}

// Adds to IsCellEditable that the cell must have a size, since an editor in a hidden row or column
// could not be seen.
BOOL CGridCtrl::CanEditCell(int nRow, int nCol) const {
    return IsCellEditable(nRow, nCol) && m_arRowHeights[nRow] > 0 && m_arColWidths[nCol] > 0;
}

CGridCtrl* CGridCtrl::FromInPlaceEditor(HWND hWnd) {
    // An editor is a child of its grid, or a child's child (a list's edit part).
    for (HWND h = hWnd; h && (::GetWindowLongW(h, GWL_STYLE) & WS_CHILD);) {
        h = ::GetParent(h);
        if (auto* grid = dynamic_cast<CGridCtrl*>(CWnd::FromHandlePermanent(h)))
            return grid->m_idEditCell.IsValid() ? grid : nullptr;
    }
    return nullptr;
}

void CGridCtrl::EndEditing() {
    if (!m_idEditCell.IsValid() || m_bVirtualMode || !IsValid(m_idEditCell)) return;
    CGridCellBase* cell = m_RowData[m_idEditCell.row][m_idEditCell.col];
    // Cleared before EndEdit, so that a nested call to EndEditing finds no open edit and returns.
    m_idEditCell = CCellID();
    if (cell) cell->EndEdit();
}

void CGridCtrl::OnEditCell(int nRow, int nCol, CPoint point, UINT nChar) {
    if (!CanEditCell(nRow, nCol)) return;
    // Scrolling comes before GetCellRect, because the editor needs the rectangle the cell has
    // after the scroll.
    EnsureVisible(nRow, nCol);
    CRect rect;
    if (!GetCellRect(nRow, nCol, &rect)) return;
    // The owner may refuse the edit with a result below 0.
    if (SendMessageToParent(nRow, nCol, GVN_BEGINLABELEDIT) < 0) return;
    CGridCellBase* cell = GetCell(nRow, nCol);
    // The cell is recorded as being edited only if its editor opened; otherwise EndEditing would
    // try to close one that does not exist.
    if (cell->Edit(nRow, nCol, rect, point, IDC_INPLACE_CONTROL, nChar)) m_idEditCell = CCellID(nRow, nCol);
}

// Puts the edited text into the cell and tells the owner. GVN_ENDLABELEDIT is sent for unchanged
// or rejected text too, but then its result is ignored and the cell is not marked as modified.
void CGridCtrl::OnEndEditCell(int nRow, int nCol, CString str) {
    CGridCellBase* cell = GetCell(nRow, nCol);
    m_idEditCell = CCellID();
    if (!cell) return;
    cell->OnEndEdit();
    CString old = GetItemText(nRow, nCol);
    if (old != str && cell->ValidateEdit(str)) {
        // The text is written before the owner is asked, so that the owner can read it from the
        // grid. A refusal writes the old text back.
        SetItemText(nRow, nCol, str);
        // The owner sees the new text and may refuse it (a result below 0).
        if (SendMessageToParent(nRow, nCol, GVN_ENDLABELEDIT) < 0) SetItemText(nRow, nCol, old);
        else SetModified(TRUE, nRow, nCol);
    } else {
        SendMessageToParent(nRow, nCol, GVN_ENDLABELEDIT);
    }
}

// An in-place editor has ended: its text goes into the cell, and the key
// that ended it moves the focus cell and goes on editing there.
void CGridCtrl::OnEndInPlaceEdit(NMHDR* pNMHDR, LRESULT* pResult) {
    auto* di = reinterpret_cast<GV_DISPINFO*>(pNMHDR);
    *pResult = 0;
    if (!IsValid(di->item.row, di->item.col)) return;
    // Shift as it was with the key: a box the owner shows about the text
    // takes the key releases.
    const BOOL shift = GetKeyState(VK_SHIFT) < 0;
    OnEndEditCell(di->item.row, di->item.col, di->item.strText);
    m_nLastEditKey = (UINT)di->item.lParam;
    switch (m_nLastEditKey) {
    case VK_TAB:
        // The editor took the Tab, so it moves on even in a grid that
        // leaves Tab to the dialog.
        TabFromEditor(CCellID(di->item.row, di->item.col), shift);
        break;
    case VK_DOWN:
    case VK_UP:
    case VK_RIGHT:
    case VK_LEFT:
    case VK_NEXT:
    case VK_PRIOR:
    case VK_HOME:
    case VK_END: {
        CCellID before = m_idCurrentCell;
        // The key takes the same path as one pressed in the grid. In list mode Left and Right
        // merely scroll, so the focus cell stays the same and no new edit is posted.
        OnKeyDown(m_nLastEditKey, 0, 0);
        // Editing goes on once the focus has come back to the grid: this runs
        // inside the old editor's loss of focus.
        if (m_idCurrentCell != before && CanEditCell(m_idCurrentCell.row, m_idCurrentCell.col))
            PostMessage(WM_GRID_EDITNEXT, m_nLastEditKey, MAKELPARAM(m_idCurrentCell.row, m_idCurrentCell.col));
        break;
    }
    default: break;
    }
}

// ---- keyboard -------------------------------------------------------------------------

UINT CGridCtrl::OnGetDlgCode() {
    UINT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    // A grid that leaves Tab to the dialog still takes it while a cell
    // where an editor opens lies ahead (behind, with Shift): Tab with no
    // editor open goes on as from an editor.
    if (!(GetKeyState(VK_CONTROL) < 0) && (m_bHandleTabKey || TabTarget(GetKeyState(VK_SHIFT) < 0).IsValid()))
        code |= DLGC_WANTTAB;
    return code;
}

BOOL CGridCtrl::PreTranslateMessage(MSG* pMsg) {
    return CWnd::PreTranslateMessage(pMsg);
}

// Gives the cell where Tab would open an editor, or an invalid one if there is none. While an edit
// is open it finds none, since the editor's own Tab arrives through OnEndInPlaceEdit.
CCellID CGridCtrl::TabTarget(BOOL bBack) const {
    if (m_idEditCell.IsValid()) return CCellID();
    // Without a focus cell the grid stands before its first cell.
    if (!IsValid(m_idCurrentCell)) return bBack ? CCellID() : FirstEditorCell();
    return NextEditorCell(m_idCurrentCell, bBack);
}

void CGridCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == VK_TAB && !m_bHandleTabKey) {
        // Tab with no editor open goes on as from an editor.
        if (const CCellID next = TabTarget(GetKeyState(VK_SHIFT) < 0); next.IsValid()) {
            MoveFocus(next, FALSE);
            OnEditCell(next.row, next.col, CPoint(-1, -1), VK_TAB);
        }
        return;
    }
    // Without a focus cell there is nothing to move from. An arrow key is used up by landing on
    // the first cell, while other keys go on from there, so F2 can open an editor in it at once.
    if (!m_idCurrentCell.IsValid() && m_nRows > m_nFixedRows && m_nCols > m_nFixedCols) {
        // The first key lands on the first visible non-fixed cell.
        int r = NextVisibleRow(m_nFixedRows - 1, 1), c = NextVisibleCol(m_nFixedCols - 1, 1);
        if (r >= 0 && c >= 0) MoveFocus(CCellID(r, c), FALSE);
        if (nChar == VK_DOWN || nChar == VK_RIGHT || nChar == VK_UP || nChar == VK_LEFT) return;
    }
    CCellID cur = m_idCurrentCell;
    if (!cur.IsValid()) {
        CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    const BOOL shift = GetKeyState(VK_SHIFT) < 0;
    const BOOL ctrl = GetKeyState(VK_CONTROL) < 0;
    CCellID next = cur;
    const CRect area = NonFixedClientRect();
    // With 100 pixels of area and rows of 30, Page Down from row 5 adds up 30, 60 and 90 for rows
    // 6 to 8; row 9 would make 120, so the result is 8. The first row found is taken even if it is
    // taller than the area, or the key would get stuck there.
    auto rowAfterPage = [&](int step) {
        // A page's worth of visible rows in the direction of step.
        int r = cur.row, used = 0;
        for (;;) {
            int n = NextVisibleRow(r, step);
            if (n < 0) break;
            used += m_arRowHeights[n];
            if (used > area.Height() && r != cur.row) break;
            r = n;
        }
        return r;
    };
    switch (nChar) {
    case VK_DOWN: {
        int r = NextVisibleRow(cur.row, 1);
        if (r >= 0) next.row = r;
        break;
    }
    case VK_UP: {
        int r = NextVisibleRow(cur.row, -1);
        if (r >= 0) next.row = r;
        break;
    }
    case VK_RIGHT: {
        if (m_bListMode) {
            OnHScroll(SB_LINERIGHT, 0, nullptr);
            return;
        }
        int c = NextVisibleCol(cur.col, 1);
        if (c >= 0) next.col = c;
        break;
    }
    case VK_LEFT: {
        if (m_bListMode) {
            OnHScroll(SB_LINELEFT, 0, nullptr);
            return;
        }
        int c = NextVisibleCol(cur.col, -1);
        if (c >= 0) next.col = c;
        break;
    }
    case VK_TAB:
        if (m_bHandleTabKey) MoveByTab(shift);
        return;
    case VK_NEXT: next.row = rowAfterPage(1); break;
    case VK_PRIOR: next.row = rowAfterPage(-1); break;
    // Home goes to the first visible column of the row, and with Ctrl to the first visible row as
    // well. End mirrors this.
    case VK_HOME: {
        if (ctrl) {
            int r = NextVisibleRow(m_nFixedRows - 1, 1);
            if (r >= 0) next.row = r;
        }
        int c = NextVisibleCol(m_nFixedCols - 1, 1);
        if (c >= 0) next.col = c;
        break;
    }
    case VK_END: {
        if (ctrl) {
            int r = NextVisibleRow(m_nRows, -1);
            if (r >= 0) next.row = r;
        }
        int c = NextVisibleCol(m_nCols, -1);
        if (c >= 0) next.col = c;
        break;
    }
    case VK_F2: OnEditCell(cur.row, cur.col, CPoint(-1, -1), VK_LBUTTON); return;
    case VK_RETURN: OnEditCell(cur.row, cur.col, CPoint(-1, -1), VK_RETURN); return;
    case 'C':
        if (ctrl) {
            OnEditCopy();
            return;
        }
        // A plain C falls past the Ctrl+A test, which also checks for the letter, and reaches the
        // default handling.
        [[fallthrough]];
    case 'A':
        if (ctrl && nChar == 'A') {
            SelectAllCells();
            return;
        }
        [[fallthrough]];
    default: CWnd::OnKeyDown(nChar, nRepCnt, nFlags); return;
    }
    // Where no further visible row or column was found, next still equals cur and the owner gets
    // no notification.
    if (next != cur) MoveFocus(next, shift);
}

// Steps to the next visible column, or past the end of a row to the first visible column of the
// next row; going back it wraps to the last column of the row before. At the very last cell next
// stays equal to cur, and MoveFocus ignores it.
void CGridCtrl::MoveByTab(BOOL bBack) {
    const CCellID cur = m_idCurrentCell;
    CCellID next = cur;
    if (int c = NextVisibleCol(cur.col, bBack ? -1 : 1); c >= 0) {
        next.col = c;
    } else if (int r = NextVisibleRow(cur.row, bBack ? -1 : 1); r >= 0) {
        next.row = r;
        next.col = bBack ? NextVisibleCol(m_nCols, -1) : NextVisibleCol(m_nFixedCols - 1, 1);
    }
    MoveFocus(next, FALSE);
}

// Searches row by row from the cell after from, or before it with bBack, without testing from
// itself. The search ends when the visible rows run out; it does not wrap round to the other end
// of the grid.
CCellID CGridCtrl::NextEditorCell(CCellID from, BOOL bBack) const {
    if (!IsValid(from)) return CCellID();
    const int step = bBack ? -1 : 1;
    for (int r = from.row, c = from.col;;) {
        if (int n = NextVisibleCol(c, step); n >= 0) {
            c = n;
        } else {
            r = NextVisibleRow(r, step);
            if (r < 0) return CCellID();
            // Placed just outside the row, so that the next step lands on its first column. With
            // one fixed column out of four, forward starts at 0 and steps to 1, and backward
            // starts at 4 and steps to 3.
            c = bBack ? m_nCols : m_nFixedCols - 1;
            continue;
        }
        if (CanEditCell(r, c)) return CCellID(r, c);
    }
}

// Headings, hidden rows and columns, and read-only cells are passed over. An invalid cell means
// that Tab can open no editor anywhere in the grid.
CCellID CGridCtrl::FirstEditorCell() const {
    for (int r = NextVisibleRow(m_nFixedRows - 1, 1); r >= 0; r = NextVisibleRow(r, 1))
        for (int c = NextVisibleCol(m_nFixedCols - 1, 1); c >= 0; c = NextVisibleCol(c, 1))
            if (CanEditCell(r, c)) return CCellID(r, c);
    return CCellID();
}

// Moves the focus cell now but opens the next editor later, through OnEditNext. If no editable
// cell lies ahead and the grid handles Tab itself, the focus stays where it is.
void CGridCtrl::TabFromEditor(CCellID cell, BOOL bBack) {
    if (const CCellID next = NextEditorCell(cell, bBack); next.IsValid()) {
        MoveFocus(next, FALSE);
        // Editing goes on once the focus has come back to the grid: this runs
        // inside the old editor's loss of focus.
        PostMessage(WM_GRID_EDITNEXT, VK_TAB, MAKELPARAM(next.row, next.col));
    } else if (!m_bHandleTabKey) {
        // The dialog around the grid moves the focus on once the editor has
        // gone. The direction goes with the message: a box the owner showed
        // about the text has taken the key releases.
        PostMessage(WM_GRID_TABOUT, bBack, 0);
    }
}

LRESULT CGridCtrl::OnTabOut(WPARAM back, LPARAM) {
    // Only while the keys are still in the grid's window (a box may have
    // given them back to the grid or to the dialog around it).
    HWND parent = ::GetParent(m_hWnd);
    HWND focus = ::GetFocus();
    if (!parent || !IsWindowVisible() || !focus ||
        ::GetAncestor(focus, GA_ROOT) != ::GetAncestor(m_hWnd, GA_ROOT) || m_idEditCell.IsValid())
        return 0;
    // WM_NEXTDLGCTL counts from the control that has the focus, so the grid takes it first. A
    // nonzero back asks for the previous control.
    if (focus != m_hWnd) SetFocus();
    ::SendMessageW(parent, WM_NEXTDLGCTL, back, 0);
    return 0;
}

// Typing on an editable focus cell opens its editor and hands it the character. Codes below 32,
// such as Tab, Enter and Escape, are control characters and do not start an edit, nor does
// anything typed with Ctrl.
void CGridCtrl::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    const BOOL ctrl = GetKeyState(VK_CONTROL) < 0;
    if (!ctrl && nChar >= 32 && nChar != VK_ESCAPE && m_idCurrentCell.IsValid() &&
        CanEditCell(m_idCurrentCell.row, m_idCurrentCell.col)) {
        OnEditCell(m_idCurrentCell.row, m_idCurrentCell.col, CPoint(-1, -1), nChar);
        return;
    }
    CWnd::OnChar(nChar, nRepCnt, nFlags);
}

// ---- mouse ------------------------------------------------------------------------------

void CGridCtrl::OnLButtonDown(UINT nFlags, CPoint point) {
    m_TitleTip.Hide();
    SetFocus();
    // An open edit ends before the cell under the mouse is looked up, so its text is stored before
    // the press changes focus or selection.
    EndEditing();
    m_LeftClickDownPoint = point;
    CCellID cell = GetCellFromPt(point);
    m_LeftClickDownCell = cell;
    if (!IsValid(cell)) return;

    // Dragging a heading's edge resizes the row or column.
    if (int col = ColumnEdgeAt(point); col >= 0) {
        m_MouseMode = MOUSE_SIZING_COL;
        m_nResizeIndex = col;
        m_nResizeStartSize = m_arColWidths[col];
        SetCapture();
        return;
    }
    if (int row = RowEdgeAt(point); row >= 0) {
        m_MouseMode = MOUSE_SIZING_ROW;
        m_nResizeIndex = row;
        m_nResizeStartSize = m_arRowHeights[row];
        SetCapture();
        return;
    }

    const BOOL shift = (nFlags & MK_SHIFT) != 0;
    if (cell.row < m_nFixedRows && cell.col >= m_nFixedCols) {
        OnFixedRowClick(cell);
        return;
    }
    if (cell.col < m_nFixedCols && cell.row >= m_nFixedRows) {
        OnFixedColumnClick(cell);
        m_MouseMode = MOUSE_SELECT_ROW;
        SetCapture();
        return;
    }
    if (IsCellFixed(cell.row, cell.col)) return;
    // A press on the selection may start dragging it.
    m_bDragPending = m_bAllowDragAndDrop && IsCellSelected(cell.row, cell.col) && !shift;
    // The selection stays as it is for now, because a drag needs all of it. If no drag follows,
    // OnLButtonUp makes up for the click.
    if (m_bDragPending) {
        m_MouseMode = MOUSE_SELECT_CELLS;
        SetCapture();
        return;
    }
    // Read before SetFocusCell below, after which the pressed cell would count as the focus cell
    // every time. OnLButtonUp uses it to tell a second click, which edits, from a first one.
    m_bDownOnFocus = cell == m_idCurrentCell && !shift;
    if (!shift || !m_SelectionStartCell.IsValid()) m_SelectionStartCell = cell;
    SendMessageToParent(cell.row, cell.col, GVN_SELCHANGING);
    if (m_bEnableSelection) {
        if (m_bListMode) SelectRows(cell);
        else SelectCells(cell);
    }
    SetFocusCell(cell);
    EnsureVisible(cell.row, cell.col);
    NotifySelChange();
    GetCell(cell.row, cell.col)->OnClickDown(point);
    m_MouseMode = MOUSE_SELECT_CELLS;
    SetCapture();
}

namespace {
constexpr int kEdgeTolerance = 3;
}

// Returns the column whose right edge lies near the point, or -1. For a heading from x = 100 to
// 180, 177 and beyond means this column, and up to 103 means one to its left.
int CGridCtrl::ColumnEdgeAt(CPoint point) {
    CCellID cell = GetCellFromPt(point);
    if (!m_bAllowColumnResize || !IsValid(cell) || cell.row >= m_nFixedRows) return -1;
    CRect rect;
    GetCellRect(cell.row, cell.col, &rect);
    if (point.x >= rect.right - kEdgeTolerance) return cell.col;
    if (point.x <= rect.left + kEdgeTolerance) {
        // The column just left: a hidden one comes back when unhiding is on,
        // else the nearest visible one.
        for (int c = cell.col - 1; c >= 0; --c)
            if (m_arColWidths[c] > 0 || m_bHiddenColUnhide) return c;
    }
    return -1;
}

int CGridCtrl::RowEdgeAt(CPoint point) {
    CCellID cell = GetCellFromPt(point);
    if (!m_bAllowRowResize || !IsValid(cell) || cell.col >= m_nFixedCols) return -1;
    CRect rect;
    GetCellRect(cell.row, cell.col, &rect);
    int row = -1;
    if (point.y >= rect.bottom - kEdgeTolerance) row = cell.row;
    else if (point.y <= rect.top + kEdgeTolerance)
        for (int r = cell.row - 1; r >= 0 && row < 0; --r)
            if (m_arRowHeights[r] > 0 || m_bHiddenRowUnhide) row = r;
    // Fixed rows cannot be resized, so an edge that belongs to one counts as no edge.
    return row >= m_nFixedRows ? row : -1;
}

BOOL CGridCtrl::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (nHitTest == HTCLIENT) {
        CPoint p;
        GetCursorPos(&p);
        ScreenToClient(&p);
        if (m_MouseMode == MOUSE_SIZING_COL || ColumnEdgeAt(p) >= 0) {
            ::SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
            return TRUE;
        }
        if (m_MouseMode == MOUSE_SIZING_ROW || RowEdgeAt(p) >= 0) {
            ::SetCursor(LoadCursorW(nullptr, IDC_SIZENS));
            return TRUE;
        }
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

// Sorting wins over column selection when both are on. A click on the column sorted last turns the
// direction round, and another column starts ascending.
void CGridCtrl::OnFixedRowClick(CCellID& cell) {
    if (m_bSortOnClick && !m_bVirtualMode) {
        BOOL ascending = cell.col == m_nSortColumn ? !m_bAscending : TRUE;
        CCellID focus = m_idCurrentCell;
        SortItems(cell.col, ascending);
        SetFocusCell(focus);
        Invalidate();
        return;
    }
    if (m_bFixedRowSelection && m_bEnableSelection && !m_bListMode) {
        // The anchor moves to the clicked column first, so SelectColumns selects that column and
        // not a span from an earlier anchor.
        m_SelectionStartCell = CCellID(m_nFixedRows, cell.col);
        SelectColumns(cell);
        SetFocusCell(CCellID(std::max(m_nFixedRows, GetTopleftNonFixedCell().row), cell.col));
        NotifySelChange();
    }
}

// Like a column heading click, this sets the anchor to the clicked row before selecting.
// OnLButtonDown then enters MOUSE_SELECT_ROW, so dragging on extends the selection by rows.
void CGridCtrl::OnFixedColumnClick(CCellID& cell) {
    if (!m_bFixedColumnSelection || !m_bEnableSelection) return;
    m_SelectionStartCell = CCellID(cell.row, m_nFixedCols);
    SendMessageToParent(cell.row, m_nFixedCols, GVN_SELCHANGING);
    SelectRows(cell);
    SetFocusCell(CCellID(cell.row, std::min(m_nCols - 1, m_nFixedCols)));
    NotifySelChange();
}

void CGridCtrl::OnMouseMove(UINT nFlags, CPoint point) {
    if (!(nFlags & MK_LBUTTON)) {
        // The resize cursor over heading edges; the title tip over cut texts.
        CCellID cell = GetCellFromPt(point);
        if (!m_bTitleTips) return;
        if (IsValid(cell)) ShowTitleTip(cell.row, cell.col, point);
        else m_TitleTip.Hide();
        return;
    }
    switch (m_MouseMode) {
    // The edge follows the mouse from where it was taken.
    case MOUSE_SIZING_COL:
        // Worked out from the size and point at the press, not from the last move, so errors do
        // not add up. A width of 80 taken at x = 200 becomes 110 at x = 230, and at x = 100 it
        // stops at 0, which hides the column.
        SetColumnWidth(m_nResizeIndex, std::max<int>(0, m_nResizeStartSize + point.x - m_LeftClickDownPoint.x));
        UpdateWindow();
        break;
    case MOUSE_SIZING_ROW:
        SetRowHeight(m_nResizeIndex, std::max<int>(0, m_nResizeStartSize + point.y - m_LeftClickDownPoint.y));
        UpdateWindow();
        break;
    case MOUSE_SELECT_CELLS:
    case MOUSE_SELECT_ROW: {
        if (m_bDragPending) {
            // Past a few pixels the press becomes a drag of the selection.
            if (std::abs(point.x - m_LeftClickDownPoint.x) > GetSystemMetrics(SM_CXDRAG) ||
                std::abs(point.y - m_LeftClickDownPoint.y) > GetSystemMetrics(SM_CYDRAG)) {
                m_bDragPending = false;
                SendMessageToParent(m_LeftClickDownCell.row, m_LeftClickDownCell.col, GVN_BEGINDRAG);
                // The selection travels until the button is released.
                m_MouseMode = MOUSE_DRAGGING;
            }
            break;
        }
        CRect client;
        GetClientRect(&client);
        // Dragging past the edge scrolls.
        if (point.y >= client.bottom) OnVScroll(SB_LINEDOWN, 0, nullptr);
        else if (point.y < GetFixedRowHeight()) OnVScroll(SB_LINEUP, 0, nullptr);
        // The point is pulled into the area of non-fixed cells, so a mouse outside it still picks
        // the nearest cell at the edge, and headings are not selected by the drag.
        CPoint p(std::clamp<long>(point.x, GetFixedColumnWidth(), client.right - 1),
                 std::clamp<long>(point.y, GetFixedRowHeight(), client.bottom - 1));
        CCellID cell = GetCellFromPt(p);
        if (!IsValid(cell) || cell == m_idCurrentCell) break;
        if (m_MouseMode == MOUSE_SELECT_ROW || m_bListMode) {
            if (!m_bSingleRowSelection) SelectRows(cell);
            // Selecting by rows moves the focus up and down while its column stays.
            cell.col = m_idCurrentCell.col;
        } else if (!m_bSingleRowSelection) {
            SelectCells(cell);
        }
        SetFocusCell(cell);
        NotifySelChange();
        break;
    }
    default: break;
    }
}

void CGridCtrl::OnLButtonUp(UINT, CPoint point) {
    // The mode is copied and reset first, because ReleaseCapture brings WM_CAPTURECHANGED, whose
    // handler resets it as well.
    MouseMode mode = m_MouseMode;
    m_MouseMode = MOUSE_NOTHING;
    if (mode == MOUSE_DRAGGING) {
        if (GetCapture() == this) ReleaseCapture();
        // Dropped on a grid that takes drops (this one too, away from the selection).
        CPoint screen(point);
        ClientToScreen(&screen);
        CWnd* target = WindowFromPoint(screen);
        CGridDropTarget* drop = target ? CGridDropTarget::FromWindow(target->GetSafeHwnd()) : nullptr;
        if (drop && drop->GetGrid()) {
            CPoint at(screen);
            drop->GetGrid()->ScreenToClient(&at);
            CCellID cell = drop->GetGrid()->GetCellFromPt(at);
            // The target grid takes the selected text through its own drop target, in its own
            // client coordinates. Dropping back onto the selection does nothing.
            if (drop->GetGrid() != this || !IsCellSelected(cell.row, cell.col))
                drop->OnDrop(drop->GetGrid(), CopyTextFromGrid(), at);
        }
        return;
    }
    if (m_bDragPending) {
        // A press and release on the selection without a drag is a plain click.
        m_bDragPending = false;
        CCellID cell = m_LeftClickDownCell;
        if (GetCapture() == this) ReleaseCapture();
        if (IsValid(cell)) {
            // Read before the focus moves, since only a click on the cell that already had the
            // focus opens the editor.
            const bool wasFocus = cell == m_idCurrentCell;
            m_SelectionStartCell = cell;
            if (m_bEnableSelection) {
                if (m_bListMode) SelectRows(cell);
                else SetSelectedRange(cell.row, cell.col, cell.row, cell.col);
            }
            SetFocusCell(cell);
            NotifySelChange();
            SendMessageToParent(cell.row, cell.col, NM_CLICK);
            if (wasFocus && IsCellEditable(cell.row, cell.col)) OnEditCell(cell.row, cell.col, point, VK_LBUTTON);
        }
        return;
    }
    if (GetCapture() == this) ReleaseCapture();
    if (mode == MOUSE_SIZING_COL || mode == MOUSE_SIZING_ROW) {
        // The scroll bars are brought up to date once, at the release, not with every mouse move.
        ResetScrollBars();
        Invalidate();
        return;
    }
    CCellID cell = GetCellFromPt(point);
    // It is a click only if the button comes up over the cell where it went down.
    if (IsValid(cell) && cell == m_LeftClickDownCell) {
        if (CGridCellBase* c = GetCell(cell.row, cell.col)) c->OnClick(point);
        SendMessageToParent(cell.row, cell.col, NM_CLICK);
        // A second click on the focus cell edits it.
        if (m_bDownOnFocus && IsCellEditable(cell.row, cell.col)) OnEditCell(cell.row, cell.col, point, VK_LBUTTON);
    }
    m_bDownOnFocus = false;
}

void CGridCtrl::OnLButtonDblClk(UINT nFlags, CPoint point) {
    CCellID cell = GetCellFromPt(point);
    if (!IsValid(cell)) return;
    if (IsCellFixed(cell.row, cell.col)) {
        // A quick second click on a heading is another click (sorting, resizing).
        OnLButtonDown(nFlags, point);
        SendMessageToParent(cell.row, cell.col, NM_DBLCLK);
        return;
    }
    SendMessageToParent(cell.row, cell.col, NM_DBLCLK);
    if (CGridCellBase* c = GetCell(cell.row, cell.col)) c->OnDblClick(point);
    if (IsCellEditable(cell.row, cell.col)) OnEditCell(cell.row, cell.col, point, VK_LBUTTON);
}

void CGridCtrl::OnRButtonDown(UINT, CPoint point) {
    CCellID cell = GetCellFromPt(point);
    EndEditing();
    // A right click inside the selection leaves it alone, so the owner can act on all the selected
    // cells. Elsewhere on non-fixed cells it selects and focuses like a plain left click.
    if (IsValid(cell) && !IsCellFixed(cell.row, cell.col) && !IsCellSelected(cell.row, cell.col)) {
        m_SelectionStartCell = cell;
        if (m_bEnableSelection) {
            if (m_bListMode) SelectRows(cell);
            else SetSelectedRange(cell.row, cell.col, cell.row, cell.col);
        }
        SetFocusCell(cell);
        NotifySelChange();
    }
    if (IsValid(cell)) {
        if (CGridCellBase* c = GetCell(cell.row, cell.col)) c->OnRClick(point);
    }
    // Sent even when the point hits no cell, so the owner has to check the row and column it
    // receives.
    SendMessageToParent(cell.row, cell.col, NM_RCLICK);
}

// Runs when the grid releases the mouse and when another window takes it, so no resize or
// selection stays active without the capture.
void CGridCtrl::OnCaptureChanged(CWnd*) {
    m_MouseMode = MOUSE_NOTHING;
}

void CGridCtrl::OnSetFocus(CWnd* pOldWnd) {
    CWnd::OnSetFocus(pOldWnd);
    if (m_bListMode && m_idCurrentCell.IsValid()) RedrawRow(m_idCurrentCell.row);
    else if (m_idCurrentCell.IsValid()) RedrawCell(m_idCurrentCell.row, m_idCurrentCell.col);
}

void CGridCtrl::OnKillFocus(CWnd* pNewWnd) {
    CWnd::OnKillFocus(pNewWnd);
    if (m_bListMode && m_idCurrentCell.IsValid()) RedrawRow(m_idCurrentCell.row);
    else if (m_idCurrentCell.IsValid()) RedrawCell(m_idCurrentCell.row, m_idCurrentCell.col);
}

void CGridCtrl::EnableTitleTips(BOOL bEnable) {
    m_bTitleTips = bEnable;
    if (!bEnable) m_TitleTip.Hide();
}

void CGridCtrl::ShowTitleTip(int nRow, int nCol, CPoint) {
    CGridCellBase* cell = GetCell(nRow, nCol);
    CRect rect;
    if (!cell || cell->IsEditing() || !GetCellRect(nRow, nCol, &rect)) {
        m_TitleTip.Hide();
        return;
    }
    // The tip window is created on first use and kept for later tips.
    if (!m_TitleTip.GetSafeHwnd() && !m_TitleTip.Create(this)) return;
    CRect text(rect);
    cell->GetTextRect(&text);
    // A cell the grid's edge cuts is cut as one its column cuts.
    CRect client;
    GetClientRect(&client);
    text.right = std::min(text.right, client.right);
    COLORREF bk = cell->GetBackClr();
    // The background is looked up in steps: the cell's own colour, then that of the default cell
    // for its area, then the system colour for headings or for normal cells.
    if (bk == CLR_DEFAULT) bk = GetDefaultCell(nRow < m_nFixedRows, nCol < m_nFixedCols)->GetBackClr();
    if (bk == CLR_DEFAULT) bk = GetSysColor(IsCellFixed(nRow, nCol) ? COLOR_BTNFACE : COLOR_WINDOW);
    m_TitleTip.Show(text, cell->GetTipText(), 0, &rect, cell->GetFont(), cell->GetTextClr(), bk);
}

LRESULT CGridCtrl::OnSetFont(WPARAM hFont, LPARAM lParam) {
    LOGFONTW lf{};
    // The font is read into a LOGFONT and given to the four default cells, so the grid does not
    // keep the caller's handle. A null or unreadable font changes nothing.
    if (hFont && ::GetObjectW((HGDIOBJ)hFont, sizeof(lf), &lf)) {
        for (auto* d : {&m_cellDefault, &m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef}) d->SetFont(&lf);
        ++m_nCellGeneration;
        // The low word of lParam is the sender's request to redraw at once.
        if (LOWORD(lParam) && GetSafeHwnd()) Invalidate();
    }
    return 0;
}

// Opens the editor that OnEndInPlaceEdit or TabFromEditor asked for. Time has passed since the
// message was posted, so it is dropped if the focus cell has changed, another edit is open or the
// cell can no longer be edited.
LRESULT CGridCtrl::OnEditNext(WPARAM key, LPARAM cell) {
    int row = (int)(short)LOWORD(cell), col = (int)(short)HIWORD(cell);
    if (CCellID(row, col) == m_idCurrentCell && !m_idEditCell.IsValid() && CanEditCell(row, col))
        OnEditCell(row, col, CPoint(-1, -1), (UINT)key);
    return 0;
}

// Answers with the font of the default cell for normal cells, one of the four that OnSetFont
// changes; fonts set on single cells do not show here.
LRESULT CGridCtrl::OnGetFont(WPARAM, LPARAM) {
    return (LRESULT)(HFONT)*m_cellDefault.GetFontObject();
}

