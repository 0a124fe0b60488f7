// A window a command opens gets the keys, under the SDL2 backend on a real
// X server, bare and with openbox (the tests run themselves again under
// xvfb-run): the user confirms a dialog with Return and the command then
// opens a window of the frame (as "Gestion configuration Zodov" opens the
// transfer window after its source dialog); the keys go to that window and
// stay there, though the program handed them to the frame as the dialog
// closed. Skipped without xvfb-run, openbox, xdotool, Xlib or SDL2.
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
#endif

namespace sdl_command_window_keys_test {
namespace {

#if defined(QX_HAVE_SDL2) && defined(QX_HAVE_X11)
namespace kit = qx::testkit;
using namespace x11_test_support;

void RunCommands() {
    ASSERT_STREQ(qx::display::ChooseBackend(), "sdl");
    ASSERT_TRUE(kit::WaitForWindowManager()) << "openbox did not come up";
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    HWND frame = CreateWindowExW(0, u"STATIC", u"Quorix", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60, 640, 480,
                                 nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(kit::SoonTrue([&] { return XFocusOf(d) == XWindowOf(frame); }));
    // The window the command opens: owned by the frame, with a minimise box.
    const struct {
        const char* name;
        DWORD style;
    } windows[] = {
        {"owned window", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME},
        {"owned fixed window", WS_POPUP | WS_CAPTION | WS_SYSMENU},
    };
    for (const auto& w : windows)
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(std::string(w.name) + ", round " + std::to_string(round));
            kit::OnNextModal([&](HWND) { Xdotool({"key", "Return"}); });
            ASSERT_EQ(DialogBoxIndirectParamW(nullptr, &kOkCancelDialog, frame, EndingDialogProc, 0), IDOK);
            HWND opened = CreateWindowExW(0, u"STATIC", u"Gestión de Configuración", w.style, 100, 90, 420, 320,
                                          frame, nullptr, nullptr, nullptr);
            ASSERT_NE(opened, nullptr);
            ShowWindow(opened, SW_SHOW);
            const Window openedX = XWindowOf(opened);
            EXPECT_TRUE(kit::SoonTrue([&] { return XFocusOf(d) == openedX && GetActiveWindow() == opened; }))
                << "the keys did not come to the window";
            // The focus handed to the frame as the dialog closed arrives
            // meanwhile; the window keeps the keys.
            kit::RunUntil([] { return false; }, 500);
            EXPECT_EQ(XFocusOf(d), openedX) << "the keys went back to the frame";
            EXPECT_EQ(GetActiveWindow(), opened);
            DestroyWindow(opened);
            ASSERT_TRUE(kit::SoonTrue([&] { return XFocusOf(d) == XWindowOf(frame); }));
        }
    DestroyWindow(frame);
    XCloseDisplay(d);
    qx::display::UninstallSdlBackend();
}
#endif

} // namespace
} // namespace sdl_command_window_keys_test

TEST(SdlCommandWindowKeys, AWindowACommandOpensGetsTheKeysOnABareDisplay) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    qx::testkit::ExpectPassesUnderXvfb("SdlCommandWindowKeysChild.*", {.timeoutSeconds = 90});
}

TEST(SdlCommandWindowKeys, AWindowACommandOpensGetsTheKeysUnderOpenbox) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    qx::testkit::ExpectPassesUnderXvfb("SdlCommandWindowKeysChild.*",
                                       {.timeoutSeconds = 90, .withWindowManager = true});
}

// Run by the tests above inside xvfb-run.
TEST(SdlCommandWindowKeysChild, DISABLED_WindowsCommandsOpen) {
#if !defined(QX_HAVE_SDL2) || !defined(QX_HAVE_X11)
    GTEST_SKIP() << "built without SDL2 or Xlib";
#else
    sdl_command_window_keys_test::RunCommands();
#endif
}
