// Walking a graph trace source's records in order.
#include "graphrecordwalk.h"

CGraphRecordWalk::CGraphRecordWalk(CGraphTraceSource& source, UINT nFirst)
    : m_source(source), m_nNext(nFirst) {
    if (CTraceFile* file = source.BulkFile()) m_cursor.emplace(*file, nFirst);
}

const _STRACE* CGraphRecordWalk::Next(UINT* pNumber) {
    const _STRACE* record = m_cursor ? m_cursor->Read(m_nNext)
                            : m_source.ReadRecord(m_nNext, &m_record, STRACE_BUFFER_SIZE) ? &m_record
                                                                                          : nullptr;
    if (!record) return nullptr;
    *pNumber = m_nNext++;
    return record;
}
