// CSplitterWnd: layout of the panes, dragging the bars, dynamic splits.
#include "mfc/splitter.h"

#include "mfc/doc_document.h"
#include "mfc/gdiobj.h"
#include "mfc/view_view.h"

IMPLEMENT_DYNAMIC(CSplitterWnd, CWnd)

BEGIN_MESSAGE_MAP(CSplitterWnd, CWnd)
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_CANCELMODE()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CSplitterWnd::CSplitterWnd()
    : m_cxSplitter(7), m_cySplitter(7), m_cxBorder(2), m_cyBorder(2), m_nMaxRows(0), m_nMaxCols(0),
      m_nRows(0), m_nCols(0), m_bHasHScroll(FALSE), m_bHasVScroll(FALSE), m_pDynamicViewClass(nullptr),
      m_htTrack(noHit), m_nTrackIndex(-1), m_bTracking(FALSE) {}

CSplitterWnd::~CSplitterWnd() = default;

// Shared end of Create and CreateStatic. The maximum counts must be set first: both size tables
// are allocated here for the largest grid, and a later split only raises the current count.
BOOL CSplitterWnd::CreateCommon(CWnd* pParentWnd, SIZE sizeMin, DWORD dwStyle, UINT nID) {
    m_sizeMin = sizeMin;
    m_rowInfo.assign((size_t)m_nMaxRows, RowColInfo{});
    m_colInfo.assign((size_t)m_nMaxCols, RowColInfo{});
    for (auto& r : m_rowInfo)
        r.nMinSize = r.nIdealSize = sizeMin.cy;
    for (auto& c : m_colInfo)
        c.nMinSize = c.nIdealSize = sizeMin.cx;
    CRect rc;
    pParentWnd->GetClientRect(&rc);
    LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, nullptr, (HBRUSH)(COLOR_BTNFACE + 1));
    // Our own style bits (dynamic split) stay with the object.
    DWORD style = (dwStyle & ~(DWORD)(SPLS_DYNAMIC_SPLIT | SPLS_INVERT_TRACKER | WS_HSCROLL | WS_VSCROLL)) |
                  WS_CHILD | WS_CLIPCHILDREN;
    return CreateEx(0, cls, nullptr, style, rc, pParentWnd, nID);
}

BOOL CSplitterWnd::CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle, UINT nID) {
    // Pane ids are row * 16 + col above the first id, so a seventeenth column would collide with
    // the next row: row 0, column 16 and row 1, column 0 both give 16.
    if (m_hWnd || !pParentWnd || nRows < 1 || nCols < 1 || nRows > 16 || nCols > 16) return FALSE;
    m_nRows = m_nMaxRows = nRows;
    m_nCols = m_nMaxCols = nCols;
    return CreateCommon(pParentWnd, CSize(0, 0), dwStyle, nID);
}

BOOL CSplitterWnd::Create(CWnd* pParentWnd, int nMaxRows, int nMaxCols, SIZE sizeMin,
                          CCreateContext* pContext, DWORD dwStyle, UINT nID) {
    if (m_hWnd || !pParentWnd || !pContext || !pContext->m_pNewViewClass || nMaxRows < 1 || nMaxCols < 1 ||
        nMaxRows > 2 || nMaxCols > 2)
        return FALSE;
    m_nMaxRows = nMaxRows;
    m_nMaxCols = nMaxCols;
    m_nRows = m_nCols = 1;
    m_pDynamicViewClass = pContext->m_pNewViewClass;
    if (!CreateCommon(pParentWnd, sizeMin, dwStyle, nID)) return FALSE;
    if (!CreateView(0, 0, m_pDynamicViewClass, CSize(0, 0), pContext)) {
        DestroyWindow();
        return FALSE;
    }
    // CreateView has just set both ideals to 0 from its sizeInit, so they are replaced after it. A
    // split along one axis passes the other axis's ideal on to CreateView, which keeps this value.
    m_rowInfo[0].nIdealSize = m_colInfo[0].nIdealSize = 0x7FFF;
    RecalcLayout();
    return TRUE;
}

// Creates the pane for one empty cell of the current grid. sizeInit becomes the ideal of the whole
// row and column, so the pane made last in a row decides its height. Nothing is laid out here: the
// sizes take effect at the next RecalcLayout.
BOOL CSplitterWnd::CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit,
                              CCreateContext* pContext) {
    if (!m_hWnd || row < 0 || col < 0 || row >= m_nRows || col >= m_nCols || !pViewClass) return FALSE;
    if (GetPane(row, col)) return FALSE; // already there
    m_rowInfo[(size_t)row].nIdealSize = sizeInit.cy;
    m_colInfo[(size_t)col].nIdealSize = sizeInit.cx;
    auto* pWnd = static_cast<CWnd*>(pViewClass->CreateObject());
    if (!pWnd) return FALSE;
    // Panes have no border of their own: the splitter draws one.
    CRect rc = PaneRect(row, col);
    if (!pWnd->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rc, this, (UINT)IdFromRowCol(row, col),
                      pContext))
        return FALSE;
    return TRUE;
}

// Finds the pane by its child window id; no table of panes is kept, so the ids alone record which
// pane sits where.
CWnd* CSplitterWnd::GetPane(int row, int col) const {
    if (!m_hWnd) return nullptr;
    HWND h = ::GetDlgItem(m_hWnd, IdFromRowCol(row, col));
    return h ? CWnd::FromHandlePermanent(h) : nullptr;
}

// Reverses IdFromRowCol: an offset of 35 gives row 2, column 3. Only a direct child counts, so a
// view inside a nested splitter is not a pane of this one. The outputs are written only on TRUE.
BOOL CSplitterWnd::IsChildPane(CWnd* pWnd, int* pRow, int* pCol) {
    if (!pWnd || ::GetParent(pWnd->m_hWnd) != m_hWnd) return FALSE;
    int id = pWnd->GetDlgCtrlID() - AFX_IDW_PANE_FIRST;
    int row = id / 16, col = id % 16;
    if (id < 0 || row >= m_nRows || col >= m_nCols) return FALSE;
    if (pRow) *pRow = row;
    if (pCol) *pCol = col;
    return TRUE;
}

void CSplitterWnd::GetRowInfo(int row, int& cyCur, int& cyMin) const {
    cyCur = cyMin = 0;
    if (row < 0 || row >= m_nMaxRows) return;
    cyCur = m_rowInfo[(size_t)row].nCurSize;
    cyMin = m_rowInfo[(size_t)row].nMinSize;
}

// Stores the sizes only; the panes move at the next RecalcLayout. A negative size or an index
// outside the maximum grid changes nothing.
void CSplitterWnd::SetRowInfo(int row, int cyIdeal, int cyMin) {
    if (row < 0 || row >= m_nMaxRows || cyIdeal < 0 || cyMin < 0) return;
    m_rowInfo[(size_t)row].nIdealSize = cyIdeal;
    m_rowInfo[(size_t)row].nMinSize = cyMin;
}

void CSplitterWnd::GetColumnInfo(int col, int& cxCur, int& cxMin) const {
    cxCur = cxMin = 0;
    if (col < 0 || col >= m_nMaxCols) return;
    cxCur = m_colInfo[(size_t)col].nCurSize;
    cxMin = m_colInfo[(size_t)col].nMinSize;
}

void CSplitterWnd::SetColumnInfo(int col, int cxIdeal, int cxMin) {
    if (col < 0 || col >= m_nMaxCols || cxIdeal < 0 || cxMin < 0) return;
    m_colInfo[(size_t)col].nIdealSize = cxIdeal;
    m_colInfo[(size_t)col].nMinSize = cxMin;
}

namespace {
// Sizes along one axis: each but the last gets its ideal size (none when
// that is below its minimum), as far as there is room; the last the rest.
void LayoutRowCol(std::vector<int>& cur, const std::vector<int>& ideal, const std::vector<int>& minSize,
                  int n, int total, int gap) {
    // With 300 pixels, a gap of 7 and ideals of 100 and 50, the first gets 100 and the last 300 -
    // 100 - 7 = 193, whatever its own ideal.
    int left = total;
    for (int i = 0; i < n; ++i) {
        int s;
        if (left <= 0) {
            s = 0;
        } else if (i == n - 1) {
            s = left;
        } else {
            // An ideal of 10 with a minimum of 20 collapses the pane to 0 instead of squeezing it.
            // Its gap is still charged, so the bar remains and can be dragged open again.
            s = ideal[(size_t)i] < minSize[(size_t)i] ? 0 : std::min(ideal[(size_t)i], left);
        }
        cur[(size_t)i] = s;
        left -= s + gap;
    }
}
} // namespace

// Adds up the sizes and bars before the cell, then takes the border off each side. With a first
// column of 100, a bar of 7 and a border of 2, column 0 spans x 2 to 98 and the pane in column 1
// starts at 109.
CRect CSplitterWnd::PaneRect(int row, int col) const {
    int x = 0, y = 0;
    for (int c = 0; c < col; ++c)
        x += m_colInfo[(size_t)c].nCurSize + m_cxSplitter;
    for (int r = 0; r < row; ++r)
        y += m_rowInfo[(size_t)r].nCurSize + m_cySplitter;
    CRect rc(x, y, x + m_colInfo[(size_t)col].nCurSize, y + m_rowInfo[(size_t)row].nCurSize);
    rc.DeflateRect(m_cxBorder, m_cyBorder);
    // A collapsed cell has no room for its border: 0 to 0 deflates to 2 and -2. Pulling the far
    // edge back gives an empty rectangle, not a negative width.
    if (rc.right < rc.left) rc.right = rc.left;
    if (rc.bottom < rc.top) rc.bottom = rc.top;
    return rc;
}

// Derives nCurSize on both axes from the ideals and the client area, then moves the panes to
// match. PaneRect and HitTest read only nCurSize, so a changed ideal has no visible effect until
// this has run.
void CSplitterWnd::RecalcLayout() {
    if (!m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    auto axis = [](std::vector<RowColInfo>& info, int n, int total, int gap) {
        std::vector<int> cur(info.size()), ideal, mins;
        for (auto& i : info) {
            ideal.push_back(i.nIdealSize);
            mins.push_back(i.nMinSize);
        }
        LayoutRowCol(cur, ideal, mins, n, total, gap);
        for (size_t i = 0; i < info.size(); ++i)
            info[i].nCurSize = (int)i < n ? cur[i] : 0;
    };
    axis(m_rowInfo, m_nRows, client.Height(), m_cySplitter);
    axis(m_colInfo, m_nCols, client.Width(), m_cxSplitter);
    HDWP hdwp = ::BeginDeferWindowPos(m_nRows * m_nCols);
    for (int r = 0; r < m_nRows; ++r)
        for (int c = 0; c < m_nCols; ++c)
            if (CWnd* pPane = GetPane(r, c)) {
                CRect rc = PaneRect(r, c);
                // Each call may return a different handle, so the result must be carried into the
                // next one.
                hdwp = ::DeferWindowPos(hdwp, pPane->m_hWnd, nullptr, rc.left, rc.top, rc.Width(),
                                        rc.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
            }
    ::EndDeferWindowPos(hdwp);
    Invalidate(TRUE);
}

void CSplitterWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    if (nType != SIZE_MINIMIZED) RecalcLayout();
}

void CSplitterWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    // A sunken edge around each pane.
    for (int r = 0; r < m_nRows; ++r)
        for (int c = 0; c < m_nCols; ++c) {
            CRect rc = PaneRect(r, c);
            rc.InflateRect(m_cxBorder, m_cyBorder);
            dc.Draw3dRect(&rc, ::GetSysColor(COLOR_BTNSHADOW), ::GetSysColor(COLOR_BTNHIGHLIGHT));
        }
}

// ---- the active pane ----------------------------------------------------------------------

CWnd* CSplitterWnd::GetActivePane(int* pRow, int* pCol) {
    CWnd* pView = nullptr;
    if (CFrameWnd* pFrame = GetParentFrame()) pView = static_cast<CWnd*>(pFrame->GetActiveView());
    if (!pView) pView = GetFocus();
    if (pView && !IsChildPane(pView, pRow, pCol)) pView = nullptr;
    return pView;
}

// A given pWnd overrides row and col. Views are activated through the frame, which keeps its
// active view in step; any other window just gets the focus.
void CSplitterWnd::SetActivePane(int row, int col, CWnd* pWnd) {
    CWnd* pPane = pWnd ? pWnd : GetPane(row, col);
    if (!pPane) return;
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame && pPane->IsKindOf(RUNTIME_CLASS(CView)))
        pFrame->SetActiveView(static_cast<CView*>(pPane));
    else
        pPane->SetFocus();
}

// ---- dragging the bars -------------------------------------------------------------------

int CSplitterWnd::HitTest(CPoint pt, int* pIndex) const {
    // Walks the same sizes and gaps as PaneRect. A first column of 100 with a bar of 7 is hit from
    // x 100 to 106 and gives index 0, the column before the bar. Columns are tested first, so the
    // vertical bar wins where two cross. On noHit the index is not written.
    int x = 0;
    for (int c = 0; c + 1 < m_nCols; ++c) {
        x += m_colInfo[(size_t)c].nCurSize;
        if (pt.x >= x && pt.x < x + m_cxSplitter) {
            *pIndex = c;
            return vBar;
        }
        x += m_cxSplitter;
    }
    int y = 0;
    for (int r = 0; r + 1 < m_nRows; ++r) {
        y += m_rowInfo[(size_t)r].nCurSize;
        if (pt.y >= y && pt.y < y + m_cySplitter) {
            *pIndex = r;
            return hBar;
        }
        y += m_cySplitter;
    }
    return noHit;
}

BOOL CSplitterWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (nHitTest == HTCLIENT && pWnd == this) {
        CPoint pt;
        ::GetCursorPos(&pt);
        ScreenToClient(&pt);
        int index;
        int ht = m_bTracking ? m_htTrack : HitTest(pt, &index);
        if (ht != noHit) {
            ::SetCursor(::LoadCursorW(nullptr, ht == vBar ? IDC_SIZEWE : IDC_SIZENS));
            return TRUE;
        }
    }
    return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

void CSplitterWnd::OnLButtonDown(UINT, CPoint pt) {
    if (m_bTracking) return;
    m_htTrack = HitTest(pt, &m_nTrackIndex);
    if (m_htTrack == noHit) return;
    m_bTracking = TRUE;
    // Capture keeps the moves and the button release coming while the pointer is over a pane or
    // outside the window.
    SetCapture();
}

void CSplitterWnd::OnMouseMove(UINT, CPoint pt) {
    // The panes follow the bar while it moves.
    if (m_bTracking) TrackTo(pt);
}

void CSplitterWnd::TrackTo(CPoint pt) {
    if (m_htTrack == vBar) {
        int start = 0;
        for (int c = 0; c < m_nTrackIndex; ++c)
            start += m_colInfo[(size_t)c].nCurSize + m_cxSplitter;
        auto& info = m_colInfo[(size_t)m_nTrackIndex];
        // Half a bar is taken off so that the pointer holds the bar's middle: x 103 with a start
        // of 0 and a bar of 7 gives 100, and the bar covers 100 to 106.
        info.nIdealSize = std::max(0, (int)pt.x - start - m_cxSplitter / 2);
        // The next column gives up what this one takes.
        if (m_nTrackIndex + 1 < m_nCols - 1) {
            auto& next = m_colInfo[(size_t)m_nTrackIndex + 1];
            next.nIdealSize = std::max(0, next.nCurSize + info.nCurSize - info.nIdealSize);
        }
    } else if (m_htTrack == hBar) {
        int start = 0;
        for (int r = 0; r < m_nTrackIndex; ++r)
            start += m_rowInfo[(size_t)r].nCurSize + m_cySplitter;
        auto& info = m_rowInfo[(size_t)m_nTrackIndex];
        info.nIdealSize = std::max(0, (int)pt.y - start - m_cySplitter / 2);
        if (m_nTrackIndex + 1 < m_nRows - 1) {
            auto& next = m_rowInfo[(size_t)m_nTrackIndex + 1];
            next.nIdealSize = std::max(0, next.nCurSize + info.nCurSize - info.nIdealSize);
        }
    }
    RecalcLayout();
}

void CSplitterWnd::OnLButtonUp(UINT, CPoint pt) {
    if (!m_bTracking) return;
    // The final position is applied before m_htTrack is cleared, because TrackTo picks the axis
    // from it.
    TrackTo(pt);
    m_bTracking = FALSE;
    m_htTrack = noHit;
    ReleaseCapture();
}

// Ends the drag without a last TrackTo. The bar stays where the latest move put it, as the sizes
// from before the drag are not kept.
void CSplitterWnd::OnCancelMode() {
    if (m_bTracking) {
        m_bTracking = FALSE;
        m_htTrack = noHit;
        ReleaseCapture();
    }
    CWnd::OnCancelMode();
}

// ---- dynamic splits --------------------------------------------------------------------------

BOOL CSplitterWnd::SplitRow(int cyBefore) {
    if (!m_pDynamicViewClass || m_nRows >= m_nMaxRows || cyBefore < 0) return FALSE;
    CWnd* pFirst = GetPane(0, 0);
    CCreateContext context;
    context.m_pNewViewClass = m_pDynamicViewClass;
    if (pFirst && pFirst->IsKindOf(RUNTIME_CLASS(CView))) {
        context.m_pCurrentDoc = static_cast<CView*>(pFirst)->GetDocument();
        if (context.m_pCurrentDoc) context.m_pNewDocTemplate = context.m_pCurrentDoc->GetDocTemplate();
        context.m_pLastView = static_cast<CView*>(pFirst);
    }
    // The count is raised first because CreateView refuses a row outside the grid. If a pane
    // cannot be made, DeleteRow destroys those already in the new row and lowers the count again.
    int row = m_nRows++;
    m_rowInfo[(size_t)(row - 1)].nIdealSize = cyBefore;
    for (int c = 0; c < m_nCols; ++c) {
        // CreateView overwrites the column's ideal width, so the present one is passed in to
        // preserve it. The height of 0 does not matter: the new row is the last and takes the
        // rest.
        if (!CreateView(row, c, m_pDynamicViewClass, CSize(m_colInfo[(size_t)c].nIdealSize, 0), &context)) {
            DeleteRow(row);
            return FALSE;
        }
        if (CWnd* p = GetPane(row, c)) p->SendMessage(WM_INITIALUPDATE);
    }
    RecalcLayout();
    return TRUE;
}

BOOL CSplitterWnd::SplitColumn(int cxBefore) {
    if (!m_pDynamicViewClass || m_nCols >= m_nMaxCols || cxBefore < 0) return FALSE;
    CWnd* pFirst = GetPane(0, 0);
    CCreateContext context;
    context.m_pNewViewClass = m_pDynamicViewClass;
    if (pFirst && pFirst->IsKindOf(RUNTIME_CLASS(CView))) {
        context.m_pCurrentDoc = static_cast<CView*>(pFirst)->GetDocument();
        context.m_pLastView = static_cast<CView*>(pFirst);
    }
    // As in SplitRow, the count goes up before CreateView, and DeleteColumn takes it back on
    // failure.
    int col = m_nCols++;
    m_colInfo[(size_t)(col - 1)].nIdealSize = cxBefore;
    for (int r = 0; r < m_nRows; ++r) {
        if (!CreateView(r, col, m_pDynamicViewClass, CSize(0, m_rowInfo[(size_t)r].nIdealSize), &context)) {
            DeleteColumn(col);
            return FALSE;
        }
        if (CWnd* p = GetPane(r, col)) p->SendMessage(WM_INITIALUPDATE);
    }
    RecalcLayout();
    return TRUE;
}

void CSplitterWnd::DeleteRow(int rowDelete) {
    if (rowDelete < 0 || rowDelete >= m_nRows || m_nRows < 2) return;
    CFrameWnd* pFrame = GetParentFrame();
    for (int c = 0; c < m_nCols; ++c)
        if (CWnd* p = GetPane(rowDelete, c)) {
            // The frame must let go of the view before its window is destroyed, or it would still
            // point to a view that is gone.
            if (pFrame && static_cast<CWnd*>(pFrame->GetActiveView()) == p) pFrame->SetActiveView(nullptr);
            p->DestroyWindow();
        }
    // The rows after it move up (their ids too).
    for (int r = rowDelete + 1; r < m_nRows; ++r)
        for (int c = 0; c < m_nCols; ++c)
            if (CWnd* p = GetPane(r, c)) p->SetDlgCtrlID(IdFromRowCol(r - 1, c));
    --m_nRows;
    // Pane (0, 0) is looked up by id, so this has to follow the renumbering: after row 0 is
    // deleted, it is the former row 1.
    if (pFrame && !pFrame->GetActiveView()) SetActivePane(0, 0);
    RecalcLayout();
}

void CSplitterWnd::DeleteColumn(int colDelete) {
    if (colDelete < 0 || colDelete >= m_nCols || m_nCols < 2) return;
    CFrameWnd* pFrame = GetParentFrame();
    for (int r = 0; r < m_nRows; ++r)
        if (CWnd* p = GetPane(r, colDelete)) {
            if (pFrame && static_cast<CWnd*>(pFrame->GetActiveView()) == p) pFrame->SetActiveView(nullptr);
            p->DestroyWindow();
        }
    // Ascending order matters: column c - 1 is already destroyed or renumbered when column c takes
    // its ids, so no two panes share one.
    for (int c = colDelete + 1; c < m_nCols; ++c)
        for (int r = 0; r < m_nRows; ++r)
            if (CWnd* p = GetPane(r, c)) p->SetDlgCtrlID(IdFromRowCol(r, c - 1));
    --m_nCols;
    if (pFrame && !pFrame->GetActiveView()) SetActivePane(0, 0);
    RecalcLayout();
}
