// A modeless window that a frame owns (a tool window of the program, such
// as the configuration transfer window), under the SDL2 backend on a
// desktop that openbox manages and on a bare X display (the tests run
// themselves again under xvfb-run): X is told its owner (and a window
// without one names none), a click on the owner leaves it above, it comes
// back in front when asked, and each way of closing one of its own dialogs
// gives the activation and the keys back to it. Skipped without xvfb-run,
// openbox, xdotool, Xlib or SDL2.
#include "windows.h"
#include "display/display.h"
#include "testkit/testkit.h"
#include "testkit/under_xvfb.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <string>

#if defined(QX_HAVE_SDL2) && defined(QX_HAVE_X11)
#include "display/sdl_backend.h"
#include "display/sdl_x11.h"
#include "x11_test_support.h"
#include <unistd.h>
#endif

namespace sdl_owned_window_test {
namespace {

#if defined(QX_HAVE_SDL2) && defined(QX_HAVE_X11)
namespace kit = qx::testkit;
using namespace x11_test_support;

HWND g_owned = nullptr;
std::atomic<int> g_ownedKeys{0};

LRESULT CALLBACK OwnedProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_KEYDOWN && wp == 'K') ++g_ownedKeys;
    return DefWindowProcW(h, m, wp, lp);
}

// The window X names as the window's owner (WM_TRANSIENT_FOR), or 0.
Window TransientFor(Display* d, Window w) {
    Window owner = 0;
    return XGetTransientForHint(d, w, &owner) ? owner : 0;
}

// The dialog the owned window shows now (another thread asks).
HWND ShownDialog() {
    HWND fg = GetForegroundWindow();
    return fg && fg != g_owned && IsWindowVisible(fg) && GetWindow(fg, GW_OWNER) == g_owned ? fg : nullptr;
}

// The owned window is active, above its owner, has the X keyboard focus,
// and a key typed now reaches it.
void ExpectOwnedWindowHasTheKeys(Display* d, HWND frame) {
    EXPECT_TRUE(kit::SoonTrue([&] { return GetActiveWindow() == g_owned; }))
        << "active: " << (GetActiveWindow() == frame ? "the owner" : "another window");
    EXPECT_TRUE(kit::SoonTrue([&] { return XFocusOf(d) == XWindowOf(g_owned); }))
        << "X gives the keys elsewhere";
    EXPECT_TRUE(StackedAbove(d, XWindowOf(g_owned), XWindowOf(frame))) << "below its owner";
    g_ownedKeys = 0;
    ASSERT_TRUE(Xdotool({"key", "k"}));
    EXPECT_TRUE(kit::RunUntil([] { return g_ownedKeys > 0; }, 10000)) << "the key was lost";
}
#endif

} // namespace
} // namespace sdl_owned_window_test

TEST(SdlOwnedWindow, StaysWithItsOwnerAndGetsTheKeysBackUnderOpenbox) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    qx::testkit::ExpectPassesUnderXvfb("SdlOwnedWindowChild.*", {.withWindowManager = true});
}

TEST(SdlOwnedWindow, StaysWithItsOwnerAndGetsTheKeysBackOnABareDisplay) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    qx::testkit::ExpectPassesUnderXvfb("SdlOwnedWindowChild.*");
}

// Run by the tests above inside xvfb-run.
TEST(SdlOwnedWindowChild, DISABLED_OwnedWindow) {
#if !defined(QX_HAVE_SDL2) || !defined(QX_HAVE_X11)
    GTEST_SKIP() << "built without SDL2 or Xlib";
#else
    using namespace sdl_owned_window_test;
    ASSERT_STREQ(qx::display::ChooseBackend(), "sdl");
    ASSERT_TRUE(kit::WaitForWindowManager()) << "openbox did not come up";
    const bool managed = kit::WindowManagerAsked();
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    RegisterWindowClass(u"OwnedWindowFrame", DefWindowProcW, COLOR_APPWORKSPACE);
    RegisterWindowClass(u"OwnedWindowTool", OwnedProc, COLOR_3DFACE);
    HWND frame = CreateWindowExW(0, u"OwnedWindowFrame", u"Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40,
                                 700, 520, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(kit::SoonTrue([&] { return GetActiveWindow() == frame; }));
    // A window without an owner names none, bare as under a manager.
    EXPECT_EQ(TransientFor(d, XWindowOf(frame)), 0u) << "a window without an owner names one";
    // Shown as the transfer window shows itself: normal, then in front.
    g_owned =
        CreateWindowExW(0, u"OwnedWindowTool", u"Gestion", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
                        300, 80, 360, 280, frame, nullptr, nullptr, nullptr);
    ASSERT_NE(g_owned, nullptr);
    ShowWindow(g_owned, SW_SHOWNORMAL);
    SetForegroundWindow(g_owned);
    ASSERT_TRUE(kit::SoonTrue([&] { return Viewable(d, XWindowOf(g_owned)); }));
    EXPECT_EQ(TransientFor(d, XWindowOf(g_owned)), XWindowOf(frame)) << "the owner is not named";
    ExpectOwnedWindowHasTheKeys(d, frame);

    // A click on the owner, beside the owned window: the owner is active,
    // the owned window stays above it; asked again, it is in front.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("click on the owner " + std::to_string(round + 1));
        RECT r{};
        GetWindowRect(frame, &r);
        ASSERT_TRUE(
            Xdotool({"mousemove", std::to_string(r.left + 60), std::to_string(r.bottom - 60), "click", "1"}));
        EXPECT_TRUE(kit::SoonTrue([&] { return GetActiveWindow() == frame; }));
        // The focus comes before the click's button messages are taken, and
        // taking them activates the frame again: the program brings the
        // window forward once the manager and the program are done with the
        // click, as it would from a message that came after it.
        ASSERT_TRUE(ManagerRoundTrip(d)) << "the window manager did not answer";
        ASSERT_TRUE(ProgramRoundTrip(d)) << "the program did not take the pointer's motion";
        EXPECT_TRUE(StackedAbove(d, XWindowOf(g_owned), XWindowOf(frame))) << "it sank behind its owner";
        SetForegroundWindow(g_owned);
        ExpectOwnedWindowHasTheKeys(d, frame);
    }

    // Its dialogs, closed as a user closes them, give the keys back to it.
    struct Way {
        const char* name;
        std::function<void(Display*, HWND)> close;
    };
    const Way ways[] = {
        {"Escape",
         [](Display*, HWND) {
             Xdotool({"key", "Escape"});
         }},
        {"close button",
         [managed](Display* x, HWND h) {
             if (managed)
                 SendDeleteWindow(x, h);
             else
                 ClickOwnCloseButton(h);
         }},
        {"Alt+F4",
         [](Display*, HWND) {
             Xdotool({"key", "alt+F4"});
         }},
        {"Return",
         [](Display*, HWND) {
             Xdotool({"key", "Return"});
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(std::string("dialog closed by ") + way.name);
        auto closed = std::async(std::launch::async, CloseWhenFocused, ShownDialog, std::cref(way.close));
        DialogBoxIndirectParamW(nullptr, &kOkCancelDialog, g_owned, EndingDialogProc, 0);
        ASSERT_TRUE(closed.get()) << "the dialog did not close";
        ExpectOwnedWindowHasTheKeys(d, frame);
    }
    DestroyWindow(g_owned);
    g_owned = nullptr;
    DestroyWindow(frame);
    XCloseDisplay(d);
    qx::display::UninstallSdlBackend();
#endif
}
