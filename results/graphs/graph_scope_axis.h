// The labelled y axis of the scope-like kinds of both line graphs: labels
// from the axis minimum in label steps, one grid line drawn across (at the
// value 0, or at the bottom for bar-style curves), ticks elsewhere.
#pragma once

#include "graph_scaling.h"

#include <afxwin.h>

#include <algorithm>
#include <climits>

class ScreenLabels;

// The most label steps a scope axis shows on screen.
inline constexpr long long kScopeScreenMaxSteps = 20;

// The labels of a labelled scope y axis from the block's minimum (at the
// plot's bottom) to its maximum (at its top, below the minimum on an axis
// that runs down), in the block's step where that is readable, else in a
// nice step: as many as fit `height` rows with labels `labelHeight` high,
// at most maxSteps steps.
ValueLabels ScopeYLabels(long long min, long long max, long long step, int height, int labelHeight,
                         long long maxSteps);

struct ScopeYGeometry {
    int bottom;                           // y of the axis minimum
    int tickLeft, tickRight;              // a tick
    int acrossLeft, acrossRight;          // the baseline and the line across
    int labelLeft, labelRight, labelHalf; // label boxes around y
    double pixelsPerUnit;
    ScreenLabels* screen = nullptr; // on screen: labels kept inside the widget
};

struct ScopeYSteps {
    long long min;      // axis minimum
    ValueLabels labels; // AxisValueLabels of the axis
    bool baseline;      // draw the plot bottom as a baseline
    BOOL barsFirstLine; // element 0 of the bar-style flags
    WORD divisor;       // labels show value / divisor
    // A label past this value stands for it: the axis's top, where the
    // last step lies beyond it.
    long long top = LLONG_MAX;
};

// The value label i of an axis names: past the axis's top (up to an eighth
// of a step beyond it, either way) the top.
inline long long ScopeLabelValue(const ValueLabels& labels, long long i, long long top) {
    const long long v = labels.At(i);
    if (top == LLONG_MAX) return v; // no top given
    return labels.step < 0 ? std::max(v, top) : std::min(v, top);
}

// Draws the labels, ticks and lines; returns the y of the line across, or
// the bottom when none is drawn.
int DrawScopeYAxis(CDC* dc, const ScopeYSteps& st, const ScopeYGeometry& geo);
