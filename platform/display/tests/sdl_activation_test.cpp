// Activation between programs under the SDL2 backend, on a bare X display
// and on one that openbox manages (the tests run themselves again under
// xvfb-run): when another program takes the keyboard focus the program's
// window shows an inactive caption (one active caption on the desktop); a
// click on the window gives it back the activation and raises it above the
// other program; a drop-down shown by the active window takes neither the
// activation nor the keyboard focus. Skipped without xvfb-run, openbox,
// xdotool, Xlib or SDL2.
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
#include "testkit/sdl_events.h"
#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace sdl_activation_test {
namespace {

#if defined(QX_HAVE_SDL2) && defined(QX_HAVE_X11)
namespace kit = qx::testkit;

std::atomic<int> g_ncActive{-1};

LRESULT CALLBACK FrameProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_NCACTIVATE) g_ncActive = wp ? 1 : 0;
    return DefWindowProcW(h, m, wp, lp);
}

bool Xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string output;
    return kit::RunProgram(argv, output) == 0;
}

Window XWindowOf(HWND h) {
    return qx::display::X11WindowOf(qx::display::SdlWindowOf(h));
}

// Another program: a window of its own on the same X server, over the
// program's window, which takes the keyboard focus.
class OtherProgram {
public:
    bool Open(const RECT& over) {
        display_ = XOpenDisplay(nullptr);
        if (!display_) return false;
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), over.left, over.top, 200, 150, 0,
                                      0, 0);
        XWMHints hints{};
        hints.flags = InputHint;
        hints.input = True;
        XSetWMHints(display_, window_, &hints);
        XMapRaised(display_, window_);
        XSync(display_, False);
        for (int i = 0; i < 750; ++i) {
            XWindowAttributes a{};
            XGetWindowAttributes(display_, window_, &a);
            if (a.map_state == IsViewable) return true;
            SDL_Delay(20);
        }
        return false;
    }
    void TakeFocus() {
        XRaiseWindow(display_, window_);
        XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
        XSync(display_, False);
    }
    // Whether the top-level X window that holds w lies above the other
    // program's window.
    bool IsBelow(Window w) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        const Window mine = TopOf(w), other = TopOf(window_);
        if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
            return false;
        int mineAt = -1, otherAt = -1;
        for (unsigned i = 0; i < count; ++i) {
            if (children[i] == mine) mineAt = (int)i;
            if (children[i] == other) otherAt = (int)i;
        }
        if (children) XFree(children);
        return otherAt >= 0 && mineAt > otherAt; // bottom to top
    }
    Window Focus() {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(display_, &focus, &revert);
        return focus;
    }
    ~OtherProgram() {
        if (!display_) return;
        XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
    }

private:
    // The child of the root that holds w (a manager's frame, or w itself).
    Window TopOf(Window w) {
        for (;;) {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned count = 0;
            if (!XQueryTree(display_, w, &root, &parent, &children, &count)) return w;
            if (children) XFree(children);
            if (parent == root || !parent) return w;
            w = parent;
        }
    }
    Display* display_ = nullptr;
    Window window_ = 0;
};
#endif

} // namespace
} // namespace sdl_activation_test

TEST(SdlActivation, OneActiveCaptionAndAClickRaisesOnABareDisplay) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    qx::testkit::ExpectPassesUnderXvfb("SdlActivationChild.*", {.timeoutSeconds = 120});
}

TEST(SdlActivation, OneActiveCaptionAndAClickRaisesUnderOpenbox) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    qx::testkit::ExpectPassesUnderXvfb("SdlActivationChild.*",
                                       {.timeoutSeconds = 120, .withWindowManager = true});
}

// Run by the tests above inside xvfb-run.
TEST(SdlActivationChild, DISABLED_BetweenPrograms) {
#if !defined(QX_HAVE_SDL2) || !defined(QX_HAVE_X11)
    GTEST_SKIP() << "built without SDL2 or Xlib";
#else
    using namespace sdl_activation_test;
    ASSERT_STREQ(qx::display::ChooseBackend(), "sdl");
    ASSERT_TRUE(kit::WaitForWindowManager()) << "openbox did not come up";
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = FrameProc;
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    wc.lpszClassName = u"ActivationFrame";
    RegisterClassExW(&wc);
    HWND frame = CreateWindowExW(0, wc.lpszClassName, u"Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60, 500,
                                 360, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(kit::SoonTrue([&] { return GetActiveWindow() == frame; }));
    RECT r{};
    GetWindowRect(frame, &r);

    OtherProgram other;
    ASSERT_TRUE(other.Open(RECT{r.left + 100, r.top + 100, 0, 0}));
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

    // A drop-down of the frame takes neither the activation nor the keys.
    HWND list = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, u"LISTBOX", u"", WS_POPUP | WS_BORDER,
                                r.left + 80, r.top + 120, 160, 120, frame, nullptr, nullptr, nullptr);
    ASSERT_NE(list, nullptr);
    SendMessageW(list, LB_ADDSTRING, 0, (LPARAM)u"COM1");
    ShowWindow(list, SW_SHOWNA);
    ASSERT_TRUE(kit::SoonTrue([&] {
        XWindowAttributes a{};
        Display* d = XOpenDisplay(nullptr);
        const bool viewable = d && XGetWindowAttributes(d, XWindowOf(list), &a) && a.map_state == IsViewable;
        if (d) XCloseDisplay(d);
        return viewable;
    }));
    kit::RunUntil([] { return false; }, 500);
    EXPECT_EQ(GetActiveWindow(), frame);
    EXPECT_EQ(g_ncActive.load(), 1) << "the frame's caption turned inactive";
    EXPECT_EQ(other.Focus(), XWindowOf(frame)) << "the drop-down took the keyboard focus";
    DestroyWindow(list);
    DestroyWindow(frame);
    qx::display::UninstallSdlBackend();
#endif
}
