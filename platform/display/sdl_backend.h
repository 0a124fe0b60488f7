// The SDL2 backend: each top-level window is an SDL window that shows the
// image the layer paints, frame and caption included, or, where a desktop's
// window manager runs, a captioned window without them (the manager draws
// its own, ui/README.md);
// SDL's mouse, wheel, key, text and clipboard events become injected input;
// the bell is the X server's (nothing rings under another video driver).
// Built only when SDL2 is found (QX_HAVE_SDL2).
//
// SDL runs on the thread that installs the backend (the user interface
// thread): it reads SDL's events whenever that thread waits for messages
// (every 10 ms at least). Calls that come from other threads (a message box
// on a worker thread) are queued and carried out there.
#pragma once
#pragma GCC visibility push(default)

#include "win/types.h"

struct SDL_Window;

namespace qx::display {

// Initialises SDL's video on this thread and makes the SDL backend
// current; false (headless stays) when SDL cannot open a display.
bool InstallSdlBackend();
// Destroys the SDL windows, returns to the headless backend and shuts SDL
// down.
void UninstallSdlBackend();
// The SDL window of a top-level window, or null.
SDL_Window* SdlWindowOf(HWND top);

} // namespace qx::display

#pragma GCC visibility pop
