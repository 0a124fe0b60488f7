// The pen of each attribute, per widget, on screen and in print: a series
// of points with attributes 0 to 12 drawn as bars, each bar's pen read back
// from the recorder. An attribute without a pen keeps the one before.
#include "graph_test_support.h"

#include "graph_palette.h"

#include <map>

using namespace graphtest;
namespace gp = graph_palette;

namespace {

struct Pen {
    COLORREF colour;
    int width;
};

// Bars drawn upwards from the bottom to the height all points share (the
// most common end), in drawing order; marker lines end elsewhere.
std::vector<Pen> BarPens(const std::vector<DrawCall>& calls, int bottom) {
    // Counts the bars by the y they end at. The tests give their points the same value, so the
    // shared end outnumbers stray marker lines. The map runs from the smallest y and the
    // comparison below is strict, so a tie goes to the taller bars. With no bars the result is
    // empty.
    std::map<int, int> ends;
    for (const DrawCall& c : tk::CallsOf(calls, DrawOp::LineTo))
        if (c.points[0].x == c.points[1].x && c.points[0].y == bottom && c.points[1].y < bottom)
            ++ends[c.points[1].y];
    int height = 0, most = 0;
    for (auto [y, n] : ends)
        if (n > most) most = n, height = y;
    std::vector<Pen> out;
    for (const DrawCall& c : tk::CallsOf(calls, DrawOp::LineTo))
        if (c.points[0].x == c.points[1].x && c.points[0].y == bottom && c.points[1].y == height)
            out.push_back({c.pen.lopnColor, (int)c.pen.lopnWidth.x});
    return out;
}

// A wrong number of bars ends this helper before it can index past the shorter list. The calling
// test still goes on to its next part, since the assertion returns from the helper alone.
void ExpectPens(const std::vector<Pen>& drawn, const std::vector<Pen>& expected, const char* table) {
    ASSERT_EQ(drawn.size(), expected.size()) << table;
    for (size_t a = 0; a < expected.size(); ++a) {
        EXPECT_EQ(drawn[a].colour, expected[a].colour) << table << " attribute " << a;
        EXPECT_EQ(drawn[a].width, expected[a].width) << table << " attribute " << a;
    }
}

// The digit in a name is the pen's width. Width 2 fills the 2-pixel step of the screen layouts, so
// neighbouring bars touch.
const Pen G2{gp::kGreen, 2}, B2{gp::kBlue, 2}, R2{gp::kRed, 2}, Y2{gp::kYellow, 2}, Gy2{gp::kGrey, 2},
    O1{gp::kOrange, 1}, DB2{gp::kDarkBlue, 2}, LB2{gp::kLightBlue, 2}, DG2{gp::kDarkGreen, 2},
    LG2{gp::kLightGreen, 2}, M2{gp::kMagenta, 2}, K1{gp::kBlack, 1};

constexpr UINT kAttributes = 13;
// An area of 4000 by 2000 units. The printed bars stand 200 above its bottom, at y 2000, which is
// the baseline handed to BarPens.
const RECT kPrint{200, 200, 4200, 2200};
constexpr double kScale = 4.0;

class PenTableTest : public GraphPageTest {};

TEST_F(PenTableTest, PerToneGraph) {
    CADSLGraphic& g = page.m_overview;
    RECT rc{10, 20, 587, 138};
    g.SetScale(0, 15, 256, &rc, &page, 0, 1, 4.3125f); // step 2: pens 2 wide
    // The attributes go in ascending order because one without a pen draws with the pen before it.
    // Another order would change the expected tables. The value 5 is the same for all, as BarPens
    // needs.
    for (UINT a = 0; a < kAttributes; ++a)
        g.AddValue(5, a, 0);
    const std::vector<Pen> screen{G2, B2, R2, Y2, Gy2, Gy2, Gy2, DB2, LB2, DG2, LG2, M2, M2};
    ExpectPens(BarPens(tk::RecordPaint(g.m_hWnd), g.m_nPlotBottom), screen, "screen");

    PdfPrintout pdf("pens_overview");
    pdf.Print([&](CDC* dc) { g.Print(dc, &kPrint, kScale, FALSE); });
    const Pen g14{gp::kGreen, 14}, b14{gp::kBlue, 14}, r14{gp::kRed, 14}, gy14{gp::kGrey, 14};
    // Entry a belongs to attribute a. Print differs from the screen at attribute 3, thin black
    // instead of yellow, and from attribute 7 on the pens have a fixed width of 5 that does not
    // follow the bar step.
    std::vector<Pen> print{g14,
                                 b14,
                                 r14,
                                 K1,
                                 gy14,
                                 gy14,
                                 gy14,
                                 {gp::kDarkBlue, 5},
                                 {gp::kLightBlue, 5},
                                 {gp::kDarkGreen, 5},
                                 {gp::kLightGreen, 5},
                                 {gp::kMagenta, 5},
                                 {gp::kMagenta, 5}};
    // 3700 units over 256 tones, 14.45 each: bars of the step rounded up
    // and a unit, so that each overlaps its neighbour and none leaves a
    // hairline blank.
    for (Pen& p : print)
        if (p.width == 14) p.width = 16;
    ExpectPens(BarPens(pdf.calls, kPrint.bottom - 200), print, "print");
}

TEST_F(PenTableTest, LineGraph) {
    CGraphicLine& g = page.m_line;
    RECT rc{10, 20, 587, 138};
    g.SetScale(0, 100, 0, 100, 1, &rc, &page);
    g.SetXAxis(256, 1, 4.3125f);
    // Turns series 0 from a line into bars. BarPens looks for vertical strokes from the plot
    // bottom and would not find the points of a plain line.
    g.m_bLineBars[0] = 1;
    for (UINT a = 0; a < kAttributes; ++a)
        g.AddLineValue(5, a, 0);
    // Attributes 3 to 6 are 1 wide here, unlike the 2-pixel pens around them.
    const std::vector<Pen> screen{G2, B2, R2, K1, K1, O1, O1, DB2, LB2, LB2, LB2, M2, M2};
    ExpectPens(BarPens(tk::RecordPaint(g.m_hWnd), g.m_nPlotBottom), screen, "screen");

    PdfPrintout pdf("pens_line");
    pdf.Print([&](CDC* dc) { g.Print(dc, &kPrint, kScale, FALSE); });
    const int w = 14; // 3700 units over 256 points
    // 3700 / 256 = 14.45 is cut to 14, without the widening of the per-tone graph, and attributes
    // 7 to 12 take this width too. Attribute 3 prints red where the screen shows black.
    const std::vector<Pen> print{
        {gp::kGreen, w},     {gp::kBlue, w},    {gp::kRed, w},      {gp::kRed, w},       {gp::kGrey, w},
        {gp::kOrange, w},    {gp::kOrange, w},  {gp::kDarkBlue, w}, {gp::kLightBlue, w}, {gp::kLightBlue, w},
        {gp::kLightBlue, w}, {gp::kMagenta, w}, {gp::kMagenta, w}};
    ExpectPens(BarPens(pdf.calls, kPrint.bottom - 200), print, "print");
}

TEST_F(PenTableTest, ZoomGraph) {
    CZoomGraph& g = page.m_zoom;
    RECT rc{10, 20, 610, 140};
    g.SetScale(300, 256, 0, 15, &rc, 1, 4.3125f);
    for (UINT a = 0; a < kAttributes; ++a)
        g.AddValue(5, a, 0);
    const std::vector<Pen> screen{G2, B2, R2, Y2, Gy2, Gy2, Gy2, DB2, LB2, DG2, LG2, M2, M2};
    ExpectPens(BarPens(tk::RecordPaint(g.m_hWnd), g.m_nPlotBottom), screen, "screen");

    PdfPrintout pdf("pens_zoom");
    // 0 and 255 are the first and last tone to print. They make 256 tones over 3700 units, hence
    // the width of 14 below.
    pdf.Print([&](CDC* dc) { g.Print(dc, &kPrint, 0, 255, kScale, FALSE); });
    const int w = 14;
    // Attribute 3 prints in the red of attribute 2 although the screen shows yellow, and
    // attributes 7 to 12 keep the fixed width of 5.
    const std::vector<Pen> print{
        {gp::kGreen, w},      {gp::kBlue, w},    {gp::kRed, w},      {gp::kRed, w},       {gp::kGrey, w},
        {gp::kGrey, w},       {gp::kGrey, w},    {gp::kDarkBlue, 5}, {gp::kLightBlue, 5}, {gp::kDarkGreen, 5},
        {gp::kLightGreen, 5}, {gp::kMagenta, 5}, {gp::kMagenta, 5}};
    ExpectPens(BarPens(pdf.calls, kPrint.bottom - 200), print, "print");
}

TEST_F(PenTableTest, ZoomLineGraph) {
    CZoomGraphLine& g = page.m_zoomLine;
    RECT rc{10, 20, 610, 140};
    g.SetScale(0, 100, 0, 100, 1, &rc);
    g.SetXAxis(300, 256, 1, 4.3125f);
    // As in the line graph, series 0 must be drawn as bars for BarPens to see it.
    g.m_bLineBars[0] = 1;
    for (UINT a = 0; a < kAttributes; ++a)
        g.AddLineValue(5, a, 0);
    const std::vector<Pen> screen{G2, B2, R2, Y2, Gy2, O1, O1, DB2, LB2, LB2, LB2, M2, M2};
    ExpectPens(BarPens(tk::RecordPaint(g.m_hWnd), g.m_nPlotBottom), screen, "screen");

    PdfPrintout pdf("pens_zoomline");
    pdf.Print([&](CDC* dc) { g.Print(dc, &kPrint, 0, 255, kScale, FALSE); });
    const int w = 14;
    // Attributes 5 and 6 print grey here, while the screen, and the line graph's print, show
    // orange. All widths follow the step, unlike those of the zoom graph above.
    const std::vector<Pen> print{
        {gp::kGreen, w},     {gp::kBlue, w},    {gp::kRed, w},      {gp::kRed, w},       {gp::kGrey, w},
        {gp::kGrey, w},      {gp::kGrey, w},    {gp::kDarkBlue, w}, {gp::kLightBlue, w}, {gp::kLightBlue, w},
        {gp::kLightBlue, w}, {gp::kMagenta, w}, {gp::kMagenta, w}};
    ExpectPens(BarPens(pdf.calls, kPrint.bottom - 200), print, "print");
}

} // namespace
