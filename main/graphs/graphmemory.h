// Memory for the graphs' large arrays (a million samples' entries, the
// point store's columns): blocks of several megabytes are asked for in
// huge pages where the system gives them, as first touching memory a small
// page at a time is what a graph's first start mostly pays for.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// A block of at least bytes, or null; FreeGraphMemory takes it back with
// the same size.
void* AllocateGraphMemory(size_t bytes);
void FreeGraphMemory(void* p, size_t bytes);

template <class T> struct GraphMemoryAllocator : std::allocator<T> {
    template <class U> struct rebind { using other = GraphMemoryAllocator<U>; };
    GraphMemoryAllocator() = default;
    template <class U> GraphMemoryAllocator(const GraphMemoryAllocator<U>&) noexcept {}
    T* allocate(size_t n) {
        if (void* p = AllocateGraphMemory(n * sizeof(T))) return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, size_t n) noexcept { FreeGraphMemory(p, n * sizeof(T)); }
};

// A family's sample list.
template <class T> using GraphSampleVector = std::vector<T, GraphMemoryAllocator<T>>;
