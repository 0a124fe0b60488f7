// The trace table view's printing and decode window commands.
#include "childfrm.h"
#include "decodedlg.h"
#include "traceprintroute.h"
#include "tracemdidoc.h"
#include "tracemdiview.h"
#include "zodovmdi.h"

// Builds the list of grid rows and hands it to PrintTraceWindow; the last argument is TRUE just
// for the path without a selection.
void CTraceMDIView::OnFilePrint() {
    CChildFrame* frame = TraceWindow();
    if (!frame) return;
    // The visible rows of a selection; without one, every row.
    std::vector<DWORD> rows;
    const CCellRange range = GetSelectedCellRange();
    if (range.IsValid()) {
        // A selection may begin in the heading rows, so the start is raised to the first row below
        // them: with one fixed row, a selection of rows 0 to 5 gives rows 1 to 5.
        for (int r = std::max(range.GetMinRow(), GetFixedRowCount()); r <= range.GetMaxRow(); ++r)
            if (IsRowVisible(r)) rows.push_back(DWORD(r));
        PrintTraceWindow(*frame, rows, FALSE);
        return;
    }
    // Row 0 holds the headings. Visibility isn't tested here, so rows hidden by the filter are
    // listed too, unlike in the selection above.
    for (int r = 1; r < GetRowCount(); ++r)
        rows.push_back(DWORD(r));
    PrintTraceWindow(*frame, rows, TRUE);
}

void CTraceMDIView::OnFilePrintDirect() {
    CChildFrame* frame = TraceWindow();
    // The row count caps the setting, so no row past the table's end is listed: a setting of 100
    // with 31 grid rows gives rows 1 to 30.
    const int n = std::min<int>(int(GetSetting(kPrintDirectRows)), GetRowCount());
    if (!frame || n <= 0) return;
    std::vector<DWORD> rows;
    for (int r = 1; r < n; ++r)
        rows.push_back(DWORD(r));
    PrintTraceWindow(*frame, rows, FALSE);
}

void CTraceMDIView::OnDecodeWindow() {
    CTraceMDIDoc* doc = GetDocument();
    CChildFrame* frame = TraceWindow();
    CZodovMDIApp* app = ZodovApp();
    CDecodeDLL* decoder = app ? app->GetDecoder() : nullptr;
    // A negative m_nLastSelected means no selected row, the same test OnUpdateDecodeWindow enables
    // the command by.
    if (!doc || !frame || !decoder || m_nLastSelected < 0) return;
    CDocRecordSource records(*doc);
    CDecodeDlg dlg(*decoder, records, this);
    // The window's own protocol and direction table, as the decode pane uses them.
    dlg.Run(m_nLastSelected, GetFixedRowCount(), GetRowCount(), frame->m_byProtocol,
            frame->DirectionTable().data(), frame->DirectionTable().size());
}

void CTraceMDIView::OnUpdateDecodeWindow(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_nLastSelected >= 0);
}
