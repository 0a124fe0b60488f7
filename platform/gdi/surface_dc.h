// The seam between the window manager and GDI: a device context that draws
// onto a Cairo surface owned by the window manager (a top-level window's
// backing image, or a fresh image when a window is rendered to a file).
#pragma once
#pragma GCC visibility push(default)

#include "win/types.h"

typedef struct _cairo_surface cairo_surface_t;

namespace qx::gdi {

// A DC drawing onto surface. origin is where the window's (0,0) lies on the
// surface, in surface pixels; clipRects/clipCount limit drawing to those
// rectangles of the surface (none: the whole surface). owner is the window
// the DC belongs to (WindowFromDC), or null.
HDC CreateSurfaceDC(cairo_surface_t* surface, POINT origin, const RECT* clipRects, int clipCount, HWND owner);

// Flushes the DC's drawing to the surface and frees the DC.
void ReleaseSurfaceDC(HDC dc);

} // namespace qx::gdi

#pragma GCC visibility pop
