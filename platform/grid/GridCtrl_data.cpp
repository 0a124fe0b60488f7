// CGridCtrl: sorting, clipboard copy, pasting and dropping text.
#include "grid/GridCtrl.h"
#include "display/clipboard.h"

#include <algorithm>
#include <cstring>
#include <vector>

// ---- sorting ------------------------------------------------------------------------------

int CALLBACK CGridCtrl::pfnCellTextCompare(LPARAM lParam1, LPARAM lParam2, LPARAM) {
    auto* a = reinterpret_cast<CGridCellBase*>(lParam1);
    auto* b = reinterpret_cast<CGridCellBase*>(lParam2);
    if (!a || !b) return 0;
    return CString(a->GetText()).Compare(b->GetText());
}

// Compares the texts as 64-bit integers, so "9" comes before "10", which the text comparison
// orders the other way round. Text with no leading number counts as 0. The result is built from
// comparisons because a 64-bit difference cut down to int could lose its sign.
int CALLBACK CGridCtrl::pfnCellNumericCompare(LPARAM lParam1, LPARAM lParam2, LPARAM) {
    auto* a = reinterpret_cast<CGridCellBase*>(lParam1);
    auto* b = reinterpret_cast<CGridCellBase*>(lParam2);
    if (!a || !b) return 0;
    long long x = _wtoi64(a->GetText()), y = _wtoi64(b->GetText());
    return x < y ? -1 : (x > y ? 1 : 0);
}

BOOL CGridCtrl::SortTextItems(int nCol, BOOL bAscending, LPARAM data) {
    return SortItems(pfnCellTextCompare, nCol, bAscending, data);
}

BOOL CGridCtrl::SortItems(int nCol, BOOL bAscending, LPARAM data) {
    return SortItems(m_pfnCompare ? m_pfnCompare : pfnCellTextCompare, nCol, bAscending, data);
}

// Sorts a list of row numbers first and moves the rows afterwards. Fixed rows keep their place,
// and virtual mode is refused because the cells in m_RowData are what gets sorted.
BOOL CGridCtrl::SortItems(PFNLVCOMPARE pfnCompare, int nCol, BOOL bAscending, LPARAM data) {
    if (m_bVirtualMode || nCol < 0 || nCol >= m_nCols || !pfnCompare) return FALSE;
    // An open edit is remembered by row and column, so it has to end before the rows change
    // places.
    EndEditing();
    m_nSortColumn = nCol;
    m_bAscending = bAscending;
    // The column and direction are already recorded here, so a grid with fewer than two sortable
    // rows still reports success.
    if (m_nRows - m_nFixedRows < 2) return TRUE;
    // Rows move with their heights; the sort is stable, so equal keys keep their order.
    std::vector<int> order(m_nRows - m_nFixedRows);
    for (size_t i = 0; i < order.size(); ++i) order[i] = m_nFixedRows + (int)i;
    if (pfnCompare == pfnCellNumericCompare) {
        // The numbers read once, not at every comparison.
        std::vector<long long> keys(m_nRows);
        // Keys are indexed by absolute row number, the same numbers that order holds, so the slots
        // of the fixed rows stay unused.
        for (int r : order) keys[r] = _wtoi64(m_RowData[r][nCol]->GetText());
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return bAscending ? keys[a] < keys[b] : keys[a] > keys[b];
        });
    } else {
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            int cmp = pfnCompare((LPARAM)m_RowData[a][nCol], (LPARAM)m_RowData[b][nCol], data);
            // Descending turns the test round instead of reversing the finished list, which would
            // also reverse rows with equal keys.
            return bAscending ? cmp < 0 : cmp > 0;
        });
    }
    // The rows go out to a temporary list because source and target are the same array. With one
    // fixed row and order {3, 1, 2}, old row 3 lands in row 1, and writing it there directly would
    // destroy old row 1 before it reached row 2.
    std::vector<Row> rows(order.size());
    std::vector<int> heights(order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        rows[i] = std::move(m_RowData[order[i]]);
        heights[i] = m_arRowHeights[order[i]];
    }
    for (size_t i = 0; i < order.size(); ++i) {
        m_RowData[m_nFixedRows + i] = std::move(rows[i]);
        m_arRowHeights[m_nFixedRows + i] = heights[i];
        for (int c = 0; c < m_nCols; ++c) m_RowData[m_nFixedRows + i][c]->SetCoords(m_nFixedRows + (int)i, c);
    }
    // Selection and focus stay where they were; the cells' flags follow them.
    for (int r = m_nFixedRows; r < m_nRows; ++r)
        for (int c = 0; c < m_nCols; ++c) {
            CGridCellBase* cell = m_RowData[r][c];
            DWORD state = cell->GetState() & ~(GVIS_SELECTED | GVIS_FOCUSED);
            if (IsCellSelected(r, c)) state |= GVIS_SELECTED;
            if (m_idCurrentCell.row == r && m_idCurrentCell.col == c) state |= GVIS_FOCUSED;
            cell->SetState(state);
        }
    InvalidateLayout();
    if (GetSafeHwnd() && m_bAllowDraw) Invalidate();
    return TRUE;
}

// ---- clipboard ------------------------------------------------------------------------------

CString CGridCtrl::CopyTextFromGrid() {
    CString text;
    CCellRange sel = m_Selection.Intersect(GetCellRange());
    if (!m_Selection.IsValid() || !sel.IsValid()) return text;
    for (int r = sel.GetMinRow(); r <= sel.GetMaxRow(); ++r) {
        for (int c = sel.GetMinCol(); c <= sel.GetMaxCol(); ++c) {
            if (c > sel.GetMinCol()) text += u'\t';
            text += GetItemText(r, c);
        }
        // The last row gets a line break too; PasteTextToGrid makes no extra row of it.
        text += u"\r\n";
    }
    return text;
}

void CGridCtrl::OnEditCopy() {
    CString text = CopyTextFromGrid();
    if (text.IsEmpty() || !OpenClipboard(m_hWnd)) return;
    EmptyClipboard();
    size_t bytes = ((size_t)text.GetLength() + 1) * sizeof(WCHAR);
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (mem) {
        void* p = GlobalLock(mem);
        std::memcpy(p, text.GetString(), bytes);
        GlobalUnlock(mem);
        // Once SetClipboardData succeeds the system owns the memory, so it is freed here only on
        // failure.
        if (!SetClipboardData(CF_UNICODETEXT, mem)) GlobalFree(mem);
    }
    CloseClipboard();
}

// Tabs step through columns and line feeds through rows, starting at cell. Pasting "a\tb\r\nc" at
// row 2, column 1 writes a to (2,1), b to (2,2) and c to (3,1). Text beyond the last row or column
// is dropped, and an empty line in between writes an empty text to the starting column.
BOOL CGridCtrl::PasteTextToGrid(CCellID cell, LPCTSTR text) {
    if (m_bVirtualMode || !IsValid(cell) || IsCellFixed(cell.row, cell.col) || !text) return FALSE;
    CString all(text);
    all.Remove(u'\r');
    BOOL wrote = FALSE;
    int row = cell.row, start = 0;
    while (start < all.GetLength() && row < m_nRows) {
        int end = all.Find(u'\n', start);
        CString line = all.Mid(start, (end < 0 ? all.GetLength() : end) - start);
        int col = cell.col, from = 0;
        for (;;) {
            int tab = line.Find(u'\t', from);
            if (col < m_nCols) {
                SetItemText(row, col, line.Mid(from, (tab < 0 ? line.GetLength() : tab) - from));
                SetModified(TRUE, row, col);
                wrote = TRUE;
            }
            if (tab < 0) break;
            from = tab + 1;
            ++col;
        }
        if (end < 0) break;
        start = end + 1;
        ++row;
    }
    return wrote;
}

BOOL CGridCtrl::OnDrop(LPCTSTR text, CPoint point) {
    if (!m_bEditable) return FALSE;
    CCellID cell = GetCellFromPt(point);
    if (!PasteTextToGrid(cell, text)) return FALSE;
    SetFocusCell(cell);
    return TRUE;
}

void CGridCtrl::OnUpdateEditCopy(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_Selection.IsValid());
}
