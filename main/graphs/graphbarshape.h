// One sample's bar: its height, direction and colour from the value and the
// vertical layout alone, and where it lies once the time axis is known.
// Shared by the walk over the samples and the column index, so that both
// draw the same bars.
#pragma once

#include "graphbars.h"
#include "graphtools.h"

namespace graphbars {

// hi - lo as a double, without overflowing when the two lie far apart.
inline double Difference(int64_t hi, int64_t lo) {
    int64_t d;
    if (!__builtin_sub_overflow(hi, lo, &d)) return (double)d;
    return (double)hi - (double)lo;
}

// Pixels per value unit of a layout.
inline double ValueScale(const GraphBarLayout& l) {
    const int ph = l.plotHeight;
    const int64_t range = l.maximum - l.minimum;
    return (double)(l.kind == 2 ? ph - ph / 10 : ph - ph / 20) / (range == 0 ? 1.0 : (double)range);
}

// A bar as its value draws it: height in rows from the base line, hanging
// below it (down) or rising above it, and its colour.
struct Shape {
    int height;
    bool down;
    GraphBarColour colour;
};

// The bar of value v; false when v draws none.
inline bool ShapeOf(int64_t v, const GraphBarLayout& l, double scale, Shape& s) {
    using namespace graphtools;
    const int kind = l.kind, ph = l.plotHeight;
    const int64_t minimum = l.minimum;
    bool down = false;
    int height;
    if (kind == 2) {
        // On paper only the 16-bit codes are missing values.
        const bool missing32 = l.style != GraphBarStyle::kPrint && IsMissing32Signed(v);
        if (v == minimum && !missing32) return false;
        down = v < minimum && !missing32;
        height = Coord((down ? Difference(minimum, v) : Difference(v, minimum)) * scale);
        if (!down && v > minimum && height < 4) height = 4;
        s.colour = (l.alarmAbove ? v > l.threshold : v < l.threshold) ? kBarRed : kBarGreen;
        if (missing32 || IsMissing16(v)) {
            if (v > minimum || missing32) height = ph;
            down = false;
            s.colour = kBarHatch;
        }
    } else {
        if (v <= minimum) return false;
        height = Coord(Difference(v, minimum) * scale);
        if (height < 4) height = 4;
        s.colour = (l.alarmAbove ? v > l.threshold : v < l.threshold) ? kBarRed : kBarGreen;
        if (IsMissingValue(v)) {
            s.colour = kBarHatch;
            height = ph;
        }
    }
    if (height > ph) height = ph;
    s.height = height;
    s.down = down;
    return true;
}

// The bar of value v against a limit: (v - minimum) x (height - height / 20)
// / range rows (the product first, so that a height that is whole comes out
// whole), at least 4 and at most the plot's height; red above the
// threshold, else the series' colour, missing values hatched. False when v
// lies at or below the minimum.
inline bool LimitShapeOf(int64_t v, const GraphBarLayout& l, double range, Shape& s) {
    if (v <= l.minimum) return false;
    const int ph = l.plotHeight;
    int height = graphtools::Coord(((double)v - (double)l.minimum) * (double)(ph - ph / 20) / range);
    if (height < 4) height = 4;
    if (height > ph) height = ph;
    s.height = height;
    s.down = false;
    s.colour = graphtools::IsMissingValue(v) ? kBarHatch : v > l.threshold ? kBarRed : kBarOwn;
    return true;
}

// The value range of a layout, 1 for none.
inline double RangeOf(const GraphBarLayout& l) {
    const int64_t range = l.maximum - l.minimum;
    return range == 0 ? 1.0 : (double)range;
}

// One sample's bar before the same-column rule: where it is, how high and in
// which colour; nothing when its value draws no bar or it lies outside.
struct Bar {
    int x, y0, y1, top, width;
    GraphBarColour colour;
};

class BarWalk {
public:
    BarWalk(const CGraphPointList& pts, const GraphBarLayout& l)
        : pts_(pts), l_(l), scale_(ValueScale(l)), range_(RangeOf(l)) {}

    // The value sample i draws (the one before it for kinds 1 and 2, but
    // against a limit its own).
    int64_t ValueOf(int i) const {
        const bool own = l_.kind == 0 || l_.style == GraphBarStyle::kLimit;
        return own ? pts_[i].GetValue() : pts_[i - 1].GetValue();
    }
    bool ShapeAt(int i, Shape& s) const {
        if (l_.style == GraphBarStyle::kLimit) return LimitShapeOf(ValueOf(i), l_, range_, s);
        return ShapeOf(ValueOf(i), l_, scale_, s);
    }

    bool At(int i, Bar& bar) const {
        if (l_.style == GraphBarStyle::kLimit) return LimitAt(i, bar);
        Shape s;
        if (!ShapeAt(i, s)) return false;
        const int kind = l_.kind, base = l_.base;
        const int xi = pts_[i].GetX();
        const double p = l_.pixelsPerSecond;
        bar.x = l_.left + graphtools::Coord((double)xi * p) + 1;
        if (!(l_.left < bar.x - 1 && bar.x - 1 <= l_.left + l_.plotWidth)) return false;
        bar.colour = s.colour;
        bar.top = s.down ? base + 1 : base - s.height;
        // The width: one second for kind 0 (for a missing value after a
        // missing one, the time since it), the time since the previous
        // sample for the others.
        double d = p;
        if (kind != 0 ||
            (s.colour == kBarHatch && i > 0 && graphtools::IsMissingValue(pts_[i - 1].GetValue())))
            d = (double)((int64_t)xi - pts_[i - 1].GetX()) * p;
        bar.width = d < 1.0 ? 1 : graphtools::Coord(d + 1.5);
        bar.y0 = s.down ? base + s.height : base - s.height;
        bar.y1 = s.down ? base + 1 : base - 1;
        return true;
    }
    int First() const { return l_.kind == 0 || l_.style == GraphBarStyle::kLimit ? 0 : 1; }
    // Whether a bar in the column of the one before is drawn only when its
    // top lies lower.
    bool SameColumnRule() const { return l_.style == GraphBarStyle::kBase; }
    // The row one-pixel bars end above (their rectangles' bottom).
    int Bottom() const { return l_.style == GraphBarStyle::kLimit ? l_.base : l_.base - 1; }

private:
    // A bar against a limit: from x - width to x, x on the sample's column,
    // up from the base line.
    bool LimitAt(int i, Bar& bar) const {
        using graphtools::Coord;
        Shape s;
        if (!ShapeAt(i, s)) return false;
        const double p = l_.pixelsPerSecond;
        bar.x = l_.left + Coord((double)pts_[i].GetX() * p);
        if (!(l_.left < bar.x && bar.x <= l_.left + l_.plotWidth)) return false;
        bar.colour = s.colour;
        bar.width = p < 1.0 ? 1 : Coord(p);
        bar.top = bar.y0 = l_.base - s.height;
        bar.y1 = l_.base;
        return true;
    }

    const CGraphPointList& pts_;
    const GraphBarLayout& l_;
    double scale_;
    double range_;
};

} // namespace graphbars
