// The list of folders recordings were put in: read as outside input, written
// whole through a temporary file, changed under a lock shared with the
// other running instances that a recording never waits for, and that its
// writer thread waits for no longer than a bound.
#include "recordingfolders.h"

#include "win/codepage.h"
#include "win/file_replace.h"
#include "win/lock_wait.h"
#include "win/registry_store.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace recording_folders {

static_assert(kMaxLineBytes == MAX_PATH * 3, "a line holds a path of MAX_PATH characters in UTF-8");

namespace {

bool IsSeparator(char16_t c) {
    return c == u'\\' || c == u'/';
}

// "\x", "/x" or "C:\x".
bool IsAbsolute(std::u16string_view path) {
    if (!path.empty() && IsSeparator(path[0])) return true;
    return path.size() >= 3 && path[1] == u':' && IsSeparator(path[2]) &&
           ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z'));
}

// A line of the file as a folder; empty when it names none.
std::u16string FolderOfLine(std::string_view line) {
    if (line.empty() || line.size() > kMaxLineBytes) return {};
    for (unsigned char c : line)
        if (c < 0x20 || c == 0x7F) return {};
    std::u16string folder = qx::FromUtf8(line);
    // Bytes that are not UTF-8 come back changed: the line names no folder.
    if (qx::ToUtf8(folder) != line) return {};
    while (folder.size() > 1 && IsSeparator(folder.back()) && folder[folder.size() - 2] != u':')
        folder.pop_back();
    if (folder.size() > MAX_PATH || !IsAbsolute(folder)) return {};
    return folder;
}

// Held while the list is read and written again, so that two instances
// starting recordings at once do not drop each other's folder. Without
// waiting, it is not held when another instance holds it; waiting, it is
// waited for within the bound of lock_wait.h.
class ListLock {
public:
    explicit ListLock(bool wait) {
        fd_ = ::open((FilePath() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK,
                     0600);
        if (fd_ < 0) return;
        int r;
        if (wait) {
            r = qx::FlockWithinBound(fd_, LOCK_EX);
        } else {
            while ((r = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
            }
        }
        busy_ = r != 0 && errno == EWOULDBLOCK;
    }
    ~ListLock() {
        if (fd_ >= 0) ::close(fd_); // ends the lock
    }
    ListLock(const ListLock&) = delete;
    ListLock& operator=(const ListLock&) = delete;
    // Another instance holds it. (A lock file that cannot be made or locked
    // at all does not keep the list from being written.)
    bool Busy() const { return busy_; }

private:
    int fd_ = -1;
    bool busy_ = false;
};

// Adds the folders to the list under the lock held by the caller.
bool AddFolders(const std::vector<std::u16string>& lines) {
    bool damaged = false, overfull = false;
    std::vector<std::u16string> folders = Read(&damaged, &overfull);
    bool changed = damaged || overfull;
    for (const std::u16string& line : lines) {
        if (std::find(folders.begin(), folders.end(), line) != folders.end()) continue;
        folders.push_back(line);
        if (folders.size() > kMaxFolders) folders.erase(folders.begin());
        changed = true;
    }
    if (!changed) return true;
    const std::string text = Format(folders);
    return qx::ReplaceFileContentsAt(FilePath(), text.data(), text.size());
}

// Folders waiting for the lock that another instance holds: a thread adds
// them once it is free, waiting no longer than the bound; folders it could
// not add wait for the next recording. Never destroyed: the thread may
// outlive the program's statics, and the program ends without waiting for
// it (the thread is detached; `running` and `ended` tell when it is done).
struct Deferred {
    std::mutex lock;
    std::condition_variable ended;
    std::vector<std::u16string> folders;
    bool running = false;
};

Deferred& Waiting() {
    static Deferred* deferred = new Deferred;
    return *deferred;
}

void Queue(Deferred& d, const std::u16string& line) {
    if (std::find(d.folders.begin(), d.folders.end(), line) == d.folders.end()) d.folders.push_back(line);
}

void WriteWhenFree(Deferred& d) {
    for (;;) {
        std::vector<std::u16string> folders;
        {
            std::lock_guard<std::mutex> guard(d.lock);
            if (d.folders.empty()) break;
            folders.swap(d.folders);
        }
        ListLock lock(true);
        if (lock.Busy()) {
            std::lock_guard<std::mutex> guard(d.lock);
            for (const std::u16string& folder : folders)
                Queue(d, folder);
            break;
        }
        AddFolders(folders);
    }
    std::lock_guard<std::mutex> guard(d.lock);
    d.running = false;
    d.ended.notify_all();
}

void AddWhenFree(const std::u16string& line) {
    Deferred& d = Waiting();
    std::lock_guard<std::mutex> guard(d.lock);
    Queue(d, line);
    if (d.running) return;
    // The last writer has ended, or returns without touching `d` again.
    d.running = true;
    std::thread(WriteWhenFree, std::ref(d)).detach();
}

// The folders still waiting, taken from the queue.
std::vector<std::u16string> TakeWaiting() {
    Deferred& d = Waiting();
    std::lock_guard<std::mutex> guard(d.lock);
    if (d.running) return {};
    return std::exchange(d.folders, {});
}

} // namespace

void Scanner::TakeLine(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) return;
    std::u16string folder = FolderOfLine(line);
    if (folder.empty()) {
        damaged_ = true;
        return;
    }
    // A folder named again counts where it came last.
    std::erase(folders_, folder);
    folders_.push_back(std::move(folder));
    if (folders_.size() > kMaxFolders) {
        folders_.erase(folders_.begin());
        overfull_ = true;
    }
}

void Scanner::Feed(std::string_view piece) {
    while (!piece.empty()) {
        const size_t end = piece.find('\n');
        const std::string_view part = piece.substr(0, end);
        // A line too long to name a folder is skipped to its end, never kept.
        if (!overlong_ && line_.size() + part.size() > kMaxLineBytes + 1) {
            overlong_ = true;
            line_.clear();
        }
        if (!overlong_) line_.append(part);
        if (end == std::string_view::npos) return;
        if (overlong_)
            damaged_ = true;
        else
            TakeLine(line_);
        line_.clear();
        overlong_ = false;
        piece.remove_prefix(end + 1);
    }
}

std::vector<std::u16string> Scanner::Finish(bool* damaged, bool* overfull) {
    // A last line without its end counts as any other (a file written by
    // hand may end so); one too long was cut.
    if (overlong_)
        damaged_ = true;
    else if (!line_.empty())
        TakeLine(line_);
    line_.clear();
    overlong_ = false;
    if (damaged) *damaged = damaged_;
    if (overfull) *overfull = overfull_;
    return std::move(folders_);
}

std::vector<std::u16string> Parse(std::string_view text, bool* damaged, bool* overfull) {
    Scanner scanner;
    scanner.Feed(text);
    return scanner.Finish(damaged, overfull);
}

std::string Format(const std::vector<std::u16string>& folders) {
    std::string text;
    for (const std::u16string& folder : folders) {
        text += qx::ToUtf8(folder);
        text += '\n';
    }
    return text;
}

std::string FilePath() {
    return qx::reg::RegistryDir() + "/recording-folders.txt";
}

std::vector<std::u16string> Read(bool* damaged, bool* overfull) {
    if (damaged) *damaged = false;
    if (overfull) *overfull = false;
    // Not waited on whatever is in the file's place: a FIFO or a device
    // opens at once and is refused as no regular file.
    const int fd = ::open(FilePath().c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (damaged) *damaged = fd >= 0 || errno != ENOENT;
        if (fd >= 0) ::close(fd);
        return {};
    }
    Scanner scanner;
    std::string buffer(64 * 1024, '\0');
    size_t total = 0;
    bool failed = false;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), std::min(buffer.size(), kMaxReadBytes + 1 - total));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            failed = n < 0;
            break;
        }
        total += size_t(n);
        // Past the bound the file is not read on: it counts as cut there.
        if (total > kMaxReadBytes) {
            scanner.Feed(std::string_view(buffer.data(), size_t(n) - 1));
            failed = true;
            break;
        }
        scanner.Feed(std::string_view(buffer.data(), size_t(n)));
    }
    ::close(fd);
    bool cut = false;
    std::vector<std::u16string> folders = scanner.Finish(&cut, overfull);
    if (damaged) *damaged = cut || failed;
    return folders;
}

bool RememberFolderOf(std::u16string_view recording) {
    const size_t slash = recording.find_last_of(u"\\/");
    const std::u16string line = slash == std::u16string_view::npos
                                    ? std::u16string()
                                    : FolderOfLine(qx::ToUtf8(recording.substr(0, slash)));
    if (line.empty()) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    ListLock lock(false);
    if (!lock.Busy()) {
        // With those a held lock kept waiting.
        std::vector<std::u16string> lines = TakeWaiting();
        lines.push_back(line);
        return AddFolders(lines);
    }
    AddWhenFree(line);
    return true;
}

bool WaitForWriter(std::chrono::milliseconds bound) {
    Deferred& d = Waiting();
    std::unique_lock<std::mutex> guard(d.lock);
    return d.ended.wait_for(guard, bound, [&d] { return !d.running; });
}

size_t WaitingFolders() {
    Deferred& d = Waiting();
    std::lock_guard<std::mutex> guard(d.lock);
    return d.folders.size();
}

} // namespace recording_folders
