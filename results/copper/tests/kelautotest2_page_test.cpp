// The second-generation Kelvane auto-test page through the viewer's test
// host: the tab selected as a user would, its four grids, its CSV through
// the view and its scrolling, in both container versions.
#include "copper_host.h"

#include "copperresource.h"
#include "kelautotest2_data.h"
#include "kelautotest2page.h"

namespace coppertest {
namespace kelautotest2_page_test {

// Opens type-213 records and reads the page's grids by control id, along with their positions,
// which the layout and scroll tests compare.
class KelAutoTest2Page : public CopperPages {
protected:
    // A grid's top in the page's client coordinates.
    int Top(CWnd* page, int id) const {
        // The window rectangle is in screen coordinates; converted to the page's, it moves with
        // the scroll offset.
        CRect rect;
        Grid(id)->GetWindowRect(&rect);
        page->ScreenToClient(&rect);
        return rect.top;
    }
    CKelAutoTest2* Show() { return dynamic_cast<CKelAutoTest2*>(SelectTab(u"Kelvane")); }
    Rows Texts(int id) const { return GridTexts(Grid(id)); }
};

// A type-213 line: settings block, result flags, one item per row of pair 0.
Bytes Line213(BYTE kind, BYTE flags, const Bytes& value0, const Bytes& value1, BYTE presence,
              const Bytes& detailValue) {
    // A line has 489 bytes, and what is not set below stays zero. The settings fill the first 19,
    // with the test kind at offset 1 and the time between tests, 250, at offset 4.
    Bytes line(489, 0);
    const Bytes settings = Fields({{1, 0},
                                   {1, kind},
                                   {1, 0},
                                   {1, 1},
                                   {2, 250},
                                   {1, 0xFB},
                                   {1, 0xFB},
                                   {1, 0xFB},
                                   {1, 0xFB},
                                   {1, 0xFB},
                                   {2, 0xFFFB},
                                   {1, ' '},
                                   {2, 0xFFFB},
                                   {1, ' '},
                                   {1, 0xFB},
                                   {1, 0}});
    std::copy(settings.begin(), settings.end(), line.begin());
    line[103] = flags;
    // Two items of 18 bytes each follow from here, at 107 and 125, with their values four bytes
    // in, at 111 and 129.
    line[107] = 1;
    std::copy(value0.begin(), value0.end(), line.begin() + 107 + 4);
    PutLittleD(line, 107 + 14, 0xFFFFFFFB);
    line[107 + 18] = 1;
    line[107 + 18 + 1] = 5;
    std::copy(value1.begin(), value1.end(), line.begin() + 107 + 18 + 4);
    line[287] = presence;
    line[287 + 2] = 1;
    // An empty detailValue copies nothing and leaves these bytes zero.
    std::copy(detailValue.begin(), detailValue.end(), line.begin() + 287 + 2 + 4);
    return line;
}

Bytes Body213(const std::vector<Bytes>& lines) {
    // The fixed part has 151 bytes and the lines follow it directly. Byte 0 says that the test
    // ran, byte 9 holds the number of lines, and the word at 17 is the capacity in tenths: 520 is
    // shown as 52.0 nF/km.
    Bytes body(151, 0);
    body[0] = 1;
    body[9] = BYTE(lines.size());
    body[10] = 0x04;
    PutLittleW(body, 17, 520);
    for (const Bytes& line : lines)
        body.insert(body.end(), line.begin(), line.end());
    return body;
}

TEST_P(KelAutoTest2Page, ShowsTheFourGridsAndExportsTheSameCsvAsTheExporter) {
    // One line with two items, so the results grid gets two rows under a single header. The detail
    // value 50 with one decimal is the 5.0 Ohm of the symmetry grid.
    const Bytes body = Body213({Line213(3, 0x04, TagValue(3, 12, 0, 'k', 1), TagValue(3, 13, 0, 'k', 1), 0x01,
                                        TagValue(3, 50, 1, ' ', 1))});
    ASSERT_NE(Open({{213, body}}), nullptr);
    CKelAutoTest2* page = Show();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Texts(IDC_KEL2_RESULTS_GRID),
              (Rows{{u"", u"a1/T1-b1/R1"}, {u"R", u"12 kOhm"}, {u"R", u"13 kOhm"}}));
    EXPECT_EQ(Texts(IDC_KEL2_SYMMETRY_GRID),
              (Rows{{u"R-sym (resistance symmetry):", u""}, {u"R a/T:", u"5.0 Ohm"}}));
    EXPECT_EQ(Texts(IDC_KEL2_CABLE_GRID), (Rows{{u"Specific capacity:", u"52.0 nF/km"}}));
    // Only the 250 ms appears as configuration; the settings filled with 0xFB or 0xFFFB add no
    // text.
    EXPECT_EQ(Texts(IDC_KEL2_STEPS_GRID), (Rows{{u"Test:", u"Lines:", u"Configuration:"},
                                                {u"R", u"a1/T1-b1/R1", u"Time between tests: 250 ms"}}));
    EXPECT_TRUE(Visible(IDC_KEL2_SYMMETRY_GRID));
    // Stacked with their gaps: results (3 rows), symmetry (2), label, cable
    // (1), steps.
    const int results = Top(page, IDC_KEL2_RESULTS_GRID);
    // Rows are 18 high and a grid adds 4. Symmetry thus starts 3 * 18 + 4 + 10 = 68 below the
    // results, the cable grid at 139 and the steps at 171.
    EXPECT_EQ(Top(page, IDC_KEL2_SYMMETRY_GRID), results + 3 * 18 + 4 + 10);
    EXPECT_EQ(Top(page, IDC_KEL2_CABLE_GRID), results + 3 * 18 + 4 + 10 + 2 * 18 + 4 + 30 + 1);
    EXPECT_EQ(Top(page, IDC_KEL2_STEPS_GRID), results + 3 * 18 + 4 + 10 + 2 * 18 + 4 + 30 + 1 + 18 + 4 + 10);
    // The CSV differs from the grids in places: its header adds Min, Max and Remark, and the
    // symmetry heading is left out.
    EXPECT_EQ(Csv(u"Kelvane"), u"Kelvane;\n"
                               u";;a1/T1-b1/R1;Min;Max;Remark:;\n"
                               u";R;12 kOhm;\n"
                               u";R;13 kOhm;\n"
                               u"\n"
                               u";R a/T:;5.0 Ohm;\n"
                               u"\n"
                               u";Specific capacity:;52.0 nF/km;\n"
                               u"\n"
                               u";Test:;Lines:;Configuration:;\n"
                               u";R;a1/T1-b1/R1;Time between tests: 250 ms;\n");
}

TEST_P(KelAutoTest2Page, AFlaggedRecordShowsHeaderRowsOnlyAndATestThatDidNotRunItsError) {
    // Without lines but marked as run, so the flag on the record type is what keeps the content
    // out here.
    Bytes body = Body213({});
    ASSERT_NE(Open({{kFlagged | 213, body}}), nullptr);
    ASSERT_NE(Show(), nullptr);
    EXPECT_EQ(Texts(IDC_KEL2_RESULTS_GRID), (Rows{{u"", u""}}));
    EXPECT_EQ(Texts(IDC_KEL2_STEPS_GRID), (Rows{{u"", u""}}));
    EXPECT_FALSE(Visible(IDC_KEL2_CABLE_GRID));
    EXPECT_EQ(Csv(u"Kelvane"), u"Kelvane;\n");

    body[0] = 0; // the test did not run: its error rows, nothing else
    // Sets an error beside the cleared run byte; the same body is then opened without the flag, so
    // the error row has to come from these two bytes.
    body[3] = 1;
    ASSERT_NE(Open({{213, body}}), nullptr);
    ASSERT_NE(Show(), nullptr);
    const Rows results = Texts(IDC_KEL2_RESULTS_GRID);
    // The size is asserted before results[1] is read.
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1][0], u"Test Error:");
    EXPECT_EQ(Texts(IDC_KEL2_STEPS_GRID), (Rows{{u"", u""}}));
    EXPECT_FALSE(Visible(IDC_KEL2_CABLE_GRID));
    EXPECT_FALSE(Visible(IDC_KEL2_SYMMETRY_GRID));
}

TEST_P(KelAutoTest2Page, ScrollsByLinesPagesWheelAndThumbWithinTheRange) {
    // Twenty equal lines make the page taller than its visible part, so that there is something to
    // scroll.
    std::vector<Bytes> lines(20, Line213(3, 0, TagValue(3, 1, 0, ' ', 1), TagValue(3, 2, 0, ' ', 1), 0, {}));
    ASSERT_NE(Open({{213, Body213(lines)}}), nullptr);
    CKelAutoTest2* page = Show();
    ASSERT_NE(page, nullptr);
    // The range is the content height less the 455 that are visible.
    const int range = (page->m_rcClient.bottom - page->m_rcClient.top) - 455;
    // Above 100 the steps are large enough to tell apart: at least 5 for a line and 20 for a page,
    // so the wheel's 15 back does not reach the upper limit at 0.
    ASSERT_GT(range, 100);
    const int stepsTop = Top(page, IDC_KEL2_STEPS_GRID);
    page->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(page->m_nScrollOffset, range / 20);
    page->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(page->m_nScrollOffset, range / 20 + range / 5);
    // The grids themselves move up by the offset; it is not only the stored number that changes.
    EXPECT_EQ(Top(page, IDC_KEL2_STEPS_GRID), stepsTop - page->m_nScrollOffset);
    // A positive delta turns the wheel up, so one notch of 120 takes 15 off the offset.
    page->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(SHORT(120))), 0);
    EXPECT_EQ(page->m_nScrollOffset, range / 20 + range / 5 - 15);
    // A thumb position far beyond the end is limited to the range.
    page->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 0xFFFF), 0);
    EXPECT_EQ(page->m_nScrollOffset, range);
    // The scroll bar counts in its own units: the offset divided by m_fScrollScale and truncated.
    EXPECT_EQ(page->GetScrollPos(SB_VERT), int(float(range) / page->m_fScrollScale));
    // Ten notches down at the end must not push the offset past the range.
    page->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(SHORT(-1200))), 0);
    EXPECT_EQ(page->m_nScrollOffset, range);
    EXPECT_EQ(Top(page, IDC_KEL2_STEPS_GRID), stepsTop - range);
}

TEST_P(KelAutoTest2Page, AShortPageDoesNotScroll) {
    ASSERT_NE(Open({{213, Body213({})}}), nullptr);
    CKelAutoTest2* page = Show();
    ASSERT_NE(page, nullptr);
    // Makes sure the content fits into the visible height, or the checks below would prove
    // nothing.
    EXPECT_LE(page->m_rcClient.bottom - page->m_rcClient.top, 455);
    const int top = Top(page, IDC_KEL2_STEPS_GRID);
    // Line, page, thumb and wheel are each tried downwards; offset and grid position must both
    // stay where they were.
    for (const WPARAM code :
         {WPARAM(SB_LINEDOWN), WPARAM(SB_PAGEDOWN), WPARAM(MAKEWPARAM(SB_THUMBTRACK, 50))})
        page->SendMessage(WM_VSCROLL, code, 0);
    page->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(SHORT(-120))), 0);
    EXPECT_EQ(page->m_nScrollOffset, 0);
    EXPECT_EQ(Top(page, IDC_KEL2_STEPS_GRID), top);
}

INSTANTIATE_TEST_SUITE_P(Versions, KelAutoTest2Page, ::testing::Values(5, 6));

} // namespace kelautotest2_page_test
} // namespace coppertest
