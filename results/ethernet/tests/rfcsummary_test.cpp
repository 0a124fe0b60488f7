// The RFC 2544 summary page through the test host: run time, the per-port
// grid with its colours, the headline verdict and the CSV lines.
#include "eth_host.h"

#include "ethresource.h"
#include "rfcsummarypage.h"

#include <gtest/gtest.h>

namespace rfcsummary_test {

using namespace ethtest;
using viewerhost::CsvSection;
using viewerhost::GridTexts;
using viewerhost::Rec;
using Rows = std::vector<std::vector<std::u16string>>;

// Cell colours the tests expect: green for a passed result, red with white text for a failed one.
constexpr COLORREF kGreen = RGB(0, 255, 0), kRed = RGB(255, 0, 0), kWhite = RGB(255, 255, 255);

// Body of a type 357 record, which holds the run time alone. Hours fill a 16-bit word at offset 2,
// so values such as 100 fit. Byte 4 must be 1, since the 0 that ZeroBody leaves there brings up
// the test error table instead of the time.
Bytes Runtime(BYTE seconds, BYTE minutes, WORD hours) {
    Bytes b = ZeroBody(357);
    b[0] = seconds;
    b[1] = minutes;
    SetW(b, 2, hours);
    b[4] = 1; // no test error
    return b;
}

// A port entry: state, total, then per test ran, passed, passed count.
Bytes Entry(BYTE state, BYTE total, std::initializer_list<BYTE> tests) {
    // Eleven bytes are state, total and three tests of three bytes each. Values left out stay 0,
    // which means the test did not run; a tenth value makes at() throw.
    Bytes e(11, 0);
    e[0] = state;
    e[1] = total;
    size_t k = 2;
    for (BYTE t : tests)
        e.at(k++) = t;
    return e;
}

// Body of a type 360 record. The two eleven-byte entries lie back to back at 3 and 14, the run
// time at 25 to 28 is fixed at 2:04:05, and byte 29 set to 1 means no test error.
Bytes Summary(BYTE last, BYTE state, BYTE verdict, const Bytes& port1, const Bytes& port2) {
    Bytes b = ZeroBody(360);
    b[0] = last;
    b[1] = state;
    b[2] = verdict;
    SetBytes(b, 3, port1);
    SetBytes(b, 14, port2);
    b[25] = 5;
    b[26] = 4;
    SetW(b, 27, 2);
    b[29] = 1;
    return b;
}

// The test parameter is the container version the record is written in.
class RfcSummaryPage : public EthPages, public ::testing::WithParamInterface<int> {
protected:
    // Returns null when the protocol does not open or the tab holds another page class, so callers
    // assert before they use the pointer.
    CRfc2544Common* Show(WORD type, const Bytes& body) {
        const int version = GetParam();
        if (!OpenProtocol(version, {Rec(version, type, body)})) return nullptr;
        return dynamic_cast<CRfc2544Common*>(SelectTab(u"RFC2544 Summary"));
    }
};

TEST_P(RfcSummaryPage, RunTimeInFull) {
    // Minutes and seconds are padded to two digits, hours are not and may grow to three.
    for (auto [body, text] :
         {std::pair{Runtime(3, 2, 1), u"1:02:03"}, std::pair{Runtime(0, 0, 100), u"100:00:00"}}) {
        CRfc2544Common* page = Show(357, body);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(GridTexts(Grid(IDC_RFC_GRID)), (Rows{{u"Parameter", u"Value"}, {u"Total time:", text}}));
        EXPECT_EQ(Text(IDC_RFC_VERDICT), CString(u"---"));
        // The separate run time field stays empty because the grid already shows the time.
        EXPECT_EQ(Text(IDC_RFC_RUNTIME), CString());
        EXPECT_EQ(CsvSection(ExportCsv(), u"RFC2544 Summary"),
                  u"RFC2544 Summary;\n;Total time:;" + std::u16string(text) + u";\n");
    }
}

TEST_P(RfcSummaryPage, RunTimeTestErrorTakesTheTestTableOnScreenOnly) {
    Bytes b = ZeroBody(357);
    // Offsets count from the flag at byte 4, which stays 0 and so announces the error.
    b[4 + 4] = 1; // exit status present
    b[4 + 5] = 1;
    ASSERT_NE(Show(357, b), nullptr);
    EXPECT_EQ(GridTexts(Grid(IDC_RFC_GRID)),
              (Rows{{u"Parameter", u"Value"},
                    {u"Exit status:", u"Data rate from not activated throughput-test at port 1 used"}}));
    // The same status value 1 has one text on screen and another in the CSV.
    EXPECT_EQ(
        CsvSection(ExportCsv(), u"RFC2544 Summary"),
        u"RFC2544 Summary;\n;Exit status:;Fatal error such as system call failing, running out of virtual "
        u"memory;\n");
}

TEST_P(RfcSummaryPage, OnePortPassed) {
    // Last index 0 means only port 1 is read. Port 2 gets a failed throughput test, which would
    // add a column if it were read.
    CRfc2544Common* page = Show(360, Summary(0, 2, 1, Entry(1, 8, {1, 1, 8}), Entry(2, 8, {1, 0, 1})));
    ASSERT_NE(page, nullptr);
    CSpreadSheet* grid = Grid(IDC_RFC_GRID);
    EXPECT_EQ(GridTexts(grid),
              (Rows{{u"", u"Port1"}, {u"Connection:", u"OK"}, {u"Throughput:", u"8/8       OK"}}));
    EXPECT_EQ(BkColours(grid)[1][1], kGreen);
    EXPECT_EQ(BkColours(grid)[2][1], kGreen);
    EXPECT_EQ(Text(IDC_RFC_VERDICT), CString(u"OK"));
    EXPECT_EQ(page->m_wndVerdict.GetBkColor(), kGreen);
    EXPECT_EQ(Text(IDC_RFC_RUNTIME), CString(u"2:04:05"));
    // The CSV puts the result first and the run time last, and has two blanks fewer between count
    // and verdict than the grid.
    EXPECT_EQ(CsvSection(ExportCsv(), u"RFC2544 Summary"),
              u"RFC2544 Summary;\n;Result:;OK;\n;Connection:;OK;\n;Throughput:;8/8     OK;\n;Total "
              u"time:;2:04:05;\n");
}

TEST_P(RfcSummaryPage, OnlyThePortThatRanATestFillsItsRow) {
    // Port 2 alone ran the frame-loss test; its state 4 is "FAIL", port 1's
    // state 3 is "Active". The overall state 1 is "Aborted".
    CRfc2544Common* page =
        Show(360, Summary(1, 1, 0, Entry(3, 8, {}), Entry(4, 8, {0, 0, 0, 0, 0, 0, 1, 1, 3})));
    ASSERT_NE(page, nullptr);
    CSpreadSheet* grid = Grid(IDC_RFC_GRID);
    // Tests that neither port ran get no row. In the third group of three bytes, 1, 1, 3 reads as
    // ran, passed, 3 of the 8 in total.
    EXPECT_EQ(GridTexts(grid), (Rows{{u"", u"Port1", u"Port2"},
                                     {u"Connection:", u"Active", u"FAIL"},
                                     {u"Frame loss:", u"", u"3/8       OK"}}));
    EXPECT_EQ(BkColours(grid)[1][2], kRed);
    EXPECT_EQ(TextColours(grid)[1][2], kWhite);
    // An active connection is neither passed nor failed, so its cell takes neither colour.
    EXPECT_NE(BkColours(grid)[1][1], kGreen);
    EXPECT_NE(BkColours(grid)[1][1], kRed);
    EXPECT_EQ(Text(IDC_RFC_VERDICT), CString(u"Aborted"));
    // With overall state 1 there is no Result line, unlike the finished state 2 in the tests
    // around this one.
    EXPECT_EQ(
        CsvSection(ExportCsv(), u"RFC2544 Summary"),
        u"RFC2544 Summary;\n;Connection:;Active;FAIL;\n;Frame loss:;;3/8     OK;\n;Total time:;2:04:05;\n");
}

TEST_P(RfcSummaryPage, FailedVerdictUnknownStateAndClampedEntryIndex) {
    // A last-entry index of 9 reads the two entries the record has room for.
    CRfc2544Common* page = Show(360, Summary(9, 2, 0, Entry(7, 2, {1, 0, 1}), Entry(0, 2, {1, 1, 2})));
    ASSERT_NE(page, nullptr);
    CSpreadSheet* grid = Grid(IDC_RFC_GRID);
    // State 7 has no text, yet the port's test bytes are still evaluated: ran 1, passed 0, count 1
    // of 2 gives the FAIL cell.
    EXPECT_EQ(GridTexts(grid), (Rows{{u"", u"Port1", u"Port2"},
                                     {u"Connection:", u"!!! Unknown value !!!", u"Active"},
                                     {u"Throughput:", u"1/2       FAIL", u"2/2       OK"}}));
    EXPECT_EQ(BkColours(grid)[2][1], kRed);
    // Verdict 0 reads FAIL only because the overall state is 2; with state 1 the same verdict byte
    // gave "Aborted".
    EXPECT_EQ(Text(IDC_RFC_VERDICT), CString(u"FAIL"));
    EXPECT_EQ(page->m_wndVerdict.GetBkColor(), kRed);
    EXPECT_EQ(page->m_wndVerdict.GetTextColor(), kWhite);
    EXPECT_EQ(CsvSection(ExportCsv(), u"RFC2544 Summary"),
              u"RFC2544 Summary;\n;Result:;FAIL;\n;Connection:;!!! Unknown value !!!;Active;\n"
              u";Throughput:;1/2     FAIL;2/2     OK;\n;Total time:;2:04:05;\n");
}

TEST_P(RfcSummaryPage, SummaryTestErrorStandsInForEverything) {
    // State, verdict, entry and run time are all filled in, so their absence below proves that the
    // error flag takes precedence.
    Bytes b = Summary(0, 2, 1, Entry(1, 8, {1, 1, 8}), {});
    b[29] = 0;
    b[29 + 3] = 2; // test error code
    ASSERT_NE(Show(360, b), nullptr);
    const Rows rows = GridTexts(Grid(IDC_RFC_GRID));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (std::vector<std::u16string>{u"", u""}));
    EXPECT_EQ(rows[1][0], u"Test Error:");
    EXPECT_EQ(Text(IDC_RFC_VERDICT), CString(u"---"));
    EXPECT_EQ(Text(IDC_RFC_RUNTIME), CString());
    const std::vector<std::u16string> lines =
        viewerhost::CsvLines(CsvSection(ExportCsv(), u"RFC2544 Summary"));
    ASSERT_EQ(lines.size(), 2u);
    // rfind from position 0 tests for a prefix; the text of the error code is left open.
    EXPECT_EQ(lines[1].rfind(u";Test Error:;", 0), 0u);
}

// Runs each test above once per container version.
INSTANTIATE_TEST_SUITE_P(Versions, RfcSummaryPage, ::testing::Values(5, 6));

} // namespace rfcsummary_test
