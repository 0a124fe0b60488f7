// A curve of 4,096 tones, more than the pixels of its plot on screen and on
// paper: a pixel column of several tones spans their lowest and highest
// values, so that a dip, a peak and a missing tone among flat values show
// in the line graph and in a curve series of the per-tone graph, on screen
// and printed.
#include "graph_test_support.h"
#include "tone_axis_reading.h"

#include "graph_palette.h"
#include "graph_scaling.h"

namespace curve_columns_test {
namespace {

using namespace graphtest;
namespace gp = graph_palette;
namespace ax = tone_axis_reading;

constexpr UINT kTones = 4096;
constexpr UINT kSpan = 105; // HLOG: -99 .. 6 dB
constexpr UINT kFlat = 60, kDip = 9, kPeak = 100;
constexpr UINT kDipTone = 1365, kPeakTone = 3000, kGapTone = 2000;

UINT ValueOf(UINT t) {
    return t == kDipTone ? kDip : t == kPeakTone ? kPeak : t == kGapTone ? kGraphNoValue : kFlat;
}

// The colour the widgets draw a missing tone's line in.
bool GapPixel(COLORREF c) {
    return c == gp::kGrey;
}

class CurveColumns : public GraphPageTest {
protected:
    void SetUp() override {
        GraphPageTest::SetUp();
        if (!tk::ProgramInPath("pdftoppm")) GTEST_SKIP() << "poppler tools missing";
    }
    void Fill() {
        RECT rc = PageRect(page.m_line);
        rc.left += 10;
        page.m_line.SetScale(0, kSpan, -99, 6, 1, &rc, &page);
        page.m_line.SetXAxis(kTones, 3, 51.75f);
        page.m_line.m_bGapLines = TRUE;
        rc = PageRect(page.m_overview);
        rc.left += 10;
        page.m_overview.SetScale(0, kSpan, kTones, &rc, &page, 2, 1, 51.75f);
        page.m_overview.m_bBars[0] = 0;
        for (UINT t = 0; t < kTones; ++t) {
            const UINT v = ValueOf(t);
            const UINT a = v == kGraphNoValue ? kGraphAttrNoData : kGraphAttrDownstream;
            page.m_line.AddLineValue(v, a, 0);
            page.m_overview.AddValue(v, a, 0);
        }
        page.Invalidate();
        tk::Pump();
    }

    // In `image`, around the x of tone t (within `slack` pixels): whether a
    // curve pixel stands within a pixel of row y, and whether the missing
    // tone's line crosses row y.
    static bool CurveNear(const Image& image, double x, double y, int slack) {
        for (int px = (int)x - slack; px <= (int)x + slack; ++px)
            for (int py = (int)y - 1; py <= (int)y + 1; ++py)
                if (CurvePixel(image.At(px, py))) return true;
        return false;
    }
    static bool GapNear(const Image& image, double x, double y, int slack) {
        for (int px = (int)x - slack; px <= (int)x + slack; ++px)
            if (GapPixel(image.At(px, (int)y))) return true;
        return false;
    }

    // The dip, the peak and the gap, where the plot (x from `left`, `perTone`
    // per tone; the axis rows `zero` and `top` for 0 and the span) puts
    // them; the flat value's row holds the curve too.
    void ExpectShown(const Image& image, double left, double perTone, double zero, double top, int slack,
                     const std::string& where) {
        auto y = [&](UINT v) { return zero - (zero - top) * v / kSpan; };
        auto x = [&](UINT t) { return left + perTone * (t + 1); };
        EXPECT_TRUE(CurveNear(image, x(100), y(kFlat), slack)) << where << ": the flat curve";
        EXPECT_TRUE(CurveNear(image, x(kDipTone), y(kDip), slack)) << where << ": the dip to " << kDip;
        EXPECT_TRUE(CurveNear(image, x(kPeakTone), y(kPeak), slack)) << where << ": the peak to " << kPeak;
        EXPECT_TRUE(GapNear(image, x(kGapTone), (y(0) + y(kSpan)) / 2, slack))
            << where << ": the missing tone";
        // Away from them the curve keeps its row.
        EXPECT_FALSE(CurveNear(image, x(500), y(kDip), slack)) << where;
        EXPECT_FALSE(GapNear(image, x(500), (y(0) + y(kSpan)) / 2, slack)) << where;
    }
};

TEST_F(CurveColumns, ADipAPeakAndAGapShowAmong4096TonesOnScreenAndPaper) {
    Fill();
    for (CADSLGraphic* g : {static_cast<CADSLGraphic*>(&page.m_line), &page.m_overview}) {
        const std::string name = g == &page.m_line ? "line graph" : "per-tone graph";
        // Screen: eight tones to a pixel column.
        const auto calls = tk::RecordPaint(g->m_hWnd);
        ::UpdateWindow(g->m_hWnd);
        const Image screen(g->m_hWnd);
        ASSERT_TRUE(screen.Loaded());
        ASSERT_LT(g->m_fXStep, 0.2f) << name;
        const ax::AxisLines axis = ax::AxisLinesOf(calls);
        ASSERT_GT(axis.zero, axis.top) << name;
        ExpectShown(screen, g->m_nPlotLeft, g->m_fXStep, axis.zero, axis.top, 1, name + " on screen");

        // Paper, read back at 100 dots per inch: several tones to a column.
        PdfPrintout pdf("curve_columns");
        pdf.Print([&](CDC* dc) {
            if (g == &page.m_line)
                page.m_line.Print(dc, &kPrintRect, kScale, FALSE);
            else
                page.m_overview.Print(dc, &kPrintRect, kScale, FALSE);
        });
        const ax::AxisLines paper = ax::AxisLinesOf(pdf.calls);
        ASSERT_GT(paper.zero, paper.top) << name;
        const auto raster = Rasterise(pdf);
        ASSERT_TRUE(raster->Loaded());
        const double left = (kPrintRect.left + 100.0) / kUnitsPerPixel;
        const double perTone = (kPrintRect.right - 200.0 - kPrintRect.left - 100.0) / kTones / kUnitsPerPixel;
        ExpectShown(*raster, left, perTone, (double)paper.zero / kUnitsPerPixel,
                    (double)paper.top / kUnitsPerPixel, 2, name + " printed");
    }
}

} // namespace
} // namespace curve_columns_test
