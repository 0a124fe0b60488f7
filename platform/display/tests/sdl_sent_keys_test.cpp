// Keys another program sends to a window (`xdotool key --window`) under
// the SDL2 backend on a real X server, bare and with openbox (the tests run
// themselves again under xvfb-run). When the box has the keyboard focus,
// xdotool types the press (XTEST) and sends the release to the window the
// press closed, which fails: X then holds Return down and repeats it into
// whatever window has the focus. When it has not, both are sent
// (XSendEvent) and the release never arrives. Either way the sent Return
// answers its box and nothing stays pressed: the next dialog waits for its
// own key (Escape) through Return's repeats. Skipped without xvfb-run,
// openbox, xdotool, Xlib or SDL2.
#include "windows.h"
#include "display/display.h"
#include "testkit/testkit.h"
#include "testkit/under_xvfb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

#if defined(QX_HAVE_SDL2) && defined(QX_HAVE_X11)
#include "display/sdl_backend.h"
#include "display/sdl_x11.h"
#include "x11_test_support.h"

#include <X11/keysym.h>
#endif

namespace sdl_sent_keys_test {
namespace {

#if defined(QX_HAVE_SDL2) && defined(QX_HAVE_X11)
namespace kit = qx::testkit;
using namespace x11_test_support;

int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

bool XHoldsKey(Display* d, KeyCode code) {
    char keys[32] = {};
    XQueryKeymap(d, keys);
    return (keys[code / 8] >> (code % 8)) & 1;
}

// The window X gives the keys to once they leave `from` (0: none within
// 10 s): the box or dialog the program opened over it.
Window FocusAwayFrom(Display* d, Window from) {
    for (int i = 0; i < 500; ++i) {
        const Window w = XFocusOf(d);
        if (w != from && w > PointerRoot) return w;
        usleep(20000);
    }
    return 0;
}

// What another program does while the test's thread runs a box and then a
// dialog, on its own X connection: sends Return to the box once it has the
// keys, counts the repeats of Return the dialog gets while it has them
// (when X holds Return; a release sent meanwhile changes nothing), then
// types Escape to it.
struct Peer {
    Window frame = 0;
    bool returnHeld = false; // X held Return down after the box
    int repeats = 0;         // Return presses X gave the dialog
    bool outlasted = false;  // the dialog kept the keys through them

    void Run() {
        Display* d = XOpenDisplay(nullptr);
        if (!d) return;
        const KeyCode returnKey = XKeysymToKeycode(d, XK_Return);
        const Window box = FocusAwayFrom(d, frame);
        if (!box) return XCloseDisplay(d), void();
        std::string output;
        qx::testkit::RunProgram(
            {"xdotool", "key", "--delay", "150", "--window", std::to_string(box), "Return"}, output);
        // The box gone, the dialog gets the keys.
        for (int i = 0; i < 500 && XFocusOf(d) == box; ++i)
            usleep(20000);
        returnHeld = XHoldsKey(d, returnKey);
        const Window dialog = FocusAwayFrom(d, frame);
        if (!dialog) return XCloseDisplay(d), void();
        if (returnHeld) {
            XSelectInput(d, dialog, KeyPressMask);
            XSync(d, False);
            // The other program sends Return's release again, to the frame
            // (which has not the keys): X holds Return all the same.
            Xdotool({"keyup", "--window", std::to_string(frame), "Return"});
            for (int i = 0; i < 250 && repeats < 3 && XFocusOf(d) == dialog; ++i) {
                while (XPending(d)) {
                    XEvent e;
                    XNextEvent(d, &e);
                    if (e.type == KeyPress && e.xkey.keycode == returnKey) ++repeats;
                }
                usleep(20000);
            }
        }
        outlasted = XFocusOf(d) == dialog;
        if (outlasted) {
            qx::testkit::RunProgram({"xdotool", "key", "Escape"}, output);
        }
        // The user presses and lets go of Return: X holds it no more.
        if (returnHeld) {
            qx::testkit::RunProgram({"xdotool", "keyup", "Return"}, output);
        }
        XCloseDisplay(d);
    }
};

// The dialog after the box: counts the OK commands it gets (a Return that
// reached it) without ending on them, and ends on Cancel (Escape).
int g_oksAfterBox = 0;
INT_PTR CALLBACK CountingDialogProc(HWND h, UINT m, WPARAM wp, LPARAM) {
    if (m == WM_COMMAND && LOWORD(wp) == IDOK) ++g_oksAfterBox;
    if (m == WM_COMMAND && LOWORD(wp) == IDCANCEL) EndDialog(h, IDCANCEL);
    return m == WM_INITDIALOG || m == WM_COMMAND;
}

void RunSentReturn() {
    ASSERT_STREQ(qx::display::ChooseBackend(), "sdl");
    ASSERT_TRUE(kit::WaitForWindowManager()) << "openbox did not come up";
    XSetErrorHandler(IgnoreXError); // the peer's windows close under it
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    HWND frame = CreateWindowExW(0, u"STATIC", u"Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 80, 80, 520, 380,
                                 nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(kit::SoonTrue([&] { return XFocusOf(d) == XWindowOf(frame); }));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Peer peer{.frame = XWindowOf(frame)};
        std::thread other([&peer] { peer.Run(); });
        EXPECT_EQ(MessageBoxW(frame, u"Configuration chargée.", u"Cargar configuración", MB_OKCANCEL), IDOK);
        EXPECT_TRUE(kit::RunUntil([] { return GetAsyncKeyState(VK_RETURN) >= 0; }, 3000))
            << "Return stays held after the box";
        g_oksAfterBox = 0;
        EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &kOkCancelDialog, frame, CountingDialogProc, 0), IDCANCEL);
        other.join();
        // Whether X reported Return held or not, none of it reached the dialog.
        EXPECT_EQ(g_oksAfterBox, 0) << "a repeat of the box's Return reached the next dialog";
        EXPECT_TRUE(peer.outlasted) << "the dialog ended on the Return X holds (repeats " << peer.repeats
                                    << ")";
        if (peer.returnHeld) {
            EXPECT_GE(peer.repeats, 3);
        }
        EXPECT_TRUE(kit::RunUntil(
            [] { return GetAsyncKeyState(VK_RETURN) >= 0 && GetAsyncKeyState(VK_ESCAPE) >= 0; }, 3000))
            << "a key stays held after the dialog";
        ASSERT_TRUE(kit::SoonTrue([&] { return XFocusOf(d) == XWindowOf(frame); }));
    }
    DestroyWindow(frame);
    XCloseDisplay(d);
    qx::display::UninstallSdlBackend();
}
#endif

} // namespace
} // namespace sdl_sent_keys_test

namespace sdl_sent_keys_test {
namespace {

// The program's loop slowed down (its display thread waits before each look
// at its events) while a program on another X display works beside it, on a
// machine of any speed: the order in which the server's events and the
// program's loop meet changes, the outcome must not.
class SlowedBesideAnotherDisplay {
public:
    SlowedBesideAnotherDisplay()
        : stop_(std::filesystem::temp_directory_path() / ("qx-beside-" + std::to_string(getpid()))) {
        std::filesystem::remove(stop_);
        setenv("QX_TEST_BESIDE_STOP", stop_.c_str(), 1);
        // A delay the run already asks for stays.
        if (!getenv(kDelay)) setenv(kDelay, "40", 1), ownDelay_ = true;
        beside_ = std::thread([] {
            qx::testkit::RunSelfUnderXvfb("SdlSentKeysChild.DISABLED_WorkBeside",
                                          120 * qx::testkit::kSanitizerSlowdown);
        });
    }
    ~SlowedBesideAnotherDisplay() {
        { std::ofstream(stop_.c_str()); }
        beside_.join();
        std::filesystem::remove(stop_);
        if (ownDelay_) unsetenv(kDelay);
        unsetenv("QX_TEST_BESIDE_STOP");
    }
    SlowedBesideAnotherDisplay(const SlowedBesideAnotherDisplay&) = delete;
    SlowedBesideAnotherDisplay& operator=(const SlowedBesideAnotherDisplay&) = delete;

private:
    static constexpr const char* kDelay = "QX_TEST_EVENT_PUMP_DELAY_MS";
    std::filesystem::path stop_;
    bool ownDelay_ = false;
    std::thread beside_;
};

} // namespace
} // namespace sdl_sent_keys_test

TEST(SdlSentKeys, ASentReturnIsLetGoOnABareDisplay) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    qx::testkit::ExpectPassesUnderXvfb("SdlSentKeysChild.*Dialog", {.timeoutSeconds = 60});
}

TEST(SdlSentKeys, ASentReturnIsLetGoUnderOpenbox) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    qx::testkit::ExpectPassesUnderXvfb("SdlSentKeysChild.*Dialog",
                                       {.timeoutSeconds = 60, .withWindowManager = true});
}

TEST(SdlSentKeys, ASentReturnIsLetGoOnABareDisplaySlowedBesideAnotherDisplay) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    sdl_sent_keys_test::SlowedBesideAnotherDisplay slowed;
    qx::testkit::ExpectPassesUnderXvfb("SdlSentKeysChild.*Dialog", {.timeoutSeconds = 60});
}

TEST(SdlSentKeys, ASentReturnIsLetGoUnderOpenboxSlowedBesideAnotherDisplay) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    sdl_sent_keys_test::SlowedBesideAnotherDisplay slowed;
    qx::testkit::ExpectPassesUnderXvfb("SdlSentKeysChild.*Dialog",
                                       {.timeoutSeconds = 60, .withWindowManager = true});
}

// Run by the tests above inside xvfb-run.
TEST(SdlSentKeysChild, DISABLED_SentReturnThenADialog) {
#if !defined(QX_HAVE_SDL2) || !defined(QX_HAVE_X11)
    GTEST_SKIP() << "built without SDL2 or Xlib";
#else
    sdl_sent_keys_test::RunSentReturn();
#endif
}

// The program beside: windows coming and going on its own display, as fast
// as it can, until the test beside it is done.
TEST(SdlSentKeysChild, DISABLED_WorkBeside) {
#if !defined(QX_HAVE_SDL2) || !defined(QX_HAVE_X11)
    GTEST_SKIP() << "built without SDL2 or Xlib";
#else
    const char* stop = getenv("QX_TEST_BESIDE_STOP");
    if (!stop) GTEST_SKIP() << "run beside another test only";
    ASSERT_STREQ(qx::display::ChooseBackend(), "sdl");
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    for (int i = 0; !std::filesystem::exists(stop) && std::chrono::steady_clock::now() < until; ++i) {
        HWND w = CreateWindowExW(0, u"STATIC", u"À côté", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20 + i % 200,
                                 20 + i % 150, 300, 200, nullptr, nullptr, nullptr, nullptr);
        qx::testkit::Pump();
        DestroyWindow(w);
        qx::testkit::Pump();
    }
    qx::display::UninstallSdlBackend();
#endif
}
