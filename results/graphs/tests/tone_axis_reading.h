// Reads a per-tone graph's drawing back as a user reads it: the tone axis's
// numbers and label pairs (the kHz over the tone number, centred on one x),
// the axis and top grid lines, and where a colour lies in the rendering.
// Shared by the graphs' tone position tests and the pages' tests.
#pragma once

#include "gdi/gdi_record.h"
#include "testkit/testkit.h"
#include "win/codepage.h"

#include <algorithm>
#include <climits>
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

// A number drawn below the axis: its value, x and text alignment.
struct ToneNumber {
    unsigned number = 0;
    int x = 0;
    UINT align = 0;
};

// The texts of digits drawn below the axis at y `axis` (texts whose tops
// lie below it), in drawing order.
inline std::vector<ToneNumber> ToneNumbers(const std::vector<qx::gdi::DrawCall>& calls, int axis) {
    std::vector<ToneNumber> out;
    for (const qx::gdi::DrawCall& c : calls)
        if (c.op == qx::gdi::DrawOp::Text && !c.points.empty() && c.points[0].y > axis &&
            AllDigits(c.text, c.text.size()))
            out.push_back({(unsigned)std::stoul(qx::ToUtf8(c.text)), (int)c.points[0].x, c.textAlign});
    return out;
}

// The label pairs drawn below the axis at y `axis`, in drawing order: a
// "%d/" text and the number at its x.
inline std::vector<ToneLabel> ToneLabels(const std::vector<qx::gdi::DrawCall>& calls, int axis) {
    std::vector<ToneLabel> out;
    const std::vector<ToneNumber> numbers = ToneNumbers(calls, axis);
    for (const qx::gdi::DrawCall& c : calls) {
        if (c.op != qx::gdi::DrawOp::Text || c.points.empty() || c.points[0].y <= axis) continue;
        const std::u16string& t = c.text;
        if (t.empty() || t.back() != u'/' || !AllDigits(t, t.size() - 1)) continue;
        const int khz = std::stoi(qx::ToUtf8(t.substr(0, t.size() - 1)));
        for (const ToneNumber& n : numbers)
            if (n.x == (int)c.points[0].x) out.push_back({n.number, khz, n.x});
    }
    return out;
}

// The lowest and highest horizontal black lines drawn across more than 40
// units: the axis (value 0) and the top grid line.
struct AxisLines {
    int zero = INT_MIN, top = INT_MAX;
};
inline AxisLines AxisLinesOf(const std::vector<qx::gdi::DrawCall>& calls) {
    AxisLines a;
    for (const qx::gdi::DrawCall& c : calls)
        if (c.op == qx::gdi::DrawOp::LineTo && c.pen.lopnColor == RGB(0, 0, 0) &&
            c.pen.lopnStyle != PS_NULL && c.points.size() == 2 && c.points[0].y == c.points[1].y &&
            std::abs(c.points[1].x - c.points[0].x) > 40) {
            a.zero = std::max<int>(a.zero, c.points[0].y);
            a.top = std::min<int>(a.top, c.points[0].y);
        }
    return a;
}

// The y of the axis.
inline int AxisY(const std::vector<qx::gdi::DrawCall>& calls) {
    return AxisLinesOf(calls).zero;
}

// A window's rendering, pixel by pixel.
class Rendering : public qx::testkit::PixelImage {
public:
    using PixelImage::PixelImage;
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
};

} // namespace tone_axis_reading
