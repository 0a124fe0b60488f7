// What the display tests that run on a real X server share: xdotool, a
// window class, the X window of a top-level window, what X shows and where
// it sends the keys, another program's window that takes the keyboard
// focus, a dialog that ends on OK and Cancel, and the ways a user closes
// a dialog. For tests built with
// SDL2 and Xlib (QX_HAVE_SDL2, QX_HAVE_X11) only.
#pragma once

#include "windows.h"
#include "display/sdl_backend.h"
#include "display/sdl_x11.h"
#include "testkit/sdl_events.h"
#include "testkit/testkit.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace x11_test_support {

// Runs xdotool with these arguments; true when it succeeded. An xdotool
// that hangs (an X server that stopped answering) is ended after 30 s.
inline bool Xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"timeout", "-k", "5", "30", "xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string output;
    const int status = qx::testkit::RunProgram(argv, output);
    EXPECT_EQ(status, 0) << output;
    return status == 0;
}

// Waits, without reading the program's events (another thread may), until
// cond holds, looking every 5 ms; the bound is the clock's, long enough for
// a loaded machine.
inline bool XSoon(const std::function<bool()>& cond, int ms = 15000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < deadline) {
        if (cond()) return true;
        usleep(5000);
    }
    return cond();
}

// Registers a window class of this procedure, painted in a system colour.
inline void RegisterWindowClass(const char16_t* name, WNDPROC proc, int sysColor = COLOR_WINDOW) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = proc;
    wc.hbrBackground = GetSysColorBrush(sysColor);
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
}

// The X window that shows a top-level window (0: none).
inline Window XWindowOf(HWND h) {
    return qx::display::X11WindowOf(qx::display::SdlWindowOf(h));
}

// Whether X shows the window (mapped, and its ancestors too).
inline bool Viewable(Display* d, Window w) {
    XWindowAttributes a{};
    return XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable;
}

// The window that has the X keyboard focus.
inline Window XFocusOf(Display* d) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(d, &focus, &revert);
    return focus;
}

// Ends a dialog on OK and Cancel (the close button and Escape give Cancel).
inline INT_PTR CALLBACK EndingDialogProc(HWND h, UINT m, WPARAM wp, LPARAM) {
    if (m == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)) {
        EndDialog(h, LOWORD(wp));
        return TRUE;
    }
    return m == WM_INITDIALOG ? TRUE : FALSE;
}

// A modal dialog for EndingDialogProc: a text, an edit box, OK and Cancel.
inline const qx::DialogItem kOkCancelItems[] = {
    qx::LText(u"Adresse", IDC_STATIC, 7, 7, 100, 8),
    qx::EditText(1001, 7, 20, 150, 14, ES_AUTOHSCROLL),
    qx::DefPushButton(u"OK", IDOK, 50, 40, 50, 14),
    qx::PushButton(u"Annuler", IDCANCEL, 107, 40, 50, 14),
};
inline const qx::DialogTemplate kOkCancelDialog{.style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                                .cx = 170,
                                                .cy = 62,
                                                .caption = u"Adresse",
                                                .items = kOkCancelItems};

// The child of the root that holds w (a manager's frame, or w itself).
inline Window TopXWindowOf(Display* d, Window w) {
    for (;;) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(d, w, &root, &parent, &children, &count)) return w;
        if (children) XFree(children);
        if (parent == root || !parent) return w;
        w = parent;
    }
}

// Whether the top-level X window that holds upper lies above the one that
// holds lower.
inline bool StackedAbove(Display* d, Window upper, Window lower) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    const Window above = TopXWindowOf(d, upper), below = TopXWindowOf(d, lower);
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &count)) return false;
    int aboveAt = -1, belowAt = -1;
    for (unsigned i = 0; i < count; ++i) { // bottom to top
        if (children[i] == above) aboveAt = (int)i;
        if (children[i] == below) belowAt = (int)i;
    }
    if (children) XFree(children);
    return belowAt >= 0 && aboveAt > belowAt;
}

// The root window's _NET_ACTIVE_WINDOW, which a window manager keeps; none
// without one.
inline std::optional<Window> ActiveWindowProperty(Display* x) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<Window> active;
    if (XGetWindowProperty(x, DefaultRootWindow(x), XInternAtom(x, "_NET_ACTIVE_WINDOW", False), 0, 1, False,
                           XA_WINDOW, &type, &format, &count, &after, &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data)
        active = (Window)((unsigned long*)data)[0];
    if (data) XFree(data);
    return active;
}

// A round trip through the window manager, where one runs: it answers a
// request for the frame extents of a window of the test's own, after the
// input and requests that reached it before (the end of a click or a drag).
// True when it answered within the bound, and without a manager.
inline bool ManagerRoundTrip(Display* x) {
    if (!ActiveWindowProperty(x)) return true;
    const Window probe = XCreateSimpleWindow(x, DefaultRootWindow(x), 0, 0, 10, 10, 0, 0, 0);
    const Atom extents = XInternAtom(x, "_NET_FRAME_EXTENTS", False);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = probe;
    e.xclient.message_type = XInternAtom(x, "_NET_REQUEST_FRAME_EXTENTS", False);
    e.xclient.format = 32;
    XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(x, False);
    const bool answered = XSoon([&] {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        const bool set = XGetWindowProperty(x, probe, extents, 0, 4, False, XA_CARDINAL, &type, &format, &count,
                                            &after, &data) == Success &&
                         type == XA_CARDINAL && count == 4;
        if (data) XFree(data);
        return set;
    });
    XDestroyWindow(x, probe);
    XSync(x, False);
    return answered;
}

// Moves the pointer a few pixels (back and forth on alternate calls) and
// gives where X put it; none when X cannot tell where it is.
inline std::optional<POINT> NudgePointer(Display* x) {
    static int sign = 1;
    sign = -sign;
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned mask = 0;
    if (!XQueryPointer(x, DefaultRootWindow(x), &root, &child, &rootX, &rootY, &winX, &winY, &mask))
        return std::nullopt;
    const POINT to{rootX + 3 * sign, rootY + 2 * sign};
    XWarpPointer(x, None, DefaultRootWindow(x), 0, 0, 0, 0, to.x, to.y);
    XSync(x, False);
    return to;
}

// A round trip through the X server and the program's queue: the pointer,
// over one of the program's windows, moves a few pixels, the program has
// seen it where X put it and its thread has taken every input message, so
// every event X sent it before (focus changes, a map, the button messages
// of a click) has been handled too. Runs the program's loop; true within
// the bound.
inline bool ProgramRoundTrip(Display* x) {
    const std::optional<POINT> to = NudgePointer(x);
    if (!to) return false;
    return qx::testkit::SoonTrue([&] {
        POINT now{};
        GetCursorPos(&now);
        return now.x == to->x && now.y == to->y && HIWORD(GetQueueStatus(QS_INPUT)) == 0;
    });
}

// The same round trip seen from a thread of the test's own while the
// program runs its loops elsewhere: the pointer moved a little and the
// program has seen it there, so every X event before it (a click) has been
// handled by the display thread. True within the bound.
inline bool PointerRoundTripFromUser(Display* x) {
    const std::optional<POINT> to = NudgePointer(x);
    if (!to) return false;
    return XSoon([&] {
        POINT now{};
        GetCursorPos(&now);
        return now.x == to->x && now.y == to->y;
    });
}

// Waits (on another thread) until the window that shown() names has the X
// keyboard focus, then closes it as the user would; true when it closed. A
// window that stays after the user's close is told to close, so that the
// modal loop that shows it ends and the test fails instead of hanging.
inline bool CloseWhenFocused(HWND (*shown)(), const std::function<void(Display*, HWND)>& close) {
    Display* x = XOpenDisplay(nullptr);
    if (!x) return false;
    HWND window = nullptr;
    // The window has the keys, and a window manager, where one runs, has
    // made it its active window (its Alt+F4 goes there).
    const bool managed = ActiveWindowProperty(x).has_value();
    const bool focused = XSoon([&] {
        window = shown();
        const Window focus = XFocusOf(x);
        return window && focus && focus == XWindowOf(window) &&
               (!managed || ActiveWindowProperty(x) == XWindowOf(window));
    });
    bool closed = false;
    if (focused) {
        close(x, window);
        closed = XSoon([&] { return shown() != window; });
    }
    if (HWND left = closed ? nullptr : window ? window : shown()) PostMessageW(left, WM_CLOSE, 0, 0);
    XCloseDisplay(x);
    return closed;
}

// What the close button of the window manager sends.
inline void SendDeleteWindow(Display* x, HWND h) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = XWindowOf(h);
    e.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)XInternAtom(x, "WM_DELETE_WINDOW", False);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, e.xclient.window, False, NoEventMask, &e);
    XSync(x, False);
}

// A click on the window's own close button (no window manager).
inline void ClickOwnCloseButton(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    for (int y = r.top + 2; y < r.top + 30; ++y)
        for (int x = r.right - 3; x > r.right - 40; --x)
            if (SendMessageW(h, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) {
                Xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", "1"});
                return;
            }
    ADD_FAILURE() << "no close button";
}

// Another program on the X server: a connection and a window of its own,
// which takes the keyboard focus when asked.
class OtherClient {
public:
    OtherClient() = default;
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;
    ~OtherClient() {
        if (!display_) return;
        XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
    }

    // Shows the window at (x, y); true once it is viewable (a window
    // manager has framed and mapped it).
    bool Open(int x = 700, int y = 500) {
        display_ = XOpenDisplay(nullptr);
        if (!display_) return false;
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), x, y, 200, 150, 0, 0, 0);
        XWMHints hints{};
        hints.flags = InputHint;
        hints.input = True;
        XSetWMHints(display_, window_, &hints);
        // A manager that is still starting may miss the first request.
        for (int attempt = 0; attempt < 5; ++attempt) {
            XMapRaised(display_, window_);
            XSync(display_, False);
            if (XSoon([&] { return Viewable(display_, window_); }, 3000)) return true;
        }
        return false;
    }
    // Asks the window manager to activate the window, as a task bar would,
    // and takes the focus and the top of the stack itself where none runs.
    void TakeFocus() {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = window_;
        e.xclient.message_type = XInternAtom(display_, "_NET_ACTIVE_WINDOW", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = 2; // from a pager
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, DefaultRootWindow(display_), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &e);
        XRaiseWindow(display_, window_);
        XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
        XSync(display_, False);
    }
    // The window that has the X keyboard focus.
    Window Focus() { return XFocusOf(display_); }
    // Its own window.
    Window Id() const { return window_; }
    // Whether the top-level X window that holds w lies above this one.
    bool IsBelow(Window w) { return StackedAbove(display_, w, window_); }

private:
    Display* display_ = nullptr;
    Window window_ = 0;
};

} // namespace x11_test_support
