// Whether a desktop's window manager runs on the X display SDL uses, kept
// apart from the backend so that the window system's own headers stay out
// of the layer's sources.
#pragma once
#pragma GCC visibility push(default)

struct SDL_Window;

namespace qx::display {

// True when a window manager that follows the desktop conventions manages
// the screen of the display that shows the window: the root window's
// _NET_SUPPORTING_WM_CHECK names a live window whose own property names it
// again (a property a manager left behind when it ended does not count).
// False under another video driver or when the X library cannot be
// reached. Call on the thread that runs SDL.
bool WindowManagerRuns(SDL_Window* window);

} // namespace qx::display

#pragma GCC visibility pop
