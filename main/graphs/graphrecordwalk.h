// Records of a graph trace source in order from a given one: in blocks from
// the source's trace file where it offers one, one by one through ReadRecord
// where it does not and past the records the block reader covers (those
// appended since it opened). And records from a given one back towards
// record 0, a buffer at a time from the trace file where there is one.
#pragma once

#include "graphtrace.h"
#include "tracereader.h"

#include <memory>

class CGraphRecordWalk {
public:
    CGraphRecordWalk(CGraphTraceSource& source, UINT nFirst);

    // The next record (valid until the next call) and its number; null at
    // the end.
    const _STRACE* Next(UINT* pNumber);

private:
    CGraphTraceSource& m_source;
    CTraceBlockReader m_reader;
    bool m_bBulk = false;
    UINT m_nNext;
    // The source's count at the start: records from there on come through
    // ReadRecord, which may stop short of the file's end.
    UINT m_nBulkEnd;
    _STRACE m_record{};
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
