/*
 * Implements the Win32 events, mutexes, semaphores, waits, critical sections and sleeps. Handles
 * resolve to shared Waitable objects; a wait takes WaitLock(), asks the objects whether they are
 * signaled for the calling thread, and either acquires them or sleeps on WaitCondition(). Calls
 * that signal or release something change its state under that lock and then call WakeWaiters(),
 * after which the waiters evaluate again. Named objects are shared through a table of weak
 * references. Critical sections stand apart: each is a std::recursive_mutex built inside the
 * caller's structure.
 */
#include "win/sync.h"
#include "win/threads.h"
#include "win/waitables.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <new>
#include <sched.h>
#include <string>
#include <utility>
#include <vector>

namespace qx {
namespace {

using Clock = std::chrono::steady_clock;

// ---- objects -------------------------------------------------------------

class EventObject : public Waitable {
public:
    EventObject(bool manual, bool signaled) : manual(manual), signaled(signaled) {}
    KernelType Type() const override { return KernelType::Event; }
    bool IsSignaledFor(DWORD) const override { return signaled; }
    void Acquire(DWORD) override {
        // The wait that an auto-reset event satisfies consumes it; a manual-reset event stays
        // signaled for every later waiter until ResetEvent or PulseEvent.
        if (!manual) signaled = false;
    }

    const bool manual;
    bool signaled;
    // PulseEvent: each pulse advances the generation. A waiter that began
    // before the pulse (its snapshot is older) is released by it; an
    // auto-reset pulse releases only the first such waiter (one token).
    uint64_t pulseGeneration = 0;
    int pulseTokens = 0;
    // Positions in running waits that name this event, kept by EventWatch; a wait that lists it
    // twice counts twice.
    int waiters = 0;
};

// Owned by a thread id, with 0 for free, and re-entrant for that thread. Instances must live in a
// shared_ptr: Acquire stores weak_from_this() in the thread's list, and an empty reference there
// would leave the mutex out of abandonment.
class MutexObject : public Waitable, public std::enable_shared_from_this<MutexObject> {
public:
    KernelType Type() const override { return KernelType::Mutex; }
    bool IsSignaledFor(DWORD tid) const override { return owner == 0 || owner == tid; }
    void Acquire(DWORD tid) override;
    // Clears the mark as it reads it, so a single waiter learns of the abandonment.
    bool TakeAbandoned() override { return std::exchange(abandoned, false); }

    DWORD owner = 0;
    DWORD recursion = 0;
    bool abandoned = false;
};

class SemaphoreObject : public Waitable {
public:
    SemaphoreObject(LONG count, LONG maximum) : count(count), maximum(maximum) {}
    KernelType Type() const override { return KernelType::Semaphore; }
    bool IsSignaledFor(DWORD) const override { return count > 0; }
    void Acquire(DWORD) override { --count; }

    LONG count;
    const LONG maximum;
};

// The mutexes the calling thread owns, so that they can be abandoned when
// it ends. Touched only under the wait lock.
struct OwnedMutexes {
    // Weak, so the list does not keep a mutex alive once nothing else refers to it; expired
    // entries are skipped or swept out.
    std::vector<std::weak_ptr<MutexObject>> list;
    ~OwnedMutexes() { AbandonOwnedMutexes(); }
};
thread_local OwnedMutexes t_owned;

void MutexObject::Acquire(DWORD tid) {
    // Only the first acquisition enters the list. Two nested waits leave recursion at 2 with one
    // entry, and it takes two ReleaseMutex calls to free the mutex.
    if (owner == 0) {
        owner = tid;
        recursion = 0;
        t_owned.list.push_back(weak_from_this());
    }
    ++recursion;
}

void ForgetOwned(MutexObject* m) {
    auto& l = t_owned.list;
    l.erase(std::remove_if(l.begin(), l.end(),
                           [m](const std::weak_ptr<MutexObject>& w) {
                               auto s = w.lock();
                               return !s || s.get() == m;
                           }),
            l.end());
}

// ---- the process-wide namespace of named objects ---------------------------

struct NameTable {
    // Taken before the wait lock where both are needed: CreateMutexW's make() locks WaitLock()
    // while CreateNamed holds this one. Taking them the other way round could deadlock.
    std::mutex lock;
    // Weak, so a name does not keep its object alive. An entry may outlast its object and then
    // counts as a free name.
    std::map<std::u16string, std::weak_ptr<KernelObject>> objects;
};

NameTable& Names() {
    static NameTable* t = new NameTable;
    return *t;
}

// The session and global prefixes name the same namespace in one process.
std::u16string NormalName(LPCWSTR name) {
    std::u16string s(name);
    // "Local\X", "Global\X" and "X" all give X. At most one prefix is removed, and the match is
    // case-sensitive.
    for (std::u16string prefix : {u"Local\\", u"Global\\"}) {
        if (s.compare(0, prefix.size(), prefix) == 0) return s.substr(prefix.size());
    }
    return s;
}

bool NameTooLong(LPCWSTR name) {
    std::u16string_view v(name);
    if (v.size() <= MAX_PATH) return false;
    SetLastError(ERROR_FILENAME_EXCED_RANGE);
    return true;
}

// Creates an object, or opens the existing one of that name. make() builds a
// new object; a name held by an object of another type fails with
// ERROR_INVALID_HANDLE. Sets ERROR_ALREADY_EXISTS when an existing object was
// opened and ERROR_SUCCESS otherwise.
template <class T, class Make> HANDLE CreateNamed(LPCWSTR name, Make make) {
    if (!name || !*name) {
        HANDLE h = AddHandle(make());
        if (h) SetLastError(ERROR_SUCCESS);
        return h;
    }
    if (NameTooLong(name)) return nullptr;
    auto& t = Names();
    // Held from lookup to insertion, so two threads creating one name at once end up with the same
    // object.
    std::lock_guard<std::mutex> g(t.lock);
    auto key = NormalName(name);
    auto it = t.objects.find(key);
    if (it != t.objects.end()) {
        if (auto existing = it->second.lock()) {
            if (!std::dynamic_pointer_cast<T>(existing)) {
                SetLastError(ERROR_INVALID_HANDLE);
                return nullptr;
            }
            // make() is not run here, so the caller's initial state is ignored: CreateMutexW with
            // bInitialOwner does not take a mutex that already exists.
            HANDLE h = AddHandle(existing);
            if (h) SetLastError(ERROR_ALREADY_EXISTS);
            return h;
        }
    }
    std::shared_ptr<T> obj = make();
    HANDLE h = AddHandle(obj);
    if (!h) return nullptr;
    // Replaces an expired entry as well, and comes after the handle so that a failed AddHandle
    // leaves the table as it was.
    t.objects[key] = obj;
    SetLastError(ERROR_SUCCESS);
    return h;
}

// Never creates: a name whose object is gone is reported like an unknown one, with
// ERROR_FILE_NOT_FOUND. The cast only checks the type.
template <class T> HANDLE OpenNamed(LPCWSTR name) {
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (NameTooLong(name)) return nullptr;
    auto& t = Names();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.objects.find(NormalName(name));
    std::shared_ptr<KernelObject> existing = it == t.objects.end() ? nullptr : it->second.lock();
    if (!existing) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    if (!std::dynamic_pointer_cast<T>(existing)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return AddHandle(existing);
}

// ---- the wait core -----------------------------------------------------------

// Per-wait bookkeeping for the events among the objects (pulse snapshots and
// the events' waiter counts). Lives under the wait lock.
struct EventWatch {
    std::vector<EventObject*> events; // null for objects that are no event
    std::vector<uint64_t> snapshots;

    // Needs the wait lock. A pulse counts only if it comes later: a snapshot of 4 ignores pulse 4
    // and accepts pulse 5.
    EventWatch(std::shared_ptr<Waitable>* objs, DWORD n) : events(n, nullptr), snapshots(n, 0) {
        for (DWORD i = 0; i < n; ++i) {
            events[i] = dynamic_cast<EventObject*>(objs[i].get());
            if (events[i]) {
                ++events[i]->waiters;
                snapshots[i] = events[i]->pulseGeneration;
            }
        }
    }
    ~EventWatch() {
        for (auto* e : events)
            if (e) --e->waiters;
    }
    // A pulse that happened since the snapshot and is still available.
    bool Pulsed(DWORD i) const {
        auto* e = events[i];
        return e && e->pulseGeneration > snapshots[i] && (e->manual || e->pulseTokens > 0);
    }
    // Pulses seen by an evaluation that did not satisfy the wait are lost.
    void Refresh() {
        for (size_t i = 0; i < events.size(); ++i)
            if (events[i]) snapshots[i] = events[i]->pulseGeneration;
    }
};

bool Ready(Waitable* o, const EventWatch& w, DWORD i, DWORD tid) {
    return o->IsSignaledFor(tid) || w.Pulsed(i);
}

// Takes object i; true when it was an abandoned mutex.
bool Take(Waitable* o, EventWatch& w, DWORD i, DWORD tid) {
    if (o->IsSignaledFor(tid)) {
        o->Acquire(tid);
    } else if (auto* e = w.events[i]; e && !e->manual) {
        e->pulseTokens = 0;
    }
    return o->TakeAbandoned();
}

// One evaluation; returns the result or WAIT_TIMEOUT when not satisfied.
DWORD TrySatisfy(std::shared_ptr<Waitable>* objs, DWORD n, bool waitAll, Waitable* extra, EventWatch& w,
                 DWORD tid) {
    if (!waitAll) {
        // The lowest ready index wins and the other objects are left alone. extra is tried last
        // and reported as index n, so with 3 objects it gives WAIT_OBJECT_0 + 3.
        for (DWORD i = 0; i < n; ++i) {
            if (Ready(objs[i].get(), w, i, tid)) {
                bool abandoned = Take(objs[i].get(), w, i, tid);
                return (abandoned ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + i;
            }
        }
        if (extra && extra->IsSignaledFor(tid)) {
            extra->Acquire(tid);
            return WAIT_OBJECT_0 + n;
        }
        return WAIT_TIMEOUT;
    }
    // Everything is tested before anything is taken, so an unsatisfied wait-all holds no object.
    for (DWORD i = 0; i < n; ++i)
        if (!Ready(objs[i].get(), w, i, tid)) return WAIT_TIMEOUT;
    if (extra && !extra->IsSignaledFor(tid)) return WAIT_TIMEOUT;
    DWORD result = WAIT_OBJECT_0;
    for (DWORD i = 0; i < n; ++i) {
        // Take() stands left of && so that it runs for every object; the result keeps the first
        // abandoned index.
        if (Take(objs[i].get(), w, i, tid) && result == WAIT_OBJECT_0) result = WAIT_ABANDONED_0 + i;
    }
    if (extra) extra->Acquire(tid);
    return result;
}

} // namespace

// The loop behind the waits: under the wait lock it evaluates the objects, and if they do not
// satisfy the wait it sleeps on the shared condition and evaluates again. extra is an optional
// additional object, required too when waitAll is set; n may be 0 only with it.
DWORD WaitForWaitables(std::shared_ptr<Waitable>* objs, DWORD n, BOOL waitAll, DWORD ms, Waitable* extra) {
    if (n > MAXIMUM_WAIT_OBJECTS || (n == 0 && !extra) || (n > 0 && !objs)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    for (DWORD i = 0; i < n; ++i) {
        if (!objs[i]) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        if (waitAll) {
            // A duplicate would pass the test once per position but be taken twice: a semaphore
            // with count 1 would drop to -1.
            for (DWORD j = 0; j < i; ++j) {
                if (objs[j] == objs[i]) {
                    SetLastError(ERROR_INVALID_PARAMETER);
                    return WAIT_FAILED;
                }
            }
        }
    }
    const DWORD tid = GetCurrentThreadId();
    // Fixed once, so wake-ups meant for other waits do not extend the time-out.
    const auto deadline = Clock::now() + std::chrono::milliseconds(ms == INFINITE ? 0 : ms);
    std::unique_lock<std::mutex> lk(WaitLock());
    // Declared after lk, so its destructor lowers the waiter counts while the lock is still held.
    EventWatch watch(objs, n);
    for (;;) {
        bool suspended = ThreadCheckpoint();
        // A suspended thread acquires nothing, even if its objects are signaled.
        if (!suspended) {
            DWORD r = TrySatisfy(objs, n, waitAll, extra, watch, tid);
            if (r != WAIT_TIMEOUT) return r;
        }
        watch.Refresh();
        if (ms == INFINITE || suspended) {
            // A suspended thread overstays its time-out until it is resumed,
            // as a thread frozen in a wait does.
            if (!suspended && ms != INFINITE && Clock::now() >= deadline) return WAIT_TIMEOUT;
            WaitCondition().wait(lk);
        } else {
            // Comes after an evaluation, so ms 0 polls: one look at the objects, then
            // WAIT_TIMEOUT.
            if (ms == 0 || Clock::now() >= deadline) return WAIT_TIMEOUT;
            WaitCondition().wait_until(lk, deadline);
        }
    }
}

std::shared_ptr<Waitable> WaitableFromHandle(HANDLE h) {
    if (h == QX_CURRENT_THREAD_HANDLE) return CurrentThreadObject();
    if (h == QX_CURRENT_PROCESS_HANDLE) {
        // The process is still running while anyone can wait for it.
        struct ProcessSelf : Waitable {
            KernelType Type() const override { return KernelType::Process; }
            bool IsSignaledFor(DWORD) const override { return false; }
        };
        static auto* self = new std::shared_ptr<Waitable>(std::make_shared<ProcessSelf>());
        return *self;
    }
    return LookupHandleAs<Waitable>(h);
}

// Called from the OwnedMutexes destructor as a thread ends: frees the mutexes it still owns,
// whatever their recursion, and marks them so that the next wait to take each returns an abandoned
// result. Waiters are woken because a freed mutex may satisfy them.
void AbandonOwnedMutexes() {
    std::lock_guard<std::mutex> g(WaitLock());
    bool any = false;
    for (auto& w : t_owned.list) {
        if (auto m = w.lock(); m && m->owner == GetCurrentThreadId()) {
            m->owner = 0;
            m->recursion = 0;
            m->abandoned = true;
            any = true;
        }
    }
    t_owned.list.clear();
    if (any) WakeWaiters();
}

} // namespace qx

namespace {

template <class T> std::shared_ptr<T> Lookup(HANDLE h) {
    using namespace qx;
    return LookupHandleAs<T>(h);
}

} // namespace

// ---- events ---------------------------------------------------------------------

extern "C" HANDLE WINAPI CreateEventW(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState,
                                      LPCWSTR lpName) {
    using namespace qx;
    return CreateNamed<EventObject>(
        lpName, [&] { return std::make_shared<EventObject>(bManualReset, bInitialState); });
}

extern "C" HANDLE WINAPI CreateEventExW(LPSECURITY_ATTRIBUTES sa, LPCWSTR lpName, DWORD dwFlags, DWORD) {
    if (dwFlags & ~(DWORD)(CREATE_EVENT_MANUAL_RESET | CREATE_EVENT_INITIAL_SET)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateEventW(sa, (dwFlags & CREATE_EVENT_MANUAL_RESET) != 0,
                        (dwFlags & CREATE_EVENT_INITIAL_SET) != 0, lpName);
}

extern "C" HANDLE WINAPI OpenEventW(DWORD, BOOL, LPCWSTR lpName) {
    using namespace qx;
    return OpenNamed<EventObject>(lpName);
}

extern "C" BOOL WINAPI SetEvent(HANDLE hEvent) {
    using namespace qx;
    auto e = Lookup<EventObject>(hEvent);
    if (!e) return FALSE;
    {
        // Changing the state under the lock keeps a waiter from missing it between its evaluation
        // and its sleep; waiters are woken after the lock is free.
        std::lock_guard<std::mutex> g(WaitLock());
        e->signaled = true;
    }
    WakeWaiters();
    return TRUE;
}

extern "C" BOOL WINAPI ResetEvent(HANDLE hEvent) {
    using namespace qx;
    auto e = Lookup<EventObject>(hEvent);
    if (!e) return FALSE;
    std::lock_guard<std::mutex> g(WaitLock());
    // No wake-up: clearing an event cannot satisfy a wait.
    e->signaled = false;
    return TRUE;
}

extern "C" BOOL WINAPI PulseEvent(HANDLE hEvent) {
    using namespace qx;
    auto e = Lookup<EventObject>(hEvent);
    if (!e) return FALSE;
    {
        std::lock_guard<std::mutex> g(WaitLock());
        e->signaled = false;
        // With no one waiting the pulse leaves no trace. Otherwise waiters see it through the
        // generation, as signaled is already false again; two quick auto-reset pulses still leave
        // one token.
        if (e->waiters > 0) {
            ++e->pulseGeneration;
            e->pulseTokens = e->manual ? 0 : 1;
        }
    }
    WakeWaiters();
    return TRUE;
}

// ---- mutexes --------------------------------------------------------------------

extern "C" HANDLE WINAPI CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL bInitialOwner, LPCWSTR lpName) {
    using namespace qx;
    return CreateNamed<MutexObject>(lpName, [&] {
        auto m = std::make_shared<MutexObject>();
        if (bInitialOwner) {
            std::lock_guard<std::mutex> g(WaitLock());
            m->Acquire(GetCurrentThreadId());
        }
        return m;
    });
}

extern "C" HANDLE WINAPI OpenMutexW(DWORD, BOOL, LPCWSTR lpName) {
    using namespace qx;
    return OpenNamed<MutexObject>(lpName);
}

extern "C" BOOL WINAPI ReleaseMutex(HANDLE hMutex) {
    using namespace qx;
    auto m = Lookup<MutexObject>(hMutex);
    if (!m) return FALSE;
    {
        std::lock_guard<std::mutex> g(WaitLock());
        // A free mutex has owner 0, so releasing it fails here too.
        if (m->owner != GetCurrentThreadId()) {
            SetLastError(ERROR_NOT_OWNER);
            return FALSE;
        }
        if (--m->recursion > 0) return TRUE;
        m->owner = 0;
        ForgetOwned(m.get());
    }
    WakeWaiters();
    return TRUE;
}

// ---- semaphores -------------------------------------------------------------------

extern "C" HANDLE WINAPI CreateSemaphoreW(LPSECURITY_ATTRIBUTES, LONG lInitialCount, LONG lMaximumCount,
                                          LPCWSTR lpName) {
    using namespace qx;
    if (lMaximumCount <= 0 || lInitialCount < 0 || lInitialCount > lMaximumCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateNamed<SemaphoreObject>(
        lpName, [&] { return std::make_shared<SemaphoreObject>(lInitialCount, lMaximumCount); });
}

extern "C" HANDLE WINAPI OpenSemaphoreW(DWORD, BOOL, LPCWSTR lpName) {
    using namespace qx;
    return OpenNamed<SemaphoreObject>(lpName);
}

extern "C" BOOL WINAPI ReleaseSemaphore(HANDLE hSemaphore, LONG lReleaseCount, LPLONG lpPreviousCount) {
    using namespace qx;
    auto s = Lookup<SemaphoreObject>(hSemaphore);
    if (!s) return FALSE;
    if (lReleaseCount <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    {
        std::lock_guard<std::mutex> g(WaitLock());
        // Written as a subtraction because count + lReleaseCount could overflow. With count 3 and
        // maximum 5, releasing 3 is refused (3 > 2) and neither the count nor *lpPreviousCount
        // changes.
        if (lReleaseCount > s->maximum - s->count) {
            SetLastError(ERROR_TOO_MANY_POSTS);
            return FALSE;
        }
        if (lpPreviousCount) *lpPreviousCount = s->count;
        s->count += lReleaseCount;
    }
    WakeWaiters();
    return TRUE;
}

// ---- waits ---------------------------------------------------------------------------

extern "C" DWORD WINAPI WaitForMultipleObjectsEx(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll,
                                                 DWORD dwMilliseconds, BOOL) {
    using namespace qx;
    if (nCount == 0 || nCount > MAXIMUM_WAIT_OBJECTS || !lpHandles) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    // The references keep the objects alive for the whole wait, even if another thread closes a
    // handle meanwhile.
    std::shared_ptr<Waitable> objs[MAXIMUM_WAIT_OBJECTS];
    for (DWORD i = 0; i < nCount; ++i) {
        objs[i] = WaitableFromHandle(lpHandles[i]);
        if (!objs[i]) return WAIT_FAILED; // ERROR_INVALID_HANDLE is set
    }
    return WaitForWaitables(objs, nCount, bWaitAll, dwMilliseconds);
}

extern "C" DWORD WINAPI WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll,
                                               DWORD dwMilliseconds) {
    return WaitForMultipleObjectsEx(nCount, lpHandles, bWaitAll, dwMilliseconds, FALSE);
}

extern "C" DWORD WINAPI WaitForSingleObjectEx(HANDLE hHandle, DWORD dwMilliseconds, BOOL bAlertable) {
    return WaitForMultipleObjectsEx(1, &hHandle, FALSE, dwMilliseconds, bAlertable);
}

extern "C" DWORD WINAPI WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
    return WaitForMultipleObjectsEx(1, &hHandle, FALSE, dwMilliseconds, FALSE);
}

// ---- critical sections ------------------------------------------------------------------

namespace {
// The mutex is built in place inside the caller's structure, so it must fit there in size and
// alignment.
static_assert(sizeof(std::recursive_mutex) <= sizeof(CRITICAL_SECTION::opaque));
static_assert(alignof(std::recursive_mutex) <= alignof(CRITICAL_SECTION));

// Valid only between InitializeCriticalSection and DeleteCriticalSection. launder is needed
// because the mutex was created in storage declared as another type.
std::recursive_mutex* Section(LPCRITICAL_SECTION cs) {
    return std::launder(reinterpret_cast<std::recursive_mutex*>(cs->opaque));
}
} // namespace

extern "C" void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION cs) {
    new (cs->opaque) std::recursive_mutex;
}

extern "C" BOOL WINAPI InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION cs, DWORD) {
    InitializeCriticalSection(cs);
    return TRUE;
}

extern "C" BOOL WINAPI InitializeCriticalSectionEx(LPCRITICAL_SECTION cs, DWORD, DWORD) {
    InitializeCriticalSection(cs);
    return TRUE;
}

extern "C" void WINAPI EnterCriticalSection(LPCRITICAL_SECTION cs) {
    Section(cs)->lock();
}

extern "C" BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION cs) {
    return Section(cs)->try_lock();
}

extern "C" void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION cs) {
    // Must run on the thread that entered, once per enter, as std::recursive_mutex requires.
    Section(cs)->unlock();
}

extern "C" void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION cs) {
    // Ends the mutex but frees no memory, which is the caller's; no thread may hold the section.
    Section(cs)->~recursive_mutex();
}

// ---- sleeping ---------------------------------------------------------------------------

extern "C" DWORD WINAPI SleepEx(DWORD dwMilliseconds, BOOL) {
    using namespace qx;
    const auto deadline =
        Clock::now() + std::chrono::milliseconds(dwMilliseconds == INFINITE ? 0 : dwMilliseconds);
    std::unique_lock<std::mutex> lk(WaitLock());
    // Sleeps on the shared condition so that a wake-up brings the thread back to
    // ThreadCheckpoint(). A suspended thread stays here past its deadline, and INFINITE never
    // leaves the loop.
    for (;;) {
        bool suspended = ThreadCheckpoint();
        if (!suspended && dwMilliseconds != INFINITE && Clock::now() >= deadline) break;
        if (suspended || dwMilliseconds == INFINITE)
            WaitCondition().wait(lk);
        else
            WaitCondition().wait_until(lk, deadline);
    }
    lk.unlock();
    if (dwMilliseconds == 0) sched_yield();
    return 0;
}

extern "C" void WINAPI Sleep(DWORD dwMilliseconds) {
    SleepEx(dwMilliseconds, FALSE);
}

extern "C" BOOL WINAPI SwitchToThread() {
    return sched_yield() == 0;
}
