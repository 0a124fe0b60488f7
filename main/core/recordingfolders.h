// The folders recordings were put in, kept in a small text file beside the
// settings store ("recording-folders.txt": one folder a line, UTF-8). The
// file outlives the store, so that start-up still looks for the recordings a
// crash left in a folder of the user's choosing, or in the system's
// temporary folder, after the store was deleted.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace recording_folders {

// The most folders the file keeps (the latest put in), the longest line
// that can name one, and the most of the file that is read: a line too long
// is skipped as it is read, so that it hides none after it.
constexpr size_t kMaxFolders = 32;
constexpr size_t kMaxLineBytes = 260 * 3;
constexpr size_t kMaxReadBytes = 4 * 1024 * 1024;

// What a text of the file names, oldest first, each once: only lines (the
// last one may lack its line feed) that hold an absolute path of at most
// MAX_PATH characters, valid UTF-8 without control characters; a folder's
// trailing separators are dropped. At most kMaxFolders, the last ones. The
// text may come in pieces of any size.
class Scanner {
public:
    void Feed(std::string_view piece);
    // The folders; damaged is set when a line that is not empty named none
    // or was too long; overfull when it named more than kMaxFolders folders
    // (the first ones were dropped).
    std::vector<std::u16string> Finish(bool* damaged = nullptr, bool* overfull = nullptr);

private:
    void TakeLine(std::string_view line);

    std::string line_;
    bool overlong_ = false;
    bool damaged_ = false;
    bool overfull_ = false;
    std::vector<std::u16string> folders_;
};

// The folders a whole text names (Scanner).
std::vector<std::u16string> Parse(std::string_view text, bool* damaged = nullptr, bool* overfull = nullptr);
// The file's text for these folders.
std::string Format(const std::vector<std::u16string>& folders);

// The file's path.
std::string FilePath();
// The folders the file names now; none when it is missing or unreadable.
// damaged is set when it is there but is not a regular file, cannot be
// read, holds a line that names no folder, ends inside a line too long or
// goes on past kMaxReadBytes; overfull when it names more than kMaxFolders
// folders. A FIFO or a device in its place is never waited on.
std::vector<std::u16string> Read(bool* damaged = nullptr, bool* overfull = nullptr);
// Adds the folder of a recording's file to the file unless it names it
// already (a damaged file is written again whole); the oldest goes when the
// file is full. Never waits for another instance that holds the file's
// lock: the folder is then added on a thread of its own once the lock is
// free, and the call returns true; that thread waits no longer than the
// bound of lock_wait.h, and a folder it could not add is added with the
// next one. False, with the last error set, when the file could not be
// written (it keeps its old contents).
bool RememberFolderOf(std::u16string_view recording);
// Waits up to bound for the thread that adds folders to end; true when
// none runs.
bool WaitForWriter(std::chrono::milliseconds bound);
// How many folders wait to be added.
size_t WaitingFolders();

} // namespace recording_folders
