// The column index of a dense series and the column walk that reads it.
#include "graphcolumns.h"

#include "graphbarshape.h"
#include "graphtools.h"

#include <algorithm>
#include <climits>

GraphColumnIndex::Vertical GraphColumnIndex::VerticalOf(const GraphBarLayout& layout) {
    Vertical v;
    v.kind = layout.kind;
    v.plotHeight = layout.plotHeight;
    v.minimum = layout.minimum;
    v.maximum = layout.maximum;
    v.threshold = layout.threshold;
    v.alarmAbove = layout.alarmAbove;
    v.style = layout.style;
    return v;
}

bool GraphColumnIndex::Current(const CGraphPointList& points, const Vertical& v) const {
    if (list_ != &points || lineage_ != points.Lineage() || !(vertical_ == v)) return false;
    // Entries of dropped points are given back once they outweigh the rest.
    const int64_t dead = points.Dropped() - base_;
    return dead >= 0 && (dead < 4096 || dead <= (int64_t)keys_.size() / 2);
}

int64_t GraphColumnIndex::Pending(const CGraphPointList& points, const GraphBarLayout& layout) const {
    const int64_t end = points.Dropped() + points.GetCount();
    if (!Current(points, VerticalOf(layout))) return points.GetCount();
    return std::max<int64_t>(end - (base_ + (int64_t)keys_.size()), 0);
}

void GraphColumnIndex::Reset(const CGraphPointList& points, const Vertical& v) {
    list_ = &points;
    lineage_ = points.Lineage();
    vertical_ = v;
    base_ = points.Dropped();
    keys_.clear();
    keys_.shrink_to_fit();
    for (int k = 0; k < kLevels; ++k) {
        max_[k].clear();
        max_[k].shrink_to_fit();
        min_[k].clear();
        min_[k].shrink_to_fit();
    }
    bars_.clear();
    bars_.shrink_to_fit();
    thin_.clear();
    unsorted_ = -1;
    haveLast_ = false;
    lastTop_ = 0;
}

void GraphColumnIndex::Add(int16_t key, bool bar) {
    const int64_t e = (int64_t)keys_.size();
    keys_.push_back(key);
    if ((e & 63) == 0) bars_.push_back(0);
    if (bar) bars_.back() |= uint64_t{1} << (e & 63);
    // The first level follows every entry; those above are settled at the
    // end of the sync.
    const bool twoSided = vertical_.TwoSided();
    if ((e & 31) == 0) {
        max_[0].push_back(key);
        if (twoSided) min_[0].push_back(key);
        return;
    }
    int16_t& high = max_[0].back();
    high = std::max(high, key);
    if (twoSided) {
        int16_t& low = min_[0].back();
        low = std::min(low, key);
    }
}

void GraphColumnIndex::Settle(int64_t from) {
    if (from >= (int64_t)keys_.size()) return;
    const bool twoSided = vertical_.TwoSided();
    // Blocks [lo, hi] of the level below changed.
    int64_t lo = from >> 5, hi = ((int64_t)keys_.size() - 1) >> 5;
    for (int k = 1; k < kLevels; ++k) {
        const size_t below = max_[k - 1].size();
        lo >>= 5;
        hi >>= 5;
        if ((int64_t)max_[k].size() <= hi) {
            max_[k].resize((size_t)hi + 1);
            if (twoSided) min_[k].resize((size_t)hi + 1);
        }
        for (int64_t j = lo; j <= hi; ++j) {
            const size_t first = (size_t)j << 5, last = std::min(first + 32, below);
            max_[k][(size_t)j] = *std::max_element(max_[k - 1].begin() + (std::ptrdiff_t)first,
                                                   max_[k - 1].begin() + (std::ptrdiff_t)last);
            if (twoSided)
                min_[k][(size_t)j] = *std::min_element(min_[k - 1].begin() + (std::ptrdiff_t)first,
                                                       min_[k - 1].begin() + (std::ptrdiff_t)last);
        }
    }
}

void GraphColumnIndex::Sync(const CGraphPointList& points, const GraphBarLayout& layout) {
    for (size_t i = 0, n = BeginSync(points, layout); i < n; ++i)
        SyncPiece(i);
    EndSync();
}

namespace graphbars {
namespace {

// Points read in a piece of a sync, and the fewest worth splitting.
constexpr int kSyncPiece = 16384;

} // namespace
} // namespace graphbars

size_t GraphColumnIndex::BeginSync(const CGraphPointList& points, const GraphBarLayout& layout) {
    using namespace graphtools;
    using namespace graphbars;
    const Vertical v = VerticalOf(layout);
    if (!Current(points, v)) Reset(points, v);
    pieces_.clear();
    syncPoints_ = nullptr;
    syncFrom_ = (int64_t)keys_.size();
    if (layout.plotHeight > kHighest) return 0;
    syncPoints_ = &points;
    syncLayout_ = layout;
    const int count = points.GetCount();
    if (keys_.empty()) {
        const size_t n = (size_t)std::max(count, 0);
        keys_.reserve(n);
        bars_.reserve(n / 64 + 1);
        for (int k = 0; k < kLevels; ++k)
            max_[k].reserve((n >> (5 * (k + 1))) + 1);
        if (v.TwoSided())
            for (int k = 0; k < kLevels; ++k)
                min_[k].reserve((n >> (5 * (k + 1))) + 1);
    }
    const int first = (int)(base_ + (int64_t)keys_.size() - points.Dropped());
    if (count - first < 2 * kSyncPiece) {
        AddPoints(first, count);
        return 0;
    }
    // In order up to a whole word of bars, then pieces that start on one.
    const int head = first + (int)((64 - (int64_t)keys_.size() % 64) % 64);
    AddPoints(first, head);
    const int64_t e0 = (int64_t)keys_.size();
    const int64_t total = e0 + (count - head);
    keys_.resize((size_t)total);
    bars_.resize((size_t)((total + 63) / 64));
    max_[0].resize((size_t)((total + 31) / 32));
    if (v.TwoSided()) min_[0].resize((size_t)((total + 31) / 32));
    for (int n = head; n < count; n += kSyncPiece)
        pieces_.push_back({n, std::min(count, n + kSyncPiece), e0 + (n - head), -1, 0, false, 0, -1, {}});
    return pieces_.size();
}

namespace graphbars {
namespace {

// The bars the index keeps of a list's points under a vertical layout.
class PointBars {
public:
    PointBars(const CGraphPointList& points, const GraphBarLayout& layout)
        : pts_(points), layout_(layout), scale_(ValueScale(layout)), range_(RangeOf(layout)),
          limit_(layout.style == GraphBarStyle::kLimit), own_(layout.kind == 0 || limit_) {}

    // The bar of point n (drawn with its own value, or, kinds 1 and 2 of
    // the control's style, with the one before it); false for none.
    bool At(int n, Shape& s) const {
        const int vi = own_ ? n : n - 1;
        return vi >= 0 && (limit_ ? LimitShapeOf(pts_.Value(vi), layout_, range_, s)
                                  : ShapeOf(pts_.Value(vi), layout_, scale_, s));
    }
    // Whether point n lies before the one before it.
    bool Falls(int n) const { return n > 0 && pts_.X(n) < pts_.X(n - 1); }
    // A bar is shown after the bar before it in the same column only when
    // its top lies lower; against a limit every bar is shown.
    bool Shown(bool haveLast, int lastTop, int top) const { return Shown(limit_, haveLast, lastTop, top); }
    static bool Shown(bool limit, bool haveLast, int lastTop, int top) {
        return limit || !haveLast || top > lastTop;
    }
    static int Top(const Shape& s) { return s.down ? 1 : -s.height; }

private:
    const CGraphPointSpan pts_;
    const GraphBarLayout& layout_;
    const double scale_, range_;
    const bool limit_, own_;
};

} // namespace
} // namespace graphbars

void GraphColumnIndex::AddPoints(int from, int to) {
    using namespace graphtools;
    using namespace graphbars;
    const PointBars bars(*syncPoints_, syncLayout_);
    for (int n = from; n < to; ++n) {
        const int64_t e = (int64_t)keys_.size();
        if (bars.Falls(n)) unsorted_ = e;
        Shape s;
        if (!bars.At(n, s)) {
            Add(0, false);
            continue;
        }
        const int top = PointBars::Top(s);
        const bool shown = bars.Shown(haveLast_, lastTop_, top);
        haveLast_ = true;
        lastTop_ = top;
        if (s.height <= 1) thin_.push_back(e);
        Add(shown ? (int16_t)KeyOf(s.height, s.colour, s.down) : 0, true);
    }
}

void GraphColumnIndex::SyncPiece(size_t i) {
    using namespace graphtools;
    using namespace graphbars;
    Piece& piece = pieces_[i];
    const PointBars bars(*syncPoints_, syncLayout_);
    const bool twoSided = vertical_.TwoSided();
    int lastTop = 0;
    bool any = false;
    int16_t high = 0, low = 0;
    // The bars of the current word of bars_ (the piece owns whole words).
    uint64_t word = 0;
    for (int n = piece.from; n < piece.to; ++n) {
        const int64_t e = piece.firstEntry + (n - piece.from);
        if (bars.Falls(n)) piece.unsorted = e;
        Shape s;
        int16_t key = 0;
        if (bars.At(n, s)) {
            const int top = PointBars::Top(s);
            // The piece's first bar is taken as shown: EndSync looks at the
            // bar before it.
            const bool shown = bars.Shown(any, lastTop, top);
            if (!any) {
                piece.firstBar = e;
                piece.firstTop = top;
            }
            any = true;
            lastTop = top;
            if (s.height <= 1) piece.thin.push_back(e);
            if (shown) key = (int16_t)KeyOf(s.height, s.colour, s.down);
            word |= uint64_t{1} << (e & 63);
        }
        keys_[(size_t)e] = key;
        if ((e & 63) == 63 || n + 1 == piece.to) {
            bars_[(size_t)(e >> 6)] = word;
            word = 0;
        }
        if ((e & 31) == 0) {
            high = low = key;
        } else {
            high = std::max(high, key);
            low = std::min(low, key);
        }
        if ((e & 31) == 31 || n + 1 == piece.to) {
            max_[0][(size_t)(e >> 5)] = high;
            if (twoSided) min_[0][(size_t)(e >> 5)] = low;
        }
    }
    piece.anyBar = any;
    piece.lastTop = lastTop;
}

void GraphColumnIndex::SettleBlock(int64_t b) {
    const size_t first = (size_t)b << 5, last = std::min(first + 32, keys_.size());
    max_[0][(size_t)b] =
        *std::max_element(keys_.begin() + (std::ptrdiff_t)first, keys_.begin() + (std::ptrdiff_t)last);
    if (vertical_.TwoSided())
        min_[0][(size_t)b] =
            *std::min_element(keys_.begin() + (std::ptrdiff_t)first, keys_.begin() + (std::ptrdiff_t)last);
}

void GraphColumnIndex::EndSync() {
    using namespace graphtools;
    using namespace graphbars;
    const bool limit = vertical_.style == GraphBarStyle::kLimit;
    for (Piece& piece : pieces_) {
        // The piece's first bar is hidden by the bar before it when that one
        // reaches as high.
        if (piece.firstBar >= 0 && !PointBars::Shown(limit, haveLast_, lastTop_, piece.firstTop)) {
            keys_[(size_t)piece.firstBar] = 0;
            SettleBlock(piece.firstBar >> 5);
        }
        if (piece.anyBar) {
            haveLast_ = true;
            lastTop_ = piece.lastTop;
        }
        if (piece.unsorted >= 0) unsorted_ = piece.unsorted;
        thin_.insert(thin_.end(), piece.thin.begin(), piece.thin.end());
    }
    pieces_.clear();
    syncPoints_ = nullptr;
    Settle(syncFrom_);
}

bool GraphColumnIndex::Serves(const CGraphPointList& points, const GraphBarLayout& layout) const {
    if (layout.plotHeight > kHighest || !Current(points, VerticalOf(layout))) return false;
    if (base_ + (int64_t)keys_.size() != points.Dropped() + points.GetCount()) return false;
    // The pairs of points still in the list are in order.
    return unsorted_ <= Entry(points, 0);
}

size_t GraphColumnIndex::Bytes() const {
    size_t n = keys_.capacity() * sizeof(int16_t) + bars_.capacity() * sizeof(uint64_t) +
               thin_.capacity() * sizeof(int64_t);
    for (int k = 0; k < kLevels; ++k)
        n += (max_[k].capacity() + min_[k].capacity()) * sizeof(int16_t);
    return n;
}

void GraphColumnIndex::Prefetch(int64_t lo, int64_t hi) const {
    lo = std::max<int64_t>(lo, 0);
    hi = std::min<int64_t>(hi, (int64_t)keys_.size());
    if (lo >= hi) return;
    for (int64_t e = lo & ~int64_t{31}; e < hi; e += 32)
        __builtin_prefetch(&keys_[(size_t)e]);
    __builtin_prefetch(&keys_[(size_t)hi - 1]);
    __builtin_prefetch(&max_[0][(size_t)(hi - 1) >> 5]);
    __builtin_prefetch(&bars_[(size_t)lo >> 6]);
}

int64_t GraphColumnIndex::FirstBar(int64_t lo, int64_t hi) const {
    for (int64_t e = lo; e < hi;) {
        const uint64_t word = bars_[(size_t)(e >> 6)] >> (e & 63);
        if (word != 0) {
            const int64_t f = e + __builtin_ctzll(word);
            return f < hi ? f : -1;
        }
        e = (e | 63) + 1;
    }
    return -1;
}

bool GraphColumnIndex::HasThin(int64_t lo, int64_t hi) const {
    const auto it = std::lower_bound(thin_.begin(), thin_.end(), lo);
    return it != thin_.end() && *it < hi;
}

bool GraphColumnsFit(const GraphBarJob& job, bool literal) {
    const GraphBarLayout& l = job.layout;
    const bool limit = l.style == GraphBarStyle::kLimit;
    if (literal || !job.points || (l.style != GraphBarStyle::kBase && !limit) || l.left < 0 ||
        l.plotHeight < 2 || l.plotHeight > GraphColumnIndex::kHighest)
        return false;
    const int count = std::min(job.count, job.points->GetCount());
    if (count <= l.plotWidth) return false;
    const double p = l.pixelsPerSecond;
    // Every kind 0 bar and every bar against a limit is a second wide: at a
    // column or more a second, none is summed up.
    return p > 0 && ((l.kind != 0 && !limit) || p < 1.0) && p < (double)(1 << 28);
}

namespace graphbars {
namespace {

// A column's stair: a bar's height from the base line and its colour.
struct Stair {
    int height;
    GraphBarColour colour;
};

class ColumnWalk {
public:
    ColumnWalk(const CGraphPointList& pts, const GraphColumnIndex& index, const GraphBarLayout& l,
               std::vector<GraphBarStep>& steps)
        : pts_(pts), index_(index), l_(l), walk_(pts, l), steps_(steps) {}

    int ColumnOf(int n) const { return graphtools::Coord((double)pts_[n].GetX() * l_.pixelsPerSecond); }
    int First() const { return walk_.First(); }

    // The steps of points [a, b), the samples of column c.
    void Column(int a, int b, int c) {
        const int64_t e0 = index_.Entry(pts_, a), e1 = index_.Entry(pts_, b);
        // The next column is likely as wide as this one.
        index_.Prefetch(e1, e1 + (b - a));
        if ((int64_t)b + (b - a) < pts_.GetCount()) pts_.Prefetch(b + (b - a));
        // A column whose bars are not all one pixel wide past its first, or
        // holds a bar of one row or none, is walked bar by bar.
        if (index_.HasThin(e0, e1) ||
            (double)((int64_t)pts_[b - 1].GetX() - pts_[a].GetX()) * l_.pixelsPerSecond >= 1.0) {
            AppendGraphColumnBars(pts_, a, b, l_, steps_);
            return;
        }
        // A bar against a limit ends on its sample's column, the others a
        // pixel after it; the lowest stair ends where the bars do.
        const int x = l_.style == GraphBarStyle::kLimit ? l_.left + c : l_.left + c + 1, base = l_.base;
        const int bottom = walk_.Bottom();
        int64_t lo = e0;
        Bar bar;
        // With the same-column rule, the first sample's bar is looked at on
        // its own.
        bool fromFirst = walk_.SameColumnRule();
        // The first sample's bar may span the time since an earlier column.
        if (walk_.At(a, bar) && bar.width > 1) {
            steps_.push_back({bar.x - bar.width, bar.y0, bar.x, bar.y1, bar.colour, false});
            ++lo;
            fromFirst = false;
        }
        up_.clear();
        down_.clear();
        int upper = 1, lower = 1;
        index_.StairsAbove(lo, e1, [&](int64_t e) {
            const int key = index_.Key(e);
            upper = GraphColumnIndex::HeightOf(key);
            up_.push_back({upper, GraphColumnIndex::ColourOf(key)});
        });
        if (l_.kind == 2 && l_.style == GraphBarStyle::kBase)
            index_.StairsBelow(lo, e1, [&](int64_t e) {
                const int key = index_.Key(e);
                lower = GraphColumnIndex::HeightOf(key);
                down_.push_back({lower, GraphColumnIndex::ColourOf(key)});
            });
        // The column's first bar is shown whatever came before it; it is
        // the earliest, so it shows only above (below) all the rest.
        if (fromFirst) {
            const int64_t f = index_.FirstBar(lo, e1);
            Shape s;
            if (f >= 0 && index_.Key(f) == 0 && walk_.ShapeAt(index_.PointOf(pts_, f), s)) {
                if (!s.down && s.height > upper) up_.push_back({s.height, s.colour});
                if (s.down && s.height > lower) down_.push_back({s.height, s.colour});
            }
        }
        // Top down, neighbours of one colour as one fill.
        for (size_t k = up_.size(); k > 0;) {
            size_t j = k - 1;
            while (j > 0 && up_[j - 1].colour == up_[k - 1].colour)
                --j;
            steps_.push_back({x - 1, base - up_[k - 1].height, x, j == 0 ? bottom : base - up_[j - 1].height,
                              up_[k - 1].colour, true});
            k = j;
        }
        for (size_t k = 0; k < down_.size();) {
            size_t j = k + 1;
            while (j < down_.size() && down_[j].colour == down_[k].colour)
                ++j;
            steps_.push_back({x - 1, base + (k == 0 ? 1 : down_[k - 1].height), x, base + down_[j - 1].height,
                              down_[k].colour, true});
            k = j;
        }
    }

private:
    const CGraphPointList& pts_;
    const GraphColumnIndex& index_;
    const GraphBarLayout& l_;
    const BarWalk walk_;
    std::vector<GraphBarStep>& steps_;
    std::vector<Stair> up_, down_;
};

} // namespace
} // namespace graphbars

void BuildGraphColumnSteps(const CGraphPointList& points, int count, const GraphColumnIndex& index,
                           const GraphBarLayout& layout, int c0, int c1, std::vector<GraphBarStep>& steps) {
    using namespace graphtools;
    using namespace graphbars;
    steps.clear();
    ColumnWalk walk(points, index, layout, steps);
    c0 = std::max(c0, 1);
    c1 = std::min(c1, layout.plotWidth + 1);
    count = std::min(count, points.GetCount());
    if (c0 >= c1) return;
    // The first sample of column c0 or later: columns grow with the times.
    int lo = walk.First(), hi = count;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (walk.ColumnOf(mid) < c0)
            lo = mid + 1;
        else
            hi = mid;
    }
    // The column's end is looked for where the one before would put it,
    // then by steps that double, then by halving.
    int64_t size = 1;
    for (int n = lo; n < count;) {
        const int c = walk.ColumnOf(n);
        if (c >= c1) break;
        auto inside = [&](int64_t m) { return walk.ColumnOf((int)m) <= c; };
        // Samples [n, below) lie in the column, [above, count) past it.
        int64_t below = n + 1, above = count;
        int64_t step = 1;
        const int64_t guess = n + size;
        if (guess < count) {
            if (inside(guess)) {
                below = guess + 1;
                for (int64_t probe; (probe = below - 1 + step) < above; step *= 2) {
                    if (!inside(probe)) {
                        above = probe;
                        break;
                    }
                    below = probe + 1;
                }
            } else {
                above = guess;
                for (int64_t probe; (probe = above - step) >= below; step *= 2) {
                    if (inside(probe)) {
                        below = probe + 1;
                        break;
                    }
                    above = probe;
                }
            }
        }
        while (below < above) {
            const int64_t mid = below + (above - below) / 2;
            if (inside(mid))
                below = mid + 1;
            else
                above = mid;
        }
        walk.Column(n, (int)below, c);
        size = below - n;
        n = (int)below;
    }
}
