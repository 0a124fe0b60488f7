// The cable wire map on screen: pin rows, wires, markers and error text,
// read from the recorder and the rendering of a 400 x 300 placeholder.
#include "test_widgets_page.h"

#include "graph_palette.h"

using namespace graphtest;
namespace gp = graph_palette;

namespace {

// Area 400 x 300: w4 16, w8 32, w12 48, step 176 / 8 = 22; rows from 44 at a
// pitch of (270 - 44) / 9 = 25, wires at 44 + (k - 1) 25 + 8; inner edges
// x1 64, x2 336.
int WireY(int k) {
    return 44 + (k - 1) * 25 + 8;
}

class CableTest : public WidgetsPageTest {
protected:
    CCableTestGraph& g() { return page.m_cable; }
    void SetUp() override {
        WidgetsPageTest::SetUp();
        const RECT client = ClientArea(g());
        ASSERT_GE(client.right, 400);
        ASSERT_GE(client.bottom, 300);
        const RECT rc{0, 0, 400, 300};
        g().SetArea(&rc, 9);
    }
};

TEST_F(CableTest, BareWidgetShowsLabelsRowsAndCaption) {
    auto calls = PaintChecked(g());
    auto texts = Texts(calls);
    for (const char16_t* t : {u"ZODOV", u"Remote", u"TIA-568A"})
        EXPECT_EQ(Count(texts, t), 1) << (const char*)t;
    for (const char16_t* t : {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"S"})
        EXPECT_EQ(Count(texts, t), 2);
    EXPECT_TRUE(Calls(calls, DrawOp::Polyline).empty());
    EXPECT_TRUE(Calls(calls, DrawOp::Ellipse).empty());
    const HWND w = g().m_hWnd;
    // Row 1 green with white stripes at x 8 and 21; row 9 plain shield grey.
    EXPECT_EQ(PixelAt(w, 14, 55), gp::kGreen);
    EXPECT_EQ(PixelAt(w, 8, 55), gp::kWhite);
    EXPECT_EQ(PixelAt(w, 400 - 8, 55), gp::kWhite);
    EXPECT_EQ(PixelAt(w, 8, 80), gp::kGreen); // row 2 is not striped
    EXPECT_EQ(PixelAt(w, 8, 44 + 8 * 25 + 10), gp::kDarkGrey);
    EXPECT_EQ(PixelAt(w, 8, 44 + 3 * 25 + 10), gp::kBlue);
    EXPECT_EQ(PixelAt(w, 400 - 14, 44 + 6 * 25 + 10), gp::kBrown);
    // Stubs at the wire level of each row.
    EXPECT_EQ(PixelAt(w, 60, WireY(5)), gp::kBlack);
    EXPECT_EQ(PixelAt(w, 340, WireY(5)), gp::kBlack);
}

TEST_F(CableTest, WiresRunStraightOrSlantByTheirPinDistance) {
    g().AddWire(3, 3);
    g().AddWire(1, 2);
    g().AddWire(8, 4);
    auto lines = Calls(PaintChecked(g()), DrawOp::Polyline);
    ASSERT_EQ(lines.size(), 3u);
    const std::vector<POINT> straight{{64, WireY(3)}, {112, WireY(3)}, {112, WireY(3)}, {336, WireY(3)}};
    const std::vector<POINT> slant{{64, WireY(1)}, {112, WireY(1)}, {134, WireY(2)}, {336, WireY(2)}};
    const std::vector<POINT> back{{64, WireY(8)}, {112, WireY(8)}, {112 + 4 * 22, WireY(4)}, {336, WireY(4)}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(Same(lines[0].points[i], straight[i])) << i;
        EXPECT_TRUE(Same(lines[1].points[i], slant[i])) << i;
        EXPECT_TRUE(Same(lines[2].points[i], back[i])) << i;
    }
    EXPECT_EQ(lines[0].pen.lopnWidth.x, 3);
    EXPECT_EQ(PixelAt(g().m_hWnd, 200, WireY(3)), gp::kBlack);
    EXPECT_NE(PixelAt(g().m_hWnd, 200, WireY(3) - 6), gp::kBlack);
}

TEST_F(CableTest, MarkersStandInFourLanesWithTheShieldsGrey) {
    g().AddFault(4, 1, 2, FALSE); // dropped
    g().AddFault(4, 1, 2, TRUE);
    EXPECT_EQ(g().m_aFarMarkers.GetSize(), 0);
    EXPECT_EQ(g().m_aNearMarkers.GetSize(), 0);
    for (UINT lane = 0; lane < 4; ++lane)
        g().AddFault(lane, 1, 3, FALSE);
    g().AddFault(2, 5, 5, TRUE);
    auto calls = PaintChecked(g());
    auto dots = Calls(calls, DrawOp::Ellipse);
    ASSERT_EQ(dots.size(), 10u);
    // q = 12: far lanes at 336 - 6 - lane 12, lane 0 closest to the pins.
    for (int lane = 0; lane < 4; ++lane) {
        const int x = 330 - lane * 12;
        EXPECT_TRUE(Same(dots[2 * lane].points[0], POINT{x - 4, WireY(1) - 4})) << lane;
        EXPECT_TRUE(Same(dots[2 * lane + 1].points[1], POINT{x + 4, WireY(3) + 4})) << lane;
    }
    // Near lane 2 at 64 + 6 + 24; pins A = B: one dot twice.
    EXPECT_TRUE(Same(dots[8].points[0], dots[9].points[0]));
    EXPECT_EQ(dots[8].points[0].x, 94 - 4);
    for (const DrawCall& d : dots)
        EXPECT_EQ(d.brush.lbColor, gp::kDarkGrey);
    // The 8-pixel dot keeps a few pixels of fill inside its 3-pixel outline.
    EXPECT_GT(ColumnCount(g().m_hWnd, 329, WireY(1) - 4, WireY(1), gp::kDarkGrey), 0);
    // The horizontal line from the marker's lower pin to the inner edge.
    EXPECT_FALSE(VerticalLinesAt(calls, 294).empty());
}

TEST_F(CableTest, ErrorTextInRedAtTheBottomRight) {
    g().SetErrorText(_T(""));
    EXPECT_TRUE(g().m_bError);
    EXPECT_EQ(Texts(PaintChecked(g())).size(), 21u); // nothing added for an empty text
    g().SetErrorText(_T("Error: No LAN probe found!"));
    auto calls = PaintChecked(g());
    const DrawCall* error = FindText(calls, u"Error: No LAN probe found!");
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->textColor, gp::kRed);
    EXPECT_EQ(error->flags & (DT_RIGHT | DT_CENTER), (DWORD)DT_RIGHT);
    EXPECT_TRUE(Same(error->points[0], POINT{80, 270}));
    EXPECT_TRUE(Same(error->points[1], POINT{400, 300}));
    EXPECT_GE(FirstRowWith(g().m_hWnd, 200, 400, 270, 300, gp::kRed), 270);
}

TEST_F(CableTest, PinCountsAndLowAreasStayDefined) {
    RECT rc{0, 0, 400, 300};
    const std::pair<UINT, UINT> counts[] = {{0, 2}, {1, 2}, {5, 5}, {9, 9}, {10, 9}, {0xFFFFFFFF, 9}};
    for (auto [given, used] : counts) {
        g().SetArea(&rc, given);
        EXPECT_EQ(g().m_nPins, used);
    }
    g().AddWire(0, 70000); // pins outside the rows are drawn where the formulas place them
    g().AddFault(3, 0xFFFFFFFF, 2, TRUE);
    g().SetArea(&rc, 9);
    EXPECT_EQ(Calls(PaintChecked(g()), DrawOp::Polyline).size(), 1u);
    RECT low{0, 0, 400, 60}; // rows would start below their end
    g().SetArea(&low, 9);
    auto calls = PaintChecked(g());
    EXPECT_TRUE(Calls(calls, DrawOp::Rectangle).empty());
    EXPECT_NE(FindText(calls, u"TIA-568A"), nullptr);
}

} // namespace
