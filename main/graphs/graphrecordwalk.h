// Records of a graph trace source in order from a given one: through a
// record cursor on the source's trace file where it offers one (in blocks,
// then one by one past what the blocks cover), else one by one through the
// source's ReadRecord.
#pragma once

#include "graphtrace.h"
#include "tracereader.h"

#include <optional>

class CGraphRecordWalk {
public:
    CGraphRecordWalk(CGraphTraceSource& source, UINT nFirst);

    // The next record (valid until the next call) and its number; null at
    // the end.
    const _STRACE* Next(UINT* pNumber);

private:
    CGraphTraceSource& m_source;
    std::optional<CTraceRecordCursor> m_cursor;
    UINT m_nNext;
    _STRACE m_record{};
};
