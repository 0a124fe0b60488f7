// The display backend seam. The window manager keeps every window, its
// state and its pixels itself; a backend only shows top-level windows,
// turns native events into injected input (ui/input.h), wakes a sleeping
// UI thread, holds the clipboard and the cursor shape and rings the bell.
//
// The headless backend is built in and used unless another one is set:
// nothing is shown, the screen is the size GetSystemMetrics reports
// (1920x1080 unless qx::SetScreenSize changed it), the clipboard lives in
// the process.
//
// Threading: the window manager calls a backend with none of its locks
// held, except Wake and ScreenSize, which must not call back into it. Window calls (create, destroy, show,
// move, title, present) come on the thread that owns the window; Wake, the clipboard, ScreenSize and
// SetCursorShape may come from any thread. PumpEvents comes on a thread
// that is about to wait for messages or has just woken.
#pragma once
#pragma GCC visibility push(default)

#include "win/types.h"

#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace qx::ui {

class Backend {
public:
    virtual ~Backend();
    virtual const char* Name() const = 0;

    // A native window for a top-level window (rectangle in screen pixels,
    // including the frame the window manager draws itself).
    virtual void CreateNativeWindow(HWND top, const RECT& screenRect, DWORD style, DWORD exStyle) = 0;
    virtual void DestroyNativeWindow(HWND top) = 0;
    virtual void ShowNativeWindow(HWND top, bool show) = 0;
    virtual void MoveNativeWindow(HWND top, const RECT& screenRect) = 0;
    virtual void SetNativeWindowTitle(HWND top, const std::u16string& title) = 0;
    // The window's backing image changed inside damage (window coordinates).
    virtual void Present(HWND top, cairo_surface_t* surface, const RECT& damage) = 0;

    // A message, input or timer became due for thread tid; wake it if it
    // sleeps in a native wait.
    virtual void Wake(DWORD tid) = 0;
    // Reads pending native events of thread tid and feeds them to the
    // Inject* calls. Must not block.
    virtual void PumpEvents(DWORD tid) = 0;
    // How long thread tid may sleep before it must call PumpEvents again;
    // INFINITE when native events need no polling.
    virtual DWORD PollIntervalMs(DWORD tid) = 0;

    virtual bool SetClipboardText(const std::u16string& text) = 0;
    virtual bool GetClipboardText(std::u16string& text) = 0;

    virtual SIZE ScreenSize() = 0;
    // While on, every click on the screen, outside the program's windows
    // too, comes to the program (an open menu closes on a click outside
    // it). Calls nest; called on the thread that owns the windows.
    virtual void HoldPointer(bool on);
    // The program made this top-level window the foreground window
    // (SetForegroundWindow): its native window comes in front with the
    // keyboard focus, as the window manager would bring it back. Called on
    // the thread that owns the window.
    virtual void ForegroundNativeWindow(HWND top);
    // A request of the user's reached the program from outside (a later
    // start of the program handed its file over): the window it brings
    // forward next takes the keys as for the user's own action, even from
    // another program.
    virtual void UserAskedFromOutside() {}
    // A modal loop runs on the window (a modal dialog or message box) or
    // has ended: the desktop may keep it in front of its owner and hand it
    // what the user gives the owner. Called on the thread that owns the
    // window, before the loop shows it and when the loop ends.
    virtual void SetNativeWindowModal(HWND top, bool modal) { (void)top, (void)modal; }
    // standardId is the IDC_* number of a standard cursor, 0 for another one.
    virtual void SetCursorShape(HCURSOR cursor, int standardId) = 0;
    // Sounds the display's bell (MessageBeep); may come from any thread.
    // Nothing where the display has none, as headless.
    virtual void RingBell() {}
};

// The backend in use: the one set last, else the headless one.
Backend& CurrentBackend();
// Sets the backend (kept alive by the caller; null returns to headless).
// Set it before the first window is created. It returns once no bell rings
// through the backend it replaced.
void SetBackend(Backend* backend);
// Rings the current backend's bell; safe from any thread while backends change.
void RingBell();
// The built-in headless backend.
Backend& HeadlessBackend();
// For a backend that learns from the desktop that another program took the
// activation: the calling thread's active window is deactivated (its
// caption drawn inactive, WM_ACTIVATEAPP FALSE to the thread's top-level
// windows), its tips, open menus and pop-ups close and the keyboard focus
// leaves. Activating a window of the thread again brings it back.
void ActivationLeftProgram();
// For a backend whose window manager moved or sized a window of the calling
// thread (its Alt and drag among them): an Alt pressed before served the
// manager, so its release opens no menu, and a menu bar that such an Alt
// selected (no menu of it open) is left.
void WindowManagerGesture();

} // namespace qx::ui

#pragma GCC visibility pop
