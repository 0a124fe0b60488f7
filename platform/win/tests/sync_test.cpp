/*
 * Runs real threads against the Win32 synchronisation calls and the qx wait functions, and
 * compares return codes and last-error values with what Windows documents. A typical blocking test
 * starts a Waiter, uses WaitUntilBlocked to learn from /proc that its thread is asleep, changes
 * the object's state, and then reads the recorded code through Join. Signaled is the non-blocking
 * probe used between those steps. It is a real wait, so a successful probe also consumes an
 * auto-reset event, and the order of probes and sets matters. Mutex ownership belongs to a thread,
 * which is why those tests move some checks onto another thread.
 */
#include <windows.h>

#include "win/waitables.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// True once thread tid sleeps in the kernel several times in a row: the
// threads in these tests block nowhere else than in the wait under test.
bool WaitUntilBlocked(DWORD tid) {
    // The path exists only if tid is the kernel's own thread id. Otherwise the stream stays
    // closed, the line stays empty, and the function returns false after 2000 tries of 5 ms, about
    // ten seconds.
    std::string path = "/proc/self/task/" + std::to_string(tid) + "/stat";
    int sleeping = 0;
    for (int i = 0; i < 2000 && sleeping < 4; ++i) {
        std::ifstream f(path);
        std::string stat;
        std::getline(f, stat);
        // The thread name stands in parentheses and may itself contain spaces or a closing
        // parenthesis, so the search runs from the end. In "7 (a b) S 1" the last parenthesis is
        // at index 6 and the state letter at index 8.
        auto close = stat.rfind(')');
        bool s = close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'S';
        // One sample in another state restarts the count, so a brief sleep on the way to the wait
        // is not taken for the wait itself.
        sleeping = s ? sleeping + 1 : 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return sleeping >= 4;
}

// A thread that waits once on a handle and records the result.
struct Waiter {
    HANDLE handle;
    DWORD timeout;
    // 0xDEAD means "no result yet"; it equals none of the codes a wait returns, so tests can poll
    // for a change.
    std::atomic<DWORD> result{0xDEAD};
    std::atomic<DWORD> tid{0};
    // The running thread uses this object through its captured pointer, so a Waiter must stay in
    // place until the thread is joined.
    std::thread thread;

    Waiter(HANDLE h, DWORD ms = 5000) : handle(h), timeout(ms) {
        thread = std::thread([this] {
            tid = GetCurrentThreadId();
            result = WaitForSingleObject(handle, timeout);
        });
        // Once the constructor returns, tid can be handed to WaitUntilBlocked. The thread may
        // still be short of the wait at that point, so tests that need it asleep must check.
        while (tid == 0)
            std::this_thread::yield();
    }
    // Covers a test left early by a failed ASSERT: destroying a joinable std::thread would
    // terminate the program. The finite timeout bounds how long this join can take.
    ~Waiter() {
        if (thread.joinable()) thread.join();
    }
    // May be called once per Waiter, because joining a thread a second time throws.
    DWORD Join() {
        thread.join();
        return result;
    }
};

// The zero timeout makes this a poll, but success still acquires: it resets an auto-reset event
// and takes one count from a semaphore.
bool Signaled(HANDLE h) {
    return WaitForSingleObject(h, 0) == WAIT_OBJECT_0;
}

TEST(Events, AutoResetReleasesOneWaiterPerSet) {
    HANDLE e = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    ASSERT_NE(e, nullptr);
    Waiter a(e), b(e);
    ASSERT_TRUE(WaitUntilBlocked(a.tid));
    ASSERT_TRUE(WaitUntilBlocked(b.tid));
    EXPECT_TRUE(SetEvent(e));
    // Exactly one waiter is released; the other still waits.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Either thread may be the one released, so the loop ends at the first result from a or b, or
    // after five seconds.
    while (a.result == 0xDEAD && b.result == 0xDEAD && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    // Gives a second, wrongly released waiter time to record its result before the sum is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ((a.result == WAIT_OBJECT_0) + (b.result == WAIT_OBJECT_0), 1);
    EXPECT_FALSE(Signaled(e));
    // The first set was used up by one waiter, so the remaining one needs its own.
    SetEvent(e);
    a.Join();
    b.Join();
    EXPECT_EQ(a.result, WAIT_OBJECT_0);
    EXPECT_EQ(b.result, WAIT_OBJECT_0);
    CloseHandle(e);
}

TEST(Events, ManualResetStaysSignaledUntilReset) {
    HANDLE e = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    Waiter a(e), b(e);
    // Checking a alone is enough: the event stays set until both threads have joined, so b is
    // released even if it begins waiting late.
    ASSERT_TRUE(WaitUntilBlocked(a.tid));
    SetEvent(e);
    EXPECT_EQ(a.Join(), WAIT_OBJECT_0);
    EXPECT_EQ(b.Join(), WAIT_OBJECT_0);
    EXPECT_TRUE(Signaled(e));
    EXPECT_TRUE(Signaled(e));
    ResetEvent(e);
    EXPECT_EQ(WaitForSingleObject(e, 20), WAIT_TIMEOUT);
    CloseHandle(e);

    HANDLE initiallySet = CreateEventEx(nullptr, nullptr, CREATE_EVENT_INITIAL_SET, EVENT_ALL_ACCESS);
    EXPECT_TRUE(Signaled(initiallySet));
    EXPECT_FALSE(Signaled(initiallySet)) << "CreateEventEx without the manual flag is auto-reset";
    CloseHandle(initiallySet);
}

TEST(Events, PulseReleasesOnlyCurrentWaiters) {
    for (BOOL manual : {TRUE, FALSE}) {
        SCOPED_TRACE(manual ? "manual reset" : "auto reset");
        HANDLE e = CreateEvent(nullptr, manual, FALSE, nullptr);
        // Nobody waits: the pulse is lost.
        EXPECT_TRUE(PulseEvent(e));
        EXPECT_FALSE(Signaled(e));

        Waiter a(e), b(e);
        // Both threads must already be asleep, since a pulse leaves nothing behind for a late one,
        // which would run into its five-second timeout.
        ASSERT_TRUE(WaitUntilBlocked(a.tid));
        ASSERT_TRUE(WaitUntilBlocked(b.tid));
        EXPECT_TRUE(PulseEvent(e));
        // A thread that starts waiting after the pulse is not released.
        EXPECT_EQ(WaitForSingleObject(e, 50), WAIT_TIMEOUT);
        if (manual) {
            EXPECT_EQ(a.Join(), WAIT_OBJECT_0);
            EXPECT_EQ(b.Join(), WAIT_OBJECT_0);
        } else {
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (a.result == 0xDEAD && b.result == 0xDEAD && std::chrono::steady_clock::now() < deadline)
                std::this_thread::yield();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EXPECT_EQ((a.result == WAIT_OBJECT_0) + (b.result == WAIT_OBJECT_0), 1);
            // The auto-reset pulse freed one thread. This set frees the other, which consumes it,
            // so the final probe finds the event unset as in the manual case.
            SetEvent(e);
            a.Join();
            b.Join();
        }
        EXPECT_FALSE(Signaled(e));
        CloseHandle(e);
    }
}

TEST(Mutexes, RecursiveOwnershipAndRelease) {
    // Creation with TRUE counts as the first entry and the wait below as the second, so two
    // releases are needed before another thread can get in.
    HANDLE m = CreateMutex(nullptr, TRUE, nullptr);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0); // owner enters again

    // The ownership checks need a second thread, because a wait by the owner would simply enter
    // again.
    std::thread other([m] {
        EXPECT_EQ(WaitForSingleObject(m, 20), WAIT_TIMEOUT);
        SetLastError(0);
        EXPECT_FALSE(ReleaseMutex(m));
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_NOT_OWNER);
    });
    other.join();

    EXPECT_TRUE(ReleaseMutex(m));
    Waiter stillOwned(m, 20);
    EXPECT_EQ(stillOwned.Join(), WAIT_TIMEOUT) << "one release of two entries keeps it owned";
    EXPECT_TRUE(ReleaseMutex(m));
    EXPECT_FALSE(ReleaseMutex(m));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_NOT_OWNER);
    // This thread takes the mutex and ends without releasing it, so a further wait here would
    // report it abandoned.
    Waiter free(m, 1000);
    EXPECT_EQ(free.Join(), WAIT_OBJECT_0);
    CloseHandle(m);
}

TEST(Mutexes, OwnerEndingAbandonsTheMutex) {
    HANDLE m = CreateMutex(nullptr, FALSE, nullptr);
    HANDLE other = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    // The thread ends while it owns the mutex, which is what marks it abandoned for the next wait.
    std::thread([m] { EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0); }).join();

    HANDLE both[2] = {other, m};
    // The event at index 0 is never set, so the result carries the mutex's index: 0x80 + 1 = 0x81.
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 1000), WAIT_ABANDONED_0 + 1);
    // Now owned by this thread, and no longer reported abandoned.
    EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);
    // Two releases match the abandoned wait and the re-entry after it. With one, this thread would
    // still own the mutex and the next thread's zero-timeout wait could not take it.
    EXPECT_TRUE(ReleaseMutex(m));
    EXPECT_TRUE(ReleaseMutex(m));

    std::thread([m] { WaitForSingleObject(m, 0); }).join();
    EXPECT_EQ(WaitForSingleObject(m, 1000), WAIT_ABANDONED);
    ReleaseMutex(m);
    CloseHandle(m);
    CloseHandle(other);
}

TEST(Semaphores, CountsAndLimits) {
    HANDLE s = CreateSemaphore(nullptr, 1, 3, nullptr);
    ASSERT_NE(s, nullptr);
    LONG previous = -1;
    // The count goes from 1 to 3, the maximum, and the call reports the count before the change.
    EXPECT_TRUE(ReleaseSemaphore(s, 2, &previous));
    EXPECT_EQ(previous, 1);
    // Past the maximum: fails and changes nothing.
    EXPECT_FALSE(ReleaseSemaphore(s, 1, &previous));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_TOO_MANY_POSTS);
    EXPECT_FALSE(ReleaseSemaphore(s, 0, nullptr));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
    // Three successful waits and then a timeout show that the two refused releases left the count
    // at 3.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_TIMEOUT);

    Waiter w(s);
    ASSERT_TRUE(WaitUntilBlocked(w.tid));
    EXPECT_TRUE(ReleaseSemaphore(s, 1, &previous));
    EXPECT_EQ(previous, 0);
    EXPECT_EQ(w.Join(), WAIT_OBJECT_0);
    CloseHandle(s);

    // The pairs are a negative initial count, an initial count above the maximum, a zero maximum
    // and a negative one.
    struct {
        LONG initial, maximum;
    } bad[] = {{-1, 1}, {2, 1}, {0, 0}, {0, -5}};
    for (auto b : bad) {
        SetLastError(0);
        EXPECT_EQ(CreateSemaphore(nullptr, b.initial, b.maximum, nullptr), nullptr);
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
    }
}

TEST(Waits, AnyReturnsLowestSignaledIndex) {
    HANDLE e[3];
    for (auto& h : e)
        h = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    // Index 2 is set before index 1, so the first result shows that position decides and not the
    // order of signalling. A wait takes just the object it reports, which leaves index 2 for the
    // second call.
    SetEvent(e[2]);
    SetEvent(e[1]);
    EXPECT_EQ(WaitForMultipleObjects(3, e, FALSE, 0), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitForMultipleObjects(3, e, FALSE, 0), WAIT_OBJECT_0 + 2);
    EXPECT_EQ(WaitForMultipleObjects(3, e, FALSE, 0), WAIT_TIMEOUT);
    for (auto h : e)
        CloseHandle(h);
}

TEST(Waits, AllTakesEverythingAtOnceOrNothing) {
    HANDLE e = CreateEvent(nullptr, FALSE, TRUE, nullptr);
    HANDLE s = CreateSemaphore(nullptr, 0, 5, nullptr);
    HANDLE both[2] = {e, s};
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 20), WAIT_TIMEOUT);
    EXPECT_TRUE(Signaled(e)) << "a failed wait for all must not take the ready object";
    // The probe above consumed the auto-reset event, so it has to be set again for the second
    // round.
    SetEvent(e);

    std::atomic<DWORD> result{0xDEAD};
    std::thread t([&] { result = WaitForMultipleObjects(2, both, TRUE, 5000); });
    // Gives the thread time to block with one object ready. The expected result does not depend on
    // it: a wait that starts after the release succeeds at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ReleaseSemaphore(s, 1, nullptr);
    t.join();
    EXPECT_EQ(result, WAIT_OBJECT_0);
    EXPECT_FALSE(Signaled(e));
    EXPECT_FALSE(Signaled(s));
    CloseHandle(e);
    CloseHandle(s);
}

TEST(Waits, BadArgumentsFail) {
    HANDLE e = CreateEvent(nullptr, TRUE, TRUE, nullptr);
    HANDLE closed = CreateEvent(nullptr, TRUE, TRUE, nullptr);
    // The test creates no handle after this, so the stale value is not reused for a new object of
    // its own.
    CloseHandle(closed);
    // One handle repeated is enough here, because duplicates are refused only when waiting for
    // all.
    std::vector<HANDLE> many(MAXIMUM_WAIT_OBJECTS + 1, e);
    HANDLE twice[2] = {e, e};
    HANDLE withClosed[2] = {e, closed};
    HANDLE withNull[2] = {e, nullptr};
    struct {
        const char* name;
        DWORD n;
        const HANDLE* handles;
        BOOL all;
        DWORD error;
    } cases[] = {
        {"no handles", 0, &e, FALSE, ERROR_INVALID_PARAMETER},
        {"too many", MAXIMUM_WAIT_OBJECTS + 1, many.data(), FALSE, ERROR_INVALID_PARAMETER},
        {"null array", 1, nullptr, FALSE, ERROR_INVALID_PARAMETER},
        {"closed handle", 2, withClosed, FALSE, ERROR_INVALID_HANDLE},
        {"null handle", 2, withNull, FALSE, ERROR_INVALID_HANDLE},
        {"one object twice for all", 2, twice, TRUE, ERROR_INVALID_PARAMETER},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetLastError(0);
        EXPECT_EQ(WaitForMultipleObjects(c.n, c.handles, c.all, 0), WAIT_FAILED);
        EXPECT_EQ(GetLastError(), c.error);
    }
    // The counterpart of the failing cases: exactly the maximum count, and duplicates in a wait
    // for any, are accepted.
    EXPECT_EQ(WaitForMultipleObjects(MAXIMUM_WAIT_OBJECTS, many.data(), FALSE, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForMultipleObjects(2, twice, FALSE, 0), WAIT_OBJECT_0);
    SetLastError(0);
    // With INFINITE, the handle has to be rejected before any waiting starts, or the test would
    // hang.
    EXPECT_EQ(WaitForSingleObject(closed, INFINITE), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
    EXPECT_FALSE(SetEvent(closed));
    EXPECT_EQ(WaitForSingleObject(GetCurrentProcess(), 0), WAIT_TIMEOUT);
    CloseHandle(e);
}

TEST(Waits, TimeoutWaitsAtLeastThatLong) {
    HANDLE e = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WaitForSingleObject(e, 60), WAIT_TIMEOUT);
    // Only the lower bound is checked, because a busy machine may wake the thread later than
    // asked.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60));
    start = std::chrono::steady_clock::now();
    Sleep(30);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
    CloseHandle(e);
}

// A stand-in for a message queue: signalled while it holds input.
struct Queue : qx::Waitable {
    // Changed under qx::WaitLock() once waits on the queue may be running.
    int pending = 0;
    int taken = 0;
    qx::KernelType Type() const override { return qx::KernelType::Other; }
    bool IsSignaledFor(DWORD) const override { return pending > 0; }
    // Counts the acquisition but leaves pending alone, so the queue stays signalled until the test
    // sets pending to 0.
    void Acquire(DWORD) override { ++taken; }
};

TEST(Waits, ExtraWaitableWakesTheWait) {
    auto q = std::make_shared<Queue>();
    // Changes the state under the wait lock and wakes waiters after the lock is released, so that
    // a blocked wait looks at the queue again.
    auto setPending = [&](int n) {
        {
            std::lock_guard<std::mutex> g(qx::WaitLock());
            q->pending = n;
        }
        qx::WakeWaiters();
    };
    HANDLE e = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    std::shared_ptr<qx::Waitable> objs[1] = {qx::WaitableFromHandle(e)};
    ASSERT_TRUE(objs[0]);
    EXPECT_EQ(qx::WaitForWaitables(objs, 1, FALSE, 0, q.get()), WAIT_TIMEOUT);

    std::thread input([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        setPending(1);
    });
    // The extra is reported as the index just past the objects, so with one object it is
    // WAIT_OBJECT_0 + 1.
    EXPECT_EQ(qx::WaitForWaitables(objs, 1, FALSE, 5000, q.get()), WAIT_OBJECT_0 + 1);
    input.join();
    EXPECT_EQ(q->taken, 1);

    // Pending is still 1, so the event and the queue are both ready for the next call.
    SetEvent(e);
    EXPECT_EQ(qx::WaitForWaitables(objs, 1, FALSE, 0, q.get()), WAIT_OBJECT_0)
        << "objects come before the extra";
    EXPECT_EQ(q->taken, 1);
    // Without objects the extra moves down to index 0.
    EXPECT_EQ(qx::WaitForWaitables(nullptr, 0, FALSE, 0, q.get()), WAIT_OBJECT_0);
    EXPECT_EQ(q->taken, 2);
    SetLastError(0);
    EXPECT_EQ(qx::WaitForWaitables(nullptr, 0, FALSE, 0, nullptr), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);

    // Waiting for all needs the objects and the extra together.
    setPending(0);
    SetEvent(e);
    // The event is ready and the queue is not. The event must not be taken here, because the next
    // wait relies on it without another SetEvent.
    EXPECT_EQ(qx::WaitForWaitables(objs, 1, TRUE, 0, q.get()), WAIT_TIMEOUT);
    setPending(1);
    // A wait for all that includes the extra returns plain WAIT_OBJECT_0 and acquires both,
    // raising taken from 2 to 3.
    EXPECT_EQ(qx::WaitForWaitables(objs, 1, TRUE, 0, q.get()), WAIT_OBJECT_0);
    EXPECT_EQ(q->taken, 3);
    EXPECT_FALSE(Signaled(e));
    CloseHandle(e);
}

TEST(NamedObjects, ShareOneObjectByName) {
    const WCHAR* name = u"qx-sync-test-event";
    HANDLE a = CreateEvent(nullptr, TRUE, FALSE, name);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_SUCCESS);
    HANDLE b = CreateEvent(nullptr, FALSE, TRUE, name); // flags of an existing object are ignored
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ALREADY_EXISTS);
    EXPECT_NE(a, b);
    // Had the second call's initial state of TRUE been applied, this probe would succeed.
    EXPECT_FALSE(Signaled(b));
    SetEvent(a);
    EXPECT_TRUE(Signaled(b));
    EXPECT_TRUE(Signaled(b)) << "still the manual-reset event";

    HANDLE c = OpenEvent(EVENT_ALL_ACCESS, FALSE, u"Local\\qx-sync-test-event");
    ASSERT_NE(c, nullptr);
    ResetEvent(c);
    EXPECT_FALSE(Signaled(a));

    SetLastError(0);
    // Events, mutexes and semaphores share one set of names, so a name in use by another type is
    // an error and not a new object.
    EXPECT_EQ(CreateMutex(nullptr, FALSE, name), nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
    EXPECT_EQ(OpenSemaphore(SEMAPHORE_ALL_ACCESS, FALSE, name), nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);

    CloseHandle(a);
    CloseHandle(b);
    CloseHandle(c);
    // The name dies with the last handle.
    EXPECT_EQ(OpenEvent(EVENT_ALL_ACCESS, FALSE, name), nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_FILE_NOT_FOUND);

    HANDLE m = CreateMutex(nullptr, TRUE, u"qx-sync-test-mutex");
    HANDLE m2 = OpenMutex(MUTEX_ALL_ACCESS, FALSE, u"qx-sync-test-mutex");
    std::thread([m2] { EXPECT_EQ(WaitForSingleObject(m2, 0), WAIT_TIMEOUT); }).join();
    // Ownership belongs to the object, not the handle: the mutex was acquired through m and is
    // released through m2.
    ReleaseMutex(m2);
    std::thread([m2] {
        EXPECT_EQ(WaitForSingleObject(m2, 0), WAIT_OBJECT_0);
        ReleaseMutex(m2);
    }).join();
    CloseHandle(m);
    CloseHandle(m2);
}

TEST(CriticalSections, RecursiveAndExclusive) {
    CRITICAL_SECTION cs;
    InitializeCriticalSection(&cs);
    EnterCriticalSection(&cs);
    EXPECT_TRUE(TryEnterCriticalSection(&cs));
    LeaveCriticalSection(&cs);
    // Has to run on another thread, since the owner would succeed by recursion. One of the two
    // entries is still held here.
    std::thread([&] { EXPECT_FALSE(TryEnterCriticalSection(&cs)); }).join();
    LeaveCriticalSection(&cs);
    std::thread([&] {
        EXPECT_TRUE(TryEnterCriticalSection(&cs));
        LeaveCriticalSection(&cs);
    }).join();

    // Mutual exclusion under contention.
    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                EnterCriticalSection(&cs);
                // A plain read, add and write: without exclusion updates would be lost and the
                // total would fall short of 4 * 20000 = 80000.
                counter = counter + 1;
                LeaveCriticalSection(&cs);
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(counter, 80000);
    DeleteCriticalSection(&cs);
}

TEST(Interlocked, ReturnValuesAndAtomicity) {
    LONG v = 5;
    // Increment and decrement return the new value, while the exchange, add, compare, or and and
    // calls below return the old one.
    EXPECT_EQ(InterlockedIncrement(&v), 6);
    EXPECT_EQ(InterlockedDecrement(&v), 5);
    EXPECT_EQ(InterlockedExchange(&v, 9), 5);
    EXPECT_EQ(InterlockedExchangeAdd(&v, 3), 9);
    EXPECT_EQ(v, 12);
    // The new value comes before the comparand: 12 is compared with 7, so the 1 is not stored.
    EXPECT_EQ(InterlockedCompareExchange(&v, 1, 7), 12); // no match: unchanged
    EXPECT_EQ(v, 12);
    EXPECT_EQ(InterlockedCompareExchange(&v, 1, 12), 12);
    EXPECT_EQ(v, 1);
    // 1 | 6 gives 7, and 7 & 3 then gives 3; the calls return 1 and 7, the values before each
    // step.
    EXPECT_EQ(InterlockedOr(&v, 6), 1);
    EXPECT_EQ(InterlockedAnd(&v, 3), 7);
    EXPECT_EQ(v, 3);

    DWORD flag = 1;
    EXPECT_EQ(InterlockedExchange(&flag, 0u), 1u);
    EXPECT_EQ(InterlockedExchange(&flag, 0u), 0u);

    int a = 0, b = 0;
    PVOID p = &a;
    // The comparand is &b while p holds &a, so nothing is stored.
    EXPECT_EQ(InterlockedCompareExchangePointer(&p, &b, &b), &a);
    EXPECT_EQ(p, &a);
    EXPECT_EQ(InterlockedExchangePointer(&p, &b), &a);
    EXPECT_EQ(p, &b);

    LONG shared = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 50000; ++i)
                InterlockedIncrement(&shared);
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(shared, 200000);
}

} // namespace
