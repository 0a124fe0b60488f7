// Drawing of the xDSL time graph on screen and in print.
#include "xdslgraphs.h"

#include "graph_dc.h"
#include "graph_palette.h"
#include "graph_scaling.h"
#include "xdsl_colours.h"

#include <afx.h>

#include <algorithm>
#include <climits>

namespace {

constexpr int64_t kOneDay = 86400;

// start + offset, saturated at the ends of the 64-bit range.
int64_t TimeAt(int64_t start, int64_t offset) {
    int64_t t;
    // The sum can only overflow in the direction of the offset's sign, so that sign picks the end
    // to stop at.
    if (__builtin_add_overflow(start, offset, &t)) return offset > 0 ? INT64_MAX : INT64_MIN;
    return t;
}

// Local time of t; a time without calendar fields shows -1 for hour, minute
// and second and 0 for day, month and year.
CString TimeLabel(int64_t t, bool withDate) {
    const CTime time((__time64_t)t);
    CString text;
    if (withDate)
        text.Format(_T("%02d.%02d.%02d %d:%.02d:%.02d"), time.GetDay(), time.GetMonth(), time.GetYear(),
                    time.GetHour(), time.GetMinute(), time.GetSecond());
    else
        text.Format(_T("%d:%.02d:%.02d"), time.GetHour(), time.GetMinute(), time.GetSecond());
    return text;
}

// What DrawSamples needs to know about its target, filled in field order by OnPaint in pixels and
// by Print in printer units. base is the y of the axis, w the width of one sample and k the height
// of one value step.
struct SampleFrame {
    bool print = false;
    UINT mode = 0;
    int left = 0, base = 0;
    float w = 0.0f;
    double k = 0.0;
    UINT first = 0, last = 0, viewCount = 0;
    int group = 1;
};

// Samples of runs of `group` are folded into one: on screen by maximum in
// mode 0 and by the alternating rule otherwise, in print by minimum.
UINT Fold(const SampleFrame& f, UINT held, UINT value, UINT index) {
    if (f.print) return std::min(held, value);
    // An even index replaces the held value and an odd one can only lower it: samples 5, 2, 9 at
    // indexes 0 to 2 end as 9.
    if (f.mode == 1 || f.mode == 2) return (index % 2 == 0 || value < held) ? value : held;
    return std::max(held, value);
}

void DrawSamples(CDC* dc, const GraphSeries& samples, XdslColourObjects& o, const SampleFrame& f) {
    // A view count of 0 can come with a last index that still covers samples, so it is checked
    // before the loop.
    if (f.viewCount == 0) return;
    // The start value must lose against the first sample of a run: the largest UINT for the print
    // minimum, 0 for the screen maximum.
    const UINT restart = f.print ? UINT_MAX : 0;
    const bool line = f.mode == 2;
    UINT held = restart, inRun = 0, previous = kXdslColourCount;
    bool lineStarts = true;
    const UINT end = (UINT)std::min<INT_PTR>(samples.GetSize(), (INT_PTR)f.last + 1);
    for (UINT i = f.first; i < end; ++i) {
        UINT v = samples[i].nValue;
        const UINT c = samples[i].nAttribute;
        if (f.group > 1) {
            held = Fold(f, held, v, i);
            // A run is drawn only when it is full: 10 samples in groups of 3 give 3 bars, and the
            // tenth sample isn't drawn.
            if (++inRun < (UINT)f.group) continue;
            v = held;
            held = restart;
            inRun = 0;
        }
        // The run is placed at its last sample and takes that sample's colour. With w 0.5 and
        // groups of 2, the first run ends at n 1 and spans 0 .. 1 from the left, the next ends at
        // n 3 and spans 1 .. 2.
        const UINT n = i - f.first;
        const int x0 = f.left + TruncCoord((float)n * f.w), x1 = f.left + TruncCoord((float)(n + 1.0) * f.w);
        const int y = f.base - TruncCoord(v * f.k);
        // Pen and brush change only with the colour; index 4 is left to the branch below, which
        // selects it itself.
        if (c != previous) {
            if (c >= kXdslColourCount)
                o.Select(dc, kXdslNoValue); // no colour of its own: grey
            else if (c != kXdslNoValue)
                o.Select(dc, c);
            previous = c;
        }
        if (c == kXdslNoValue) {
            o.Select(dc, kXdslNoValue);
            dc->Rectangle(x0, f.base, x1, y);
            // The grey bar breaks the line, so the next valid sample starts a new piece with
            // MoveTo.
            lineStarts = true;
        } else if (line) {
            if (lineStarts)
                dc->MoveTo(x0, y);
            else
                dc->LineTo(x0, y);
            lineStarts = false;
        } else {
            dc->Rectangle(x0, f.base, x1, y);
        }
    }
}

// The group size when the samples are more than the pixels: view count /
// divisor rounded, the divisor taken as at least 1.
int GroupSize(float w, UINT viewCount, int divisor) {
    if (w >= 1.0f) return 1;
    // 1300 samples on 500 pixels give 2.6 + 0.5, cut to groups of 3.
    return TruncCoord((float)viewCount / (float)std::max(1, divisor) + 0.5f);
}

} // namespace

void CXdslGraphs::OnPaint() {
    CPaintDC paint(this);
    CDC* dc = &paint;
    CFont font7;
    MakeGraphFont(font7, 70, dc);
    CBrush background(::GetSysColor(COLOR_BTNFACE));
    XdslColourObjects o(1);
    // Declared after the font, brush and pens so that it is destroyed before them, while the
    // objects selected here still exist.
    DcObjectsRestorer restore(dc);

    BeginScreenText(dc, font7, background);
    const int L = m_nPlotLeft, R = m_nRight, H = m_nPlotHeight, P = m_nPlotTop;
    FillBox(dc, L - 20, P - 10, R, H + 15, background);
    const float w = SafeRatioF((float)std::max(0, R - L - 93), (float)m_nViewCount);
    m_fXStep = w;
    m_nGroup = GroupSize(w, m_nViewCount, R - L - 94);
    dc->SelectObject(&o.black);
    DrawTextIn(dc, R - 150, P, R - 30, P + 12, m_strTitle);
    DrawLine(dc, L - 1, H + 4, L - 1, P);
    DrawLine(dc, L - 4, H, R - 88, H);
    // A fifth of the view rounded to whole samples: 256 gives 51, so the fifth tick stands at
    // sample 255.
    const int t = TruncCoord(m_nViewCount / 5.0 + 0.5);
    const bool withDate = m_nDuration > kOneDay;
    if (m_bTimeLabels) DrawTextAt(dc, L + TruncCoord(w) - 20, H + 5, TimeLabel(m_nStartTime, withDate));
    for (int j = 1; j <= 5; ++j) {
        const int x = L + TruncCoord(w * (float)j * (float)t);
        DrawLine(dc, x, H + 1, x, H + 4);
        if (m_bTimeLabels)
            DrawTextAt(dc, x - 17, H + 5, TimeLabel(TimeAt(m_nStartTime, j * (m_nDuration / 5)), withDate));
    }
    SampleFrame f{false, m_nMode, L, H, w, m_dYScale, m_nFirst, m_nLast, m_nViewCount, m_nGroup};
    DrawSamples(dc, m_aSamples, o, f);
}

int CXdslGraphs::Print(CDC* pDC, const RECT* area, double scale, BOOL measureOnly) {
    if (!area) return 0;
    if (measureOnly || !pDC || !pDC->GetSafeHdc()) return MeasuredBottom(area->bottom, scale);
    CDC* dc = pDC;
    const double s = scale;
    auto d = [s](double k) { return PrintLen(s, k); };
    const int T0 = PrintTextTop(dc, area->top, s);
    CFont font7;
    MakeGraphFont(font7, 70, dc);
    XdslColourObjects o(1);
    DcObjectsRestorer restore(dc);

    dc->SelectObject(&font7);
    const int L = area->left, X = area->right - 100 - d(100), B = area->bottom;
    const float w = SafeRatioF((float)std::max(0, X - L), (float)m_nViewCount);
    const double k = SafeRatio((double)(B - T0), (double)(m_nYMax - m_nYMin));
    // Kept local, so that printing leaves the screen's m_nGroup and m_fXStep alone.
    const int group = GroupSize(w, m_nViewCount, X - L);
    dc->SelectObject(&o.brushes[kXdslNoValue]);
    dc->SelectObject(&o.black);
    DrawTextIn(dc, area->right - 100 - d(150), T0, area->right - 100 - d(30), T0 + d(12), m_strTitle);
    DrawLine(dc, L - d(1), B + d(4), L - d(1), T0);
    DrawLine(dc, L - d(4), B, X, B);
    const int t = TruncCoord(m_nViewCount / 5.0 + 0.5);
    // Print labels leave out the date however long the duration is.
    if (m_bTimeLabels) DrawTextAt(dc, L + TruncCoord(w) - d(15), B + d(5), TimeLabel(m_nStartTime, false));
    for (int j = 1; j <= 5; ++j) {
        const int x = L + TruncCoord(w * (float)j * (float)t);
        DrawLine(dc, x, B, x, B + d(4));
        if (m_bTimeLabels)
            DrawTextAt(dc, x - d(12), B + d(5),
                       TimeLabel(TimeAt(m_nStartTime, j * (m_nDuration / 5)), false));
    }
    SampleFrame f{true, m_nMode, L, B, w, k, m_nFirst, m_nLast, m_nViewCount, group};
    DrawSamples(dc, m_aSamples, o, f);
    return area->bottom;
}
