// The SDL2 backend's windows take the rectangle the window manager settled
// on while creating a top-level window: a size below the minimum tracking
// size, above a WM_GETMINMAXINFO maximum or the default size reaches the
// native window, before and after it is shown. Runs itself again under
// xvfb-run; skipped when xvfb-run or SDL2 is not there.
#include "windows.h"
#include "display/display.h"
#include "testkit/testkit.h"
#include "testkit/under_xvfb.h"
#include "ui/wm.h"

#include <gtest/gtest.h>

#ifdef QX_HAVE_SDL2
#include "display/sdl_backend.h"
#include <SDL.h>
#endif

namespace sdl_native_size_test {
namespace {

// The limits the test windows answer WM_GETMINMAXINFO with (0: the default).
SIZE minTrack{0, 0};
SIZE maxTrack{0, 0};

LRESULT CALLBACK LimitedProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_GETMINMAXINFO) {
        auto* mmi = (MINMAXINFO*)l;
        if (minTrack.cx) mmi->ptMinTrackSize = POINT{minTrack.cx, minTrack.cy};
        if (maxTrack.cx) mmi->ptMaxTrackSize = POINT{maxTrack.cx, maxTrack.cy};
        return 0;
    }
    return DefWindowProcW(h, m, w, l);
}

} // namespace
} // namespace sdl_native_size_test

TEST(SdlNativeSize, CreationLimitsReachTheNativeWindowUnderXvfb) {
    qx::testkit::ExpectPassesUnderXvfb("SdlNativeSizeChild.*");
}

// Run by the test above inside xvfb-run.
TEST(SdlNativeSizeChild, DISABLED_CreationLimits) {
#ifndef QX_HAVE_SDL2
    GTEST_SKIP() << "built without SDL2";
#else
    using namespace sdl_native_size_test;
    ASSERT_STREQ(qx::display::ChooseBackend(), "sdl");
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = LimitedProc;
    wc.hbrBackground = GetSysColorBrush(COLOR_3DFACE);
    wc.lpszClassName = u"NativeSizeFrame";
    ASSERT_TRUE(RegisterClassExW(&wc));
    const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);

    // Position and size asked for, the limits WM_GETMINMAXINFO gives (0: the
    // default ones), the size the window gets.
    struct Case {
        const char* name;
        DWORD style;
        RECT asked; // left, top, width, height
        SIZE min, max, expected;
    };
    const RECT asDefault{CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT};
    const SIZE smallest{qx::ui::kMinTrackX, qx::ui::kMinTrackY};
    const SIZE byDefault{screenW * 3 / 4, screenH * 3 / 4};
    const Case cases[] = {
        {"frame created empty", WS_OVERLAPPEDWINDOW, {40, 30, 0, 0}, {}, {}, smallest},
        {"frame below its minimum", WS_OVERLAPPEDWINDOW, {60, 50, 100, 50}, {300, 200}, {}, {300, 200}},
        {"popup above its maximum", WS_POPUP | WS_THICKFRAME, {80, 70, 600, 400}, {}, {250, 180}, {250, 180}},
        {"frame by default", WS_OVERLAPPEDWINDOW, asDefault, {}, {}, byDefault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        minTrack = c.min;
        maxTrack = c.max;
        HWND h = CreateWindowExW(0, u"NativeSizeFrame", u"Size", c.style, c.asked.left, c.asked.top,
                                 c.asked.right, c.asked.bottom, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(h, nullptr);
        RECT wr{};
        GetWindowRect(h, &wr);
        EXPECT_EQ(wr.right - wr.left, c.expected.cx);
        EXPECT_EQ(wr.bottom - wr.top, c.expected.cy);
        SDL_Window* win = qx::display::SdlWindowOf(h);
        ASSERT_NE(win, nullptr);
        int w = 0, hgt = 0, x = 0, y = 0;
        SDL_GetWindowSize(win, &w, &hgt);
        EXPECT_EQ(w, c.expected.cx) << "hidden";
        EXPECT_EQ(hgt, c.expected.cy) << "hidden";

        ShowWindow(h, SW_SHOW);
        UpdateWindow(h);
        EXPECT_TRUE(qx::testkit::RunUntil(
            [&] {
                SDL_GetWindowSize(win, &w, &hgt);
                SDL_GetWindowPosition(win, &x, &y);
                return (SDL_GetWindowFlags(win) & SDL_WINDOW_SHOWN) && x == wr.left && y == wr.top;
            },
            5000))
            << x << "," << y << " for " << wr.left << "," << wr.top;
        EXPECT_EQ(w, c.expected.cx) << "shown";
        EXPECT_EQ(hgt, c.expected.cy) << "shown";
        GetWindowRect(h, &wr);
        EXPECT_EQ(wr.right - wr.left, c.expected.cx) << "no echo of another size from X";
        DestroyWindow(h);
    }
    qx::display::UninstallSdlBackend();
#endif
}
