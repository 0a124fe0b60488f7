// The MSN and service pages through the test host.
#include "isdn_host.h"

#include "isdnresource.h"

namespace isdntest {
namespace {

// An MSN entry: digits, type of number, numbering plan.
Bytes MsnEntry(const Bytes& digits, BYTE typeOfNumber, BYTE plan) {
    // The first of the digits bytes is the digit count, the rest hold two digits each, high half
    // first: {5, 0x12, 0x34, 0x50} reads as 12345. Fourteen bytes leave room for 13 packed bytes,
    // or 26 digits; whatever is longer is cut off here.
    Bytes e(16, 0);
    for (size_t i = 0; i < digits.size() && i < 14; ++i)
        e[i] = digits[i];
    e[14] = typeOfNumber;
    e[15] = plan;
    return e;
}

Bytes MsnBody(BYTE failed, BYTE error, BYTE count, const std::vector<Bytes>& entries) {
    Bytes b = {30, failed, error, count};
    for (const Bytes& e : entries)
        b.insert(b.end(), e.begin(), e.end());
    // Four leading bytes and ten entries of 16 make 164. Missing entries become zeros, and an
    // eleventh would be cut off.
    b.resize(164, 0);
    return b;
}

class MsnAndServices : public IsdnPages, public ::testing::WithParamInterface<int> {};

TEST_P(MsnAndServices, FailedInterrogationShowsItsErrorNumber) {
    const int version = GetParam();
    // The count of 3 goes with a set failure byte, so the page has to let the failure win and hide
    // the grid.
    ASSERT_NE(OpenProtocol(version, {Rec(version, 30, MsnBody(1, 34, 3, {}))}), nullptr);
    ASSERT_NE(SelectTab(u"MSN"), nullptr);
    EXPECT_FALSE(Visible(IDC_MSN_GRID));
    EXPECT_FALSE(Visible(IDC_MSN_FURTHER));
    EXPECT_EQ(Text(IDC_MSN_MESSAGE), CString(u"The MSN interrogation could not be executed."));
    EXPECT_EQ(Text(IDC_MSN_ERROR_LABEL), CString(u"Error-No.:"));
    EXPECT_EQ(Text(IDC_MSN_ERROR_NUMBER), CString(u"34"));
    EXPECT_EQ(Text(IDC_MSN_ERROR_EXTRA), CString());
    EXPECT_EQ(CsvSection(ExportCsv(), u"MSN"),
              u"MSN;\n;Error-No.:;34;The MSN interrogation could not be executed.;\n");
}

TEST_P(MsnAndServices, ReportedNumbersFillTheGridUpToTen) {
    const int version = GetParam();
    using Rows = std::vector<std::vector<std::u16string>>;
    const Bytes entryA = MsnEntry({5, 0x12, 0x34, 0x50}, 2, 1);
    const Bytes entryEmpty = MsnEntry({0}, 6, 0);
    // Claims 40 digits and passes 14 packed bytes. MsnEntry keeps 13 of them, so 0x23 is lost and
    // the text ends in 01.
    const Bytes entryLong = MsnEntry(
        {40, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAB, 0xCD, 0xEF, 0x01, 0x23}, 5, 5);
    // The first case stores an entry but counts none, which shows that the count decides and not
    // the data. In the CSV an empty cell writes nothing, not even its semicolon, so the row
    // without a number is ";Unknown;Unknown;".
    struct Case {
        BYTE count;
        std::vector<Bytes> entries;
        Rows rows;
        bool further;
        std::u16string csv;
    } cases[] = {
        {0,
         {entryA},
         {{u"MSN", u"Type of number", u"Numbering plan"}},
         false,
         u"MSN;\n;MSN;Type of number;Numbering plan;\n"},
        {3,
         {entryA, entryEmpty, entryLong},
         {{u"MSN", u"Type of number", u"Numbering plan"},
          {u"12345", u"National", u"ISDN telephony"},
          {u"", u"Unknown", u"Unknown"},
          {u"112233445566778899abcdef01", u"Abbreviated", u"Private"}}, // 26 digits of the 40 claimed
         false,
         u"MSN;\n;MSN;Type of number;Numbering plan;\n;12345;National;ISDN telephony;\n;Unknown;Unknown;\n"
         u";112233445566778899abcdef01;Abbreviated;Private;\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.count));
        ASSERT_NE(OpenProtocol(version, {Rec(version, 30, MsnBody(0, 0, c.count, c.entries))}), nullptr);
        ASSERT_NE(SelectTab(u"MSN"), nullptr);
        EXPECT_EQ(GridTexts(Grid(IDC_MSN_GRID)), c.rows);
        EXPECT_FALSE(Visible(IDC_MSN_FURTHER));
        EXPECT_FALSE(Visible(IDC_MSN_MESSAGE));
        EXPECT_EQ(CsvSection(ExportCsv(), u"MSN"), c.csv);
    }
    // Count 12: ten numbers and the note.
    std::vector<Bytes> ten(10, entryA);
    // The record claims 12 numbers but has room for ten, so the rest can only be announced by the
    // note.
    ASSERT_NE(OpenProtocol(version, {Rec(version, 30, MsnBody(0, 0, 12, ten))}), nullptr);
    ASSERT_NE(SelectTab(u"MSN"), nullptr);
    // The header row counts too: 1 + 10.
    EXPECT_EQ(Grid(IDC_MSN_GRID)->GetRowCount(), 11);
    EXPECT_TRUE(Visible(IDC_MSN_FURTHER));
    EXPECT_EQ(Text(IDC_MSN_FURTHER), CString(u"Further telephone numbers are arranged."));
    std::u16string csv = u"MSN;\n;MSN;Type of number;Numbering plan;\n";
    for (int i = 0; i < 10; ++i)
        csv += u";12345;National;ISDN telephony;\n";
    EXPECT_EQ(CsvSection(ExportCsv(), u"MSN"), csv + u";Further telephone numbers are arranged.;\n");
}

// Entry i takes two bytes, the state at 2 + 2 * i and the cause right behind it. An index in set
// must be below entries, as the writes are not range-checked.
Bytes ServiceBody(BYTE type, size_t entries, std::initializer_list<std::tuple<int, BYTE, BYTE>> set) {
    Bytes b(2 + 2 * entries, 0);
    b[0] = type;
    // Entries the caller does not set must not be left at 0, because state 0 is a real one that
    // shows as Yes in both directions.
    for (size_t i = 0; i < entries; ++i)
        b[2 + 2 * i] = 200; // not shown
    for (auto [index, state, cause] : set) {
        b[2 + 2 * size_t(index)] = state;
        b[3 + 2 * size_t(index)] = cause;
    }
    return b;
}

TEST_P(MsnAndServices, ServiceStatesGiveTextsColoursAndCauses) {
    const int version = GetParam();
    const COLORREF green = RGB(0, 255, 0), red = RGB(255, 0, 0), grey = RGB(192, 192, 192);
    const COLORREF black = RGB(0, 0, 0), white = RGB(255, 255, 255), blue = RGB(0, 0, 255);
    // States 0 to 4 each give a row, state 5 gives none. Entry 0 has cause 9 with state 0, and its
    // cause cell is still expected to be empty.
    const Bytes body =
        ServiceBody(32, 19, {{0, 0, 9}, {5, 1, 17}, {6, 2, 3}, {7, 3, 4}, {8, 4, 21}, {9, 5, 1}, {18, 0, 0}});
    ASSERT_NE(OpenProtocol(version, {Rec(version, 32, body)}), nullptr);
    ASSERT_NE(SelectTab(u"Services"), nullptr);
    CSpreadSheet* grid = Grid(IDC_SERVICES_GRID);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(GridTexts(grid), (std::vector<std::vector<std::u16string>>{
                                   {u"Service", u"outgoing", u"incoming", u"Cause"},
                                   {u"Speech", u"Yes", u"Yes", u""},
                                   {u"Tel.ISDN", u"Yes", u"No", u"17"},
                                   {u"Fax G3", u"No", u" ", u"3"},
                                   {u"Fax G4", u"Yes", u"Unknown", u"4"},
                                   {u"Mixed Mode", u"Unknown", u" ", u"21"},
                                   {u"User spec. 3", u"Yes", u"Yes", u""},
                               }));
    // Rows are those of the grid, where skipped entries leave no gap: row 5 is entry 8, and row 1
    // is entry 0. Yes is black on green, No white on red, Unknown blue on grey, and a blank cell
    // black on grey.
    const struct {
        int row;
        COLORREF outText, outBk, inText, inBk;
    } colours[] = {{1, black, green, black, green},
                   {2, black, green, white, red},
                   {3, white, red, black, grey},
                   {4, black, green, blue, grey},
                   {5, blue, grey, black, grey}};
    for (const auto& c : colours) {
        // The colour getters take the row first, whereas GetCellText in GridTexts takes the column
        // first.
        EXPECT_EQ(grid->GetItemFgColour(c.row, 1), c.outText) << c.row;
        EXPECT_EQ(grid->GetItemBkColour(c.row, 1), c.outBk) << c.row;
        EXPECT_EQ(grid->GetItemFgColour(c.row, 2), c.inText) << c.row;
        EXPECT_EQ(grid->GetItemBkColour(c.row, 2), c.inBk) << c.row;
        // The cause column keeps red on grey even in row 1, where it has no text.
        EXPECT_EQ(grid->GetItemFgColour(c.row, 3), red) << c.row;
        EXPECT_EQ(grid->GetItemBkColour(c.row, 3), grey) << c.row;
    }
    // The blank incoming cell holds one space, so it is exported as "; ;", while the empty cause
    // of Speech leaves nothing behind.
    EXPECT_EQ(CsvSection(ExportCsv(), u"Services"),
              u"Services;\n;Service;outgoing;incoming;Cause;\n;Speech;Yes;Yes;\n;Tel.ISDN;Yes;No;17;\n;Fax "
              u"G3;No; ;3;\n"
              u";Fax G4;Yes;Unknown;4;\n;Mixed Mode;Unknown; ;21;\n;User spec. 3;Yes;Yes;\n");
}

TEST_P(MsnAndServices, OlderServiceLayoutsShowWithoutCsvAndFlaggedOnesShowTheHeaderOnly) {
    const int version = GetParam();
    // The same index has another name in this layout: entry 1 is Telephone ISDN here, whereas in
    // type 32 Tel.ISDN is entry 5.
    ASSERT_NE(OpenProtocol(version, {Rec(version, 6, ServiceBody(6, 10, {{1, 1, 16}, {9, 0, 0}}))}), nullptr);
    ASSERT_NE(SelectTab(u"Services"), nullptr);
    EXPECT_EQ(GridTexts(Grid(IDC_SERVICES_GRID)),
              (std::vector<std::vector<std::u16string>>{{u"Service", u"outgoing", u"incoming", u"Cause"},
                                                        {u"Telephone ISDN", u"Yes", u"No", u"16"},
                                                        {u"Video telephony 2", u"Yes", u"Yes", u""}}));
    EXPECT_EQ(CsvSection(ExportCsv(), u"Services"), u"") << "type 6 has no exporter";

    // Entry 0 has state 0 and would give a row in an unflagged record; with 0x8000 set in the type
    // only the header row is expected.
    ASSERT_NE(OpenProtocol(version, {Rec(version, 0x8000 | 20, ServiceBody(20, 12, {{0, 0, 0}}))}), nullptr);
    ASSERT_NE(SelectTab(u"Services"), nullptr);
    EXPECT_EQ(Grid(IDC_SERVICES_GRID)->GetRowCount(), 1);

    // A short type-26 record: the entries it holds.
    ASSERT_NE(
        OpenProtocol(version, {Rec(version, 26, ServiceBody(26, 3, {{0, 0, 0}, {1, 0, 0}, {2, 3, 5}}))}),
        nullptr);
    // The body ends after three entries, at 8 bytes, and the grid must end with them. Entry 2 has
    // state 3, which gives Yes, Unknown and its cause 5.
    ASSERT_NE(SelectTab(u"Services"), nullptr);
    EXPECT_EQ(GridTexts(Grid(IDC_SERVICES_GRID)),
              (std::vector<std::vector<std::u16string>>{{u"Service", u"outgoing", u"incoming", u"Cause"},
                                                        {u"Tel.analogue", u"Yes", u"Yes", u""},
                                                        {u"Tel.ISDN", u"Yes", u"Yes", u""},
                                                        {u"Tel.7kHz", u"Yes", u"Unknown", u"5"}}));
}

// The value becomes the version passed to Rec, so each TEST_P above runs once with 5 and once with
// 6.
INSTANTIATE_TEST_SUITE_P(Versions, MsnAndServices, ::testing::Values(5, 6));

TEST_F(IsdnPages, OldestHeaderServicesReadTheirCountsEntries) {
    // Count 3: the three entries are services, the features part follows.
    OldHeaderParts parts;
    // One count byte, then state and cause pairs: (0, 0), (1, 17) and (5, 0). The third pair has
    // state 5 and gives no row, so two rows are left. If the count were misread, bytes of the
    // features part would turn up as services.
    parts.services = {3, 0, 0, 1, 17, 5, 0};
    parts.features = {2, '+', 0, '-', 0};
    ASSERT_NE(OpenFile(OldProtocolFile(parts)), nullptr);
    ASSERT_NE(SelectTab(u"Services"), nullptr);
    EXPECT_EQ(GridTexts(Grid(IDC_SERVICES_GRID)),
              (std::vector<std::vector<std::u16string>>{{u"Service", u"outgoing", u"incoming", u"Cause"},
                                                        {u"Telephone analogue", u"Yes", u"Yes", u""},
                                                        {u"Telephone ISDN", u"Yes", u"No", u"17"}}));
}

} // namespace
} // namespace isdntest
