// The IPTV graph's bars on screen, rendered headless: where a bar stands and
// how high it is, its colour against the limit, missing values, the limit's
// line, degenerate scales, and dense series summed per pixel column against
// every bar drawn in order.
#include "graph_iptv_fixture.h"

#include <algorithm>
#include <climits>
#include <random>

namespace graphiptvdraw_test {
namespace {

using namespace graphtest;
using namespace graphtest::iptvrec;
using graphtools::kBlue;
using graphtools::kGreen;
using graphtools::kGrey;
using graphtools::kRed;
using graphtools::kWhite;

// A window's rendered pixels at client coordinates (the picture takes in
// the window's frame).
class ClientPixels {
public:
    explicit ClientPixels(HWND hwnd) : px_(hwnd) {
        RECT window{};
        ::GetWindowRect(hwnd, &window);
        POINT origin{0, 0};
        ::ClientToScreen(hwnd, &origin);
        dx_ = origin.x - window.left;
        dy_ = origin.y - window.top;
    }
    COLORREF At(int x, int y) const { return px_.At(x + dx_, y + dy_); }
    int Count(int x0, int y0, int x1, int y1, COLORREF c) const {
        return px_.Count(x0 + dx_, y0 + dy_, x1 + dx_, y1 + dy_, c);
    }
    int CountAll(COLORREF c) const { return px_.Count(0, 0, px_.Width(), px_.Height(), c); }

private:
    Pixels px_;
    int dx_ = 0, dy_ = 0;
};

// Where a point's bar is expected: its last column, width and height.
struct Expected {
    int column, width, height;
};
Expected ExpectBar(const CGraphSeries& s, int plotWidth, unsigned span, int xOffset, int64_t value) {
    const double p = (double)plotWidth / (double)(span == 0 ? 1 : span);
    const int ph = s.m_nPlotHeight;
    const double h = (double)(value - s.m_nMin) * (ph - ph / 20) / (double)(s.m_nMax - s.m_nMin);
    const int height = h >= ph ? ph : std::max((int)h, 4);
    return {s.m_nLeft + (int)(xOffset * p) - 1, p < 1 ? 1 : (int)p, height};
}
int LimitRow(const CGraphSeries& s) {
    const int ph = s.m_nPlotHeight;
    const int e = (int)((double)(s.m_nThreshold - s.m_nMin) * (ph - ph / 20) / (double)(s.m_nMax - s.m_nMin));
    return s.m_nBottom - std::max(e, 4);
}

// A test of a span of 2048 s (so that the right edge's second falls on the
// plot's last column) loaded from a trace: each report's bar under three
// limits, summed and literal.
TEST_F(IpTvGraph, ReportsStandAsBarsAgainstTheirLimit) {
    struct Point {
        int testTime;
        WORD pcr;
    };
    // 0 s lies on the left edge: no bar. 2048 s is the right edge.
    const Point points[] = {{0, 60}, {128, 90}, {256, 50}, {384, 30}, {512, 1}, {640, 400}, {2048, 70}};
    struct Case {
        const char* what;
        WORD limit;
        bool line;
    } cases[] = {
        {"limit 50", 50, true},
        {"limit 0: no line, every bar red", 0, false},
        {"limit above the axis: no line", 1000, false},
    };
    Select({10});
    for (const Case& c : cases) {
        for (bool literal : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (literal ? ", literal" : ", summed"));
            View().Clear();
            std::vector<_STRACE> records{DchRecord(), Make(StartRep(0, 0, c.limit, 20))};
            for (const Point& pt : points)
                records.push_back(Make(ResultRep(pt.testTime, pt.pcr, 0)));
            auto t = Trace(records);
            t->SetLive(false);
            ASSERT_EQ(StartAt(*t, 1), 2);
            Ctrl().m_bLiteralBars = literal;
            Paint();
            const CGraphSeries& s = FirstSeries();
            ASSERT_EQ(s.m_nMax, 400);
            ASSERT_EQ(Ctrl().m_nTimeSpan, 2048u);
            const int base = s.m_nBottom, pw = Ctrl().m_nPlotWidth;
            ClientPixels px(bar.m_wndGraph.m_hWnd);
            for (const Point& pt : points) {
                SCOPED_TRACE(pt.testTime);
                const COLORREF colour = pt.pcr > c.limit ? kRed : kGreen;
                const Expected bar = ExpectBar(s, pw, 2048, pt.testTime, pt.pcr);
                if (pt.testTime == 0) {
                    EXPECT_EQ(px.At(s.m_nLeft - 1, base - 1), kWhite) << "nothing left of the left edge";
                    continue;
                }
                if (pt.testTime == 2048) {
                    EXPECT_EQ(bar.column, s.m_nLeft + pw - 1);
                }
                if (pt.pcr == 1) {
                    EXPECT_EQ(bar.height, 4) << "the 4-pixel minimum";
                }
                EXPECT_EQ(bar.width, 1);
                EXPECT_EQ(px.At(bar.column, base - 1), colour) << "standing on the base line";
                // Its top row, where a grid line or the limit's may cross.
                const int top = base - bar.height;
                EXPECT_EQ(px.At(bar.column, top + 1), colour);
                const COLORREF atTop = px.At(bar.column, top);
                EXPECT_TRUE(atTop == colour || atTop == kGrey || (c.line && atTop == kBlue))
                    << std::hex << atTop;
                EXPECT_NE(px.At(bar.column, top - 1), colour) << "no higher";
                EXPECT_NE(px.At(bar.column + 1, base - 1), colour) << "ends on its column";
                EXPECT_NE(px.At(bar.column - 1, base - 1), colour) << "one pixel wide";
            }
            // The limit's line: one pixel of blue across the plot.
            const int between = ExpectBar(s, pw, 2048, 192, 0).column;
            const int blue = px.Count(s.m_nLeft, base - s.m_nPlotHeight, s.m_nLeft + pw + 1, base, kBlue);
            if (!c.line) {
                EXPECT_EQ(blue, 0);
                continue;
            }
            const int row = LimitRow(s);
            EXPECT_EQ(px.At(between, row), kBlue);
            EXPECT_EQ(px.At(s.m_nLeft + pw - 1, row), kBlue);
            EXPECT_NE(px.At(between, row - 1), kBlue);
            EXPECT_NE(px.At(between, row + 1), kBlue);
            EXPECT_EQ(blue, pw - 1) << "the axis covers its first pixel";
        }
    }
}

// The IPTV control in a window of its own, configured as the graph window
// configures it, with series made by hand.
class IpTvBars : public ::testing::Test {
protected:
    void SetUp() override {
        ctrl.SetTickLabelAngle(0);
        ctrl.SetXAxisTitle(u"Time");
        ctrl.SetYAxisTitle(u"Errors");
        ctrl.SetGridLines(TRUE);
        host.ctrl = &ctrl;
        ASSERT_TRUE(
            host.CreateEx(0, AFX_WND, u"graph", WS_POPUP | WS_VISIBLE, 0, 0, 900, 500, nullptr, nullptr));
        tk::Pump();
    }
    void TearDown() override {
        if (host.m_hWnd) host.DestroyWindow();
    }
    void Repaint() {
        host.Invalidate();
        ::UpdateWindow(host.m_hWnd);
    }
    CGraphSeries& AddSeries(int id, int minimum, int maximum, int limit, COLORREF colour) {
        auto* s = new CGraphSeries;
        s->m_nId = id;
        s->SetScale(minimum, maximum, 5);
        s->m_nThreshold = limit;
        s->m_crColor = colour;
        s->m_strTitle = u"PCR jitter (ms)";
        ctrl.AddSeries(s);
        ctrl.m_nGraphCount = (int)ctrl.m_pSeriesList->GetCount();
        return *s;
    }
    static void AddPoint(CGraphSeries& s, int x, int64_t v) {
        const __time64_t t = T0() + x;
        s.AddPoint((DWORD)t, (DWORD)((uint64_t)t >> 32), (DWORD)v, (DWORD)((uint64_t)v >> 32), x,
                   s.GetCount());
        s.m_nPoints = s.GetCount();
    }
    static __time64_t T0() { return CTime(2026, 6, 1, 12, 0, 0).GetTime(); }

    GraphHostWnd host;
    CGraphCtrlIpTv ctrl;
};

constexpr COLORREF kOwn = RGB(0, 0, 200);

// Wide bars (over 10 pixels a second): the series' own colour at or below
// the limit, red above it, missing values grey with a hatch rising to the
// right; nothing at the minimum or beyond the span.
TEST_F(IpTvBars, WideBarsTakeTheirColourFromTheLimit) {
    CGraphSeries& s = AddSeries(10, 0, 100, 50, kOwn);
    struct Point {
        int x;
        int64_t v;
        COLORREF colour; // white: no bar
    } points[] = {
        {3, 30, kOwn},
        {5, 50, kOwn},
        {7, 70, kRed},
        {9, 0xFFFFFFFBLL, kGrey},
        {11, 0xFFFFFFFFLL, kGrey},
        {13, 0xFFFFFFFALL, kRed},
        {15, 0, kWhite},
        {50, 20, kOwn},
        {64, 25, kOwn},
        {70, 90, kWhite},
    };
    for (const Point& p : points)
        AddPoint(s, p.x, p.v);
    ctrl.m_nTimeSpan = 64;
    for (bool literal : {false, true}) {
        SCOPED_TRACE(literal ? "literal" : "summed");
        ctrl.m_bLiteralBars = literal;
        Repaint();
        ClientPixels px(host.m_hWnd);
        const int base = s.m_nBottom, pw = ctrl.m_nPlotWidth;
        for (const Point& p : points) {
            SCOPED_TRACE(p.x);
            const Expected bar = ExpectBar(s, pw, 64, p.x, p.v);
            ASSERT_GE(bar.width, 10);
            const int right = bar.column, leftCol = bar.column - bar.width + 1;
            if (p.colour == kWhite) {
                if (p.x > 64) {
                    EXPECT_EQ(px.Count(s.m_nLeft + pw + 1, 0, s.m_nAreaWidth + 35, s.m_nBottom + 1, kRed), 0);
                } else {
                    EXPECT_EQ(px.Count(leftCol, base - s.m_nPlotHeight, right + 1, base, kOwn), 0)
                        << "no bar at the minimum";
                }
                continue;
            }
            const int top = base - bar.height;
            if (p.colour == kGrey) {
                EXPECT_EQ(bar.height, s.m_nPlotHeight) << "a missing value is off the scale";
            }
            // The outline, corner to corner, in the bar's colour.
            const std::pair<int, int> corners[] = {
                {leftCol, base - 1}, {right, base - 1}, {leftCol, top + 1}, {right, top + 1}};
            for (auto [x, y] : corners)
                EXPECT_EQ(px.At(x, y), p.colour) << x << "," << y;
            EXPECT_NE(px.At(right + 1, base - 1), p.colour);
            EXPECT_NE(px.At(leftCol - 1, base - 1), p.colour);
            if (p.colour != kGrey) {
                EXPECT_EQ(px.At((leftCol + right) / 2, base - 2), p.colour) << "filled";
                continue;
            }
            // A hatch: grey and white inside, grey running up to the right.
            int grey = 0, white = 0, rising = 0;
            for (int y = base - 30; y < base - 2; ++y)
                for (int x = leftCol + 1; x < right - 1; ++x) {
                    const COLORREF c = px.At(x, y);
                    grey += c == kGrey;
                    white += c == kWhite;
                    rising += c == kGrey && px.At(x + 1, y - 1) == kGrey;
                }
            EXPECT_GT(grey, 20);
            EXPECT_GT(white, grey);
            EXPECT_GT(rising, grey * 3 / 4);
        }
        // The limit at 50 of 100: one blue row, over the bars drawn before it.
        const int row = LimitRow(s);
        EXPECT_EQ(px.At(s.m_nLeft + pw / 2, row), kBlue);
        EXPECT_EQ(px.At(ExpectBar(s, pw, 64, 5, 70).column - 2, row), kBlue);
    }
}

// Two reports in one pixel column: both bars are drawn, the later over the
// earlier, whichever is higher.
TEST_F(IpTvBars, BarsSharingAColumnAreDrawnInOrder) {
    struct Case {
        int64_t first, second;
        COLORREF low, high; // the colours at the bottom and near the top of the higher bar
    } cases[] = {{30, 80, kRed, kRed}, {80, 30, kOwn, kRed}};
    for (const Case& c : cases) {
        for (bool literal : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << c.first << " then " << c.second << (literal ? ", literal" : ""));
            ctrl.RemoveSeries(10, nullptr, nullptr);
            CGraphSeries& s = AddSeries(10, 0, 100, 50, kOwn);
            AddPoint(s, 1000, c.first);
            AddPoint(s, 1001, c.second);
            ctrl.m_nTimeSpan = 4000;
            ctrl.m_bLiteralBars = literal;
            Repaint();
            ClientPixels px(host.m_hWnd);
            const Expected first = ExpectBar(s, ctrl.m_nPlotWidth, 4000, 1000, c.first);
            const Expected second = ExpectBar(s, ctrl.m_nPlotWidth, 4000, 1001, c.second);
            ASSERT_EQ(first.column, second.column);
            const int higher = std::max(first.height, second.height);
            EXPECT_EQ(px.At(first.column, s.m_nBottom - 1), c.low);
            EXPECT_EQ(px.At(first.column, s.m_nBottom - higher + 1), c.high);
        }
    }
}

// Scales that divide by nothing, values at the ends of 32 bits and a span
// of 0: the bars stay inside their plot.
TEST_F(IpTvBars, DegenerateScalesKeepTheBarsInTheirPlot) {
    struct Case {
        const char* what;
        int minimum, maximum, limit;
        unsigned span;
        std::vector<std::pair<int, int64_t>> points;
        bool red, limitLine;
    } cases[] = {
        {"a value range of 0", 0, 0, 0, 60, {{10, 1}, {20, 0xFFFFFFFELL}}, true, false},
        {"a span of 0", 0, 100, 50, 0, {{0, 80}, {1, 80}, {2, 80}}, true, true},
        {"the whole int range",
         INT_MIN,
         INT_MAX,
         INT_MAX / 2,
         60,
         {{10, 0xFFFFFFFFLL}, {20, INT64_MAX}, {30, -5}},
         true,
         true},
        {"a limit below the minimum", 100, 200, 5, 60, {{10, 150}, {20, 101}}, true, true},
        {"offsets before and beyond the span",
         0,
         100,
         0,
         60,
         {{-5, 80}, {61, 80}, {INT_MAX, 80}, {30, 80}},
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ctrl.RemoveSeries(10, nullptr, nullptr);
        CGraphSeries& s = AddSeries(10, 0, 0, c.limit, kOwn);
        s.m_nMin = c.minimum;
        s.m_nMax = c.maximum;
        for (auto [x, v] : c.points)
            AddPoint(s, x, v);
        ctrl.m_nTimeSpan = c.span;
        Repaint();
        ClientPixels px(host.m_hWnd);
        const int left = s.m_nLeft, right = left + ctrl.m_nPlotWidth, top = s.m_nBottom - s.m_nPlotHeight;
        const int all = px.CountAll(kRed) + px.CountAll(kOwn);
        const int inside =
            px.Count(left, top, right, s.m_nBottom, kRed) + px.Count(left, top, right, s.m_nBottom, kOwn);
        EXPECT_EQ(all, inside) << "nothing outside the plot";
        EXPECT_EQ(px.Count(left, top, right, s.m_nBottom, kRed) > 0, c.red);
        EXPECT_EQ(px.CountAll(kBlue) > 0, c.limitLine);
    }
}

// Dense series at random, with missing values, values at and below the
// minimum and samples sharing a second: the columns summed give the
// pixels of drawing every bar in order.
TEST_F(IpTvBars, ColumnSummariesDrawTheLiteralPicture) {
    std::mt19937 rng(20261214);
    for (unsigned span : {40u, 200u, 3000u, 40000u}) {
        SCOPED_TRACE(span);
        ctrl.RemoveSeries(10, nullptr, nullptr);
        ctrl.RemoveSeries(12, nullptr, nullptr);
        CGraphSeries* series[] = {&AddSeries(10, 10, 1000, 500, kOwn), &AddSeries(12, 0, 1000, 700, kGreen)};
        std::uniform_int_distribution<int> value(-50, 1200), gap(0, 20), pick(0, 30);
        for (CGraphSeries* s : series) {
            int x = 0;
            for (int i = 0; i < 20000; ++i) {
                x += pick(rng) == 0 ? gap(rng) * 10 : (gap(rng) < 15 ? 0 : 1);
                int64_t v = value(rng);
                if (pick(rng) == 1) v = 0xFFFFFFFBLL + pick(rng) % 5;
                if (pick(rng) == 2) v = 10;
                AddPoint(*s, x % (int)(span + 10), v);
            }
        }
        ctrl.m_nTimeSpan = span;
        std::vector<uint32_t> summed;
        EXPECT_EQ(DifferingFromLiteral(ctrl, host.m_hWnd, [this] { Repaint(); }, &summed), 0u);
        EXPECT_GT(std::count(summed.begin(), summed.end(), kRed), 1000);
        EXPECT_GT(std::count(summed.begin(), summed.end(), kOwn), 1000);
        EXPECT_GT(std::count(summed.begin(), summed.end(), kGreen), 0);
    }
}

// Live bursts on dense series in time order, as a followed test adds them:
// each report a sample and a second more on the time axis. The bars come
// from column indexes kept between paints, extended by the new samples and
// read at each new scale: limit crossings, missing values, values at and
// below the minimum and one-pixel columns at the plot's right edge give
// the pixels of drawing every bar in order.
TEST_F(IpTvBars, LiveBurstsDrawTheLiteralPicture) {
    std::mt19937 rng(20261215);
    CGraphSeries* series[] = {&AddSeries(10, 10, 1000, 500, kOwn), &AddSeries(12, 0, 1000, 0, kGreen)};
    std::uniform_int_distribution<int> value(-50, 1200), pick(0, 30);
    auto next = [&](int64_t last) -> int64_t {
        switch (pick(rng)) {
        case 0: return 0xFFFFFFFBLL + pick(rng) % 5;
        case 1: return 10;
        case 2: return 500;
        case 3: return last;
        default: return value(rng);
        }
    };
    int x = 0;
    for (int i = 0; i < 40000; ++i) {
        x += pick(rng) < 20 ? 0 : 1;
        for (CGraphSeries* s : series)
            AddPoint(*s, x, next(s->GetCount() ? s->GetValue(s->GetCount() - 1) : 0));
    }
    ctrl.m_nTimeSpan = (unsigned)x;
    for (int burst = 0; burst < 5; ++burst) {
        SCOPED_TRACE(burst);
        // The last second on the plot's right edge.
        for (int r = 0; r < 60; ++r) {
            ++x;
            for (CGraphSeries* s : series)
                AddPoint(*s, x, next(s->GetValue(s->GetCount() - 1)));
            ctrl.m_nTimeSpan = (unsigned)x;
        }
        std::vector<uint32_t> summed;
        EXPECT_EQ(DifferingFromLiteral(ctrl, host.m_hWnd, [this] { Repaint(); }, &summed), 0u);
        EXPECT_GT(std::count(summed.begin(), summed.end(), kRed), 1000);
        EXPECT_GT(std::count(summed.begin(), summed.end(), kOwn), 100);
        // The rightmost column holds the last second's bars; missing values
        // and values above the axis reach the plot's top row.
        const CGraphSeries& s = *series[0];
        ClientPixels px(host.m_hWnd);
        const int topRow = s.m_nBottom - s.m_nPlotHeight;
        EXPECT_GT(px.Count(s.m_nLeft, topRow, s.m_nLeft + ctrl.m_nPlotWidth, topRow + 1, kGrey), 50);
        EXPECT_NE(px.At(s.m_nLeft + ctrl.m_nPlotWidth - 1, s.m_nBottom - 1), kWhite);
    }
}

} // namespace
} // namespace graphiptvdraw_test
