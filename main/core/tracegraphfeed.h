// What a trace table hands the graph tool bar. The program that links the
// graphs installs the feed; without one the table feeds nothing.
#pragma once

#include <windows.h>

class CTraceMDIDoc;
class CTraceMDIView;
class CTraceRichEditView;

class CTraceGraphFeed {
public:
    virtual ~CTraceGraphFeed() = default;
    // Record n (from 0) of the document is a graph record.
    virtual BOOL OnTraceRecord(int nRecord, CTraceMDIDoc* pDoc) = 0;
    // The table of the document was emptied: the graphs start again.
    virtual void Restart(CTraceMDIDoc* pDoc, CTraceMDIView* pView, CTraceRichEditView* pPane) = 0;
};

void SetTraceGraphFeed(CTraceGraphFeed* pFeed);
CTraceGraphFeed* TraceGraphFeed();
// The record types the graph tool bar takes.
BOOL IsGraphRecordType(BYTE type);
