// The main frame's graph tool bar as the trace tables' graph feed: records
// go to the bar's intake, a table reset restarts the bar for that trace.
#pragma once

#include "tracegraphfeed.h"

class CGraphTbDlg;

class CGraphBarFeed : public CTraceGraphFeed {
public:
    explicit CGraphBarFeed(CGraphTbDlg& bar) : m_bar(bar) {}
    BOOL OnTraceRecord(int nRecord, CTraceMDIDoc* pDoc) override;
    void Restart(CTraceMDIDoc* pDoc, CTraceMDIView* pView, CTraceRichEditView* pPane) override;

private:
    CGraphTbDlg& m_bar;
};

// A trace window's table view or decode pane (either may be null) is going:
// the frame's graph bar forgets it and keeps another live window of the
// same trace in its place, when there is one.
void ForgetGraphViews(CTraceMDIDoc* pDoc, CTraceMDIView* pTable, CTraceRichEditView* pPane);
