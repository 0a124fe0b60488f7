// The work area: the part of the screen that windows maximise over and are
// centred in, the screen less the panels the desktop keeps for itself.
// qx::SetScreenSize makes it the whole screen; the display backend sets the
// one the desktop gives.
#pragma once
#pragma GCC visibility push(default)

#include "win/types.h"

namespace qx {
// Kept inside the screen and never empty.
void SetWorkArea(const RECT& area);
RECT WorkArea();
// The top left corner nearest to (left, top) that keeps a window of this
// size within the work area (its top left corner when it is larger).
POINT KeptInWorkArea(int left, int top, int width, int height);
} // namespace qx

#pragma GCC visibility pop
