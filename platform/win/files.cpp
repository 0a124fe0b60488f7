// CreateFile and the calls on file handles.
#include "win/files.h"

#include "win/file_reopen.h"
#include "win/file_share.h"
#include "win/file_too_large.h"
#include "win/io_object.h"
#include "win/paths.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qx {

// ---- times and attributes -------------------------------------------------------------

namespace {
constexpr int64_t kEpochDifference = 116444736000000000ll; // 1601 to 1970 in 100 ns
}

// Counts 100 ns ticks and moves the zero point from 1970 to 1601. For example, 1 s and 500 ns
// after 1970 gives 10000000 + 5 + kEpochDifference; anything finer than 100 ns is cut off.
FILETIME FileTimeFromTimespec(const struct timespec& ts) {
    int64_t ticks = int64_t(ts.tv_sec) * 10000000 + ts.tv_nsec / 100 + kEpochDifference;
    // A time before 1601 becomes 0, since a negative count put into the two unsigned halves would
    // read as a date far in the future.
    if (ticks < 0) ticks = 0;
    FILETIME ft;
    ft.dwLowDateTime = DWORD(ticks);
    ft.dwHighDateTime = DWORD(uint64_t(ticks) >> 32);
    return ft;
}

// The inverse of FileTimeFromTimespec; a FILETIME before 1970 gives a negative tv_sec.
struct timespec TimespecFromFileTime(const FILETIME& ft) {
    int64_t ticks = int64_t((uint64_t(ft.dwHighDateTime) << 32) | ft.dwLowDateTime) - kEpochDifference;
    struct timespec ts;
    ts.tv_sec = ticks / 10000000;
    ts.tv_nsec = (ticks % 10000000) * 100;
    // Division rounds toward zero, so a time before 1970 leaves a negative remainder, while
    // tv_nsec must lie in 0 to 999999999. For example, -1 tick gives 0 s and -100 ns, which this
    // turns into -1 s and 999999900 ns.
    if (ts.tv_nsec < 0) ts.tv_sec -= 1, ts.tv_nsec += 1000000000;
    return ts;
}

// Read-only means that neither owner, group nor others have a write bit. What is not a folder
// counts as ARCHIVE, devices and pipes too. A null name just skips the hidden test.
DWORD AttributesFromStat(const struct stat& st, const char* name) {
    DWORD a = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    if ((st.st_mode & 0222) == 0) a |= FILE_ATTRIBUTE_READONLY;
    // "." and ".." begin with a dot but name folders, so they are not marked hidden.
    if (name && name[0] == '.' && strcmp(name, ".") != 0 && strcmp(name, "..") != 0)
        a |= FILE_ATTRIBUTE_HIDDEN;
    return a;
}

// ---- the file object --------------------------------------------------------------------

namespace {

// One range granted by LockRange. It is kept as asked for, not as cut for the kernel, because
// UnlockRange finds it by the same offset and length.
struct LockedRange {
    uint64_t offset;
    uint64_t length;
    int fd; // the descriptor holding the kernel lock, -1 for none
};

// What a file or folder handle stands for. Each call takes a shared_ptr from the handle lookup, so
// a close on another thread does not end the object while a call still uses it; the destructor
// runs when the last reference goes.
class FileObject : public IoObject {
public:
    int fd = -1;
    int lockFd = -1; // a second, readable descriptor when fd is not readable
    // canRead and canWrite hold the access asked for, which may be less than the descriptor
    // allows: an open for attributes only uses O_RDONLY, yet Read must refuse it.
    bool canRead = false;
    bool canWrite = false;
    // Decides only whether a call with an OVERLAPPED also moves the file pointer. The transfer
    // itself is finished before Read or Write returns in either case.
    bool overlapped = false;
    bool directory = false;
    // Set by the opener after construction. Regular files are read until the count is met or the
    // end is reached, and they alone take share locks and are truncated.
    bool regular = false;
    bool deleteOnClose = false;
    // The name at the time of opening. A later rename does not change it, so the destructor
    // compares the file itself before deleting by this name.
    std::string path;
    // Guards ranges, which threads sharing the handle may change at the same time.
    std::mutex rangesLock;
    std::vector<LockedRange> ranges;

    // The delete comes before the closes because fstat needs fd still open. The closes matter for
    // locking as well: kernel range locks belong to the open file description and go with its last
    // descriptor.
    ~FileObject() override {
        if (deleteOnClose) {
            // Delete only the file this handle opened, not one that has
            // taken its name since.
            struct stat mine, named;
            if (fstat(fd, &mine) == 0 && stat(path.c_str(), &named) == 0 && mine.st_dev == named.st_dev &&
                mine.st_ino == named.st_ino)
                unlink(path.c_str());
        }
        if (lockFd >= 0) close(lockFd);
        if (fd >= 0) close(fd);
    }

    KernelType Type() const override { return directory ? KernelType::Directory : KernelType::File; }

    // Asks the descriptor rather than the stored flags, so sockets are told as pipes, and what is
    // neither disk nor pipe, such as a terminal, as a character device.
    DWORD GetType() const override {
        struct stat st;
        if (fstat(fd, &st) != 0) return FILE_TYPE_UNKNOWN;
        if (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) return FILE_TYPE_DISK;
        if (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) return FILE_TYPE_PIPE;
        return FILE_TYPE_CHAR;
    }

    // The descriptor for shared kernel locks, which need one open for reading. It is -1 when the
    // handle has no read access and no second descriptor could be opened.
    int ReadableFd() const { return canRead ? fd : lockFd; }

    // Joins the two halves: OffsetHigh 1 and Offset 0x10 give 0x100000010.
    static uint64_t OffsetOf(const OVERLAPPED* ov) { return (uint64_t(ov->OffsetHigh) << 32) | ov->Offset; }

    // Without an OVERLAPPED the descriptor's own position is used and advanced; with one, pread
    // works at the given offset. The early refusals leave *done untouched, so the caller must set
    // it to 0 beforehand, as ReadFile does.
    BOOL Read(void* buffer, DWORD count, DWORD* done, OVERLAPPED* ov) override {
        if (!canRead) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        if (directory) {
            SetLastError(ERROR_INVALID_FUNCTION);
            return FALSE;
        }
        DWORD total = 0;
        uint64_t pos = ov ? OffsetOf(ov) : 0;
        while (total < count) {
            // Each round goes on where the last stopped: with pos 100 and 30 bytes already read,
            // the next pread starts at 130.
            ssize_t n = ov ? pread(fd, static_cast<char*>(buffer) + total, count - total, off_t(pos + total))
                           : read(fd, static_cast<char*>(buffer) + total, count - total);
            // A signal that interrupts the call before any byte has moved is no error, so the same
            // piece is tried again.
            if (n < 0 && errno == EINTR) continue;
            // An error after some rounds still fails the whole call, but *done tells how many
            // bytes are already in the buffer.
            if (n < 0) {
                *done = total;
                DWORD code = SetLastErrorFromErrno();
                if (ov) CompleteOverlapped(ov, code, total);
                return FALSE;
            }
            if (n == 0) break;
            total += DWORD(n);
            // Looping on would block: if 4096 bytes are asked of a pipe that holds 10, the call
            // returns those 10 instead of waiting for the rest.
            if (!regular) break; // a pipe or device gives what it has
        }
        *done = total;
        if (!ov) return TRUE;
        // pread leaves the descriptor's position alone, but on a handle opened without
        // FILE_FLAG_OVERLAPPED the file pointer follows such a read. Reading 200 bytes at offset
        // 1000 leaves it at 1200.
        if (!overlapped) lseek(fd, off_t(pos + total), SEEK_SET);
        // Only a read that got nothing counts as end of file. One that gets 50 of 100 bytes
        // succeeds with 50, and one that asks for 0 bytes succeeds anywhere.
        if (total == 0 && count > 0) {
            // Reading at or past the end with an OVERLAPPED is an error on
            // Windows, unlike the plain read that gives TRUE and 0 bytes.
            CompleteOverlapped(ov, ERROR_HANDLE_EOF, 0);
            SetLastError(ERROR_HANDLE_EOF);
            return FALSE;
        }
        CompleteOverlapped(ov, ERROR_SUCCESS, total);
        return TRUE;
    }

    // Unlike Read, this loops until the whole count is written for pipes and devices too. As
    // there, *done is left alone when access is refused.
    BOOL Write(const void* buffer, DWORD count, DWORD* done, OVERLAPPED* ov) override {
        if (!canWrite) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        DWORD total = 0;
        uint64_t pos = ov ? OffsetOf(ov) : 0;
        // Offset 0xFFFFFFFF:0xFFFFFFFF with an OVERLAPPED means "at the end".
        bool atEnd = ov && ov->Offset == 0xFFFFFFFFu && ov->OffsetHigh == 0xFFFFFFFFu;
        // Taken as a number, that offset would be -1 as an off_t, which pwrite rejects, so the
        // file's size replaces it. With a size of 500, a write of 20 bytes covers 500 to 519.
        if (atEnd) {
            struct stat st;
            pos = fstat(fd, &st) == 0 ? uint64_t(st.st_size) : 0;
        }
        while (total < count) {
            ssize_t n =
                ov ? pwrite(fd, static_cast<const char*>(buffer) + total, count - total, off_t(pos + total))
                   : write(fd, static_cast<const char*>(buffer) + total, count - total);
            if (n < 0 && errno == EINTR) continue;
            // A write that returns 0 must end the loop, or it would repeat forever. It sets no
            // errno, so n is tested before errno is looked at.
            if (n <= 0) {
                *done = total;
                // A write past the process's file-size limit is told as that
                // limit, not as a full disk.
                DWORD code = n == 0           ? ERROR_DISK_FULL
                             : errno == EFBIG ? ERROR_FILE_TOO_LARGE
                                              : Win32ErrorFromErrno(errno);
                SetLastError(code);
                if (ov) CompleteOverlapped(ov, code, total);
                return FALSE;
            }
            total += DWORD(n);
        }
        *done = total;
        if (ov) {
            // As in Read, the pointer is moved by hand to the end of what was written, because
            // pwrite does not move it.
            if (!overlapped) lseek(fd, off_t(pos + total), SEEK_SET);
            CompleteOverlapped(ov, ERROR_SUCCESS, total);
        }
        return TRUE;
    }

    // EINVAL is what fsync gives for a descriptor that has nothing to sync, such as a pipe; it
    // counts as success so that flushing any writable handle works.
    BOOL Flush() override {
        if (!canWrite) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        if (fsync(fd) != 0 && errno != EINVAL) {
            SetLastErrorFromErrno();
            return FALSE;
        }
        return TRUE;
    }

    // Checks the range against those this handle holds, then asks the kernel, which settles it
    // with other handles and processes. The first check is needed because kernel locks made
    // through one descriptor never conflict with each other. An overlap found there fails at once,
    // even when wait is set.
    BOOL LockRange(uint64_t offset, uint64_t length, bool exclusive, bool wait) {
        // A range that would run past 64 bits ends at UINT64_MAX instead of wrapping round: offset
        // 10 with length UINT64_MAX gives UINT64_MAX, not 9.
        uint64_t end = length > UINT64_MAX - offset ? UINT64_MAX : offset + length;
        {
            std::lock_guard<std::mutex> g(rangesLock);
            // The end of a range is not part of it, so 10 bytes at 0 and 10 bytes at 10 can be
            // held together. A zero-length range overlaps nothing, but the same one twice is
            // refused, which keeps offset and length a unique key for UnlockRange.
            for (const LockedRange& r : ranges) {
                bool overlaps = length && r.length && offset < r.offset + r.length && r.offset < end;
                if (overlaps || (r.offset == offset && r.length == length)) {
                    SetLastError(ERROR_LOCK_VIOLATION);
                    return FALSE;
                }
            }
        }
        // The fd stays -1 when no kernel lock is taken: for a zero length, or for a range that
        // starts at or above kShareLockBase.
        LockedRange range{offset, length, -1};
        // The share-mode bytes live at kShareLockBase and up; ranges stop short of them.
        uint64_t kernelEnd = std::min(end, kShareLockBase);
        // A zero length must not reach fcntl, where l_len 0 means "to the end of the file, however
        // far it grows" and would cover the share-mode bytes too.
        if (length && offset < kernelEnd) {
            // Clearing the structure also sets l_pid to 0, which the F_OFD commands require.
            struct flock fl = {};
            if (exclusive && canWrite) {
                fl.l_type = F_WRLCK;
                range.fd = fd;
            } else {
                // A descriptor without write access can only hold a shared lock.
                fl.l_type = F_RDLCK;
                // For a handle that can write but not read this is lockFd, so one handle's ranges
                // may sit on two descriptors; range.fd records which.
                range.fd = ReadableFd();
            }
            if (range.fd < 0) {
                SetLastError(ERROR_ACCESS_DENIED);
                return FALSE;
            }
            fl.l_whence = SEEK_SET;
            fl.l_start = off_t(offset);
            fl.l_len = off_t(kernelEnd - offset);
            int r;
            // F_OFD_SETLKW sleeps until the range is free, F_OFD_SETLK returns at once. A signal
            // ends the sleep with EINTR, and the wait is then taken up again.
            while ((r = fcntl(range.fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl)) != 0 && errno == EINTR) {
            }
            if (r != 0) {
                // EAGAIN and EACCES both mean that someone else holds a conflicting lock.
                SetLastError(errno == EAGAIN || errno == EACCES || errno == EDEADLK
                                 ? ERROR_LOCK_VIOLATION
                                 : Win32ErrorFromErrno(errno));
                return FALSE;
            }
        }
        // Recorded only once the kernel has agreed, so a refused range leaves no entry. The mutex
        // is not held during the wait above, as UnlockRange on another thread needs it.
        std::lock_guard<std::mutex> g(rangesLock);
        ranges.push_back(range);
        return TRUE;
    }

    // Takes back one whole range exactly as it was locked. After locking 100 bytes at 0, unlocking
    // 50 bytes at 0 finds no entry and fails with ERROR_NOT_LOCKED.
    BOOL UnlockRange(uint64_t offset, uint64_t length) {
        std::lock_guard<std::mutex> g(rangesLock);
        auto it = std::find_if(ranges.begin(), ranges.end(), [&](const LockedRange& r) {
            return r.offset == offset && r.length == length;
        });
        if (it == ranges.end()) {
            SetLastError(ERROR_NOT_LOCKED);
            return FALSE;
        }
        // The unlock must go through the descriptor that took the lock, since the kernel ties it
        // to that open file description.
        if (it->fd >= 0) {
            uint64_t end = length > UINT64_MAX - offset ? UINT64_MAX : offset + length;
            struct flock fl = {};
            fl.l_type = F_UNLCK;
            fl.l_whence = SEEK_SET;
            fl.l_start = off_t(offset);
            // Cut at the same place as in LockRange; running further would release the share-mode
            // bytes held on this descriptor.
            fl.l_len = off_t(std::min(end, kShareLockBase) - offset);
            fcntl(it->fd, F_OFD_SETLK, &fl);
        }
        ranges.erase(it);
        return TRUE;
    }
};

// Callers return failure straight away on null, without setting an error, so they count on the
// lookup to have set it.
std::shared_ptr<qx::FileObject> LookupFile(HANDLE h) {
    return LookupHandleAs<qx::FileObject>(h);
}

// Reduces the Win32 rights to read, write and delete. GENERIC_READ | GENERIC_WRITE sets the first
// two, GENERIC_ALL all three, and FILE_READ_ATTRIBUTES alone none. Execute counts as read, and
// FILE_FLAG_DELETE_ON_CLOSE counts as delete even without the DELETE right.
ShareAccess AccessOf(DWORD desired, DWORD flags) {
    ShareAccess a;
    a.read = desired & (GENERIC_READ | GENERIC_ALL | GENERIC_EXECUTE | FILE_READ_DATA | FILE_EXECUTE);
    a.write = desired & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA | FILE_APPEND_DATA);
    a.del = (desired & (DELETE | GENERIC_ALL)) || (flags & FILE_FLAG_DELETE_ON_CLOSE);
    return a;
}

// The same test by which AttributesFromStat reports FILE_ATTRIBUTE_READONLY; the two must agree,
// or a file shown as read-only could be opened for writing.
bool IsReadOnlyMode(mode_t m) {
    return (m & 0222) == 0;
}

// A descriptor that reopens fd's file for reading, for the share locks of
// an open without read access; -1 when the file cannot be read.
int ReopenForReading(int fd) {
    // Opening the /proc entry gives a new open file description with its own access mode, and
    // reaches the same file even if its name has changed. A dup would keep fd's mode and be just
    // as unreadable.
    std::string self = "/proc/self/fd/" + std::to_string(fd);
    return open(self.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}

// The object of a descriptor opened with that access and those flags.
std::shared_ptr<qx::FileObject> NewFileObject(int fd, ShareAccess access, DWORD flags,
                                              const std::string& path) {
    // From here the object owns fd and closes it when it goes, so callers may simply return on a
    // later error. directory, regular and deleteOnClose keep their false defaults until the caller
    // sets them.
    auto file = std::make_shared<qx::FileObject>();
    file->fd = fd;
    file->canRead = access.read;
    file->canWrite = access.write;
    file->overlapped = flags & FILE_FLAG_OVERLAPPED;
    file->path = path;
    return file;
}

// Records an open's access and share mode on its file. A file that may be
// written but not read keeps its share mode on a second, reading descriptor.
DWORD TakeShareOf(qx::FileObject& file, ShareAccess access, DWORD share) {
    // If the file cannot be reopened for reading, the share locks are taken on fd itself.
    int lockFd = access.read ? file.fd : ReopenForReading(file.fd);
    // Stored before the locks are tried, so that the destructor closes the second descriptor even
    // when the share mode is refused.
    if (lockFd >= 0 && lockFd != file.fd) file.lockFd = lockFd;
    return TakeShareLocks(lockFd >= 0 ? lockFd : file.fd, access, share);
}

// CREATE_ALWAYS may be asked with read access only, but ftruncate needs a descriptor open for
// writing, so a short-lived one is opened through /proc. On false the caller reads errno.
bool TruncateToZero(int fd, bool writable) {
    if (writable) return ftruncate(fd, 0) == 0;
    std::string self = "/proc/self/fd/" + std::to_string(fd);
    int w = open(self.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (w < 0) return false;
    bool ok = ftruncate(w, 0) == 0;
    close(w);
    return ok;
}

HANDLE FailHandle(DWORD code) {
    SetLastError(code);
    return INVALID_HANDLE_VALUE;
}

// The file behind a handle and its status, for a call that fills `out`;
// null, with the error set, when the handle is no file, out is null or the
// status cannot be read.
std::shared_ptr<qx::FileObject> StatFile(HANDLE h, const void* out, struct stat& st) {
    auto file = LookupFile(h);
    if (!file) return nullptr;
    if (!out) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (fstat(file->fd, &st) != 0) {
        SetLastErrorFromErrno();
        return nullptr;
    }
    return file;
}

} // namespace
} // namespace qx

extern "C" {

// Refuses bad arguments and forbidden cases first, then opens the file, wraps the descriptor in a
// FileObject, takes the share mode, truncates and makes the handle. The share mode must come
// before the truncation, or an open that is refused would already have emptied a file in use
// elsewhere.
HANDLE WINAPI CreateFileW(LPCWSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                          LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                          DWORD dwFlagsAndAttributes, HANDLE hTemplateFile) {
    if (!lpFileName || !*lpFileName) return qx::FailHandle(ERROR_PATH_NOT_FOUND);
    if (dwCreationDisposition < CREATE_NEW || dwCreationDisposition > TRUNCATE_EXISTING)
        return qx::FailHandle(ERROR_INVALID_PARAMETER);
    // Device names leave here, before the name is mapped to a Linux path and the rules for files
    // apply.
    if (qx::IsDeviceName(lpFileName))
        return qx::OpenDevice(lpFileName + 4, dwDesiredAccess, dwShareMode, dwCreationDisposition,
                              dwFlagsAndAttributes);

    qx::ShareAccess access = qx::AccessOf(dwDesiredAccess, dwFlagsAndAttributes);
    bool truncate = dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == TRUNCATE_EXISTING;
    // CREATE_ALWAYS has no such rule, which is why truncation must also work for a handle without
    // write access.
    if (dwCreationDisposition == TRUNCATE_EXISTING && !access.write)
        return qx::FailHandle(ERROR_INVALID_PARAMETER);
    std::string path = qx::LinuxPath(lpFileName);

    struct stat st;
    // Only a first look: the file may appear or vanish before the open below, so later steps go by
    // created and not by existed.
    bool existed = stat(path.c_str(), &st) == 0;
    // A folder can be opened only with OPEN_EXISTING and FILE_FLAG_BACKUP_SEMANTICS together.
    if (existed && S_ISDIR(st.st_mode)) {
        if (dwCreationDisposition == CREATE_NEW) return qx::FailHandle(ERROR_FILE_EXISTS);
        if (!(dwFlagsAndAttributes & FILE_FLAG_BACKUP_SEMANTICS) || dwCreationDisposition != OPEN_EXISTING)
            return qx::FailHandle(ERROR_ACCESS_DENIED);
    }
    // The read-only attribute keeps writers out, whoever the user is.
    if (existed && S_ISREG(st.st_mode) && qx::IsReadOnlyMode(st.st_mode) &&
        dwCreationDisposition != CREATE_NEW && (access.write || access.del || truncate))
        return qx::FailHandle(ERROR_ACCESS_DENIED);

    // An open for attributes or delete only has neither read nor write access and falls to
    // O_RDONLY, as Linux needs some mode; canRead stays false for it.
    int mode = access.read && access.write ? O_RDWR : access.write ? O_WRONLY : O_RDONLY;
    int oflags = mode | O_CLOEXEC | O_NOCTTY;
    if (dwFlagsAndAttributes & FILE_FLAG_WRITE_THROUGH) oflags |= O_DSYNC;
    // Linux does not open folders for writing, so the mode worked out above is replaced.
    // O_DIRECTORY makes the open fail if something else has taken the name since the stat.
    if (existed && S_ISDIR(st.st_mode)) oflags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    // The permission bits apply to later opens, so the handle that creates a read-only file can
    // still write to it. The process's umask may clear more bits.
    mode_t createMode = (dwFlagsAndAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;

    int fd = -1;
    bool created = false;
    // Another round happens only when the file vanished between the two opens of CREATE_ALWAYS or
    // OPEN_ALWAYS. The limit of eight ends this if another program keeps making and deleting it;
    // errno is then still ENOENT and is reported below.
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        switch (dwCreationDisposition) {
        case CREATE_NEW:
            fd = open(path.c_str(), oflags | O_CREAT | O_EXCL, createMode);
            if (fd < 0 && errno == EEXIST) return qx::FailHandle(ERROR_FILE_EXISTS);
            created = fd >= 0;
            break;
        case CREATE_ALWAYS:
        case OPEN_ALWAYS:
            // O_EXCL first, because a plain O_CREAT would not tell whether the file is new. That
            // decides whether it may be removed again, must be truncated, and is reported as
            // already existing.
            fd = open(path.c_str(), oflags | O_CREAT | O_EXCL, createMode);
            if (fd >= 0) {
                created = true;
            } else if (errno == EEXIST) {
                fd = open(path.c_str(), oflags);
                if (fd < 0 && errno == ENOENT) continue; // removed in between: create again
            }
            break;
        default: // OPEN_EXISTING, TRUNCATE_EXISTING
            fd = open(path.c_str(), oflags);
            break;
        }
        if (fd < 0) break;
    }
    if (fd < 0) {
        // A folder opened for writing gives EISDIR, for instance one that has appeared since the
        // stat.
        if (errno == EISDIR) return qx::FailHandle(ERROR_ACCESS_DENIED);
        qx::SetLastErrorForPath(path, errno);
        return INVALID_HANDLE_VALUE;
    }

    auto file = qx::NewFileObject(fd, access, dwFlagsAndAttributes, path);
    // Reads the status again from the descriptor: st is unset for a file just created, and may
    // describe another file if the name changed hands.
    fstat(fd, &st);
    file->directory = S_ISDIR(st.st_mode);
    file->regular = S_ISREG(st.st_mode);

    if (S_ISREG(st.st_mode) && access.Any()) {
        if (DWORD err = qx::TakeShareOf(*file, access, dwShareMode); err != ERROR_SUCCESS) {
            // A refused open should leave no new file behind, but one that was already there must
            // stay.
            if (created) unlink(path.c_str());
            return qx::FailHandle(err); // the object closes its descriptors
        }
    }
    // A file created by this call is empty already.
    if (truncate && !created && S_ISREG(st.st_mode) && !qx::TruncateToZero(fd, access.write)) {
        qx::SetLastErrorFromErrno();
        return INVALID_HANDLE_VALUE;
    }
    if (dwFlagsAndAttributes & FILE_FLAG_SEQUENTIAL_SCAN) posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    if (dwFlagsAndAttributes & FILE_FLAG_RANDOM_ACCESS) posix_fadvise(fd, 0, 0, POSIX_FADV_RANDOM);
    // Set only after the returns above, since the destructor acts on it: a refused share mode or a
    // failed truncation must not delete the file.
    file->deleteOnClose = dwFlagsAndAttributes & FILE_FLAG_DELETE_ON_CLOSE;

    // The handle table reports failure as null, while callers of CreateFile test for
    // INVALID_HANDLE_VALUE.
    HANDLE h = qx::AddHandle(std::move(file));
    if (!h) return INVALID_HANDLE_VALUE;
    // The call succeeds either way: OPEN_ALWAYS on an existing file gives a valid handle with
    // ERROR_ALREADY_EXISTS as last error, and OPEN_EXISTING on the same file gives ERROR_SUCCESS.
    bool reportExisting =
        !created && (dwCreationDisposition == CREATE_ALWAYS || dwCreationDisposition == OPEN_ALWAYS);
    SetLastError(reportExisting ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
    return h;
}

// Opens the file of an existing handle once more with other access. The new handle has its own
// open file description, so its file pointer starts at 0 and its locks are separate; the original
// stays open and unchanged.
HANDLE WINAPI ReOpenFile(HANDLE hOriginalFile, DWORD dwDesiredAccess, DWORD dwShareMode,
                         DWORD dwFlagsAndAttributes) {
    auto original = qx::LookupFile(hOriginalFile);
    if (!original) return INVALID_HANDLE_VALUE;
    if (original->directory) return qx::FailHandle(ERROR_INVALID_PARAMETER);
    qx::ShareAccess access = qx::AccessOf(dwDesiredAccess, dwFlagsAndAttributes);
    int mode = access.read && access.write ? O_RDWR : access.write ? O_WRONLY : O_RDONLY;
    // The descriptor's own entry opens the file it holds, not whatever the
    // name means now.
    std::string self = "/proc/self/fd/" + std::to_string(original->fd);
    int fd = open(self.c_str(), mode | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        qx::SetLastErrorFromErrno();
        return INVALID_HANDLE_VALUE;
    }
    auto file = qx::NewFileObject(fd, access, dwFlagsAndAttributes, original->path);
    // It is the same file, so its kind is copied; directory stays false because folders were
    // refused above.
    file->regular = original->regular;
    if (file->regular && access.Any()) {
        if (DWORD err = qx::TakeShareOf(*file, access, dwShareMode); err != ERROR_SUCCESS)
            return qx::FailHandle(err);
    }
    HANDLE h = qx::AddHandle(std::move(file));
    if (!h) return INVALID_HANDLE_VALUE;
    SetLastError(ERROR_SUCCESS);
    return h;
}

HANDLE WINAPI CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                          LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                          DWORD dwFlagsAndAttributes, HANDLE hTemplateFile) {
    if (!lpFileName) return qx::FailHandle(ERROR_PATH_NOT_FOUND);
    std::u16string name = qx::PathFromAnsi(lpFileName);
    // The string name lives until this call returns, so the pointer stays valid. An empty name is
    // passed on and refused there.
    return CreateFileW(name.c_str(), dwDesiredAccess, dwShareMode, lpSecurityAttributes,
                       dwCreationDisposition, dwFlagsAndAttributes, hTemplateFile);
}

// Serves whatever handle has an IoObject behind it, not only files. The count is zeroed first, so
// each failure before the read leaves 0 in it.
BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
                     LPOVERLAPPED lpOverlapped) {
    if (lpNumberOfBytesRead) *lpNumberOfBytesRead = 0;
    auto io = qx::LookupHandleAs<qx::IoObject>(hFile);
    if (!io) return FALSE;
    // A null buffer is accepted when no bytes are asked for.
    if (!lpBuffer && nNumberOfBytesToRead) {
        SetLastError(ERROR_NOACCESS);
        return FALSE;
    }
    // Read and Write store their count without a null test, so they get a local one; the caller's
    // pointer may be null.
    DWORD done = 0;
    BOOL ok = io->Read(lpBuffer, nNumberOfBytesToRead, &done, lpOverlapped);
    // Copied on failure too, as a read that breaks off may already have delivered bytes.
    if (lpNumberOfBytesRead) *lpNumberOfBytesRead = done;
    return ok;
}

// The mirror of ReadFile: count zeroed first, null buffer allowed only for 0 bytes, and a partial
// count handed back even on failure.
BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
                      LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED lpOverlapped) {
    if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = 0;
    auto io = qx::LookupHandleAs<qx::IoObject>(hFile);
    if (!io) return FALSE;
    if (!lpBuffer && nNumberOfBytesToWrite) {
        SetLastError(ERROR_NOACCESS);
        return FALSE;
    }
    DWORD done = 0;
    BOOL ok = io->Write(lpBuffer, nNumberOfBytesToWrite, &done, lpOverlapped);
    if (lpNumberOfBytesWritten) *lpNumberOfBytesWritten = done;
    return ok;
}

BOOL WINAPI FlushFileBuffers(HANDLE hFile) {
    auto io = qx::LookupHandleAs<qx::IoObject>(hFile);
    return io ? io->Flush() : FALSE;
}

// Moves the pointer by a 32-bit distance, or a 64-bit one when a high part is given. The target is
// worked out in 64 bits and checked before the final lseek.
DWORD WINAPI SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh,
                            DWORD dwMoveMethod) {
    LARGE_INTEGER distance, result;
    if (lpDistanceToMoveHigh) {
        // With a high part the low part is unsigned: -1 with high 0 means 4294967295 forward,
        // whereas -1 without a high part means one byte back.
        distance.LowPart = DWORD(lDistanceToMove);
        distance.HighPart = *lpDistanceToMoveHigh;
    } else {
        distance.QuadPart = lDistanceToMove; // sign-extended
    }
    auto file = qx::LookupFile(hFile);
    if (!file) return INVALID_SET_FILE_POINTER;
    int whence = dwMoveMethod == FILE_BEGIN ? SEEK_SET : dwMoveMethod == FILE_CURRENT ? SEEK_CUR : SEEK_END;
    if (dwMoveMethod > FILE_END) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    off_t base = whence == SEEK_SET ? 0 : lseek(file->fd, 0, whence);
    if (base < 0) {
        qx::SetLastErrorFromErrno();
        return INVALID_SET_FILE_POINTER;
    }
    // With the pointer at 100, FILE_CURRENT and a distance of -30 give 70; a distance of -130
    // gives -30 and is refused.
    result.QuadPart = base + distance.QuadPart;
    if (result.QuadPart < 0) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return INVALID_SET_FILE_POINTER;
    }
    // Without a high part the new position must fit the 32 bits returned.
    if (!lpDistanceToMoveHigh && result.QuadPart > 0xFFFFFFFFll) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (lseek(file->fd, off_t(result.QuadPart), SEEK_SET) < 0) {
        qx::SetLastErrorFromErrno();
        return INVALID_SET_FILE_POINTER;
    }
    if (lpDistanceToMoveHigh) *lpDistanceToMoveHigh = result.HighPart;
    // A position whose low part is 0xFFFFFFFF is told apart from failure by
    // the last error, so success clears it.
    SetLastError(ERROR_SUCCESS);
    // Position 0x100000005 returns 5, with 1 stored in the high part.
    return result.LowPart;
}

// Does the work of SetFilePointer in 64 bits throughout. The result has its own BOOL, so no
// position can be mistaken for failure and the last error need not be cleared.
BOOL WINAPI SetFilePointerEx(HANDLE hFile, LARGE_INTEGER liDistanceToMove, PLARGE_INTEGER lpNewFilePointer,
                             DWORD dwMoveMethod) {
    auto file = qx::LookupFile(hFile);
    if (!file) return FALSE;
    if (dwMoveMethod > FILE_END) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    int whence = dwMoveMethod == FILE_BEGIN ? SEEK_SET : dwMoveMethod == FILE_CURRENT ? SEEK_CUR : SEEK_END;
    off_t base = whence == SEEK_SET ? 0 : lseek(file->fd, 0, whence);
    if (base < 0) {
        qx::SetLastErrorFromErrno();
        return FALSE;
    }
    LONGLONG target = base + liDistanceToMove.QuadPart;
    if (target < 0) {
        SetLastError(ERROR_NEGATIVE_SEEK);
        return FALSE;
    }
    if (lseek(file->fd, off_t(target), SEEK_SET) < 0) {
        qx::SetLastErrorFromErrno();
        return FALSE;
    }
    // The new position is optional; a null pointer means the caller does not want it.
    if (lpNewFilePointer) lpNewFilePointer->QuadPart = target;
    return TRUE;
}

// StatFile has refused a null lpFileSize by the time it is written to.
BOOL WINAPI GetFileSizeEx(HANDLE hFile, PLARGE_INTEGER lpFileSize) {
    struct stat st;
    if (!qx::StatFile(hFile, lpFileSize, st)) return FALSE;
    lpFileSize->QuadPart = st.st_size;
    return TRUE;
}

// A size of 5 GiB, 0x140000000, returns 0x40000000 with 1 in the high part. A low part of
// 0xFFFFFFFF looks like INVALID_FILE_SIZE, so success clears the last error to tell them apart.
DWORD WINAPI GetFileSize(HANDLE hFile, LPDWORD lpFileSizeHigh) {
    LARGE_INTEGER size;
    if (!GetFileSizeEx(hFile, &size)) return INVALID_FILE_SIZE;
    if (lpFileSizeHigh) *lpFileSizeHigh = DWORD(size.HighPart);
    SetLastError(ERROR_SUCCESS);
    return size.LowPart;
}

// The file pointer becomes the end: at 300 in a file of 1000 bytes the rest is cut off, and at
// 2000 the file grows, the new part reading as zeros.
BOOL WINAPI SetEndOfFile(HANDLE hFile) {
    auto file = qx::LookupFile(hFile);
    if (!file) return FALSE;
    if (!file->canWrite) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    off_t pos = lseek(file->fd, 0, SEEK_CUR);
    if (pos < 0 || ftruncate(file->fd, pos) != 0) {
        qx::SetLastErrorFromErrno();
        return FALSE;
    }
    return TRUE;
}

// Asks for an exclusive range and never waits for it.
BOOL WINAPI LockFile(HANDLE hFile, DWORD dwFileOffsetLow, DWORD dwFileOffsetHigh,
                     DWORD nNumberOfBytesToLockLow, DWORD nNumberOfBytesToLockHigh) {
    auto file = qx::LookupFile(hFile);
    if (!file) return FALSE;
    return file->LockRange((uint64_t(dwFileOffsetHigh) << 32) | dwFileOffsetLow,
                           (uint64_t(nNumberOfBytesToLockHigh) << 32) | nNumberOfBytesToLockLow, true, false);
}

// The range must match a locked one exactly; see UnlockRange.
BOOL WINAPI UnlockFile(HANDLE hFile, DWORD dwFileOffsetLow, DWORD dwFileOffsetHigh,
                       DWORD nNumberOfBytesToUnlockLow, DWORD nNumberOfBytesToUnlockHigh) {
    auto file = qx::LookupFile(hFile);
    if (!file) return FALSE;
    return file->UnlockRange((uint64_t(dwFileOffsetHigh) << 32) | dwFileOffsetLow,
                             (uint64_t(nNumberOfBytesToUnlockHigh) << 32) | nNumberOfBytesToUnlockLow);
}

// The range's offset comes from the OVERLAPPED, which is why it must be given. Without
// LOCKFILE_FAIL_IMMEDIATELY the call itself blocks until the range is free, on overlapped handles
// too.
BOOL WINAPI LockFileEx(HANDLE hFile, DWORD dwFlags, DWORD dwReserved, DWORD nNumberOfBytesToLockLow,
                       DWORD nNumberOfBytesToLockHigh, LPOVERLAPPED lpOverlapped) {
    auto file = qx::LookupFile(hFile);
    if (!file) return FALSE;
    if (!lpOverlapped || dwReserved) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    BOOL ok = file->LockRange((uint64_t(lpOverlapped->OffsetHigh) << 32) | lpOverlapped->Offset,
                              (uint64_t(nNumberOfBytesToLockHigh) << 32) | nNumberOfBytesToLockLow,
                              dwFlags & LOCKFILE_EXCLUSIVE_LOCK, !(dwFlags & LOCKFILE_FAIL_IMMEDIATELY));
    // The error LockRange left is read before CompleteOverlapped runs, so the OVERLAPPED carries
    // the same outcome as the return value.
    qx::CompleteOverlapped(lpOverlapped, ok ? ERROR_SUCCESS : GetLastError(), 0);
    return ok;
}

BOOL WINAPI UnlockFileEx(HANDLE hFile, DWORD dwReserved, DWORD nNumberOfBytesToUnlockLow,
                         DWORD nNumberOfBytesToUnlockHigh, LPOVERLAPPED lpOverlapped) {
    auto file = qx::LookupFile(hFile);
    if (!file) return FALSE;
    if (!lpOverlapped || dwReserved) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    BOOL ok = file->UnlockRange((uint64_t(lpOverlapped->OffsetHigh) << 32) | lpOverlapped->Offset,
                                (uint64_t(nNumberOfBytesToUnlockHigh) << 32) | nNumberOfBytesToUnlockLow);
    qx::CompleteOverlapped(lpOverlapped, ok ? ERROR_SUCCESS : GetLastError(), 0);
    return ok;
}

BOOL WINAPI GetFileTime(HANDLE hFile, LPFILETIME lpCreationTime, LPFILETIME lpLastAccessTime,
                        LPFILETIME lpLastWriteTime) {
    auto file = qx::LookupFile(hFile);
    if (!file) return FALSE;
    struct statx sx;
    // statx is used because stat has no creation time. The empty path with AT_EMPTY_PATH makes it
    // describe the descriptor itself.
    if (statx(file->fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0) {
        qx::SetLastErrorFromErrno();
        return FALSE;
    }
    auto ts = [](const struct statx_timestamp& t) {
        struct timespec s;
        s.tv_sec = t.tv_sec;
        s.tv_nsec = t.tv_nsec;
        return qx::FileTimeFromTimespec(s);
    };
    // Not every file system keeps a creation time. stx_mask tells whether it was filled in; if
    // not, the last write time stands in for it.
    if (lpCreationTime) *lpCreationTime = ts((sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_mtime);
    if (lpLastAccessTime) *lpLastAccessTime = ts(sx.stx_atime);
    if (lpLastWriteTime) *lpLastWriteTime = ts(sx.stx_mtime);
    return TRUE;
}

BOOL WINAPI SetFileTime(HANDLE hFile, const FILETIME* lpCreationTime, const FILETIME* lpLastAccessTime,
                        const FILETIME* lpLastWriteTime) {
    auto file = qx::LookupFile(hFile);
    if (!file) return FALSE;
    if (!file->canWrite) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // A null time, and one of all bits set, leaves that time as it is. The
    // creation time cannot be changed on Linux and is ignored.
    auto pick = [](const FILETIME* ft) {
        // UTIME_OMIT makes futimens leave that time alone. A FILETIME of zero is treated the same
        // way as a null one.
        struct timespec ts = {0, UTIME_OMIT};
        if (ft && !(ft->dwLowDateTime == 0xFFFFFFFFu && ft->dwHighDateTime == 0xFFFFFFFFu) &&
            (ft->dwLowDateTime || ft->dwHighDateTime))
            ts = qx::TimespecFromFileTime(*ft);
        return ts;
    };
    // futimens expects the access time first and the write time second.
    struct timespec times[2] = {pick(lpLastAccessTime), pick(lpLastWriteTime)};
    if (futimens(file->fd, times) != 0) {
        qx::SetLastErrorFromErrno();
        return FALSE;
    }
    return TRUE;
}

DWORD WINAPI GetFileType(HANDLE hFile) {
    auto io = qx::LookupHandleAs<qx::IoObject>(hFile);
    if (!io) return FILE_TYPE_UNKNOWN;
    DWORD type = io->GetType();
    // FILE_TYPE_UNKNOWN is also the answer for a bad handle; a cleared last error tells the caller
    // that the lookup worked.
    SetLastError(ERROR_SUCCESS);
    return type;
}

BOOL WINAPI GetFileInformationByHandle(HANDLE hFile, LPBY_HANDLE_FILE_INFORMATION lpFileInformation) {
    struct stat st;
    auto file = qx::StatFile(hFile, lpFileInformation, st);
    if (!file) return FALSE;
    BY_HANDLE_FILE_INFORMATION& info = *lpFileInformation;
    // Only the last component decides the hidden attribute: "/tmp/.cache" gives ".cache". It comes
    // from the name used at opening, as a descriptor has none.
    size_t slash = file->path.find_last_of('/');
    std::string name = slash == std::string::npos ? file->path : file->path.substr(slash + 1);
    info.dwFileAttributes = qx::AttributesFromStat(st, name.c_str());
    // Asked for separately because st holds no creation time.
    GetFileTime(hFile, &info.ftCreationTime, &info.ftLastAccessTime, &info.ftLastWriteTime);
    // The device number, cut to 32 bits, stands for the volume and the inode number for the file
    // index. Callers compare the two to see whether two handles mean the same file.
    info.dwVolumeSerialNumber = DWORD(st.st_dev);
    info.nFileSizeHigh = DWORD(uint64_t(st.st_size) >> 32);
    info.nFileSizeLow = DWORD(st.st_size);
    info.nNumberOfLinks = DWORD(st.st_nlink);
    info.nFileIndexHigh = DWORD(uint64_t(st.st_ino) >> 32);
    info.nFileIndexLow = DWORD(st.st_ino);
    return TRUE;
}

} // extern "C"
