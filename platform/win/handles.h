// The kernel handle table, internal to the layer.
//
// A HANDLE names a KernelObject held in one process-wide table. Handle values
// are never reused while the process runs, so a closed handle is recognised
// as invalid. Objects are reference counted: CloseHandle drops the table's
// reference, and an operation in progress keeps its own.
//
// Waitable objects and the wait machinery are in win/waitables.h.
#pragma once
#pragma GCC visibility push(default)

#include "win/handle_api.h"

#include <memory>

namespace qx {

enum class KernelType {
    File,
    Directory,
    Event,
    Mutex,
    Semaphore,
    Thread,
    Process,
    Find,
    Comm,
    Device,
    FileMapping,
    Other,
};

class KernelObject {
public:
    virtual ~KernelObject();
    virtual KernelType Type() const = 0;
};

// Puts an object into the table and returns its new handle.
HANDLE AddHandle(std::shared_ptr<KernelObject> object);
// The object a handle names, or null with ERROR_INVALID_HANDLE set.
std::shared_ptr<KernelObject> LookupHandle(HANDLE h);
// Removes a handle from the table; false when it was not there.
bool RemoveHandle(HANDLE h);

// The object a handle names if it is of type T, else null with
// ERROR_INVALID_HANDLE set (a wrong handle type fails as a closed one does).
template <class T> std::shared_ptr<T> LookupHandleAs(HANDLE h) {
    auto obj = LookupHandle(h);
    if (!obj) return nullptr;
    auto typed = std::dynamic_pointer_cast<T>(obj);
    if (!typed) SetLastError(ERROR_INVALID_HANDLE);
    return typed;
}

} // namespace qx

#pragma GCC visibility pop
