// The window manager's buttons match what a window can do, under the SDL2
// backend on a desktop that openbox manages (the test runs itself again
// under xvfb-run): a fixed-size dialog offers neither sizing nor
// maximising, a sizable window without a maximise box sizing only, a frame
// both; the Motif hints and the size hints say the same as the actions the
// manager allows. Skipped without xvfb-run, openbox, Xlib or SDL2.
#include "windows.h"
#include "display/display.h"
#include "testkit/testkit.h"
#include "testkit/under_xvfb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#if defined(QX_HAVE_SDL2) && defined(QX_HAVE_X11)
#include "display/sdl_backend.h"
#include "display/sdl_x11.h"
#include "x11_test_support.h"
#include <X11/Xatom.h>
#endif

namespace sdl_decorations_test {
namespace {

#if defined(QX_HAVE_SDL2) && defined(QX_HAVE_X11)
namespace kit = qx::testkit;
using namespace x11_test_support;

// The names of the actions the manager allows on a window.
std::vector<std::string> AllowedActions(Display* d, Window w) {
    std::vector<std::string> names;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom allowed = XInternAtom(d, "_NET_WM_ALLOWED_ACTIONS", False);
    if (XGetWindowProperty(d, w, allowed, 0, 64, False, XA_ATOM, &type, &format, &count, &after, &data) ==
            Success &&
        data && format == 32) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count; ++i)
            if (char* name = XGetAtomName(d, atoms[i])) {
                names.emplace_back(name);
                XFree(name);
            }
    }
    if (data) XFree(data);
    return names;
}

// The Motif hints' decorations of a window (-1: none set).
long MotifDecorations(Display* d, Window w) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom motif = XInternAtom(d, "_MOTIF_WM_HINTS", False);
    long decorations = -1;
    if (XGetWindowProperty(d, w, motif, 0, 5, False, motif, &type, &format, &count, &after, &data) ==
            Success &&
        data && format == 32 && count >= 3) {
        const auto* hints = reinterpret_cast<const long*>(data);
        if (hints[0] & 2) decorations = hints[2];
    }
    if (data) XFree(data);
    return decorations;
}

bool Has(const std::vector<std::string>& names, const char* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}
#endif

} // namespace
} // namespace sdl_decorations_test

TEST(SdlDecorations, TheManagersButtonsMatchTheWindowUnderOpenbox) {
    qx::testkit::ExpectPassesUnderXvfb("SdlDecorationsChild.*", {.withWindowManager = true});
}

// Run by the test above inside xvfb-run.
TEST(SdlDecorationsChild, DISABLED_Buttons) {
#if !defined(QX_HAVE_SDL2) || !defined(QX_HAVE_X11)
    GTEST_SKIP() << "built without SDL2 or Xlib";
#else
    using namespace sdl_decorations_test;
    ASSERT_STREQ(qx::display::ChooseBackend(), "sdl");
    ASSERT_TRUE(kit::WaitForWindowManager()) << "openbox did not come up";
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    HWND owner = CreateWindowExW(0, u"STATIC", u"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 600, 450,
                                 nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    constexpr long kDecorResize = 4, kDecorMaximize = 64;
    // What the manager offers for a shown window, and what it was told.
    auto expectButtons = [&](HWND w, bool sizable, bool maximizable) {
        const Window xw = XWindowOf(w);
        std::vector<std::string> actions;
        ASSERT_TRUE(kit::SoonTrue([&] {
            actions = AllowedActions(d, xw);
            return Viewable(d, xw) && Has(actions, "_NET_WM_ACTION_CLOSE");
        })) << "the manager did not take the window";
        EXPECT_EQ(Has(actions, "_NET_WM_ACTION_RESIZE"), sizable);
        // openbox offers maximising for every window it may size.
        if (!sizable || maximizable) {
            EXPECT_EQ(Has(actions, "_NET_WM_ACTION_MAXIMIZE_HORZ"), maximizable);
            EXPECT_EQ(Has(actions, "_NET_WM_ACTION_MAXIMIZE_VERT"), maximizable);
        }
        const long decorations = MotifDecorations(d, xw);
        ASSERT_NE(decorations, -1) << "no decoration hints";
        EXPECT_EQ((decorations & kDecorResize) != 0, sizable);
        EXPECT_EQ((decorations & kDecorMaximize) != 0, maximizable);
    };
    const struct {
        const char* name;
        DWORD style;
        DWORD exStyle;
        bool owned;
        bool sizable, maximizable;
    } cases[] = {
        {"fixed-size dialog", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, true,
         false, false},
        {"fixed-size window with a minimise box", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0,
         false, false, false},
        {"sizable dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 0, true, true, false},
        {"frame", WS_OVERLAPPEDWINDOW, 0, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND w = CreateWindowExW(c.exStyle, u"STATIC", u"Window", c.style, 120, 100, 320, 220,
                                 c.owned ? owner : nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(w, nullptr);
        ShowWindow(w, SW_SHOW);
        expectButtons(w, c.sizable, c.maximizable);
        // Sized again while shown, as a dialog that lays itself out.
        SetWindowPos(w, nullptr, 0, 0, 360, 260, SWP_NOMOVE | SWP_NOZORDER);
        kit::RunUntil([] { return false; }, 200);
        expectButtons(w, c.sizable, c.maximizable);
        DestroyWindow(w);
    }
    {
        SCOPED_TRACE("template dialog, modal");
        kit::OnNextModal([&](HWND dlg) {
            expectButtons(dlg, false, false);
            EndDialog(dlg, IDOK);
        });
        DialogBoxIndirectParamW(nullptr, &kOkCancelDialog, owner, EndingDialogProc, 0);
    }
    {
        SCOPED_TRACE("message box");
        kit::OnNextModal([&](HWND box) {
            expectButtons(box, false, false);
            EndDialog(box, IDOK);
        });
        MessageBoxW(owner, u"Fichier introuvable.", u"Quorix", MB_OK | MB_ICONWARNING);
    }
    DestroyWindow(owner);
    XCloseDisplay(d);
    qx::display::UninstallSdlBackend();
#endif
}
