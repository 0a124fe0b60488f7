// Region algebra: set operations on y-x banded rectangle lists.
#include "gdi/gdi_region.h"
#include "gdi/gdi_defs.h"

#include <algorithm>

namespace qx::gdi {

namespace {

using Spans = std::vector<std::pair<int, int>>;

// Tells whether x lies in one of the sorted half-open spans. The cursor i only moves forward, so
// the calls sharing it must pass x in rising order.
bool Inside(const Spans& s, size_t& i, int x) {
    while (i < s.size() && s[i].second <= x)
        ++i;
    return i < s.size() && s[i].first <= x;
}

bool Apply(int mode, bool a, bool b) {
    switch (mode) {
    case RGN_AND:
        return a && b;
    case RGN_OR:
        return a || b;
    case RGN_XOR:
        return a != b;
    case RGN_DIFF:
        return a && !b;
    default:
        return a;
    }
}

// Cuts the x axis at every span edge of both lists. No span starts or ends inside a piece between
// two neighbouring cuts, so testing its left end decides the whole piece. With a = {0,10}, b =
// {4,6} and RGN_DIFF the cuts are 0, 4, 6, 10 and the result is {0,4}, {6,10}.
Spans CombineSpans(const Spans& a, const Spans& b, int mode) {
    std::vector<int> xs;
    xs.reserve(2 * (a.size() + b.size()));
    for (auto& s : a)
        xs.push_back(s.first), xs.push_back(s.second);
    for (auto& s : b)
        xs.push_back(s.first), xs.push_back(s.second);
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    Spans out;
    size_t ia = 0, ib = 0;
    for (size_t k = 0; k + 1 < xs.size(); ++k) {
        bool in = Apply(mode, Inside(a, ia, xs[k]), Inside(b, ib, xs[k]));
        if (!in) continue;
        // Joins pieces that touch, so equal coverage gives equal span lists; FromBands needs that
        // to spot bands it can merge.
        if (!out.empty() && out.back().second == xs[k])
            out.back().second = xs[k + 1];
        else
            out.push_back({xs[k], xs[k + 1]});
    }
    return out;
}

} // namespace

Region::Region(const RECT& rc) {
    // Empty or reversed rectangles leave the region empty. The rectangle shortcut in Combine
    // relies on this when its inputs don't meet.
    if (rc.left < rc.right && rc.top < rc.bottom) rects_.push_back(rc);
}

// Groups rectangles with the same top into one band. This works because rects_ is kept sorted by
// top, then left, and the rectangles of a band share their bottom as well.
std::vector<Region::Band> Region::Bands() const {
    std::vector<Band> bands;
    for (const RECT& r : rects_) {
        if (bands.empty() || bands.back().top != r.top) bands.push_back({r.top, r.bottom, {}});
        bands.back().spans.push_back({r.left, r.right});
    }
    return bands;
}

// Writes bands, given top to bottom, in their shortest form: empty ones are dropped, and touching
// ones with the same spans become one. Bands 0-2 and 2-5 that both hold {1,4} end up as the single
// rectangle {1,0,4,5}. Type and operator== depend on this form.
Region Region::FromBands(const std::vector<Band>& bands) {
    Region out;
    std::vector<Band> merged;
    for (const Band& b : bands) {
        if (b.spans.empty() || b.top >= b.bottom) continue;
        if (!merged.empty() && merged.back().bottom == b.top && merged.back().spans == b.spans)
            merged.back().bottom = b.bottom;
        else
            merged.push_back(b);
    }
    for (const Band& b : merged)
        for (auto& s : b.spans)
            out.rects_.push_back({s.first, b.top, s.second, b.bottom});
    return out;
}

// Accepts rectangles in any order, overlapping or not. {0,0,4,4} and {2,2,6,6} cut y at 0, 2, 4, 6
// and give the spans {0,4}, {0,6} and {2,6}.
Region Region::FromRects(const std::vector<RECT>& rects) {
    std::vector<int> ys;
    std::vector<RECT> valid;
    for (const RECT& r : rects) {
        if (r.left >= r.right || r.top >= r.bottom) continue;
        valid.push_back(r);
        ys.push_back(r.top);
        ys.push_back(r.bottom);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    std::vector<Band> bands;
    for (size_t k = 0; k + 1 < ys.size(); ++k) {
        Spans s;
        for (const RECT& r : valid)
            if (r.top <= ys[k] && r.bottom >= ys[k + 1]) s.push_back({r.left, r.right});
        std::sort(s.begin(), s.end());
        Spans m;
        for (auto& p : s) {
            // Overlapping and touching spans both merge; max keeps the wider end when one span
            // lies within the other.
            if (!m.empty() && p.first <= m.back().second)
                m.back().second = std::max(m.back().second, p.second);
            else
                m.push_back(p);
        }
        bands.push_back({ys[k], ys[k + 1], std::move(m)});
    }
    return FromBands(bands);
}

Region Region::Combine(const Region& a, const Region& b, int mode) {
    if (mode == RGN_COPY) return a;
    // Two rectangles meet in a rectangle: no bands needed.
    if (mode == RGN_AND && a.rects_.size() <= 1 && b.rects_.size() <= 1) {
        if (a.rects_.empty() || b.rects_.empty()) return Region();
        const RECT &x = a.rects_[0], &y = b.rects_[0];
        // Rectangles that don't meet come out reversed here, such as left 6 and right 4, and the
        // constructor makes that an empty region.
        return Region(RECT{std::max(x.left, y.left), std::max(x.top, y.top), std::min(x.right, y.right),
                           std::min(x.bottom, y.bottom)});
    }
    std::vector<Band> ba = a.Bands(), bb = b.Bands();
    std::vector<int> ys;
    for (auto& x : ba)
        ys.push_back(x.top), ys.push_back(x.bottom);
    for (auto& x : bb)
        ys.push_back(x.top), ys.push_back(x.bottom);
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    static const Spans kEmpty;
    std::vector<Band> out;
    size_t ia = 0, ib = 0;
    for (size_t k = 0; k + 1 < ys.size(); ++k) {
        int y0 = ys[k], y1 = ys[k + 1];
        // Both band lists and ys rise, so each cursor passes over its list once.
        while (ia < ba.size() && ba[ia].bottom <= y0)
            ++ia;
        while (ib < bb.size() && bb[ib].bottom <= y0)
            ++ib;
        // Every band edge is in ys, so a band that has started by y0 and not yet ended covers the
        // whole strip y0 to y1.
        const Spans& sa = (ia < ba.size() && ba[ia].top <= y0) ? ba[ia].spans : kEmpty;
        const Spans& sb = (ib < bb.size() && bb[ib].top <= y0) ? bb[ib].spans : kEmpty;
        out.push_back({y0, y1, CombineSpans(sa, sb, mode)});
    }
    return FromBands(out);
}

RECT Region::Box() const {
    if (rects_.empty()) return RECT{0, 0, 0, 0};
    RECT b = rects_.front();
    // The top needs no update, since the first rectangle already has the smallest one.
    for (const RECT& r : rects_) {
        b.left = std::min(b.left, r.left);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

int Region::Type() const {
    if (rects_.empty()) return NULLREGION;
    return rects_.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

void Region::Offset(int dx, int dy) {
    for (RECT& r : rects_) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
}

bool Region::Contains(int x, int y) const {
    for (const RECT& r : rects_) {
        // Rectangles are sorted by top, so none after this one can reach y.
        if (r.top > y) break;
        if (y < r.bottom && x >= r.left && x < r.right) return true;
    }
    return false;
}

bool Region::Intersects(const RECT& rc) const {
    for (const RECT& r : rects_) {
        if (r.top >= rc.bottom) break;
        if (r.bottom > rc.top && r.left < rc.right && r.right > rc.left) return true;
    }
    return false;
}

// Comparing lists in order is enough because equal areas are stored as the same rectangles.
bool Region::operator==(const Region& o) const {
    if (rects_.size() != o.rects_.size()) return false;
    for (size_t i = 0; i < rects_.size(); ++i) {
        const RECT &a = rects_[i], &b = o.rects_[i];
        if (a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom) return false;
    }
    return true;
}

// Rows must arrive with rising y, and spans within a row from left to right, since only the last
// row and its last span are looked at. Spans 0-5 and 5-8 on one row become 0-8.
void Region::Builder::Span(int y, int x0, int x1) {
    if (x0 >= x1) return;
    if (rows_.empty() || rows_.back().y != y) rows_.push_back({y, {}});
    auto& s = rows_.back().spans;
    if (!s.empty() && s.back().second >= x0)
        s.back().second = std::max(s.back().second, x1);
    else
        s.push_back({x0, x1});
}

// Turns each row into a band one unit high and lets FromBands fuse equal neighbours. The rows are
// cleared, so the builder can be used again.
Region Region::Builder::Finish() {
    std::vector<Band> bands;
    for (auto& r : rows_)
        bands.push_back({r.y, r.y + 1, std::move(r.spans)});
    rows_.clear();
    return FromBands(bands);
}

} // namespace qx::gdi
