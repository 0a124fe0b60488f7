// Walking a graph trace source's records in order, and back.
#include "graphrecordwalk.h"

CGraphRecordWalk::CGraphRecordWalk(CGraphTraceSource& source, UINT nFirst)
    : m_source(source), m_nNext(nFirst), m_nBulkEnd(source.GetRecordCount()) {
    if (CTraceFile* file = source.BulkFile()) m_cursor.emplace(*file, m_nNext);
}

const _STRACE* CGraphRecordWalk::Next(UINT* pNumber) {
    const _STRACE* record = m_cursor && m_nNext < m_nBulkEnd ? m_cursor->Read(m_nNext)
                            : m_source.ReadRecord(m_nNext, &m_record, STRACE_BUFFER_SIZE) ? &m_record
                                                                                          : nullptr;
    if (!record) return nullptr;
    *pNumber = m_nNext++;
    return record;
}

CGraphPieceReader::CGraphPieceReader(CGraphTraceSource& source, CTraceFile* file, UINT nFirst, UINT nBulkEnd)
    : m_source(source), m_nBulkEnd(nBulkEnd) {
    if (file && nFirst < nBulkEnd) m_cursor.emplace(*file, nFirst);
}

const _STRACE* CGraphPieceReader::Read(UINT nRecord) {
    if (m_cursor && nRecord < m_nBulkEnd) return m_cursor->Read(nRecord);
    return m_source.ReadRecord(nRecord, &m_record, STRACE_BUFFER_SIZE) ? &m_record : nullptr;
}

CGraphRecordWalkBack::CGraphRecordWalkBack(CGraphTraceSource& source)
    : m_source(source), m_nBulkEnd(source.GetRecordCount()) {
    if (CTraceFile* file = source.BulkFile()) m_cursor = std::make_unique<CTraceBackwardCursor>(*file);
}

const _STRACE* CGraphRecordWalkBack::Read(UINT nRecord) {
    return m_cursor && nRecord < m_nBulkEnd ? m_cursor->Read(nRecord)
           : m_source.ReadRecord(nRecord, &m_record, STRACE_BUFFER_SIZE) ? &m_record
                                                                         : nullptr;
}
