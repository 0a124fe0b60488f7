// The zoom window arithmetic and the rubber band the graph families share:
// a time window within the measurement's limits (both ends 0: no zoom).
#pragma once

#include <afxwin.h>

#include <cstdint>

namespace graphzoom {

struct Window {
    __time64_t from = 0, to = 0;
    bool IsSet() const { return from != 0 || to != 0; }
    int64_t Width() const { return to - from; }
    bool operator==(const Window&) const = default;
};

// A click: 60 % of width around t, within [lo, hi], never empty.
Window AroundClick(__time64_t t, int64_t width, __time64_t lo, __time64_t hi);
// An empty window grows one second: later while it ends before hi, else earlier.
Window NotEmpty(Window w, __time64_t hi);
// The right button: a third of the width more on each side, within [lo, hi].
Window Widened(Window w, __time64_t lo, __time64_t hi);
// A tenth of the width (at least a second) earlier or later, the width kept
// at the limits.
Window ShiftedLeft(Window w, __time64_t lo);
Window ShiftedRight(Window w, __time64_t hi);

// The rubber band: the button goes down, the mouse moves (what to repaint),
// the band's rectangle with left < right and top < bottom.
void BandDown(CPoint point, BOOL* pBand, POINT* pAnchor, POINT* pCorner, POINT* pLast);
RECT BandMoved(CPoint point, const POINT& anchor, POINT* pCorner, POINT* pLast);
CRect BandRect(const POINT& anchor, CPoint point);
// A band smaller than 10 pixels both ways is a click.
inline bool IsClick(const CRect& band) {
    return band.Width() < 10 && band.Height() < 10;
}

} // namespace graphzoom
