// A combo box's drop-down list under the SDL2 backend on a real X server
// without a window manager (xvfb-run): a click through SDL's event path drops
// the list where the window manager put it, the focus X gives the shown
// list does not take activation from the window, and the keyboard focus
// comes back to that window when the list closes. Skipped when xvfb-run or
// SDL2 is not there.
#include "windows.h"
#include "display/display.h"
#include "testkit/testkit.h"
#include "testkit/under_xvfb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#ifdef QX_HAVE_SDL2
#include "display/sdl_backend.h"
#include "testkit/sdl_events.h"
#include <SDL.h>
#endif

TEST(SdlPopup, ComboListUnderXvfb) {
    qx::testkit::ExpectPassesUnderXvfb("SdlPopupChild.*");
}

// Run by the test above inside xvfb-run.
TEST(SdlPopupChild, DISABLED_ComboList) {
#ifndef QX_HAVE_SDL2
    GTEST_SKIP() << "built without SDL2";
#else
    ASSERT_STREQ(qx::display::ChooseBackend(), "sdl");
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcW;
    wc.hbrBackground = GetSysColorBrush(COLOR_3DFACE);
    wc.lpszClassName = u"PopupTestFrame";
    ASSERT_TRUE(RegisterClassExW(&wc));
    HWND frame = CreateWindowExW(0, u"PopupTestFrame", u"Ports", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 200,
                                 150, 340, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    HWND combo = CreateWindowExW(0, u"ComboBox", u"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL, 10,
                                 10, 200, 120, frame, (HMENU)100, nullptr, nullptr);
    ASSERT_NE(combo, nullptr);
    for (const char16_t* item : {u"COM1", u"COM7", u"COM9"})
        SendMessageW(combo, CB_ADDSTRING, 0, (LPARAM)item);
    SDL_Window* frameWin = qx::display::SdlWindowOf(frame);
    ASSERT_NE(frameWin, nullptr);
    // The shown frame holds the keyboard focus (SDL gives it without a window manager).
    ASSERT_TRUE(qx::testkit::RunUntil([&] { return SDL_GetKeyboardFocus() == frameWin; }, 5000));
    ASSERT_EQ(GetForegroundWindow(), frame);

    // A click on the combo box, as SDL reports it, drops the list.
    RECT wr, cr;
    GetWindowRect(frame, &wr);
    GetWindowRect(combo, &cr);
    const int x = (cr.left + cr.right) / 2 - wr.left, y = (cr.top + cr.bottom) / 2 - wr.top;
    ASSERT_TRUE(qx::testkit::PushSdlButton(frameWin, SDL_MOUSEBUTTONDOWN, x, y));
    ASSERT_TRUE(qx::testkit::RunUntil([&] { return SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }, 5000));
    HWND list = FindWindowW(u"ComboLBox", nullptr);
    ASSERT_NE(list, nullptr);
    SDL_Window* listWin = qx::display::SdlWindowOf(list);
    ASSERT_NE(listWin, nullptr);
    // X focuses the shown list; the frame stays the active window and the list stays down.
    ASSERT_TRUE(qx::testkit::RunUntil([&] { return SDL_GetKeyboardFocus() == listWin; }, 5000));
    ASSERT_TRUE(qx::testkit::PushSdlButton(frameWin, SDL_MOUSEBUTTONUP, x, y));
    qx::testkit::Pump();
    EXPECT_EQ(GetForegroundWindow(), frame);
    EXPECT_EQ(GetActiveWindow(), frame);
    EXPECT_NE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0), 0);

    // The list shows below the field, where the window manager has it, after being painted.
    RECT lr;
    GetWindowRect(list, &lr);
    EXPECT_EQ(lr.top, cr.bottom);
    int lx = -1, ly = -1;
    EXPECT_TRUE(qx::testkit::RunUntil(
        [&] {
            SDL_GetWindowPosition(listWin, &lx, &ly);
            return lx == lr.left && ly == lr.top;
        },
        3000))
        << lx << "," << ly << " for " << lr.left << "," << lr.top;

    // A click on the second item, through SDL on the list's own window, chooses it.
    const int itemHeight = (int)SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0);
    ASSERT_TRUE(qx::testkit::PushSdlButton(listWin, SDL_MOUSEBUTTONDOWN, 5, itemHeight + itemHeight / 2 + 1));
    ASSERT_TRUE(qx::testkit::PushSdlButton(listWin, SDL_MOUSEBUTTONUP, 5, itemHeight + itemHeight / 2 + 1));
    EXPECT_TRUE(qx::testkit::RunUntil([&] { return SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) == 0; }, 5000));
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);

    // The keyboard focus went with the list; the active frame has it again.
    EXPECT_TRUE(qx::testkit::RunUntil([&] { return SDL_GetKeyboardFocus() == frameWin; }, 5000));
    EXPECT_EQ(GetForegroundWindow(), frame);
    DestroyWindow(frame);
    qx::display::UninstallSdlBackend();
#endif
}

// Without a window manager nobody gives X's keyboard focus back when an
// active window closes: the window activated after it takes it, so keys
// reach the frame again once a dialog over it is gone.
TEST(SdlPopup, AClosedDialogGivesTheKeyboardBackUnderXvfb) {
    qx::testkit::ExpectPassesUnderXvfb("SdlDialogFocusChild.*");
}

// Run by the test above inside xvfb-run.
TEST(SdlDialogFocusChild, DISABLED_DialogClosed) {
#ifndef QX_HAVE_SDL2
    GTEST_SKIP() << "built without SDL2";
#else
    ASSERT_STREQ(qx::display::ChooseBackend(), "sdl");
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcW;
    wc.hbrBackground = GetSysColorBrush(COLOR_3DFACE);
    wc.lpszClassName = u"FocusTestFrame";
    ASSERT_TRUE(RegisterClassExW(&wc));
    HWND frame = CreateWindowExW(0, u"FocusTestFrame", u"Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 80,
                                 400, 300, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(frame, nullptr);
    SDL_Window* frameWin = qx::display::SdlWindowOf(frame);
    ASSERT_NE(frameWin, nullptr);
    ASSERT_TRUE(qx::testkit::SoonTrue([&] { return SDL_GetKeyboardFocus() == frameWin; }));

    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "hidden");
        HWND dlg = CreateWindowExW(WS_EX_DLGMODALFRAME, u"FocusTestFrame", u"Dialog",
                                   WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 150, 120, 250, 150, frame,
                                   nullptr, nullptr, nullptr);
        ASSERT_NE(dlg, nullptr);
        SDL_Window* dlgWin = qx::display::SdlWindowOf(dlg);
        ASSERT_NE(dlgWin, nullptr);
        ASSERT_TRUE(qx::testkit::SoonTrue([&] { return SDL_GetKeyboardFocus() == dlgWin; }));
        ASSERT_EQ(GetForegroundWindow(), dlg);
        if (destroy)
            DestroyWindow(dlg);
        else
            ShowWindow(dlg, SW_HIDE);
        EXPECT_EQ(GetForegroundWindow(), frame);
        EXPECT_TRUE(qx::testkit::SoonTrue([&] { return SDL_GetKeyboardFocus() == frameWin; }));
        if (!destroy) DestroyWindow(dlg);
    }
    DestroyWindow(frame);
    qx::display::UninstallSdlBackend();
#endif
}
