// A message box that names the frame while a modal window of the frame is
// up (a box the frame posts itself, a box another thread opens), under the
// SDL2 backend on a bare X display and on a desktop that openbox manages
// (the tests run themselves again under xvfb-run): the box is owned by the
// modal window in front of the frame, shows above it with the keys (the
// window manager is told that owner), stays above it and keeps the keys
// when the user clicks the modal window, and Return and Escape answer it.
// Skipped without xvfb-run, openbox, xdotool, Xlib or SDL2.
#include "windows.h"
#include "display/display.h"
#include "testkit/testkit.h"
#include "testkit/under_xvfb.h"
#include "ui/dlg_modal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#if defined(QX_HAVE_SDL2) && defined(QX_HAVE_X11)
#include "display/sdl_backend.h"
#include "display/sdl_x11.h"
#include "x11_test_support.h"
#include <unistd.h>
#endif

namespace sdl_box_over_dialog_test {
namespace {

#if defined(QX_HAVE_SDL2) && defined(QX_HAVE_X11)
namespace kit = qx::testkit;
using namespace x11_test_support;

constexpr UINT kPostedBox = WM_APP + 7;
constexpr const char16_t* kBoxText = u"Ce fichier n'est pas un fichier de trace.";
std::atomic<int> g_boxResult{0};

// The box every source opens, naming the frame.
void OpenBox(HWND frame) {
    g_boxResult = MessageBoxW(frame, kBoxText, u"ZodovMDI", MB_OKCANCEL | MB_ICONEXCLAMATION);
}

LRESULT CALLBACK FrameProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == kPostedBox) {
        OpenBox(h);
        return 0;
    }
    return DefWindowProcW(h, m, wp, lp);
}

// The newest message box the program shows, opened after the loop with
// that serial, or null.
HWND NewestBoxAfter(uint64_t serial) {
    HWND box = nullptr;
    for (const qx::ui::ModalLoop& l : qx::ui::ProcessModalLoops())
        if (l.kind != qx::ui::ModalKind::Dialog && l.serial > serial && IsWindowVisible(l.hwnd)) box = l.hwnd;
    return box;
}

uint64_t SerialOf(HWND modal) {
    for (const qx::ui::ModalLoop& l : qx::ui::ProcessModalLoops())
        if (l.hwnd == modal) return l.serial;
    return 0;
}

// A point of the window that the other does not cover (screen).
std::optional<POINT> UncoveredPoint(HWND window, HWND cover) {
    RECT w{}, c{};
    GetWindowRect(window, &w);
    GetWindowRect(cover, &c);
    for (int y = w.top + 4; y < w.bottom - 2; y += 4)
        for (int x = w.left + 4; x < w.right - 2; x += 4) {
            const POINT p{x, y};
            if (!PtInRect(&c, p)) return p;
        }
    return std::nullopt;
}

// What the user saw of the box, checked on the user's own thread while the
// program runs its loops.
struct Seen {
    bool found = false;
    HWND owner = nullptr;
    bool aboveWithKeys = false;
    Window transientFor = 0;
    Window modalX = 0; // the modal window's own X window
    bool clicked = false;
    bool aboveAfterClick = false;
    bool closed = false;
    bool modalHadKeysAgain = false;
};

// The user: waits for the box in front of the modal window, looks at it,
// clicks the modal window, answers the box with the key, then closes the
// modal window with Escape. A box or window left up is closed by message,
// so that the test fails instead of hanging.
void User(HWND modal, uint64_t modalSerial, const char* key, Seen* seen) {
    Display* x = XOpenDisplay(nullptr);
    if (!x) return;
    HWND box = nullptr;
    seen->found = XSoon([&] {
        box = NewestBoxAfter(modalSerial);
        return box && XWindowOf(box) && Viewable(x, XWindowOf(box));
    });
    if (seen->found) {
        seen->owner = GetWindow(box, GW_OWNER);
        const Window boxX = XWindowOf(box), modalX = XWindowOf(modal);
        auto aboveWithKeys = [&] { return StackedAbove(x, boxX, modalX) && XFocusOf(x) == boxX; };
        seen->aboveWithKeys = XSoon(aboveWithKeys);
        Window owner = 0;
        if (XGetTransientForHint(x, boxX, &owner)) seen->transientFor = owner;
        seen->modalX = modalX;
        // A click on the modal window beside the box.
        if (const auto at = UncoveredPoint(modal, box)) {
            seen->clicked =
                Xdotool({"mousemove", std::to_string(at->x), std::to_string(at->y), "click", "1"}) &&
                ManagerRoundTrip(x) && PointerRoundTripFromUser(x);
            seen->aboveAfterClick = seen->clicked && XSoon(aboveWithKeys);
        }
        if (seen->aboveAfterClick) Xdotool({"key", key});
        seen->closed = XSoon([&] { return !IsWindow(box); });
        if (!seen->closed) PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
    }
    seen->modalHadKeysAgain = XSoon([&] { return XFocusOf(x) == XWindowOf(modal); });
    if (seen->modalHadKeysAgain) Xdotool({"key", "Escape"});
    if (!XSoon([&] { return !IsWindow(modal); })) PostMessageW(modal, WM_COMMAND, IDCANCEL, 0);
    XCloseDisplay(x);
}

enum class Source { Posted, Thread };

void RunBoxesOverModalWindows(Source source) {
    ASSERT_STREQ(qx::display::ChooseBackend(), "sdl");
    ASSERT_TRUE(kit::WaitForWindowManager()) << "openbox did not come up";
    const bool managed = kit::WindowManagerAsked();
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    RegisterWindowClass(u"BoxOverDialogFrame", FrameProc, COLOR_APPWORKSPACE);
    HWND frame = CreateWindowExW(0, u"BoxOverDialogFrame", u"Quorix", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40,
                                 40, 700, 520, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(kit::SoonTrue([&] { return XFocusOf(d) == XWindowOf(frame); }));
    // The user's thread answers every modal window here, however slowly.
    kit::SetUnansweredTimeout(60000);

    struct ModalKind {
        const char* name;
        std::function<INT_PTR()> run; // gives what ends it on Escape
        INT_PTR escaped;
    };
    const ModalKind kinds[] = {
        {"a dialog",
         [&] { return DialogBoxIndirectParamW(nullptr, &kOkCancelDialog, frame, EndingDialogProc, 0); },
         IDCANCEL},
        {"a message box",
         [&] {
             // Wider than the box that comes over it, so that the user can
             // click it beside that box.
             return (INT_PTR)MessageBoxW(
                 frame,
                 u"Enregistrer la trace avant de fermer ? Les enregistrements en cours "
                 u"seront perdus si vous ne les enregistrez pas maintenant.",
                 u"ZodovMDI", MB_OKCANCEL);
         },
         IDCANCEL},
    };
    const struct {
        const char* xdotoolKey;
        int answer;
    } keys[] = {{"Return", IDOK}, {"Escape", IDCANCEL}};
    for (const ModalKind& kind : kinds)
        for (const auto& key : keys) {
            SCOPED_TRACE(std::string("over ") + kind.name + ", answered by " + key.xdotoolKey);
            g_boxResult = 0;
            HWND modal = nullptr;
            Seen seen;
            std::thread user, opener;
            kit::OnNextModal([&](HWND m) {
                modal = m;
                user = std::thread(User, m, SerialOf(m), key.xdotoolKey, &seen);
                if (source == Source::Posted)
                    PostMessageW(frame, kPostedBox, 0, 0);
                else
                    opener = std::thread(OpenBox, frame);
            });
            const INT_PTR ended = kind.run();
            if (user.joinable()) user.join();
            if (opener.joinable()) opener.join();
            ASSERT_NE(modal, nullptr);
            ASSERT_TRUE(seen.found) << "no box came";
            EXPECT_EQ(seen.owner, modal) << "the box is not owned by the window in front of the frame";
            EXPECT_TRUE(seen.aboveWithKeys) << "the box came without the keys or behind";
            if (managed) {
                EXPECT_EQ(seen.transientFor, seen.modalX) << "the manager is told another owner";
            }
            EXPECT_TRUE(seen.clicked) << "the click on the modal window did not happen";
            EXPECT_TRUE(seen.aboveAfterClick) << "a click on the modal window put the box behind it";
            EXPECT_TRUE(seen.closed) << "the key did not answer the box";
            EXPECT_EQ(g_boxResult.load(), key.answer);
            EXPECT_TRUE(seen.modalHadKeysAgain) << "the keys did not come back to the modal window";
            EXPECT_EQ(ended, kind.escaped);
            EXPECT_TRUE(IsWindowEnabled(frame));
            ASSERT_TRUE(kit::SoonTrue([&] { return XFocusOf(d) == XWindowOf(frame); }));
        }
    kit::SetUnansweredTimeout(3000);
    DestroyWindow(frame);
    XCloseDisplay(d);
    qx::display::UninstallSdlBackend();
}
#endif

} // namespace
} // namespace sdl_box_over_dialog_test

TEST(SdlBoxOverDialog, APostedBoxComesAboveTheModalWindowOnABareDisplay) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    qx::testkit::ExpectPassesUnderXvfb("SdlBoxOverDialogChild.*Posted");
}

TEST(SdlBoxOverDialog, APostedBoxComesAboveTheModalWindowUnderOpenbox) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    qx::testkit::ExpectPassesUnderXvfb("SdlBoxOverDialogChild.*Posted", {.withWindowManager = true});
}

TEST(SdlBoxOverDialog, AThreadsBoxComesAboveTheModalWindowOnABareDisplay) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    qx::testkit::ExpectPassesUnderXvfb("SdlBoxOverDialogChild.*Thread");
}

TEST(SdlBoxOverDialog, AThreadsBoxComesAboveTheModalWindowUnderOpenbox) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    qx::testkit::ExpectPassesUnderXvfb("SdlBoxOverDialogChild.*Thread", {.withWindowManager = true});
}

// Run by the tests above inside xvfb-run.
TEST(SdlBoxOverDialogChild, DISABLED_Posted) {
#if !defined(QX_HAVE_SDL2) || !defined(QX_HAVE_X11)
    GTEST_SKIP() << "built without SDL2 or Xlib";
#else
    sdl_box_over_dialog_test::RunBoxesOverModalWindows(sdl_box_over_dialog_test::Source::Posted);
#endif
}

TEST(SdlBoxOverDialogChild, DISABLED_Thread) {
#if !defined(QX_HAVE_SDL2) || !defined(QX_HAVE_X11)
    GTEST_SKIP() << "built without SDL2 or Xlib";
#else
    sdl_box_over_dialog_test::RunBoxesOverModalWindows(sdl_box_over_dialog_test::Source::Thread);
#endif
}
