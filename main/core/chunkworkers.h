// CChunkWorkers: the threads of a walk over a trace table and the queue that
// hands their results to the user-interface thread in chunks.
//
// A worker never sends to or waits on the user-interface thread: Deliver
// queues a chunk and posts the target window a message (wParam the chunk's
// generation, lParam 0); the receiver takes the chunks with Next and drops
// those of an older generation than Generation(). Chunks stay owned here
// until taken; Cancel, a new Start and the destructor free the rest, so a
// message that never arrives (a destroyed window) loses nothing.
//
// Start and Cancel may come from different threads: they are serialised,
// and after Halt no walk starts until Resume.
#pragma once

#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

// Chunk: a struct with a DWORD `generation`.
template <class Chunk>
class CChunkWorkers {
public:
    CChunkWorkers() = default;
    // A class built on it cancels in its own destructor: its workers use
    // that class's members.
    ~CChunkWorkers() { Cancel(); }
    CChunkWorkers(const CChunkWorkers&) = delete;
    CChunkWorkers& operator=(const CChunkWorkers&) = delete;

    // Cancels the running walk and starts the next: launch(generation)
    // starts each worker with Launch. FALSE, with no worker running, when
    // halted or when a worker cannot be started.
    template <class Launcher>
    BOOL Start(Launcher launch) {
        std::lock_guard<std::mutex> control(m_control);
        CancelLocked();
        if (m_bHalted) return FALSE;
        m_bCancel.store(false);
        try {
            launch(m_dwGeneration.fetch_add(1) + 1);
        } catch (const std::system_error&) {
            CancelLocked();
            return FALSE;
        }
        return TRUE;
    }
    // Starts a worker that runs body(); only from Start's launcher.
    template <class Body>
    void Launch(Body body) {
        m_nRunning.fetch_add(1);
        try {
            m_workers.emplace_back([this, body = std::move(body)]() mutable {
                body();
                m_nRunning.fetch_sub(1);
            });
        } catch (...) {
            m_nRunning.fetch_sub(1);
            throw;
        }
    }
    // Stops the workers, waits for them to end and frees the chunks not
    // taken. Afterwards the walk touches neither the file nor the window.
    void Cancel() {
        std::lock_guard<std::mutex> control(m_control);
        CancelLocked();
    }
    // Cancels, and refuses every Start until Resume.
    void Halt() {
        std::lock_guard<std::mutex> control(m_control);
        m_bHalted = true;
        CancelLocked();
    }
    void Resume() {
        std::lock_guard<std::mutex> control(m_control);
        m_bHalted = false;
    }
    // Tells every worker to stop, without waiting (a worker may call it).
    void Stop() {
        std::lock_guard<std::mutex> lock(m_queueLock);
        m_bCancel.store(true);
        m_changed.notify_all();
    }
    // Raised by Stop: a worker ends at its next look.
    const std::atomic<bool>& CancelFlag() const { return m_bCancel; }
    BOOL Running() const { return m_nRunning.load() > 0; }
    DWORD Generation() const { return m_dwGeneration.load(); }

    // The next chunk queued, in the order delivered; null when none is.
    std::unique_ptr<Chunk> Next() {
        std::lock_guard<std::mutex> lock(m_queueLock);
        if (m_queue.empty()) return nullptr;
        std::unique_ptr<Chunk> chunk = std::move(m_queue.front());
        m_queue.pop_front();
        return chunk;
    }

    // Queues a chunk and posts the message. Under the queue lock, the chunk
    // waits until ready() holds, then stamp(chunk) sees it last. False when
    // stopped, or when the window is gone (then every worker stops).
    template <class Ready, class Stamp>
    bool Deliver(HWND target, UINT message, std::unique_ptr<Chunk> chunk, Ready ready, Stamp stamp) {
        const WPARAM generation = chunk->generation;
        {
            std::unique_lock<std::mutex> lock(m_queueLock);
            m_changed.wait(lock, [&] { return m_bCancel.load() || ready(); });
            if (m_bCancel.load()) return false;
            stamp(*chunk);
            m_queue.push_back(std::move(chunk));
            m_changed.notify_all();
        }
        if (::PostMessageW(target, message, generation, 0)) return true;
        Stop();
        return false;
    }
    bool Deliver(HWND target, UINT message, std::unique_ptr<Chunk> chunk) {
        return Deliver(target, message, std::move(chunk), [] { return true; }, [](Chunk&) {});
    }

private:
    void CancelLocked() {
        Stop();
        for (std::thread& worker : m_workers)
            if (worker.joinable()) worker.join();
        m_workers.clear();
        std::lock_guard<std::mutex> lock(m_queueLock);
        m_queue.clear();
    }

    std::mutex m_control; // Start, Cancel, Halt and Resume; then m_queueLock
    bool m_bHalted = false;
    std::vector<std::thread> m_workers;
    std::atomic<bool> m_bCancel{false};
    std::atomic<int> m_nRunning{0};
    std::atomic<DWORD> m_dwGeneration{0};
    std::mutex m_queueLock;
    std::condition_variable m_changed; // a chunk queued, or a stop
    std::deque<std::unique_ptr<Chunk>> m_queue;
};
