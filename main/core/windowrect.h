// Rectangles read from stored settings are outside input: ClampToScreen
// makes one that lies on the screen.
#pragma once

#include <windows.h>

// Width and height are limited to 0 to the screen's, and the rectangle is
// moved so that it lies on the screen.
RECT ClampToScreen(const RECT& rc);
