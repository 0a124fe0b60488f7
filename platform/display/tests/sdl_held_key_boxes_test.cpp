// Every kind of message box coming over a dialog, with Return and with
// Escape held down, under the SDL2 backend on a bare X display and with
// openbox (the tests run themselves again under xvfb-run). The user holds
// the key on the dialog, whose command opens the box; the program is busy
// meanwhile, so that X queues the key's repeats to the dialog before the
// box is up. The box must wait for the user's own answer, pressed after it
// had the keys and held in turn while the program is busy again; the next
// dialog, shown at once after the box, must wait for its own key through
// the repeats of that answer. Skipped without xvfb-run, openbox, xdotool,
// Xlib or SDL2.
#include "windows.h"
#include "display/display.h"
#include "testkit/testkit.h"
#include "testkit/under_xvfb.h"

#include <gtest/gtest.h>

#include <atomic>
#include <initializer_list>
#include <string>
#include <thread>

#if defined(QX_HAVE_SDL2) && defined(QX_HAVE_X11)
#include "display/sdl_backend.h"
#include "display/sdl_x11.h"
#include "x11_test_support.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>
#endif

namespace sdl_held_key_boxes_test {
namespace {

#if defined(QX_HAVE_SDL2) && defined(QX_HAVE_X11)
namespace kit = qx::testkit;
using namespace x11_test_support;

int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

// A key the user presses, as xdotool names it, and its X key symbol.
struct Key {
    const char* name;
    KeySym sym;
};
constexpr Key kReturn{"Return", XK_Return}, kEscape{"Escape", XK_Escape};

// A kind of box, and the user's own answer to it after the held key: a key
// whose answer differs from the held key's where the box has one.
struct BoxCase {
    const char* name;
    UINT style;
    Key afterReturn; // the answer when Return was held
    int afterReturnGives;
    int defaultButton; // Return's answer, given after a held Escape
};
const BoxCase kBoxes[] = {
    {"MB_OK", MB_OK, kEscape, IDOK, IDOK},
    {"MB_OKCANCEL", MB_OKCANCEL, kEscape, IDCANCEL, IDOK},
    {"MB_ABORTRETRYIGNORE", MB_ABORTRETRYIGNORE, {"i", XK_i}, IDIGNORE, IDABORT},
    {"MB_YESNOCANCEL", MB_YESNOCANCEL, kEscape, IDCANCEL, IDYES},
    {"MB_YESNO", MB_YESNO, {"n", XK_n}, IDNO, IDYES},
    {"MB_RETRYCANCEL", MB_RETRYCANCEL, kEscape, IDCANCEL, IDRETRY},
    {"MB_CANCELTRYCONTINUE", MB_CANCELTRYCONTINUE, kEscape, IDCANCEL, IDCANCEL},
};

constexpr UINT kBusyWithTheBoxUp = WM_APP + 3;

// What the program and the user share in one case.
struct Walk {
    UINT style = 0;
    std::atomic<bool> heldKeyQueued{false}; // X queued the held key's repeats to the dialog
    std::atomic<bool> answerQueued{false};  // X queued the answer's press and repeats to the box
    std::atomic<bool> answerPressed{false}; // the user pressed the answer
    std::atomic<bool> boxOpened{false};
    std::atomic<int> boxResult{0};
    std::atomic<bool> answeredByTheUser{false}; // the box ended after the user's answer
    std::atomic<int> nextOks{0}, nextCancels{0};
    std::u16string nextTyped; // what the next dialog's edit box got
};
Walk* g_walk = nullptr;

// The program busy (painting, on a slow machine) until the user's side
// has seen X queue what it waits for, within a bound.
void BusyUntil(const std::atomic<bool>& flag) {
    XSoon([&] { return flag.load(); }, 15000);
}

// The dialog the user holds the key on: its command opens the box over it
// (as OK opens "overwrite?", Cancel "discard the changes?"), then it ends.
INT_PTR CALLBACK HeldOnDialogProc(HWND h, UINT m, WPARAM wp, LPARAM) {
    Walk& w = *g_walk;
    if (m == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) && !w.boxOpened) {
        w.boxOpened = true;
        BusyUntil(w.heldKeyQueued);
        PostMessageW(h, kBusyWithTheBoxUp, 0, 0);
        w.boxResult = MessageBoxW(h, u"Écraser le fichier existant ?", u"ZodovMDI", w.style);
        w.answeredByTheUser = w.answerPressed.load();
        EndDialog(h, LOWORD(wp));
        return TRUE;
    }
    if (m == kBusyWithTheBoxUp) {
        // Busy again once the box shows, while the user answers it.
        const HWND box = GetWindow(h, GW_ENABLEDPOPUP);
        if (!box || !IsWindowVisible(box))
            PostMessageW(h, kBusyWithTheBoxUp, 0, 0);
        else
            BusyUntil(w.answerQueued);
        return TRUE;
    }
    return m == WM_INITDIALOG;
}

// The dialog shown right after: counts what reached it, ends on Cancel.
INT_PTR CALLBACK NextDialogProc(HWND h, UINT m, WPARAM wp, LPARAM) {
    Walk& w = *g_walk;
    if (m == WM_COMMAND && LOWORD(wp) == IDOK) ++w.nextOks;
    if (m == WM_COMMAND && LOWORD(wp) == IDCANCEL) {
        ++w.nextCancels;
        WCHAR text[64] = {};
        GetDlgItemTextW(h, 1001, text, 64);
        w.nextTyped = text;
        EndDialog(h, IDCANCEL);
    }
    return m == WM_INITDIALOG || m == WM_COMMAND;
}

// The user, on an X connection of its own.
class User {
public:
    explicit User(Window frame) : frame_(frame) {}

    bool dialogTookTheKey = false, boxGotTheRepeats = false, boxTookTheAnswer = false;
    bool nextGotTheRepeats = false, nextOutlasted = false;

    void Run(Walk& w, Key held, Key answer) {
        d_ = XOpenDisplay(nullptr);
        if (!d_) return;
        // The key is held on the dialog until X has queued its repeats there.
        const Window dialog = FocusedNotIn({frame_});
        dialogTookTheKey = dialog && Presses(dialog, held, [&] { Xdotool({"keydown", held.name}); });
        w.heldKeyQueued = true;
        // The box gets the keys while the key is still held; the user lets
        // it go and answers, holding the answer down.
        const Window box = dialog ? FocusedNotIn({frame_, dialog}) : 0;
        boxGotTheRepeats = box && Presses(box, held, [] {});
        w.answerPressed = true;
        Xdotool({"keyup", held.name});
        boxTookTheAnswer = box && Presses(box, answer, [&] { Xdotool({"keydown", answer.name}); });
        w.answerQueued = true;
        // The next dialog gets the keys while the answer is still held.
        const Window next = box ? FocusedNotIn({frame_, dialog, box}) : 0;
        nextGotTheRepeats = next && Presses(next, answer, [] {});
        nextOutlasted = next && XFocusOf(d_) == next;
        Xdotool({"keyup", answer.name});
        if (nextOutlasted) Xdotool({"key", "Escape"});
        XCloseDisplay(d_);
    }

private:
    // The first window other than these that gets the keys (0: none in time).
    Window FocusedNotIn(std::initializer_list<Window> seen) {
        Window w = 0;
        XSoon([&] {
            w = XFocusOf(d_);
            if (w <= PointerRoot) return false;
            for (Window s : seen)
                if (w == s) return false;
            return true;
        });
        return w > PointerRoot ? w : 0;
    }

    // Does `press`, then waits until X has sent the window the key's press
    // and two repeats while it keeps the keys.
    bool Presses(Window w, Key key, const std::function<void()>& press) {
        const KeyCode code = XKeysymToKeycode(d_, key.sym);
        XSelectInput(d_, w, KeyPressMask);
        XSync(d_, False);
        press();
        int presses = 0;
        XSoon([&] {
            while (XPending(d_)) {
                XEvent e;
                XNextEvent(d_, &e);
                if (e.type == KeyPress && e.xkey.window == w && e.xkey.keycode == code) ++presses;
            }
            return presses >= 3 || XFocusOf(d_) != w;
        });
        return presses >= 3;
    }

    const Window frame_;
    Display* d_ = nullptr;
};

void RunWalk() {
    ASSERT_STREQ(qx::display::ChooseBackend(), "sdl");
    ASSERT_TRUE(kit::WaitForWindowManager()) << "openbox did not come up";
    XSetErrorHandler(IgnoreXError); // the windows close under the user's connection
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    // X repeats a held key soon and fast: a program slower than that meets
    // the repeats queued behind the press.
    XkbSetAutoRepeatRate(d, XkbUseCoreKbd, 150, 30);
    XSync(d, False);
    HWND frame = CreateWindowExW(0, u"STATIC", u"Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 560, 420,
                                 nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(kit::SoonTrue([&] { return XFocusOf(d) == XWindowOf(frame); }));
    for (const BoxCase& box : kBoxes) {
        for (const Key& held : {kReturn, kEscape}) {
            SCOPED_TRACE(std::string(box.name) + " over a dialog, " + held.name + " held");
            const bool returnHeld = held.sym == XK_Return;
            const Key answer = returnHeld ? box.afterReturn : kReturn;
            Walk walk;
            walk.style = box.style;
            g_walk = &walk;
            User user(XWindowOf(frame));
            std::thread other([&] { user.Run(walk, held, answer); });
            EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &kOkCancelDialog, frame, HeldOnDialogProc, 0),
                      returnHeld ? IDOK : IDCANCEL);
            // The next step's dialog at once, as the program goes on.
            EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &kOkCancelDialog, frame, NextDialogProc, 0), IDCANCEL);
            other.join();
            EXPECT_TRUE(user.dialogTookTheKey) << "X sent the dialog no repeats of the held key";
            EXPECT_TRUE(user.boxGotTheRepeats) << "the box did not outlast the held key's repeats";
            EXPECT_TRUE(user.boxTookTheAnswer) << "X sent the box no repeats of the answer";
            EXPECT_TRUE(walk.answeredByTheUser) << "the held key's repeats answered the box";
            EXPECT_EQ(walk.boxResult.load(), returnHeld ? box.afterReturnGives : box.defaultButton);
            EXPECT_TRUE(user.nextGotTheRepeats) << "X sent the next dialog no repeats of the answer";
            EXPECT_TRUE(user.nextOutlasted) << "the next dialog ended on the box's answer";
            EXPECT_EQ(walk.nextOks.load(), 0) << "the box's answer confirmed the next dialog";
            EXPECT_EQ(walk.nextCancels.load(), 1);
            EXPECT_EQ(walk.nextTyped, u"") << "the box's answer typed into the next dialog";
            EXPECT_TRUE(kit::RunUntil(
                [] { return GetAsyncKeyState(VK_RETURN) >= 0 && GetAsyncKeyState(VK_ESCAPE) >= 0; }, 5000))
                << "a key stays held after the dialogs";
            g_walk = nullptr;
            ASSERT_TRUE(kit::SoonTrue([&] { return XFocusOf(d) == XWindowOf(frame); }));
        }
    }
    DestroyWindow(frame);
    XCloseDisplay(d);
    qx::display::UninstallSdlBackend();
}
#endif

} // namespace
} // namespace sdl_held_key_boxes_test

TEST(SdlHeldKeyBoxes, NoHeldKeyAnswersABoxOrTheDialogAfterItOnABareDisplay) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    qx::testkit::ExpectPassesUnderXvfb("SdlHeldKeyBoxesChild.*", {.timeoutSeconds = 90});
}

TEST(SdlHeldKeyBoxes, NoHeldKeyAnswersABoxOrTheDialogAfterItUnderOpenbox) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    qx::testkit::ExpectPassesUnderXvfb("SdlHeldKeyBoxesChild.*",
                                       {.timeoutSeconds = 90, .withWindowManager = true});
}

// Run by the tests above inside xvfb-run.
TEST(SdlHeldKeyBoxesChild, DISABLED_EveryBoxWithReturnAndEscapeHeld) {
#if !defined(QX_HAVE_SDL2) || !defined(QX_HAVE_X11)
    GTEST_SKIP() << "built without SDL2 or Xlib";
#else
    sdl_held_key_boxes_test::RunWalk();
#endif
}
