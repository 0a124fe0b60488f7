/*
 * Runs a measuring function over a range of records on a worker thread. Start stores the function
 * and launches Run, which reads through its own cursor, fills one chunk at a time and ends early
 * when cancelled or when a chunk cannot be delivered. The trace file is held by pointer and must
 * outlive the walk.
 */
#include "tablescan.h"

#include "tracereader.h"

#include <algorithm>

CTableScan::~CTableScan() {
    Cancel();
}

BOOL CTableScan::Start(HWND target, UINT message, CTraceFile& file, DWORD first, DWORD end, Measure measure) {
    if (!target || !measure || end < first) {
        Cancel();
        return FALSE;
    }
    return CChunkWorkers::Start([&](DWORD generation) {
        m_measure = std::move(measure);
        Launch([=, this, file = &file] { Run(target, message, generation, file, first, end); });
    });
}

void CTableScan::Run(HWND target, UINT message, DWORD generation, CTraceFile* file, DWORD first, DWORD end) {
    const std::atomic<bool>& cancel = CancelFlag();
    CTraceRecordCursor cursor(*file, first);
    DWORD n = first;
    // Records 0 to 9999 give chunks of 8192 and 1808 values; an empty range still gives one empty
    // chunk marked last.
    for (DWORD at = first; !cancel.load() && (at < end || at == first); at += kChunkRecords) {
        auto chunk = std::make_unique<CTableScanChunk>();
        chunk->generation = generation;
        chunk->first = at;
        chunk->values.resize(std::min<DWORD>(kChunkRecords, end - at));
        for (int& value : chunk->values) {
            const _STRACE* rec = cursor.Read(n++);
            value = rec ? m_measure(*rec) : -1;
        }
        chunk->last = at + DWORD(chunk->values.size()) >= end;
        if (!CChunkWorkers::Deliver(target, message, std::move(chunk))) break;
        if (at + kChunkRecords >= end) break;
    }
}
