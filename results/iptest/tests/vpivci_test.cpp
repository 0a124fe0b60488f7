// The VPI/VCI scan page through the test host: the settings, the found
// pairs as columns (none, three with an undetected VCI, a count beyond the
// table), the column minimums, the failed scans of both types, the flagged
// type 49 and the older protocol's scan block.
#include "iptest_host.h"

#include "iptestresource.h"
#include "vpivci_data.h"

namespace iptest::vpivci_test {

// Feeds scan records with chosen settings, pairs and counts to the test host and compares the page
// and the CSV section with fixed texts. Scan builds the body for either type, and the tests then
// patch single bytes, cut the body short or rewrite its fields in big-endian order. kConfigRows
// and kConfigLines hold the page rows and CSV lines that belong to the settings Scan writes, so a
// change to those settings has to be made in all three places.
constexpr int kConfig = IDC_VPIVCI_CONFIG_GRID, kResult = IDC_VPIVCI_RESULT_GRID;

// A type-271 body (or, with is49, a type-49 body) with the entries given.
Bytes Scan(bool is49, BYTE state, const std::vector<std::pair<BYTE, WORD>>& entries, WORD count) {
    // The table holds 500 entries of 3 bytes, so the count lies 1500 bytes behind its start: 16 +
    // 1500 = 1516 and 21 + 1500 = 1521. Its two bytes end the body.
    const size_t config = is49 ? 1 : 8, table = is49 ? 16 : 21, countAt = is49 ? 1516 : 1521;
    Bytes b(is49 ? 1518 : 1523, 0);
    b[is49 ? 14 : 0] = state;
    b[config] = 0, b[config + 1] = 8;
    PutLittleW(b, config + 2, 32);
    PutLittleW(b, config + 4, 100);
    PutLittleW(b, config + 6, 300);
    // This is above 2147483647, so it shows correctly only as an unsigned value; a signed 32-bit
    // one would give -1294967296.
    PutLittleD(b, config + 8, 3000000000u);
    // An entry is a VPI byte and then a VCI word. Callers pass at most 500, since more would run
    // into the count field.
    for (size_t i = 0; i < entries.size(); ++i) {
        b[table + 3 * i] = entries[i].first;
        PutLittleW(b, table + 3 * i + 1, entries[i].second);
    }
    // The count does not follow entries.size(), so a test can claim more entries than the table
    // holds.
    PutLittleW(b, countAt, count);
    return b;
}

const Cells kConfigRows = {{u"VPI Start:", u"0"},           {u"VPI End:", u"8"},
                           {u"VCI Start:", u"32"},          {u"VCI End:", u"100"},
                           {u"Answer timeout:", u"300 ms"}, {u"Count of pings:", u"3000000000"}};
// The timeout's unit is a CSV field of its own, while the grid joins number and unit in one cell.
const std::vector<std::u16string> kConfigLines = {u"VPI/VCI Scan;",
                                                  u";VPI Start:;0;",
                                                  u";VPI End:;8;",
                                                  u";VCI Start:;32;",
                                                  u";VCI End:;100;",
                                                  u";Answer timeout:;300;ms;",
                                                  u";Count of pings:;3000000000;"};

TEST_P(IpTestVersions, VpiVciScanShowsItsPairsAsColumns) {
    const int version = GetParam();
    std::vector<std::pair<BYTE, WORD>> full(500, {1, 35});
    struct Case {
        const char* name;
        std::vector<std::pair<BYTE, WORD>> entries;
        WORD count;
        std::vector<std::u16string> header, vpi, vci;
        std::vector<std::u16string> csv;
    } cases[] = {
        {"no entries", {}, 0, {u"Parameter"}, {u"VPI:"}, {u"VCI:"}, {u";VPI:;", u";VCI:;"}},
        {"three, one undetected",
         {{1, 32}, {2, 0}, {8, 100}},
         3,
         {u"Parameter", u"Value 1", u"Value 2", u"Value 3"},
         {u"VPI:", u"1", u"2", u"8"},
         {u"VCI:", u"32", u"Can not be detected", u"100"},
         {u";VPI:;1;2;8;", u";VCI:;32;Can not be detected;100;"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(OpenProtocol(version, {Rec(version, 271, Scan(false, 1, c.entries, c.count))}), nullptr);
        ASSERT_NE(SelectTab(u"VPI/VCI Scan"), nullptr);
        EXPECT_EQ(Rows(GridTexts(Grid(kConfig))), kConfigRows);
        // The heading row is compared too, because the number of value columns follows from the
        // count. A VCI of 0 is the undetected one: the pair 2/0 keeps its VPI and shows a text in
        // place of the number.
        EXPECT_EQ(GridTexts(Grid(kResult)), (Cells{c.header, c.vpi, c.vci}));
        CSpreadSheet* grid = Grid(kResult);
        ASSERT_NE(grid, nullptr);
        EXPECT_GE(grid->GetColumnWidth(0), 120);
        for (int col = 1; col < grid->GetColumnCount(); ++col)
            EXPECT_GE(grid->GetColumnWidth(col), 70) << col;
        EXPECT_EQ(Section(ExportCsv(), u"VPI/VCI Scan"), Plus(kConfigLines, c.csv));
    }

    // A count beyond the table: 500 entries, 501 columns, the lower minimums.
    ASSERT_NE(OpenProtocol(version, {Rec(version, 271, Scan(false, 1, full, 600))}), nullptr);
    ASSERT_NE(SelectTab(u"VPI/VCI Scan"), nullptr);
    CSpreadSheet* grid = Grid(kResult);
    ASSERT_NE(grid, nullptr);
    // The stored 600 is cut to the 500 entries of the table; the label column makes 501.
    ASSERT_EQ(grid->GetColumnCount(), 501);
    EXPECT_EQ(grid->GetCellText(500, 0), CString(u"Value 500"));
    EXPECT_GE(grid->GetColumnWidth(0), 80);
    EXPECT_GE(grid->GetColumnWidth(500), 50);
    const std::vector<std::u16string> csv = Section(ExportCsv(), u"VPI/VCI Scan");
    ASSERT_EQ(csv.size(), kConfigLines.size() + 2);
    // The line is ;VCI:; followed by 500 values, each with its own semicolon: 2 + 500.
    EXPECT_EQ(std::count(csv.back().begin(), csv.back().end(), u';'), 502);

    // A record that ends inside its table has no count field: no entries.
    Bytes shortScan = Scan(false, 1, {{1, 2}, {3, 4}}, 400);
    // Two whole entries and the first byte of a third remain, 28 bytes in all. With the count at
    // 1521 gone, even the two whole entries are not shown.
    shortScan.resize(21 + 3 * 2 + 1);
    ASSERT_NE(OpenProtocol(version, {Rec(version, 271, shortScan)}), nullptr);
    ASSERT_NE(SelectTab(u"VPI/VCI Scan"), nullptr);
    EXPECT_EQ(GridTexts(Grid(kResult)).size(), 3u);
    EXPECT_EQ(Section(ExportCsv(), u"VPI/VCI Scan").back(), u";VCI:;");
}

TEST_P(IpTestVersions, FailedScansOfBothTypes) {
    const int version = GetParam();
    Bytes failed49 = Scan(true, 0, {}, 0);
    // Type 49 has its error code right behind the state at byte 14, type 271 has it at byte 3, and
    // each type uses its own error lookup.
    failed49[15] = 5;
    Bytes failed271 = Scan(false, 0, {}, 0);
    failed271[3] = 7;
    ASSERT_NE(OpenProtocol(version, {Rec(version, 49, failed49), Rec(version, 271, failed271),
                                     Rec(version, 271, Scan(false, 0, {}, 0))}),
              nullptr);
    const std::u16string error49 = U16(CErrors().GetIpTestErrorText(5));
    const std::u16string error271 = U16(CErrors().GetResultErrorText(7));
    // The number picks among tabs of the same name, from 0 in record order. A failed type 49 shows
    // its error in a separate control in place of the grid; type 271 keeps the grid and puts the
    // error in a row.
    ASSERT_NE(SelectTab(u"VPI/VCI Scan", 0), nullptr);
    EXPECT_FALSE(Visible(kResult));
    EXPECT_TRUE(Visible(IDC_VPIVCI_ERROR));
    EXPECT_EQ(Text(IDC_VPIVCI_ERROR), CString(error49.c_str()));
    ASSERT_NE(SelectTab(u"VPI/VCI Scan", 1), nullptr);
    EXPECT_TRUE(Visible(kResult));
    EXPECT_FALSE(Visible(IDC_VPIVCI_ERROR));
    EXPECT_EQ(Rows(GridTexts(Grid(kResult))), (Cells{{u"Test Error:", error271}}));
    ASSERT_NE(SelectTab(u"VPI/VCI Scan", 2), nullptr);
    EXPECT_EQ(GridTexts(Grid(kResult)).size(), 1u) << "no error code: the heading row alone";

    const std::u16string csv = ExportCsv();
    EXPECT_EQ(Section(csv, u"VPI/VCI Scan", 0), Plus(kConfigLines, {u";" + error49 + u";"}));
    EXPECT_EQ(Section(csv, u"VPI/VCI Scan", 1), Plus(kConfigLines, {u";Test Error:;" + error271 + u";"}));
    EXPECT_EQ(Section(csv, u"VPI/VCI Scan", 2), kConfigLines);
}

TEST_P(IpTestVersions, FlaggedType49IsConvertedUpToItsTable) {
    const int version = GetParam();
    Bytes b = Scan(true, 1, {}, 0);
    // From here on the settings from Scan are overwritten. The VPI limits 2 and 9 differ from its
    // 0 and 8, so they show that these bytes are read from the body.
    b[1] = 2, b[2] = 9;
    PutBigW(b, 3, 32);
    PutBigW(b, 5, 100);
    PutBigW(b, 7, 300);
    PutBigD(b, 9, 3000000000u);
    for (size_t i = 0; i < 500; ++i) {
        // The VPI wraps, so entry 256 is 0 again. The VCI runs from 1 to 500 and avoids the 0 that
        // would show as undetected.
        b[16 + 3 * i] = BYTE(i);
        PutBigW(b, 16 + 3 * i + 1, WORD(i + 1));
    }
    // 700 entries would reach up to byte 16 + 2100 = 2116 in a body of 1518, so conversion has to
    // stop at 500.
    PutBigW(b, 1516, 700); // more than the table holds
    ASSERT_NE(OpenProtocol(version, {Rec(version, 0x8000 | 49, b)}), nullptr);
    ASSERT_NE(SelectTab(u"VPI/VCI Scan"), nullptr);
    const Cells config = Rows(GridTexts(Grid(kConfig)));
    EXPECT_EQ(config[0][1], u"2") << "the VPI bytes stay as they are";
    EXPECT_EQ(config[1][1], u"9");
    EXPECT_EQ(Cells(config.begin() + 2, config.end()), Cells(kConfigRows.begin() + 2, kConfigRows.end()));
    CSpreadSheet* grid = Grid(kResult);
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->GetColumnCount(), 501);
    EXPECT_EQ(grid->GetCellText(1, 1), CString(u"0"));
    EXPECT_EQ(grid->GetCellText(1, 2), CString(u"1"));
    // The last entry shows that conversion reaches the table's end: 500 with its bytes swapped
    // would read 62465.
    EXPECT_EQ(grid->GetCellText(500, 2), CString(u"500"));
}

TEST_F(IpTestPages, OlderProtocolOffersTheScanPageOnlyWithItsBlock) {
    Bytes block = Scan(true, 1, {{4, 40}}, 1);
    // The settings of type 49 start at byte 1, so byte 0 is free for the block's type.
    block[0] = 49;
    ASSERT_NE(OpenFile(OldBlockProtocolFile({block})), nullptr);
    ASSERT_NE(SelectTab(u"VPI/VCI Scan"), nullptr);
    EXPECT_EQ(GridTexts(Grid(kResult)),
              (Cells{{u"Parameter", u"Value 1"}, {u"VPI:", u"4"}, {u"VCI:", u"40"}}));
    ASSERT_NE(OpenFile(OldBlockProtocolFile({OldBlock(43, 94)})), nullptr);
    EXPECT_EQ(SelectTab(u"VPI/VCI Scan"), nullptr);
}

} // namespace iptest::vpivci_test
