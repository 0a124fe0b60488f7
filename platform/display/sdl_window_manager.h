// Whether a desktop's window manager runs on the X display SDL uses, kept
// apart from the backend so that the window system's own headers stay out
// of the layer's sources.
#pragma once
#pragma GCC visibility push(default)

#include <string>

struct SDL_Window;
struct SDL_SysWMmsg;

namespace qx::display {

// True when a window manager that follows the desktop conventions manages
// the screen of the display that shows the window: the root window's
// _NET_SUPPORTING_WM_CHECK names a live window whose own property names it
// again (a property a manager left behind when it ended does not count).
// False under another video driver or when the X library cannot be
// reached. Call on the thread that runs SDL.
bool WindowManagerRuns(SDL_Window* window);

// Asks the window manager for the frame extents of the window
// (_NET_REQUEST_FRAME_EXTENTS) and tells whether it has answered one such
// request: a manager answers once its event loop runs, and a manager still
// starting drops what it is asked meanwhile (a window mapped then is never
// shown). Call again until true. False without X.
bool WindowManagerAnswers(SDL_Window* window);

// A window manager places a window it starts to manage (when it is shown)
// by the window's gravity: by default the position the window has then
// becomes the corner of the manager's frame, and the window itself lands
// one title bar lower than asked. Before showing a window it frames:
// ShowWindowAt keeps the window itself at (x, y) on the screen (static
// gravity); once shown, FrameFollowsMoves gives back the default, under
// which SDL's later moves allow for the frame. Nothing without X.
void ShowWindowAt(SDL_Window* window, int x, int y);
void FrameFollowsMoves(SDL_Window* window);

// Tells the window manager which of its buttons and actions the window
// has (the Motif hints managers read): moving, closing and minimising
// always, sizing only for a sizable window, maximising only for one with a
// maximise box. A window not decorated by the manager (it draws its own
// caption) asks for no decorations, and for moving and closing only.
// Nothing without X.
void SetManagerActions(SDL_Window* window, bool sizable, bool maximizable, bool decorated);

// Takes off the owner SDL gives a window it has just created: on a display
// where no program has named the Motif hints yet (no window manager has
// run), SDL marks the window transient for the root window, which a window
// manager started later takes for a dialog. The name is made known too, so
// that SDL gives the windows that follow no such owner. A window's real
// owner is told when it is shown. Nothing without X.
void ClearCreatedOwner(SDL_Window* window);

// Tells the window manager whether the window is modal for the window it is
// transient for (_NET_WM_STATE_MODAL): the manager then keeps it in front
// of that window and gives it the keys when the user comes back to that
// window. Before the window is shown its state is set, after that the
// manager is asked; the window's other states are kept. Nothing without X.
void SetModalState(SDL_Window* window, bool modal);

// Gives the window its title (SDL's own, which SDL writes into WM_NAME as
// it stands, bytes of UTF-8 typed as Latin-1): the desktop reads it as
// _NET_WM_NAME in UTF-8, and as WM_NAME in Latin-1, or in compound text
// when a character has no Latin-1 form.
void SetDesktopTitle(SDL_Window* window, const std::u16string& title);

// The mouse button an SDL_SYSWMEVENT presses or releases (1: the first),
// false for any other event.
bool ReadMouseButton(const SDL_SysWMmsg* msg, unsigned* button, bool* press);

// Withdraws the move or size the window manager was asked for on a press
// of the first button (_NET_WM_MOVERESIZE_CANCEL): the release came before
// the manager took the pointer, and it would wait for the release until the
// next click. Nothing without X.
void CancelManagerMoveResize(SDL_Window* window);

// Where X shows the window now: the screen position of its top-left
// corner. A move event's position may be out of date: SDL reads it against
// the window's parent when it takes the event, and the window manager may
// have framed the window in between, so that the position counts twice.
// False without X or when the window is gone.
bool ScreenPositionNow(SDL_Window* window, int* left, int* top);

} // namespace qx::display

#pragma GCC visibility pop
