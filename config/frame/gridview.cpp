/*
 * Saves a grid's focus, selection and scrolling as plain values and applies them to the refilled
 * grid. RestoreTo first finds the focus row's new place, then moves the selection by the
 * difference in rows and the vertical scroll by the difference in height.
 */
#include "gridview.h"

#include <algorithm>

namespace {

// The top of row within the grid's rows, the fixed rows included.
long RowTop(const CGridCtrl& grid, int row) {
    // Row heights may differ, so they are summed: with heights 20, 20 and 30, row 2 starts at 40.
    long top = 0;
    for (int r = 0; r < row && r < grid.GetRowCount(); ++r)
        top += grid.GetRowHeight(r);
    return top;
}

// The row showing label nearest to row; -1 when none does.
int NearestRowLabelled(CGridCtrl& grid, int row, const CString& label) {
    // The search widens from row itself, looking above before below: from row 5, matches at 3 and
    // 7 give 3.
    const int first = grid.GetFixedRowCount(), end = grid.GetRowCount();
    for (int distance = 0; distance < end; ++distance)
        for (const int r : {row - distance, row + distance})
            if (r >= first && r < end && grid.GetItemText(r, 0) == label) return r;
    return -1;
}

} // namespace

HcfgGridView HcfgGridView::Of(CGridCtrl& grid) {
    HcfgGridView view;
    view.m_Focus = grid.GetFocusCell();
    if (grid.IsValid(view.m_Focus)) {
        view.m_FocusLabel = grid.GetItemText(view.m_Focus.row, 0);
        view.m_nFocusOffset = RowTop(grid, view.m_Focus.row);
    }
    view.m_Selection = grid.GetSelectedCellRange();
    view.m_nVScroll = grid.GetScrollPos32(SB_VERT);
    view.m_nHScroll = grid.GetScrollPos32(SB_HORZ);
    return view;
}

void HcfgGridView::RestoreTo(CGridCtrl& grid) const {
    if (!grid.GetSafeHwnd()) return;
    const int first = grid.GetFixedRowCount(), rows = grid.GetRowCount();
    CCellID focus;
    long shift = 0;
    if (m_Focus.IsValid() && rows > first && m_Focus.col < grid.GetColumnCount()) {
        int row = NearestRowLabelled(grid, m_Focus.row, m_FocusLabel);
        // Without a match the row number is kept within the grid: row 12 of 10 rows becomes 9.
        if (row < 0) row = std::min(m_Focus.row, rows - 1);
        focus = CCellID(row, m_Focus.col);
        // If 40 units of rows were added above, the scroll grows by 40 and the row stays put on
        // screen.
        shift = RowTop(grid, row) - m_nFocusOffset;
    }
    grid.SetFocusCell(focus);
    CCellRange selection;
    if (m_Selection.IsValid()) {
        const int moved = focus.IsValid() ? focus.row - m_Focus.row : 0;
        selection = CCellRange(m_Selection.GetMinRow() + moved, m_Selection.GetMinCol(),
                               m_Selection.GetMaxRow() + moved, m_Selection.GetMaxCol());
    }
    // A moved selection that no longer fits the grid is dropped whole, not trimmed.
    if (selection.IsValid() && grid.IsValid(selection))
        grid.SetSelectedRange(selection);
    else
        grid.SetSelectedRange(-1, -1, -1, -1);
    grid.SetScrollPos32(SB_VERT, m_nVScroll + int(shift), FALSE);
    grid.SetScrollPos32(SB_HORZ, m_nHScroll, FALSE);
}
