// Walking a graph trace source's records in order.
#include "graphrecordwalk.h"

CGraphRecordWalk::CGraphRecordWalk(CGraphTraceSource& source, UINT nFirst)
    : m_source(source), m_nNext(nFirst), m_nBulkEnd(source.GetRecordCount()) {
    CTraceFile* file = source.BulkFile();
    m_bBulk = file && nFirst < m_nBulkEnd && m_reader.OpenAt(*file, nFirst);
}

const _STRACE* CGraphRecordWalk::Next(UINT* pNumber) {
    if (m_bBulk) {
        const _STRACE* record = m_nNext < m_nBulkEnd ? m_reader.Next() : nullptr;
        if (record) {
            *pNumber = m_nNext++;
            return record;
        }
        // The end of what the reader covers, or a record it cannot read:
        // one by one from there.
        m_bBulk = false;
        m_reader.Close();
    }
    if (!m_source.ReadRecord(m_nNext, &m_record, STRACE_BUFFER_SIZE)) return nullptr;
    *pNumber = m_nNext++;
    return &m_record;
}

CGraphRecordWalkBack::CGraphRecordWalkBack(CGraphTraceSource& source)
    : m_source(source), m_nBulkEnd(source.GetRecordCount()) {
    if (CTraceFile* file = source.BulkFile()) m_cursor = std::make_unique<CTraceBackwardCursor>(*file);
}

const _STRACE* CGraphRecordWalkBack::Read(UINT nRecord) {
    if (m_cursor && nRecord < m_nBulkEnd) return m_cursor->Read(nRecord);
    if (!m_source.ReadRecord(nRecord, &m_record, STRACE_BUFFER_SIZE)) return nullptr;
    return &m_record;
}
