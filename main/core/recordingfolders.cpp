// The list of folders recordings were put in: read as outside input, written
// whole through a temporary file, changed under a lock shared with the
// other running instances.
#include "recordingfolders.h"

#include "win/codepage.h"
#include "win/file_replace.h"
#include "win/registry_store.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace recording_folders {

namespace {

std::string FilePath() {
    return qx::reg::RegistryDir() + "/recording-folders.txt";
}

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
    if (line.empty() || line.size() > MAX_PATH * 3) return {};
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

// The whole file, at most kMaxFileBytes of it; empty when it cannot be read.
std::string ReadText() {
    std::string text;
    const int fd = ::open(FilePath().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return text;
    text.resize(kMaxFileBytes);
    size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += size_t(n);
    }
    ::close(fd);
    text.resize(got);
    return text;
}

// Held while the list is read and written again, so that two instances
// starting recordings at once do not drop each other's folder.
class ListLock {
public:
    ListLock() {
        fd_ = ::open((FilePath() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~ListLock() {
        if (fd_ >= 0) ::close(fd_); // ends the lock
    }
    ListLock(const ListLock&) = delete;
    ListLock& operator=(const ListLock&) = delete;

private:
    int fd_ = -1;
};

} // namespace

std::vector<std::u16string> Parse(std::string_view text) {
    std::vector<std::u16string> folders;
    for (size_t end; (end = text.find('\n')) != std::string_view::npos; text.remove_prefix(end + 1)) {
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::u16string folder = FolderOfLine(line);
        if (folder.empty()) continue;
        // A folder named again counts where it came last.
        std::erase(folders, folder);
        folders.push_back(std::move(folder));
        if (folders.size() > kMaxFolders) folders.erase(folders.begin());
    }
    return folders;
}

std::string Format(const std::vector<std::u16string>& folders) {
    std::string text;
    for (const std::u16string& folder : folders) {
        text += qx::ToUtf8(folder);
        text += '\n';
    }
    return text;
}

std::vector<std::u16string> Read() {
    return Parse(ReadText());
}

bool RememberFolderOf(std::u16string_view recording) {
    const size_t slash = recording.find_last_of(u"\\/");
    const std::u16string line =
        slash == std::u16string_view::npos ? std::u16string() : FolderOfLine(qx::ToUtf8(recording.substr(0, slash)));
    if (line.empty()) {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    ListLock lock;
    std::vector<std::u16string> folders = Read();
    if (std::find(folders.begin(), folders.end(), line) != folders.end()) return true;
    folders.push_back(line);
    if (folders.size() > kMaxFolders) folders.erase(folders.begin());
    const std::string text = Format(folders);
    return qx::ReplaceFileContentsAt(FilePath(), text.data(), text.size());
}

} // namespace recording_folders
