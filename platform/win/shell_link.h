// What stands for a shell shortcut here: a symbolic link. ResolveShellLink
// gives the path a link points to (a relative target is taken from the
// link's folder), in the layer's form, as long as it is at most MAX_PATH
// characters; false for a name that is no link or whose target is longer.
#pragma once
#pragma GCC visibility push(default)

#include "win/types.h"

#include <string>

namespace qx {
bool ResolveShellLink(LPCWSTR path, std::u16string& target);
} // namespace qx

#pragma GCC visibility pop
