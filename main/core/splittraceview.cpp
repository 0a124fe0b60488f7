/*
 * Arranges a trace window as two nested splitters: a static outer one, m_wndTrace, with the table
 * part in its first cell and the decode view in its last. The table part is itself a dynamic
 * splitter, m_wndTable, which can be divided into two rows. One of the two Create variants fixes
 * the layout, side by side or stacked, and the later methods use it to choose between column and
 * row calls. The share of the first cell is stored as a fraction of the window, so it carries over
 * to another window size.
 */
#include "splittraceview.h"

#include "regstorage.h"
#include "tracemdiview.h"
#include "tracericheditview.h"

#include <cmath>

CSplitTraceView::~CSplitTraceView() {
    // The table part goes first: it lies inside the trace splitter.
    if (m_wndTable.m_hWnd) m_wndTable.DestroyWindow();
    if (m_wndTrace.m_hWnd) m_wndTrace.DestroyWindow();
}

BOOL CSplitTraceView::CreateSideBySide(CCreateContext* pContext, CWnd* pParent) {
    return Create(pContext, pParent, 1, 2, kSideBySide);
}

BOOL CSplitTraceView::CreateStacked(CCreateContext* pContext, CWnd* pParent) {
    return Create(pContext, pParent, 2, 1, kStacked);
}

BOOL CSplitTraceView::Create(CCreateContext* pContext, CWnd* pParent, int nRows, int nCols, int nLayout) {
    // Works once per object: an existing outer splitter makes a further call fail.
    if (!pContext || !pParent || m_wndTrace.m_hWnd) return FALSE;
    if (!m_wndTrace.CreateStatic(pParent, nRows, nCols, WS_CHILD | WS_VISIBLE, AFX_IDW_PANE_FIRST))
        return FALSE;
    // The child id of cell (0,0) is what makes the nested splitter a pane of the outer one. It
    // allows at most two rows and one column, and its views are of the class named in pContext.
    if (!m_wndTable.Create(&m_wndTrace, 2, 1, CSize(kMinPane, kMinPane), pContext,
                           WS_CHILD | WS_VISIBLE | SPLS_DYNAMIC_SPLIT, m_wndTrace.IdFromRowCol(0, 0)))
        return FALSE;
    // The last cell is (0,1) side by side and (1,0) stacked.
    const int decodeRow = nRows - 1, decodeCol = nCols - 1;
    if (!m_wndTrace.CreateView(decodeRow, decodeCol, RUNTIME_CLASS(CTraceRichEditView), CSize(0, 0),
                               pContext))
        return FALSE;
    // Set after all windows exist, so a failed creation does not record a decode pane.
    m_nDecodeRow = decodeRow;
    m_nDecodeCol = decodeCol;
    m_nLayout = nLayout;
    return TRUE;
}

// ---- panes ----------------------------------------------------------------------------------

CWnd* CSplitTraceView::GetTablePane() const {
    // Without the nested splitter the same row and column are looked up in the outer one.
    if (m_wndTable.m_hWnd) return m_wndTable.GetPane(m_nTableRow, m_nTableCol);
    if (m_wndTrace.m_hWnd) return m_wndTrace.GetPane(m_nTableRow, m_nTableCol);
    return nullptr;
}

CWnd* CSplitTraceView::GetDecodePane() const {
    if (m_nDecodeRow == kNoPane || m_nDecodeCol == kNoPane || !m_wndTrace.m_hWnd) return nullptr;
    return m_wndTrace.GetPane(m_nDecodeRow, m_nDecodeCol);
}

CTraceMDIView* CSplitTraceView::TableView() const {
    return dynamic_cast<CTraceMDIView*>(GetTablePane());
}

CTraceRichEditView* CSplitTraceView::DecodeView() const {
    return dynamic_cast<CTraceRichEditView*>(GetDecodePane());
}

// Needs a second cell in the direction of the layout; the methods that show one part alone depend
// on it.
BOOL CSplitTraceView::CanResizePanes() const {
    if (!m_wndTrace.m_hWnd) return FALSE;
    return IsSideBySide() ? m_wndTrace.GetColumnCount() > 1 : m_wndTrace.GetRowCount() > 1;
}

// Gives the first cell the size 0. The minimum is 0 too, so that kMinPane does not stand in the
// way.
BOOL CSplitTraceView::ShowDecodeOnly() {
    if (!CanResizePanes()) return FALSE;
    if (IsSideBySide())
        m_wndTrace.SetColumnInfo(0, 0, 0);
    else
        m_wndTrace.SetRowInfo(0, 0, 0);
    // The new sizes take effect with a layout; a hidden splitter is not laid out here.
    if (m_wndTrace.IsWindowVisible()) m_wndTrace.RecalcLayout();
    return TRUE;
}

BOOL CSplitTraceView::IsDecodeOnly() const {
    if (!CanResizePanes()) return FALSE;
    int size = 0, minimum = 0;
    if (IsSideBySide())
        m_wndTrace.GetColumnInfo(0, size, minimum);
    else
        m_wndTrace.GetRowInfo(0, size, minimum);
    return size <= 0;
}

BOOL CSplitTraceView::ShowTableOnly(const RECT& rcClient) {
    if (!CanResizePanes()) return FALSE;
    // The first cell is given the whole extent, which leaves no room for the decode pane: in a
    // client area 800 wide, column 0 gets 800.
    if (IsSideBySide())
        m_wndTrace.SetColumnInfo(0, rcClient.right - rcClient.left, 0);
    else
        m_wndTrace.SetRowInfo(0, rcClient.bottom - rcClient.top, 0);
    if (m_wndTrace.IsWindowVisible()) m_wndTrace.RecalcLayout();
    return TRUE;
}

// Moves from the table part to the decode pane and does not wrap round. FALSE means that the
// active view is the decode pane or lies outside these splitters. TRUE does not prove a move:
// without a decode pane the active view stays.
BOOL CSplitTraceView::NextPane() {
    if (!m_wndTrace.m_hWnd) return FALSE;
    CFrameWnd* frame = m_wndTrace.GetParentFrame();
    CView* active = frame ? frame->GetActiveView() : nullptr;
    if (!active) return FALSE;
    CWnd* decode = GetDecodePane();
    if (active == decode) return FALSE;
    const bool inTable = m_wndTable.m_hWnd && m_wndTable.IsChildPane(active, nullptr, nullptr);
    if (!inTable && !m_wndTrace.IsChildPane(active, nullptr, nullptr)) return FALSE;
    if (inTable && decode) m_wndTrace.SetActivePane(m_nDecodeRow, m_nDecodeCol, decode);
    return TRUE;
}

// TRUE means that the request was handled, not that a pane was made. *ppNewPane is written when
// the split succeeds and is otherwise left untouched, so the caller should set it to null first.
BOOL CSplitTraceView::ToggleTableSplit(CWnd* pTable, CWnd** ppNewPane) {
    if (!m_wndTable.m_hWnd || !pTable || !pTable->m_hWnd) return FALSE;
    if (m_wndTable.GetRowCount() < 2) {
        CRect rc;
        pTable->GetClientRect(&rc);
        // Splits at half the height of the given table: 400 pixels give an upper row of 200.
        if (m_wndTable.SplitRow(rc.Height() / 2) && ppNewPane) *ppNewPane = m_wndTable.GetPane(1, 0);
    } else {
        // Destroys the lower pane, so a pointer handed out through ppNewPane must not be used
        // after this.
        m_wndTable.DeleteRow(1);
    }
    return TRUE;
}

BOOL CSplitTraceView::IsTableSplit() const {
    return m_wndTable.m_hWnd && m_wndTable.GetRowCount() > 1;
}

// Goes from the last cell to the first and descends into a nested splitter instead of sending it
// the message. In the stacked layout with a split table the order is decode view, lower table,
// upper table.
void CSplitTraceView::SendToSplitter(CSplitterWnd& splitter, UINT message, WPARAM wParam, LPARAM lParam) {
    for (int r = splitter.GetRowCount() - 1; r >= 0; --r)
        for (int c = splitter.GetColumnCount() - 1; c >= 0; --c) {
            CWnd* pane = splitter.GetPane(r, c);
            if (!pane || !pane->m_hWnd) continue;
            if (auto* inner = dynamic_cast<CSplitterWnd*>(pane))
                SendToSplitter(*inner, message, wParam, lParam);
            else
                pane->SendMessage(message, wParam, lParam);
        }
}

void CSplitTraceView::SendToPanes(UINT message, WPARAM wParam, LPARAM lParam) {
    CSplitterWnd& top = m_wndTrace.m_hWnd ? m_wndTrace : m_wndTable;
    // While the splitter is hidden the message is dropped, not kept for later.
    if (!top.m_hWnd || !top.IsWindowVisible()) return;
    SendToSplitter(top, message, wParam, lParam);
}

// ---- positions ------------------------------------------------------------------------------

LPCWSTR CSplitTraceView::FractionValueName() const {
    return IsSideBySide() ? u"FSplitDecodeVertiPos" : u"FSplitDecodeHoriPos";
}

BOOL CSplitTraceView::RestorePositions(CRegStorage& reg, const RECT& rcWindow) {
    if (!m_wndTrace.m_hWnd) return FALSE;
    float fraction = kDefaultFraction;
    float stored = 0;
    // A value of the wrong length, one that is not finite or one outside 0 to 1 is ignored in
    // favour of the default.
    if (reg.ReadBinary(FractionValueName(), &stored, sizeof(stored)) == sizeof(stored) &&
        std::isfinite(stored) && stored >= 0.0f && stored <= 1.0f)
        fraction = stored;
    const int extent = IsSideBySide() ? rcWindow.right - rcWindow.left : rcWindow.bottom - rcWindow.top;
    // The fraction lies in 0..1, so the size lies between 0 and the extent.
    const int size = (int)std::lround(double(std::max(extent, 0)) * fraction);
    if (IsSideBySide())
        m_wndTrace.SetColumnInfo(0, size, kMinPane);
    else
        m_wndTrace.SetRowInfo(0, size, kMinPane);
    if (m_wndTrace.IsWindowVisible()) m_wndTrace.RecalcLayout();
    return TRUE;
}

// The counterpart of RestorePositions: 300 of 1000 is stored as 0.3. Both need a rectangle
// measured in the same way, or the pane changes size from one session to the next.
BOOL CSplitTraceView::SavePositions(CRegStorage& reg, const RECT& rcWindow) {
    if (!m_wndTrace.m_hWnd) return FALSE;
    int current = 0, minimum = 0;
    if (IsSideBySide())
        m_wndTrace.GetColumnInfo(0, current, minimum);
    else
        m_wndTrace.GetRowInfo(0, current, minimum);
    const int extent = IsSideBySide() ? rcWindow.right - rcWindow.left : rcWindow.bottom - rcWindow.top;
    // An empty window would mean a division by zero, so the default is stored instead.
    const float fraction = extent > 0 ? float(current) / float(extent) : kDefaultFraction;
    reg.WriteBinary(FractionValueName(), &fraction, sizeof(fraction));
    return TRUE;
}
