#include "tablescan.h"

#include "tracereader.h"

#include <algorithm>

CTableScan::~CTableScan() {
    Cancel();
}

BOOL CTableScan::Start(HWND target, UINT message, CTraceFile& file, DWORD first, DWORD end, Measure measure) {
    Cancel();
    if (!target || !measure || end < first) return FALSE;
    m_measure = std::move(measure);
    m_bCancel = false;
    m_bRunning = true;
    const DWORD generation = ++m_dwGeneration;
    try {
        m_worker = std::thread(&CTableScan::Run, this, target, message, generation, &file, first, end);
    } catch (...) {
        m_bRunning = false;
        return FALSE;
    }
    return TRUE;
}

void CTableScan::Cancel() {
    m_bCancel = true;
    if (m_worker.joinable()) m_worker.join();
    m_bRunning = false;
    std::lock_guard<std::mutex> lock(m_queueLock);
    m_queue.clear();
}

std::unique_ptr<CTableScanChunk> CTableScan::Next() {
    std::lock_guard<std::mutex> lock(m_queueLock);
    if (m_queue.empty()) return nullptr;
    std::unique_ptr<CTableScanChunk> chunk = std::move(m_queue.front());
    m_queue.pop_front();
    return chunk;
}

void CTableScan::Run(HWND target, UINT message, DWORD generation, CTraceFile* file, DWORD first, DWORD end) {
    CTraceRecordCursor cursor(*file, first);
    DWORD n = first;
    for (DWORD at = first; !m_bCancel.load() && (at < end || at == first); at += kChunkRecords) {
        auto chunk = std::make_unique<CTableScanChunk>();
        chunk->generation = generation;
        chunk->first = at;
        chunk->values.resize(std::min<DWORD>(kChunkRecords, end - at));
        for (int& value : chunk->values) {
            const _STRACE* rec = cursor.Read(n++);
            value = rec ? m_measure(*rec) : -1;
        }
        chunk->last = at + DWORD(chunk->values.size()) >= end;
        {
            std::lock_guard<std::mutex> lock(m_queueLock);
            m_queue.push_back(std::move(chunk));
        }
        if (!::PostMessageW(target, message, generation, 0)) break;
        if (at + kChunkRecords >= end) break;
    }
    m_bRunning = false;
}
