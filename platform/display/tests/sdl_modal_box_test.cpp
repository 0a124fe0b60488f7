// Fixed dialogs and message boxes under the SDL2 backend on a desktop that
// openbox manages (the test runs itself again under xvfb-run): they keep
// their own caption with their own buttons (the Motif hints ask the manager
// for no decorations, so it draws no minimise or maximise button it would
// not honour), and a message box minimised by the desktop all the same and
// brought back through its owner takes Return again. Skipped without
// xvfb-run, openbox, xdotool, Xlib or SDL2.
#include "windows.h"
#include "display/display.h"
#include "testkit/testkit.h"
#include "testkit/under_xvfb.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#if defined(QX_HAVE_SDL2) && defined(QX_HAVE_X11)
#include "display/sdl_backend.h"
#include "display/sdl_x11.h"
#include "x11_test_support.h"
#include <X11/Xatom.h>
#include <unistd.h>
#endif

namespace sdl_modal_box_test {
namespace {

#if defined(QX_HAVE_SDL2) && defined(QX_HAVE_X11)
namespace kit = qx::testkit;
using namespace x11_test_support;

// The Motif hints of a window: functions and decorations (-1: not set).
struct MotifHints {
    long functions = -1, decorations = -1;
};
MotifHints MotifOf(Display* d, Window w) {
    MotifHints m;
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const Atom motif = XInternAtom(d, "_MOTIF_WM_HINTS", False);
    if (XGetWindowProperty(d, w, motif, 0, 5, False, motif, &type, &format, &count, &after, &data) == Success &&
        data && format == 32 && count >= 3) {
        const auto* hints = reinterpret_cast<const long*>(data);
        if (hints[0] & 1) m.functions = hints[1];
        if (hints[0] & 2) m.decorations = hints[2];
    }
    if (data) XFree(data);
    return m;
}

// The manager's frame extents (left, right, top, bottom) summed; -1: none.
long FrameExtents(Display* d, Window w) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long sum = -1;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_FRAME_EXTENTS", False), 0, 4, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success &&
        data && count == 4) {
        const auto* e = reinterpret_cast<const long*>(data);
        sum = e[0] + e[1] + e[2] + e[3];
    }
    if (data) XFree(data);
    return sum;
}

bool Iconic(Display* d, Window w) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool iconic = false;
    const Atom state = XInternAtom(d, "WM_STATE", False);
    if (XGetWindowProperty(d, w, state, 0, 2, False, state, &type, &format, &count, &after, &data) == Success &&
        data && count >= 1)
        iconic = reinterpret_cast<const long*>(data)[0] == IconicState;
    if (data) XFree(data);
    return iconic;
}

constexpr long kFuncMinimize = 8, kFuncMaximize = 16;

// Whether the window manager is told the window is modal (_NET_WM_STATE_MODAL).
bool ModalState(Display* d, Window w) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool modal = false;
    const Atom modalAtom = XInternAtom(d, "_NET_WM_STATE_MODAL", False);
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM, &type,
                           &format, &count, &after, &data) == Success &&
        data && format == 32)
        for (unsigned long i = 0; i < count; ++i)
            modal = modal || reinterpret_cast<const long*>(data)[i] == (long)modalAtom;
    if (data) XFree(data);
    return modal;
}

// A window the frame owns, shown while a dialog of the frame runs (a tool
// window opened from the dialog), is no modal window: the manager is told
// so, and once the dialog has gone a click on the frame gives the frame
// the keys. The dialog itself is modal while it runs.
void RunModelessUnderADialog() {
    ASSERT_STREQ(qx::display::ChooseBackend(), "sdl");
    ASSERT_TRUE(kit::WaitForWindowManager()) << "openbox did not come up";
    ASSERT_TRUE(kit::WindowManagerAsked());
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    HWND frame = CreateWindowExW(0, u"STATIC", u"Quorix", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60, 600, 420,
                                 nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(kit::SoonTrue([&] { return XFocusOf(d) == XWindowOf(frame); }));
    HWND tool = nullptr;
    bool dialogModal = false, toolModalMeanwhile = true;
    kit::OnNextModal([&](HWND dialog) {
        tool = CreateWindowExW(0, u"STATIC", u"Sélection Source",
                               WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_VISIBLE, 700, 100, 300,
                               200, frame, nullptr, nullptr, nullptr);
        dialogModal =
            kit::SoonTrue([&] { return Viewable(d, XWindowOf(dialog)) && ModalState(d, XWindowOf(dialog)); });
        toolModalMeanwhile = !kit::SoonTrue([&] { return tool && Viewable(d, XWindowOf(tool)); }) ||
                             ModalState(d, XWindowOf(tool));
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    DialogBoxIndirectParamW(nullptr, &kOkCancelDialog, frame, EndingDialogProc, 0);
    EXPECT_TRUE(dialogModal) << "the dialog was not modal";
    EXPECT_FALSE(toolModalMeanwhile) << "the window shown under the dialog was made modal";
    ASSERT_NE(tool, nullptr);
    EXPECT_FALSE(ModalState(d, XWindowOf(tool)));
    RECT r{};
    GetWindowRect(frame, &r);
    ASSERT_TRUE(
        Xdotool({"mousemove", std::to_string(r.left + 60), std::to_string(r.bottom - 60), "click", "1"}));
    EXPECT_TRUE(kit::SoonTrue([&] { return XFocusOf(d) == XWindowOf(frame) && GetActiveWindow() == frame; }))
        << "a click on the frame went elsewhere";
    DestroyWindow(tool);
    DestroyWindow(frame);
    XCloseDisplay(d);
    qx::display::UninstallSdlBackend();
}

void RunBoxes() {
    ASSERT_STREQ(qx::display::ChooseBackend(), "sdl");
    ASSERT_TRUE(kit::WaitForWindowManager()) << "openbox did not come up";
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    HWND frame = CreateWindowExW(0, u"STATIC", u"Quorix", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60, 600, 420,
                                 nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(kit::SoonTrue([&] { return XFocusOf(d) == XWindowOf(frame); }));

    // What the manager is told of each fixed kind, seen while it shows.
    auto expectOwnCaption = [&](HWND w) {
        const Window xw = XWindowOf(w);
        ASSERT_TRUE(kit::SoonTrue([&] { return Viewable(d, xw) && FrameExtents(d, xw) >= 0; }));
        const MotifHints m = MotifOf(d, xw);
        EXPECT_EQ(m.decorations, 0) << "the manager decorates it";
        EXPECT_NE(m.functions, -1);
        EXPECT_EQ(m.functions & (kFuncMinimize | kFuncMaximize), 0) << "minimise or maximise offered";
        EXPECT_EQ(FrameExtents(d, xw), 0) << "the manager framed it";
        RECT r{};
        GetWindowRect(w, &r);
        EXPECT_EQ(SendMessageW(w, WM_NCHITTEST, 0, MAKELPARAM(r.left + 40, r.top + 8)), HTCAPTION)
            << "no caption of its own";
    };
    kit::OnNextModal([&](HWND dialog) {
        expectOwnCaption(dialog);
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    DialogBoxIndirectParamW(nullptr, &kOkCancelDialog, frame, EndingDialogProc, 0);

    // A message box minimised (a task bar, a key of the manager) and brought
    // back through its owner, as Alt+Tab does: Return reaches it. The user's
    // steps run on another thread while the box's loop runs.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::atomic<bool> minimised{false}, shown{false};
        std::thread user;
        kit::OnNextModal([&](HWND box) {
            expectOwnCaption(box);
            const Window boxX = XWindowOf(box), frameX = XWindowOf(frame);
            user = std::thread([&minimised, &shown, boxX, frameX] {
                Display* x = XOpenDisplay(nullptr);
                if (!x) return;
                auto waitFor = [](const std::function<bool()>& cond) {
                    for (int i = 0; i < 500; ++i) {
                        if (cond()) return true;
                        usleep(10000);
                    }
                    return false;
                };
                Xdotool({"windowminimize", std::to_string(boxX)});
                minimised = waitFor([&] { return Iconic(x, boxX); });
                Xdotool({"windowactivate", std::to_string(frameX)});
                shown = waitFor([&] { return !Iconic(x, boxX) && XFocusOf(x) == boxX; });
                Xdotool({"key", "Return"});
                XCloseDisplay(x);
            });
        });
        EXPECT_EQ(MessageBoxW(frame, u"Aucun fichier choisi.", u"Configuration hors ligne", MB_OKCANCEL), IDOK);
        if (user.joinable()) user.join();
        EXPECT_TRUE(minimised) << "the desktop did not minimise the box";
        EXPECT_TRUE(shown) << "the box did not come back with the keys";
    }
    DestroyWindow(frame);
    XCloseDisplay(d);
    qx::display::UninstallSdlBackend();
}
#endif

} // namespace
} // namespace sdl_modal_box_test

TEST(SdlModalBox, FixedBoxesKeepTheirOwnCaptionAndComeBackWithTheKeysUnderOpenbox) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    qx::testkit::ExpectPassesUnderXvfb("SdlModalBoxChild.*Boxes",
                                       {.timeoutSeconds = 90, .withWindowManager = true});
}

TEST(SdlModalBox, AWindowShownUnderADialogIsNoModalWindowUnderOpenbox) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    qx::testkit::ExpectPassesUnderXvfb("SdlModalBoxChild.*ModelessUnderADialog", {.withWindowManager = true});
}

TEST(SdlModalBoxChild, DISABLED_ModelessUnderADialog) {
#if !defined(QX_HAVE_SDL2) || !defined(QX_HAVE_X11)
    GTEST_SKIP() << "built without SDL2 or Xlib";
#else
    sdl_modal_box_test::RunModelessUnderADialog();
#endif
}

// Run by the test above inside xvfb-run with openbox.
TEST(SdlModalBoxChild, DISABLED_Boxes) {
#if !defined(QX_HAVE_SDL2) || !defined(QX_HAVE_X11)
    GTEST_SKIP() << "built without SDL2 or Xlib";
#else
    sdl_modal_box_test::RunBoxes();
#endif
}
