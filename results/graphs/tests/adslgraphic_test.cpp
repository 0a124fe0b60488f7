// The per-tone overview graph: layout, data, cursor and zoom window, and
// its screen drawing read back from the recorder and the rendering.
#include "graph_test_support.h"

#include "graph_palette.h"
#include "graph_scaling.h"

#include <climits>
#include <set>

using namespace graphtest;
namespace gp = graph_palette;

namespace {

class OverviewTest : public GraphPageTest {
protected:
    CADSLGraphic& g() { return page.m_overview; }
    // Plot left 25, plot bottom 90, the unit's room above: 15 y units of
    // 4.8 pixels, plot top 18.
    void Layout(UINT tones, UINT yMax = 15, int unitMode = 0) {
        RECT rc{10, 20, 587, 138};
        g().SetScale(0, yMax, tones, &rc, &page, unitMode, 1, 4.3125f);
    }
    std::vector<DrawCall> Paint() { return tk::RecordPaint(g().m_hWnd); }
};

TEST_F(OverviewTest, LayoutFollowsTheWorkedExamples) {
    RECT rc{10, 20, 587, 132};
    g().SetScale(0, 15, 4096, &rc, &page, 3, 1, 4.3125f);
    EXPECT_EQ(g().m_nPlotLeft, 25);
    EXPECT_EQ(g().m_nRight, 587);
    EXPECT_FLOAT_EQ(g().m_fXStep, 0.125f);
    EXPECT_EQ(g().m_nTonesPerPixel, 8);
    EXPECT_EQ(g().m_nPlotBottom, 84);
    EXPECT_EQ(g().m_nCursor, 4097u);
    EXPECT_EQ(g().m_strUnit, CString(u"Bit"));

    g().SetScale(0, 95, 256, &rc, &page, 5, 1, 4.3125f);
    EXPECT_FLOAT_EQ(g().m_fXStep, 2.0f);
    EXPECT_EQ(g().m_nTonesPerPixel, 1); // reset after the 4096-tone layout
    EXPECT_EQ(g().m_strUnit, CString(u"dB"));
    g().SetScale(0, 95, 256, &rc, &page, 4, 1, 4.3125f);
    EXPECT_EQ(g().m_strUnit, CString(u"dBm/Hz"));
}

TEST_F(OverviewTest, DegenerateLayoutsAreDefinedAndPaintOnlyAxes) {
    struct Case {
        RECT rc;
        UINT yMin, yMax, tones;
    } cases[] = {
        {{10, 20, 587, 138}, 15, 15, 256}, // y span 0
        {{10, 20, 40, 30}, 0, 15, 256},    // smaller than the margins
        {{10, 20, 587, 138}, 0, 15, 0},    // no tones
        {{0, 0, 66, 40}, 0, 15, 4096},     // a one-pixel plot
    };
    for (const Case& c : cases) {
        g().SetScale(c.yMin, c.yMax, c.tones, &c.rc, &page, 0, 1, 4.3125f);
        EXPECT_TRUE(std::isfinite(g().m_fXStep));
        EXPECT_TRUE(std::isfinite(g().m_dYScale));
        EXPECT_GE(g().m_nTonesPerPixel, 1);
    }
    // Points on the one-pixel plot: every coordinate drawn stays on the widget.
    for (int i = 0; i < 100; ++i)
        g().AddValue(i % 20, 1, 0);
    for (const DrawCall& c : Paint())
        for (const POINT& p : c.points) {
            EXPECT_LT(std::abs(p.x), 10000);
            EXPECT_LT(std::abs(p.y), 10000);
        }
}

TEST_F(OverviewTest, AddValueClampsToTheMaximumAndDropsUnknownSeries) {
    Layout(256);
    EXPECT_FALSE(g().HasData());
    g().AddValue(20, 0, 0);
    g().AddValue(15, 0, 0);
    g().AddValue(0xFFFFFFFF, 4, 0);
    g().AddValue(3, 0, 4);
    ASSERT_EQ(g().m_aSeries[0].GetSize(), 3);
    EXPECT_EQ(g().m_aSeries[0][0].nValue, 15u);
    EXPECT_EQ(g().m_aSeries[0][1].nValue, 15u);
    EXPECT_EQ(g().m_aSeries[0][2].nValue, 0xFFFFFFFFu);
    CADSLGraphic other;
    other.AddValue(1, 0, 3);
    EXPECT_TRUE(other.HasData());
}

TEST_F(OverviewTest, CursorMovesOnSeriesOneAndRestoresTheOldAttribute) {
    Layout(256);
    EXPECT_FALSE(g().SetCursorTone(1));
    EXPECT_EQ(g().m_nCursor, 257u);
    for (UINT k = 0; k < 10; ++k) {
        g().AddValue(k, 0, 0);
        g().AddValue(k, 1, 1);
    }
    EXPECT_TRUE(g().SetCursorTone(5)); // nothing restored first
    EXPECT_EQ(g().m_aSeries[1][4].nAttribute, 3u);
    EXPECT_EQ(g().m_aSeries[0][4].nAttribute, 0u);
    EXPECT_TRUE(g().SetCursorTone(9));
    EXPECT_EQ(g().m_aSeries[1][4].nAttribute, 1u);
    EXPECT_EQ(g().m_aSeries[1][8].nAttribute, 3u);
    EXPECT_EQ(g().m_nPrevCursor, 4u);

    // Tone 0 and tones past the series change nothing.
    for (UINT tone : {0u, 11u, 0xFFFFFFFFu}) {
        EXPECT_FALSE(g().SetCursorTone(tone));
        EXPECT_EQ(g().m_nCursor, 8u);
        EXPECT_EQ(g().m_nPrevCursor, 4u);
    }
}

TEST_F(OverviewTest, ZoomWindowOperations) {
    Layout(512);
    struct Step {
        std::function<BOOL()> op;
        BOOL result;
        UINT first, last;
    } steps[] = {
        {[&] { return g().ZoomToStart(256); }, TRUE, 0, 255},
        {[&] { return g().ZoomToEnd(256); }, TRUE, 255, 511},
        {[&] { return g().ZoomToStart(256); }, TRUE, 0, 255},
        {[&] { return g().ScrollRight(256); }, TRUE, 256, 511},
        {[&] { return g().ScrollRight(256); }, FALSE, 256, 511},
        {[&] { return g().SetZoomRange(10, 265); }, TRUE, 10, 265},
        {[&] { return g().ScrollLeft(64); }, TRUE, 0, 255},
        {[&] { return g().ScrollLeft(64); }, FALSE, 0, 255},
        // A window wider than the tones, and one past the last tone, stay.
        {[&] { return g().ZoomToEnd(512); }, FALSE, 0, 255},
        {[&] { return g().SetZoomRange(400, 600); }, TRUE, 400, 600},
        {[&] { return g().ScrollRight(64); }, FALSE, 400, 600},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(steps[i].op(), steps[i].result);
        EXPECT_EQ(g().m_nZoomFirst, steps[i].first);
        EXPECT_EQ(g().m_nZoomLast, steps[i].last);
    }
}

TEST_F(OverviewTest, BandIndexAbove15IsIgnored) {
    g().SetBand(16, 6, 32, 10, 1, 1, 1, gp::kGreen);
    for (const auto& b : g().m_aBands)
        EXPECT_EQ(b.nLast, 0u);
    g().SetBand(15, 6, 32, 10, 1, 1, 1, gp::kGreen);
    EXPECT_EQ(g().m_aBands[15].nLast, 32u);
}

TEST_F(OverviewTest, AxisLabelsOfTheUnitModes) {
    struct Case {
        UINT yMax;
        int unitMode;
        std::vector<std::u16string> labels;
    } cases[] = {
        {15, 0, {u"0", u"3", u"6", u"9", u"12", u"15"}},
        {95, 5, {u"0", u"19", u"38", u"57", u"76", u"95"}},
        {95, 4, {u"-150", u"-125", u"-100", u"-75", u"-50", u"-25"}},
    };
    for (const Case& c : cases) {
        Layout(256, c.yMax, c.unitMode);
        auto texts = Texts(Paint());
        ASSERT_GE(texts.size(), 6u);
        // The caption is empty: the y labels come first.
        EXPECT_EQ(std::vector<std::u16string>(texts.begin(), texts.begin() + 6), c.labels);
    }
    auto calls = Paint();
    const DrawCall* top = FindText(calls, u"-25");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->op, DrawOp::TextInRect);
    EXPECT_TRUE(top->flags & DT_RIGHT);
    EXPECT_EQ(std::u16string(top->font.lfFaceName), u"Arial");
}

TEST_F(OverviewTest, ToneAxisReadsKilohertzOverTone) {
    Layout(256);
    auto calls = Paint();
    auto texts = Texts(calls);
    EXPECT_TRUE(HasPair(texts, u"0/", u"0"));
    EXPECT_TRUE(HasPair(texts, u"69/", u"16"));
    EXPECT_TRUE(HasPair(texts, u"138/", u"32"));
    EXPECT_TRUE(HasPair(texts, u"1104/", u"256"));
    EXPECT_TRUE(HasPair(texts, u"kHz/", u"Tone"));
    // "69/" stands over "16", both centred on the tick of tone 16 (the
    // 16th bar) at 25 + 16 x 2; "0/" over "0" at the origin.
    const DrawCall* khz = FindText(calls, u"69/");
    const DrawCall* tone = FindText(calls, u"16");
    ASSERT_TRUE(khz && tone);
    EXPECT_EQ(khz->points[0].x, 57);
    EXPECT_EQ(tone->points[0].x, 57);
    EXPECT_EQ(tone->textAlign & TA_CENTER, (UINT)TA_CENTER);
    const DrawCall* zero = FindText(calls, u"0/");
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->points[0].x, 25);
    EXPECT_LT(khz->points[0].y, tone->points[0].y);
    EXPECT_FALSE(VerticalLinesAt(calls, 57).empty());
}

TEST_F(OverviewTest, BarsStandInTheirAttributeColourFromTheBaseline) {
    Layout(256); // step 2, baseline 90, 4.8 pixels per unit
    for (UINT k = 0; k < 20; ++k)
        g().AddValue(k == 4 ? 10 : 0, k < 10 ? 1 : 0, 0);
    HWND w = g().m_hWnd;
    // Point 4 at x = 25 + 5 x 2 = 35 reaches 90 - 48 = 42.
    EXPECT_EQ(PixelAt(w, 35, 60), gp::kBlue);
    EXPECT_EQ(PixelAt(w, 35, 43), gp::kBlue);
    EXPECT_NE(PixelAt(w, 35, 39), gp::kBlue);
    const int bar = ColumnCount(w, 35, 0, 130, gp::kBlue);
    EXPECT_GE(bar, 47);
    EXPECT_LE(bar, 49);
}

TEST_F(OverviewTest, MarkerLinesAndCursorColours) {
    Layout(256);
    // 0: value; 1, 2: handshake; 3: no value; 4: value 0; 5: value 7
    const UINT values[] = {5, 5, 5, 0xFFFFFFFF, 0, 7};
    const UINT attrs[] = {0, 2, 2, 1, 0, 0};
    for (int k = 0; k < 6; ++k)
        g().AddValue(values[k], attrs[k], 0);
    HWND w = g().m_hWnd;
    // Handshake: one full-height red line (rows 18 to 90), at the first of
    // the run (x 29).
    EXPECT_GE(ColumnCount(w, 29, 5, 89, gp::kRed), 70);
    auto calls = Paint();
    EXPECT_EQ(VerticalLinesAt(LinesIn(calls, gp::kRed), 29).size(), 2u);     // line, then the bar
    EXPECT_TRUE(VerticalLinesAt(LinesIn(calls, gp::kRed), 31).size() == 1u); // only the bar
    // No value: grey over the full height.
    EXPECT_GE(ColumnCount(w, 33, 5, 89, gp::kGrey), 70);
    // The cursor on the zero value: a light full-height line.
    ASSERT_TRUE(g().SetCursorTone(5));
    EXPECT_GE(ColumnCount(w, 35, 5, 89, gp::kLight), 70);
    // On the value 7: a yellow bar of 33 pixels.
    ASSERT_TRUE(g().SetCursorTone(6));
    EXPECT_EQ(ColumnCount(w, 35, 5, 89, gp::kLight), 0);
    EXPECT_GE(ColumnCount(w, 37, 0, 130, gp::kYellow), 32);
    EXPECT_LE(ColumnCount(w, 37, 0, 130, gp::kYellow), 34);
}

TEST_F(OverviewTest, LineStyleBreaksAtMissingValues) {
    Layout(256);
    g().m_bBars[0] = 0;
    for (UINT v : {3u, 4u, 0xFFFFFFFFu, 6u, 7u})
        g().AddValue(v, 0, 0);
    auto lines = LinesIn(Paint(), gp::kGreen);
    // Segments: axis stroke to point 0, 0-1, then 3-4 only.
    std::vector<std::pair<int, int>> xs;
    for (const DrawCall& c : lines)
        xs.push_back({c.points[0].x, c.points[1].x});
    EXPECT_EQ(xs, (std::vector<std::pair<int, int>>{{25, 27}, {27, 29}, {33, 35}}));
}

// 4,096 tones over 512 pixels: tone k stands in column 25 + trunc((k + 1) / 8),
// so the first column holds 7 tones and the last (x 537) tone 4,096 alone.
TEST_F(OverviewTest, ThinnedColumnsReachTheirHighestValueAndTheLastToneIsDrawn) {
    Layout(4096);
    ASSERT_EQ(g().m_nTonesPerPixel, 8);
    for (UINT k = 0; k < 4096; ++k) {
        UINT value = 12, attr = kGraphAttrDownstream;
        if (k == 73) value = kGraphNoValue, attr = kGraphAttrNoData; // column x 34 holds k 71 to 78
        if (k == 74) value = 3;
        if (k == 76) value = 14;
        if (k == 4095) value = 15;
        g().AddValue(value, attr, 0);
    }
    // The top row of the bar drawn in column x (the highest of several): a
    // one-pixel line leaves its end point undrawn, so it ends a row above.
    auto topAt = [](const std::vector<DrawCall>& calls, COLORREF c, int x) {
        int top = INT_MAX;
        for (const DrawCall& l : LinesIn(calls, c))
            if (l.points[0].y == 90 && l.points[0].x == x && l.points[1].x == x)
                top = std::min<int>(top, l.points[1].y + 1);
        return top;
    };
    auto calls = Paint();
    std::set<int> columns;
    for (const DrawCall& l : LinesIn(calls, gp::kBlue))
        if (l.points[0].y == 90 && l.points[0].x == l.points[1].x) columns.insert(l.points[0].x);
    EXPECT_EQ(columns.size(), 513u);
    EXPECT_EQ(*columns.begin(), 25);
    EXPECT_EQ(*columns.rbegin(), 537);
    EXPECT_TRUE(LinesIn(calls, gp::kGrey).empty()) << "a column of present values drawn as no value";
    EXPECT_EQ(topAt(calls, gp::kBlue, 34), 90 - 67); // 14 among 12, 3 and a missing tone
    EXPECT_EQ(topAt(calls, gp::kBlue, 537), 18);     // tone 4,096 at 15, the plot's top
    EXPECT_EQ(topAt(calls, gp::kBlue, 100), 90 - 57);

    // The cursor's column is drawn in the cursor's colour, at its highest value.
    ASSERT_TRUE(g().SetCursorTone(77)); // index 76, the 14
    calls = Paint();
    EXPECT_EQ(topAt(calls, gp::kYellow, 34), 90 - 67);
    EXPECT_EQ(topAt(calls, gp::kBlue, 34), INT_MAX);
}

// A column all of whose tones are missing is the one drawn as "no value".
TEST_F(OverviewTest, AColumnOfMissingTonesOnlyIsDrawnAsNoValue) {
    Layout(4096);
    for (UINT k = 0; k < 4096; ++k) {
        const bool missing = k >= 71 && k <= 78; // all of column x 34
        g().AddValue(missing ? kGraphNoValue : 12, missing ? kGraphAttrNoData : kGraphAttrDownstream, 0);
    }
    const auto calls = Paint();
    const auto grey = LinesIn(calls, gp::kGrey);
    ASSERT_EQ(grey.size(), 1u);
    EXPECT_EQ(grey[0].points[0].x, 34);
    for (const DrawCall& l : LinesIn(calls, gp::kBlue))
        EXPECT_NE(l.points[0].x, 34);
}

TEST_F(OverviewTest, BandsAreHatchedInTheirColourAndShowTheLegend) {
    Layout(256);
    g().m_rcLegend[1] = RECT{300, 100, 340, 112};
    g().SetBand(0, 6, 32, 10, 1, 1, 1, gp::kGreen);
    g().SetBand(1, 40, 60, 0, 1, 1, 0, gp::kBlue); // spacing 0: edges only
    auto calls = Paint();
    auto green = LinesIn(calls, gp::kGreen);
    // Boundary lines at x1 = 25 + 1 + 12 and x2 = 25 + 66.
    EXPECT_FALSE(VerticalLinesAt(green, 38).empty());
    EXPECT_FALSE(VerticalLinesAt(green, 91).empty());
    int diagonals = 0;
    for (const DrawCall& l : green)
        if (l.points[0].x != l.points[1].x && l.points[0].x >= 38 && l.points[1].x <= 91) ++diagonals;
    EXPECT_GT(diagonals, 5);
    auto blue = LinesIn(calls, gp::kBlue);
    EXPECT_EQ(blue.size(), 2u + 3u); // two edges, three legend strokes of symbol 2
    EXPECT_GT(ColumnCount(g().m_hWnd, 38, 5, 89, gp::kGreen), 60);
    // The legend frame of symbol 1 sits left of its label.
    bool frame = false;
    for (const DrawCall& c : tk::CallsOf(calls, DrawOp::Rectangle))
        frame |= c.points[0].x == 280 && c.points[0].y == 100 && c.pen.lopnColor == gp::kGreen;
    EXPECT_TRUE(frame);

    // Without bands there is no legend.
    for (UINT i = 0; i < 16; ++i)
        g().SetBand(i, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(tk::CallsOf(Paint(), DrawOp::Rectangle).empty());
}

TEST_F(OverviewTest, ZoomWindowIsShadedOnlyWhenMarked) {
    Layout(256);
    g().SetZoomRange(10, 40);
    HWND w = g().m_hWnd;
    EXPECT_NE(PixelAt(w, 60, 50), gp::kZoomShade);
    g().m_bZoomMark = TRUE;
    g().Invalidate();
    // Shaded from 25 + 20 to 25 + 80.
    EXPECT_EQ(PixelAt(w, 60, 50), gp::kZoomShade);
    EXPECT_NE(PixelAt(w, 110, 50), gp::kZoomShade);
}

TEST_F(OverviewTest, PaintLeavesNoGdiObjects) {
    Layout(256);
    g().SetBand(0, 6, 32, 10, 1, 1, 1, gp::kGreen);
    for (UINT k = 0; k < 256; ++k)
        g().AddValue(k % 16, k % 3, 0);
    Paint();
    const DWORD before = tk::GdiObjectCount();
    auto calls = Paint();
    EXPECT_EQ(tk::GdiObjectCount(), before);
    ASSERT_FALSE(calls.empty());
}

} // namespace

namespace adslgraphic_test {

// 512 tones over a plot a few pixels wider than the tones (as the pages'
// placeholders round to): a step just over a pixel. Every pixel column from
// the first bar to the last is a bar's, none left blank where the steps add
// up to a further pixel, and the last bar stands where its step puts it.
TEST_F(OverviewTest, BarsOfAFractionalStepLeaveNoColumnBlank) {
    for (int extra : {1, 2, 7, 20}) {
        const UINT tones = 512;
        const RECT rc{10, 20, 10 + 15 + 50 + (int)tones + extra, 138};
        g().SetScale(0, 95, tones, &rc, &page, 1, 1, 4.3125f);
        for (UINT k = 0; k < tones; ++k)
            g().AddValue(40, k % 2 ? kGraphAttrDownstream : kGraphAttrUpstream, 0);
        g().Invalidate();
        ::UpdateWindow(g().m_hWnd);
        const Image image(g().m_hWnd);
        ASSERT_TRUE(image.Loaded());
        const int w = g().m_nBarWidth, y = g().m_nPlotBottom - 1;
        const int first = BarFirstPixel(PointX(g().m_nPlotLeft, g().m_fXStep, 0), w);
        const int last = BarLastPixel(PointX(g().m_nPlotLeft, g().m_fXStep, tones - 1), w);
        int blank = 0;
        for (int x = first; x <= last; ++x) {
            const COLORREF c = image.At(x, y);
            if (c != gp::kGreen && c != gp::kBlue) {
                ++blank;
                ADD_FAILURE() << "plot " << tones + extra << ": column " << x << " blank";
            }
        }
        EXPECT_EQ(blank, 0);
        // The last bar is blue and nothing of a bar stands right of it.
        EXPECT_EQ(image.At(last, y), gp::kBlue) << tones + extra;
        EXPECT_NE(image.At(last + 1, y), gp::kBlue) << tones + extra;
        EXPECT_NE(image.At(last + 1, y), gp::kGreen) << tones + extra;
        for (auto& s : g().m_aSeries)
            s.RemoveAll();
    }
}

} // namespace adslgraphic_test
