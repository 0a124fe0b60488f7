// CTraceMDIView: reading new records back, building the table, the rows'
// cells and colours.
#include "tracemdiview.h"

#include "childfrm.h"
#include "framemessages.h"
#include "mainfrm.h"
#include "tracegraphfeed.h"
#include "traceviewids.h"
#include "tracemdidoc.h"
#include "tracericheditview.h"
#include "tracereader.h"
#include "zodovmdi.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

CTraceGraphFeed* g_pGraphFeed = nullptr;

// The palette of the table and the decode pane, and the colour of each row
// kind in it.
constexpr COLORREF kPalette[] = {RGB(0, 0, 0),     RGB(255, 0, 0),    RGB(0, 150, 0), RGB(0, 0, 255),
                                 RGB(128, 0, 0),   RGB(0, 75, 0),     RGB(0, 0, 128), RGB(128, 0, 128),
                                 RGB(0, 128, 128), RGB(128, 128, 128)};
constexpr BYTE kRowColour[] = {1, 0, 9, 0, 1, 3, 9, 5, 0, 1, 6, 7, 8, 2, 3, 1, 0, 7, 7, 9, 0};

constexpr UINT kCellFormat = DT_LEFT | DT_VCENTER | DT_NOPREFIX;
constexpr UINT kNumberFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
constexpr UINT kHeadingFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;

} // namespace

std::vector<int> CTraceMDIView::SelectedVisibleRows() const {
    std::vector<int> rows;
    const CCellRange range = GetSelectedCellRange();
    if (!range.IsValid()) return rows;
    for (int r = std::max(range.GetMinRow(), GetFixedRowCount()); r <= range.GetMaxRow(); ++r)
        if (IsRowVisible(r)) rows.push_back(r);
    return rows;
}

void SetTraceGraphFeed(CTraceGraphFeed* pFeed) {
    g_pGraphFeed = pFeed;
}

CTraceGraphFeed* TraceGraphFeed() {
    return g_pGraphFeed;
}

BOOL IsGraphRecordType(BYTE type) {
    return type == STRACE_BERT || type == STRACE_L1_STATUS || type == STRACE_TEST_TRACE ||
           type == STRACE_LINE_TRACE || type == 0xE8;
}

COLORREF CTraceMDIView::PaletteColour(int nIndex) {
    return nIndex >= 0 && nIndex < (int)std::size(kPalette) ? kPalette[nIndex] : kPalette[0];
}

COLORREF CTraceMDIView::RowKindColour(DWORD dwKind) {
    return dwKind < std::size(kRowColour) ? kPalette[kRowColour[dwKind]] : kPalette[0];
}

// ---- new records ----------------------------------------------------------------------------

void CTraceMDIView::OnNewRecord(const _STRACE* rec) {
    if (rec && rec->bType == STRACE_INFO_TEXT) {
        const size_t length = std::min<size_t>(rec->wLen, STRACE_MAX_DATA);
        TerminalLogAppend(reinterpret_cast<const char*>(rec->abData),
                          strnlen(reinterpret_cast<const char*>(rec->abData), length));
    }
    // The first record after a repaint arms the timer; the rest of the
    // burst finds the word raised.
    DWORD idle = 0;
    if (!m_dwPending.compare_exchange_strong(idle, 1)) return;
    if (OnUiThread())
        ArmRepaintTimer();
    else if (m_hWnd)
        ::PostMessageW(m_hWnd, WM_ARM_REPAINT, 0, 0);
}

void CTraceMDIView::ArmRepaintTimer() {
    if (m_hWnd) SetTimer(kRepaintTimer, m_settings[kPaintDelay], nullptr);
}

void CTraceMDIView::StopRepaintTimer() {
    // The workers stop (and join) and start no more until the reset: the
    // file goes. Off the user-interface thread nothing else is touched; the
    // table's own state follows with the reset the document posts.
    m_pass.Halt();
    m_fitScan.Halt();
    m_graphScan.Halt();
    if (OnUiThread()) CancelBackgroundWork();
    m_bStopped = true;
    m_dwPending = 0;
    if (OnUiThread()) KillTimer(kRepaintTimer);
}

BOOL CTraceMDIView::Repaint(BOOL bGraphs) {
    const DWORD pending = m_dwPending.exchange(0);
    if (pending == 0 || m_bStopped) return FALSE;
    CTraceMDIDoc* doc = GetDocument();
    if (!doc || !m_pGrid) return FALSE;
    ++m_nRepaints;
    const int fixed = GetFixedRowCount();
    const DWORD first = DWORD(std::max(GetRowCount() - fixed, 0));
    const DWORD total = doc->GetRecordCount();

    if (m_settings[kAutoSelectLast] && m_settings[kStopSelectLastBy] < pending) {
        m_settings[kAutoSelectLast] = 0;
        if (m_settings[kAutoScroll] && m_settings[kStopAutoscrollBy] < pending) ToggleAutoScroll();
    }

    SetRedraw(FALSE);
    if (total > DWORD(INT_MAX - fixed) || !SetRowCount(fixed + (int)total)) {
        // The table stays usable with the rows it had.
        SetRedraw(TRUE);
        return FALSE;
    }
    if (m_filter.IsActive() && total > first) {
        // A large batch (the whole table of a load) is judged on the worker;
        // new rows behind a running pass, and small bursts, here.
        if (m_pass.Running() || total - first <= kInlineFilterLimit || !StartPass())
            FilterRowsInline(first, total);
    }
    if (bGraphs && total > first) FeedGraphBar(first, total);
    SetRedraw(TRUE);
    Refresh();

    if (m_settings[kAutoScroll]) GoToEnd(m_settings[kAutoSelectLast]);
    if (m_settings[kAutoSelectLast]) return FALSE;
    TellSelection(m_nLastSelected, GetFixedColumnCount());
    return TRUE;
}

namespace {
// Whether the graph bar takes records now; its feed.
CTraceGraphFeed* VisibleGraphFeed() {
    CTraceGraphFeed* feed = TraceGraphFeed();
    CMainFrame* main = CMainFrame::Instance();
    if (!feed || !main || !main->GraphBar().m_hWnd || !main->GraphBar().IsWindowVisible()) return nullptr;
    return feed;
}
} // namespace

void CTraceMDIView::FeedGraphBar(DWORD first, DWORD total) {
    CTraceMDIDoc* doc = GetDocument();
    CTraceGraphFeed* feed = VisibleGraphFeed();
    if (!feed || !doc || total <= first) return;
    if (total - first > kInlineFilterLimit && !m_bFeeding) {
        // A whole table's types are read on the worker; the graph records
        // come back in chunks.
        auto measure = [](const _STRACE& rec) { return IsGraphRecordType(rec.bType) ? 1 : 0; };
        m_bFeeding =
            m_graphScan.Start(m_hWnd, WM_GRAPH_RECORDS, doc->TraceFile(), first, total, measure) != FALSE;
        if (m_bFeeding) return;
    }
    // A burst: its types in one bulk read from its first record.
    CTraceRecordCursor cursor(doc->TraceFile(), first);
    for (DWORD i = first; i < total; ++i) {
        const _STRACE* rec = cursor.Read(i);
        if (rec && IsGraphRecordType(rec->bType)) feed->OnTraceRecord((int)i, doc);
    }
}

void CTraceMDIView::SetCurrentRow(int nRow) {
    if (!m_pGrid || nRow < GetFixedRowCount() || nRow >= GetRowCount()) return;
    const CCellID focus = GetFocusCell();
    const int column = focus.col >= GetFixedColumnCount() ? focus.col : GetFixedColumnCount();
    m_pGrid->SetFocusCell(nRow, column);
    m_pGrid->EnsureVisible(nRow, column);
}

LRESULT CTraceMDIView::OnGraphRecords(WPARAM, LPARAM) {
    std::unique_ptr<CTableScanChunk> chunk = m_graphScan.Next();
    if (!chunk || !m_bFeeding || chunk->generation != m_graphScan.Generation()) return 0;
    CTraceMDIDoc* doc = GetDocument();
    if (CTraceGraphFeed* feed = VisibleGraphFeed(); feed && doc)
        for (size_t i = 0; i < chunk->values.size(); ++i)
            if (chunk->values[i] == 1) feed->OnTraceRecord(int(chunk->first + i), doc);
    if (chunk->last) m_bFeeding = false;
    return 0;
}

// ---- building -------------------------------------------------------------------------------

void CTraceMDIView::BuildTable(BOOL bLoad, BOOL bGraphs, BOOL bKeepLayout) {
    if (!m_pGrid) return;
    CancelBackgroundWork();
    if (bKeepLayout) KeepColumnWidths();
    SetRedraw(FALSE);
    m_pGrid->SetRowCount(0);
    m_pGrid->SetColumnCount(0);
    m_cache.Reset();
    CZodovMDIApp* app = ZodovApp();
    CDecodeDLL* decoder = app ? app->GetDecoder() : nullptr;
    if (decoder && decoder->m_pfnGetTabInfo) {
        const BYTE protocol = Protocol();
        const int columns =
            std::clamp(decoder->m_pfnGetTabInfo(&protocol, TABINFO_COLUMN_COUNT, nullptr, 0), 0, 255);
        SetColumnCount(columns);
        m_nColumnsProtocol = protocol;
        m_cache.Setup((int)m_settings[kCacheRowSize], columns, this, FillRow);
        SetRowCount(1);
        SetFixedColumnCount(1);
        SetFixedRowCount(1);
        char heading[256];
        for (int i = 0; i < columns; ++i) {
            heading[0] = 0;
            if (decoder->m_pfnGetTabInfo(&protocol, i, heading, (int)sizeof(heading)) == 0) heading[0] = 0;
            heading[sizeof(heading) - 1] = 0;
            m_cache.SetFixedText(0, i, heading, kHeadingFormat, kPalette[0]);
        }
    }
    SetRedraw(TRUE);
    CTraceMDIDoc* doc = GetDocument();
    if (bKeepLayout)
        ApplyColumnWidths(TRUE);
    else if (CChildFrame* frame = TraceWindow(); frame && doc)
        frame->SendMessage(WM_LOAD_CHILD_LAYOUT, (WPARAM)doc->WindowSet());
    if (!bLoad) return;
    m_dwPending = kWholeTable;
    if (!doc || !doc->IsRecording()) m_settings[kAutoScroll] = m_settings[kAutoSelectLast] = 0;
    Repaint(bGraphs);
    // The decode pane shows the row the table shows selected.
    if (SelectRow(1, GetFixedColumnCount())) TellSelection(1, GetFixedColumnCount());
}

void CTraceMDIView::TakeProtocol() {
    const int row = m_nLastSelected;
    const int col = GetFixedColumnCount();
    InitFilterSettings();
    BuildTable(TRUE, FALSE, TRUE);
    // The row selected before stays selected; the trace window decodes the
    // record its pane showed again once every table has the protocol.
    if (row > 1 && SelectRow(row, col)) m_nLastSelected = row;
    if (m_filter.IsActive()) Refilter();
}

void CTraceMDIView::ResetContents() {
    CancelBackgroundWork();
    m_pass.Resume();
    m_fitScan.Resume();
    m_graphScan.Resume();
    m_bStopped = false;
    TerminalLogClear();
    if (m_hWnd) SendMessage(WM_REBUILD_TABLE);
    if (CTraceGraphFeed* feed = TraceGraphFeed()) feed->Restart(GetDocument(), this, DecodePane());
    // Records that came between the stop and this reset are in the new
    // file already: their announcement was taken while reading was stopped.
    CTraceMDIDoc* doc = GetDocument();
    m_dwPending = 0;
    if (doc && doc->GetRecordCount() > 0) OnNewRecord(nullptr);
}

// ---- rows -----------------------------------------------------------------------------------

BOOL CTraceMDIView::FillRow(void* pContext, int nRow, CDecodedRow& row) {
    auto* view = static_cast<CTraceMDIView*>(pContext);
    return view && view->FillRowCells(nRow, row);
}

void CTraceMDIView::CellTextCallback(void* ctx, DWORD column, DWORD, DWORD kind, const char* text) {
    if (auto* row = static_cast<CDecodedRow*>(ctx))
        row->SetCellA((int)column, text, kCellFormat, RowKindColour(kind));
}

BOOL CTraceMDIView::FillRowCells(int nRow, CDecodedRow& row) {
    row.Clear(nRow);
    CTraceMDIDoc* doc = GetDocument();
    const int index = nRow - GetFixedRowCount();
    if (!doc || index < 0) return FALSE;
    alignas(_STRACE) BYTE buffer[STRACE_BUFFER_SIZE];
    if (!doc->ReadRecord((DWORD)index, buffer, sizeof(buffer))) return FALSE;
    const auto* rec = reinterpret_cast<const _STRACE*>(buffer);
    CZodovMDIApp* app = ZodovApp();
    CDecodeDLL* decoder = app ? app->GetDecoder() : nullptr;
    if (!decoder || !decoder->m_pfnFillTraceTable) return FALSE;
    CChildFrame* frame = TraceWindow();
    DWORD segment = 0;
    const tDecodeSettings settings{Protocol(), frame ? frame->DirectionFlags(rec->dwDevId) : 0, &segment};
    decoder->m_pfnFillTraceTable(&row, rec, nullptr, CellTextCallback, &settings);
    CString number;
    number.Format(u"%d", nRow);
    row.SetCell(0, number, kNumberFormat, kPalette[0]);
    char name[STRACE_DEVICE_NAME_SIZE] = {};
    if (!doc->GetDeviceName(rec->dwDevId, name, (int)sizeof(name))) name[0] = 0;
    row.SetCellA(1, name, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, kPalette[0]);
    return TRUE;
}
