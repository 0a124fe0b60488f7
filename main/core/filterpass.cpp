/*
 * Judges the records of a trace through the filter chain, either in one go on the calling thread
 * or shared among workers that send their verdicts out in chunks. Start takes in the snapshot,
 * cuts the judging order into pieces and launches one Run per piece. Run judges a chunk at a time
 * with JudgeSpan and hands it to Deliver, which counts off the workers that are done. The workers
 * share the snapshot and only read it; each has a search pattern and a record cursor of its own.
 */
#include "filterpass.h"

#include "tracereader.h"

#include <algorithm>

namespace {

// Judges records from .. to - 1 into out[0 ..]. Reads on from the reader,
// which stands at `from`; when the reader fails, each further record is
// read alone through the file, so a damaged stretch costs speed, not
// verdicts. False when cancelled.
bool JudgeSpan(const CFilterSnapshot& snapshot, CSearchPattern* pattern, CTraceRecordCursor& cursor,
               DWORD from, DWORD to, BYTE* out, const std::atomic<bool>* cancel) {
    for (DWORD n = from; n < to; ++n) {
        // Tested before each record, so a cancel waits for one record at most. The flag carries no
        // other data, which is why relaxed order is enough. Null means the run cannot be
        // cancelled.
        if (cancel && cancel->load(std::memory_order_relaxed)) return false;
        const _STRACE* rec = cursor.Read(n);
        out[n - from] = !rec                                               ? kVerdictUnreadable
                        : CFilterAll::PassSnapshot(snapshot, rec, pattern) ? kVerdictShown
                                                                           : kVerdictHidden;
    }
    return true;
}

} // namespace

std::vector<BYTE> JudgeAllRecords(const CFilterSnapshot& snapshot, CTraceFile& file, DWORD recordCount) {
    std::vector<BYTE> verdicts(recordCount, kVerdictUnreadable);
    const std::unique_ptr<CSearchPattern> pattern = CFilterAll::MakeTextPattern(snapshot.settings);
    CTraceRecordCursor cursor(file, 0);
    JudgeSpan(snapshot, pattern.get(), cursor, 0, recordCount, verdicts.data(), nullptr);
    return verdicts;
}

CFilterPass::~CFilterPass() {
    // The members of this class go before the base's destructor runs, and Run reads m_snapshot, so
    // the cancel has to come here.
    Cancel();
}

BOOL CFilterPass::Start(HWND target, UINT message, CFilterSnapshot snapshot, CTraceFile& file,
                        DWORD recordCount, DWORD focusRecord) {
    return CChunkWorkers::Start([&](DWORD generation) {
        m_snapshot = std::move(snapshot);

        // The judging order: from a little before the focus to the end, then
        // the records before that; cut into one piece per worker.
        const DWORD focus = std::min(focusRecord, recordCount);
        // Puts the focus in the middle of the first chunk: focus 1000 gives start 872, and the
        // first 256 records are 872 to 1127. A focus of 128 or less starts at 0.
        const DWORD start = focus > kFocusRecords / 2 ? focus - kFocusRecords / 2 : 0;
        const DWORD firstRun = recordCount - start;
        // hardware_concurrency may return 0 when the number is unknown; one worker is then used.
        const unsigned hardware = std::max(1u, std::thread::hardware_concurrency() / 2);
        const unsigned workers = recordCount < 4 * kChunkRecords ? 1 : std::min(kMaxWorkers, hardware);
        m_nUnfinished = int(workers);
        m_bFocusQueued = false;
        for (unsigned k = 0; k < workers; ++k) {
            // a and b are positions in the judging order, not record numbers. The product needs 64
            // bits, and each piece ends where the next begins, so no record is lost or judged
            // twice.
            const DWORD a = DWORD(UINT64(recordCount) * k / workers);
            const DWORD b = DWORD(UINT64(recordCount) * (k + 1) / workers);
            Piece piece;
            // Example: 100000 records and start 60000 give firstRun 40000. Worker 0 takes 60000 to
            // 84999; worker 1 straddles the end and takes 85000 to 99999, then 0 to 9999; worker 2
            // takes 10000 to 34999 and worker 3 the rest.
            if (b <= firstRun) {
                piece.from[0] = start + a, piece.to[0] = start + b;
            } else if (a >= firstRun) {
                piece.from[0] = a - firstRun, piece.to[0] = b - firstRun;
            } else {
                piece.from[0] = start + a, piece.to[0] = recordCount;
                piece.from[1] = 0, piece.to[1] = b - firstRun;
            }
            // The workers hold a pointer to the file, so it must outlive the pass.
            Launch([=, this, file = &file] { Run(target, message, generation, file, piece, k == 0); });
        }
    });
}

bool CFilterPass::Deliver(HWND target, UINT message, std::unique_ptr<CFilterVerdicts> chunk,
                          bool bFocusWorker, bool bWorkersFinal) {
    return CChunkWorkers::Deliver(
        target, message, std::move(chunk), [&] { return bFocusWorker || m_bFocusQueued; },
        [&](CFilterVerdicts& queued) {
            if (bWorkersFinal) queued.last = --m_nUnfinished == 0;
            m_bFocusQueued = true;
        });
}

void CFilterPass::Run(HWND target, UINT message, DWORD generation, CTraceFile* file, Piece piece,
                      bool bFocusWorker) {
    const std::unique_ptr<CSearchPattern> pattern = CFilterAll::MakeTextPattern(m_snapshot.settings);
    const int runs = piece.to[1] > piece.from[1] ? 2 : 1;
    bool ok = true;
    for (int run = 0; ok && run < runs; ++run) {
        const DWORD from = piece.from[run], to = piece.to[run];
        CTraceRecordCursor cursor(*file, from);
        // Each run opens with a small chunk, so its first verdicts go out early; the later chunks
        // are large to save messages.
        DWORD size = kFocusRecords;
        // An empty piece still sends its final chunk, empty.
        for (DWORD at = from; ok && (at < to || (at == from && run == runs - 1));
             at += size, size = kChunkRecords) {
            auto chunk = std::make_unique<CFilterVerdicts>();
            chunk->generation = generation;
            chunk->first = at;
            chunk->verdict.resize(std::min(size, to - at));
            const DWORD end = at + DWORD(chunk->verdict.size());
            const bool final = run == runs - 1 && end == to;
            ok = JudgeSpan(m_snapshot, pattern.get(), cursor, at, end, chunk->verdict.data(),
                           &CancelFlag()) &&
                 Deliver(target, message, std::move(chunk), bFocusWorker, final);
            if (final) break;
        }
    }
}
