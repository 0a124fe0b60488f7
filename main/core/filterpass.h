// CFilterPass: judges a whole trace table through the filter chain on
// worker threads, so that refiltering a large trace leaves the user
// interface free.
//
// The pass works on a snapshot of the chain taken when it starts and on the
// records the trace file held then, read through a bulk reader of its own
// (its own file handle: the table's reads are not disturbed, and the file's
// lock is taken only while the reader opens). Records from a little before
// the focus record to the end are judged first, then the records before
// them, so the rows on screen are right at once.
//
// Verdicts go out in chunks (see CChunkWorkers): a message per chunk, taken
// with NextVerdicts; a chunk of an older generation than Generation() is
// dropped.
#pragma once

#include "chunkworkers.h"
#include "filterall.h"

#include <memory>
#include <vector>

class CTraceFile;

// A record's verdict.
enum : BYTE {
    kVerdictHidden = 0,
    kVerdictShown = 1,
    kVerdictUnreadable = 2, // the record could not be read: keep the row as it is
};

// The verdicts of records first .. first + verdict.size() - 1.
struct CFilterVerdicts {
    DWORD generation = 0;
    DWORD first = 0;
    std::vector<BYTE> verdict;
    bool last = false; // the pass's final chunk: every record has been judged
};

// Receives the verdict of one record; the synchronous reference's output.
typedef void (*PFN_RECORD_VERDICT)(DWORD record, BYTE verdict, void* context);

// The verdicts of records 0 .. recordCount - 1, judged in order on the
// calling thread through the same reader and chain the pass uses.
std::vector<BYTE> JudgeAllRecords(const CFilterSnapshot& snapshot, CTraceFile& file, DWORD recordCount);

class CFilterPass : private CChunkWorkers<CFilterVerdicts> {
public:
    // Records judged before the first chunk goes out, from a little before
    // the focus; then chunks of kChunkRecords.
    static constexpr DWORD kFocusRecords = 256;
    static constexpr DWORD kChunkRecords = 16384;
    // A large table is shared among up to this many workers, each with a
    // reader of its own; the first takes the records from the focus on.
    static constexpr unsigned kMaxWorkers = 4;

    CFilterPass() = default;
    ~CFilterPass();
    CFilterPass(const CFilterPass&) = delete;
    CFilterPass& operator=(const CFilterPass&) = delete;

    // Cancels a running pass and starts judging records 0 .. recordCount - 1
    // of the file, beginning near focusRecord. FALSE when no worker can be
    // started.
    BOOL Start(HWND target, UINT message, CFilterSnapshot snapshot, CTraceFile& file, DWORD recordCount,
               DWORD focusRecord);
    // Cancel, Halt, Resume, Running (TRUE while a worker judges) and
    // Generation (of the latest Start; chunks of others are stale): see
    // CChunkWorkers.
    using CChunkWorkers::Cancel, CChunkWorkers::Halt, CChunkWorkers::Resume, CChunkWorkers::Running,
        CChunkWorkers::Generation;
    // The next chunk queued for the receiver, in the order judged; null when
    // none is queued.
    std::unique_ptr<CFilterVerdicts> NextVerdicts() { return Next(); }

private:
    // What one worker judges, in order: up to two runs of records.
    struct Piece {
        DWORD from[2] = {0, 0};
        DWORD to[2] = {0, 0};
    };
    void Run(HWND target, UINT message, DWORD generation, CTraceFile* file, Piece piece, bool bFocusWorker);
    // Queues a chunk and posts the message; false when the pass is cancelled
    // or the window is gone. The other workers queue nothing before the
    // focus worker's first chunk. A worker's final chunk is the pass's last
    // when every other worker has queued its own.
    bool Deliver(HWND target, UINT message, std::unique_ptr<CFilterVerdicts> chunk, bool bFocusWorker,
                 bool bWorkersFinal);

    CFilterSnapshot m_snapshot;
    // Both under the queue lock (within Deliver) once the workers run:
    int m_nUnfinished = 0;       // workers that have not queued their final chunk
    bool m_bFocusQueued = false; // the focus worker's first chunk is queued
};
