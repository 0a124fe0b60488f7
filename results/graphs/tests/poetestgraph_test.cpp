// The PoE wire widget on screen: wire bars, sign dots, hatching, the large
// value texts, read from the recorder and the rendering of a 400 x 300 area.
#include "test_widgets_page.h"

#include "graph_palette.h"

using namespace graphtest;
namespace gp = graph_palette;

namespace {

// Area 400 x 300: bars 0 to 40, labels 40 to 60, dots from 60; rows from 33
// at a pitch of (250 - 33) / 8 = 27, each 18 high.
int RowTop(int k) {
    return 33 + (k - 1) * 27;
}

class PoeTest : public WidgetsPageTest {
protected:
    CPoeTestGraph& g() { return page.m_poe; }
    void SetUp() override {
        WidgetsPageTest::SetUp();
        ASSERT_GE(ClientArea(g()).bottom, 300);
        g().SetArea(&kArea, 8);
    }
    static constexpr RECT kArea{0, 0, 400, 300};
};

TEST_F(PoeTest, BareWidgetShowsGreyWiresWithoutDots) {
    auto calls = PaintChecked(g());
    auto texts = Texts(calls);
    for (const char16_t* t : {u"ZODOV", u"--- (---)", u"V", u"W", u"1", u"8"})
        EXPECT_EQ(Count(texts, t), 1);
    EXPECT_EQ(Count(texts, u"---"), 2);
    EXPECT_TRUE(Calls(calls, DrawOp::Ellipse).empty());
    auto bars = Calls(calls, DrawOp::Rectangle);
    ASSERT_EQ(bars.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_TRUE(Same(bars[i].points[0], POINT{0, RowTop((int)i + 1)})) << i;
        EXPECT_EQ(bars[i].points[1].y, RowTop((int)i + 1) + 18);
        EXPECT_EQ(bars[i].bkColor, gp::kGrey);
        EXPECT_EQ(bars[i].brush.lbStyle, i % 2 == 0 ? (UINT)BS_HATCHED : (UINT)BS_SOLID) << i;
    }
    // Hatched rows: white lines on the grey text background.
    EXPECT_GT(ColumnCount(g().m_hWnd, 20, RowTop(1) + 2, RowTop(1) + 16, gp::kWhite), 0);
    EXPECT_GT(ColumnCount(g().m_hWnd, 20, RowTop(1) + 2, RowTop(1) + 16, gp::kGrey), 0);
    EXPECT_EQ(ColumnCount(g().m_hWnd, 20, RowTop(2) + 2, RowTop(2) + 16, gp::kGrey), 14);
}

TEST_F(PoeTest, WireStatesGiveBarDotAndSign) {
    struct Case {
        UINT wire;
        BYTE state;
        COLORREF stripe; // the row colour in the gaps of the hatch, or of the solid bar
        COLORREF dot;    // CLR_INVALID: no dot
        bool plus;
    } cases[] = {
        {1, 0, gp::kGreen, gp::kRed, true},    {2, 1, gp::kGreen, gp::kBlack, false},
        {3, 2, gp::kOrange, gp::kGrey, false}, {4, 3, gp::kGrey, CLR_INVALID, false},
        {5, 7, gp::kGrey, CLR_INVALID, false}, // states above 3 draw as 3
    };
    for (const Case& c : cases)
        g().SetWireState(c.wire, c.state);
    auto calls = PaintChecked(g());
    auto dots = Calls(calls, DrawOp::Ellipse);
    ASSERT_EQ(dots.size(), 3u);
    const HWND w = g().m_hWnd;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wire);
        const int top = RowTop((int)c.wire);
        EXPECT_GT(ColumnCount(w, 20, top + 2, top + 16, c.stripe), 0);
        if (c.dot == CLR_INVALID) {
            EXPECT_EQ(PixelAt(w, 66, top + 5), PixelAt(w, 95, top + 5)); // the background
            continue;
        }
        EXPECT_EQ(dots[c.wire - 1].brush.lbColor, c.dot);
        EXPECT_EQ(PixelAt(w, 64, top + 5), c.dot); // inside the dot, off the sign
        // The minus bar at top + 1 + trunc(27 / 3.2); the plus bar at x 68 above it.
        EXPECT_EQ(PixelAt(w, 66, top + 9), gp::kWhite);
        EXPECT_EQ(PixelAt(w, 68, top + 6) == gp::kWhite, c.plus);
    }
    // Back to state 3: the dot goes and the bar greys.
    g().SetWireState(1, 3);
    EXPECT_EQ(Calls(PaintChecked(g()), DrawOp::Ellipse).size(), 2u);
    EXPECT_EQ(ColumnCount(w, 20, RowTop(1) + 2, RowTop(1) + 16, gp::kGreen), 0);
}

TEST_F(PoeTest, WireNumbersOutsideTheListChangeNothing) {
    for (UINT wire : {0u, 9u, 0xFFFFFFFFu})
        g().SetWireState(wire, 0);
    for (INT_PTR i = 0; i < g().m_aWires.GetSize(); ++i)
        EXPECT_EQ(g().m_aWires[i].nState, 3);
    g().SetWireState(8, 1);
    EXPECT_EQ(g().m_aWires[7].nState, 1);
}

TEST_F(PoeTest, WireCountSetsRowsAndPitch) {
    const std::pair<UINT, UINT> counts[] = {{4, 4}, {0, 1}, {9, 8}, {1000, 8}};
    for (auto [given, used] : counts) {
        g().SetArea(&kArea, given);
        auto bars = Calls(PaintChecked(g()), DrawOp::Rectangle);
        ASSERT_EQ(bars.size(), used);
        if (used == 4) {
            EXPECT_EQ(bars[1].points[0].y, 33 + (250 - 33) / 4);
        }
    }
    const RECT low{0, 0, 400, 70};
    g().SetArea(&low, 8);
    EXPECT_TRUE(Calls(PaintChecked(g()), DrawOp::Rectangle).empty());
}

TEST_F(PoeTest, UnitsAndValuesStandAtTheTopOfTheirBoxes) {
    g().m_strVoltage = _T("48.8");
    g().m_strPower = _T("12.4");
    auto calls = PaintChecked(g());
    // mid = (300 - 50) / 2 = 125; W / 2 - 50 = 150.
    const struct {
        const char16_t* text;
        RECT box;
    } boxes[] = {{u"V", {365, 95, 400, 125}},
                 {u"W", {365, 210, 400, 240}},
                 {u"48.8", {150, 45, 360, 125}},
                 {u"12.4", {150, 160, 360, 240}}};
    for (const auto& b : boxes) {
        const DrawCall* c = FindText(calls, b.text);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(Same(c->points[0], POINT{b.box.left, b.box.top}));
        EXPECT_TRUE(Same(c->points[1], POINT{b.box.right, b.box.bottom}));
        EXPECT_EQ(c->flags, (DWORD)(DT_RIGHT | DT_BOTTOM));
    }
    // The 80-point digits (about 107 pixels high) start at the top of the
    // 80-pixel box: their ink begins within the box, not above it.
    const int ink = FirstRowWith(g().m_hWnd, 150, 360, 34, 125, gp::kBlack);
    EXPECT_GE(ink, 45);
    EXPECT_LT(ink, 85);
}

TEST_F(PoeTest, ErrorTextInRedAlongTheBottom) {
    g().SetErrorText(_T(""));
    EXPECT_TRUE(g().m_bError);
    g().SetErrorText(_T("Error: no PSE device found!"));
    auto calls = PaintChecked(g());
    const DrawCall* error = FindText(calls, u"Error: no PSE device found!");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->textColor, gp::kRed);
    EXPECT_TRUE(Same(error->points[0], POINT{0, 250}));
    EXPECT_GE(FirstRowWith(g().m_hWnd, 0, 300, 240, 300, gp::kRed), 250);
}

} // namespace
