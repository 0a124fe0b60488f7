// What the graphs need of a trace and its windows, as interfaces the graph
// code owns: the trace document reads records back and tells its count,
// live state and title; the trace table takes a current row and a
// selection; the decode pane shows a record. The main program's trace
// document and views implement them.
#pragma once

#include "strace.h"

#include <afxwin.h>

class CTraceFile;

class CGraphTraceSource {
public:
    virtual ~CGraphTraceSource() = default;
    // Record n (from 0) into buf; FALSE when it cannot be read (at or beyond
    // the count).
    virtual BOOL ReadRecord(UINT nRecord, _STRACE* buf, UINT bufSize) = 0;
    virtual UINT GetRecordCount() = 0;
    // Recording from connected testers.
    virtual BOOL IsLive() = 0;
    virtual CString GetTitle() = 0;
    // The trace file behind the records, for reading many of them in one
    // pass; null when records are read only one by one.
    virtual CTraceFile* BulkFile() { return nullptr; }
};

class CGraphTableTarget {
public:
    virtual ~CGraphTableTarget() = default;
    // Row 0 is the heading: record n is row n + 1.
    virtual void SetCurrentRow(int nRow) = 0;
    virtual BOOL SelectRow(int nRow, int nCol) = 0;
};

class CGraphDecodeTarget {
public:
    virtual ~CGraphDecodeTarget() = default;
    virtual UINT GetShownRecord() = 0;
    virtual BOOL ShowRecord(UINT nRecord) = 0;
};

// A record's time stamp as local time (daylight saving as the rules say);
// time 0 when its fields are no time.
CTime GraphRecordTime(const _STRACE& record);
