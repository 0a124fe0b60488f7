// The system's reason for an error as the user is told it (beside
// Win32ErrorText in errors.h, kept apart so that the many users of errors.h
// do not take in <string>).
#pragma once
#pragma GCC visibility push(default)

#include "win/types.h"

#include <string>

namespace qx {
// Win32ErrorText, or "Error <code>." for a code without a text.
std::u16string Win32ErrorReason(DWORD code);
} // namespace qx

#pragma GCC visibility pop
