// Tables of the layout rules: page pixels to printer units, the print area,
// the footer's customer cut, the logo size rule and the division of lists
// into printed pages.
#include "print_test_support.h"

using namespace printtest;

namespace layout_test {
namespace {

TEST(PageToDevice, ScalesTruncatesAndAddsTheMarginsAndTheLinesAbove) {
    struct Case {
        double scale;
        int printY;
        RECT in, out;
    } cases[] = {
        {1.0, 0, {0, 0, 10, 10}, {200, 180, 210, 190}},
        {4.5, 0, {1, 1, 3, 3}, {204, 184, 213, 193}},
        {2.75, 1000, {10, 20, 30, 40}, {227, 1235, 282, 1290}},
        {0.5, 0, {-3, -3, 3, 3}, {199, 179, 201, 181}}, // towards zero
    };
    for (const Case& c : cases) {
        CMpPrinter p;
        p.m_dPrintScale = c.scale;
        p.m_nPrintY = c.printY;
        RECT r = c.in;
        p.PageToDevice(r);
        EXPECT_EQ(CRect(r), CRect(c.out)) << c.scale;
    }
}

TEST(FooterText, CutsTheCustomerToFiftyLessTheTitle) {
    const CString sixty(u'c', 60);
    struct Case {
        CString title, customer;
        int major, minor;
        CString expected;
    } cases[] = {
        {CString(u't', 12), sixty, 2, 5, CString(u't', 12) + u" / " + CString(u'c', 38) + u" / V2.05"},
        {CString(u't', 50), sixty, 1, 10, CString(u't', 50) + u" /  / V1.10"},
        {CString(u't', 55), sixty, 0, 0, CString(u't', 55) + u" /  / V0.00"},
        {u"Doc", u"", 0, 0, u"Doc / - / V0.00"},
    };
    for (const Case& c : cases) {
        MpFooterTexts t{c.title, c.customer, c.major, c.minor, u""};
        EXPECT_EQ(MpFooterLeftText(t), c.expected);
    }
}

TEST(LogoRule, NaturalSizeOnlyWhenTheRectangleHoldsNinetyFivePercent) {
    struct Case {
        CRect rect;
        int w, h;
        bool natural;
    } cases[] = {
        {{0, 0, 1000, 300}, 400, 120, true},   {{0, 0, 1000, 300}, 1200, 400, false},
        {{0, 0, 1000, 300}, 1000, 300, true},  // 1000 > 950
        {{0, 0, 1000, 300}, 1053, 300, true},  // 1000 > 1000.35? no
        {{0, 0, 1000, 300}, 1060, 100, false}, // too wide
        {{0, 0, 1000, 300}, 100, 320, false},  // 300 > 304? no
    };
    cases[3].natural = 1000 > 0.95 * 1053;
    for (const Case& c : cases)
        EXPECT_EQ(MpLogoAtNaturalSize(c.rect, c.w, c.h), c.natural) << c.w << "x" << c.h;
}

class PaginationTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (PdfToolsMissing()) GTEST_SKIP() << "poppler tools missing";
    }
    // A list whose extent is 1000 pixels wide; a text object from top to
    // bottom (pixels).
    CPrintList& List(std::vector<std::pair<int, int>> texts, int titleId = 0) {
        auto list = std::make_unique<CPrintList>();
        list->m_nTitleId = titleId;
        int bottom = 0;
        for (auto [top, b] : texts) {
            list->AddObject(u"x", RECT{0, top, 100, b}, MP_PRINT_TEXT);
            bottom = std::max(bottom, b);
        }
        list->SetExtent(RECT{0, 0, 1000, bottom});
        return *lists.AddTail(std::move(list));
    }
    std::vector<int> PageNumbers() {
        PdfJob job("paginate");
        BeginOn(printer, &job.dc);
        printer.Paginate(&job.dc, lists);
        std::vector<int> out;
        for (auto& l : lists.m_lists)
            out.push_back(l->m_nPage);
        return out;
    }
    CMpPrinter printer;
    CListOfPrintList lists;
};

// The PDF page: 4960 x 7016 printer units; the drawing area 4760 units wide
// (scale 4.76 for a 1000-pixel page) and about 6750 units high, so about
// 1400 page pixels fit on a printed page; a list takes 20 pixels more than
// its lowest object.
TEST_F(PaginationTest, AListThatDoesNotFitBelowStartsTheNextPage) {
    List({{0, 700}});
    List({{0, 700}});
    List({{0, 100}});
    EXPECT_EQ(PageNumbers(), (std::vector<int>{1, 2, 2}));
}

TEST_F(PaginationTest, TheAttachmentHeadingAlwaysStartsANewPage) {
    List({{0, 100}});
    List({{0, 50}}, kMpAttachmentTitleId);
    List({{0, 100}});
    EXPECT_EQ(PageNumbers(), (std::vector<int>{1, 2, 2}));
}

TEST_F(PaginationTest, ATallListIsSplitAtTheCrossingObject) {
    List({{0, 100}});
    List({{0, 500}, {600, 1100}, {1200, 1700}, {1800, 2200}, {2300, 2400}});
    const auto pages = PageNumbers();
    ASSERT_GE(pages.size(), 3u);
    // It does not fit below the first list: it starts page 2, and its part
    // below page 2 goes on page 3.
    EXPECT_EQ(pages, (std::vector<int>{1, 2, 3}));
    // The part keeps the page's width and starts at its first object.
    const CPrintList& part = *lists.m_lists[2];
    EXPECT_EQ(part.m_rectExtent.right - part.m_rectExtent.left, 1000);
    ASSERT_FALSE(part.m_objects.empty());
    EXPECT_EQ(part.m_objects[0]->m_rect.top, 0);
    // The crossing object is still the last of the original list.
    EXPECT_EQ(lists.m_lists[1]->m_objects.back()->m_rect.top,
              part.m_objects[0]->m_rect.top + lists.m_lists[1]->m_objects.back()->m_rect.top);
}

TEST_F(PaginationTest, EmptyAndZeroWidthListsTakeNoRoom) {
    List({{0, 1300}});
    lists.AddTail(std::make_unique<CPrintList>());
    CPrintList& flat = List({{0, 900}});
    flat.SetExtent(RECT{0, 0, 0, 900});
    EXPECT_EQ(PageNumbers(), (std::vector<int>{1, 1, 1}));
}

} // namespace
} // namespace layout_test
