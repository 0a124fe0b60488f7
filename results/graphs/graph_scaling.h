// Arithmetic of the graph layouts: every coordinate is a product of float or
// double factors truncated toward zero. A NaN, an infinity or a value beyond
// int would make the conversion undefined, so all of them go through
// TruncCoord, which gives 0 for NaN and clamps the rest to a range in which
// further additions of layout offsets cannot overflow.
#pragma once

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
