// The graph tool bar: trace slots, selection, record intake.
#include "graphtbdlg.h"

#include "graphrecordwalk.h"
#include "graphseldlg.h"
#include "graphstrings.h"
#include "graphviewadsl.h"
#include "graphviewiptv.h"
#include "graphviewl1.h"
#include "graphviewsr.h"

#include <afxext.h>

#include <algorithm>
#include <cstring>

// Binds up to four traces to one graph window and turns the signal selection into a running graph.
// Making a trace current, or changing the selection, leads to ApplySelection, which looks for a
// first record the selection wants and has the window load its family's graph. Records that arrive
// afterwards come through OnTraceRecord, and m_nTaken of the slot marks the border between both
// ways. A trace must be current before its records are taken. The zoom buttons show the state the
// graph window reports and are set again whenever that mode changes here.
BEGIN_MESSAGE_MAP(CGraphTbDlg, CDialog)
ON_WM_SIZE()
ON_BN_CLICKED(IDC_GRAPH_ZOOM_OUT, OnZoomOut)
ON_BN_CLICKED(IDC_GRAPH_ZOOM_BTN, OnZoom)
ON_BN_CLICKED(IDC_GRAPH_SHIFT_LEFT, OnShiftLeft)
ON_BN_CLICKED(IDC_GRAPH_SHIFT_RIGHT, OnShiftRight)
ON_BN_CLICKED(IDC_GRAPH_AUTO_SHIFT, OnAutoZoomShift)
ON_BN_CLICKED(IDC_GRAPH_SELECTION, OnSelection)
ON_UPDATE_COMMAND_UI(IDC_GRAPH_ZOOM_OUT, OnUpdateButton)
ON_UPDATE_COMMAND_UI(IDC_GRAPH_ZOOM_BTN, OnUpdateButton)
ON_UPDATE_COMMAND_UI(IDC_GRAPH_SHIFT_LEFT, OnUpdateButton)
ON_UPDATE_COMMAND_UI(IDC_GRAPH_SHIFT_RIGHT, OnUpdateButton)
ON_UPDATE_COMMAND_UI(IDC_GRAPH_AUTO_SHIFT, OnUpdateButton)
ON_UPDATE_COMMAND_UI(IDC_GRAPH_SELECTION, OnUpdateButton)
END_MESSAGE_MAP()

CGraphTbDlg::CGraphTbDlg(CWnd* pParent) : CDialog(IDD, pParent) {
    // The views are handed over before the dialog has any window, so the graph window has its four
    // families by the time a trace can be bound. Ownership moves with the unique_ptr.
    m_wndGraph.SetFamily(CGraphWnd::kSarnic, std::make_unique<CGraphViewSR>());
    m_wndGraph.SetFamily(CGraphWnd::kXdsl, std::make_unique<CGraphViewADSL>());
    m_wndGraph.SetFamily(CGraphWnd::kL1, std::make_unique<CGraphViewL1>());
    m_wndGraph.SetFamily(CGraphWnd::kIpTv, std::make_unique<CGraphViewIpTv>());
}

CGraphTbDlg::~CGraphTbDlg() = default;

void CGraphTbDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_GRAPH_AUTO_SHIFT, m_btnAutoZoomShift);
    DDX_Control(pDX, IDC_GRAPH_ZOOM_BTN, m_btnZoom);
    DDX_Control(pDX, IDC_GRAPH_ZOOM_OUT, m_btnZoomOut);
    DDX_Control(pDX, IDC_GRAPH_SHIFT_RIGHT, m_btnShiftRight);
    DDX_Control(pDX, IDC_GRAPH_SHIFT_LEFT, m_btnShiftLeft);
    DDX_Control(pDX, IDC_GRAPH_SELECTION, m_btnSelection);
    DDX_Control(pDX, IDC_GRAPH_AREA, m_wndGraph);
}

BOOL CGraphTbDlg::OnInitDialog() {
    // The base call runs DoDataExchange, which attaches the button objects to their windows; it
    // has to come before the loop that gives them icons and tips.
    CDialog::OnInitDialog();
    struct {
        CButtonST& button;
        int icon, tip;
    } buttons[] = {
        {m_btnZoom, IDI_GRAPH_ZOOM, IDS_GRAPH_TIP_ZOOM},
        {m_btnZoomOut, IDI_GRAPH_ZOOM_OUT, IDS_GRAPH_TIP_ZOOM_OUT},
        {m_btnShiftLeft, IDI_GRAPH_SHIFT_LEFT, IDS_GRAPH_TIP_SHIFT_LEFT},
        {m_btnShiftRight, IDI_GRAPH_SHIFT_RIGHT, IDS_GRAPH_TIP_SHIFT_RIGHT},
        {m_btnAutoZoomShift, 0, IDS_GRAPH_TIP_AUTO_SHIFT},
        {m_btnSelection, IDI_GRAPH_SELECTION, IDS_GRAPH_TIP_SELECTION},
    };
    for (auto& b : buttons) {
        b.button.SetFlat(FALSE);
        // Icon 0 marks a button without one, here the automatic shift.
        if (b.icon) b.button.SetIcon(b.icon);
        b.button.SetTooltipText(b.tip);
    }
    return TRUE;
}

void CGraphTbDlg::Repaint() {
    m_wndGraph.Repaint();
}

void CGraphTbDlg::ClearGraph() {
    m_wndGraph.Clear();
}

BOOL CGraphTbDlg::ButtonEnabled(UINT nID) const {
    const BOOL zoom = m_wndGraph.m_bZoomMode;
    switch (nID) {
    case IDC_GRAPH_SHIFT_LEFT:
    case IDC_GRAPH_SHIFT_RIGHT:
        return zoom;
    case IDC_GRAPH_AUTO_SHIFT:
        return zoom && m_bAutoShiftAllowed;
    default:
        return TRUE;
    }
}

void CGraphTbDlg::EnableZoomButtons() {
    // A button has no window until DoDataExchange has attached it, and a trace can be released
    // before that.
    for (CButtonST* b : {&m_btnShiftLeft, &m_btnShiftRight, &m_btnAutoZoomShift})
        if (b->m_hWnd) b->EnableWindow(ButtonEnabled(UINT(b->GetDlgCtrlID())));
}

void CGraphTbDlg::OnUpdateButton(CCmdUI* pCmdUI) {
    // The bar's frame knows none of these buttons: their state is the tool bar's own.
    pCmdUI->Enable(ButtonEnabled(pCmdUI->m_nID));
}

void CGraphTbDlg::ResetZoomButtons() {
    // The window only offers a toggle, so the mode is tested first: toggling when zoom is off
    // would switch it on.
    if (m_wndGraph.m_bZoomMode) m_wndGraph.ToggleZoomMode();
    if (m_btnZoom.m_hWnd) m_btnZoom.SetCheck(0);
    EnableZoomButtons();
}

// Needs m_nCurSlot to be 0 or more, which both callers check, since it indexes the slot arrays
// with it.
void CGraphTbDlg::ApplyToCurrent() {
    CWaitCursor wait;
    if (!ApplySelection(m_pDoc[m_nCurSlot], m_pTableView[m_nCurSlot], m_pDecodeView[m_nCurSlot]))
        m_Selection = GRAPH_SIGNAL_SELECTION{};
}

void CGraphTbDlg::SetActiveTrace(CGraphTraceSource* pDoc, CGraphTableTarget* pTable,
                                 CGraphDecodeTarget* pDecode, BOOL bActivate) {
    // This test stands before the clearing, so a background view that resets itself does not
    // disturb the graph on show.
    if (!bActivate && (m_nCurSlot < 0 || m_pDoc[m_nCurSlot] != pDoc)) return;
    if (m_nCurSlot >= 0) ClearGraph();
    // A document already bound keeps its slot and the views stored there; the views passed in
    // count only when a free slot is filled. If four other traces hold the slots, slot stays -1
    // and the current trace remains current, its graph being built again below.
    int slot = -1;
    for (int i = 0; i < kSlots && slot < 0; ++i)
        if (pDoc && m_pDoc[i] == pDoc) slot = i;
    for (int i = 0; i < kSlots && slot < 0; ++i)
        if (!m_pDoc[i]) {
            slot = i;
            m_pDoc[i] = pDoc;
            m_pTableView[i] = pTable;
            m_pDecodeView[i] = pDecode;
            // Nothing of a newly bound trace is in the graph yet; ApplySelection raises the mark
            // once a graph has started.
            m_nTaken[i] = 0;
        }
    if (slot >= 0) m_nCurSlot = slot;
    if (m_nCurSlot < 0 || IsSelectionEmpty(m_Selection)) return;
    ApplyToCurrent();
}

void CGraphTbDlg::ReleaseActiveTrace(CGraphTraceSource* pDoc) {
    int slot = m_nCurSlot;
    if (pDoc) {
        // A document that is bound nowhere leaves slot at -1, so no slot is emptied for it.
        slot = -1;
        for (int i = 0; i < kSlots && slot < 0; ++i)
            if (m_pDoc[i] == pDoc) slot = i;
    }
    if (slot >= 0) {
        m_pDoc[slot] = nullptr;
        m_pTableView[slot] = nullptr;
        m_pDecodeView[slot] = nullptr;
        m_nTaken[slot] = 0;
    }
    // A background trace closing leaves the shown graph alone.
    if (!pDoc || slot == m_nCurSlot) {
        m_nCurSlot = -1;
        ClearGraph();
        // Zoom mode belongs to the graph just cleared, so the next trace starts with it off.
        ResetZoomButtons();
    }
    if (!m_pDoc[0]) m_Selection = GRAPH_SIGNAL_SELECTION{};
}

void CGraphTbDlg::ForgetViews(CGraphTableTarget* pTable, CGraphDecodeTarget* pDecode,
                              CGraphTableTarget* pNewTable, CGraphDecodeTarget* pNewDecode) {
    for (int i = 0; i < kSlots; ++i) {
        // The null tests matter: free slots hold null too, and a null pTable would otherwise match
        // them and plant the replacement there.
        if (pTable && m_pTableView[i] == pTable) m_pTableView[i] = pNewTable;
        if (pDecode && m_pDecodeView[i] == pDecode) m_pDecodeView[i] = pNewDecode;
    }
    // The graph window is told as well, because the families keep view pointers apart from the
    // slots.
    m_wndGraph.ReplaceTargets(pTable, pNewTable, pDecode, pNewDecode);
}

BOOL CGraphTbDlg::SelectionWantsRecord(const _STRACE* pRecord) {
    return pRecord && SelectionWantsType(m_Selection, pRecord->bType);
}

namespace {

// For live records this is the tool bar's only test of the type; whether the running graph can use
// the record is left to AddTraceRecord.
bool IsGraphType(BYTE type) {
    return type == 0xCC || type == 0xE5 || type == 0xE7 || type == 0xF1;
}

// A recording trace as it stood when its graph started: the family loads
// the records below the count and the bar takes every later one, so that a
// record arriving while the family loads is neither lost nor taken twice.
class CTraceUpTo : public CGraphTraceSource {
public:
    // Holds a reference, not a copy, and lives on the stack of ApplySelection, so a pointer to it
    // must not be used once StartGraph has returned.
    CTraceUpTo(CGraphTraceSource& source, UINT nCount) : m_source(source), m_nCount(nCount) {}
    BOOL ReadRecord(UINT nRecord, _STRACE* buf, UINT bufSize) override {
        return nRecord < m_nCount && m_source.ReadRecord(nRecord, buf, bufSize);
    }
    // The smaller of both counts, so that a source that has become shorter does not promise
    // records it no longer has.
    UINT GetRecordCount() override { return std::min(m_nCount, m_source.GetRecordCount()); }
    BOOL IsLive() override { return m_source.IsLive(); }
    CString GetTitle() override { return m_source.GetTitle(); }
    // The walks over the file read no record at or past the count.
    CTraceFile* BulkFile() override { return m_source.BulkFile(); }

private:
    CGraphTraceSource& m_source;
    UINT m_nCount;
};

} // namespace

// Walks the trace to the first record that a selected family draws and starts the graph there.
// Returns what StartGraph gave, or 0 when no record fits or the start fails; ApplyToCurrent
// answers a 0 by emptying the selection.
int CGraphTbDlg::ApplySelection(CGraphTraceSource* pDoc, CGraphTableTarget* pTable,
                                CGraphDecodeTarget* pDecode) {
    if (m_nCurSlot >= 0) {
        if (!pTable) pTable = m_pTableView[m_nCurSlot];
        if (!pDecode) pDecode = m_pDecodeView[m_nCurSlot];
    }
    if (!pDoc) return 0;
    const UINT count = pDoc->GetRecordCount();
    if (count < 2) return 0;
    CGraphRecordWalk walk(*pDoc, 1);
    UINT n = 0;
    while (const _STRACE* pRecord = walk.Next(&n)) {
        const _STRACE& record = *pRecord;
        if (!IsGraphType(record.bType) || !SelectionWantsRecord(&record)) continue;
        // Data byte 3 of a layer-1 record says whether it carries a state.
        if (record.bType == 0xF1 && (record.wLen <= 3 || record.abData[3] != 1)) continue;
        // Asked again instead of using count, because a live trace may have grown during the walk.
        // With 1000 records at the start and 1200 now, the family loads 0 to 1199, m_nTaken
        // becomes 1200, and record 1200 is the first that OnTraceRecord adds.
        const UINT upTo = pDoc->GetRecordCount();
        CTraceUpTo trace(*pDoc, upTo);
        const int started = m_wndGraph.StartGraph((int)n, &trace, this, pTable, pDecode);
        if (m_wndGraph.m_hWnd) {
            m_wndGraph.ShowWindow(SW_SHOW);
            m_wndGraph.SetForegroundWindow();
        }
        m_bAutoShiftAllowed = record.bType == 0xE5 || record.bType == 0xE7;
        // A failed start leaves the loop for the ClearGraph below, and m_nTaken keeps its old
        // value.
        if (!started) break;
        // The family read the trace up to there: later records come one by one.
        for (int i = 0; i < kSlots; ++i)
            if (m_pDoc[i] == pDoc) m_nTaken[i] = upTo;
        Repaint();
        return started;
    }
    ClearGraph();
    return 0;
}

// Returns FALSE only for a record of a trace other than the current one; a record that is skipped,
// unreadable or not drawn still gives TRUE.
BOOL CGraphTbDlg::OnTraceRecord(int nRecord, CGraphTraceSource* pDoc) {
    if (IsSelectionEmpty(m_Selection)) return TRUE;
    // Without a current trace no graph takes records.
    if (m_nCurSlot < 0) return TRUE;
    if (pDoc != m_pDoc[m_nCurSlot]) return FALSE;
    // Drops what the graph already holds: with 1200 taken, record 1199 is ignored, while 1200
    // passes and raises the mark to 1201.
    if (nRecord < 0 || (UINT)nRecord < m_nTaken[m_nCurSlot]) return TRUE;
    _STRACE record{};
    if (!pDoc || !pDoc->ReadRecord((UINT)nRecord, &record, STRACE_BUFFER_SIZE)) return TRUE;
    // Raised before the type is looked at, so records no graph draws count as taken too.
    m_nTaken[m_nCurSlot] = (UINT)nRecord + 1;
    if (IsGraphType(record.bType) && m_wndGraph.AddTraceRecord(nRecord, pDoc, this, record.bType)) {
        // One paint for a burst of records.
        if (m_wndGraph.m_hWnd) m_wndGraph.Invalidate(TRUE);
    }
    return TRUE;
}

BOOL CGraphTbDlg::SetCursor(int nRecord, const CTime* pTime) {
    return m_wndGraph.SetCursor(nRecord, pTime);
}

BOOL CGraphTbDlg::Print(CGraphTraceSource* pDoc, CPrintInfo* pInfo) {
    return m_wndGraph.Print(pDoc, pInfo);
}

int CGraphTbDlg::ExportSamples() {
    return m_wndGraph.ExportSamples();
}

void CGraphTbDlg::OnSize(UINT nType, int cx, int cy) {
    if (cx <= 430) return;
    CDialog::OnSize(nType, cx, cy);
    // A size message can arrive before DoDataExchange has attached the graph window; there is
    // nothing to lay out then.
    if (!m_wndGraph.m_hWnd || cx == 0 || cy == 0) return;
    CWnd* zoom = GetDlgItem(IDC_GRAPH_ZOOM_BTN);
    CWnd* autoShift = GetDlgItem(IDC_GRAPH_AUTO_SHIFT);
    if (!zoom || !autoShift) return;
    WINDOWPLACEMENT zp{}, ap{}, gp{};
    zp.length = ap.length = gp.length = sizeof(WINDOWPLACEMENT);
    zoom->GetWindowPlacement(&zp);
    autoShift->GetWindowPlacement(&ap);
    m_wndGraph.GetWindowPlacement(&gp);
    // Measured once, from the first layout, and kept for later sizes. With the zoom button's left
    // edge at 400 and the automatic shift's right edge at 450 the column is 450 - 400 + 43 = 93
    // wide.
    if (m_nButtonColumnWidth == 0)
        m_nButtonColumnWidth = ap.rcNormalPosition.right - zp.rcNormalPosition.left + 43;
    // A child window's placement is in its parent's client coordinates, which MoveWindow also
    // takes, so no conversion is needed.
    CRect graph = gp.rcNormalPosition;
    const int oldRight = graph.right;
    graph.bottom = graph.top + cy - 10;
    graph.right = graph.left + cx - m_nButtonColumnWidth;
    // How far the right edge moved left, negative when the bar grew. With left 10, cx 800 and a
    // column of 93 the new edge is 717; from an old edge of 390 that gives d = -327, and the other
    // controls move 327 to the right.
    const int d = oldRight - graph.right;
    m_wndGraph.MoveWindow(&graph, TRUE);
    for (CWnd* child = GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT)) {
        // The graph already has its new place; shifting it here would move it twice.
        if (child->m_hWnd == m_wndGraph.m_hWnd) continue;
        WINDOWPLACEMENT cp{};
        cp.length = sizeof cp;
        child->GetWindowPlacement(&cp);
        CRect r = cp.rcNormalPosition;
        r.OffsetRect(-d, 0);
        child->MoveWindow(&r, TRUE);
    }
    m_wndGraph.ShowWindow(SW_SHOW);
    m_wndGraph.SetForegroundWindow();
}

void CGraphTbDlg::OnZoom() {
    if (m_nCurSlot < 0 || !m_pDoc[m_nCurSlot]) {
        // Without a trace there is nothing to zoom, so the check is taken back and the mode stays
        // as it was.
        m_btnZoom.SetCheck(0);
        return;
    }
    m_btnZoom.SetCheck(m_wndGraph.ToggleZoomMode() ? 1 : 0);
    EnableZoomButtons();
}

void CGraphTbDlg::OnZoomOut() {
    m_wndGraph.ZoomReset();
}

void CGraphTbDlg::OnShiftLeft() {
    m_wndGraph.ShiftLeft();
}

void CGraphTbDlg::OnShiftRight() {
    m_wndGraph.ShiftRight();
}

void CGraphTbDlg::OnAutoZoomShift() {
    // The check shows the view's own flag.
    m_btnAutoZoomShift.SetCheck(m_wndGraph.ToggleAutoShift() ? 1 : 0);
}

void CGraphTbDlg::OnSelection() {
    // The dialog writes straight into m_Selection, so a copy is needed to see whether anything
    // changed. The struct is 246 ints without padding, which makes the memcmp exact.
    GRAPH_SIGNAL_SELECTION before = m_Selection;
    if (RunSelectionDialog(m_Selection.nFlag, &m_SelDlgState) == IDCANCEL) return;
    if (std::memcmp(&before, &m_Selection, sizeof before) == 0) return;
    if (m_nCurSlot < 0 || !m_pDoc[m_nCurSlot]) {
        // No trace is there to apply the choice to, so it is dropped and not kept for the next
        // one.
        m_Selection = GRAPH_SIGNAL_SELECTION{};
        return;
    }
    ApplyToCurrent();
}

INT_PTR CGraphTbDlg::RunSelectionDialog(int* pSelection, int* pTabState) {
    // The dialog object lasts for one run; what should outlive it is kept by the caller through
    // pSelection and pTabState.
    CGraphSelDlg dlg(this);
    return dlg.DoModal(pSelection, pTabState);
}
