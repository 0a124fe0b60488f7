// Injected input: how backends and the test kit feed mouse and keyboard
// events to the window manager. An event goes to the queue of the thread
// that owns the window under the cursor (or the capture window, or the
// focus window for keys); hit testing, WM_SETCURSOR, mouse activation and
// double-click detection happen when that thread retrieves it, as on
// Windows. Callable from any thread.
#pragma once
#pragma GCC visibility push(default)

#include "win/types.h"

namespace qx::ui {

enum class MouseButton { None, Left, Right, Middle };
enum class MouseAction { Move, Down, Up, Wheel };

// A mouse event at a screen point. keyFlags may add MK_SHIFT/MK_CONTROL to
// the flags taken from the key state; wheelDelta is for Wheel (WHEEL_DELTA
// per notch); time is the message time (0: now). False when no window
// takes the event (nothing there, or a disabled top-level window).
bool InjectMouse(POINT screen, MouseButton button, MouseAction action, DWORD keyFlags = 0, int wheelDelta = 0,
                 DWORD time = 0);

// A key going down or up. ch is the character the key gives with the
// current modifiers, when the caller knows it (0: TranslateMessage derives
// it from the key and the shift state with a US layout). False when no
// thread has an active window to take it. asyncWhenTaken: the state
// GetAsyncKeyState reports changes only when the receiving thread takes the
// key from its queue, as for a user who holds a modifier until the input
// queued before its release was handled (the test kit's modifiers).
bool InjectKey(UINT vk, bool down, WCHAR ch = 0, DWORD time = 0, bool asyncWhenTaken = false);

// A key change the backend learned of without a keystroke: a key that its
// window system finds released when a window loses the focus or held when
// one gains it, or a modifier brought in line with what the window system
// holds. It arrives as its key message (a press as one of a key already
// down), in order with the other keys, and no lone Alt of it opens a menu.
bool InjectKeyChange(UINT vk, bool down);

// A key the window system holds down for the program and repeats while it
// is held: a press (repeat false) goes as InjectKey's; its repeats and its
// release reach only the top-level window that took that press, and are
// dropped elsewhere, however late the thread gets to them (a Return held
// after it answered a box confirms nothing in the window after the box).
bool InjectHeldKey(UINT vk, bool down, bool repeat, WCHAR ch = 0);

// A typed character without a key (text input); arrives as WM_CHAR.
bool InjectChar(WCHAR ch);

} // namespace qx::ui

#pragma GCC visibility pop
