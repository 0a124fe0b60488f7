// The program leaves the keys with another program the user works in,
// under the SDL2 backend on a real X server, bare and with openbox (the
// tests run themselves again under xvfb-run): while another program has
// the keyboard focus, the program bringing its frame forward (a tester's
// protocol arriving) or showing a new window leaves the focus there and
// marks its window as wanting attention (the urgency hint), its caption
// drawn inactive; the user's own click on the frame then gives it the
// keys. Skipped without xvfb-run, openbox, xdotool, Xlib or SDL2.
#include "windows.h"
#include "display/display.h"
#include "testkit/testkit.h"
#include "testkit/under_xvfb.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#if defined(QX_HAVE_SDL2) && defined(QX_HAVE_X11)
#include "display/sdl_backend.h"
#include "display/sdl_x11.h"
#include "x11_test_support.h"
#endif

namespace sdl_keys_stay_elsewhere_test {
namespace {

#if defined(QX_HAVE_SDL2) && defined(QX_HAVE_X11)
namespace kit = qx::testkit;
using namespace x11_test_support;

// Whether the window asks for the user's attention (the urgency hint).
bool WantsAttention(Display* d, Window w) {
    XWMHints* hints = XGetWMHints(d, w);
    const bool urgent = hints && (hints->flags & XUrgencyHint);
    if (hints) XFree(hints);
    return urgent;
}

void RunKeysStay() {
    ASSERT_STREQ(qx::display::ChooseBackend(), "sdl");
    ASSERT_TRUE(kit::WaitForWindowManager()) << "openbox did not come up";
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    HWND frame = CreateWindowExW(0, u"STATIC", u"Quorix", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60, 500, 360,
                                 nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    const Window frameX = XWindowOf(frame);
    ASSERT_TRUE(kit::SoonTrue([&] { return XFocusOf(d) == frameX && GetActiveWindow() == frame; }));

    // The user's click on the frame gives it the keys.
    auto clickFrame = [&] {
        RECT r{};
        GetWindowRect(frame, &r);
        Xdotool({"mousemove", std::to_string(r.left + 60), std::to_string(r.bottom - 40), "click", "1"});
    };
    OtherClient other;
    ASSERT_TRUE(other.Open(700, 500));
    // What the program does on its own while the user types elsewhere.
    const struct {
        const char* name;
        std::function<HWND()> act; // the window that asks for attention
    } cases[] = {
        {"the frame brought forward", [&] { return SetForegroundWindow(frame) ? frame : nullptr; }},
        {"a new window shown",
         [&] {
             HWND w = CreateWindowExW(0, u"STATIC", u"Nouvelle fenêtre", WS_OVERLAPPEDWINDOW, 120, 120, 300, 200,
                                      nullptr, nullptr, nullptr, nullptr);
             ShowWindow(w, SW_SHOW);
             return w;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The user works in the frame, then turns to the other program.
        clickFrame();
        ASSERT_TRUE(kit::SoonTrue([&] { return XFocusOf(d) == frameX && GetActiveWindow() == frame; }));
        int looks = 0;
        ASSERT_TRUE(kit::SoonTrue([&] {
            if (looks++ % 25 == 0) other.TakeFocus();
            return GetActiveWindow() == nullptr && XFocusOf(d) != frameX;
        })) << "the other program did not get the keys";
        const Window elsewhere = other.Focus();
        const HWND asking = c.act();
        ASSERT_NE(asking, nullptr);
        EXPECT_TRUE(kit::SoonTrue([&] { return WantsAttention(d, XWindowOf(asking)); }))
            << "the window does not ask for attention";
        EXPECT_EQ(other.Focus(), elsewhere) << "the program took the keys";
        // No caption of the program stays drawn active (FlashWindow answers
        // whether it was).
        EXPECT_TRUE(kit::SoonTrue([&] { return !FlashWindow(frame, FALSE) && !FlashWindow(asking, FALSE); }))
            << "a caption is drawn active while another program has the keys";
        EXPECT_EQ(GetActiveWindow(), nullptr);
        if (asking != frame) DestroyWindow(asking);
    }

    clickFrame();
    EXPECT_TRUE(kit::SoonTrue([&] { return XFocusOf(d) == frameX && GetActiveWindow() == frame; }));
    DestroyWindow(frame);
    XCloseDisplay(d);
    qx::display::UninstallSdlBackend();
}
#endif

} // namespace
} // namespace sdl_keys_stay_elsewhere_test

TEST(SdlKeysStayElsewhere, AnotherProgramKeepsItsKeysOnABareDisplay) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    qx::testkit::ExpectPassesUnderXvfb("SdlKeysStayElsewhereChild.*", {.timeoutSeconds = 90});
}

TEST(SdlKeysStayElsewhere, AnotherProgramKeepsItsKeysUnderOpenbox) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    qx::testkit::ExpectPassesUnderXvfb("SdlKeysStayElsewhereChild.*",
                                       {.timeoutSeconds = 90, .withWindowManager = true});
}

// Run by the tests above inside xvfb-run.
TEST(SdlKeysStayElsewhereChild, DISABLED_ProgramWorkingMeanwhile) {
#if !defined(QX_HAVE_SDL2) || !defined(QX_HAVE_X11)
    GTEST_SKIP() << "built without SDL2 or Xlib";
#else
    sdl_keys_stay_elsewhere_test::RunKeysStay();
#endif
}
