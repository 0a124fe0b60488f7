// Share modes between opens of one file, in one process and across
// processes, with open-file-description locks.
//
// Every open that has data access records what it does and what it denies
// as shared locks on single bytes far beyond any real data (from
// kShareLockBase on): one byte each for "reads", "writes", "deletes",
// "denies reading", "denies writing", "denies deleting". A new open first
// tests the bytes that would conflict (held by any other open file
// description), then takes its own; the test-and-take runs under an
// exclusive flock() of the file, which is independent of byte-range locks,
// so that two opens cannot both pass the test. The locks go away with the
// open file description, also when a process dies.
#pragma once
#pragma GCC visibility push(default)

#include "win/errors.h"

#include <string>

namespace qx {

// Byte-range locks of LockFile end below this offset.
constexpr uint64_t kShareLockBase = 0x7FFFFFFFFFFF0000ull;

struct ShareAccess {
    bool read = false;
    bool write = false;
    bool del = false;
    bool Any() const { return read || write || del; }
};

// Tests the other opens of the file behind fd (a descriptor open for
// reading) against an open with access and share mode (FILE_SHARE_* bits)
// and, when none conflicts, records this open on fd. ERROR_SUCCESS, or
// ERROR_SHARING_VIOLATION with nothing recorded.
DWORD TakeShareLocks(int fd, ShareAccess access, DWORD share);

// Holds the file at a path gated while a delete or rename of it runs, so
// that no open can slip in between the test and the change.
class ShareGate {
public:
    explicit ShareGate(const std::string& linuxPath);
    ~ShareGate();
    ShareGate(const ShareGate&) = delete;
    ShareGate& operator=(const ShareGate&) = delete;
    // True when an open of the file does not allow deleting it.
    bool DeniesDelete() const;

private:
    int fd_ = -1;
};

} // namespace qx

#pragma GCC visibility pop
