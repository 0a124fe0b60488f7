// The walk over a series' samples that decides its bars.
#include "graphbars.h"

#include "graphbarshape.h"
#include "graphcolumns.h"
#include "graphtasks.h"
#include "graphtools.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <deque>
#include <thread>

namespace graphbars {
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
} // namespace graphbars

namespace graphbars {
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
} // namespace graphbars

int GraphDeviceMap::X(int x) const {
    if (xs.empty()) return x;
    return xs[(size_t)std::clamp<int64_t>((int64_t)x - x0, 0, (int64_t)xs.size() - 1)];
}

int GraphDeviceMap::Y(int y) const {
    if (ys.empty()) return y;
    return ys[(size_t)std::clamp<int64_t>((int64_t)y - y0, 0, (int64_t)ys.size() - 1)];
}

bool CounterBarAt(const CGraphPointList& pts, int i, const GraphBarLayout& l, RECT* bar) {
    using namespace graphtools;
    using namespace graphbars;
    const int64_t v = pts[i].GetValue();
    if (v <= l.minimum) return false;
    const double u = l.pixelsPerSecond;
    const int x = l.left + Coord((double)pts[i].GetX() * u);
    if (!(l.left < x && x <= l.left + l.plotWidth)) return false;
    // In doubles: the difference of two 64-bit values may not fit in one.
    const double range = (double)l.maximum - (double)l.minimum;
    const double scale = (double)(l.plotHeight - 100) / (range == 0 ? 1.0 : range);
    int h = Coord(((double)v - (double)l.minimum) * scale);
    if (h < 1) h = Coord(scale);
    if (h > l.plotHeight) h = l.plotHeight;
    *bar = RECT{Coord((double)x - std::max(u, 3.0)), l.base + h, x, l.base};
    return true;
}

namespace graphbars {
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
} // namespace graphbars

bool PrintedBarAt(const CGraphPointList& pts, int i, const GraphBarLayout& l, RECT* bar,
                  GraphBarColour* colour) {
    using namespace graphtools;
    using namespace graphbars;
    const int kind = l.kind;
    if (i < (kind == 0 ? 0 : 1) || i >= pts.GetCount()) return false;
    Shape s;
    if (!ShapeOf(kind == 0 ? pts[i].GetValue() : pts[i - 1].GetValue(), l, ValueScale(l), s)) return false;
    const double u = l.pixelsPerSecond;
    const int xi = pts[i].GetX();
    const int x = l.left + Coord((double)xi * u) + 1;
    // A hanging bar is placed by its x - 1, as on screen; a rising one by x.
    const int at = s.down ? x - 1 : x;
    if (!(l.left < at && at <= l.left + l.plotWidth)) return false;
    double d = u;
    if (kind != 0 || (s.colour == kBarHatch && i > 0 && IsMissingValue(pts[i - 1].GetValue())))
        d = (double)((int64_t)xi - pts[i - 1].GetX()) * u;
    const int width = d < 3.0 ? 3 : Coord(d + 5.5);
    const int base = l.base;
    *bar = s.down ? RECT{x - width, base - 7, x, base - s.height}
                  : RECT{x - width, base + s.height, x, base + 7};
    *colour = s.colour;
    return true;
}

namespace graphbars {
namespace {

// The device columns a run of printed bars is painting, one ActiveColumn
// each, from the leftmost column a bar still reaches. Bars move right with
// time: a column left of a new bar is written out; a bar left of the
// window (time running back) writes out the window first. Either way the
// columns' fills, replayed in order, paint what the bars would.
class ColumnWindow {
public:
    explicit ColumnWindow(std::vector<GraphBarStep>& steps) : steps_(steps) {}

    void Paint(int left, int right, int top, int bottom, GraphBarColour colour) {
        if (left < first_) Emit();
        while (!columns_.empty() && first_ < left) {
            columns_.front().Emit();
            columns_.pop_front();
            ++first_;
        }
        if (columns_.empty()) first_ = left;
        while (first_ + (int)columns_.size() < right)
            columns_.emplace_back(steps_);
        for (int c = left; c < right; ++c)
            columns_[(size_t)(c - first_)].Paint(c, top, bottom, colour);
    }
    void Emit() {
        for (ActiveColumn& c : columns_)
            c.Emit();
        columns_.clear();
        first_ = INT_MIN;
    }

private:
    std::vector<GraphBarStep>& steps_;
    std::deque<ActiveColumn> columns_;
    int first_ = INT_MIN;
};

// The printed bars of points [begin, end) in device pixels; literal: one
// rectangle each.
void BuildPrintBarSteps(const CGraphPointList& pts, int begin, int end, const GraphBarLayout& layout,
                        bool literal, std::vector<GraphBarStep>& steps) {
    // Bars wider than this many columns are fills of their own.
    constexpr int kWideBar = 64;
    static const GraphDeviceMap kSame;
    const GraphDeviceMap& map = layout.device ? *layout.device : kSame;
    ColumnWindow window(steps);
    RECT bar;
    GraphBarColour colour;
    for (int i = std::max(begin, 0); i < end; ++i) {
        if (!PrintedBarAt(pts, i, layout, &bar, &colour)) continue;
        const int x0 = map.X(bar.left), x1 = map.X(bar.right);
        const int y0 = map.Y(bar.top), y1 = map.Y(bar.bottom);
        const int left = std::min(x0, x1), right = std::max(x0, x1);
        const int top = std::min(y0, y1), bot = std::max(y0, y1);
        if (left == right || top == bot) continue;
        // A hatched bar within two pixels either way is all pen: solid grey.
        const bool hatched = colour == kBarHatch && right - left > 2 && bot - top > 2;
        if (literal || hatched || right - left > kWideBar) {
            window.Emit();
            steps.push_back({left, top, right, bot, colour, !literal && !hatched});
            continue;
        }
        window.Paint(left, right, top, bot, colour);
    }
    window.Emit();
}

} // namespace
} // namespace graphbars

namespace graphbars {
namespace {

// Appends the steps of the bars of points [begin, end), the bar before them
// at (prevX, prevTop).
void WalkBars(const BarWalk& walk, int begin, int end, int prevX, int prevTop, bool literal,
              std::vector<GraphBarStep>& steps) {
    // Bars go to one of two column keepers, never both at once, so that
    // their steps keep the order of the bars.
    ActiveColumn column(steps);
    RisingColumn rising(steps);
    const int risingBottom = walk.Bottom();
    Bar bar;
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

} // namespace
} // namespace graphbars

void BuildGraphBarSteps(const CGraphPointList& pts, int begin, int end, const GraphBarLayout& layout,
                        bool literal, std::vector<GraphBarStep>& steps) {
    using namespace graphtools;
    using namespace graphbars;
    steps.clear();
    if (layout.style == GraphBarStyle::kCounter) {
        BuildCounterBarSteps(pts, begin, end, layout, literal, steps);
        return;
    }
    if (layout.style == GraphBarStyle::kPrint) {
        BuildPrintBarSteps(pts, begin, end, layout, literal, steps);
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
    WalkBars(walk, begin, end, prevX, prevTop, literal, steps);
}

void AppendGraphColumnBars(const CGraphPointList& pts, int begin, int end, const GraphBarLayout& layout,
                           std::vector<GraphBarStep>& steps) {
    using namespace graphtools;
    using namespace graphbars;
    const BarWalk walk(pts, layout);
    begin = std::max(begin, walk.First());
    // The bar before lies in another column: it hides none of these.
    if (begin < end) WalkBars(walk, begin, end, INT_MIN, 0, false, steps);
}

void BuildGraphBarJobs(std::vector<GraphBarJob>& jobs, bool literal) {
    constexpr int kPiece = 131072;
    // A column costs about as much as this many samples walked.
    constexpr int kColumnWork = 64;
    // The column indexes first, brought up to their points.
    std::vector<size_t> indexed;
    int64_t pending = 0;
    for (size_t j = 0; j < jobs.size(); ++j)
        if (jobs[j].index && GraphColumnsFit(jobs[j], literal)) {
            indexed.push_back(j);
            pending += jobs[j].index->Pending(*jobs[j].points, jobs[j].layout);
        }
    // Their pieces, all on the same few threads.
    std::vector<std::pair<GraphColumnIndex*, size_t>> syncs;
    for (size_t j : indexed) {
        GraphColumnIndex* index = jobs[j].index.get();
        for (size_t i = 0, n = index->BeginSync(*jobs[j].points, jobs[j].layout); i < n; ++i)
            syncs.push_back({index, i});
    }
    RunGraphTasks(syncs.size(), GraphThreadsFor(pending, syncs.size()),
                  [&](size_t i) { syncs[i].first->SyncPiece(syncs[i].second); });
    for (size_t j : indexed)
        jobs[j].index->EndSync();
    struct Piece {
        size_t job;
        // Samples [begin, end), or columns when the job is built by columns.
        int begin, end;
        std::vector<GraphBarStep> steps;
    };
    std::vector<Piece> pieces;
    std::vector<bool> byColumns(jobs.size());
    int64_t work = 0;
    for (size_t j : indexed)
        byColumns[j] = jobs[j].index->Serves(*jobs[j].points, jobs[j].layout);
    for (size_t j = 0; j < jobs.size(); ++j) {
        const int count =
            jobs[j].points ? std::max(std::min(jobs[j].count, jobs[j].points->GetCount()), 0) : 0;
        if (byColumns[j]) {
            const int columns = jobs[j].layout.plotWidth;
            work += (int64_t)columns * kColumnWork;
            const int piece = std::max(256, (columns + 3) / 4);
            for (int begin = 1; begin <= columns; begin += piece)
                pieces.push_back({j, begin, std::min(columns + 1, begin + piece), {}});
            continue;
        }
        work += count;
        for (int begin = 0; begin < count; begin += kPiece)
            pieces.push_back({j, begin, std::min(count, begin + kPiece), {}});
    }
    RunGraphTasks(pieces.size(), GraphThreadsFor(work, pieces.size()), [&](size_t i) {
        Piece& piece = pieces[i];
        const GraphBarJob& job = jobs[piece.job];
        if (byColumns[piece.job])
            BuildGraphColumnSteps(*job.points, job.count, *job.index, job.layout, piece.begin, piece.end,
                                  piece.steps);
        else
            BuildGraphBarSteps(*job.points, piece.begin, piece.end, job.layout, literal, piece.steps);
    });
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
        if (i < kept.size() && kept[i].points == job.points) job.index = std::move(kept[i].index);
        if (!job.index) job.index = std::make_shared<GraphColumnIndex>();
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
