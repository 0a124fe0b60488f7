// The bars of one series as a list of drawing steps, computed apart from
// the device context so that series can be walked in parallel and the
// steps replayed in order.
//
// Dense series put hundreds of one-pixel bars into one pixel column, and
// the later ones cover the earlier. The walk keeps the column it is in as
// what painting its bars in order would leave (disjoint runs of rows, each
// in the colour of the last bar over it) and writes those runs as fills
// when it moves on: the same pixels as drawing every bar, in a fraction of
// the steps. Wider bars stay rectangles of their own.
#pragma once

#include "graphdata.h"

#include <cstdint>
#include <memory>
#include <vector>

class GraphColumnIndex;

// The device pixels of a page's twips, for bars laid out in twips and drawn
// in the printer's pixels: twip x maps to xs[x - x0], twip y to ys[y - y0]
// (coordinates beyond the tables take the nearest end).
struct GraphDeviceMap {
    int x0 = 0, y0 = 0;
    std::vector<int> xs, ys;

    int X(int x) const;
    int Y(int y) const;
};

// How a series' bars stand and are coloured.
enum class GraphBarStyle : uint8_t {
    // The control's own: by kind, right edge one pixel after the sample's
    // column, red or green by the threshold, full-height missing values, a
    // bar in the column of the one before drawn only when it is lower.
    kBase,
    // Against a limit (IPTV): every point's own value whatever the kind,
    // right edge on the sample's column and a second wide, standing on the
    // base line; red above the threshold, else the series' colour; a
    // missing value is hatched at its scaled height; every bar is drawn.
    kLimit,
    // The counter graphs' printed bars, laid out in twips: one bar per
    // sample above the minimum in the series' own colour, max(3, units a
    // second) wide, ending at the sample's x.
    kCounter,
    // The control's own on paper, laid out in twips (y upward): by kind, red
    // or green by the threshold, at least 3 twips wide, standing 7 twips off
    // the base line; every bar is drawn, a later one over the earlier.
    kPrint,
};

// Where and how a series' bars go: its screen layout and scale.
struct GraphBarLayout {
    int left = 0, base = 0, plotHeight = 0, plotWidth = 0;
    double pixelsPerSecond = 0;
    int kind = 0;
    int64_t minimum = 0, maximum = 0;
    int threshold = 0;
    // Bars above the threshold are the alarm (else those below it).
    bool alarmAbove = false;
    GraphBarStyle style = GraphBarStyle::kBase;
    // Counter and printed bars: the page's device pixels (the layout is in
    // twips).
    const GraphDeviceMap* device = nullptr;

    bool operator==(const GraphBarLayout&) const = default;
};

// The colour slots of the bars (BarObjects' kinds); kBarOwn is the series'
// colour.
enum GraphBarColour : uint8_t { kBarRed, kBarGreen, kBarHatch, kBarOwn };

struct GraphBarStep {
    // A fill covers [left, right) × [top, bottom) with the solid colour;
    // a rectangle is drawn with the colour's brush and pen between the
    // corners as given.
    int left, top, right, bottom;
    GraphBarColour colour;
    bool fill;
};

// The steps of the bars of points [begin, end); literal: one rectangle per
// bar. The steps of consecutive ranges, replayed one after the other, paint
// the pixels of the whole range. Counter bars come out in device pixels,
// one fill per run of device columns of one height: bars of one colour on
// one base line paint their union, whatever their order. Printed bars come
// out in device pixels too, each device column kept as what painting its
// bars in order leaves; hatched bars wider than the pen stay rectangles.
void BuildGraphBarSteps(const CGraphPointList& points, int begin, int end, const GraphBarLayout& layout,
                        bool literal, std::vector<GraphBarStep>& steps);

// The twip rectangle of sample i's counter bar (left, top = base + height,
// right = x, bottom = base); false when the sample draws no bar.
bool CounterBarAt(const CGraphPointList& points, int i, const GraphBarLayout& layout, RECT* bar);

// The twip rectangle of sample i's printed bar (rising: top = base + h,
// bottom = base + 7; hanging: top = base - 7, bottom = base - h) and its
// colour; false when the sample draws no bar.
bool PrintedBarAt(const CGraphPointList& points, int i, const GraphBarLayout& layout, RECT* bar,
                  GraphBarColour* colour);

// One series' bars to build: its first count points under a layout.
struct GraphBarJob {
    const CGraphPointList* points = nullptr;
    int count = 0;
    GraphBarLayout layout;
    std::vector<GraphBarStep> steps;
    // The points' revision and the literal flag the steps were built from.
    uint64_t revision = 0;
    bool literal = false;
    // Kept between paints for a dense series (graphcolumns.h): its bars are
    // then built column by column.
    std::shared_ptr<GraphColumnIndex> index;

    // Whether the steps built for other stand for this job's.
    bool SameBars(const GraphBarJob& other) const {
        return points == other.points && count == other.count && revision == other.revision &&
               literal == other.literal && layout == other.layout;
    }
};

// The steps of every job, the samples cut into pieces walked on a few
// threads when there are many; each job's steps are those of one walk.
void BuildGraphBarJobs(std::vector<GraphBarJob>& jobs, bool literal);

// Builds the jobs' steps, taking those of the job in the same place of kept
// whose points, revision and layout are the same, and its column index when
// it drew the same points; kept becomes the built jobs (jobs is left with
// what kept held).
void BuildGraphBarJobsKept(std::vector<GraphBarJob>& jobs, bool literal, std::vector<GraphBarJob>& kept);
