// Small pieces the graph drawing routines share: a defined conversion of
// computed coordinates, fonts and drawing objects that a routine makes,
// selects and deletes again before it returns, title fitting and the time
// labels.
#pragma once

#include <afxwin.h>

#include <cstdint>

namespace graphtools {

inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kRed = RGB(255, 0, 0);
inline constexpr COLORREF kGreen = RGB(0, 255, 0);
inline constexpr COLORREF kBlue = RGB(0, 0, 255);
inline constexpr COLORREF kGrey = RGB(192, 192, 192);

// A computed coordinate truncated toward zero; NaN gives 0 and values
// beyond ±2^28 are clamped, so that layout offsets added later stay in int.
inline int Coord(double v) {
    constexpr double kLimit = 1 << 28;
    if (!(v > -kLimit)) return v != v ? 0 : -(1 << 28);
    if (v >= kLimit) return 1 << 28;
    return (int)v;
}

// The five largest 32-bit unsigned values mark a missing sample.
inline bool IsMissingValue(int64_t v) {
    return v >= 0xFFFFFFFBLL && v <= 0xFFFFFFFFLL;
}
// Missing samples of a two-sided series: the 16-bit or 32-bit missing codes.
inline bool IsMissing16(int64_t v) {
    return v >= -32768 && v <= -32764;
}
inline bool IsMissing32Signed(int64_t v) {
    return v >= -2147483648LL && v <= -2147483644LL;
}
// A state of 0xFB or above is a missing state.
inline bool IsMissingState(int64_t state) {
    return (uint64_t)state >= 0xFB;
}

// A font made for one routine and selected while it lives.
class ScopedFont {
public:
    ScopedFont(CDC* dc, const char16_t* face, int height, int weight, int escapement = 0);
    ~ScopedFont();
    ScopedFont(const ScopedFont&) = delete;
    ScopedFont& operator=(const ScopedFont&) = delete;
    int AveCharWidth() const { return tm_.tmAveCharWidth; }
    int Height() const { return tm_.tmHeight; }

private:
    CDC* dc_;
    CFont font_;
    CFont* old_;
    TEXTMETRIC tm_{};
};

// A pen selected while it lives.
class ScopedPen {
public:
    ScopedPen(CDC* dc, COLORREF colour, int width);
    ~ScopedPen();
    ScopedPen(const ScopedPen&) = delete;
    ScopedPen& operator=(const ScopedPen&) = delete;

private:
    CDC* dc_;
    CPen pen_;
    CPen* old_;
};

// The brushes and one-pixel pens of bars: solid red, solid green, the grey
// back-diagonal hatch and a signal's own colour; selecting one selects its
// pen too, and the DC's own objects return when the set goes.
class BarObjects {
public:
    BarObjects(CDC* dc, COLORREF own, int penWidth = 1);
    ~BarObjects();
    BarObjects(const BarObjects&) = delete;
    BarObjects& operator=(const BarObjects&) = delete;
    enum Kind { Red, Green, Hatch, Own, KindCount };
    void Select(Kind kind);
    // Solid brushes that fill as a one-pixel-wide bar of each kind looks:
    // a hatched bar that narrow is all pen, grey.
    CBrush* const* Fills() const { return fills_; }

private:
    CDC* dc_;
    CBrush brushes_[KindCount];
    CBrush solidGrey_;
    CBrush* fills_[KindCount];
    CPen pens_[KindCount];
    CBrush* oldBrush_;
    CPen* oldPen_;
    int selected_ = -1;
};

// The start height reduced by 2 while length × (height / 2) exceeds the
// room; never below 2.
int FitTitleHeight(int length, int startHeight, int room);

// A time label: "%.2d:%.2d:%.2d" below 720 s of span, "%.2d:%.2d" up to a
// day (or always when dates are not allowed), else
// "%.2d.%.2d.%.2d %.2d:%.2d". Fields without a local time are -1 (clock) or
// 0 (date).
CString FormatTimeLabel(__time64_t t, unsigned span, bool allowDate);

// Number of time intervals for a plot width, span and character width:
// `intervals`, fewer when the labels would not fit (9 characters a label
// below 720 s of span, 6 above), at least 1.
int TimeIntervals(unsigned span, int plotWidth, int charWidth, int intervals = 10);

// The time axis' intervals: n of them, q seconds each (at least one second:
// then as many as the span has seconds, 1 for a span of 0).
struct TimeTicks {
    int n;
    double q;
};
TimeTicks MakeTimeTicks(unsigned span, int plotWidth, int charWidth, int intervals = 10);

// A value label: "%d" of value with a divisor up to 1, else "%.2f" of
// value / divisor in single precision.
CString FormatValueLabel(int64_t value, int divisor);

void Line(CDC* dc, int x1, int y1, int x2, int y2);

} // namespace graphtools
