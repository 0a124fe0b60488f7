// Work split over a few threads: the reading of a trace in pieces, the bar
// walks of a paint and the filling of the point store's columns. The
// threads are started once and wait between jobs.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <thread>

// Runs call(context, i, w) for i in [0, tasks) on this thread (w 0) and up
// to threads - 1 waiting ones (w 1, 2, ...), each i once; returns when all
// are done. A job started while another runs (from one of its tasks, or
// from another thread) runs on its caller's thread alone.
void RunGraphTaskJob(size_t tasks, unsigned threads, void (*call)(const void*, size_t, unsigned),
                     const void* context);

// Runs f(0, w) ... f(tasks - 1, w) on this thread (w 0) and up to
// threads - 1 others (w 1, 2, ...): w says which, for what a thread keeps
// from one task to the next.
template <class F> void RunGraphTasksOn(size_t tasks, unsigned threads, const F& f) {
    if (tasks == 0) return;
    if (threads <= 1 || tasks == 1) {
        for (size_t i = 0; i < tasks; ++i)
            f(i, 0u);
        return;
    }
    RunGraphTaskJob(
        tasks, threads,
        [](const void* context, size_t i, unsigned w) { (*static_cast<const F*>(context))(i, w); }, &f);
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
