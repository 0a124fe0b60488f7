// Keys typed while the keyboard focus moves, under the SDL2 backend on a
// desktop that openbox manages (the test runs itself again under xvfb-run):
// Ctrl goes down, the focus moves to the frame (the dialog that had it
// closes, or another program takes it and gives it back), and N typed and
// Ctrl let go before the program reads X again reach the frame as Ctrl+N,
// although SDL reports Ctrl released when the window loses or gains the
// focus; Ctrl ends released. The user's burst (Return closing a dialog,
// Ctrl+N a millisecond later) is typed too. Skipped without xvfb-run,
// openbox, xdotool, Xlib or SDL2.
#include "windows.h"
#include "display/display.h"
#include "testkit/testkit.h"
#include "testkit/under_xvfb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#if defined(QX_HAVE_SDL2) && defined(QX_HAVE_X11)
#include "display/sdl_backend.h"
#include "display/sdl_x11.h"
#include "testkit/sdl_events.h"
#include <SDL.h>
#include <SDL_syswm.h>
#include "x11_test_support.h"
#include <unistd.h>
#endif

namespace sdl_focus_keys_test {
namespace {

#if defined(QX_HAVE_SDL2) && defined(QX_HAVE_X11)
namespace kit = qx::testkit;
using namespace x11_test_support;

// A key the frame was given, with the state of Ctrl it read.
struct SeenKey {
    UINT vk;
    bool ctrl;
};

HWND g_frame = nullptr;
std::vector<SeenKey> g_frameKeys;
// Run once when Ctrl goes down in any test window, before the program reads
// X again.
std::function<void()> g_whileCtrlHeld;

// The frame notes its keys; a dialog closes on Return, as with its default
// button.
LRESULT CALLBACK KeysProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_KEYDOWN) {
        if (h == g_frame) g_frameKeys.push_back({(UINT)wp, GetKeyState(VK_CONTROL) < 0});
        if (wp == VK_CONTROL && g_whileCtrlHeld) {
            auto step = std::move(g_whileCtrlHeld);
            g_whileCtrlHeld = nullptr;
            step();
        }
        if (wp == VK_RETURN && h != g_frame) {
            DestroyWindow(h);
            return 0;
        }
    }
    return DefWindowProcW(h, m, wp, lp);
}

HWND MakeDialog() {
    return CreateWindowExW(WS_EX_DLGMODALFRAME, u"FocusKeysWindow", u"Dialog",
                           WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 160, 140, 300, 180, g_frame, nullptr,
                           nullptr, nullptr);
}

// Waits, without reading the program's events, until X gives the keys to
// a window.
bool XFocusComesTo(Display* d, Window w) {
    return XSoon([&] { return XFocusOf(d) == w; });
}

std::string Describe(const std::vector<SeenKey>& keys) {
    std::string s;
    for (const SeenKey& k : keys)
        s += (k.ctrl ? " Ctrl+" : " ") + std::to_string(k.vk);
    return s.empty() ? " none" : s;
}

// Pumps until the frame got N; then it must have come with Ctrl, and Ctrl
// must end released, for the program and its thread.
void ExpectCtrlNThenCtrlReleased() {
    const bool gotN = kit::RunUntil(
        [] { return std::any_of(g_frameKeys.begin(), g_frameKeys.end(), [](const SeenKey& k) { return k.vk == 'N'; }); },
        5000);
    EXPECT_TRUE(gotN) << "keys the frame got:" << Describe(g_frameKeys);
    const bool nWithoutCtrl = std::any_of(g_frameKeys.begin(), g_frameKeys.end(),
                                          [](const SeenKey& k) { return k.vk == 'N' && !k.ctrl; });
    EXPECT_FALSE(nWithoutCtrl) << "keys the frame got:" << Describe(g_frameKeys);
    EXPECT_TRUE(kit::RunUntil([] { return GetAsyncKeyState(VK_CONTROL) == 0 && GetKeyState(VK_CONTROL) >= 0; }, 2000))
        << "Ctrl stays held";
}
#endif

} // namespace
} // namespace sdl_focus_keys_test

TEST(SdlFocusKeys, CtrlKeyTypedAsTheFocusMovesKeepsCtrlUnderOpenbox) {
    if (!qx::testkit::ProgramInPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
    qx::testkit::ExpectPassesUnderXvfb("SdlFocusKeysChild.*", {.withWindowManager = true});
}

// Run by the test above inside xvfb-run with openbox.
TEST(SdlFocusKeysChild, DISABLED_CtrlNWhileTheFocusMoves) {
#if !defined(QX_HAVE_SDL2) || !defined(QX_HAVE_X11)
    GTEST_SKIP() << "built without SDL2 or Xlib";
#else
    using namespace sdl_focus_keys_test;
    ASSERT_STREQ(qx::display::ChooseBackend(), "sdl");
    ASSERT_TRUE(kit::WaitForWindowManager()) << "openbox did not come up";
    Display* x = XOpenDisplay(nullptr);
    ASSERT_NE(x, nullptr);
    RegisterWindowClass(u"FocusKeysWindow", KeysProc);
    g_frame = CreateWindowExW(0, u"FocusKeysWindow", u"Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60, 500, 360,
                              nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(g_frame, nullptr);
    const Window frameX = XWindowOf(g_frame);
    ASSERT_NE(frameX, 0u);
    ASSERT_TRUE(kit::SoonTrue([] { return GetFocus() == g_frame; }));

    // What moves the focus to the frame while Ctrl is down.
    struct Case {
        const char* name;
        bool fromDialog;
        std::function<void(HWND dialog)> moveFocus;
    };
    const Case cases[] = {
        {"the dialog that has the focus closes", true, [](HWND dialog) { DestroyWindow(dialog); }},
        {"another program takes the focus and gives it back", false,
         [&](HWND) {
             XSetInputFocus(x, PointerRoot, RevertToPointerRoot, CurrentTime);
             XSync(x, False);
             XSetInputFocus(x, frameX, RevertToPointerRoot, CurrentTime);
             XSync(x, False);
         }},
    };
    for (const Case& c : cases)
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(std::string(c.name) + ", round " + std::to_string(round));
            HWND dialog = c.fromDialog ? MakeDialog() : nullptr;
            const HWND first = c.fromDialog ? dialog : g_frame;
            ASSERT_NE(first, nullptr);
            ASSERT_TRUE(kit::SoonTrue([&] { return GetFocus() == first && XFocusComesTo(x, XWindowOf(first)); }))
                << "no keyboard focus to start with";
            g_frameKeys.clear();
            g_whileCtrlHeld = [&] {
                c.moveFocus(dialog);
                EXPECT_TRUE(XFocusComesTo(x, frameX)) << "X did not give the frame the focus";
                Xdotool({"key", "--delay", "1", "n", "keyup", "ctrl"});
            };
            ASSERT_TRUE(Xdotool({"keydown", "ctrl"}));
            ExpectCtrlNThenCtrlReleased();
            g_whileCtrlHeld = nullptr;
            if (IsWindow(dialog)) DestroyWindow(dialog);
        }

    // What the user typed: Return closing a dialog, Ctrl+N a millisecond
    // later (the focus may move at any point of it).
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("Return and Ctrl+N at once, round " + std::to_string(round));
        HWND dialog = MakeDialog();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(kit::SoonTrue([&] { return GetFocus() == dialog && XFocusComesTo(x, XWindowOf(dialog)); }));
        g_frameKeys.clear();
        ASSERT_TRUE(Xdotool({"key", "--delay", "1", "Return", "ctrl+n"}));
        ExpectCtrlNThenCtrlReleased();
        EXPECT_FALSE(IsWindow(dialog)) << "Return did not close the dialog";
        if (IsWindow(dialog)) DestroyWindow(dialog);
    }
    DestroyWindow(g_frame);
    g_frame = nullptr;
    XCloseDisplay(x);
    qx::display::UninstallSdlBackend();
#endif
}
