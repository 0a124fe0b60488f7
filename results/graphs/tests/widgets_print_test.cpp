// The print twins of the wire-map, PoE, bar, point-line and time graph
// widgets and the legend on a PDF printer: measuring, printed texts read back
// with pdftotext, colours rasterised with pdftoppm, and the printer DC left
// as it was.
#include "test_widgets_page.h"

#include "graph_palette.h"
#include "graph_scaling.h"

using namespace graphtest;
namespace gp = graph_palette;

namespace {

const RECT kArea{200, 200, 4200, 3200};
constexpr double kScale = 4.0;

class WidgetsPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!tk::ProgramInPath("pdftotext") || !tk::ProgramInPath("pdftoppm"))
            GTEST_SKIP() << "poppler tools missing";
    }
    static const PdfPrintout::Word* WordOf(const std::vector<PdfPrintout::Word>& words,
                                           const std::string& t) {
        for (const auto& w : words)
            if (w.text == t) return &w;
        return nullptr;
    }
};

TEST_F(WidgetsPrintTest, MeasureOnlyDrawsNothing) {
    CCableTestGraph cable;
    CPoeTestGraph poe;
    CBarGraph bar;
    CPointLineGraph pointLine;
    CXdslGraphs xdsl;
    CXdslGraphsLegend legend;
    PdfPrintout pdf("measure2");
    pdf.Print([&](CDC* dc) {
        EXPECT_EQ(cable.Print(dc, &kArea, 3.0, TRUE), (3200 - 550) / 3);
        EXPECT_EQ(poe.Print(dc, &kArea, 3.0, TRUE), 1066);
        EXPECT_EQ(bar.Print(dc, &kArea, 3.0, TRUE), 1066);
        EXPECT_EQ(pointLine.Print(dc, &kArea, 3.0, TRUE), 1066);
        EXPECT_EQ(xdsl.Print(dc, &kArea, 3.0, TRUE), 1066);
        EXPECT_EQ(legend.Print(dc, &kArea, 3.0, TRUE), 1066);
        EXPECT_EQ(legend.Print(dc, &kArea, 0.0, TRUE), 0); // no scale: defined
    });
    EXPECT_TRUE(pdf.calls.empty());
}

TEST_F(WidgetsPrintTest, WireMapPrintsElevenPointLabelsAndCentredPins) {
    CCableTestGraph g;
    RECT screen{0, 0, 400, 300};
    g.SetArea(&screen, 9);
    g.m_strFarLabel = _T("Probe");
    g.AddWire(1, 2);
    g.SetErrorText(_T("Failure"));
    PdfPrintout pdf("cable");
    PrintChecked(pdf, 3200 - 550, [&](CDC* dc) {
        const int r = g.Print(dc, &kArea, kScale, FALSE);
        EXPECT_EQ(::GetTextColor(dc->GetSafeHdc()), gp::kBlack);
        return r;
    });
    auto words = pdf.Words();
    for (const char* t : {"ZODOV", "Probe", "TIA-568A", "S", "Failure"})
        EXPECT_NE(WordOf(words, t), nullptr) << t;
    // The far label and the error text end at the right edge less 200.
    EXPECT_LE(WordOf(words, "Probe")->xMax, 4000.5);
    EXPECT_GT(WordOf(words, "Probe")->xMax, 3900);
    EXPECT_LE(WordOf(words, "Failure")->xMax, 4000.5);
    const DrawCall* far = FindText(pdf.calls, u"Probe");
    const DrawCall* pin = FindText(pdf.calls, u"S");
    const DrawCall* caption = FindText(pdf.calls, u"TIA-568A");
    ASSERT_TRUE(far && pin && caption);
    EXPECT_LT(std::abs(far->font.lfHeight), std::abs(pin->font.lfHeight));     // 11 against 12 points
    EXPECT_LT(std::abs(pin->font.lfHeight), std::abs(caption->font.lfHeight)); // 14 points
    EXPECT_EQ(pin->flags, (DWORD)(DT_CENTER | DT_VCENTER | DT_SINGLELINE));
    // The shield's "S" stands in the middle of its row.
    const auto* s = WordOf(words, "S");
    const double rowMiddle = (pin->points[0].y + pin->points[1].y) / 2.0;
    EXPECT_NEAR((s->yMin + s->yMax) / 2, rowMiddle, (pin->points[1].y - pin->points[0].y) / 4.0);
    // The wire's middle segment is centred on the page area: xc = 200 + 3800 / 2.
    auto lines = Calls(pdf.calls, DrawOp::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    const int h = TruncCoord(0.44f * 3800.0f) / 8 / 2;
    EXPECT_EQ(lines[0].points[1].x, 2100 - h);
    EXPECT_EQ(lines[0].points[2].x, 2100 + h);
    EXPECT_EQ(lines[0].pen.lopnWidth.x, 10);
}

TEST_F(WidgetsPrintTest, PoePrintsScaledBoxesAndSetsTheTextColourBack) {
    CPoeTestGraph g;
    RECT screen{0, 0, 400, 300};
    g.SetArea(&screen, 8);
    g.SetWireState(1, 0);
    g.m_strVoltage = _T("48.8");
    g.SetErrorText(_T("Failure"));
    PdfPrintout pdf("poe");
    PrintChecked(pdf, 3200, [&](CDC* dc) {
        const int r = g.Print(dc, &kArea, kScale, FALSE);
        EXPECT_EQ(::GetTextColor(dc->GetSafeHdc()), gp::kBlack);
        return r;
    });
    auto words = pdf.Words();
    for (const char* t : {"ZODOV", "V", "W", "48.8", "Failure"})
        EXPECT_NE(WordOf(words, t), nullptr) << t;
    EXPECT_LE(WordOf(words, "V")->xMax, 4000.5);
    EXPECT_GT(WordOf(words, "V")->xMax, 3850);
    const DrawCall* label = FindText(pdf.calls, u"ZODOV");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->points[0].x, 200);
    EXPECT_EQ(label->points[1].x, 200 + 600);
    EXPECT_EQ(label->points[1].y - label->points[0].y, 100);
    // The wire label takes the printer's own text background, not the row's.
    EXPECT_EQ(FindText(pdf.calls, u"1")->bkColor, RGB(255, 255, 255));
    auto dots = Calls(pdf.calls, DrawOp::Ellipse);
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_EQ(dots[0].pen.lopnWidth.x, 5);
    // Below the sign, in the dot's middle column.
    const POINT a = dots[0].points[0], b = dots[0].points[1];
    EXPECT_EQ(pdf.PixelAt((a.x + b.x) / 2, a.y + (b.y - a.y) * 4 / 5), gp::kRed);
}

TEST_F(WidgetsPrintTest, BarGraphPrintsMarksForEveryBarWithAValue) {
    CBarGraph g;
    RECT screen{0, 0, 400, 150};
    g.SetScale(0.0f, 100.0f, 8, &screen, nullptr);
    g.EnableSecondValue(TRUE);
    g.m_strTitle = _T("Throughput");
    g.AddBar(50.0, 64, 1, 0, 80.0);
    g.AddBar(0.0, 128, 1, 1, 80.0);
    g.AddBar(70.0, 256, 2, 1, 90.0);
    PdfPrintout pdf("bar");
    PrintChecked(pdf, 3200, [&](CDC* dc) { return g.Print(dc, &kArea, kScale, FALSE); });
    auto marks = LinesIn(pdf.calls, gp::kOrange);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].pen.lopnWidth.x, 4);
    EXPECT_TRUE(pdf.HasWord("Throughput")); // above the plot in print
    EXPECT_TRUE(pdf.HasWord("256"));
    EXPECT_TRUE(pdf.HasWord("100"));
}

TEST_F(WidgetsPrintTest, PointLineCirclesHaveRadiusOfTwiceTheScale) {
    CPointLineGraph g;
    RECT screen{0, 0, 400, 150};
    g.SetScale(0, 100, 100, &screen, nullptr);
    g.m_nXDivisor = 10;
    g.AddValue(50, 20);
    g.AddValue(80, 60);
    PdfPrintout pdf("pointline");
    PrintChecked(pdf, 3200, [&](CDC* dc) { return g.Print(dc, &kArea, kScale, FALSE); });
    auto lines = LinesIn(pdf.calls, gp::kBlue);
    ASSERT_EQ(lines.size(), 1u);
    // L = 280, R' = 4040, B = 3040; first point at 280 + trunc(20 x 37.6).
    const int x = 280 + 752;
    EXPECT_EQ(lines[0].points[0].x, x + 8);
    EXPECT_EQ(lines[0].pen.lopnWidth.x, 4);
    EXPECT_TRUE(pdf.HasWord("10.0"));
    // The circle's right edge in blue (smoothed at its rim).
    const COLORREF rim = pdf.PixelAt(x + 8, lines[0].points[0].y);
    EXPECT_GT(GetBValue(rim), GetRValue(rim) + 60);
}

// At any scale a point's circle stays within the size of the area printed
// into: two points at the same x, the line from the first circle's right
// edge to the second point is as wide as the radius.
TEST_F(WidgetsPrintTest, PointLineCirclesAreBoundedByTheArea) {
    struct Case {
        double scale;
        int radius;
    };
    // kArea is 4000 by 3000.
    for (const Case c : {Case{kScale, 8}, Case{1e7, 3000}, Case{1e300, 3000}}) {
        CPointLineGraph g;
        RECT screen{0, 0, 400, 150};
        g.SetScale(0, 100, 100, &screen, nullptr);
        g.AddValue(20, 0);
        g.AddValue(60, 0);
        PdfPrintout pdf("pointline_bound");
        pdf.Print([&](CDC* dc) { g.Print(dc, &kArea, c.scale, FALSE); });
        auto lines = LinesIn(pdf.calls, gp::kBlue);
        ASSERT_EQ(lines.size(), 1u) << c.scale;
        ASSERT_EQ(lines[0].points.size(), 2u) << c.scale;
        EXPECT_EQ(lines[0].points[0].x - lines[0].points[1].x, c.radius) << c.scale;
    }
}

TEST_F(WidgetsPrintTest, TimeGraphPrintsShortTimesAndGroupsByMinimum) {
    FixedTimeZone zone;
    CXdslGraphs g;
    RECT screen{0, 0, 600, 120};
    g.SetScale(0, 250, 960, &screen, nullptr, 0, TRUE);
    g.SetTimeAxis(0, 86401);
    for (UINT i = 0; i < 960; ++i)
        g.AddValue(i == 301 ? 250 : i == 600 ? 5 : 100, 0);
    const RECT narrow{200, 200, 1000, 1200}; // plot 200 to 500: runs of 3
    PdfPrintout pdf("xdsl");
    PrintChecked(pdf, 1200, [&](CDC* dc) { return g.Print(dc, &narrow, kScale, FALSE); });
    EXPECT_TRUE(pdf.HasWord("1:00:00"));
    EXPECT_FALSE(pdf.HasWord("01.01.1970"));
    auto bars = Calls(pdf.calls, DrawOp::Rectangle);
    ASSERT_EQ(bars.size(), 320u);
    const int low =
        std::count_if(bars.begin(), bars.end(), [](const DrawCall& b) { return b.points[1].y > 1100; });
    EXPECT_EQ(low, 1); // the run holding 5
    for (const DrawCall& b : bars)
        EXPECT_GT(b.points[1].y, 600); // 250 alone does not show
}

TEST_F(WidgetsPrintTest, LegendColumnsInPrinterUnits) {
    CXdslGraphsLegend g;
    g.m_strTitle = _T("Legend");
    for (UINT c : {2u, 1u, 3u, 5u, 0u, 2u, 1u})
        g.AddEntry(c, _T("State"));
    const RECT area{200, 200, 1400, 600};
    PdfPrintout pdf("legend");
    PrintChecked(pdf, 600, [&](CDC* dc) { return g.Print(dc, &area, kScale, FALSE); });
    auto boxes = Calls(pdf.calls, DrawOp::Rectangle);
    ASSERT_EQ(boxes.size(), 7u);
    EXPECT_EQ(boxes[0].points[0].x, 200);
    EXPECT_EQ(boxes[0].points[1].x - boxes[0].points[0].x, 40);
    EXPECT_EQ(boxes[1].points[0].y - boxes[0].points[0].y, 56);
    size_t column = 1;
    while (column < boxes.size() && boxes[column].points[0].x == 200)
        ++column;
    ASSERT_LT(column, boxes.size());
    EXPECT_EQ(boxes[column].points[0].x, 200 + 720);
    EXPECT_EQ(boxes[column].points[0].y, boxes[0].points[0].y);
    EXPECT_EQ(pdf.PixelAt(220, boxes[0].points[0].y + 20), gp::kRed);
    EXPECT_TRUE(pdf.HasWord("Legend"));
}

} // namespace
