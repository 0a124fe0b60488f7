// Saving a file so that a failed or interrupted save never leaves it half
// written: the new contents go to a temporary file beside the target, which
// is synced and renamed over it (or only renamed, see ReplaceSync).
//
// What the user set up around the file stays as it was:
// - the replacement gets the old file's permission bits and, where the
//   process may set them, its owner and group (a 0600 file stays 0600);
//   a new file gets 0666 less the process's umask, as CreateFile gives;
// - a symbolic link is followed: its target is replaced, the link stays;
// - a file whose folder may not be written (but the file may), and a file
//   with more than one name (hard links), whose every name must see the new
//   contents, are written in place: the new contents are complete before
//   the file is touched, a copy of the old contents is kept in the temporary
//   folder, the space is reserved first, then the file is overwritten from
//   the start, cut to its new length and synced; when that fails, the old
//   contents are written back. A crash during that write can leave a mix of
//   old and new contents; nothing else can be done without replacing the
//   file.
// A read-only file (no write bit, whoever the user is), a folder or a
// special file is refused with ERROR_ACCESS_DENIED; an open of the target
// that does not allow deleting makes the rename fail with
// ERROR_ACCESS_DENIED as MoveFileEx does.
//
// Temporary files are named "<name>.~<16 hex digits>.tmp", created
// exclusively with mode 0600 and locked (a byte-range lock of the open file
// description) while their writer lives.
// One whose writer died is removed by the next save of the same target
// once it is older than kStaleReplaceAge.
#pragma once
#pragma GCC visibility push(default)

#include "win/files.h"

#include <functional>
#include <string>
#include <sys/types.h>

namespace qx {

// Fills the new contents into the file: the handle is open for reading and
// writing, at offset 0 of an empty file, and stays the helper's (do not
// close it). False, with the last error set, abandons the save.
using FileContentWriter = std::function<bool(HANDLE file)>;

constexpr int kStaleReplaceAge = 10 * 60; // seconds

// How far a replacement waits for the disk. Synced: until the new contents
// and their name are on it. Cached: the renamed file is left to the system
// to write back, for files made again from others (exports), where waiting
// costs more than what a power cut right after could lose (the newest copy,
// possibly cut); a failed or refused replacement still leaves the old file.
enum class ReplaceSync { Synced, Cached };

// Replaces the contents of the file at path (created when missing) by the
// bytes or by what the writer puts into the handle. TRUE when the new
// contents are on disk under the name (Cached: handed to the system under
// the name); FALSE, with the last error set and the old file unchanged,
// otherwise.
BOOL ReplaceFileContents(LPCWSTR path, const void* bytes, size_t size);
BOOL ReplaceFileContents(LPCWSTR path, const FileContentWriter& writer, ReplaceSync sync = ReplaceSync::Synced);
// The same for a Linux path.
BOOL ReplaceFileContentsAt(const std::string& linuxPath, const void* bytes, size_t size);

// Whether a save of the file at linuxPath can begin: what ReplaceFileContents
// checks before it writes, and a temporary file made beside it and removed
// again. FALSE with the last error set when the save would fail there.
BOOL CanReplaceFileAt(const std::string& linuxPath);

// The mode a new file of this process takes: 0666 less the umask.
mode_t NewFileMode();

// Removes the temporary files of saves of linuxTarget whose writers died:
// only names of the form above, only regular files of this user, only those
// last changed at least minAgeSeconds ago and not locked by a live writer.
// Returns how many were removed.
int RemoveStaleReplaceTemporaries(const std::string& linuxTarget, int minAgeSeconds = kStaleReplaceAge);
// The same for the files of a folder whose names isOurs accepts (a caller's
// own former naming).
int RemoveStaleTemporaries(const std::string& linuxFolder, const std::function<bool(const char*)>& isOurs,
                           int minAgeSeconds = kStaleReplaceAge);

} // namespace qx

#pragma GCC visibility pop
