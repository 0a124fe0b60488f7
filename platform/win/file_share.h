// Share modes between opens of one file, in one process and across
// processes, with open-file-description locks.
//
// Every open that has data access records what it does and what it denies
// as locks far beyond any real data (from kShareLockBase on), in one span of
// bytes each for "reads", "writes", "deletes", "denies reading", "denies
// writing", "denies deleting": a descriptor that can read holds a shared
// lock on the span's first byte, one that can only write (a file the user
// may write but not read) an exclusive lock on a byte of its own in the
// span. A new open first tests the spans that would conflict (held by any
// other open file description), then takes its own; the test-and-take runs
// under an exclusive flock() of the file, which is independent of
// byte-range locks, so that two opens cannot both pass the test. Another
// program's flock() of the file, or its byte-range lock over the spans,
// makes an open fail as a sharing violation, after the bound of
// lock_wait.h at most: an open never hangs on another program. A program
// that only reads the file (its shared flock() or read lock) stops no open
// that only reads and lets others read. The locks go away with the open
// file description, also when a process dies. A lock call that fails is an
// error of the open with its own reason, never an open without sharing.
#pragma once
#pragma GCC visibility push(default)

#include "win/errors.h"

#include <string>

namespace qx {

// Byte-range locks of LockFile end below this offset.
constexpr uint64_t kShareLockBase = 0x7FFFFFFFFFFF0000ull;
// The byte a safe save's temporary file is locked at while its writer
// lives (file_replace.h), beyond the share-mode spans.
constexpr uint64_t kWriterAliveByte = kShareLockBase + 0x8000;

struct ShareAccess {
    bool read = false;
    bool write = false;
    bool del = false;
    bool Any() const { return read || write || del; }
};

// Tests the other opens of the file behind fd (open for reading, writing or
// both) against an open with access and share mode (FILE_SHARE_* bits) and,
// when none conflicts, records this open on fd. ERROR_SUCCESS;
// ERROR_SHARING_VIOLATION, or the error of a lock call that failed, with
// nothing recorded.
DWORD TakeShareLocks(int fd, ShareAccess access, DWORD share);

// Whether the file behind fd (open for reading and writing, a regular file
// of this user's) is open anywhere else: by another program, whether or not
// it locks it, or by another open in this one. ERROR_SUCCESS when it is
// not; ERROR_SHARING_VIOLATION when it is; the error when it cannot be told.
// Asked of the kernel with a write lease, which is taken only while no
// other open exists and given back at once; where leases are not to be
// had (or an overlay refuses them all), the kernel's notes of the open
// files of this user's processes are looked through, without touching
// those files, for a second at most: ERROR_TIMEOUT past it, and
// ERROR_NOT_SUPPORTED where a descriptor cannot be told apart from the file
// (a kernel whose notes give no inode, a mount of another mount namespace).
DWORD TestOpenElsewhere(int fd);
// The look through the open files of this user's processes alone, as
// TestOpenElsewhere makes it where no lease can answer; another user's
// program is not seen.
DWORD TestOpenElsewhereByProcesses(int fd);

// Holds the file at a path gated while a delete or rename of it runs, so
// that no open can slip in between the test and the change.
class ShareGate {
public:
    explicit ShareGate(const std::string& linuxPath);
    ~ShareGate();
    ShareGate(const ShareGate&) = delete;
    ShareGate& operator=(const ShareGate&) = delete;
    // The error of a lock call of the gate that failed for another reason
    // than a lock in its way (ERROR_LOCK_FAILED where the file system has
    // no locks of the kind to give): the file's state is unknown and
    // nothing may be done to it. ERROR_SUCCESS otherwise.
    DWORD Error() const { return error_; }
    // True when an open of the file does not allow deleting it, or another
    // program kept the gate closed past the bound.
    bool DeniesDelete() const;
    // Another program kept the gate closed past the bound, or holds a
    // byte-range lock over the share spans: the file is in use.
    bool Busy() const;

private:
    int fd_ = -1;
    bool busy_ = false;
    bool deniesDelete_ = false;
    DWORD error_ = ERROR_SUCCESS;
};

} // namespace qx

#pragma GCC visibility pop
