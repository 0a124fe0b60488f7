/*
 * Does set arithmetic on lists of half-open rectangles. The free functions handle one or two
 * rectangles, AppendDifference cuts one by another, and the Region methods run these over their
 * list. Adding and subtracting go through the cutting step, intersecting through pairwise
 * overlaps, and both drop empty results, which keeps the pieces disjoint. Pieces are not merged
 * again, so their number and order depend on the calls made before. There is no locking here;
 * threads that share a region need their own.
 */
#include "ui/region.h"

#include <algorithm>

namespace qx::ui {

bool RectEmpty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

RECT RectIntersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // Turns inverted results into the zero rectangle, so that callers don't get left greater than
    // right.
    if (RectEmpty(r)) return RECT{0, 0, 0, 0};
    return r;
}

RECT RectUnion(const RECT& a, const RECT& b) {
    // An empty operand is ignored, not merged: Bounds starts from {0, 0, 0, 0}, which would
    // otherwise stretch each result to the origin.
    if (RectEmpty(a)) return b;
    if (RectEmpty(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

RECT RectOffset(RECT r, int dx, int dy) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
    return r;
}

bool RectContains(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

namespace {

// Appends the parts of a that lie outside b (at most four rectangles).
void AppendDifference(const RECT& a, const RECT& b, std::vector<RECT>& out) {
    RECT i = RectIntersect(a, b);
    if (RectEmpty(i)) {
        out.push_back(a);
        return;
    }
    // The top and bottom strips take the full width of a, the side strips just the height of the
    // overlap, so the four never cover a pixel twice.
    if (a.top < i.top) out.push_back(RECT{a.left, a.top, a.right, i.top});
    if (i.bottom < a.bottom) out.push_back(RECT{a.left, i.bottom, a.right, a.bottom});
    if (a.left < i.left) out.push_back(RECT{a.left, i.top, i.left, i.bottom});
    if (i.right < a.right) out.push_back(RECT{i.right, i.top, a.right, i.bottom});
}

} // namespace

RECT Region::Bounds() const {
    RECT b{0, 0, 0, 0};
    for (const RECT& r : rects_)
        b = RectUnion(b, r);
    return b;
}

void Region::Add(const RECT& r) {
    if (RectEmpty(r)) return;
    // Keep the set disjoint: add only the parts of r not covered yet. Most
    // rectangles meet no piece or lie in one (a window invalidated cell by
    // cell, or again as a whole): those need no copy of anything.
    auto meets = [](const RECT& a, const RECT& b) { return !RectEmpty(RectIntersect(a, b)); };
    auto first = std::find_if(rects_.begin(), rects_.end(), [&](const RECT& e) { return meets(r, e); });
    if (first == rects_.end()) {
        rects_.push_back(r);
        return;
    }
    if (first->left <= r.left && first->top <= r.top && r.right <= first->right && r.bottom <= first->bottom)
        return;
    std::vector<RECT> pieces{r};
    std::vector<RECT> next;
    // Cuts r by each piece it meets. With {0,0,10,10} held, adding {5,5,15,15} leaves {5,10,15,15}
    // and {10,5,15,10}. rects_ itself stays unchanged in this loop, so the iterators remain valid
    // until the insert at the end.
    for (auto it = first; it != rects_.end(); ++it) {
        if (std::none_of(pieces.begin(), pieces.end(), [&](const RECT& p) { return meets(p, *it); })) continue;
        next.clear();
        for (const RECT& p : pieces)
            AppendDifference(p, *it, next);
        pieces.swap(next);
        if (pieces.empty()) return;
    }
    rects_.insert(rects_.end(), pieces.begin(), pieces.end());
}

void Region::Add(const Region& other) {
    for (const RECT& r : other.rects_)
        Add(r);
}

void Region::Subtract(const RECT& r) {
    if (RectEmpty(r) || rects_.empty()) return;
    std::vector<RECT> out;
    for (const RECT& a : rects_)
        AppendDifference(a, r, out);
    rects_.swap(out);
}

void Region::Subtract(const Region& other) {
    for (const RECT& r : other.rects_)
        Subtract(r);
}

void Region::Intersect(const RECT& r) {
    std::vector<RECT> out;
    for (const RECT& a : rects_) {
        RECT i = RectIntersect(a, r);
        if (!RectEmpty(i)) out.push_back(i);
    }
    rects_.swap(out);
}

void Region::Intersect(const Region& other) {
    std::vector<RECT> out;
    // Both lists are disjoint, so the overlaps of their pairs are disjoint too and can be stored
    // without going through Add.
    for (const RECT& a : rects_)
        for (const RECT& b : other.rects_) {
            RECT i = RectIntersect(a, b);
            if (!RectEmpty(i)) out.push_back(i);
        }
    rects_.swap(out);
}

void Region::Offset(int dx, int dy) {
    for (RECT& r : rects_)
        r = RectOffset(r, dx, dy);
}

bool Region::Contains(POINT p) const {
    return std::any_of(rects_.begin(), rects_.end(), [&](const RECT& r) { return RectContains(r, p); });
}

bool Region::Intersects(const RECT& r) const {
    return std::any_of(rects_.begin(), rects_.end(),
                       [&](const RECT& a) { return !RectEmpty(RectIntersect(a, r)); });
}

} // namespace qx::ui
