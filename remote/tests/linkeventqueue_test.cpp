// The main window's event queue on the real link: each event is kept with
// a copy of its payload and announced by one posted message; taken off the
// link, the queue gets nothing more, even from a callback in flight.
#include "linkeventqueue.h"
#include "remote_fixture.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

class LinkEventQueueTest : public RemoteLinkTest {
protected:
    void SetUp() override {
        RemoteLinkTest::SetUp();
        window =
            CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        CLinkEventQueue::Detach(*link);
        DestroyWindow(window);
        RemoteLinkTest::TearDown();
    }
    int PostedMessages() {
        int n = 0;
        MSG m;
        while (PeekMessageW(&m, window, WM_LINK_EVENT, WM_LINK_EVENT, PM_REMOVE))
            ++n;
        return n;
    }
    HWND window = nullptr;
    CLinkEventQueue queue;
};

TEST_F(LinkEventQueueTest, KeepsEachPayloadAndPostsOneMessagePerEvent) {
    TakeRemoteMode();
    queue.SetWindow(window);
    queue.Attach(*link);
    Bytes band = {0, 16, 2};
    band.resize(3 + 128, 0xAA);
    Send(STRACE_REMOTE, {0, 1, 3, 0x21});
    Send(STRACE_REMOTE, band);
    Send(STRACE_REMOTE, {0, 17});
    ASSERT_TRUE(events.WaitUntil([&] { return queue.Count() == 3; }));
    EXPECT_EQ(3, PostedMessages());

    std::unique_ptr<QueuedLinkEvent> led = queue.TakeFirst();
    ASSERT_TRUE(led);
    EXPECT_EQ(DWORD(LINK_EV_LEDS), led->Event().dwEvent);
    const LINK_EVENT& ledEvent = led->Event();
    EXPECT_EQ(Bytes({3, 0x21}), Bytes(ledEvent.Payload(), ledEvent.Payload() + ledEvent.dwPayloadLen));
    std::unique_ptr<QueuedLinkEvent> bandEvent = queue.TakeFirst();
    ASSERT_TRUE(bandEvent);
    const LINK_EVENT& be = bandEvent->Event();
    EXPECT_EQ(DWORD(LINK_EV_MONO_BAND), be.dwEvent);
    EXPECT_EQ(Bytes(band.begin() + 2, band.end()), Bytes(be.Payload(), be.Payload() + be.dwPayloadLen));
    std::unique_ptr<QueuedLinkEvent> done = queue.TakeFirst();
    ASSERT_TRUE(done);
    EXPECT_EQ(DWORD(LINK_EV_MONO_DONE), done->Event().dwEvent);
    EXPECT_EQ(nullptr, done->Event().Payload()); // nothing points into the delivered record
    EXPECT_FALSE(queue.TakeFirst());
}

TEST_F(LinkEventQueueTest, DetachedQueueGetsNothingMore) {
    TakeRemoteMode();
    queue.Attach(*link);
    CLinkEventQueue::Detach(*link);
    link->SetEventCallback(EventRecorder::OnEvent, events.User());
    Send(STRACE_REMOTE, {0, 1, 2, 1});
    ASSERT_TRUE(events.WaitEvent(LINK_EV_LEDS));
    EXPECT_EQ(0u, queue.Count());
}

// A callback still running when its owner takes it off the link holds the
// change back until it returns.
std::atomic<bool> g_inCallback{false};
std::atomic<bool> g_release{false};

void SlowCallback(const LINK_EVENT*, DWORD_PTR) {
    g_inCallback = true;
    while (!g_release)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST_F(LinkEventQueueTest, TakingTheCallbackOffWaitsForACallInFlight) {
    link->SetEventCallback(SlowCallback, 1);
    LINK_EVENT ev = {};
    ev.dwEvent = LINK_EV_MONO_DONE;
    std::thread reader([&] { link->Notify(&ev); });
    while (!g_inCallback)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::atomic<bool> changed{false};
    std::thread owner([&] {
        link->SetEventCallback(nullptr, 0);
        changed = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(changed.load());
    g_release = true;
    owner.join();
    reader.join();
    EXPECT_TRUE(changed.load());
}

} // namespace
