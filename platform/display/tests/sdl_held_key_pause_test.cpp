// A Return held down that answered a box, and still held while the keys are
// away from the program for longer than any repeat pause (another program
// has them, as on a machine too busy to give the next dialog the keys at
// once): when the user clicks the next dialog, the repeats X then sends it
// are still the box's key and reach nothing, under the SDL2 backend on a
// bare X display and with openbox (the tests run themselves again under
// xvfb-run). Skipped without xvfb-run, openbox, xdotool, Xlib or SDL2.
#include "windows.h"
#include "display/display.h"
#include "testkit/testkit.h"
#include "testkit/under_xvfb.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#if defined(QX_HAVE_SDL2) && defined(QX_HAVE_X11)
#include "display/sdl_backend.h"
#include "display/sdl_x11.h"
#include "x11_test_support.h"

#include <X11/keysym.h>
#endif

namespace sdl_held_key_pause_test {
namespace {

#if defined(QX_HAVE_SDL2) && defined(QX_HAVE_X11)
namespace kit = qx::testkit;
using namespace x11_test_support;

int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

// The OK commands the dialog after the box gets (a Return that reached it);
// it ends on Cancel (Escape).
std::atomic<int> g_oks{0};
INT_PTR CALLBACK CountingDialogProc(HWND h, UINT m, WPARAM wp, LPARAM) {
    if (m == WM_COMMAND && LOWORD(wp) == IDOK) ++g_oks;
    if (m == WM_COMMAND && LOWORD(wp) == IDCANCEL) EndDialog(h, IDCANCEL);
    return m == WM_INITDIALOG || m == WM_COMMAND;
}

// The user and another program, on connections of their own.
struct User {
    Window frame = 0;
    std::atomic<bool> awayLongEnough{false};
    std::atomic<HWND> dialog{nullptr};
    bool boxAnswered = false;
    int repeatsAway = 0; // Return's repeats the other program got
    long awayMs = 0;     // X time between the first and the last of them
    bool dialogGotKeys = false;
    int repeatsInDialog = 0; // Return's repeats X gave the dialog

    void Run() {
        Display* d = XOpenDisplay(nullptr);
        if (!d) return;
        const KeyCode returnKey = XKeysymToKeycode(d, XK_Return);
        // The box has the keys: Return goes down and stays down.
        const bool boxUp = XSoon([&] {
            const Window w = XFocusOf(d);
            return w != frame && w > PointerRoot;
        });
        if (!boxUp) return XCloseDisplay(d), void();
        std::string output;
        qx::testkit::RunProgram({"xdotool", "keydown", "Return"}, output);
        boxAnswered = XSoon([&] { return XFocusOf(d) == frame || XFocusOf(d) <= PointerRoot; });
        // Another program takes the keys while Return repeats, for more
        // than one and a half seconds of X's time.
        OtherClient other;
        if (other.Open()) {
            Display* o = XOpenDisplay(nullptr);
            XSelectInput(o, other.Id(), KeyPressMask);
            XSync(o, False);
            // Its window keeps the keys (taken again if the program takes
            // them back as its box goes) for the whole span.
            Time first = 0, last = 0;
            XSoon(
                [&] {
                    if (other.Focus() != other.Id()) {
                        other.TakeFocus();
                        first = 0;
                    }
                    while (XPending(o)) {
                        XEvent e;
                        XNextEvent(o, &e);
                        if (e.type != KeyPress || e.xkey.keycode != returnKey) continue;
                        if (!first) first = e.xkey.time;
                        last = e.xkey.time;
                        ++repeatsAway;
                    }
                    return first && last - first > 2500;
                },
                30000);
            awayMs = first ? long(last - first) : 0;
            XCloseDisplay(o);
            awayLongEnough = true;
            // The program shows its next dialog meanwhile; the user clicks it.
            if (XSoon([&] { return dialog.load() && XWindowOf(dialog) && Viewable(d, XWindowOf(dialog)); })) {
                RECT r{};
                GetWindowRect(dialog, &r);
                Xdotool(
                    {"mousemove", std::to_string(r.left + 12), std::to_string(r.bottom - 8), "click", "1"});
                const Window dialogX = XWindowOf(dialog);
                dialogGotKeys = XSoon([&] { return XFocusOf(d) == dialogX; });
                if (dialogGotKeys) {
                    XSelectInput(d, dialogX, KeyPressMask);
                    XSync(d, False);
                    XSoon([&] {
                        while (XPending(d)) {
                            XEvent e;
                            XNextEvent(d, &e);
                            if (e.type == KeyPress && e.xkey.keycode == returnKey) ++repeatsInDialog;
                        }
                        return repeatsInDialog >= 5 || XFocusOf(d) != dialogX;
                    });
                }
            }
        }
        awayLongEnough = true;
        qx::testkit::RunProgram({"xdotool", "keyup", "Return"}, output);
        // The user answers the dialog on purpose.
        if (dialogGotKeys && XFocusOf(d) == XWindowOf(dialog)) {
            qx::testkit::RunProgram({"xdotool", "key", "Escape"}, output);
        } else if (HWND left = dialog) {
            PostMessageW(left, WM_COMMAND, IDCANCEL, 0);
        }
        XCloseDisplay(d);
    }
};

void RunHeldReturnAcrossAPause() {
    ASSERT_STREQ(qx::display::ChooseBackend(), "sdl");
    ASSERT_TRUE(kit::WaitForWindowManager()) << "openbox did not come up";
    XSetErrorHandler(IgnoreXError); // the windows close under the user's connection
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    HWND frame = CreateWindowExW(0, u"STATIC", u"Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 520, 380,
                                 nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(kit::SoonTrue([&] { return XFocusOf(d) == XWindowOf(frame); }));
    kit::SetUnansweredTimeout(60000); // the user's thread answers, however slowly
    User user{.frame = XWindowOf(frame)};
    std::thread other([&user] { user.Run(); });
    EXPECT_EQ(MessageBoxW(frame, u"Écraser le fichier ?", u"ZodovMDI", MB_OKCANCEL), IDOK);
    // The next dialog comes once the keys have been away long enough.
    EXPECT_TRUE(kit::SoonTrue([&] { return user.awayLongEnough.load(); }, 40000));
    g_oks = 0;
    kit::OnNextModal([&](HWND dialog) { user.dialog = dialog; });
    EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &kOkCancelDialog, frame, CountingDialogProc, 0), IDCANCEL);
    other.join();
    kit::SetUnansweredTimeout(3000);
    EXPECT_TRUE(user.boxAnswered) << "Return did not answer the box";
    EXPECT_GT(user.awayMs, 1500) << "the keys were away only " << user.awayMs << " ms (" << user.repeatsAway
                                 << " repeats)";
    EXPECT_TRUE(user.dialogGotKeys) << "the click did not give the dialog the keys";
    EXPECT_GE(user.repeatsInDialog, 3) << "X gave the dialog no repeats of the held Return";
    EXPECT_EQ(g_oks.load(), 0) << "the held Return reached the next dialog after the pause";
    EXPECT_TRUE(kit::RunUntil([] { return GetAsyncKeyState(VK_RETURN) >= 0; }, 5000))
        << "Return stays held after it was let go";
    DestroyWindow(frame);
    XCloseDisplay(d);
    qx::display::UninstallSdlBackend();
}
#endif

} // namespace
} // namespace sdl_held_key_pause_test

TEST(SdlHeldKeyPause, AReturnHeldWhileTheKeysWereAwayReachesNoDialogOnABareDisplay) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    qx::testkit::ExpectPassesUnderXvfb("SdlHeldKeyPauseChild.*", {.timeoutSeconds = 60});
}

TEST(SdlHeldKeyPause, AReturnHeldWhileTheKeysWereAwayReachesNoDialogUnderOpenbox) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    qx::testkit::ExpectPassesUnderXvfb("SdlHeldKeyPauseChild.*",
                                       {.timeoutSeconds = 60, .withWindowManager = true});
}

// Run by the tests above inside xvfb-run.
TEST(SdlHeldKeyPauseChild, DISABLED_HeldReturnAcrossAPause) {
#if !defined(QX_HAVE_SDL2) || !defined(QX_HAVE_X11)
    GTEST_SKIP() << "built without SDL2 or Xlib";
#else
    sdl_held_key_pause_test::RunHeldReturnAcrossAPause();
#endif
}
