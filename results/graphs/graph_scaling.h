// Arithmetic of the graph layouts: every coordinate is a product of float or
// double factors truncated toward zero. A NaN, an infinity or a value beyond
// int would make the conversion undefined, so all of them go through
// TruncCoord, which gives 0 for NaN and clamps the rest to a range in which
// further additions of layout offsets cannot overflow.
#pragma once

#include <algorithm>
#include <cmath>

inline constexpr int kGraphCoordLimit = 1 << 24;

inline int TruncCoord(double v) {
    if (std::isnan(v)) return 0;
    if (v >= kGraphCoordLimit) return kGraphCoordLimit;
    if (v <= -kGraphCoordLimit) return -kGraphCoordLimit;
    return (int)v;
}

// num / den, or 0 when den is 0 (a layout whose extent is empty).
inline double SafeRatio(double num, double den) {
    return den == 0.0 ? 0.0 : num / den;
}
inline float SafeRatioF(float num, float den) {
    return den == 0.0f ? 0.0f : num / den;
}

// A fixed screen distance k in printer units: trunc(k x scale).
inline int PrintLen(double scale, double k) {
    return TruncCoord(k * scale);
}

// The pen width of a step: trunc(max(step, 1.0)).
inline int StepPenWidth(double step) {
    return TruncCoord(std::fmax(step, 1.0));
}

// The width of a series pen: as wide as one point step, so that a dense
// curve or a row of bars is closed, but at most 8 screen pixels for bars and
// 2 for curves (scaled to the printer's units): the step of a few points
// is most of the plot. A bar's pen is never narrower than a curve's, so it
// is the widest pen of a graph.
inline int SeriesPenWidth(double step, bool bars, double scale) {
    return std::min(StepPenWidth(step), std::max(1, PrintLen(scale, bars ? 8 : 2)));
}

// The printed column of a graph whose points are narrower than a screen
// pixel at the scale: the points of one such column are drawn as one bar a
// pixel wide, as on screen, so that a column reads on paper; 1 (every point
// at its own x) when the points are wider.
inline int PrintColumnWidth(double step, double scale) {
    const int pixel = std::max(1, PrintLen(scale, 1));
    return step < pixel ? pixel : 1;
}
// x snapped to the start of its printed column.
inline int SnapToColumn(int x, int left, int column) {
    return column > 1 ? left + (x - left) / column * column : x;
}

// The pen of a printed legend sample: as wide as a curve's (2 screen
// pixels), whatever the step of the series.
inline int LegendPenWidth(double scale) {
    return std::max(1, PrintLen(scale, 2));
}

// The width of a line graph's screen pen: 2 pixels for curves; bars as
// wide as a point's step (at most 8 pixels), never below 2: a bar's is the
// widest.
inline int ScreenLinePenWidth(double step, bool bars) {
    return bars ? std::max(2, SeriesPenWidth(step, true, 1.0)) : 2;
}

// The width of the point a click on a line graph hits: its bars' where it
// shows bars; else its curves', no wider than a step, so that a column of a
// dense curve is a pixel wide.
inline int LineHitWidth(double step, bool bars) {
    return bars ? ScreenLinePenWidth(step, true)
                : std::max(1, std::min(ScreenLinePenWidth(step, false), TruncCoord(step)));
}

// The pixel columns of a bar drawn at x with a pen w pixels wide: w of
// them from x - w / 2 (the pen is centred on the line, an even width a
// pixel further left). The drawing, the plots' clips and the clicks all
// place a bar by this.
inline int BarFirstPixel(int x, int w) {
    return x - std::max(w, 1) / 2;
}
inline int BarLastPixel(int x, int w) {
    return BarFirstPixel(x, w) + std::max(w, 1) - 1;
}

// The right end (exclusive) of the clip of a plot whose last point stands at
// lastX: the widest series pen (w) drawn whole there, and `margin` beyond.
inline int PlotClipRight(int lastX, int w, int margin) {
    return BarLastPixel(lastX, w) + 1 + margin;
}

// The left end of that clip: the plot's left edge, or further left where
// the first point, at firstX, needs it to be drawn whole.
inline int PlotClipLeft(int plotLeft, int firstX, int w) {
    return std::min(plotLeft, BarFirstPixel(firstX, w) - 1);
}

// The tone axes' labels: `count` tones labelled at 16 multiples of a step
// of count / 16 (rounded); fewer tones than that, at every tone.
inline unsigned ToneLabelStep(unsigned count) {
    return (unsigned)std::max(1, TruncCoord(count * 0.0625 + 0.5));
}
inline unsigned ToneLabelCount(unsigned count, unsigned step) {
    return std::min(16u, step ? count / step : 0u);
}

// The plot of the bar and point-line graphs in an area: left edge + 15, a
// step of (width - 65) / count, baseline 28 above the area's height, y scale
// (baseline - kPlotUnitRoom) / span and the plot top that leaves. An area narrower or lower
// than the margins, a count of 0 or an empty span give step or scale 0.
struct ValuePlotLayout {
    int left = 0, right = 0;
    float step = 0.0f;
    int height = 0;
    double yScale = 0.0;
    int top = 0;
};

// The rows a plot keeps free above its top value on screen: its y unit
// and its caption stand there, over neither the top label nor the curve
// nor the axis.
inline constexpr int kPlotUnitRoom = 18;

// The plot's top row: its bottom less the span's height; a span of 0 keeps
// the plot's height (its one value on the bottom line), so that its axis
// and label stand as on any other.
inline int PlotTopOf(int bottom, double yScale, double span) {
    if (span > 0.0) return bottom - TruncCoord(yScale * span);
    return std::min(bottom, kPlotUnitRoom);
}

// The labels of a value axis, lowest first: label i (0 to count) shows
// first + i x step; a count of -1 labels nothing.
struct ValueLabels {
    long long first = 0;
    long long step = 1;
    long long count = -1;
    long long At(long long i) const { return first + i * step; }
};

// The one rule of every value axis, screen and print: labels `step` apart
// at the multiples of the step from the first at or above `min` up to the
// last at most an eighth of a step above `max`, at most maxSteps steps. A
// step of 0 (a span too small for its fifths, a block without a step)
// counts as 1, so that a span of 1 to 4 labels each whole value once and a
// span of 0 its one value once. All in 64 bits: an axis of any 32-bit
// range, signed or unsigned, labels without overflow.
inline ValueLabels AxisValueLabels(long long min, long long max, long long step, long long maxSteps) {
    ValueLabels v;
    v.step = step > 0 ? step : 1;
    const long long below = min % v.step; // with the sign of min
    v.first = min - below + (below > 0 ? v.step : 0);
    const long long reach = max + v.step / 8 - v.first;
    v.count = reach < 0 ? -1 : std::min(reach / v.step, std::max(0LL, maxSteps));
    return v;
}

// The least "nice" step at or above `least`: 1, 2, 2.5 or 5 times a power
// of ten (2.5 from 25 up, so that the step stays whole).
inline long long NiceStep(long long least) {
    if (least <= 1) return 1;
    for (long long p = 1;; p *= 10) {
        const long long candidates[] = {p, 2 * p, p >= 10 ? p / 2 * 5 : 5 * p, 5 * p};
        for (long long c : candidates)
            if (c >= least) return c;
    }
}

// The most label steps an axis `height` rows high takes with labels
// `labelHeight` rows high: a label and half a label's room between two.
inline long long ReadableSteps(int height, int labelHeight) {
    if (height <= 0) return 0;
    return std::max(1, height * 2 / std::max(1, 3 * labelHeight));
}

// The labels of an axis from `bottom` (the value at its lowest row) to
// `top` (at its highest row; below `bottom` on an axis that runs down), at
// most maxSteps steps apart: the given step where it is wide enough for
// them and leaves at least two steps, else the least nice step that is.
// The labels stand at the multiples of the step; on an axis that runs down
// the step is negative.
inline ValueLabels ReadableValueLabels(long long bottom, long long top, long long preferred,
                                       long long maxSteps) {
    if (top < bottom) {
        ValueLabels down = ReadableValueLabels(-bottom, -top, preferred, maxSteps);
        down.first = -down.first;
        down.step = -down.step;
        return down;
    }
    maxSteps = std::max(1LL, maxSteps);
    const long long range = top - bottom;
    const long long least = (range + maxSteps - 1) / maxSteps;
    const bool given = preferred > 0 && preferred >= least && preferred * std::min(2LL, maxSteps) <= range;
    return AxisValueLabels(bottom, top, given ? preferred : NiceStep(least), maxSteps);
}

// The value labels of the per-tone, zoom, bar and point-line graphs: 0 to
// span in fifths of the span (whole units; each whole value for a span
// under five).
inline ValueLabels FifthsValueLabels(long long span) {
    return AxisValueLabels(0, span, span / 5, 5);
}

inline ValuePlotLayout MakeValuePlotLayout(int areaLeft, int areaTop, int areaRight, int areaBottom,
                                           double count, double span) {
    ValuePlotLayout p;
    p.left = areaLeft + 15;
    p.right = areaRight;
    const int width = p.right - p.left - 50;
    p.step = SafeRatioF(width > 0 ? (float)width : 0.0f, (float)count);
    p.height = areaBottom - areaTop - 28;
    p.yScale = SafeRatio(p.height > kPlotUnitRoom ? (double)(p.height - kPlotUnitRoom) : 0.0, span);
    p.top = PlotTopOf(p.height, p.yScale, span);
    return p;
}

// The x of point k (counted from the range's first) of a per-tone, line or
// zoom graph whose point 0 stands at position `origin` (1 where the axis's
// origin carries 0 and point 0 is tone 1; 0 where it is tone 0):
// left + trunc((k + origin) x step).
inline int PointX(int left, float step, long long k, int origin = 1) {
    return left + TruncCoord((double)((float)(k + origin) * step));
}

// The point under pixel column x of a per-tone, line or zoom graph whose
// bars are barWidth pixels wide, x in the widget's client coordinates: point
// k of `count` (counted from the range's first) stands at PointX and its bar
// covers BarFirstPixel .. BarLastPixel. The point whose bar holds x: where
// bars overlap, the later one, drawn over the other; where several points
// share a pixel column, the first of them. Between bars, the nearer one (the
// left one of two as near). -1 when x lies left of the first bar or right of
// the last by more than half the gap between two bars.
inline long long PointAtX(int x, int left, float step, unsigned count, int barWidth, int origin = 1) {
    if (!(step > 0.0f) || count == 0) return -1;
    const int w = std::max(barWidth, 1);
    // Beyond the first and the last bar, half the gap between two bars.
    const int edge = TruncCoord(std::max(0.0, (double)step - w) / 2.0);
    if (x < BarFirstPixel(PointX(left, step, 0, origin), w) - edge ||
        x > BarLastPixel(PointX(left, step, (long long)count - 1, origin), w) + edge)
        return -1;
    const double from = std::floor((double)(x - left - w) / step) - 2.0;
    const double to = std::ceil((double)(x - left + w) / step) + 1.0;
    if (to < 0.0 || from > (double)count) return -1;
    long long best = -1;
    int bestX = 0, bestDistance = 0;
    // The bars within a bar's width of x, and a step further on either side.
    for (long long k = std::max(0LL, (long long)from); k < (long long)count && k <= (long long)to; ++k) {
        const int at = PointX(left, step, k, origin);
        const int first = BarFirstPixel(at, w), last = BarLastPixel(at, w);
        const int distance = x < first ? first - x : x > last ? x - last : 0;
        const bool laterOver = distance == 0 && bestDistance == 0 && at != bestX;
        if (best < 0 || distance < bestDistance || laterOver) {
            best = k;
            bestX = at;
            bestDistance = distance;
        }
    }
    return best;
}
