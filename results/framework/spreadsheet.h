// CSpreadSheet: the grid of every result table. A page sets the current row
// and column, then calls a setter; -1 stands for every non-fixed row (the
// whole column) or every non-fixed column (the whole row).
#pragma once

#include "GridCtrl.h"

#include <vector>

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
    // Widens the columns whose texts (with the cells' margins and the grid
    // line) are wider than the column, taking the width from the room other
    // columns have beyond their own texts, the last column first, so that
    // the grid stays within its window; a grid too narrow for all its
    // texts keeps some cut (the title tip shows those whole). A hidden
    // column (width 0) stays hidden. A grid whose columns lie within its
    // window does this by itself before it draws cells, widths or a window
    // width it has not fitted yet.
    void FitColumnsToTexts();
    CString GetCellText(int column, int row) const;

protected:
    void OnDraw(CDC* pDC) override;

private:
    // What the last fit saw: the cells' generation, the window's width and
    // the column widths it left.
    struct FitState {
        unsigned cells = 0;
        long client = -1;
        std::vector<int> widths;
        bool operator==(const FitState&) const = default;
    };
    FitState CurrentFitState();
    // One fitting pass; the client width it fitted to (-1 when it did not).
    long FitColumnsOnce();
    FitState m_fitted;

    CSize CellTextExtent(int row, int col, CDC* dc);
    // Per column: its widest text with the margins and the grid line, 0
    // for a column without text (none without a window); hidden rows are
    // not measured.
    std::vector<int> TextWidths();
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
