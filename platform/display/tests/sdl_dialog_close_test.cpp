// A modal dialog closed as a user closes it, under the SDL2 backend on a
// desktop that openbox manages and on a bare X display (the tests run
// themselves again under xvfb-run): Alt+F4, the close button (the
// manager's, or the window's own without a manager) and Escape, for a
// template dialog and a message box; then Ctrl+N reaches the frame's
// command, with no menu opened by the Alt that went with Alt+F4. A dialog
// or box of a window the frame owns gives the keys back to that window,
// also after it was minimised and the frame chosen again. Under
// openbox, Alt with a drag that moves or sizes the frame leaves no menu
// selected either, however the Alt and the button are let go.
// Skipped without xvfb-run, openbox, xdotool, Xlib or SDL2.
#include "windows.h"
#include "display/display.h"
#include "testkit/testkit.h"
#include "testkit/under_xvfb.h"
#include "ui/dlg_modal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <vector>

#if defined(QX_HAVE_SDL2) && defined(QX_HAVE_X11)
#include "display/sdl_backend.h"
#include "display/sdl_x11.h"
#include "x11_test_support.h"
#include <unistd.h>
#endif

namespace sdl_dialog_close_test {
namespace {

#if defined(QX_HAVE_SDL2) && defined(QX_HAVE_X11)
namespace kit = qx::testkit;
using namespace x11_test_support;

constexpr UINT kNewCommand = 100;

HWND g_frame = nullptr;
std::atomic<int> g_commands{0};
std::atomic<int> g_keyMenus{0};

LRESULT CALLBACK FrameProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_COMMAND && LOWORD(wp) == kNewCommand) ++g_commands;
    if (m == WM_SYSCOMMAND && (wp & 0xFFF0) == SC_KEYMENU) ++g_keyMenus;
    return DefWindowProcW(h, m, wp, lp);
}

// The window the modal windows are opened from: the frame, or a window the
// frame owns (as the transfer window).
HWND g_modalOwner = nullptr;

// The modal window the frame's thread shows now (another thread asks).
HWND ShownModal() {
    const HWND owner = g_modalOwner ? g_modalOwner : g_frame;
    HWND fg = GetForegroundWindow();
    return fg && fg != owner && IsWindowVisible(fg) && GetWindow(fg, GW_OWNER) == owner ? fg : nullptr;
}

// The keys the window the frame owns gets.
std::atomic<int> g_ownedKeys{0};
LRESULT CALLBACK OwnedProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_KEYDOWN && wp == 'K') ++g_ownedKeys;
    return DefWindowProcW(h, m, wp, lp);
}

// How the user closes a dialog: Alt+F4, the close button (the manager's,
// or the window's own without a manager) and Escape.
struct Way {
    const char* name;
    std::function<void(Display*, HWND)> close;
};
std::vector<Way> ClosingWays(bool managed) {
    return {
        {"Alt+F4",
         [](Display*, HWND) {
             Xdotool({"key", "alt+F4"});
         }},
        {"close button",
         [managed](Display* x, HWND h) {
             if (managed)
                 SendDeleteWindow(x, h);
             else
                 ClickOwnCloseButton(h);
         }},
        {"Escape",
         [](Display*, HWND) {
             Xdotool({"key", "Escape"});
         }},
    };
}

HACCEL g_accel = nullptr;

// The frame with a menu and Ctrl+N for its command, shown and active.
void OpenFrame() {
    ASSERT_STREQ(qx::display::ChooseBackend(), "sdl");
    ASSERT_TRUE(kit::WaitForWindowManager()) << "openbox did not come up";
    RegisterWindowClass(u"DialogCloseFrame", FrameProc, COLOR_APPWORKSPACE);
    HMENU bar = CreateMenu(), file = CreatePopupMenu();
    AppendMenuW(file, MF_STRING, kNewCommand, u"&Nouveau\tCtrl+N");
    AppendMenuW(bar, MF_POPUP, (UINT_PTR)file, u"&Fichier");
    g_frame = CreateWindowExW(0, u"DialogCloseFrame", u"Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60, 640,
                              480, nullptr, bar, nullptr, nullptr);
    ASSERT_NE(g_frame, nullptr);
    ACCEL keys[] = {{FVIRTKEY | FCONTROL, 'N', (WORD)kNewCommand}};
    g_accel = CreateAcceleratorTableW(keys, 1);
    kit::SetPreTranslate([](MSG& m) { return TranslateAcceleratorW(g_frame, g_accel, &m) != 0; });
}

void CloseFrame() {
    kit::SetPreTranslate(nullptr);
    if (g_accel) DestroyAcceleratorTable(g_accel);
    g_accel = nullptr;
    if (g_frame) DestroyWindow(g_frame);
    g_frame = nullptr;
    qx::display::UninstallSdlBackend();
}

// Ctrl+N typed now reaches the frame's command, and no menu opened.
void ExpectCtrlNReachesTheFrame() {
    g_commands = 0;
    g_keyMenus = 0;
    ASSERT_TRUE(kit::SoonTrue([] { return GetActiveWindow() == g_frame; }))
        << "the frame is not active again";
    ASSERT_TRUE(Xdotool({"key", "ctrl+n"}));
    EXPECT_TRUE(kit::RunUntil([] { return g_commands > 0; }, 10000)) << "Ctrl+N was lost";
    EXPECT_EQ(g_keyMenus.load(), 0) << "the frame's menu opened";
}
#endif

} // namespace
} // namespace sdl_dialog_close_test

TEST(SdlDialogClose, AShortcutWorksAfterEveryWayOfClosingADialogUnderOpenbox) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    qx::testkit::ExpectPassesUnderXvfb("SdlDialogCloseChild.*CloseThenShortcut", {.withWindowManager = true});
}

TEST(SdlDialogClose, AShortcutWorksAfterEveryWayOfClosingADialogOnABareDisplay) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    qx::testkit::ExpectPassesUnderXvfb("SdlDialogCloseChild.*CloseThenShortcut");
}

TEST(SdlDialogClose, TheKeysGoBackToTheWindowTheFrameOwnsUnderOpenbox) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    qx::testkit::ExpectPassesUnderXvfb("SdlDialogCloseChild.*OwnedWindowCloseThenKey",
                                       {.withWindowManager = true});
}

TEST(SdlDialogClose, TheKeysGoBackToTheWindowTheFrameOwnsOnABareDisplay) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    qx::testkit::ExpectPassesUnderXvfb("SdlDialogCloseChild.*OwnedWindowCloseThenKey");
}

TEST(SdlDialogClose, AltWithADragOfTheManagerLeavesNoMenuSelectedUnderOpenbox) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    qx::testkit::ExpectPassesUnderXvfb("SdlDialogCloseChild.*AltDragThenShortcut",
                                       {.withWindowManager = true});
}

// Run by the tests above inside xvfb-run.
TEST(SdlDialogCloseChild, DISABLED_CloseThenShortcut) {
#if !defined(QX_HAVE_SDL2) || !defined(QX_HAVE_X11)
    GTEST_SKIP() << "built without SDL2 or Xlib";
#else
    using namespace sdl_dialog_close_test;
    OpenFrame();
    if (HasFatalFailure()) return;
    const bool managed = kit::WindowManagerAsked();
    ExpectCtrlNReachesTheFrame();

    struct Kind {
        const char* name;
        std::function<void()> run; // shows the dialog modally until it is closed
    };
    const Kind kinds[] = {
        {"dialog", [] { DialogBoxIndirectParamW(nullptr, &kOkCancelDialog, g_frame, EndingDialogProc, 0); }},
        {"message box",
         [] { MessageBoxW(g_frame, u"Fichier introuvable.", u"Quorix", MB_OK | MB_ICONWARNING); }},
    };
    std::vector<Way> ways = ClosingWays(managed);
    ways.push_back(
        // Minimised with the manager's button (the owner goes with it),
        // the program brought back, then Escape: the dialog has the keys.
        {"Escape after minimising and restoring", [managed](Display* x, HWND h) {
             if (!managed) {
                 Xdotool({"key", "Escape"});
                 return;
             }
             Xdotool({"windowminimize", std::to_string(XWindowOf(h))});
             const Window frame = XWindowOf(g_frame);
             EXPECT_TRUE(XSoon([&] { return !Viewable(x, frame); }))
                 << "the owner stayed when its dialog was minimised";
             Xdotool({"windowactivate", std::to_string(XWindowOf(g_frame))});
             EXPECT_TRUE(XSoon([&] {
                 return !IsIconic(h) && XFocusOf(x) == XWindowOf(h) && GetForegroundWindow() == h;
             })) << "the dialog did not come back with the keys";
             Xdotool({"key", "Escape"});
         }});
    for (const Kind& kind : kinds)
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(kind.name) + " closed by " + way.name);
            auto closed = std::async(std::launch::async, CloseWhenFocused, ShownModal, std::cref(way.close));
            kind.run();
            ASSERT_TRUE(closed.get()) << "the dialog did not close";
            ExpectCtrlNReachesTheFrame();
        }
    CloseFrame();
#endif
}

// A window the frame owns (as the transfer window) opens a dialog or a
// box; closed each way, the keys go back to that window, never to the
// frame. A box minimised and the frame chosen again (as Alt+Tab does)
// comes back with the keys: Return answers it and no menu of the frame
// opens.
TEST(SdlDialogCloseChild, DISABLED_OwnedWindowCloseThenKey) {
#if !defined(QX_HAVE_SDL2) || !defined(QX_HAVE_X11)
    GTEST_SKIP() << "built without SDL2 or Xlib";
#else
    using namespace sdl_dialog_close_test;
    OpenFrame();
    if (HasFatalFailure()) return;
    const bool managed = kit::WindowManagerAsked();
    RegisterWindowClass(u"DialogCloseOwned", OwnedProc);
    HWND owned = CreateWindowExW(0, u"DialogCloseOwned", u"Gestión de Configuración",
                                 WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE, 120, 100,
                                 420, 320, g_frame, nullptr, nullptr, nullptr);
    ASSERT_NE(owned, nullptr);
    g_modalOwner = owned;
    Display* x = XOpenDisplay(nullptr);
    ASSERT_NE(x, nullptr);
    ASSERT_TRUE(kit::SoonTrue([&] { return XFocusOf(x) == XWindowOf(owned) && GetActiveWindow() == owned; }));

    struct Kind {
        const char* name;
        std::function<void()> run;
    };
    const Kind kinds[] = {
        {"dialog",
         [owned] { DialogBoxIndirectParamW(nullptr, &kOkCancelDialog, owned, EndingDialogProc, 0); }},
        {"message box",
         [owned] { MessageBoxW(owned, u"¿Sobrescribir?", u"Enviar", MB_OKCANCEL | MB_ICONWARNING); }},
    };
    std::vector<Way> ways = ClosingWays(managed);
    ways.push_back({"Return after the frame was chosen again", [managed](Display* x, HWND h) {
                        // Minimised by the desktop where a manager runs; either way
                        // the user then chooses the frame.
                        if (managed) {
                            Xdotool({"windowminimize", std::to_string(XWindowOf(h))});
                            XSoon([&] { return !Viewable(x, XWindowOf(h)); }, 3000);
                            Xdotool({"windowactivate", std::to_string(XWindowOf(g_frame))});
                        } else {
                            RECT r{};
                            GetWindowRect(g_frame, &r);
                            Xdotool({"mousemove", std::to_string(r.left + 30), std::to_string(r.bottom - 20),
                                     "click", "1"});
                        }
                        EXPECT_TRUE(XSoon([&] {
                            return !IsIconic(h) && XFocusOf(x) == XWindowOf(h) && GetForegroundWindow() == h;
                        })) << "the box did not come back with the keys";
                        Xdotool({"key", "Return"});
                    }});
    for (const Kind& kind : kinds)
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(kind.name) + " closed by " + way.name);
            g_keyMenus = 0;
            auto closed = std::async(std::launch::async, CloseWhenFocused, ShownModal, std::cref(way.close));
            kind.run();
            ASSERT_TRUE(closed.get()) << "the dialog did not close";
            EXPECT_EQ(g_keyMenus.load(), 0) << "the frame's menu opened";
            EXPECT_TRUE(kit::SoonTrue([&] {
                return XFocusOf(x) == XWindowOf(owned) && GetActiveWindow() == owned;
            })) << "the keys did not go back to the window the dialog came from";
            kit::RunUntil([] { return GetAsyncKeyState(VK_MENU) >= 0; }, 3000);
            g_ownedKeys = 0;
            ASSERT_TRUE(Xdotool({"key", "k"}));
            EXPECT_TRUE(kit::RunUntil([] { return g_ownedKeys > 0; }, 10000))
                << "the next key went elsewhere";
        }
    g_modalOwner = nullptr;
    DestroyWindow(owned);
    XCloseDisplay(x);
    CloseFrame();
#endif
}

TEST(SdlDialogCloseChild, DISABLED_AltDragThenShortcut) {
#if !defined(QX_HAVE_SDL2) || !defined(QX_HAVE_X11)
    GTEST_SKIP() << "built without SDL2 or Xlib";
#else
    using namespace sdl_dialog_close_test;
    ASSERT_TRUE(kit::WindowManagerAsked()) << "the manager moves and sizes windows on Alt with a drag";
    OpenFrame();
    if (HasFatalFailure()) return;
    ExpectCtrlNReachesTheFrame();
    // A menu loop left running while the test waits is closed by the test
    // kit after a while and noted, so that the test fails with its name
    // instead of hanging.
    kit::Reset();
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    {
        // Alt with a drag moves (left button) or sizes (right button) the
        // frame, Alt let go after the button or before it; each time
        // Ctrl+N reaches the frame and no menu stays selected.
        struct Drag {
            const char* name;
            const char* button;
            bool altFirst; // Alt let go before the button
        };
        const Drag drags[] = {
            {"move", "1", false},
            {"move, Alt let go first", "1", true},
            {"size", "3", false},
            {"size, Alt let go first", "3", true},
        };
        for (int round = 0; round < 3; ++round)
            for (const Drag& drag : drags) {
                SCOPED_TRACE(std::string("Alt and drag by the window manager: ") + drag.name + ", round " +
                             std::to_string(round + 1));
                RECT r{};
                GetWindowRect(g_frame, &r);
                const int dx = round % 2 ? -20 : 20;
                const std::string x = std::to_string(r.left + 300), y = std::to_string(r.top + 250);
                const std::string x1 = std::to_string(r.left + 300 + dx), y1 = std::to_string(r.top + 265);
                const std::string x2 = std::to_string(r.left + 300 + 2 * dx),
                                  y2 = std::to_string(r.top + 280);
                std::vector<std::string> steps = {
                    "mousemove", x,           y,           "keydown", "alt",       "sleep", "0.1",
                    "mousedown", drag.button, "sleep",     "0.1",     "mousemove", x1,      y1,
                    "sleep",     "0.1",       "mousemove", x2,        y2,          "sleep", "0.1"};
                const std::vector<std::string> button = {"mouseup", drag.button, "sleep", "0.1"};
                const std::vector<std::string> alt = {"keyup", "alt", "sleep", "0.1"};
                const std::vector<std::string>& first = drag.altFirst ? alt : button;
                const std::vector<std::string>& second = drag.altFirst ? button : alt;
                steps.insert(steps.end(), first.begin(), first.end());
                steps.insert(steps.end(), second.begin(), second.end());
                // The program reads its events while the hand moves, as
                // it would under a user's.
                auto gesture = std::async(std::launch::async, [&steps] { return Xdotool(steps); });
                kit::SoonTrue(
                    [&] { return gesture.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
                    30000);
                ASSERT_TRUE(gesture.get());
                EXPECT_TRUE(kit::SoonTrue([&] {
                    RECT now{};
                    GetWindowRect(g_frame, &now);
                    return !EqualRect(&now, &r);
                })) << "the manager did not move or size the frame";
                // The manager's last word of the drag has reached the program.
                ASSERT_TRUE(ManagerRoundTrip(display)) << "the window manager did not answer";
                ASSERT_TRUE(ProgramRoundTrip(display)) << "the program did not take the pointer's motion";
                EXPECT_TRUE(qx::ui::ThreadModalLoops().empty()) << "a menu stayed selected";
                for (const std::string& problem : kit::TakeProblems())
                    ADD_FAILURE() << "a menu stayed selected: " << problem;
                g_commands = 0;
                ASSERT_TRUE(Xdotool({"key", "ctrl+n"}));
                EXPECT_TRUE(kit::RunUntil([] { return g_commands > 0; }, 10000)) << "Ctrl+N was lost";
                EXPECT_TRUE(qx::ui::ThreadModalLoops().empty()) << "a menu stayed selected";
            }
    }
    XCloseDisplay(display);
    CloseFrame();
#endif
}
