// Region algebra of the drawing layer (internal): a set of pixels kept as
// y-x banded rectangles. Rectangles do not overlap, are sorted by top and
// then left, rectangles of one band share top and bottom, and touching
// rectangles of a band are merged; vertically adjacent bands with the same
// spans are merged too, so two equal sets have equal rectangle lists.
#pragma once

#include "win/types.h"

#include <vector>

namespace qx::gdi {

class Region {
public:
    Region() = default;
    explicit Region(const RECT& rc);

    // The union of arbitrary (possibly overlapping or empty) rectangles.
    static Region FromRects(const std::vector<RECT>& rects);
    // a op b with RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF or RGN_COPY (a).
    static Region Combine(const Region& a, const Region& b, int mode);

    const std::vector<RECT>& Rects() const { return rects_; }
    bool Empty() const { return rects_.empty(); }
    RECT Box() const;
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int Type() const;
    void Offset(int dx, int dy);
    bool Contains(int x, int y) const;
    bool Intersects(const RECT& rc) const;
    bool operator==(const Region& other) const;

    // Builds a region from horizontal spans, given row by row with rows in
    // increasing y and spans of a row sorted and not overlapping.
    class Builder {
    public:
        void Span(int y, int x0, int x1);
        Region Finish();

    private:
        struct Row {
            int y;
            std::vector<std::pair<int, int>> spans;
        };
        std::vector<Row> rows_;
    };

private:
    struct Band {
        int top, bottom;
        std::vector<std::pair<int, int>> spans;
    };
    static Region FromBands(const std::vector<Band>& bands);
    std::vector<Band> Bands() const;

    std::vector<RECT> rects_;
};

} // namespace qx::gdi
