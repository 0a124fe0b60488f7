// Another program that holds a file: a child process that opens it, takes a
// lock of one kind (or none) and keeps both until it is ended, so that a
// test sees what a program of the suite does while another program, or
// another user, holds the file.
#pragma once
#pragma GCC visibility push(default)

#include <string>
#include <sys/types.h>

namespace qx::testkit {

enum class ForeignLock {
    None,           // open only
    FlockShared,    // flock(LOCK_SH)
    FlockExclusive, // flock(LOCK_EX)
    OfdRead,        // an open-file-description read lock of the whole file
    OfdWrite,       // the same, a write lock
    PosixRead,      // a process-associated (fcntl F_SETLK) read lock of the whole file
    PosixWrite,     // the same, a write lock
};
const char* NameOf(ForeignLock kind);
constexpr ForeignLock kEveryForeignLock[] = {
    ForeignLock::FlockShared, ForeignLock::FlockExclusive, ForeignLock::OfdRead,
    ForeignLock::OfdWrite,    ForeignLock::PosixRead,      ForeignLock::PosixWrite,
};

class LockHolder {
public:
    // Starts the child; it runs as the user uid when one is given (the test
    // then runs as root). Held() tells whether it holds the file.
    LockHolder(const std::string& path, ForeignLock kind, uid_t uid = uid_t(-1));
    // Ends the child (SIGKILL) and reaps it.
    ~LockHolder();
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    bool Held() const { return held_; }
    // The errno of the child's open or lock when it does not hold the file.
    int Error() const { return error_; }

private:
    pid_t pid_ = -1;
    bool held_ = false;
    int error_ = 0;
};

// The user "nobody" (65534 when it is not in the user database).
uid_t NobodyUid();

// Makes the kernel refuse the calling thread's flock() and open-file-
// description locks with `error` from now on, as a file system without
// such locks does (ENOLCK: a network share out of locks). For a process
// of its own: it cannot be undone.
bool RefuseLocksOfThisThread(int error);

} // namespace qx::testkit

#pragma GCC visibility pop
