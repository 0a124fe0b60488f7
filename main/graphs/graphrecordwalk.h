// Records of a graph trace source in order from a given one: through a
// record cursor on the source's trace file where it offers one (in blocks,
// then one by one past what the blocks cover), else one by one through the
// source's ReadRecord. And records from a given one back towards record 0,
// a buffer at a time from the trace file where there is one.
#pragma once

#include "graphtrace.h"
#include "tracereader.h"

#include <memory>
#include <optional>
#include <vector>

// The records of one type that a backward walk read, kept for the forward
// walk that follows it over the same stretch: a start search walks back
// from a record to the measurement's first, and the load then reads that
// stretch from here rather than from the trace again. Records of other
// types are left out, as the load passes them over.
class CGraphKeptRecords {
public:
    explicit CGraphKeptRecords(BYTE type) : m_type(type) {}

    // A new stretch, nothing read yet (and nothing to give).
    void Begin();
    // Record n (null: unreadable) was read, each one lower than the last.
    void Saw(UINT n, const _STRACE* record);
    // Whether the records [nFirst, the stretch's top] were all read.
    bool Covers(UINT nFirst) const;
    UINT Top() const { return m_nTop; }
    // The kept records from nFirst on, lowest first: their count, and the
    // i-th one and its number.
    size_t CountFrom(UINT nFirst) const;
    const _STRACE* At(size_t i, UINT* pNumber) const;

    // The most record bytes held: a longer stretch of the type is left to
    // the forward walk.
    static constexpr size_t kMaxBytes = 16u << 20;

private:
    const BYTE m_type;
    bool m_bStarted = false, m_bValid = false;
    UINT m_nTop = 0, m_nLow = 0;
    std::vector<BYTE> m_bytes;
    // Number and place in m_bytes of each kept record, highest number first.
    std::vector<std::pair<UINT, size_t>> m_kept;
};

class CGraphRecordWalk {
public:
    // From nFirst on; records a backward walk kept are read from kept where
    // it covers them.
    CGraphRecordWalk(CGraphTraceSource& source, UINT nFirst, const CGraphKeptRecords* kept = nullptr);

    // The next record (valid until the next call) and its number; null at
    // the end.
    const _STRACE* Next(UINT* pNumber);
    // The number of the record Next reads (or failed to read) next.
    UINT NextNumber() const { return m_nNext; }

private:
    CGraphTraceSource& m_source;
    std::optional<CTraceRecordCursor> m_cursor;
    const CGraphKeptRecords* m_kept = nullptr;
    size_t m_nKept = 0, m_nKeptCount = 0;
    UINT m_nNext;
    // The source's count at the start: records from there on come through
    // ReadRecord, which may stop short of the file's end.
    UINT m_nBulkEnd;
    _STRACE m_record{};
};

// The records of one piece of a trace in order, for a thread of its own:
// through a cursor of its own on the source's trace file (file, null when
// it has none) for those below nBulkEnd (the count the source had when the
// pieces were cut), else through the source's ReadRecord, which only the
// source's own thread may call. A record that cannot be read gives null,
// and the reading goes on.
class CGraphPieceReader {
public:
    CGraphPieceReader(CGraphTraceSource& source, CTraceFile* file, UINT nFirst, UINT nBulkEnd);

    // Record nRecord, the one after the previous call's (the first:
    // nFirst); valid until the next call.
    const _STRACE* Read(UINT nRecord);

private:
    CGraphTraceSource& m_source;
    std::optional<CTraceRecordCursor> m_cursor;
    UINT m_nBulkEnd;
    _STRACE m_record{};
};

// Reading backward: any record may be asked for, and asking from high to
// low reads the trace file's records a buffer at a time; each record is
// the one ReadRecord gives (null where it fails).
class CGraphRecordWalkBack {
public:
    // keep, when given, begins a stretch and sees every record read.
    explicit CGraphRecordWalkBack(CGraphTraceSource& source, CGraphKeptRecords* keep = nullptr);

    // Record nRecord, valid until the next call; null when it cannot be read.
    const _STRACE* Read(UINT nRecord);

private:
    CGraphTraceSource& m_source;
    std::unique_ptr<CTraceBackwardCursor> m_cursor;
    CGraphKeptRecords* m_keep;
    UINT m_nBulkEnd; // as for the forward walk
    _STRACE m_record{};
};
