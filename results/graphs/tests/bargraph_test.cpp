// The bar graph on screen: grid labels, bars, clamping and second-value
// marks, read from the recorder.
#include "test_widgets_page.h"

#include "graph_palette.h"

using namespace graphtest;
namespace gp = graph_palette;

namespace {

// Area 400 x 150, eight slots: plot left 15, slot width 335 / 8 = 41.875,
// baseline 122, 1.22 pixels per unit from 0 to 100. A label "100" (15
// pixels) moves the axis to 20 on screen: slots of 330 / 8 = 41.25.
class BarTest : public WidgetsPageTest {
protected:
    CBarGraph& g() { return page.m_bar; }
    // Baseline 140, the unit's room above the plot: plot top 18.
    void Layout(float yMax, UINT count = 8) {
        const RECT rc{0, 0, 400, 168};
        g().SetScale(0.0f, yMax, count, &rc, &page);
    }
    std::vector<DrawCall> Bars(const std::vector<DrawCall>& calls) { return Calls(calls, DrawOp::Rectangle); }
};

TEST_F(BarTest, GridLabelsStepByAFifthOfTheRange) {
    struct Case {
        float yMin, yMax;
        std::vector<std::u16string> labels;
    } cases[] = {
        {0.0f, 100.0f, {u"0", u"20", u"40", u"60", u"80", u"100"}},
        {50.0f, 100.0f, {u"0", u"10", u"20", u"30", u"40", u"50"}},
        {0.0f, 3.0f, {u"0", u"1", u"2", u"3"}}, // a range under 5: each whole value once
    };
    const RECT rc{0, 0, 400, 168};
    for (const Case& c : cases) {
        g().SetScale(c.yMin, c.yMax, 8, &rc, &page);
        auto texts = Texts(PaintChecked(g()));
        EXPECT_EQ(texts, c.labels) << c.yMax;
    }
    EXPECT_EQ(g().m_nPlotTop, 18);
}

TEST_F(BarTest, BarsFillTheMiddleOfTheirSlots) {
    Layout(100.0f);
    g().AddBar(50.0, 64, 1, 0, 0.0);
    g().AddBar(0.0, 128, 0, 0, 0.0);   // no bar, but label and tick
    g().AddBar(150.0, 256, 2, 0, 0.0); // clamped to 100
    g().AddBar(-20.0, 512, 5, 0, 0.0); // downwards, grey for an unknown colour
    EXPECT_EQ(g().m_aBars[2].value, 100.0);
    auto calls = PaintChecked(g());
    auto bars = Bars(calls);
    ASSERT_EQ(bars.size(), 3u);
    // Slot 0: 20 + 10 to 20 + 41 - 10, up to 140 - 61.
    EXPECT_TRUE(Same(bars[0].points[0], POINT{30, 140}));
    EXPECT_TRUE(Same(bars[0].points[1], POINT{51, 79}));
    EXPECT_EQ(bars[0].brush.lbColor, gp::kGreen);
    EXPECT_EQ(bars[1].points[1].y, 18);
    EXPECT_EQ(bars[1].brush.lbColor, gp::kRed);
    EXPECT_EQ(bars[2].points[1].y, 140 + 24);
    EXPECT_EQ(bars[2].brush.lbColor, gp::kGrey);
    EXPECT_EQ(bars[2].pen.lopnColor, gp::kGrey);
    auto texts = Texts(calls);
    for (const char16_t* t : {u"64", u"128", u"256", u"512"})
        EXPECT_EQ(Count(texts, t), 1);
    // Label of slot 1 at its centre 20 + 41 + 20 less 7; its tick below the baseline.
    const DrawCall* label = FindText(calls, u"128");
    EXPECT_TRUE(Same(label->points[0], POINT{74, 145}));
    EXPECT_EQ(VerticalLinesAt(calls, 81).size(), 1u);
    EXPECT_EQ(PixelAt(g().m_hWnd, 35, 118), gp::kGreen);
}

TEST_F(BarTest, MoreBarsThanSlotsContinueRightOfThePlot) {
    Layout(100.0f, 2);
    for (int i = 0; i < 3; ++i)
        g().AddBar(10.0, i, 0, 0, 0.0);
    auto bars = Bars(PaintChecked(g()));
    ASSERT_EQ(bars.size(), 3u);
    // Slots of 165 pixels; the third starts at 20 + 330.
    EXPECT_EQ(bars[2].points[0].x, 20 + 330 + 41);
}

TEST_F(BarTest, SecondValueMarksByFlagOnScreen) {
    Layout(100.0f);
    g().AddBar(50.0, 1, 1, 1, 80.0);
    g().AddBar(0.0, 2, 1, 1, 120.0); // no bar: the mark still shows, clamped
    g().AddBar(50.0, 3, 1, 0, 80.0); // not marked on screen
    EXPECT_TRUE(LinesIn(PaintChecked(g()), gp::kOrange).empty());
    g().EnableSecondValue(TRUE);
    auto marks = LinesIn(PaintChecked(g()), gp::kOrange);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_TRUE(Same(marks[0].points[0], POINT{20, 140 - 97}));
    EXPECT_TRUE(Same(marks[0].points[1], POINT{61, 140 - 97}));
    EXPECT_EQ(marks[1].points[0].y, 18);
    EXPECT_EQ(marks[0].pen.lopnWidth.x, 2);
}

TEST_F(BarTest, EmptyRangesAndSlotsStayDefined) {
    const RECT rc{0, 0, 400, 150}, narrow{0, 0, 20, 10};
    g().SetScale(7.0f, 7.0f, 0, &rc, &page);
    EXPECT_EQ(g().m_fSlotWidth, 0.0f);
    EXPECT_EQ(g().m_dYScale, 0.0);
    g().AddBar(3.0, 1, 0, 1, 3.0);
    PaintChecked(g());
    g().SetScale(0.0f, 100.0f, 8, &narrow, &page);
    EXPECT_EQ(g().m_fSlotWidth, 0.0f);
    PaintChecked(g());
}

} // namespace
