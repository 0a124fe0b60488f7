// The marks around the plots, printed and read back from the PDF (words by
// pdftotext, pixels by pdftoppm) and, where the screen shows them too,
// recorded: legend swatches at the legend's size and apart, "Clip" with no
// line drawn over it, the point-line graph's last x label clear of its unit.
#include "graph_test_support.h"

#include "graph_palette.h"
#include "graph_scaling.h"
#include "pointlinegraph.h"

#include <optional>

namespace print_marks_test {
namespace {

using namespace graphtest;
namespace gp = graph_palette;


struct Box {
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    bool Empty() const { return left > right; }
    void Add(int x, int y) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
    }
};

bool Near(COLORREF v, COLORREF c) {
    return std::abs(GetRValue(v) - GetRValue(c)) < 40 && std::abs(GetGValue(v) - GetGValue(c)) < 40 &&
           std::abs(GetBValue(v) - GetBValue(c)) < 40;
}

// Pixels of colour c in a rectangle of the image.
Box PixelsOf(const Image& image, COLORREF c, const CRect& in) {
    Box b;
    for (int y = std::max<int>(0, in.top); y < std::min<int>(image.Height(), in.bottom); ++y)
        for (int x = std::max<int>(0, in.left); x < std::min<int>(image.Width(), in.right); ++x)
            if (Near(image.At(x, y), c)) b.Add(x, y);
    return b;
}

// "Clip" stays readable: its text is drawn on its own background, and no
// line or shape drawn after it reaches into its box (ends of a line, or
// the box of a shape's corners, inside or across it).
void ExpectClipOnTop(const std::vector<DrawCall>& calls, const std::string& where) {
    const auto labels = LabelBoxes(calls);
    auto at = std::find_if(calls.begin(), calls.end(), [](const DrawCall& c) {
        return (c.op == DrawOp::Text || c.op == DrawOp::TextInRect) && c.text == u"Clip";
    });
    ASSERT_NE(at, calls.end()) << where;
    auto label = std::find_if(labels.begin(), labels.end(), [](const Label& l) { return l.text == u"Clip"; });
    ASSERT_NE(label, labels.end()) << where;
    EXPECT_EQ(at->bkMode, OPAQUE) << where << ": \"Clip\" on a transparent background";
    for (auto c = at + 1; c != calls.end(); ++c) {
        if (c->op != DrawOp::LineTo && c->op != DrawOp::Polygon && c->op != DrawOp::Rectangle) continue;
        CRect reach(c->points[0], c->points[0]);
        for (const POINT& p : c->points) {
            reach.left = std::min(reach.left, p.x), reach.right = std::max(reach.right, p.x + 1);
            reach.top = std::min(reach.top, p.y), reach.bottom = std::max(reach.bottom, p.y + 1);
        }
        CRect both;
        EXPECT_FALSE(both.IntersectRect(&reach, &label->box))
            << where << ": a " << qx::gdi::DrawOpName(c->op) << " over \"Clip\" from " << reach.left << ", "
            << reach.top << " to " << reach.right << ", " << reach.bottom;
    }
}

struct Printout {
    std::unique_ptr<PdfPrintout> pdf;
    std::unique_ptr<Image> raster;
    std::vector<PdfPrintout::Word> words;
    std::optional<CRect> Word(const std::string& text) const {
        for (const auto& w : words)
            if (w.text == text)
                return CRect((int)w.xMin / kUnitsPerPixel, (int)w.yMin / kUnitsPerPixel,
                             (int)w.xMax / kUnitsPerPixel + 1, (int)w.yMax / kUnitsPerPixel + 1);
        return std::nullopt;
    }
};

Printout PrintPage(const std::string& name, const std::function<void(CDC*)>& print) {
    Printout p;
    p.pdf = std::make_unique<PdfPrintout>("marks_" + name);
    p.pdf->Print(print);
    p.words = p.pdf->Words();
    p.raster = Rasterise(*p.pdf);
    return p;
}

class PrintMarks : public GraphPageTest {
protected:
    void SetUp() override {
        GraphPageTest::SetUp();
        if (!tk::ProgramInPath("pdftotext") || !tk::ProgramInPath("pdftoppm"))
            GTEST_SKIP() << "poppler tools missing";
    }
    // 40 tones of bars wide enough for thick pens, green and blue.
    void FillTones(UINT graphKind) {
        RECT rc = PageRect(page.m_overview);
        page.m_overview.SetScale(0, 15, 40, &rc, &page, 2, 2, 4.3125f);
        rc = PageRect(page.m_line);
        page.m_line.SetScale(0, 100, 0, 100, 2, &rc, &page);
        page.m_line.SetXAxis(40, graphKind, 4.3125f);
        page.m_line.m_bLineBars[0] = 1;
        for (UINT t = 0; t < 40; ++t) {
            page.m_overview.AddValue(10, t % 2, 0);
            page.m_line.AddLineValue(60, t % 2, 0);
        }
    }
    // The swatch left of each legend word: no taller than the word, and the
    // two apart.
    void ExpectSwatches(const Printout& p, const std::string& where) {
        const auto up = p.Word("Upstream"), down = p.Word("Downstream");
        ASSERT_TRUE(up && down) << where;
        const int reach = PrintLen(kScale, 20) / kUnitsPerPixel;
        auto swatch = [&](const CRect& word, COLORREF c) {
            return PixelsOf(*p.raster, c,
                            CRect(word.left - reach, word.top - word.Height(), word.left, word.bottom + word.Height()));
        };
        const Box green = swatch(*up, gp::kGreen), blue = swatch(*down, gp::kBlue);
        ASSERT_FALSE(green.Empty()) << where;
        ASSERT_FALSE(blue.Empty()) << where;
        EXPECT_LE(green.bottom - green.top + 1, up->Height()) << where << ": green swatch taller than its text";
        EXPECT_LE(blue.bottom - blue.top + 1, down->Height()) << where << ": blue swatch taller than its text";
        EXPECT_LT(green.bottom + 1, blue.top) << where << ": the swatches touch";
    }
};

TEST_F(PrintMarks, PrintTable) {
    const struct Row {
        const char* name;
        std::function<void(const std::string&)> check;
    } rows[] = {
        {"per-tone graph: series legend",
         [this](const std::string& where) {
             FillTones(0);
             const Printout p = PrintPage("overview", [&](CDC* dc) {
                 page.m_overview.Print(dc, &kPrintRect, kScale, FALSE);
             });
             ExpectSwatches(p, where);
         }},
        {"line graph: series legend",
         [this](const std::string& where) {
             FillTones(3);
             const Printout p = PrintPage("line", [&](CDC* dc) { page.m_line.Print(dc, &kPrintRect, kScale, FALSE); });
             ExpectSwatches(p, where);
         }},
        {"line graph: \"Clip\" clear",
         [this](const std::string& where) {
             FillTones(0);
             page.m_line.m_bClip = TRUE;
             // A graph as low as the pages' (a grid line a fifth of the plot
             // below its top passes the marker's text), curves up to the top.
             for (UINT k = 0; k < 40; ++k) page.m_line.AddLineValue(k % 2 ? 100 : 80, kGraphAttrUpstream, 1);
             const RECT low{200, 200, 4200, 1100};
             const Printout p = PrintPage("clip", [&](CDC* dc) { page.m_line.Print(dc, &low, kScale, FALSE); });
             ExpectClipOnTop(p.pdf->calls, where);
         }},
        {"point-line graph: last x label clear of the unit",
         [](const std::string& where) {
             CPointLineGraph g;
             RECT screen{0, 0, 400, 150};
             g.SetScale(0, 100, 100, &screen, nullptr);
             g.m_nXDivisor = 10;
             g.m_strXUnit = u"Cfg rate (%)";
             g.AddValue(50, 20);
             const RECT area{200, 200, 4200, 3200};
             const Printout p = PrintPage("pointline", [&](CDC* dc) { g.Print(dc, &area, kScale, FALSE); });
             const auto last = p.Word("10.0"), unit = p.Word("Cfg");
             ASSERT_TRUE(last && unit) << where;
             CRect both;
             EXPECT_FALSE(both.IntersectRect(&*last, &*unit)) << where << ": \"10.0\" under \"Cfg rate (%)\"";
             EXPECT_LE(last->right, area.right / kUnitsPerPixel) << where;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.check(row.name);
    }
}

// On screen too, no line runs through "Clip", whatever the tone count.
TEST_F(PrintMarks, ClipMarkerClearOnScreen) {
    for (UINT tones : {3u, 40u, 4096u}) {
        CGraphicLine& g = page.m_line;
        for (auto& line : g.m_aLines) line.RemoveAll();
        RECT rc = PageRect(g);
        g.SetScale(0, 100, 0, 100, 1, &rc, &page);
        g.SetXAxis(tones, 0, 4.3125f);
        g.m_bClip = TRUE;
        for (UINT t = 0; t < tones; ++t) g.AddLineValue(t % 3 ? 90 : 20, kGraphAttrUpstream, 0);
        g.Invalidate();
        const auto calls = tk::RecordPaint(g.m_hWnd);
        ExpectClipOnTop(calls, std::to_string(tones) + " tones on screen");
    }
}

} // namespace
} // namespace print_marks_test
