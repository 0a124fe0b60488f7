// SDL events as X would deliver them, pushed onto SDL's queue for the SDL2
// backend to read: keys with their modifiers, the text of a key, mouse
// buttons. For tests built with SDL2 (QX_HAVE_SDL2) only.
#pragma once

#include "display/sdl_window_manager.h"
#include "testkit/testkit.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace qx::testkit {

inline bool PushSdlKey(SDL_Window* win, Uint32 type, SDL_Keycode sym, SDL_Scancode code, Uint16 mod) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = SDL_GetWindowID(win);
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    return SDL_PushEvent(&e) == 1;
}

// The text X makes of a key, at most a few characters.
inline bool PushSdlText(SDL_Window* win, const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SDL_GetWindowID(win);
    std::strncpy(e.text.text, utf8, sizeof(e.text.text) - 1);
    return SDL_PushEvent(&e) == 1;
}

// A left button pressed or released at a point of the window (x, y may lie
// outside it, as SDL reports them while the program holds the pointer).
inline bool PushSdlButton(SDL_Window* win, Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(win);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return SDL_PushEvent(&e) == 1;
}

// Whether RunSelfUnderXvfb started this child with a window manager
// (QX_TEST_WINDOW_MANAGER set).
inline bool WindowManagerAsked() {
    return std::getenv("QX_TEST_WINDOW_MANAGER") != nullptr;
}

// In a child started with a window manager: waits until the manager runs
// on SDL's display. True at once when none was asked for. Call after the
// SDL backend is installed.
inline bool WaitForWindowManager() {
    if (!WindowManagerAsked()) return true;
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
    if (!probe) return false;
    // It runs, and its event loop answers (what a manager still starting is
    // asked is lost: a window shown then would never be mapped).
    const bool runs = SoonTrue(
        [&] { return qx::display::WindowManagerRuns(probe) && qx::display::WindowManagerAnswers(probe); });
    SDL_DestroyWindow(probe);
    return runs;
}

} // namespace qx::testkit
