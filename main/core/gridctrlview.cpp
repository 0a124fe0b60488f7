/*
 * Hosts a grid control in virtual mode that fills the view and gets its cell text from the view's
 * row cache. OnInitialUpdate creates the grid and registers GridCallback, through which the grid
 * asks for cells; the callback answers from m_cache. SetRowCount and SetFixedRowCount therefore
 * have to tell both the cache and the grid. While there is no grid, the forwarding methods do
 * nothing or return FALSE, 0, -1 or an empty value, so callers need not test for it.
 */
#include "gridctrlview.h"

#include <algorithm>
#include <new>
#include <vector>

IMPLEMENT_DYNAMIC(CGridCtrlView, CView)

BEGIN_MESSAGE_MAP(CGridCtrlView, CView)
ON_WM_ERASEBKGND()
ON_WM_SIZE()
END_MESSAGE_MAP()

CGridCtrlView::~CGridCtrlView() {
    // The view owns the grid; the pointer is null if none was created, which delete accepts.
    delete m_pGrid;
}

void CGridCtrlView::OnInitialUpdate() {
    CView::OnInitialUpdate();
    // The framework can call OnInitialUpdate more than once for a view; the first grid and its
    // settings are kept.
    if (m_pGrid) return;
    auto* grid = new (std::nothrow) CHmdiGridCtrl;
    if (!grid) return;
    CRect client;
    GetClientRect(&client);
    if (!grid->Create(client, this, kGridId, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP)) {
        delete grid;
        return;
    }
    // Set only once the window exists, so a failed creation leaves the pointer null. It has to be
    // set before TextLineHeight below, which reads it.
    m_pGrid = grid;
    grid->SetRowCount(1);
    grid->SetColumnCount(1);
    grid->SetVirtualMode(TRUE);
    // The view travels as the LPARAM and is cast back to the same type in GridCallback.
    grid->SetCallbackFunc(GridCallback, (LPARAM)this);
    grid->SetEditable(FALSE);
    grid->SetDoubleBuffering(TRUE);
    grid->SetRowResize(FALSE);
    grid->SetFixedColumnSelection(TRUE);
    grid->SetListMode(TRUE);
    // A row holds one line of the cell font; hidden rows have height 0.
    if (const int line = TextLineHeight(); line > 0) {
        grid->SetDefCellHeight(line);
        grid->SetRowHeight(0, line);
    }
}

BOOL CGridCtrlView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // The grid first: it copies its selected cells.
    if (m_pGrid && m_pGrid->m_hWnd && m_pGrid->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CGridCtrlView::OnEraseBkgnd(CDC*) {
    // Reports the background as erased without painting it: the grid covers the client area, and
    // erasing beneath it would only flicker.
    return TRUE;
}

void CGridCtrlView::OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    // Sizes can arrive before OnInitialUpdate has made the grid, hence the test.
    if (m_pGrid && m_pGrid->m_hWnd) m_pGrid->MoveWindow(0, 0, cx, cy);
}

BOOL CALLBACK CGridCtrlView::GridCallback(GV_DISPINFO* pInfo, LPARAM lParam) {
    auto* view = reinterpret_cast<CGridCtrlView*>(lParam);
    if (!pInfo || !view) return TRUE;
    const UINT code = pInfo->hdr.code;
    // Code 0 is answered like a request for display data; other codes return TRUE with the item
    // untouched.
    if (code == GVN_GETDISPINFO || code == 0) {
        // A cell the cache cannot supply is shown empty, not with whatever text the item held
        // before.
        if (!view->m_cache.GetCell(pInfo->item.row, pInfo->item.col, pInfo->item))
            pInfo->item.strText.Empty();
    }
    return TRUE;
}

// ---- forwards -------------------------------------------------------------------------------

BOOL CGridCtrlView::SetRowCount(int nRows) {
    if (!m_pGrid) return FALSE;
    // The cache learns the count first, so a cell the grid asks for during its own change is
    // already looked up against the new count.
    m_cache.SetTotalRows(nRows);
    return m_pGrid->SetRowCount(nRows);
}
int CGridCtrlView::GetRowCount() const {
    return m_pGrid ? m_pGrid->GetRowCount() : 0;
}
BOOL CGridCtrlView::SetColumnCount(int nCols) {
    return m_pGrid && m_pGrid->SetColumnCount(nCols);
}
int CGridCtrlView::GetColumnCount() const {
    return m_pGrid ? m_pGrid->GetColumnCount() : 0;
}
BOOL CGridCtrlView::SetFixedRowCount(int nRows) {
    if (!m_pGrid) return FALSE;
    m_cache.SetFixedRows(nRows);
    return m_pGrid->SetFixedRowCount(nRows);
}
int CGridCtrlView::GetFixedRowCount() const {
    return m_pGrid ? m_pGrid->GetFixedRowCount() : 0;
}
BOOL CGridCtrlView::SetFixedColumnCount(int nCols) {
    return m_pGrid && m_pGrid->SetFixedColumnCount(nCols);
}
int CGridCtrlView::GetFixedColumnCount() const {
    return m_pGrid ? m_pGrid->GetFixedColumnCount() : 0;
}
BOOL CGridCtrlView::SetColumnWidth(int nCol, int nWidth) {
    return m_pGrid && m_pGrid->SetColumnWidth(nCol, nWidth);
}
int CGridCtrlView::GetColumnWidth(int nCol) const {
    return m_pGrid ? m_pGrid->GetColumnWidth(nCol) : -1;
}
BOOL CGridCtrlView::SetRowHeight(int nRow, int nHeight) {
    return m_pGrid && m_pGrid->SetRowHeight(nRow, nHeight);
}
int CGridCtrlView::GetRowHeight(int nRow) const {
    // -1 stands for no grid, as 0 is the height of a hidden row.
    return m_pGrid ? m_pGrid->GetRowHeight(nRow) : -1;
}
BOOL CGridCtrlView::SetRowHeights(int nFirstRow, const int* pHeights, int nCount) {
    return m_pGrid && m_pGrid->SetRowHeights(nFirstRow, pHeights, nCount);
}
int CGridCtrlView::GetDefaultRowHeight() const {
    return m_pGrid ? m_pGrid->GetDefCellHeight() : 0;
}
void CGridCtrlView::SetRedraw(BOOL bDraw, BOOL bResetScrollBars) {
    if (m_pGrid) m_pGrid->SetRedraw(bDraw, bResetScrollBars);
}
CCellID CGridCtrlView::GetFocusCell() const {
    return m_pGrid ? m_pGrid->GetFocusCell() : CCellID();
}
void CGridCtrlView::SetFocusCell(int nRow, int nCol) {
    if (m_pGrid) m_pGrid->SetFocusCell(nRow, nCol);
}
CCellRange CGridCtrlView::GetSelectedCellRange() const {
    return m_pGrid ? m_pGrid->GetSelectedCellRange() : CCellRange();
}
CString CGridCtrlView::GetItemText(int nRow, int nCol) const {
    return m_pGrid ? m_pGrid->GetItemText(nRow, nCol) : CString();
}
BOOL CGridCtrlView::GetCellRect(int nRow, int nCol, LPRECT pRect) const {
    return m_pGrid && m_pGrid->GetCellRect(nRow, nCol, pRect);
}
void CGridCtrlView::Refresh() {
    if (m_pGrid && m_pGrid->m_hWnd) m_pGrid->Refresh();
}

// ---- selection ------------------------------------------------------------------------------

BOOL CGridCtrlView::SelectRow(int nRow, int nCol) {
    if (!m_pGrid || !m_pGrid->IsValid(nRow, nCol)) return FALSE;
    // The selection runs from nCol to the last column; columns to the left of nCol stay out of it.
    m_pGrid->SetSelectedRange(nRow, nCol, nRow, m_pGrid->GetColumnCount() - 1);
    m_pGrid->SetFocusCell(nRow, nCol);
    m_pGrid->EnsureVisible(nRow, nCol);
    return TRUE;
}

void CGridCtrlView::GoToEnd(BOOL bSelect) {
    if (!m_pGrid) return;
    const int last = m_pGrid->GetRowCount() - 1;
    const int col = m_pGrid->GetFixedColumnCount();
    // Selects only if there is a row below the fixed ones. With one fixed row and 21 rows in all,
    // row 20 is selected; with the fixed row alone, last is 0 and nothing is selected. The focus
    // goes to the first column that is not fixed, though the whole row is selected.
    if (bSelect && last >= m_pGrid->GetFixedRowCount() && col < m_pGrid->GetColumnCount()) {
        m_pGrid->SetSelectedRange(last, 0, last, m_pGrid->GetColumnCount() - 1);
        m_pGrid->SetFocusCell(last, col);
        m_pGrid->SendMessageToParent(last, col, GVN_SELCHANGED);
    } else if (!bSelect && m_pGrid->GetSelectedCellRange().IsValid()) {
        // The range of -1 values clears the selection; this is skipped when there is none.
        m_pGrid->SetSelectedRange(-1, -1, -1, -1);
    }
    // Scrolls to the bottom in either case, in the way a scroll bar would ask for it.
    if (m_pGrid->m_hWnd) m_pGrid->SendMessage(WM_VSCROLL, SB_BOTTOM);
}

BOOL CGridCtrlView::HasSelection() const {
    return m_pGrid && m_pGrid->GetSelectedCellRange().IsValid();
}

// ---- row heights ----------------------------------------------------------------------------

int CGridCtrlView::TextLineHeight() const {
    if (!m_pGrid) return 0;
    CGridDefaultCell* cell = m_pGrid->GetDefaultCell(FALSE, FALSE);
    // One line of text plus the margin above and below: a text height of 13 and a margin of 3 give
    // 19. The result is 0 when there is no default cell to measure.
    return cell ? (int)cell->GetTextExtent(u"T", nullptr).cy + 2 * (int)cell->GetMargin() : 0;
}

// Counts line feeds, except one at the very end, which opens no further line: "a\nb\n" gives 2,
// and an empty text gives 1.
int CGridCtrlView::TextLines(const CString& text) {
    int feeds = 0;
    const int length = text.GetLength();
    for (int i = 0; i < length; ++i)
        feeds += text[i] == u'\n' && i + 1 < length;
    return 1 + feeds;
}

void CGridCtrlView::SetDefaultRowHeights() {
    if (!m_pGrid) return;
    const int rows = m_pGrid->GetRowCount();
    // Covers all rows, so rows hidden with height 0 show again. The max keeps a negative count
    // from turning into a huge size.
    std::vector<int> heights(size_t(std::max(rows, 0)), TextLineHeight());
    m_pGrid->SetRowHeights(0, heights.data(), rows);
    m_pGrid->Refresh();
}

void CGridCtrlView::FitRowsToText() {
    if (!m_pGrid) return;
    const int h = TextLineHeight();
    const int m = m_pGrid->GetDefCellMargin();
    const int rows = m_pGrid->GetRowCount(), cols = m_pGrid->GetColumnCount();
    std::vector<int> heights(size_t(std::max(rows, 0)));
    for (int r = rows - 1; r >= 0; --r) {
        int lines = 1;
        // The tallest cell decides the row. Each cell's text is fetched for this, so the time
        // grows with rows times columns.
        for (int c = 0; c < cols; ++c)
            lines = std::max(lines, TextLines(m_pGrid->GetItemText(r, c)));
        // The margins count once per row, not per line: with h 19 and m 3, three lines give 13 * 3
        // + 6 = 45, and a single line gives 19 again.
        heights[size_t(r)] = (h - 2 * m) * lines + 2 * m;
    }
    // The heights are handed over in one call after all texts have been read. Like
    // SetDefaultRowHeights, this brings hidden rows back.
    m_pGrid->SetRowHeights(0, heights.data(), rows);
    m_pGrid->Refresh();
}
