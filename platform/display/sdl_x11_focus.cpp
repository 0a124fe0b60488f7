// The X keyboard focus and whose it is.
#include "display/sdl_x11_focus.h"

#include "display/sdl_x11.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#endif

namespace qx::display {

bool MayTakeKeyboardFocus(SDL_Window* window, const std::vector<SDL_Window*>& ownWindows) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = X11DisplayOf(window);
    if (!display) return true;
    const LoadedX11 x11;
    auto getFocus = x11.Find<decltype(&XGetInputFocus)>("XGetInputFocus");
    auto internAtom = x11.Find<decltype(&XInternAtom)>("XInternAtom");
    auto getProperty = x11.Find<decltype(&XGetWindowProperty)>("XGetWindowProperty");
    auto freeData = x11.Find<decltype(&XFree)>("XFree");
    if (!getFocus || !internAtom || !getProperty || !freeData) return true;
    Window focus = None;
    int revert = 0;
    getFocus(display, &focus, &revert);
    const Window root = DefaultRootWindow(display);
    if (focus == None || focus == PointerRoot || focus == root) return true;
    // A manager focuses the window itself, not its frame.
    for (SDL_Window* own : ownWindows)
        if (X11WindowOf(own) == focus) return true;
    // The window manager parks the focus on its check window when no window
    // has it.
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window manager = None;
    const Atom check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    if (getProperty(display, root, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
            Success &&
        data && type == XA_WINDOW && format == 32 && count == 1)
        manager = *reinterpret_cast<const Window*>(data);
    if (data) freeData(data);
    return manager != None && focus == manager;
#else
    (void)window, (void)ownWindows;
    return true;
#endif
}

void ShowWithoutTakingFocus(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = X11DisplayOf(window);
    const Window xwin = X11WindowOf(window);
    const LoadedX11 x11;
    auto getFocus = x11.Find<decltype(&XGetInputFocus)>("XGetInputFocus");
    auto setFocus = x11.Find<decltype(&XSetInputFocus)>("XSetInputFocus");
    auto internAtom = x11.Find<decltype(&XInternAtom)>("XInternAtom");
    auto changeProperty = x11.Find<decltype(&XChangeProperty)>("XChangeProperty");
    auto flush = x11.Find<decltype(&XFlush)>("XFlush");
    if (!display || !xwin || !getFocus || !setFocus || !internAtom || !changeProperty || !flush) {
        SDL_ShowWindow(window);
        return;
    }
    Window before = None;
    int revert = 0;
    getFocus(display, &before, &revert);
    const long never = 0;
    changeProperty(display, xwin, internAtom(display, "_NET_WM_USER_TIME", False), XA_CARDINAL, 32,
                   PropModeReplace, reinterpret_cast<const unsigned char*>(&never), 1);
    flush(display);
    SDL_ShowWindow(window);
    Window after = None;
    getFocus(display, &after, &revert);
    if (after == xwin && before != None && before != xwin) {
        setFocus(display, before, RevertToPointerRoot, CurrentTime);
        flush(display);
    }
#else
    SDL_ShowWindow(window);
#endif
}

} // namespace qx::display
