#include "graph_scope_axis.h"

#include "graph_dc.h"
#include "graph_labels.h"
#include "graph_scaling.h"

#include <cstdlib>

int DrawScopeYAxis(CDC* dc, const ScopeYSteps& st, const ScopeYGeometry& geo) {
    int across = geo.bottom;
    // Labels closer than a text line to the last one drawn are left out, so
    // that a low axis with many steps stays readable.
    bool labelled = false;
    int lastLabelY = 0;
    for (long long i = 0; i <= st.count; ++i) {
        const long long offset = i * st.step - st.rem;
        const long long value = st.min + offset;
        const int y = geo.bottom - TruncCoord((double)offset * geo.pixelsPerUnit);
        if (st.baseline) DrawLine(dc, geo.acrossLeft, geo.bottom, geo.acrossRight, geo.bottom);
        // A label below the axis minimum (or below the plot, on an axis
        // whose maximum lies under its minimum) would stand under the x axis.
        if (offset < 0 || y > geo.bottom) continue;
        if ((value == 0 && st.barsFirstLine != 1) || (st.barsFirstLine == 1 && i == 0 && st.rem == 0)) {
            DrawLine(dc, geo.acrossLeft, y, geo.acrossRight, y);
            across = y;
        } else {
            DrawLine(dc, geo.tickLeft, y, geo.tickRight, y);
        }
        const CString label = FormatAxisValue(value, st.divisor);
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
