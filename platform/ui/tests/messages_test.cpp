/*
 * Checks the message queue of a Win32-style window layer: the order and filtering of posted
 * messages, WM_QUIT, sends between threads, and waits that watch kernel objects and the queue
 * together. Tests that need a second thread either run a WindowThread, which owns a window and
 * pumps its own queue, or start a plain std::thread. Handlers given to a WindowThread run on that
 * thread, so what they share with the test is atomic or locked. Where order between threads
 * matters, it comes from promises, joins or message round trips; sleeps only give a wait time to
 * begin.
 */
#include "ui_test_support.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <thread>
#include <unistd.h>

using namespace uitest;

namespace {

// A window owned by a thread of its own that pumps messages until the
// window is destroyed.
class WindowThread {
public:
    // Returns only after the worker has created its window, so hwnd() and tid() are valid from the
    // start. The handler is stored before the thread starts, because the worker's window procedure
    // reads it without a lock.
    explicit WindowThread(
        std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> handler = nullptr) {
        handler_ = std::move(handler);
        std::promise<HWND> ready;
        auto f = ready.get_future();
        thread_ = std::thread([this, &ready] {
            WNDCLASSEXW wc{};
            wc.cbSize = sizeof(wc);
            wc.lpfnWndProc = &WindowThread::Proc;
            wc.lpszClassName = u"UiWorkerProc";
            // Each instance uses the same class name and the same static procedure, so registering
            // again for a later worker changes nothing.
            RegisterClassExW(&wc);
            HWND h = CreateWindowExW(0, u"UiWorkerProc", u"worker", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                     nullptr, nullptr);
            // The pointer is stored after creation. Messages sent during CreateWindowExW therefore
            // find no object and get the default handling, and the handler does not see them.
            SetWindowLongPtrW(h, GWLP_USERDATA, (LONG_PTR)this);
            // Written before the promise is fulfilled, which makes the value visible to the
            // constructing thread once its wait returns.
            tid_ = (DWORD)gettid();
            ready.set_value(h);
            MSG m;
            // The test for > 0 ends the loop on WM_QUIT, which returns 0, and on an error, which
            // returns -1.
            while (GetMessageW(&m, nullptr, 0, 0) > 0)
                DispatchMessageW(&m);
        });
        hwnd_ = f.get();
    }
    // Shuts down through the window itself: WM_CLOSE destroys it by default, WM_DESTROY posts the
    // quit message, the loop ends and the join returns. A handler that answered WM_CLOSE or
    // WM_DESTROY itself would break this chain and leave the join waiting.
    ~WindowThread() {
        PostMessageW(hwnd_, WM_CLOSE, 0, 0);
        thread_.join();
    }
    HWND hwnd() const { return hwnd_; }
    DWORD tid() const { return tid_; }

private:
    static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
        auto* self = (WindowThread*)GetWindowLongPtrW(h, GWLP_USERDATA);
        // A value from the handler is final and skips the handling below; nullopt lets the message
        // go on.
        if (self && self->handler_)
            if (auto r = self->handler_(h, m, w, l)) return *r;
        if (m == WM_DESTROY) PostQuitMessage(0);
        return DefWindowProcW(h, m, w, l);
    }

    std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> handler_;
    std::thread thread_;
    HWND hwnd_ = nullptr;
    DWORD tid_ = 0;
};

// The window layer identifies threads by the number gettid gives, so this value can be passed to
// PostThreadMessageW.
DWORD ThisThreadId() {
    return (DWORD)gettid();
}

} // namespace

TEST(Messages, PostedMessagesComeInOrderAndFiltersPickOutOfOrder) {
    // The wParam values 1 to 6 number the messages in posting order, so the 6 picked first below
    // shows that the filter reached past five earlier ones.
    HWND w = MakeTop(WS_POPUP);
    PostMessageW(w, WM_USER + 1, 1, 0);
    PostThreadMessageW(ThisThreadId(), WM_USER + 2, 2, 0);
    PostMessageW(w, WM_APP + 5, 3, 0);
    PostMessageW(w, WM_USER + 7, 4, 0);
    PostMessageW(w, WM_USER + 7, 5, 0);
    PostMessageW(w, WM_USER + 3, 6, 0);

    MSG m;
    // A range picks a later message first.
    ASSERT_TRUE(PeekMessageW(&m, w, WM_USER + 3, WM_USER + 3, PM_REMOVE));
    EXPECT_EQ(m.wParam, 6u);
    // (HWND)-1: thread messages only; PM_NOREMOVE leaves the message.
    ASSERT_TRUE(PeekMessageW(&m, (HWND)(LONG_PTR)-1, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, (UINT)WM_USER + 2);
    EXPECT_EQ(m.hwnd, nullptr);
    // Dropping queued duplicates by range.
    int dropped = 0;
    while (PeekMessageW(&m, w, WM_USER + 7, WM_USER + 7, PM_REMOVE))
        ++dropped;
    EXPECT_EQ(dropped, 2);

    // What the filters did not take comes out in posting order, with the thread message in its
    // place between the two window messages.
    std::vector<UINT> got;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
        got.push_back(m.message);
    EXPECT_EQ(got, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_APP + 5}));
    DestroyWindow(w);
}

TEST(Messages, QuitComesAfterPostedMessagesAndIgnoresFilters) {
    HWND w = MakeTop(WS_POPUP);
    PostMessageW(w, WM_USER + 1, 0, 0);
    // Quitting is a state of the queue rather than an entry in it: the message posted after this
    // call still comes out before WM_QUIT.
    PostQuitMessage(7);
    PostMessageW(w, WM_USER + 2, 0, 0);
    MSG m;
    // While posted messages remain (even unmatched ones), no WM_QUIT.
    EXPECT_FALSE(PeekMessageW(&m, w, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    ASSERT_EQ(GetMessageW(&m, nullptr, 0, 0), 1);
    EXPECT_EQ(m.message, (UINT)WM_USER + 1);
    ASSERT_EQ(GetMessageW(&m, nullptr, 0, 0), 1);
    EXPECT_EQ(m.message, (UINT)WM_USER + 2);
    // With the posted messages gone, WM_QUIT shows up even though the filter asks for WM_PAINT
    // only. PM_NOREMOVE leaves it for the GetMessageW below, which returns 0 and carries the exit
    // code 7.
    ASSERT_TRUE(PeekMessageW(&m, w, WM_PAINT, WM_PAINT, PM_NOREMOVE));
    EXPECT_EQ(m.message, (UINT)WM_QUIT);
    EXPECT_EQ(GetMessageW(&m, nullptr, 0, 0), 0);
    EXPECT_EQ(m.wParam, 7u);
    // WM_QUIT is delivered once; after it was taken the queue is empty again.
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    DestroyWindow(w);
}

TEST(Messages, BadWindowsAndDestroyedWindowsMessages) {
    HWND w = MakeTop(WS_POPUP);
    HWND bogus = (HWND)(ULONG_PTR)0x7777770;
    // Clears the error first, so the code read below must come from the failed post.
    SetLastError(0);
    EXPECT_FALSE(PostMessageW(bogus, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_WINDOW_HANDLE);
    MSG m;
    // A bad window gives -1, distinct from the 0 that stands for WM_QUIT; a loop that tests only
    // for nonzero would go on.
    EXPECT_EQ(GetMessageW(&m, bogus, 0, 0), -1);
    EXPECT_EQ(SendMessageW(bogus, WM_USER, 0, 0), 0);

    // Left in the queue on purpose: destroying the window must take its undelivered messages
    // along.
    PostMessageW(w, WM_USER + 9, 0, 0);
    DestroyWindow(w);
    EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) << "message " << m.message;
    EXPECT_FALSE(PostThreadMessageW(0x7FFFFFF0, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_THREAD_ID);
}

TEST(Messages, RegisteredMessagesAreCaseInsensitiveAndUnique) {
    UINT a = RegisterWindowMessageW(u"QxTest.Message");
    // Registered messages get numbers from 0xC000 up, out of the way of the WM_USER and WM_APP
    // ranges; an empty name gets 0.
    EXPECT_GE(a, 0xC000u);
    EXPECT_EQ(RegisterWindowMessageW(u"qxtest.MESSAGE"), a);
    EXPECT_NE(RegisterWindowMessageW(u"QxTest.Other"), a);
    EXPECT_EQ(RegisterWindowMessageW(u""), 0u);
}

TEST(Messages, CrossThreadSendWhileTheTargetSendsBackDoesNotDeadlock) {
    HWND mine = MakeTop(WS_POPUP);
    // Atomic because the worker writes it. The flag for this thread can be a plain bool, as the
    // hook runs on the thread that reads it.
    std::atomic<bool> workerInSend{false};
    bool mainInSend = false;
    Hook() = [&](HWND h, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (h == mine && m == WM_USER + 2) {
            mainInSend = InSendMessage();
            return (LRESULT)w * 2;
        }
        return std::nullopt;
    };
    WindowThread worker([&](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_USER + 1) return std::nullopt;
        workerInSend = InSendMessage();
        // Send back to the thread that is blocked sending to us.
        return SendMessageW(mine, WM_USER + 2, w, 0) + 1;
    });
    // Traced: the worker gets 21 and sends it back, the hook returns 21 * 2 = 42 from within this
    // blocked call, and the worker adds 1. If a thread waiting for a reply did not handle incoming
    // sends, both would wait for each other.
    EXPECT_EQ(SendMessageW(worker.hwnd(), WM_USER + 1, 21, 0), 43);
    EXPECT_TRUE(workerInSend);
    EXPECT_TRUE(mainInSend);
    EXPECT_FALSE(InSendMessage());
    Hook() = nullptr;
    DestroyWindow(mine);
}

TEST(Messages, SentMessagesAreHandledBeforePostedOnes) {
    HWND mine = MakeTop(WS_POPUP);
    ClearLog();
    PostMessageW(mine, WM_USER + 1, 0, 0);
    // The send blocks its thread until this one handles the message, so it needs a thread of its
    // own. It is started after the post to show that the later message is still handled first.
    std::thread sender([&] { SendMessageW(mine, WM_USER + 2, 0, 0); });
    // Wait until the sent message is queued for us.
    for (int i = 0; i < 5000 && !(HIWORD(GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    MSG m;
    // Looking at the queue runs the waiting sent message inside this call; what the call returns
    // is the posted one, which is handled only when dispatched.
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    DispatchMessageW(&m);
    // The send was answered during the peek, so the join has nothing left to wait for.
    sender.join();
    EXPECT_EQ(Seq({WM_USER + 1, WM_USER + 2}, mine), (std::vector<UINT>{WM_USER + 2, WM_USER + 1}));
    DestroyWindow(mine);
}

TEST(Messages, TimeoutReplyAndNotify) {
    std::mutex lock;
    std::condition_variable cv;
    bool release[2] = {false, false};
    // Sets the flag under the lock the worker waits with, so the change cannot slip in between its
    // check and its sleep. A release that comes before the wait is not lost either, since the flag
    // stays set.
    auto releaseOne = [&](int i) {
        {
            std::lock_guard<std::mutex> g(lock);
            release[i] = true;
        }
        cv.notify_all();
    };
    std::atomic<int> notified{0};
    std::atomic<bool> replied{false};
    WindowThread worker([&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_USER + 1 || m == WM_USER + 2) {
            // Maps the two blocking messages to their release flags: WM_USER + 1 to 0 and WM_USER
            // + 2 to 1.
            int i = m - (WM_USER + 1);
            if (i == 1) replied = ReplyMessage(5); // the sender goes on now
            std::unique_lock<std::mutex> l(lock);
            // The limit of 10 seconds keeps the worker from hanging if a release does not come.
            cv.wait_for(l, std::chrono::seconds(10), [&] { return release[i]; });
            // This result reaches no one: the first sender has timed out by then and the second
            // already has its 5.
            return 99;
        }
        if (m == WM_USER + 3) {
            ++notified;
            return 0;
        }
        return std::nullopt;
    });
    DWORD_PTR r = 1234;
    SetLastError(0);
    // Nothing has released flag 0 yet, so the worker is sure to be busy when the 50 milliseconds
    // run out.
    EXPECT_EQ(SendMessageTimeoutW(worker.hwnd(), WM_USER + 1, 0, 0, SMTO_NORMAL, 50, &r), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_TIMEOUT);
    releaseOne(0);
    // The worker finishes the timed-out message, then replies early to this one.
    EXPECT_EQ(SendMessageW(worker.hwnd(), WM_USER + 2, 0, 0), 5);
    releaseOne(1);
    EXPECT_TRUE(SendNotifyMessageW(worker.hwnd(), WM_USER + 3, 0, 0));
    // A value other than the expected 0 is put in first, to show that the call stores the result.
    r = 1234;
    // The worker handles this after the notification sent before it, so once the call returns, the
    // count must be 1.
    EXPECT_TRUE(SendMessageTimeoutW(worker.hwnd(), WM_NULL, 0, 0, SMTO_BLOCK, 5000, &r));
    EXPECT_EQ(r, 0u);
    EXPECT_EQ(notified.load(), 1);
    // The worker stored ReplyMessage's result after this thread went on; the
    // WM_NULL round trip above orders that store before this read.
    EXPECT_TRUE(replied);
    EXPECT_FALSE(ReplyMessage(1)) << "not inside a message from another thread";
}

TEST(Messages, MsgWaitCombinesKernelObjectsAndTheQueue) {
    HANDLE h = CreateEventW(nullptr, FALSE, FALSE, nullptr); // auto-reset
    ASSERT_TRUE(h);
    HWND w = MakeTop(WS_POPUP);

    EXPECT_EQ(MsgWaitForMultipleObjects(1, &h, FALSE, 10, QS_ALLINPUT), (DWORD)WAIT_TIMEOUT);
    SetEvent(h);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &h, FALSE, 0, QS_ALLINPUT), (DWORD)WAIT_OBJECT_0);
    // An auto-reset event falls back when a wait is satisfied by it, so a second wait finds it
    // unset.
    EXPECT_EQ(WaitForSingleObject(h, 0), (DWORD)WAIT_TIMEOUT) << "the wait took the auto-reset event";

    PostMessageW(w, WM_USER, 0, 0);
    // The index one past the last handle stands for the queue: with one handle that is
    // WAIT_OBJECT_0 + 1.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &h, FALSE, 0, QS_POSTMESSAGE), (DWORD)WAIT_OBJECT_0 + 1);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &h, FALSE, 0, QS_KEY), (DWORD)WAIT_TIMEOUT)
        << "mask excludes posts";
    // Once the thread has looked at the queue, the message is no longer new.
    MSG m;
    PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);
    // The plain wait counts only input that arrived since the last look at the queue.
    // MWMO_INPUTAVAILABLE also counts what was seen and left there, so the same message ends the
    // second wait.
    EXPECT_EQ(MsgWaitForMultipleObjectsEx(1, &h, 0, QS_ALLINPUT, 0), (DWORD)WAIT_TIMEOUT);
    EXPECT_EQ(MsgWaitForMultipleObjectsEx(1, &h, 0, QS_ALLINPUT, MWMO_INPUTAVAILABLE),
              (DWORD)WAIT_OBJECT_0 + 1);
    // Takes the message out, so the waits below start from a queue without it.
    PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE);

    // An event set by another thread wakes the wait.
    std::thread setter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        SetEvent(h);
    });
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &h, FALSE, 10000, QS_ALLINPUT), (DWORD)WAIT_OBJECT_0);
    setter.join();

    // A post from another thread wakes the wait; a send from another
    // thread is handled inside it.
    ClearLog();
    std::thread other([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // The send returns only after the waiting thread has handled it, so the post that follows
        // cannot overtake it.
        EXPECT_EQ(SendMessageW(w, WM_USER + 4, 0, 0), 0);
        PostMessageW(w, WM_USER + 5, 0, 0);
    });
    // The send alone must not end this wait; it is the later post that gives the queue's index.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &h, FALSE, 10000, QS_POSTMESSAGE), (DWORD)WAIT_OBJECT_0 + 1);
    other.join();
    EXPECT_EQ(Seq({WM_USER + 4}, w).size(), 1u);

    // A window handle is not a kernel object, so the wait fails instead of waiting on it.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, (HANDLE*)&w, FALSE, 0, QS_ALLINPUT), (DWORD)WAIT_FAILED);
    CloseHandle(h);
    DestroyWindow(w);
}

TEST(Messages, ThreadExitTakesItsWindowsAndReleasesSenders) {
    HWND theirs = nullptr;
    // The first promise tells this thread that the window exists, and also makes the write to
    // theirs visible here. The second keeps the other thread alive until the window has been seen.
    std::promise<void> created, done;
    std::thread t([&] {
        theirs = MakeTop(WS_POPUP);
        created.set_value();
        done.get_future().wait();
    });
    created.get_future().wait();
    EXPECT_TRUE(IsWindow(theirs));
    done.set_value();
    // The thread ends without destroying its window; after the join the window must be gone all
    // the same.
    t.join();
    EXPECT_FALSE(IsWindow(theirs));
}

namespace {

TEST(Messages, MsgWaitReportsATimerThatFallsDueDuringTheWait) {
    MSG m;
    // Empties the queue first, so a leftover message cannot end the wait in place of the timer.
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
    // Without a window the timer belongs to the thread, and the call picks the id, which is needed
    // to stop it later.
    UINT_PTR id = SetTimer(nullptr, 0, 20, nullptr);
    ASSERT_NE(id, 0u);
    // The timer falls due while the thread sleeps in the wait: the wait must
    // end with the queue's index, not run into its time-out.
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 10000, QS_TIMER), (DWORD)WAIT_OBJECT_0);
    // The wait only reports that the timer is due; the WM_TIMER message itself still has to be
    // fetched.
    EXPECT_TRUE(PeekMessageW(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
    KillTimer(nullptr, id);
}

} // namespace
