#include "filterpass.h"

#include "tracereader.h"

#include <algorithm>

namespace {

// Judges records from .. to - 1 into out[0 ..]. Reads on from the reader,
// which stands at `from`; when the reader fails, each further record is
// read alone through the file, so a damaged stretch costs speed, not
// verdicts. False when cancelled.
bool JudgeSpan(const CFilterSnapshot& snapshot, CSearchPattern* pattern, CTraceFile& file,
               CTraceBlockReader& reader, DWORD from, DWORD to, BYTE* out, const std::atomic<bool>* cancel) {
    bool bulk = true;
    std::vector<BYTE> single;
    for (DWORD n = from; n < to; ++n) {
        if (cancel && cancel->load(std::memory_order_relaxed)) return false;
        const _STRACE* rec = bulk ? reader.Next() : nullptr;
        if (!rec) {
            bulk = false;
            single.resize(STRACE_BUFFER_SIZE);
            if (file.ReadRecord(n, single.data(), STRACE_BUFFER_SIZE))
                rec = reinterpret_cast<const _STRACE*>(single.data());
        }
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
    CTraceBlockReader reader;
    reader.OpenAt(file, 0);
    JudgeSpan(snapshot, pattern.get(), file, reader, 0, recordCount, verdicts.data(), nullptr);
    return verdicts;
}

CFilterPass::~CFilterPass() {
    Cancel();
}

BOOL CFilterPass::Start(HWND target, UINT message, CFilterSnapshot snapshot, CTraceFile& file,
                        DWORD recordCount, DWORD focusRecord) {
    Cancel();
    m_snapshot = std::move(snapshot);
    const DWORD generation = m_dwGeneration.fetch_add(1) + 1;
    m_bCancel.store(false);
    m_bRunning.store(true);
    try {
        m_worker = std::thread(&CFilterPass::Run, this, target, message, generation, &file, recordCount,
                               focusRecord);
    } catch (const std::system_error&) {
        m_bRunning.store(false);
        return FALSE;
    }
    return TRUE;
}

void CFilterPass::Cancel() {
    m_bCancel.store(true);
    if (m_worker.joinable()) m_worker.join();
    m_bRunning.store(false);
    std::lock_guard<std::mutex> lock(m_queueLock);
    m_queue.clear();
}

std::unique_ptr<CFilterVerdicts> CFilterPass::NextVerdicts() {
    std::lock_guard<std::mutex> lock(m_queueLock);
    if (m_queue.empty()) return nullptr;
    std::unique_ptr<CFilterVerdicts> chunk = std::move(m_queue.front());
    m_queue.pop_front();
    return chunk;
}

bool CFilterPass::Deliver(HWND target, UINT message, std::unique_ptr<CFilterVerdicts> chunk) {
    if (m_bCancel.load()) return false;
    const WPARAM generation = chunk->generation;
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        m_queue.push_back(std::move(chunk));
    }
    return ::PostMessage(target, message, generation, 0) != FALSE;
}

void CFilterPass::Run(HWND target, UINT message, DWORD generation, CTraceFile* file, DWORD recordCount,
                      DWORD focusRecord) {
    const std::unique_ptr<CSearchPattern> pattern = CFilterAll::MakeTextPattern(m_snapshot.settings);
    // Judged first: from a little before the focus to the end, then the
    // records before that.
    const DWORD focus = std::min(focusRecord, recordCount);
    const DWORD start = focus > kFocusRecords / 2 ? focus - kFocusRecords / 2 : 0;
    struct Span {
        DWORD from, to;
    };
    const Span spans[2] = {{start, recordCount}, {0, start}};
    bool ok = true;
    CTraceBlockReader reader;
    for (const Span& span : spans) {
        if (!ok || span.from >= span.to) continue;
        const bool finalSpan = &span == &spans[1] || start == 0;
        reader.OpenAt(*file, span.from);
        DWORD size = kFocusRecords;
        for (DWORD at = span.from; ok && at < span.to; at += size, size = kChunkRecords) {
            auto chunk = std::make_unique<CFilterVerdicts>();
            chunk->generation = generation;
            chunk->first = at;
            chunk->verdict.resize(std::min(size, span.to - at));
            const DWORD end = at + DWORD(chunk->verdict.size());
            chunk->last = finalSpan && end == span.to;
            ok = JudgeSpan(m_snapshot, pattern.get(), *file, reader, at, end, chunk->verdict.data(),
                           &m_bCancel) &&
                 Deliver(target, message, std::move(chunk));
        }
    }
    if (recordCount == 0) {
        // Nothing to judge: one empty final chunk tells the receiver.
        auto chunk = std::make_unique<CFilterVerdicts>();
        chunk->generation = generation;
        chunk->last = true;
        Deliver(target, message, std::move(chunk));
    }
    m_bRunning.store(false);
}
