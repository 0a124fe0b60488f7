// The screen picture of the graph control, read back as pixels at places
// computed from the layout rules, and as recorded texts.
#include "graph_test_host.h"

#include "graphtools.h"

namespace graphtest {
namespace {

using namespace graphtools;

const __time64_t kDrawT0 = CTime(2026, 3, 29, 1, 30, 0).GetTime(); // the night clocks go forward

// 600 × 400 and one series: area 380 × 565, left 82, plot width 478, base
// line 375; a span of 478 s makes one pixel a second.
class SeriesPicture : public GraphTest {
protected:
    void SetUp() override {
        GraphTest::SetUp();
        Host(600, 400);
        ctrl.m_nTimeSpan = 478;
        ctrl.m_nGraphCount = 1;
        ctrl.SetGridLines(FALSE); // grey, and drawn over the bars
    }
    // The column of the bar of a kind 0 sample at second x (two pixels wide
    // at one pixel a second: x + 81 and x + 82).
    static int Column(int x) { return 82 + x; }
};

TEST_F(SeriesPicture, LayoutAndThresholdColours) {
    ctrl.AddSeries(MakeSeries(0, 0, 100, 50, {{100, 30}, {300, 80}, {400, 0}}, kDrawT0));
    Repaint();
    const CGraphSeries& s = *ctrl.m_pSeriesList->GetHead();
    EXPECT_EQ(s.m_nAreaHeight, 380);
    EXPECT_EQ(s.m_nAreaWidth, 565);
    EXPECT_EQ(s.m_nLeft, 82);
    EXPECT_EQ(ctrl.m_nPlotWidth, 478);
    EXPECT_EQ(s.m_nBottom, 375);
    const int ph = s.m_nPlotHeight;
    const double scale = (ph - ph / 20) / 100.0;
    const int h30 = (int)(30 * scale), h80 = (int)(80 * scale), e = (int)(50 * scale);
    Pixels px(host.m_hWnd);
    // Below the threshold red, at or above green; both end one pixel above the base line.
    EXPECT_EQ(px.At(Column(100), 375 - 2), kRed);
    EXPECT_EQ(px.At(Column(100), 375 - h30), kRed);
    EXPECT_EQ(px.At(Column(100), 375 - h30 - 2), kWhite);
    EXPECT_EQ(px.Count(Column(100) - 1, 375 - h30 - 3, Column(100) + 1, 375, kRed), 2 * (h30 - 1));
    EXPECT_EQ(px.At(Column(300), 375 - h80 + 1), kGreen);
    EXPECT_EQ(px.At(Column(300) + 1, 375 - 10), kWhite) << "two pixels wide";
    // A sample at the minimum draws nothing.
    EXPECT_EQ(px.At(Column(400), 375 - 2), kWhite);
    // The threshold line, blue and 2 wide, over the whole plot.
    EXPECT_EQ(px.At(82 + 200, 375 - e), kBlue);
    EXPECT_EQ(px.At(82 + 470, 375 - e), kBlue);
}

TEST_F(SeriesPicture, GridLinesAndValueLabelsAtTheTicks) {
    ctrl.SetGridLines(TRUE);
    ctrl.AddSeries(MakeSeries(0, 0, 100, 0, {{100, 100}}, kDrawT0));
    const auto texts = tk::TextsDrawn(tk::RecordPaint(host.m_hWnd));
    const int ph = ctrl.m_pSeriesList->GetHead()->m_nPlotHeight;
    const double step = (ph - ph / 20) / 5.0;
    Pixels px(host.m_hWnd);
    EXPECT_EQ(px.At(82 + 300, 375), kBlack) << "the x axis";
    for (int j = 1; j <= 5; ++j) {
        EXPECT_EQ(px.At(82 + 300, (int)(375 - j * step)), kGrey) << j;
        EXPECT_EQ(px.At(82 + 101, (int)(375 - j * step)), kGrey) << "over the bar " << j;
    }
    for (const char16_t* label : {u"0", u"20", u"40", u"60", u"80", u"100"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), std::u16string(label)), texts.end());
}

TEST_F(SeriesPicture, ASampleOneUnitAboveTheMinimumIsFourPixelsHigh) {
    ctrl.AddSeries(MakeSeries(0, 0, 1000, 0, {{100, 1}}, kDrawT0));
    Repaint();
    Pixels px(host.m_hWnd);
    // Rows base - 4 to base - 2 are the bar (its lower edge is base - 1, excluded).
    EXPECT_EQ(px.Count(Column(100), 360, Column(100) + 1, 375, kGreen), 3);
    EXPECT_EQ(px.At(Column(100), 375 - 4), kGreen);
    EXPECT_EQ(px.At(Column(100), 375 - 5), kWhite);
}

// Two samples one second apart in a span ten times the plot width fall in
// one column: the second is drawn only when its top lies lower.
TEST_F(SeriesPicture, SameColumnDrawsOnlyAShorterLaterBar) {
    struct Case {
        int64_t first, second;
        int redPixels, greenPixels; // in the column, above the base line
    };
    ctrl.m_nTimeSpan = 4780;
    for (const Case c : {Case{80, 30, 1, 1}, Case{30, 80, 1, 0}}) {
        int max;
        int min;
        ctrl.RemoveSeries(0, &max, &min);
        ctrl.AddSeries(MakeSeries(0, 0, 100, 50, {{1000, c.first}, {1001, c.second}}, kDrawT0));
        Repaint();
        Pixels px(host.m_hWnd);
        const int x = 82 + 100; // (int)(1000 × 0.1) + 1 = 101 is the right edge
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
        EXPECT_EQ(px.Count(x, 100, x + 1, 374, kRed) > 0, c.redPixels > 0);
        EXPECT_EQ(px.Count(x, 100, x + 1, 374, kGreen) > 0, c.greenPixels > 0);
    }
}

TEST_F(SeriesPicture, TwoSidedMissingValueIsHatchedUpward) {
    ctrl.AddSeries(MakeSeries(2, 0, 100, 0, {{100, -32768}, {150, 0}, {200, 0}, {250, 20}}, kDrawT0));
    Repaint();
    const CGraphSeries& s = *ctrl.m_pSeriesList->GetHead();
    const int base = s.m_nBottom, ph = s.m_nPlotHeight;
    EXPECT_EQ(base, 380 - ph - 5);
    Pixels px(host.m_hWnd);
    // The bar of the second sample shows the first one's missing value,
    // from x 100 to 150, hatched grey over the whole upper half.
    EXPECT_GT(px.Count(82 + 105, base - ph, 82 + 148, base - 1, kGrey), 100);
    EXPECT_EQ(px.Count(82 + 105, base - ph, 82 + 148, base - 1, kGreen), 0);
    EXPECT_EQ(px.Count(82 + 105, base + 2, 82 + 148, base + ph, kGrey), 0) << "nothing below the centre";
    // A value equal to the minimum (the centre) draws nothing.
    EXPECT_EQ(px.Count(82 + 155, base - ph, 82 + 198, base + ph, kGreen), 0);
}

TEST_F(SeriesPicture, StateRowsFillSinceThePreviousEntry) {
    const COLORREF purple = RGB(128, 0, 128);
    ctrl.m_nSignalCount = 1;
    ctrl.AddSeries(MakeSeries(0, 0, 100, 0, {{0, 0}}, kDrawT0));
    ctrl.AddSignal(MakeSignal(0, purple, {{0, 0}, {100, 1}, {200, 0xFB}, {300, 0}}, kDrawT0));
    Repaint();
    const CGraphSignal& g = *ctrl.m_pSignalList->GetHead();
    EXPECT_EQ(g.m_nBottom, 400 - 23);
    EXPECT_EQ(g.m_nLeft, 82);
    EXPECT_EQ(g.m_nPlotHeight, 7);
    const int plot = ctrl.m_nPlotWidth; // 565 - 82 - 5
    EXPECT_EQ(plot, 478);
    const int base = g.m_nBottom;
    Pixels px(host.m_hWnd);
    EXPECT_EQ(px.At(82 + 50, base - 3), purple) << "state 1 holds from 0 to 100";
    EXPECT_GT(px.Count(82 + 105, base - 6, 82 + 195, base - 1, kGrey), 20) << "missing state hatched";
    EXPECT_EQ(px.Count(82 + 205, base - 6, 82 + 295, base - 1, purple), 0) << "state 0 draws nothing";
}

TEST_F(SeriesPicture, CursorLineAtItsTime) {
    ctrl.AddSeries(MakeSeries(0, 0, 100, 0, {{0, 0}, {400, 0}}, kDrawT0));
    ctrl.SetCursorTime(CTime(kDrawT0 + 250));
    Repaint();
    EXPECT_EQ(ctrl.m_nCursorX, 82 + 250);
    Pixels px(host.m_hWnd);
    EXPECT_EQ(px.At(82 + 250, 10), kBlack);
    EXPECT_EQ(px.At(82 + 250, 394), kBlack);
    // Before the first sample, or right of the plot: no cursor.
    for (__time64_t t : {kDrawT0 - 1, kDrawT0 + 479}) {
        ctrl.SetCursorTime(CTime(t));
        EXPECT_EQ(ctrl.m_nCursorX, 0);
    }
}

TEST_F(SeriesPicture, TimeLabelFormatsFollowTheSpan) {
    const struct {
        unsigned span;
        bool signalRow;
        const char16_t* first;
    } cases[] = {
        {719, false, u"01:30:00"},           {720, false, u"01:30"},  {86400, false, u"01:30"},
        {86401, false, u"29.03.2026 01:30"}, {86401, true, u"01:30"}, // state rows never show the date
    };
    for (const auto& c : cases) {
        while (!ctrl.m_pSignalList->IsEmpty())
            ctrl.RemoveSignal(ctrl.m_pSignalList->GetHead()->m_nId);
        ctrl.RemoveSeries(0, nullptr, nullptr);
        ctrl.AddSeries(MakeSeries(0, 0, 100, 0, {{0, 5}}, kDrawT0));
        ctrl.m_nSignalCount = c.signalRow ? 1 : 0;
        if (c.signalRow) ctrl.AddSignal(MakeSignal(0, kRed, {{0, 1}}, kDrawT0));
        ctrl.m_nTimeSpan = c.span;
        const auto texts = tk::TextsDrawn(tk::RecordPaint(host.m_hWnd));
        SCOPED_TRACE(c.span);
        EXPECT_NE(std::find(texts.begin(), texts.end(), std::u16string(c.first)), texts.end());
    }
    // The last label of the 86401 s span crosses the clock change: 02:30 does not exist.
    const auto texts = tk::TextsDrawn(tk::RecordPaint(host.m_hWnd));
    EXPECT_NE(std::find(texts.begin(), texts.end(), u"01:30"), texts.end());
}

TEST_F(SeriesPicture, HitTestsTurnPointsIntoTimesAndRanges) {
    ctrl.m_nTimeSpan = 956; // two seconds a pixel
    ctrl.AddSeries(MakeSeries(0, 0, 100, 0, {{0, 5}, {900, 5}}, kDrawT0));
    Repaint();
    const CGraphSeries& s = *ctrl.m_pSeriesList->GetHead();
    CTime t;
    ASSERT_TRUE(ctrl.GetTimeAt(83, 300, &t));
    EXPECT_EQ(t.GetTime(), kDrawT0 + 2);
    EXPECT_EQ(ctrl.m_tCursor.GetTime(), kDrawT0 + 3);
    EXPECT_FALSE(ctrl.GetTimeAt(20, 300, &t));
    // A rectangle outside every series area: the last series and its full range.
    int lo = -1, hi = -1;
    CTime from, to;
    ASSERT_TRUE(ctrl.GetRangeAt(2, 2, 40, 20, &lo, &hi, &from, &to));
    EXPECT_EQ(lo, s.m_nMin);
    EXPECT_EQ(hi, s.m_nMax);
    EXPECT_EQ(from.GetTime(), kDrawT0);
    EXPECT_EQ(to.GetTime(), kDrawT0 + 2);
    // Inside: times of the two x, values of the two y at r = (plot height − 12) / range.
    const double r = (s.m_nPlotHeight - 12) / 100.0;
    ASSERT_TRUE(ctrl.GetRangeAt(92, 300, 132, 200, &lo, &hi, &from, &to));
    EXPECT_EQ(from.GetTime(), kDrawT0 + 20);
    EXPECT_EQ(to.GetTime(), kDrawT0 + 100);
    EXPECT_EQ(lo, (int)((375 - 300) / r));
    EXPECT_EQ(hi, (int)((375 - 200) / r));
}

TEST_F(GraphTest, TooSmallWindowShowsOnlyTheMessage) {
    const struct {
        int W, H;
        bool message;
    } cases[] = {{600, 69, true}, {600, 70, false}, {134, 300, true}, {135, 300, false}};
    for (const auto& c : cases) {
        if (host.m_hWnd) host.DestroyWindow();
        ctrl.RemoveSeries(0, nullptr, nullptr);
        ctrl.AddSeries(MakeSeries(0, 0, 100, 0, {{0, 50}}, kDrawT0));
        ctrl.m_nTimeSpan = 100;
        Host(c.W, c.H);
        const auto calls = tk::RecordPaint(host.m_hWnd);
        const auto texts = tk::TextsDrawn(calls);
        const std::u16string message =
            u"You have chosen to many graphs and/or signals for the current size of this window!";
        SCOPED_TRACE(testing::Message() << c.W << " x " << c.H);
        if (c.message) {
            ASSERT_EQ(texts, std::vector<std::u16string>{message});
            const auto at = tk::CallsOf(calls, tk::DrawOp::Text);
            EXPECT_EQ(at[0].points[0].x, 10);
            EXPECT_EQ(at[0].points[0].y, 10);
            EXPECT_TRUE(tk::CallsOf(calls, tk::DrawOp::LineTo).empty());
        } else {
            EXPECT_GT(texts.size(), 1u);
        }
    }
}

TEST_F(GraphTest, PaintingLeavesNoObjectsBehind) {
    Host(500, 300);
    ctrl.m_nTimeSpan = 60;
    ctrl.m_nSignalCount = 1;
    ctrl.AddSeries(MakeSeries(1, 0, 100, 40, {{0, 50}, {10, 0xFFFFFFFB}, {20, 10}}, kDrawT0));
    ctrl.AddSignal(MakeSignal(1, kBlue, {{0, 1}, {30, 0xFC}, {40, 0}}, kDrawT0));
    tk::RecordPaint(host.m_hWnd);
    const DWORD before = tk::GdiObjectCount();
    tk::RecordPaint(host.m_hWnd);
    EXPECT_EQ(tk::GdiObjectCount(), before);
}

} // namespace
} // namespace graphtest
