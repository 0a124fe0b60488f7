// Whom the X keyboard focus serves: the program takes it only while the
// user works in it (or in no program), and otherwise asks for attention.
// Kept apart from the backend so that the window system's own headers stay
// out of the layer's sources.
#pragma once
#pragma GCC visibility push(default)

#include <vector>

struct SDL_Window;
struct SDL_SysWMmsg;

namespace qx::display {

// True when the program may give the X keyboard focus to the window: one of
// the program's own windows (ownWindows) holds it, or nobody does (no window, the root,
// the pointer's window, or the window manager's own check window that it
// focuses when it has nothing to focus). False while a window of another
// program has it: the keys the user types there stay there. True under
// another video driver (nothing to ask). Call on the thread that runs SDL.
bool MayTakeKeyboardFocus(SDL_Window* window, const std::vector<SDL_Window*>& ownWindows);

// True when the window has the X keyboard focus now, as opposed to when SDL
// took the event that told of it: a focus event read late (the program
// busy) may tell of a focus that has moved on since. True under another
// video driver (nothing to ask).
bool HasKeyboardFocusNow(SDL_Window* window);
// Shows the window (SDL_ShowWindow) and leaves the X keyboard focus where it
// is: the window manager is told not to focus it (a user time of 0), and
// the focus SDL gives a window it shows where no manager runs goes back to
// the window that had it.
void ShowWithoutTakingFocus(SDL_Window* window);

// Tells the window manager when the user last acted for the window
// (_NET_WM_USER_TIME, the X server's time of the key or click): a manager
// that prevents focus stealing gives a window shown then the keys. Nothing
// for a time of 0 or without X.
void SetUserTime(SDL_Window* window, unsigned long time);

// Asks the window manager to activate a shown window for the user's action
// of that X server time (_NET_ACTIVE_WINDOW from an application, with the
// time), so that the manager decides as for any program. Nothing without
// X or without a window manager.
void AskToActivate(SDL_Window* window, unsigned long time);

// The X server's time now, read from the server through a property of the
// window (0 without X).
unsigned long ServerTimeNow(SDL_Window* window);

// The X server time of a key or mouse button press of the user's that an
// SDL_SYSWMEVENT carries (not one another program sent); false for any
// other event.
bool ReadUserInputTime(const SDL_SysWMmsg* msg, unsigned long* time);

} // namespace qx::display

#pragma GCC visibility pop
