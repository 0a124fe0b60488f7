#include "win/file_replace.h"

#include "win/errors.h"
#include "win/file_share.h"
#include "win/paths.h"
#include "win/random_bits.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qx {

namespace {

// Keeps "<name>.~<16 hex>.tmp" within the 255 bytes a name may have.
constexpr size_t kMaxNameInTemp = 200;
constexpr size_t kHexDigits = 16;
constexpr char kTempEnd[] = ".tmp";
constexpr off_t kWriterByte = off_t(kWriterAliveByte);

struct flock WriterLock(short type) {
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = kWriterByte;
    fl.l_len = 1;
    return fl;
}

bool WriterLives(int fd) {
    struct flock fl = WriterLock(F_WRLCK);
    return fcntl(fd, F_OFD_GETLK, &fl) != 0 || fl.l_type != F_UNLCK;
}

BOOL Fail(DWORD code) {
    SetLastError(code);
    return FALSE;
}

BOOL FailErrno() {
    SetLastErrorFromErrno();
    return FALSE;
}

BOOL FailForPath(const std::string& path, int err) {
    SetLastErrorForPath(path, err);
    return FALSE;
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string TempHead(const std::string& name) {
    return name.substr(0, kMaxNameInTemp) + ".~";
}

// Whether a folder entry is a temporary file whose name starts with head
// (TempHead of the target's name): checked for every entry of the folder,
// so the head is made once by the caller.
bool IsTempNameOf(const char* entry, const std::string& head) {
    size_t len = strlen(entry);
    if (len != head.size() + kHexDigits + sizeof kTempEnd - 1) return false;
    if (memcmp(entry, head.data(), head.size()) != 0) return false;
    for (size_t i = head.size(); i < head.size() + kHexDigits; ++i)
        if (!((entry[i] >= '0' && entry[i] <= '9') || (entry[i] >= 'a' && entry[i] <= 'f'))) return false;
    return strcmp(entry + head.size() + kHexDigits, kTempEnd) == 0;
}

// Follows symbolic links at the end of path to the name they lead to (which
// need not exist yet); the kernel resolves the folders on the way.
bool FollowLinks(std::string& path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        std::vector<char> link(PATH_MAX + 1);
        ssize_t n = readlink(path.c_str(), link.data(), PATH_MAX);
        if (n <= 0) return false;
        std::string next(link.data(), size_t(n));
        path = next[0] == '/' ? next : FolderOf(path) + "/" + next;
    }
    errno = ELOOP;
    return false;
}

// What CreateFile gives a new file: 0666 less the umask, read without
// changing it (umask() would race with other threads).

void SyncFolder(const std::string& folder) {
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

bool WriteAllAt(int fd, const BYTE* p, size_t n, off_t at) {
    while (n > 0) {
        ssize_t put = pwrite(fd, p, n, at);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) {
            if (put == 0) errno = ENOSPC;
            return false;
        }
        p += put;
        n -= size_t(put);
        at += put;
    }
    return true;
}

// A temporary file, removed again unless it was renamed into place. Its
// lock tells a cleanup that its writer lives.
struct TempFile {
    int fd = -1;
    std::string path;
    ~TempFile() {
        if (!path.empty()) unlink(path.c_str());
        if (fd >= 0) close(fd);
    }
    void Renamed() { path.clear(); }

    // Creates "<head><16 hex>.tmp" exclusively with mode 0600; false with
    // errno set.
    bool Create(const std::string& head) {
        for (int attempt = 0; attempt < 16; ++attempt) {
            char hex[kHexDigits + 1];
            snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(UnpredictableBits()));
            std::string name = head + hex + kTempEnd;
            fd = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (fd >= 0) {
                path = name;
                struct flock fl = WriterLock(F_WRLCK);
                fcntl(fd, F_OFD_SETLK, &fl);
                return true;
            }
            if (errno != EEXIST) return false;
        }
        return false;
    }
};

// The new contents: bytes, or a writer that fills a handle.
struct Contents {
    const BYTE* bytes = nullptr;
    size_t size = 0;
    const FileContentWriter* writer = nullptr;

    bool FillInto(const TempFile& file) const {
        if (!writer) return WriteAllAt(file.fd, bytes, size, 0) || FailErrno();
        HANDLE h = CreateFileW(WinPath(file.path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) return false;
        bool ok = (*writer)(h);
        DWORD error = ok ? ERROR_SUCCESS : GetLastError();
        if (!CloseHandle(h) && ok) {
            ok = false;
            error = GetLastError();
        }
        if (!ok) SetLastError(error == ERROR_SUCCESS ? ERROR_WRITE_FAULT : error);
        return ok;
    }
};

// Copies the first size bytes of one descriptor to the start of another;
// false with errno set.
bool CopyStart(int from, int to, off_t size) {
    std::vector<BYTE> block(1 << 16);
    for (off_t at = 0; at < size;) {
        ssize_t got = pread(from, block.data(), size_t(std::min<off_t>(off_t(block.size()), size - at)), at);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (got == 0) errno = EIO; // the file ended early
            return false;
        }
        if (!WriteAllAt(to, block.data(), size_t(got), at)) return false;
        at += got;
    }
    return true;
}

// The file is written where it is, not replaced: its folder may not be
// written, or other names (hard links) must see the new contents. The new
// contents are made complete first (a writer's in a temporary file of the
// temporary folder), a copy of the old ones is kept there, and the space the
// new ones need is reserved; then the file is overwritten, cut and synced.
// When that fails the old contents are written back.
BOOL WriteInPlace(const std::string& path, const struct stat& old, const Contents& contents) {
    const std::string stagingHead = TempFolder() + "/" + TempHead(NameOf(path));
    TempFile staged;
    off_t size = off_t(contents.size);
    if (contents.writer) {
        if (!staged.Create(stagingHead)) return FailErrno();
        if (!contents.FillInto(staged)) return FALSE;
        struct stat st;
        if (fstat(staged.fd, &st) != 0) return FailErrno();
        size = st.st_size;
    }
    // The layer's handle keeps the share modes of other opens; the
    // descriptor does the reading and writing.
    HANDLE shared = CreateFileW(WinPath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (shared == INVALID_HANDLE_VALUE) return FALSE;
    struct Closer {
        HANDLE h;
        int fd = -1;
        ~Closer() {
            if (fd >= 0) close(fd);
            CloseHandle(h);
        }
    } closer{shared};
    int fd = closer.fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
    struct stat now;
    if (fd < 0) return FailForPath(path, errno);
    if (fstat(fd, &now) != 0 || now.st_dev != old.st_dev || now.st_ino != old.st_ino)
        return Fail(ERROR_SHARING_VIOLATION); // replaced meanwhile
    TempFile kept;
    if (!kept.Create(stagingHead) || !CopyStart(fd, kept.fd, now.st_size)) return FailErrno();
    if (size > now.st_size && fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS)
        return FailErrno();
    bool written =
        contents.writer ? CopyStart(staged.fd, fd, size) : WriteAllAt(fd, contents.bytes, contents.size, 0);
    if (written && ftruncate(fd, size) == 0 && fsync(fd) == 0) return TRUE;
    int err = errno;
    // Best effort: the old contents are still in the kept copy.
    if (CopyStart(kept.fd, fd, now.st_size) && ftruncate(fd, now.st_size) == 0) fsync(fd);
    errno = err;
    return FailErrno();
}

// The file a save replaces: the name links lead to, and what is there now.
struct Target {
    std::string path;
    struct stat old = {};
    bool exists = false;
};

// Follows the links and refuses what may not be replaced; FALSE with the
// last error set.
BOOL Examine(std::string path, Target* target) {
    if (path.empty()) return Fail(ERROR_PATH_NOT_FOUND);
    if (!FollowLinks(path)) return FailForPath(path, errno);
    target->exists = stat(path.c_str(), &target->old) == 0;
    if (!target->exists && errno != ENOENT) return FailForPath(path, errno);
    // The read-only attribute keeps writers out, whoever the user is.
    const struct stat& old = target->old;
    if (target->exists && (!S_ISREG(old.st_mode) || (old.st_mode & 0222) == 0))
        return Fail(ERROR_ACCESS_DENIED);
    // A file on a read-only file system is told as that, not as denied.
    if (target->exists && faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
        return errno == EROFS ? FailForPath(path, errno) : Fail(ERROR_ACCESS_DENIED);
    target->path = std::move(path);
    return TRUE;
}

BOOL Replace(const std::string& name, const Contents& contents, ReplaceSync sync = ReplaceSync::Synced) {
    Target target;
    if (!Examine(name, &target)) return FALSE;
    const std::string& path = target.path;
    const struct stat& old = target.old;
    const bool exists = target.exists;

    // Every name of a file with hard links must see the new contents: it
    // is written in place, not replaced by a new file under one name.
    if (exists && old.st_nlink > 1) return WriteInPlace(path, old, contents);

    RemoveStaleReplaceTemporaries(path);
    TempFile temp;
    if (!temp.Create(FolderOf(path) + "/" + TempHead(NameOf(path)))) {
        int err = errno;
        if (exists && (err == EACCES || err == EPERM)) return WriteInPlace(path, old, contents);
        return FailForPath(path, err);
    }
    if (!contents.FillInto(temp)) return FALSE;
    if (exists) {
        // Owner first: changing it may clear set-id bits that the mode then restores.
        if ((old.st_uid != geteuid() || old.st_gid != getegid()) &&
            fchown(temp.fd, old.st_uid, old.st_gid) != 0 && old.st_gid != getegid()) {
            [[maybe_unused]] int ignored = fchown(temp.fd, uid_t(-1), old.st_gid);
        }
        if (fchmod(temp.fd, old.st_mode & 07777) != 0) return FailErrno();
    } else if (fchmod(temp.fd, NewFileMode()) != 0) {
        return FailErrno();
    }
    if (sync == ReplaceSync::Synced && fsync(temp.fd) != 0) return FailErrno();
    {
        ShareGate gate(path);
        if (exists && gate.Error() != ERROR_SUCCESS) return Fail(gate.Error());
        if (exists && gate.Busy()) return Fail(ERROR_SHARING_VIOLATION);
        if (exists && gate.DeniesDelete()) return Fail(ERROR_ACCESS_DENIED);
        if (rename(temp.path.c_str(), path.c_str()) != 0) return FailForPath(path, errno);
    }
    temp.Renamed();
    if (sync == ReplaceSync::Synced) SyncFolder(FolderOf(path));
    return TRUE;
}

} // namespace

BOOL ReplaceFileContents(LPCWSTR path, const void* bytes, size_t size) {
    if (!path || (!bytes && size)) return Fail(ERROR_INVALID_PARAMETER);
    return Replace(LinuxPath(path), Contents{static_cast<const BYTE*>(bytes), size, nullptr});
}

BOOL ReplaceFileContents(LPCWSTR path, const FileContentWriter& writer, ReplaceSync sync) {
    if (!path || !writer) return Fail(ERROR_INVALID_PARAMETER);
    return Replace(LinuxPath(path), Contents{nullptr, 0, &writer}, sync);
}

BOOL ReplaceFileContentsAt(const std::string& linuxPath, const void* bytes, size_t size) {
    if (!bytes && size) return Fail(ERROR_INVALID_PARAMETER);
    return Replace(linuxPath, Contents{static_cast<const BYTE*>(bytes), size, nullptr});
}

BOOL CanReplaceFileAt(const std::string& linuxPath) {
    Target target;
    if (!Examine(linuxPath, &target)) return FALSE;
    if (target.exists && target.old.st_nlink > 1) return TRUE; // written in place
    TempFile probe; // removed again when it goes
    if (probe.Create(FolderOf(target.path) + "/" + TempHead(NameOf(target.path)))) return TRUE;
    const int err = errno;
    if (target.exists && (err == EACCES || err == EPERM)) return TRUE; // written in place
    return FailForPath(target.path, err);
}

int RemoveStaleTemporaries(const std::string& linuxFolder, const std::function<bool(const char*)>& isOurs,
                           int minAgeSeconds) {
    DIR* dir = opendir(linuxFolder.c_str());
    if (!dir) return 0;
    int removed = 0;
    const time_t now = time(nullptr);
    while (const dirent* e = readdir(dir)) {
        if (!isOurs(e->d_name)) continue;
        int fd = openat(dirfd(dir), e->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat held, named;
        bool stale = fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == geteuid() &&
                     now - held.st_mtime >= minAgeSeconds && !WriterLives(fd) &&
                     fstatat(dirfd(dir), e->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
                     named.st_dev == held.st_dev && named.st_ino == held.st_ino;
        if (stale && unlinkat(dirfd(dir), e->d_name, 0) == 0) ++removed;
        close(fd);
    }
    closedir(dir);
    return removed;
}

int RemoveStaleReplaceTemporaries(const std::string& linuxTarget, int minAgeSeconds) {
    const std::string head = TempHead(NameOf(linuxTarget));
    return RemoveStaleTemporaries(
        FolderOf(linuxTarget), [&head](const char* entry) { return IsTempNameOf(entry, head); },
        minAgeSeconds);
}

mode_t NewFileMode() {
    mode_t mask = 022;
    if (FILE* f = fopen("/proc/self/status", "re")) {
        char line[128];
        unsigned value = 0;
        while (fgets(line, sizeof line, f))
            if (sscanf(line, "Umask: %o", &value) == 1) mask = mode_t(value);
        fclose(f);
    }
    return 0666 & ~mask;
}

} // namespace qx
