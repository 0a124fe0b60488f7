// Bars built column by column from the column index against every bar drawn
// in order, on random dense series in time order: through live appends and
// rescales, edits in place, dropped and shifted points; the control's own
// bars and bars against a limit.
#include "graphbars.h"
#include "graphcolumns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace graphcolumns_test {
namespace {

// The pixels a list of steps leaves: a fill covers its rectangle, a
// rectangle its corners' span with the colour's pen around a hatched inside
// when it is wider and higher than one pixel. 0 is the background.
class Canvas {
public:
    Canvas(int width, int height) : width_(width), height_(height), px_((size_t)width * height, 0) {}

    void Draw(const std::vector<GraphBarStep>& steps) {
        for (const GraphBarStep& s : steps) {
            const int l = std::min(s.left, s.right), r = std::max(s.left, s.right);
            const int t = std::min(s.top, s.bottom), b = std::max(s.top, s.bottom);
            const bool hatched = !s.fill && s.colour == kBarHatch;
            for (int y = std::max(t, 0); y < std::min(b, height_); ++y)
                for (int x = std::max(l, 0); x < std::min(r, width_); ++x) {
                    const bool inside = x > l && x < r - 1 && y > t && y < b - 1;
                    px_[(size_t)y * width_ + x] = (uint8_t)(1 + s.colour + (hatched && inside ? 8 : 0));
                }
        }
    }
    bool operator==(const Canvas&) const = default;
    // Pixels that differ from another canvas's, and the first of them.
    size_t Differing(const Canvas& other, int& x, int& y) const {
        size_t n = 0;
        for (size_t i = px_.size(); i-- > 0;)
            if (px_[i] != other.px_[i]) {
                ++n;
                x = (int)(i % width_);
                y = (int)(i / width_);
            }
        return n;
    }
    size_t Painted() const { return px_.size() - (size_t)std::count(px_.begin(), px_.end(), 0); }

private:
    int width_, height_;
    std::vector<uint8_t> px_;
};

constexpr int kWidth = 700, kHeight = 600;

void AddPoint(CGraphPointList& list, int x, int64_t v) {
    CGraphDataSet p;
    p.SetX(x);
    p.m_nValue = v;
    p.m_Time = 1790000000 + x;
    list.Append(p);
}

// A value for a series of kind kind with minimum lo and maximum hi: mostly
// inside the axis, sometimes at the minimum, below it, above the maximum,
// missing or at the ends of the 64-bit range.
int64_t RandomValue(std::mt19937& rng, int kind, int lo, int hi) {
    std::uniform_int_distribution<int> pick(0, 39);
    std::uniform_int_distribution<int64_t> inside(lo, hi);
    switch (pick(rng)) {
    case 0: return lo;
    case 1: return lo - 1 - (int64_t)(rng() % 300);
    case 2: return hi + (int64_t)(rng() % 5000);
    case 3: return kind == 2 ? -32768 + (int64_t)(rng() % 5) : 0xFFFFFFFBLL + (int64_t)(rng() % 5);
    case 4: return kind == 2 ? -2147483648LL + (int64_t)(rng() % 5) : 0xFFFFFFFFLL + 1;
    case 5: return (rng() & 1) ? INT64_MAX - (int64_t)(rng() % 3) : INT64_MIN + (int64_t)(rng() % 3);
    default: return inside(rng);
    }
}

// Appends n points in time order after x: runs at one second, many at
// one time, and gaps of several columns; values in plateaus, ramps and
// noise.
int AppendRandom(CGraphPointList& list, std::mt19937& rng, int n, int x, int kind, int lo, int hi) {
    std::uniform_int_distribution<int> pick(0, 99);
    int64_t v = RandomValue(rng, kind, lo, hi);
    int mode = 0;
    for (int i = 0; i < n; ++i) {
        const int step = pick(rng);
        x += step < 2 ? 20 + pick(rng) * 5 : (step < 60 ? 0 : 1);
        if (pick(rng) < 3) mode = pick(rng) % 3;
        if (mode == 0)
            v = RandomValue(rng, kind, lo, hi);
        else if (mode == 2 && v < hi && v > lo - 400)
            v += 1 + pick(rng) % 7;
        AddPoint(list, x, v);
    }
    return x;
}

struct Case {
    GraphBarLayout layout;
    int span = 1;
};

// A plot, an axis and a threshold; the span is the caller's.
Case RandomCase(std::mt19937& rng, int kind) {
    std::uniform_int_distribution<int> pick(0, 999);
    Case c;
    GraphBarLayout& l = c.layout;
    l.kind = kind;
    l.left = 30 + pick(rng) % 40;
    l.plotWidth = 300 + pick(rng) % 300;
    l.plotHeight = 40 + pick(rng) % 200;
    l.base = kind == 2 ? 20 + l.plotHeight + pick(rng) % 50 : l.plotHeight + 20 + pick(rng) % 100;
    // Minima that make the 16-bit missing codes' bars one row high or none.
    const int minima[] = {0, 10, -500, -32766, -32767, -32764};
    l.minimum = minima[pick(rng) % (kind == 2 ? 6 : 3)];
    l.maximum = l.minimum + 100 + pick(rng) * 3;
    const int thresholds[] = {0, 1, 300, (int)l.minimum + 1};
    l.threshold = thresholds[pick(rng) % 4];
    l.alarmAbove = pick(rng) % 2;
    return c;
}

Canvas Literal(const CGraphPointList& list, const GraphBarLayout& layout) {
    std::vector<GraphBarStep> steps;
    BuildGraphBarSteps(list, 0, list.GetCount(), layout, true, steps);
    Canvas canvas(kWidth, kHeight);
    canvas.Draw(steps);
    return canvas;
}

// The screen's way: jobs kept between builds. True when the job was built
// from its column index.
bool BuildKept(std::vector<GraphBarJob>& kept, const CGraphPointList& list, const GraphBarLayout& layout,
               Canvas& out) {
    std::vector<GraphBarJob> jobs(1);
    jobs[0].points = &list;
    jobs[0].count = list.GetCount();
    jobs[0].layout = layout;
    BuildGraphBarJobsKept(jobs, false, kept);
    out.Draw(kept[0].steps);
    return kept[0].index && GraphColumnsFit(kept[0], false) && kept[0].index->Serves(list, layout);
}

void ExpectSame(const Canvas& literal, const Canvas& built, const char* what, int round) {
    int x = 0, y = 0;
    const size_t n = literal.Differing(built, x, y);
    EXPECT_EQ(n, 0u) << what << " round " << round << ": first at (" << x << ", " << y << ")";
}

// The styles the column index serves, each with its own random rounds. Bars
// against a limit take their own value whatever the kind, so their series
// have the values of a one-sided one; some of their plots are lower than
// the 4-row least bar.
struct StyleRounds {
    const char* what;
    GraphBarStyle style;
    unsigned seed;
    int rounds;
};
const StyleRounds kStyles[] = {
    {"base", GraphBarStyle::kBase, 20261214, 60},
    {"limit", GraphBarStyle::kLimit, 20261215, 45},
};

TEST(GraphColumns, RandomDenseSeriesDrawTheLiteralPicture) {
    for (const StyleRounds& st : kStyles) {
        SCOPED_TRACE(st.what);
        const bool limit = st.style == GraphBarStyle::kLimit;
        std::mt19937 rng(st.seed);
        int byColumns = 0, rounds = 0;
        for (int round = 0; round < st.rounds; ++round) {
            const int kind = round % 3, values = limit ? 0 : kind;
            CGraphPointList list;
            std::uniform_int_distribution<int> size(2000, 30000);
            // The axis first, then values around it and a span that shows a
            // part of them or all.
            Case c = RandomCase(rng, kind);
            c.layout.style = st.style;
            if (limit && round % 9 == 8) c.layout.plotHeight = 2 + round % 2;
            const int lo = (int)c.layout.minimum, hi = (int)c.layout.maximum;
            int x = AppendRandom(list, rng, size(rng), 0, values, lo, hi);
            c.span = std::max(1, x / (1 + (int)(rng() % 6))) + (int)(rng() % 50);
            c.layout.pixelsPerSecond = (double)c.layout.plotWidth / c.span;
            std::vector<GraphBarJob> kept;
            Canvas built(kWidth, kHeight);
            byColumns += BuildKept(kept, list, c.layout, built);
            ++rounds;
            const Canvas literal = Literal(list, c.layout);
            ASSERT_GT(literal.Painted(), 0u) << round;
            ExpectSame(literal, built, "whole", round);
            // Live: a few samples at a time, the time axis widened with each.
            for (int burst = 0; burst < 4; ++burst) {
                x = AppendRandom(list, rng, 1 + (int)(rng() % 80), x, values, lo, hi);
                c.span += 1 + (int)(rng() % 60);
                c.layout.pixelsPerSecond = (double)c.layout.plotWidth / c.span;
                Canvas again(kWidth, kHeight);
                byColumns += BuildKept(kept, list, c.layout, again);
                ++rounds;
                ExpectSame(Literal(list, c.layout), again, "burst", round);
            }
        }
        // Most of them were built by columns, not by the walk.
        EXPECT_GT(byColumns, rounds * 3 / 4);
    }
}

// The index follows the points: values changed in place, a new vertical
// layout, the other bar style, the oldest points dropped and the times
// shifted as a rolling window does, and times out of order (the walk then
// draws).
TEST(GraphColumns, IndexFollowsChangedPoints) {
    std::mt19937 rng(77);
    for (int at = 0; at < 6; ++at) {
        const int kind = at % 3;
        const GraphBarStyle style = at < 3 ? GraphBarStyle::kBase : GraphBarStyle::kLimit;
        const GraphBarStyle other = at < 3 ? GraphBarStyle::kLimit : GraphBarStyle::kBase;
        CGraphPointList list;
        Case c = RandomCase(rng, kind);
        c.layout.style = style;
        const int lo = (int)c.layout.minimum, hi = (int)c.layout.maximum;
        int x = AppendRandom(list, rng, 20000, 0, kind, lo, hi);
        c.layout.pixelsPerSecond = (double)c.layout.plotWidth / std::max(1, x / 3);
        std::vector<GraphBarJob> kept;
        auto check = [&](const char* what, bool columns) {
            Canvas built(kWidth, kHeight);
            EXPECT_EQ(BuildKept(kept, list, c.layout, built), columns) << what << " case " << at;
            ExpectSame(Literal(list, c.layout), built, what, at);
        };
        check("start", true);
        c.layout.style = other;
        check("other style", true);
        c.layout.style = style;
        check("style back", true);
        for (int i = 0; i < 200; ++i) {
            const int n = (int)(rng() % (unsigned)list.GetCount());
            list.PointToChange(n).m_nValue = RandomValue(rng, kind, lo, hi);
        }
        check("edited", true);
        c.layout.maximum += 700;
        c.layout.threshold = hi / 2;
        check("new axis", true);
        // A rolling window: the oldest go, the rest move left.
        for (int i = 0; i < 3000; ++i) {
            list.RemoveHead();
            x = AppendRandom(list, rng, 1, x, kind, lo, hi);
            if (i % 500 == 0) {
                const CGraphPointList& points = list;
                const unsigned shift = (unsigned)points[0].GetX();
                list.ShiftAll(shift);
                x -= (int)shift;
                check("rolling", true);
            }
        }
        check("rolled", true);
        std::swap(list.PointToChange(100), list.PointToChange(9000));
        check("out of order", false);
        std::swap(list.PointToChange(100), list.PointToChange(9000));
        check("in order again", true);
    }
}

// A long series is indexed in pieces on several threads; the index must be
// the one that following the points a few at a time builds: every key (a
// piece's first bar hidden by the bar before the piece, or not), the thin
// bars, the order of the times and the blocks' extremes the column walk
// reads, for each kind and both styles.
TEST(GraphColumns, IndexBuiltInPiecesEqualsOneBuiltAFewPointsAtATime) {
    std::mt19937 rng(31);
    for (int at = 0; at < 6; ++at) {
        const int kind = at % 3;
        const GraphBarStyle style = at < 3 ? GraphBarStyle::kBase : GraphBarStyle::kLimit;
        Case c = RandomCase(rng, kind);
        c.layout.style = style;
        const int lo = (int)c.layout.minimum, hi = (int)c.layout.maximum;
        CGraphPointList list;
        int x = AppendRandom(list, rng, 150000, 0, style == GraphBarStyle::kLimit ? 0 : kind, lo, hi);
        // Times out of order right where a piece begins, in one case.
        if (at == 1) std::swap(list.PointToChange(16384 * 3), list.PointToChange(16384 * 3 - 1));
        c.layout.pixelsPerSecond = (double)c.layout.plotWidth / std::max(1, x);
        GraphColumnIndex whole;
        whole.Sync(list, c.layout);
        // The same points, followed a burst at a time.
        CGraphPointList growing;
        GraphColumnIndex stepwise;
        const CGraphPointList& points = list;
        for (int n = 0; n < points.GetCount();) {
            const int burst = std::min(points.GetCount() - n, 1 + (int)(rng() % 9000));
            for (int k = 0; k < burst; ++k, ++n)
                AddPoint(growing, points[n].GetX(), points[n].m_nValue);
            stepwise.Sync(growing, c.layout);
        }
        ASSERT_EQ(whole.Serves(list, c.layout), stepwise.Serves(growing, c.layout)) << at;
        EXPECT_EQ(whole.Serves(list, c.layout), at != 1) << at;
        int differing = 0, bars = 0;
        for (int64_t e = 0; e < points.GetCount(); ++e) {
            differing += whole.Key(e) != stepwise.Key(e);
            bars += whole.Key(e) != 0;
        }
        EXPECT_EQ(differing, 0) << at;
        EXPECT_GT(bars, points.GetCount() / 20) << at;
        for (int64_t e = 0; e < points.GetCount(); e += 997) {
            EXPECT_EQ(whole.HasThin(e, e + 997), stepwise.HasThin(e, e + 997)) << at << " at " << e;
            EXPECT_EQ(whole.FirstBar(e, e + 997), stepwise.FirstBar(e, e + 997)) << at << " at " << e;
        }
        // The walk over the blocks: every column's staircase alike.
        for (int64_t e = 0; e + 5000 <= points.GetCount(); e += 4999) {
            std::vector<int64_t> a, b;
            whole.StairsAbove(e, e + 5000, [&a](int64_t i) { a.push_back(i); });
            stepwise.StairsAbove(e, e + 5000, [&b](int64_t i) { b.push_back(i); });
            if (kind == 2 && style == GraphBarStyle::kBase) {
                whole.StairsBelow(e, e + 5000, [&a](int64_t i) { a.push_back(-i); });
                stepwise.StairsBelow(e, e + 5000, [&b](int64_t i) { b.push_back(-i); });
            }
            ASSERT_EQ(a, b) << at << " at " << e;
        }
        if (at != 1) {
            std::vector<GraphBarJob> kept;
            Canvas built(kWidth, kHeight);
            EXPECT_TRUE(BuildKept(kept, list, c.layout, built)) << at;
            ExpectSame(Literal(list, c.layout), built, "in pieces", at);
        }
    }
}

// A dense series costs its index a few bytes a point.
TEST(GraphColumns, IndexMemoryIsAFewBytesAPoint) {
    std::mt19937 rng(5);
    for (int kind = 0; kind < 3; ++kind) {
        CGraphPointList list;
        for (int i = 0; i < 300000; ++i)
            AddPoint(list, i, (int64_t)(rng() % 1200) - 100);
        GraphBarLayout l;
        l.kind = kind;
        l.left = 50;
        l.base = 400;
        l.plotHeight = 300;
        l.plotWidth = 1800;
        l.minimum = 0;
        l.maximum = 1000;
        l.pixelsPerSecond = 1800.0 / 300000;
        GraphColumnIndex index;
        index.Sync(list, l);
        ASSERT_TRUE(index.Serves(list, l));
        EXPECT_LT(index.Bytes(), (size_t)list.GetCount() * 3) << kind;
    }
}

} // namespace
} // namespace graphcolumns_test
