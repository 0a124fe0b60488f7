// CTableScan: a walk over a run of a trace's records on a worker thread,
// giving one number per record (a graph record or not, a row's text lines),
// for the whole-table work of the trace table that is not filtering. It
// reads through a bulk reader of its own and hands its results over in
// chunks (see CChunkWorkers): a message per chunk, taken with Next.
#pragma once

#include "chunkworkers.h"
#include "strace.h"

#include <functional>
#include <memory>
#include <vector>

class CTraceFile;

// The results of records first .. first + values.size() - 1 (-1: the record
// could not be read).
struct CTableScanChunk {
    DWORD generation = 0;
    DWORD first = 0;
    std::vector<int> values;
    bool last = false;
};

class CTableScan : private CChunkWorkers<CTableScanChunk> {
public:
    // Called on the worker for each record; must touch nothing the
    // user-interface thread changes.
    using Measure = std::function<int(const _STRACE& rec)>;
    static constexpr DWORD kChunkRecords = 8192;

    CTableScan() = default;
    ~CTableScan();
    CTableScan(const CTableScan&) = delete;
    CTableScan& operator=(const CTableScan&) = delete;

    // Cancels a running walk and starts one over records first .. end - 1.
    BOOL Start(HWND target, UINT message, CTraceFile& file, DWORD first, DWORD end, Measure measure);
    // See CChunkWorkers.
    using CChunkWorkers::Cancel, CChunkWorkers::Halt, CChunkWorkers::Resume, CChunkWorkers::Running,
        CChunkWorkers::Generation, CChunkWorkers::Next;

private:
    void Run(HWND target, UINT message, DWORD generation, CTraceFile* file, DWORD first, DWORD end);

    Measure m_measure;
};
