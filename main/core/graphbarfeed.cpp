// The main frame's graph tool bar fed by the trace tables.
#include "graphbarfeed.h"

#include "graphtbdlg.h"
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
