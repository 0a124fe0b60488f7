// The desktop's window manager on the X display of an SDL window.
#include "display/sdl_window_manager.h"

#include "display/sdl_x11.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#endif

namespace qx::display {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// The X library's calls this file makes.
struct XCalls {
    decltype(&XInternAtom) internAtom = nullptr;
    decltype(&XGetWindowProperty) getProperty = nullptr;
    decltype(&XFree) free = nullptr;
    decltype(&XSync) sync = nullptr;
    decltype(&XSetErrorHandler) setErrorHandler = nullptr;

    bool Load(const LoadedX11& x11) {
        internAtom = x11.Find<decltype(internAtom)>("XInternAtom");
        getProperty = x11.Find<decltype(getProperty)>("XGetWindowProperty");
        free = x11.Find<decltype(free)>("XFree");
        sync = x11.Find<decltype(sync)>("XSync");
        setErrorHandler = x11.Find<decltype(setErrorHandler)>("XSetErrorHandler");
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
    Display* display = X11DisplayOf(window);
    if (!display) return false;
    const LoadedX11 x11;
    XCalls x;
    if (!x.Load(x11)) return false;
    const Atom check = x.internAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    x.sync(display, False);
    auto previous = x.setErrorHandler(CountError);
    g_errors = 0;
    const Window manager = WindowProperty(x, display, DefaultRootWindow(display), check);
    const Window confirmed = manager ? WindowProperty(x, display, manager, check) : 0;
    x.sync(display, False);
    x.setErrorHandler(previous);
    return manager && confirmed == manager && g_errors == 0;
#else
    (void)window;
    return false;
#endif
}

} // namespace qx::display
