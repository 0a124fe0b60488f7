// The graph work's threads: started when first needed, then waiting for the
// next job, so that a start or a paint does not pay for new threads each
// time it splits its work.
#include "graphtasks.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

#include <unistd.h>

namespace {

class TaskPool {
public:
    // Runs the job on the caller and helpers - 1 of the pool's threads;
    // false when the pool is busy with another job.
    bool Run(size_t tasks, unsigned helpers, void (*call)(const void*, size_t, unsigned),
             const void* context) {
        // A forked child has none of the threads, and its copy of the
        // mutex may have been held by one of them at the fork.
        if (m_pid != ::getpid()) return false;
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_busy) return false;
        m_busy = true;
        while (m_threads.size() + 1 < helpers) {
            const unsigned w = (unsigned)m_threads.size() + 1;
            m_threads.emplace_back([this, w] { Serve(w); });
        }
        m_call = call;
        m_context = context;
        m_tasks = tasks;
        m_next = 0;
        m_helpers = helpers;
        m_working = helpers - 1;
        ++m_job;
        lock.unlock();
        m_start.notify_all();
        Work(0);
        lock.lock();
        m_done.wait(lock, [this] { return m_working == 0; });
        m_busy = false;
        return true;
    }

    static TaskPool& Get() {
        // Never destroyed: its threads wait for work until the process ends.
        static TaskPool* pool = new TaskPool;
        return *pool;
    }

private:
    void Serve(unsigned w) {
        uint64_t seen = 0;
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_start.wait(lock, [&] { return m_job != seen; });
            seen = m_job;
            if (w >= m_helpers) continue;
            lock.unlock();
            Work(w);
            lock.lock();
            if (--m_working == 0) m_done.notify_one();
        }
    }
    void Work(unsigned w) {
        for (size_t i; (i = m_next++) < m_tasks;)
            m_call(m_context, i, w);
    }

    std::mutex m_mutex;
    std::condition_variable m_start, m_done;
    std::vector<std::thread> m_threads;
    const pid_t m_pid = ::getpid();
    bool m_busy = false;
    uint64_t m_job = 0;
    void (*m_call)(const void*, size_t, unsigned) = nullptr;
    const void* m_context = nullptr;
    size_t m_tasks = 0;
    std::atomic<size_t> m_next{0};
    unsigned m_helpers = 0, m_working = 0;
};

} // namespace

void RunGraphTaskJob(size_t tasks, unsigned threads, void (*call)(const void*, size_t, unsigned),
                     const void* context) {
    if (TaskPool::Get().Run(tasks, threads, call, context)) return;
    for (size_t i = 0; i < tasks; ++i)
        call(context, i, 0);
}
