// The desktop's window manager on the X display of an SDL window.
#include "display/sdl_window_manager.h"

#include "display/sdl_x11.h"
#include "win/codepage.h"

#include <vector>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#endif

namespace qx::display {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// The X library's calls this file makes.
struct XCalls {
    // decltype takes only the type of each X function, so nothing here needs linking against the X
    // library. The pointers are null until Load fills them, and each function below keeps its
    // LoadedX11 in scope for as long as it calls through them.
    decltype(&XInternAtom) internAtom = nullptr;
    decltype(&XGetWindowProperty) getProperty = nullptr;
    decltype(&XFree) free = nullptr;
    decltype(&XSync) sync = nullptr;
    decltype(&XSetErrorHandler) setErrorHandler = nullptr;
    decltype(&XAllocSizeHints) allocSizeHints = nullptr;
    decltype(&XGetWMNormalHints) getNormalHints = nullptr;
    decltype(&XSetWMNormalHints) setNormalHints = nullptr;
    decltype(&XMoveWindow) moveWindow = nullptr;
    decltype(&XChangeProperty) changeProperty = nullptr;
    decltype(&XFlush) flush = nullptr;

    // All or nothing: one missing function makes the result false, even if the caller would not
    // have used it. Functions that need a further call, such as XSendEvent, look it up themselves
    // and test it beside this result.
    bool Load(const LoadedX11& x11) {
        internAtom = x11.Find<decltype(internAtom)>("XInternAtom");
        getProperty = x11.Find<decltype(getProperty)>("XGetWindowProperty");
        free = x11.Find<decltype(free)>("XFree");
        sync = x11.Find<decltype(sync)>("XSync");
        setErrorHandler = x11.Find<decltype(setErrorHandler)>("XSetErrorHandler");
        allocSizeHints = x11.Find<decltype(allocSizeHints)>("XAllocSizeHints");
        getNormalHints = x11.Find<decltype(getNormalHints)>("XGetWMNormalHints");
        setNormalHints = x11.Find<decltype(setNormalHints)>("XSetWMNormalHints");
        moveWindow = x11.Find<decltype(moveWindow)>("XMoveWindow");
        changeProperty = x11.Find<decltype(changeProperty)>("XChangeProperty");
        flush = x11.Find<decltype(flush)>("XFlush");
        return internAtom && getProperty && free && sync && setErrorHandler && allocSizeHints &&
               getNormalHints && setNormalHints && moveWindow && changeProperty && flush;
    }
};

// A window that went away answers with an X error: counted, not fatal.
int g_errors = 0;
// Xlib's default handler ends the process, hence this one. The handler is process-wide and the
// counter a plain int, so callers install it just around the requests they test, reset the counter
// first and put the previous handler back. Xlib ignores the return value.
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
    // Asks for one 32-bit item from offset 0. Success is also the answer for a property that does
    // not exist, so type, format and count are tested before the data is read. Xlib hands out
    // format 32 items as C longs, which is why the data can be read as a Window even where a long
    // has 64 bits.
    if (x.getProperty(display, of, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
            Success &&
        data && type == XA_WINDOW && format == 32 && count == 1)
        named = *reinterpret_cast<const Window*>(data);
    // Xlib may allocate a buffer even when the type or count is not the wanted one, so freeing it
    // does not depend on the test above.
    if (data) x.free(data);
    return named;
}

} // namespace
#endif

// The root window's property must name a window whose own property names itself. If the root names
// 0x400001 and that window answers 0x400001, a manager runs. If a manager left the property behind
// and its window is gone, the second read raises an X error and gives 0, and the result is false.
bool WindowManagerRuns(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    Display* display = X11DisplayOf(window);
    if (!display) return false;
    const LoadedX11 x11;
    XCalls x;
    if (!x.Load(x11)) return false;
    const Atom check = x.internAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    // Lets errors of earlier requests reach the previous handler, so that they are not counted as
    // errors of this check.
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

// Meant to be called repeatedly: a call that finds no frame extents on the window asks the manager
// for them and returns false, and a later call returns true once the manager has set them. It does
// not wait for the answer.
bool WindowManagerAnswers(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (!X11InfoOf(window, info)) return false;
    const LoadedX11 x11;
    XCalls x;
    auto sendEvent = x11.Find<decltype(&XSendEvent)>("XSendEvent");
    if (!x.Load(x11) || !sendEvent) return false;
    Display* display = info.info.x11.display;
    const Window xwin = info.info.x11.window;
    const Atom extents = x.internAtom(display, "_NET_FRAME_EXTENTS", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The property holds four numbers, the frame's widths at the left, right, top and bottom. Only
    // their presence counts here; the values are not used.
    const bool answered = x.getProperty(display, xwin, extents, 0, 4, False, XA_CARDINAL, &type, &format, &count,
                                        &after, &data) == Success &&
                          type == XA_CARDINAL && count == 4;
    if (data) x.free(data);
    if (answered) return true;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = xwin;
    e.xclient.message_type = x.internAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
    e.xclient.format = 32;
    // A request to the manager goes to the root window with these two masks, because the manager
    // is the client that selects substructure redirection there. The window meant is named inside
    // the event.
    sendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    // Sends the request out and waits for the X server to process it, not for the manager to
    // react.
    x.sync(display, False);
    return false;
#else
    (void)window;
    return false;
#endif
}

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// Sets the gravity of the window's size hints (the rest of them kept).
void SetGravity(SDL_Window* window, int gravity, const int* moveTo) {
    SDL_SysWMinfo info;
    if (!X11InfoOf(window, info)) return;
    Display* display = info.info.x11.display;
    const Window xwin = info.info.x11.window;
    const LoadedX11 x11;
    XCalls x;
    if (!x.Load(x11)) return;
    XSizeHints* hints = x.allocSizeHints();
    if (!hints) return;
    long supplied = 0;
    // Without earlier hints the flags start at zero, so the gravity set next is the only hint the
    // manager takes from the structure.
    if (!x.getNormalHints(display, xwin, hints, &supplied)) hints->flags = 0;
    hints->flags |= PWinGravity;
    hints->win_gravity = gravity;
    x.setNormalHints(display, xwin, hints);
    x.free(hints);
    // The move comes after the hints, so that the manager reads the coordinates by the new
    // gravity. A null moveTo changes the gravity alone.
    if (moveTo) x.moveWindow(display, xwin, moveTo[0], moveTo[1]);
    x.flush(display);
}

} // namespace
#endif

// With static gravity the position is that of the window's content, not of the manager's frame.
// For x 100 and y 50 under a caption 24 high, the content starts at y 50 and the frame at y 26.
// This sets the hint and moves the window; it does not map it.
void ShowWindowAt(SDL_Window* window, int x, int y) {
#if defined(SDL_VIDEO_DRIVER_X11)
    const int at[2] = {x, y};
    SetGravity(window, StaticGravity, at);
#else
    (void)window, (void)x, (void)y;
#endif
}

// With north-west gravity a later move places the frame's outer corner instead: a move to y 50
// under a caption 24 high puts the content at y 74. The window is not moved here.
void FrameFollowsMoves(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SetGravity(window, NorthWestGravity, nullptr);
#else
    (void)window;
#endif
}

void SetManagerActions(SDL_Window* window, bool sizable, bool maximizable, bool decorated) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (!X11InfoOf(window, info)) return;
    const LoadedX11 x11;
    XCalls x;
    if (!x.Load(x11)) return;
    // The Motif hints: flags, functions, decorations, input mode, status.
    enum : long { kFunctions = 1, kDecorations = 2 };
    // Bit 1 is left out of both sets on purpose: in the Motif hints it stands for all, and turns
    // the other bits into exceptions.
    enum : long { kFuncResize = 2, kFuncMove = 4, kFuncMinimize = 8, kFuncMaximize = 16, kFuncClose = 32 };
    enum : long {
        kDecBorder = 2,
        kDecResizeH = 4,
        kDecTitle = 8,
        kDecMenu = 16,
        kDecMinimize = 32,
        kDecMaximize = 64
    };
    // The items must be longs, as Xlib expects for format 32, whatever the size of a long. A
    // window both sizable and maximizable ends with functions 62 (44 + 2 + 16) and decorations 126
    // (58 + 4 + 64).
    long hints[5] = {kFunctions | kDecorations, kFuncMove | kFuncMinimize | kFuncClose,
                     kDecBorder | kDecTitle | kDecMenu | kDecMinimize, 0, 0};
    if (sizable) hints[1] |= kFuncResize, hints[2] |= kDecResizeH;
    if (maximizable) hints[1] |= kFuncMaximize, hints[2] |= kDecMaximize;
    // Comes last because it overrides the two lines above: an undecorated window gets move and
    // close only (36) and no decorations, even if it is sizable.
    if (!decorated) hints[1] = kFuncMove | kFuncClose, hints[2] = 0;
    Display* display = info.info.x11.display;
    const Atom motif = x.internAtom(display, "_MOTIF_WM_HINTS", False);
    x.changeProperty(display, info.info.x11.window, motif, motif, 32, PropModeReplace,
                     reinterpret_cast<unsigned char*>(hints), 5);
    x.flush(display);
#else
    (void)window, (void)sizable, (void)maximizable, (void)decorated;
#endif
}

// Removes WM_TRANSIENT_FOR, the property that tells the manager which window this one belongs to.
// Deleting it when it is not set does nothing.
void ClearCreatedOwner(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (!X11InfoOf(window, info)) return;
    const LoadedX11 x11;
    XCalls x;
    auto deleteProperty = x11.Find<decltype(&XDeleteProperty)>("XDeleteProperty");
    if (!x.Load(x11) || !deleteProperty) return;
    Display* display = info.info.x11.display;
    x.internAtom(display, "_MOTIF_WM_HINTS", False);
    deleteProperty(display, info.info.x11.window, XA_WM_TRANSIENT_FOR);
    x.flush(display);
#else
    (void)window;
#endif
}

// Takes one of two ways: a shown window's state belongs to the manager and is changed by a
// message, while a hidden window's property is rewritten directly, for the manager to read when
// the window is mapped.
void SetModalState(SDL_Window* window, bool modal) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (!X11InfoOf(window, info)) return;
    const LoadedX11 x11;
    XCalls x;
    if (!x.Load(x11)) return;
    Display* display = info.info.x11.display;
    const Window xwin = info.info.x11.window;
    const Atom state = x.internAtom(display, "_NET_WM_STATE", False);
    const Atom modalAtom = x.internAtom(display, "_NET_WM_STATE_MODAL", False);
    if (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) {
        // A window the manager manages changes its state by asking it.
        auto sendEvent = x11.Find<decltype(&XSendEvent)>("XSendEvent");
        if (!sendEvent) return;
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = xwin;
        e.xclient.message_type = state;
        e.xclient.format = 32;
        e.xclient.data.l[0] = modal ? 1 : 0; // _NET_WM_STATE_ADD, _NET_WM_STATE_REMOVE
        e.xclient.data.l[1] = (long)modalAtom;
        e.xclient.data.l[3] = 1; // a normal program
        sendEvent(display, DefaultRootWindow(display), False,
                  SubstructureRedirectMask | SubstructureNotifyMask, &e);
        x.flush(display);
        return;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Collects the states already set except the modal one, so that adding it below cannot list it
    // twice and the others survive. From above and modal, a call with modal false leaves above;
    // with modal true it writes both again.
    std::vector<Atom> states;
    if (x.getProperty(display, xwin, state, 0, 64, False, XA_ATOM, &type, &format, &count, &after, &data) ==
            Success &&
        data && type == XA_ATOM && format == 32)
        for (unsigned long i = 0; i < count; ++i)
            if (const Atom a = reinterpret_cast<const Atom*>(data)[i]; a != modalAtom) states.push_back(a);
    if (data) x.free(data);
    if (modal) states.push_back(modalAtom);
    // With no states left this writes an empty list, which replaces the old one.
    x.changeProperty(display, xwin, state, XA_ATOM, 32, PropModeReplace,
                     reinterpret_cast<const unsigned char*>(states.data()), (int)states.size());
    x.flush(display);
#else
    (void)window, (void)modal;
#endif
}

// Sets the title through SDL first, then on X11 writes the UTF-8 name and the older WM_NAME
// itself; coming later, these replace what SDL wrote. Where the window is not an X11 one, SDL's
// call is all that happens.
void SetDesktopTitle(SDL_Window* window, const std::u16string& title) {
    const std::string utf8 = qx::ToUtf8(title);
    SDL_SetWindowTitle(window, utf8.c_str());
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (!X11InfoOf(window, info)) return;
    const LoadedX11 x11;
    XCalls x;
    auto toText = x11.Find<decltype(&Xutf8TextListToTextProperty)>("Xutf8TextListToTextProperty");
    auto setText = x11.Find<decltype(&XSetTextProperty)>("XSetTextProperty");
    if (!x.Load(x11) || !toText || !setText) return;
    Display* display = info.info.x11.display;
    const Window xwin = info.info.x11.window;
    x.changeProperty(display, xwin, x.internAtom(display, "_NET_WM_NAME", False),
                     x.internAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                     reinterpret_cast<const unsigned char*>(utf8.data()), (int)utf8.size());
    // The standard text style: STRING (Latin-1) where it suffices, else
    // compound text. A character compound text has no form for is left out
    // by the X library: it becomes a question mark.
    auto wmName = [&](const std::string& text, XTextProperty* out) {
        // Xlib's parameter is not const, hence the cast. The result is 0 when all was converted,
        // above 0 for the number of characters that could not be, and below 0 when the conversion
        // failed altogether; only in that last case is there no text to use.
        char* list[] = {const_cast<char*>(text.c_str())};
        return toText(display, list, 1, XStdICCTextStyle, out);
    };
    XTextProperty text{};
    int lost = wmName(utf8, &text);
    if (lost > 0) {
        // The partly converted text is freed here because the structure is filled anew below.
        if (text.value) x.free(text.value);
        std::string kept;
        // Tries the title one character at a time, taking a surrogate pair as two units, so that a
        // character outside the 16-bit range becomes one question mark, not two. Characters below
        // 0x100 are kept without a trial.
        for (size_t i = 0; i < title.size();) {
            const size_t n = (title[i] >= 0xD800 && title[i] <= 0xDBFF && i + 1 < title.size()) ? 2 : 1;
            std::string one = qx::ToUtf8(std::u16string_view(title).substr(i, n));
            XTextProperty probe{};
            if (title[i] >= 0x100 && (wmName(one, &probe) != 0 || probe.nitems == 0)) one = "?";
            if (probe.value) x.free(probe.value);
            kept += one;
            i += n;
        }
        text = XTextProperty{};
        lost = wmName(kept, &text);
    }
    // Text from the first or the second conversion ends up here. A count above 0 is accepted after
    // the second one, since the text is still usable.
    if (lost >= 0) {
        setText(display, xwin, &text, XA_WM_NAME);
        if (text.value) x.free(text.value);
    } else {
        // The X library converts nothing (no memory, no converter): Latin-1.
        std::string latin1;
        // Skipping low surrogates leaves one question mark for each pair: é followed by U+1F600
        // (D83D DE00) becomes the bytes E9 3F.
        for (char16_t c : title)
            if (c < 0xDC00 || c > 0xDFFF) latin1 += c < 0x100 ? (char)c : '?';
        x.changeProperty(display, xwin, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                         reinterpret_cast<const unsigned char*>(latin1.data()), (int)latin1.size());
    }
    x.flush(display);
#endif
}

// Reads a button event from the raw X event that SDL passes along in its system messages, which
// SDL delivers only when that event type is enabled. The button is X's number, unmapped, so the
// wheel's steps count as buttons too (4 and 5 for the vertical one). Both outputs are written only
// when the result is true.
bool ReadMouseButton(const SDL_SysWMmsg* msg, unsigned* button, bool* press) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (!msg || msg->subsystem != SDL_SYSWM_X11) return false;
    const XEvent& e = msg->msg.x11.event;
    if (e.type != ButtonPress && e.type != ButtonRelease) return false;
    *button = e.xbutton.button;
    *press = e.type == ButtonPress;
    return true;
#else
    (void)msg, (void)button, (void)press;
    return false;
#endif
}

// Asks the manager to end a move or resize it is carrying out for this window, with the same
// message that starts one but the cancel code as its direction. The pointer position in the first
// two items stays zero.
void CancelManagerMoveResize(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (!X11InfoOf(window, info)) return;
    const LoadedX11 x11;
    XCalls x;
    auto sendEvent = x11.Find<decltype(&XSendEvent)>("XSendEvent");
    if (!x.Load(x11) || !sendEvent) return;
    constexpr long kMoveResizeCancel = 11;
    Display* display = info.info.x11.display;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = info.info.x11.window;
    e.xclient.message_type = x.internAtom(display, "_NET_WM_MOVERESIZE", False);
    e.xclient.format = 32;
    e.xclient.data.l[2] = kMoveResizeCancel;
    e.xclient.data.l[3] = Button1;
    e.xclient.data.l[4] = 1; // from an application
    sendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask,
              &e);
    x.flush(display);
#else
    (void)window;
#endif
}

// Asks the X server where the window's content corner (0, 0) lies on the root window, so the frame
// is not included. Use the outputs only when the result is true.
bool ScreenPositionNow(SDL_Window* window, int* left, int* top) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    if (!X11InfoOf(window, info)) return false;
    const LoadedX11 x11;
    XCalls x;
    auto translate = x11.Find<decltype(&XTranslateCoordinates)>("XTranslateCoordinates");
    if (!x.Load(x11) || !translate) return false;
    Display* display = info.info.x11.display;
    Window child = 0;
    // Same order as in WindowManagerRuns: older errors go to the previous handler, and a window
    // that has gone away is counted here and gives false instead of ending the process.
    x.sync(display, False);
    auto previous = x.setErrorHandler(CountError);
    g_errors = 0;
    const bool same = translate(display, info.info.x11.window, DefaultRootWindow(display), 0, 0, left, top, &child);
    x.sync(display, False);
    x.setErrorHandler(previous);
    return same && g_errors == 0;
#else
    (void)window, (void)left, (void)top;
    return false;
#endif
}

} // namespace qx::display
