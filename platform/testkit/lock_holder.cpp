/*
 * Forks a child that opens and locks a file and then sends one errno value back through a pipe.
 * The constructor waits for that number, so on success the lock is already in place when it
 * returns. The child sleeps until the destructor kills it, and its death releases the lock.
 * Separately, a seccomp filter can make lock calls fail in the calling thread itself.
 */
#include "testkit/lock_holder.h"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <grp.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qx::testkit {

const char* NameOf(ForeignLock kind) {
    switch (kind) {
    case ForeignLock::None:
        return "open only";
    case ForeignLock::FlockShared:
        return "flock shared";
    case ForeignLock::FlockExclusive:
        return "flock exclusive";
    case ForeignLock::OfdRead:
        return "OFD read lock";
    case ForeignLock::OfdWrite:
        return "OFD write lock";
    case ForeignLock::PosixRead:
        return "POSIX read lock";
    case ForeignLock::PosixWrite:
        return "POSIX write lock";
    }
    // Reached only by a value outside the enumerators.
    return "?";
}

bool RefuseLocksOfThisThread(int error) {
    // Jump offsets count from the next instruction, so adding or removing one means recounting
    // them. For flock, the 5 skips from the fourth entry to the last, which returns the errno;
    // another architecture skips 6 to the ALLOW before it. Plain F_SETLK lies below F_OFD_GETLK
    // and stays allowed.
    struct sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 0, 6),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_flock, 5, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_fcntl, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, args[1])),
        // F_OFD_GETLK, F_OFD_SETLK and F_OFD_SETLKW are refused.
        BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, F_OFD_GETLK, 0, 1),
        BPF_JUMP(BPF_JMP | BPF_JGT | BPF_K, F_OFD_SETLKW, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (unsigned(error) & SECCOMP_RET_DATA)),
    };
    struct sock_fprog program = {sizeof filter / sizeof filter[0], filter};
    // Without no_new_privs the kernel lets only a privileged thread install a filter.
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

uid_t NobodyUid() {
    const passwd* pw = getpwnam("nobody");
    return pw ? pw->pw_uid : uid_t(65534);
}

LockHolder::LockHolder(const std::string& path, ForeignLock kind, uid_t uid) {
    const bool writes = kind == ForeignLock::OfdWrite || kind == ForeignLock::PosixWrite;
    // Zeroing matters: l_len 0 means up to the end of the file, and OFD commands require l_pid 0.
    struct flock range = {};
    range.l_type = writes ? F_WRLCK : F_RDLCK;
    range.l_whence = SEEK_SET; // from 0 to the end and beyond
    const char* file = path.c_str();
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        error_ = errno;
        return;
    }
    // The child makes only system calls: the test's other threads may hold
    // the allocator's locks at the fork.
    pid_ = fork();
    if (pid_ == 0) {
        close(report[0]);
        int result = 0;
        // Groups go first, since after setuid the child may no longer change them. The uid number
        // doubles as the group id.
        if (uid != uid_t(-1) && (setgroups(0, nullptr) != 0 || setgid(gid_t(uid)) != 0 || setuid(uid) != 0))
            result = errno;
        int fd = -1;
        if (result == 0) {
            // A write lock through fcntl needs a descriptor open for writing; flock accepts either
            // mode.
            fd = open(file, (writes ? O_RDWR : O_RDONLY) | O_NOCTTY | O_NONBLOCK);
            if (fd < 0) result = errno;
        }
        if (result == 0) {
            int r = 0;
            switch (kind) {
            case ForeignLock::None:
                break;
            case ForeignLock::FlockShared:
                r = flock(fd, LOCK_SH | LOCK_NB);
                break;
            case ForeignLock::FlockExclusive:
                r = flock(fd, LOCK_EX | LOCK_NB);
                break;
            case ForeignLock::OfdRead:
            case ForeignLock::OfdWrite:
                r = fcntl(fd, F_OFD_SETLK, &range);
                break;
            case ForeignLock::PosixRead:
            case ForeignLock::PosixWrite:
                r = fcntl(fd, F_SETLK, &range);
                break;
            }
            if (r != 0) result = errno;
        }
        if (write(report[1], &result, sizeof result) != sizeof result) _exit(1);
        for (;;)
            pause();
    }
    // With the parent's write end closed, a child that dies early gives end of file, which becomes
    // EIO below.
    close(report[1]);
    if (pid_ < 0) {
        error_ = errno;
        close(report[0]);
        return;
    }
    pollfd p{report[0], POLLIN, 0};
    // Stays ETIMEDOUT if poll reports nothing within 10 seconds.
    int result = ETIMEDOUT;
    if (poll(&p, 1, 10000) == 1 && read(report[0], &result, sizeof result) != sizeof result) result = EIO;
    close(report[0]);
    held_ = result == 0;
    error_ = result;
}

LockHolder::~LockHolder() {
    // kill with -1 would signal every process it may reach, and 0 the whole process group.
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
}

} // namespace qx::testkit
