/*
 * Exercises the MFC lock classes and CWinThread from real threads, looking at the outcome of each
 * wait rather than at internal state. The lock tests ask a short-lived second thread whether an
 * object is taken, because an owner can re-enter its own mutex or critical section. The thread
 * tests pass an argument block or static members to the new thread, wait for it with a limit, then
 * compare what it left behind. Whoever ends up owning the CWinThread object depends on its
 * auto-delete flag and on how the thread ends, so each test arranges this before it touches or
 * deletes the object.
 */
#include <afx.h>
#include <afxmt.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Tells whether another thread would be refused the object right now. The probe needs its own
// thread, since the caller may be the owner and a recursive lock would succeed. A probe that does
// get the lock gives it back in its destructor, and the join makes the result ready to read.
bool Held(CSyncObject& o) {
    bool held = false;
    std::thread([&] {
        CSingleLock probe(&o);
        held = !probe.Lock(0);
    }).join();
    return held;
}

TEST(MfcSync, SingleLockOnCriticalSectionUnlocksAtScopeEnd) {
    CCriticalSection cs;
    {
        CSingleLock lock(&cs, TRUE);
        EXPECT_TRUE(lock.IsLocked());
        CSingleLock again(&cs, TRUE); // recursive for the owner
        EXPECT_TRUE(again.IsLocked());
        EXPECT_TRUE(Held(cs));
        // Releases only the inner of two levels, so the critical section must still look held to
        // other threads afterwards.
        EXPECT_TRUE(again.Unlock());
        EXPECT_FALSE(again.IsLocked());
        EXPECT_TRUE(Held(cs));
        std::thread([&] {
            auto start = std::chrono::steady_clock::now();
            // The owner is blocked in join meanwhile, so the attempt has to use up its whole 30 ms
            // before it fails.
            EXPECT_FALSE(cs.Lock(30));
            EXPECT_GE(std::chrono::steady_clock::now() - start, 30ms);
        }).join();
    }
    EXPECT_FALSE(Held(cs));
    // The object converts to the native structure, so a lock taken through the Win32 call must be
    // visible through the class too.
    CRITICAL_SECTION* raw = cs;
    EnterCriticalSection(raw);
    EXPECT_TRUE(Held(cs));
    LeaveCriticalSection(raw);
}

TEST(MfcSync, EventMutexAndSemaphoreLock) {
    CEvent autoEvent; // auto reset, not signalled
    EXPECT_FALSE(autoEvent.Lock(0));
    autoEvent.SetEvent();
    EXPECT_TRUE(autoEvent.Lock(0));
    EXPECT_FALSE(autoEvent.Lock(0));

    CEvent manual(TRUE, TRUE);
    EXPECT_TRUE(manual.Lock(0));
    EXPECT_TRUE(manual.Lock(0));
    manual.ResetEvent();
    EXPECT_FALSE(manual.Lock(0));
    EXPECT_EQ(WaitForSingleObject((HANDLE)manual, 0), WAIT_TIMEOUT);

    CMutex mutex(TRUE);
    EXPECT_TRUE(Held(mutex));
    EXPECT_TRUE(mutex.Unlock());
    EXPECT_FALSE(Held(mutex));
    EXPECT_FALSE(mutex.Unlock()) << "not the owner any more";

    // Starts with no counts and a maximum of two.
    CSemaphore sem(0, 2);
    EXPECT_FALSE(sem.Lock(0));
    LONG previous = -1;
    EXPECT_TRUE(sem.Unlock(2, &previous));
    EXPECT_EQ(previous, 0);
    // The count already stands at 2, so one more release would make 3 and is refused.
    EXPECT_FALSE(sem.Unlock()) << "past the maximum";
    {
        CSingleLock one(&sem, TRUE);
        EXPECT_TRUE(one.IsLocked());
        CSingleLock two(&sem, TRUE);
        EXPECT_TRUE(two.IsLocked());
        CSingleLock three(&sem);
        EXPECT_FALSE(three.Lock(0));
    }
    EXPECT_TRUE(sem.Lock(0)) << "the locks gave their counts back";
}

TEST(MfcSync, CreationFailureThrowsResourceException) {
    // Events and mutexes share one namespace for names, so a mutex cannot be created under a name
    // that an event holds.
    CEvent named(FALSE, FALSE, u"qx-mfc-sync-name");
    CResourceException* caught = nullptr;
    try {
        CMutex clash(FALSE, u"qx-mfc-sync-name");
    } catch (CResourceException* e) {
        caught = e;
    }
    ASSERT_NE(caught, nullptr);
    // MFC exceptions are caught by pointer and freed with Delete, which respects how the object
    // was allocated.
    caught->Delete();

    // The manual-reset and signalled arguments are ignored for an existing object. Setting it
    // through one handle and waiting through the other therefore consumes the only signal.
    CEvent same(TRUE, TRUE, u"qx-mfc-sync-name"); // opens the existing auto-reset event
    named.SetEvent();
    EXPECT_TRUE(same.Lock(0));
    EXPECT_FALSE(named.Lock(0));
}

TEST(MfcSync, MultiLockWaitsForAllOrAny) {
    CEvent event(FALSE, TRUE);
    CSemaphore sem(0, 5);
    CMutex mutex;
    CSyncObject* objects[] = {&event, &sem, &mutex};
    {
        CMultiLock all(objects, 3);
        // Only the mutex is free here. A wait for all must fail without keeping it, or the later
        // steps would start with a mutex already owned.
        EXPECT_EQ(all.Lock(0), WAIT_TIMEOUT);
        sem.Unlock(1);
        std::thread([&] { event.SetEvent(); }).join();
        EXPECT_EQ(all.Lock(1000), WAIT_OBJECT_0);
        for (DWORD i = 0; i < 3; ++i)
            EXPECT_TRUE(all.IsLocked(i));
        EXPECT_FALSE(all.IsLocked(3));
        EXPECT_TRUE(Held(mutex));
        // The wait for all took the single count released above.
        EXPECT_FALSE(sem.Lock(0));
    }
    // Leaving the scope gave back the mutex and the semaphore count.
    EXPECT_FALSE(Held(mutex));
    // Uses up the returned count so that the semaphore is empty for the next part. The
    // manual-reset event stayed set through the waits and has to be cleared by hand.
    EXPECT_TRUE(sem.Lock(0));
    event.ResetEvent();

    CMultiLock any(objects, 3);
    // The result carries the index of the object obtained, here 2 for the mutex.
    EXPECT_EQ(any.Lock(0, FALSE), WAIT_OBJECT_0 + 2) << "only the mutex is free";
    EXPECT_FALSE(any.IsLocked(0));
    EXPECT_TRUE(any.IsLocked(2));
    EXPECT_FALSE(any.Unlock(1)) << "no semaphore is held";
    sem.Unlock(1);
    // The semaphore and the mutex are both available, the latter because this thread owns it. The
    // lowest index wins, so the result is 1 and the mutex is not locked a second time.
    EXPECT_EQ(any.Lock(0, FALSE), WAIT_OBJECT_0 + 1);
    LONG previous = -1;
    EXPECT_TRUE(any.Unlock(1, &previous));
    EXPECT_EQ(previous, 0);
    EXPECT_FALSE(any.IsLocked(1));
    EXPECT_TRUE(any.IsLocked(2));
    // Without an index, this releases whatever is still held, here the mutex.
    any.Unlock();
    EXPECT_FALSE(any.IsLocked(2));
    EXPECT_FALSE(Held(mutex));
}

// ---- CWinThread --------------------------------------------------------------

struct WorkerArgs {
    std::atomic<CWinThread*> seen{nullptr};
    std::atomic<bool> unwound{false};
    CEvent go{FALSE, TRUE};
};

// Publishes its thread object, then blocks until the test sets the event. The 17 becomes the
// thread's exit code.
UINT Worker(LPVOID p) {
    auto* a = static_cast<WorkerArgs*>(p);
    a->seen = AfxGetThread();
    a->go.Lock();
    return 17;
}

TEST(MfcThread, SuspendedWorkerKeepsItsObject) {
    WorkerArgs args;
    // Starting suspended leaves time to clear m_bAutoDelete before the thread can finish and
    // delete the object that the test still reads.
    CWinThread* t = AfxBeginThread(Worker, &args, THREAD_PRIORITY_ABOVE_NORMAL, 0, CREATE_SUSPENDED);
    ASSERT_NE(t, nullptr);
    t->m_bAutoDelete = FALSE;
    EXPECT_EQ(t->GetThreadPriority(), THREAD_PRIORITY_ABOVE_NORMAL);
    EXPECT_NE(t->m_nThreadID, 0u);
    EXPECT_EQ(GetThreadId(t->m_hThread), t->m_nThreadID);
    EXPECT_EQ(WaitForSingleObject(*t, 30), WAIT_TIMEOUT);
    EXPECT_EQ(args.seen.load(), nullptr) << "must not run before ResumeThread";
    // ResumeThread returns the suspend count from before the call, so 1 means the thread was
    // suspended once and now runs.
    EXPECT_EQ(t->ResumeThread(), 1u);

    // The device threads' stop sequence through the object.
    while (args.seen == nullptr)
        std::this_thread::sleep_for(1ms);
    // The previous count is 0 because the thread was running. Setting the event now cannot let it
    // finish until the matching ResumeThread below.
    EXPECT_EQ(t->SuspendThread(), 0u);
    args.go.SetEvent();
    EXPECT_TRUE(t->SetThreadPriority(THREAD_PRIORITY_TIME_CRITICAL));
    EXPECT_EQ(t->ResumeThread(), 1u);
    ASSERT_EQ(WaitForSingleObject(t->m_hThread, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(args.seen.load(), t);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(t->m_hThread, &code));
    EXPECT_EQ(code, 17u);
    delete t;
    // The test's own thread was not started through MFC and has no thread object.
    EXPECT_EQ(AfxGetThread(), nullptr);
}

} // namespace

class CCountedThread : public CWinThread {
    DECLARE_DYNCREATE(CCountedThread)

public:
    static std::atomic<int> s_destroyed;
    static std::atomic<bool> s_init;
    static std::atomic<int> s_ran; // what the thread ran: 1 Run, 2 ExitInstance
    static CEvent* s_gone;
    // Counts before it signals, so a waiter woken by the event already sees the new count.
    ~CCountedThread() override {
        ++s_destroyed;
        s_gone->SetEvent();
    }
    // The result selects the path: TRUE leads to Run, FALSE skips it and goes to ExitInstance.
    BOOL InitInstance() override { return s_init; }
    // Replaces the base version and does not call ExitInstance, so s_ran stays 1 on this path.
    int Run() override {
        s_ran = 1;
        return 5;
    }
    int ExitInstance() override {
        s_ran = 2;
        return 6;
    }
};
IMPLEMENT_DYNCREATE(CCountedThread, CWinThread)
std::atomic<int> CCountedThread::s_destroyed{0};
std::atomic<bool> CCountedThread::s_init{true};
std::atomic<int> CCountedThread::s_ran{0};
CEvent* CCountedThread::s_gone = nullptr;

namespace {

TEST(MfcThread, ThreadObjectsRunTheirInstanceAndDeleteThemselves) {
    CEvent gone(FALSE, TRUE);
    // Must be set before a thread starts, since the destructor uses the pointer without checking
    // it.
    CCountedThread::s_gone = &gone;
    for (bool init : {true, false}) {
        SCOPED_TRACE(init);
        CCountedThread::s_init = init;
        CCountedThread::s_destroyed = 0;
        CCountedThread::s_ran = 0;
        // The event is manual-reset, so the first round's signal would otherwise satisfy the
        // second round's wait at once.
        gone.ResetEvent();
        CWinThread* t = AfxBeginThread(RUNTIME_CLASS(CCountedThread));
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(gone.Lock(5000));
        EXPECT_EQ(CCountedThread::s_destroyed, 1);
        EXPECT_EQ(CCountedThread::s_ran, init ? 1 : 2);
    }
    // A class that does not derive from CWinThread is refused with null.
    EXPECT_EQ(AfxBeginThread(RUNTIME_CLASS(CObject)), nullptr);
}

// Sets its flag on destruction, which shows whether the stack was unwound.
struct Unwound {
    std::atomic<bool>* flag;
    ~Unwound() { *flag = true; }
};

// Needs no return statement because AfxEndThread does not come back. The local object must still
// be destroyed on the way out.
UINT EndsEarly(LPVOID p) {
    auto* a = static_cast<WorkerArgs*>(p);
    a->seen = AfxGetThread();
    Unwound u{&a->unwound};
    AfxEndThread(9, FALSE);
}

TEST(MfcThread, EndThreadWithoutDeleteKeepsTheObject) {
    WorkerArgs args;
    CWinThread* t = AfxBeginThread(EndsEarly, &args);
    ASSERT_NE(t, nullptr);
    // Auto-delete is on, but AfxEndThread was told not to delete.
    ASSERT_EQ(WaitForSingleObject(t->m_hThread, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(args.seen.load(), t);
    EXPECT_TRUE(args.unwound);
    DWORD code = 0;
    GetExitCodeThread(t->m_hThread, &code);
    EXPECT_EQ(code, 9u);
    EXPECT_TRUE(t->m_bAutoDelete);
    delete t;
}

} // namespace
