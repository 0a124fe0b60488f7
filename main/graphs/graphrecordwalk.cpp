// Walking a graph trace source's records in order, and back.
#include "graphrecordwalk.h"

#include <cstring>

void CGraphKeptRecords::Begin() {
    m_bStarted = m_bValid = false;
    m_nTop = m_nLow = 0;
    m_bytes.clear();
    m_kept.clear();
}

void CGraphKeptRecords::Saw(UINT n, const _STRACE* record) {
    if (!m_bStarted) {
        m_bStarted = m_bValid = true;
        m_nTop = n;
        m_nLow = n + 1;
    }
    // A gap, or an unreadable record (where the forward walk would stop),
    // ends what the stretch can stand for.
    if (!m_bValid || n + 1 != m_nLow || !record) {
        m_bValid = false;
        return;
    }
    m_nLow = n;
    if (record->bType != m_type) return;
    const size_t size = STRACE_HEADER_SIZE + (size_t)record->wLen;
    if (m_bytes.size() + size > kMaxBytes) {
        // A long stretch of the type is read again rather than held.
        m_bValid = false;
        m_bytes = {};
        m_kept = {};
        return;
    }
    m_kept.push_back({n, m_bytes.size()});
    m_bytes.insert(m_bytes.end(), (const BYTE*)record, (const BYTE*)record + size);
}

bool CGraphKeptRecords::Covers(UINT nFirst) const {
    return m_bValid && m_nLow <= nFirst && nFirst <= m_nTop + 1;
}

size_t CGraphKeptRecords::CountFrom(UINT nFirst) const {
    size_t count = 0;
    // Highest number first: those from nFirst on lead.
    while (count < m_kept.size() && m_kept[count].first >= nFirst)
        ++count;
    return count;
}

const _STRACE* CGraphKeptRecords::At(size_t i, UINT* pNumber) const {
    const auto& [n, at] = m_kept[i];
    *pNumber = n;
    return reinterpret_cast<const _STRACE*>(m_bytes.data() + at);
}

CGraphRecordWalk::CGraphRecordWalk(CGraphTraceSource& source, UINT nFirst, const CGraphKeptRecords* kept)
    : m_source(source), m_nNext(nFirst), m_nBulkEnd(source.GetRecordCount()) {
    if (kept && kept->Covers(nFirst)) {
        m_kept = kept;
        m_nKeptCount = m_nKept = kept->CountFrom(nFirst);
        m_nNext = kept->Top() + 1;
    }
    if (CTraceFile* file = source.BulkFile()) m_cursor.emplace(*file, m_nNext);
}

const _STRACE* CGraphRecordWalk::Next(UINT* pNumber) {
    if (m_nKept > 0) return m_kept->At(--m_nKept, pNumber);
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

CGraphRecordWalkBack::CGraphRecordWalkBack(CGraphTraceSource& source, CGraphKeptRecords* keep)
    : m_source(source), m_keep(keep), m_nBulkEnd(source.GetRecordCount()) {
    if (CTraceFile* file = source.BulkFile()) m_cursor = std::make_unique<CTraceBackwardCursor>(*file);
    if (m_keep) m_keep->Begin();
}

const _STRACE* CGraphRecordWalkBack::Read(UINT nRecord) {
    const _STRACE* record = m_cursor && nRecord < m_nBulkEnd ? m_cursor->Read(nRecord)
                            : m_source.ReadRecord(nRecord, &m_record, STRACE_BUFFER_SIZE) ? &m_record
                                                                                           : nullptr;
    if (m_keep) m_keep->Saw(nRecord, record);
    return record;
}
