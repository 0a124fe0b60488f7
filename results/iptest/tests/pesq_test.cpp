// The PESQ page through the test host: the scores of a successful test (and
// the unmeasured one removed), the causes of a failed test by call kind, the
// cause code beyond the table, the flagged 103 beside its host-order twin,
// the flagged 158 and the CSV of type 158 only.
#include "iptest_host.h"

#include "iptestresource.h"

namespace iptest::pesq_test {

// Builds raw PESQ record bodies, opens them as a protocol in the test host and compares the page
// grid and the CSV section with expected texts. Pesq() lays out one body for either record type,
// Rec() wraps it with a type number, and OpenProtocol() has to succeed before a tab can be
// selected. Tabs share one title and are told apart by index, and the grid is read after its tab
// is selected. Screen and CSV have separate expectations because the decimal sign differs: 3512
// shows as 3.512 and exports as 3,512.
constexpr int kGrid = IDC_PESQ_GRID;

// A PESQ body: call kind, mode, destination, scores (little-endian unless
// bigEndian), test ok, cause, connection cause.
Bytes Pesq(bool is158, BYTE kind, BYTE mode, WORD pesq, WORD mos, BYTE ok, BYTE cause, BYTE connection,
           bool bigEndian = false) {
    // The type 103 body stops after the cause at byte 57. Type 158 is two bytes longer: byte 58
    // takes the connection cause and byte 59 stays zero.
    Bytes b(is158 ? 60 : 58, 0);
    b[0] = kind, b[1] = mode;
    PutText(b, 2, "0301234567");
    (bigEndian ? PutBigW : PutLittleW)(b, 52, pesq);
    (bigEndian ? PutBigW : PutLittleW)(b, 54, mos);
    b[56] = ok, b[57] = cause;
    // Byte 58 lies one past the end of the shorter body, so the condition also keeps this write
    // inside the vector.
    if (is158) b[58] = connection;
    return b;
}

TEST_P(IpTestVersions, PesqScoresOfASuccessfulTest) {
    const int version = GetParam();
    // A score of 0x8004 takes its row and its CSV line away, while a mode without a text keeps its
    // row and shows the unknown-value text.
    struct Case {
        const char* name;
        BYTE mode;
        WORD pesq, mos;
        Cells rows;
        std::vector<std::u16string> csv;
    } cases[] = {
        {"both scores",
         1,
         3512,
         4100,
         {{u"Test ok:", u"Yes"},
          {u"Mode:", u"Send"},
          {u"Destination:", u"0301234567"},
          {u"PESQ value:", u"3.512 "},
          {u"MOS/LQO value:", u"4.100 "}},
         {u"PESQ;", u";Test ok:;Yes;", u";Mode:;Send;", u";Destination:;0301234567;", u";PESQ value:;3,512 ;",
          u";MOS/LQO value:;4,100 ;"}},
        {"PESQ score not measured",
         2,
         0x8004,
         2000,
         {{u"Test ok:", u"Yes"},
          {u"Mode:", u"Send and receive"},
          {u"Destination:", u"0301234567"},
          {u"MOS/LQO value:", u"2.000 "}},
         {u"PESQ;", u";Test ok:;Yes;", u";Mode:;Send and receive;", u";Destination:;0301234567;",
          u";MOS/LQO value:;2,000 ;"}},
        {"neither measured, unknown mode",
         3,
         0x8004,
         0x8004,
         {{u"Test ok:", u"Yes"}, {u"Mode:", u"!!! Unknown value !!!"}, {u"Destination:", u"0301234567"}},
         {u"PESQ;", u";Test ok:;Yes;", u";Mode:;!!! Unknown value !!!;", u";Destination:;0301234567;"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(OpenProtocol(version, {Rec(version, 103, Pesq(false, 0, c.mode, c.pesq, c.mos, 1, 0, 0)),
                                         Rec(version, 158, Pesq(true, 0, c.mode, c.pesq, c.mos, 1, 0, 0))}),
                  nullptr);
        // Both records carry the same values, so one set of expected rows serves the 103 tab and
        // the 158 tab.
        for (int nth : {0, 1}) {
            ASSERT_NE(SelectTab(u"PESQ", nth), nullptr);
            EXPECT_EQ(Rows(GridTexts(Grid(kGrid))), c.rows) << nth;
        }
        // Only type 158 exports: one section.
        const std::u16string csv = ExportCsv();
        EXPECT_EQ(Section(csv, u"PESQ"), c.csv);
        EXPECT_TRUE(Section(csv, u"PESQ", 1).empty());
    }
}

TEST_P(IpTestVersions, PesqCausesOfAFailedTestByCallKind) {
    const int version = GetParam();
    const std::u16string hangup0 = U16(CErrors().GetHangupCauseText(0));
    // Kinds 0 and 4 show the connection cause as a plain number, kinds 6 and 16 as a hangup text.
    // The other kinds expect no such row, even where the byte holds 9. Causes 16 and 200 have no
    // text and appear in hex, as 0x10 and 0xC8.
    struct Case {
        BYTE kind, cause, connection;
        std::u16string causeText, connectionText; // empty: no connection cause row
    } cases[] = {
        {0, 3, 17, u"Normal clear", u"17"},     {4, 15, 255, u"No result", u"255"},
        {2, 0, 9, u"L1 sync. lost", u""},       {3, 1, 9, u"PPP lost", u""},
        {5, 2, 9, u"Destination unknown", u""}, {6, 16, 0, u"0x10", hangup0},
        {16, 200, 0, u"0xC8", hangup0},         {17, 4, 0, u"No answer from server", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        // Both scores are filled with 3512 although the test failed; the expected rows leave them
        // out, so a score row on a failed test breaks the comparison.
        ASSERT_NE(
            OpenProtocol(version,
                         {Rec(version, 158, Pesq(true, c.kind, 0, 3512, 3512, 0, c.cause, c.connection)),
                          Rec(version, 103, Pesq(false, c.kind, 0, 3512, 3512, 0, c.cause, c.connection))}),
            nullptr);
        Cells rows = {{u"Test ok:", u"No"},
                      {u"Mode:", u"Zodov Loop"},
                      {u"Destination:", u"0301234567"},
                      {u"Cause:", c.causeText}};
        std::vector<std::u16string> lines = {u"PESQ;", u";Test ok:;No;", u";Mode:;Zodov Loop;",
                                             u";Destination:;0301234567;", u";Cause:;" + c.causeText + u";"};
        // Type 103 (the first tab, in the order of the type table) has no
        // connection cause whatever its first byte holds.
        ASSERT_NE(SelectTab(u"PESQ", 0), nullptr);
        EXPECT_EQ(Rows(GridTexts(Grid(kGrid))), rows);
        // The row is appended after the 103 tab has been compared, because that tab must match
        // without it.
        if (!c.connectionText.empty()) {
            rows.push_back({u"Connection cause:", c.connectionText});
            lines.push_back(u";Connection cause:;" + c.connectionText + u";");
        }
        ASSERT_NE(SelectTab(u"PESQ", 1), nullptr);
        EXPECT_EQ(Rows(GridTexts(Grid(kGrid))), rows);
        EXPECT_EQ(Section(ExportCsv(), u"PESQ"), lines);
    }
}

TEST_P(IpTestVersions, PesqFlaggedRecordsOnlyType103IsConverted) {
    const int version = GetParam();
    const Bytes host = Pesq(false, 0, 1, 3512, 0xFFFF, 1, 0, 0);
    // 3512 is 0x0DB8, so unconverted bytes would read as 0xB80D and miss the expected 3.512.
    // 0xFFFF is the same in both orders and tests the sign instead: it reads as -1 and shows as
    // -0.001.
    const Bytes swapped = Pesq(false, 0, 1, 3512, 0xFFFF, 1, 0, 0, true);
    ASSERT_NE(
        OpenProtocol(version, {Rec(version, 0x8000 | 103, swapped), Rec(version, 103, host),
                               Rec(version, 0x8000 | 158, Pesq(true, 0, 1, 3512, 3512, 1, 0, 0, true))}),
        nullptr);
    const Cells rows = {{u"Test ok:", u"Yes"},
                        {u"Mode:", u"Send"},
                        {u"Destination:", u"0301234567"},
                        {u"PESQ value:", u"3.512 "},
                        {u"MOS/LQO value:", u"-0.001 "}};
    for (int nth : {0, 1}) {
        ASSERT_NE(SelectTab(u"PESQ", nth), nullptr);
        EXPECT_EQ(Rows(GridTexts(Grid(kGrid))), rows) << nth;
    }
    // The flagged 158 still gets its tab and its CSV title, but the grid holds just the heading
    // row and no values follow.
    ASSERT_NE(SelectTab(u"PESQ", 2), nullptr);
    EXPECT_EQ(GridTexts(Grid(kGrid)), (Cells{{u"Parameter", u"Value"}}));
    EXPECT_EQ(Section(ExportCsv(), u"PESQ"), (std::vector<std::u16string>{u"PESQ;"}));
}

} // namespace iptest::pesq_test
