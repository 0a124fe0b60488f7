// The walk over a series' samples that decides its bars.
#include "graphbars.h"

#include "graphtools.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <thread>

using namespace graphtools;

namespace {

// The pixel column the walk is in: runs of rows sorted by top, disjoint.
class ActiveColumn {
public:
    explicit ActiveColumn(std::vector<GraphBarStep>& steps) : steps_(steps) {}

    void Paint(int x, int top, int bottom, GraphBarColour colour) {
        if (x != x_) {
            Emit();
            x_ = x;
        }
        // Bars rising from one base line share their bottom: the runs at
        // the end that start at or below the new top go, the one above is
        // cut short.
        if (!runs_.empty() && runs_.back().bottom == bottom) {
            while (!runs_.empty() && runs_.back().top >= top)
                runs_.pop_back();
            if (!runs_.empty() && runs_.back().bottom > top) runs_.back().bottom = top;
            runs_.push_back({top, bottom, colour});
            return;
        }
        PaintAnywhere(top, bottom, colour);
    }

    // Writes the column's runs as fills, neighbours of one colour as one.
    void Emit() {
        for (size_t i = 0; i < runs_.size();) {
            size_t j = i + 1;
            while (j < runs_.size() && runs_[j].colour == runs_[i].colour &&
                   runs_[j].top == runs_[j - 1].bottom)
                ++j;
            steps_.push_back({x_, runs_[i].top, x_ + 1, runs_[j - 1].bottom, runs_[i].colour, true});
            i = j;
        }
        runs_.clear();
        x_ = -1;
    }

private:
    struct Run {
        int top, bottom;
        GraphBarColour colour;
    };

    void PaintAnywhere(int top, int bottom, GraphBarColour colour) {
        std::vector<Run> kept;
        kept.reserve(runs_.size() + 2);
        bool placed = false;
        for (const Run& r : runs_) {
            if (r.bottom <= top || r.top >= bottom) {
                if (!placed && r.top >= bottom) {
                    kept.push_back({top, bottom, colour});
                    placed = true;
                }
                kept.push_back(r);
                continue;
            }
            if (r.top < top) kept.push_back({r.top, top, r.colour});
            if (!placed) {
                kept.push_back({top, bottom, colour});
                placed = true;
            }
            if (r.bottom > bottom) kept.push_back({bottom, r.bottom, r.colour});
        }
        if (!placed) kept.push_back({top, bottom, colour});
        runs_.swap(kept);
    }

    std::vector<GraphBarStep>& steps_;
    std::vector<Run> runs_;
    int x_ = -1;
};

} // namespace

namespace {

// One sample's bar before the same-column rule: where it is, how high and in
// which colour; nothing when its value draws no bar or it lies outside.
struct Bar {
    int x, y0, y1, top, width;
    GraphBarColour colour;
};

class BarWalk {
public:
    BarWalk(const CGraphPointList& pts, const GraphBarLayout& l) : pts_(pts), l_(l) {
        const int ph = l.plotHeight;
        const int64_t range = l.maximum - l.minimum;
        range_ = range == 0 ? 1.0 : (double)range;
        scale_ = (double)(l.kind == 2 ? ph - ph / 10 : ph - ph / 20) / range_;
    }

    bool At(int i, Bar& bar) const {
        if (l_.style == GraphBarStyle::kLimit) return LimitAt(i, bar);
        const int kind = l_.kind, ph = l_.plotHeight, base = l_.base;
        const int64_t minimum = l_.minimum;
        const int64_t v = kind == 0 ? pts_[i].GetValue() : pts_[i - 1].GetValue();
        bool down = false;
        int height;
        if (kind == 2) {
            const bool missing32 = IsMissing32Signed(v);
            if (v == minimum && !missing32) return false;
            down = v < minimum && !missing32;
            height = Coord((down ? (double)(minimum - v) : (double)(v - minimum)) * scale_);
            if (!down && v > minimum && height < 4) height = 4;
            bar.colour = (l_.alarmAbove ? v > l_.threshold : v < l_.threshold) ? kBarRed : kBarGreen;
            if (missing32 || IsMissing16(v)) {
                if (v > minimum || missing32) height = ph;
                down = false;
                bar.colour = kBarHatch;
            }
        } else {
            if (v <= minimum) return false;
            height = Coord((double)(v - minimum) * scale_);
            if (height < 4) height = 4;
            bar.colour = (l_.alarmAbove ? v > l_.threshold : v < l_.threshold) ? kBarRed : kBarGreen;
            if (IsMissingValue(v)) {
                bar.colour = kBarHatch;
                height = ph;
            }
        }
        if (height > ph) height = ph;
        const int xi = pts_[i].GetX();
        const double p = l_.pixelsPerSecond;
        bar.x = l_.left + Coord((double)xi * p) + 1;
        if (!(l_.left < bar.x - 1 && bar.x - 1 <= l_.left + l_.plotWidth)) return false;
        bar.top = down ? base + 1 : base - height;
        // The width: one second for kind 0 (for a missing value after a
        // missing one, the time since it), the time since the previous
        // sample for the others.
        double d = p;
        if (kind != 0 || (bar.colour == kBarHatch && i > 0 && IsMissingValue(pts_[i - 1].GetValue())))
            d = (double)((int64_t)xi - pts_[i - 1].GetX()) * p;
        bar.width = d < 1.0 ? 1 : Coord(d + 1.5);
        bar.y0 = down ? base + height : base - height;
        bar.y1 = down ? base + 1 : base - 1;
        return true;
    }
    int First() const { return l_.kind == 0 || l_.style == GraphBarStyle::kLimit ? 0 : 1; }
    // Whether a bar in the column of the one before is drawn only when its
    // top lies lower.
    bool SameColumnRule() const { return l_.style == GraphBarStyle::kBase; }
    // The row one-pixel bars end above (their rectangles' bottom).
    int Bottom() const { return l_.style == GraphBarStyle::kLimit ? l_.base : l_.base - 1; }

private:
    // A bar against a limit: from x - width to x, x on the sample's column,
    // up from the base line.
    bool LimitAt(int i, Bar& bar) const {
        const int ph = l_.plotHeight, base = l_.base;
        const int64_t v = pts_[i].GetValue();
        if (v <= l_.minimum) return false;
        const double p = l_.pixelsPerSecond;
        bar.x = l_.left + Coord((double)pts_[i].GetX() * p);
        if (!(l_.left < bar.x && bar.x <= l_.left + l_.plotWidth)) return false;
        // (value - minimum) × (height - height / 20) / range: the product
        // first, so that a height that is whole comes out whole.
        int height = Coord(((double)v - (double)l_.minimum) * (double)(ph - ph / 20) / range_);
        if (height < 4) height = 4;
        if (height > ph) height = ph;
        bar.colour = IsMissingValue(v) ? kBarHatch : v > l_.threshold ? kBarRed : kBarOwn;
        bar.width = p < 1.0 ? 1 : Coord(p);
        bar.top = bar.y0 = base - height;
        bar.y1 = base;
        return true;
    }

    const CGraphPointList& pts_;
    const GraphBarLayout& l_;
    double range_;
    double scale_;
};

} // namespace

namespace {

// Upward one-pixel bars of one column, all ending on the base line, in the
// order of their samples. Read back to front, a bar shows in the rows above
// every later bar: the runs come out at no more cost than the bars went in.
class RisingColumn {
public:
    explicit RisingColumn(std::vector<GraphBarStep>& steps) : steps_(steps) {}
    bool Empty() const { return bars_.empty(); }
    int X() const { return x_; }
    void Add(int x, int top, int bottom, GraphBarColour colour, bool visible) {
        if (bars_.empty()) {
            x_ = x;
            bottom_ = bottom;
        }
        // A hidden bar shows nowhere: below every row.
        bars_.push_back({visible ? top : INT_MAX, colour});
    }
    void Emit() {
        int covered = bottom_; // rows from here down are taken by later bars
        int runBottom = bottom_;
        int runColour = -1;
        for (size_t i = bars_.size(); i-- > 0;) {
            const Entry& e = bars_[i];
            if (e.top >= covered) continue;
            if (e.colour != runColour) {
                if (runColour >= 0)
                    steps_.push_back({x_, covered, x_ + 1, runBottom, (GraphBarColour)runColour, true});
                runBottom = covered;
                runColour = e.colour;
            }
            covered = e.top;
        }
        if (runColour >= 0)
            steps_.push_back({x_, covered, x_ + 1, runBottom, (GraphBarColour)runColour, true});
        bars_.clear();
    }

private:
    struct Entry {
        int top;
        GraphBarColour colour;
    };
    std::vector<GraphBarStep>& steps_;
    std::vector<Entry> bars_;
    int x_ = 0, bottom_ = 0;
};

} // namespace

int GraphDeviceMap::X(int x) const {
    if (xs.empty()) return x;
    return xs[(size_t)std::clamp<int64_t>((int64_t)x - x0, 0, (int64_t)xs.size() - 1)];
}

int GraphDeviceMap::Y(int y) const {
    if (ys.empty()) return y;
    return ys[(size_t)std::clamp<int64_t>((int64_t)y - y0, 0, (int64_t)ys.size() - 1)];
}

bool CounterBarAt(const CGraphPointList& pts, int i, const GraphBarLayout& l, RECT* bar) {
    const int64_t v = pts[i].GetValue();
    if (v <= l.minimum) return false;
    const double u = l.pixelsPerSecond;
    const int x = l.left + Coord((double)pts[i].GetX() * u);
    if (!(l.left < x && x <= l.left + l.plotWidth)) return false;
    const int64_t range = l.maximum - l.minimum;
    const double scale = (double)(l.plotHeight - 100) / (range == 0 ? 1.0 : (double)range);
    int h = Coord((double)(v - l.minimum) * scale);
    if (h < 1) h = Coord(scale);
    if (h > l.plotHeight) h = l.plotHeight;
    *bar = RECT{Coord((double)x - std::max(u, 3.0)), l.base + h, x, l.base};
    return true;
}

namespace {

// Device columns of one colour's bars on one bottom row: each column keeps
// its highest top until no later bar can reach it, then runs of columns of
// one top go out as one fill. Bars that come before columns already written
// or pending (time running backwards) are fills of their own: the union is
// the same.
class Skyline {
public:
    Skyline(std::vector<GraphBarStep>& steps, int bottom) : steps_(steps), bottom_(bottom) {}

    void Add(int left, int right, int top) {
        if (left < written_ || (!tops_.empty() && left < first_)) {
            steps_.push_back({left, top, right, bottom_, kBarOwn, true});
            return;
        }
        if (tops_.empty()) first_ = left;
        if (left > first_) Write(left);
        if (tops_.empty()) first_ = left;
        const size_t need = (size_t)(right - first_);
        if (tops_.size() < need) tops_.resize(need, INT_MAX);
        for (int c = left; c < right; ++c)
            tops_[(size_t)(c - first_)] = std::min(tops_[(size_t)(c - first_)], top);
    }
    // Writes the columns left of `upTo` (all of them by default).
    void Write(int upTo = INT_MAX) {
        const size_t n = (size_t)std::min<int64_t>((int64_t)upTo - first_, (int64_t)tops_.size());
        for (size_t c = 0; c < n;) {
            size_t d = c + 1;
            while (d < n && tops_[d] == tops_[c])
                ++d;
            if (tops_[c] != INT_MAX)
                steps_.push_back({first_ + (int)c, tops_[c], first_ + (int)d, bottom_, kBarOwn, true});
            c = d;
        }
        tops_.erase(tops_.begin(), tops_.begin() + (ptrdiff_t)n);
        first_ += (int)n;
        written_ = std::max(written_, first_);
    }

private:
    std::vector<GraphBarStep>& steps_;
    const int bottom_;
    std::vector<int> tops_; // from column first_; INT_MAX: no bar
    int first_ = 0;
    int written_ = INT_MIN;
};

// The counter bars of points [begin, end) in device pixels.
void BuildCounterBarSteps(const CGraphPointList& pts, int begin, int end, const GraphBarLayout& layout,
                          bool literal, std::vector<GraphBarStep>& steps) {
    static const GraphDeviceMap kSame;
    const GraphDeviceMap& map = layout.device ? *layout.device : kSame;
    const int bottom = map.Y(layout.base);
    Skyline skyline(steps, bottom);
    RECT bar;
    for (int i = std::max(begin, 0); i < end; ++i) {
        if (!CounterBarAt(pts, i, layout, &bar)) continue;
        const int x0 = map.X(bar.left), x1 = map.X(bar.right);
        const int y0 = map.Y(bar.top), y1 = map.Y(bar.bottom);
        const int left = std::min(x0, x1), right = std::max(x0, x1);
        const int top = std::min(y0, y1), bot = std::max(y0, y1);
        if (left == right || top == bot) continue;
        if (literal || bot != bottom) {
            skyline.Write();
            steps.push_back({left, top, right, bot, kBarOwn, true});
            continue;
        }
        skyline.Add(left, right, top);
    }
    skyline.Write();
}

} // namespace

void BuildGraphBarSteps(const CGraphPointList& pts, int begin, int end, const GraphBarLayout& layout,
                        bool literal, std::vector<GraphBarStep>& steps) {
    steps.clear();
    if (layout.style == GraphBarStyle::kCounter) {
        BuildCounterBarSteps(pts, begin, end, layout, literal, steps);
        return;
    }
    const BarWalk walk(pts, layout);
    begin = std::max(begin, walk.First());
    if (begin >= end) return;
    // The same-column rule compares with the bar before: find it.
    int prevX = 0, prevTop = 0;
    Bar bar;
    for (int j = begin - 1; walk.SameColumnRule() && j >= walk.First(); --j)
        if (walk.At(j, bar)) {
            prevX = bar.x;
            prevTop = bar.top;
            break;
        }
    // Bars go to one of two column keepers, never both at once, so that
    // their steps keep the order of the bars.
    ActiveColumn column(steps);
    RisingColumn rising(steps);
    const int risingBottom = walk.Bottom();
    for (int i = begin; i < end; ++i) {
        if (!walk.At(i, bar)) continue;
        const bool visible = !(walk.SameColumnRule() && bar.x == prevX && bar.top <= prevTop);
        prevX = bar.x;
        prevTop = bar.top;
        if (!literal && bar.width == 1 && bar.y1 == risingBottom && bar.y0 < bar.y1) {
            if (!rising.Empty() && rising.X() != bar.x - 1) rising.Emit();
            if (rising.Empty()) column.Emit();
            rising.Add(bar.x - 1, bar.y0, bar.y1, bar.colour, visible);
            continue;
        }
        if (!visible) continue;
        if (!rising.Empty()) rising.Emit();
        const int rowTop = std::min(bar.y0, bar.y1), rowBottom = std::max(bar.y0, bar.y1);
        if (!literal && bar.width == 1 && rowTop < rowBottom) {
            column.Paint(bar.x - 1, rowTop, rowBottom, bar.colour);
            continue;
        }
        column.Emit();
        steps.push_back({bar.x - bar.width, bar.y0, bar.x, bar.y1, bar.colour, false});
    }
    rising.Emit();
    column.Emit();
}

void BuildGraphBarJobs(std::vector<GraphBarJob>& jobs, bool literal) {
    constexpr int kPiece = 131072;
    struct Piece {
        size_t job;
        int begin, end;
        std::vector<GraphBarStep> steps;
    };
    std::vector<Piece> pieces;
    int64_t samples = 0;
    for (size_t j = 0; j < jobs.size(); ++j) {
        const int count =
            jobs[j].points ? std::max(std::min(jobs[j].count, jobs[j].points->GetCount()), 0) : 0;
        samples += count;
        for (int begin = 0; begin < count; begin += kPiece)
            pieces.push_back({j, begin, std::min(count, begin + kPiece), {}});
    }
    auto walk = [&](size_t i) {
        Piece& piece = pieces[i];
        const GraphBarJob& job = jobs[piece.job];
        BuildGraphBarSteps(*job.points, piece.begin, piece.end, job.layout, literal, piece.steps);
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned threads =
        samples < 50000 ? 1 : (unsigned)std::min<size_t>({(size_t)4, (size_t)cores, pieces.size()});
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back([&] {
            for (size_t i; (i = next++) < pieces.size();)
                walk(i);
        });
    for (size_t i; (i = next++) < pieces.size();)
        walk(i);
    for (std::thread& t : pool)
        t.join();
    for (GraphBarJob& job : jobs) {
        job.steps.clear();
        job.revision = job.points ? job.points->Revision() : 0;
        job.literal = literal;
    }
    for (Piece& piece : pieces) {
        std::vector<GraphBarStep>& steps = jobs[piece.job].steps;
        if (steps.empty())
            steps.swap(piece.steps);
        else
            steps.insert(steps.end(), piece.steps.begin(), piece.steps.end());
    }
}

void BuildGraphBarJobsKept(std::vector<GraphBarJob>& jobs, bool literal, std::vector<GraphBarJob>& kept) {
    std::vector<GraphBarJob> stale;
    std::vector<size_t> staleAt;
    for (size_t i = 0; i < jobs.size(); ++i) {
        GraphBarJob& job = jobs[i];
        job.revision = job.points ? job.points->Revision() : 0;
        job.literal = literal;
        if (i < kept.size() && job.SameBars(kept[i])) {
            job.steps.swap(kept[i].steps);
            continue;
        }
        staleAt.push_back(i);
        stale.push_back(std::move(job));
    }
    BuildGraphBarJobs(stale, literal);
    for (size_t k = 0; k < stale.size(); ++k)
        jobs[staleAt[k]] = std::move(stale[k]);
    kept.swap(jobs);
}
