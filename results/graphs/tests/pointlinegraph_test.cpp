// The point-line graph on screen: the line through the points in the order
// added, the circles, and the axis labels.
#include "test_widgets_page.h"

#include "graph_palette.h"

using namespace graphtest;
namespace gp = graph_palette;

namespace {

// Area 400 x 168, 100 x units: plot left 15, 3.35 pixels per unit,
// baseline 140, 1.22 pixels per y unit, the unit's room above: plot top 18.
// On screen a label "100" (15 pixels) moves the axis to 20: 3.3 pixels per
// unit.
class PointLineTest : public WidgetsPageTest {
protected:
    CPointLineGraph& g() { return page.m_pointLine; }
    void Layout(UINT yMax = 100, UINT xCount = 100) {
        const RECT rc{0, 0, 400, 168};
        g().SetScale(0, yMax, xCount, &rc, &page);
    }
};

TEST_F(PointLineTest, PointsAreJoinedInTheOrderAddedFromTheCirclesRightEdge) {
    Layout();
    g().AddValue(50, 80);
    g().AddValue(20, 10);  // left of its predecessor: the line runs backward
    g().AddValue(400, 50); // clamped to 100
    auto calls = PaintChecked(g());
    auto lines = LinesIn(calls, gp::kBlue);
    ASSERT_EQ(lines.size(), 2u);
    // Point 1 at (20 + 264, 140 - 61); the arc leaves the pen 2 to its right.
    EXPECT_TRUE(Same(lines[0].points[0], POINT{286, 79}));
    EXPECT_TRUE(Same(lines[0].points[1], POINT{53, 140 - 24}));
    EXPECT_TRUE(Same(lines[1].points[0], POINT{55, 116}));
    EXPECT_TRUE(Same(lines[1].points[1], POINT{20 + 165, 18}));
    EXPECT_EQ(g().m_aPoints[2].nValue, 100u);
    // The circle around point 1 on screen: blue at its top, its inside clear.
    EXPECT_EQ(PixelAt(g().m_hWnd, 284, 77), gp::kBlue);
}

TEST_F(PointLineTest, AxisLabels) {
    struct Case {
        UINT yMax, xCount, divisor;
        std::vector<std::u16string> labels;
    } cases[] = {
        {100, 100, 1, {u"0", u"20", u"40", u"60", u"80", u"100", u"0", u"20", u"40", u"60", u"80", u"100"}},
        {100,
         100,
         10,
         {u"0", u"20", u"40", u"60", u"80", u"100", u"0.0", u"2.0", u"4.0", u"6.0", u"8.0", u"10.0"}},
        // A span under five: each whole value once.
        {3, 12, 1, {u"0", u"1", u"2", u"3", u"0", u"2", u"4", u"6", u"8", u"10"}},
    };
    for (const Case& c : cases) {
        g().m_nXDivisor = c.divisor;
        Layout(c.yMax, c.xCount);
        EXPECT_EQ(Texts(PaintChecked(g())), c.labels);
    }
}

TEST_F(PointLineTest, EmptyRangesStayDefined) {
    const RECT rc{0, 0, 400, 150};
    g().SetScale(5, 5, 0, &rc, &page);
    EXPECT_EQ(g().m_fXStep, 0.0f);
    EXPECT_EQ(g().m_dYScale, 0.0);
    g().AddValue(7, 0xFFFFFFFF);
    g().AddValue(0xFFFFFFFF, 3);
    PaintChecked(g());
    g().SetScale(9, 2, 10, &rc, &page); // minimum above maximum: unsigned span
    PaintChecked(g());
    g().ClearValues();
    EXPECT_EQ(g().m_aPoints.GetSize(), 0);
}

} // namespace
