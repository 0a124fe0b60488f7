// CTraceMDIView: judging rows through the filter chain. A whole table is
// judged on a worker (CFilterPass) and its verdicts are applied here in
// chunks with drawing off; a small batch of new rows is judged at once.
// Either way the end state is that of judging every row in turn: hidden
// rows have height 0, an unreadable record keeps its row's height, and a
// focus on a row that became hidden moves to the next visible row.
#include "tracemdiview.h"

#include "childfrm.h"
#include "mainfrm.h"
#include "tracemdidoc.h"
#include "tracericheditview.h"

#include <algorithm>
#include <vector>

namespace {
// Turns filter verdicts into row heights and puts the focus on a row that still shows. Refilter
// drops a pass that is under way, then sets all heights in one go, starts a worker, or judges the
// rows itself when no worker starts. A worker's chunks come back through OnVerdicts to
// ApplyVerdicts, and each of these routes ends in FinishFilter. They share m_bPassApplying, which
// lets chunks in, m_bProgress, which tells that the status bar progress is this view's to end, and
// m_passFocus.
constexpr short kProgressSteps = 15;
} // namespace

void CTraceMDIView::InitFilterSettings(BOOL bClear) {
    if (CTraceMDIDoc* doc = GetDocument()) m_filter.InitSettingsFromDocument(*doc, bClear);
}

// CancelPass stops the fit of the rows as well, so only the graph walk is left to stop here.
void CTraceMDIView::CancelBackgroundWork() {
    CancelPass();
    m_graphScan.Cancel();
    m_bFeeding = false;
}

void CTraceMDIView::CancelPass() {
    m_fitScan.Cancel();
    m_bFitting = false;
    m_pass.Cancel();
    // Once the flag is down, OnVerdicts drops chunks whose messages are still queued. FinishFilter
    // is not run, so the heights applied so far stay and the focus does not move.
    if (m_bPassApplying) {
        m_bPassApplying = false;
        if (CMainFrame* main = CMainFrame::Instance(); main && m_bProgress)
            main->StatusBar().EndProgress(this);
        m_bProgress = false;
    }
}

void CTraceMDIView::FilterRowsInline(DWORD first, DWORD total) {
    CTraceMDIDoc* doc = GetDocument();
    // Also keeps the unsigned total - first below from wrapping.
    if (!doc || total <= first) return;
    const int fixed = GetFixedRowCount();
    const int shown = GetDefaultRowHeight();
    const BOOL text = m_filter.IsTextActive() && m_filter.PrepareTextSearch();
    const BYTE protocol = Protocol();
    // -1 leaves a row's height alone, so a record that cannot be read keeps its entry. With one
    // fixed row, first 100 and total 103 fill three entries for grid rows 101 to 103.
    std::vector<int> heights(total - first, -1);
    alignas(_STRACE) BYTE buffer[STRACE_BUFFER_SIZE];
    for (DWORD i = first; i < total; ++i) {
        if (!doc->ReadRecord(i, buffer, sizeof(buffer))) continue;
        heights[i - first] = m_filter.Pass(reinterpret_cast<const _STRACE*>(buffer), protocol) ? shown : 0;
    }
    if (text) m_filter.ReleaseTextSearch();
    SetRowHeights(fixed + (int)first, heights.data(), (int)heights.size());
}

void CTraceMDIView::Refilter() {
    if (!m_pGrid) return;
    CancelPass();
    const int fixed = GetFixedRowCount();
    const int rows = GetRowCount();
    // Taken before any height changes; FinishFilter starts from this cell.
    m_passFocus = GetFocusCell();
    if (!m_filter.IsActive()) {
        // Every row shows: one bulk change of the heights.
        std::vector<int> heights(size_t(std::max(rows - fixed, 0)), GetDefaultRowHeight());
        SetRowHeights(fixed, heights.data(), (int)heights.size());
        FinishFilter();
        return;
    }
    if (StartPass()) return;
    // No worker: every row here.
    {
        CWaitCursor wait;
        FilterRowsInline(0, DWORD(std::max(rows - fixed, 0)));
    }
    FinishFilter();
}

BOOL CTraceMDIView::StartPass() {
    CTraceMDIDoc* doc = GetDocument();
    if (!doc || !m_hWnd) return FALSE;
    const int fixed = GetFixedRowCount();
    const DWORD records = DWORD(std::max(GetRowCount() - fixed, 0));
    const CCellID focus = GetFocusCell();
    // A focus on a heading row, or none, counts as record 0.
    const DWORD focusRecord = focus.row >= fixed ? DWORD(focus.row - fixed) : 0;
    CFilterSnapshot snapshot;
    m_filter.TakeSnapshot(Protocol(), snapshot);
    if (!m_pass.Start(m_hWnd, WM_FILTER_VERDICTS, std::move(snapshot), doc->TraceFile(), records,
                      focusRecord))
        return FALSE;
    // Raised only after a successful start, since a FALSE return sends Refilter to the inline
    // route. Chunks are announced by posted messages, so none is handled before this.
    m_bPassApplying = true;
    m_passFocus = focus;
    // "Filtering..." follows the pass.
    if (CMainFrame* main = CMainFrame::Instance()) {
        m_bProgress = main->StatusBar().StartProgress(this, u"Filtering...") != FALSE;
        main->StatusBar().SetProgressRange(0, kProgressSteps, this);
    }
    // Records per progress step: 3000 records give 200, and 10 records give 0, raised to 1 because
    // ApplyVerdicts divides by it.
    m_dwPassStep = std::max<DWORD>(m_filter.GetEditorRecordCount() / kProgressSteps, 1);
    m_dwPassDone = 0;
    return TRUE;
}

LRESULT CTraceMDIView::OnVerdicts(WPARAM, LPARAM) {
    // One message per chunk: each stays a short piece of work.
    std::unique_ptr<CFilterVerdicts> chunk = m_pass.NextVerdicts();
    // The generation check rejects a chunk left over from an earlier pass.
    if (!chunk || !m_bPassApplying || chunk->generation != m_pass.Generation()) return 0;
    ApplyVerdicts(*chunk);
    if (chunk->last) {
        m_bPassApplying = false;
        FinishFilter();
    }
    return 0;
}

void CTraceMDIView::ApplyVerdicts(const CFilterVerdicts& chunk) {
    const int fixed = GetFixedRowCount();
    const int rows = GetRowCount();
    const long firstRow = long(fixed) + long(chunk.first);
    if (firstRow >= rows) return;
    // The table may hold fewer rows than the chunk covers. With one fixed row, 5000 rows and 2048
    // verdicts from record 4096, the first row is 4097 and 903 verdicts are used.
    const int count = (int)std::min<long>((long)chunk.verdict.size(), rows - firstRow);
    const int shown = GetDefaultRowHeight();
    std::vector<int> heights((size_t)count);
    for (int i = 0; i < count; ++i) {
        const BYTE v = chunk.verdict[size_t(i)];
        // A verdict that is neither shown nor hidden becomes -1 and keeps the row's height.
        heights[size_t(i)] = v == kVerdictShown ? shown : v == kVerdictHidden ? 0 : -1;
    }
    SetRedraw(FALSE);
    SetRowHeights((int)firstRow, heights.data(), count);
    SetRedraw(TRUE);
    m_dwPassDone += DWORD(count);
    if (CMainFrame* main = CMainFrame::Instance(); main && m_bProgress)
        main->StatusBar().SetProgressPos(int(std::min<DWORD>(m_dwPassDone / m_dwPassStep, kProgressSteps)),
                                         this);
}

void CTraceMDIView::FinishFilter() {
    if (CMainFrame* main = CMainFrame::Instance(); main && m_bProgress) main->StatusBar().EndProgress(this);
    m_bProgress = false;
    Refresh();
    MoveFocusOffHiddenRow(m_passFocus);
    CTraceMDIDoc* doc = GetDocument();
    // Raises the pending word without a record, so that a repaint picks up what was recorded
    // during the judgement.
    if (doc && doc->IsRecording()) OnNewRecord(nullptr);
}

void CTraceMDIView::MoveFocusOffHiddenRow(const CCellID& focus) {
    if (!m_pGrid || !m_pGrid->IsValid(focus)) return;
    int row = focus.row;
    if (!IsRowVisible(row)) {
        const int rows = GetRowCount();
        // With one heading row the last record's row number equals the record count; the row count
        // caps it.
        const int upTo = std::min<long>(long(m_filter.GetEditorRecordCount()), rows - 1);
        int found = -1;
        // Later rows win over earlier ones: with the focus on hidden row 5, row 8 is taken before
        // row 4, however near. The backward loop runs only when nothing was found below.
        for (int r = row + 1; r <= upTo && found < 0; ++r)
            if (IsRowVisible(r)) found = r;
        for (int r = row - 1; r >= 1 && found < 0; --r)
            if (IsRowVisible(r)) found = r;
        // No row shows, so the focus stays put and the decode panes are emptied instead.
        if (found < 0) {
            if (CTraceMDIDoc* doc = GetDocument()) doc->ClearDecodeViews();
            if (CTraceRichEditView* pane = DecodePane()) pane->ClearDecode();
            return;
        }
        row = found;
    }
    m_pGrid->SetFocusCell(row, focus.col);
    m_pGrid->EnsureVisible(row, focus.col);
    // The decode pane follows the row the focus stays on or moved to, also
    // when it was emptied while no row showed.
    TellSelection(row, focus.col);
}

// Judges the records themselves rather than looking at row heights. The row in *pRow is tried
// first, so a caller looking for the next match must pass the row beyond the current one. Without
// a match, *pRow and the selection stay as they were.
BOOL CTraceMDIView::FindFilteredRow(int* pRow, int nLower, int nUpper, BOOL bForward) {
    CTraceMDIDoc* doc = GetDocument();
    if (!pRow || !doc || !m_pGrid) return FALSE;
    const int fixed = GetFixedRowCount();
    const int last = GetRowCount() - 1;
    const int lower = nLower == -1 ? fixed : std::max(nLower, fixed);
    const int upper = nUpper == -1 ? last : std::min(nUpper, last);
    const BOOL text = m_filter.IsTextActive() && m_filter.PrepareTextSearch();
    const BYTE protocol = Protocol();
    alignas(_STRACE) BYTE buffer[STRACE_BUFFER_SIZE];
    int found = -1;
    for (int r = std::max(*pRow, 1); bForward ? r <= upper : r >= lower; r += bForward ? 1 : -1) {
        // A forward search starting among the heading rows walks on to the first record.
        if (r < fixed) {
            if (!bForward) break;
            continue;
        }
        // A record that cannot be read counts as no match.
        if (doc->ReadRecord(DWORD(r - fixed), buffer, sizeof(buffer)) &&
            m_filter.Pass(reinterpret_cast<const _STRACE*>(buffer), protocol)) {
            found = r;
            break;
        }
    }
    // Released on both outcomes, but only if the preparation succeeded.
    if (text) m_filter.ReleaseTextSearch();
    if (found < 0) return FALSE;
    SelectRow(found, GetFixedColumnCount());
    *pRow = found;
    return TRUE;
}
