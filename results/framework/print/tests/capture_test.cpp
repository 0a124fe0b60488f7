// Page capture from live windows: which controls become which print
// objects, the mode filter, text stripping, the scroll shift and the title.
#include "print_test_support.h"

#include "adslgraphic.h"
#include "graphicline.h"
#include "zoomgraph.h"

using namespace printtest;

namespace capture_test {
namespace {

struct Seen {
    int type;
    std::u16string text;
    CRect rect;
};

std::vector<Seen> Objects(const CPrintList& list) {
    std::vector<Seen> out;
    for (const auto& o : list.m_objects)
        out.push_back({o->m_nType, std::u16string((LPCTSTR)o->m_strText), CRect(o->m_rect)});
    return out;
}

const Seen* FindText(const std::vector<Seen>& seen, const std::u16string& text) {
    for (const Seen& s : seen)
        if (s.text == text) return &s;
    return nullptr;
}

class CaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        page.Text(u"Line &A\tvalue", 1001, CRect(10, 20, 210, 40));
        page.Text(u"hidden", 1002, CRect(10, 50, 210, 70), SS_LEFT, false);
        page.Text(u"zoom button", 7485, CRect(10, 80, 210, 100));
        page.GroupBox(u"Options", 1003, CRect(5, 110, 300, 200));
        page.Text(u"small print", 7449, CRect(10, 210, 300, 225));
        page.Text(u"big value", 7666, CRect(10, 230, 300, 260));
        page.Text(u"tone table", 7483, CRect(310, 20, 500, 60));
        page.Text(u"tone table 2", 7484, CRect(310, 300, 500, 340));
        page.Grid(1010, CRect(10, 270, 290, 390), 4, 2, "g");
    }
    TestPage page;
};

TEST_F(CaptureTest, ControlsBecomeObjectsByKindAndMode) {
    auto list = Capture(page.wnd, MP_CAPTURE_PAGE);
    const auto seen = Objects(*list);
    const Seen* line = FindText(seen, u"Line A value"); // no ampersand, tab as blank
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->type, MP_PRINT_TEXT);
    EXPECT_EQ(line->rect, CRect(10, 20, 210, 40));
    EXPECT_EQ(FindText(seen, u"hidden"), nullptr);
    EXPECT_EQ(FindText(seen, u"zoom button"), nullptr);
    EXPECT_EQ(FindText(seen, u"tone table"), nullptr);
    ASSERT_NE(FindText(seen, u"Options"), nullptr);
    EXPECT_EQ(FindText(seen, u"Options")->type, MP_PRINT_GROUPBOX);
    int grids = 0;
    for (const auto& o : list->m_objects) {
        if (o->m_nType == MP_PRINT_GRID) {
            ++grids;
            EXPECT_EQ(o->m_window.Resolve(), page.grids[0].get());
        }
        if (o->m_strText == u"small print") {
            EXPECT_EQ(o->m_nPointSize, 7);
        }
        if (o->m_strText == u"big value") {
            EXPECT_EQ(o->m_nPointSize, 14);
        }
        if (o->m_strText == u"Line A value") {
            EXPECT_EQ(o->m_nPointSize, 0);
        }
    }
    EXPECT_EQ(grids, 1);
    // The extent reaches the lowest and rightmost captured control.
    EXPECT_EQ(CRect(list->m_rectExtent), CRect(0, 0, 300, 390));

    // Mode 1: only the tone tables; 7484 moved up by 190 pixels.
    auto tones = Capture(page.wnd, MP_CAPTURE_TONE_TABLES);
    const auto toneSeen = Objects(*tones);
    ASSERT_EQ(toneSeen.size(), 2u);
    EXPECT_EQ(FindText(toneSeen, u"tone table 2")->rect, CRect(310, 110, 500, 150));
    EXPECT_EQ(CRect(tones->m_rectExtent), CRect(0, 0, 500, 150));
}

TEST_F(CaptureTest, TitledListsGetABoldItalicUnderlinedTitleOverThePage) {
    for (int titleId : {0, 60197}) {
        auto list = Capture(page.wnd, MP_CAPTURE_PAGE, titleId, u"Results");
        const CPrintObject* title = nullptr;
        for (const auto& o : list->m_objects)
            if (o->m_strText == u"Results") title = o.get();
        if (titleId == 0) {
            EXPECT_EQ(title, nullptr);
            continue;
        }
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(CRect(title->m_rect), CRect(0, 0, 300, 15));
        EXPECT_EQ(title->m_nFlags, UINT(MP_PRINT_BOLD | MP_PRINT_ITALIC | MP_PRINT_UNDERLINE));
    }
}

TEST(CaptureScroll, AScrolledPageIsCapturedAsIfNotScrolled) {
    TestPage page;
    page.Text(u"first", 1001, CRect(10, -120, 200, -100));
    page.Text(u"second", 1002, CRect(10, 30, 200, 50));
    auto list = Capture(page.wnd);
    const auto seen = Objects(*list);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(FindText(seen, u"first")->rect, CRect(10, 0, 200, 20));
    EXPECT_EQ(FindText(seen, u"second")->rect, CRect(10, 150, 200, 170));
    EXPECT_EQ(CRect(list->m_rectExtent), CRect(0, 0, 200, 170));
}

TEST(CaptureGraphs, GraphsAndLineGraphsAreReferencedZoomGraphsAreLeftOut) {
    TestPage page;
    CADSLGraphic overview;
    CGraphicLine line;
    CZoomGraph zoom;
    for (int i = 0; i < 3; ++i) // plain placeholders, as a dialog template makes them
        ::CreateWindowExW(0, u"Static", u"", WS_CHILD | WS_VISIBLE, 0, 90 * i, 300, 80, page.wnd.m_hWnd,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(1001 + i)), nullptr, nullptr);
    ASSERT_TRUE(overview.SubclassDlgItem(1001, &page.wnd));
    ASSERT_TRUE(line.SubclassDlgItem(1002, &page.wnd));
    ASSERT_TRUE(zoom.SubclassDlgItem(1003, &page.wnd));
    auto list = Capture(page.wnd);
    std::vector<int> types;
    for (const auto& o : list->m_objects) {
        types.push_back(o->m_nType);
        EXPECT_NE(o->m_window.Resolve(), nullptr);
    }
    EXPECT_EQ(types, (std::vector<int>{MP_PRINT_GRAPH, MP_PRINT_LINEGRAPH}));
    // A window that is gone is not used any more.
    const MpPrintWindowRef ref = list->m_objects[0]->m_window;
    overview.DestroyWindow();
    EXPECT_EQ(ref.Resolve(), nullptr);
    // A window of another class is refused.
    EXPECT_EQ((MpPrintWindowRef{line.m_hWnd, RUNTIME_CLASS(CZoomGraph)}.Resolve()), nullptr);
}

TEST(CaptureEmpty, APageWithoutControlsGivesAnEmptyExtent) {
    TestPage page;
    auto list = Capture(page.wnd, MP_CAPTURE_TONE_TABLES);
    EXPECT_TRUE(list->IsEmpty());
    EXPECT_EQ(CRect(list->m_rectExtent), CRect(0, 0, 0, 0));
}

} // namespace
} // namespace capture_test
