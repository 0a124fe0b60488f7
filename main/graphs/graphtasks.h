// Work split over a few threads: the bar walks of a paint and the filling
// of the point store's columns.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

// Runs f(0, w) ... f(tasks - 1, w) on this thread (w 0) and up to
// threads - 1 others (w 1, 2, ...): w says which, for what a thread keeps
// from one task to the next.
template <class F> void RunGraphTasksOn(size_t tasks, unsigned threads, const F& f) {
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads && t < tasks; ++t)
        pool.emplace_back([&, t] {
            for (size_t i; (i = next++) < tasks;)
                f(i, t);
        });
    for (size_t i; (i = next++) < tasks;)
        f(i, 0u);
    for (std::thread& t : pool)
        t.join();
}

// Runs f(0) ... f(tasks - 1) on this thread and up to threads - 1 others.
template <class F> void RunGraphTasks(size_t tasks, unsigned threads, const F& f) {
    RunGraphTasksOn(tasks, threads, [&f](size_t i, unsigned) { f(i); });
}

// Threads worth starting for work (about samples walked) in tasks: one
// below 50,000, else one a core, up to eight.
inline unsigned GraphThreadsFor(int64_t work, size_t tasks) {
    if (work < 50000) return 1;
    // Asking for the cores reads a file: once is enough.
    static const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return (unsigned)std::min<size_t>({(size_t)8, (size_t)cores, tasks});
}
