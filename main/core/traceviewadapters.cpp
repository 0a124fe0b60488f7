/*
 * Connects the trace table view to the search dialog and the table printer, which see it only
 * through their own interfaces. Both adapters hold a reference to the view and forward to it, its
 * filter, its document or its decode pane, keeping no rows themselves. Row texts for both come
 * from one shared function that fills a scratch row, while decoded texts are read from the
 * document and run through the pane. Rows are grid rows with the headings in row 0, whereas
 * records count from 0, so callers must convert between the two.
 */
#include "traceviewadapters.h"

#include "childfrm.h"
#include "hmdigridctrl.h"
#include "mainfrm.h"
#include "tracemdidoc.h"
#include "tracemdiview.h"
#include "tracericheditview.h"

// On success cells has one entry per column, with an empty string where the scratch row has no
// item, so callers can index it by column. On failure cells is left as it was.
BOOL TraceViewRowTexts(CTraceMDIView& view, int row, std::vector<CString>& cells) {
    CDecodedRow scratch(view.GetColumnCount());
    if (!view.FillRowCells(row, scratch)) return FALSE;
    cells.resize(size_t(scratch.ColumnCount()));
    for (int c = 0; c < scratch.ColumnCount(); ++c) {
        const GV_ITEM* item = scratch.Item(c);
        cells[size_t(c)] = item ? item->strText : CString();
    }
    return TRUE;
}

// Selects in the grid first, then sends the view the notification for a changed selection, so that
// its handler runs as well. If the selection fails, nothing is sent.
BOOL SelectTraceViewRow(CTraceMDIView& view, int row, int column) {
    CHmdiGridCtrl* grid = view.GetGrid();
    if (!grid || !grid->GetSafeHwnd() || !view.SelectRow(row, column)) return FALSE;
    NM_GRIDVIEW nm{};
    nm.hdr.hwndFrom = grid->GetSafeHwnd();
    nm.hdr.idFrom = UINT_PTR(grid->GetDlgCtrlID());
    nm.hdr.code = GVN_SELCHANGED;
    nm.iRow = row;
    nm.iColumn = column;
    // Sent, not posted: nm lives on this stack frame and must stay valid until the handler has
    // returned.
    view.SendMessage(WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
    return TRUE;
}

// ---- search target ----

CTraceViewSearchTarget::CTraceViewSearchTarget(CTraceMDIView& view)
    : m_view(view), m_hWnd(view.GetSafeHwnd()) {}

// Uses the handle saved by the constructor, since asking m_view for it would read an object that
// may be gone. The permanent map lookup also rejects a handle value that Windows has since given
// to another window.
HWND CTraceViewSearchTarget::Window() {
    // The view object lives as long as its window (and is not read here).
    return ::IsWindow(m_hWnd) && CWnd::FromHandlePermanent(m_hWnd) == &m_view ? m_hWnd : nullptr;
}

int CTraceViewSearchTarget::RowCount() {
    return m_view.GetRowCount();
}

int CTraceViewSearchTarget::FixedRowCount() {
    return m_view.GetFixedRowCount();
}

int CTraceViewSearchTarget::ColumnCount() {
    return m_view.GetColumnCount();
}

CString CTraceViewSearchTarget::Heading(int column) {
    return m_view.GetItemText(0, column);
}

void CTraceViewSearchTarget::FocusCell(int& row, int& column) {
    const CCellID focus = m_view.GetFocusCell();
    row = focus.row;
    column = focus.col;
}

BOOL CTraceViewSearchTarget::HasTraceWindow() {
    return m_view.TraceWindow() != nullptr;
}

BOOL CTraceViewSearchTarget::IsTraceWindowActive() {
    CMainFrame* main = CMainFrame::Instance();
    return main && main->ActiveChildFrame() != nullptr;
}

BOOL CTraceViewSearchTarget::RowTexts(int row, std::vector<CString>& cells) {
    return TraceViewRowTexts(m_view, row, cells);
}

namespace {

// Assigning to the CString copies the text, so the result doesn't depend on the decoder's buffer
// after the callback.
BOOL TakeText(LPCWSTR text, void* context) {
    *static_cast<CString*>(context) = text;
    return TRUE;
}

} // namespace

// Decodes with the pane's effective mask, so a search finds text of the categories the user has
// chosen to see. The pane's shown record isn't changed by this method itself. FALSE without a
// document or pane, or when the record can't be read or decoded.
BOOL CTraceViewSearchTarget::DecodedText(DWORD record, CString& text) {
    CTraceMDIDoc* doc = m_view.GetDocument();
    CTraceRichEditView* pane = m_view.DecodePane();
    if (!doc || !pane) return FALSE;
    // Aligned because the bytes are read through a _STRACE pointer below.
    alignas(4) BYTE raw[STRACE_BUFFER_SIZE];
    if (!doc->ReadRecord(record, raw, sizeof raw)) return FALSE;
    return pane->DecodeForSearch(reinterpret_cast<const _STRACE*>(raw), &TakeText, &text,
                                 pane->EffectiveMask());
}

void CTraceViewSearchTarget::ShowFound(int row) {
    SelectTraceViewRow(m_view, row, 1);
    // Grid row 8 is record 7. The pane is called directly, whether or not the selection succeeded;
    // a heading row shows nothing.
    if (CTraceRichEditView* pane = m_view.DecodePane(); pane && row >= 1) pane->ShowRecord(DWORD(row - 1));
}

BOOL CTraceViewSearchTarget::SelectRow(int row, int column) {
    return m_view.SelectRow(row, column);
}

DWORD CTraceViewSearchTarget::FilterActiveWord() {
    return m_view.Filter().Settings().filterActive;
}

void CTraceViewSearchTarget::SetFilterActiveWord(DWORD word) {
    // The cast takes the field's own type, so the word is converted to whatever width the settings
    // store.
    m_view.Filter().Settings().filterActive = decltype(m_view.Filter().Settings().filterActive)(word);
}

BOOL CTraceViewSearchTarget::EditFilter() {
    return m_view.Filter().EditFilter(&m_view) == IDOK;
}

BOOL CTraceViewSearchTarget::LoadFilter(LPCWSTR path) {
    return m_view.Filter().LoadFilter(path);
}

// The filter prepares only when its text criterion is active; otherwise this returns FALSE without
// calling it. ReleaseTextSearch is the counterpart.
BOOL CTraceViewSearchTarget::PrepareTextSearch() {
    return m_view.Filter().IsTextActive() && m_view.Filter().PrepareTextSearch();
}

void CTraceViewSearchTarget::ReleaseTextSearch() {
    m_view.Filter().ReleaseTextSearch();
}

BOOL CTraceViewSearchTarget::FindFilteredRow(int* pRow, int lower, int upper, BOOL forward) {
    return m_view.FindFilteredRow(pRow, lower, upper, forward);
}

// ---- row source ----

int CTraceViewRowSource::ColumnCount() {
    return m_view.GetColumnCount();
}

int CTraceViewRowSource::ColumnWidth(int column) {
    return m_view.GetColumnWidth(column);
}

CString CTraceViewRowSource::Heading(int column) {
    return m_view.GetItemText(0, column);
}

// Counts records, not grid rows as the search target does, while RowTexts below still takes a grid
// row: 10 records are grid rows 1 to 10. Without a document there are none.
DWORD CTraceViewRowSource::RowCount() {
    CTraceMDIDoc* doc = m_view.GetDocument();
    return doc ? doc->GetRecordCount() : 0;
}

BOOL CTraceViewRowSource::RowTexts(int gridRow, std::vector<CString>& cells) {
    return TraceViewRowTexts(m_view, gridRow, cells);
}
