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
// failures are not noted again until a write of it succeeds. A change that
// another program kept from the file past the bound is not lost: it is
// held and written as soon as that program lets go (by a thread of the
// store's own, with a later change, or by WriteHeldRegistryChanges, which
// notes it when it still cannot be written).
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
// Writes the changes held back because another program kept the settings
// file (waiting the bound of lock_wait.h): for a program about to end.
// Each file that still cannot be written is noted as a failure, whatever
// was noted before; ERROR_SUCCESS when nothing stays held.
DWORD WriteHeldRegistryChanges();
// Forgets the changes still held, which a program that ends has told as not
// kept: nothing writes them later.
void ForgetHeldRegistryChanges();

} // namespace qx

#pragma GCC visibility pop
