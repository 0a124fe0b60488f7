// The labels of the per-tone and TDR graphs on screen, rendered to PNG:
// every label stands inside its widget and shows there, and no two x
// labels of a row overlap (a crowded axis shows every second, fifth...).
#include "graph_test_support.h"

#include "graph_palette.h"
#include "graph_resources.h"
#include "graph_types.h"

#include <climits>

namespace graph_labels_test {
namespace {

using namespace graphtest;
namespace gp = graph_palette;

// The widget rendered to a PNG file and read back.
class Png {
public:
    Png(HWND widget, const std::string& name)
        : path_((std::filesystem::temp_directory_path() /
                 ("graph_labels_" + std::to_string(::getpid()) + "_" + name + ".png"))
                    .string()),
          image_(Rendered(widget, path_)) {}
    ~Png() {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    bool Loaded() const { return image_.Loaded(); }
    // Dark (text) pixels inside the box.
    int Ink(const CRect& box) const {
        int n = 0;
        for (int y = std::max<int>(0, box.top); y < std::min<int>(image_.Height(), box.bottom); ++y)
            for (int x = std::max<int>(0, box.left); x < std::min<int>(image_.Width(), box.right); ++x) {
                const COLORREF v = image_.At(x, y);
                if (GetRValue(v) + GetGValue(v) + GetBValue(v) < 3 * 96) ++n;
            }
        return n;
    }

private:
    static tk::PixelImage Rendered(HWND widget, const std::string& path) {
        ::UpdateWindow(widget);
        tk::RenderToPng(widget, path);
        return tk::PixelImage(path);
    }
    std::string path_;
    tk::PixelImage image_;
};

class GraphLabels : public GraphPageTest {
protected:
    // Every label inside the widget and visible in its rendering; labels of
    // one row (the same top) never overlap.
    void ExpectLabelsFit(CWnd& widget, const std::string& name) {
        const auto labels = LabelBoxes(tk::RecordPaint(widget.m_hWnd));
        ASSERT_FALSE(labels.empty());
        CRect client;
        widget.GetClientRect(&client);
        Png png(widget.m_hWnd, name);
        ASSERT_TRUE(png.Loaded());
        for (const Label& l : labels) {
            CRect inside;
            inside.IntersectRect(&l.box, &client);
            EXPECT_EQ(inside, l.box) << name << ": \"" << qx::ToUtf8(l.text) << "\" at (" << l.box.left << ", "
                                     << l.box.top << ") reaches out of the " << client.Width() << " x "
                                     << client.Height() << " widget";
            if (l.text.find_first_not_of(u' ') != std::u16string::npos) {
                EXPECT_GT(png.Ink(l.box), 0) << name << ": \"" << qx::ToUtf8(l.text) << "\" does not show";
            }
        }
        for (size_t i = 0; i < labels.size(); ++i)
            for (size_t j = i + 1; j < labels.size(); ++j) {
                const Label &a = labels[i], &b = labels[j];
                if (a.box.top != b.box.top) continue;
                CRect both;
                EXPECT_FALSE(both.IntersectRect(&a.box, &b.box))
                    << name << ": labels \"" << qx::ToUtf8(a.text) << "\" and \"" << qx::ToUtf8(b.text)
                    << "\" overlap";
            }
    }
};

TEST_F(GraphLabels, PerToneGraphsKeepUnitAndTopLabelInside) {
    // The pages hand over placeholders at the page's left edge: the y unit
    // and the top label would stand left of and above the widget.
    RECT rc = PageRect(page.m_overview);
    page.m_overview.SetScale(0, 15, 512, &rc, &page, 0, 1, 4.3125f);
    for (UINT t = 0; t < 512; ++t)
        page.m_overview.AddValue(t % 16, kGraphAttrDownstream, 0);
    ASSERT_EQ(page.m_overview.m_strUnit, CString(u"Bit"));
    ExpectLabelsFit(page.m_overview, "bits");

    rc = PageRect(page.m_line);
    page.m_line.SetScale(0, 100, -150, -50, 1, &rc, &page);
    page.m_line.m_axisY = tagScopeAxis{-150, -50, 20, 1, 1};
    page.m_line.SetXAxis(4096, 1, 4.3125f);
    for (UINT t = 0; t < 4096; ++t)
        page.m_line.AddLineValue(t % 100, kGraphAttrDownstream, 0);
    ExpectLabelsFit(page.m_line, "qln");

    rc = PageRect(page.m_zoom);
    page.m_zoom.SetScale(512, 64, 0, 15, &rc, 1, 4.3125f);
    ExpectLabelsFit(page.m_zoom, "zoom");
}

TEST_F(GraphLabels, TdrDistanceLabelsAreThinnedNotOverlapped) {
    RECT rc = PageRect(page.m_line);
    page.m_line.SetScale(0, 256, -128, 127, 1, &rc, &page);
    page.m_line.m_axisX = tagScopeAxis{0, 200000, 10000, 100, 0};
    page.m_line.m_axisY = tagScopeAxis{-128, 127, 32, 1, kGraphNoUnit};
    page.m_line.m_nYLabelStep = 32;
    page.m_line.m_bScopeYLabels = TRUE;
    page.m_line.SetXAxis(1024, 6, 1.0f);
    for (UINT t = 0; t < 1024; ++t)
        page.m_line.AddLineValue(128 + (t % 40), kGraphAttrDownstream, 0);
    ExpectLabelsFit(page.m_line, "tdr");
    // Thinned, not dropped: the axis still shows its first and some later labels.
    const auto texts = Texts(tk::RecordPaint(page.m_line.m_hWnd));
    EXPECT_NE(std::find(texts.begin(), texts.end(), u"0"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), u"200.00"), texts.end());
}

// The y unit of a zoom line graph stands clear of every other label: above
// the top label where the widget has room, else beside it.
TEST_F(GraphLabels, ZoomUnitStandsClearOfTheLabels) {
    struct Case {
        const char* name;
        UINT span;
        int labelMin, labelMax;
        UINT kind;
        tagScopeAxis y;
        int height; // of the placeholder, dialog units
    };
    const Case cases[] = {
        {"lcl", 100, 0, 100, 1, tagScopeAxis{0, 100, 20, 1, 13}, 80},
        {"lcl-low", 100, 0, 100, 1, tagScopeAxis{0, 100, 20, 1, 13}, 30},
        {"tdr", 256, -128, 127, 6, tagScopeAxis{-128, 128, 32, 1, 5}, 80},
        {"tdr-low", 256, -128, 127, 6, tagScopeAxis{-128, 128, 32, 1, 5}, 30},
    };
    for (const Case& c : cases) {
        page.m_zoomLine.SetWindowPos(nullptr, 0, 0, 540, c.height * 2, SWP_NOMOVE | SWP_NOZORDER);
        RECT rc = PageRect(page.m_zoomLine);
        page.m_zoomLine.SetScale(0, c.span, c.labelMin, c.labelMax, 1, &rc);
        page.m_zoomLine.m_axisY = c.y;
        page.m_zoomLine.m_bScopeYLabels = TRUE;
        page.m_zoomLine.SetXAxis(512, 256, c.kind, 4.3125f);
        for (UINT t = 0; t < 512; ++t)
            page.m_zoomLine.AddLineValue(t % c.span, kGraphAttrDownstream, 0);
        const auto labels = LabelBoxes(tk::RecordPaint(page.m_zoomLine.m_hWnd));
        const std::u16string unit = GraphUnitText(c.y.nUnit).GetString();
        const auto u = std::find_if(labels.begin(), labels.end(), [&](const Label& l) { return l.text == unit; });
        ASSERT_NE(u, labels.end()) << c.name;
        for (const Label& l : labels) {
            CRect both;
            if (&l != &*u)
                EXPECT_FALSE(both.IntersectRect(&u->box, &l.box))
                    << c.name << ": \"" << qx::ToUtf8(unit) << "\" over \"" << qx::ToUtf8(l.text) << "\"";
        }
        ExpectLabelsFit(page.m_zoomLine, c.name);
    }
}

// Where the y axis spans negative and positive values the x axis stands at
// the zero line, mid-plot: on the TDR overview and zoom line graphs its
// labels stand clear of the y labels beside it, and no two labels overlap,
// at every value the axis fields hold.
TEST_F(GraphLabels, LabelsAtAMidPlotZeroLineStandClearOfEachOther) {
    struct Case {
        const char* name;
        tagScopeAxis y, x;
        WORD yStep;
    };
    const Case cases[] = {
        {"tdr", tagScopeAxis{-128, 128, 32, 1, 5}, tagScopeAxis{0, 200000, 10000, 100, 0}, 32},
        {"low zero", tagScopeAxis{-10, 300, 50, 1, 5}, tagScopeAxis{0, 5000, 500, 1, 0}, 50},
        {"high zero", tagScopeAxis{-3000, 20, 500, 1, 5}, tagScopeAxis{-500, 500, 100, 1, 0}, 500},
        {"limits", tagScopeAxis{INT_MIN, INT_MAX, 0x7FFF, 1, 5}, tagScopeAxis{INT_MIN, INT_MAX, 0xFFFF, 1, 0},
         0x7FFF},
        {"limits scaled", tagScopeAxis{INT_MIN, INT_MAX, 0xFFFF, 1000, 5},
         tagScopeAxis{INT_MIN, INT_MAX, 0xFFFF, 1000, 0}, 0xFFFF},
    };
    auto expectApart = [](CWnd& w, const std::string& where) {
        const auto labels = LabelBoxes(tk::RecordPaint(w.m_hWnd));
        ASSERT_FALSE(labels.empty()) << where;
        for (size_t i = 0; i < labels.size(); ++i)
            for (size_t j = i + 1; j < labels.size(); ++j) {
                CRect both;
                EXPECT_FALSE(both.IntersectRect(&labels[i].box, &labels[j].box))
                    << where << ": \"" << qx::ToUtf8(labels[i].text) << "\" over \"" << qx::ToUtf8(labels[j].text)
                    << "\"";
            }
    };
    for (const Case& c : cases)
        for (const BOOL scopeLabels : {TRUE, FALSE})
            for (const UINT zoomKind : {3u, 4u}) {
        const UINT span = 256;
        const std::string where = std::string(c.name) + (scopeLabels ? ", labelled" : ", zero only") +
                                  ", zoom kind " + std::to_string(zoomKind);
        RECT rc = PageRect(page.m_line);
        page.m_line.SetScale(0, span, c.y.nMin, c.y.nMax, 1, &rc, &page);
        page.m_line.m_axisX = c.x;
        page.m_line.m_axisY = c.y;
        page.m_line.m_nYLabelStep = c.yStep;
        page.m_line.m_bScopeYLabels = scopeLabels;
        page.m_line.SetXAxis(1024, 6, 1.0f);
        for (UINT t = 0; t < 1024; ++t)
            page.m_line.AddLineValue(t % span, kGraphAttrDownstream, 0);
        expectApart(page.m_line, where + ", overview");

        rc = PageRect(page.m_zoomLine);
        page.m_zoomLine.SetScale(0, span, c.y.nMin, c.y.nMax, 1, &rc);
        page.m_zoomLine.m_axisX = c.x;
        page.m_zoomLine.m_axisY = c.y;
        page.m_zoomLine.m_bScopeYLabels = scopeLabels;
        page.m_zoomLine.SetXAxis(1024, 256, zoomKind, 1.0f);
        for (UINT t = 0; t < 1024; ++t)
            page.m_zoomLine.AddLineValue(t % span, kGraphAttrDownstream, 0);
        expectApart(page.m_zoomLine, where + ", zoom");
        // The window at the end, its first x label far from 0.
        page.m_zoomLine.SetZoomRange(768, 1023);
        expectApart(page.m_zoomLine, where + ", zoom at the end");
    }
}

// Whether a segment's bounding box meets the box.
bool Meets(POINT a, POINT b, const CRect& box) {
    return std::max(a.x, b.x) >= box.left && std::min(a.x, b.x) < box.right && std::max(a.y, b.y) >= box.top &&
           std::min(a.y, b.y) < box.bottom;
}

// A trace of the TDR graphs reaches past its axis's range both ways and
// crosses the zero line, where the x labels stand: no curve is drawn over a
// label after it, so every label reads whole.
TEST_F(GraphLabels, TracesAreNotDrawnOverTheXLabels) {
    for (const BOOL scopeLabels : {TRUE, FALSE}) {
        const UINT span = 256;
        const tagScopeAxis y{-128, 128, 32, 1, 5}, x{0, 200000, 10000, 100, 0};
        RECT rc = PageRect(page.m_line);
        page.m_line.SetScale(0, span, y.nMin, y.nMax, 1, &rc, &page);
        page.m_line.m_axisX = x;
        page.m_line.m_axisY = y;
        page.m_line.m_nYLabelStep = 32;
        page.m_line.m_bScopeYLabels = scopeLabels;
        page.m_line.SetXAxis(1024, 6, 1.0f);
        rc = PageRect(page.m_zoomLine);
        page.m_zoomLine.SetScale(0, span, y.nMin, y.nMax, 1, &rc);
        page.m_zoomLine.m_axisX = x;
        page.m_zoomLine.m_axisY = y;
        page.m_zoomLine.m_bScopeYLabels = scopeLabels;
        page.m_zoomLine.SetXAxis(1024, 256, 4, 1.0f);
        for (UINT t = 0; t < 1024; ++t) {
            const UINT v = (t * 37) % (3 * span);
            page.m_line.AddLineValue(v, kGraphAttrDownstream, 0);
            page.m_zoomLine.AddLineValue(v, kGraphAttrDownstream, 0);
        }
        for (CWnd* w : {static_cast<CWnd*>(&page.m_line), static_cast<CWnd*>(&page.m_zoomLine)}) {
            const std::string where = std::string(w == &page.m_line ? "overview" : "zoom") +
                                      (scopeLabels ? ", labelled" : ", zero only");
            const auto calls = tk::RecordPaint(w->m_hWnd);
            for (size_t i = 0; i < calls.size(); ++i) {
                const auto own = LabelBoxes({calls[i]});
                if (own.empty()) continue;
                const Label& l = own.front();
                // Its last drawing counts.
                bool again = false;
                for (size_t j = i + 1; j < calls.size() && !again; ++j) {
                    const auto later = LabelBoxes({calls[j]});
                    again = !later.empty() && later.front().text == l.text && later.front().box == l.box;
                }
                if (again) continue;
                bool covered = false;
                for (size_t j = i + 1; j < calls.size() && !covered; ++j) {
                    const DrawCall& c = calls[j];
                    if (c.pen.lopnColor != gp::kBlue) continue;
                    if (c.op == DrawOp::LineTo && c.points.size() == 2)
                        covered = Meets(c.points[0], c.points[1], l.box);
                    if (c.op == DrawOp::Polyline || c.op == DrawOp::PolyPolyline)
                        for (size_t k = 1; k < c.points.size() && !covered; ++k)
                            covered = Meets(c.points[k - 1], c.points[k], l.box);
                }
                EXPECT_FALSE(covered) << where << ": the trace drawn over \"" << qx::ToUtf8(l.text) << "\"";
            }
        }
    }
}

} // namespace
} // namespace graph_labels_test
