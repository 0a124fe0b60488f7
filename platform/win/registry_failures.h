// Writes of the registry store that did not reach its file: noted once per
// failure, for the program to tell the user.
#pragma once
#pragma GCC visibility push(default)

#include "win/types.h"

#include <string>
#include <vector>

namespace qx {

// A hive file that a change could not be written to: the change is not
// kept. Each failure is noted once: after the first, the same file's
// failures are not noted again until a write of it succeeds.
struct RegistryWriteFailure {
    std::u16string file; // the hive file
    DWORD error;         // ERROR_DISK_FULL, ERROR_SHARING_VIOLATION when another program kept its
                         // lock past the bound, or ERROR_ACCESS_DENIED for any other cause
};
// The failures noted since the last call, oldest first.
std::vector<RegistryWriteFailure> TakeRegistryWriteFailures();
// The next failure of every hive file is noted, even when its last write
// failed too: for a change the user asked for now.
void RearmRegistryWriteFailures();

} // namespace qx

#pragma GCC visibility pop
