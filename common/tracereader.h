// Sequential bulk reading of a trace file (.qtf, see tracefile.h): records
// in order, forward from the first or backward from the last, read in large
// blocks through a handle of the reader's own and handed out from memory,
// so that a whole-trace pass (refilter, search, export, graph feed) costs a
// system call per block, not one per record.
//
// The reader covers the records the file held when it was opened: the
// record count of the CTraceFile at that moment. A file that is being
// appended to meanwhile is read up to that count and no further; records
// appended later are not seen (open the reader again to see them), and no
// byte beyond the last covered record is ever taken for a record. Every
// record is checked as it is handed out: its number must be its position,
// its length at most 2048 data bytes, and it must end before the marker
// table of a closed file and within the file. A record that fails ends the
// reading with ERROR_BAD_FORMAT, so that only a reading that ends with
// ERROR_HANDLE_EOF has seen every record.
//
// Backward reading first walks the records forward once (in blocks too) to
// note where blocks of records start, then reads those blocks from the last
// to the first.
#pragma once

#include "tracefile.h"

#include <vector>

class CTraceBlockReader {
public:
    enum Direction { Forward, Backward };

    // nBlockSize: bytes read at a time (at least 64 KiB).
    explicit CTraceBlockReader(DWORD nBlockSize = 1 << 20);
    ~CTraceBlockReader();
    CTraceBlockReader(const CTraceBlockReader&) = delete;
    CTraceBlockReader& operator=(const CTraceBlockReader&) = delete;

    // Opens the file of an open CTraceFile (being written or read) for
    // reading in the direction given, covering the records it holds now.
    // FALSE with the error set when the file cannot be opened or its header
    // is not a trace file's.
    BOOL Open(CTraceFile& file, Direction direction);
    // Opens for forward reading from record nRecord on (through the file's
    // marker index, so the records before it are not read); the reader
    // still covers the records the file holds now, and GetCount says how
    // many. A reading from a record at or past the count ends at once.
    BOOL OpenAt(CTraceFile& file, DWORD nRecord);
    void Close();

    // The next record in the reading direction: 20 + wLen bytes, valid until
    // the next call of Next, Open or Close. Null at the end
    // (ERROR_HANDLE_EOF) or when the file cannot be read or a record is
    // damaged (ERROR_BAD_FORMAT, ERROR_READ_FAULT and the like).
    const _STRACE* Next();

    // The number of records the reader covers.
    DWORD GetCount() const { return m_nCount; }

private:
    // A place where a block of backward reading starts.
    struct Mark {
        UINT64 qwOffset;
        DWORD dwRecord;
    };

    BOOL Fill(UINT64 offset, DWORD size);
    const _STRACE* NextForward();
    const _STRACE* NextBackward();
    BOOL LoadBlock(size_t nMark);
    // The record at m_buffer[at] if it is whole within the m_nLength bytes
    // read, numbered nRecord and inside the file's record area; else null
    // (with bTruncated set when only more bytes are missing).
    const _STRACE* RecordAt(size_t at, DWORD nRecord, bool& bTruncated);
    const _STRACE* Fail(DWORD error);

    HANDLE m_hFile;
    DWORD m_nBlock;
    std::vector<BYTE> m_buffer; // a block, and room for a whole record behind it
    UINT64 m_qwBufferAt = 0;    // file offset of m_buffer[0]
    size_t m_nLength = 0;       // bytes read into m_buffer
    size_t m_nAt = 0;           // forward: where the next record starts in m_buffer
    UINT64 m_qwFirst = 0;       // offset of record 0
    UINT64 m_qwLimit = 0;       // end of the record area
    DWORD m_nCount = 0;
    DWORD m_nNext = 0; // forward: number of the next record
    bool m_bBackward = false;
    DWORD m_dwFailure = ERROR_SUCCESS; // what ended the reading early; Next repeats it
    // Backward: block starts, the block loaded and its records' places.
    std::vector<Mark> m_marks;
    UINT64 m_qwEnd = 0; // end of the last covered record
    size_t m_nMark = 0; // the block loaded is m_marks[m_nMark - 1]
    std::vector<size_t> m_starts;
};

// Records from a place on, in order: in blocks while the block reader gives
// them, then one at a time through the file, so that a damaged stretch or a
// record appended after the start costs only that record.
class CTraceRecordCursor {
public:
    CTraceRecordCursor() = default;
    CTraceRecordCursor(CTraceFile& file, DWORD nFirst) { Restart(file, nFirst); }
    // Reads from nFirst on, of this file or another, keeping the memory of
    // the reading before.
    void Restart(CTraceFile& file, DWORD nFirst);
    // Lets go of the file (Read gives null until the next Restart).
    void Close();
    // Record nRecord, the one after the previous call's (the first: nFirst);
    // valid until the next call. Null when it cannot be read.
    const _STRACE* Read(DWORD nRecord);

private:
    CTraceFile* m_file = nullptr;
    CTraceBlockReader m_reader;
    bool m_bBulk = false;
    std::vector<BYTE> m_single;
};

// Records from a place back towards record 0, newest first: the records of
// a buffer that ends with the one asked for are read at once (the places
// from the file's marker index, the bytes through a handle of the cursor's
// own, the file's lock held only to look the places up), then those of the
// buffer before it, and so on. Every record handed out is the one
// ReadRecord gives for its number; a record the buffer cannot vouch for (a
// damaged stretch, one at or past the count the file held when the buffer
// was read) is read through ReadRecord itself.
class CTraceBackwardCursor {
public:
    // nBlockSize: bytes read at a time (at least 64 KiB).
    explicit CTraceBackwardCursor(CTraceFile& file, DWORD nBlockSize = 256 * 1024);
    ~CTraceBackwardCursor();
    CTraceBackwardCursor(const CTraceBackwardCursor&) = delete;
    CTraceBackwardCursor& operator=(const CTraceBackwardCursor&) = delete;

    // Record nRecord, valid until the next call; null when it cannot be read
    // (where ReadRecord with a 2069-byte buffer fails). Any number may be
    // asked; asking them from high to low reads each buffer once.
    const _STRACE* Read(DWORD nRecord);

private:
    static constexpr UINT32 kUnknown = UINT32_MAX;
    // A stretch of records parsed from a place of the marker index on.
    struct Segment {
        STraceRecordPlace from;
        DWORD dwLast;
    };

    // Reads the buffer that ends with record nRecord; FALSE when none can be read.
    bool Load(DWORD nRecord);
    // Places inside a marker interval too long for one buffer, found by one
    // forward walk through it: FALSE when nRecord lies beyond a damaged
    // stretch of the interval.
    bool FindInLongInterval(const STraceRecordPlace& start, UINT64 limit, DWORD nRecord,
                            STraceRecordPlace* pFrom);
    // Reads bytes [offset, end) into the buffer; the length read, short at
    // the end of the file; 0 when nothing could be read.
    size_t ReadBytes(UINT64 offset, UINT64 end);
    // Where the record numbered nRecord lies at m_buffer[at] whole, within
    // n bytes read from file offset base and below limit.
    const _STRACE* RecordAt(size_t at, size_t n, UINT64 base, UINT64 limit, DWORD nRecord) const;
    bool OpenHandle();
    const _STRACE* Single(DWORD nRecord);

    CTraceFile& m_file;
    HANDLE m_hFile;
    bool m_bOpenTried = false;
    DWORD m_nBlock;
    std::vector<BYTE> m_buffer;
    // The records of the buffer: [m_nLow, m_nLow + m_at.size()), each at
    // its offset in m_buffer or kUnknown.
    DWORD m_nLow = 0;
    std::vector<UINT32> m_at;
    // A long interval walked through: its start, the places found in it
    // (a buffer apart), and the first record not reached (the walk stopped
    // there at a damaged record when m_bLongDamaged).
    STraceRecordPlace m_longStart{UINT64_MAX, 0};
    std::vector<STraceRecordPlace> m_longPlaces;
    UINT64 m_qwLongAt = 0;
    DWORD m_nLongNext = 0;
    bool m_bLongDamaged = false;
    std::vector<BYTE> m_single;
};
