// The xDSL time graph and its legend on screen: time labels in a fixed zone,
// bars and lines by mode, grouping of more samples than pixels, the view
// range, and the legend's columns.
#include "test_widgets_page.h"

#include "graph_palette.h"
#include "xdsl_colours.h"

using namespace graphtest;
namespace gp = graph_palette;

namespace {

// Fixture for the time graph. Its tests lay the graph out, add samples and paint, then compare the
// recorded draw calls with pixel positions worked out by hand.
class XdslTest : public WidgetsPageTest {
protected:
    CXdslGraphs& g() { return page.m_xdsl; }
    // Area 600 x 120: plot left 5, x axis at 112; 250 y units of 0.448 pixels.
    void Layout(UINT count, UINT mode, BOOL labels = TRUE) {
        const RECT rc{0, 0, 600, 120};
        g().SetScale(0, 250, count, &rc, &page, mode, labels);
    }
    // Paints anew on each call, so samples, mode and view range have to be set before it.
    std::vector<DrawCall> Bars() { return Calls(PaintChecked(g()), DrawOp::Rectangle); }

    // Keeps the expected label texts independent of the machine's zone: second 0 reads 1:00:00.
    FixedTimeZone zone_;
};

// Six labels split the duration into fifths of whole seconds: 86400 / 5 = 17280 s takes 1:00:00 to
// 5:48:00. For 86401 the fifth is cut to 17280 again, so the last label reads 1:00:00, not
// 1:00:01, yet the extra second is enough to bring in the dates.
TEST_F(XdslTest, TimeLabelsInLocalTimeWithDatesPastOneDay) {
    struct Case {
        int64_t start, duration;
        BOOL labels;
        std::vector<std::u16string> texts;
    } cases[] = {
        {0, 86400, TRUE, {u"1:00:00", u"5:48:00", u"10:36:00", u"15:24:00", u"20:12:00", u"1:00:00"}},
        {0,
         86401,
         TRUE,
         {u"01.01.1970 1:00:00", u"01.01.1970 5:48:00", u"01.01.1970 10:36:00", u"01.01.1970 15:24:00",
          u"01.01.1970 20:12:00", u"02.01.1970 1:00:00"}},
        {0, 86400, FALSE, {}},
        // Times without calendar fields.
        {-1000000000000LL,
         5,
         TRUE,
         {u"-1:-01:-01", u"-1:-01:-01", u"-1:-01:-01", u"-1:-01:-01", u"-1:-01:-01", u"-1:-01:-01"}},
        {INT64_MAX,
         100000,
         TRUE,
         {u"00.00.00 -1:-01:-01", u"00.00.00 -1:-01:-01", u"00.00.00 -1:-01:-01", u"00.00.00 -1:-01:-01",
          u"00.00.00 -1:-01:-01", u"00.00.00 -1:-01:-01"}},
    };
    for (const Case& c : cases) {
        Layout(100, 0, c.labels);
        g().SetTimeAxis(c.start, c.duration);
        auto calls = PaintChecked(g());
        EXPECT_EQ(Texts(calls), c.texts) << c.duration;
        // Five ticks at 5 + trunc(5.02 x 20 j), labels 17 to their left.
        const int ticks[] = {105, 205, 306, 406, 507};
        for (int x : ticks)
            EXPECT_EQ(VerticalLinesAt(calls, x).size(), 1u) << x;
        // Positions are looked up by text, so the case without labels has nothing to find, and the
        // cases with other starts repeat one text six times.
        if (c.labels && c.start == 0) {
            EXPECT_TRUE(Same(FindText(calls, c.texts[0])->points[0], POINT{5 + 5 - 20, 117}));
            EXPECT_TRUE(Same(FindText(calls, c.texts[2])->points[0], POINT{205 - 17, 117}));
        }
    }
}

// In mode 2 a segment runs from the sample before to its own. Colour index 4 at sample 3 gives a
// bar instead, so no segment ends at sample 3 or 4.
TEST_F(XdslTest, GreySampleBreaksTheLineAndUnknownIndexesDrawGrey) {
    Layout(10, 2);
    for (UINT i = 0; i < 10; ++i)
        g().AddValue(100 + 10 * i, i == 3 ? 4 : i == 7 ? 9 : 0);
    auto calls = PaintChecked(g());
    auto lines = LinesIn(calls, gp::kGreen);
    ASSERT_EQ(lines.size(), 6u); // samples 1, 2, 5, 6, 8 and 9
    auto bars = Calls(calls, DrawOp::Rectangle);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].brush.lbColor, gp::kGrey);
    // x step 50.2: the line starts afresh at sample 4.
    EXPECT_TRUE(Same(lines[2].points[0], POINT{5 + 200, 112 - (int)(140 * (112.0 / 250))}));
    // Sample 3 would lie at 5 + trunc(50.2 x 3) = 155.
    for (const DrawCall& l : lines)
        EXPECT_NE(l.points[1].x, 5 + 150);
    // Index 9 has no colour: a grey segment of the line, which goes on.
    auto grey = LinesIn(calls, gp::kGrey);
    ASSERT_EQ(grey.size(), 1u);
    EXPECT_EQ(grey[0].points[1].x, 5 + 351);
}

// Sample 101 shares its run with sample 100, which is 10. Modes 0 and 7 keep the larger value, so
// that bar reaches 112 - 250 x 0.448 = 0, the top of the area; in mode 1 the peak is lost.
TEST_F(XdslTest, GroupsKeepASingleHighSampleByMaximumOnly) {
    // 960 samples over 502 pixels: runs of 2.
    const std::pair<UINT, bool> modes[] = {{0, true}, {1, false}, {7, true}};
    for (auto [mode, shown] : modes) {
        g().m_aSamples.RemoveAll();
        Layout(960, mode);
        for (UINT i = 0; i < 960; ++i)
            g().AddValue(i == 101 ? 250 : 10, 0);
        auto bars = Bars();
        EXPECT_EQ(g().m_nGroup, 2);
        ASSERT_EQ(bars.size(), 480u) << mode;
        const bool tall =
            std::any_of(bars.begin(), bars.end(), [](const DrawCall& b) { return b.points[1].y == 0; });
        EXPECT_EQ(tall, shown) << mode;
    }
}

TEST_F(XdslTest, ViewRangeStopsAtTheLastSample) {
    Layout(20, 1);
    for (UINT i = 0; i < 20; ++i)
        g().AddValue(300, i % 6); // clamped to 250
    EXPECT_EQ(g().m_aSamples[0].nValue, 250u);
    // Asks for more samples than there are: only 10 to 19 are drawn.
    EXPECT_TRUE(g().SetViewRange(10, 50));
    auto bars = Bars();
    ASSERT_EQ(bars.size(), 10u);
    EXPECT_EQ(bars[0].points[0].x, 5);           // sample 10 in slot 0
    EXPECT_EQ(bars[0].brush.lbColor, gp::kGrey); // colour index 10 % 6 = 4
    EXPECT_EQ(bars[1].brush.lbColor, gp::kOrange);
    EXPECT_EQ(bars[2].brush.lbColor, gp::kGreen);
    EXPECT_TRUE(g().SetViewRange(5, 0));
    EXPECT_TRUE(Bars().empty());
    // The end saturates, where 0xFFFFFFF0 + 0x100 would wrap to 0xF0 in 32 bits. The start lies
    // past the samples either way, so m_nLast has to be checked as well as the bars.
    EXPECT_TRUE(g().SetViewRange(0xFFFFFFF0, 0x100));
    EXPECT_EQ(g().m_nLast, 0xFFFFFFFFu);
    EXPECT_TRUE(Bars().empty());
}

// Equal limits of 7 leave a value span of zero. At 600 wide the margins take 98 pixels, so 90 and
// 99 lie on either side of that; even then a run must hold at least one sample.
TEST_F(XdslTest, NarrowPlotsAndEmptyRangesStayDefined) {
    const RECT rects[] = {{0, 0, 90, 120}, {0, 0, 99, 120}, {0, 0, 0, 0}};
    for (const RECT& rc : rects) {
        g().SetScale(7, 7, 960, &rc, &page, 0, TRUE);
        for (UINT i = 0; i < 50; ++i)
            g().AddValue(i, i);
        PaintChecked(g());
        EXPECT_GE(g().m_nGroup, 1);
    }
}

class LegendTest : public WidgetsPageTest {
protected:
    CXdslGraphsLegend& g() { return page.m_legend; }
};

// Rows are 14 apart from y 15. Four boxes of 10 fit into the height of 80; a fifth would span 71
// to 81, so it goes back to y 15, 180 further right.
TEST_F(LegendTest, EntriesContinueInANewColumnWhenTheHeightIsUsed) {
    const RECT rc{20, 30, 320, 110}; // 80 high; drawing starts at the top
    g().SetArea(&rc, &page);
    g().m_strTitle = _T("Legend synchronisation:");
    const UINT colours[] = {2, 1, 3, 5, 0};
    for (UINT c : colours)
        g().AddEntry(c, _T("DSL"));
    auto calls = PaintChecked(g());
    auto boxes = Calls(calls, DrawOp::Rectangle);
    ASSERT_EQ(boxes.size(), 5u);
    const POINT tops[] = {{20, 15}, {20, 29}, {20, 43}, {20, 57}, {200, 15}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(Same(boxes[i].points[0], tops[i])) << i;
        EXPECT_EQ(boxes[i].points[1].y, tops[i].y + 10);
        EXPECT_EQ(boxes[i].brush.lbColor, XdslColour(colours[i]));
    }
    auto texts = Calls(calls, DrawOp::TextInRect);
    // The heading comes first, so texts[i + 1] belongs to boxes[i].
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_TRUE(Same(texts[0].points[1], POINT{320, 15}));
    // Text boxes widen with the index of the column's first entry.
    EXPECT_TRUE(Same(texts[1].points[0], POINT{34, 13}));
    EXPECT_TRUE(Same(texts[1].points[1], POINT{34 + 155, 26}));
    // Entry 4 opens the second column: 155 x (4 + 1) = 775 wide.
    EXPECT_TRUE(Same(texts[5].points[1], POINT{214 + 155 * 5, 26}));
    EXPECT_EQ(PixelAt(g().m_hWnd, 25, 20), gp::kRed);
}

TEST_F(LegendTest, HeadingOnlyAndUncolouredEntries) {
    const RECT rc{0, 0, 300, 80};
    g().SetArea(&rc, &page);
    g().m_strTitle = _T("Legend");
    EXPECT_EQ(Texts(PaintChecked(g())), std::vector<std::u16string>{u"Legend"});
    g().AddEntry(4, _T("grey"));
    g().AddEntry(9, _T("none"));
    auto boxes = Calls(PaintChecked(g()), DrawOp::Rectangle);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].brush.lbColor, gp::kGrey);
    // Index 9 has no colour. The graph draws it grey, but the legend outlines the box in black and
    // fills it with the button face colour.
    EXPECT_EQ(boxes[1].pen.lopnColor, gp::kBlack);
    EXPECT_EQ(boxes[1].brush.lbColor, ::GetSysColor(COLOR_BTNFACE));
}

} // namespace
