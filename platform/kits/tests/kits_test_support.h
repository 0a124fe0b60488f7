// Shared pieces of the kits' tests: a dialog made from an in-memory
// template, and pixel counting on the rendering of a window.
#pragma once

#include "afxwin.h"
#include "mfc/dialog.h"
#include "testkit/test_windows.h"
#include "testkit/testkit.h"
#include "ui/dialogs.h"
#include "ui/render.h"

#include <cairo.h>
#include <algorithm>
#include <cstdint>

#include <gtest/gtest.h>

#include <functional>

namespace kitstest {

// Pixels of the window's rendering inside r (window coordinates) that have colour c.
inline int CountPixels(HWND hwnd, const RECT& r, COLORREF c) {
    cairo_surface_t* s = qx::ui::RenderWindowToSurface(hwnd);
    if (!s) return -1;
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s), n = 0;
    for (int y = std::max<int>(r.top, 0); y < std::min<int>(r.bottom, h); ++y) {
        auto* row = (const uint32_t*)(cairo_image_surface_get_data(s) + (size_t)y * cairo_image_surface_get_stride(s));
        for (int x = std::max<int>(r.left, 0); x < std::min<int>(r.right, w); ++x) {
            uint32_t v = row[x];
            if (RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF) == c) ++n;
        }
    }
    cairo_surface_destroy(s);
    return n;
}
inline int CountPixels(HWND hwnd, COLORREF c) {
    return CountPixels(hwnd, RECT{0, 0, 1 << 20, 1 << 20}, c);
}

// The rectangle of a child in its parent's client coordinates.
inline RECT ChildRect(CWnd& child) {
    CRect r;
    child.GetWindowRect(&r);
    child.GetParent()->ScreenToClient(&r);
    return r;
}

} // namespace kitstest
