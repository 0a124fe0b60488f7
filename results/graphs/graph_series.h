// Point series of the widgets, and the rules they share for adding points
// and placing the cursor.
#pragma once

#include "graph_types.h"

#include <afxwin.h>

using GraphSeries = CArray<tagGraphPoint, const tagGraphPoint&>;

// The attribute a series drawing holds before a point has chosen its pen.
inline constexpr DWORD kGraphNoAttribute = 0xFFFFFFFF;

// The point AddValue stores: values above yMax are clamped, except "no value".
inline tagGraphPoint ClampedPoint(UINT value, UINT attribute, UINT yMax) {
    return tagGraphPoint{(value > yMax && value != kGraphNoValue) ? yMax : value, attribute};
}

// The series that carries the cursor of the bar graphs: series 1 when it
// holds a point, else series 0 when it does, else none.
inline GraphSeries* BarCursorSeries(GraphSeries (&series)[4]) {
    if (series[1].GetSize() > 0) return &series[1];
    if (series[0].GetSize() > 0) return &series[0];
    return nullptr;
}

// Whether a 1-based point number names a point of the series.
inline bool NamesPoint(const GraphSeries& series, UINT n) {
    return n != 0 && n <= (UINT)series.GetSize();
}

// Whether any of the first `count` series is shown, holds points and is
// drawn in bars (style exactly 1).
inline bool ShowsBars(const GraphSeries* series, const BOOL* shown, const BOOL* bars, int count) {
    for (int i = 0; i < count; ++i)
        if (series[i].GetSize() > 0 && shown[i] && bars[i] == 1) return true;
    return false;
}

// The points that share a pixel column, drawn as one. A bar column reaches
// the highest value present among them (Point), in the pen of the point that
// holds it; a column that holds the cursor or a handshake tone takes that
// attribute, so that its marker is seen. "No value" only when no point of
// the column has one. A curve column spans the lowest and the highest value
// present (Low, High) and shows a point without value among them (Gap), so
// that a dip, a peak and a gap stay visible however many points share it.
class ToneColumn {
public:
    bool Empty() const { return count_ == 0; }
    // Starts a column at x, or adds point k of the series to the column at
    // x; false when the column held is at another x (Clear it first).
    bool Add(int x, const tagGraphPoint& p, long long k) {
        if (count_ != 0 && x != x_) return false;
        const bool present = p.nValue != kGraphNoValue;
        if (count_++ == 0) {
            x_ = x;
            first_ = p.nAttribute;
            gapBefore_ = !present;
        }
        if (p.nAttribute == kGraphAttrCursor) cursor_ = true;
        if (p.nAttribute == kGraphAttrHandshake) handshake_ = true;
        gapAfter_ = !present;
        if (!present) {
            gap_ = true;
            return true;
        }
        // The highest value, the first of equals.
        if (peak_.nValue == kGraphNoValue || p.nValue > peak_.nValue) {
            peak_ = p;
            peakIndex_ = k;
        }
        if (low_ == kGraphNoValue || p.nValue < low_) low_ = p.nValue;
        if (entry_ == kGraphNoValue) entry_ = p.nValue;
        exit_ = p.nValue;
        return true;
    }
    int X() const { return x_; }
    // The index of the point that holds the column's highest value; -1 when
    // none of its points has one.
    long long PeakIndex() const { return peakIndex_; }
    // The column as one point: the highest value, in the pen that shows it.
    tagGraphPoint Point() const {
        tagGraphPoint p = peak_;
        if (cursor_)
            p.nAttribute = kGraphAttrCursor;
        else if (handshake_)
            p.nAttribute = kGraphAttrHandshake;
        else if (p.nValue == kGraphNoValue)
            p.nAttribute = first_;
        return p;
    }
    // The lowest and highest values present (kGraphNoValue when none is).
    DWORD Low() const { return low_; }
    DWORD High() const { return peak_.nValue; }
    // The values of the first and the last point with a value.
    DWORD Entry() const { return entry_; }
    DWORD Exit() const { return exit_; }
    // Whether a point without value lies in the column, starts it or ends it.
    bool Gap() const { return gap_; }
    bool GapBefore() const { return gapBefore_; }
    bool GapAfter() const { return gapAfter_; }
    void Clear() { *this = ToneColumn(); }

private:
    int count_ = 0, x_ = 0;
    DWORD first_ = 0;
    bool cursor_ = false, handshake_ = false;
    bool gap_ = false, gapBefore_ = false, gapAfter_ = false;
    tagGraphPoint peak_{kGraphNoValue, 0};
    long long peakIndex_ = -1;
    DWORD low_ = kGraphNoValue, entry_ = kGraphNoValue, exit_ = kGraphNoValue;
};

// The point that gives the pixel column of point k its height, as the
// column is drawn: the highest over the points drawn at k's x (xOf); k
// itself when none of them has a value or k is past the series.
template <class XOf> long long ColumnPeakPoint(const GraphSeries& series, long long k, XOf xOf) {
    const long long n = series.GetSize();
    if (k < 0 || k >= n) return k;
    const int x = xOf(k);
    long long first = k, last = k;
    while (first > 0 && xOf(first - 1) == x)
        --first;
    while (last + 1 < n && xOf(last + 1) == x)
        ++last;
    ToneColumn column;
    for (long long j = first; j <= last; ++j)
        column.Add(x, series[(INT_PTR)j], j);
    return column.PeakIndex() < 0 ? k : column.PeakIndex();
}

// Walks the points of a series column by column: the points whose x
// (xOf(k)) is the same make one column, which draw(x, column) gets whole.
// Every column is drawn, the last one too.
template <class XOf, class Draw> void DrawColumns(const GraphSeries& series, XOf xOf, Draw draw) {
    ToneColumn column;
    for (INT_PTR k = 0; k < series.GetSize(); ++k) {
        const int x = xOf(k);
        if (column.Add(x, series[k], k)) continue;
        draw(column.X(), (const ToneColumn&)column);
        column.Clear();
        column.Add(x, series[k], k);
    }
    if (!column.Empty()) draw(column.X(), (const ToneColumn&)column);
}
