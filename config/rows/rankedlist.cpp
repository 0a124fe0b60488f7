/*
 * Tidies a ranked list by comparing and rewriting cell texts as strings, so pszNone must match the
 * shown "none" text exactly.
 */
#include "rankedlist.h"

#include "gridrows.h"

#include <algorithm>

bool HcfgInRankedList(const HcfgRankedList& list, int row) {
    return row >= list.nFirstRow && row < list.nFirstRow + list.nRows;
}

void HcfgApplyRankedList(CGridCtrl& grid, const HcfgRankedList& list) {
    // Rows 10 to 16 on a grid of 14 rows give first 10 and end 14; the header, row 0, stays out.
    const int first = std::max(list.nFirstRow, 1);
    const int end = std::min(list.nFirstRow + list.nRows, grid.GetRowCount());
    // A list none of whose rows was edited keeps what it shows.
    if (first >= end || !HcfgAnyCellEdited(grid, first, end)) return;
    const CString none(list.pszNone ? list.pszNone : u"");
    for (int row = first; row < end; ++row) {
        const CString text = HcfgCellText(grid, row);
        for (int later = row + 1; later < end; ++later)
            if (HcfgCellText(grid, later) == text) HcfgSetCellText(grid, later, none);
    }
    // Step (a) turns A, A, B into A, none, B; the gap is then the second row, so B is cleared too.
    if (list.nGapFrom >= 0) {
        int gap = -1;
        for (int row = std::max(list.nGapFrom, first); row < end && gap < 0; ++row)
            if (HcfgCellText(grid, row) == none) gap = row;
        for (int row = gap + 1; gap >= 0 && row < end; ++row)
            HcfgSetCellText(grid, row, none);
    }
    if (list.pszDefault && HcfgCellText(grid, first) == none) HcfgSetCellText(grid, first, list.pszDefault);
}
