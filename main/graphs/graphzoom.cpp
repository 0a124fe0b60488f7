// Zoom windows and the rubber band.
#include "graphzoom.h"

#include <algorithm>

namespace graphzoom {

// Zoom windows are computed in whole seconds and held to the limits the caller passes, while the
// band functions track the corners of a dragged rectangle. A click at 200 in a width of 100 gives
// 170 to 230. With a width of 3 the margin rounds to 0, and NotEmpty makes the window one second
// long.
Window AroundClick(__time64_t t, int64_t width, __time64_t lo, __time64_t hi) {
    const int64_t d = (int64_t)(0.3 * (double)width);
    return NotEmpty({std::max(t - d, lo), std::min(t + d, hi)}, hi);
}

Window NotEmpty(Window w, __time64_t hi) {
    if (w.from < w.to) return w;
    if (w.from < hi) return {w.from, w.from + 1};
    // Both ends at hi 500 give 499 to 500.
    return {hi - 1, std::max(w.to, hi)};
}

Window Widened(Window w, __time64_t lo, __time64_t hi) {
    const int64_t d = std::max<int64_t>(1, w.Width() / 3);
    return {std::max(w.from - d, lo), std::min(w.to + d, hi)};
}

Window ShiftedLeft(Window w, __time64_t lo) {
    const int64_t width = w.Width(), d = std::max<int64_t>(1, width / 10);
    // Only the start is limited: 100 to 200 with lo 95 becomes 95 to 195.
    const __time64_t from = std::max(w.from - d, lo);
    return {from, from + width};
}

Window ShiftedRight(Window w, __time64_t hi) {
    const int64_t width = w.Width(), d = std::max<int64_t>(1, width / 10);
    const __time64_t to = std::min(w.to + d, hi);
    return {to - width, to};
}

void BandDown(CPoint point, BOOL* pBand, POINT* pAnchor, POINT* pCorner, POINT* pLast) {
    *pAnchor = *pCorner = *pLast = point;
    *pBand = TRUE;
}

RECT BandMoved(CPoint point, const POINT& anchor, POINT* pCorner, POINT* pLast) {
    *pCorner = point;
    CRect before(anchor, *pLast), after(anchor, point);
    before.NormalizeRect();
    after.NormalizeRect();
    CRect dirty;
    dirty.UnionRect(&before, &after);
    // The band's right and bottom lines lie outside the rectangle's exclusive edges.
    dirty.InflateRect(2, 2);
    *pLast = point;
    return dirty;
}

CRect BandRect(const POINT& anchor, CPoint point) {
    CRect r(anchor, point);
    r.NormalizeRect();
    return r;
}

} // namespace graphzoom
