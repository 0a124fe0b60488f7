/*
 * Exercises the Win32 thread and process-exit calls on a POSIX host, where ids can be checked
 * against gettid and getpid. A test hands a thread routine a pointer to a Shared on its own stack;
 * the routine reports through the atomics and may block on handles that the test controls.
 * Progress is awaited with Eventually, the end of a thread by waiting for its handle, which must
 * happen before the Shared goes out of scope. The two tests at the end fork, and their child
 * processes report through a pipe.
 */
#include <process.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

struct Shared {
    std::atomic<DWORD> tid{0};
    std::atomic<int> steps{0};
    std::atomic<bool> unwound{false};
    HANDLE go = nullptr;   // released by the test
    HANDLE work = nullptr; // a semaphore the worker takes in a loop
    // Accessed with InterlockedExchange on both sides, which is why a plain LONG will do; the
    // worker's exchange also resets it to 0.
    LONG stop = 0;
};

// Waits up to 5 s for pred.
template <class P> bool Eventually(P pred) {
    // The deadline is looked at only after pred has failed, so a condition that already holds
    // succeeds without a sleep.
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

DWORD WINAPI ReportAndWait(LPVOID p) {
    auto* s = static_cast<Shared*>(p);
    // Stored before steps is raised, so a test that has seen steps == 1 can rely on tid.
    s->tid = GetCurrentThreadId();
    s->steps++;
    WaitForSingleObject(s->go, INFINITE);
    return 42;
}

TEST(Threads, RunsAndSignalsItsHandleWithTheExitCode) {
    Shared s;
    s.go = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    DWORD tid = 0;
    HANDLE h = CreateThread(nullptr, 0, ReportAndWait, &s, 0, &tid);
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(Eventually([&] { return s.steps == 1; }));
    EXPECT_EQ(s.tid, tid);
    EXPECT_EQ(GetThreadId(h), tid);
    EXPECT_NE(tid, GetCurrentThreadId());
    EXPECT_EQ(GetCurrentThreadId(), (DWORD)gettid());
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(h, &code));
    EXPECT_EQ(code, (DWORD)STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_TIMEOUT);
    SetEvent(s.go);
    EXPECT_EQ(WaitForSingleObject(h, 5000), WAIT_OBJECT_0);
    // Waiting does not use up a thread handle's signal, unlike a semaphore's count, so a second
    // wait with zero timeout succeeds too.
    EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_OBJECT_0) << "stays signalled";
    EXPECT_TRUE(GetExitCodeThread(h, &code));
    EXPECT_EQ(code, 42u);
    CloseHandle(h);
    CloseHandle(s.go);
}

TEST(Threads, CreatedSuspendedRunsOnlyAfterResume) {
    Shared s;
    s.go = CreateEvent(nullptr, TRUE, TRUE, nullptr);
    DWORD tid = 0;
    HANDLE h = CreateThread(nullptr, 8192, ReportAndWait, &s, CREATE_SUSPENDED, &tid);
    ASSERT_NE(h, nullptr);
    EXPECT_NE(tid, 0u);
    // Both calls return the count from before the call. Creation leaves it at 1, so this gives 1
    // and makes it 2; the first resume gives 2 and leaves 1, still suspended; the later one gives
    // 1 and lets the thread run.
    EXPECT_EQ(SuspendThread(h), 1u);
    EXPECT_EQ(ResumeThread(h), 2u);
    EXPECT_EQ(WaitForSingleObject(h, 50), WAIT_TIMEOUT);
    EXPECT_EQ(s.steps, 0);
    EXPECT_EQ(ResumeThread(h), 1u);
    EXPECT_EQ(WaitForSingleObject(h, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(s.steps, 1);
    EXPECT_EQ(s.tid, tid);
    EXPECT_EQ(ResumeThread(h), 0u);
    // An ended thread cannot be suspended.
    SetLastError(0);
    EXPECT_EQ(SuspendThread(h), (DWORD)-1);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_ACCESS_DENIED);
    CloseHandle(h);
    CloseHandle(s.go);
}

// Its destructor makes stack unwinding visible to the test: the flag is set only if the locals of
// the ended thread were destroyed.
struct Flag {
    std::atomic<bool>* set;
    ~Flag() { *set = true; }
};

DWORD WINAPI ExitsEarly(LPVOID p) {
    auto* s = static_cast<Shared*>(p);
    Flag f{&s->unwound};
    ExitThread(7);
}

unsigned __stdcall EndsThroughCrt(void* p) {
    auto* s = static_cast<Shared*>(p);
    Flag f{&s->unwound};
    _endthreadex(9);
    return 0;
}

TEST(Threads, ExitUnwindsToTheStartWithTheExitCode) {
    Shared s;
    HANDLE h = CreateThread(nullptr, 0, ExitsEarly, &s, 0, nullptr);
    ASSERT_EQ(WaitForSingleObject(h, 5000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(h, &code);
    EXPECT_EQ(code, 7u);
    EXPECT_TRUE(s.unwound);
    CloseHandle(h);

    Shared s2;
    unsigned tid = 0;
    uintptr_t h2 = _beginthreadex(nullptr, 0, EndsThroughCrt, &s2, 0, &tid);
    ASSERT_NE(h2, 0u);
    ASSERT_EQ(WaitForSingleObject((HANDLE)h2, 5000), WAIT_OBJECT_0);
    GetExitCodeThread((HANDLE)h2, &code);
    EXPECT_EQ(code, 9u);
    EXPECT_TRUE(s2.unwound);
    CloseHandle((HANDLE)h2);
}

// Takes work items until the stop flag is set, then ends with code 1.
DWORD WINAPI Worker(LPVOID p) {
    auto* s = static_cast<Shared*>(p);
    s->tid = GetCurrentThreadId();
    HANDLE both[2] = {s->go, s->work};
    for (;;) {
        DWORD r = WaitForMultipleObjects(2, both, FALSE, INFINITE);
        // Checked before the wait result, so once stop is set any wake-up ends the thread, and a
        // work item taken by that wait is not counted.
        if (InterlockedExchange(&s->stop, 0)) return 1;
        if (r == WAIT_OBJECT_0 + 1) s->steps++;
    }
}

TEST(Threads, SuspendedThreadTakesNothingUntilResumed) {
    Shared s;
    s.go = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    s.work = CreateSemaphore(nullptr, 0, 100, nullptr);
    HANDLE h = CreateThread(nullptr, 0, Worker, &s, 0, nullptr);
    ReleaseSemaphore(s.work, 1, nullptr);
    ASSERT_TRUE(Eventually([&] { return s.steps == 1; }));

    // Two suspensions need two resumes: the counts returned are 0, 1, then 2, 1. The item released
    // in between must stay untaken until the last one, when steps goes from 1 to 2.
    EXPECT_EQ(SuspendThread(h), 0u);
    EXPECT_EQ(SuspendThread(h), 1u);
    ReleaseSemaphore(s.work, 1, nullptr);
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(s.steps, 1);
    EXPECT_EQ(ResumeThread(h), 2u);
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(s.steps, 1) << "still suspended once";
    EXPECT_EQ(ResumeThread(h), 1u);
    EXPECT_TRUE(Eventually([&] { return s.steps == 2; }));

    // The stop sequence of the device threads: suspend, flag, signal, raise, resume, wait.
    EXPECT_EQ(SuspendThread(h), 0u);
    // The flag comes before the event because go is only a wake-up: a worker that woke and found
    // stop still 0 would go round its loop again.
    InterlockedExchange(&s.stop, 1);
    SetEvent(s.go);
    EXPECT_TRUE(SetThreadPriority(h, THREAD_PRIORITY_TIME_CRITICAL));
    EXPECT_EQ(ResumeThread(h), 1u);
    EXPECT_EQ(WaitForSingleObject(h, 5000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(h, &code);
    EXPECT_EQ(code, 1u);
    CloseHandle(h);
    CloseHandle(s.go);
    CloseHandle(s.work);
}

// The first step tells the test that f exists and the wait is next; a second one would show that
// termination had let the wait return.
DWORD WINAPI WaitsForever(LPVOID p) {
    auto* s = static_cast<Shared*>(p);
    Flag f{&s->unwound};
    s->steps++;
    WaitForSingleObject(s->go, INFINITE);
    s->steps++; // never reached
    return 0;
}

TEST(Threads, TerminateEndsABlockedOrUnstartedThread) {
    Shared s;
    s.go = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    HANDLE h = CreateThread(nullptr, 0, WaitsForever, &s, 0, nullptr);
    ASSERT_TRUE(Eventually([&] { return s.steps == 1; }));
    EXPECT_TRUE(TerminateThread(h, 0xDEAD));
    ASSERT_EQ(WaitForSingleObject(h, 5000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(h, &code);
    EXPECT_EQ(code, 0xDEADu);
    EXPECT_EQ(s.steps, 1);
    EXPECT_TRUE(s.unwound);
    EXPECT_TRUE(TerminateThread(h, 5)) << "an ended thread keeps its exit code";
    GetExitCodeThread(h, &code);
    EXPECT_EQ(code, 0xDEADu);
    CloseHandle(h);

    Shared s2;
    // Both parts share one event, closed once at the end. It is never set, so only termination can
    // end these threads.
    s2.go = s.go;
    HANDLE h2 = CreateThread(nullptr, 0, WaitsForever, &s2, CREATE_SUSPENDED, nullptr);
    // The thread has not started, so its routine must not run at all: steps stays 0, while the
    // handle is still signalled with code 3.
    EXPECT_TRUE(TerminateThread(h2, 3));
    ASSERT_EQ(WaitForSingleObject(h2, 5000), WAIT_OBJECT_0);
    GetExitCodeThread(h2, &code);
    EXPECT_EQ(code, 3u);
    EXPECT_EQ(s2.steps, 0);
    CloseHandle(h2);
    CloseHandle(s.go);
}

DWORD WINAPI SleepsInSteps(LPVOID p) {
    auto* s = static_cast<Shared*>(p);
    for (;;) {
        Sleep(5);
        s->steps++;
    }
}

TEST(Threads, SuspensionAndTerminationReachASleepingThread) {
    Shared s;
    HANDLE h = CreateThread(nullptr, 0, SleepsInSteps, &s, 0, nullptr);
    ASSERT_TRUE(Eventually([&] { return s.steps > 0; }));
    SuspendThread(h);
    std::this_thread::sleep_for(30ms); // let a step in progress finish
    int frozen = s.steps;
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(s.steps, frozen);
    ResumeThread(h);
    EXPECT_TRUE(Eventually([&] { return s.steps > frozen; }));
    TerminateThread(h, 2);
    EXPECT_EQ(WaitForSingleObject(h, 5000), WAIT_OBJECT_0);
    CloseHandle(h);
}

TEST(Threads, PriorityIsRememberedAndValidated) {
    Shared s;
    s.go = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    HANDLE h = CreateThread(nullptr, 0, ReportAndWait, &s, CREATE_SUSPENDED, nullptr);
    EXPECT_EQ(GetThreadPriority(h), THREAD_PRIORITY_NORMAL);
    for (int p : {THREAD_PRIORITY_IDLE, THREAD_PRIORITY_LOWEST, THREAD_PRIORITY_HIGHEST,
                  THREAD_PRIORITY_TIME_CRITICAL, THREAD_PRIORITY_BELOW_NORMAL}) {
        EXPECT_TRUE(SetThreadPriority(h, p));
        EXPECT_EQ(GetThreadPriority(h), p);
    }
    // The valid levels are -2 to 2, -15 and 15; these lie just outside them. The last valid level
    // set above, BELOW_NORMAL, must survive the refusals.
    for (int bad : {3, -3, 14, 16, -16}) {
        SetLastError(0);
        EXPECT_FALSE(SetThreadPriority(h, bad));
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
    }
    EXPECT_EQ(GetThreadPriority(h), THREAD_PRIORITY_BELOW_NORMAL);
    ResumeThread(h);
    SetEvent(s.go);
    WaitForSingleObject(h, 5000);
    CloseHandle(h);
    CloseHandle(s.go);

    // The pseudo-handle names the calling thread, also one not made by CreateThread.
    std::thread([] {
        EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST));
        EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_LOWEST);
        DWORD code = 0;
        EXPECT_TRUE(GetExitCodeThread(GetCurrentThread(), &code));
        EXPECT_EQ(code, (DWORD)STILL_ACTIVE);
        EXPECT_EQ(GetThreadId(GetCurrentThread()), GetCurrentThreadId());
    }).join();
}

TEST(Threads, BadHandlesFail) {
    HANDLE e = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    DWORD code = 0;
    // Three kinds of bad handle: null, a live handle of the wrong type, and a made-up number.
    for (HANDLE bad : {(HANDLE) nullptr, e, (HANDLE)(uintptr_t)0x7ffffff0}) {
        SetLastError(0);
        EXPECT_FALSE(GetExitCodeThread(bad, &code));
        EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
        EXPECT_EQ(ResumeThread(bad), (DWORD)-1);
        EXPECT_EQ(SuspendThread(bad), (DWORD)-1);
        EXPECT_EQ(GetThreadPriority(bad), THREAD_PRIORITY_ERROR_RETURN);
        EXPECT_FALSE(TerminateThread(bad, 0));
    }
    SetLastError(0);
    EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
    EXPECT_EQ(GetCurrentProcessId(), (DWORD)getpid());
    CloseHandle(e);
}

TEST(Threads, ThreadIdIsRightAfterFork) {
    // Asked for before the fork, so an id remembered in the parent would show up as a wrong one in
    // the child.
    DWORD parent = GetCurrentThreadId();
    int fd[2];
    ASSERT_EQ(pipe(fd), 0);
    pid_t pid = fork();
    if (pid == 0) {
        DWORD child = GetCurrentThreadId();
        // A failed expectation in the child would not reach the parent's test result, so the child
        // sends its verdict as one byte and leaves with _exit, which skips the exit handlers
        // inherited from the parent.
        char ok = (child == (DWORD)gettid() && child != parent) ? 1 : 0;
        (void)!write(fd[1], &ok, 1);
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(fd[0], &ok, 1), 1);
    waitpid(pid, nullptr, 0);
    EXPECT_EQ(ok, 1);
    close(fd[0]);
    close(fd[1]);
}

// Writes its mark to the pipe when destroyed at exit.
int exitPipe = -1;
struct MarksAtExit {
    ~MarksAtExit() { (void)!write(exitPipe, "D", 1); }
};

TEST(Threads, ExitProcessRunsExitHandlersAndEndsWithTheCode) {
    int fd[2];
    ASSERT_EQ(pipe(fd), 0);
    pid_t pid = fork();
    if (pid == 0) {
        close(fd[0]);
        exitPipe = fd[1];
        std::atexit([] { (void)!write(exitPipe, "A", 1); });
        static MarksAtExit marker; // destroyed before the earlier atexit handler runs
        (void)marker;
        // Called on another thread while the first one waits: the whole process ends.
        std::thread([] { ExitProcess(213); }).join();
        // Reached only if ExitProcess ended no more than its own thread; status 1 then differs
        // from the expected 213.
        _exit(1);
    }
    // The read loop ends at end of file, which comes only when no write end is open: the parent's
    // copy has to go before reading, and the child's goes with its exit.
    close(fd[1]);
    std::string marks;
    char c;
    while (read(fd[0], &c, 1) == 1)
        marks += c;
    close(fd[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 213);
    EXPECT_EQ(marks, "DA") << "static destructors and atexit handlers run in reverse order of registration";
}

} // namespace
