// CGridCtrl: sizes, layout, painting, scrolling and printing.
#include "grid/GridCtrl.h"

#include <algorithm>
#include <utility>

// ---- layout -----------------------------------------------------------------------

long CGridCtrl::RowOffset(int nRow) const {
    // The distance from the grid's top to the row's top, before scrolling. Passing m_nRows gives
    // the height of all rows, which GetVirtualHeight and ResetScrollBars rely on.
    return m_rowAxis.Offset(m_arRowHeights, nRow);
}

long CGridCtrl::ColOffset(int nCol) const {
    return m_colAxis.Offset(m_arColWidths, nCol);
}

int CGridCtrl::RowAtOffset(long y) const {
    // The result may lie past the last row; GetCellFromPt tests for that and
    // GetVisibleNonFixedCellRange caps it.
    return m_rowAxis.IndexAt(m_arRowHeights, y);
}

int CGridCtrl::ColAtOffset(long x) const {
    return m_colAxis.IndexAt(m_arColWidths, x);
}

int CGridCtrl::GetRowHeight(int nRow) const {
    // A bad index gives -1, so it can be told from a hidden row, whose height is 0.
    return nRow >= 0 && nRow < m_nRows ? m_arRowHeights[nRow] : -1;
}

BOOL CGridCtrl::SetRowHeight(int row, int height) {
    if (row < 0 || row >= m_nRows || height < 0) return FALSE;
    // The exchange stores the new height and hands the old one to the axis, which must hear of
    // each change or its offsets would no longer match the heights.
    m_rowAxis.Changed(row, std::exchange(m_arRowHeights[row], height), height);
    if (GetSafeHwnd() && m_bAllowDraw) {
        ResetScrollBars();
        Invalidate();
    }
    return TRUE;
}

// Sets a run of heights with a single axis update and a single repaint. A negative entry leaves
// its row as it was, and a count of 0 succeeds without doing anything.
BOOL CGridCtrl::SetRowHeights(int nFirstRow, const int* pHeights, int nCount) {
    if (nCount <= 0) return nCount == 0;
    // The subtraction keeps the test free of the overflow that nFirstRow + nCount could cause.
    if (!pHeights || nFirstRow < 0 || nFirstRow > m_nRows - nCount) return FALSE;
    long delta = 0;
    int firstChanged = -1;
    for (int i = 0; i < nCount; ++i) {
        const int height = pHeights[i];
        int& current = m_arRowHeights[size_t(nFirstRow + i)];
        if (height < 0 || height == current) continue;
        if (firstChanged < 0) firstChanged = nFirstRow + i;
        // Changing 20, 20, 20 to 20, 25, 18 makes the second row the first one changed, with a
        // delta of 5 - 2 = 3.
        delta += long(height) - current;
        current = height;
    }
    if (firstChanged < 0) return TRUE;
    // One change that starts at the first row changed and carries the sum.
    m_rowAxis.ChangedFrom(firstChanged, delta);
    if (GetSafeHwnd() && m_bAllowDraw) {
        ResetScrollBars();
        Invalidate();
    }
    return TRUE;
}

int CGridCtrl::GetColumnWidth(int nCol) const {
    return nCol >= 0 && nCol < m_nCols ? m_arColWidths[nCol] : -1;
}

BOOL CGridCtrl::SetColumnWidth(int col, int width) {
    if (col < 0 || col >= m_nCols || width < 0) return FALSE;
    // As for rows, the axis gets the old and the new width together with the change.
    m_colAxis.Changed(col, std::exchange(m_arColWidths[col], width), width);
    if (GetSafeHwnd() && m_bAllowDraw) {
        ResetScrollBars();
        Invalidate();
    }
    return TRUE;
}

int CGridCtrl::GetFixedRowHeight() const {
    // The fixed rows are the first m_nFixedRows rows, so the offset of the row after them is their
    // total height.
    return (int)RowOffset(m_nFixedRows);
}
int CGridCtrl::GetFixedColumnWidth() const {
    return (int)ColOffset(m_nFixedCols);
}
long CGridCtrl::GetVirtualWidth() const {
    return ColOffset(m_nCols);
}
long CGridCtrl::GetVirtualHeight() const {
    return RowOffset(m_nRows);
}

// Goes to all four default cells, for the body and the fixed areas. Rows that already exist keep
// their heights, and the getter reads the body's default alone.
void CGridCtrl::SetDefCellHeight(int nHeight) {
    for (auto* d : {&m_cellDefault, &m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef}) d->SetHeight(nHeight);
}
int CGridCtrl::GetDefCellHeight() const {
    return m_cellDefault.GetHeight();
}
void CGridCtrl::SetDefCellWidth(int nWidth) {
    for (auto* d : {&m_cellDefault, &m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef}) d->SetWidth(nWidth);
}
int CGridCtrl::GetDefCellWidth() const {
    return m_cellDefault.GetWidth();
}
void CGridCtrl::SetDefCellMargin(int nMargin) {
    for (auto* d : {&m_cellDefault, &m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef}) d->SetMargin(nMargin);
}
int CGridCtrl::GetDefCellMargin() const {
    return (int)m_cellDefault.GetMargin();
}

CSize CGridCtrl::GetTextExtent(LPCTSTR str, CDC* pDC) {
    CGridCellBase* cell = GetDefaultCell(FALSE, FALSE);
    return cell->GetTextExtent(str, pDC);
}

CSize CGridCtrl::GetTextExtent(int nRow, int nCol, LPCTSTR str) {
    CGridCellBase* cell = GetCell(nRow, nCol);
    // Without a cell of its own, the position is measured with the default for its area, so fixed
    // positions use the fixed defaults.
    if (!cell) cell = GetDefaultCell(nRow < m_nFixedRows, nCol < m_nFixedCols);
    return cell->GetTextExtent(str, nullptr);
}

// ---- auto-size ------------------------------------------------------------------------

namespace {
// A DC to measure with: the window's, or the screen's before it exists.
struct MeasureDC {
    explicit MeasureDC(CWnd* w) : wnd(w) {
        if (w->GetSafeHwnd()) dc = w->GetDC();
        else {
            // Before the window exists, a memory DC compatible with the screen stands in for its
            // DC.
            owned.CreateCompatibleDC(nullptr);
            dc = &owned;
        }
    }
    ~MeasureDC() {
        // Just the window's DC is given back here; the memory DC is freed by its own destructor.
        // The window test repeats the constructor's, so the window must not be created or
        // destroyed while this object lives.
        if (wnd->GetSafeHwnd() && dc) wnd->ReleaseDC(dc);
    }
    CWnd* wnd;
    CDC owned;
    CDC* dc = nullptr;
};
} // namespace

BOOL CGridCtrl::AutoSizeColumn(int nCol, UINT nAutoSizeStyle, BOOL bResetScroll) {
    if (nCol < 0 || nCol >= m_nCols) return FALSE;
    // GVS_DEFAULT stands for the style stored in the grid.
    if (nAutoSizeStyle == GVS_DEFAULT) nAutoSizeStyle = m_nAutoSizeColumnStyle;
    MeasureDC m(this);
    if (!m.dc) return FALSE;
    // The two flags choose a span of rows. With 2 fixed rows out of 100, GVS_HEADER measures rows
    // 0 to 1, GVS_DATA rows 2 to 99, and both together all 100.
    int from = (nAutoSizeStyle & GVS_HEADER) ? 0 : m_nFixedRows;
    int to = (nAutoSizeStyle & GVS_DATA) ? m_nRows : m_nFixedRows;
    int width = 0;
    for (int r = from; r < to; ++r) {
        // Text in a hidden row does not widen the column.
        if (m_arRowHeights[r] == 0) continue;
        if (CGridCellBase* cell = GetCell(r, nCol)) width = std::max<int>(width, cell->GetCellExtent(m.dc).cx);
    }
    // The grid line takes the column's last pixel.
    width += (m_nGridLines & GVL_VERT) ? 1 : 0;
    m_colAxis.Changed(nCol, std::exchange(m_arColWidths[nCol], width), width);
    // Callers that size many columns pass FALSE and refresh once at the end, as AutoSizeColumns
    // does.
    if (bResetScroll && GetSafeHwnd()) {
        ResetScrollBars();
        Invalidate();
    }
    return TRUE;
}

BOOL CGridCtrl::AutoSizeRow(int nRow, BOOL bResetScroll) {
    if (nRow < 0 || nRow >= m_nRows) return FALSE;
    MeasureDC m(this);
    if (!m.dc) return FALSE;
    int height = 0;
    for (int c = 0; c < m_nCols; ++c)
        if (CGridCellBase* cell = GetCell(nRow, c)) height = std::max<int>(height, cell->GetCellExtent(m.dc).cy);
    // One more pixel for the horizontal grid line, which OnDraw takes from the cell's bottom.
    height += (m_nGridLines & GVL_HORZ) ? 1 : 0;
    m_rowAxis.Changed(nRow, std::exchange(m_arRowHeights[nRow], height), height);
    if (bResetScroll && GetSafeHwnd()) {
        ResetScrollBars();
        Invalidate();
    }
    return TRUE;
}

void CGridCtrl::AutoSizeColumns(UINT nAutoSizeStyle) {
    for (int c = 0; c < m_nCols; ++c) AutoSizeColumn(c, nAutoSizeStyle, FALSE);
    if (GetSafeHwnd()) {
        ResetScrollBars();
        Invalidate();
    }
}

void CGridCtrl::AutoSizeRows() {
    // A height of 0 means hidden; sizing such a row would bring it back into view.
    for (int r = 0; r < m_nRows; ++r)
        if (m_arRowHeights[r] != 0) AutoSizeRow(r, FALSE);
    if (GetSafeHwnd()) {
        ResetScrollBars();
        Invalidate();
    }
}

void CGridCtrl::AutoSize(UINT nAutoSizeStyle) {
    AutoSizeColumns(nAutoSizeStyle);
    AutoSizeRows();
}

// Widens columns until they fill the client area. It does not shrink them: when they already fill
// it or run past it, nothing changes.
void CGridCtrl::ExpandColumnsToFit(BOOL bExpandFixed) {
    if (!GetSafeHwnd() || m_nCols == 0) return;
    CRect rect;
    GetClientRect(&rect);
    int first = bExpandFixed ? 0 : m_nFixedCols;
    int count = m_nCols - first;
    if (count <= 0) return;
    long total = GetVirtualWidth();
    int spare = rect.Width() - (int)total;
    if (spare <= 0) return;
    // The spare width shared evenly, the remainder to the first columns.
    int each = spare / count, rest = spare % count;
    for (int c = first; c < m_nCols; ++c) m_arColWidths[c] += each + (c - first < rest ? 1 : 0);
    // The widths were written without telling the axis, so the layout has to be invalidated before
    // ResetScrollBars asks for offsets.
    InvalidateLayout();
    ResetScrollBars();
    Invalidate();
}

void CGridCtrl::ExpandLastColumn() {
    if (!GetSafeHwnd() || m_nCols == 0) return;
    CRect rect;
    GetClientRect(&rect);
    int spare = rect.Width() - (int)GetVirtualWidth();
    if (spare <= 0) return;
    m_arColWidths[m_nCols - 1] += spare;
    InvalidateLayout();
    ResetScrollBars();
    Invalidate();
}

void CGridCtrl::ExpandRowsToFit(BOOL bExpandFixed) {
    if (!GetSafeHwnd() || m_nRows == 0) return;
    CRect rect;
    GetClientRect(&rect);
    int first = bExpandFixed ? 0 : m_nFixedRows;
    int count = 0;
    // Hidden rows take no share. They are left out of the count here and skipped below, where k
    // numbers just the visible rows so that the remainder is used up exactly.
    for (int r = first; r < m_nRows; ++r) count += m_arRowHeights[r] != 0;
    int spare = rect.Height() - (int)GetVirtualHeight();
    if (spare <= 0 || count == 0) return;
    int each = spare / count, rest = spare % count, k = 0;
    for (int r = first; r < m_nRows; ++r)
        if (m_arRowHeights[r] != 0) m_arRowHeights[r] += each + (k++ < rest ? 1 : 0);
    InvalidateLayout();
    ResetScrollBars();
    Invalidate();
}

void CGridCtrl::ExpandToFit(BOOL bExpandFixed) {
    ExpandColumnsToFit(bExpandFixed);
    ExpandRowsToFit(bExpandFixed);
}

// ---- geometry ---------------------------------------------------------------------------

BOOL CGridCtrl::GetCellOrigin(int nRow, int nCol, LPPOINT p) {
    // Gives the cell's top left corner in client coordinates. Fixed cells ignore the scroll
    // position; the others move with it and may land under the fixed area or outside the window,
    // as nothing is clipped here. p must not be null.
    if (!IsValid(nRow, nCol)) return FALSE;
    long fixedW = ColOffset(m_nFixedCols), fixedH = RowOffset(m_nFixedRows);
    // With a column offset of 250 and a scroll position of 100, a scrolling column starts at x =
    // 150, while a fixed one stays at its offset.
    p->x = nCol < m_nFixedCols ? ColOffset(nCol) : fixedW + (ColOffset(nCol) - fixedW) - m_nHScrollPos;
    p->y = nRow < m_nFixedRows ? RowOffset(nRow) : fixedH + (RowOffset(nRow) - fixedH) - m_nVScrollPos;
    return TRUE;
}

BOOL CGridCtrl::GetCellRect(int nRow, int nCol, LPRECT pRect) {
    POINT p;
    if (!pRect || !GetCellOrigin(nRow, nCol, &p)) return FALSE;
    pRect->left = p.x;
    pRect->top = p.y;
    // Right and bottom stop one pixel short: a column of 80 at x = 100 gives 100 to 179. The
    // redraw methods add that pixel back, and a hidden row or column yields an edge before its
    // start.
    pRect->right = p.x + m_arColWidths[nCol] - 1;
    pRect->bottom = p.y + m_arRowHeights[nRow] - 1;
    return TRUE;
}

CCellID CGridCtrl::GetCellFromPt(CPoint point, BOOL bAllowFixedCellCheck) {
    long fixedW = ColOffset(m_nFixedCols), fixedH = RowOffset(m_nFixedRows);
    CCellID cell;
    // A miss is reported as a default CCellID, here and below.
    if (point.x < 0 || point.y < 0) return cell;
    // The scroll position counts just outside the fixed columns. With 50 pixels of them and a
    // scroll position of 100, x = 30 looks up offset 30, but x = 60 looks up offset 160.
    cell.col = point.x < fixedW ? ColAtOffset(point.x) : ColAtOffset(point.x + m_nHScrollPos);
    cell.row = point.y < fixedH ? RowAtOffset(point.y) : RowAtOffset(point.y + m_nVScrollPos);
    if (cell.col >= m_nCols || cell.row >= m_nRows) return CCellID();
    if (!bAllowFixedCellCheck && (cell.row < m_nFixedRows || cell.col < m_nFixedCols)) return CCellID();
    return cell;
}

CRect CGridCtrl::NonFixedClientRect() const {
    CRect rect;
    GetClientRect(&rect);
    // Capped at the client's edge, so the width comes out as 0 and not negative when the fixed
    // columns are wider than the window.
    rect.left = std::min<long>(rect.right, ColOffset(m_nFixedCols));
    rect.top = std::min<long>(rect.bottom, RowOffset(m_nFixedRows));
    return rect;
}

// Finds the scrolling cells that show at least in part, by looking up the first and last visible
// pixel in each direction. Without a window the client area counts as empty.
CCellRange CGridCtrl::GetVisibleNonFixedCellRange(LPRECT pRect, BOOL) {
    CRect client;
    if (GetSafeHwnd()) GetClientRect(&client);
    long fixedW = ColOffset(m_nFixedCols), fixedH = RowOffset(m_nFixedRows);
    int r0 = RowAtOffset(fixedH + m_nVScrollPos);
    int c0 = ColAtOffset(fixedW + m_nHScrollPos);
    // The last pixel is inclusive, hence the - 1. With fixed rows of 20, a scroll position of 100
    // and a client height of 220, the rows at offsets 120 and 319 bound the range.
    int r1 = std::min(m_nRows - 1, RowAtOffset(fixedH + m_nVScrollPos + std::max<long>(0, client.Height() - fixedH) - 1));
    int c1 = std::min(m_nCols - 1, ColAtOffset(fixedW + m_nHScrollPos + std::max<long>(0, client.Width() - fixedW) - 1));
    // When all rows are fixed, this lifts r0 to m_nRows, past r1, which is at most m_nRows - 1.
    r0 = std::max(r0, m_nFixedRows);
    c0 = std::max(c0, m_nFixedCols);
    // The rectangle starts at the client's corner and covers the fixed area plus the full size of
    // the visible cells, so it can reach past the window when the last ones are cut off.
    if (pRect) {
        pRect->left = pRect->top = 0;
        pRect->right = (LONG)(fixedW + ColOffset(c1 + 1) - ColOffset(c0));
        pRect->bottom = (LONG)(fixedH + RowOffset(r1 + 1) - RowOffset(r0));
    }
    return CCellRange(r0, c0, r1, c1);
}

CCellRange CGridCtrl::GetCellRange() const {
    return CCellRange(0, 0, m_nRows - 1, m_nCols - 1);
}

CCellID CGridCtrl::GetTopleftNonFixedCell(BOOL) {
    long fixedW = ColOffset(m_nFixedCols), fixedH = RowOffset(m_nFixedRows);
    int r = std::max(m_nFixedRows, RowAtOffset(fixedH + m_nVScrollPos));
    int c = std::max(m_nFixedCols, ColAtOffset(fixedW + m_nHScrollPos));
    return CCellID(r, c);
}

// TRUE just for a cell that shows in full; one that is partly cut off or partly under the fixed
// area does not count.
BOOL CGridCtrl::IsCellVisible(int nRow, int nCol) {
    if (!IsValid(nRow, nCol) || !GetSafeHwnd()) return FALSE;
    if (m_arRowHeights[nRow] == 0 || m_arColWidths[nCol] == 0) return FALSE;
    CRect cell, client;
    GetCellRect(nRow, nCol, &cell);
    GetClientRect(&client);
    CRect area = client;
    if (nRow >= m_nFixedRows) area.top = std::min<long>(client.bottom, RowOffset(m_nFixedRows));
    if (nCol >= m_nFixedCols) area.left = std::min<long>(client.right, ColOffset(m_nFixedCols));
    // The cell's right and bottom are inclusive and the area's are not, so a cell that ends
    // exactly at the edge passes: 100 to 179 fits an area that ends at 180.
    return cell.top >= area.top && cell.bottom < area.bottom && cell.left >= area.left && cell.right < area.right;
}

// ---- scrolling --------------------------------------------------------------------------

void CGridCtrl::EnableScrollBars(int nBar, BOOL bEnable) {
    // m_nBarState holds -1 for no bar, or SB_HORZ, SB_VERT or SB_BOTH. Enabling the second bar
    // turns the state into SB_BOTH, and disabling one of two leaves the other.
    if (bEnable) {
        if (nBar == SB_BOTH) m_nBarState = SB_BOTH;
        else if (m_nBarState != nBar && m_nBarState != SB_BOTH) m_nBarState = m_nBarState < 0 ? nBar : SB_BOTH;
    } else {
        if (nBar == SB_BOTH || nBar == m_nBarState) m_nBarState = -1;
        else if (m_nBarState == SB_BOTH) m_nBarState = nBar == SB_HORZ ? SB_VERT : SB_HORZ;
    }
    ResetScrollBars();
}

void CGridCtrl::ResetScrollBars() {
    if (!GetSafeHwnd()) return;
    // Two passes: showing one bar may take room that the other needs. The
    // bars are drawn with the next paint of the frame, not at each call, so
    // that a run of size changes does not draw them over and over.
    for (int pass = 0; pass < 2; ++pass) {
        // Read again in each pass, since a bar shown or hidden by the first one changes the client
        // size.
        CRect client;
        GetClientRect(&client);
        long fixedW = ColOffset(m_nFixedCols), fixedH = RowOffset(m_nFixedRows);
        long scrollH = RowOffset(m_nRows) - fixedH, scrollW = ColOffset(m_nCols) - fixedW;
        long pageH = std::max<long>(1, client.Height() - fixedH), pageW = std::max<long>(1, client.Width() - fixedW);
        bool vAllowed = m_nBarState == SB_BOTH || m_nBarState == SB_VERT;
        bool hAllowed = m_nBarState == SB_BOTH || m_nBarState == SB_HORZ;
        // The largest scroll position, which ScrollTo clamps to. A bar that is not allowed gets 0,
        // so disabling it also moves the grid back to its start.
        m_nVScrollMax = vAllowed ? (int)std::max<long>(0, scrollH - pageH) : 0;
        m_nHScrollMax = hAllowed ? (int)std::max<long>(0, scrollW - pageW) : 0;
        // Rows may have shrunk or the window grown, so the old position can now lie past the end.
        m_nVScrollPos = std::clamp(m_nVScrollPos, 0, m_nVScrollMax);
        m_nHScrollPos = std::clamp(m_nHScrollPos, 0, m_nHScrollMax);
        const DWORD barsBefore = GetStyle() & (WS_VSCROLL | WS_HSCROLL);
        SCROLLINFO si{};
        si.cbSize = sizeof(si);
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
        if (m_nVScrollMax > 0) {
            ShowScrollBar(SB_VERT, TRUE);
            si.nMin = 0;
            // Windows stops the thumb at nMax - nPage + 1. With 1000 pixels to scroll and a page
            // of 300 that is 999 - 300 + 1 = 700, the same as m_nVScrollMax.
            si.nMax = (int)scrollH - 1;
            si.nPage = (UINT)pageH;
            si.nPos = m_nVScrollPos;
            SetScrollInfo(SB_VERT, &si, FALSE);
        } else {
            ShowScrollBar(SB_VERT, FALSE);
        }
        if (m_nHScrollMax > 0) {
            ShowScrollBar(SB_HORZ, TRUE);
            si.nMin = 0;
            si.nMax = (int)scrollW - 1;
            si.nPage = (UINT)pageW;
            si.nPos = m_nHScrollPos;
            SetScrollInfo(SB_HORZ, &si, FALSE);
        } else {
            ShowScrollBar(SB_HORZ, FALSE);
        }
        // No bar came or went in this pass, so the client size it worked with still holds.
        if ((GetStyle() & (WS_VSCROLL | WS_HSCROLL)) == barsBefore) break;
    }
    if (GetStyle() & (WS_VSCROLL | WS_HSCROLL)) RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
}

int CGridCtrl::GetScrollPos32(int nBar, BOOL bGetTrackPos) {
    // The thumb position that comes with a scroll message has 16 bits, too few for a tall grid, so
    // the handlers ask for the full value here. If that fails, the stored position is returned.
    if (bGetTrackPos && GetSafeHwnd()) {
        SCROLLINFO si{};
        si.cbSize = sizeof(si);
        si.fMask = SIF_TRACKPOS;
        if (GetScrollInfo(nBar, &si, SIF_TRACKPOS)) return si.nTrackPos;
    }
    return nBar == SB_VERT ? m_nVScrollPos : m_nHScrollPos;
}

BOOL CGridCtrl::SetScrollPos32(int nBar, int nPos, BOOL bRedraw) {
    ScrollTo(nBar, nPos);
    if (bRedraw && GetSafeHwnd()) UpdateWindow();
    return TRUE;
}

// Moves one scroll position, clamped to its range, so callers may pass values beyond either end.
// An unchanged position causes no repaint. Without a window the position is still stored.
void CGridCtrl::ScrollTo(int nBar, int nPos) {
    int& pos = nBar == SB_VERT ? m_nVScrollPos : m_nHScrollPos;
    int maxPos = nBar == SB_VERT ? m_nVScrollMax : m_nHScrollMax;
    nPos = std::clamp(nPos, 0, maxPos);
    if (nPos == pos) return;
    pos = nPos;
    if (!GetSafeHwnd()) return;
    CWnd::SetScrollPos(nBar, nPos, TRUE);
    // The scrolled area only; headings stay.
    CRect area;
    GetClientRect(&area);
    if (nBar == SB_VERT) area.top = std::min<long>(area.bottom, RowOffset(m_nFixedRows));
    else area.left = std::min<long>(area.right, ColOffset(m_nFixedCols));
    InvalidateRect(&area, FALSE);
}

void CGridCtrl::OnVScroll(UINT nSBCode, UINT, CScrollBar*) {
    // Scrolling moves the cells, so an edit in progress is ended before its cell shifts.
    EndEditing();
    CRect area = NonFixedClientRect();
    int page = std::max<int>(1, area.Height());
    long fixedH = RowOffset(m_nFixedRows);
    // The row at the top edge of the scrolling area, which may be partly hidden above it.
    int top = RowAtOffset(fixedH + m_nVScrollPos);
    switch (nSBCode) {
    case SB_LINEDOWN: {
        // Steps over hidden rows, which would otherwise scroll by nothing. After the last visible
        // row the target is the end of the grid, and ScrollTo cuts that down to the maximum.
        int next = NextVisibleRow(top, 1);
        ScrollTo(SB_VERT, (int)(RowOffset(next < 0 ? m_nRows : next) - fixedH));
        break;
    }
    case SB_LINEUP: {
        // Back to the start of the row above (or of the current one when partly hidden).
        long cur = RowOffset(top) - fixedH;
        if (cur < m_nVScrollPos) ScrollTo(SB_VERT, (int)cur);
        else {
            int prev = NextVisibleRow(top, -1);
            ScrollTo(SB_VERT, prev < m_nFixedRows ? 0 : (int)(RowOffset(prev) - fixedH));
        }
        break;
    }
    case SB_PAGEDOWN: ScrollTo(SB_VERT, m_nVScrollPos + page); break;
    case SB_PAGEUP: ScrollTo(SB_VERT, m_nVScrollPos - page); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: ScrollTo(SB_VERT, GetScrollPos32(SB_VERT, TRUE)); break;
    case SB_TOP: ScrollTo(SB_VERT, 0); break;
    case SB_BOTTOM: ScrollTo(SB_VERT, m_nVScrollMax); break;
    default: break;
    }
}

void CGridCtrl::OnHScroll(UINT nSBCode, UINT, CScrollBar*) {
    EndEditing();
    // A page is the width of the scrolling area, at least 1 so that paging still moves when the
    // fixed columns fill the window.
    CRect area = NonFixedClientRect();
    int page = std::max<int>(1, area.Width());
    long fixedW = ColOffset(m_nFixedCols);
    int left = ColAtOffset(fixedW + m_nHScrollPos);
    switch (nSBCode) {
    case SB_LINERIGHT: {
        int next = NextVisibleCol(left, 1);
        // Offsets include the fixed columns and scroll positions do not, hence the subtraction.
        ScrollTo(SB_HORZ, (int)(ColOffset(next < 0 ? m_nCols : next) - fixedW));
        break;
    }
    case SB_LINELEFT: {
        int prev = NextVisibleCol(left, -1);
        ScrollTo(SB_HORZ, prev < m_nFixedCols ? 0 : (int)(ColOffset(prev) - fixedW));
        break;
    }
    case SB_PAGERIGHT: ScrollTo(SB_HORZ, m_nHScrollPos + page); break;
    case SB_PAGELEFT: ScrollTo(SB_HORZ, m_nHScrollPos - page); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: ScrollTo(SB_HORZ, GetScrollPos32(SB_HORZ, TRUE)); break;
    case SB_LEFT: ScrollTo(SB_HORZ, 0); break;
    case SB_RIGHT: ScrollTo(SB_HORZ, m_nHScrollMax); break;
    default: break;
    }
}

BOOL CGridCtrl::OnMouseWheel(UINT, short zDelta, CPoint) {
    // Three rows a notch: 120 gives 3 and 240 gives 6. A smaller turn such as 60 divides to 0 and
    // is raised to one row below.
    int lines = std::abs(zDelta) / WHEEL_DELTA * 3;
    for (int i = 0; i < std::max(lines, 1); ++i) OnVScroll(zDelta < 0 ? SB_LINEDOWN : SB_LINEUP, 0, nullptr);
    return TRUE;
}

// Scrolls as little as needed to show the cell. A cell already in full view causes no move, and a
// fixed row or column is left out, as it does not scroll in that direction.
void CGridCtrl::EnsureVisible(int nRow, int nCol) {
    if (!IsValid(nRow, nCol) || !GetSafeHwnd()) return;
    CRect area = NonFixedClientRect();
    if (nRow >= m_nFixedRows) {
        long fixedH = RowOffset(m_nFixedRows);
        // Both edges are in scroll coordinates, with the fixed height taken off, so they compare
        // directly with m_nVScrollPos.
        long top = RowOffset(nRow) - fixedH, bottom = RowOffset(nRow + 1) - fixedH;
        // A row above the view goes to its top edge. One below goes to its bottom edge: a row from
        // 400 to 420 in a view of 300 scrolls to 120. If the row is taller than the view, the
        // minimum picks its top, so that its start is shown.
        if (top < m_nVScrollPos) ScrollTo(SB_VERT, (int)top);
        else if (bottom > m_nVScrollPos + area.Height())
            ScrollTo(SB_VERT, (int)std::min<long>(top, bottom - area.Height()));
    }
    if (nCol >= m_nFixedCols) {
        long fixedW = ColOffset(m_nFixedCols);
        long left = ColOffset(nCol) - fixedW, right = ColOffset(nCol + 1) - fixedW;
        if (left < m_nHScrollPos) ScrollTo(SB_HORZ, (int)left);
        else if (right > m_nHScrollPos + area.Width())
            ScrollTo(SB_HORZ, (int)std::min<long>(left, right - area.Width()));
    }
}

void CGridCtrl::OnSize(UINT, int, int) {
    EndEditing();
    ResetScrollBars();
}

// ---- redraw -----------------------------------------------------------------------------

void CGridCtrl::SetRedraw(BOOL bAllowDraw, BOOL bResetScrollBars) {
    // While drawing is off, changes neither invalidate nor paint; turning it
    // back on brings the window up to date (bResetScrollBars forces the bars too).
    const BOOL wasOff = !m_bAllowDraw;
    m_bAllowDraw = bAllowDraw;
    if (bAllowDraw && GetSafeHwnd()) {
        if (bResetScrollBars || wasOff) ResetScrollBars();
        if (wasOff || bResetScrollBars) Invalidate();
    }
}

// Marks the cell for the next paint and draws nothing itself; the DC passed in is not used. FALSE
// means that nothing was marked.
BOOL CGridCtrl::RedrawCell(int nRow, int nCol, CDC*) {
    if (!GetSafeHwnd() || !m_bAllowDraw || !IsValid(nRow, nCol)) return FALSE;
    CRect rect;
    GetCellRect(nRow, nCol, &rect);
    // GetCellRect leaves out the last pixel column and row, where the grid lines run.
    rect.right++;
    rect.bottom++;
    InvalidateRect(&rect, FALSE);
    return TRUE;
}

BOOL CGridCtrl::RedrawRow(int row) {
    if (!GetSafeHwnd() || !m_bAllowDraw || row < 0 || row >= m_nRows) return FALSE;
    CRect rect, client;
    GetClientRect(&client);
    // Column 0 serves just to find the row's vertical place; the sides are then set to the full
    // client width. A grid without columns fails here.
    if (!GetCellRect(row, 0, &rect)) return FALSE;
    rect.left = 0;
    rect.right = client.right;
    rect.bottom++;
    InvalidateRect(&rect, FALSE);
    return TRUE;
}

BOOL CGridCtrl::RedrawColumn(int col) {
    if (!GetSafeHwnd() || !m_bAllowDraw || col < 0 || col >= m_nCols) return FALSE;
    CRect rect, client;
    GetClientRect(&client);
    if (!GetCellRect(0, col, &rect)) return FALSE;
    rect.top = 0;
    rect.bottom = client.bottom;
    rect.right++;
    InvalidateRect(&rect, FALSE);
    return TRUE;
}

void CGridCtrl::Refresh() {
    if (GetSafeHwnd() && m_bAllowDraw) {
        ResetScrollBars();
        Invalidate();
        // Paints at once and does not wait for the next paint message.
        UpdateWindow();
    }
}

// ---- painting ---------------------------------------------------------------------------

BOOL CGridCtrl::OnEraseBkgnd(CDC*) {
    return TRUE; // OnDraw paints every pixel
}

void CGridCtrl::OnPaint() {
    // Windows paint into the window manager's backing image, which is shown
    // only when painting is done, so drawing straight is already flicker-free;
    // the double-buffering setting is kept for the programs that set it.
    CPaintDC dc(this);
    // CPaintDC is made even while drawing is off, because it validates the window; otherwise
    // Windows would keep sending paint messages.
    if (m_bAllowDraw) OnDraw(&dc);
}

void CGridCtrl::DrawCellAt(CDC* pDC, int nRow, int nCol, const CRect& rect, BOOL) {
    CGridCellBase* cell = GetCell(nRow, nCol);
    if (!cell) return;
    // Selection and focus drawn from the grid's state, not the stored cell's.
    DWORD saved = cell->GetState();
    DWORD state = saved & ~(GVIS_SELECTED | GVIS_FOCUSED);
    if (IsCellSelected(nRow, nCol)) state |= GVIS_SELECTED;
    if (m_idCurrentCell.row == nRow && m_idCurrentCell.col == nCol) state |= GVIS_FOCUSED;
    cell->SetState(state);
    cell->Draw(pDC, nRow, nCol, rect, TRUE);
    cell->SetState(saved);
}

// Draws lines on the last pixel of each row and column. ys and xs hold one more edge than there
// are rows or columns, so entry i + 1 is the end of item i: a row from 40 to 60 gets its line at
// 59. A hidden row has equal edges, and its line falls on that of the row before.
void CGridCtrl::DrawGridLines(CDC* pDC, const CRect& clip, int r0, int r1, int c0, int c1, const std::vector<int>& ys,
                              const std::vector<int>& xs) {
    CPen pen(PS_SOLID, 0, m_crGridLineColour);
    CPen* old = pDC->SelectObject(&pen);
    if (m_nGridLines & GVL_HORZ)
        for (int i = 0; i <= r1 - r0; ++i) {
            pDC->MoveTo(clip.left, ys[i + 1] - 1);
            pDC->LineTo(clip.right, ys[i + 1] - 1);
        }
    if (m_nGridLines & GVL_VERT)
        for (int i = 0; i <= c1 - c0; ++i) {
            pDC->MoveTo(xs[i + 1] - 1, clip.top);
            pDC->LineTo(xs[i + 1] - 1, clip.bottom);
        }
    pDC->SelectObject(old);
}

void CGridCtrl::OnDraw(CDC* pDC) {
    CRect client;
    GetClientRect(&client);
    if (m_nRows == 0 || m_nCols == 0) {
        pDC->FillSolidRect(&client, m_crGridBkColour);
        return;
    }
    const long fixedW = ColOffset(m_nFixedCols), fixedH = RowOffset(m_nFixedRows);
    {
        // The background only where no cell is: right of the last column and
        // below the last row (hidden rows and columns take no room).
        long right = fixedW + ColOffset(m_nCols) - fixedW - m_nHScrollPos;
        long bottom = fixedH + RowOffset(m_nRows) - fixedH - m_nVScrollPos;
        // With columns ending at 500 in a client width of 800, the strip from 500 to 800 is
        // filled.
        if (right < client.right) pDC->FillSolidRect(CRect((int)std::max<long>(right, 0), 0, client.right, client.bottom), m_crGridBkColour);
        if (bottom < client.bottom)
            pDC->FillSolidRect(CRect(0, (int)std::max<long>(bottom, 0), client.right, client.bottom), m_crGridBkColour);
    }
    CCellRange vis = GetVisibleNonFixedCellRange();
    // The parent is told of a new visible range before its cells are drawn. Repainting the same
    // range sends no further hint.
    if (m_bVirtualMode && vis.IsValid() && vis != m_lastHint) {
        m_lastHint = vis;
        SendCacheHintToParent(vis);
    }
    // Row and column positions on screen for the four areas.
    auto rowsOf = [&](int from, int to, long origin) {
        std::vector<int> ys;
        ys.reserve(to - from + 2);
        for (int r = from; r <= to + 1; ++r) ys.push_back((int)(RowOffset(r) - origin));
        return ys;
    };
    auto colsOf = [&](int from, int to, long origin) {
        std::vector<int> xs;
        xs.reserve(to - from + 2);
        for (int c = from; c <= to + 1; ++c) xs.push_back((int)(ColOffset(c) - origin));
        return xs;
    };
    struct Area {
        int r0, r1, c0, c1;
        long rowOrigin, colOrigin;
        CRect clip;
    };
    const long scrolledRowOrigin = m_nVScrollPos, scrolledColOrigin = m_nHScrollPos;
    int sr0 = vis.GetMinRow(), sr1 = vis.GetMaxRow(), sc0 = vis.GetMinCol(), sc1 = vis.GetMaxCol();
    // The scrolling body, the fixed rows, the fixed columns and the corner. A fixed direction has
    // origin 0 and a scrolling one its scroll position. The clips do not overlap, so a scrolled
    // cell that reaches under the headings cannot paint over them.
    Area areas[4] = {
        {sr0, sr1, sc0, sc1, scrolledRowOrigin, scrolledColOrigin,
         CRect(fixedW, fixedH, client.right, client.bottom)},
        {0, m_nFixedRows - 1, sc0, sc1, 0, scrolledColOrigin, CRect(fixedW, 0, client.right, fixedH)},
        {sr0, sr1, 0, m_nFixedCols - 1, scrolledRowOrigin, 0, CRect(0, fixedH, fixedW, client.bottom)},
        {0, m_nFixedRows - 1, 0, m_nFixedCols - 1, 0, 0, CRect(0, 0, fixedW, fixedH)},
    };
    CRect paintClip;
    pDC->GetClipBox(&paintClip);
    for (const Area& a : areas) {
        // Without fixed rows or columns an area's last index is -1, below its first, and the area
        // is skipped.
        if (a.r0 < 0 || a.c0 < 0 || a.r1 < a.r0 || a.c1 < a.c0) continue;
        CRect clip;
        // Areas outside the part to be repainted cost no layout work.
        if (!clip.IntersectRect(&a.clip, &paintClip)) continue;
        std::vector<int> ys = rowsOf(a.r0, a.r1, a.rowOrigin), xs = colsOf(a.c0, a.c1, a.colOrigin);
        int saved = pDC->SaveDC();
        pDC->IntersectClipRect(&clip);
        for (int r = a.r0; r <= a.r1; ++r) {
            int y0 = ys[r - a.r0], y1 = ys[r - a.r0 + 1];
            if (y1 <= y0 || y1 <= clip.top || y0 >= clip.bottom) continue; // hidden or outside
            for (int c = a.c0; c <= a.c1; ++c) {
                int x0 = xs[c - a.c0], x1 = xs[c - a.c0 + 1];
                if (x1 <= x0 || x1 <= clip.left || x0 >= clip.right) continue;
                // The last pixel row and column belong to the grid lines.
                CRect cell(x0, y0, x1 - ((m_nGridLines & GVL_VERT) ? 1 : 0), y1 - ((m_nGridLines & GVL_HORZ) ? 1 : 0));
                DrawCellAt(pDC, r, c, cell, FALSE);
            }
        }
        // The lines follow the cells, while the area's clip is still in force.
        if (m_nGridLines != GVL_NONE) DrawGridLines(pDC, clip, a.r0, a.r1, a.c0, a.c1, ys, xs);
        pDC->RestoreDC(saved);
    }
    // In list mode the focus row gets a frame.
    if (m_bListMode && m_bFrameFocus && m_idCurrentCell.IsValid() && ::GetFocus() == m_hWnd) {
        CRect row;
        // Any cell of the row gives the vertical extent; the first scrolling column is used, so a
        // grid with none gets no frame.
        if (GetCellRect(m_idCurrentCell.row, m_nFixedCols, &row)) {
            row.left = fixedW;
            row.right = std::min<long>(client.right, fixedW + ColOffset(m_nCols) - fixedW - m_nHScrollPos);
            // A hidden focus row has a height of -1 here and is left without a frame.
            if (row.Height() > 0) pDC->DrawFocusRect(&row);
        }
    }
}

