// Work split over the graph threads: every task runs once, a worker number
// is one thread's at a time, and a job started from a task or from another
// thread while one runs still finishes.
#include "graphtasks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace graphtasks_test {
namespace {

// Runs a job of tasks on threads; true when each task ran exactly once and
// no worker number was held by two threads at once.
bool RunsEachTaskOnce(size_t tasks, unsigned threads) {
    std::vector<std::atomic<int>> runs(tasks);
    std::vector<std::atomic<int>> holding(threads);
    std::atomic<bool> ok{true};
    RunGraphTasksOn(tasks, threads, [&](size_t i, unsigned w) {
        if (w >= threads || holding[w]++ != 0) ok = false;
        ++runs[i];
        // Long enough for the other threads to take tasks meanwhile.
        volatile unsigned spin = 0;
        for (int k = 0; k < 2000; ++k)
            spin = spin + (unsigned)k;
        if (w < threads) --holding[w];
    });
    for (const auto& r : runs)
        if (r != 1) return false;
    return ok;
}

TEST(GraphTasks, EachTaskRunsOnceAndAWorkerIsOneThreadAtATime) {
    const struct {
        size_t tasks;
        unsigned threads;
    } cases[] = {{0, 4}, {1, 4}, {3, 8}, {1000, 1}, {1000, 2}, {1000, 8}, {37, 3}};
    for (int round = 0; round < 3; ++round)
        for (const auto& c : cases)
            EXPECT_TRUE(RunsEachTaskOnce(c.tasks, c.threads))
                << c.tasks << " tasks, " << c.threads << " threads";
}

TEST(GraphTasks, JobsStartedFromATaskOrAnotherThreadFinish) {
    // From a task: the inner job runs on the task's thread.
    std::atomic<int> inner{0};
    RunGraphTasks(16, 4, [&](size_t) { RunGraphTasks(10, 4, [&](size_t) { ++inner; }); });
    EXPECT_EQ(inner, 160);
    // Two threads at once: one of them may find the threads busy.
    std::atomic<int> a{0}, b{0};
    std::thread other([&] {
        for (int k = 0; k < 50; ++k)
            RunGraphTasks(64, 4, [&](size_t) { ++b; });
    });
    for (int k = 0; k < 50; ++k)
        RunGraphTasks(64, 4, [&](size_t) { ++a; });
    other.join();
    EXPECT_EQ(a, 50 * 64);
    EXPECT_EQ(b, 50 * 64);
}

} // namespace
} // namespace graphtasks_test
