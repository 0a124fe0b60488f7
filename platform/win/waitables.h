// The wait machinery under every waitable object, internal to the layer.
//
// Waitable objects (events, mutexes, semaphores, threads, message queues, ...)
// keep their state under one process-wide wait lock and wake waiters through
// one condition variable, so WaitForMultipleObjects can test and take several
// objects atomically.
#pragma once
#pragma GCC visibility push(default)

#include "win/handles.h"
#include "win/sync.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace qx {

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

// The wait core under WaitForSingleObject, WaitForMultipleObjects, the MFC
// locks and the message-queue waits of the window manager.
//
// Waits until one (waitAll FALSE) or all (waitAll TRUE) of the n objects are
// signalled for the calling thread, or ms milliseconds have passed (INFINITE:
// no limit; 0: test once and return). Satisfying the wait takes the objects
// (resets an auto-reset event, takes a semaphore count, owns a mutex); with
// waitAll the objects are taken together and only when all are signalled at
// once. Returns:
//   WAIT_OBJECT_0 + i     "any": the lowest signalled index; "all": i = 0
//   WAIT_ABANDONED_0 + i  as above, and object i is a mutex whose owner ended
//                         while owning it (now owned by the caller)
//   WAIT_OBJECT_0 + n     "any": extra was signalled and no object was
//   WAIT_TIMEOUT
//   WAIT_FAILED           with ERROR_INVALID_PARAMETER when n is more than
//                         MAXIMUM_WAIT_OBJECTS, n is 0 without extra, or
//                         waitAll names one object twice; ERROR_INVALID_HANDLE
//                         when an entry is null
// extra (may be null) is one more Waitable, tested after the n objects with
// IsSignaledFor(caller's thread id); when it satisfies the wait its
// Acquire(tid) is called. With waitAll it must be signalled together with
// all n objects. Its state must live under WaitLock() and every change must
// call WakeWaiters(), like any Waitable.
//
// A thread suspended by SuspendThread takes nothing while suspended; a thread
// asked to terminate unwinds out of the wait.
DWORD WaitForWaitables(std::shared_ptr<Waitable>* objs, DWORD n, BOOL waitAll, DWORD ms,
                       Waitable* extra = nullptr);

// The Waitable a handle names, pseudo-handles included (GetCurrentThread(),
// GetCurrentProcess()); null with ERROR_INVALID_HANDLE when there is none.
std::shared_ptr<Waitable> WaitableFromHandle(HANDLE h);

// Marks every mutex the calling thread owns as abandoned. Run when a thread
// ends; harmless when it owns none.
void AbandonOwnedMutexes();

// Called with the wait lock held by every blocking call of the layer, each
// time before it decides whether it may go on. Ends the calling thread
// (unwinding) when TerminateThread was called for it; returns true while the
// calling thread is suspended, so the caller must sleep on WaitCondition()
// and ask again.
bool ThreadCheckpoint();

// The thread object of the calling thread (made on first use for a thread
// that was not created by CreateThread, such as the main thread).
std::shared_ptr<Waitable> CurrentThreadObject();

} // namespace qx

#pragma GCC visibility pop
