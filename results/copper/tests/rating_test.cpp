// The Kelvane rating page: the overall verdict's label, the grid of the
// verdicts from code 2 on, and the CSV section of every entry.
#include "copper_host.h"

#include "copperresource.h"
#include "ratingpage.h"

namespace coppertest {
namespace rating_test {

// Opens type 214 records and checks what the rating page and the CSV make of the overall verdict
// and the verdicts of single tests. A body is the overall verdict, a count and then pairs of test
// code and verdict. The label shows the first byte, the grid leaves out entries with verdict 0 or
// 1, and the CSV writes those too. After Open, Show picks the tab whose label and grid are then
// read.
constexpr COLORREF kGrey = RGB(203, 200, 196), kGreen = RGB(61, 156, 76), kYellow = RGB(242, 241, 0);
constexpr COLORREF kRed = RGB(201, 0, 49), kWhite = RGB(255, 255, 255), kNone = CLR_DEFAULT;

class Rating : public CopperPages {
protected:
    // Null if there is no such tab or its page is of another class, so callers assert the result
    // before using the page's members.
    CKelATRating* Show(int nth = 0) { return dynamic_cast<CKelATRating*>(SelectTab(u"Rating", nth)); }
};

TEST_P(Rating, OverallVerdictAndEntriesOnThePageAndInTheCsv) {
    // Overall verdict 3 and two entries: test 0 with verdict 3 reads U= OK, test 4 with verdict 5
    // reads ISO FAIL.
    ASSERT_NE(Open({{214, {3, 2, 0, 3, 4, 5}}}), nullptr);
    CKelATRating* page = Show();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Text(IDC_RATING_VALUE), CString(u"OK"));
    EXPECT_EQ(page->m_wndValue.GetBkColor(), kGreen);
    EXPECT_EQ(Text(IDC_RATING_HEADLINE), CString(u"Common result:"));
    CSpreadSheet* grid = Grid(IDC_RATING_GRID);
    EXPECT_EQ(GridTexts(grid), (Rows{{u"Test:", u"Rating:"}, {u"U=", u"OK"}, {u"ISO", u"FAIL"}}));
    EXPECT_EQ(GridBackgrounds(grid)[1][1], kGreen);
    EXPECT_EQ(GridBackgrounds(grid)[2][1], kRed);
    EXPECT_EQ(GridTextColours(grid)[2][1], kWhite);
    EXPECT_EQ(grid->GetFixedRowCount(), 1);
    EXPECT_EQ(Csv(u"Rating"), u"Rating;\n;Result:;OK;\n;U=;OK;\n;ISO;FAIL;\n");
}

// Label and cell have separate colours: code 2 leaves the label on the system's info background
// but makes the cell grey. Code 6 has no name and gives the cell no colour at all.
TEST_P(Rating, CodesColourTheLabelAndCellsAsTheirTableSays) {
    const COLORREF info = GetSysColor(COLOR_INFOBK);
    const struct {
        BYTE code;
        const char16_t* text;
        COLORREF labelBk, labelText, cellBk, cellText;
    } cases[] = {
        {1, u"n/a", kGrey, kNone, kGrey, kNone},
        {2, u"--", info, kNone, kGrey, kNone},
        {3, u"OK", kGreen, kNone, kGreen, kNone},
        {4, u"?", kYellow, kNone, kYellow, kNone},
        {5, u"FAIL", kRed, kWhite, kRed, kWhite},
        {0, u"!!! Unknown value !!!", info, kNone, kNone, kNone},
        {6, u"!!! Unknown value !!!", info, kNone, kNone, kNone},
    };
    std::vector<std::pair<WORD, Bytes>> records;
    // One record per code, holding it as the overall verdict and again for the single entry, test
    // 5, named C. The order of the records makes i the tab number.
    for (const auto& c : cases)
        records.emplace_back(214, Bytes{c.code, 1, 5, c.code});
    ASSERT_NE(Open(records), nullptr);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(int(c.code));
        CKelATRating* page = Show(int(i));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(Text(IDC_RATING_VALUE), CString(c.text));
        EXPECT_EQ(page->m_wndValue.GetBkColor(), c.labelBk);
        if (c.labelText != kNone) {
            EXPECT_EQ(page->m_wndValue.GetTextColor(), c.labelText);
        }
        CSpreadSheet* grid = Grid(IDC_RATING_GRID);
        if (c.code < 2) {
            // Code 0 and 1 entries are left out of the grid.
            EXPECT_EQ(GridTexts(grid), (Rows{{u"Test:", u"Rating:"}}));
            // Codes 0 and 1 stop here, because the checks below index a grid row that they do not
            // have.
            continue;
        }
        EXPECT_EQ(GridTexts(grid), (Rows{{u"Test:", u"Rating:"}, {u"C", c.text}}));
        EXPECT_EQ(GridBackgrounds(grid)[1][1], c.cellBk);
        EXPECT_EQ(GridTextColours(grid)[1][1], c.cellText);
    }
    // Every entry goes to the CSV, codes 0 and 1 included.
    const std::vector<std::u16string> lines = CsvLines(Csv(u"Rating"));
    EXPECT_EQ(lines[0], u"Rating;");
    EXPECT_EQ(lines[1], u";Result:;n/a;");
    EXPECT_EQ(lines[2], u";C;n/a;");
    EXPECT_EQ(lines[16], u";Result:;!!! Unknown value !!!;");
    EXPECT_EQ(lines[17], u";C;!!! Unknown value !!!;");
}

// Test code 16 still has a name, while 17 and 200 read as unknown values but keep their verdict. A
// count beyond the data ends at the last whole entry, so the lone 12 is dropped.
TEST_P(Rating, NamesPastTheTableCountsPastTheRecordAndFlaggedRecords) {
    ASSERT_NE(Open({{214, {3, 0}},
                    {214, {4, 2, 17, 3, 200, 3}},
                    {214, {4, 5, 16, 3, 12}}, // five entries claimed, one and a half held
                    {kFlagged | 214, {3, 1, 0, 3}}}),
              nullptr);
    ASSERT_NE(Show(0), nullptr);
    EXPECT_EQ(GridTexts(Grid(IDC_RATING_GRID)), (Rows{{u"Test:", u"Rating:"}}));
    ASSERT_NE(Show(1), nullptr);
    EXPECT_EQ(
        GridTexts(Grid(IDC_RATING_GRID)),
        (Rows{{u"Test:", u"Rating:"}, {u"!!! Unknown value !!!", u"OK"}, {u"!!! Unknown value !!!", u"OK"}}));
    ASSERT_NE(Show(2), nullptr);
    EXPECT_EQ(GridTexts(Grid(IDC_RATING_GRID)), (Rows{{u"Test:", u"Rating:"}, {u"Cable check", u"OK"}}));
    CKelATRating* flagged = Show(3);
    ASSERT_NE(flagged, nullptr);
    // The flagged body holds verdict 3 and one entry, yet neither reaches the page or the CSV.
    EXPECT_EQ(Text(IDC_RATING_VALUE), CString(u"---"));
    EXPECT_EQ(flagged->m_wndValue.GetBkColor(), GetSysColor(COLOR_INFOBK));
    EXPECT_EQ(GridTexts(Grid(IDC_RATING_GRID)), (Rows{{u"Test:", u"Rating:"}}));
    EXPECT_EQ(Csv(u"Rating"),
              u"Rating;\n;Result:;OK;\n"
              u"Rating;\n;Result:;?;\n;!!! Unknown value !!!;OK;\n;!!! Unknown value !!!;OK;\n"
              u"Rating;\n;Result:;?;\n;Cable check;OK;\n"
              u"Rating;\n");
}

INSTANTIATE_TEST_SUITE_P(Versions, Rating, ::testing::Values(5, 6));

} // namespace rating_test
} // namespace coppertest
