/*
 * Polls with non-blocking flock calls, because flock has no time limit of its own. Each wait reads
 * the process-wide bound once at its start, so a change affects only later waits.
 */
#include "win/lock_wait.h"

#include <atomic>
#include <cerrno>
#include <sys/file.h>
#include <thread>

namespace qx {

namespace {

constexpr std::chrono::milliseconds kDefaultBound{2000};
std::atomic<long long> g_boundMs{kDefaultBound.count()};

} // namespace

std::chrono::milliseconds LockWaitBound() {
    return std::chrono::milliseconds(g_boundMs.load(std::memory_order_relaxed));
}

void SetLockWaitBoundForTests(std::chrono::milliseconds bound) {
    g_boundMs.store(bound.count() > 0 ? bound.count() : kDefaultBound.count(), std::memory_order_relaxed);
}

int FlockWithinBound(int fd, int how) {
    using Clock = std::chrono::steady_clock;
    // A steady clock keeps the deadline unmoved when the system time is set.
    const Clock::time_point deadline = Clock::now() + LockWaitBound();
    // Short pauses first: a lock of our own kind is held for microseconds.
    std::chrono::microseconds pause{100};
    for (;;) {
        if (::flock(fd, how | LOCK_NB) == 0) return 0;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return -1;
        const Clock::time_point now = Clock::now();
        if (now >= deadline) {
            errno = EWOULDBLOCK;
            return -1;
        }
        // Pauses double from 100 to 12800 microseconds, then stay at 20000; the last is cut short
        // so one more try falls at the deadline.
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::microseconds(20000));
    }
}

} // namespace qx
