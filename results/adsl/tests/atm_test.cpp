// The ATM pages: the BERT grids and verdict colours, the OAM ping of both
// layouts and the WAN ATM statistics, flagged records against their
// host-order twins, and their CSV lines.
#include "adsl_host.h"

#include "adslresource.h"
#include "atmbert_data.h"
#include "atmpages.h"
#include "atmping_data.h"
#include "atmstats_data.h"
#include "dynconf_data.h"

#include <gtest/gtest.h>

namespace atm_test {
namespace {

using viewerhost::Bytes;
using viewerhost::CsvSectionLines;
using viewerhost::GridTexts;
using viewerhost::PutLittleD;
using viewerhost::PutLittleW;
using viewerhost::Rec;
using Row = std::vector<std::u16string>;
using Rows = std::vector<Row>;
using Lines = std::vector<std::u16string>;

// The parameter is the container version, used for building the record and for opening the file
// alike.
class AtmPages : public viewerhost::ResultPages, public ::testing::WithParamInterface<int> {};

// A passed BERT: 1:02:03 long, threshold E-7, the user pattern 0xA5 0x0F,
// VCI 35, VPI 8, blocks of 53, 2048000 bit/s, rate 1.23 E-7, the
// synchronised time absent; verdict bytes as given.
Bytes Bert(bool big, BYTE g821, BYTE g826) {
    // The last of the 116 bytes is the G.826 verdict. The fields have mixed widths and no
    // alignment, so w and d write them byte by byte in the order asked for.
    Bytes b(116, 0);
    auto w = [&](size_t at, WORD v) { big ? viewerhost::PutBigW(b, at, v) : PutLittleW(b, at, v); };
    auto d = [&](size_t at, DWORD v) { big ? viewerhost::PutBigD(b, at, v) : PutLittleD(b, at, v); };
    // Durations are stored as seconds, minutes and a 16-bit hour count, so 3, 2 and 1 read as
    // 01:02:03. The absolute and loss-of-sync times follow the same pattern.
    b[1] = 3;
    b[2] = 2;
    w(3, 1);
    b[5] = 7;
    w(6, 35);
    b[8] = 8;
    // Selects the user-defined pattern, which makes the page add a row with the next two bytes in
    // binary, highest bit first: 0xA5 0x0F gives 1010010100001111.
    b[9] = 10;
    b[10] = 0xA5;
    b[11] = 0x0F;
    w(12, 53);
    // Shown in units of 1024: 2048000 / 1024 = 2000 kbit/s.
    d(14, 2048000);
    // Marks the test as completed. With 0 here the page shows the error number from byte 19
    // instead of the results.
    b[18] = 1;
    // Above the signed 32-bit range, so treating the count as signed would show a negative number.
    // It is printed as stored, without dividing by 1024.
    d(20, 4000000000u);
    d(24, 2);
    // The error rate is stored as an exponent and a mantissa in hundredths: 7 and 123 give 1.23
    // E-7.
    b[28] = 7;
    w(29, 123);
    b[31] = 1; // not OK
    b[32] = 5; // absolute time 0:00:05
    // A 255 in the first byte of a time means it is absent, so the synchronised time has no row in
    // the result grid.
    b[37] = 255;
    b[40] = 0; // loss of sync 10:00:00
    w(42, 10);
    // Percentages are stored in hundredths: 9950 is 99.50 %. Below, the 1 at byte 113 becomes 0.01
    // % for the G.826 HRX.
    w(72, 9950);
    d(68, 4294967295u);
    w(113, 1);
    d(101, 3);
    // Each verdict byte is 0 for OK and 1 for not OK; 255 removes that evaluation from the page
    // and the CSV.
    b[86] = g821;
    b[115] = g826;
    return b;
}

TEST_P(AtmPages, BertGridsAndCsvFromFlaggedAndHostOrderRecords) {
    const int version = GetParam();
    for (bool big : {false, true}) {
        SCOPED_TRACE(big);
        // The flag 0x8000 has to match the byte order that Bert used, because the flag is what
        // tells the reader to convert the fields.
        ASSERT_NE(OpenProtocol(version, {Rec(version, big ? 0x8000 | 60 : 60, Bert(big, 0, 1))}), nullptr);
        auto* page = dynamic_cast<CAtmBert*>(SelectTab(u"ATM-BERT"));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(GridTexts(&page->m_gridParameters), (Rows{{u"Duration of Test:", u"01:02:03"},
                                                            {u"OK Threshold:", u"1.00 E-7"},
                                                            {u"Pattern:", u"User defined"},
                                                            {u"User defined:", u"1010010100001111"},
                                                            {u"VCI:", u"35"},
                                                            {u"VPI:", u"8"},
                                                            {u"Block size:", u"53"},
                                                            {u"Rate:", u"2000 kbit/s"}}));
        EXPECT_EQ(GridTexts(&page->m_gridResult), (Rows{{u"Bytes sent:", u"4000000000 kbit"},
                                                        {u"Bit errors:", u"2"},
                                                        {u"Bit error rate:", u"1.23 E-7"},
                                                        {u"Absolute time:", u"00:00:05"},
                                                        {u"Loss of sync. time:", u"10:00:00"},
                                                        {u"", u""},
                                                        {u"Result:", u"Not OK"}}));
        EXPECT_EQ(page->m_gridResult.GetItemBkColour(6, 1), RGB(255, 0, 0));
        EXPECT_EQ(page->m_gridResult.GetItemFgColour(6, 1), RGB(255, 255, 255));
        const Rows evaluation = GridTexts(&page->m_gridEvaluation);
        // With both evaluations present they stand side by side: G.821 fills columns 0 and 1 over
        // 12 rows, G.826 fills columns 2 and 3 over 10 rows. The two verdicts therefore sit in
        // different rows, at (11, 1) and (9, 3), and the last two rows are blank on the right.
        ASSERT_EQ(evaluation.size(), 12u);
        ASSERT_EQ(evaluation[0].size(), 4u);
        EXPECT_EQ(evaluation[3], (Row{u"Error free seconds:", u"99.50%", u"Errored blocks:", u"0.00%"}));
        EXPECT_EQ(evaluation[9], (Row{u"Loss of synch.:", u"4294967295", u"Result:", u"Not OK"}));
        EXPECT_EQ(evaluation[11], (Row{u"Result:", u"OK", u"", u""}));
        EXPECT_EQ(page->m_gridEvaluation.GetItemBkColour(11, 1), RGB(0, 255, 0));
        EXPECT_EQ(page->m_gridEvaluation.GetItemBkColour(9, 3), RGB(255, 0, 0));
        // The CSV differs from the grids on purpose here: units get their own cell, percentages
        // use a decimal comma, and G.826 follows below G.821. Rates in exponent form keep their
        // decimal point. The blank row above the result in the grid has no CSV line.
        EXPECT_EQ(CsvSectionLines(ExportCsv(), u"ATM-BERT"), (Lines{u"ATM-BERT;",
                                                                    u";Duration of Test:;01:02:03;",
                                                                    u";OK Threshold:;1.00 E-7;",
                                                                    u";Pattern:;User defined;",
                                                                    u";User defined:;1010010100001111;",
                                                                    u";VCI:;35;",
                                                                    u";VPI:;8;",
                                                                    u";Block size:;53;",
                                                                    u";Rate:;2000;kbit/s;",
                                                                    u";Bytes sent:;4000000000;kbit;",
                                                                    u";Bit errors:;2;",
                                                                    u";Bit error rate:;1.23 E-7;",
                                                                    u";Absolute time:;00:00:05;",
                                                                    u";Loss of sync. time:;10:00:00;",
                                                                    u";Result:;Not OK;",
                                                                    u";;G.821;",
                                                                    u";HRX:;0,00;%;",
                                                                    u";Error free seconds:;99,50;%;",
                                                                    u";Errored seconds:;0,00;%;",
                                                                    u";Severly errored sec.:;0,00;%;",
                                                                    u";Unavailable seconds:;0,00;%;",
                                                                    u";Available seconds:;0,00;%;",
                                                                    u";Degraded minutes:;0,00;%;",
                                                                    u";Loss of synch.:;4294967295;",
                                                                    u";Result:;OK;",
                                                                    u";;G.826;",
                                                                    u";HRX:;0,01;%;",
                                                                    u";Errored blocks:;0,00;%;",
                                                                    u";Errored seconds:;0,00;%;",
                                                                    u";Severly errored sec.:;0,00;%;",
                                                                    u";Backgr. block error:;0,00;%;",
                                                                    u";Severly dist. periods:;3;",
                                                                    u";Result:;Not OK;"}));
    }
}

TEST_P(AtmPages, BertEvaluationLayoutsAndFailedTest) {
    const int version = GetParam();
    // Either evaluation may be missing. One alone takes two columns and its own height of 12 or 10
    // rows; with both missing the grid is left as a blank 2 by 2 and hidden.
    struct Case {
        BYTE g821, g826;
        bool shown;
        size_t rows, columns;
        std::u16string first;
    } cases[] = {
        {0, 255, true, 12, 2, u"G.821"}, {255, 0, true, 10, 2, u"G.826"}, {255, 255, false, 2, 2, u""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.g821));
        ASSERT_NE(OpenProtocol(version, {Rec(version, 60, Bert(false, c.g821, c.g826))}), nullptr);
        auto* page = dynamic_cast<CAtmBert*>(SelectTab(u"ATM-BERT"));
        ASSERT_NE(page, nullptr);
        const Rows rows = GridTexts(&page->m_gridEvaluation);
        ASSERT_EQ(rows.size(), c.rows);
        EXPECT_EQ(rows[0].size(), c.columns);
        EXPECT_EQ(rows[0][0], c.first);
        EXPECT_EQ(PageVisible(page, IDC_ATM_BERT_EVALUATION_GRID), c.shown);
    }
    Bytes failed = Bert(false, 0, 0);
    // Without a text for the pattern, both pattern rows are dropped, so VCI moves up to row 2 and
    // a blank seventh row closes the grid.
    failed[9] = 42; // a pattern without text
    // Both verdict bytes are still 0, meaning OK, so hiding the evaluation must follow from the
    // failed test and not from the verdicts.
    failed[18] = 0;
    failed[19] = 254;
    ASSERT_NE(OpenProtocol(version, {Rec(version, 60, failed)}), nullptr);
    auto* page = dynamic_cast<CAtmBert*>(SelectTab(u"ATM-BERT"));
    ASSERT_NE(page, nullptr);
    const Rows parameters = GridTexts(&page->m_gridParameters);
    ASSERT_EQ(parameters.size(), 7u);
    EXPECT_EQ(parameters[2], (Row{u"VCI:", u"35"}));
    EXPECT_EQ(parameters[6], (Row{u"", u""}));
    EXPECT_EQ(GridTexts(&page->m_gridResult),
              (Rows{{u"Result:", u"FAILED"}, {u"Error:", u"PPC polling error [No. 254]"}}));
    EXPECT_EQ(page->m_gridResult.GetItemBkColour(0, 1), RGB(255, 0, 0));
    EXPECT_FALSE(PageVisible(page, IDC_ATM_BERT_EVALUATION_GRID));
    const Lines csv = CsvSectionLines(ExportCsv(), u"ATM-BERT");
    // Guards the iterator arithmetic on the next line, which needs at least two lines.
    ASSERT_GE(csv.size(), 2u);
    EXPECT_EQ(Lines(csv.end() - 2, csv.end()),
              (Lines{u";Result:;FAILED;", u";Error:;PPC polling error [No. 254];"}));
}

// A type-50 body (flagged or not) or a type-270 body.
Bytes Ping(WORD type, bool big, bool completed) {
    // Both layouts hold the same 11-byte parameter block and 28-byte result block at different
    // offsets: 14 + 28 = 42 and 19 + 28 = 47 are the body sizes. One set of expected texts can
    // therefore serve both types.
    const size_t params = type == 50 ? 1 : 8, results = type == 50 ? 14 : 19;
    Bytes b(type == 50 ? 42 : 47, 0);
    auto w = [&](size_t at, WORD v) { big ? viewerhost::PutBigW(b, at, v) : PutLittleW(b, at, v); };
    auto d = [&](size_t at, DWORD v) { big ? viewerhost::PutBigD(b, at, v) : PutLittleD(b, at, v); };
    w(params, 500);
    w(params + 2, 8);
    w(params + 4, 35);
    // Above the signed 32-bit range, so a signed reading would show up in the ping count.
    d(params + 6, 3000000000u);
    // A cell type without a text, expected as the unknown-value message.
    b[params + 10] = 4;
    d(results, 5);
    d(results + 4, 4);
    d(results + 8, 1);
    // Times are stored in thousandths of a millisecond: 1500 is 1.500 ms. The largest 32-bit
    // value, 4294967.295 ms, checks that no digits are lost, as a float would lose them.
    d(results + 16, 1500);
    d(results + 20, 2000);
    d(results + 24, 4294967295u);
    if (type == 50) {
        // Type 50 keeps the completion flag and the error number between its two blocks, while
        // type 270 has them ahead of the parameters.
        b[12] = completed;
        b[13] = 254;
    } else {
        b[0] = completed;
        b[3] = 2; // test error code
    }
    return b;
}

TEST_P(AtmPages, OamPingOfBothLayouts) {
    const int version = GetParam();
    const Rows parameters = {{u"Parameter", u"Value"},
                             {u"Answer timeout:", u"500 ms"},
                             {u"Count of pings:", u"3000000000"},
                             {u"VPI:", u"8"},
                             {u"VCI:", u"35"},
                             {u"OAM cell type:", u"!!! Unknown value !!!"}};
    const Rows results = {{u"Parameter", u"Value"},
                          {u"Sent:", u"5"},
                          {u"Received:", u"4"},
                          {u"Loss:", u"1"},
                          {u"Minimum time:", u"1.500 ms"},
                          {u"Average time:", u"2.000 ms"},
                          {u"Maximum time:", u"4294967.295 ms"}};
    const Lines lines = {u"ATM OAM Ping;",
                         u";Answer timeout:;500;ms;",
                         u";Count of pings:;3000000000;",
                         u";VPI:;8;",
                         u";VCI:;35;",
                         u";OAM cell type:;!!! Unknown value !!!;",
                         u";Sent:;5;",
                         u";Received:;4;",
                         u";Loss:;1;",
                         u";Minimum time:;1,500;ms;",
                         u";Average time:;2,000;ms;",
                         u";Maximum time:;4294967,295;ms;"};
    struct Case {
        WORD typeWord;
        bool big;
    } cases[] = {{50, false}, {0x8000 | 50, true}, {270, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeWord);
        // The mask strips the byte-order flag, because Ping chooses the layout by comparing with
        // the plain type 50.
        ASSERT_NE(OpenProtocol(version, {Rec(version, c.typeWord, Ping(c.typeWord & 0x7FFF, c.big, true))}),
                  nullptr);
        auto* page = dynamic_cast<CAtmPing*>(SelectTab(u"ATM OAM Ping"));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(GridTexts(&page->m_gridParameters), parameters);
        EXPECT_EQ(GridTexts(&page->m_gridResult), results);
        EXPECT_EQ(page->m_gridParameters.GetColumnWidth(1), 397);
        EXPECT_EQ(CsvSectionLines(ExportCsv(), u"ATM OAM Ping"), lines);
    }
}

// A failed ping replaces all six result rows with a single error row, while the parameters stay.
// The CSV then has seven lines: the caption, five parameters and the error.
TEST_P(AtmPages, FailedOamPings) {
    const int version = GetParam();
    ASSERT_NE(OpenProtocol(version, {Rec(version, 50, Ping(50, false, false))}), nullptr);
    auto* page = dynamic_cast<CAtmPing*>(SelectTab(u"ATM OAM Ping"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GridTexts(&page->m_gridResult),
              (Rows{{u"Parameter", u"Value"}, {u"Error:", u"PPC polling error [No. 254]"}}));
    Lines csv = CsvSectionLines(ExportCsv(), u"ATM OAM Ping");
    ASSERT_EQ(csv.size(), 7u);
    EXPECT_EQ(csv.back(), u";Error:;PPC polling error [No. 254];");

    ASSERT_NE(OpenProtocol(version, {Rec(version, 270, Ping(270, false, false))}), nullptr);
    page = dynamic_cast<CAtmPing*>(SelectTab(u"ATM OAM Ping"));
    ASSERT_NE(page, nullptr);
    const Rows result = GridTexts(&page->m_gridResult);
    ASSERT_GE(result.size(), 2u);
    EXPECT_EQ(result[1][0], u"Test Error:");
    csv = CsvSectionLines(ExportCsv(), u"ATM OAM Ping");
    ASSERT_EQ(csv.size(), 7u);
    // Compares just the start of the line, so the wording for the error code is left open.
    EXPECT_EQ(csv[6].rfind(u";Test Error:;", 0), 0u);
}

TEST_P(AtmPages, StatisticsRowsAndCsv) {
    const int version = GetParam();
    Bytes b(52, 0);
    // Fills the body with the value that marks a counter as not available. The two words at 32 and
    // 34 share one of these four-byte slots and need their own 16-bit form of it. With nothing
    // available, the page must show the heading row alone.
    for (size_t at = 0; at < 52; at += 4)
        PutLittleD(b, at, 0xFFFFFFFB);
    PutLittleW(b, 32, 0xFFFB);
    PutLittleW(b, 34, 0xFFFB);
    ASSERT_NE(OpenProtocol(version, {Rec(version, 272, b)}), nullptr);
    CMDlgView* page = SelectInGroup(u"Line Result", 272);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_ATM_STATISTICS_GRID)), (Rows{{u"Parameter", u"Tx", u"Rx"}}));
    EXPECT_EQ(CsvSectionLines(ExportCsv(), u"ATM statistics"),
              (Lines{u"ATM statistics;", u";WAN ATM:;", u";; ;Tx;Rx;"}));

    // Sets single fields on top of the filler, so each row that appears can be traced to one
    // write. The cell counts at 20 and 0 are the Tx and Rx sides of the same row.
    PutLittleD(b, 20, 10);
    PutLittleD(b, 0, 12);
    PutLittleD(b, 16, 3);
    // Makes one AAL5 direction "Not received (n/r)". This counts as something to show, so the row
    // appears and the untouched direction reads "---".
    PutLittleD(b, 44, 0xFFFFFFFF);
    // A real 0 is shown, unlike the filler. The word at 34 keeps the filler and adds no row.
    PutLittleW(b, 32, 0);
    ASSERT_NE(OpenProtocol(version, {Rec(version, 272, b)}), nullptr);
    page = SelectInGroup(u"Line Result", 272);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_ATM_STATISTICS_GRID)),
              (Rows{{u"Parameter", u"Tx", u"Rx"},
                    {u"ATM cells:", u"10 ", u"12 "},
                    {u"Bad CRC 10 cells:", u"", u"3 "},
                    {u"AAL5 PDUs:", u"---", u"Not received (n/r)"},
                    {u"Last unmapped VPI:", u"", u"0 "}}));
    // A side that does not exist for a row is an empty cell in the grid but a single blank in the
    // CSV.
    EXPECT_EQ(CsvSectionLines(ExportCsv(), u"ATM statistics"),
              (Lines{u"ATM statistics;", u";WAN ATM:;", u";; ;Tx;Rx;", u";;ATM cells:;10 ;12 ;",
                     u";;Bad CRC 10 cells:; ;3 ;", u";;AAL5 PDUs:;---;Not received (n/r);",
                     u";;Last unmapped VPI:; ;0 ;"}));
}

// A handle without write access: every exporter reports the failed caption
// and writes nothing after it.
TEST(AtmCsv, AFailedWriteIsReported) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "atm_csv_readonly.csv";
    // Creates the file empty, because OPEN_EXISTING needs it to exist and the size check at the
    // end relies on starting from 0.
    viewerhost::WriteFile(path, {});
    HANDLE file = CreateFileW(CString(path.u16string().c_str()), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The four exporters share one signature, so a table can drive them all through the same
    // read-only handle.
    const struct {
        WORD type;
        Bytes body;
        BOOL (*write)(HANDLE, const tagMpRecord*, BYTE);
    } cases[] = {{60, Bert(false, 0, 0), WriteAtmBertCsv},
                 {270, Ping(270, false, true), WriteAtmPingCsv},
                 {272, Bytes(52, 0), WriteAtmStatisticsCsv},
                 {140, Bytes(140, 1), WriteAdslDynConfCsv}};
    for (const auto& c : cases) {
        // A named local, because the exporter gets a bare pointer into these bytes. The 6 passed
        // to the exporter must be the version the record was built for.
        const Bytes record = Rec(6, c.type, c.body);
        EXPECT_FALSE(c.write(file, reinterpret_cast<const tagMpRecord*>(record.data()), 6)) << c.type;
    }
    CloseHandle(file);
    // Checked after all four attempts, so a stray write by one of the exporters would be noticed
    // even if it had returned FALSE.
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
    std::filesystem::remove(path);
}

// AtmCsv is a separate plain test and is not repeated for each version; it builds its records for
// version 6 alone.
INSTANTIATE_TEST_SUITE_P(Versions, AtmPages, ::testing::Values(5, 6));

} // namespace
} // namespace atm_test
