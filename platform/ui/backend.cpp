// The backend registry and the headless backend.
#include "ui/backend.h"

#include "win/system.h"

#include <atomic>
#include <mutex>
#include <shared_mutex>

namespace qx::ui {

Backend::~Backend() = default;

// Nothing outside the program's windows to hear of.
void Backend::HoldPointer(bool) {}
void Backend::ForegroundNativeWindow(HWND) {}

namespace {

class Headless final : public Backend {
public:
    const char* Name() const override { return "headless"; }
    void CreateNativeWindow(HWND, const RECT&, DWORD, DWORD) override {}
    void DestroyNativeWindow(HWND) override {}
    void ShowNativeWindow(HWND, bool) override {}
    void MoveNativeWindow(HWND, const RECT&) override {}
    void SetNativeWindowTitle(HWND, const std::u16string&) override {}
    void Present(HWND, cairo_surface_t*, const RECT&) override {}
    void Wake(DWORD) override {}
    void PumpEvents(DWORD) override {}
    DWORD PollIntervalMs(DWORD) override { return INFINITE; }
    bool SetClipboardText(const std::u16string& text) override {
        std::lock_guard<std::mutex> g(lock_);
        clip_ = text;
        return true;
    }
    bool GetClipboardText(std::u16string& text) override {
        std::lock_guard<std::mutex> g(lock_);
        text = clip_;
        return true;
    }
    // The size GetSystemMetrics reports (qx::SetScreenSize changes it).
    SIZE ScreenSize() override { return SIZE{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }
    void SetCursorShape(HCURSOR, int) override {}

private:
    std::mutex lock_;
    std::u16string clip_;
};

std::atomic<Backend*> current{nullptr};
// Held shared while a bell rings, so that a backend taken away is no longer
// rung when SetBackend returns and its owner may delete it.
std::shared_mutex bellLock;

} // namespace

Backend& HeadlessBackend() {
    static Headless* h = new Headless;
    return *h;
}

Backend& CurrentBackend() {
    Backend* b = current.load(std::memory_order_acquire);
    return b ? *b : HeadlessBackend();
}

void SetBackend(Backend* backend) {
    std::unique_lock<std::shared_mutex> g(bellLock);
    current.store(backend, std::memory_order_release);
}

void RingBell() {
    std::shared_lock<std::shared_mutex> g(bellLock);
    CurrentBackend().RingBell();
}

} // namespace qx::ui
