// The feature and diversion pages through the test host.
#include "isdn_host.h"

#include "isdnresource.h"

namespace isdntest {
namespace {

using Rows = std::vector<std::vector<std::u16string>>;

// Checks the feature and diversion pages, and their CSV sections, against records put together by
// small builders: FeatureBody for features, CfEntry and CfList for diversions. A feature is named
// by its position and by the access protocol in the type 3 record, so the feature tests open both
// records together. The number of diversions comes from a type 11 record and the entries from a
// separate list record, and most diversion tests set these two against each other. The last tests
// bring the same entries in through an old file header and through a received download.
Bytes FeatureBody(BYTE type, size_t length, BYTE count,
                  std::initializer_list<std::pair<char, BYTE>> entries) {
    Bytes b(length, 0);
    b[0] = type;
    b[1] = count;
    size_t at = 2;
    for (auto [code, cause] : entries) {
        b[at++] = BYTE(code);
        b[at++] = cause;
    }
    return b;
}

class FeaturePages : public IsdnPages, public ::testing::WithParamInterface<int> {};

TEST_P(FeaturePages, NamesFollowTheAccessProtocol) {
    const int version = GetParam();
    // The count covers all three entries, including the one of code N, which gets no row. The
    // third entry keeps the name of its own position, so skipping a row does not shift the names.
    const Bytes features = FeatureBody(7, 38, 3, {{'+', 0}, {'N', 0}, {'?', 50}});
    // Protocol byte 1 selects the DSS1 names and 2 the 1TR6 names; states, causes and colours are
    // the same for both.
    for (const auto& [protocol, rows] :
         {std::pair{BYTE(1), Rows{{u"Supplementary Service", u"State", u"Cause"},
                                  {u"Terminal Portability (TP)", u"Yes", u""},
                                  {u"Calling Line Identification Presentation (CLIP)", u"Unknown", u"50"}}},
          std::pair{BYTE(2), Rows{{u"Supplementary Service", u"State", u"Cause"},
                                  {u"Barrier", u"Yes", u""},
                                  {u"CF 2", u"Unknown", u"50"}}}}) {
        ASSERT_NE(
            OpenProtocol(version, {Rec(version, 3, Body(3, {0, 1, protocol, 1})), Rec(version, 7, features)}),
            nullptr);
        ASSERT_NE(SelectTab(u"Features"), nullptr);
        CSpreadSheet* grid = Grid(IDC_FEATURES_GRID);
        EXPECT_EQ(GridTexts(grid), rows);
        // The colour getters take row and column: "Yes" is black on green, "Unknown" blue on grey,
        // and a cause is written in red.
        EXPECT_EQ(grid->GetItemFgColour(1, 1), RGB(0, 0, 0));
        EXPECT_EQ(grid->GetItemBkColour(1, 1), RGB(0, 255, 0));
        EXPECT_EQ(grid->GetItemFgColour(2, 1), RGB(0, 0, 255));
        EXPECT_EQ(grid->GetItemBkColour(2, 1), RGB(192, 192, 192));
        EXPECT_EQ(grid->GetItemFgColour(2, 2), RGB(255, 0, 0));
        EXPECT_EQ(CsvSection(ExportCsv(), u"Features (only for DSS1!)"), u"") << "type 7 has no exporter";
    }
}

// The page obeys the count byte of 10, but the CSV goes through all 35 entries of the 72-byte body
// (2 + 35 * 2). Code N is left out of both, giving 9 rows on the page and 34 in the file.
TEST_P(FeaturePages, Layout4ListsTheCountOnThePageAndEveryEntryInTheCsv) {
    const int version = GetParam();
    Bytes body(72, 0);
    body[0] = 34;
    body[1] = 10;
    const char codes[35] = {'+', 't', 'p', '-', '?', '*', 'A', 'N', '+', '+', '+', '+',
                            '+', '+', '+', '+', '+', '+', '+', '+', '+', '+', '+', '+',
                            '+', '+', '+', '+', '+', '+', '+', '+', '+', '+', '-'};
    for (size_t i = 0; i < 35; ++i) {
        body[2 + 2 * i] = BYTE(codes[i]);
        // Index 4 is the "?" and index 5 the "*", the two codes whose cause is printed. The others
        // get a 7, which must not appear anywhere.
        body[3 + 2 * i] = BYTE(i == 4 ? 34 : i == 5 ? 255 : 7);
    }
    // 1TR6 names on the page; the CSV always names DSS1.
    ASSERT_NE(OpenProtocol(version, {Rec(version, 3, Body(3, {0, 1, 2, 1})), Rec(version, 34, body)}),
              nullptr);
    ASSERT_NE(SelectTab(u"Features"), nullptr);
    CSpreadSheet* grid = Grid(IDC_FEATURES_GRID);
    const Rows rows = GridTexts(grid);
    ASSERT_EQ(rows.size(), 10u) << "entries 1 to 10 without the one of code N";
    EXPECT_EQ(rows[1], (std::vector<std::u16string>{u"Barrier", u"Yes", u""}));
    EXPECT_EQ(rows[2], (std::vector<std::u16string>{u"CF 1", u"Yes (temporary)", u""}));
    EXPECT_EQ(rows[3], (std::vector<std::u16string>{u"CF 2", u"Yes (permanent)", u""}));
    EXPECT_EQ(rows[4], (std::vector<std::u16string>{u"Closed user group (CUG)", u"No", u""}));
    // The page gives the cause as a plain decimal; the CSV adds the hexadecimal form, "34 (0x22)".
    EXPECT_EQ(rows[5], (std::vector<std::u16string>{u"Charging indicator", u"Unknown", u"34"}));
    EXPECT_EQ(rows[6], (std::vector<std::u16string>{u"Telephone number ID", u"Unknown", u"255"}));
    EXPECT_EQ(rows[7], (std::vector<std::u16string>{u"", u"41h ('A')", u""}))
        << "no 1TR6 name from entry 7 on";
    EXPECT_EQ(rows[8], (std::vector<std::u16string>{u"", u"Yes", u""})) << "entry 8 is not listed";
    EXPECT_EQ(grid->GetItemFgColour(7, 1), RGB(0, 0, 255));
    EXPECT_EQ(grid->GetItemBkColour(7, 1), RGB(192, 192, 192));
    EXPECT_EQ(grid->GetItemFgColour(4, 1), RGB(255, 255, 255));
    EXPECT_EQ(grid->GetItemBkColour(4, 1), RGB(255, 0, 0));

    // Entry 8 is skipped, so the line after entry 7 carries the name of entry 9. The code "A" has
    // no text and is printed as its hex value and character, as on the page.
    const std::u16string csv = CsvSection(ExportCsv(), u"Features (only for DSS1!)");
    const std::u16string head = u"Features (only for DSS1!);\n;Supplementary Service;State;Cause;\n"
                                u";Terminal Portability (TP);Yes;\n;Call Hold (HOLD);Yes (temporary);\n"
                                u";Call Hold (HOLD) (VN4);Yes (permanent);\n"
                                u";Calling Line Identification Presentation (CLIP);No;\n"
                                u";Calling Line Identification Restriction (CLIR);Unknown;34 (0x22);\n"
                                u";Connected Line Identification Presentation (COLP);Unknown;255 (0xff);\n"
                                u";Connected Line Identification Restriction (COLR);41h ('A');\n"
                                u";Call forwarding unconditional (CFU);Yes;\n";
    EXPECT_EQ(csv.substr(0, head.size()), head);
    EXPECT_EQ(std::count(csv.begin(), csv.end(), u'\n'), 2 + 34) << "title, header and 34 listed entries";
    EXPECT_TRUE(csv.ends_with(u";Multiple Subscriber Number (MSN);Yes;\n;Call Deflection (CD);No;\n"));
}

INSTANTIATE_TEST_SUITE_P(Versions, FeaturePages, ::testing::Values(5, 6));

// An entry is 25 bytes: kind, service, the diverted number from byte 2 and the target number from
// byte 11. A number is its digit count followed by two digits per byte, so {4, 0x12, 0x34} reads
// 1234. The first number may take at most 9 bytes and the second 14; a longer first one would be
// overwritten by the second copy.
Bytes CfEntry(BYTE kind, BYTE service, const Bytes& diverted, const Bytes& divertedTo) {
    Bytes e(25, 0);
    std::copy(diverted.begin(), diverted.end(), e.begin() + 2);
    std::copy(divertedTo.begin(), divertedTo.end(), e.begin() + 11);
    e[0] = kind;
    e[1] = service;
    return e;
}

// Type 14 has one extra byte between the type and the first entry, type 193 has none. Without it
// all entries of a type 14 list would be read one byte off.
Bytes CfList(BYTE type, size_t entries, const Bytes& entry) {
    Bytes b = {type};
    if (type == 14) b.push_back(0);
    for (size_t i = 0; i < entries; ++i)
        b.insert(b.end(), entry.begin(), entry.end());
    return b;
}

class DiversionPages : public IsdnPages, public ::testing::WithParamInterface<int> {
protected:
    // Rows are numbered from 1 and otherwise identical, since CfList repeats a single entry. With
    // 0 rows only the title, the column line and the tail remain.
    std::u16string CsvOf(int rows, const std::u16string& row, const std::u16string& tail) {
        std::u16string csv = u"Diversions;\n;No;Type;Service;Diverted Number:;Diverted-to-Number;\n";
        for (int i = 1; i <= rows; ++i)
            csv += u";" + std::u16string(CString(std::to_string(i).c_str()).GetString()) + row;
        return csv + tail;
    }
};

// The page shows at most 10 entries from a type 14 list and 75 from a type 193 list, and adds the
// note when the count exceeds that limit. A count of 40 in a list of 75 shows 40 rows and no note,
// yet the CSV stops at 10 and adds it. A count of 5 over three stored entries shows three rows
// without a note.
TEST_P(DiversionPages, CountsAgainstTheListsLimit) {
    const int version = GetParam();
    const Bytes entry = CfEntry(1, 32, {4, 0x12, 0x34}, {4, 0x02, 0x21});
    const std::u16string row = u";Busy;Telephone 3,1 kHz;1234;0221;\n";
    const std::u16string note = u";Further call diversions are active!;\n";
    struct Case {
        BYTE count;
        Bytes list;
        int rows;
        bool further;
        int csvRows; // the CSV stops at ten rows and adds the note above ten
        std::u16string tail;
    } cases[] = {
        {2, CfList(14, 10, entry), 2, false, 2, u""},      {12, CfList(14, 10, entry), 10, true, 10, note},
        {40, CfList(193, 75, entry), 40, false, 10, note}, {80, CfList(193, 75, entry), 75, true, 10, note},
        {5, CfList(14, 3, entry), 3, false, 3, u""}, // a short list: the entries it holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.count));
        // The list's first byte is its type, so the same line opens both kinds of list.
        ASSERT_NE(
            OpenProtocol(version, {Rec(version, 11, {11, 0, c.count}), Rec(version, c.list[0], c.list)}),
            nullptr);
        EXPECT_EQ(TabTexts(view), (std::vector<std::u16string>{u"Diversions"})) << "the list has no tab";
        ASSERT_NE(SelectTab(u"Diversions"), nullptr);
        CSpreadSheet* grid = Grid(IDC_CF_GRID);
        ASSERT_NE(grid, nullptr);
        EXPECT_TRUE(Visible(IDC_CF_GRID));
        EXPECT_FALSE(Visible(IDC_CF_NONE));
        ASSERT_EQ(grid->GetRowCount(), c.rows + 1);
        EXPECT_EQ(GridTexts(grid)[1],
                  (std::vector<std::u16string>{u"1", u"Busy", u"Telephone 3,1 kHz", u"1234", u"0221"}));
        // Row 0 is the header, so index c.rows is the last entry and its number must equal the row
        // count.
        EXPECT_EQ(GridTexts(grid)[size_t(c.rows)][0],
                  std::u16string(CString(std::to_string(c.rows).c_str()).GetString()));
        EXPECT_EQ(Visible(IDC_CF_FURTHER), c.further);
        if (c.further) {
            EXPECT_EQ(Text(IDC_CF_FURTHER), CString(u"Further call diversions are active!"));
        }
        EXPECT_EQ(CsvSection(ExportCsv(), u"Diversions"), CsvOf(c.csvRows, row, c.tail));
    }
}

// Both records lead to the same page, but the CSV tells them apart: a count of 0 with a list
// writes the "No active" line, whereas a count of 3 without a list writes the column line alone.
TEST_P(DiversionPages, NoDiversionsAndOddCodes) {
    const int version = GetParam();
    // Count 0 with a list; a count without any list.
    for (const auto& [records, csv] :
         {std::pair{std::vector<Bytes>{Rec(version, 11, {11, 0, 0}),
                                       Rec(version, 14, CfList(14, 10, Bytes(25, 0)))},
                    CsvOf(0, u"", u";No active call diversion!;\n")},
          std::pair{std::vector<Bytes>{Rec(version, 11, {11, 0, 3})}, CsvOf(0, u"", u"")}}) {
        ASSERT_NE(OpenProtocol(version, records), nullptr);
        ASSERT_NE(SelectTab(u"Diversions"), nullptr);
        EXPECT_TRUE(Visible(IDC_CF_NONE));
        EXPECT_EQ(Text(IDC_CF_NONE), CString(u"No active call diversion!"));
        EXPECT_FALSE(Visible(IDC_CF_GRID));
        EXPECT_FALSE(Visible(IDC_CF_FURTHER));
        EXPECT_EQ(CsvSection(ExportCsv(), u"Diversions"), csv);
    }
    // Kinds and services outside their tables, an odd digit count.
    Bytes list = {14, 0};
    // Three digits in 0x12 0x30 read as 123, the last half byte being ignored. A digit count of 20
    // is cut to the 16 digits that the eight bytes hold. Kind 7 has no name and shows as its
    // number; services 12 and 31 have none and stay blank.
    for (const Bytes& e : {CfEntry(0, 12, {3, 0x12, 0x30}, {0}), CfEntry(2, 31, {0}, {1, 0x90}),
                           CfEntry(7, 0, {20, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11}, {0})})
        list.insert(list.end(), e.begin(), e.end());
    ASSERT_NE(OpenProtocol(version, {Rec(version, 11, {11, 0, 3}), Rec(version, 14, list)}), nullptr);
    ASSERT_NE(SelectTab(u"Diversions"), nullptr);
    EXPECT_EQ(GridTexts(Grid(IDC_CF_GRID)),
              (Rows{{u"No", u"Type", u"Service", u"Diverted Number:", u"Diverted-to-Number"},
                    {u"1", u"Unconditional", u"", u"123", u""},
                    {u"2", u"No reply", u"", u"", u"9"},
                    {u"3", u"7", u"All services", u"1111111111111111", u""}}));
    // Empty fields are left out of the CSV with their separators, so in the first line the number
    // follows the type directly, where the grid keeps a blank service cell.
    EXPECT_EQ(CsvSection(ExportCsv(), u"Diversions"),
              u"Diversions;\n;No;Type;Service;Diverted Number:;Diverted-to-Number;\n;1;Unconditional;123;\n"
              u";2;No reply;9;\n;3;7;All services;1111111111111111;\n");
}

INSTANTIATE_TEST_SUITE_P(Versions, DiversionPages, ::testing::Values(5, 6));

// Needs no version parameter, because the file is built from the old header parts instead of typed
// records.
TEST_F(IsdnPages, OldestHeaderDiversionsTakeTheirListFromTheHeaderOrTheSecondBlock) {
    // Format 3 with the list in the header: two diversion bytes, then the
    // 251-byte part whose entries start at its byte 1.
    OldHeaderParts parts;
    parts.format = 3;
    // The second byte is the count, 2. The third is byte 0 of the list part, and ten entries of 25
    // bytes complete its 251. Only two of the ten identical entries may therefore appear in the
    // grid.
    parts.cfStates = {0, 2, 0};
    const Bytes entry = CfEntry(0, 1, {2, 0x55}, {3, 0x12, 0x30});
    for (int i = 0; i < 10; ++i)
        parts.cfStates.insert(parts.cfStates.end(), entry.begin(), entry.end());
    parts.imageSize = 0;
    ASSERT_NE(OpenFile(OldProtocolFile(parts)), nullptr);
    ASSERT_NE(doc->m_pProtocol, nullptr);
    ASSERT_NE(SelectTab(u"Diversions"), nullptr);
    EXPECT_EQ(GridTexts(Grid(IDC_CF_GRID)),
              (Rows{{u"No", u"Type", u"Service", u"Diverted Number:", u"Diverted-to-Number"},
                    {u"1", u"Unconditional", u"Speech", u"55", u"123"},
                    {u"2", u"Unconditional", u"Speech", u"55", u"123"}}));

    // The field without its list: no list at all.
    parts.cfStates = {0, 2};
    ASSERT_NE(OpenFile(OldProtocolFile(parts)), nullptr);
    ASSERT_NE(SelectTab(u"Diversions"), nullptr);
    EXPECT_TRUE(Visible(IDC_CF_NONE));
    EXPECT_FALSE(Visible(IDC_CF_GRID));
}

} // namespace
} // namespace isdntest

namespace isdntest {
namespace {

// The CSV is written on receipt and read back from disk, so no page is involved. The list record
// is flagged, but an entry is made of single bytes and CfList can build it as usual.
TEST_F(IsdnPages, DiversionsReceivedInDownloadModeThreeExportTheirList) {
    CMeasProtDoc* received = NewDocument();
    ASSERT_NE(received, nullptr);
    // The name field is 25 characters padded with blanks. The file read back is "Cf site.csv", so
    // the padding must not end up in the file name.
    Bytes name(25, ' ');
    std::memcpy(name.data(), "Cf site", 7);
    const Bytes entry = CfEntry(2, 3, {1, 0x70}, {2, 0x12});
    const Bytes records = viewerhost::Join(
        {viewerhost::RecV6(153, 0, name), viewerhost::RecV6(11, 0, {11, 0, 2}),
         viewerhost::RecV6(0x8000 | 14, 0, CfList(14, 10, entry)), viewerhost::RecV6(15, 0, {15, 1, 0, 0})});
    const Bytes frame = viewerhost::Frame(0xFD, viewerhost::Join({{6, 0, 0, 0}, records}));
    ASSERT_EQ(Receive(received, 0x01020304, frame, 3), 2);
    const Bytes bytes = viewerhost::ReadFile(hmpDir / "Cf site.csv");
    std::u16string csv(bytes.size() / 2, u'\0');
    // Joins each byte pair low byte first, since the exported file is UTF-16 little-endian.
    for (size_t i = 0; i < csv.size(); ++i)
        csv[i] = char16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    // The section ends where the next title (the received protocol's notes) begins.
    const std::u16string expected = u"Diversions;\n;No;Type;Service;Diverted Number:;Diverted-to-Number;\n"
                                    u";1;No reply;Audio 3,1 kHz;7;12;\n;2;No reply;Audio 3,1 kHz;7;12;\n";
    const std::u16string section = CsvSection(csv, u"Diversions");
    EXPECT_EQ(section.substr(0, expected.size()), expected);
    // Diversion lines start with a semicolon and titles do not, so the character after the
    // expected text shows whether a third of the ten stored entries slipped in.
    EXPECT_TRUE(section.size() == expected.size() || section[expected.size()] != u';')
        << "no further diversion line";
    // MFC asks whether to save a modified document when it is closed; clearing the flag avoids
    // that prompt in the test run.
    received->SetModifiedFlag(FALSE);
}

} // namespace
} // namespace isdntest
