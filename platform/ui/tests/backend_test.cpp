// Replacing the backend while another thread rings its bell.
#include "ui/backend.h"
#include "win/system.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace backend_test {
namespace {

// A backend whose bell holds the ringing thread until the test lets it go.
class HeldBell final : public qx::ui::Backend {
public:
    const char* Name() const override { return "held-bell"; }
    void CreateNativeWindow(HWND, const RECT&, DWORD, DWORD) override {}
    void DestroyNativeWindow(HWND) override {}
    void ShowNativeWindow(HWND, bool) override {}
    void MoveNativeWindow(HWND, const RECT&) override {}
    void SetNativeWindowTitle(HWND, const std::u16string&) override {}
    void Present(HWND, cairo_surface_t*, const RECT&) override {}
    void Wake(DWORD) override {}
    void PumpEvents(DWORD) override {}
    DWORD PollIntervalMs(DWORD) override { return INFINITE; }
    bool SetClipboardText(const std::u16string&) override { return false; }
    bool GetClipboardText(std::u16string&) override { return false; }
    SIZE ScreenSize() override { return SIZE{800, 600}; }
    void SetCursorShape(HCURSOR, int) override {}

    void RingBell() override {
        std::unique_lock<std::mutex> g(lock);
        ++rings;
        entered = true;
        changed.notify_all();
        changed.wait(g, [this] { return released; });
        finished = true;
    }

    std::mutex lock;
    std::condition_variable changed;
    int rings = 0;
    bool entered = false, released = false;
    std::atomic<bool> finished{false};
};

TEST(Backend, ABackendTakenAwayIsNoLongerRungWhenSetBackendReturns) {
    HeldBell bell;
    qx::ui::SetBackend(&bell);
    qx::TakeRecordedBeeps();
    std::thread worker([] { MessageBeep(0xFFFFFFFF); });
    {
        std::unique_lock<std::mutex> g(bell.lock);
        bell.changed.wait(g, [&] { return bell.entered; });
    }

    // The owner takes the backend away (and would delete it next) while the
    // bell still rings on the worker.
    std::atomic<bool> returned{false};
    bool finishedBeforeReturn = false;
    std::thread owner([&] {
        qx::ui::SetBackend(nullptr);
        finishedBeforeReturn = bell.finished.load();
        returned = true;
    });
    // Give the owner the chance to return too early; with the bell waited
    // for it cannot.
    for (int i = 0; i < 20 && !returned; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    {
        std::lock_guard<std::mutex> g(bell.lock);
        bell.released = true;
    }
    bell.changed.notify_all();
    worker.join();
    owner.join();
    EXPECT_TRUE(finishedBeforeReturn) << "SetBackend returned while the old backend's bell rang";

    // A beep afterwards goes to the headless backend: the old one hears nothing.
    MessageBeep(0xFFFFFFFF);
    EXPECT_EQ(bell.rings, 1);
    EXPECT_EQ(qx::TakeRecordedBeeps().size(), 2u);
}

} // namespace
} // namespace backend_test
