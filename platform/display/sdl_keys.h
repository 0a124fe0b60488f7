// SDL keys as Windows virtual-key codes (SDL backend only).
#pragma once

#include "win/types.h"

#include <SDL.h>

namespace qx::display {

// The virtual-key code of an SDL key, 0 for a key Windows has no code for.
UINT VirtualKeyOf(const SDL_Keysym& key);
// True for keys whose press also types a character (SDL sends it as text).
bool MakesText(UINT vk);

} // namespace qx::display
