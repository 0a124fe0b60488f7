// Rendering a window, with its visible children in z-order and clipped as
// on screen, into a fresh image: for the test kit and for screenshots.
// Works for hidden windows too (the window itself is drawn whatever its
// visibility; its children when they are visible).
#pragma once
#pragma GCC visibility push(default)

#include "win/types.h"

typedef struct _cairo_surface cairo_surface_t;

namespace qx::ui {

// A new ARGB32 image of the window's size (caller destroys it with
// cairo_surface_destroy), or null with ERROR_INVALID_WINDOW_HANDLE.
cairo_surface_t* RenderWindowToSurface(HWND hwnd);

// A copy of the image the window's top-level window shows now (its backing
// image, as the windows last painted it; nothing is painted for it), or
// null with ERROR_INVALID_WINDOW_HANDLE. The caller destroys it.
cairo_surface_t* ShownImageOf(HWND hwnd);

// Renders into a PNG file; false with the last error set on failure.
bool RenderWindowToPng(HWND hwnd, const char* path);

} // namespace qx::ui

#pragma GCC visibility pop
