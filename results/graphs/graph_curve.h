// How a curve passes through a pixel column that holds several of its
// points, on screen and on paper alike.
#pragma once

#include "graph_series.h"

#include <afxwin.h>

// Draws the curve through the column at x (which has at least one value):
// joined from the previous column to its first value unless the curve broke
// before it, a stroke over the column's span from its highest to its lowest
// value, and the pen left at its last value. yOf maps a value to its row. A
// pen of one pixel leaves a line's end point undrawn, so its stroke is drawn
// a row further to reach the lowest value's row. Returns whether the next
// column joins this one.
template <class YOf>
bool DrawCurveColumn(CDC* dc, int x, const ToneColumn& column, bool joined, YOf yOf, int penWidth) {
    const int entry = yOf(column.Entry());
    if (joined && !column.GapBefore())
        dc->LineTo(x, entry);
    else
        dc->MoveTo(x, entry);
    if (column.Low() != column.High()) {
        dc->MoveTo(x, yOf(column.High()));
        dc->LineTo(x, yOf(column.Low()) + (penWidth <= 1 ? 1 : 0));
    }
    const int exit = yOf(column.Exit());
    if (dc->GetCurrentPosition() != CPoint(x, exit)) dc->MoveTo(x, exit);
    return !column.GapAfter();
}
