// The X server's bell of an SDL window's display.
#include "display/sdl_bell.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <dlfcn.h>

namespace qx::display {

bool RingX11Bell(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!window) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
        return false;
    // SDL has loaded the X library; it is only looked up, so the layer needs
    // no X library of its own to link with.
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11) return false;
    using Bell = int (*)(Display*, int);
    using Flush = int (*)(Display*);
    auto bell = reinterpret_cast<Bell>(dlsym(x11, "XBell"));
    auto flush = reinterpret_cast<Flush>(dlsym(x11, "XFlush"));
    const bool rung = bell && flush;
    if (rung) {
        bell(info.info.x11.display, 0);
        flush(info.info.x11.display);
    }
    dlclose(x11);
    return rung;
#else
    (void)window;
    return false;
#endif
}

} // namespace qx::display
