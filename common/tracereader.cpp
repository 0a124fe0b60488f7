#include "tracereader.h"

#include "win/files.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr DWORD kMinBlock = 64 * 1024;

// Reads up to size bytes at offset; *got is short at the end of the file.
// FALSE when the handle cannot be positioned or read.
BOOL ReadAt(HANDLE h, UINT64 offset, void* p, DWORD size, DWORD* got) {
    if (offset > UINT64(INT64_MAX)) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return FALSE;
    }
    LARGE_INTEGER li;
    li.QuadPart = LONGLONG(offset);
    return SetFilePointerEx(h, li, nullptr, FILE_BEGIN) && ReadFile(h, p, size, got, nullptr);
}

} // namespace

CTraceBlockReader::CTraceBlockReader(DWORD nBlockSize)
    : m_hFile(INVALID_HANDLE_VALUE), m_nBlock(std::max(nBlockSize, kMinBlock)) {}

CTraceBlockReader::~CTraceBlockReader() {
    Close();
}

void CTraceBlockReader::Close() {
    if (m_hFile != INVALID_HANDLE_VALUE) CloseHandle(m_hFile);
    m_hFile = INVALID_HANDLE_VALUE;
    m_nCount = m_nNext = 0;
    m_nLength = m_nAt = 0;
    m_marks.clear();
    m_starts.clear();
    m_nMark = 0;
    m_dwFailure = ERROR_SUCCESS;
}

BOOL CTraceBlockReader::Open(CTraceFile& file, Direction direction) {
    Close();
    STraceFileHeader header;
    {
        // The count and where the records lie, as the object knows them (a
        // file repaired in memory differs from its disk header), with the
        // file opened while no append can come in between.
        CSingleLock lock(&file.GetLock(), TRUE);
        if (!file.IsOpen()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        header = file.GetHeader();
        m_hFile = file.OpenReadHandle();
        if (m_hFile == INVALID_HANDLE_VALUE) return FALSE;
    }
    m_nCount = header.dwRecords;
    if (m_nCount && (header.qwFirst < TraceDevicesEnd(header.wDevices) ||
                     (header.qwMarkers && header.qwMarkers < header.qwFirst))) {
        Close();
        SetLastError(ERROR_BAD_FORMAT);
        return FALSE;
    }
    m_qwFirst = header.qwFirst;
    m_qwLimit = header.qwMarkers ? header.qwMarkers : UINT64_MAX;
    m_buffer.resize(size_t(m_nBlock) + STRACE_MAX_SIZE);
    m_qwBufferAt = m_qwFirst;
    m_bBackward = direction == Backward;
    if (!m_bBackward || m_nCount == 0) return TRUE;

    // Walk forward once, marking a block start wherever the block since the
    // last mark could not take another record of the largest size.
    m_marks.push_back(Mark{m_qwFirst, 0});
    for (DWORD n = 0; n < m_nCount; ++n) {
        UINT64 at = m_qwBufferAt + m_nAt;
        if (at - m_marks.back().qwOffset > m_nBlock - STRACE_MAX_SIZE) m_marks.push_back(Mark{at, n});
        const _STRACE* rec = NextForward();
        if (!rec) {
            DWORD err = GetLastError();
            Close();
            SetLastError(err);
            return FALSE;
        }
    }
    m_qwEnd = m_qwBufferAt + m_nAt;
    m_nMark = m_marks.size() + 1; // nothing loaded yet
    m_nLength = m_nAt = 0;
    return TRUE;
}

BOOL CTraceBlockReader::OpenAt(CTraceFile& file, DWORD nRecord) {
    if (!Open(file, Forward)) return FALSE;
    if (nRecord == 0 || m_nCount == 0) return TRUE;
    if (nRecord >= m_nCount) {
        m_nNext = m_nCount;
        return TRUE;
    }
    UINT64 offset = 0;
    DWORD first = 0;
    if (!file.FindRecordStart(nRecord, &offset, &first)) {
        DWORD err = GetLastError();
        Close();
        SetLastError(err);
        return FALSE;
    }
    // A marker outside the record area or past the record is not used; the
    // records read from it are checked as any others.
    if (first <= nRecord && offset >= m_qwFirst && offset < m_qwLimit) {
        m_qwBufferAt = offset;
        m_nNext = first;
    }
    m_nAt = m_nLength = 0;
    while (m_nNext < nRecord)
        if (!NextForward()) return TRUE; // Next repeats the failure
    return TRUE;
}

const _STRACE* CTraceBlockReader::Fail(DWORD error) {
    m_dwFailure = error;
    SetLastError(error);
    return nullptr;
}

BOOL CTraceBlockReader::Fill(UINT64 offset, DWORD size) {
    // Nothing at or past the end of the record area is read.
    if (offset >= m_qwLimit) {
        m_nLength = 0;
        m_qwBufferAt = offset;
        return TRUE;
    }
    size = DWORD(std::min<UINT64>(size, m_qwLimit - offset));
    DWORD got = 0;
    if (!ReadAt(m_hFile, offset, m_buffer.data(), size, &got)) return FALSE;
    m_qwBufferAt = offset;
    m_nLength = got;
    return TRUE;
}

const _STRACE* CTraceBlockReader::RecordAt(size_t at, DWORD nRecord, bool& bTruncated) {
    bTruncated = false;
    if (at + STRACE_HEADER_SIZE > m_nLength) {
        bTruncated = true;
        return nullptr;
    }
    const auto* rec = reinterpret_cast<const _STRACE*>(m_buffer.data() + at);
    if (rec->wLen > STRACE_MAX_DATA || rec->dwNr != nRecord) return nullptr;
    if (m_qwBufferAt + at + STRACE_HEADER_SIZE + rec->wLen > m_qwLimit) return nullptr;
    if (at + STRACE_HEADER_SIZE + rec->wLen > m_nLength) {
        bTruncated = true;
        return nullptr;
    }
    return rec;
}

const _STRACE* CTraceBlockReader::Next() {
    if (m_hFile == INVALID_HANDLE_VALUE) return Fail(ERROR_INVALID_HANDLE);
    if (m_dwFailure != ERROR_SUCCESS) return Fail(m_dwFailure);
    return m_bBackward ? NextBackward() : NextForward();
}

const _STRACE* CTraceBlockReader::NextForward() {
    if (m_nNext >= m_nCount) {
        SetLastError(ERROR_HANDLE_EOF);
        return nullptr;
    }
    bool truncated = false;
    const _STRACE* rec = RecordAt(m_nAt, m_nNext, truncated);
    if (!rec && truncated) {
        // The record runs past what was read: read on from its start.
        if (!Fill(m_qwBufferAt + m_nAt, m_nBlock)) return Fail(GetLastError());
        m_nAt = 0;
        rec = RecordAt(0, m_nNext, truncated);
        // The file ends inside a record it is counted to hold.
        if (!rec && truncated) return Fail(ERROR_BAD_FORMAT);
    }
    if (!rec) return Fail(ERROR_BAD_FORMAT);
    m_nAt += STRACE_HEADER_SIZE + rec->wLen;
    ++m_nNext;
    return rec;
}

BOOL CTraceBlockReader::LoadBlock(size_t nMark) {
    const Mark& mark = m_marks[nMark];
    UINT64 end = nMark + 1 < m_marks.size() ? m_marks[nMark + 1].qwOffset : m_qwEnd;
    DWORD last = nMark + 1 < m_marks.size() ? m_marks[nMark + 1].dwRecord : m_nCount;
    if (!Fill(mark.qwOffset, DWORD(end - mark.qwOffset))) return FALSE;
    m_starts.clear();
    size_t at = 0;
    for (DWORD n = mark.dwRecord; n < last; ++n) {
        bool truncated = false;
        const _STRACE* rec = RecordAt(at, n, truncated);
        if (!rec) {
            // The file changed under the reader since the forward walk.
            SetLastError(ERROR_BAD_FORMAT);
            return FALSE;
        }
        m_starts.push_back(at);
        at += STRACE_HEADER_SIZE + rec->wLen;
    }
    return TRUE;
}

const _STRACE* CTraceBlockReader::NextBackward() {
    if (m_starts.empty()) {
        if (m_nMark <= 1 || m_marks.empty()) {
            SetLastError(ERROR_HANDLE_EOF);
            return nullptr;
        }
        --m_nMark;
        if (!LoadBlock(m_nMark - 1)) return Fail(GetLastError());
    }
    size_t at = m_starts.back();
    m_starts.pop_back();
    return reinterpret_cast<const _STRACE*>(m_buffer.data() + at);
}

void CTraceRecordCursor::Restart(CTraceFile& file, DWORD nFirst) {
    m_file = &file;
    m_bBulk = m_reader.OpenAt(file, nFirst) != FALSE;
}

void CTraceRecordCursor::Close() {
    m_reader.Close();
    m_file = nullptr;
    m_bBulk = false;
}

const _STRACE* CTraceRecordCursor::Read(DWORD nRecord) {
    if (m_bBulk) {
        if (const _STRACE* rec = m_reader.Next()) return rec;
        m_bBulk = false;
    }
    if (!m_file) return nullptr;
    m_single.resize(STRACE_BUFFER_SIZE);
    if (!m_file->ReadRecord(nRecord, m_single.data(), STRACE_BUFFER_SIZE)) return nullptr;
    return reinterpret_cast<const _STRACE*>(m_single.data());
}

CTraceBackwardCursor::CTraceBackwardCursor(CTraceFile& file, DWORD nBlockSize)
    : m_file(file), m_hFile(INVALID_HANDLE_VALUE), m_nBlock(std::max(nBlockSize, kMinBlock)) {}

CTraceBackwardCursor::~CTraceBackwardCursor() {
    if (m_hFile != INVALID_HANDLE_VALUE) CloseHandle(m_hFile);
}

bool CTraceBackwardCursor::OpenHandle() {
    if (!m_bOpenTried) {
        m_bOpenTried = true;
        CSingleLock lock(&m_file.GetLock(), TRUE);
        if (m_file.IsOpen()) m_hFile = m_file.OpenReadHandle();
        m_buffer.resize(size_t(m_nBlock) + STRACE_MAX_SIZE);
    }
    return m_hFile != INVALID_HANDLE_VALUE;
}

const _STRACE* CTraceBackwardCursor::Read(DWORD nRecord) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (nRecord >= m_nLow && nRecord - m_nLow < m_at.size()) {
            const UINT32 at = m_at[nRecord - m_nLow];
            if (at == kUnknown) break;
            return reinterpret_cast<const _STRACE*>(m_buffer.data() + at);
        }
        if (attempt == 0 && !Load(nRecord)) break;
    }
    return Single(nRecord);
}

const _STRACE* CTraceBackwardCursor::Single(DWORD nRecord) {
    m_single.resize(STRACE_BUFFER_SIZE);
    if (!m_file.ReadRecord(nRecord, m_single.data(), STRACE_BUFFER_SIZE)) return nullptr;
    return reinterpret_cast<const _STRACE*>(m_single.data());
}

size_t CTraceBackwardCursor::ReadBytes(UINT64 offset, UINT64 end) {
    if (end <= offset) return 0;
    const DWORD size = DWORD(std::min<UINT64>(end - offset, m_buffer.size()));
    DWORD got = 0;
    if (!ReadAt(m_hFile, offset, m_buffer.data(), size, &got)) return 0;
    return got;
}

const _STRACE* CTraceBackwardCursor::RecordAt(size_t at, size_t n, UINT64 base, UINT64 limit,
                                              DWORD nRecord) const {
    if (at > n || n - at < STRACE_HEADER_SIZE) return nullptr;
    const auto* rec = reinterpret_cast<const _STRACE*>(m_buffer.data() + at);
    const size_t size = STRACE_HEADER_SIZE + rec->wLen;
    if (rec->dwNr != nRecord || rec->wLen > STRACE_MAX_DATA || n - at < size) return nullptr;
    const UINT64 end = base + at + size;
    return end <= limit ? rec : nullptr;
}

bool CTraceBackwardCursor::Load(DWORD nRecord) {
    m_at.clear();
    if (!OpenHandle()) return false;
    STraceRecordSpan span;
    if (!m_file.FindRecordSpan(nRecord, m_nBlock, &span) || nRecord >= span.dwCount || span.starts.empty())
        return false;
    // Records read end before the next interval, and where ReadRecord stops.
    const UINT64 limit = std::min(span.qwEnd, span.qwLimit);
    // No more records than a buffer can hold: a marker index that says
    // otherwise is not believed.
    const DWORD most = DWORD(m_buffer.size() / STRACE_HEADER_SIZE);
    const STraceRecordPlace start = span.starts.back();
    std::vector<Segment> segments;
    if (start.qwOffset <= span.qwEnd && span.qwEnd - start.qwOffset <= m_nBlock && start.dwRecord <= nRecord &&
        nRecord - start.dwRecord < most) {
        // Whole intervals, each read from its start on as ReadRecord reads
        // it; the last up to the record asked for.
        for (size_t i = 0; i < span.starts.size(); ++i) {
            const STraceRecordPlace& from = span.starts[i];
            if (nRecord - from.dwRecord >= most) continue;
            const DWORD last = i + 1 < span.starts.size() ? span.starts[i + 1].dwRecord - 1 : nRecord;
            if (last >= from.dwRecord) segments.push_back({from, last});
        }
    } else {
        STraceRecordPlace from{};
        if (!FindInLongInterval(start, limit, nRecord, &from)) return false;
        segments.push_back({from, nRecord});
    }
    if (segments.empty()) return false;
    const UINT64 base = segments.front().from.qwOffset;
    const size_t length = ReadBytes(base, std::min(limit, base + m_buffer.size()));
    m_nLow = segments.front().from.dwRecord;
    m_at.assign(size_t(nRecord - m_nLow) + 1, kUnknown);
    for (const Segment& segment : segments) {
        // A place before the buffer (an index out of order) is not read.
        if (segment.from.dwRecord < m_nLow || segment.from.qwOffset < base ||
            segment.from.qwOffset - base > length)
            continue;
        size_t at = size_t(segment.from.qwOffset - base);
        for (DWORD n = segment.from.dwRecord; n <= segment.dwLast; ++n) {
            const _STRACE* rec = RecordAt(at, length, base, limit, n);
            // Damaged or cut short: ReadRecord decides about the rest.
            if (!rec) break;
            m_at[n - m_nLow] = UINT32(at);
            at += STRACE_HEADER_SIZE + rec->wLen;
            if (n == segment.dwLast) break;
        }
    }
    return true;
}

bool CTraceBackwardCursor::FindInLongInterval(const STraceRecordPlace& start, UINT64 limit, DWORD nRecord,
                                              STraceRecordPlace* pFrom) {
    if (m_longStart.qwOffset != start.qwOffset || m_longStart.dwRecord != start.dwRecord) {
        m_longStart = start;
        m_longPlaces.assign(1, start);
        m_qwLongAt = start.qwOffset;
        m_nLongNext = start.dwRecord;
        m_bLongDamaged = false;
    }
    // Walk on from where the last walk stopped, noting a place whenever a
    // buffer's worth of bytes lies behind the last one.
    while (!m_bLongDamaged && m_nLongNext <= nRecord) {
        const size_t length = ReadBytes(m_qwLongAt, std::min(limit, m_qwLongAt + m_buffer.size()));
        size_t at = 0;
        bool moved = false;
        while (m_nLongNext <= nRecord) {
            const _STRACE* rec = RecordAt(at, length, m_qwLongAt, limit, m_nLongNext);
            if (!rec) break;
            if (m_qwLongAt + at - m_longPlaces.back().qwOffset >= m_nBlock)
                m_longPlaces.push_back({m_qwLongAt + at, m_nLongNext});
            at += STRACE_HEADER_SIZE + rec->wLen;
            ++m_nLongNext;
            moved = true;
        }
        // A record that does not fit a fresh buffer is damaged.
        if (!moved) m_bLongDamaged = true;
        m_qwLongAt += at;
    }
    if (nRecord >= m_nLongNext) return false;
    auto place = std::upper_bound(m_longPlaces.begin(), m_longPlaces.end(), nRecord,
                                  [](DWORD n, const STraceRecordPlace& p) { return n < p.dwRecord; });
    *pFrom = *(place - 1);
    return true;
}
