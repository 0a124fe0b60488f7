// Large graph arrays in huge pages.
#include "graphmemory.h"

#include <cstdlib>

#include <sys/mman.h>

namespace {

constexpr size_t kHugePage = size_t{2} << 20;
// Below this a block comes from the ordinary heap.
constexpr size_t kLarge = size_t{4} << 20;

size_t Rounded(size_t bytes) {
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

} // namespace

void* AllocateGraphMemory(size_t bytes) {
    if (bytes < kLarge) return std::malloc(bytes == 0 ? 1 : bytes);
    void* p = std::aligned_alloc(kHugePage, Rounded(bytes));
    // Advice only: without huge pages the block is ordinary memory.
    if (p) ::madvise(p, Rounded(bytes), MADV_HUGEPAGE);
    return p;
}

void FreeGraphMemory(void* p, size_t) {
    std::free(p);
}
