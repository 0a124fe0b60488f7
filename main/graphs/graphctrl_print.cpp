// The printed page of the graph control: layout in twips (y upward),
// series, axes, state rows and the footer.
#include "graphctrl.h"

#include "graphstrings.h"
#include "graphtools.h"
#include "utilities.h"

#include <afxext.h>

#include <algorithm>
#include <cmath>
#include <deque>

namespace {

// PrintPage measures the length of this text to reserve room left of the plot. A divisor of 0 or 1
// gives a whole number, a larger one two decimals.
CString MaximumLabel(const CGraphSeries& s) {
    CString text;
    if (s.m_nLabelDivisor < 2)
        text.Format(u"%d", s.m_nMax);
    else
        text.Format(u"%.2f", (double)s.m_nMax);
    return text;
}

} // namespace

CString CGraphCtrl::PrintedMaximumLabel(const CGraphSeries& s) const {
    return MaximumLabel(s);
}

// Lays out the page first and draws second: the loops store each series' and state row's print
// geometry in the objects, and the Print methods called at the end read it back. With MM_TWIPS y
// grows upward, so the top T is larger than the bottom and going down the page means subtracting.
void CGraphCtrl::PrintPage(CDC* pDC, CPrintInfo* pInfo) {
    using namespace graphtools;
    if (!pDC) return;
    pDC->SetMapMode(MM_TWIPS);
    const int L = m_rcPrint.left, T = m_rcPrint.top, R = m_rcPrint.right;
    // Kept before the loop below can raise m_rcPrint.bottom, because the footer belongs at the
    // foot of the full page.
    m_nPageBottom = m_rcPrint.bottom;
    const int nS = m_nSignalCount;
    // Grows from series to series and never shrinks, so a later plot starts no further left than
    // an earlier one, and the state rows start at the final value.
    int runningLeft = 300;
    int i = 0;
    for (POSITION pos = m_pSeriesList->GetHeadPosition(); pos;) {
        CGraphSeries& s = *m_pSeriesList->GetNext(pos);
        ++i;
        // Each state row takes 450 twips before the series share the rest. With T = 0, a bottom of
        // -11000 and two rows, 0 - 900 + 11000 - 60 = 10040 remain, or 5020 for each of two
        // graphs.
        int h = (T - 450 * nS - m_rcPrint.bottom) - 60;
        if (m_nGraphCount > 1) h /= m_nGraphCount;
        const int w = (R - L) - 50;
        // The height comes out the same for each series, so a page that is too crowded stops at
        // the first one, before any text or line is drawn.
        if (h < 1500) {
            AfxMessageBox(IDS_GRAPH_TOO_MANY_PRINT, MB_OK);
            return;
        }
        // The bottom moves up along with the cut height, so that the next pass computes 5500 again
        // and the state rows close up under the graphs. With T = 0, one graph and no rows the
        // bottom becomes -5560, and 5560 - 60 is 5500.
        if (h > 5500) {
            h = 5500;
            m_rcPrint.bottom =
                m_nGraphCount < 2 ? T - 450 * nS - 5560 : T - 60 - 5500 * m_nGraphCount - 450 * nS;
        }
        // True when the area is wider than it is high. The Y title is then fitted to the height,
        // otherwise the X axis title to the width.
        const bool tall = h < w;
        const int size =
            FitTitleHeight((tall ? s.m_strYTitle : m_strXAxisTitle).GetLength(), 12, tall ? h : w);
        int left = runningLeft;
        int margin = 0;
        {
            ScopedFont font(pDC, u"Arial", 16 * size, FW_BOLD, 900);
            // An empty X axis title takes no margin. The plot height and the base line below both
            // use twice this value, so they must change together.
            margin = m_strXAxisTitle.IsEmpty() ? 0 : font.Height() + 50;
            // The maximum's label is taken as the widest one; its width is estimated from the
            // average character width, with 100 twips to spare.
            left = std::max(runningLeft, PrintedMaximumLabel(s).GetLength() * font.AveCharWidth() + L + 100);
        }
        runningLeft = std::max(runningLeft, left);
        const bool twoSided = s.m_nBarKind == 2;
        const int plotWidth = w - left - 100;
        // Bar kind 2 draws above and below its base line, so each half gets half of the height
        // left after margins and 500 twips for the title.
        const int plotHeight = twoSided ? (h - (2 * margin + 500)) / 2 : h - (2 * margin + 500);
        s.m_nPrintAreaHeight = h;
        s.m_nPrintAreaWidth = w;
        s.m_nPrintLeft = left;
        s.m_nPrintPlotHeight = plotHeight;
        s.m_nPrintPlotWidth = plotWidth;
        // The base line of the plot, with i counting from 1. For T = 0, h = 3000 and no margin, a
        // one-sided plot is 2500 high and stands on -3000. A two-sided one has halves of 1250
        // around -1750, so both kinds span -3000 to -500.
        s.m_nPrintBottom = 2 * margin - h * i + T + (twoSided ? plotHeight : 0);
        ScopedFont titleFont(pDC, u"Times New Roman", -200, FW_BOLD);
        pDC->SetTextColor(kBlack);
        pDC->TextOut(left + plotWidth - s.m_strTitle.GetLength() * titleFont.AveCharWidth() - 25,
                     s.m_nPrintBottom + plotHeight + titleFont.Height(), s.m_strTitle);
    }
    int k = 0;
    for (POSITION pos = m_pSignalList->GetHeadPosition(); pos; ++k) {
        CGraphSignal& g = *m_pSignalList->GetNext(pos);
        g.m_nPrintAreaHeight = 400;
        g.m_nPrintLeft = runningLeft;
        g.m_nPrintAreaWidth = (R - L) - 50;
        // Below graphs the rows stack upward from the plot area's bottom, and the topmost ends 60
        // twips under the last graph. Without graphs they run down from the page top, 450 twips
        // apart.
        g.m_nPrintBottom = m_nGraphCount != 0 ? m_rcPrint.bottom + 350 + 450 * k : T - 450 * k - 200;
        g.m_nPrintPlotHeight = 100;
        g.m_nPrintPlotWidth = g.m_nPrintAreaWidth - runningLeft - 100;
        ScopedFont font(pDC, u"Arial", 168, FW_BOLD);
        pDC->TextOut(runningLeft - g.m_strName.GetLength() * font.AveCharWidth() - 150,
                     g.m_nPrintBottom + 100, g.m_strName);
    }
    // The axes go first, so that the bars are painted over the grid lines and not the other way
    // round.
    PrintAxes(pDC);
    PrintGraph(pDC);
    PrintSignals(pDC);
    PrintFooter(pDC, pInfo);
}

void CGraphCtrl::PrintGraph(CDC* pDC) {
    // Another graph type prints no bars here, but still gets its axes, state rows and footer,
    // which PrintPage calls separately.
    if (m_nGraphType == 1) PrintSeries(pDC);
}

// Tabulates the device pixel of each logical coordinate in the two ranges, so that xs[i] belongs
// to xFrom + i and ys[i] to yFrom + i. It reads the DC's current mapping, so it must run while the
// page is still in twips.
GraphDeviceMap GraphDeviceMapOver(CDC* pDC, int xFrom, int xTo, int yFrom, int yTo, int yAtX, int xAtY) {
    GraphDeviceMap map;
    // Both ends are included: -5 to 5 gives 11 entries. A reversed range still gives one, so the
    // tables are never empty.
    const int xCount = std::max(xTo - xFrom + 1, 1), yCount = std::max(yTo - yFrom + 1, 1);
    map.x0 = xFrom;
    map.y0 = yFrom;
    // A block of points at a time: the table spans the page's twips, and
    // a copy of all of them as points would be a large block per series.
    auto convert = [pDC](int count, std::vector<int>& out, auto pointAt, auto coordOf) {
        constexpr int kBlock = 512;
        POINT block[kBlock];
        out.resize((size_t)count);
        for (int at = 0, n = 0; at < count; at += n) {
            // The last block may be short: 1100 points go as 512, 512 and 76.
            n = std::min(kBlock, count - at);
            for (int i = 0; i < n; ++i)
                block[i] = pointAt(at + i);
            pDC->LPtoDP(block, n);
            for (int i = 0; i < n; ++i)
                out[(size_t)(at + i)] = coordOf(block[i]);
        }
    };
    // One coordinate varies while the other stays fixed at yAtX or xAtY. That is enough because a
    // mapping mode scales x and y independently.
    convert(xCount, map.xs, [&](int i) { return POINT{xFrom + i, yAtX}; }, [](POINT p) { return (int)p.x; });
    convert(yCount, map.ys, [&](int i) { return POINT{xAtY, yFrom + i}; }, [](POINT p) { return (int)p.y; });
    return map;
}

// Uses the print geometry, so PrintPage must have laid out the series before. The style is set
// after BarLayout so that kPrint replaces whatever style that call chose.
GraphBarLayout CGraphCtrl::PrintBarLayout(const CGraphSeries& s) const {
    GraphBarLayout l =
        BarLayout(s, s.m_nPrintLeft, s.m_nPrintBottom, s.m_nPrintPlotHeight, s.m_nPrintPlotWidth);
    l.style = GraphBarStyle::kPrint;
    return l;
}

void CGraphCtrl::PrintSeries(CDC* pDC) {
    PrintBars(pDC, true);
}

namespace {

// A printed bar in twips and its colour slot, by the layout's style.
bool PrintBarAt(const CGraphPointList& pts, int i, const GraphBarLayout& l, RECT* bar, GraphBarColour* colour) {
    if (l.style != GraphBarStyle::kCounter) return PrintedBarAt(pts, i, l, bar, colour);
    *colour = kBarOwn;
    return CounterBarAt(pts, i, l, bar);
}

// The page's device pixels of every twip a series' bars can reach.
GraphDeviceMap PrintDeviceMap(CDC* pDC, const GraphBarLayout& l) {
    using namespace graphtools;
    if (l.style == GraphBarStyle::kCounter) {
        // x from the widest bar's left end before the plot to its right
        // edge, y from the base line to the plot's top (or a bar's lowest
        // top when the scale fell below zero).
        const int reach = Coord(std::ceil(std::max(l.pixelsPerSecond, 3.0))) + 1;
        const double range = (double)l.maximum - (double)l.minimum;
        // Equal limits would divide by zero, so the range counts as 1 then. With a positive range
        // the scale turns negative once the plot is under 100 twips high: 60 twips over a range of
        // 10 give -4, and yLow follows it below the base.
        const double scale = (double)(l.plotHeight - 100) / (range == 0 ? 1.0 : range);
        const int yLow = std::min(0, Coord(scale)), yHigh = std::max(l.plotHeight, 0);
        return GraphDeviceMapOver(pDC, l.left - reach, l.left + std::max(l.plotWidth, 0) + 1, l.base + yLow,
                                  l.base + yHigh, l.base, l.left);
    }
    // x from where the page's device pixels begin (a wider bar is cut off
    // there) to a bar's last right edge; y over both halves.
    POINT pageLeft{-2, 0};
    pDC->DPtoLP(&pageLeft, 1);
    // The clamp bounds the table's size whatever the page origin is: at least 8 twips, at most the
    // plot width plus 20000.
    const int reach = std::clamp(l.left - pageLeft.x + 4, 8, std::max(l.plotWidth, 0) + 20000);
    const int rows = std::max(l.plotHeight, 7) + 1;
    return GraphDeviceMapOver(pDC, l.left - reach, l.left + std::max(l.plotWidth, 0) + 2, l.base - rows,
                              l.base + rows, l.base, l.left);
}

} // namespace

// Draws the bars of every series, followed by its threshold line when asked. The literal way draws
// one rectangle per point in twips. The other collects a job per series, builds them all together
// and then draws the resulting steps in device pixels.
void CGraphCtrl::PrintBars(CDC* pDC, bool thresholds) {
    using namespace graphtools;
    // Indexed by the bar's colour slot, so the order must match the values of GraphBarColour.
    const BarObjects::Kind kinds[] = {BarObjects::Red, BarObjects::Green, BarObjects::Hatch, BarObjects::Own};
    if (m_bLiteralBars) {
        for (POSITION pos = m_pSeriesList->GetHeadPosition(); pos;) {
            const CGraphSeries& s = *m_pSeriesList->GetNext(pos);
            const GraphBarLayout l = PrintBarLayout(s);
            {
                BarObjects objects(pDC, s.m_crColor);
                // The stored count may exceed the points held, so the smaller of the two bounds
                // the loop.
                const int count = std::min(s.m_nPoints, s.Points().GetCount());
                RECT bar;
                GraphBarColour colour;
                for (int i = 0; i < count; ++i)
                    if (PrintBarAt(s.Points(), i, l, &bar, &colour)) {
                        objects.Select(kinds[colour]);
                        pDC->Rectangle(bar.left, bar.top, bar.right, bar.bottom);
                    }
            }
            if (thresholds) PrintThreshold(pDC, s);
        }
        return;
    }
    // The page costs its device columns rather than its samples.
    std::deque<GraphDeviceMap> maps;
    std::vector<GraphBarJob> jobs;
    for (POSITION pos = m_pSeriesList->GetHeadPosition(); pos;) {
        const CGraphSeries& s = *m_pSeriesList->GetNext(pos);
        GraphBarJob job;
        // The job points into the series itself, so the points must stay unchanged until the steps
        // are built.
        job.points = &s.Points();
        job.count = s.m_nPoints;
        job.layout = PrintBarLayout(s);
        // Must happen before the switch to MM_TEXT below, since the map is read from the twips
        // mapping.
        maps.push_back(PrintDeviceMap(pDC, job.layout));
        job.layout.device = &maps.back();
        jobs.push_back(std::move(job));
    }
    BuildGraphBarJobs(jobs, false);
    // Jobs were added in list order, so this index walks along with the second pass over the list.
    size_t at = 0;
    for (POSITION pos = m_pSeriesList->GetHeadPosition(); pos; ++at) {
        const CGraphSeries& s = *m_pSeriesList->GetNext(pos);
        const int saved = pDC->SaveDC();
        // The steps are already in device pixels. MM_TEXT with both origins at 0 makes logical and
        // device units equal, so they are not scaled twice.
        pDC->SetMapMode(MM_TEXT);
        pDC->SetWindowOrg(0, 0);
        pDC->SetViewportOrg(0, 0);
        {
            BarObjects objects(pDC, s.m_crColor);
            DrawSeriesBars(pDC, objects, jobs[at].steps);
        }
        // Brings the twips mapping back, which PrintThreshold needs. The block above ends first,
        // so the bar objects are gone before the DC's state is restored.
        pDC->RestoreDC(saved);
        if (thresholds) PrintThreshold(pDC, s);
    }
}

void CGraphCtrl::PrintThreshold(CDC* pDC, const CGraphSeries& s) {
    using namespace graphtools;
    // A threshold of 0 means that the series has none.
    if (s.m_nThreshold == 0) return;
    const int ph = s.m_nPrintPlotHeight;
    const int64_t range = (int64_t)s.m_nMax - s.m_nMin;
    // The maximum lies at 95 percent of the plot height. With a height of 2000, limits 0 and 100
    // and a threshold of 50, the line is at 50 * 1900 / 100 = 950. The differences are taken in 64
    // bits so that extreme limits cannot overflow.
    const int e = Coord((double)((int64_t)s.m_nThreshold - s.m_nMin) * (double)(ph - ph / 20) /
                        (range == 0 ? 1.0 : (double)range));
    // A threshold above the top of the plot is left out rather than drawn across the title.
    if (e <= ph) {
        ScopedPen pen(pDC, kBlue, 2);
        Line(pDC, s.m_nPrintLeft, s.m_nPrintBottom + e, s.m_nPrintLeft + s.m_nPrintPlotWidth,
             s.m_nPrintBottom + e);
    }
}

void CGraphCtrl::PrintAxes(CDC* pDC) {
    using namespace graphtools;
    pDC->SetTextColor(kBlack);
    for (POSITION pos = m_pSeriesList->GetHeadPosition(); pos;) {
        const CGraphSeries& s = *m_pSeriesList->GetNext(pos);
        // GetNext has already moved on, so a null position marks the last series, the one that may
        // carry the time labels.
        PrintSeriesAxes(pDC, s, pos == nullptr);
    }
}

void CGraphCtrl::PrintSeriesAxes(CDC* pDC, const CGraphSeries& s, bool last) {
    using namespace graphtools;
    ScopedPen pen(pDC, kBlack, 2);
    const int L = m_rcPrint.left;
    const int left = s.m_nPrintLeft, base = s.m_nPrintBottom, ph = s.m_nPrintPlotHeight,
              pw = s.m_nPrintPlotWidth;
    const bool twoSided = s.m_nBarKind == 2;
    Line(pDC, left, twoSided ? base - ph : base, left, base + ph);
    const bool wide = s.m_nPrintAreaWidth > s.m_nPrintAreaHeight;
    const int size =
        FitTitleHeight((wide ? s.m_strYTitle : m_strXAxisTitle).GetLength(), 12, twoSided ? 2 * ph : ph);
    ScopedFont titleFont(pDC, u"Arial", 16 * size, FW_NORMAL, 2700);
    const int cw = titleFont.AveCharWidth();
    pDC->TextOut(L + 10, base + ph / 2 - s.m_strYTitle.GetLength() * cw / 2, s.m_strYTitle);
    {
        ScopedFont valueFont(pDC, u"Arial", 12 * m_nValueFontSize, FW_NORMAL);
        const int ticks = s.m_nTicks;
        // Without ticks the step is 0 and only the mark on the base line is drawn. A one-sided
        // plot 2100 high with 5 ticks gets marks every 400 twips, leaving 100 free at the top.
        const double step = ticks <= 0 ? 0.0 : (double)(twoSided ? ph - 50 : ph - 100) / (double)ticks;
        auto tick = [&](int y, int64_t value, int j) {
            Line(pDC, left - 50, y, left, y);
            // The tick at j = 0 lies on the base line and gets no grid line.
            if (m_bGridLines && j > 0) {
                ScopedPen grey(pDC, kGrey, 2);
                Line(pDC, left, y, left + pw, y);
            }
            const CString label = FormatValueLabel(value + s.m_nLabelOffset, s.m_nLabelDivisor);
            // The label's width is estimated as half the font size per character plus 10, in units
            // of 12 twips: four characters at size 8 start (16 + 10) * 12 = 312 twips left of the
            // axis. Adding 120 raises the text so that it stands beside its mark.
            pDC->TextOut(left - (label.GetLength() * (m_nValueFontSize / 2) + 10) * 12, y + 120, label);
        };
        for (int j = 0; j <= std::max(ticks, 0); ++j) {
            const int64_t offset = (int64_t)j * s.m_nStep;
            tick(base + Coord(j * step), s.m_nMin + offset, j);
            // The lower half mirrors the upper, counting down from the minimum, which sits on the
            // base line.
            if (twoSided) tick(base - Coord(j * step), s.m_nMin - offset, j);
        }
    }
    const auto [n, q] = MakeTimeTicks(m_nTimeSpan, pw, cw);
    // Time labels appear once, under the last series, and are left to the state rows when there
    // are any. An empty series has no start time to count from.
    const bool labels = last && m_pSignalList->IsEmpty() && s.GetCount() > 0;
    const __time64_t first = s.GetCount() > 0 ? s.Points()[0].GetTime() : 0;
    ScopedFont timeFont(pDC, u"Arial", 12 * m_nTimeFontSize, FW_NORMAL);
    for (int j = 0; j <= n; ++j) {
        // The spacing is a whole number of twips, so the last tick can fall short of the edge: a
        // width of 1000 with 3 ticks puts it at 999. n divides here and must not be 0.
        const int x = left + j * (pw / n);
        Line(pDC, x, base - 50, x, base);
        if (!labels) continue;
        const CString label = FormatTimeLabel(first + (__time64_t)(j * q), m_nTimeSpan, true);
        pDC->TextOut(x - label.GetLength() * timeFont.AveCharWidth() / 2, base - 80, label);
    }
}

void CGraphCtrl::PrintSignals(CDC* pDC) {
    using namespace graphtools;
    int k = 0;
    for (POSITION pos = m_pSignalList->GetHeadPosition(); pos && k < m_nSignalCount; ++k) {
        const CGraphSignal& g = *m_pSignalList->GetNext(pos);
        // The loop ends with the list or at m_nSignalCount, whichever comes first, and both ends
        // count as the last row, which alone gets the time labels.
        const bool lastRow = pos == nullptr || k + 1 == m_nSignalCount;
        const int base = g.m_nPrintBottom, left = g.m_nPrintLeft, ph = g.m_nPrintPlotHeight,
                  pw = g.m_nPrintPlotWidth;
        const CGraphPointList& pts = g.Points();
        {
            ScopedPen pen(pDC, kBlack, 2);
            Line(pDC, left, base, left, base + ph);
            Line(pDC, left, base, left + pw, base);
            ScopedFont font(pDC, u"Arial", 12 * m_nTimeFontSize, FW_NORMAL);
            const auto [n, q] = MakeTimeTicks(m_nTimeSpan, pw, font.AveCharWidth());
            for (int j = 0; j <= n; ++j) {
                const int x = left + j * (pw / n);
                Line(pDC, x, base - 50, x, base);
                if (!lastRow || pts.GetCount() == 0) continue;
                const CString label =
                    FormatTimeLabel(pts[0].GetTime() + (__time64_t)(j * q), m_nTimeSpan, false);
                pDC->TextOut(x - label.GetLength() * font.AveCharWidth() / 2, base - 80, label);
                // Overwritten at each labelled tick, so it ends as the x of the last one; it keeps
                // its old value when the last row has no points.
                m_nLastTickX = x;
            }
        }
        DrawStateMarks(pDC, g, left, UnitsPerSecond(pw), base, base + ph, true);
    }
}

// Everything is placed from m_nPageBottom, not m_rcPrint.bottom, which PrintPage may have moved up
// to fit the graphs.
void CGraphCtrl::PrintFooter(CDC* pDC, CPrintInfo* pInfo) {
    using namespace graphtools;
    const int L = m_rcPrint.left, R = m_rcPrint.right;
    pDC->SetTextColor(kBlack);
    Line(pDC, L, m_nPageBottom + 50, R, m_nPageBottom + 50);
    ScopedFont font(pDC, u"Arial", 160, FW_NORMAL);
    const int cw = font.AveCharWidth();
    int major = 0, minor = 0, build = 0;
    GetModuleFileVersion(&major, &minor, &build);
    CString version;
    version.Format(u"%s Ver.: %d.%.2d.%.6d", u"Quorix ", major, minor, build);
    pDC->TextOut(L, m_nPageBottom, version);
    CString page;
    // Without print info the page counts as page 1.
    page.Format(u"-%d-", pInfo ? (int)pInfo->m_nCurPage : 1);
    pDC->TextOut((R - L) / 2 - page.GetLength() * cw / 2, m_nPageBottom, page);
    const CTime now = CTime::GetCurrentTime();
    CString right;
    // The precision is only a minimum number of digits: days, months, hours and minutes are padded
    // to two, while the year prints in full.
    right.Format(u"%s  /  %.2d.%.2d.%.2d, %.2d:%.2d", (LPCWSTR)GetPrintTitle(), now.GetDay(), now.GetMonth(),
                 now.GetYear(), now.GetHour(), now.GetMinute());
    // The start is found from the average character width, and the 200 twips allow for text wider
    // than that estimate.
    pDC->TextOut(R - right.GetLength() * cw - 200, m_nPageBottom, right);
}
