#include "graph_scope_axis.h"

#include "graph_dc.h"
#include "graph_labels.h"
#include "graph_scaling.h"

int DrawScopeYAxis(CDC* dc, const ScopeYSteps& st, const ScopeYGeometry& geo) {
    int across = geo.bottom;
    for (long long i = 0; i <= st.count; ++i) {
        const long long offset = i * st.step - st.rem;
        const long long value = st.min + offset;
        const int y = geo.bottom - TruncCoord((double)offset * geo.pixelsPerUnit);
        if (st.baseline) DrawLine(dc, geo.acrossLeft, geo.bottom, geo.acrossRight, geo.bottom);
        if ((value == 0 && st.barsFirstLine != 1) || (st.barsFirstLine == 1 && i == 0 && st.rem == 0)) {
            DrawLine(dc, geo.acrossLeft, y, geo.acrossRight, y);
            across = y;
        } else {
            DrawLine(dc, geo.tickLeft, y, geo.tickRight, y);
        }
        const CString label = FormatAxisValue(value, st.divisor);
        if (geo.screen)
            geo.screen->In(geo.labelLeft, y - geo.labelHalf, geo.labelRight, y + geo.labelHalf, label);
        else
            DrawTextIn(dc, geo.labelLeft, y - geo.labelHalf, geo.labelRight, y + geo.labelHalf, label);
    }
    return across;
}
