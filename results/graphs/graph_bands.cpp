#include "graph_bands.h"

#include "graph_dc.h"

#include <algorithm>

void DrawBandHatch(CDC* dc, const tagGraphBand& band, const BandBox& box, int spacing, int clipRight) {
    const int x1 = box.x1, top = box.top, bottom = box.bottom;
    if (band.bBoundaryLines) {
        DrawLine(dc, x1, bottom, x1, top);
        DrawLine(dc, box.x2, bottom, box.x2, top);
    }
    if (spacing <= 0) return;
    const int d = spacing;
    // Past clipRight the segments lie on the same diagonals, only cut there.
    const int x2 = std::min(box.x2, std::max(clipRight, x1));
    if (band.nDirection) {
        // Lines rising to the right: lower end down the left edge, then
        // along the bottom; upper end along the top, then down the right.
        POINT lo{x1, top + d}, up{x1 + d, top};
        while (lo.x < x2 && up.y < bottom) {
            DrawLine(dc, lo.x, lo.y, up.x, up.y);
            lo.y += d;
            if (lo.y > bottom) {
                lo.x += lo.y - bottom;
                lo.y = bottom;
            }
            up.x += d;
            if (up.x > x2) {
                up.y += up.x - x2;
                up.x = x2;
            }
        }
    } else {
        // Lines falling to the right: upper-left end up the left edge, then
        // along the top; lower-right end along the bottom, then up the right.
        POINT ul{x1, bottom - d}, lr{x1 + d, bottom};
        while (ul.x < x2 && lr.y > top) {
            DrawLine(dc, ul.x, ul.y, lr.x, lr.y);
            ul.y -= d;
            if (ul.y < top) {
                ul.x += top - ul.y;
                ul.y = top;
            }
            lr.x += d;
            if (lr.x > x2) {
                lr.y -= lr.x - x2;
                lr.x = x2;
            }
        }
    }
}
