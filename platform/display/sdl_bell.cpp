// The X server's bell of an SDL window's display.
#include "display/sdl_bell.h"

#include "display/sdl_x11.h"

namespace qx::display {

bool RingX11Bell(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = X11DisplayOf(window);
    if (!display) return false;
    const LoadedX11 x11;
    auto bell = x11.Find<int (*)(Display*, int)>("XBell");
    auto flush = x11.Find<int (*)(Display*)>("XFlush");
    if (!bell || !flush) return false;
    bell(display, 0);
    flush(display);
    return true;
#else
    (void)window;
    return false;
#endif
}

} // namespace qx::display
