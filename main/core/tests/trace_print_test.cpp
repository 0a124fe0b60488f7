// Printing the trace table to PDF files, read back with pdftotext: rows per
// page, the heading again on every page, list order, rows of several lines,
// footers.
#include "decode_fixture.h"
#include "traceprint.h"

#include "gdi/gdi_qx.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

namespace kit = qx::testkit;

namespace trace_print_test {
namespace {

// Rows "rowN" in column 1, the last column the row's extra lines.
class Rows : public CTraceRowSource {
public:
    // A row takes extraLines + 1 printed lines: Rows(40, 2) gives last cells of "x\nmore\nmore",
    // three lines each.
    Rows(DWORD count, int extraLines = 0) : m_count(count), m_extra(extraLines) {}
    int ColumnCount() override { return 3; }
    int ColumnWidth(int column) override { return column == 1 ? 120 : 60; }
    CString Heading(int column) override {
        static const char16_t* const names[] = {u"Nr", u"Source", u"Info"};
        return names[column];
    }
    // Counts the data rows without the heading. Grid rows start at 1, so Rows(100) prints row1 to
    // row100.
    DWORD RowCount() override { return m_count; }
    BOOL RowTexts(int gridRow, std::vector<CString>& cells) override {
        CString n, name, last = u"x";
        n.Format(u"%d", gridRow);
        name.Format(u"row%d", gridRow);
        for (int i = 0; i < m_extra; ++i)
            last += u"\nmore";
        cells = {n, name, last};
        ++m_made;
        return TRUE;
    }
    // Number of RowTexts calls, by which a test can tell that rows outside a list were not even
    // asked for.
    int m_made = 0;

private:
    DWORD m_count;
    int m_extra;
};

class TracePrint : public ::testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP leaves SetUp here, so m_path stays empty and the test body does not run.
        // TearDown still does.
        if (!kit::ProgramInPath("pdftotext")) GTEST_SKIP() << "pdftotext is missing";
        // The process id keeps test processes running side by side from writing to the same file.
        m_path =
            (std::filesystem::temp_directory_path() / ("traceprint_" + std::to_string(getpid()) + ".pdf"))
                .string();
    }
    void TearDown() override {
        // The error_code overload does not throw, so a file that was never written, or the empty
        // path of a skipped test, does no harm here.
        std::error_code ec;
        std::filesystem::remove(m_path, ec);
    }
    // Prints and reads the pages back.
    std::vector<std::string> Print(CTraceRowSource& rows, const std::vector<int>* list = nullptr) {
        // The rows per page that the tests expect (94 lines) hold for this page size; with another
        // size those numbers have to be worked out again.
        HDC hdc = qx::gdi::CreatePdfPrinterDC(m_path.c_str(), 2100, 2970, false);
        EXPECT_NE(hdc, nullptr);
        EXPECT_TRUE(PrintTraceTable(hdc, rows, u"trace.qtf", list));
        DeleteDC(hdc);
        return decode_fixture::PdfPages(m_path);
    }
    // Finds word where no letter or digit follows it, so that "row1" is not found in "row10" or
    // "row100". The character before the word is not checked. The cast to unsigned char is needed
    // because isalnum is undefined for negative values.
    static bool Has(const std::string& page, const std::string& word) {
        for (size_t at = page.find(word); at != std::string::npos; at = page.find(word, at + 1))
            if (at + word.size() == page.size() ||
                !isalnum(static_cast<unsigned char>(page[at + word.size()])))
                return true;
        return false;
    }
    std::string m_path;
};

TEST_F(TracePrint, HundredOneLineRowsPutNinetyFourOnTheFirstPage) {
    Rows rows(100);
    const auto pages = Print(rows);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(Has(pages[0], "row1"));
    EXPECT_TRUE(Has(pages[0], "row94"));
    // The break falls exactly here: 94 rows on the first page, the other 6 on the second.
    EXPECT_FALSE(Has(pages[0], "row95"));
    EXPECT_TRUE(Has(pages[1], "row95"));
    EXPECT_TRUE(Has(pages[1], "row100"));
    // A missing heading fails too: find then returns npos, the largest size_t, which is not less
    // than the place of the first row.
    for (const std::string& page : pages) {
        // The heading row stands above the first row of each page.
        EXPECT_LT(page.find("Source"), page.find("row")) << page.substr(0, 200);
        EXPECT_TRUE(Has(page, "Info"));
    }
    // Footers: version, page number and title.
    EXPECT_TRUE(std::regex_search(pages[0], std::regex("Quorix +Ver\\.: [0-9]+\\.[0-9]{2}\\.[0-9]{6}")));
    EXPECT_NE(pages[0].find("-1-"), std::string::npos);
    EXPECT_NE(pages[1].find("-2-"), std::string::npos);
    EXPECT_NE(pages[1].find("\"trace.qtf\""), std::string::npos);
}

TEST_F(TracePrint, RowWithTwoLineFeedsTakesThreeLines) {
    // 94 lines fit on a page: 31 rows of three lines.
    Rows rows(40, 2);
    const auto pages = Print(rows);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(Has(pages[0], "row31"));
    // 31 rows use 93 of the 94 lines. The one line left does not hold row 32, which starts on the
    // next page.
    EXPECT_FALSE(Has(pages[0], "row32"));
    EXPECT_TRUE(Has(pages[1], "row32"));
}

TEST_F(TracePrint, AListPrintsOnlyItsRowsInListOrder) {
    Rows rows(100);
    const std::vector<int> list = {57, 3};
    const auto pages = Print(rows, &list);
    ASSERT_EQ(pages.size(), 1u);
    // Two listed rows, two calls: the other 98 are neither fetched nor measured through RowTexts.
    EXPECT_EQ(rows.m_made, 2);
    const size_t a = pages[0].find("row57"), b = pages[0].find("row3");
    ASSERT_NE(a, std::string::npos);
    ASSERT_NE(b, std::string::npos);
    EXPECT_LT(a, b);
    EXPECT_FALSE(Has(pages[0], "row1"));
}

TEST(TracePrintLines, LineFeedsOfTheLastCellCount) {
    // Line feeds outside the last cell do not make a row higher.
    EXPECT_EQ(TraceRowLines({u"a\nb\nc", u"x"}), 1);
    // Two line feeds make three lines; the empty one between them counts.
    EXPECT_EQ(TraceRowLines({u"a", u"x\n\ny"}), 3);
    // Without cells there is no last cell to look at, and the row still counts as one line.
    EXPECT_EQ(TraceRowLines({}), 1);
}

} // namespace
} // namespace trace_print_test
