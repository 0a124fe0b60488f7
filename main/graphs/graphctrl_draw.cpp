// The screen picture of the graph control: layout, bars, state rows and
// cursor.
#include "graphctrl.h"

#include "graphstrings.h"
#include "graphtools.h"

#include <algorithm>
#include <iterator>
#include <map>

// Paints the whole picture from the series and signal lists. Draw clears the area and calls
// LayoutScreen, which stores each plot's position in its series or signal and the common width in
// m_nPlotWidth; the later steps read these, so none may run before it. Then come bars, state rows,
// cursor and axes, each painting over the ones before. Series bars are first built for all series
// into m_screenBars and then replayed by place in the list, while state rows go from their points
// straight to the device context.
CGraphCtrl::CGraphCtrl() : CGraph(1) {}

CGraphCtrl::~CGraphCtrl() = default;

double CGraphCtrl::UnitsPerSecond(int plotWidth) const {
    // A plot of 600 pixels over 3600 seconds gives 1/6 pixel a second. Bars, state rows, cursor
    // and hit tests share this factor, so a change here moves them all together.
    return (double)plotWidth / (double)(m_nTimeSpan == 0 ? 1u : m_nTimeSpan);
}

void CGraphCtrl::Draw(CDC* pDC) {
    using namespace graphtools;
    if (!pDC) return;
    CRect client;
    if (CWnd* wnd = pDC->GetWindow())
        wnd->GetClientRect(&client);
    else
        pDC->GetClipBox(&client);
    {
        CBrush white;
        white.CreateSolidBrush(kWhite);
        CBrush* old = pDC->SelectObject(&white);
        pDC->Rectangle(0, 0, client.Width(), client.Height());
        // The old brush goes back before white is destroyed, because a GDI brush must not be
        // deleted while it is selected.
        pDC->SelectObject(old);
    }
    if (!LayoutScreen(pDC, client.Width(), client.Height())) return;
    DrawGraph(pDC, client);
    DrawSignals(pDC);
    // The cursor's x depends on the left edge and width just laid out, so it is worked out again
    // at each paint and follows a resized window.
    UpdateCursorPos();
    DrawCursor(pDC, client);
    m_bNoValueTicks = FALSE;
    DrawAxes(pDC);
}

bool CGraphCtrl::LayoutScreen(CDC* pDC, int W, int H) {
    using namespace graphtools;
    const int nS = m_nSignalCount;
    int signalLeft = 60;
    int i = 0;
    pDC->SetTextColor(kBlack);
    for (POSITION pos = m_pSeriesList->GetHeadPosition(); pos;) {
        CGraphSeries& s = *m_pSeriesList->GetNext(pos);
        ++i;
        // Each state row takes 35 pixels at the bottom; without rows 20 are kept for the time
        // labels. The graphs share the rest equally: a height of 500 with 2 rows and 2 graphs
        // gives (500 - 70) / 2 = 215 each.
        int Ha = H - 35 * nS - (nS == 0 ? 20 : 0);
        if (m_nGraphCount > 1) Ha /= m_nGraphCount;
        const int Wa = W - 35;
        // Both sizes are the same for every series, so a window that is too small is found at the
        // first one, before a title is drawn. Without series the size is not tested.
        if (Ha < 50 || Wa < 100) {
            ScopedFont font(pDC, u"Arial", 10, 500);
            pDC->TextOut(10, 10, CString(MAKEINTRESOURCE(IDS_GRAPH_TOO_MANY_SCREEN)));
            return false;
        }
        int margin = 0;
        if (!m_strYAxisTitle.IsEmpty()) {
            const bool wide = Wa > Ha;
            const int h =
                FitTitleHeight((wide ? m_strYAxisTitle : m_strXAxisTitle).GetLength(), 12, wide ? Ha : Wa);
            ScopedFont font(pDC, u"Arial", h, FW_BOLD, 900);
            margin = font.Height() + 10;
        }
        // Room for a value label of seven characters, each taken as half the font size wide as in
        // DrawSeriesAxes, plus 40 pixels: font size 12 gives 7 * 6 + 40 = 82.
        const int left = 7 * (m_nValueFontSize / 2) + 40;
        m_nPlotWidth = Wa - left - 5;
        const bool twoSided = s.m_nBarKind == 2;
        const int plotHeight = twoSided ? (Ha - margin) / 2 : Ha - margin;
        s.m_nAreaHeight = Ha;
        s.m_nAreaWidth = Wa;
        s.m_nLeft = left;
        s.m_nPlotHeight = plotHeight;
        // A two-sided plot has its base in the middle. With an area of 215 and a margin of 25, the
        // first graph's half height is 95 and its base 115, so it spans rows 20 to 210; a
        // one-sided plot has height 190 and base 210 and fills the same rows.
        s.m_nBottom = twoSided ? Ha * i - plotHeight - 5 : Ha * i - 5;
        {
            const bool wide = Wa > Ha;
            const int h = FitTitleHeight((wide ? m_strYAxisTitle : m_strXAxisTitle).GetLength(), 14,
                                         twoSided ? 2 * plotHeight : plotHeight);
            ScopedFont font(pDC, u"Arial", h, FW_BOLD);
            pDC->TextOut(left + m_nPlotWidth - s.m_strTitle.GetLength() * font.AveCharWidth() - 10,
                         s.m_nBottom - plotHeight - 13, s.m_strTitle);
        }
        signalLeft = std::max(signalLeft, left);
    }
    int k = 0;
    for (POSITION pos = m_pSignalList->GetHeadPosition(); pos; ++k) {
        CGraphSignal& g = *m_pSignalList->GetNext(pos);
        g.m_nAreaHeight = 25;
        g.m_nLeft = signalLeft;
        g.m_nAreaWidth = W - 35;
        g.m_nPlotHeight = 7;
        // Rows stack upwards from the bottom: at a height of 500 the first has its base at 477,
        // the second at 442. The first is thus the lowest, which is why DrawSignals labels the
        // times there.
        g.m_nBottom = H - 35 * k - 23;
        // When signalLeft is the left edge of the series, this is the width they got too, so a
        // time falls on the same x in graphs and rows.
        m_nPlotWidth = g.m_nAreaWidth - signalLeft - 5;
        ScopedFont font(pDC, u"Arial", 14, FW_BOLD);
        pDC->TextOut(7, g.m_nBottom - 7, g.m_strName);
    }
    return true;
}

void CGraphCtrl::DrawGraph(CDC* pDC, const CRect& rcClient) {
    if (m_nGraphType == 1) DrawSeries(pDC, rcClient);
}

void CGraphCtrl::DrawSeries(CDC* pDC, const CRect&) {
    // Families can build with another style and reuse DrawScreenBars. The place counted in at must
    // follow the list, since the jobs are built in list order.
    BuildScreenBars(GraphBarStyle::kBase);
    size_t at = 0;
    for (POSITION pos = m_pSeriesList->GetHeadPosition(); pos; ++at) {
        const CGraphSeries& s = *m_pSeriesList->GetNext(pos);
        DrawScreenBars(pDC, at, s);
        // After the bars, so that the line is not hidden by its own series.
        DrawThreshold(pDC, s);
    }
}

void CGraphCtrl::BuildScreenBars(GraphBarStyle style) {
    std::vector<GraphBarJob> jobs;
    for (POSITION pos = m_pSeriesList->GetHeadPosition(); pos;) {
        const CGraphSeries& s = *m_pSeriesList->GetNext(pos);
        GraphBarJob job;
        // Only the address of the series' points goes into the job, so the series must stay in
        // place until the bars are built.
        job.points = &s.Points();
        job.count = s.m_nPoints;
        job.layout = BarLayout(s, s.m_nLeft, s.m_nBottom, s.m_nPlotHeight, m_nPlotWidth);
        job.layout.style = style;
        jobs.push_back(std::move(job));
    }
    BuildGraphBarJobsKept(jobs, m_bLiteralBars, m_screenBars);
}

void CGraphCtrl::DrawScreenBars(CDC* pDC, size_t at, const CGraphSeries& s) {
    using namespace graphtools;
    if (at >= m_screenBars.size()) return;
    BarObjects objects(pDC, s.m_crColor);
    DrawSeriesBars(pDC, objects, m_screenBars[at].steps);
}

GraphBarLayout CGraphCtrl::BarLayout(const CGraphSeries& s, int left, int base, int plotHeight,
                                     int plotWidth) const {
    GraphBarLayout layout;
    layout.left = left;
    layout.base = base;
    layout.plotHeight = plotHeight;
    layout.plotWidth = plotWidth;
    layout.pixelsPerSecond = UnitsPerSecond(plotWidth);
    layout.kind = s.m_nBarKind;
    layout.minimum = s.m_nMin;
    layout.maximum = s.m_nMax;
    layout.threshold = s.m_nThreshold;
    // A virtual call, so a family turns the alarm's direction round without replacing the layout.
    layout.alarmAbove = AlarmAboveThreshold();
    return layout;
}

void CGraphCtrl::DrawSeriesBars(CDC* pDC, graphtools::BarObjects& objects,
                                const std::vector<GraphBarStep>& steps) {
    using namespace graphtools;
    CBrush* const* fills = objects.Fills();
    // Indexed by a step's colour number, so this order must match the numbering the bar builder
    // uses.
    const BarObjects::Kind kinds[] = {BarObjects::Red, BarObjects::Green, BarObjects::Hatch, BarObjects::Own};
    for (size_t i = 0; i < steps.size();) {
        const GraphBarStep& step = steps[i];
        if (!step.fill) {
            objects.Select(kinds[step.colour]);
            pDC->Rectangle(step.left, step.top, step.right, step.bottom);
            ++i;
            continue;
        }
        // Neighbouring fills of one colour and rows are one rectangle.
        RECT r{step.left, step.top, step.right, step.bottom};
        // Only steps that follow each other directly are joined, which keeps the painting order
        // where bars overlap. Fills of columns 10, 11 and 12 with equal rows and colour become one
        // rectangle from 10 to 13, its right edge excluded as FillRect does.
        for (++i; i < steps.size() && steps[i].fill && steps[i].colour == step.colour &&
                  steps[i].top == r.top && steps[i].bottom == r.bottom && steps[i].left == r.right;
             ++i)
            r.right = steps[i].right;
        pDC->FillRect(&r, fills[kinds[step.colour]]);
    }
}

void CGraphCtrl::DrawThreshold(CDC* pDC, const CGraphSeries& s) {
    using namespace graphtools;
    // A threshold of 0 means that the series has none.
    if (s.m_nThreshold == 0) return;
    const int ph = s.m_nPlotHeight;
    const int64_t range = (int64_t)s.m_nMax - s.m_nMin;
    // Height of the line above the base, on a scale that puts the maximum a twentieth below the
    // top: with values 0 to 100, height 200 and threshold 50 it is 50 * 190 / 100 = 95. The
    // differences are taken in 64 bits so that extreme limits do not overflow, and an empty range
    // divides by 1.
    const int e = Coord((double)((int64_t)s.m_nThreshold - s.m_nMin) * (double)(ph - ph / 20) /
                        (range == 0 ? 1.0 : (double)range));
    if (s.m_nBottom - e > 0 && e <= ph) {
        ScopedPen pen(pDC, kBlue, 2);
        Line(pDC, s.m_nLeft, s.m_nBottom - e, s.m_nLeft + m_nPlotWidth, s.m_nBottom - e);
    }
}

void CGraphCtrl::DrawSignals(CDC* pDC) {
    using namespace graphtools;
    const __time64_t* seriesStart = nullptr;
    __time64_t seriesFirst = 0;
    if (!m_pSeriesList->IsEmpty() && m_pSeriesList->GetHead()->GetCount() > 0) {
        seriesFirst = m_pSeriesList->GetHead()->Points()[0].GetTime();
        seriesStart = &seriesFirst;
    }
    const double p = UnitsPerSecond(m_nPlotWidth);
    int k = 0;
    // LayoutScreen sets space aside for m_nSignalCount rows only, so further rows in the list are
    // not drawn.
    for (POSITION pos = m_pSignalList->GetHeadPosition(); pos && k < m_nSignalCount; ++k) {
        const CGraphSignal& g = *m_pSignalList->GetNext(pos);
        const int base = g.m_nBottom, left = g.m_nLeft, ph = g.m_nPlotHeight;
        {
            ScopedPen pen(pDC, kBlack, 1);
            Line(pDC, left, base, left, base - ph);
            Line(pDC, left, base, left + m_nPlotWidth, base);
            ScopedFont font(pDC, u"Arial", m_nTimeFontSize, FW_BOLD);
            const auto [n, q] = MakeTimeTicks(m_nTimeSpan, m_nPlotWidth, font.AveCharWidth());
            const bool haveRef = seriesStart || g.GetCount() > 0;
            // The first series' start wins, so that the labels fit the graphs above; only without
            // it does the row's own first point count.
            const __time64_t ref =
                seriesStart ? *seriesStart : (g.GetCount() > 0 ? g.Points()[0].GetTime() : 0);
            for (int j = 0; j <= n; ++j) {
                const int x = left + j * (m_nPlotWidth / n);
                Line(pDC, x, base, x, base + 3);
                if (k != 0 || !haveRef) continue;
                const __time64_t t = ref + (__time64_t)(j * q);
                // A time before 1970 gets no label, but its tick is drawn already and the later
                // ticks still follow.
                if (t < 0) continue;
                const CString label = FormatTimeLabel(t, m_nTimeSpan, false);
                pDC->TextOut(x - label.GetLength() * font.AveCharWidth() / 2, base + 4, label);
                m_nLastTickX = x;
            }
        }
        DrawStateMarks(pDC, g, left, p, base - ph, base, false);
    }
}

void CGraphCtrl::DrawStateMarks(CDC* pDC, const CGraphSignal& g, int left, double p, int y0, int y1,
                                bool print) {
    // Summing works on screen pixels, so the page always gets separate bars; there an entry in an
    // occupied column moves 3 twips instead of 1 pixel.
    DrawStateBars(pDC, g, left, p, print ? 3 : 1, y0, y1, !print && !m_bLiteralBars);
}

// Each point ends a bar that begins where the one before ended. For bar kind 1 the bar shows the
// state of the point before, otherwise that of its own point. With left 60, 2 pixels a second and
// states 1, 0, 1 at 0, 10 and 20 seconds, kind 1 draws 61 to 80, the others 60 to 61 and 80 to
// 100.
void CGraphCtrl::DrawStateBars(CDC* pDC, const CGraphSignal& g, int left, double p, int sameXStep, int y0,
                               int y1, bool summed) {
    using namespace graphtools;
    const CGraphPointList& pts = g.Points();
    // m_nPoints may be larger than the list, so the smaller count keeps the reads inside it.
    const int count = std::min(g.m_nPoints, pts.GetCount());
    if (count <= 0) return;
    BarObjects objects(pDC, g.m_crColor);
    // Summed: a bar one pixel wide is all pen and covers the row's height
    // in its column, so only the last one of a column shows. They wait,
    // the last of each column kept, and go out as fills of neighbouring
    // columns of one kind; a wider bar first sends out those it overlaps.
    std::map<int, BarObjects::Kind> waiting;
    auto send = [&](std::map<int, BarObjects::Kind>::iterator from, std::map<int, BarObjects::Kind>::iterator to) {
        CBrush* const* fills = objects.Fills();
        while (from != to) {
            auto next = std::next(from);
            RECT r{from->first, y0, from->first + 1, y1};
            for (; next != to && next->first == r.right && next->second == from->second; ++next)
                ++r.right;
            pDC->FillRect(&r, fills[from->second]);
            from = next;
        }
    };
    const CGraphPointSpan span(pts);
    auto columnOf = [&](int e) { return left + Coord((double)span.X(e) * p); };
    // Summed, with states of their own points and one-pixel steps, a run
    // of points in one column draws one-pixel bars in it alone (see below):
    // a column then costs a search, not a walk over its points. The search
    // needs the points in time order.
    bool byColumns = summed && y0 < y1 && sameXStep == 1 && g.m_nBarKind != 1 && p > 0;
    for (int e = 1; byColumns && e < count; ++e)
        byColumns = span.X(e) >= span.X(e - 1);
    // The first point after from whose column lies right of column c.
    auto columnEnd = [&](int from, int c) {
        int64_t lo = from, hi = from, step = 1;
        while (hi < count && columnOf((int)hi) <= c) {
            lo = hi + 1;
            hi += step;
            step *= 2;
        }
        hi = std::min<int64_t>(hi, count);
        while (lo < hi) {
            const int64_t mid = lo + (hi - lo) / 2;
            if (columnOf((int)mid) <= c)
                lo = mid + 1;
            else
                hi = mid;
        }
        return (int)lo;
    };
    int prevX = left;
    int64_t state = 0;
    for (int e = 0; e < count; ++e) {
        const int column = columnOf(e);
        int x = column;
        if (g.m_nBarKind != 1) state = span.Value(e);
        // Without this step a second point in the same column would give a bar of no width and its
        // state would not show.
        if (x == prevX) x += sameXStep;
        if (state != 0) {
            const BarObjects::Kind kind = IsMissingState(state) ? BarObjects::Hatch : BarObjects::Own;
            // After such a step the next point of the column lies left of prevX, so the bar can
            // run backwards.
            const int l = std::min(prevX, x), r = std::max(prevX, x);
            if (summed && y0 < y1 && (int64_t)r - l == 1) {
                waiting[l] = kind;
            } else {
                if (!waiting.empty()) {
                    // Columns from l up to but not including r are the ones the rectangle covers.
                    // They were drawn earlier in point order and so must go out first; waiting
                    // columns elsewhere are not touched by it.
                    const auto from = waiting.lower_bound(l), to = waiting.lower_bound(r);
                    send(from, to);
                    waiting.erase(from, to);
                }
                objects.Select(kind);
                pDC->Rectangle(prevX, y0, x, y1);
            }
        }
        // Carried to the next point for bar kind 1, which draws the state that held until then.
        state = span.Value(e);
        prevX = x;
        if (!byColumns) continue;
        // The column's later points: each starts where the one before
        // ended (the column or the next), so each bar is the column's one
        // pixel and the last one not 0 shows; the left edge flips between
        // the column and the next with each of them.
        const int end = columnEnd(e + 1, column);
        if (end <= e + 1) continue;
        for (int j = end - 1; j > e; --j) {
            const int64_t v = span.Value(j);
            // States of 0 draw nothing and so cannot hide an earlier bar: if all later points are
            // 0, what point e left in the column stays.
            if (v == 0) continue;
            waiting[column] = IsMissingState(v) ? BarObjects::Hatch : BarObjects::Own;
            break;
        }
        // From prevX 61 in column 60, three later points end at 60, 61, 60, so an odd number flips
        // the edge and an even one leaves it.
        if ((end - 1 - e) % 2 == 1) prevX = prevX == column ? column + 1 : column;
        // The loop goes on with the first point of the next column. The state need not be carried
        // along, because this path excludes bar kind 1.
        e = end - 1;
    }
    send(waiting.begin(), waiting.end());
}

void CGraphCtrl::DrawCursor(CDC* pDC, const CRect& rcClient) {
    using namespace graphtools;
    // UpdateCursorPos stores 0 for a time outside the plot; no plot begins at x = 0, so the value
    // is free to mean no cursor.
    if (m_nCursorX != 0) Line(pDC, m_nCursorX, rcClient.bottom - 5, m_nCursorX, rcClient.top + 5);
}
