// Where windows land under the SDL2 backend, on a desktop that openbox
// manages and on a bare X display (the tests run themselves again under
// xvfb-run): a window shown at the place a program stored, then stored
// again, keeps that place start after start (no creep by the manager's
// title bar); and a modal dialog's middle, as the user sees it with its
// frame, is the middle of its owner's client area. Skipped without
// xvfb-run, openbox, Xlib or SDL2.
#include "windows.h"
#include "display/display.h"
#include "testkit/testkit.h"
#include "testkit/under_xvfb.h"

#include <gtest/gtest.h>

#include <string>

#if defined(QX_HAVE_SDL2) && defined(QX_HAVE_X11)
#include "display/sdl_backend.h"
#include "display/sdl_x11.h"
#include "x11_test_support.h"
#include <X11/Xatom.h>
#endif

namespace sdl_placement_test {
namespace {

#if defined(QX_HAVE_SDL2) && defined(QX_HAVE_X11)
namespace kit = qx::testkit;
using namespace x11_test_support;

std::string Text(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

RECT ClientOnScreen(HWND h) {
    RECT c{};
    GetClientRect(h, &c);
    MapWindowPoints(h, nullptr, (POINT*)&c, 2);
    return c;
}

// What the X server shows of a window: its native window's rectangle on
// the screen, and with the manager's frame (_NET_FRAME_EXTENTS) around it.
struct Shown {
    RECT window{};
    RECT framed{};
};

bool ShownByX(Display* x, HWND h, Shown* out) {
    const Window w = XWindowOf(h);
    if (!w) return false;
    XSync(x, False);
    XWindowAttributes a{};
    if (!XGetWindowAttributes(x, w, &a) || a.map_state != IsViewable) return false;
    int rx = 0, ry = 0;
    Window child = 0;
    XTranslateCoordinates(x, w, DefaultRootWindow(x), 0, 0, &rx, &ry, &child);
    out->window = RECT{rx, ry, rx + a.width, ry + a.height};
    out->framed = out->window;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x, w, XInternAtom(x, "_NET_FRAME_EXTENTS", False), 0, 4, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success &&
        data && count == 4) {
        const long* e = reinterpret_cast<const long*>(data); // left, right, top, bottom
        out->framed =
            RECT{rx - (int)e[0], ry - (int)e[2], rx + a.width + (int)e[1], ry + a.height + (int)e[3]};
    }
    if (data) XFree(data);
    return true;
}

// Waits until the X server shows the window where the layer has it (the
// manager has placed it and the layer followed), then lets whatever the
// manager still sends arrive. A manager frames the client area; without
// one the native window shows the whole window.
bool Settled(Display* x, HWND h) {
    // A window the manager frames shows its client area; one that keeps its
    // own caption (a fixed dialog) shows all of itself.
    SDL_Window* win = qx::display::SdlWindowOf(h);
    const bool managed = kit::WindowManagerAsked() && win && !(SDL_GetWindowFlags(win) & SDL_WINDOW_BORDERLESS);
    auto agree = [&] {
        Shown s;
        RECT layer{};
        if (managed)
            layer = ClientOnScreen(h);
        else
            GetWindowRect(h, &layer);
        return ShownByX(x, h, &s) && Same(s.window, layer);
    };
    if (!kit::SoonTrue(agree)) return false;
    kit::RunUntil([] { return false; }, 300);
    return kit::SoonTrue(agree);
}

LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    return DefWindowProcW(h, m, wp, lp);
}
#endif

} // namespace
} // namespace sdl_placement_test

TEST(SdlPlacement, StoredPlacesStayUnderOpenbox) {
    qx::testkit::ExpectPassesUnderXvfb("SdlPlacementChild.*StoredPlaces", {.withWindowManager = true});
}

TEST(SdlPlacement, StoredPlacesStayOnABareDisplay) {
    qx::testkit::ExpectPassesUnderXvfb("SdlPlacementChild.*StoredPlaces");
}

TEST(SdlPlacement, DialogsSitMidOwnerUnderOpenbox) {
    qx::testkit::ExpectPassesUnderXvfb("SdlPlacementChild.*DialogsMidOwner", {.withWindowManager = true});
}

TEST(SdlPlacement, DialogsSitMidOwnerOnABareDisplay) {
    qx::testkit::ExpectPassesUnderXvfb("SdlPlacementChild.*DialogsMidOwner");
}

// Run by the tests above inside xvfb-run.
TEST(SdlPlacementChild, DISABLED_StoredPlaces) {
#if !defined(QX_HAVE_SDL2) || !defined(QX_HAVE_X11)
    GTEST_SKIP() << "built without SDL2 or Xlib";
#else
    using namespace sdl_placement_test;
    ASSERT_STREQ(qx::display::ChooseBackend(), "sdl");
    ASSERT_TRUE(kit::WaitForWindowManager()) << "openbox did not come up";
    Display* x = XOpenDisplay(nullptr);
    ASSERT_NE(x, nullptr);
    RegisterWindowClass(u"PlacementWindow", PlainProc);
    struct Kind {
        const char* name;
        DWORD style, exStyle;
    };
    const Kind kinds[] = {
        {"main window", WS_OVERLAPPEDWINDOW, 0},
        {"dialog window", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, WS_EX_DLGMODALFRAME},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        // Each start shows the window at the place the last one stored.
        WINDOWPLACEMENT stored{};
        stored.length = sizeof(stored);
        stored.showCmd = SW_SHOWNORMAL;
        stored.rcNormalPosition = RECT{140, 141, 640, 521};
        const RECT first = stored.rcNormalPosition;
        for (int start = 0; start < 6; ++start) {
            SCOPED_TRACE("start " + std::to_string(start));
            HWND h = CreateWindowExW(k.exStyle, u"PlacementWindow", u"Stored", k.style, CW_USEDEFAULT,
                                     CW_USEDEFAULT, 300, 200, nullptr, nullptr, nullptr, nullptr);
            ASSERT_NE(h, nullptr);
            ASSERT_TRUE(SetWindowPlacement(h, &stored));
            ShowWindow(h, SW_SHOWNORMAL);
            EXPECT_TRUE(Settled(x, h)) << "the window is not where the layer has it";
            WINDOWPLACEMENT now{};
            now.length = sizeof(now);
            ASSERT_TRUE(GetWindowPlacement(h, &now));
            EXPECT_TRUE(Same(now.rcNormalPosition, first))
                << "stored " << Text(first) << ", now " << Text(now.rcNormalPosition);
            stored = now;
            DestroyWindow(h);
        }
    }
    XCloseDisplay(x);
    qx::display::UninstallSdlBackend();
#endif
}

TEST(SdlPlacementChild, DISABLED_DialogsMidOwner) {
#if !defined(QX_HAVE_SDL2) || !defined(QX_HAVE_X11)
    GTEST_SKIP() << "built without SDL2 or Xlib";
#else
    using namespace sdl_placement_test;
    ASSERT_STREQ(qx::display::ChooseBackend(), "sdl");
    ASSERT_TRUE(kit::WaitForWindowManager()) << "openbox did not come up";
    Display* x = XOpenDisplay(nullptr);
    ASSERT_NE(x, nullptr);
    const bool managed = kit::WindowManagerAsked();
    RegisterWindowClass(u"PlacementOwner", PlainProc, COLOR_APPWORKSPACE);
    HWND owner = CreateWindowExW(0, u"PlacementOwner", u"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80,
                                 800, 600, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    ASSERT_TRUE(Settled(x, owner));
    const RECT client = ClientOnScreen(owner);
    RECT dialog{}, seen{};
    bool shown = false;
    kit::SetUnansweredTimeout(60000);
    kit::OnNextModal([&](HWND dlg) {
        shown = Settled(x, dlg);
        GetWindowRect(dlg, &dialog);
        Shown s;
        if (ShownByX(x, dlg, &s)) seen = managed ? s.framed : s.window;
        PostMessageW(dlg, WM_COMMAND, IDOK, 0);
    });
    DialogBoxIndirectParamW(nullptr, &kOkCancelDialog, owner, EndingDialogProc, 0);
    kit::SetUnansweredTimeout(3000);
    EXPECT_TRUE(shown) << "the dialog is not where the layer has it";
    auto middle = [](const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
    const POINT want = middle(client);
    for (const RECT& r : {dialog, seen}) {
        const POINT got = middle(r);
        EXPECT_NEAR(got.x, want.x, 2) << Text(r) << " over the client " << Text(client);
        EXPECT_NEAR(got.y, want.y, 2) << Text(r) << " over the client " << Text(client);
    }
    DestroyWindow(owner);
    XCloseDisplay(x);
    qx::display::UninstallSdlBackend();
#endif
}
