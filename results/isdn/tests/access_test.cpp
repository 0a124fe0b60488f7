// The access pages through the test host: record type 3 in static texts
// with its numbers, date and configuration records, record type 99 in a
// grid and in the CSV, and the older protocol's fixed header parts.
#include "isdn_host.h"

#include "isdnresource.h"

namespace isdntest {
namespace {

// Builds a numbers body: the type, then twice a count byte with a 25-byte field, which makes 1 + 2
// * 26 = 53 bytes. Types other than 2 get two more bytes for service and channel. Texts must not
// exceed 25 characters, or they run into what follows their field.
Bytes NumbersBody(BYTE type, const char* own, const char* target) {
    Bytes b(type == 2 ? 53 : 55, 0);
    b[0] = type;
    b[1] = BYTE(std::strlen(own));
    std::memcpy(b.data() + 2, own, std::strlen(own));
    // The own number's field takes bytes 2 to 26, so the second count follows at 27.
    b[27] = BYTE(std::strlen(target));
    std::memcpy(b.data() + 28, target, std::strlen(target));
    return b;
}

// The configuration record has the layout of the numbers record with service and channel appended
// at 53 and 54.
Bytes ConfigBody(const char* own, const char* target, BYTE service, BYTE channel) {
    Bytes b = NumbersBody(33, own, target);
    b[53] = service;
    b[54] = channel;
    return b;
}

// The parameter is the version given to the protocol and its records, so each TEST_P below checks
// the pages once per version.
class AccessPages : public IsdnPages, public ::testing::WithParamInterface<int> {};

// Opens a fresh protocol with a single access record for each row of the table. As the other
// records are absent, the test also shows that their fields stay empty.
TEST_P(AccessPages, AccessCodesGiveTheirTextsAndTheProtocolLabel) {
    const int version = GetParam();
    struct Case {
        // In order: interface, connection mode, protocol and simulation. 1, 1, 1, 3 reads as Uk0,
        // P-P, DSS1 and Monitor. Simulation 4 drops both the mode and the protocol text, and
        // protocol 129 turns the label into "Framing:".
        Bytes access; // bytes 1 to 4
        const char16_t* connection;
        const char16_t* protocol;
        const char16_t* simulation;
        // True exactly where a protocol text is expected; a hidden label must still hold its text.
        bool labelShown;
        const char16_t* label;
    } cases[] = {
        {{1, 1, 1, 3}, u"Uk0 / P-P", u"DSS1", u"Monitor", true, u"Protocol:"},
        {{1, 1, 1, 4}, u"Uk0", u"", u"Permanent switch", false, u"Protocol:"},
        {{0, 129, 129, 1}, u"S0 / Annex B", u"Synchron", u"TE", true, u"Framing:"},
        {{0, 2, 0, 2}, u"S0 / P-MP", u"", u"NT", false, u"Protocol:"},
        {{0, 2, 4, 2}, u"S0 / P-MP", u"", u"NT", false, u"Protocol:"},
        {{18, 7, 10, 99}, u"!!! Unknown value !!! / ?", u"CORNET_NQ", u"?", true, u"Protocol:"},
        {{17}, u"Uk0 or Pots", u"", u"", false, u"Protocol:"}, // a short record
    };
    for (const Case& c : cases) {
        // Names the access bytes in a failure message, since all rows run the same checks.
        SCOPED_TRACE(testing::PrintToString(c.access));
        // ASSERT instead of EXPECT, because the checks below need the opened page; a failure ends
        // the whole test, not just this row.
        ASSERT_NE(OpenProtocol(version, {Rec(version, 3, Body(3, c.access))}), nullptr);
        ASSERT_NE(SelectTab(u"Access"), nullptr);
        EXPECT_EQ(Text(IDC_ACCESS_CONNECTION), CString(c.connection));
        EXPECT_EQ(Text(IDC_ACCESS_PROTOCOL), CString(c.protocol));
        EXPECT_EQ(Text(IDC_ACCESS_SIMULATION), CString(c.simulation));
        EXPECT_EQ(Visible(IDC_ACCESS_PROTOCOL_LABEL), c.labelShown);
        EXPECT_EQ(Text(IDC_ACCESS_PROTOCOL_LABEL), CString(c.label));
        // Values the protocol does not hold stay empty, labels hidden.
        EXPECT_EQ(Text(IDC_ACCESS_OWN_NUMBER), CString());
        EXPECT_EQ(Text(IDC_ACCESS_DATE), CString());
        EXPECT_FALSE(Visible(IDC_ACCESS_DATE_LABEL));
        EXPECT_FALSE(Visible(IDC_ACCESS_SELECTION_LABEL));
    }
}

// Puts four records into one protocol and checks that each supplies its own fields on the page.
// The date source varies to show that it has no effect on the label.
TEST_P(AccessPages, NumbersDateAndSelectionComeFromTheirRecords) {
    const int version = GetParam();
    struct Case {
        BYTE service, channel, dateSource;
        // The channel is shown one below its byte: 1 gives 0 and 3 gives 2, while 255 gives "-". A
        // service without a name, such as 19, appears as its number.
        const char16_t* selection;
    } cases[] = {{5, 255, 255, u"Tel.ISDN / -"}, {0, 1, 0, u"Speech / 0"}, {19, 3, 1, u"19 / 2"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.service));
        // After the source come year, month, day, hour and minute, so these bytes read 05.11.26
        // 09:07.
        Bytes date = {c.dateSource, 26, 11, 5, 9, 7};
        ASSERT_NE(OpenProtocol(version,
                               {Rec(version, 3, Body(3, {0, 1, 1, 1})),
                                Rec(version, 2, NumbersBody(2, "0221 77", "030 1")), Rec(version, 17, date),
                                Rec(version, 33, ConfigBody("4711", "0815 2", c.service, c.channel))}),
                  nullptr);
        ASSERT_NE(SelectTab(u"Access"), nullptr);
        // The configuration's numbers replace those of the numbers record.
        EXPECT_EQ(Text(IDC_ACCESS_OWN_NUMBER), CString(u"4711"));
        EXPECT_EQ(Text(IDC_ACCESS_TARGET_NUMBER), CString(u"0815 2"));
        EXPECT_EQ(Text(IDC_ACCESS_SELECTION), CString(c.selection));
        EXPECT_EQ(Text(IDC_ACCESS_DATE), CString(u"05.11.26  09:07"));
        EXPECT_TRUE(Visible(IDC_ACCESS_DATE_LABEL));
        EXPECT_EQ(Text(IDC_ACCESS_DATE_LABEL), CString(u"Zodov internal Time:")) << "whatever the source";
        EXPECT_TRUE(Visible(IDC_ACCESS_SELECTION_LABEL));
    }
}

// Checks the three limits on a counted text: its count, the width of its field and a NUL,
// whichever comes first.
TEST_P(AccessPages, CountedNumbersStopAtTheirCountTheirFieldAndANul) {
    const int version = GetParam();
    // The second literal is split because "\045" would be read as one octal escape.
    Bytes numbers = NumbersBody(2, "0123456789",
                                "12\0"
                                "45");
    // Overwrites the count of 10 that the helper wrote, so "012345" is expected.
    numbers[1] = 6;  // six of ten characters
    // The count reaches beyond "12", so only the NUL can end the text there.
    numbers[27] = 5; // a NUL as third character
    Bytes longCount = NumbersBody(2, "", "");
    // Only the field width can stop this one: the 25 letters a to y are expected, although the
    // count asks for 200.
    longCount[1] = 200; // more than the 25-byte field
    // Fills bytes 2 to 26, the whole field up to the next count.
    for (int i = 0; i < 25; ++i)
        longCount[2 + size_t(i)] = BYTE('a' + i);
    longCount[27] = 0;
    for (const auto& [body, own, target] :
         {std::tuple{numbers, u"012345", u"12"}, std::tuple{longCount, u"abcdefghijklmnopqrstuvwxy", u""}}) {
        ASSERT_NE(OpenProtocol(version, {Rec(version, 3, Body(3, {0, 1, 1, 1})), Rec(version, 2, body)}),
                  nullptr);
        ASSERT_NE(SelectTab(u"Access"), nullptr);
        EXPECT_EQ(Text(IDC_ACCESS_OWN_NUMBER), CString(own));
        EXPECT_EQ(Text(IDC_ACCESS_TARGET_NUMBER), CString(target));
    }
}

// Gives every case the same numbers, configuration and date records, so the differing rows come
// from the access bytes alone. S0 lists the numbers of both records, POTS those of the numbers
// record, S2m those of the configuration, and the last two cases none.
TEST_P(AccessPages, Access02RowsAndCsvFollowTheInterface) {
    const int version = GetParam();
    using Rows = std::vector<std::vector<std::u16string>>;
    const Bytes date = {255, 26, 11, 5, 9, 7};
    struct Case {
        // Byte 1 is the interface, byte 2 the mode, byte 3 the simulation and byte 6 the protocol.
        // In the first case 0, 1 and 1 for bytes 1, 2 and 6 give S0, TE and DSS1. In the second,
        // simulation 4 suppresses the protocol row although byte 6 holds 129.
        Bytes access; // bytes 1 to 6
        Rows rows;
        // The CSV section has the access and mode lines only, each after an empty first column,
        // and no numbers or date.
        std::u16string csv;
    } cases[] = {
        {{0, 1, 1, 0, 0, 1},
         {{u"Parameter", u"Value"},
          {u"Access:", u"S0"},
          {u"Mode:", u"TE"},
          {u"Protocol:", u"DSS1"},
          {u"Own telephone number / MSN:", u"02"},
          {u"Target telephone number 1:", u"03"},
          {u"Own telephone number / MSN:", u"44"},
          {u"Target telephone number 1:", u"55"},
          {u"Selected service / B channel:", u"Tel.ISDN / -"},
          {u"D channel time:", u"05.11.26  09:07"}},
         u"Access;\n;Access:;S0;\n;Mode:;TE;\n"},
        // AB: numbers from the numbers record only; simulation 4: no protocol.
        {{2, 11, 4, 0, 0, 129},
         {{u"Parameter", u"Value"},
          {u"Access:", u"POTS"},
          {u"Mode:", u"POTS"},
          {u"Own telephone number / MSN:", u"02"},
          {u"Target telephone number 1:", u"03"},
          {u"D channel time:", u"05.11.26  09:07"}},
         u"Access;\n;Access:;POTS;\n;Mode:;POTS;\n"},
        // S2m: the configuration's rows only; framing.
        {{4, 1, 1, 0, 0, 130},
         {{u"Parameter", u"Value"},
          {u"Access:", u"S2m"},
          {u"Mode:", u"TE"},
          {u"Framing:", u"Plesiochron"},
          {u"Own telephone number / MSN:", u"44"},
          {u"Target telephone number 1:", u"55"},
          {u"Selected service / B channel:", u"Tel.ISDN / -"},
          {u"D channel time:", u"05.11.26  09:07"}},
         u"Access;\n;Access:;S2m;\n;Mode:;TE;\n"},
        // Ethernet has no mode; unknown codes of the tables.
        {{11, 5, 1, 0, 0, 1},
         {{u"Parameter", u"Value"},
          {u"Access:", u"Ethernet"},
          {u"Protocol:", u"DSS1"},
          {u"D channel time:", u"05.11.26  09:07"}},
         u"Access;\n;Access:;Ethernet;\n"},
        {{30, 78, 0, 0, 0, 0},
         {{u"Parameter", u"Value"},
          {u"Access:", u"!!! Unknown value !!!"},
          {u"Mode:", u"!!! Unknown value !!!"},
          {u"D channel time:", u"05.11.26  09:07"}},
         u"Access;\n;Access:;!!! Unknown value !!!;\n;Mode:;!!! Unknown value !!!;\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.access));
        ASSERT_NE(
            OpenProtocol(version,
                         {Rec(version, 99, Body(99, c.access)), Rec(version, 2, NumbersBody(2, "02", "03")),
                          Rec(version, 33, ConfigBody("44", "55", 5, 255)), Rec(version, 17, date)}),
            nullptr);
        ASSERT_NE(SelectTab(u"Access"), nullptr);
        CSpreadSheet* grid = Grid(IDC_ACCESS02_GRID);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(GridTexts(grid), c.rows);
        // The column widths and the row height must be the same in all cases, however long the
        // texts are.
        EXPECT_EQ(grid->GetColumnWidth(0), 180);
        EXPECT_EQ(grid->GetColumnWidth(1), 367);
        EXPECT_EQ(grid->GetRowHeight(1), 18);
        EXPECT_EQ(CsvSection(ExportCsv(), u"Access"), c.csv);
    }
}

// Runs each test of AccessPages with versions 5 and 6.
INSTANTIATE_TEST_SUITE_P(Versions, AccessPages, ::testing::Values(5, 6));

// Covers the fixed header, which has code tables of its own: interface 1 is U0 here but Uk0 in a
// type 3 record, and unknown codes give "?". It is no TEST_P, as the header's format number takes
// the place of the version.
TEST_F(IsdnPages, AccessOfTheOldestHeaderNamesItsCodesAndAlwaysSimulatesATerminal) {
    OldHeaderParts parts;
    parts.format = 3;
    // The same two counted fields as in NumbersBody but without the type byte, so the counts lie
    // at 0 and 26 and the texts at 1 and 27.
    parts.numbers = Bytes(52, 0);
    parts.numbers[0] = 3;
    std::memcpy(parts.numbers.data() + 1, "123", 3);
    parts.numbers[26] = 2;
    std::memcpy(parts.numbers.data() + 27, "45", 2);
    // Interface, mode and protocol in order: 2, 2, 1 gives AB, P-MP and DSS1. The second and third
    // cases each mix unknown codes with known ones.
    for (const auto& [access, connection, protocol] : {std::tuple{Bytes{2, 2, 1, 0}, u"AB / P-MP", u"DSS1"},
                                                       std::tuple{Bytes{5, 9, 2, 0}, u"? / ?", u"1TR6"},
                                                       std::tuple{Bytes{1, 1, 7, 0}, u"U0 / P-P", u"?"}}) {
        parts.access = access;
        ASSERT_NE(OpenFile(OldProtocolFile(parts)), nullptr);
        // Makes sure that the file was loaded as an older protocol before the page is checked.
        ASSERT_NE(doc->m_pProtocol, nullptr);
        ASSERT_NE(SelectTab(u"Access"), nullptr);
        EXPECT_EQ(Text(IDC_ACCESS_CONNECTION), CString(connection));
        EXPECT_EQ(Text(IDC_ACCESS_PROTOCOL), CString(protocol));
        // Expected for all three cases, whatever their access codes.
        EXPECT_EQ(Text(IDC_ACCESS_SIMULATION), CString(u"TE"));
        EXPECT_EQ(Text(IDC_ACCESS_OWN_NUMBER), CString(u"123"));
        EXPECT_EQ(Text(IDC_ACCESS_TARGET_NUMBER), CString(u"45"));
    }
}

} // namespace
} // namespace isdntest
