#include "win/file_share.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qx {

namespace {

enum ShareByte : off_t {
    kReads = 1,
    kWrites,
    kDeletes,
    kDeniesRead,
    kDeniesWrite,
    kDeniesDelete,
};

// FILE_SHARE_* (files.h defines them for callers; the values are fixed).
constexpr DWORD kShareRead = 1, kShareWrite = 2, kShareDelete = 4;

struct flock ByteLock(short type, ShareByte b) {
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(kShareLockBase) + b;
    fl.l_len = 1;
    return fl;
}

// True when an open file description other than fd's holds the byte.
bool HeldByOther(int fd, ShareByte b) {
    struct flock fl = ByteLock(F_WRLCK, b);
    if (fcntl(fd, F_OFD_GETLK, &fl) != 0) return false;
    return fl.l_type != F_UNLCK;
}

void Gate(int fd) {
    while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

void Ungate(int fd) {
    flock(fd, LOCK_UN);
}

} // namespace

DWORD TakeShareLocks(int fd, ShareAccess access, DWORD share) {
    if (!access.Any()) return ERROR_SUCCESS;
    struct Rule {
        bool conflictIf;
        ShareByte held;
    } tests[] = {
        {access.read, kDeniesRead},        {access.write, kDeniesWrite},
        {access.del, kDeniesDelete},       {!(share & kShareRead), kReads},
        {!(share & kShareWrite), kWrites}, {!(share & kShareDelete), kDeletes},
    };
    struct Take {
        bool when;
        ShareByte byte;
    } takes[] = {
        {access.read, kReads},
        {access.write, kWrites},
        {access.del, kDeletes},
        {!(share & kShareRead), kDeniesRead},
        {!(share & kShareWrite), kDeniesWrite},
        {!(share & kShareDelete), kDeniesDelete},
    };
    Gate(fd);
    for (const Rule& r : tests) {
        if (r.conflictIf && HeldByOther(fd, r.held)) {
            Ungate(fd);
            return ERROR_SHARING_VIOLATION;
        }
    }
    for (const Take& t : takes) {
        if (!t.when) continue;
        struct flock fl = ByteLock(F_RDLCK, t.byte);
        fcntl(fd, F_OFD_SETLK, &fl);
    }
    Ungate(fd);
    return ERROR_SUCCESS;
}

ShareGate::ShareGate(const std::string& linuxPath) {
    struct stat st;
    if (stat(linuxPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    fd_ = open(linuxPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd_ >= 0) Gate(fd_);
}

ShareGate::~ShareGate() {
    if (fd_ >= 0) {
        Ungate(fd_);
        close(fd_);
    }
}

bool ShareGate::DeniesDelete() const {
    return fd_ >= 0 && HeldByOther(fd_, kDeniesDelete);
}

} // namespace qx
