// The upload page and its CSV export through the test host: the two body
// frames, the three settings and result layouts, where grid and CSV differ,
// the flagged type 59 and the older protocol's upload block.
#include "iptest_host.h"

#include "iptestresource.h"

namespace iptest::upload_test {

// Builds upload records byte by byte and compares what the page and the CSV export make of them
// with fixed texts. UploadBody and OldFrame return zero-filled bodies with fixed settings, and a
// test writes its result fields over them. Rec or RecFrom4 wraps a body for OpenProtocol; blocks
// of the older protocol go through OldBlockProtocolFile and OpenFile. The tab is selected before a
// grid is read, and a changed body has to be opened again to take effect.
constexpr int kSettings = IDC_UPLOAD_CONFIG_GRID, kResult = IDC_UPLOAD_RESULT_GRID;

// A body of the newer frame: header, settings of the layout at 8, result.
Bytes UploadBody(WORD type, BYTE state, BYTE service, WORD probes) {
    // Types not named here, 390 and 400 in these tests, take layout 3. The length is chosen by
    // type because 327 and 371 share a layout but not a size; 440 is the one for 400.
    const int layout = type == 263 ? 1 : type == 327 || type == 371 ? 2 : 3;
    Bytes b(type == 263 ? 267 : type == 327 ? 298 : type == 371 ? 411 : type == 390 ? 436 : 440, 0);
    b[0] = state;
    b[3] = 4; // test error code
    const size_t s = 8;
    if (layout == 1) {
        PutText(b, s, "dst");
        PutText(b, s + 80, "up.bin");
        PutLittleW(b, s + 144, probes);
        b[s + 146] = service;
        PutText(b, s + 147, "me");
        PutText(b, s + 197, "secret");
        PutText(b, s + 217, "FIFTEEN-CHARS!!");
        // The 15 characters of the profile name end right before this byte, so a reader that runs
        // to the next zero would take the X along. This is also body byte 240, the low byte of the
        // result's probe count: a count of 3 replaces the X but still leaves no zero there.
        b[s + 232] = 'X'; // behind the profile field
    } else {
        // The service byte comes first here, which moves destination, file name and probes one
        // byte up against layout 1. No password is written, so its field stays zero.
        b[s] = service;
        PutText(b, s + 1, "dst");
        PutText(b, s + 81, "up.bin");
        PutLittleW(b, s + 145, probes);
        PutText(b, s + 147, "me");
        PutText(b, s + (layout == 2 ? 223 : 248), "prof");
    }
    return b;
}

// Only the state byte differs between the cases; error code 4 from UploadBody is in all four.
// State 2 drops the error line from the CSV, and state 3 drops the results there as well, although
// the grid keeps both.
TEST_P(IpTestVersions, UploadResultStateDecidesGridAndCsvApart) {
    const int version = GetParam();
    const std::u16string error = U16(CErrors().GetResultErrorText(4));
    const std::vector<std::u16string> settings = {u";Destination:;dst;",
                                                  u";File name:;up.bin;",
                                                  u";Probes:;0;",
                                                  u";Service:;!!! Unknown value !!!;",
                                                  u";User name:;me;",
                                                  u";Password:;*****;",
                                                  u";Profile name:;FIFTEEN-CHARS!!;"};
    const Cells results = {{u"Probes:", u"3"},
                           {u"Uploaded file size:", u"2048 Byte"},
                           {u"Avg. time per probe:", u"00:00:10:001"},
                           {u"Avg. transfer rate:", u"9.00 kbit/s"}};
    const std::vector<std::u16string> resultLines = {u";Probes:;3;", u";Uploaded file size:;2048 Byte;",
                                                     u";Avg. time per probe:;00:00:10:001;",
                                                     u";Avg. transfer rate:;9.00 kbit/s;"};
    struct Case {
        BYTE state;
        bool gridResults, csvResults, csvError;
    } cases[] = {
        {0, false, false, true}, {1, true, true, true}, {2, true, true, false}, {3, true, false, false}};
    for (const Case& c : cases) {
        // The cast makes the trace print a number; a BYTE would be streamed as a character.
        SCOPED_TRACE(int(c.state));
        Bytes b = UploadBody(263, c.state, 2, 0);
        // The result starts at 240, right behind the settings. 10001 counts as milliseconds and
        // gives 00:00:10:001, and 9000 as bits per second gives 9.00 kbit/s.
        PutLittleW(b, 240, 3);
        PutLittleD(b, 242, 2048);
        PutLittleD(b, 250, 10001);
        PutLittleD(b, 258, 9000);
        ASSERT_NE(OpenProtocol(version, {Rec(version, 263, b)}), nullptr);
        ASSERT_NE(SelectTab(u"Upload"), nullptr);
        const Cells grid = Rows(GridTexts(Grid(kSettings)));
        ASSERT_EQ(grid.size(), 7u);
        EXPECT_EQ(grid[5][1], u"*****") << "the password shows the mask, not one star per character";
        Cells expected = c.gridResults ? results : Cells{};
        expected.push_back({u"Test Error:", error}); // the page shows the error rows whatever the state
        EXPECT_EQ(Rows(GridTexts(Grid(kResult))), expected);
        std::vector<std::u16string> csv = {u"Upload;"};
        csv.insert(csv.end(), settings.begin(), settings.end());
        if (c.csvResults) csv.insert(csv.end(), resultLines.begin(), resultLines.end());
        if (c.csvError) csv.push_back(u";Test Error:;" + error + u";");
        EXPECT_EQ(Section(ExportCsv(), u"Upload"), csv);
    }
}

// Page and CSV have separate expected texts because type 327 with service 2 reads HTTP in the grid
// but unknown in the CSV. A probe count of 0 shows as Endless for type 390 and as a plain 0 for
// the other types here.
TEST_P(IpTestVersions, UploadServiceAndProbesTextsPerSettingsLayout) {
    const int version = GetParam();
    struct Case {
        WORD type;
        BYTE service;
        const char16_t *grid, *csv, *probes;
    } cases[] = {
        {263, 2, u"!!! Unknown value !!!", u"!!! Unknown value !!!", u"0"},
        {327, 2, u"HTTP", u"!!! Unknown value !!!", u"0"},
        {327, 1, u"FTP", u"FTP", u"0"},
        {390, 2, u"HTTP", u"HTTP", u"Endless"},
        {390, 3, u"DOREV", u"DOREV", u"Endless"},
        {371, 3, u"!!! Unknown value !!!", u"!!! Unknown value !!!", u"0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << int(c.service));
        ASSERT_NE(OpenProtocol(version, {Rec(version, c.type, UploadBody(c.type, 0, c.service, 0))}),
                  nullptr);
        ASSERT_NE(SelectTab(u"Upload"), nullptr);
        const Cells grid = Rows(GridTexts(Grid(kSettings)));
        ASSERT_EQ(grid.size(), 7u);
        EXPECT_EQ(grid[2][1], c.probes);
        EXPECT_EQ(grid[3][1], c.grid);
        const std::vector<std::u16string> csv = Section(ExportCsv(), u"Upload");
        ASSERT_GE(csv.size(), 5u);
        EXPECT_EQ(csv[3], u";Probes:;" + std::u16string(c.probes) + u";");
        EXPECT_EQ(csv[4], u";Service:;" + std::u16string(c.csv) + u";");
    }
}

TEST_P(IpTestVersions, UploadNewestLayoutRatesPrefixesAndDnsLookup) {
    const int version = GetParam();
    Bytes b = UploadBody(400, 2, 3, 1);
    // The result of type 400 starts at 296. The size 12345 with a 2 in the byte before it shows as
    // 12.345 MByte, while 2048 with 251 before it stays in plain bytes.
    PutLittleW(b, 296, 1);
    b[298] = 2;
    PutLittleD(b, 299, 12345);
    b[303] = 251;
    PutLittleD(b, 304, 2048);
    PutLittleD(b, 312, 20000);
    PutLittleD(b, 316, 3000000);
    PutLittleD(b, 320, 7000);
    b[333] = 1;
    b[334] = 1;
    PutText(b, 335, "dns.host");
    // The lookup result follows the 80 bytes of the host name. Since the lookup failed, the 3 at
    // the end selects the error text, and the address family set here appears in that row's label.
    b[335 + 80] = 1; // IPv6
    b[335 + 81] = 0; // failed
    b[335 + 82] = 3;
    ASSERT_NE(OpenProtocol(version, {Rec(version, 400, b)}), nullptr);
    ASSERT_NE(SelectTab(u"Upload"), nullptr);
    const std::u16string dnsError = U16(CErrors().GetResultErrorText(3));
    const Cells rows = {{u"Probes:", u"1"},
                        {u"Uploaded file size:", u"12.345 MByte"},
                        {u"Sum downloaded size:", u"2048 Byte"},
                        {u"Avg. time per probe:", u"00:00:20:000"},
                        {u"Avg. transfer rate:", u"3.00 Mbit/s"},
                        {u"Avg. DOREV rate:", u"7.00 kbit/s"},
                        {u"IP version:", u"IPv6"},
                        {u"DNS lookup destination:", u"dns.host"},
                        {u"DNS lookup IPv6 address error:", dnsError},
                        {u"Test Error:", U16(CErrors().GetResultErrorText(4))}};
    EXPECT_EQ(Rows(GridTexts(Grid(kResult))), rows);
    const std::vector<std::u16string> csv = Section(ExportCsv(), u"Upload");
    // These nine lines are the ten grid rows without the test error, which state 2 keeps out of
    // the CSV.
    const std::vector<std::u16string> tail(csv.end() - 9, csv.end());
    EXPECT_EQ(tail, (std::vector<std::u16string>{
                        u";Probes:;1;", u";Uploaded file size:;12.345 MByte;",
                        u";Sum downloaded size:;2048 Byte;", u";Avg. time per probe:;00:00:20:000;",
                        u";Avg. transfer rate:;3.00 Mbit/s;", u";Avg. DOREV rate:;7.00 kbit/s;",
                        u";IP version:;IPv6;", u";DNS lookup destination:;dns.host;",
                        u";DNS lookup IPv6 address error:;" + dnsError + u";"}));

    // Without results the page still shows the DNS rows, the CSV does not.
    b[0] = 0;
    ASSERT_NE(OpenProtocol(version, {Rec(version, 400, b)}), nullptr);
    ASSERT_NE(SelectTab(u"Upload"), nullptr);
    EXPECT_EQ(Rows(GridTexts(Grid(kResult))), Cells(rows.end() - 3, rows.end()));
    const std::vector<std::u16string> failed = Section(ExportCsv(), u"Upload");
    EXPECT_EQ(failed.back(), u";Test Error:;" + U16(CErrors().GetResultErrorText(4)) + u";");
    // Title, seven settings and the error line make nine, so an extra DNS line would be noticed.
    EXPECT_EQ(failed.size(), 9u);

    // Flagged newer records are not converted: the CSV has the title alone.
    ASSERT_NE(OpenProtocol(version, {Rec(version, 0x8000 | 400, b)}), nullptr);
    EXPECT_EQ(Section(ExportCsv(), u"Upload"), (std::vector<std::u16string>{u"Upload;"}));
}

// Types 59 and 141: result state at byte 1, the old error rows at 256/261.
Bytes OldFrame(size_t size, size_t errors, BYTE state) {
    // The settings start at 2 with the offsets of layout 1, and the result again follows 232 bytes
    // later, at 234. The error part takes five bytes, so size must be at least errors + 5, as in
    // 256 with 261 and 261 with 266.
    Bytes d(size, 0);
    d[1] = state;
    PutText(d, 2, "dst");
    d[2 + 146] = 1;
    PutText(d, 2 + 197, "abc");
    PutLittleW(d, 234, 2);
    PutLittleD(d, 236, 100);
    PutLittleD(d, 244, 500);
    // This code is looked up with GetIpTestErrorText, not with GetResultErrorText as in the newer
    // frame. The 9 comes back as the exit status.
    d[errors] = 2;
    d[errors + 3] = 1, d[errors + 4] = 9;
    return d;
}

TEST_P(IpTestVersions, UploadOlderFramesAndTheFlaggedType59) {
    const int version = GetParam();
    // The empty row parts results from errors in the grid, which puts the error text at index 4.
    // The first three rows serve again for type 59.
    const Cells rows141 = {{u"Probes:", u"2"},
                           {u"Uploaded file size:", u"100 Byte"},
                           {u"Avg. time per probe:", u"00:00:00:500"},
                           {u"", u""},
                           {u"Test Error:", U16(CErrors().GetIpTestErrorText(2))},
                           {u"Init-Script Exit Status:", u"9"}};
    ASSERT_NE(OpenProtocol(version, {Rec(version, 141, OldFrame(266, 261, 1))}), nullptr);
    ASSERT_NE(SelectTab(u"Upload"), nullptr);
    EXPECT_EQ(Rows(GridTexts(Grid(kResult))), rows141);
    std::vector<std::u16string> csv = Section(ExportCsv(), u"Upload");
    EXPECT_EQ(std::vector<std::u16string>(csv.end() - 5, csv.end()),
              (std::vector<std::u16string>{
                  u";Probes:;2;", u";Uploaded file size:;100 Byte;", u";Avg. time per probe:;00:00:00:500;",
                  u";Test Error:;" + rows141[4][1] + u";", u";Init-Script Exit Status:;9;"}))
        << "no empty line in the CSV";

    // Type 59 from record byte 4, big-endian: probes, size, time converted.
    Bytes d59 = OldFrame(261, 256, 2);
    // The big-endian values replace the little-endian ones from OldFrame. 0x0102 has two different
    // bytes, so it reads 258 when converted and would read 513 otherwise.
    PutBigW(d59, 2 + 144, 0x0102);
    PutBigW(d59, 234, 2);
    PutBigD(d59, 236, 100);
    PutBigD(d59, 244, 500);
    ASSERT_NE(OpenProtocol(version, {RecFrom4(version, 0x8000 | 59, d59)}), nullptr);
    ASSERT_NE(SelectTab(u"Upload"), nullptr);
    const Cells settings = Rows(GridTexts(Grid(kSettings)));
    ASSERT_EQ(settings.size(), 7u);
    EXPECT_EQ(settings[2][1], u"258");
    EXPECT_EQ(settings[3][1], u"FTP");
    // State 2 shows the result rows alone, although the body also holds an error code and an exit
    // status.
    EXPECT_EQ(Rows(GridTexts(Grid(kResult))), Cells(rows141.begin(), rows141.begin() + 3));
    EXPECT_TRUE(Section(ExportCsv(), u"Upload").empty()) << "type 59 has no CSV";
}

TEST_F(IpTestPages, OlderProtocolOffersTheUploadPageOnlyWithItsBlock) {
    Bytes block = OldFrame(261, 256, 0);
    // The state sits at byte 1 in this frame, which leaves byte 0 for the block's type.
    block[0] = 59;
    ASSERT_NE(OpenFile(OldBlockProtocolFile({block})), nullptr);
    ASSERT_NE(SelectTab(u"Upload"), nullptr);
    EXPECT_EQ(Rows(GridTexts(Grid(kSettings)))[0], (std::vector<std::u16string>{u"Destination:", u"dst"}));
    // Without results the empty row before the errors is gone too.
    EXPECT_EQ(Rows(GridTexts(Grid(kResult))), (Cells{{u"Test Error:", U16(CErrors().GetIpTestErrorText(2))},
                                                     {u"Init-Script Exit Status:", u"9"}}));
    ASSERT_NE(OpenFile(OldBlockProtocolFile({OldBlock(43, 94)})), nullptr);
    EXPECT_EQ(SelectTab(u"Upload"), nullptr);
}

} // namespace iptest::upload_test
