// The print twins on a PDF printer: measuring, the printed texts read back
// with pdftotext, series colours rasterised with pdftoppm, and the printer
// DC left holding its own objects.
#include "graph_test_support.h"

#include "graph_palette.h"
#include "graph_scaling.h"
#include "pointlinegraph.h"
#include "value_axis_reading.h"

#include <set>

using namespace graphtest;
namespace gp = graph_palette;

namespace print_test {

namespace {

const RECT kPrintRect{200, 200, 4200, 2200};
constexpr double kScale = 4.0;

class PrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!tk::ProgramInPath("pdftotext") || !tk::ProgramInPath("pdftoppm"))
            GTEST_SKIP() << "poppler tools missing";
    }
    void PrintChecked(PdfPrintout& pdf, const std::function<int(CDC*)>& print) {
        graphtest::PrintChecked(pdf, kPrintRect.bottom, print);
    }
};

TEST_F(PrintTest, MeasureOnlyDrawsNothing) {
    CADSLGraphic overview;
    CGraphicLine line;
    CZoomGraph zoom;
    CZoomGraphLine zoomLine;
    PdfPrintout pdf("measure");
    pdf.Print([&](CDC* dc) {
        EXPECT_EQ(overview.Print(dc, &kPrintRect, 3.0, TRUE), 733);
        EXPECT_EQ(line.Print(dc, &kPrintRect, 3.0, TRUE), 733);
        EXPECT_EQ(zoom.Print(dc, &kPrintRect, 0, 255, 3.0, TRUE), 733);
        EXPECT_EQ(zoomLine.Print(dc, &kPrintRect, 0, 255, 3.0, TRUE), 733);
        EXPECT_EQ(zoomLine.Print(dc, &kPrintRect, 0, 255, 0.0, TRUE), 1 << 24); // no scale: defined
    });
    EXPECT_TRUE(pdf.calls.empty());
}

TEST_F(PrintTest, OverviewPrintsItsLegendTitlesAndBars) {
    struct Case {
        int unitMode;
        bool legend;
    } cases[] = {{3, true}, {2, true}, {0, false}, {4, false}};
    for (const Case& c : cases) {
        CADSLGraphic g;
        RECT rc{10, 20, 587, 138};
        g.SetScale(0, 15, 256, &rc, nullptr, c.unitMode, 1, 4.3125f);
        g.m_strCaption = _T("Bits/Tone");
        for (UINT k = 0; k < 256; ++k)
            g.AddValue(k == 9 ? 15 : 2, k < 128 ? 0 : 1, 0);
        g.SetCursorTone(200);
        PdfPrintout pdf("overview" + std::to_string(c.unitMode));
        PrintChecked(pdf, [&](CDC* dc) { return g.Print(dc, &kPrintRect, kScale, FALSE); });
        EXPECT_EQ(pdf.HasWord("Upstream"), c.legend);
        EXPECT_EQ(pdf.HasWord("Downstream"), c.legend);
        EXPECT_TRUE(pdf.HasWord("Ton"));
        EXPECT_FALSE(pdf.HasWord("Tone"));
        EXPECT_TRUE(pdf.HasWord("Bits/Tone"));
        if (c.unitMode != 3) continue;
        // 3700 units over 256 tones: steps of 14.45 units; tone 9 stands
        // at 300 + trunc(10 x 14.45) = 444 as a full-height green bar 16
        // units wide.
        EXPECT_EQ(pdf.PixelAt(440, 1500), gp::kGreen);
        EXPECT_EQ(pdf.PixelAt(440 + 28, 1500), RGB(255, 255, 255)); // tone 11 is low
        // The cursor bar (tone 200, value 2) is black in print.
        bool black = false;
        for (const DrawCall& l : LinesIn(pdf.calls, gp::kBlack))
            black |= l.points[0].x == 300 + 2890 && l.points[0].x == l.points[1].x && l.pen.lopnWidth.x == 1;
        EXPECT_TRUE(black);
    }
}

// The printed overview spans its frame: the tones' bars reach the right end
// of the grid lines whatever the step (not only its whole units), and the
// y unit stands apart from the top value label, which stands apart from the
// next one.
TEST_F(PrintTest, OverviewBarsReachTheFrameAndTheUnitStandsApart) {
    // The print area of the test pages, and one of the SNR page's graph
    // (its placeholder at the print scale).
    const RECT areas[] = {kPrintRect, {200, 200, 200 + 577 * 4, 200 + 118 * 4}};
    for (const RECT& area : areas)
        for (UINT tones : {256u, 512u, 4096u}) {
            const int R = area.right - 200;
            CADSLGraphic g;
            RECT rc{10, 20, 587, 138};
            g.SetScale(0, 95, tones, &rc, nullptr, 1, 1, 4.3125f);
            g.m_strCaption = _T("SNR/Tone");
            for (UINT k = 0; k < tones; ++k)
                g.AddValue(60, 1, 0);
            const std::string where = std::to_string(area.bottom) + "/" + std::to_string(tones);
            PdfPrintout pdf("frame" + std::to_string(tones));
            pdf.Print([&](CDC* dc) { g.Print(dc, &area, kScale, FALSE); });
            int right = 0, gridRight = 0;
            std::set<int> covered; // the units the bars cover
            for (const DrawCall& l : LinesIn(pdf.calls, gp::kBlue)) {
                right = std::max<int>({right, (int)l.points[0].x, (int)l.points[1].x});
                const int w = std::max(1, (int)l.pen.lopnWidth.x);
                for (int u = BarFirstPixel(l.points[0].x, w); u <= BarLastPixel(l.points[0].x, w); ++u)
                    covered.insert(u);
            }
            ASSERT_FALSE(covered.empty());
            const double step = (R - 300) / (double)tones;
            EXPECT_EQ((int)covered.size(), *covered.rbegin() - *covered.begin() + 1)
                << where << ": a unit between bars blank";
            for (const DrawCall& l : LinesIn(pdf.calls, gp::kBlack))
                if (l.points[0].y == l.points[1].y) gridRight = std::max<int>(gridRight, l.points[1].x);

            EXPECT_GE(right, R - step - 1) << where << ": bars end short of the frame";
            EXPECT_LE(right, gridRight) << where;

            const auto words = pdf.Words();
            auto box = [&](const std::string& text) {
                for (const auto& w : words)
                    if (w.text == text) return w;
                ADD_FAILURE() << text << " not printed";
                return PdfPrintout::Word{};
            };
            const auto unit = box("dB"), top = box("95"), next = box("76");
            const double height = top.yMax - top.yMin;
            EXPECT_GE(top.yMin - unit.yMax, height / 4) << where << ": unit on the top label";
            EXPECT_GE(next.yMin - top.yMax, height / 4) << where << ": top labels close together";
        }
}

TEST_F(PrintTest, LineGraphPrintsLegendForKindsThreeAndFour) {
    for (int kind : {1, 3, 4, 9}) {
        CGraphicLine g;
        RECT rc{10, 20, 587, 138};
        g.SetScale(0, 105, -99, 6, 1, &rc, nullptr);
        g.SetXAxis(256, kind, 4.3125f);
        g.m_axisX = tagScopeAxis{0, 18000, 3600, 1, 1};
        g.m_axisY = tagScopeAxis{0, 105, 21, 1, 13};
        g.m_nYLabelStep = 21;
        for (UINT k = 0; k < 256; ++k)
            g.AddLineValue(50, 1, 0);
        PdfPrintout pdf("line" + std::to_string(kind));
        PrintChecked(pdf, [&](CDC* dc) { return g.Print(dc, &kPrintRect, kScale, FALSE); });
        const bool legend = kind == 3 || kind == 4;
        EXPECT_EQ(pdf.HasWord("Upstream"), legend) << kind;
        EXPECT_EQ(pdf.HasWord("Downstream"), legend) << kind;
        if (kind == 9) {
            EXPECT_TRUE(pdf.HasWord("5:00:00"));
        }
        if (kind == 1) {
            EXPECT_TRUE(pdf.HasWord("Ton"));
            EXPECT_TRUE(pdf.HasWord("-99"));
            // The blue curve at value 50 across the plot: y = B' - trunc(50 x H / 105).
            bool level = false;
            for (const DrawCall& l : LinesIn(pdf.calls, gp::kBlue))
                level |= l.points[0].y == l.points[1].y;
            EXPECT_TRUE(level);
        }
    }
}

TEST_F(PrintTest, ZoomLineKindZeroPrintsPeakAverageBottom) {
    for (UINT kind : {0u, 1u}) {
        CZoomGraphLine g;
        RECT rc{10, 20, 610, 140};
        g.SetScale(0, 150, -150, 0, 3, &rc);
        g.SetXAxis(512, 256, kind, 4.3125f);
        for (UINT k = 0; k < 512; ++k)
            for (BYTE s = 0; s < 3; ++s)
                g.AddLineValue(30 + 30 * s, 1 - (s == 1), s);
        PdfPrintout pdf("zoomline" + std::to_string(kind));
        PrintChecked(pdf, [&](CDC* dc) { return g.Print(dc, &kPrintRect, 256, 511, kScale, FALSE); });
        for (const char* w : {"Peak", "Average", "Bottom"})
            EXPECT_EQ(pdf.HasWord(w), kind == 0) << w;
        EXPECT_TRUE(pdf.HasWord("Ton"));
        EXPECT_TRUE(pdf.HasWord("256")); // the printed range starts at 256
    }
}

TEST_F(PrintTest, ZoomGraphPrintsTheRangeInItsColours) {
    CZoomGraph g;
    RECT rc{10, 20, 610, 140};
    g.SetScale(512, 256, 0, 15, &rc, 1, 4.3125f);
    for (UINT k = 0; k < 512; ++k)
        g.AddValue(15, k < 300 ? 0 : 1, 0);
    PdfPrintout pdf("zoom");
    PrintChecked(pdf, [&](CDC* dc) { return g.Print(dc, &kPrintRect, 100, 355, kScale, FALSE); });
    EXPECT_TRUE(pdf.HasWord("Ton"));
    EXPECT_TRUE(pdf.HasWord("431/"));
    EXPECT_TRUE(pdf.HasWord("100"));
    // 3700 units over 256 points: step 14. Point 100 + j - 1 at 300 + 14 j.
    EXPECT_EQ(pdf.PixelAt(300 + 14 * 10, 1500), gp::kGreen); // point 109
    EXPECT_EQ(pdf.PixelAt(300 + 14 * 220, 1500), gp::kBlue); // point 319
}

// Texts printed more than once at one place: what a span under five gave,
// its one value label six times over itself.
size_t StackedTexts(const std::vector<DrawCall>& calls) {
    std::set<std::pair<std::u16string, std::pair<LONG, LONG>>> seen;
    size_t stacked = 0;
    for (const DrawCall& c : calls)
        if ((c.op == DrawOp::Text || c.op == DrawOp::TextInRect) && !c.text.empty() && !c.points.empty())
            stacked += seen.insert({c.text, {c.points[0].x, c.points[0].y}}).second ? 0 : 1;
    return stacked;
}

TEST_F(PrintTest, ASpanUnderFivePrintsItsValueLabelsOnce) {
    const RECT rc{10, 20, 587, 138};
    CADSLGraphic overview;
    overview.SetScale(0, 3, 256, &rc, nullptr, 1, 1, 4.3125f);
    CGraphicLine line;
    line.SetScale(0, 3, 0, 3, 1, &rc, nullptr);
    line.SetXAxis(256, 0, 4.3125f);
    CZoomGraph zoom;
    zoom.SetScale(512, 256, 0, 3, &rc, 1, 4.3125f);
    CZoomGraphLine zoomLine;
    zoomLine.SetScale(0, 3, 0, 3, 1, &rc);
    zoomLine.SetXAxis(512, 256, 0, 4.3125f);
    CPointLineGraph pointLine;
    pointLine.SetScale(0, 3, 12, &rc, nullptr);
    const std::pair<const char*, std::function<int(CDC*)>> graphs[] = {
        {"overview", [&](CDC* dc) { return overview.Print(dc, &kPrintRect, kScale, FALSE); }},
        {"line", [&](CDC* dc) { return line.Print(dc, &kPrintRect, kScale, FALSE); }},
        {"zoom", [&](CDC* dc) { return zoom.Print(dc, &kPrintRect, 0, 255, kScale, FALSE); }},
        {"zoomLine", [&](CDC* dc) { return zoomLine.Print(dc, &kPrintRect, 256, 511, kScale, FALSE); }},
        {"pointLine", [&](CDC* dc) { return pointLine.Print(dc, &kPrintRect, kScale, FALSE); }},
    };
    for (const auto& [name, print] : graphs) {
        PdfPrintout pdf(std::string("span3-") + name);
        pdf.Print([&](CDC* dc) { print(dc); });
        EXPECT_EQ(StackedTexts(pdf.calls), 0u) << name;
        // The y axis's own labels: the printed numbers left of the axis, from
        // the bottom up (the x axis's "0" stands right of it, the unit is no
        // number).
        const int axisX = value_axis_reading::ReadValueAxis(pdf.calls).x;
        std::vector<PdfPrintout::Word> left;
        for (const PdfPrintout::Word& w : pdf.Words())
            if (w.xMax <= axisX && !w.text.empty() && std::isdigit((unsigned char)w.text[0]))
                left.push_back(w);
        std::sort(left.begin(), left.end(), [](const auto& a, const auto& b) { return a.yMin > b.yMin; });
        std::vector<std::string> texts;
        for (const PdfPrintout::Word& w : left)
            texts.push_back(w.text);
        EXPECT_EQ(texts, (std::vector<std::string>{"0", "1", "2", "3"})) << name;
    }
}

} // namespace

} // namespace print_test
