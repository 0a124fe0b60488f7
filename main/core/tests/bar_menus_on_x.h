// What the main program's tests on a real X server share about the frame
// and its menu bar: the letter of a bar item, and the wait until the
// frame's native window has the keyboard.
#pragma once

#ifdef QX_HAVE_SDL2
#include "display/sdl_backend.h"
#include "testkit/testkit.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>

namespace bar_menus_on_x {

// The letter that opens a bar item ("&Fichier": f), 0 when none.
inline char Mnemonic(HMENU bar, int index) {
    WCHAR text[64] = {};
    ::GetMenuStringW(bar, (UINT)index, text, 64, MF_BYPOSITION);
    for (int i = 0; text[i] && text[i + 1]; ++i)
        if (text[i] == u'&' && text[i + 1] < 0x80 && std::isalpha((int)text[i + 1]))
            return (char)std::tolower((int)text[i + 1]);
    return 0;
}

// The frame is an SDL window and X gives it the keyboard (call it with
// ASSERT_NO_FATAL_FAILURE).
inline void FrameHasTheKeyboard(HWND frame) {
    SDL_Window* win = qx::display::SdlWindowOf(frame);
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(qx::testkit::SoonTrue([&] { return SDL_GetKeyboardFocus() == win; }));
}

} // namespace bar_menus_on_x
#endif
