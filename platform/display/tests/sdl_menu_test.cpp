// A window's menu under the SDL2 backend on a real X server (xvfb-run):
// Alt with a letter, as SDL reports it (the key, then the text X makes of
// it), opens the bar's menu and picks none of its items; while the menu is
// open the program holds the pointer, so that a click anywhere on the
// screen comes to it, and a click outside the menu closes it. Skipped when
// xvfb-run or SDL2 is not there.
#include "windows.h"
#include "display/display.h"
#include "testkit/testkit.h"
#include "testkit/under_xvfb.h"
#include "ui/backend.h"
#include "ui/dlg_modal.h"

#include <gtest/gtest.h>

#include <vector>

#ifdef QX_HAVE_SDL2
#include "display/sdl_backend.h"
#include "testkit/sdl_events.h"
#include <SDL.h>
#endif

namespace sdl_menu_test {
namespace {

#ifdef QX_HAVE_SDL2
enum { kFast = 101, kOpen = 102 };

std::vector<UINT>& Commands() {
    static std::vector<UINT> c;
    return c;
}

LRESULT CALLBACK FrameProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_COMMAND) Commands().push_back(LOWORD(w));
    return DefWindowProcW(h, m, w, l);
}

void PushKey(SDL_Window* win, Uint32 type, SDL_Keycode sym, SDL_Scancode code, Uint16 mod) {
    ASSERT_TRUE(qx::testkit::PushSdlKey(win, type, sym, code, mod)) << SDL_GetError();
}
void PushText(SDL_Window* win, const char* text) {
    ASSERT_TRUE(qx::testkit::PushSdlText(win, text)) << SDL_GetError();
}
void PushButton(SDL_Window* win, Uint32 type, int x, int y) {
    ASSERT_TRUE(qx::testkit::PushSdlButton(win, type, x, y)) << SDL_GetError();
}

// The SDL window that holds the pointer for the program, or null.
SDL_Window* PointerHolder() {
    SDL_Window* focus = SDL_GetKeyboardFocus();
    return focus && (SDL_GetWindowFlags(focus) & SDL_WINDOW_MOUSE_CAPTURE) ? focus : nullptr;
}

// What the open menu showed and whether the program held the pointer.
struct MenuSeen {
    HMENU shown = nullptr;
    bool held = false;
    bool answered = false;
};

// Answers the next menu: notes it, waits for the program to hold the
// pointer, then clicks far from every window of the program, where another
// program's window would be, as SDL reports a click while the pointer is held.
void ClickOutsideTheNextMenu(MenuSeen& seen, SDL_Window* fallback) {
    qx::testkit::OnNextModal([&seen, fallback](HWND popup) {
        seen.shown = (HMENU)SendMessageW(popup, MN_GETHMENU, 0, 0);
        // X moves the keyboard focus to the shown menu; the pointer follows.
        for (int i = 0; i < 250 && !PointerHolder(); ++i) {
            SDL_Delay(20);
            SDL_PumpEvents();
            qx::ui::CurrentBackend().PumpEvents(GetCurrentThreadId());
        }
        seen.held = PointerHolder() != nullptr;
        seen.answered = true;
        SDL_Window* holder = seen.held ? PointerHolder() : fallback;
        int hx = 0, hy = 0;
        SDL_GetWindowPosition(holder, &hx, &hy);
        PushButton(holder, SDL_MOUSEBUTTONDOWN, 20 - hx, 900 - hy);
        PushButton(holder, SDL_MOUSEBUTTONUP, 20 - hx, 900 - hy);
    });
}

HWND MakeFrame(HMENU& file) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = FrameProc;
    wc.hbrBackground = GetSysColorBrush(COLOR_3DFACE);
    wc.lpszClassName = u"MenuTestFrame";
    RegisterClassExW(&wc);
    // "&Fast" shares its mnemonic with the bar's "&File".
    HMENU bar = CreateMenu();
    file = CreatePopupMenu();
    AppendMenuW(file, MF_STRING, kOpen, u"&Open");
    AppendMenuW(file, MF_STRING, kFast, u"&Fast");
    AppendMenuW(bar, MF_POPUP, (UINT_PTR)file, u"&File");
    return CreateWindowExW(0, u"MenuTestFrame", u"Menus", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 200, 400, 300,
                           nullptr, bar, nullptr, nullptr);
}
#endif

} // namespace
} // namespace sdl_menu_test

TEST(SdlMenu, AltLetterOpensTheMenuAndAClickOutsideClosesItUnderXvfb) {
    qx::testkit::ExpectPassesUnderXvfb("SdlMenuChild.*");
}

// Run by the test above inside xvfb-run.
TEST(SdlMenuChild, DISABLED_AltLetterAndAClickOutside) {
#ifndef QX_HAVE_SDL2
    GTEST_SKIP() << "built without SDL2";
#else
    using namespace sdl_menu_test;
    namespace kit = qx::testkit;
    ASSERT_STREQ(qx::display::ChooseBackend(), "sdl");
    HMENU file = nullptr;
    HWND frame = MakeFrame(file);
    ASSERT_NE(frame, nullptr);
    SDL_Window* frameWin = qx::display::SdlWindowOf(frame);
    ASSERT_NE(frameWin, nullptr);
    ASSERT_TRUE(kit::RunUntil([&] { return SDL_GetKeyboardFocus() == frameWin; }, 5000));

    // Alt+F as X reports it: the key with Alt held, then its text.
    MenuSeen seen;
    ClickOutsideTheNextMenu(seen, frameWin);
    PushKey(frameWin, SDL_KEYDOWN, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT);
    PushKey(frameWin, SDL_KEYDOWN, SDLK_f, SDL_SCANCODE_F, KMOD_LALT);
    PushText(frameWin, "f");
    PushKey(frameWin, SDL_KEYUP, SDLK_f, SDL_SCANCODE_F, KMOD_LALT);
    PushKey(frameWin, SDL_KEYUP, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_NONE);
    EXPECT_TRUE(kit::RunUntil([&] { return seen.answered && qx::ui::ThreadModalLoops().empty(); }, 10000));
    EXPECT_EQ(seen.shown, file);
    EXPECT_TRUE(seen.held) << "the pointer was not held while the menu was open";
    EXPECT_TRUE(qx::ui::ThreadModalLoops().empty()) << "the click outside did not close the menu";
    EXPECT_EQ(Commands(), std::vector<UINT>{});
    // Closed, the menu lets the pointer go.
    EXPECT_TRUE(kit::RunUntil([] { return PointerHolder() == nullptr; }, 2000));

    kit::Reset();
    DestroyWindow(frame);
    qx::display::UninstallSdlBackend();
#endif
}
