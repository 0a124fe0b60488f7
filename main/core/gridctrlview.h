// CGridCtrlView: a view that hosts one trace grid in virtual mode. The grid
// knows only its sizes; it asks for each visible cell, and the view answers
// from its cache of decoded rows (CDecodedRowCache), which a derived view
// fills through its row source. The heading rows live apart from the cache.
#pragma once

#include "decodedrowcache.h"
#include "hmdigridctrl.h"

#include <afxwin.h>

#include <vector>

class CGridCtrlView : public CView {
    DECLARE_DYNAMIC(CGridCtrlView)

public:
    static constexpr UINT kGridId = 100;

    CGridCtrlView() = default;
    ~CGridCtrlView() override;

    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    CHmdiGridCtrl* GetGrid() const { return m_pGrid; }
    CDecodedRowCache& RowCache() { return m_cache; }

    // ---- the grid's structure (nothing without a grid) ----
    // The cache learns the new total first.
    BOOL SetRowCount(int nRows);
    int GetRowCount() const;
    BOOL SetColumnCount(int nCols);
    int GetColumnCount() const;
    BOOL SetFixedRowCount(int nRows);
    int GetFixedRowCount() const;
    BOOL SetFixedColumnCount(int nCols);
    int GetFixedColumnCount() const;
    BOOL SetColumnWidth(int nCol, int nWidth);
    int GetColumnWidth(int nCol) const;
    BOOL SetRowHeight(int nRow, int nHeight);
    int GetRowHeight(int nRow) const;
    // Heights of a run of rows at once (negative: keep).
    BOOL SetRowHeights(int nFirstRow, const int* pHeights, int nCount);
    int GetDefaultRowHeight() const;
    void SetRedraw(BOOL bDraw, BOOL bResetScrollBars = FALSE);
    BOOL IsRowVisible(int nRow) const { return GetRowHeight(nRow) > 0; }
    CCellID GetFocusCell() const;
    void SetFocusCell(int nRow, int nCol);
    CCellRange GetSelectedCellRange() const;
    CString GetItemText(int nRow, int nCol) const;
    BOOL GetCellRect(int nRow, int nCol, LPRECT pRect) const;
    void Refresh();

    // Selects the row from nCol to its last column, focuses that cell and
    // scrolls it into view; FALSE for a cell outside the grid.
    BOOL SelectRow(int nRow, int nCol);
    // Scrolls to the end; with bSelect selects the last row, focuses its
    // first cell and sends the selection-changed notification for it,
    // without it clears the selection.
    void GoToEnd(BOOL bSelect);
    BOOL HasSelection() const;
    // Every row the height of "T" in the cell font.
    void SetDefaultRowHeights();
    // Every row as high as the largest number of text lines in its cells.
    void FitRowsToText();
    // The height of one text line in the grid's cell font.
    int TextLineHeight() const;
    // The number of lines of a cell text: 1 + its line feeds, a final one
    // not counted.
    static int TextLines(const CString& text);

protected:
    // The grid's display callback: answers from the row cache.
    static BOOL CALLBACK GridCallback(GV_DISPINFO* pInfo, LPARAM lParam);

    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

    CHmdiGridCtrl* m_pGrid = nullptr;
    CDecodedRowCache m_cache;
};
