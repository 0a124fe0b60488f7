// The zoom graph and the zoom line graph: layout, window and cursor rules,
// the window kept in step with the overview, and their screen drawing.
#include "graph_test_support.h"

#include "graph_palette.h"
#include "graph_scaling.h"

using namespace graphtest;
namespace gp = graph_palette;

namespace {

const RECT kZoomRect{10, 20, 610, 140}; // plot 25 .. 560, x axis at 92

class ZoomTest : public GraphPageTest {
protected:
    // The accessors return references into the shared page, so a setting made through them holds
    // for the rest of the test.
    CZoomGraph& z() { return page.m_zoom; }
    CZoomGraphLine& zl() { return page.m_zoomLine; }
    std::vector<DrawCall> Paint(CWnd& w) { return tk::RecordPaint(w.m_hWnd); }
    // Keeps the non-empty texts drawn with DT_RIGHT, in drawing order. In these graphs they are
    // the y axis labels, so a whole scale can be compared at once.
    std::vector<std::u16string> RightAlignedTexts(const std::vector<DrawCall>& calls) {
        std::vector<std::u16string> out;
        for (const DrawCall& c : calls)
            if (c.op == DrawOp::TextInRect && (c.flags & DT_RIGHT) && !c.text.empty()) out.push_back(c.text);
        return out;
    }
};

// Checks the layout SetScale works out, then runs a table of window moves on one graph. Each row
// starts from the window the row before it left, so rows can't be reordered or removed alone.
TEST_F(ZoomTest, LayoutAndWindowRules) {
    EXPECT_TRUE(z().IsKindOf(RUNTIME_CLASS(CZoomGraph)));
    EXPECT_TRUE(zl().IsKindOf(RUNTIME_CLASS(CZoomGraph)));
    EXPECT_STREQ(RUNTIME_CLASS(CZoomGraphLine)->m_lpszClassName, "CZoomGraphLine");
    EXPECT_EQ(RUNTIME_CLASS(CZoomGraph)->m_wSchema, 0xFFFFu);

    z().SetScale(4096, 256, 0, 15, &kZoomRect, 1, 4.3125f);
    EXPECT_EQ(z().m_nPlotLeft, 25);
    EXPECT_FLOAT_EQ(z().m_fXStep, 535.0f / 256.0f);
    EXPECT_EQ(z().m_nPlotBottom, 92);
    // The rows above the top value hold the unit.
    EXPECT_GE(z().m_nPlotTop, kPlotUnitRoom);
    EXPECT_LE(z().m_nPlotTop, kPlotUnitRoom + 1);
    EXPECT_EQ(z().m_nZoomFirst, 0u);
    EXPECT_EQ(z().m_nZoomLast, 255u);
    // The end window runs from 4095 - 256 = 3839 to 4095 and so holds 257 points, one more than
    // the width.
    EXPECT_TRUE(z().ZoomToEnd());
    EXPECT_EQ(z().m_nZoomFirst, 3839u);
    EXPECT_EQ(z().m_nZoomLast, 4095u);

    // A row holds the point count, the call, its expected result and the window afterwards; FALSE
    // goes with an unchanged window. With 300 points a scroll by 64 from 0 would end at 319, so it
    // stops at 44 .. 299 and still counts as a move. A range needs first below last, yet 500 ..
    // 700 is taken with 600 points.
    struct Step {
        UINT points;
        std::function<BOOL()> op;
        BOOL result;
        UINT first, last;
    } steps[] = {
        {256, [&] { return z().SetZoomRange(0, 255); }, TRUE, 0, 255},
        {256, [&] { return z().ZoomToEnd(); }, FALSE, 0, 255},
        {300, [&] { return z().ScrollRight(64); }, TRUE, 44, 299},
        {300, [&] { return z().ScrollRight(64); }, FALSE, 44, 299},
        {600, [&] { return z().SetZoomRange(100, 355); }, TRUE, 100, 355},
        {600, [&] { return z().ScrollLeft(256); }, TRUE, 0, 255},
        {600, [&] { return z().SetZoomRange(5, 5); }, FALSE, 0, 255},
        {600, [&] { return z().SetZoomRange(9, 4); }, FALSE, 0, 255},
        {600, [&] { return z().SetZoomRange(0, 1); }, TRUE, 0, 1},
        {600, [&] { return z().SetZoomRange(500, 700); }, TRUE, 500, 700},
        {600, [&] { return z().ScrollRight(64); }, FALSE, 500, 700},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        z().m_nPoints = steps[i].points;
        EXPECT_EQ(steps[i].op(), steps[i].result);
        EXPECT_EQ(z().m_nZoomFirst, steps[i].first);
        EXPECT_EQ(z().m_nZoomLast, steps[i].last);
    }
    z().SetLabels(CString(), CString(u"dB"), CString(u"x"));
    EXPECT_EQ(z().m_strUnit, CString(u"dB"));
    EXPECT_EQ(z().m_strLabel3, CString(u"x"));
}

// Sends each press to both graphs and compares their windows after it, because the two are moved
// by separate calls and must not drift apart.
TEST_F(ZoomTest, OverviewAndZoomStayAlignedUnderTheSixButtons) {
    enum Button { Start, Left256, Left64, Right64, Right256, End };
    // 4096 tones leave room for full steps, 600 make the steps of 256 run into the end, and 256
    // fill the window completely.
    for (UINT tones : {4096u, 600u, 256u}) {
        SCOPED_TRACE(tones);
        RECT rc = PageRect(page.m_overview);
        page.m_overview.SetScale(0, 15, tones, &rc, &page, 3, 1, 4.3125f);
        page.m_overview.SetZoomRange(0, 255);
        z().SetScale(tones, std::min(tones, 256u), 0, 15, &rc, 1, 4.3125f);
        z().SetZoomRange(0, std::min(tones, 256u) - 1);
        // The order puts presses where the window can't move fully: Right64 and Right256 straight
        // after End, Left64 straight after Start, and three Right256 in a row, which 600 tones
        // have no room for.
        const Button presses[] = {Right64, Right256, End,      Right64,  Left64, Left256,
                                  Left256, End,      Start,    Left64,   End,    Right256,
                                  Start,   Right256, Right256, Right256, Left64};
        for (Button b : presses) {
            switch (b) {
            case Start:
                z().ZoomToStart(), page.m_overview.ZoomToStart(256);
                break;
            case Left256:
                z().ScrollLeft(256), page.m_overview.ScrollLeft(256);
                break;
            case Left64:
                z().ScrollLeft(64), page.m_overview.ScrollLeft(64);
                break;
            case Right64:
                z().ScrollRight(64), page.m_overview.ScrollRight(64);
                break;
            case Right256:
                z().ScrollRight(256), page.m_overview.ScrollRight(256);
                break;
            case End:
                z().ZoomToEnd(), page.m_overview.ZoomToEnd(256);
                break;
            }
            EXPECT_EQ(page.m_overview.m_nZoomFirst, z().m_nZoomFirst) << b;
            EXPECT_EQ(page.m_overview.m_nZoomLast, z().m_nZoomLast) << b;
            EXPECT_LT(z().m_nZoomLast, tones);
        }
    }
}

// Tones count from 1 while points count from 0, so tone 1 marks point 0. The cursor is the
// attribute 3 written into the point itself; moving it puts the point's own attribute back.
TEST_F(ZoomTest, CursorOnSeriesOneOrZero) {
    z().SetScale(300, 256, 0, 15, &kZoomRect, 1, 4.3125f);
    EXPECT_FALSE(z().SetCursorTone(1));
    for (UINT k = 0; k < 10; ++k)
        z().AddValue(k, 0, 0);
    EXPECT_FALSE(z().SetCursorTone(0));
    EXPECT_FALSE(z().SetCursorTone(11));
    EXPECT_TRUE(z().SetCursorTone(1));
    EXPECT_EQ(z().m_aSeries[0][0].nAttribute, 3u);
    EXPECT_TRUE(z().SetCursorTone(2));
    EXPECT_EQ(z().m_aSeries[0][0].nAttribute, 0u);
    EXPECT_EQ(z().m_aSeries[0][1].nAttribute, 3u);
    // The value 20 is cut to the y maximum of 15. Once series 1 has a point, the cursor goes there
    // instead of to series 0.
    z().AddValue(20, 1, 1);
    EXPECT_EQ(z().m_aSeries[1][0].nValue, 15u);
    EXPECT_TRUE(z().SetCursorTone(1));
    EXPECT_EQ(z().m_aSeries[1][0].nAttribute, 3u);
}

// SetScale leaves the step at 535 / 256, about 2.09, and the first paint cuts it to 2. The labels
// pair a tone with its number times 4.3125: tone 256 gives 1104.
TEST_F(ZoomTest, FirstPaintRoundsTheStepAndLabelsTheWindow) {
    z().SetScale(600, 256, 0, 15, &kZoomRect, 1, 4.3125f);
    for (UINT k = 0; k < 600; ++k)
        z().AddValue(k % 16, 1, 0);
    auto calls = Paint(z());
    EXPECT_FLOAT_EQ(z().m_fXStep, 2.0f);
    auto blue = LinesIn(calls, gp::kBlue);
    ASSERT_FALSE(blue.empty());
    EXPECT_EQ(blue[0].pen.lopnWidth.x, 2);
    auto texts = Texts(calls);
    EXPECT_TRUE(HasPair(texts, u"0/", u"0"));
    EXPECT_TRUE(HasPair(texts, u"1104/", u"256"));
    EXPECT_EQ(RightAlignedTexts(calls), (std::vector<std::u16string>{u"0", u"3", u"6", u"9", u"12", u"15"}));
    const DrawCall* zero = FindText(calls, u"0/");
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->points[0].x, 25); // centred on the origin, left of the first bar

    // With the window moved, the first label belongs to its first tone: 100 x 4.3125 = 431.25, cut
    // to 431. It takes the place at the axis that tone 0 had.
    z().SetZoomRange(100, 355);
    calls = Paint(z());
    texts = Texts(calls);
    EXPECT_TRUE(HasPair(texts, u"431/", u"100"));
    const DrawCall* first = FindText(calls, u"431/");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->points[0].x, 25);
    EXPECT_TRUE(VerticalLinesAt(calls, 25).empty()); // no tick at the axis
}

TEST_F(ZoomTest, PointsMarkersAndCursorInTheirColours) {
    z().SetScale(300, 256, 0, 15, &kZoomRect, 1, 4.3125f);
    z().SetZoomRange(0, 255);
    // 0: 5, 1-2: handshake, 3: no value (4), 4: 0, 5: 10, 6: no value cursor
    const UINT values[] = {5, 5, 5, 0xFFFFFFFF, 0, 10};
    const UINT attrs[] = {0, 2, 2, 4, 1, 1};
    for (int k = 0; k < 6; ++k)
        z().AddValue(values[k], attrs[k], 0);
    // Added straight to the series, because AddValue would cut the 40 to 15 and the drawing's own
    // limit would go untested.
    z().m_aSeries[0].Add(tagGraphPoint{40, 0}); // above the maximum
    Paint(z());                                 // rounds the step to 2
    const int Bo = 92, To = z().m_nPlotTop;
    // The axis, one pixel of origin, then the rounded step: point 3 lies at 25 + 1 + 6 = 32. This
    // holds only once a paint has rounded the step.
    auto x = [](int i) { return 25 + 1 + 2 * i; };
    auto calls = Paint(z());
    auto red = LinesIn(calls, gp::kRed);
    int redMarkers = 0;
    // Two handshake points in a row share one marker over the full height, so exactly one such
    // line is expected.
    for (const DrawCall& c : red)
        redMarkers += c.points[0].y == Bo && c.points[1].y == To ? 1 : 0;
    EXPECT_EQ(redMarkers, 1);
    HWND w = z().m_hWnd;
    EXPECT_GE(ColumnCount(w, x(3), To + 2, Bo - 1, gp::kGrey), Bo - To - 5);
    // The bar above the maximum stops at the plot top.
    EXPECT_EQ(LinesIn(calls, gp::kGreen).back().points[1].y, Bo - TruncCoord(15 * z().m_dYScale));
    // Tone 5 is point 4 with value 0, where a bar would have no height, so the cursor shows as a
    // light column over the full height. Tone 6 is point 5 with value 10, and its yellow bar is as
    // tall as the value.
    ASSERT_TRUE(z().SetCursorTone(5));
    EXPECT_GE(ColumnCount(w, x(4), To + 2, Bo - 1, gp::kLight), Bo - To - 5);
    ASSERT_TRUE(z().SetCursorTone(6));
    const int yellow = ColumnCount(w, x(5), 0, 130, gp::kYellow);
    const int tall = TruncCoord(10 * z().m_dYScale);
    EXPECT_GE(yellow, tall - 1);
    EXPECT_LE(yellow, tall + 1);
}

// Values 0 .. 105 stand for labels -99 .. 6. The five label steps are kept whole: 105 / 5 = 21
// reaches the top exactly, while 127 / 5 gives 25, so the second scale ends at -25, below its top
// of -23.
TEST_F(ZoomTest, ZoomLineLayoutAndToneLabels) {
    zl().SetScale(0, 105, -99, 6, 1, &kZoomRect);
    zl().SetXAxis(512, 256, 1, 4.3125f);
    zl().m_axisY.nUnit = 13;
    EXPECT_EQ(zl().m_nPlotLeft, 25);
    EXPECT_EQ(zl().m_nPlotBottom, 92);
    EXPECT_DOUBLE_EQ(zl().m_dYScale, (92.0 - kPlotUnitRoom) / 105.0);
    EXPECT_FLOAT_EQ(zl().m_fXStep, 535.0f / 256.0f);
    EXPECT_EQ(zl().m_nZoomLast, 255u);
    auto calls = Paint(zl());
    EXPECT_FLOAT_EQ(zl().m_fXStep, 535.0f / 256.0f); // never rounded
    EXPECT_EQ(RightAlignedTexts(calls),
              (std::vector<std::u16string>{u"-99", u"-78", u"-57", u"-36", u"-15", u"6"}));
    // The unit stands above the top label, in the left margin: over neither
    // the label nor the axis nor the curve.
    const DrawCall* unit = FindText(calls, u"dB");
    ASSERT_NE(unit, nullptr);
    EXPECT_LE(unit->points[0].y + 10, zl().m_nPlotTop - 6);
    EXPECT_LE(unit->points[0].x, zl().m_nPlotLeft - 5);
    const DrawCall* khz = FindText(calls, u"69/");
    ASSERT_NE(khz, nullptr);
    EXPECT_EQ(khz->textAlign & TA_CENTER, (UINT)TA_CENTER);

    zl().SetScale(0, 127, -150, -23, 1, &kZoomRect);
    EXPECT_EQ(RightAlignedTexts(Paint(zl())),
              (std::vector<std::u16string>{u"-150", u"-125", u"-100", u"-75", u"-50", u"-25"}));
}

// A scope axis gives its minimum, maximum, step and the divisor of its labels. In the last case 0
// .. 1000 in steps of 250 with divisor 100 reads 0, 2.5, 5, 7.5, 10.
TEST_F(ZoomTest, ZoomLineScopeAxes) {
    zl().SetScale(0, 200, -100, 100, 1, &kZoomRect);
    zl().SetXAxis(512, 256, 3, 1.0f);
    zl().m_axisY = tagScopeAxis{-100, 100, 50, 1, kGraphNoUnit};
    zl().m_axisX = tagScopeAxis{0, 512, 64, 1, 2};
    auto calls = Paint(zl());
    EXPECT_EQ(RightAlignedTexts(calls), (std::vector<std::u16string>{u"-100", u"-50", u"0", u"50", u"100"}));
    // Finds the line across the plot by its ends, 4 left of the axis and 45 inside the rectangle's
    // right edge, and returns its y, or -1 when none was drawn.
    auto acrossAt = [&](const std::vector<DrawCall>& cs) {
        for (const DrawCall& c : tk::CallsOf(cs, DrawOp::LineTo))
            if (c.points[0].x == 21 && c.points[1].x == 610 - 45 && c.points[0].y == c.points[1].y)
                return (int)c.points[0].y;
        return -1;
    };
    // The axis spans the plot as the curves do (the unit's room above it):
    // 0 stands where a sample of 128 does.
    const int zeroY = 92 - TruncCoord(100 * ((92.0 - kPlotUnitRoom) / 200.0));
    EXPECT_EQ(acrossAt(calls), zeroY);
    // Kind 3 starts its x labels with two decimals, at the zero line.
    const DrawCall* first = FindText(calls, u"0.00");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->points[0].y, zeroY + 5);
    zl().m_nGraphKind = 4;
    EXPECT_NE(FindText(Paint(zl()), u"0.0"), nullptr);
    // Bar style: the line across is the bottom one.
    zl().m_bLineBars[0] = 1;
    EXPECT_EQ(acrossAt(Paint(zl())), 92);

    zl().m_bLineBars[0] = 0;
    zl().m_axisY = tagScopeAxis{0, 1000, 250, 100, kGraphNoUnit};
    EXPECT_EQ(RightAlignedTexts(Paint(zl())),
              (std::vector<std::u16string>{u"0", u"2.5", u"5", u"7.5", u"10"}));
}

// Series 0 has a point but is hidden, and series 1 has a gap after its first sample; drawing and
// cursor must pass over the hidden one.
TEST_F(ZoomTest, ZoomLineValuesCursorAndGaps) {
    zl().SetScale(0, 200, 0, 200, 1, &kZoomRect);
    zl().SetXAxis(512, 256, 3, 1.0f);
    zl().m_axisY = tagScopeAxis{0, 200, 50, 1, kGraphNoUnit};
    zl().m_bShowLine[0] = FALSE;
    zl().AddLineValue(1, 0, 0);
    for (UINT v : {128u, 0xFFFFFFFFu, 64u, 64u})
        zl().AddLineValue(v, 1, 1);
    zl().m_bGapLines = TRUE;
    auto calls = Paint(zl());
    // An 8-bit sample of 128 lies at 100 units: 92 - trunc(128 x 0.37 x 0.78125).
    auto blue = LinesIn(calls, gp::kBlue);
    ASSERT_FALSE(blue.empty());
    // The last sample is 64, which is 64 x 0.78125 = 50 units on the axis of 200.
    EXPECT_EQ(blue.back().points[1].y, 92 - TruncCoord(64 * ((92.0 - kPlotUnitRoom) / 200.0) * 0.78125));
    // The gap line in the current (blue) pen at point 1, position 2.
    const int x1 = 25 + TruncCoord(2 * 535.0f / 256.0f);
    EXPECT_EQ(VerticalLinesAt(blue, x1).size(), 1u);

    // The cursor goes to series 1, the first shown one.
    EXPECT_FALSE(zl().SetCursorTone(5));
    EXPECT_TRUE(zl().SetCursorTone(1));
    EXPECT_EQ(zl().m_nCursorSeries, 1u);
    EXPECT_EQ(zl().m_aLines[1][0].nAttribute, 3u);
    EXPECT_EQ(zl().m_aLines[0][0].nAttribute, 0u);
    auto yellow = LinesIn(Paint(zl()), gp::kYellow);
    EXPECT_EQ(VerticalLinesAt(yellow, 27).size(), 1u); // the full-height cursor line, position 1
    // Series 0 shown again: the old point gets its attribute back on series 1.
    zl().m_bShowLine[0] = TRUE;
    EXPECT_TRUE(zl().SetCursorTone(1));
    EXPECT_EQ(zl().m_aLines[1][0].nAttribute, 1u);
    EXPECT_EQ(zl().m_aLines[0][0].nAttribute, 3u);
}

// Attributes 0 .. 4 take turns so that the drawing of each is covered. Both graphs are painted
// once before the count, so that objects made once and kept aren't taken for a leak.
TEST_F(ZoomTest, PaintsLeaveNoGdiObjects) {
    z().SetScale(300, 256, 0, 15, &kZoomRect, 1, 4.3125f);
    zl().SetScale(0, 105, -99, 6, 1, &kZoomRect);
    zl().SetXAxis(300, 256, 1, 4.3125f);
    for (UINT k = 0; k < 300; ++k) {
        z().AddValue(k % 16, k % 5, 0);
        zl().AddLineValue(k % 100, k % 5, 0);
    }
    Paint(z());
    Paint(zl());
    const DWORD before = tk::GdiObjectCount();
    Paint(z());
    Paint(zl());
    EXPECT_EQ(tk::GdiObjectCount(), before);
}

} // namespace
