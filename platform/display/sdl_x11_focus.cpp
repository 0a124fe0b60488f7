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

} // namespace qx::display
