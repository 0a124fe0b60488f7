// Seams of the window manager for the parts of the layer built on it: the
// built-in control classes and dialogs (system classes), the MFC layer
// (creation hook), menus (menu bar hooks), resources (cursor loader) and
// the test kit (idle hook).
#pragma once
#pragma GCC visibility push(default)

#include "ui/window.h"

#include <string>

namespace qx::ui {

// Registers a class every module can use, whatever hInstance it passes
// (the built-in controls, the dialog class). Fails as RegisterClassExW does
// when the name is taken by another system class.
ATOM RegisterSystemClass(const WNDCLASSEXW& wc);

// Called on the creating thread once the window exists and before its first
// message (WM_GETMINMAXINFO or WM_NCCREATE): the place to attach an object
// to the window and subclass it, as MFC does. One hook per thread; a hook
// stays set until replaced.
using CreateHook = void (*)(HWND hwnd, const CREATESTRUCTW* cs, void* context);
struct CreateHookSlot {
    CreateHook hook = nullptr;
    void* context = nullptr;
};
// Sets the calling thread's hook and returns the previous one.
CreateHookSlot SetThreadCreateHook(CreateHook hook, void* context);

// Called on the thread when a message wait (GetMessage, WaitMessage,
// MsgWaitForMultipleObjects) finds nothing to return and is about to sleep.
// The test kit uses it to act inside modal loops of the thread under test.
using IdleHook = void (*)(void* context);
struct IdleHookSlot {
    IdleHook hook = nullptr;
    void* context = nullptr;
};
IdleHookSlot SetThreadIdleHook(IdleHook hook, void* context);

// The menu bar of a top-level window with a menu (SetMenu, or the hMenu of
// CreateWindowEx). Without hooks the bar is one classic row (19 pixels)
// painted empty; the menu part sets the height it lays the bar out in.
void SetMenuBarHeight(HWND hwnd, int height);
struct MenuBarHooks {
    // Paints the bar; windowDC is a window DC (window coordinates).
    void (*paint)(HWND hwnd, HMENU menu, HDC windowDC, const RECT& bar, bool active) = nullptr;
    // A button went down on the bar (HTMENU); screen coordinates.
    void (*mouseDown)(HWND hwnd, HMENU menu, POINT screen) = nullptr;
    // WM_SYSCOMMAND SC_KEYMENU: Alt or F10 alone (ch 0) or Alt+character.
    void (*keyMenu)(HWND hwnd, HMENU menu, WCHAR ch) = nullptr;
};
void SetMenuBarHooks(const MenuBarHooks* hooks);

// A pop-up that lasts only while it is over a window (a tip): it gets
// WM_CANCELMODE, which hides it, when that window or one of its ancestors
// moves, is sized or hidden, scrolls or loses activation (an MDI child
// deactivated included). A null anchor ends the link.
void SetPopupAnchor(HWND popup, HWND anchor);

// Moves the window manager's clock (timers, message times) forward as if
// ms milliseconds had passed, so that a test sees a long timer come due.
void AdvanceClock(uint64_t ms);

// Loads cursors that are not standard (LoadCursorW with a module); the
// resources part sets it. Without it such loads fail.
using CursorLoader = HCURSOR (*)(HINSTANCE module, LPCWSTR name);
void SetCursorLoader(CursorLoader loader);
// The IDC_* number of a standard cursor handle, 0 for any other.
int StandardCursorId(HCURSOR cursor);
// The cursor set last by SetCursor (what the headless backend shows).
HCURSOR CurrentCursor();

// A window's text as the window manager keeps it (no message sent).
std::u16string WindowTextOf(HWND hwnd);

// The non-client metrics of the classic look (pixels), for controls that
// draw the same parts; GetSystemMetrics reports the same values.
constexpr int kBorder = 1;        // WS_BORDER
constexpr int kDlgFrame = 3;      // WS_DLGFRAME, WS_EX_DLGMODALFRAME
constexpr int kThickFrame = 4;    // WS_THICKFRAME
constexpr int kEdge = 2;          // WS_EX_CLIENTEDGE
constexpr int kCaption = 19;      // caption with its separator line
constexpr int kSmallCaption = 16; // WS_EX_TOOLWINDOW caption
constexpr int kMenuBar = 19;      // one menu bar row
constexpr int kScrollBar = 17;    // width of a vertical, height of a horizontal bar
constexpr int kMinTrackX = 112;   // smallest size a sizable window can be dragged to
constexpr int kMinTrackY = 27;
constexpr int kDoubleClickTime = 500;
constexpr int kDoubleClickDistance = 4; // the box around the first click

} // namespace qx::ui

#pragma GCC visibility pop
