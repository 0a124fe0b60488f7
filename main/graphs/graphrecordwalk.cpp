// Walking a graph trace source's records in order, and back.
#include "graphrecordwalk.h"

// Reads trace records by number from one of two places: a cursor on the trace file below a bulk
// end fixed at the start, and the source's ReadRecord otherwise. The forward walk drives the piece
// reader with a rising number, while the backward walk makes the same choice for each record asked
// for. Start must come before Read, which gives null without a source.
void CGraphPieceReader::Start(CGraphTraceSource& source, CTraceFile* file, UINT nFirst, UINT nBulkEnd) {
    m_source = &source;
    m_nBulkEnd = nBulkEnd;
    m_bCursor = file && nFirst < nBulkEnd;
    if (m_bCursor) m_cursor.Restart(*file, nFirst);
}

void CGraphPieceReader::Close() {
    m_cursor.Close();
    m_bCursor = false;
    m_source = nullptr;
}

const _STRACE* CGraphPieceReader::Read(UINT nRecord) {
    if (m_bCursor && nRecord < m_nBulkEnd) return m_cursor.Read(nRecord);
    return m_source && m_source->ReadRecord(nRecord, &m_record, STRACE_BUFFER_SIZE) ? &m_record : nullptr;
}

CGraphRecordWalk::CGraphRecordWalk(CGraphTraceSource& source, UINT nFirst) : m_nNext(nFirst) {
    m_reader.Start(source, source.BulkFile(), nFirst, source.GetRecordCount());
}

const _STRACE* CGraphRecordWalk::Next(UINT* pNumber) {
    const _STRACE* record = m_reader.Read(m_nNext);
    // A failed read leaves m_nNext where it is, so calling again tries the same record again.
    if (!record) return nullptr;
    *pNumber = m_nNext++;
    return record;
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
