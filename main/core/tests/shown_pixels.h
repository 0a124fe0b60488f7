// What a top-level window shows as last painted, compared with a fresh
// rendering of it or of one of its children: the pixels that differ.
#pragma once

#include "ui/render.h"

#include <algorithm>
#include <cairo.h>
#include <cstdint>
#include <windows.h>

namespace shown_pixels {

// Pixels (one of two in each direction) where `shown` at `shownOrigin`
// differs from `fresh` at `freshOrigin`, over a `w` x `h` area; the images
// are destroyed. -1 when either is missing.
inline int DifferingPixels(cairo_surface_t* shown, POINT shownOrigin, cairo_surface_t* fresh, POINT freshOrigin,
                           int w, int h) {
    if (!shown || !fresh) {
        if (shown) cairo_surface_destroy(shown);
        if (fresh) cairo_surface_destroy(fresh);
        return -1;
    }
    cairo_surface_flush(shown);
    cairo_surface_flush(fresh);
    auto at = [](cairo_surface_t* s, int x, int y) -> uint32_t {
        if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(s) || y >= cairo_image_surface_get_height(s))
            return 0xFF000000; // outside: differs from every pixel inside
        return ((const uint32_t*)(cairo_image_surface_get_data(s) + (size_t)y * cairo_image_surface_get_stride(s)))[x] &
               0xFFFFFF;
    };
    int stale = 0;
    for (int y = 0; y < h; y += 2)
        for (int x = 0; x < w; x += 2)
            if (at(shown, shownOrigin.x + x, shownOrigin.y + y) != at(fresh, freshOrigin.x + x, freshOrigin.y + y))
                ++stale;
    cairo_surface_destroy(shown);
    cairo_surface_destroy(fresh);
    return stale;
}

// Pixels of a screen rectangle where the window's shown image differs from
// a fresh rendering of it; -1 when either image is missing.
inline int StalePixels(HWND top, RECT screen) {
    RECT wr{};
    GetWindowRect(top, &wr);
    cairo_surface_t* shown = qx::ui::ShownImageOf(top);
    cairo_surface_t* fresh = qx::ui::RenderWindowToSurface(top);
    int right = (int)screen.right - wr.left, bottom = (int)screen.bottom - wr.top;
    if (shown && fresh) {
        right = std::min({right, cairo_image_surface_get_width(shown), cairo_image_surface_get_width(fresh)});
        bottom = std::min({bottom, cairo_image_surface_get_height(shown), cairo_image_surface_get_height(fresh)});
    }
    const POINT origin{std::max(0, (int)(screen.left - wr.left)), std::max(0, (int)(screen.top - wr.top))};
    return DifferingPixels(shown, origin, fresh, origin, right - origin.x, bottom - origin.y);
}

// Pixels of a child window's screen rectangle, inside `within` (where it is
// not clipped), where its top-level window's shown image differs from a
// rendering of the child alone: what covers it.
inline int CoveredPixels(HWND top, HWND child, RECT within) {
    RECT wr{}, cr{}, seen{};
    GetWindowRect(top, &wr);
    GetWindowRect(child, &cr);
    if (!IntersectRect(&seen, &cr, &within)) return 0;
    return DifferingPixels(qx::ui::ShownImageOf(top), POINT{seen.left - wr.left, seen.top - wr.top},
                           qx::ui::RenderWindowToSurface(child), POINT{seen.left - cr.left, seen.top - cr.top},
                           seen.right - seen.left, seen.bottom - seen.top);
}

inline RECT ScreenRect(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    return r;
}

} // namespace shown_pixels
