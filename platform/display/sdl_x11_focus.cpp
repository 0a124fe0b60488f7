// The X keyboard focus and whose it is.
#include "display/sdl_x11_focus.h"

#include "display/sdl_x11.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#endif

namespace qx::display {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// Writes the window's _NET_WM_USER_TIME (0: the window is not to take the
// focus when shown); false when the X library cannot be reached.
bool PutUserTime(const LoadedX11& x11, Display* display, Window xwin, long value) {
    // Each X call is looked up before the first request goes out, so a missing one gives false
    // with the property untouched.
    auto internAtom = x11.Find<decltype(&XInternAtom)>("XInternAtom");
    auto changeProperty = x11.Find<decltype(&XChangeProperty)>("XChangeProperty");
    auto flush = x11.Find<decltype(&XFlush)>("XFlush");
    if (!internAtom || !changeProperty || !flush) return false;
    // Xlib takes format 32 data as an array of C longs, even where a long has 64 bits, so the
    // value is passed as a long and the final 1 counts items, not bytes.
    changeProperty(display, xwin, internAtom(display, "_NET_WM_USER_TIME", False), XA_CARDINAL, 32,
                   PropModeReplace, reinterpret_cast<const unsigned char*>(&value), 1);
    flush(display);
    return true;
}

} // namespace
#endif

// Each step that cannot ask X answers true. False comes only at the end, once X has named a focus
// window that is neither one of ownWindows nor the manager's check window.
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
    // Past this test focus is not 0, so an entry of ownWindows that X11 does not show, for which
    // X11WindowOf gives 0, cannot match it in the loop.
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
    // A missing property still reads as Success, but with type None and no items. The type, format
    // and count tests below keep manager at None then, and the answer becomes false.
    const Atom check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    if (getProperty(display, root, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
            Success &&
        data && type == XA_WINDOW && format == 32 && count == 1)
        manager = *reinterpret_cast<const Window*>(data);
    // Xlib allocated the data, so it is freed whether or not its value was accepted.
    if (data) freeData(data);
    return manager != None && focus == manager;
#else
    (void)window, (void)ownWindows;
    return true;
#endif
}

bool HasKeyboardFocusNow(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = X11DisplayOf(window);
    const Window xwin = X11WindowOf(window);
    const LoadedX11 x11;
    auto getFocus = x11.Find<decltype(&XGetInputFocus)>("XGetInputFocus");
    // Without X the display is null, which gives the true the header promises. A null window ends
    // here as well.
    if (!display || !xwin || !getFocus) return true;
    Window focus = None;
    int revert = 0;
    getFocus(display, &focus, &revert);
    // Only the window itself counts: a focus on its frame or on a child window gives false.
    return focus == xwin;
#else
    (void)window;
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
    auto flush = x11.Find<decltype(&XFlush)>("XFlush");
    // PutUserTime stands last because it acts: it runs only when all the other calls were found,
    // and it writes the 0 before the window is shown, since a manager reads the property as it
    // starts to manage the window.
    if (!display || !xwin || !getFocus || !setFocus || !flush || !PutUserTime(x11, display, xwin, 0)) {
        SDL_ShowWindow(window);
        return;
    }
    Window before = None;
    int revert = 0;
    // Read before the show, because afterwards X no longer tells who had the focus.
    getFocus(display, &before, &revert);
    SDL_ShowWindow(window);
    Window after = None;
    getFocus(display, &after, &revert);
    // The focus goes back only if the shown window itself got it. If it moved to some third window
    // meanwhile, it stays there. A focus of PointerRoot is not None, so it is restored too.
    if (after == xwin && before != None && before != xwin) {
        // The server puts its own time in place of CurrentTime, so the request is not ignored as
        // older than the focus change it undoes.
        setFocus(display, before, RevertToPointerRoot, CurrentTime);
        flush(display);
    }
#else
    SDL_ShowWindow(window);
#endif
}

void SetUserTime(SDL_Window* window, unsigned long time) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = X11DisplayOf(window);
    const Window xwin = X11WindowOf(window);
    // A time of 0 is left out because in this property it means the window must not take the
    // focus. The temporary LoadedX11 lives until the call returns, so the library handle stays
    // open throughout.
    if (time && display && xwin) PutUserTime(LoadedX11(), display, xwin, (long)time);
#else
    (void)window, (void)time;
#endif
}

void AskToActivate(SDL_Window* window, unsigned long time) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = X11DisplayOf(window);
    const Window xwin = X11WindowOf(window);
    const LoadedX11 x11;
    auto internAtom = x11.Find<decltype(&XInternAtom)>("XInternAtom");
    auto sendEvent = x11.Find<decltype(&XSendEvent)>("XSendEvent");
    auto flush = x11.Find<decltype(&XFlush)>("XFlush");
    if (!display || !xwin || !internAtom || !sendEvent || !flush) return;
    // Zeroing the event leaves data.l[2], the requestor's own active window, at 0, which names
    // none.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = xwin;
    e.xclient.message_type = internAtom(display, "_NET_ACTIVE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 1; // from an application
    e.xclient.data.l[1] = (long)time;
    // The message goes to the root window, with the masks under which a window manager listens
    // there; the window to activate is named only inside the event.
    sendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
              &e);
    flush(display);
#else
    (void)window, (void)time;
#endif
}

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {
// XCheckIfEvent hands its predicate a single pointer, so both values to match travel in one
// struct.
struct TimeProbe {
    Window window;
    Atom property;
};
// Compares fields only, since Xlib calls it with the display locked and it must not call back into
// Xlib. Events that do not match stay queued for SDL.
Bool IsTimeProbe(Display*, XEvent* e, XPointer arg) {
    const auto* probe = reinterpret_cast<const TimeProbe*>(arg);
    return e->type == PropertyNotify && e->xproperty.window == probe->window &&
           e->xproperty.atom == probe->property;
}
} // namespace
#endif

unsigned long ServerTimeNow(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = X11DisplayOf(window);
    const Window xwin = X11WindowOf(window);
    const LoadedX11 x11;
    auto internAtom = x11.Find<decltype(&XInternAtom)>("XInternAtom");
    auto changeProperty = x11.Find<decltype(&XChangeProperty)>("XChangeProperty");
    auto sync = x11.Find<decltype(&XSync)>("XSync");
    auto checkIfEvent = x11.Find<decltype(&XCheckIfEvent)>("XCheckIfEvent");
    auto getAttributes = x11.Find<decltype(&XGetWindowAttributes)>("XGetWindowAttributes");
    auto selectInput = x11.Find<decltype(&XSelectInput)>("XSelectInput");
    if (!display || !xwin || !internAtom || !changeProperty || !sync || !checkIfEvent || !getAttributes ||
        !selectInput)
        return 0;
    // Appending nothing to a property changes nothing but is announced with
    // the server's time, to a client that asks for property changes (added
    // to what SDL asks for).
    XWindowAttributes attributes{};
    if (!getAttributes(display, xwin, &attributes)) return 0;
    // XSelectInput replaces this client's whole mask, so the old bits are passed along; without
    // them SDL would lose its events for the window.
    if (!(attributes.your_event_mask & PropertyChangeMask))
        selectInput(display, xwin, attributes.your_event_mask | PropertyChangeMask);
    TimeProbe probe{xwin, internAtom(display, "_QX_TIME_PROBE", False)};
    changeProperty(display, xwin, probe.property, XA_STRING, 8, PropModeAppend, nullptr, 0);
    // XCheckIfEvent does not wait, so the sync first makes the server handle the append, which
    // brings the notice into the queue. False keeps the events already queued; True would discard
    // them.
    sync(display, False);
    XEvent e{};
    if (!checkIfEvent(display, &e, IsTimeProbe, reinterpret_cast<XPointer>(&probe))) return 0;
    return e.xproperty.time;
#else
    (void)window;
    return 0;
#endif
}

bool ReadUserInputTime(const SDL_SysWMmsg* msg, unsigned long* time) {
#if defined(SDL_VIDEO_DRIVER_X11)
    // The msg union holds an X event only under this subsystem, so that is checked before the
    // event is read.
    if (!msg || msg->subsystem != SDL_SYSWM_X11) return false;
    const XEvent& e = msg->msg.x11.event;
    if (e.type == KeyPress && !e.xkey.send_event) {
        *time = e.xkey.time;
        return true;
    }
    // Releases do not count, and time stays unwritten when the answer is false.
    if (e.type == ButtonPress && !e.xbutton.send_event) {
        *time = e.xbutton.time;
        return true;
    }
    return false;
#else
    (void)msg, (void)time;
    return false;
#endif
}

} // namespace qx::display
