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
// Verdicts go out in chunks. A worker never sends to or waits on the
// user-interface thread: it queues a chunk in the pass and posts the target
// window the message (wParam the generation, lParam 0). The receiver takes
// the queued chunks with NextVerdicts and applies them; a chunk of an older
// generation than Generation() is dropped. The chunks stay owned by the
// pass until taken; Cancel, a new Start and the destructor free the rest, so
// a message that never arrives (a destroyed window) loses nothing.
#pragma once

#include "filterall.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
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

class CFilterPass {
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
    // Stops the workers, waits for them to end and frees the chunks not
    // taken. Afterwards the pass touches neither the file nor the window.
    void Cancel();
    // TRUE while a worker judges.
    BOOL Running() const { return m_nRunning.load() > 0; }
    // The generation of the latest Start; chunks of others are stale.
    DWORD Generation() const { return m_dwGeneration.load(); }
    // The next chunk queued for the receiver, in the order judged; null when
    // none is queued.
    std::unique_ptr<CFilterVerdicts> NextVerdicts();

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
    // Stops every worker (a cancel, or the window is gone).
    void StopWorkers();

    CFilterSnapshot m_snapshot;
    std::vector<std::thread> m_workers;
    std::atomic<bool> m_bCancel{false};
    std::atomic<int> m_nRunning{0};
    std::atomic<DWORD> m_dwGeneration{0};
    std::mutex m_queueLock;
    std::deque<std::unique_ptr<CFilterVerdicts>> m_queue;
    int m_nUnfinished = 0;       // workers that have not queued their final chunk (under m_queueLock)
    bool m_bFocusQueued = false; // the focus worker's first chunk is queued (under m_queueLock)
    std::condition_variable m_focusQueued;
};
