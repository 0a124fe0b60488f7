// Page capture from live windows: which controls become which print
// objects, the mode filter, text stripping, the scroll shift and the title.
#include "print_test_support.h"

#include "adslgraphic.h"
#include "graphicline.h"
#include "zoomgraph.h"

#include <tuple>

using namespace printtest;

namespace capture_test {
namespace {

// Builds pages from live child windows, captures them and checks the resulting print list: object
// kinds, texts, rectangles, point sizes, flags and extent. A test fills a TestPage with controls,
// runs Capture on its window and reads the list directly or through Objects, whose Seen records
// FindText searches by text. Grids and graphs are held in the list as window references, which
// resolve only while the window exists, so the page has to stay alive while they are checked.
struct Seen {
    int type;
    std::u16string text;
    CRect rect;
};

// Keeps the list's order and copies text and rectangle, so the records stay valid after the list
// is gone.
std::vector<Seen> Objects(const CPrintList& list) {
    std::vector<Seen> out;
    for (const auto& o : list.m_objects)
        out.push_back({o->m_nType, std::u16string((LPCTSTR)o->m_strText), CRect(o->m_rect)});
    return out;
}

// Returns the first exact match, or null when there is none. The pointer points into the passed
// vector, so that vector must outlive it and stay unchanged.
const Seen* FindText(const std::vector<Seen>& seen, const std::u16string& text) {
    for (const Seen& s : seen)
        if (s.text == text) return &s;
    return nullptr;
}

class CaptureTest : public ::testing::Test {
protected:
    // Runs before each TEST_F on a fresh fixture, so both fixture tests start from the same
    // controls. The ids matter as much as the texts, because capture picks some controls by id.
    void SetUp() override {
        page.Text(u"Line &A\tvalue", 1001, CRect(10, 20, 210, 40));
        page.Text(u"hidden", 1002, CRect(10, 50, 210, 70), SS_LEFT, false);
        page.Text(u"zoom button", 7485, CRect(10, 80, 210, 100));
        page.GroupBox(u"Options", 1003, CRect(5, 110, 300, 200));
        page.Text(u"small print", 7449, CRect(10, 210, 300, 225));
        page.Text(u"big value", 7666, CRect(10, 230, 300, 260));
        // Ids 7483 and 7484 are skipped by the page capture and are the only controls that the
        // tone table mode takes.
        page.Text(u"tone table", 7483, CRect(310, 20, 500, 60));
        page.Text(u"tone table 2", 7484, CRect(310, 300, 500, 340));
        page.Grid(1010, CRect(10, 270, 290, 390), 4, 2, "g");
        // A grid under a screen-only id (the VPI/VCI configuration) prints.
        page.Grid(7389, CRect(310, 350, 500, 390), 2, 2, "v");
        for (const auto& [text, style, y] : {std::tuple{u"CSV", BS_PUSHBUTTON, 20},
                                             {u"Save", BS_DEFPUSHBUTTON, 45},
                                             {u"Shown", BS_AUTOCHECKBOX, 70}}) {
            auto b = std::make_unique<CButton>();
            // The top edge also makes the id unique: y = 20, 45 and 70 give ids 1040, 1065 and
            // 1090.
            EXPECT_TRUE(b->Create(text, WS_CHILD | WS_VISIBLE | style, CRect(520, y, 580, y + 20), &page.wnd,
                                  1020 + y));
            // The page takes ownership, because a CButton destroyed at the end of the loop body
            // would take its window with it before the capture.
            page.buttons.push_back(std::move(b));
        }
    }
    TestPage page;
};

TEST_F(CaptureTest, ControlsBecomeObjectsByKindAndMode) {
    auto list = Capture(page.wnd, MP_CAPTURE_PAGE);
    const auto seen = Objects(*list);
    const Seen* line = FindText(seen, u"Line A value"); // no ampersand, tab as blank
    // Stops the test here on a missing object, since the next lines dereference the pointer.
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->type, MP_PRINT_TEXT);
    EXPECT_EQ(line->rect, CRect(10, 20, 210, 40));
    EXPECT_EQ(FindText(seen, u"hidden"), nullptr);
    EXPECT_EQ(FindText(seen, u"zoom button"), nullptr);
    EXPECT_EQ(FindText(seen, u"tone table"), nullptr);
    // Push buttons are commands on screen; a check box's text is printed.
    EXPECT_EQ(FindText(seen, u"CSV"), nullptr);
    EXPECT_EQ(FindText(seen, u"Save"), nullptr);
    ASSERT_NE(FindText(seen, u"Shown"), nullptr);
    ASSERT_NE(FindText(seen, u"Options"), nullptr);
    EXPECT_EQ(FindText(seen, u"Options")->type, MP_PRINT_GROUPBOX);
    int grids = 0;
    for (const auto& o : list->m_objects) {
        if (o->m_nType == MP_PRINT_GRID) {
            // Grids must appear in the order they were created, so the running count doubles as
            // the index into page.grids.
            EXPECT_EQ(o->m_window.Resolve(), page.grids[size_t(grids)].get());
            ++grids;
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
    EXPECT_EQ(grids, 2);
    // The extent reaches the lowest and rightmost captured control.
    EXPECT_EQ(CRect(list->m_rectExtent), CRect(0, 0, 580, 390));

    // Mode 1: only the tone tables; 7484 moved up by 190 pixels.
    auto tones = Capture(page.wnd, MP_CAPTURE_TONE_TABLES);
    const auto toneSeen = Objects(*tones);
    ASSERT_EQ(toneSeen.size(), 2u);
    // Top 300 - 190 = 110 and bottom 340 - 190 = 150; left and right stay as they were. The extent
    // below follows the moved rectangle, so it ends at 150 and not at 340.
    EXPECT_EQ(FindText(toneSeen, u"tone table 2")->rect, CRect(310, 110, 500, 150));
    EXPECT_EQ(CRect(tones->m_rectExtent), CRect(0, 0, 500, 150));
}

TEST_F(CaptureTest, TitledListsGetABoldItalicUnderlinedTitleOverThePage) {
    // With title id 0 the text "Results" is passed as well but must not produce a title: the id
    // decides.
    for (int titleId : {0, 60197}) {
        auto list = Capture(page.wnd, MP_CAPTURE_PAGE, titleId, u"Results");
        // Points to an object owned by the list, so it is valid only within this pass of the loop.
        const CPrintObject* title = nullptr;
        for (const auto& o : list->m_objects)
            if (o->m_strText == u"Results") title = o.get();
        if (titleId == 0) {
            EXPECT_EQ(title, nullptr);
            continue;
        }
        ASSERT_NE(title, nullptr);
        // The title spans the full width of the page's extent, 580 pixels, in a strip 15 pixels
        // high at the top.
        EXPECT_EQ(CRect(title->m_rect), CRect(0, 0, 580, 15));
        EXPECT_EQ(title->m_nFlags, UINT(MP_PRINT_BOLD | MP_PRINT_ITALIC | MP_PRINT_UNDERLINE));
    }
}

TEST(CaptureScroll, AScrolledPageIsCapturedAsIfNotScrolled) {
    TestPage page;
    // A top edge of -120 is what a page scrolled down by 120 pixels shows. Capture moves
    // everything down by that amount: -120 becomes 0, and the second text's 30 becomes 150.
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
    // Subclassing attaches the C++ object to the existing static window, which is how a plain
    // placeholder becomes a window of a graph class.
    ASSERT_TRUE(overview.SubclassDlgItem(1001, &page.wnd));
    ASSERT_TRUE(line.SubclassDlgItem(1002, &page.wnd));
    ASSERT_TRUE(zoom.SubclassDlgItem(1003, &page.wnd));
    auto list = Capture(page.wnd);
    std::vector<int> types;
    for (const auto& o : list->m_objects) {
        types.push_back(o->m_nType);
        EXPECT_NE(o->m_window.Resolve(), nullptr);
    }
    // The zoom graph is visible and has a live window too, yet it adds no object.
    EXPECT_EQ(types, (std::vector<int>{MP_PRINT_GRAPH, MP_PRINT_LINEGRAPH}));
    // A window that is gone is not used any more.
    const MpPrintWindowRef ref = list->m_objects[0]->m_window;
    // The reference is a copy taken beforehand, so it still holds the old handle when the window
    // goes.
    overview.DestroyWindow();
    EXPECT_EQ(ref.Resolve(), nullptr);
    // A window of another class is refused.
    EXPECT_EQ((MpPrintWindowRef{line.m_hWnd, RUNTIME_CLASS(CZoomGraph)}.Resolve()), nullptr);
}

// A tab container's own page shows nothing on paper (its pages are captured
// on their own): no title over an empty area.
TEST(CaptureEmpty, APageThatPrintsNothingGetsNoTitleAndTakesNoRoom) {
    TestPage page;
    ::CreateWindowExW(0, u"SysTabControl32", u"", WS_CHILD | WS_VISIBLE, 0, 0, 580, 380, page.wnd.m_hWnd,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(1001)), nullptr, nullptr);
    auto list = Capture(page.wnd, MP_CAPTURE_PAGE, 7537, u"Line Pair1");
    EXPECT_TRUE(list->IsEmpty());
    EXPECT_EQ(CRect(list->m_rectExtent), CRect(0, 0, 0, 0));
    // With something to print the title stays.
    page.Text(u"value", 1002, CRect(10, 20, 200, 40));
    auto shown = Capture(page.wnd, MP_CAPTURE_PAGE, 7537, u"Line Pair1");
    // The text and the title make two; the tab control still adds nothing.
    ASSERT_EQ(shown->GetCount(), 2);
    EXPECT_TRUE(shown->HasTitle());
}

TEST(CaptureEmpty, APageWithoutControlsGivesAnEmptyExtent) {
    TestPage page;
    auto list = Capture(page.wnd, MP_CAPTURE_TONE_TABLES);
    EXPECT_TRUE(list->IsEmpty());
    EXPECT_EQ(CRect(list->m_rectExtent), CRect(0, 0, 0, 0));
}

} // namespace
} // namespace capture_test
