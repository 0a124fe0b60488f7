// A new handle on the file an open handle holds.
#pragma once
#pragma GCC visibility push(default)

#include "win/handle_api.h"

extern "C" {
// A new handle on the file that an open handle names, with its own access,
// share mode and file position; it opens the same file also when its name
// was removed or its disk was taken away from its folder since.
HANDLE WINAPI ReOpenFile(HANDLE hOriginalFile, DWORD dwDesiredAccess, DWORD dwShareMode,
                         DWORD dwFlagsAndAttributes);
}

#pragma GCC visibility pop
