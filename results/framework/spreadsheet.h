// CSpreadSheet: the grid of every result table. A page sets the current row
// and column, then calls a setter; -1 stands for every non-fixed row (the
// whole column) or every non-fixed column (the whole row).
#pragma once

#include "GridCtrl.h"

#pragma GCC visibility push(default)

class CSpreadSheet : public CGridCtrl {
    DECLARE_DYNCREATE(CSpreadSheet)

public:
    // An empty, read-only grid that leaves the Tab key to the dialog and
    // takes no drops.
    CSpreadSheet();

    int m_nRow = -1;
    int m_nCol = -1;

    void SetText(LPCTSTR text);
    void SetCellBkColor(COLORREF color);
    void SetCellTextColor(COLORREF color);
    // 1 and 2 centre the text; any other value aligns it left.
    void SetAlignment(int align);
    void SetFormatAll(UINT format);
    // A negative column sets every column.
    void SetColWidth(int column, int width);
    // Every row, fixed rows included; 0 or less takes the text height of
    // cell (0, 0). FALSE only without a device context.
    BOOL SetRowHeights(int height);
    // Columns as wide as their widest text with the cells' margins and the
    // grid line (10 when empty); a client area
    // wider than that is shared out when stretch is TRUE, and the remainder
    // of the share always goes to column 0.
    void AutoSizeColumns(BOOL stretch);
    CString GetCellText(int column, int row) const;

private:
    CSize CellTextExtent(int row, int col, CDC* dc);
    // The margin the cell keeps either side of its text.
    int CellMargin(int row, int col);
    // Calls fn(row, col) for the cells the current row and column address
    // (nothing when either is -1 together with the other, or out of range).
    template <class Fn> void ForAddressedCells(Fn fn);
};

// The grids of the library's dialog templates are made from the window class
// "MFCGridCtrl"; the grid layer registers it once for every module. TRUE when
// it exists; a class that cannot be found raises the resource exception.
BOOL RegisterGridClass(HINSTANCE module);

#pragma GCC visibility pop
