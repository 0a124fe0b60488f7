// Events the program reads late, because it was busy when X sent them,
// under the SDL2 backend on a desktop that openbox manages and on a bare X
// display (the tests run themselves again under xvfb-run): windows shown
// while the program does not look at its events are where X shows them
// once it does, so that a click reaches the window at the point the user
// sees; and of focus changes made one after another while it was busy, the
// last one stands (the window the program activated last keeps the
// activation and the X keyboard focus). Skipped without xvfb-run, openbox,
// xdotool, Xlib or SDL2.
#include "windows.h"
#include "display/display.h"
#include "testkit/testkit.h"
#include "testkit/under_xvfb.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#if defined(QX_HAVE_SDL2) && defined(QX_HAVE_X11)
#include "display/sdl_backend.h"
#include "display/sdl_x11.h"
#include "x11_test_support.h"
#include <unistd.h>
#endif

namespace sdl_late_events_test {
namespace {

#if defined(QX_HAVE_SDL2) && defined(QX_HAVE_X11)
namespace kit = qx::testkit;
using namespace x11_test_support;

// The program busy for a while, the condition these tests are about: X's
// events wait unread, and a window manager frames and places what was
// shown meanwhile.
void BusyAway() {
    usleep(400 * 1000);
}

// Where the last click on a tool window reached it (screen).
std::optional<POINT> g_clickedAt;

LRESULT CALLBACK ToolProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_LBUTTONDOWN) {
        POINT p{(short)LOWORD(lp), (short)HIWORD(lp)};
        ClientToScreen(h, &p);
        g_clickedAt = p;
    }
    return DefWindowProcW(h, m, wp, lp);
}

// A point inside what X shows of the window (screen), away from its edges.
POINT InsideOnX(Display* d, HWND h) {
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(d, XWindowOf(h), DefaultRootWindow(d), 0, 0, &x, &y, &child);
    return POINT{x + 60, y + 90};
}

const DWORD kPopup = WS_POPUP | WS_CAPTION | WS_SYSMENU;

void RunLateEvents() {
    ASSERT_STREQ(qx::display::ChooseBackend(), "sdl");
    ASSERT_TRUE(kit::WaitForWindowManager()) << "openbox did not come up";
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    RegisterWindowClass(u"LateEventsFrame", DefWindowProcW, COLOR_APPWORKSPACE);
    RegisterWindowClass(u"LateEventsTool", ToolProc, COLOR_3DFACE);
    HWND frame = CreateWindowExW(0, u"LateEventsFrame", u"Quorix", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40,
                                 600, 460, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(kit::SoonTrue([&] { return XFocusOf(d) == XWindowOf(frame); }));

    // Windows shown at their places while the program is busy: once it
    // has read its events, it has each where X shows it.
    const struct {
        const char* name;
        bool owned;
        POINT at;
    } shown[] = {{"a window the frame owns", true, {420, 60}},
                 {"a window of its own", false, {300, 200}},
                 {"a window the frame owns, far right", true, {610, 330}}};
    for (const auto& s : shown) {
        SCOPED_TRACE(s.name);
        // Made, moved to its place and shown, as a dialog is.
        HWND w = CreateWindowExW(0, u"LateEventsTool", u"Chercher", kPopup, 0, 0, 320, 180,
                                 s.owned ? frame : nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(w, nullptr);
        SetWindowPos(w, nullptr, s.at.x, s.at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(w, SW_SHOW);
        BusyAway();
        ASSERT_TRUE(kit::SoonTrue([&] { return Viewable(d, XWindowOf(w)); }));
        ASSERT_TRUE(ManagerRoundTrip(d)) << "the window manager did not answer";
        ASSERT_TRUE(ProgramRoundTrip(d)) << "the program did not take the pointer's motion";
        // A click where the user sees the window reaches it at that point.
        const POINT at = InsideOnX(d, w);
        g_clickedAt.reset();
        ASSERT_TRUE(Xdotool({"mousemove", std::to_string(at.x), std::to_string(at.y), "click", "1"}));
        ASSERT_TRUE(kit::SoonTrue([] { return g_clickedAt.has_value(); }))
            << "the click did not reach the window";
        EXPECT_EQ(g_clickedAt->x, at.x) << "the program has the window elsewhere than X shows it";
        EXPECT_EQ(g_clickedAt->y, at.y) << "the program has the window elsewhere than X shows it";
        DestroyWindow(w);
    }

    // Focus given to one window, then to a window shown just then, while
    // busy between and after (a search window opened while the frame's
    // focus is still on its way): the new window keeps the activation and
    // the keys.
    HWND tool = CreateWindowExW(0, u"LateEventsTool", u"Terminal", kPopup, 420, 60, 320, 180, frame, nullptr,
                                nullptr, nullptr);
    ASSERT_NE(tool, nullptr);
    ShowWindow(tool, SW_SHOW);
    ASSERT_TRUE(kit::SoonTrue([&] { return Viewable(d, XWindowOf(tool)); }));
    const struct {
        HWND first;
        bool owned;
        const char* name;
    } moves[] = {{frame, true, "frame, then a window it owns"},
                 {frame, false, "frame, then a window of its own"},
                 {tool, true, "a window the frame owns, then another"},
                 {tool, false, "a window the frame owns, then one of its own"}};
    // The pointer over the frame, beside the windows, for the round trips.
    ASSERT_TRUE(Xdotool({"mousemove", "200", "150"}));
    for (const auto& m : moves) {
        SCOPED_TRACE(m.name);
        SetForegroundWindow(m.first);
        BusyAway();
        HWND fresh = CreateWindowExW(0, u"LateEventsTool", u"Chercher", kPopup, 0, 0, 320, 180,
                                     m.owned ? frame : nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(fresh, nullptr);
        SetWindowPos(fresh, nullptr, 300, 250, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(fresh, SW_SHOW);
        SetForegroundWindow(fresh);
        BusyAway();
        ASSERT_TRUE(ProgramRoundTrip(d)) << "the program did not take the pointer's motion";
        EXPECT_EQ(GetActiveWindow(), fresh) << "an earlier focus change took the activation back";
        EXPECT_TRUE(kit::SoonTrue([&] { return XFocusOf(d) == XWindowOf(fresh); }))
            << "X gives the keys elsewhere";
        EXPECT_EQ(GetActiveWindow(), fresh);
        DestroyWindow(fresh);
    }
    DestroyWindow(tool);
    DestroyWindow(frame);
    XCloseDisplay(d);
    qx::display::UninstallSdlBackend();
}
#endif

} // namespace
} // namespace sdl_late_events_test

TEST(SdlLateEvents, WindowsAndFocusAreWhereXHasThemUnderOpenbox) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    qx::testkit::ExpectPassesUnderXvfb("SdlLateEventsChild.*", {.withWindowManager = true});
}

TEST(SdlLateEvents, WindowsAndFocusAreWhereXHasThemOnABareDisplay) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    qx::testkit::ExpectPassesUnderXvfb("SdlLateEventsChild.*");
}

// Run by the tests above inside xvfb-run.
TEST(SdlLateEventsChild, DISABLED_ReadLate) {
#if !defined(QX_HAVE_SDL2) || !defined(QX_HAVE_X11)
    GTEST_SKIP() << "built without SDL2 or Xlib";
#else
    sdl_late_events_test::RunLateEvents();
#endif
}
