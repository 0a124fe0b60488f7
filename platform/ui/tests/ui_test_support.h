// Shared pieces of the window manager tests: a recording window procedure,
// window makers and a message pump.
#pragma once

#include "windows.h"
#include "ui/input.h"
#include "ui/wm.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

namespace uitest {

struct Entry {
    HWND hwnd;
    UINT msg;
    WPARAM wp;
    LPARAM lp;
};

inline std::mutex& LogLock() {
    static std::mutex m;
    return m;
}
inline std::vector<Entry>& Log() {
    static std::vector<Entry> l;
    return l;
}
inline void ClearLog() {
    std::lock_guard<std::mutex> g(LogLock());
    Log().clear();
}

// Per-test override of the recording procedure's answers; nullopt falls
// through to DefWindowProc.
using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;
inline Handler& Hook() {
    static Handler h;
    return h;
}

// After each test: the test's handler is dropped (it refers to the test's
// locals), then the windows it left are destroyed.
class EndOfTestCleanup : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo&) override {
        Hook() = nullptr;
        qx::testkit::DestroyThreadWindows();
        ClearLog();
    }
};
inline const bool kEndOfTestCleanupInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new EndOfTestCleanup);
    return true;
}();

inline LRESULT CALLBACK RecordProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    {
        std::lock_guard<std::mutex> g(LogLock());
        Log().push_back({h, m, w, l});
    }
    if (Hook())
        if (auto r = Hook()(h, m, w, l)) return *r;
    return DefWindowProcW(h, m, w, l);
}

// The logged messages among `wanted`, optionally of one window only.
inline std::vector<UINT> Seq(std::initializer_list<UINT> wanted, HWND only = nullptr) {
    std::lock_guard<std::mutex> g(LogLock());
    std::vector<UINT> out;
    for (auto& e : Log())
        if ((!only || e.hwnd == only) && std::find(wanted.begin(), wanted.end(), e.msg) != wanted.end())
            out.push_back(e.msg);
    return out;
}

// The logged entries of one message, optionally of one window only.
inline std::vector<Entry> Entries(UINT msg, HWND only = nullptr) {
    std::lock_guard<std::mutex> g(LogLock());
    std::vector<Entry> out;
    for (auto& e : Log())
        if (e.msg == msg && (!only || e.hwnd == only)) out.push_back(e);
    return out;
}

inline void RegisterTestClass(const char16_t* name, UINT style = 0, HBRUSH brush = nullptr, int extra = 0,
                              HCURSOR cursor = nullptr) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = style;
    wc.lpfnWndProc = RecordProc;
    wc.cbWndExtra = extra;
    wc.hbrBackground = brush;
    wc.hCursor = cursor;
    wc.lpszClassName = name;
    RegisterClassExW(&wc); // a second registration in the same process fails harmlessly
}

inline HWND MakeTop(DWORD style = WS_OVERLAPPEDWINDOW, RECT r = {100, 100, 500, 400},
                    const char16_t* cls = u"UiTest", DWORD ex = 0, HWND owner = nullptr) {
    RegisterTestClass(u"UiTest");
    return CreateWindowExW(ex, cls, u"top", style, r.left, r.top, r.right - r.left, r.bottom - r.top, owner,
                           nullptr, nullptr, nullptr);
}

inline HWND MakeChild(HWND parent, int id, RECT r, DWORD style = WS_CHILD | WS_VISIBLE,
                      const char16_t* cls = u"UiTest", DWORD ex = 0) {
    RegisterTestClass(u"UiTest");
    return CreateWindowExW(ex, cls, u"child", style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                           parent, (HMENU)(INT_PTR)id, nullptr, nullptr);
}

// Handles everything queued for this thread, painting and due timers included.
inline void Pump() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

inline RECT ScreenRect(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    return r;
}

inline POINT ClientPointOnScreen(HWND h, int x, int y) {
    POINT p{x, y};
    ClientToScreen(h, &p);
    return p;
}

inline void Click(POINT screen, DWORD time = 0, qx::ui::MouseButton b = qx::ui::MouseButton::Left) {
    qx::ui::InjectMouse(screen, b, qx::ui::MouseAction::Down, 0, 0, time);
    qx::ui::InjectMouse(screen, b, qx::ui::MouseAction::Up, 0, 0, time ? time + 5 : 0);
}

} // namespace uitest
