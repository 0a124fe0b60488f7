// Choosing the display backend of a program: real windows through SDL2 on a
// desktop, or headless (nothing shown) for tests and machines without a
// display. The headless backend is the default until a program chooses.
#pragma once
#pragma GCC visibility push(default)

namespace qx::display {

// Makes the SDL2 backend current when the layer was built with SDL2, a
// display is there (DISPLAY or WAYLAND_DISPLAY, or QX_DISPLAY=sdl) and
// QX_DISPLAY is not "headless"; otherwise keeps the headless one. Call once
// at start, on the thread that runs the user interface, before the first
// window. Returns the name of the backend in use ("sdl" or "headless").
const char* ChooseBackend();

// True when the layer was built with the SDL2 backend.
bool HaveSdlBackend();

} // namespace qx::display

#pragma GCC visibility pop
