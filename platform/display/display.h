// Choosing the display backend of a program: real windows through SDL2 on a
// desktop, or headless (nothing shown) when asked, as tests ask. The
// headless backend is the default until a program chooses.
#pragma once
#pragma GCC visibility push(default)

namespace qx::display {

// Makes the SDL2 backend current and returns "sdl" when the layer was built
// with SDL2 and the display that DISPLAY or WAYLAND_DISPLAY names (or SDL's
// default one, with QX_DISPLAY=sdl) opens. With QX_DISPLAY=headless it keeps
// the headless backend and returns "headless". Otherwise no window can be
// shown: it says so on the standard error, with the display it tried and
// why, and ends the program with status 1; a display that does not answer
// within 5 s counts as one that cannot be opened. Call once at start, on
// the thread that runs the user interface, before the first window.
const char* ChooseBackend();

// True when the layer was built with the SDL2 backend.
bool HaveSdlBackend();

} // namespace qx::display

#pragma GCC visibility pop
