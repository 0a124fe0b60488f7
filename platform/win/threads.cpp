/*
 * Runs Windows threads on detached std::threads, with the state of each in a shared object guarded
 * by the wait lock. CreateThread starts Root, which publishes the thread id, sits out a suspended
 * start, calls the start routine, then records the exit code and wakes waiters. SuspendThread and
 * TerminateThread just change fields of the target's object; the target acts on them when it next
 * reaches ThreadCheckpoint. Threads started elsewhere get an object on first use, and a
 * thread-local holder marks it ended when they finish.
 */
#include "win/threads.h"
#include "win/sync.h"
#include "win/waitables.h"

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <pthread.h>
#include <sys/resource.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace qx {
namespace {

class ThreadObject : public Waitable {
public:
    KernelType Type() const override { return KernelType::Thread; }
    // Nothing resets ended, so a finished thread stays signalled and lets through any number of
    // waiters.
    bool IsSignaledFor(DWORD) const override { return ended; }

    // All fields are guarded by the wait lock.
    DWORD tid = 0;
    bool ownRoot = false; // started by CreateThread: exits unwind to its root
    bool ended = false;
    DWORD exitCode = STILL_ACTIVE;
    // Suspensions nest: the thread may go on when the count is back at 0.
    DWORD suspendCount = 0;
    bool terminateRequested = false;
    DWORD terminateCode = 0;
    // Holds the priority asked for, even if the system refused the nice value, and is what
    // GetThreadPriority reports.
    int priority = THREAD_PRIORITY_NORMAL;
};

// Thrown by ExitThread and by a requested termination; caught at the root of
// a thread started by CreateThread.
struct ThreadExitUnwind {
    DWORD code;
};

// The calling thread's object: set by the root of our threads, made on
// demand for other threads. t_self is the fast path for checkpoints.
thread_local ThreadObject* t_self = nullptr;

// Owns the calling thread's object until the thread exits. For a thread without Root, this
// destructor is what signals its end to waiters.
struct CurrentHolder {
    std::shared_ptr<ThreadObject> obj;
    ~CurrentHolder() {
        if (!obj) return;
        std::lock_guard<std::mutex> g(WaitLock());
        // Root or ExitThread may have recorded the end already; the check keeps their exit code
        // from being replaced by 0.
        if (!obj->ended) {
            obj->ended = true;
            obj->exitCode = 0;
            WakeWaiters();
        }
        // t_self does not own the object. Clearing it makes a checkpoint in later thread-exit code
        // return false instead of using a released object.
        t_self = nullptr;
    }
};
thread_local CurrentHolder t_current;

// Caches the id to save a system call; 0 means not asked yet.
thread_local DWORD t_tid = 0;

// A forked child's thread has another id than the parent's.
const int g_atfork = pthread_atfork(nullptr, nullptr, [] { t_tid = 0; });

// Thread priorities map to nice values. Raising priority needs privilege;
// without it the call still succeeds and the thread keeps its nice value.
int NiceFor(int priority) {
    // A lower nice value means more processor time. THREAD_PRIORITY_NORMAL has no case of its own
    // and gets 0 from the default.
    switch (priority) {
    case THREAD_PRIORITY_IDLE:
        return 19;
    case THREAD_PRIORITY_LOWEST:
        return 10;
    case THREAD_PRIORITY_BELOW_NORMAL:
        return 5;
    case THREAD_PRIORITY_ABOVE_NORMAL:
        return -5;
    case THREAD_PRIORITY_HIGHEST:
        return -10;
    case THREAD_PRIORITY_TIME_CRITICAL:
        return -15;
    default:
        return 0;
    }
}

// Accepts -15, the range -2 to 2, and 15; 3 or -3 is refused.
bool ValidPriority(int p) {
    return p == THREAD_PRIORITY_IDLE || (p >= THREAD_PRIORITY_LOWEST && p <= THREAD_PRIORITY_HIGHEST) ||
           p == THREAD_PRIORITY_TIME_CRITICAL;
}

// Wait lock held. The id is only used while the thread has not ended, so it
// cannot name a reused id.
void ApplyPriority(const ThreadObject& t) {
    // On Linux setpriority takes a thread id here and changes that thread alone. An id of 0 would
    // mean the caller, hence the first test.
    if (t.tid != 0 && !t.ended) setpriority(PRIO_PROCESS, t.tid, NiceFor(t.priority));
}

// The new object keeps ownRoot false, which later tells ExitThread that there is no Root to unwind
// to.
std::shared_ptr<ThreadObject> CurrentThread() {
    if (!t_current.obj) {
        auto o = std::make_shared<ThreadObject>();
        o->tid = GetCurrentThreadId();
        t_current.obj = o;
        t_self = o.get();
    }
    return t_current.obj;
}

// The pseudo handle means whichever thread passes it in, so it is resolved here and not looked up.
// The shared pointer returned keeps the object alive even if another thread closes the handle
// meanwhile.
std::shared_ptr<ThreadObject> ResolveThread(HANDLE h) {
    if (h == QX_CURRENT_THREAD_HANDLE) return CurrentThread();
    return LookupHandleAs<ThreadObject>(h);
}

void Root(std::shared_ptr<ThreadObject> self, LPTHREAD_START_ROUTINE start, LPVOID param) {
    t_current.obj = self;
    t_self = self.get();
    DWORD code = 0;
    {
        std::lock_guard<std::mutex> g(WaitLock());
        self->tid = GetCurrentThreadId();
    }
    // CreateThread is waiting for the id that was just stored.
    WakeWaiters();
    try {
        {
            std::unique_lock<std::mutex> lk(WaitLock());
            // A termination request makes the checkpoint throw even while the thread is still
            // suspended; the start routine is then skipped and the requested code becomes the exit
            // code.
            while (ThreadCheckpoint())
                WaitCondition().wait(lk); // created suspended
            if (self->priority != THREAD_PRIORITY_NORMAL) ApplyPriority(*self);
        }
        // Only ThreadExitUnwind is caught. Another exception leaving the start routine ends the
        // process through std::terminate.
        code = start(param);
    } catch (const ThreadExitUnwind& e) {
        code = e.code;
    }
    // Done before ended is set, so whoever sees this thread signalled finds its mutexes already
    // given up.
    AbandonOwnedMutexes();
    {
        std::lock_guard<std::mutex> g(WaitLock());
        self->exitCode = code;
        self->ended = true;
    }
    WakeWaiters();
}

} // namespace

bool ThreadCheckpoint() {
    ThreadObject* self = t_self;
    // Suspension and termination are recorded in the object, so a thread without one has neither
    // pending.
    if (!self) return false;
    // While the thread unwinds already, a wait in a destructor goes on normally.
    if (self->terminateRequested && std::uncaught_exceptions() == 0)
        throw ThreadExitUnwind{self->terminateCode};
    // Comes after the termination test, so that a suspended thread can still be ended without
    // being resumed.
    return self->suspendCount > 0;
}

std::shared_ptr<Waitable> CurrentThreadObject() {
    return CurrentThread();
}

} // namespace qx

extern "C" HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE lpStartAddress,
                                      LPVOID lpParameter, DWORD dwCreationFlags, LPDWORD lpThreadId) {
    using namespace qx;
    (void)g_atfork;
    if (!lpStartAddress) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto obj = std::make_shared<ThreadObject>();
    obj->ownRoot = true;
    // A suspended start is a count of 1, so a single ResumeThread releases it.
    obj->suspendCount = (dwCreationFlags & CREATE_SUSPENDED) ? 1 : 0;
    try {
        // Root gets its own reference, so the object survives the closing of the handle. No one
        // joins the thread; its end is announced through ended.
        std::thread(Root, obj, lpStartAddress, lpParameter).detach();
    } catch (const std::system_error&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    DWORD tid;
    {
        std::unique_lock<std::mutex> lk(WaitLock());
        // Waits until Root has stored the id, also for a suspended start, so that the caller gets
        // a real id.
        WaitCondition().wait(lk, [&] { return obj->tid != 0; });
        tid = obj->tid;
    }
    HANDLE h = AddHandle(obj);
    if (h && lpThreadId) *lpThreadId = tid;
    return h;
}

extern "C" void WINAPI ExitThread(DWORD dwExitCode) {
    using namespace qx;
    ThreadObject* self = t_self;
    if (self && self->ownRoot) throw ThreadExitUnwind{dwExitCode};
    // A thread this layer did not start ends through the C library.
    AbandonOwnedMutexes();
    // No Root will run for this thread, so its steps are done here. CurrentHolder later finds
    // ended set and leaves the code alone.
    if (self) {
        std::lock_guard<std::mutex> g(WaitLock());
        self->exitCode = dwExitCode;
        self->ended = true;
    }
    WakeWaiters();
    pthread_exit(nullptr);
}

extern "C" BOOL WINAPI TerminateThread(HANDLE hThread, DWORD dwExitCode) {
    using namespace qx;
    auto t = ResolveThread(hThread);
    if (!t) return FALSE;
    if (t.get() == t_self) ExitThread(dwExitCode);
    {
        std::lock_guard<std::mutex> g(WaitLock());
        // The first request wins: a second call succeeds but does not change the exit code.
        if (t->ended || t->terminateRequested) return TRUE;
        t->terminateRequested = true;
        t->terminateCode = dwExitCode;
    }
    // A target asleep in a wait must wake up to reach its checkpoint and see the request.
    WakeWaiters();
    return TRUE;
}

// Reports STILL_ACTIVE after TerminateThread too, until the target has unwound. A thread that
// exits with 259 looks the same as a running one.
extern "C" BOOL WINAPI GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode) {
    using namespace qx;
    auto t = ResolveThread(hThread);
    if (!t) return FALSE;
    if (!lpExitCode) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::lock_guard<std::mutex> g(WaitLock());
    *lpExitCode = t->ended ? t->exitCode : STILL_ACTIVE;
    return TRUE;
}

extern "C" DWORD WINAPI SuspendThread(HANDLE hThread) {
    using namespace qx;
    auto t = ResolveThread(hThread);
    if (!t) return (DWORD)-1;
    std::unique_lock<std::mutex> lk(WaitLock());
    if (t->ended) {
        SetLastError(ERROR_ACCESS_DENIED);
        return (DWORD)-1;
    }
    // Returns the count before the call, so the first suspension gives 0.
    DWORD previous = t->suspendCount++;
    if (t.get() == t_self) {
        // Suspending oneself takes effect at once.
        while (ThreadCheckpoint())
            WaitCondition().wait(lk);
    }
    return previous;
}

extern "C" DWORD WINAPI ResumeThread(HANDLE hThread) {
    using namespace qx;
    auto t = ResolveThread(hThread);
    if (!t) return (DWORD)-1;
    DWORD previous;
    {
        std::lock_guard<std::mutex> g(WaitLock());
        previous = t->suspendCount;
        if (previous > 0) --t->suspendCount;
    }
    // Only the step from 1 to 0 lets the thread go on; from 2 to 1 it stays suspended and needs no
    // wake-up.
    if (previous == 1) WakeWaiters();
    return previous;
}

extern "C" BOOL WINAPI SetThreadPriority(HANDLE hThread, int nPriority) {
    using namespace qx;
    auto t = ResolveThread(hThread);
    if (!t) return FALSE;
    if (!ValidPriority(nPriority)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The lock is held across the system call so that the thread cannot be marked ended, and its
    // id reused, in between.
    std::lock_guard<std::mutex> g(WaitLock());
    t->priority = nPriority;
    ApplyPriority(*t);
    return TRUE;
}

extern "C" int WINAPI GetThreadPriority(HANDLE hThread) {
    using namespace qx;
    auto t = ResolveThread(hThread);
    if (!t) return THREAD_PRIORITY_ERROR_RETURN;
    std::lock_guard<std::mutex> g(WaitLock());
    return t->priority;
}

extern "C" DWORD WINAPI GetThreadId(HANDLE hThread) {
    using namespace qx;
    auto t = ResolveThread(hThread);
    if (!t) return 0;
    std::lock_guard<std::mutex> g(WaitLock());
    return t->tid;
}

// The value is the same in every thread and names the one that uses it, so handing it to another
// thread names that other thread.
extern "C" HANDLE WINAPI GetCurrentThread() {
    return QX_CURRENT_THREAD_HANDLE;
}

extern "C" DWORD WINAPI GetCurrentThreadId() {
    using namespace qx;
    if (t_tid == 0) t_tid = (DWORD)gettid();
    return t_tid;
}

extern "C" void WINAPI ExitProcess(UINT uExitCode) {
    std::exit((int)uExitCode);
}

extern "C" HANDLE WINAPI GetCurrentProcess() {
    return QX_CURRENT_PROCESS_HANDLE;
}

extern "C" DWORD WINAPI GetCurrentProcessId() {
    return (DWORD)getpid();
}

// Reports failure through errno and a result of 0, while the last error set by CreateThread stays
// in place.
extern "C" uintptr_t _beginthreadex(void* security, unsigned stack_size,
                                    unsigned(__stdcall* start_address)(void*), void* arglist,
                                    unsigned initflag, unsigned* thrdaddr) {
    if (!start_address) {
        errno = EINVAL;
        return 0;
    }
    HANDLE h = CreateThread(static_cast<LPSECURITY_ATTRIBUTES>(security), stack_size, start_address, arglist,
                            initflag, thrdaddr);
    if (!h) errno = EAGAIN;
    return reinterpret_cast<uintptr_t>(h);
}

extern "C" void _endthreadex(unsigned retval) {
    ExitThread(retval);
}
