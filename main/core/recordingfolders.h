// The folders recordings were put in, kept in a small text file beside the
// settings store ("recording-folders.txt": one folder a line, UTF-8). The
// file outlives the store, so that start-up still looks for the recordings a
// crash left in a folder of the user's choosing, or in the system's
// temporary folder, after the store was deleted.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace recording_folders {

// The most folders the file keeps (the latest put in), and the most of it
// that is read.
constexpr size_t kMaxFolders = 32;
constexpr size_t kMaxFileBytes = 64 * 1024;

// The folders a text of the file names, oldest first, each once: only whole
// lines (ended by a line feed) that hold an absolute path of at most
// MAX_PATH characters, valid UTF-8 without control characters; a folder's
// trailing separators are dropped. At most kMaxFolders, the last ones.
std::vector<std::u16string> Parse(std::string_view text);
// The file's text for these folders.
std::string Format(const std::vector<std::u16string>& folders);

// The folders the file names now; none when it is missing or unreadable.
std::vector<std::u16string> Read();
// Adds the folder of a recording's file to the file unless it names it
// already; the oldest goes when the file is full. False, with the last error
// set, when the file could not be written (it keeps its old contents).
bool RememberFolderOf(std::u16string_view recording);

} // namespace recording_folders
