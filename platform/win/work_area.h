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
} // namespace qx

#pragma GCC visibility pop
