#include "win/file_share.h"

#include "win/lock_wait.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <map>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace qx {

namespace {

enum ShareKind : off_t {
    kReads = 1,
    kWrites,
    kDeletes,
    kDeniesRead,
    kDeniesWrite,
    kDeniesDelete,
};

// FILE_SHARE_* (files.h defines them for callers; the values are fixed).
constexpr DWORD kShareRead = 1, kShareWrite = 2, kShareDelete = 4;

// Each kind has a span of bytes: a descriptor that can read holds a shared
// lock on the span's first byte; one that can only write (a file the user
// may write but not read) can hold only exclusive locks, so it takes a byte
// of its own further on in the span.
constexpr off_t kSpan = 0x1000;

struct flock SpanLock(short type, ShareKind kind, off_t slot, off_t length) {
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(kShareLockBase) + kind * kSpan + slot;
    fl.l_len = length;
    return fl;
}

// A lock call that failed for another reason than a lock that stands in
// its way: locks the file system cannot give (a network share out of
// locks, or one without locks of the kind) fail as ERROR_LOCK_FAILED; any
// other error as itself.
DWORD LockCallError(int error) {
    switch (error) {
    case ENOLCK:
    case EINVAL:
    case EOPNOTSUPP:
    case ENOSYS: return ERROR_LOCK_FAILED;
    default: return Win32ErrorFromErrno(error);
    }
}

// Whether a lock is one of the share-mode records: one byte of a span.
bool IsShareRecord(const struct flock& fl) {
    const off_t base = off_t(kShareLockBase) + kReads * kSpan;
    return fl.l_len == 1 && fl.l_start >= base && fl.l_start < base + (kDeniesDelete - kReads + 1) * kSpan;
}

// Reads the next field of a /proc/locks line: the text up to a space.
std::string_view NextField(std::string_view& line) {
    const size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        line = {};
        return {};
    }
    line.remove_prefix(start);
    const size_t end = std::min(line.find(' '), line.size());
    std::string_view field = line.substr(0, end);
    line.remove_prefix(end);
    return field;
}

template <class T> bool ParseNumber(std::string_view text, T& out, int base = 10) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out, base);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// Whether the kernel's list of locks (/proc/locks) holds a share-mode
// record of the kind's span on the file behind fd. A line reads
// "N: KIND ADVISORY READ|WRITE PID MAJ:MIN:INODE START END", a waiter's
// with "->" after the number. Unknown when the list cannot be read.
enum class Listed { No, Yes, Unknown };
Listed RecordListed(int fd, ShareKind kind) {
    struct stat st;
    if (fstat(fd, &st) != 0) return Listed::Unknown;
    FILE* list = fopen("/proc/locks", "re");
    if (!list) return Listed::Unknown;
    const unsigned long long first = kShareLockBase + kind * kSpan;
    Listed found = Listed::No;
    char buf[256];
    while (found == Listed::No && fgets(buf, sizeof buf, list)) {
        std::string_view line(buf);
        if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
        NextField(line); // "N:"
        std::string_view f = NextField(line);
        if (f == "->") continue; // waits for a lock, holds none
        NextField(line);         // ADVISORY or MANDATORY
        NextField(line);         // READ or WRITE
        NextField(line);         // the process
        std::string_view file = NextField(line);
        unsigned maj = 0, min = 0;
        unsigned long long ino = 0, start = 0, end = 0;
        const size_t c1 = file.find(':'), c2 = file.rfind(':');
        if (c1 == std::string_view::npos || c1 == c2 || !ParseNumber(file.substr(0, c1), maj, 16) ||
            !ParseNumber(file.substr(c1 + 1, c2 - c1 - 1), min, 16) || !ParseNumber(file.substr(c2 + 1), ino))
            continue;
        if (makedev(maj, min) != st.st_dev || ino != (unsigned long long)st.st_ino) continue;
        if (!ParseNumber(NextField(line), start) || !ParseNumber(NextField(line), end)) continue;
        if (start == end && start >= first && start < first + kSpan) found = Listed::Yes;
    }
    fclose(list);
    return found;
}

// Whether an open file description other than fd's holds a lock in the
// kind's span; an error code when that cannot be told. Another program's
// lock over the span counts as held, except, for an open that only reads
// and lets others read (forReader), a read lock: that program reads the
// file, which stops no such open, and the share-mode records beneath its
// lock are looked for instead.
DWORD HeldByOther(int fd, ShareKind kind, bool& held, bool forReader = false) {
    struct flock fl = SpanLock(F_WRLCK, kind, 0, kSpan);
    if (fcntl(fd, F_OFD_GETLK, &fl) != 0) return LockCallError(errno);
    held = fl.l_type != F_UNLCK;
    if (!held || !forReader || IsShareRecord(fl) || fl.l_type != F_RDLCK) return ERROR_SUCCESS;
    held = RecordListed(fd, kind) != Listed::No;
    return ERROR_SUCCESS;
}

bool SlotIsFree(int fd, ShareKind kind, off_t slot) {
    struct flock fl = SpanLock(F_WRLCK, kind, slot, 1);
    return fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type == F_UNLCK;
}

// The gate is held for microseconds by an open of ours. An open that only
// reads and lets others read takes it shared, beside the other such opens
// (none of them can stand against another) and beside another program's
// shared flock() of the file; every other open takes it alone. A flock()
// of another program that keeps it closed is waited for no longer than
// the bound: the file is then in use.
DWORD Gate(int fd, bool shared = false) {
    if (FlockWithinBound(fd, shared ? LOCK_SH : LOCK_EX) == 0) return ERROR_SUCCESS;
    return errno == EWOULDBLOCK ? ERROR_SHARING_VIOLATION : LockCallError(errno);
}

// A lock call refused because another program's lock covers the span.
DWORD LockError(int error) {
    return error == EAGAIN || error == EACCES ? ERROR_SHARING_VIOLATION : LockCallError(error);
}

void Ungate(int fd) {
    flock(fd, LOCK_UN);
}

} // namespace

DWORD TakeShareLocks(int fd, ShareAccess access, DWORD share) {
    if (!access.Any()) return ERROR_SUCCESS;
    struct Rule {
        bool when;
        ShareKind kind;
    } tests[] =
        {
            {access.read, kDeniesRead},        {access.write, kDeniesWrite},
            {access.del, kDeniesDelete},       {!(share & kShareRead), kReads},
            {!(share & kShareWrite), kWrites}, {!(share & kShareDelete), kDeletes},
        },
      takes[] = {
          {access.read, kReads},
          {access.write, kWrites},
          {access.del, kDeletes},
          {!(share & kShareRead), kDeniesRead},
          {!(share & kShareWrite), kDeniesWrite},
          {!(share & kShareDelete), kDeniesDelete},
      };
    int mode = fcntl(fd, F_GETFL);
    if (mode < 0) return Win32ErrorFromErrno(errno);
    const bool readable = (mode & O_ACCMODE) != O_WRONLY;
    const bool onlyReads = !access.write && !access.del && (share & kShareRead);
    if (DWORD err = Gate(fd, onlyReads); err != ERROR_SUCCESS) return err;
    DWORD result = ERROR_SUCCESS;
    for (const Rule& r : tests) {
        bool held = false;
        if (r.when && (result = HeldByOther(fd, r.kind, held, onlyReads)) == ERROR_SUCCESS && held)
            result = ERROR_SHARING_VIOLATION;
        if (result != ERROR_SUCCESS) break;
    }
    // A descriptor that cannot read takes the first slot free in every
    // span it needs.
    off_t slot = 0;
    for (off_t s = 1; result == ERROR_SUCCESS && !readable && slot == 0; ++s) {
        if (s == kSpan) {
            result = ERROR_SHARING_VIOLATION; // every slot taken
            break;
        }
        bool free = true;
        for (const Rule& t : takes)
            free = free && (!t.when || SlotIsFree(fd, t.kind, s));
        if (free) slot = s;
    }
    for (const Rule& t : takes) {
        if (result != ERROR_SUCCESS) break;
        if (!t.when) continue;
        struct flock fl = SpanLock(readable ? F_RDLCK : F_WRLCK, t.kind, slot, 1);
        if (fcntl(fd, F_OFD_SETLK, &fl) != 0) result = LockError(errno);
    }
    if (result != ERROR_SUCCESS) {
        // Nothing of this open stays recorded.
        for (const Rule& t : takes) {
            struct flock fl = SpanLock(F_UNLCK, t.kind, slot, 1);
            fcntl(fd, F_OFD_SETLK, &fl);
        }
    }
    Ungate(fd);
    return result;
}

namespace {

// How long the look through the open files of this user's processes may
// take: past it, whether the file is open elsewhere cannot be told.
constexpr std::chrono::milliseconds kScanBound{1000};

// Reads a small file of /proc whole; empty when it cannot be read.
std::string ReadProcFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(n));
    close(fd);
    return text;
}

// The number a "name:" line of a /proc text gives; false without one.
bool FieldOf(const std::string& text, const char* name, unsigned long long* value) {
    const std::string key = std::string("\n") + name + ":";
    const size_t at = ("\n" + text).find(key);
    if (at == std::string::npos) return false;
    char* end = nullptr;
    *value = std::strtoull(text.c_str() + at + key.size() - 1, &end, 10);
    return end != text.c_str() + at + key.size() - 1;
}

// The device of each mount of this process's view, by its id
// (/proc/self/mountinfo: "id parent major:minor ...").
std::map<unsigned long long, dev_t> MountDevices() {
    std::map<unsigned long long, dev_t> devices;
    const std::string info = ReadProcFile("/proc/self/mountinfo");
    size_t line = 0;
    while (line < info.size()) {
        size_t next = info.find('\n', line);
        if (next == std::string::npos) next = info.size();
        unsigned long long id = 0, parent = 0;
        unsigned major = 0, minor = 0;
        if (std::sscanf(info.c_str() + line, "%llu %llu %u:%u", &id, &parent, &major, &minor) == 4)
            devices[id] = makedev(major, minor);
        line = next + 1;
    }
    return devices;
}

// Whether a process has the file (device, inode) open on a descriptor other
// than skipFd of this process; processes that cannot be looked at (another
// user's) are passed over. Only the kernel's own notes of each descriptor
// are read (its mount and inode, /proc/<pid>/fdinfo): nothing of another
// program's files is looked at, so a file on a disk or share that does not
// answer holds up nothing. ERROR_SUCCESS, ERROR_SHARING_VIOLATION, or
// ERROR_TIMEOUT past the bound; ERROR_NOT_SUPPORTED when a descriptor could
// not be told apart from the file (a kernel whose notes give no inode, a
// mount of another mount namespace): not seen is not free.
DWORD OpenInSomeProcess(dev_t dev, ino_t ino, int skipFd) {
    DIR* procs = opendir("/proc");
    if (!procs) return ERROR_SUCCESS;
    const std::map<unsigned long long, dev_t> mounts = MountDevices();
    const auto until = std::chrono::steady_clock::now() + kScanBound;
    const std::string self = std::to_string(getpid());
    DWORD result = ERROR_SUCCESS;
    bool unknown = false;
    while (dirent* p = readdir(procs)) {
        if (result != ERROR_SUCCESS) break;
        if (p->d_name[0] < '0' || p->d_name[0] > '9') continue;
        if (std::chrono::steady_clock::now() > until) {
            result = ERROR_TIMEOUT;
            break;
        }
        const std::string base = std::string("/proc/") + p->d_name;
        const int dirFd = open((base + "/fd").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd < 0) continue;
        DIR* list = fdopendir(dirFd);
        if (!list) {
            close(dirFd);
            continue;
        }
        const bool own = self == p->d_name;
        while (dirent* f = readdir(list)) {
            if (f->d_name[0] < '0' || f->d_name[0] > '9') continue;
            if (own && std::atoi(f->d_name) == skipFd) continue;
            const std::string info = ReadProcFile(base + "/fdinfo/" + f->d_name);
            // Gone meanwhile (closed): nothing to tell.
            if (info.empty()) continue;
            unsigned long long mount = 0, inode = 0;
            if (!FieldOf(info, "ino", &inode) || !FieldOf(info, "mnt_id", &mount)) {
                unknown = true;
                continue;
            }
            if (inode != ino) continue;
            const auto known = mounts.find(mount);
            if (known == mounts.end()) {
                unknown = true; // a mount this process does not see
            } else if (known->second == dev) {
                result = ERROR_SHARING_VIOLATION;
                break;
            }
        }
        closedir(list);
    }
    closedir(procs);
    if (result == ERROR_SUCCESS && unknown) result = ERROR_NOT_SUPPORTED;
    return result;
}

// Overlay file systems refuse a write lease with EAGAIN whether or not the
// file is open elsewhere.
bool IsOverlay(int fd) {
    struct statfs fs;
    constexpr decltype(fs.f_type) kOverlayMagic = 0x794c7630;
    return fstatfs(fd, &fs) == 0 && fs.f_type == kOverlayMagic;
}

} // namespace

DWORD TestOpenElsewhere(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0) return Win32ErrorFromErrno(errno);
    // Should another open come in the moment the lease is held, the kernel
    // tells the lease's holder with a signal: one that is ignored unless
    // handled, never the default SIGIO, which would end the program.
    if (fcntl(fd, F_SETSIG, SIGURG) == 0) {
        if (fcntl(fd, F_SETLEASE, F_WRLCK) == 0) {
            fcntl(fd, F_SETLEASE, F_UNLCK);
            return ERROR_SUCCESS;
        }
        if (errno == EAGAIN && !IsOverlay(fd)) return ERROR_SHARING_VIOLATION;
    }
    // No lease to be had here (a network or user-space file system, or an
    // overlay, whose refusal says nothing): what this user's programs hold
    // open, within the bound.
    return OpenInSomeProcess(st.st_dev, st.st_ino, fd);
}

DWORD TestOpenElsewhereByProcesses(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0) return Win32ErrorFromErrno(errno);
    return OpenInSomeProcess(st.st_dev, st.st_ino, fd);
}

ShareGate::ShareGate(const std::string& linuxPath) {
    struct stat st;
    if (stat(linuxPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    // A file the user may write but not read is gated all the same.
    for (int mode : {O_RDONLY, O_WRONLY}) {
        fd_ = open(linuxPath.c_str(), mode | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd_ >= 0) break;
    }
    if (fd_ < 0) return;
    const DWORD gated = Gate(fd_);
    if (gated != ERROR_SUCCESS) {
        busy_ = gated == ERROR_SHARING_VIOLATION;
        error_ = busy_ ? ERROR_SUCCESS : gated;
        close(fd_);
        fd_ = -1;
        return;
    }
    // With the gate held no open can add its records: what they deny now
    // stands until the gate opens.
    bool held = false;
    error_ = HeldByOther(fd_, kDeniesDelete, held);
    deniesDelete_ = error_ == ERROR_SUCCESS && held;
}

ShareGate::~ShareGate() {
    if (fd_ >= 0) {
        Ungate(fd_);
        close(fd_);
    }
}

bool ShareGate::Busy() const {
    if (busy_) return true;
    if (fd_ < 0) return false;
    // A lock that begins below the spans is none of ours.
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(kShareLockBase);
    fl.l_len = 0;
    return fcntl(fd_, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK && fl.l_start < off_t(kShareLockBase);
}

bool ShareGate::DeniesDelete() const {
    return busy_ || deniesDelete_;
}

} // namespace qx
