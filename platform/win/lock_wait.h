// Waits on a lock that another process may hold end within a bound: a
// program of the suite never hangs on another program's or another user's
// lock. What cannot be had within the bound fails as "in use by another
// program".
#pragma once
#pragma GCC visibility push(default)

#include <chrono>

namespace qx {

// How long a lock held by another process is waited for (about 2 s).
std::chrono::milliseconds LockWaitBound();
// Tests set a shorter bound; zero or less sets the default again.
void SetLockWaitBoundForTests(std::chrono::milliseconds bound);

// flock(fd, how) (LOCK_SH or LOCK_EX), tried until the bound: 0 when taken;
// else -1 with errno EWOULDBLOCK when another holds it past the bound, or
// the error of the call.
int FlockWithinBound(int fd, int how);

} // namespace qx

#pragma GCC visibility pop
