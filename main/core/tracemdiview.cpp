// CTraceMDIView: construction, messages, commands, activation and the
// window settings.
#include "tracemdiview.h"

#include "childfrm.h"
#include "framemessages.h"
#include "graphbarfeed.h"
#include "mainfrm.h"
#include "protocolprint.h"
#include "regstorage.h"
#include "traceviewids.h"
#include "tracemdidoc.h"
#include "tracericheditview.h"
#include "decodetext.h"
#include "zodovbinfile.h"
#include "zodovmdi.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

// Runs the table window of a trace: it ties the grid to a document, a frame and a filter, and
// answers the messages and commands meant for that window. OnInitialUpdate fills the frame's
// direction table, attaches the view to the document and then builds the table; OnDestroy stops
// the work and detaches again. Selections go from the grid through TellSelection to the frame. Row
// heights for a long trace are measured by a scan and come back in chunks to OnRowLines. The
// m_settings array and the column widths are loaded and saved per numbered window key, with widths
// kept apart by protocol.
void TraceViewResourcesLinked();

IMPLEMENT_DYNCREATE(CTraceMDIView, CGridCtrlView)

BEGIN_MESSAGE_MAP(CTraceMDIView, CGridCtrlView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_WM_PARENTNOTIFY()
ON_MESSAGE(WM_TRACE_BINROW, OnBinRow)
ON_MESSAGE(WM_TRACE_BINDATA, OnBinData)
ON_MESSAGE(WM_TRACE_RESET, OnReset)
ON_MESSAGE(WM_REPAINT_TABLE, OnRepaintMessage)
ON_MESSAGE(WM_ARM_REPAINT, OnArmTimer)
ON_MESSAGE(WM_SAVE_CHILD_LAYOUT, OnSaveLayoutMessage)
ON_MESSAGE(WM_LOAD_CHILD_LAYOUT, OnLoadLayoutMessage)
ON_MESSAGE(WM_MP_GET_TOOLBAR, OnGetToolbar)
ON_MESSAGE(WM_VIEW_MENU, OnViewMenu)
ON_MESSAGE(WM_REBUILD_TABLE, OnRebuildTable)
ON_MESSAGE(WM_FILTER_VERDICTS, OnVerdicts)
ON_MESSAGE(WM_GRAPH_RECORDS, OnGraphRecords)
ON_MESSAGE(WM_ROW_LINES, OnRowLines)
ON_MESSAGE(WM_LINKSET_CLOSED, OnLinksetClosed)
ON_MESSAGE(WM_NEW_RESULT_DOC, OnNewResultDoc)
ON_MESSAGE(WM_RECONNECT_DEVICE, OnReconnectDevice)
ON_COMMAND(ID_AUTO_SCROLL, OnToggleAutoScroll)
ON_UPDATE_COMMAND_UI(ID_AUTO_SCROLL, OnUpdateAutoScroll)
ON_COMMAND(ID_FILTER_SETTINGS, OnFilterSettings)
ON_COMMAND(ID_FILTER_ON_OFF, OnFilterOnOff)
ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrintDirect)
ON_COMMAND(ID_DECODE_WINDOW, OnDecodeWindow)
ON_UPDATE_COMMAND_UI(ID_DECODE_WINDOW, OnUpdateDecodeWindow)
ON_COMMAND(ID_ALL_ROWS_DEFAULT, OnAllRowsDefault)
ON_COMMAND(ID_ROWS_FIT_TEXT, OnRowsFitText)
ON_COMMAND(ID_EDIT_FIND, OnEditFind)
ON_COMMAND(ID_EDIT_REPEAT, OnEditRepeat)
ON_COMMAND(ID_TERMINAL_LOG, OnTerminalLog)
END_MESSAGE_MAP()

CTraceMDIView::CTraceMDIView() {
    TraceViewResourcesLinked();
    SetDefaultSettings();
    // The filter asks this view for directions, devices and the decode pane, through the Filter
    // methods at the end.
    m_filter.SetHost(this);
}

// A view that never got a window sees no OnDestroy, so the scans are cancelled here too, before
// the members are destroyed.
CTraceMDIView::~CTraceMDIView() {
    m_pass.Cancel();
    m_fitScan.Cancel();
    m_graphScan.Cancel();
}

// Gives null without a document and for one of another class, so callers test the result.
CTraceMDIDoc* CTraceMDIView::GetDocument() const {
    return dynamic_cast<CTraceMDIDoc*>(m_pDocument);
}

// Null before the window exists and when the parent frame is of another class. The handle is
// tested first, as GetParentFrame needs a window.
CChildFrame* CTraceMDIView::TraceWindow() const {
    return m_hWnd ? dynamic_cast<CChildFrame*>(GetParentFrame()) : nullptr;
}

CTraceRichEditView* CTraceMDIView::DecodePane() const {
    CChildFrame* frame = TraceWindow();
    return frame ? frame->SplitView().DecodeView() : nullptr;
}

// Without a trace window the answer is 0, which callers use like a real protocol number, for
// instance to pick column slots.
BYTE CTraceMDIView::Protocol() const {
    CChildFrame* frame = TraceWindow();
    return frame ? frame->m_byProtocol : 0;
}

// Compares with the thread that made the window. Without a window the answer is FALSE, even on the
// user-interface thread.
BOOL CTraceMDIView::OnUiThread() const {
    return m_hWnd && ::GetWindowThreadProcessId(m_hWnd, nullptr) == ::GetCurrentThreadId();
}

// ---- life -----------------------------------------------------------------------------------

int CTraceMDIView::OnCreate(LPCREATESTRUCT lpcs) {
    if (CGridCtrlView::OnCreate(lpcs) == -1) return -1;
    m_menu.LoadMenu(IDR_TRACE_VIEW_MENU);
    return 0;
}

void CTraceMDIView::OnInitialUpdate() {
    CGridCtrlView::OnInitialUpdate();
    // Set a second time after the constructor: the row cache size is worked out from the default
    // row height, which is asked for again now that the base class has done its initial update.
    SetDefaultSettings();
    CTraceMDIDoc* doc = GetDocument();
    if (CChildFrame* frame = TraceWindow(); frame && doc) {
        // The names as terminated texts that live through the call.
        const std::vector<_STraceDevice> devices = doc->DeviceDescriptions();
        std::vector<std::string> names;
        // The sources hold pointers into these strings. Room for two per device is taken at once,
        // because a vector that grew would move the strings and leave the earlier pointers
        // dangling.
        names.reserve(2 * devices.size());
        std::vector<TraceDirSource> sources;
        for (const _STraceDevice& d : devices) {
            // The length is bounded by the field, which may be filled to its end without a
            // terminating zero.
            names.emplace_back(d.szName, strnlen(d.szName, sizeof(d.szName)));
            names.emplace_back(d.szLine, strnlen(d.szLine, sizeof(d.szLine)));
            sources.push_back({d.dwDevId, names[names.size() - 2].c_str(), names.back().c_str()});
        }
        frame->FillDirectionTable(sources);
    }
    InitFilterSettings(TRUE);
    // The flag keeps a second initial update from attaching twice, and tells OnDestroy whether
    // there is anything to detach.
    if (doc && !m_bAttached) {
        doc->AttachTableView(this);
        m_bAttached = true;
    }
    BuildTable(TRUE, TRUE);
    // The filter file chosen in the open dialog's panel goes to the first
    // view of the opened file only.
    if (CZodovMDIApp* app = ZodovApp(); app && !app->m_strOpenFilterPath.IsEmpty()) {
        // A copy, since the member is emptied before the filter is loaded.
        const CString path = app->m_strOpenFilterPath;
        app->m_strOpenFilterPath.Empty();
        m_filter.LoadFilter(path);
        // Mode 3 leaves the filter on or off as it stands after the load and only brings the
        // button in line.
        SetFilterMode(3);
        Refilter();
    }
}

// All of this comes before the base class handler, while the window and the document pointer can
// still be used. Detaching ends the document's use of this view, so it has to happen before the
// object goes away.
void CTraceMDIView::OnDestroy() {
    CancelBackgroundWork();
    KillTimer(kRepaintTimer);
    DestroyUploadProgress();
    if (CTraceMDIDoc* doc = GetDocument(); doc && m_bAttached) doc->DetachTableView(this);
    m_bAttached = false;
    ForgetGraphViews(GetDocument(), this, nullptr);
    CGridCtrlView::OnDestroy();
}

void CTraceMDIView::PostNcDestroy() {
    // Queued upload paths are owned by their messages.
    MSG msg;
    while (::PeekMessageW(&msg, m_hWnd, WM_TRACE_BINDATA, WM_TRACE_BINDATA, PM_REMOVE))
        delete reinterpret_cast<CString*>(msg.wParam);
    // Must stay last: an MFC view deletes itself in PostNcDestroy, so no member may be touched
    // afterwards.
    CGridCtrlView::PostNcDestroy();
}

// ---- window procedure -----------------------------------------------------------------------

LRESULT CTraceMDIView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY && m_pGrid && m_pGrid->m_hWnd) {
        auto* hdr = reinterpret_cast<NMHDR*>(lParam);
        // Only the view's own grid counts. The notification is answered here and does not reach
        // the base class.
        if (hdr && hdr->hwndFrom == m_pGrid->m_hWnd && hdr->code == GVN_SELCHANGED) {
            auto* nm = reinterpret_cast<NM_GRIDVIEW*>(lParam);
            // A move to another column of the same row is not told, as the record stays the same.
            if (nm->iRow != m_nLastSelected) TellSelection(nm->iRow, nm->iColumn);
            return 0;
        }
    }
    // Keys that arrive at the view itself are handed to the grid, which does the moving.
    if (message == WM_KEYDOWN && m_pGrid && m_pGrid->m_hWnd)
        return m_pGrid->SendMessage(message, wParam, lParam);
    return CGridCtrlView::WindowProc(message, wParam, lParam);
}

// Data rows are told counted from 1, and a fixed row as -1. With 2 fixed rows, row 5 gives 5 - 2 +
// 1 = 4 and row 1 gives -1. The row is remembered before the frame is looked up, so that
// OnActivateView can tell it again later.
void CTraceMDIView::TellSelection(int nRow, int nCol) {
    m_nLastSelected = nRow;
    CChildFrame* frame = TraceWindow();
    if (!frame) return;
    const int fixed = GetFixedRowCount();
    frame->OnSelectRecord(this, nCol, nRow >= fixed ? nRow - fixed + 1 : -1, TRUE);
}

void CTraceMDIView::OnParentNotify(UINT message, LPARAM lParam) {
    // A left click in a child window stops the scrolling, so that the row under the mouse stays
    // put. As the setting is tested first, the toggle can only switch it off here.
    if (LOWORD(message) == WM_LBUTTONDOWN && m_settings[kAutoScroll]) ToggleAutoScroll();
    CGridCtrlView::OnParentNotify(message, lParam);
}

void CTraceMDIView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
    CGridCtrlView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    CMainFrame* main = CMainFrame::Instance();
    if (bActivate && pActivateView == this) {
        if (m_pGrid && m_pGrid->m_hWnd) m_pGrid->SetFocus();
        // Only the row is remembered, so the first column that is not fixed stands in for the
        // column.
        if (m_nLastSelected >= 0) TellSelection(m_nLastSelected, GetFixedColumnCount());
        // The filter button belongs to the main window and is shared by the views: it must now
        // show this view's state, which stays unchanged.
        SetFilterMode(3);
        // The menu as the view answers for it (a subclass may answer otherwise).
        if (LRESULT menu = SendMessage(WM_VIEW_MENU); main && menu)
            main->SendMessage(WM_VIEW_MENU, (WPARAM)menu);
    } else if (!bActivate && pDeactiveView == this && main) {
        // Posted with no view, where OnEditFind posts this one, so the search no longer has this
        // view as its target.
        main->PostMessage(WM_SEARCH_TARGET, 0, 1);
    }
}

// ---- messages -------------------------------------------------------------------------------

void CTraceMDIView::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kRepaintTimer) {
        // The timer is used as a one-shot. It is stopped before the repaint, so that a timer armed
        // during the repaint is not killed with it.
        KillTimer(kRepaintTimer);
        Repaint(TRUE);
        return;
    }
    CGridCtrlView::OnTimer(nIDEvent);
}

LRESULT CTraceMDIView::OnRepaintMessage(WPARAM, LPARAM) {
    return Repaint(TRUE);
}

LRESULT CTraceMDIView::OnArmTimer(WPARAM, LPARAM) {
    // Reached by message, so the timer is set on the thread that owns the window, whichever thread
    // asked.
    ArmRepaintTimer();
    return 0;
}

LRESULT CTraceMDIView::OnReset(WPARAM, LPARAM) {
    ResetContents();
    return 0;
}

LRESULT CTraceMDIView::OnRebuildTable(WPARAM, LPARAM) {
    BuildTable(FALSE, FALSE);
    return 0;
}

LRESULT CTraceMDIView::OnGetToolbar(WPARAM, LPARAM) {
    CTraceMDIDoc* doc = GetDocument();
    // Without a document the answer is the toolbar for a file.
    return doc && doc->IsRecording() ? IDR_TRACE_TOOLBAR_LIVE : IDR_TRACE_TOOLBAR_FILE;
}

// Gives 0 while no menu is loaded; OnActivateView then leaves the main window's menu alone.
LRESULT CTraceMDIView::OnViewMenu(WPARAM, LPARAM) {
    return (LRESULT)m_menu.GetSafeHmenu();
}

LRESULT CTraceMDIView::OnLinksetClosed(WPARAM wParam, LPARAM) {
    if (CTraceMDIDoc* doc = GetDocument()) doc->DestroyConfigurationDialog((DEVICE_ID)wParam);
    return 0;
}

LRESULT CTraceMDIView::OnNewResultDoc(WPARAM wParam, LPARAM) {
    return PrintProtocolContainer(reinterpret_cast<CHmp5*>(wParam));
}

LRESULT CTraceMDIView::OnReconnectDevice(WPARAM wParam, LPARAM) {
    if (CMainFrame* main = CMainFrame::Instance()) main->ReconnectDevice((DEVICE_ID)wParam);
    return 0;
}

// ---- commands -------------------------------------------------------------------------------

void CTraceMDIView::OnToggleAutoScroll() {
    ToggleAutoScroll();
}

void CTraceMDIView::OnUpdateAutoScroll(CCmdUI* pCmdUI) {
    CTraceMDIDoc* doc = GetDocument();
    // Only a menu item is greyed when nothing is recorded. A toolbar button comes without m_pMenu
    // and gets just its check state.
    if (pCmdUI->m_nID == ID_AUTO_SCROLL && pCmdUI->m_pMenu) pCmdUI->Enable(doc && doc->IsRecording());
    pCmdUI->SetCheck(m_settings[kAutoScroll] != 0);
}

// Switching on also makes the view select the last record and jumps to the end at once. Switching
// off leaves kAutoSelectLast as it is.
void CTraceMDIView::ToggleAutoScroll() {
    m_settings[kAutoScroll] = !m_settings[kAutoScroll];
    if (CMainFrame* main = CMainFrame::Instance(); main && main->DecoderBar().m_hWnd)
        main->DecoderBar().GetToolBarCtrl().CheckButton(ID_AUTO_SCROLL, m_settings[kAutoScroll] != 0);
    if (m_settings[kAutoScroll]) {
        m_settings[kAutoSelectLast] = TRUE;
        GoToEnd(TRUE);
        Invalidate();
    }
}

void CTraceMDIView::OnFilterSettings() {
    CTraceMDIDoc* doc = GetDocument();
    if (!doc) return;
    // The count is handed over before the dialog opens, as a live trace may have grown since the
    // last time.
    m_filter.SetEditorRecordCount(doc->GetRecordCount());
    if (m_filter.EditFilter(TraceWindow()) == IDOK) {
        // Confirming the dialog switches the filter on even if it was off; cancelling changes
        // neither the mode nor the table.
        SetFilterMode(0);
        Refilter();
    }
}

void CTraceMDIView::OnFilterOnOff() {
    SetFilterMode(2);
    Refilter();
}

// Mode 0 switches the filter on, 1 off, 2 turns it over, and any other value, 3 by custom, only
// updates the button. The state is set even when there is no main window to show it. The table is
// not filtered here: callers that need that call Refilter or set the row heights themselves.
void CTraceMDIView::SetFilterMode(int nMode) {
    FILTER_SETTINGS& s = m_filter.Settings();
    if (nMode == 0)
        s.filterActive = 1;
    else if (nMode == 1)
        s.filterActive = 0;
    else if (nMode == 2)
        s.filterActive = s.filterActive ? 0 : 1;
    CMainFrame* main = CMainFrame::Instance();
    if (!main || !main->WindowBar().m_hWnd) return;
    main->WindowBar().GetToolBarCtrl().CheckButton(ID_FILTER_ON_OFF, s.filterActive != 0);
}

void CTraceMDIView::OnAllRowsDefault() {
    CWaitCursor wait;
    // The running pass is cancelled and the filter switched off before the heights are set, so
    // that filtering does not work against them.
    CancelPass();
    SetFilterMode(1);
    SetDefaultRowHeights();
}

namespace {

// The text lines of a row's decoded cells (the number and source columns
// hold one line).
struct RowLines {
    // Starts at 1, so a row whose cells have no line feed still gets the height of one line.
    int lines = 1;
};
// Called by the decoder for each cell of a row; ctx is the RowLines of that row, which keeps the
// largest count. A line feed as the last character opens no new line: "a\nb\n" has length 4, the
// loop stops before index 3 and finds one feed, so the cell counts 2 lines.
void CountCellLines(void* ctx, DWORD column, DWORD, DWORD, const char* text) {
    if (column < 2 || !text) return;
    const size_t length = std::strlen(text);
    int feeds = 0;
    for (size_t i = 0; i + 1 < length; ++i)
        feeds += text[i] == '\n';
    auto* row = static_cast<RowLines*>(ctx);
    row->lines = std::max(row->lines, 1 + feeds);
}

} // namespace

void CTraceMDIView::OnRowsFitText() {
    CWaitCursor wait;
    CancelPass();
    SetFilterMode(1);
    CTraceMDIDoc* doc = GetDocument();
    CZodovMDIApp* app = ZodovApp();
    CDecodeDLL* decoder = app ? app->GetDecoder() : nullptr;
    // Held at 0 from below, as a negative difference would turn into a huge unsigned count.
    const DWORD records = DWORD(std::max(GetRowCount() - GetFixedRowCount(), 0));
    // Up to kInlineFilterLimit records, or without a usable decoder, the rows are fitted right
    // here and the scan is not used.
    if (!doc || !decoder || !decoder->m_pfnFillTraceTable || records <= kInlineFilterLimit) {
        FitRowsToText();
        return;
    }
    // The whole table on the worker: the decoder keeps no state, and the
    // direction table and protocol are copied now.
    CChildFrame* frame = TraceWindow();
    std::vector<TraceDirEntry> directions;
    // Copied because the frame's table belongs to this thread and may change while the scan runs.
    // The lambda then holds its own copy.
    if (frame) directions.assign(frame->DirectionTable().begin(), frame->DirectionTable().end());
    const BYTE protocol = Protocol();
    auto measure = [decoder, protocol, directions](const _STRACE& rec) {
        RowLines row;
        // The settings carry a pointer to this variable, so it is local to each record and lives
        // until the decoder returns.
        DWORD segment = 0;
        const tDecodeSettings settings{
            protocol, DirectionFlagsFor(directions.data(), directions.size(), rec.dwDevId, false), &segment};
        decoder->m_pfnFillTraceTable(&row, &rec, nullptr, CountCellLines, &settings);
        return row.lines;
    };
    // Each finished chunk is announced with WM_ROW_LINES and taken in OnRowLines, which ignores
    // chunks unless m_bFitting is set. If the scan does not start, the rows are fitted here
    // instead.
    m_bFitting = m_fitScan.Start(m_hWnd, WM_ROW_LINES, doc->TraceFile(), 0, records, measure) != FALSE;
    if (!m_bFitting) FitRowsToText();
}

LRESULT CTraceMDIView::OnRowLines(WPARAM, LPARAM) {
    std::unique_ptr<CTableScanChunk> chunk = m_fitScan.Next();
    // A chunk of an earlier scan, or one that comes after the fitting ended, is dropped: its row
    // numbers and heights may no longer suit the table.
    if (!chunk || !m_bFitting || chunk->generation != m_fitScan.Generation()) return 0;
    const int h = TextLineHeight();
    const int m = m_pGrid ? m_pGrid->GetDefCellMargin() : 0;
    const int fixed = GetFixedRowCount();
    // The table may have fewer rows than the scan measured. With 1000 rows, 1 of them fixed, a
    // chunk of 256 values from record 900 sets only 1000 - 1 - 900 = 99 heights. A result of 0 or
    // less sets none.
    const int count =
        (int)std::min<long>((long)chunk->values.size(), long(GetRowCount()) - fixed - long(chunk->first));
    if (count > 0) {
        std::vector<int> heights((size_t)count);
        for (int i = 0; i < count; ++i) {
            const int lines = chunk->values[size_t(i)];
            // The line height h already holds the margin above and below, which a row needs once
            // and not per line. With h = 20, m = 2 and 3 lines that is 16 * 3 + 4 = 52. A negative
            // count is passed on as -1.
            heights[size_t(i)] = lines < 0 ? -1 : (h - 2 * m) * lines + 2 * m;
        }
        // Redrawing is held back so that a chunk shows as one change, not row by row.
        SetRedraw(FALSE);
        SetRowHeights(fixed + (int)chunk->first, heights.data(), count);
        SetRedraw(TRUE);
    }
    // Tested outside the count check, so the fitting also ends when the last chunk has no rows
    // left to set.
    if (chunk->last) {
        m_bFitting = false;
        Refresh();
    }
    return 0;
}

void CTraceMDIView::OnEditFind() {
    if (CMainFrame* main = CMainFrame::Instance()) main->PostMessage(WM_SEARCH_TARGET, (WPARAM)this, 1);
}

void CTraceMDIView::OnEditRepeat() {
    // The next match of the search that runs on this view; else the search starts.
    CMainFrame* main = CMainFrame::Instance();
    // With no main window nothing happens; OnEditFind runs only when SearchNext reports failure.
    if (main && !main->SearchNext(this)) OnEditFind();
}

void CTraceMDIView::OnTerminalLog() {
    TerminalLogShow();
}

// ---- window settings ------------------------------------------------------------------------

void CTraceMDIView::SetDefaultSettings() {
    // These values repeat the defaults in ExchangeSettings; change both together, or a new window
    // and one with no stored values will differ.
    m_settings[kStopAutoscrollBy] = 400;
    m_settings[kStopSelectLastBy] = 100;
    m_settings[kDefaultWidth] = 50;
    m_settings[kMinDefaultWidth] = 5;
    m_settings[kMaxWidth] = 750;
    const int screen = ::GetSystemMetrics(SM_CYSCREEN);
    const int row = GetDefaultRowHeight();
    // Two screens full of rows: 1080 pixels and rows of 20 give 2 * 1080 / 20 = 108. While either
    // measure is unknown the size is 80, which also avoids a division by zero.
    m_settings[kCacheRowSize] =
        screen > 0 && row > 0 ? std::clamp<DWORD>(DWORD(2 * screen / row), 1, 1024) : 80;
    m_settings[kPaintDelay] = 100;
    m_settings[kPrintDirectRows] = 8;
    m_settings[kAutoScroll] = 0;
    m_settings[kAutoSelectLast] = 1;
}

// One table serves reading and writing, so both use the same names and limits. Each row gives the
// setting, its value name, the default and the smallest and largest value. The names must keep
// their odd spelling, since values already stored are found under it.
void CTraceMDIView::ExchangeSettings(CRegStorage& reg, BOOL bWrite) {
    const int screen = ::GetSystemMetrics(SM_CYSCREEN);
    const int row = GetDefaultRowHeight();
    const DWORD cacheDefault = screen > 0 && row > 0 ? DWORD(2 * screen / row) : 80;
    // The stored order; the view keeps them in its own.
    const REG_DWORD_ROW rows[] = {
        {&m_settings[kStopAutoscrollBy], u"TMDV_StopAutoscrollBy(Trace)", 400, 1, 8192},
        {&m_settings[kStopSelectLastBy], u"TMDV_StopSlectLastBy(Trace)", 100, 1, 2048},
        {&m_settings[kDefaultWidth], u"TMDV_DefaultWidth(Pixel)", 50, 5, 200},
        {&m_settings[kMinDefaultWidth], u"TMDV_MinDefaultWidth(Pixel)", 5, 1, 50},
        {&m_settings[kMaxWidth], u"TMDV_MaxWidth(Pixel)", 750, 500, 1000},
        {&m_settings[kCacheRowSize], u"TMDV_CasheRowSize(Trace)", std::clamp<DWORD>(cacheDefault, 1, 1024), 1,
         1024},
        {&m_settings[kPaintDelay], u"TMDV_OnPaintDelay(ms)", 100, 0, 10000},
        {&m_settings[kAutoScroll], u"TMDV_AutoScroll(BOOL)", 0, 0, 1},
        {&m_settings[kAutoSelectLast], u"TMDV_AutoSelectLast(BOOL)", 1, 0, 1},
        {&m_settings[kPrintDirectRows], u"TMDV_DP_RowCntSelected(Trace)", 8, 0, 100},
    };
    reg.ReadDwordTable(rows, (int)std::size(rows), bWrite);
}

BOOL CTraceMDIView::ReadColumnArray(CRegStorage& reg) {
    // One byte more than the value may have, so that a longer value is seen
    // as longer.
    std::array<BYTE, kColArrayBytes + 1> raw{};
    // Just the exact size is accepted. Otherwise m_colArray keeps what it held, and LoadLayout
    // goes on with default widths.
    if (reg.ReadBinary(u"ColArray", raw.data(), (UINT)raw.size()) != kColArrayBytes) return FALSE;
    std::memcpy(m_colArray.data(), raw.data(), kColArrayBytes);
    return TRUE;
}

BOOL CTraceMDIView::LoadLayout(CRegStorage& reg, int nSet) {
    if (!reg.OpenNumberedSubKey(u"Window", nSet)) return FALSE;
    const BOOL valid = ReadColumnArray(reg);
    // Read before the widths are applied, because those take their default and limits from the
    // settings. A missing width array does not stop the settings from loading.
    ExchangeSettings(reg, FALSE);
    ApplyColumnWidths(valid);
    return TRUE;
}

void CTraceMDIView::ApplyColumnWidths(BOOL bValid) {
    const int cols = GetColumnCount();
    // Protocols beyond the last slot share that slot, which keeps the index within its column's
    // group.
    const int protocol = std::min<int>(Protocol(), kProtocolSlots - 1);
    long sum = 0;
    for (int i = 0; i < cols; ++i) {
        DWORD width = m_settings[kDefaultWidth];
        // The array holds one group of protocol slots per column. Were kProtocolSlots 8, protocol
        // 2 and column 3 would use slot 2 + 8 * 3 = 26. Columns past the end of the array take the
        // default width.
        const int slot = protocol + kProtocolSlots * i;
        // A width of 0 was never kept for this protocol's column (the
        // array was saved while the table showed another protocol): the
        // column takes the default, not the least width.
        if (bValid && slot < kColumnSlots && m_colArray[size_t(slot)] != 0)
            width = std::clamp(m_colArray[size_t(slot)], m_settings[kMinDefaultWidth],
                               std::max(m_settings[kMinDefaultWidth], m_settings[kMaxWidth]));
        if (!SetColumnWidth(i, (int)width)) break;
        sum += (long)width;
    }
    CRect client;
    if (m_hWnd) GetClientRect(&client);
    // The last column takes the space left over: columns of 600 in a client width of 800 make it
    // 200 wider. This may take it past kMaxWidth.
    if (cols > 0 && sum < client.Width())
        SetColumnWidth(cols - 1, GetColumnWidth(cols - 1) + int(client.Width() - sum));
    Refresh();
}

BOOL CTraceMDIView::SaveLayout(CRegStorage& reg, int nSet) {
    if (!reg.OpenNumberedSubKey(u"Window", nSet)) return FALSE;
    // The stored array is read first, so that widths saved for other protocols, perhaps by another
    // window, survive. Only then are this table's own widths put over it; the other way round they
    // would be lost.
    ReadColumnArray(reg);
    KeepColumnWidths();
    reg.WriteBinary(u"ColArray", m_colArray.data(), kColArrayBytes);
    ExchangeSettings(reg, TRUE);
    return TRUE;
}

void CTraceMDIView::KeepColumnWidths() {
    // The widths belong to the protocol the columns were built for. The current protocol may have
    // changed since and serves only when no such protocol is noted.
    const int built = m_nColumnsProtocol >= 0 ? m_nColumnsProtocol : Protocol();
    const int protocol = std::min<int>(built, kProtocolSlots - 1);
    for (int i = 0, cols = GetColumnCount(); i < cols; ++i) {
        const int slot = protocol + kProtocolSlots * i;
        if (slot >= kColumnSlots) break;
        // A width of 0 is read back by ApplyColumnWidths as never kept, so such a column returns
        // with the default width.
        m_colArray[size_t(slot)] = (DWORD)std::max(GetColumnWidth(i), 0);
    }
}

// The message carries a bare pointer to the storage, so it has to be sent, not posted, unless the
// object outlives the handling.
LRESULT CTraceMDIView::OnSaveLayoutMessage(WPARAM wParam, LPARAM lParam) {
    auto* reg = reinterpret_cast<CRegStorage*>(wParam);
    return reg ? SaveLayout(*reg, (int)lParam) : FALSE;
}

LRESULT CTraceMDIView::OnLoadLayoutMessage(WPARAM wParam, LPARAM lParam) {
    auto* reg = reinterpret_cast<CRegStorage*>(wParam);
    return reg ? LoadLayout(*reg, (int)lParam) : FALSE;
}

// ---- filter host ----------------------------------------------------------------------------

const TraceDirEntry* CTraceMDIView::FilterDirections(size_t* pCount) {
    // The pointer leads into the frame's own table and holds only as long as that table is
    // unchanged. Without a frame the result is null with a count of 0; pCount may be null.
    CChildFrame* frame = TraceWindow();
    if (pCount) *pCount = frame ? frame->DirectionTable().size() : 0;
    return frame ? frame->DirectionTable().data() : nullptr;
}

std::vector<_STraceDevice> CTraceMDIView::FilterDevices() {
    CTraceMDIDoc* doc = GetDocument();
    return doc ? doc->DeviceDescriptions() : std::vector<_STraceDevice>{};
}

// FALSE means there is no decode pane, and the outputs are then untouched. TRUE can still come
// with a null decoder, so callers test that separately. Either output pointer may be null.
BOOL CTraceMDIView::FilterDecodePane(DWORD* pStoredMask, CDecodeDLL** ppDecoder) {
    CTraceRichEditView* pane = DecodePane();
    CZodovMDIApp* app = ZodovApp();
    if (!pane) return FALSE;
    if (pStoredMask) *pStoredMask = pane->GetDecodeMask();
    if (ppDecoder) *ppDecoder = app ? app->GetDecoder() : nullptr;
    return TRUE;
}
