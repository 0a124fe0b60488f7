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

void BuildGraphBarSteps(const CGraphPointList& pts, int begin, int end, const GraphBarLayout& layout,
                        bool literal, std::vector<GraphBarStep>& steps) {
    steps.clear();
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
