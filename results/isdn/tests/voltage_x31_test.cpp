// The voltage and X.31 pages through the test host.
#include "isdn_host.h"

#include "isdnresource.h"

namespace isdntest {
namespace {

using Rows = std::vector<std::vector<std::u16string>>;

// The parameter is the version given to OpenProtocol and Rec, so each test below runs once as
// version 5 and once as version 6.
class VoltageAndX31 : public IsdnPages, public ::testing::WithParamInterface<int> {};

// A body is the type byte, the signal's valuation code, five characters, the phantom feeding's
// code and five more characters. Code 1 in both places must read "Voltage too low" for the signal
// but "Voltage ok" for the phantom feeding, which shows that the two lookups stay apart. Codes 4
// and 7 lie just past their tables and must give empty texts, and a NUL ends a value early: '4',
// '0', NUL, '9', '9' reads "40 V".
TEST_P(VoltageAndX31, VoltageTextsFromTheirTwoTables) {
    const int version = GetParam();
    struct Case {
        Bytes body;
        const char16_t *signal, *signalValuation, *phantom, *phantomValuation;
        std::u16string csv;
    } cases[] = {
        {{5, 1, '1', '2', '3', '4', '5', 1, '4', '8', '.', '0', '0'},
         u"12345 V",
         u"Voltage too low",
         u"48.00 V",
         u"Voltage ok",
         u";Signal level:;12345 V;Voltage too low;\n;Phantom feeding:;48.00 V;Voltage ok;\n"},
        {{5, 3, '4', '0', 0, '9', '9', 3, ' ', '4', '0', ' ', ' '},
         u"40 V",
         u"Voltage ok",
         u" 40   V",
         u"Voltage too high",
         u";Signal level:;40 V;Voltage ok;\n;Phantom feeding:; 40   V;Voltage too high;\n"},
        {{5, 4, '1', '.', '0', '0', '0', 7, '0', '.', '0', '0', '0'},
         u"1.000 V",
         u"",
         u"0.000 V",
         u"",
         u";Signal level:;1.000 V;\n;Phantom feeding:;0.000 V;\n"},
        // A short record: the fields it lacks stay empty.
        {{5, 0, '2', '3'}, u"", u"no voltage", u"", u"", u";Signal level:;no voltage;\n;Phantom feeding:;\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.body));
        ASSERT_NE(OpenProtocol(version, {Rec(version, 5, c.body)}), nullptr);
        ASSERT_NE(SelectTab(u"Voltages"), nullptr);
        EXPECT_EQ(Text(IDC_VOLT_SIGNAL), CString(c.signal));
        EXPECT_EQ(Text(IDC_VOLT_SIGNAL_VALUATION), CString(c.signalValuation));
        EXPECT_EQ(Text(IDC_VOLT_PHANTOM), CString(c.phantom));
        EXPECT_EQ(Text(IDC_VOLT_PHANTOM_VALUATION), CString(c.phantomValuation));
        // Empty texts take no cell in the CSV: the short record's signal row goes straight from
        // its label to "no voltage", with no blank value between them.
        EXPECT_EQ(CsvSection(ExportCsv(), u"Voltages"), u"Voltages;\n" + c.csv);
    }
}

// Builds a 49-byte record: four leading bytes, 25 for the number from offset 4, then four entries
// of five bytes from offset 29. The count is written as given, whatever the number of entries, so
// a case can claim more TEIs than the record holds. A number over 25 characters would run into the
// entries, and a fifth entry past the end.
Bytes X31Body(BYTE status, BYTE count, const char* number, std::initializer_list<Bytes> entries) {
    Bytes b(49, 0);
    b[0] = 10;
    b[1] = status;
    b[2] = count;
    b[3] = BYTE(std::strlen(number));
    std::memcpy(b.data() + 4, number, std::strlen(number));
    size_t at = 29;
    for (const Bytes& e : entries) {
        std::copy(e.begin(), e.end(), b.begin() + long(at));
        at += 5;
    }
    return b;
}

// Cause bytes 1 and 2 must read as 1 * 256 + 2 = 258, and a count of 9 must be cut to the four
// entries that fit.
TEST_P(VoltageAndX31, X31StatusNumberAndTeis) {
    const int version = GetParam();
    const std::u16string header = u";TEI;L2;L3;Cause;Diag;\n";
    struct Case {
        Bytes body;
        const char16_t *status, *number;
        Rows rows; // empty: the grid is hidden
        std::u16string csv;
    } cases[] = {
        {X31Body(0, 2, "", {{64, 1, 1, 2, 9}, {65, 0, 0, 0, 0}}),
         u"Available    TEIs: 2",
         u"",
         {{u"TEI", u"L2", u"L3", u"Cause", u"Diag"},
          {u"64", u"+", u"+", u"258", u"9"},
          {u"65", u"+", u"-", u"0", u"0"}},
         u";Available    TEIs: 2;\n" + header + u";64;+;+;258;9;\n;65;+;-;0;0;\n"},
        {X31Body(1, 2, "", {}),
         u"Test canceled",
         u"",
         {{u"TEI", u"L2", u"L3", u"Cause", u"Diag"}},
         u";Result:;Test canceled;\n"},
        {X31Body(7, 0, "", {}), u"Not available", u"", {}, u";Result:;Not available;\n"},
        {X31Body(0, 0, "", {}), u"Not available", u"", {}, u";Result:;Not available;\n"},
        // A number, and a count beyond the four entries the record holds.
        {X31Body(0, 9, "0221 555",
                 {{1, 1, 0xFF, 0xFF, 255}, {2, 1, 0, 1, 0}, {3, 1, 0, 2, 0}, {4, 1, 0, 3, 0}}),
         u"Available    TEIs: 4",
         u"No.: 0221 555",
         {{u"TEI", u"L2", u"L3", u"Cause", u"Diag"},
          {u"1", u"+", u"+", u"65535", u"255"},
          {u"2", u"+", u"+", u"1", u"0"},
          {u"3", u"+", u"+", u"2", u"0"},
          {u"4", u"+", u"+", u"3", u"0"}},
         u";Available    TEIs: 4;\n;No.: 0221 555;\n" + header +
             u";1;+;+;65535;255;\n;2;+;+;1;0;\n;3;+;+;2;0;\n;4;+;+;3;0;\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CStringA(c.status).GetString());
        ASSERT_NE(OpenProtocol(version, {Rec(version, 10, c.body)}), nullptr);
        ASSERT_NE(SelectTab(u"X.31"), nullptr);
        EXPECT_EQ(Text(IDC_X31_STATUS), CString(c.status));
        EXPECT_EQ(Text(IDC_X31_NUMBER), CString(c.number));
        EXPECT_EQ(Visible(IDC_X31_GRID), !c.rows.empty());
        // A header-only expectation checks just that the grid is visible; texts and colours are
        // compared only when there are TEI rows.
        if (!c.rows.empty() && c.rows.size() > 1) {
            CSpreadSheet* grid = Grid(IDC_X31_GRID);
            EXPECT_EQ(GridTexts(grid), c.rows);
            EXPECT_EQ(grid->GetItemBkColour(1, 1), RGB(220, 220, 220));
            EXPECT_EQ(grid->GetItemBkColour(1, 4), RGB(220, 220, 220));
            EXPECT_TRUE(grid->GetItemFormat(1, 3) & DT_CENTER);
        }
        EXPECT_EQ(CsvSection(ExportCsv(), u"X.31"), u"X.31;\n" + c.csv);
    }
}

// The note replaces the status on the page, while the exporter works from the type-10 record alone
// and so still writes the TEI.
TEST_P(VoltageAndX31, X31Of1TR6ShowsOnlyItsNoteButExportsTheTeis) {
    const int version = GetParam();
    ASSERT_NE(OpenProtocol(version, {Rec(version, 3, Body(3, {0, 1, 2, 1})),
                                     Rec(version, 0x8000 | 10, X31Body(0, 1, "", {{70, 1, 1, 2, 3}}))}),
              nullptr);
    ASSERT_NE(SelectTab(u"X.31"), nullptr);
    EXPECT_EQ(Text(IDC_X31_STATUS), CString(u"X.31 Test for 1TR6 not available"));
    EXPECT_TRUE(Visible(IDC_X31_GRID));
    // Zero rows means that even the header row is missing.
    EXPECT_EQ(Grid(IDC_X31_GRID)->GetRowCount(), 0) << "the grid stays empty";
    // The flagged record was taken in by clearing its flag: the cause reads
    // as the tester sent it.
    EXPECT_EQ(CsvSection(ExportCsv(), u"X.31"),
              u"X.31;\n;Available    TEIs: 1;\n;TEI;L2;L3;Cause;Diag;\n;70;+;+;258;3;\n");
}

INSTANTIATE_TEST_SUITE_P(Versions, VoltageAndX31, ::testing::Values(5, 6));

} // namespace
} // namespace isdntest
