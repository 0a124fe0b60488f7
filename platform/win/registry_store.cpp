#include "win/registry_store.h"

#include "win/codepage.h"
#include "win/errors.h"
#include "win/file_replace.h"
#include "win/file_share.h"
#include "win/lock_wait.h"
#include "win/time_zone.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

namespace qx::reg {

// ---- names --------------------------------------------------------------------

char16_t FoldChar(char16_t c) {
    auto in = [c](unsigned lo, unsigned hi) { return c >= lo && c <= hi; };
    auto evenToOdd = [c](unsigned lo, unsigned hi) { return c >= lo && c <= hi && c % 2 == lo % 2; };
    if (c < 0x80) return in('A', 'Z') ? c + 32 : c;
    if (in(0xC0, 0xDE) && c != 0xD7) return c + 32;
    if (c < 0x100) return c;
    // Latin Extended-A and -B: upper case at one parity, lower case next.
    if (evenToOdd(0x100, 0x12F) || evenToOdd(0x132, 0x137) || evenToOdd(0x139, 0x148) ||
        evenToOdd(0x14A, 0x177) || evenToOdd(0x179, 0x17E) || evenToOdd(0x1CD, 0x1DC) ||
        evenToOdd(0x1DE, 0x1EF) || evenToOdd(0x1F8, 0x21F) || evenToOdd(0x222, 0x233) ||
        evenToOdd(0x246, 0x24F))
        return c + 1;
    if (c == 0x178) return 0xFF;
    // Greek.
    if (c == 0x386) return 0x3AC;
    if (in(0x388, 0x38A)) return c + 37;
    if (c == 0x38C) return 0x3CC;
    if (in(0x38E, 0x38F)) return c + 63;
    if (in(0x391, 0x3A1) || in(0x3A3, 0x3AB)) return c + 32;
    if (evenToOdd(0x3D8, 0x3EF)) return c + 1;
    // Cyrillic.
    if (in(0x400, 0x40F)) return c + 80;
    if (in(0x410, 0x42F)) return c + 32;
    if (evenToOdd(0x460, 0x481) || evenToOdd(0x48A, 0x4BF) || evenToOdd(0x4D0, 0x52F)) return c + 1;
    if (c == 0x4C0) return 0x4CF;
    if (in(0x4C1, 0x4CE) && c % 2 == 1) return c + 1;
    // Armenian, Latin Extended Additional, number forms, enclosed and full-width letters.
    if (in(0x531, 0x556)) return c + 48;
    if (evenToOdd(0x1E00, 0x1E95) || evenToOdd(0x1EA0, 0x1EFF)) return c + 1;
    if (in(0x2160, 0x216F)) return c + 16;
    if (in(0x24B6, 0x24CF)) return c + 26;
    if (in(0xFF21, 0xFF3A)) return c + 32;
    return c;
}

std::u16string Fold(std::u16string_view s) {
    std::u16string out(s);
    for (auto& c : out)
        c = FoldChar(c);
    return out;
}

bool NamesEqual(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && FoldChar(a[i]) != FoldChar(b[i])) return false;
    return true;
}

int FoldedNameOrder::Compare(std::u16string_view folded, std::u16string_view given) {
    const size_t n = std::min(folded.size(), given.size());
    for (size_t i = 0; i < n; ++i)
        if (const char16_t g = FoldChar(given[i]); folded[i] != g) return folded[i] < g ? -1 : 1;
    return folded.size() < given.size() ? -1 : folded.size() > given.size() ? 1 : 0;
}

// ---- keys ---------------------------------------------------------------------

Key* Key::FindSubkey(std::u16string_view name) const {
    auto it = subkeys.find(FoldedNameOrder::AsGiven{name});
    return it == subkeys.end() ? nullptr : it->second.get();
}

const Value* Key::FindValue(std::u16string_view name) const {
    for (const auto& v : values)
        if (NamesEqual(v.name, name)) return &v;
    return nullptr;
}

Value* Key::FindValue(std::u16string_view name) {
    return const_cast<Value*>(static_cast<const Key*>(this)->FindValue(name));
}

Key* Key::AddSubkey(std::u16string_view name, uint64_t newId) {
    auto k = std::make_unique<Key>();
    k->name = std::u16string(name);
    k->id = newId;
    Key* raw = k.get();
    subkeys[Fold(name)] = std::move(k);
    return raw;
}

bool Key::RemoveSubkey(std::u16string_view name) {
    auto it = subkeys.find(FoldedNameOrder::AsGiven{name});
    if (it == subkeys.end()) return false;
    subkeys.erase(it);
    return true;
}

void Key::SetValue(std::u16string_view name, DWORD type, std::vector<BYTE> data) {
    if (Value* v = FindValue(name)) {
        v->type = type;
        v->data = std::move(data);
        return;
    }
    values.push_back(Value{std::u16string(name), type, std::move(data)});
}

bool Key::RemoveValue(std::u16string_view name) {
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (NamesEqual(it->name, name)) {
            values.erase(it);
            return true;
        }
    }
    return false;
}

// ---- files --------------------------------------------------------------------

namespace {

constexpr uint64_t kMaxHiveBytes = 256u << 20;

// A failed write of the hive: a full disk is reported as such, a file
// another program holds as a sharing violation, a file system without
// locks as such, anything else (read-only
// folder or file, a file where a folder should be) as ERROR_ACCESS_DENIED,
// which the programs report as missing access rights.
DWORD HiveWriteError(DWORD code) {
    if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION) return ERROR_SHARING_VIOLATION;
    if (code == ERROR_LOCK_FAILED) return code; // the file system has no locks to give
    return code == ERROR_DISK_FULL || code == ERROR_HANDLE_DISK_FULL ? ERROR_DISK_FULL : ERROR_ACCESS_DENIED;
}

// The same for a failed Linux call's errno.
DWORD WriteError(int err) {
    return HiveWriteError(Win32ErrorFromErrno(err));
}

// Creates the folder and missing parents (mode 0700); 0 or an errno value.
int MakeDirs(const std::string& dir) {
    struct stat st;
    if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    for (size_t pos = 1; pos <= dir.size(); ++pos) {
        if (pos != dir.size() && dir[pos] != '/') continue;
        std::string part = dir.substr(0, pos);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    }
    if (stat(dir.c_str(), &st) != 0) return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

FILETIME ToFileTime(const struct timespec& ts) {
    uint64_t t = ((uint64_t)ts.tv_sec + 11644473600ull) * 10000000ull + (uint64_t)ts.tv_nsec / 100;
    return FILETIME{(DWORD)t, (DWORD)(t >> 32)};
}

bool ReadAll(int fd, std::string& out, uint64_t limit) {
    char buf[65536];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        out.append(buf, (size_t)n);
        if (out.size() > limit) return false;
    }
}

// Writers waiting for the lock file's flock hold a shared open-file-
// description lock of its first byte while they wait, so that a writer that
// comes along (often the one that just let go) does not take the lock
// before them; the writer of the suite that has the flock holds one of its
// second byte, so that those waiting know it is at work and will let go.
constexpr off_t kWaitersByte = 0, kWriterByte = 1;

bool ByteLocked(int lockFd, off_t byte) {
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = byte;
    fl.l_len = 1;
    return fcntl(lockFd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
}

bool OthersWait(int lockFd) {
    return ByteLocked(lockFd, kWaitersByte);
}

// A file system without such locks only loses the turn.
void MarkByte(int lockFd, off_t byte, short type) {
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = byte;
    fl.l_len = 1;
    fcntl(lockFd, F_OFD_SETLK, &fl);
}

void MarkWaiting(int lockFd, bool waiting) {
    MarkByte(lockFd, kWaitersByte, waiting ? F_RDLCK : F_UNLCK);
}

int TryFlock(int fd) {
    int r;
    while ((r = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    return r;
}

// Whether another program keeps the hive file now (its flock, or a byte-
// range lock over the share spans of file_share.h), asked without waiting:
// a write would wait the bound for it and then fail.
bool FileKeptNow(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    bool kept = false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        kept = errno == EWOULDBLOCK;
    } else {
        flock(fd, LOCK_UN);
        struct flock fl = {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = off_t(kShareLockBase);
        fl.l_len = 0;
        kept = fcntl(fd, F_OFD_GETLK, &fl) == 0 && fl.l_type != F_UNLCK && fl.l_start < off_t(kShareLockBase);
    }
    close(fd);
    return kept;
}

// How long at most a change waits while other programs of the suite keep
// writing the file: so many bounds, and never less than the time.
constexpr int kSuiteWaitBounds = 15;
constexpr std::chrono::seconds kSuiteWaitAtLeast{10};

} // namespace

bool SalvageHiveFile(const std::string& path, HiveData& out) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    std::string text;
    const bool read = ReadAll(fd, text, kMaxHiveBytes);
    close(fd);
    if (!read) return false;
    SalvageHive(text, out);
    return true;
}

void AppendRegistryDir(std::string& out) {
    if (const char* d = getenv("QX_REGISTRY_DIR"); d && *d) {
        out += d;
        return;
    }
    if (const char* x = getenv("XDG_CONFIG_HOME"); x && x[0] == '/') {
        out += x;
    } else if (const char* h = getenv("HOME"); h && *h) {
        out += h;
        out += "/.config";
    } else if (struct passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
        out += pw->pw_dir;
        out += "/.config";
    } else {
        out += "/tmp/.config";
    }
    out += "/quorix";
}

std::string RegistryDir() {
    std::string dir;
    AppendRegistryDir(dir);
    return dir;
}

const char* HiveFileName(HiveId id) {
    return id == HiveId::CurrentUser ? "current-user.hive" : "local-machine.hive";
}

const char* HiveTitle(HiveId id) {
    return id == HiveId::CurrentUser ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
}

Hive::Hive(HiveId id, std::string dir)
    : id_(id), dir_(std::move(dir)), path_(dir_ + "/" + HiveFileName(id)), lockPath_(path_ + ".lock") {}

void Hive::Invalidate() {
    loaded_ = false;
    damaged_ = false;
}

Hive::~Hive() {
    if (lockFd_ >= 0) close(lockFd_);
}

const HiveData& Hive::Read() {
    // With a batch's changes kept the tree is ahead of the file, and the
    // lock held keeps other writers out.
    if (pending_) return data_;
    Refresh(lockFd_ >= 0);
    return data_;
}

void Hive::Refresh(bool locked) {
    const std::string& path = path_;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // No file, or one we may not read: the hive reads as empty.
        unreadable_ = errno != ENOENT && errno != ENOTDIR;
        if (!loaded_ || sig_.exists) {
            data_ = HiveData();
            lastWrite_ = FILETIME{};
            Reapply();
        }
        sig_ = FileSig{};
        loaded_ = true;
        damaged_ = false;
        partial_ = false;
        return;
    }
    unreadable_ = false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        data_ = HiveData();
        Reapply();
        sig_ = FileSig{};
        loaded_ = true;
        partial_ = false;
        return;
    }
    FileSig sig;
    sig.exists = true;
    sig.dev = st.st_dev;
    sig.ino = st.st_ino;
    sig.size = (uint64_t)st.st_size;
    sig.mtimeNs = (int64_t)st.st_mtim.tv_sec * 1000000000 + st.st_mtim.tv_nsec;
    sig.ctimeNs = (int64_t)st.st_ctim.tv_sec * 1000000000 + st.st_ctim.tv_nsec;
    // What was read while another program kept the lock is read again
    // once the lock is ours.
    if (loaded_ && sig == sig_ && !(locked && partial_)) {
        // The same file as far as stat can tell; timestamps are coarse and
        // inode numbers come back, so the generation decides.
        if (damaged_) {
            close(fd);
            return;
        }
        char head[256];
        ssize_t n = pread(fd, head, sizeof head, 0);
        if (n > 0 && PeekGeneration(std::string_view(head, (size_t)n)) == data_.generation) {
            close(fd);
            return;
        }
    }
    lastWrite_ = ToFileTime(st.st_mtim);
    LoadFrom(fd, sig, locked);
    close(fd);
}

void Hive::LoadFrom(int fd, const FileSig& sig, bool locked) {
    std::string text;
    if (sig.size > kMaxHiveBytes || !ReadAll(fd, text, kMaxHiveBytes)) {
        SetAside(sig, std::string(), "unreadable or too large", locked);
        return;
    }
    HiveData parsed;
    std::string why;
    if (!ParseHive(text, parsed, &why)) {
        SetAside(sig, text, why, locked);
        return;
    }
    data_ = std::move(parsed);
    Reapply();
    sig_ = sig;
    loaded_ = true;
    damaged_ = false;
    partial_ = false;
}

void Hive::Reapply() {
    std::vector<Change> kept;
    for (Change& change : unwritten_) {
        const DWORD r = change(data_);
        if (r == ERROR_SUCCESS) kept.push_back(std::move(change));
    }
    unwritten_ = std::move(kept);
    if (unwritten_.empty()) held_ = false;
}

// A damaged hive file: what still reads of it is kept, with the held
// changes on top, and written whole once the lock is had; the file itself
// is moved aside as "<name>.damaged-<time>" and noted, so that the user is
// told where it went. Done under the file lock, and only when the file is
// still the one that was read, so a good file that another process has
// just written is never moved.
void Hive::SetAside(const FileSig& sig, const std::string& text, const std::string& why, bool locked) {
    int lockFd = locked ? -1 : OpenLockFile();
    const int took = lockFd >= 0 ? FlockWithinBound(lockFd, LOCK_EX) : -1;
    const bool lockKept = lockFd >= 0 && took != 0 && errno == EWOULDBLOCK;
    const bool lockHad = locked || took == 0;
    if (lockKept || FileKeptNow(path_)) {
        // Another program keeps the lock or the file past the bound: it may
        // be writing the file in place, so nothing is declared damaged. The
        // copy read before stands; without one, what reads of the file now.
        // Both are read again once the lock is had.
        if (lockFd >= 0) close(lockFd);
        if (!loaded_ || damaged_) {
            data_ = HiveData();
            SalvageHive(text, data_);
            lastWrite_ = FILETIME{};
            Reapply();
        }
        sig_ = sig;
        loaded_ = true;
        damaged_ = false;
        partial_ = true;
        return;
    }
    const std::string& path = path_;
    struct stat st;
    bool same =
        stat(path.c_str(), &st) == 0 && (uint64_t)st.st_dev == sig.dev && (uint64_t)st.st_ino == sig.ino;
    bool rewritten = same && ((uint64_t)st.st_size != sig.size ||
                              (int64_t)st.st_mtim.tv_sec * 1000000000 + st.st_mtim.tv_nsec != sig.mtimeNs ||
                              (int64_t)st.st_ctim.tv_sec * 1000000000 + st.st_ctim.tv_nsec != sig.ctimeNs);
    if (rewritten && !locked) {
        // Written in place while it was read: read it again, now that no
        // writer can be at work.
        Refresh(true);
        if (lockFd >= 0) close(lockFd);
        return;
    }
    bool moved = false;
    std::string aside;
    if (same) {
        char stamp[32];
        time_t now = time(nullptr);
        struct tm tmv = qx::LocalTimeOf(now);
        strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tmv);
        aside = path + ".damaged-" + stamp;
        for (int n = 1; access(aside.c_str(), F_OK) == 0 && n < 1000; ++n)
            aside = path + ".damaged-" + stamp + "." + std::to_string(n);
        moved = rename(path.c_str(), aside.c_str()) == 0;
        if (moved)
            fprintf(stderr, "registry: %s is damaged (%s); moved aside to %s, keeping what reads of it\n",
                    path.c_str(), why.c_str(), aside.c_str());
        else
            fprintf(stderr, "registry: %s is damaged (%s) and cannot be moved aside; keeping what reads of it\n",
                    path.c_str(), why.c_str());
        NoteSetAside(path, moved ? aside : std::string(), why);
    }
    data_ = HiveData();
    SalvageHive(text, data_);
    Reapply();
    lastWrite_ = FILETIME{};
    loaded_ = same;
    damaged_ = same && !moved;
    partial_ = false;
    sig_ = damaged_ ? sig : FileSig{};
    if (moved) {
        // The store is whole again only once the salvaged tree is written.
        writeWhole_ = true;
        if (!locked && lockHad) {
            ++data_.generation;
            const DWORD err = WriteFile();
            if (err == ERROR_SUCCESS) writeWhole_ = false;
            else if (err == ERROR_SHARING_VIOLATION) NoteHeld();
            else NoteWrite(err);
        }
        if (writeWhole_) RetryHeldSoon();
    }
    if (lockFd >= 0) close(lockFd);
    // When the file changed meanwhile, loaded_ stays false and the next
    // access reads the new one.
}

int Hive::OpenLockFile() {
    int fd = open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) fd = open(lockPath_.c_str(), O_RDONLY | O_CLOEXEC);
    return fd;
}

DWORD Hive::CheckWritable() {
    if (int err = MakeDirs(dir_); err != 0) return WriteError(err);
    int fd = OpenLockFile();
    if (fd < 0) return WriteError(errno);
    close(fd);
    // The file itself: a read-only one is never replaced, whoever the user
    // is; an unreadable one neither.
    struct stat st;
    bool exists = stat(Path().c_str(), &st) == 0;
    if (exists && (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0)) return ERROR_ACCESS_DENIED;
    for (int mode : {O_RDONLY, O_WRONLY}) {
        fd = open(Path().c_str(), mode | O_CLOEXEC);
        if (fd < 0 && errno != ENOENT) return WriteError(errno);
        if (fd >= 0) close(fd);
    }
    // The folder must take a new file, unless the file is there to be
    // written in place.
    if (!exists && faccessat(AT_FDCWD, dir_.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return WriteError(errno);
    return ERROR_SUCCESS;
}

void Hive::DropLock() {
    if (lockFd_ < 0) return;
    close(lockFd_);
    lockFd_ = -1;
}

Hive::FileSig Hive::StatFile() const {
    FileSig sig;
    struct stat st;
    if (stat(path_.c_str(), &st) != 0) return sig;
    sig.exists = true;
    sig.dev = st.st_dev;
    sig.ino = st.st_ino;
    sig.size = (uint64_t)st.st_size;
    sig.mtimeNs = (int64_t)st.st_mtim.tv_sec * 1000000000 + st.st_mtim.tv_nsec;
    sig.ctimeNs = (int64_t)st.st_ctim.tv_sec * 1000000000 + st.st_ctim.tv_nsec;
    return sig;
}

void Hive::NoteHeld() {
    held_ = true;
    heldSig_ = StatFile();
    RetryHeldSoon();
}

int Hive::TakeFileLock(Wait wait) {
    using Clock = std::chrono::steady_clock;
    // Nobody waits before us: take it if it is free.
    if (!OthersWait(lockFd_)) {
        if (TryFlock(lockFd_) == 0) return 0;
        if (errno != EWOULDBLOCK) return -1;
    }
    FileSig seen = StatFile();
    if (wait == Wait::None || (wait == Wait::Quick && held_ && seen == heldSig_)) {
        errno = EWOULDBLOCK;
        return -1;
    }
    // Wait in turn. A holder of the suite replaces the file and lets go
    // within milliseconds: each new file gives the wait another bound.
    MarkWaiting(lockFd_, true);
    const Clock::time_point start = Clock::now();
    const Clock::time_point last =
        start + std::max<Clock::duration>(kSuiteWaitBounds * LockWaitBound(), kSuiteWaitAtLeast);
    Clock::time_point deadline = start + LockWaitBound();
    std::chrono::microseconds pause{100};
    bool moving = false; // the file changed while we waited: writers of the suite at work
    int result;
    for (;;) {
        if (TryFlock(lockFd_) == 0) {
            result = 0;
            break;
        }
        if (errno != EWOULDBLOCK) {
            result = -1;
            break;
        }
        const Clock::time_point now = Clock::now();
        if (const FileSig sig = StatFile(); !(sig == seen)) {
            seen = sig;
            deadline = std::min(last, now + LockWaitBound());
            pause = std::chrono::microseconds(100);
            moving = true;
        } else if (ByteLocked(lockFd_, kWriterByte)) {
            // A writer of the suite at work on a slow disk.
            deadline = std::min(last, now + LockWaitBound());
            moving = true;
        }
        if (now >= deadline) {
            errno = EWOULDBLOCK;
            result = -1;
            break;
        }
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::microseconds(moving ? 1000 : 20000));
    }
    const int e = errno;
    MarkWaiting(lockFd_, false);
    errno = e;
    return result;
}

DWORD Hive::BeginWrite(Wait wait) {
    if (pending_) return ERROR_SUCCESS;
    if (int err = MakeDirs(dir_); err != 0) return WriteError(err);
    lockFd_ = OpenLockFile();
    if (lockFd_ < 0) return WriteError(errno);
    if (TakeFileLock(wait) != 0) {
        const int e = errno;
        DropLock();
        if (e != EWOULDBLOCK) return WriteError(e);
        // Another program keeps the lock past the bound.
        NoteHeld();
        return ERROR_SHARING_VIOLATION;
    }
    MarkByte(lockFd_, kWriterByte, F_WRLCK); // let go with the descriptor
    // Writers before the safe-save helper named their temporary files
    // "<hive>.tmp-XXXXXX"; with the lock held none of them is at work.
    const std::string head = std::string(HiveFileName(id_)) + ".tmp-";
    RemoveStaleTemporaries(dir_, [&head](const char* name) {
        return strncmp(name, head.c_str(), head.size()) == 0 && strlen(name) == head.size() + 6;
    });
    Refresh(true);
    if (unreadable_) {
        DropLock();
        return ERROR_ACCESS_DENIED;
    }
    // A holder of the file itself is asked without waiting the bound again.
    if (wait != Wait::Bound && FileKeptNow(path_)) {
        DropLock();
        NoteHeld();
        return ERROR_SHARING_VIOLATION;
    }
    return ERROR_SUCCESS;
}

DWORD Hive::Hold(Change change) {
    if (!pending_) Refresh(false);
    const DWORD r = change(data_);
    if (r == kUnchanged) return ERROR_SUCCESS;
    if (r != ERROR_SUCCESS) return r;
    unwritten_.push_back(std::move(change));
    RetryHeldSoon();
    return ERROR_SUCCESS;
}

DWORD Hive::Modify(Change change) {
    // Once another program was found keeping the file, a change waits for
    // it only when it let go meanwhile or the file moved on.
    DWORD err = BeginWrite(held_ ? Wait::Quick : Wait::Bound);
    if (err == ERROR_SHARING_VIOLATION) return Hold(std::move(change));
    if (err != ERROR_SUCCESS) {
        NoteWrite(err);
        return err;
    }
    err = change(data_);
    if (err == ERROR_SUCCESS) unwritten_.push_back(std::move(change));
    return EndWrite(err);
}

DWORD Hive::EndWrite(DWORD changeResult) {
    DWORD err = changeResult == kUnchanged ? ERROR_SUCCESS : changeResult;
    // Changes held back before are written with this one, or alone.
    if (Holds()) {
        ++data_.generation;
        if (BatchOpen()) pending_ = true;
        else if (DWORD w = WriteOut(); w != ERROR_SUCCESS && err == ERROR_SUCCESS) err = w;
    }
    if (pending_) return err;
    DropLock();
    return err;
}

DWORD Hive::Flush() {
    if (!pending_) return ERROR_SUCCESS;
    pending_ = false;
    const DWORD err = WriteOut();
    DropLock();
    return err;
}

DWORD Hive::WriteOut() {
    const DWORD err = WriteFile();
    if (err == ERROR_SUCCESS) {
        unwritten_.clear();
        held_ = false;
        writeWhole_ = false;
    } else if (err == ERROR_SHARING_VIOLATION) {
        // Another program holds the file past the bound: the tree keeps
        // the changes, and they are written later.
        NoteHeld();
        return ERROR_SUCCESS;
    } else if (writeWhole_) {
        // The damaged file is set aside: the tree is all there is of the
        // store, and stays to be written.
        RetryHeldSoon();
    } else {
        // The tree holds what could not be written: read the file again.
        unwritten_.clear();
        held_ = false;
        Invalidate();
    }
    NoteWrite(err);
    return err;
}

DWORD Hive::WriteHeld(Wait wait) {
    if (!Holds() || pending_) return ERROR_SUCCESS;
    DWORD err = BeginWrite(wait);
    if (err == ERROR_SUCCESS) {
        if (Holds()) {
            ++data_.generation;
            err = WriteFile();
        }
        DropLock();
        if (err == ERROR_SUCCESS) {
            unwritten_.clear();
            held_ = false;
            writeWhole_ = false;
            failing_ = false;
        } else if (err == ERROR_SHARING_VIOLATION) {
            NoteHeld();
        }
    }
    // The store's thread notes a failure of another kind as a change would;
    // the end notes what is still held itself.
    if (wait == Wait::None && err != ERROR_SUCCESS && err != ERROR_SHARING_VIOLATION) NoteWrite(err);
    return err;
}

void Hive::ForgetHeld() {
    if (pending_) return;
    unwritten_.clear();
    writeWhole_ = false;
    held_ = false;
    Invalidate();
}

void Hive::NoteWrite(DWORD err) {
    if (err == ERROR_SUCCESS) {
        failing_ = false;
        return;
    }
    if (failing_) return;
    failing_ = true;
    NoteWriteFailure(path_, err);
}

DWORD Hive::WriteFile() {
    const std::string& path = path_;
    std::string text = FormatHive(data_, HiveTitle(id_));
    if (!ReplaceFileContentsAt(path, text.data(), text.size())) return HiveWriteError(GetLastError());
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        sig_.exists = true;
        sig_.dev = st.st_dev;
        sig_.ino = st.st_ino;
        sig_.size = (uint64_t)st.st_size;
        sig_.mtimeNs = (int64_t)st.st_mtim.tv_sec * 1000000000 + st.st_mtim.tv_nsec;
        sig_.ctimeNs = (int64_t)st.st_ctim.tv_sec * 1000000000 + st.st_ctim.tv_nsec;
        lastWrite_ = ToFileTime(st.st_mtim);
        loaded_ = true;
        damaged_ = false;
    } else {
        Invalidate();
    }
    return ERROR_SUCCESS;
}

// ---- the store ----------------------------------------------------------------

namespace {

struct StoreState {
    std::string dir;
    std::string named; // the folder the environment names, rebuilt on each look-up
    std::unique_ptr<Hive> hives[kHiveCount];
    int batchDepth = 0;
    std::vector<RegistrySetAside> setAside; // not yet taken
    std::vector<RegistryWriteFailure> writeFailures; // not yet taken
    bool retrying = false;            // the thread of RetryHeldSoon runs
    std::condition_variable retryWake; // wakes it early (ResetHives)
};

StoreState& State() {
    static StoreState* s = new StoreState; // used until exit, also from atexit paths
    return *s;
}

std::mutex& StoreMutex() {
    static std::mutex* m = new std::mutex; // used until exit, also from atexit paths
    return *m;
}

// A fork while the thread holds the store lock would leave the child's
// store locked for good: the fork waits for the lock, and the child, which
// has no such thread, starts its own when it needs one.
void BeforeFork() {
    StoreMutex().lock();
}
void AfterForkInParent() {
    StoreMutex().unlock();
}
void AfterForkInChild() {
    State().retrying = false;
    StoreMutex().unlock();
}

// How often the thread tries the held changes again.
std::chrono::milliseconds RetryPeriod() {
    return std::clamp(LockWaitBound() / 8, std::chrono::milliseconds(10), std::chrono::milliseconds(250));
}

void RetryHeld() {
    auto lock = LockStore();
    StoreState& s = State();
    for (;;) {
        s.retryWake.wait_for(lock, RetryPeriod());
        bool holds = false;
        for (auto& h : s.hives) {
            if (!h || !h->Holds()) continue;
            h->WriteHeld(Hive::Wait::None);
            holds = holds || h->Holds();
        }
        if (!holds) break;
    }
    s.retrying = false;
}

} // namespace

std::unique_lock<std::mutex> LockStore() {
    return std::unique_lock<std::mutex>(StoreMutex());
}

void RetryHeldSoon() {
    StoreState& s = State();
    if (s.retrying) return;
    static std::once_flag forkHandlers;
    std::call_once(forkHandlers, [] { pthread_atfork(BeforeFork, AfterForkInParent, AfterForkInChild); });
    try {
        std::thread(RetryHeld).detach();
        s.retrying = true;
    } catch (const std::system_error&) {
        // No thread to be had: the held changes go with the next change or
        // at the end.
    }
}

Hive& GetHive(HiveId id) {
    StoreState& s = State();
    // Every registry call asks: the name is rebuilt in place, in memory kept
    // from the last call.
    s.named.clear();
    AppendRegistryDir(s.named);
    if (s.named != s.dir || !s.hives[0]) {
        s.dir = s.named;
        for (int i = 0; i < kHiveCount; ++i)
            s.hives[i] = std::make_unique<Hive>((HiveId)i, s.dir);
    }
    return *s.hives[(int)id];
}

void ResetHives() {
    StoreState& s = State();
    s.retryWake.notify_all();
    s.dir.clear();
    s.batchDepth = 0;
    s.setAside.clear();
    s.writeFailures.clear();
    for (auto& h : s.hives)
        h.reset();
}

void NoteSetAside(const std::string& file, const std::string& aside, const std::string& why) {
    State().setAside.push_back({qx::FromUtf8(file), qx::FromUtf8(aside), qx::FromUtf8(why)});
}

std::vector<RegistrySetAside> TakeSetAsides() {
    return std::exchange(State().setAside, {});
}

void NoteWriteFailure(const std::string& file, DWORD error) {
    State().writeFailures.push_back({qx::FromUtf8(file), error});
}

std::vector<RegistryWriteFailure> TakeWriteFailures() {
    return std::exchange(State().writeFailures, {});
}

void RearmWriteFailures() {
    for (auto& h : State().hives)
        if (h) h->Rearm();
}

bool BatchOpen() {
    return State().batchDepth > 0;
}

void BeginBatch() {
    ++State().batchDepth;
}

DWORD WriteHeldChanges() {
    DWORD first = ERROR_SUCCESS;
    for (auto& h : State().hives) {
        if (!h) continue;
        const DWORD err = h->WriteHeld();
        if (err == ERROR_SUCCESS) continue;
        NoteWriteFailure(h->Path(), err);
        if (first == ERROR_SUCCESS) first = err;
    }
    return first;
}

void ForgetHeldChanges() {
    for (auto& h : State().hives)
        if (h) h->ForgetHeld();
}

DWORD EndBatch() {
    StoreState& s = State();
    if (s.batchDepth == 0 || --s.batchDepth > 0) return ERROR_SUCCESS;
    DWORD first = ERROR_SUCCESS;
    for (auto& h : s.hives)
        if (h)
            if (DWORD err = h->Flush(); err != ERROR_SUCCESS && first == ERROR_SUCCESS) first = err;
    return first;
}

} // namespace qx::reg
