// Activation between programs under the SDL2 backend, on a bare X display
// and on one that openbox manages (the tests run themselves again under
// xvfb-run): when another program takes the keyboard focus the program's
// window shows an inactive caption (one active caption on the desktop); a
// click on the window gives it back the activation and raises it above the
// other program, and without a window manager the windows it owns above
// it; a drop-down shown by the active window takes neither the activation
// nor the keyboard focus. Skipped without xvfb-run, openbox, xdotool, Xlib
// or SDL2.
#include "windows.h"
#include "display/display.h"
#include "testkit/testkit.h"
#include "testkit/under_xvfb.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#if defined(QX_HAVE_SDL2) && defined(QX_HAVE_X11)
#include "display/sdl_backend.h"
#include "display/sdl_x11.h"
#include "x11_test_support.h"
#endif

namespace sdl_activation_test {
namespace {

#if defined(QX_HAVE_SDL2) && defined(QX_HAVE_X11)
namespace kit = qx::testkit;
using namespace x11_test_support;

std::atomic<int> g_ncActive{-1};

LRESULT CALLBACK FrameProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_NCACTIVATE) g_ncActive = wp ? 1 : 0;
    return DefWindowProcW(h, m, wp, lp);
}

#endif

} // namespace
} // namespace sdl_activation_test

TEST(SdlActivation, OneActiveCaptionAndAClickRaisesOnABareDisplay) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    qx::testkit::ExpectPassesUnderXvfb("SdlActivationChild.*");
}

TEST(SdlActivation, OneActiveCaptionAndAClickRaisesUnderOpenbox) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    qx::testkit::ExpectPassesUnderXvfb("SdlActivationChild.*", {.withWindowManager = true});
}

// Run by the tests above inside xvfb-run.
TEST(SdlActivationChild, DISABLED_BetweenPrograms) {
#if !defined(QX_HAVE_SDL2) || !defined(QX_HAVE_X11)
    GTEST_SKIP() << "built without SDL2 or Xlib";
#else
    using namespace sdl_activation_test;
    ASSERT_STREQ(qx::display::ChooseBackend(), "sdl");
    ASSERT_TRUE(kit::WaitForWindowManager()) << "openbox did not come up";
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    RegisterWindowClass(u"ActivationFrame", FrameProc);
    HWND frame = CreateWindowExW(0, u"ActivationFrame", u"Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60,
                                 500, 360, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(kit::SoonTrue([&] { return GetActiveWindow() == frame; }));
    RECT r{};
    GetWindowRect(frame, &r);
    // Without a window manager, the frame's windows (one owned through
    // the other) are raised with it, in their order.
    const bool managed = kit::WindowManagerAsked();
    HWND tool = nullptr, sub = nullptr;
    if (!managed) {
        RegisterWindowClass(u"ActivationOwned", DefWindowProcW);
        tool = CreateWindowExW(0, u"ActivationOwned", u"Tool", WS_POPUP | WS_CAPTION, r.left + 250,
                               r.top + 30, 220, 160, frame, nullptr, nullptr, nullptr);
        sub = CreateWindowExW(0, u"ActivationOwned", u"Sub", WS_POPUP | WS_CAPTION, r.left + 280, r.top + 70,
                              220, 160, tool, nullptr, nullptr, nullptr);
        ASSERT_TRUE(tool && sub);
        ShowWindow(tool, SW_SHOWNOACTIVATE);
        ShowWindow(sub, SW_SHOWNOACTIVATE);
        ASSERT_TRUE(
            kit::SoonTrue([&] { return Viewable(d, XWindowOf(tool)) && Viewable(d, XWindowOf(sub)); }));
    }

    OtherClient other;
    ASSERT_TRUE(other.Open(r.left + 100, r.top + 100));
    int looks = 0;
    EXPECT_TRUE(kit::SoonTrue([&] {
        if (looks++ % 25 == 0) other.TakeFocus();
        return GetActiveWindow() == nullptr;
    })) << "the frame stays active beside the other program";
    EXPECT_EQ(g_ncActive.load(), 0) << "the frame's caption still shows active";

    // A click on the frame (beside the other window) activates and raises it.
    const std::string x = std::to_string(r.left + 40), y = std::to_string(r.bottom - 40);
    ASSERT_TRUE(Xdotool({"mousemove", x, y, "click", "1"}));
    EXPECT_TRUE(kit::SoonTrue([&] { return GetActiveWindow() == frame && g_ncActive == 1; }));
    EXPECT_TRUE(kit::SoonTrue([&] { return other.IsBelow(XWindowOf(frame)); })) << "the frame stays below";
    EXPECT_TRUE(kit::SoonTrue([&] { return other.Focus() == XWindowOf(frame); }));
    if (!managed) {
        EXPECT_TRUE(kit::SoonTrue([&] {
            return StackedAbove(d, XWindowOf(tool), XWindowOf(frame)) &&
                   StackedAbove(d, XWindowOf(sub), XWindowOf(tool));
        })) << "the frame's windows are not above it in their order";
        DestroyWindow(tool); // sub with it
    }

    // A drop-down of the frame takes neither the activation nor the keys.
    HWND list = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, u"LISTBOX", u"", WS_POPUP | WS_BORDER,
                                r.left + 80, r.top + 120, 160, 120, frame, nullptr, nullptr, nullptr);
    ASSERT_NE(list, nullptr);
    SendMessageW(list, LB_ADDSTRING, 0, (LPARAM)u"COM1");
    ShowWindow(list, SW_SHOWNA);
    ASSERT_TRUE(kit::SoonTrue([&] { return Viewable(d, XWindowOf(list)); }));
    // Whatever the map made the manager and X tell the program has been handled.
    ASSERT_TRUE(ManagerRoundTrip(d)) << "the window manager did not answer";
    ASSERT_TRUE(ProgramRoundTrip(d)) << "the program did not take the pointer's motion";
    EXPECT_EQ(GetActiveWindow(), frame);
    EXPECT_EQ(g_ncActive.load(), 1) << "the frame's caption turned inactive";
    EXPECT_EQ(other.Focus(), XWindowOf(frame)) << "the drop-down took the keyboard focus";
    DestroyWindow(list);
    DestroyWindow(frame);
    XCloseDisplay(d);
    qx::display::UninstallSdlBackend();
#endif
}
