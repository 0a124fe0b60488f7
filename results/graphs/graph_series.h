// Point series of the widgets, and the rules they share for adding points
// and placing the cursor.
#pragma once

#include "graph_types.h"

#include <afxwin.h>

using GraphSeries = CArray<tagGraphPoint, const tagGraphPoint&>;

// The point AddValue stores: values above yMax are clamped, except "no value".
inline tagGraphPoint ClampedPoint(UINT value, UINT attribute, UINT yMax) {
    return tagGraphPoint{(value > yMax && value != kGraphNoValue) ? yMax : value, attribute};
}

// The series that carries the cursor of the bar graphs: series 1 when it
// holds a point, else series 0 when it does, else none.
inline GraphSeries* BarCursorSeries(GraphSeries (&series)[4]) {
    if (series[1].GetSize() > 0) return &series[1];
    if (series[0].GetSize() > 0) return &series[0];
    return nullptr;
}

// Whether a 1-based point number names a point of the series.
inline bool NamesPoint(const GraphSeries& series, UINT n) {
    return n != 0 && n <= (UINT)series.GetSize();
}

// The value a group of points that share a pixel column is drawn with: the
// highest value present, so that the column reaches every point's value;
// "no value" only when no point of the group has one.
class GroupPeak {
public:
    void Add(DWORD v) {
        if (v != kGraphNoValue && (peak_ == kGraphNoValue || v > peak_)) peak_ = v;
    }
    // The group's value; the next group starts empty.
    DWORD Take() {
        const DWORD v = peak_;
        peak_ = kGraphNoValue;
        return v;
    }

private:
    DWORD peak_ = kGraphNoValue;
};
