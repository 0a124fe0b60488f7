// A caption the program draws itself (a fixed dialog's, under openbox),
// under the SDL2 backend on a real X server (the test runs itself again
// under xvfb-run with openbox): a press and release without movement, with
// no time between them, is a click, and the pointer moved afterwards leaves
// the window where it was; a drag still moves it. Skipped without
// xvfb-run, openbox, xdotool, Xlib or SDL2.
#include "windows.h"
#include "display/display.h"
#include "testkit/testkit.h"
#include "testkit/under_xvfb.h"

#include <gtest/gtest.h>

#include <string>

#if defined(QX_HAVE_SDL2) && defined(QX_HAVE_X11)
#include "display/sdl_backend.h"
#include "x11_test_support.h"
#endif

namespace sdl_caption_click_test {
namespace {

#if defined(QX_HAVE_SDL2) && defined(QX_HAVE_X11)
namespace kit = qx::testkit;
using namespace x11_test_support;

// Where X shows the window itself on the screen.
POINT XPlaceOf(Display* d, Window w) {
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    return POINT{x, y};
}

// A point of the window's caption, away from its buttons.
std::optional<POINT> CaptionPoint(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    for (int y = r.top + 2; y < r.top + 30; ++y)
        if (SendMessageW(h, WM_NCHITTEST, 0, MAKELPARAM(r.left + 80, y)) == HTCAPTION)
            return POINT{r.left + 80, y};
    return std::nullopt;
}

std::vector<std::string> At(POINT p) {
    return {"mousemove", std::to_string(p.x), std::to_string(p.y)};
}

void ClickAndDragTheCaption() {
    ASSERT_STREQ(qx::display::ChooseBackend(), "sdl");
    ASSERT_TRUE(kit::WaitForWindowManager()) << "openbox did not come up";
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    ASSERT_TRUE(ManagerRoundTrip(d)) << "the window manager did not answer";
    RegisterWindowClass(u"QxCaptionClick", DefWindowProcW);
    HWND dlg = CreateWindowExW(WS_EX_DLGMODALFRAME, u"QxCaptionClick", u"Sélection Source",
                               DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 200, 150, 420, 300,
                               nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(dlg, nullptr);
    ShowWindow(dlg, SW_SHOW);
    const Window xw = XWindowOf(dlg);
    ASSERT_TRUE(kit::SoonTrue([&] { return Viewable(d, xw) && XFocusOf(d) == xw; }));
    const std::optional<POINT> caption = CaptionPoint(dlg);
    ASSERT_TRUE(caption) << "no caption";
    const POINT placed = XPlaceOf(d, xw);

    // A click without a moment between press and release, then the
    // pointer moves on over the window.
    std::vector<std::string> click = At(*caption);
    click.insert(click.end(), {"mousedown", "1", "mouseup", "1"});
    ASSERT_TRUE(Xdotool(click));
    EXPECT_TRUE(ProgramRoundTrip(d)) << "the program lost the pointer after the click";
    ASSERT_TRUE(ManagerRoundTrip(d));
    ASSERT_TRUE(Xdotool(At(POINT{caption->x + 90, caption->y + 70})));
    ASSERT_TRUE(ManagerRoundTrip(d));
    EXPECT_TRUE(ProgramRoundTrip(d)) << "the program lost the pointer after the click";
    EXPECT_EQ(XPlaceOf(d, xw).x, placed.x) << "the click moved the window";
    EXPECT_EQ(XPlaceOf(d, xw).y, placed.y) << "the click moved the window";
    RECT r{};
    GetWindowRect(dlg, &r);
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.top, 150);

    // A drag moves the window with the pointer, and the program follows.
    std::vector<std::string> press = At(*caption);
    press.insert(press.end(), {"mousedown", "1"});
    ASSERT_TRUE(Xdotool(press));
    int step = 0;
    const bool moved = kit::SoonTrue([&] {
        // Moves on by a pixel each look, so that the manager sees motion
        // once it has taken the pointer.
        XWarpPointer(d, None, DefaultRootWindow(d), 0, 0, 0, 0, caption->x + 60 + step % 2, caption->y + 40);
        XSync(d, False);
        ++step;
        return XPlaceOf(d, xw).x >= placed.x + 50;
    });
    ASSERT_TRUE(Xdotool({"mouseup", "1"}));
    EXPECT_TRUE(moved) << "the drag did not move the window";
    EXPECT_TRUE(kit::SoonTrue([&] {
        GetWindowRect(dlg, &r);
        return r.left >= 250 && r.top >= 180;
    })) << "the program did not follow the move";
    DestroyWindow(dlg);
    XCloseDisplay(d);
    qx::display::UninstallSdlBackend();
}
#endif

} // namespace
} // namespace sdl_caption_click_test

TEST(SdlCaptionClick, AClickOnOurOwnCaptionIsNoMoveUnderOpenbox) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    qx::testkit::ExpectPassesUnderXvfb("SdlCaptionClickChild.*", {.withWindowManager = true});
}

// Run by the test above inside xvfb-run.
TEST(SdlCaptionClickChild, DISABLED_ClickAndDrag) {
#if !defined(QX_HAVE_SDL2) || !defined(QX_HAVE_X11)
    GTEST_SKIP() << "built without SDL2 or Xlib";
#else
    sdl_caption_click_test::ClickAndDragTheCaption();
#endif
}
