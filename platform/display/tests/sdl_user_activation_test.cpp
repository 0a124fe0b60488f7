// The keys follow the user's own last action, under the SDL2 backend on a
// real X server, bare and with openbox (the tests run themselves again
// under xvfb-run), while another program had the keyboard focus: a program
// the user starts there answers its dialog and its box with Return and
// then shows its main window, which gets the keys; a file handed over by a
// later start of the user's brings the frame forward with the keys. (A
// window that comes on the program's own, while the user works elsewhere,
// only asks for attention: sdl_keys_stay_elsewhere_test.) Skipped without
// xvfb-run, openbox, xdotool, Xlib or SDL2.
#include "windows.h"
#include "display/display.h"
#include "testkit/testkit.h"
#include "testkit/under_xvfb.h"
#include "ui/backend.h"

#include <gtest/gtest.h>

#include <string>

#if defined(QX_HAVE_SDL2) && defined(QX_HAVE_X11)
#include "display/sdl_backend.h"
#include "display/sdl_x11.h"
#include "x11_test_support.h"
#endif

namespace sdl_user_activation_test {
namespace {

#if defined(QX_HAVE_SDL2) && defined(QX_HAVE_X11)
namespace kit = qx::testkit;
using namespace x11_test_support;

void RunUserActions() {
    ASSERT_STREQ(qx::display::ChooseBackend(), "sdl");
    ASSERT_TRUE(kit::WaitForWindowManager()) << "openbox did not come up";
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    // The manager, where one runs, has come up and answers.
    ASSERT_TRUE(ManagerRoundTrip(d)) << "the window manager did not answer";
    // The user works in another program, then starts this one there.
    OtherClient other;
    ASSERT_TRUE(other.Open(700, 500));
    int looks = 0;
    ASSERT_TRUE(XSoon([&] {
        if (looks++ % 50 == 0) other.TakeFocus();
        return other.Focus() != 0 && other.Focus() != PointerRoot && other.Focus() != DefaultRootWindow(d);
    }));
    const Window elsewhere = other.Focus();

    // The program's first dialog (the port) and its box come forward with
    // the keys; the user answers both with Return.
    bool dialogFocused = false;
    kit::OnNextModal([&](HWND modal) {
        dialogFocused = kit::SoonTrue([&] { return XFocusOf(d) == XWindowOf(modal); }, 10000);
        Xdotool({"key", "Return"});
    });
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &kOkCancelDialog, nullptr, EndingDialogProc, 0), IDOK);
    EXPECT_TRUE(dialogFocused) << "the dialog of the program the user started did not get the keys";
    bool boxFocused = false;
    kit::OnNextModal([&](HWND modal) {
        boxFocused = kit::SoonTrue([&] { return XFocusOf(d) == XWindowOf(modal); }, 10000);
        Xdotool({"key", "Return"});
    });
    EXPECT_EQ(MessageBoxW(nullptr, u"Port COM1 choisi.", u"Zodov", MB_OK), IDOK);
    EXPECT_TRUE(boxFocused) << "the box did not get the keys";
    // The box gone, the keys fall back at once to the program that had
    // them before, as a window manager hands them on, while the program
    // runs its loop (opening its port): within the moment the program
    // allows for a hand-over of its own, however busy the machine.
    other.TakeFocus();
    ASSERT_TRUE(kit::SoonTrue([&] { return other.Focus() == elsewhere; }));

    // The main window that follows gets the keys.
    HWND frame = CreateWindowExW(0, u"STATIC", u"ZODOV op PC", WS_OVERLAPPEDWINDOW, 60, 60, 500, 360, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    ShowWindow(frame, SW_SHOW);
    const Window frameX = XWindowOf(frame);
    EXPECT_TRUE(kit::SoonTrue([&] { return XFocusOf(d) == frameX && GetActiveWindow() == frame; }))
        << "the main window the user's answer brought did not get the keys";

    // The user turns to the other program; a later start hands a file over
    // and the frame comes forward with the keys.
    looks = 0;
    ASSERT_TRUE(kit::SoonTrue([&] {
        if (looks++ % 25 == 0) other.TakeFocus();
        return GetActiveWindow() == nullptr && XFocusOf(d) != frameX;
    })) << "the other program did not get the keys";
    EXPECT_NE(other.Focus(), frameX);
    qx::ui::CurrentBackend().UserAskedFromOutside();
    SetForegroundWindow(frame);
    EXPECT_TRUE(kit::SoonTrue([&] { return XFocusOf(d) == frameX && GetActiveWindow() == frame; }))
        << "the frame a handed-over file brought forward did not get the keys";
    DestroyWindow(frame);
    XCloseDisplay(d);
    qx::display::UninstallSdlBackend();
}
#endif

} // namespace
} // namespace sdl_user_activation_test

TEST(SdlUserActivation, WindowsTheUserAskedForGetTheKeysOnABareDisplay) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    qx::testkit::ExpectPassesUnderXvfb("SdlUserActivationChild.*", {.timeoutSeconds = 60});
}

TEST(SdlUserActivation, WindowsTheUserAskedForGetTheKeysUnderOpenbox) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    qx::testkit::ExpectPassesUnderXvfb("SdlUserActivationChild.*",
                                       {.timeoutSeconds = 60, .withWindowManager = true});
}

// Run by the tests above inside xvfb-run.
TEST(SdlUserActivationChild, DISABLED_StartedAndHandedOver) {
#if !defined(QX_HAVE_SDL2) || !defined(QX_HAVE_X11)
    GTEST_SKIP() << "built without SDL2 or Xlib";
#else
    sdl_user_activation_test::RunUserActions();
#endif
}
