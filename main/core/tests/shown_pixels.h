// What a top-level window shows as last painted, compared with a fresh
// rendering of it: the pixels of a screen rectangle that differ.
#pragma once

#include "ui/render.h"

#include <algorithm>
#include <cairo.h>
#include <cstdint>
#include <windows.h>

namespace shown_pixels {

// Pixels of a screen rectangle where the window's shown image differs from
// a fresh rendering of it (one pixel of two in each direction); -1 when
// either image is missing.
inline int StalePixels(HWND top, RECT screen) {
    cairo_surface_t* shown = qx::ui::ShownImageOf(top);
    cairo_surface_t* fresh = qx::ui::RenderWindowToSurface(top);
    if (!shown || !fresh) {
        if (shown) cairo_surface_destroy(shown);
        if (fresh) cairo_surface_destroy(fresh);
        return -1;
    }
    RECT wr{};
    GetWindowRect(top, &wr);
    OffsetRect(&screen, -wr.left, -wr.top);
    const int w = std::min(cairo_image_surface_get_width(shown), cairo_image_surface_get_width(fresh));
    const int h = std::min(cairo_image_surface_get_height(shown), cairo_image_surface_get_height(fresh));
    cairo_surface_flush(shown);
    cairo_surface_flush(fresh);
    int stale = 0;
    for (int y = std::max(0, (int)screen.top); y < std::min(h, (int)screen.bottom); y += 2)
        for (int x = std::max(0, (int)screen.left); x < std::min(w, (int)screen.right); x += 2) {
            auto at = [&](cairo_surface_t* s) {
                return ((const uint32_t*)(cairo_image_surface_get_data(s) +
                                          (size_t)y * cairo_image_surface_get_stride(s)))[x] &
                       0xFFFFFF;
            };
            if (at(shown) != at(fresh)) ++stale;
        }
    cairo_surface_destroy(shown);
    cairo_surface_destroy(fresh);
    return stale;
}

inline RECT ScreenRect(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    return r;
}

} // namespace shown_pixels
