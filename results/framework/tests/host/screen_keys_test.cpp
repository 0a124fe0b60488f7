// Every colour key a result page shows on screen stands beside its name:
// every page of every family (each record type with a body of a pattern,
// and the fuzz targets' seeds) is shown tab by tab, group page by group
// page, and rendered. A key the page reports (the ones that print) shows
// its colour where it is reported; a per-tone graph that draws bands shows
// its band key left of each range label it was given, and a zoom graph
// its upstream and downstream swatches left of its legend labels, which
// stand on the page outside the graph's window.
#include "result_pages.h"

#include "family_protocols.h"

#include "adslgraphic.h"
#include "graph_palette.h"
#include "zoomgraph.h"

#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace screen_keys_test {
namespace {

using namespace viewerhost;
using family_protocols::Families;
using family_protocols::ForEveryTypeRecord;
using family_protocols::SeedFamily;
using family_protocols::SeedRecords;

// The page rendered with its children, read in its client coordinates.
class PageImage {
public:
    explicit PageImage(CWnd* page) : image_(page->GetSafeHwnd()) {
        CRect window;
        page->GetWindowRect(&window);
        CPoint origin(0, 0);
        page->ClientToScreen(&origin);
        offset_ = origin - window.TopLeft();
    }
    bool Loaded() const { return image_.Loaded(); }
    // Pixels of the colour inside the box (client coordinates).
    int Count(const CRect& box, COLORREF colour) const {
        int n = 0;
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x)
                n += image_.At(x + offset_.cx, y + offset_.cy) == colour;
        return n;
    }

private:
    qx::testkit::PixelImage image_;
    CSize offset_;
};

// The visible per-tone overviews (and line graphs, which derive from them)
// and zoom graphs below the window.
void VisibleGraphs(HWND parent, std::vector<CADSLGraphic*>& overviews, std::vector<CZoomGraph*>& zooms) {
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!(::GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE)) continue;
        CWnd* wnd = CWnd::FromHandlePermanent(child);
        if (auto* g = dynamic_cast<CADSLGraphic*>(wnd))
            overviews.push_back(g);
        else if (auto* z = dynamic_cast<CZoomGraph*>(wnd))
            zooms.push_back(z);
        else
            VisibleGraphs(child, overviews, zooms);
    }
}

// A label rectangle a graph was given, in the page's client coordinates.
CRect OnPage(CWnd* page, CWnd* graph, const RECT& label) {
    CRect rect(label);
    graph->ClientToScreen(&rect);
    page->ScreenToClient(&rect);
    return rect;
}

void CheckPage(CMDlgView* page, const std::string& where, int& keys) {
    const std::vector<MpColourKey> reported = page->GetColourKeys();
    std::vector<CADSLGraphic*> graphs;
    std::vector<CZoomGraph*> zooms;
    VisibleGraphs(page->GetSafeHwnd(), graphs, zooms);
    bool bands = false;
    for (CADSLGraphic* g : graphs)
        bands |= AdslGraphShowsBands(*g);
    bool swatches = false;
    for (CZoomGraph* z : zooms)
        swatches |= ZoomGraphShowsLegend(*z);
    if (reported.empty() && !bands && !swatches) return;
    page->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    const PageImage image(page);
    ASSERT_TRUE(image.Loaded()) << where;
    for (const MpColourKey& key : reported) {
        ++keys;
        const CPoint middle((key.from.x + key.to.x) / 2, (key.from.y + key.to.y) / 2);
        EXPECT_GT(image.Count(CRect(middle.x - 1, middle.y - 1, middle.x + 2, middle.y + 2), key.colour), 0)
            << where << ": the key of label " << key.nameId << " does not show at (" << middle.x << ", "
            << middle.y << ")";
    }
    // The band key: the optional and transmission ranges' hatches green,
    // the receive range's blue, the handshake tones' box red.
    const COLORREF colours[4] = {graph_palette::kGreen, graph_palette::kGreen, graph_palette::kBlue,
                                 graph_palette::kRed};
    for (CADSLGraphic* g : graphs) {
        if (!AdslGraphShowsBands(*g)) continue;
        for (int j = 0; j < 4; ++j) {
            CRect label(g->m_rcLegend[j]);
            if (label.IsRectEmpty()) continue;
            label = OnPage(page, g, label);
            ++keys;
            const CRect key(label.left - 20, label.top, label.left, label.bottom);
            EXPECT_GT(image.Count(key, colours[j]), 0)
                << where << ": band key " << j << " does not show left of its label at (" << label.left
                << ", " << label.top << ")";
        }
    }
    // The zoom graphs' swatches: green left of the upstream label, blue
    // left of the downstream one.
    for (CZoomGraph* z : zooms) {
        if (!ZoomGraphShowsLegend(*z)) continue;
        for (int j = 0; j < 2; ++j) {
            if (CRect(z->m_rcLegend[j]).IsRectEmpty()) continue;
            const CRect label = OnPage(page, z, z->m_rcLegend[j]);
            ++keys;
            const CRect key(label.left - 20, label.top, label.left, label.bottom);
            EXPECT_GT(image.Count(key, j == 0 ? graph_palette::kGreen : graph_palette::kBlue), 0)
                << where << ": zoom swatch " << j << " does not show left of its label at (" << label.left
                << ", " << label.top << ")";
        }
    }
}

class ScreenKeys : public ResultPages {
protected:
    void CheckProtocol(int version, const std::vector<Bytes>& records, const std::string& where) {
        ForEveryShownPage(version, records, where,
                          [this](CMDlgView* page, const std::string& at) { CheckPage(page, at, keys); });
    }
    int keys = 0;
};

std::string FamilyName(size_t i) {
    const std::string folder = Families()[i].folder;
    return folder.substr(0, folder.find('_'));
}

// Every family; the ones whose pages draw keys: the ADSL curve, bits and
// DMT scope pages, the line qualification and the VDSL and G.fast per-tone
// and trace graphs, the WLAN spectrum.
std::vector<size_t> AllFamilies() {
    std::vector<size_t> out;
    for (size_t i = 0; i < Families().size(); ++i)
        out.push_back(i);
    return out;
}
bool ShowsKeys(const std::string& family) {
    return family == "adsl" || family == "linequal" || family == "media" || family == "vdsl";
}

// Each family's record types and seeds.
class ScreenKeysOfFamily : public ScreenKeys, public testing::WithParamInterface<size_t> {};

TEST_P(ScreenKeysOfFamily, EveryKeyShowsBesideItsName) {
    const SeedFamily& family = Families()[GetParam()];
    ForEveryTypeRecord(family, [&](int version, const std::vector<Bytes>& records, const std::string& where) {
        CheckProtocol(version, records, where);
    });
    for (const auto& [version, records] : SeedRecords(family))
        CheckProtocol(version, records, std::string(family.folder) + " version " + std::to_string(version));
    // Zero bodies: the first line pair and the records' default tone counts
    // (the pattern's pair numbers name no pair the group shows).
    for (size_t t = 0; t < family.count; ++t)
        CheckProtocol(6, {Rec(6, family.types[t], Bytes(1400, 0))},
                      std::string(family.folder) + " type " + std::to_string(family.types[t]) + " zeroed");
    if (ShowsKeys(FamilyName(GetParam()))) {
        EXPECT_GT(keys, 0) << family.folder << ": no page shows a key";
    }
}

INSTANTIATE_TEST_SUITE_P(Families, ScreenKeysOfFamily, testing::ValuesIn(AllFamilies()),
                         [](const testing::TestParamInfo<size_t>& info) { return FamilyName(info.param); });

} // namespace
} // namespace screen_keys_test
