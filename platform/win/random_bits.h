// Bits no other process can guess, for the names of temporary files.
#pragma once
#pragma GCC visibility push(default)

#include <cstdint>

namespace qx {

// 64 bits from the kernel's generator: one system call, no state kept, so a
// forked child never repeats its parent's names.
uint64_t UnpredictableBits();

} // namespace qx

#pragma GCC visibility pop
