// A set of pixels as disjoint rectangles: the window manager's update and
// visible regions. Small by design; a window's update region rarely holds
// more than a handful of rectangles.
#pragma once
#pragma GCC visibility push(default)

#include "win/types.h"

#include <vector>

namespace qx::ui {

bool RectEmpty(const RECT& r);
RECT RectIntersect(const RECT& a, const RECT& b);
RECT RectUnion(const RECT& a, const RECT& b);
RECT RectOffset(RECT r, int dx, int dy);
bool RectContains(const RECT& r, POINT p);

class Region {
public:
    Region() = default;
    explicit Region(const RECT& r) { Add(r); }

    bool Empty() const { return rects_.empty(); }
    void Clear() { rects_.clear(); }
    const std::vector<RECT>& Rects() const { return rects_; }
    RECT Bounds() const;

    void Add(const RECT& r);
    void Add(const Region& other);
    void Subtract(const RECT& r);
    void Subtract(const Region& other);
    void Intersect(const RECT& r);
    void Intersect(const Region& other);
    void Offset(int dx, int dy);
    bool Contains(POINT p) const;
    bool Intersects(const RECT& r) const;

private:
    std::vector<RECT> rects_; // pairwise disjoint, none empty
};

} // namespace qx::ui

#pragma GCC visibility pop
