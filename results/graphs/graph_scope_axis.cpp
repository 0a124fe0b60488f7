#include "graph_scope_axis.h"

#include "graph_dc.h"
#include "graph_labels.h"
#include "graph_scaling.h"

#include <algorithm>
#include <cstdlib>

int DrawScopeYAxis(CDC* dc, const ScopeYSteps& st, const ScopeYGeometry& geo) {
    int across = geo.bottom;
    // Labels closer than a text line to the last one drawn are left out, so
    // that a low axis with many steps stays readable.
    bool labelled = false;
    int lastLabelY = 0;
    if (st.baseline && st.labels.count >= 0)
        DrawLine(dc, geo.acrossLeft, geo.bottom, geo.acrossRight, geo.bottom);
    for (long long i = 0; i <= st.labels.count; ++i) {
        const long long value = ScopeLabelValue(st.labels, i, st.top);
        const long long offset = value - st.min;
        const int y = geo.bottom - TruncCoord((double)offset * geo.pixelsPerUnit);
        // A label below the plot (on an axis whose maximum lies under its
        // minimum) would stand under the x axis.
        if (y > geo.bottom) continue;
        if ((value == 0 && st.barsFirstLine != 1) || (st.barsFirstLine == 1 && i == 0 && value == st.min)) {
            DrawLine(dc, geo.acrossLeft, y, geo.acrossRight, y);
            across = y;
        } else {
            DrawLine(dc, geo.tickLeft, y, geo.tickRight, y);
        }
        const CString label = FormatAxisValue(value, st.divisor, std::abs(st.labels.step));
        const int lineHeight = dc->GetTextExtent(label).cy;
        if (labelled && std::abs(y - lastLabelY) < lineHeight) continue;
        labelled = true;
        lastLabelY = y;
        if (geo.screen)
            geo.screen->In(geo.labelLeft, y - geo.labelHalf, geo.labelRight, y + geo.labelHalf, label);
        else
            DrawTextIn(dc, geo.labelLeft, y - geo.labelHalf, geo.labelRight, y + geo.labelHalf, label);
    }
    return across;
}

ValueLabels ScopeYLabels(long long min, long long max, long long step, int height, int labelHeight,
                         long long maxSteps) {
    // A plot without rows (never laid out) keeps the steps it may draw.
    const long long fit = height > 0 ? ReadableSteps(height, labelHeight) : maxSteps;
    return ReadableValueLabels(min, max, step, std::min(fit, maxSteps));
}
