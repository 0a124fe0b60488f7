// Dense series in time order, drawn column by column: what each point's bar
// is under the vertical layout is kept in an index between paints, so that
// after the time axis is rescaled the bars of a one-pixel column come from a
// few searches over it, not from a walk over every sample.
//
// Painting a column's bars in order leaves, in each row, the colour of the
// last bar shown there. A bar is shown unless it stands in the column of the
// bar before it and reaches as high or higher; bars rising from the base
// line therefore leave a staircase: the last shown bar, then the last shown
// one before it that is taller, and so on (for two-sided series the same
// below the line). The index keeps, for each point, the height and colour
// of its bar when it is shorter than the bar before it (it is then shown,
// should that one be in the same column), and the largest and smallest of
// those over blocks of 32, 1,024, ... points; a column's first bar is shown
// whatever came before, so it is looked at on its own. Bars against a limit
// (GraphBarStyle::kLimit) are all shown: the index keeps every one, and
// the staircase from the right is what painting them in order leaves.
#pragma once

#include "graphbars.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

class GraphColumnIndex {
public:
    // Brings the index up to the points under the layout's vertical part:
    // built anew when that or the points' lineage changed, else extended by
    // the points appended since (dropped ones are forgotten in time).
    void Sync(const CGraphPointList& points, const GraphBarLayout& layout);
    // The same in steps, so that the pieces of many indexes share a few
    // threads: BeginSync reads what must be read in order and gives the
    // number of pieces left, SyncPiece reads each of them once (on any
    // thread, all at the same time), EndSync joins them. The points and
    // layout stay as they are until then.
    size_t BeginSync(const CGraphPointList& points, const GraphBarLayout& layout);
    void SyncPiece(size_t i);
    void EndSync();
    // The points Sync would have to read.
    int64_t Pending(const CGraphPointList& points, const GraphBarLayout& layout) const;
    // Whether the bars of the points can be read column by column: the index
    // is synced to them and their times are in order.
    bool Serves(const CGraphPointList& points, const GraphBarLayout& layout) const;
    // Memory held, in bytes.
    size_t Bytes() const;

    // Point n's entry, and an entry's point.
    int64_t Entry(const CGraphPointList& points, int n) const { return points.Dropped() + n - base_; }
    int PointOf(const CGraphPointList& points, int64_t e) const { return (int)(e + base_ - points.Dropped()); }
    // The entry's bar when it is shorter than the bar before it (against a
    // limit: any bar): its height times 4 plus its colour, negative for a
    // bar below the line; else 0.
    // Heights are kept up to kHighest.
    static constexpr int kHighest = INT16_MAX / 4;
    int Key(int64_t e) const { return keys_[(size_t)e]; }
    static int KeyOf(int height, GraphBarColour colour, bool down) {
        return down ? -(height * 4 + colour) : height * 4 + colour;
    }
    static int HeightOf(int key) { return (key < 0 ? -key : key) / 4; }
    static GraphBarColour ColourOf(int key) { return (GraphBarColour)((key < 0 ? -key : key) % 4); }
    // The staircase of entries [lo, hi): from hi - 1 back to lo, each entry
    // whose bar rises above (for Below: hangs below) the height reached so
    // far, which starts at 1 row and becomes that bar's; stair(e) is called
    // with each, last entry first.
    template <class F> void StairsAbove(int64_t lo, int64_t hi, F&& stair) const {
        Stairs<true>(lo, hi, stair);
    }
    template <class F> void StairsBelow(int64_t lo, int64_t hi, F&& stair) const {
        Stairs<false>(lo, hi, stair);
    }
    // Asks the memory for the keys of entries [lo, hi) ahead of their use.
    void Prefetch(int64_t lo, int64_t hi) const;
    // The first entry in [lo, hi) with a bar, or -1.
    int64_t FirstBar(int64_t lo, int64_t hi) const;
    // Whether an entry in [lo, hi) has a bar of one row or none (drawn as
    // given, not summed up).
    bool HasThin(int64_t lo, int64_t hi) const;

private:
    static constexpr int kLevels = 5;
    struct Vertical {
        int kind = -1, plotHeight = 0;
        int64_t minimum = 0, maximum = 0;
        int threshold = 0;
        bool alarmAbove = false;
        GraphBarStyle style = GraphBarStyle::kBase;
        bool operator==(const Vertical&) const = default;
        // Bars hang below the base line as well as rise above it.
        bool TwoSided() const { return kind == 2 && style == GraphBarStyle::kBase; }
    };
    static Vertical VerticalOf(const GraphBarLayout& layout);
    bool Current(const CGraphPointList& points, const Vertical& v) const;
    void Reset(const CGraphPointList& points, const Vertical& v);
    void Add(int16_t key, bool bar);
    // Entries for points [from, to), in order.
    void AddPoints(int from, int to);
    // A stretch of points read on its own (its first entry on a word of
    // bars_): what it leaves for the stretches after it.
    struct Piece {
        int from, to;
        int64_t firstEntry;
        // Its first bar, taken as shown, and its top; the top of its last.
        int64_t firstBar = -1;
        int firstTop = 0;
        bool anyBar = false;
        int lastTop = 0;
        int64_t unsorted = -1;
        std::vector<int64_t> thin;
    };
    // The largest and smallest key of block b of entries (of 32).
    void SettleBlock(int64_t b);
    // Brings the levels above the first up to the entries from `from` on.
    void Settle(int64_t from);
    template <bool kUp, class F> void Stairs(int64_t lo, int64_t hi, F& stair) const;

    const CGraphPointList* list_ = nullptr;
    uint64_t lineage_ = 0;
    Vertical vertical_;
    // The lineage's number of the first entry.
    int64_t base_ = 0;
    std::vector<int16_t> keys_;
    // Largest and smallest keys of blocks of 32^(k + 1) entries.
    std::vector<int16_t> max_[kLevels], min_[kLevels];
    std::vector<uint64_t> bars_;
    std::vector<int64_t> thin_;
    // The last entry whose point lies before the one before it, or -1.
    int64_t unsorted_ = -1;
    // The top of the last bar (relative to the base line), if any.
    bool haveLast_ = false;
    int lastTop_ = 0;
    // A sync in steps: its points and layout, the entries it began at, and
    // its pieces.
    const CGraphPointList* syncPoints_ = nullptr;
    GraphBarLayout syncLayout_{};
    int64_t syncFrom_ = 0;
    std::vector<Piece> pieces_;
};

template <bool kUp, class F> void GraphColumnIndex::Stairs(int64_t lo, int64_t hi, F& stair) const {
    // Keys past bound hit: for heights above h, beyond h * 4 + 3.
    int bound = kUp ? 7 : -7;
    auto hit = [&bound](int v) { return kUp ? v > bound : v < bound; };
    auto level = [this](int k) -> const std::vector<int16_t>& {
        return k == 0 ? keys_ : (kUp ? max_[k - 1] : min_[k - 1]);
    };
    // Entry i of level k and, when it holds a hit, what lies under it,
    // right to left.
    auto visit = [&](auto& self, int k, int64_t i) -> void {
        const std::vector<int16_t>& v = level(k);
        if (!hit(v[(size_t)i])) return;
        if (k == 0) {
            stair(i);
            bound = kUp ? (v[(size_t)i] | 3) : -(-v[(size_t)i] | 3);
            return;
        }
        const int64_t first = i << 5;
        for (int64_t j = std::min<int64_t>(first + 32, (int64_t)level(k - 1).size()); j-- > first;)
            self(self, k - 1, j);
    };
    // Right to left: going up, the entries right of the first whole block
    // of each level; those left of it after the levels above.
    struct Part {
        int k;
        int64_t from, to;
    };
    Part left[kLevels + 1];
    int parts = 0;
    int k = 0;
    for (int64_t l = lo, h = hi; l < h;) {
        if (k == kLevels) {
            for (int64_t i = h; i-- > l;)
                visit(visit, k, i);
            break;
        }
        int64_t i = h;
        while (i > l && (i & 31) != 0)
            visit(visit, k, --i);
        if (i <= l) break;
        const int64_t whole = (l + 31) >> 5;
        left[parts++] = {k, l, whole << 5};
        l = whole;
        h = i >> 5;
        ++k;
    }
    while (parts-- > 0)
        for (int64_t i = left[parts].to; i-- > left[parts].from;)
            visit(visit, left[parts].k, i);
}

// Whether a job's bars are built column by column from an index: a series
// of the control's own or limit style, denser than its columns, not drawn
// bar by bar, and not one whose every bar is wider than a column.
bool GraphColumnsFit(const GraphBarJob& job, bool literal);

// The steps of the bars of the first count points in columns [c0, c1) of
// the plot (1 to plotWidth), read from an index that serves the points; the
// steps of consecutive column ranges, replayed in order, are those of all.
void BuildGraphColumnSteps(const CGraphPointList& points, int count, const GraphColumnIndex& index,
                           const GraphBarLayout& layout, int c0, int c1, std::vector<GraphBarStep>& steps);

// Appends the summed-up steps of points [begin, end), which share one column
// that no earlier bar lies in (graphbars.cpp).
void AppendGraphColumnBars(const CGraphPointList& points, int begin, int end, const GraphBarLayout& layout,
                           std::vector<GraphBarStep>& steps);
