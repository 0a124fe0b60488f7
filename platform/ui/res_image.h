// Images of the resources part: pixels from a module's image tables, PNG
// and .bmp files, and the standard icons.
#pragma once

#include "gdi/gdi.h"
#include "gdi/gdi_qx.h"
#include "ui/dialogs.h"

#include <cstdint>
#include <string>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace qx::ui {

// An image as plain (not premultiplied) 0xAARRGGBB pixels, rows top down.
struct Pixels {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
};

// The pixels of an ARGB32 Cairo image, alpha taken out of the colours.
void SurfaceToArgb(cairo_surface_t* s, std::vector<uint32_t>& out);

// The pixels of a module's image table; false (ERROR_INVALID_DATA) when its
// source is missing or unreadable. keyTransparent: the transparent colour of
// a painted image is see-through (icons and cursors).
bool PixelsFromResource(const qx::ImageResource& res, Pixels& out, bool keyTransparent);
// The pixels of a PNG in memory or in a file.
bool PixelsFromPng(const unsigned char* data, size_t size, Pixels& out);
bool PixelsFromPngFile(const std::string& path, Pixels& out);
// Scaled to w x h (nearest pixel).
Pixels ScalePixels(const Pixels& p, int w, int h);

// A bitmap (opaque 32-bit DIB section; transparent pixels become light grey
// 192, 192, 192, the key colour of toolbar images), an icon, or a cursor.
HBITMAP BitmapFromPixels(const Pixels& p);
HICON IconFromPixels(const Pixels& p, bool icon, POINT hotspot);

// A .bmp file, checked before it is read; null with ERROR_INVALID_DATA for a
// damaged one. flags: LR_LOADTRANSPARENT, LR_LOADMAP3DCOLORS.
HBITMAP LoadBmpFile(const std::string& path, UINT flags);

// The standard icons (IDI_*), shared.
bool IsStandardIconId(LPCWSTR name);
HICON StandardIcon(LPCWSTR name, int size);

} // namespace qx::ui
