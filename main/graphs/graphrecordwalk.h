// Records of a graph trace source in order from a given one: in blocks from
// the source's trace file where it offers one, one by one through ReadRecord
// where it does not and past the records the block reader covers (those
// appended since it opened).
#pragma once

#include "graphtrace.h"
#include "tracereader.h"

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
    _STRACE m_record{};
};
