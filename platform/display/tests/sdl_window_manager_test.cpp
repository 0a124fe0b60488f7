// Top-level windows on a desktop that openbox manages (the tests run
// themselves again under xvfb-run with openbox): a captioned window gets the
// manager's title bar and border in place of its own, its native window
// showing what lies below its caption; the manager's sizing and maximising
// reach the window; and when another X client takes the keyboard focus, the
// active window shows an inactive caption and its tips and menus close.
// Skipped without xvfb-run, openbox or SDL2.
#include "windows.h"
#include "display/display.h"
#include "testkit/testkit.h"
#include "testkit/under_xvfb.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#ifdef QX_HAVE_SDL2
#include "display/sdl_backend.h"
#include "testkit/sdl_events.h"
#include <SDL.h>
#endif
#ifdef QX_HAVE_X11
#include "x11_test_support.h"
#endif

namespace sdl_window_manager_test {
namespace {

#ifdef QX_HAVE_SDL2
namespace tk = qx::testkit;

// What the test windows were told about their activation.
std::atomic<int> g_lastNcActivate{-1};
std::atomic<int> g_appDeactivations{0};
std::atomic<bool> g_menuOpen{false};

LRESULT CALLBACK RecordingProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_NCACTIVATE) g_lastNcActivate = wp ? 1 : 0;
    if (m == WM_ACTIVATEAPP && !wp) ++g_appDeactivations;
    if (m == WM_INITMENUPOPUP) g_menuOpen = true;
    if (m == WM_APP) {
        HMENU menu = CreatePopupMenu();
        AppendMenuW(menu, MF_STRING, 1, u"Bestand");
        RECT r{};
        GetWindowRect(h, &r);
        TrackPopupMenu(menu, TPM_LEFTALIGN, r.left + 40, r.top + 60, 0, h, nullptr);
        g_menuOpen = false;
        DestroyMenu(menu);
        return 0;
    }
    return DefWindowProcW(h, m, wp, lp);
}

void RegisterTestClass() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = RecordingProc;
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    wc.lpszClassName = u"WmTestWindow";
    RegisterClassExW(&wc);
}

RECT ClientOnScreen(HWND h) {
    RECT c{};
    GetClientRect(h, &c);
    MapWindowPoints(h, nullptr, (POINT*)&c, 2);
    return c;
}

// The native window shows exactly the window's client area (the windows
// here have no menu bar).
bool NativeShowsTheClientArea(HWND h, SDL_Window* win) {
    const RECT c = ClientOnScreen(h);
    int x = 0, y = 0, w = 0, hh = 0;
    SDL_GetWindowPosition(win, &x, &y);
    SDL_GetWindowSize(win, &w, &hh);
    return x == c.left && y == c.top && w == c.right - c.left && hh == c.bottom - c.top;
}
std::string Places(HWND h, SDL_Window* win) {
    const RECT c = ClientOnScreen(h);
    int x = 0, y = 0, w = 0, hh = 0;
    SDL_GetWindowPosition(win, &x, &y);
    SDL_GetWindowSize(win, &w, &hh);
    return "client " + std::to_string(c.left) + "," + std::to_string(c.top) + " " +
           std::to_string(c.right - c.left) + "x" + std::to_string(c.bottom - c.top) + ", native " +
           std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" + std::to_string(hh);
}
#endif

} // namespace
} // namespace sdl_window_manager_test

TEST(SdlWindowManager, CaptionedWindowsHaveTheManagersTitleBarOnlyUnderOpenbox) {
    qx::testkit::ExpectPassesUnderXvfb("SdlWindowManagerChild.*TitleBar*",
                                       {.timeoutSeconds = 90, .withWindowManager = true});
}

TEST(SdlWindowManager, AnotherClientTakingTheFocusDeactivatesUnderOpenbox) {
    qx::testkit::ExpectPassesUnderXvfb("SdlWindowManagerChild.*OtherClient*",
                                       {.timeoutSeconds = 90, .withWindowManager = true});
}

// Run by the tests above inside xvfb-run with openbox.
TEST(SdlWindowManagerChild, DISABLED_TitleBars) {
#ifndef QX_HAVE_SDL2
    GTEST_SKIP() << "built without SDL2";
#else
    using namespace sdl_window_manager_test;
    ASSERT_STREQ(qx::display::ChooseBackend(), "sdl");
    ASSERT_TRUE(tk::WaitForWindowManager()) << "openbox did not come up";
    RegisterTestClass();
    HWND owner = CreateWindowExW(0, u"WmTestWindow", u"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60, 500,
                                 360, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    struct Case {
        const char* name;
        DWORD style, exStyle;
        bool owned;
        bool managed; // the manager frames it
    };
    const Case cases[] = {
        {"frame", WS_OVERLAPPEDWINDOW, 0, false, true},
        // A fixed dialog keeps its own caption, with its own buttons only.
        {"dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, true, false},
        {"window with a minimise box", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, true, true},
        {"tool window", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, WS_EX_TOOLWINDOW, true, true},
        {"pop-up without caption", WS_POPUP | WS_BORDER, WS_EX_TOOLWINDOW, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::u16string title = u"Case " + std::u16string(c.name, c.name + strlen(c.name));
        HWND h = CreateWindowExW(c.exStyle, u"WmTestWindow", title.c_str(), c.style | WS_VISIBLE, 120, 100, 320,
                                 220, c.owned ? owner : nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(h, nullptr);
        SDL_Window* win = qx::display::SdlWindowOf(h);
        ASSERT_NE(win, nullptr);
        EXPECT_EQ((SDL_GetWindowFlags(win) & SDL_WINDOW_BORDERLESS) == 0, c.managed);
        int top = 0, left = 0, bottom = 0, right = 0;
        if (c.managed) {
            // The manager's title bar above what the window shows, and only
            // the client area shown: the window's own caption is not.
            EXPECT_TRUE(tk::SoonTrue([&] {
                return SDL_GetWindowBordersSize(win, &top, &left, &bottom, &right) == 0 && top > left;
            })) << "no title bar of the manager";
            EXPECT_TRUE(tk::SoonTrue([&] { return NativeShowsTheClientArea(h, win); }));
            EXPECT_EQ(SDL_GetWindowTitle(win), std::string("Case ") + c.name);
        } else {
            RECT r{};
            GetWindowRect(h, &r);
            EXPECT_TRUE(tk::SoonTrue([&] {
                int x = 0, y = 0;
                SDL_GetWindowPosition(win, &x, &y);
                return x == r.left && y == r.top;
            }));
        }
        DestroyWindow(h);
    }

    // Sized and maximised by the manager, the frame follows.
    SDL_Window* ownerWin = qx::display::SdlWindowOf(owner);
    ASSERT_NE(ownerWin, nullptr);
    ASSERT_TRUE(tk::SoonTrue([&] { return NativeShowsTheClientArea(owner, ownerWin); }));
    SDL_SetWindowSize(ownerWin, 600, 400);
    EXPECT_TRUE(tk::SoonTrue([&] {
        const RECT c = ClientOnScreen(owner);
        return c.right - c.left == 600 && c.bottom - c.top == 400;
    }));
    SDL_MaximizeWindow(ownerWin);
    EXPECT_TRUE(tk::SoonTrue([&] { return IsZoomed(owner) && NativeShowsTheClientArea(owner, ownerWin); }))
        << IsZoomed(owner) << " " << Places(owner, ownerWin) << " flags " << std::hex << SDL_GetWindowFlags(ownerWin);
    int screenW = 0;
    SDL_Rect bounds{};
    SDL_GetDisplayBounds(0, &bounds);
    screenW = bounds.w;
    const RECT c = ClientOnScreen(owner);
    EXPECT_GT(c.right - c.left, screenW - 40) << "maximised over the screen's width";
    SDL_RestoreWindow(ownerWin);
    EXPECT_TRUE(tk::SoonTrue([&] { return !IsZoomed(owner) && NativeShowsTheClientArea(owner, ownerWin); }))
        << IsZoomed(owner) << " " << Places(owner, ownerWin) << " flags " << std::hex << SDL_GetWindowFlags(ownerWin);
    DestroyWindow(owner);
    qx::display::UninstallSdlBackend();
#endif
}

TEST(SdlWindowManagerChild, DISABLED_OtherClientTakesTheFocus) {
#if !defined(QX_HAVE_SDL2) || !defined(QX_HAVE_X11)
    GTEST_SKIP() << "built without SDL2 or X11";
#else
    using namespace sdl_window_manager_test;
    ASSERT_STREQ(qx::display::ChooseBackend(), "sdl");
    ASSERT_TRUE(tk::WaitForWindowManager()) << "openbox did not come up";
    RegisterTestClass();
    HWND frame = CreateWindowExW(0, u"WmTestWindow", u"Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60, 500,
                                 360, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    SDL_Window* win = qx::display::SdlWindowOf(frame);
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(tk::SoonTrue([&] { return SDL_GetKeyboardFocus() == win && GetActiveWindow() == frame; }));

    // A tip shown over the frame.
    HWND tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0,
                               frame, nullptr, nullptr, nullptr);
    ASSERT_NE(tip, nullptr);
    TOOLINFOW ti{};
    ti.cbSize = sizeof(ti);
    ti.uFlags = 0;
    ti.hwnd = frame;
    ti.uId = 1;
    ti.rect = RECT{0, 0, 200, 200};
    ti.lpszText = const_cast<LPWSTR>(u"Connexion");
    ASSERT_TRUE(SendMessageW(tip, TTM_ADDTOOLW, 0, (LPARAM)&ti));
    SendMessageW(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 1);
    SDL_WarpMouseInWindow(win, 50, 50);
    POINT over{50, 50};
    ClientToScreen(frame, &over);
    ASSERT_TRUE(tk::SoonTrue([&] {
        POINT p{};
        return GetCursorPos(&p) && p.x == over.x && p.y == over.y;
    }));
    MSG move{};
    move.hwnd = frame;
    move.message = WM_MOUSEMOVE;
    move.lParam = MAKELPARAM(50, 50);
    SendMessageW(tip, TTM_RELAYEVENT, 0, (LPARAM)&move);
    ASSERT_TRUE(tk::SoonTrue([&] { return IsWindowVisible(tip) != FALSE; }));

    x11_test_support::OtherClient other;
    ASSERT_TRUE(other.Open());
    g_lastNcActivate = -1;
    g_appDeactivations = 0;
    // The manager may still be busy with the new window: asked again until
    // the focus moves.
    int looks = 0;
    EXPECT_TRUE(tk::SoonTrue([&] {
        if (looks++ % 25 == 0) other.TakeFocus();
        return GetActiveWindow() == nullptr;
    }));
    EXPECT_EQ(g_lastNcActivate.load(), 0) << "the caption is drawn inactive";
    EXPECT_GE(g_appDeactivations.load(), 1);
    EXPECT_FALSE(IsWindowVisible(tip));
    EXPECT_EQ(GetFocus(), nullptr);

    // Clicked again, the frame is active again; a menu it opens closes when
    // the other program takes the focus.
    SDL_RaiseWindow(win);
    ASSERT_TRUE(tk::SoonTrue([&] { return GetActiveWindow() == frame; }));
    std::atomic<bool> taken{false}, stop{false};
    std::thread taker([&] {
        while (!g_menuOpen && !stop) SDL_Delay(10);
        for (int i = 0; i < 100 && g_menuOpen && !stop; ++i) {
            other.TakeFocus();
            SDL_Delay(300);
        }
        taken = true;
    });
    PostMessageW(frame, WM_APP, 0, 0);
    EXPECT_TRUE(tk::SoonTrue([&] { return taken && !g_menuOpen && GetActiveWindow() == nullptr; }))
        << "the menu stayed open";
    stop = true;
    taker.join();
    DestroyWindow(frame);
    qx::display::UninstallSdlBackend();
#endif
}
