// Records of a graph trace source in order from a given one: through a
// record cursor on the source's trace file where it offers one (in blocks,
// then one by one past what the blocks cover), else one by one through the
// source's ReadRecord. The records of a piece of the trace, for one of a
// few threads reading pieces at once. And records from a given one back
// towards record 0, a buffer at a time from the trace file where there is
// one.
#pragma once

#include "graphtrace.h"
#include "tracereader.h"

#include <memory>

// The records of pieces of a trace in order, for a thread of its own:
// through a cursor of its own on the source's trace file (file, null when
// it has none) for those below nBulkEnd (the count the source had when the
// pieces were cut), else through the source's ReadRecord, which only the
// source's own thread may call. A record that cannot be read gives null,
// and the reading goes on. One reader serves piece after piece, keeping its
// buffers.
class CGraphPieceReader {
public:
    void Start(CGraphTraceSource& source, CTraceFile* file, UINT nFirst, UINT nBulkEnd);
    // Lets go of the trace file until the next Start.
    void Close();

    // Record nRecord, the one after the previous call's (the first:
    // nFirst); valid until the next call.
    const _STRACE* Read(UINT nRecord);

private:
    CGraphTraceSource* m_source = nullptr;
    CTraceRecordCursor m_cursor;
    bool m_bCursor = false;
    UINT m_nBulkEnd = 0;
    _STRACE m_record{};
};

class CGraphRecordWalk {
public:
    CGraphRecordWalk(CGraphTraceSource& source, UINT nFirst);

    // The next record (valid until the next call) and its number; null at
    // the end.
    const _STRACE* Next(UINT* pNumber);

private:
    // Through the source's file up to the count it had at the start;
    // records from there on come through ReadRecord, which may stop short
    // of the file's end.
    CGraphPieceReader m_reader;
    UINT m_nNext;
};

// Reading backward: any record may be asked for, and asking from high to
// low reads the trace file's records a buffer at a time; each record is
// the one ReadRecord gives (null where it fails).
class CGraphRecordWalkBack {
public:
    explicit CGraphRecordWalkBack(CGraphTraceSource& source);

    // Record nRecord, valid until the next call; null when it cannot be read.
    const _STRACE* Read(UINT nRecord);

private:
    CGraphTraceSource& m_source;
    std::unique_ptr<CTraceBackwardCursor> m_cursor;
    UINT m_nBulkEnd; // as for the forward walk
    _STRACE m_record{};
};
