// The per-tone graphs and their print twins at any tone count the records
// allow (one tone, a few, a window that starts above tone 0, 4,096),
// rendered to images: labels inside and apart, every curve pixel inside the
// plot and off the labels, no shape past the page.
#include "graph_test_support.h"

#include "graph_palette.h"
#include "graph_scaling.h"

#include <map>
#include <set>

namespace tone_counts_test {
namespace {

using namespace graphtest;
namespace gp = graph_palette;

struct Case {
    const char* name;
    UINT tones;
    UINT first; // the zoom window's first tone
};
const Case kCases[] = {
    {"one tone", 1, 0},
    {"three tones", 3, 0},
    {"twelve tones", 12, 0},
    {"40 tones", 40, 0},
    {"window above zero", 4096, 1000},
    {"4096 tones", 4096, 0},
};

// Labels of one row (the same top) are apart and name different things.
void ExpectRowsApart(const std::vector<std::pair<std::string, CRect>>& labels, const std::string& where) {
    for (size_t i = 0; i < labels.size(); ++i)
        for (size_t j = i + 1; j < labels.size(); ++j) {
            const auto &a = labels[i], &b = labels[j];
            if (std::abs(a.second.top - b.second.top) > 2) continue;
            CRect both;
            EXPECT_FALSE(both.IntersectRect(&a.second, &b.second))
                << where << ": \"" << a.first << "\" and \"" << b.first << "\" overlap";
            EXPECT_NE(a.first, b.first) << where << ": \"" << a.first << "\" twice in one row";
        }
}

// Values at the top, the bottom and half way, green and blue in turns.
UINT ValueOf(UINT tone, UINT top) {
    return tone % 3 == 0 ? top : tone % 3 == 1 ? 0 : top / 2;
}
UINT AttributeOf(UINT tone) {
    return tone % 2 ? kGraphAttrDownstream : kGraphAttrUpstream;
}

class ToneCounts : public GraphPageTest {
protected:
    void SetUp() override {
        GraphPageTest::SetUp();
        if (!tk::ProgramInPath("pdftotext") || !tk::ProgramInPath("pdftoppm"))
            GTEST_SKIP() << "poppler tools missing";
    }

    void Fill(const Case& c) {
        for (int s = 0; s < 4; ++s) {
            page.m_overview.m_aSeries[s].RemoveAll();
            page.m_zoom.m_aSeries[s].RemoveAll();
            page.m_line.m_aLines[s].RemoveAll();
            page.m_zoomLine.m_aLines[s].RemoveAll();
        }
        const UINT window = std::min<UINT>(c.tones, 64);
        // The pages indent their graphs' placeholders, which leaves the y
        // labels room left of the plot.
        auto PageRect = [this](CWnd& w) {
            RECT r = GraphPageTest::PageRect(w);
            r.left += 10;
            return r;
        };
        RECT rc = PageRect(page.m_overview);
        page.m_overview.SetScale(0, 15, c.tones, &rc, &page, 0, 1, 4.3125f);
        rc = PageRect(page.m_zoom);
        page.m_zoom.SetScale(c.tones, window, 0, 15, &rc, 1, 4.3125f);
        rc = PageRect(page.m_line);
        page.m_line.SetScale(0, 150, -150, 0, 1, &rc, &page);
        page.m_line.SetXAxis(c.tones, 0, 4.3125f);
        page.m_line.m_bClip = TRUE; // its red triangle drawn with the series' pen
        rc = PageRect(page.m_zoomLine);
        page.m_zoomLine.SetScale(0, 150, -150, 0, 1, &rc);
        page.m_zoomLine.SetXAxis(c.tones, window, 0, 4.3125f);
        for (UINT t = 0; t < c.tones; ++t) {
            page.m_overview.AddValue(ValueOf(t, 15), AttributeOf(t), 0);
            page.m_zoom.AddValue(ValueOf(t, 15), AttributeOf(t), 0);
            page.m_line.AddLineValue(ValueOf(t, 150), AttributeOf(t), 0);
            page.m_zoomLine.AddLineValue(ValueOf(t, 150), AttributeOf(t), 0);
        }
        if (c.tones >= 2) {
            page.m_zoom.SetZoomRange(c.first, c.first + window - 1);
            page.m_zoomLine.SetZoomRange(c.first, c.first + window - 1);
        }
        page.Invalidate();
        tk::Pump();
    }

    // On screen: the labels inside the widget, apart, one of each per row;
    // curve pixels only right of the y axis, above the x axis, left of
    // "kHz/" (the last bar reaches the column before it) and on no label.
    void ExpectScreen(CWnd& widget, int plotLeft, int plotTop, int plotBottom, const std::string& where) {
        const auto calls = tk::RecordPaint(widget.m_hWnd);
        const auto labels = LabelBoxes(calls);
        const DrawCall* kHz = FindText(calls, u"kHz/");
        ASSERT_NE(kHz, nullptr) << where;
        CRect client;
        widget.GetClientRect(&client);
        std::vector<std::pair<std::string, CRect>> named;
        for (const Label& l : labels) {
            CRect inside;
            inside.IntersectRect(&l.box, &client);
            EXPECT_EQ(inside, l.box) << where << ": \"" << qx::ToUtf8(l.text)
                                     << "\" reaches out of the widget";
            named.emplace_back(qx::ToUtf8(l.text), l.box);
        }
        ExpectRowsApart(named, where);
        ::UpdateWindow(widget.m_hWnd);
        Image image(widget.m_hWnd);
        ASSERT_TRUE(image.Loaded()) << where;
        const CRect plot(plotLeft - 1, plotTop - 1, kHz->points[0].x, plotBottom + 2);
        EXPECT_EQ(image.StrayCurvePixels(plot, {}).first, 0)
            << where << ": curve pixels outside the plot " << plot.left << ", " << plot.top << " - "
            << plot.right << ", " << plot.bottom;
        for (const auto& [text, box] : named)
            EXPECT_EQ(image.StrayCurvePixels(client, {box}).second, 0)
                << where << ": curve pixels over \"" << text << "\" at " << box.left << ", " << box.top
                << " - " << box.right << ", " << box.bottom;
    }

    // In print: every shape inside the page, the words on the page between
    // the print rectangle's left and right and apart, curve pixels inside the plot (100 units in from
    // the left, 200 from the right and the bottom) and on no word.
    void ExpectPrint(const std::function<int(CDC*)>& print, const std::string& where,
                     const CRect& legend = CRect()) {
        PdfPrintout pdf("tones_" + std::to_string(::getpid()));
        int pageWidth = 0, pageHeight = 0;
        pdf.Print([&](CDC* dc) {
            pageWidth = dc->GetDeviceCaps(HORZRES);
            pageHeight = dc->GetDeviceCaps(VERTRES);
            EXPECT_EQ(print(dc), kPrintRect.bottom) << where;
        });
        const CRect paper(0, 0, pageWidth, pageHeight);
        for (const DrawCall& c : pdf.calls) {
            if (c.op == DrawOp::MoveTo || c.op == DrawOp::Text || c.op == DrawOp::TextInRect ||
                c.op == DrawOp::SelectPen || c.op == DrawOp::SelectBrush || c.op == DrawOp::SelectFont)
                continue;
            const int half = c.pen.lopnStyle == PS_NULL ? 0 : (int)(c.pen.lopnWidth.x + 1) / 2;
            for (const POINT& p : c.points) {
                CRect reach(p.x - half, p.y - half, p.x + half, p.y + half);
                CRect inside;
                inside.IntersectRect(&reach, &paper);
                EXPECT_EQ(inside, reach)
                    << where << ": a " << qx::gdi::DrawOpName(c.op) << " with a pen of " << c.pen.lopnWidth.x
                    << " reaches past the " << paper.right << " x " << paper.bottom << " page at " << p.x
                    << ", " << p.y << " (from " << c.points[0].x << ", " << c.points[0].y << ")";
                if (inside != reach) return;
            }
        }
        std::vector<std::pair<std::string, CRect>> named;
        std::vector<CRect> boxes;
        const CRect rect(kPrintRect.left, 0, kPrintRect.right, pageHeight);
        for (const auto& w : pdf.Words()) {
            const CRect box((int)w.xMin, (int)w.yMin, (int)w.xMax + 1, (int)w.yMax + 1);
            CRect inside;
            inside.IntersectRect(&box, &rect);
            EXPECT_EQ(inside, box) << where << ": \"" << w.text << "\" printed outside the graph's columns";
            named.emplace_back(w.text, box);
            // The line graph's "Clip" marker stands in the plot's corner,
            // where curves may pass under it.
            if (w.text == "Clip") continue;
            CRect pixels(box.left / kUnitsPerPixel, box.top / kUnitsPerPixel, box.right / kUnitsPerPixel + 1,
                         box.bottom / kUnitsPerPixel + 1);
            // The y labels, kept inside the printed rectangle, may reach the
            // y axis, where the first column of a dense curve stands (and
            // spans its values): the axis column is the curve's.
            const int axis = (kPrintRect.left + 100) / kUnitsPerPixel - 1;
            if (pixels.left < axis) pixels.right = std::min<int>(pixels.right, axis);
            boxes.push_back(pixels);
        }
        ExpectRowsApart(named, where + " (print)");
        const auto raster = Rasterise(pdf);
        const Image& image = *raster;
        ASSERT_TRUE(image.Loaded()) << where;
        // The plot ends before "kHz/", which stands past the last bar.
        int plotRight = (kPrintRect.right - 200) / kUnitsPerPixel + 2;
        for (const auto& w : pdf.Words())
            if (w.text == "kHz/") plotRight = (int)w.xMin / kUnitsPerPixel;
        const CRect plot((kPrintRect.left + 100) / kUnitsPerPixel - 1, kPrintRect.top / kUnitsPerPixel,
                         plotRight, (kPrintRect.bottom - 200) / kUnitsPerPixel + 2);
        const CRect legendPixels(legend.left / kUnitsPerPixel, legend.top / kUnitsPerPixel,
                                 legend.right / kUnitsPerPixel + 1, legend.bottom / kUnitsPerPixel + 1);
        const auto [outside, overLabels] = image.StrayCurvePixels(plot, boxes, legendPixels);
        EXPECT_EQ(outside, 0) << where << ": printed curve pixels outside the plot";
        EXPECT_EQ(overLabels, 0) << where << ": printed curve pixels over words";
    }
};

// One test per tone count: each renders and reads back four printouts.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}
class ToneCountCases : public ToneCounts, public ::testing::WithParamInterface<Case> {};

TEST_P(ToneCountCases, GraphsAndPrintoutsKeepCurvesInTheirPlotAndLabelsApart) {
    const Case& c = GetParam();
    SCOPED_TRACE(c.name);
    Fill(c);
    ExpectScreen(page.m_overview, page.m_overview.m_nPlotLeft, page.m_overview.m_nPlotTop,
                 page.m_overview.m_nPlotBottom, std::string(c.name) + ", overview");
    ExpectScreen(page.m_zoom, page.m_zoom.m_nPlotLeft, page.m_zoom.m_nPlotTop, page.m_zoom.m_nPlotBottom,
                 std::string(c.name) + ", zoom");
    ExpectScreen(page.m_line, page.m_line.m_nPlotLeft, page.m_line.m_nPlotTop, page.m_line.m_nPlotBottom,
                 std::string(c.name) + ", line");
    ExpectScreen(page.m_zoomLine, page.m_zoomLine.m_nPlotLeft, page.m_zoomLine.m_nPlotTop,
                 page.m_zoomLine.m_nPlotBottom, std::string(c.name) + ", zoom line");

    const UINT first = page.m_zoom.m_nZoomFirst, last = page.m_zoom.m_nZoomLast;
    ExpectPrint([&](CDC* dc) { return page.m_overview.Print(dc, &kPrintRect, kScale, FALSE); },
                std::string(c.name) + ", overview printed");
    ExpectPrint([&](CDC* dc) { return page.m_zoom.Print(dc, &kPrintRect, first, last, kScale, FALSE); },
                std::string(c.name) + ", zoom printed");
    ExpectPrint([&](CDC* dc) { return page.m_line.Print(dc, &kPrintRect, kScale, FALSE); },
                std::string(c.name) + ", line printed");
    // The zoom line graph's printout shows its curves' colours in a
    // legend below the plot: strokes 100 units long from its left.
    const CRect legend(kPrintRect.left + 90, kPrintRect.bottom - 200 + PrintLen(kScale, 35),
                       kPrintRect.left + 210, kPrintRect.bottom - 200 + PrintLen(kScale, 75));
    ExpectPrint(
        [&](CDC* dc) { return page.m_zoomLine.Print(dc, &kPrintRect, first, last, kScale, FALSE); },
        std::string(c.name) + ", zoom line printed", legend);
}

INSTANTIATE_TEST_SUITE_P(Counts, ToneCountCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

} // namespace
} // namespace tone_counts_test
