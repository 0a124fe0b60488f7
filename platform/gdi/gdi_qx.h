// The layer's own drawing helpers beyond the Win32 calls: region rectangles
// for the window manager, icons and bitmaps from images, PDF printer device
// contexts, and images written to PNG and Windows bitmap files.
#pragma once
#pragma GCC visibility push(default)

#include "gdi/gdi_defs.h"

#include <cstddef>
#include <cstdint>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;

namespace qx::gdi {

// The rectangles of a region, in y-x banded order (non-overlapping, sorted by
// top, then left). False with ERROR_INVALID_HANDLE when rgn is not a region.
bool GetRegionRects(HRGN rgn, std::vector<RECT>& rects);

// An icon from w x h pixels, each 0xAARRGGBB (not premultiplied), rows top
// down. The hotspot is the centre.
HICON CreateIconFromArgb(int w, int h, const uint32_t* pixels);

// A 32-bit top-down DIB section from a PNG file or PNG bytes in memory;
// pixels with alpha keep it premultiplied (as AlphaBlend wants). Null with
// ERROR_FILE_NOT_FOUND / ERROR_INVALID_DATA on failure.
HBITMAP CreateBitmapFromPng(const char* path);
HBITMAP CreateBitmapFromPng(const void* data, size_t size);

// A printer device context that renders to a PDF file at 600 dots per inch.
// Paper sizes are in tenths of a millimetre (portrait); landscape swaps them.
// DOCINFO's lpszOutput, when given, replaces path. How the file is written,
// and the report of one that cannot be: gdi/printer_file.h.
HDC CreatePdfPrinterDC(const char* path, int paperWidth, int paperHeight, bool landscape);

// Images out. False with the Win32 error set on failure.
bool WriteSurfaceToPng(cairo_surface_t* surface, const char* path);
bool SaveBitmapToPng(HBITMAP bmp, const char* path);
// A Windows .bmp file: BITMAPFILEHEADER, BITMAPINFOHEADER, bottom-up rows;
// 24 bits per pixel, or 1 bit with a black and white colour table for a
// monochrome bitmap.
bool SaveBitmapToBmp(HBITMAP bmp, const char* path);

// Solid fills and one-pixel horizontal and vertical lines on raster DCs are
// written straight into the pixels (on by default). Turned off, every shape
// goes through the general engine; benchmarks and tests compare the two.
void SetDirectPixelDrawing(bool enabled);
bool DirectPixelDrawing();

} // namespace qx::gdi

#pragma GCC visibility pop
