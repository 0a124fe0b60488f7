// The main frame's graph tool bar fed by the trace tables.
#include "graphbarfeed.h"

#include "graphtbdlg.h"
#include "mainfrm.h"
#include "tracemdidoc.h"
#include "tracemdiview.h"
#include "tracericheditview.h"

BOOL CGraphBarFeed::OnTraceRecord(int nRecord, CTraceMDIDoc* pDoc) {
    return m_bar.OnTraceRecord(nRecord, pDoc);
}

void CGraphBarFeed::Restart(CTraceMDIDoc* pDoc, CTraceMDIView* pView, CTraceRichEditView* pPane) {
    // Only the trace the bar follows starts again; others wait for activation.
    m_bar.SetActiveTrace(pDoc, pView, pPane, FALSE);
}

void ForgetGraphViews(CTraceMDIDoc* pDoc, CTraceMDIView* pTable, CTraceRichEditView* pPane) {
    CMainFrame* main = CMainFrame::Instance();
    if (!main || (!pTable && !pPane)) return;
    // The first other table of the trace, preferably one whose pane stays.
    CTraceMDIView* table = nullptr;
    CTraceRichEditView* pane = nullptr;
    for (POSITION pos = pDoc ? pDoc->GetFirstViewPosition() : nullptr; pos;) {
        auto* view = dynamic_cast<CTraceMDIView*>(pDoc->GetNextView(pos));
        if (!view || view == pTable || !view->m_hWnd) continue;
        CTraceRichEditView* its = view->DecodePane();
        if (its == pPane || (its && !its->m_hWnd)) its = nullptr;
        if (!table || (!pane && its)) {
            table = view;
            pane = its;
        }
    }
    main->GraphDialog().ForgetViews(pTable, pPane, table, pane);
}
