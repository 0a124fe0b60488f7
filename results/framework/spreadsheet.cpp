#include "spreadsheet.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNCREATE(CSpreadSheet, CGridCtrl)

CSpreadSheet::CSpreadSheet() : CGridCtrl(0, 0, 0, 0) {
    SetEditable(FALSE);
    SetHandleTabKey(FALSE);
    EnableDragAndDrop(FALSE);
}

template <class Fn> void CSpreadSheet::ForAddressedCells(Fn fn) {
    const int rows = GetRowCount(), cols = GetColumnCount();
    if (m_nRow >= rows || m_nCol >= cols) return;
    if (m_nRow >= 0 && m_nCol >= 0) {
        fn(m_nRow, m_nCol);
    } else if (m_nRow >= 0 && m_nCol == -1) {
        for (int c = GetFixedColumnCount(); c < cols; ++c)
            fn(m_nRow, c);
    } else if (m_nRow == -1 && m_nCol >= 0) {
        for (int r = GetFixedRowCount(); r < rows; ++r)
            fn(r, m_nCol);
    }
}

void CSpreadSheet::SetText(LPCTSTR text) {
    if (m_nRow < 0 || m_nCol < 0) return;
    if (m_nRow >= GetRowCount() || m_nCol >= GetColumnCount()) return;
    SetItemText(m_nRow, m_nCol, text);
}

void CSpreadSheet::SetCellBkColor(COLORREF color) {
    if (m_nRow == -1 && m_nCol == -1) {
        SetGridBkColor(color);
        return;
    }
    ForAddressedCells([&](int r, int c) { SetItemBkColour(r, c, color); });
}

void CSpreadSheet::SetCellTextColor(COLORREF color) {
    ForAddressedCells([&](int r, int c) { SetItemFgColour(r, c, color); });
}

void CSpreadSheet::SetAlignment(int align) {
    const UINT format = (align == 1 || align == 2) ? DT_CENTER : DT_LEFT;
    ForAddressedCells([&](int r, int c) { SetItemFormat(r, c, format); });
}

void CSpreadSheet::SetFormatAll(UINT format) {
    for (int r = 0; r < GetRowCount(); ++r)
        for (int c = 0; c < GetColumnCount(); ++c)
            SetItemFormat(r, c, format);
}

void CSpreadSheet::SetColWidth(int column, int width) {
    if (column >= 0) {
        SetColumnWidth(column, width);
        return;
    }
    for (int c = 0; c < GetColumnCount(); ++c)
        SetColumnWidth(c, width);
}

BOOL CSpreadSheet::SetRowHeights(int height) {
    if (height <= 0) {
        // The text is measured on the window's DC.
        CDC* dc = GetSafeHwnd() ? GetDC() : nullptr;
        if (!dc) return FALSE;
        height = (GetRowCount() > 0 && GetColumnCount() > 0) ? CellTextExtent(0, 0, dc).cy : 0;
        ReleaseDC(dc);
        if (height == 0) height = 10;
    }
    for (int r = 0; r < GetRowCount(); ++r)
        SetRowHeight(r, height);
    if (GetSafeHwnd()) {
        ResetScrollBars();
        Invalidate();
    }
    return TRUE;
}

// The text extent of a cell in its font, measured on dc (one DC serves a
// whole sizing pass).
CSize CSpreadSheet::CellTextExtent(int row, int col, CDC* dc) {
    CGridCellBase* cell = GetCell(row, col);
    if (!cell) cell = GetDefaultCell(row < GetFixedRowCount(), col < GetFixedColumnCount());
    return cell ? cell->GetTextExtent(GetItemText(row, col), dc) : CSize(0, 0);
}

int CSpreadSheet::CellMargin(int row, int col) {
    CGridCellBase* cell = GetCell(row, col);
    if (!cell) cell = GetDefaultCell(row < GetFixedRowCount(), col < GetFixedColumnCount());
    return cell ? static_cast<int>(cell->GetMargin()) : 0;
}

std::vector<int> CSpreadSheet::TextWidths() {
    const int cols = GetColumnCount();
    std::vector<int> widths(static_cast<size_t>(std::max(cols, 0)), 0);
    CDC* dc = GetSafeHwnd() ? GetDC() : nullptr;
    if (!dc) return widths;
    // The plain cells' font stays selected for the pass: a cell in it is
    // measured without selecting it again.
    CGridCellBase* plain = GetDefaultCell(FALSE, FALSE);
    CFont* font = plain ? plain->GetFontObject() : nullptr;
    CFont* old = font ? dc->SelectObject(font) : nullptr;
    // A column holds its widest text with the cell's margins either side
    // and the grid line after it.
    const int line = (GetGridLines() & GVL_VERT) ? 1 : 0;
    for (int c = 0; c < cols; ++c) {
        int widest = 0;
        for (int r = 0; r < GetRowCount(); ++r) {
            if (GetRowHeight(r) <= 0) continue;
            const int text = CellTextExtent(r, c, dc).cx;
            if (text > 0) widest = std::max(widest, text + 2 * CellMargin(r, c));
        }
        widths[static_cast<size_t>(c)] = widest == 0 ? 0 : widest + line;
    }
    if (old) dc->SelectObject(old);
    ReleaseDC(dc);
    return widths;
}

void CSpreadSheet::AutoSizeColumns(BOOL stretch) {
    const int cols = GetColumnCount();
    if (cols < 1) return;
    std::vector<int> widths = TextWidths();
    long total = 0;
    for (int& w : widths) {
        if (w == 0) w = 10;
        total += w;
    }
    int share = 0;
    CRect client(0, 0, 0, 0);
    if (GetSafeHwnd()) GetClientRect(&client);
    if (client.Width() > total) {
        const long spare = client.Width() - total;
        share = static_cast<int>(spare / cols);
        widths[0] += static_cast<int>(spare % cols);
    }
    for (int c = 0; c < cols; ++c)
        SetColumnWidth(c, widths[static_cast<size_t>(c)] + (stretch ? share : 0));
    SetFocusCell(GetFixedRowCount(), GetFixedColumnCount());
    if (GetSafeHwnd()) Invalidate();
}

void CSpreadSheet::FitColumnsToTexts() {
    // A scroll bar that comes or goes with the new widths changes the room:
    // the columns are fitted again to the room that is left.
    const long used = FitColumnsOnce();
    CRect client;
    if (GetSafeHwnd()) GetClientRect(&client);
    if (used >= 0 && used != client.Width()) FitColumnsOnce();
    if (GetSafeHwnd()) m_fitted = CurrentFitState();
}

long CSpreadSheet::FitColumnsOnce() {
    const int cols = GetColumnCount();
    if (cols < 1 || !GetSafeHwnd()) return -1;
    const std::vector<int> need = TextWidths();
    std::vector<int> widths(static_cast<size_t>(cols));
    long total = 0, before = 0;
    for (int c = 0; c < cols; ++c) {
        const size_t i = static_cast<size_t>(c);
        before += GetColumnWidth(c);
        widths[i] = GetColumnWidth(c) <= 0 ? GetColumnWidth(c) : std::max(GetColumnWidth(c), need[i]);
        total += widths[i];
    }
    // What the cut columns took comes from the room other columns have
    // beyond their texts, the last column first, as far as the grid would
    // otherwise be wider than its window (or than it was).
    CRect client;
    GetClientRect(&client);
    long excess = total - std::max<long>(client.Width(), before);
    for (int c = cols - 1; c >= 0 && excess > 0; --c) {
        const size_t i = static_cast<size_t>(c);
        if (need[i] == 0) continue; // an empty column keeps its width
        const long room = widths[i] - need[i];
        const long take = std::min(room, excess);
        if (take <= 0) continue;
        widths[i] -= static_cast<int>(take);
        excess -= take;
    }
    // Without enough room the widened columns give back what is missing.
    for (int c = cols - 1; c >= 0 && excess > 0; --c) {
        const size_t i = static_cast<size_t>(c);
        const long back = std::min<long>(widths[i] - GetColumnWidth(c), excess);
        if (back <= 0) continue;
        widths[i] -= static_cast<int>(back);
        excess -= back;
    }
    for (int c = 0; c < cols; ++c)
        if (widths[static_cast<size_t>(c)] != GetColumnWidth(c)) SetColumnWidth(c, widths[static_cast<size_t>(c)]);
    ResetScrollBars();
    Invalidate();
    return client.Width();
}

CSpreadSheet::FitState CSpreadSheet::CurrentFitState() {
    FitState state;
    state.cells = GetCellGeneration();
    CRect client;
    GetClientRect(&client);
    state.client = client.Width();
    for (int c = 0; c < GetColumnCount(); ++c)
        state.widths.push_back(GetColumnWidth(c));
    return state;
}

void CSpreadSheet::OnDraw(CDC* pDC) {
    // A grid within its window shares the window out to its texts; one that
    // scrolls keeps the widths its page chose and shows cut texts in the
    // title tip.
    // Columns fit when the texts or the window change, not at every paint,
    // so a width the user set stays.
    const FitState state = CurrentFitState();
    if (state.cells != m_fitted.cells || state.client != m_fitted.client) {
        long widths = 0;
        for (const int w : state.widths)
            widths += w;
        if (widths <= state.client) FitColumnsToTexts();
        else m_fitted = state;
    }
    CGridCtrl::OnDraw(pDC);
}

CString CSpreadSheet::GetCellText(int column, int row) const {
    return GetItemText(row, column);
}

BOOL RegisterGridClass(HINSTANCE module) {
    WNDCLASSW found{};
    if (::GetClassInfoW(module, GRIDCTRL_CLASSNAME, &found)) return TRUE;
    if (CGridCtrl::RegisterWindowClass() && ::GetClassInfoW(module, GRIDCTRL_CLASSNAME, &found)) return TRUE;
    AfxThrowResourceException();
}
