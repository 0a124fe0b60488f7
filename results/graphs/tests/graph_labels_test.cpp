// The labels of the per-tone and TDR graphs on screen, rendered to PNG:
// every label stands inside its widget and shows there, and no two x
// labels of a row overlap (a crowded axis shows every second, fifth...).
#include "graph_test_support.h"

#include "graph_resources.h"
#include "graph_types.h"

namespace graph_labels_test {
namespace {

using namespace graphtest;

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

} // namespace
} // namespace graph_labels_test
