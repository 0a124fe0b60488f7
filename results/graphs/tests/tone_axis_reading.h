// Reads a per-tone graph's drawing back as a user reads it: the tone axis's
// label pairs (the kHz over the tone number, centred on one x), the bars
// standing on the axis, and the top of the bar drawn in a pixel column of
// the rendering. Shared by the widget tests and the pages' tests.
#pragma once

#include "gdi/gdi_record.h"
#include "ui/render.h"
#include "win/codepage.h"

#include <cairo.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

namespace tone_axis_reading {

// One label pair of the tone axis: "kHz/" over the number, centred at x.
struct ToneLabel {
    unsigned number = 0;
    int khz = 0;
    int x = 0;
};

inline bool AllDigits(const std::u16string& s, size_t end) {
    if (end == 0) return false;
    for (size_t i = 0; i < end; ++i)
        if (s[i] < u'0' || s[i] > u'9') return false;
    return true;
}

// The label pairs drawn below the axis at y `axis` (texts whose tops lie
// below it), in drawing order: a "%d/" text and the "%d" text at its x.
inline std::vector<ToneLabel> ToneLabels(const std::vector<qx::gdi::DrawCall>& calls, int axis) {
    std::vector<ToneLabel> khz, out;
    std::vector<std::pair<unsigned, int>> numbers;
    for (const qx::gdi::DrawCall& c : calls) {
        if (c.op != qx::gdi::DrawOp::Text || c.points.empty() || c.points[0].y <= axis) continue;
        const std::u16string& t = c.text;
        if (!t.empty() && t.back() == u'/' && AllDigits(t, t.size() - 1))
            khz.push_back({0, std::stoi(qx::ToUtf8(t.substr(0, t.size() - 1))), (int)c.points[0].x});
        else if (AllDigits(t, t.size()))
            numbers.emplace_back((unsigned)std::stoul(qx::ToUtf8(t)), (int)c.points[0].x);
    }
    for (const ToneLabel& k : khz)
        for (const auto& [n, x] : numbers)
            if (x == k.x) out.push_back({n, k.khz, x});
    return out;
}

// The y of the axis: the lowest horizontal black line drawn across more
// than 40 units.
inline int AxisY(const std::vector<qx::gdi::DrawCall>& calls) {
    int axis = INT_MIN;
    for (const qx::gdi::DrawCall& c : calls)
        if (c.op == qx::gdi::DrawOp::LineTo && c.pen.lopnColor == RGB(0, 0, 0) && c.points.size() == 2 &&
            c.points[0].y == c.points[1].y && std::abs(c.points[1].x - c.points[0].x) > 40)
            axis = std::max<int>(axis, c.points[0].y);
    return axis;
}

// A window's rendering, pixel by pixel.
class Rendering {
public:
    explicit Rendering(HWND hwnd) : s_(qx::ui::RenderWindowToSurface(hwnd)) {
        if (s_) cairo_surface_flush(s_);
    }
    ~Rendering() {
        if (s_) cairo_surface_destroy(s_);
    }
    Rendering(const Rendering&) = delete;
    Rendering& operator=(const Rendering&) = delete;
    bool Loaded() const { return s_ != nullptr; }
    int Width() const { return s_ ? cairo_image_surface_get_width(s_) : 0; }
    int Height() const { return s_ ? cairo_image_surface_get_height(s_) : 0; }
    COLORREF At(int x, int y) const {
        if (!s_ || x < 0 || y < 0 || x >= Width() || y >= Height()) return CLR_INVALID;
        auto* row = (const uint32_t*)(cairo_image_surface_get_data(s_) +
                                      (size_t)y * cairo_image_surface_get_stride(s_));
        const uint32_t v = row[x];
        return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    // The first row from the top, above `below`, where column x has colour c;
    // -1 when none.
    int TopOf(int x, COLORREF c, int below) const {
        for (int y = 0; y < std::min(below, Height()); ++y)
            if (At(x, y) == c) return y;
        return -1;
    }
    // The columns of row y in colour c.
    std::vector<int> ColumnsIn(int y, COLORREF c) const {
        std::vector<int> out;
        for (int x = 0; x < Width(); ++x)
            if (At(x, y) == c) out.push_back(x);
        return out;
    }

private:
    cairo_surface_t* s_;
};

} // namespace tone_axis_reading
