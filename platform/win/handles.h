// The kernel handle table and the wait machinery under every waitable object.
//
// A HANDLE names a KernelObject held in one process-wide table. Handle values
// are never reused while the process runs, so a closed handle is recognised
// as invalid. Objects are reference counted: CloseHandle drops the table's
// reference, and an operation in progress keeps its own.
//
// Waitable objects (events, mutexes, semaphores, threads, ...) keep their
// state under one process-wide wait lock and wake waiters through one
// condition variable, so WaitForMultipleObjects can test and take several
// objects atomically.
#pragma once
#pragma GCC visibility push(default)

#include "win/errors.h"

#include <condition_variable>
#include <memory>
#include <mutex>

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

class Waitable : public KernelObject {
public:
    // Both are called with the wait lock held. IsSignaledFor tells whether
    // a wait by thread tid would be satisfied now; Acquire performs the side
    // effect of a satisfied wait (reset an auto-reset event, take a
    // semaphore count, own a mutex).
    virtual bool IsSignaledFor(DWORD tid) const = 0;
    virtual void Acquire(DWORD tid) {}
    // Set when a mutex was abandoned by its owner; reported as WAIT_ABANDONED.
    virtual bool TakeAbandoned() { return false; }
};

// The process-wide wait lock and the condition every waiter sleeps on.
std::mutex& WaitLock();
// Wakes every waiter; call after changing a Waitable's state (lock held or not).
void WakeWaiters();
std::condition_variable& WaitCondition();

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

// Pseudo-handles as on Windows.
#define QX_CURRENT_PROCESS_HANDLE ((HANDLE)(LONG_PTR)-1)
#define QX_CURRENT_THREAD_HANDLE ((HANDLE)(LONG_PTR)-2)

extern "C" {
BOOL WINAPI CloseHandle(HANDLE hObject);
}

#pragma GCC visibility pop
