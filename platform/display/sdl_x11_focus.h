// Whom the X keyboard focus serves: the program takes it only while the
// user works in it (or in no program), and otherwise asks for attention.
// Kept apart from the backend so that the window system's own headers stay
// out of the layer's sources.
#pragma once
#pragma GCC visibility push(default)

#include <vector>

struct SDL_Window;

namespace qx::display {

// True when the program may give the X keyboard focus to the window: one of
// the program's own windows (ownWindows) holds it, or nobody does (no window, the root,
// the pointer's window, or the window manager's own check window that it
// focuses when it has nothing to focus). False while a window of another
// program has it: the keys the user types there stay there. True under
// another video driver (nothing to ask). Call on the thread that runs SDL.
bool MayTakeKeyboardFocus(SDL_Window* window, const std::vector<SDL_Window*>& ownWindows);

// Shows the window (SDL_ShowWindow) and leaves the X keyboard focus where it
// is: the window manager is told not to focus it (a user time of 0), and
// the focus SDL gives a window it shows where no manager runs goes back to
// the window that had it.
void ShowWithoutTakingFocus(SDL_Window* window);

} // namespace qx::display

#pragma GCC visibility pop
