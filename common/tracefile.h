// Trace files (.qtf): a 72-byte header, one 63-byte record per device, the
// trace records in the order they arrived, and a table of markers that lets
// a reader jump close to any record. CTraceFile writes and reads them; one
// thread may append while others read the same object.
//
// The file survives a crash: records go to disk as they arrive, the header's
// record count and marker-table offset are completed only by Close, and a
// file whose marker-table offset is 0 is repaired when it is next opened.
#pragma once

#include "strace.h"

#include "mfc/collections.h"
#include "mfc/cstring.h"
#include "mfc/sync.h"
#include "win/files.h"

#include <atomic>
#include <functional>
#include <vector>

#pragma pack(push, 1)

#define TRACEFILE_HEADER_SIZE 72
#define TRACEFILE_VERSION 10
#define TRACEFILE_MAGIC "-TARVO ISDN: Zodov Tracedaten-"
#define TRACEFILE_DEVICE_SIZE 63
#define TRACEFILE_DEVICE_END 3
#define TRACEFILE_MAX_DEVICES 64
#define TRACEFILE_MARKER_START 2
#define TRACEFILE_MARKER_END 3

// The header at offset 0, as it lies in the file.
struct STraceFileHeader {
    WORD wSize;       // 72
    DWORD dwVersion;  // 10
    char szMagic[31]; // TRACEFILE_MAGIC and a NUL
    BYTE abZero[13];  //
    UINT64 qwMarkers; // offset of the marker table; 0 while written and when not closed
    UINT64 qwFirst;   // offset of the first record; 0 until the first record is written
    DWORD dwRecords;  // written by Close and repair; 0 before
    WORD wDevices;    // number of device records
};
static_assert(sizeof(STraceFileHeader) == TRACEFILE_HEADER_SIZE);

// One device record, as it lies in the file from offset 72.
struct STraceFileDevice {
    WORD wSize; // 63
    _STraceDevice dev;
    BYTE bEnd; // 3
};
static_assert(sizeof(STraceFileDevice) == TRACEFILE_DEVICE_SIZE);

// Where the device records of a file with nDevices of them end.
inline UINT64 TraceDevicesEnd(int nDevices) {
    return TRACEFILE_HEADER_SIZE + UINT64(TRACEFILE_DEVICE_SIZE) * nDevices;
}

// Whether the bytes begin as a trace file does: a header of this format and
// every device record it announces, whole.
bool HasTraceFileStart(const void* bytes, size_t size);

// An entry of the marker table: record dwRecord + 1 starts at qwOffset.
struct _SMarkerEntry {
    UINT64 qwOffset;
    DWORD dwRecord;
};
static_assert(sizeof(_SMarkerEntry) == 12);

// The head of the marker table; dwCount entries follow.
struct STraceFileMarkerHead {
    BYTE bStart; // 2
    DWORD dwCount;
    BYTE bEnd; // 3
};
static_assert(sizeof(STraceFileMarkerHead) == 6);

#pragma pack(pop)

// A place in the record area: record dwRecord starts at qwOffset.
struct STraceRecordPlace {
    UINT64 qwOffset;
    DWORD dwRecord;
};

// Where the records up to one of them lie, for reading them backward a
// buffer at a time (CTraceFile::FindRecordSpan).
struct STraceRecordSpan {
    // Starts of marker intervals, oldest first; the last is the start of the
    // interval that holds the record asked for (the place from which
    // ReadRecord reads to it).
    std::vector<STraceRecordPlace> starts;
    // Where that interval ends: the next interval's start, or the end of the
    // records (the marker table of a closed file, the write position of one
    // being written).
    UINT64 qwEnd = 0;
    // What ReadRecord reads: records below dwCount, bytes below qwLimit
    // (UINT64_MAX while the file is written).
    DWORD dwCount = 0;
    UINT64 qwLimit = 0;
};

// What the reader of a file's records finds (one walk serves the repair,
// the copy, the line after a crash and the recovery): where each run of
// whole records stands, and where bytes hold no whole record.
struct STraceRecordRun {
    UINT64 qwOffset = 0, qwEnd = 0; // the run's bytes
    DWORD dwFirst = 0, dwCount = 0; // the numbers the file gives its records
};
struct STraceDamage {
    UINT64 qwFrom = 0, qwTo = 0; // bytes that hold no whole record
    DWORD dwFirst = 0;           // the number of the first record missing there
    DWORD dwMissing = 0;         // how many records are missing there
    bool bKnown = true;          // false: an end of the file whose records nothing counts
    TRACE_TIME stTime{};         // of the whole record before it (after it, at the start)
    // Something is lost there, or may be (a tail of zeros a crash left is not).
    bool Tellable() const { return dwMissing || !bKnown; }
};
struct STraceRecordMap {
    std::vector<STraceRecordRun> runs;
    std::vector<STraceDamage> damage; // in file order
    UINT64 qwEnd = 0;                 // where the last whole record ends (the first's place without one)
    UINT64 qwLastAt = 0;              // where it starts
    bool bTableFollows = false;       // the table of an interrupted close follows it and ends the file
    UINT64 qwBound = 0;               // where the records end at the latest (the file's end, or its table)
    DWORD Whole() const {
        DWORD n = 0;
        for (const STraceRecordRun& r : runs)
            n += r.dwCount;
        return n;
    }
    DWORD Missing() const {
        DWORD n = 0;
        for (const STraceDamage& d : damage)
            n += d.dwMissing;
        return n;
    }
    // The whole records are 0, 1, 2, ... from the first record's place on,
    // and nothing but the end of the file follows them: a repair that
    // counts them and puts the table behind the end loses nothing.
    bool OnlyTail() const {
        return runs.size() <= 1 && (runs.empty() || runs[0].dwFirst == 0) &&
               (damage.empty() || (damage.size() == 1 && damage[0].qwFrom == qwEnd));
    }
};

// The marker index in memory, sorted by record number, with the reader's
// cursor and the expected number of records that sets how the index grows.
class CHeadArray : public CArray<_SMarkerEntry, const _SMarkerEntry&> {
public:
    // The number of the record at which the read handle stands; -1 when
    // that is not known.
    INT64 m_nCursor = -1;
    INT_PTR m_nExpected = 5000;
};

// The operations of a trace file.
class CTraceFileBase {
public:
    virtual ~CTraceFileBase() = default;
    virtual BOOL Open(LPCTSTR lpszPath, _STraceDevice** ppDevices, int* pnDevices, BOOL bForRead,
                      BOOL bTemporary, BOOL bRepairFirst) = 0;
    virtual BOOL Close() = 0;
    virtual BOOL AppendRecord(_STRACE* pRecord) = 0;
    virtual BOOL ReadRecord(DWORD nRecord, void* pBuffer, DWORD dwBufferSize) = 0;
    virtual BOOL SaveCopy(LPCTSTR lpszNewPath) = 0;
};

class CTraceFile : public CTraceFileBase {
public:
    // No file; default parameters.
    CTraceFile();
    // A copy of an open source file at lpszNewPath, open the way the source
    // is and standing where it stands; Close completes it. Not open when the
    // copy could not be made (the copied disk file is then deleted).
    CTraceFile(CTraceFile& source, LPCTSTR lpszNewPath);
    ~CTraceFile() override;
    CTraceFile(const CTraceFile&) = delete;
    CTraceFile& operator=(const CTraceFile&) = delete;

    // -1 selects the default: 5000 expected records, flush every 25
    // records, a marker every 50 records. A marker interval of 0 is taken as
    // the default too; a flush interval of 0 never flushes.
    void SetParams(int nExpected, int nFlush, int nMarker);

    // Creates (bForRead FALSE) or opens for reading. ppDevices points to
    // *pnDevices descriptions: read when creating, filled when reading
    // (*pnDevices is then the number of slots on entry and the number read
    // on return). bRepairFirst repairs the file before it is opened and
    // marks it temporary. The lock is held throughout.
    BOOL Open(LPCTSTR lpszPath, _STraceDevice** ppDevices, int* pnDevices, BOOL bForRead, BOOL bTemporary,
              BOOL bRepairFirst) override;
    // Writes the marker table and the complete header of a file being
    // written, syncs it and closes both handles; TRUE then, and for a file
    // only read. (A table that cannot be written leaves the header saying
    // "not closed", so the next open repairs the file; Close is still TRUE.)
    // FALSE, with the last error set, when the position cannot be had or
    // the header cannot be written or synced: the object then stays open for
    // writing exactly as before the call (both handles, count, index, write
    // position), and the disk holds the file in its not-closed state with no
    // table behind the last record. Records may still be appended and Close
    // tried again; the destructor leaves such a file for the next repair.
    BOOL Close() override;
    // Appends one record; its dwNr becomes its position in the file. FALSE
    // when the file is not being written, the record is longer than 2048
    // data bytes, or its write or the periodic sync that it is due for
    // failed: the record is then taken back, the count and file are as they
    // were before, and the last error says why.
    BOOL AppendRecord(_STRACE* pRecord) override;
    // Reads record n into the buffer, which must hold 21 + wLen bytes
    // (2069 for any record).
    BOOL ReadRecord(DWORD nRecord, void* pBuffer, DWORD dwBufferSize) override;
    // Scans the records of a file that was not closed, stores their number
    // and appends a marker table. The whole records end at the first
    // incomplete record, at a header of 20 zero bytes (a tail that never
    // reached the disk), and at a well-formed marker table that ends the
    // file (Close cut short before it rewrote the header; the table is
    // rebuilt in its place). FALSE, with the file untouched, for a file that
    // is not a trace file or may not be written; FALSE, with the file put
    // back as it was, when the repair cannot be completed (no room for the
    // table on a full disk, a failed sync). FALSE with ERROR_CRC, the file
    // untouched, when whole records stand behind damaged bytes (another
    // program wrote over the file): a count up to the damage would lose
    // them. Opening such a file, or one that may not be written or has no
    // room for the table, for reading repairs it in memory only: it reads as
    // every whole record in order, with a line at each damaged place that
    // says how many records it took (the records numbered anew).
    BOOL Repair(LPCTSTR lpszPath);
    // The damage the last repair or opening found: empty when the records
    // read as the file numbers them.
    const std::vector<STraceDamage>& GetDamage() const { return m_damage; }
    // Whether the file, opened for reading, is read through the walk's map
    // (whole records behind damaged bytes, numbered anew with the lines).
    BOOL IsMapped() const { return !m_rows.empty(); }
    // A closed, complete copy of the file at lpszNewPath, written to a
    // temporary file in the same folder and renamed over the target, so a
    // failed copy leaves an existing target as it was.
    BOOL SaveCopy(LPCTSTR lpszNewPath) override;

    // ERROR_SUCCESS while the file's path names the open file; else the
    // error of the path (its folder or its disk gone) or ERROR_FILE_NOT_FOUND
    // (the file lost its name, or the name leads to another file).
    DWORD CheckReachable();
    // CheckReachable in two steps, so that the name, which may lie on a
    // share that does not answer, is looked up without the lock (and off
    // the thread that must not wait): the path and what the open file is,
    // taken under the lock; then whether the path leads to that file.
    BOOL GetOpenIdentity(CString* pPath, BY_HANDLE_FILE_INFORMATION* pInfo);
    // A reading handle of its own on the open file, found by the open
    // handle and not by the name: it reads the same file whatever became of
    // its name, and never waits on a name that does not answer.
    // INVALID_HANDLE_VALUE, with the last error set, when the file is not open.
    HANDLE OpenReadHandle();
    static DWORD CheckNameLeadsTo(const CString& path, const BY_HANDLE_FILE_INFORMATION& mine);
    // This object, not open, takes over the file that made (another
    // object, written by another thread meanwhile) is open on, as it
    // stands; made is left with no file. FALSE when this object is open or
    // made is not being written.
    BOOL TakeOver(CTraceFile& made);
    // A file being written goes on at lpszNewPath: its bytes, read through
    // the open file whatever became of its name, are copied there, and
    // records are appended and read there from now on. The copy runs
    // outside the lock while records are appended; only the last bytes and
    // the switch are taken under it. Called without the lock held. FALSE,
    // with the file going on where it was and nothing left at lpszNewPath,
    // when the copy cannot be made or the file was closed or moved
    // meanwhile (ERROR_OPERATION_ABORTED).
    BOOL MoveTo(LPCTSTR lpszNewPath);
    // Hands fn, in order, each record of the file that still stands whole
    // where it was written, as the walk of the repair finds them: those
    // before a damaged place and those behind it, found again by their
    // numbers. *pUnread counts those that do not (cut or written over by
    // another program); of a file only read, no more than the bytes left
    // could hold. Nothing of a header or index is trusted past the file's
    // end, and the file is read a window at a time. A file read through
    // the map hands its rows, lines included. For the copy of a file that
    // no longer copies whole. FALSE when fn fails or the file is not open.
    BOOL ForEachWholeRecord(const std::function<BOOL(_STRACE*)>& fn, DWORD* pUnread);
    // Notes in the header of a file being written how many records are
    // held in memory because the file cannot take them (0: none), over
    // bytes the file holds already; Close clears the note.
    BOOL SetHeldNote(DWORD nHeld);
    // The note of a header read from a file that was not closed.
    static DWORD HeldNoteOf(const STraceFileHeader& header);
    // A file a crash left: pRecord goes behind its last whole record (not
    // again when it is there already), and its note of held records is
    // cleared. The file is left not closed, for its next open to repair.
    // Nothing is copied and no byte the repair keeps is removed: the record
    // goes only where the whole records reach the file's end (or in place
    // of the marker table an interrupted close left behind them). FALSE,
    // with the file as it was and its note kept, when the record cannot be
    // written; ERROR_FILE_INVALID when other bytes follow the last whole
    // record (records written over, a record cut short).
    static BOOL AppendAfterCrash(LPCTSTR lpszPath, const _STRACE* pRecord);

    // "yy-mm-dd_hh.mm.ss.rrr.qtf" of the local time with a random number
    // from 0 to 999 in place of the milliseconds.
    static CString MakeAutoSaveName();

    BOOL IsOpen();
    BOOL IsReadOnly() const { return m_bReadOnly; }
    DWORD GetRecordCount();
    // The header as the object holds it: with the number of records appended
    // so far, and for a file repaired in memory where its records start and
    // end (qwMarkers).
    STraceFileHeader GetHeader();
    // The path, read under the lock: MoveTo changes it on another thread.
    CString GetPath() const;
    BOOL IsTemporary() const { return m_bTemporary; }
    BOOL IsRepaired() const { return m_bRepaired; }
    CCriticalSection& GetLock() { return m_lock; }
    // Where a reader may start to reach record nRecord: the offset and number
    // of the last record at or before it that the marker index knows (the
    // first record when none). FALSE when the file is not open.
    BOOL FindRecordStart(DWORD nRecord, UINT64* pOffset, DWORD* pRecord);
    // The span of record nRecord: the start of its marker interval and
    // those of the intervals before it that end no more than qwBytes before
    // its interval ends, all taken under the lock at once. FALSE when the
    // file is not open or holds no record.
    BOOL FindRecordSpan(DWORD nRecord, UINT64 qwBytes, STraceRecordSpan* pSpan);
    int GetDeviceCount() const { return m_header.wDevices; }

private:
    BOOL Create(LPCTSTR lpszPath, _STraceDevice** ppDevices, int nDevices);
    BOOL OpenForRead(LPCTSTR lpszPath, _STraceDevice** ppDevices, int* pnDevices);
    BOOL ReadHeaderAndDevices(HANDLE h, int nSlots);
    BOOL LoadMarkers();
    void SeekRecord(DWORD nRecord);
    // The first marker entry of a record at or after nRecord (by bisection).
    INT_PTR FirstMarkerFrom(DWORD nRecord) const;
    // The last marker below nRecord (the first record when none), under the lock.
    void MarkerBefore(DWORD nRecord, UINT64* pOffset, DWORD* pRecord);
    BOOL PositionRead(UINT64 offset);
    // The closing marker table: the index's entries, or the given ones.
    BOOL WriteMarkerTable(HANDLE h);
    static BOOL WriteMarkerTable(HANDLE h, const _SMarkerEntry* entries, size_t count);
    void CloseHandles();
    void ResetIndex();
    // The walk of a file that was not closed, through the read handle, from
    // the first record to the file's end: the map, the index of the whole
    // records (with a marker at each run that follows damage), the count of
    // whole records and the first record's place in the header.
    BOOL ScanRecords(UINT64 fileSize, STraceRecordMap* pMap);
    BOOL RepairInMemory();
    // Reads the file through the map of its last scan: rows of whole
    // records and a line at each damaged place.
    void UseRows(const STraceRecordMap& map);
    // Record nFileNr as the file numbers it, read on from the index's
    // marker up to limit.
    BOOL ReadNumbered(DWORD nFileNr, UINT64 limit, void* pBuffer, DWORD dwBufferSize);
    // What SaveCopy copies, taken under the lock: a handle of its own on the
    // file, the bytes to copy, and for a file to complete its header and
    // markers as they stood.
    struct CopySource {
        HANDLE in = INVALID_HANDLE_VALUE;
        UINT64 size = 0;
        bool complete = false;
        bool check = false; // the records are followed through the copy (RecordChain)
        STraceFileHeader header{};
        std::vector<_SMarkerEntry> markers;
    };
    BOOL TakeCopySource(CopySource& src);
    // The complete, closed copy of the file into out, outside the lock.
    // ERROR_FILE_INVALID when the file's records do not follow one another
    // (cut by another program).
    static BOOL WriteCopy(const CopySource& src, HANDLE out);
    // A new file at lpszNewPath with the bytes of this open file as they
    // stand, read through its own handle; its writing handle, standing at
    // the end, or INVALID_HANDLE_VALUE (nothing left at the path).
    HANDLE CopyOpenFile(LPCTSTR lpszNewPath);

    mutable CCriticalSection m_lock;
    // Changes whenever the handles are closed or replaced: a move that
    // began on other handles gives up.
    std::atomic<unsigned> m_nGeneration{0};
    HANDLE m_hRead;
    HANDLE m_hWrite;
    CString m_strPath;
    BOOL m_bTemporary = FALSE;
    BOOL m_bReadOnly = FALSE;
    BOOL m_bRepaired = FALSE;
    STraceFileDevice m_devices[TRACEFILE_MAX_DEVICES];
    STraceFileHeader m_header;
    CHeadArray m_index;
    int m_nMarker = 0;
    int m_nFlush = 0;
    // Where each handle stands, kept in step with the reads and writes so
    // that appending and consecutive reads need no seek.
    UINT64 m_qwWritePos = 0;
    UINT64 m_qwReadPos = 0;
    // The record the last successful ReadRecord gave and where it starts, so
    // that reading it again costs a seek (-1: none).
    INT64 m_nLastRead = -1;
    UINT64 m_qwLastReadAt = 0;
    // The map of the last scan (Repair), kept for the opening that follows.
    STraceRecordMap m_scanned;
    bool m_bScanned = false;
    std::vector<STraceDamage> m_damage;
    // A file read through the map: rows from row0 on are the records of a
    // run from file number dwFileFirst on, ending at qwEnd; or one line.
    struct RowSegment {
        DWORD row0 = 0, rows = 0;
        DWORD dwFileFirst = 0;
        UINT64 qwEnd = 0;
        std::vector<BYTE> line;
    };
    std::vector<RowSegment> m_rows;
};
