// The display's bell under SDL2, kept apart from the backend so that the
// window system's own headers stay out of the layer's sources.
#pragma once

struct SDL_Window;

namespace qx::display {

// Rings the X server's bell of the display that shows the window, at the
// bell's own volume. False when the window is not shown by X11 or the X
// library cannot be reached; nothing is rung then. Call on the thread that
// runs SDL.
bool RingX11Bell(SDL_Window* window);

} // namespace qx::display
