// The line graph: layout, data and cursor, axes of its kinds, range labels,
// markers and series, read back from the recorder and the rendering.
#include "graph_scaling.h"
#include "graph_test_support.h"
#include "value_axis_reading.h"

#include "graph_palette.h"

using namespace graphtest;
namespace gp = graph_palette;

namespace {

// The tests drive the page's own m_line: Layout gives it a scale, points and fields are then set
// directly, and Paint records what the widget draws. Expected positions come from the layout
// rectangle, so a change to it moves the numbers 25, 90 and 587 used in the tests below.
class LineGraphTest : public GraphPageTest {
protected:
    CGraphicLine& g() { return page.m_line; }
    // Plot left 25, right 587, bottom 90.
    void Layout(int bottom, int top, int labelMin, int kind, UINT points = 256, float xPerPoint = 4.3125f) {
        // The plot begins 15 pixels inside the left edge (10 + 15 = 25) and ends 48 above the
        // bottom (138 - 48 = 90). With 256 points, the 587 - 25 - 50 = 512 pixels left for data
        // give 2 pixels a point, which the expected x values build on.
        RECT rc{10, 20, 587, 138};
        g().SetScale(bottom, top, labelMin, top, 1, &rc, &page);
        g().SetXAxis(points, kind, xPerPoint);
    }
    // Fills the y axis block and keeps the label step equal to the block's step. Labels show the
    // raw value divided by div, so 25 with a divisor of 10 reads 2.5.
    void ScopeY(int mn, int mx, WORD step, WORD div) {
        g().m_axisY = tagScopeAxis{mn, mx, step, div, kGraphNoUnit};
        g().m_nYLabelStep = step;
    }
    std::vector<DrawCall> Paint() { return tk::RecordPaint(g().m_hWnd); }
    // Finds the y labels by how they are drawn: in a rectangle with DT_RIGHT, while the tone axis
    // places its labels by text alignment. Drawing order is kept, and the expected lists run from
    // the axis minimum upwards.
    std::vector<std::u16string> RightAlignedTexts(const std::vector<DrawCall>& calls) {
        std::vector<std::u16string> out;
        for (const DrawCall& c : calls)
            if (c.op == DrawOp::TextInRect && (c.flags & DT_RIGHT) && !c.text.empty()) out.push_back(c.text);
        return out;
    }
};

TEST_F(LineGraphTest, DefaultsAndLayout) {
    CGraphicLine fresh;
    EXPECT_EQ(fresh.m_nYMax, 150u);
    EXPECT_EQ(fresh.m_nCursor, 257u);
    EXPECT_EQ(fresh.m_axisY.nUnit, kGraphNoUnit);
    EXPECT_EQ(fresh.m_axisX.nStep, 1);
    EXPECT_TRUE(fresh.IsKindOf(RUNTIME_CLASS(CADSLGraphic)));
    EXPECT_STREQ(RUNTIME_CLASS(CGraphicLine)->m_lpszClassName, "CGraphicLine");
    // 0xFFFF is the schema MFC gives a class without serialization. CreateObject works all the
    // same for a dynamically creatable class, and the caller owns the result, hence the delete
    // below.
    EXPECT_EQ(RUNTIME_CLASS(CGraphicLine)->m_wSchema, 0xFFFFu);
    CObject* made = RUNTIME_CLASS(CGraphicLine)->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CADSLGraphic)));
    delete made;

    Layout(0, 105, -99, 1, 300);
    EXPECT_EQ(g().m_nPlotLeft, 25);
    EXPECT_EQ(g().m_nPlotBottom, 90);
    EXPECT_DOUBLE_EQ(g().m_dYScale, (90.0 - kPlotUnitRoom) / 105.0); // the unit's room above the plot
    // The cursor rests at the point count plus one, which is off the data: 300 points give 301.
    EXPECT_EQ(g().m_nCursor, 301u);
    g().AddLineValue(1000, 0, 0); // not clamped
    // The arguments are value, attribute and series. Series run from 0 to 3, so series 4 is
    // dropped and the loop below must find series 1 to 3 still empty.
    g().AddLineValue(5, 0, 4);    // ignored
    EXPECT_EQ(g().m_aLines[0][0].nValue, 1000u);
    for (int s = 1; s < 4; ++s)
        EXPECT_EQ(g().m_aLines[s].GetSize(), 0);
    // A label keeps 15 characters, so the 20 given here lose their last five.
    g().AddRangeLabel(CString(u"twenty characters!!!"), 1, 2);
    EXPECT_STREQ(g().m_aRangeLabels[0].szText, "twenty characte");
}

TEST_F(LineGraphTest, ThinningFollowsThePlotWidth) {
    RECT rc{0, 0, 350, 118}; // 285 pixels of data area
    g().SetScale(0, 100, -150, -50, 1, &rc, &page);
    g().SetXAxis(512, 2, 4.3125f);
    Paint();
    EXPECT_EQ(g().m_nTonesPerPixel, 1);
    g().SetXAxis(4096, 2, 4.3125f);
    Paint();
    // 4096 points over 285 pixels are 14.4 a pixel, cut down to 14; the 512 points above are 1.8,
    // cut down to 1.
    EXPECT_EQ(g().m_nTonesPerPixel, 14);
}

// The label step is a fifth of the scale's top in whole numbers: 105 / 5 = 21 leads from -99 to
// -78. 127 / 5 is cut to 25, so the last label there is -25 and not -150 + 127 = -23.
TEST_F(LineGraphTest, ToneKindsLabelTheYAxisFromTheLabelMinimum) {
    struct Case {
        int top, labelMin;
        std::vector<std::u16string> labels;
    } cases[] = {
        {105, -99, {u"-99", u"-78", u"-57", u"-36", u"-15", u"6"}},
        {127, -150, {u"-150", u"-125", u"-100", u"-75", u"-50", u"-25"}},
        {100, -150, {u"-150", u"-130", u"-110", u"-90", u"-70", u"-50"}},
    };
    for (const Case& c : cases) {
        Layout(0, c.top, c.labelMin, 1);
        EXPECT_EQ(RightAlignedTexts(Paint()), c.labels);
    }
    // The tone axis: 16 ticks, kHz over tone, centred on the tick.
    auto calls = Paint();
    auto texts = Texts(calls);
    // A tick falls on every 16th tone: 16 * 4.3125 = 69 kHz for the first and 256 * 4.3125 = 1104
    // kHz for the last.
    EXPECT_TRUE(HasPair(texts, u"69/", u"16"));
    EXPECT_TRUE(HasPair(texts, u"1104/", u"256"));
    const DrawCall* khz = FindText(calls, u"69/");
    ASSERT_NE(khz, nullptr);
    EXPECT_EQ(khz->points[0].x, 25 + 32);
    EXPECT_EQ(khz->textAlign & TA_CENTER, (UINT)TA_CENTER);
    const DrawCall* title = FindText(calls, u"Tone");
    ASSERT_NE(title, nullptr);
    // TA_CENTER shares a bit with TA_RIGHT, so a zero here rules out both and the title is
    // left-aligned.
    EXPECT_EQ(title->textAlign & TA_CENTER, 0u);
}

TEST_F(LineGraphTest, TimeAxisOfKindNine) {
    Layout(0, 200, 0, 9, 100, 0.0f);
    // The axis counts seconds: 18000 in steps of 3600 runs from 0 to 5 hours. The label at the
    // maximum is drawn, the one a step beyond is not.
    g().m_axisX = tagScopeAxis{0, 18000, 3600, 1, 1};
    ScopeY(0, 200, 40, 1);
    auto texts = Texts(Paint());
    for (const char16_t* t : {u"0:00:00", u"1:00:00", u"2:00:00", u"5:00:00"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << (const char*)nullptr;
    EXPECT_EQ(std::find(texts.begin(), texts.end(), u"6:00:00"), texts.end());
}

TEST_F(LineGraphTest, ScopeYLabelsAndTheLineAcross) {
    // The top is the span of the axis block, 8191 + 8192 = 16383. Four steps of 4096 overshoot it
    // by one, yet the label 8192 is still expected.
    Layout(0, 16383, -8192, 5, 256, 1.0f);
    g().m_axisX = tagScopeAxis{0, 100, 10, 1, 2};
    ScopeY(-8192, 8191, 4096, 1);
    auto calls = Paint();
    EXPECT_EQ(RightAlignedTexts(calls),
              (std::vector<std::u16string>{u"-8192", u"-4096", u"0", u"4096", u"8192"}));
    // "-8192" is wider than the 10 pixels laid out left of the axis: the
    // axis moves right, and every label ends left of it.
    const int L = g().m_nPlotLeft;
    EXPECT_GT(L, 10 + 15);
    EXPECT_EQ(value_axis_reading::LabelsOverTheAxis(value_axis_reading::ReadValueAxis(calls)), "");
    // The line across lies at the y of 0 and the x labels hang from it.
    const DrawCall* zero = FindText(calls, u"0");
    ASSERT_NE(zero, nullptr);
    // The label's box is centred on its value, so the middle between its top and bottom is the y
    // of 0.
    const int y0 = (zero->points[0].y + zero->points[1].y) / 2;
    bool across = false;
    for (const DrawCall& c : tk::CallsOf(calls, DrawOp::LineTo))
        across |= Same(c.points[0], {L - 4, y0}) && Same(c.points[1], {587 - 45, y0});
    EXPECT_TRUE(across);
    const DrawCall* firstX = FindText(calls, u"10");
    ASSERT_NE(firstX, nullptr);
    EXPECT_EQ(firstX->points[0].y, y0 + 5);
}

TEST_F(LineGraphTest, ScopeLabelFormatsAndBadBlocks) {
    // Quotients are rounded to two decimals and lose trailing zeros: 125 / 100 reads 1.25, 25 / 10
    // reads 2.5 and 5 / 3 reads 1.67.
    struct Case {
        int mn, mx;
        WORD step, div;
        std::vector<std::u16string> labels;
    } cases[] = {
        {0, 50, 25, 10, {u"0", u"2.5", u"5"}},
        {0, 250, 125, 100, {u"0", u"1.25", u"2.5"}},
        {0, 200, 100, 100, {u"0", u"1", u"2"}},
        {0, 10, 5, 3, {u"0", u"1.67", u"3.33"}}, // divisor 3 does not divide
        {0, 10, 5, 0, {u"0", u"5", u"10"}},      // divisor 0 counts as 1
    };
    for (const Case& c : cases) {
        Layout(0, c.mx - c.mn, c.mn, 8, 256, 1.0f);
        g().m_axisX = tagScopeAxis{0, 100, 10, 1, 2};
        ScopeY(c.mn, c.mx, c.step, c.div);
        EXPECT_EQ(RightAlignedTexts(Paint()), c.labels);
    }
    // A step of 0 (the pages that give none) labels the axis at a nice
    // step from its bottom to its top; x maximum not above minimum: no
    // ticks.
    Layout(0, 1000, 0, 8, 256, 1.0f);
    ScopeY(0, 1000, 0, 1);
    g().m_axisX = tagScopeAxis{50, 50, 0, 0, 2};
    auto calls = Paint();
    const std::vector<std::u16string> nice = RightAlignedTexts(calls);
    ASSERT_GE(nice.size(), 3u);
    EXPECT_EQ(nice.front(), u"0");
    EXPECT_EQ(nice.back(), u"1000");
    int ticks = 0;
    // A vertical stroke has the same x at both ends, so any x tick would raise the count above
    // one.
    for (const DrawCall& c : tk::CallsOf(calls, DrawOp::LineTo))
        ticks += c.points[0].x == c.points[1].x ? 1 : 0;
    EXPECT_EQ(ticks, 1); // the y axis only
}

TEST_F(LineGraphTest, ScreenDrawsTwentyStepsAtMost) {
    Layout(0, 100, 0, 8, 1000, 1.0f);
    ScopeY(0, 100, 20, 1);
    g().m_axisX = tagScopeAxis{0, 1000, 10, 1, 2}; // 100 steps
    auto texts = Texts(Paint());
    // Twenty steps of 10 end at 200, so 210 is the first label left out.
    EXPECT_NE(std::find(texts.begin(), texts.end(), u"200"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), u"210"), texts.end());
}

TEST_F(LineGraphTest, RangeLabelsAreClippedAtThePlot) {
    Layout(0, 1275, -1360, 10, 256, 1.0f);
    ScopeY(-1360, -85, 255, 10);
    g().m_axisX = tagScopeAxis{2400, 2500, 10, 1, 9};
    g().AddRangeLabel(CString(u"1"), 2410, 2414);
    // This range starts 10 below the axis minimum of 2400, so its box is cut to begin at the axis.
    // The next one lies wholly beyond the maximum of 2500 and gets neither box nor text.
    g().AddRangeLabel(CString(u"L"), 2390, 2405);
    g().AddRangeLabel(CString(u"out"), 2600, 2610);
    g().m_bRangeLabels = TRUE;
    auto calls = Paint();
    std::vector<std::pair<int, int>> boxes;
    for (const DrawCall& c : tk::CallsOf(calls, DrawOp::FillRect))
        if (c.brush.lbColor == gp::kLightYellow) boxes.push_back({c.points[0].x, c.points[1].x});
    // 10 steps of 10 MHz over the plot, from its axis (moved right for
    // the labels "-110.5" and the like) to 50 pixels before its end.
    const int L = g().m_nPlotLeft;
    const double perMHz = (587 - L - 50) / 100.0;
    // Takes an offset from the axis minimum, not a frequency: at(10) is the x of 2410, cut to a
    // whole pixel.
    auto at = [&](double mhz) { return L + int(mhz * perMHz); };
    EXPECT_EQ(boxes, (std::vector<std::pair<int, int>>{{at(10), at(14)}, {L, at(5)}}));
    const DrawCall* label = FindText(calls, u"1");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->flags & DT_CENTER);
    EXPECT_EQ(FindText(calls, u"out"), nullptr);
}

TEST_F(LineGraphTest, CursorMarksTheWalkedSeries) {
    Layout(0, 105, -99, 1, 256);
    g().m_nLineCount = 2;
    // This early point goes to series 1 alone. It leaves series 0 empty for the next check and
    // makes series 1 one point longer than series 0 after the loop.
    g().AddLineValue(5, 0, 1);
    EXPECT_FALSE(g().SetCursorTone(1)); // series 0 empty
    for (UINT k = 0; k < 10; ++k) {
        g().AddLineValue(k, 0, 0);
        g().AddLineValue(k, 1, 1);
    }
    // Tones count from 1, so tone 1 marks index 0. The mark overwrites the point's attribute with
    // 3, and the old attribute comes back when the cursor moves on.
    EXPECT_TRUE(g().SetCursorTone(1));
    EXPECT_EQ(g().m_aLines[0][0].nAttribute, 3u);
    EXPECT_EQ(g().m_aLines[1][0].nAttribute, 3u);
    EXPECT_TRUE(g().SetCursorTone(5));
    EXPECT_EQ(g().m_aLines[0][0].nAttribute, 0u);
    EXPECT_EQ(g().m_aLines[1][0].nAttribute, 0u); // point 0 of series 1 held 5/0
    EXPECT_EQ(g().m_aLines[1][4].nAttribute, 3u);
    // Series 0 holds 10 points, series 1 eleven: point 11 is past series 0.
    for (UINT n : {0u, 11u}) {
        EXPECT_FALSE(g().SetCursorTone(n));
        // A refused tone leaves the cursor where tone 5 put it, at index 4.
        EXPECT_EQ(g().m_nCursor, 4u);
    }
    // On screen: a black full-height line at the cursor.
    auto calls = Paint();
    // Index 4 is drawn five steps of 2 pixels from the axis, at x 35.
    const int x = 25 + 5 * 2;
    bool cursorLine = false;
    for (const DrawCall& c : VerticalLinesAt(LinesIn(calls, gp::kBlack), x))
        cursorLine |= c.points[0].y == 90 && c.points[1].y == g().m_nPlotTop;
    EXPECT_TRUE(cursorLine);
}

TEST_F(LineGraphTest, CursorSkipsAnEmptySeriesAmongTheWalkedOnes) {
    Layout(0, 105, -99, 1, 256);
    // Series 1 stays empty between two filled ones, so the walk has to pass over it without
    // indexing a point in it.
    g().m_nLineCount = 3;
    for (UINT k = 0; k < 10; ++k) {
        g().AddLineValue(k, 0, 0);
        g().AddLineValue(k, 2, 2);
    }
    EXPECT_TRUE(g().SetCursorTone(4));
    EXPECT_EQ(g().m_aLines[0][3].nAttribute, 3u);
    EXPECT_EQ(g().m_aLines[2][3].nAttribute, 3u);
    EXPECT_EQ(g().m_aLines[1].GetSize(), 0);
    EXPECT_TRUE(g().SetCursorTone(5));
    EXPECT_EQ(g().m_aLines[2][3].nAttribute, 2u); // restored
    EXPECT_FALSE(g().SetCursorTone(11));          // past the series that hold points
    EXPECT_EQ(g().m_nCursor, 4u);
}

TEST_F(LineGraphTest, MissingValueLiftsThePenUntilTheNextValue) {
    Layout(0, 100, -150, 2, 256);
    g().m_bGapLines = TRUE;
    g().AddLineValue(10, 0, 0);
    // 0xFFFFFFFF marks a missing value. As the last point of series 0 it leaves the pen lifted
    // when series 1 begins.
    g().AddLineValue(0xFFFFFFFF, 0, 0);
    g().AddLineValue(20, 1, 1);
    g().AddLineValue(30, 1, 1);
    auto calls = Paint();
    // Attribute 1 draws in blue, which singles out series 1. With the pen down there would be a
    // second blue segment, from the axis at x 25 to x 27.
    auto blue = LinesIn(calls, gp::kBlue);
    // Series 1 starts with a move: its only segment joins its two points.
    ASSERT_EQ(blue.size(), 1u);
    EXPECT_EQ(blue[0].points[0].x, 27);
    EXPECT_EQ(blue[0].points[1].x, 29);
    // The gap line in grey at point 1 (x 29).
    EXPECT_EQ(VerticalLinesAt(LinesIn(calls, gp::kGrey), 29).size(), 1u);
}

TEST_F(LineGraphTest, LiftedPenCarriesIntoTheNextPaintOfThisGraphOnly) {
    Layout(0, 100, -150, 2, 256);
    g().AddLineValue(10, 0, 0);
    g().AddLineValue(20, 0, 0);
    g().AddLineValue(0xFFFFFFFF, 0, 0);
    // Repaints on each call, then looks for the green stroke from the axis at x 25 to the first
    // point at x 27. The two calls below are therefore two successive paints.
    auto strokeFromAxis = [&] {
        for (const DrawCall& c : LinesIn(Paint(), gp::kGreen))
            if (c.points[0].x == 25 && c.points[1].x == 27) return true;
        return false;
    };
    EXPECT_TRUE(strokeFromAxis());  // first paint: the pen starts down
    EXPECT_FALSE(strokeFromAxis()); // the series ended lifted
    // The pen state is a member of the graph, so a new object starts with the pen down whatever
    // the other one's paints left behind.
    CGraphicLine other;
    EXPECT_TRUE(other.m_bScreenPenDown);
}

TEST_F(LineGraphTest, MarkersAndProbeIcon) {
    Layout(0, 100, -150, 5, 10, 1.0f);
    g().m_axisX = tagScopeAxis{0, 10, 1, 1, 2};
    ScopeY(0, 100, 20, 1);
    g().m_bClip = TRUE;
    g().m_bRi = TRUE;
    g().m_nProbe = 5;
    auto calls = Paint();
    auto icons = tk::CallsOf(calls, DrawOp::Icon);
    ASSERT_EQ(icons.size(), 1u);
    const int R = 587, T = g().m_nPlotTop;
    EXPECT_TRUE(Same(icons[0].points[0], {R - 48, T + 25}));
    EXPECT_NE(FindText(calls, u"Clip"), nullptr);
    const DrawCall* ri = FindText(calls, u"Ri");
    ASSERT_NE(ri, nullptr);
    EXPECT_EQ(ri->textColor, gp::kWhite);
    EXPECT_EQ(ri->bkColor, gp::kRed);
    // The red probe icon shows red pixels in its box.
    int red = 0;
    // Goes down 32 rows from the icon's top, one pixel at a time, in the column 26 pixels left of
    // the right edge.
    for (int y = T + 25; y < T + 57; ++y)
        red += ColumnCount(g().m_hWnd, R - 26, y, y + 1, gp::kRed);
    EXPECT_GT(red, 3);
    auto polygons = tk::CallsOf(calls, DrawOp::Polygon);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0].brush.lbColor, gp::kRed);
}

TEST_F(LineGraphTest, PaintLeavesNoGdiObjects) {
    Layout(0, 105, -99, 1, 256);
    for (UINT k = 0; k < 256; ++k)
        g().AddLineValue(k % 100, k % 3, 0);
    g().m_nProbe = 2;
    // Painting once before the count puts objects that the first paint makes and keeps into both
    // counts. A higher second count then means that a repaint leaks.
    Paint();
    const DWORD before = tk::GdiObjectCount();
    Paint();
    EXPECT_EQ(tk::GdiObjectCount(), before);
}

} // namespace
