// The desktop's window manager on the X display of an SDL window.
#include "display/sdl_window_manager.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <dlfcn.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#endif

namespace qx::display {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// The X library's calls, looked up in the copy SDL loaded, so the layer
// needs no X library of its own to link with.
struct XCalls {
    decltype(&XInternAtom) internAtom = nullptr;
    decltype(&XGetWindowProperty) getProperty = nullptr;
    decltype(&XFree) free = nullptr;
    decltype(&XSync) sync = nullptr;
    decltype(&XSetErrorHandler) setErrorHandler = nullptr;

    bool Load(void* x11) {
        internAtom = reinterpret_cast<decltype(internAtom)>(dlsym(x11, "XInternAtom"));
        getProperty = reinterpret_cast<decltype(getProperty)>(dlsym(x11, "XGetWindowProperty"));
        free = reinterpret_cast<decltype(free)>(dlsym(x11, "XFree"));
        sync = reinterpret_cast<decltype(sync)>(dlsym(x11, "XSync"));
        setErrorHandler = reinterpret_cast<decltype(setErrorHandler)>(dlsym(x11, "XSetErrorHandler"));
        return internAtom && getProperty && free && sync && setErrorHandler;
    }
};

// A window that went away answers with an X error: counted, not fatal.
int g_errors = 0;
int CountError(Display*, XErrorEvent*) {
    ++g_errors;
    return 0;
}

// The window a window's property of type WINDOW names, or 0.
Window WindowProperty(const XCalls& x, Display* display, Window of, Atom property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window named = 0;
    if (x.getProperty(display, of, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
            Success &&
        data && type == XA_WINDOW && format == 32 && count == 1)
        named = *reinterpret_cast<const Window*>(data);
    if (data) x.free(data);
    return named;
}

} // namespace
#endif

bool WindowManagerRuns(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!window) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
        return false;
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11) return false;
    XCalls x;
    bool runs = false;
    if (x.Load(x11)) {
        Display* display = info.info.x11.display;
        const Atom check = x.internAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
        x.sync(display, False);
        auto previous = x.setErrorHandler(CountError);
        g_errors = 0;
        const Window manager = WindowProperty(x, display, DefaultRootWindow(display), check);
        const Window confirmed = manager ? WindowProperty(x, display, manager, check) : 0;
        x.sync(display, False);
        x.setErrorHandler(previous);
        runs = manager && confirmed == manager && g_errors == 0;
    }
    dlclose(x11);
    return runs;
#else
    (void)window;
    return false;
#endif
}

} // namespace qx::display
