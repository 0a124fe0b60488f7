// The download page and its CSV export through the test host: the ten
// layouts from record byte 4 or the body, their result states, sizes,
// durations and rates, the configuration blocks, flagged older records and
// the older protocol's download block.
#include "iptest_host.h"

#include "download_data.h"
#include "iptestcommon.h"
#include "iptestresource.h"

namespace iptest::download_test {

constexpr int kConfig = IDC_DOWNLOAD_CONFIG_GRID, kResult = IDC_DOWNLOAD_RESULT_GRID;

// Type 46 data (188 bytes): result state, basic block, transfer summary,
// exit status block.
Bytes Download46(BYTE state, DWORD time) {
    // Byte 0 stays zero here; the older protocol's test puts the block type there. The numbers are
    // little-endian, and the test of flagged records overwrites some of them in big-endian form.
    Bytes d(188, 0);
    d[1] = state;
    PutText(d, 2, "http://srv/f");
    PutLittleW(d, 82, 3);
    d[84] = 1; // FTP
    PutLittleW(d, 155, 2);
    PutLittleD(d, 157, 4096);
    PutLittleD(d, 161, time);
    PutLittleD(d, 169, 2500000);
    d[177] = 1;             // test error
    d[178] = 1, d[179] = 2; // PPPd exit status
    d[180] = 1, d[181] = 8; // download exit status with its number
    PutLittleW(d, 182, 404);
    d[186] = 1, d[187] = 7; // router script
    return d;
}

// Types 137/163 (421 bytes): the server block chosen by service 2.
Bytes Download137(BYTE state) {
    // Service 2 reads as HTTP, but its source comes from the block at 155 and not from the basic
    // text at byte 2.
    Bytes d(421, 0);
    d[1] = state;
    d[84] = 2;
    PutText(d, 155, "srv");
    PutText(d, 235, "file.bin");
    PutLittleW(d, 295, 4);
    PutText(d, 297, "joe");
    PutText(d, 347, "abcd");
    // The 15 characters fill bytes 367 to 381 with no room for a terminator. Since 367 + 15 = 382
    // is the parallel count, a reader that runs on past the field would pick up that byte.
    PutText(d, 367, "PROFILE-15CHARS");
    d[382] = 2;
    d[367 + 15] = 2;       // the parallel count right behind the full profile name
    PutLittleW(d, 383, 0); // probes 0: the file size follows
    PutLittleD(d, 385, 5000);
    PutLittleD(d, 389, 6000);
    // Just above the 10000 ms up to which the type 389 case below expects no rate, so the rate row
    // is expected here.
    PutLittleD(d, 393, 10001);
    PutLittleD(d, 401, 8000);
    d[409] = 2;
    d[410] = 0;
    return d;
}

// Types 389/393 body: test status header, DOWNLOAD_CONFIG_BLOCK_V2 at 8,
// result block at 293, IP version, DNS flag and block.
Bytes Download389(bool v3, BYTE state, BYTE service, DWORD time) {
    // The longer layout has one more 4-byte rate at 317. What follows moves by four: the parallel
    // count from 325 to 329 and the IP version from 326 to 330.
    Bytes b(v3 ? 437 : 433, 0);
    b[0] = state;
    b[3] = 5; // test error code
    b[8] = service;
    PutText(b, 9, "srv");
    PutText(b, 89, "f");
    PutLittleW(b, 149, 0); // endless
    PutText(b, 151, "user");
    b[252] = 1;
    PutText(b, 253, "P");
    PutLittleW(b, 293, 1);
    b[295] = 251;
    PutLittleD(b, 296, 5000);
    b[300] = 2;
    PutLittleD(b, 301, 12345);
    PutLittleD(b, 309, time);
    PutLittleD(b, 313, 1000000);
    PutLittleD(b, 317, 2000000);
    b[v3 ? 329 : 325] = 3;
    const size_t ip = v3 ? 330 : 326;
    // A value without a text of its own, which makes the IP version row show the unknown-value
    // text.
    b[ip] = 7;
    b[ip + 1] = 1;
    PutText(b, ip + 2, "host");
    b[ip + 2 + 80] = 0; // IPv4
    b[ip + 2 + 99] = 1;
    // The address is stored lowest byte first: 1, 0, 0, 10 at these four bytes reads as 10.0.0.1.
    // The last of them is also the last byte of the body, 436 or 432.
    b[ip + 2 + 101] = 1, b[ip + 2 + 104] = 10;
    return b;
}

// Opens the same record with states 0 to 3 and expects a different set of result blocks for each,
// while the configuration grid stays the same.
TEST_P(IpTestVersions, DownloadType46ShowsTheBlocksOfItsResultState) {
    const int version = GetParam();
    const Cells config = {
        {u"Source:", u"http://srv/f"}, {u"Number of downloads:", u"3"}, {u"Service:", u"FTP"}};
    // The time is 90061001 ms = 86400000 + 3600000 + 60000 + 1000 + 1, so each part of the text is
    // 1 and a swapped or lost unit shows.
    const Cells transfer = {{u"Probes:", u"2"},
                            {u"Downloaded file size:", u"4096 Byte"},
                            {u"Avg. time per probe:", u"1 day, 01:01:01:001"},
                            {u"Avg. transfer rate:", u"2.50 Mbit/s"}};
    const Cells exits = {{u"Test Error:", CErrors().GetIpTestErrorText(1).GetString()},
                         {u"PPPd Exit Status:", CErrors().GetPppExitText(2).GetString()},
                         {u"Download Exit Status:", CErrors().GetDownloadErrorText(8).GetString()},
                         {u"Download Error Number:", CErrors().GetHttpStatusText(404).GetString()},
                         {u"Router-Script Exit Status:", u"7"}};
    Cells both = transfer;
    // An empty row separates the two blocks, and only when both are shown.
    both.push_back({u"", u""});
    both.insert(both.end(), exits.begin(), exits.end());
    // Indexed by the state: 0 gives the exit codes, 1 both blocks, 2 the transfer alone and 3
    // nothing.
    const Cells byState[] = {exits, both, transfer, {}};
    for (BYTE state = 0; state < 4; ++state) {
        SCOPED_TRACE(int(state));
        ASSERT_NE(OpenProtocol(version, {RecFrom4(version, 46, Download46(state, 90061001))}), nullptr);
        ASSERT_NE(SelectTab(u"Download"), nullptr);
        EXPECT_EQ(Rows(GridTexts(Grid(kConfig))), config);
        EXPECT_EQ(Rows(GridTexts(Grid(kResult))), byState[state]);
        EXPECT_TRUE(Section(ExportCsv(), u"Download").empty()) << "type 46 has no CSV";
    }
}

// Both types share one layout and must give the same grids and CSV. The password has four
// characters but the mask five, so the mask does not give away the length.
TEST_P(IpTestVersions, DownloadServerBlockMasksThePasswordAndKeepsTheFullProfileName) {
    const int version = GetParam();
    for (WORD type : {137, 163}) {
        ASSERT_NE(OpenProtocol(version, {Rec(version, type, Download137(1))}), nullptr);
        ASSERT_NE(SelectTab(u"Download"), nullptr);
        const Cells config = {{u"Service:", u"HTTP"},
                              {u"Source", u"srv"},
                              {u"File name", u"file.bin"},
                              {u"Probes", u"4"},
                              {u"User name", u"joe"},
                              {u"Password", u"*****"},
                              {u"Profile name", u"PROFILE-15CHARS"},
                              {u"Number of parallel downloads:", u"2"}};
        EXPECT_EQ(Rows(GridTexts(Grid(kConfig))), config) << type;
        // The grid scales its values: 6000 bytes / 1024 gives 5.86 kB, and 8000 bit/s gives 8.00
        // kbit/s. The probes here are the 0 from byte 383, not the 4 configured at 295.
        const Cells result = {{u"Probes:", u"0"},
                              {u"Downloaded file size:", u"5000 Byte"},
                              {u"File size:", u"5.86 kB"},
                              {u"Avg. time per probe:", u"00:00:10:001"},
                              {u"Avg. transfer rate:", u"8.00 kbit/s"},
                              {u"Used number of parallel up-/downloads:", u"2"},
                              {u"", u""},
                              {u"Test Error:", CErrors().GetIpTestErrorText(0).GetString()}};
        EXPECT_EQ(Rows(GridTexts(Grid(kResult))), result) << type;
        // The CSV keeps the raw numbers with the unit in a field of its own, and the empty row
        // between the blocks has no line.
        const std::vector<std::u16string> csv = {
            u"Download;",
            u";Service:;HTTP;",
            u";Source;srv;",
            u";File name;file.bin;",
            u";Probes;4;",
            u";User name;joe;",
            u";Password;*****;",
            u";Profile name;PROFILE-15CHARS;",
            u";Number of parallel downloads:;2;",
            u";Probes:;0;",
            u";Downloaded file size:;5000;Byte;",
            u";File size:;6000;Byte;",
            u";Avg. time per probe:;00:00:10:001;",
            u";Avg. transfer rate:;8000;Bit/s;",
            u";Used number of parallel up-/downloads:;2;",
            u";Test Error:;" + std::u16string(CErrors().GetIpTestErrorText(0).GetString()) + u";",
        };
        EXPECT_EQ(Section(ExportCsv(), u"Download"), csv) << type;
    }
}

// Checks what the state, the layout and the probe time each add or remove. The expected rows are
// put together from shared pieces, with grid and CSV listed apart because they differ on purpose.
TEST_P(IpTestVersions, DownloadNewestLayoutsByStateServiceAndTime) {
    const int version = GetParam();
    // These layouts take their test error text from GetResultErrorText, while the older types
    // above use GetIpTestErrorText.
    const std::u16string testError = CErrors().GetResultErrorText(5).GetString();
    // No password is set in the body, yet the masked row is expected. The parallel count comes
    // before the profile name here, the reverse of types 137 and 163.
    const std::vector<std::u16string> configLines = {
        u"Download;",        u";Service:;DOREV;", u";Source;srv;",     u";File name;f;",
        u";Probes;Endless;", u";User name;user;", u";Password;*****;", u";Number of parallel downloads:;1;",
        u";Profile name;P;"};
    using Lines = std::vector<std::u16string>;
    const Cells head = {{u"Probes:", u"1"},
                        {u"Downloaded file size:", u"5000 Byte"},
                        {u"Sum downloaded size:", u"12.345 MByte"}};
    const Lines headLines = {u";Probes:;1;", u";Downloaded file size:;5000;",
                             u";Sum downloaded size:;12.345 MByte;"};
    const Cells dns = {{u"DNS lookup destination:", u"host"}, {u"DNS lookup IPv4 address:", u"10.0.0.1"}};
    const Lines dnsLines = {u";DNS lookup destination:;host;", u";DNS lookup IPv4 address:;10.0.0.1;"};
    const Cells tail = {{u"Used number of parallel up-/downloads:", u"3"},
                        {u"IP version:", u"!!! Unknown value !!!"}};
    const Lines tailLines = {u";Used number of parallel up-/downloads:;3;",
                             u";IP version:;!!! Unknown value !!!;"};
    const Cells error = {{u"Test Error:", testError}};
    const Lines errorLines = {u";Test Error:;" + testError + u";"};
    // The page shows the test error for each state, but the CSV has it only for states 0 and 1.
    // The first case has state 2, so its grid ends with the error and its CSV does not. A rate of
    // exactly 1000000 still reads 1000.00 kbit/s, while 2000000 changes to Mbit/s.
    struct Case {
        const char* name;
        bool v3;
        BYTE state;
        DWORD time;
        Cells result;
        Lines csv; // after the configuration lines
    } cases[] = {
        {"393 with results and both rates", true, 2, 20000,
         Concat<Cells::value_type>({head,
                                    {{u"Avg. time per probe:", u"00:00:20:000"},
                                     {u"Avg. transfer rate:", u"1000.00 kbit/s"},
                                     {u"Avg. DOREV rate:", u"2.00 Mbit/s"}},
                                    tail,
                                    dns,
                                    error}),
         Concat<std::u16string>(
             {headLines,
              {u";Avg. time per probe:;00:00:20:000;", u";Avg. transfer rate:;1000000;Bit/s;",
               u";Avg. DOREV rate:;2000000;Bit/s;"},
              tailLines,
              dnsLines})},
        {"393 without results: DNS rows on the page only", true, 0, 20000,
         Concat<Cells::value_type>({dns, error}), errorLines},
        {"389 at exactly 10000 ms: no rate", false, 1, 10000,
         Concat<Cells::value_type>({head, {{u"Avg. time per probe:", u"00:00:10:000"}}, tail, dns, error}),
         Concat<std::u16string>(
             {headLines, {u";Avg. time per probe:;00:00:10:000;"}, tailLines, dnsLines, errorLines})},
        {"389 without results: no DNS rows", false, 0, 20000, error, errorLines},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Service 3 is the one expected as DOREV, and with it the zero probe count reads as
        // Endless.
        Bytes body = Download389(c.v3, c.state, 3, c.time);
        if (!c.v3) {
            // Type 389 has no DOREV rate: its parallel count is byte 32.
            body[293 + 32] = 3;
        }
        ASSERT_NE(OpenProtocol(version, {Rec(version, c.v3 ? 393 : 389, body)}), nullptr);
        ASSERT_NE(SelectTab(u"Download"), nullptr);
        EXPECT_EQ(Rows(GridTexts(Grid(kResult))), c.result);
        // The configuration does not depend on the case, so each expected section starts with the
        // same lines.
        std::vector<std::u16string> csv = configLines;
        csv.insert(csv.end(), c.csv.begin(), c.csv.end());
        EXPECT_EQ(Section(ExportCsv(), u"Download"), csv);
    }
}

// Covers the empty file name, the profile name that fills its whole field, and the error rows,
// which page and CSV treat differently. The last part opens the same body again with the flag bit
// set.
TEST_P(IpTestVersions, DownloadConfigurationBlocksAndErrorsByLayout) {
    const int version = GetParam();
    // Type 326: probes 0 reads 0, user rows only for services 1 and 2.
    Bytes b326(295, 0);
    b326[0] = 2; // results only: no error lines in the CSV
    b326[3] = 9;
    b326[8] = 0;
    PutText(b326, 9, "s");
    b326[227] = 4;
    // Bytes 228 to 267, all used, so the end has to come from the field length and not from a
    // terminator.
    PutText(b326, 228, "0123456789012345678901234567890123456789"); // fills all 40 bytes
    ASSERT_NE(OpenProtocol(version, {Rec(version, 326, b326)}), nullptr);
    ASSERT_NE(SelectTab(u"Download"), nullptr);
    const Cells config = {{u"Service:", u"HTTP"},
                          {u"Source", u"s"},
                          {u"File name", u""},
                          {u"Probes", u"0"},
                          {u"Number of parallel downloads:", u"4"},
                          {u"Profile name", u"0123456789012345678901234567890123456789"}};
    EXPECT_EQ(Rows(GridTexts(Grid(kConfig))), config);
    const std::vector<std::u16string> csv = CsvLines(CsvSection(ExportCsv(), u"Download"));
    // Stops the test before the fixed indexes below could read past a short list.
    ASSERT_GE(csv.size(), 6u);
    EXPECT_EQ(csv[3], u";File name;") << "an empty value drops out";
    EXPECT_EQ(csv[4], u";Probes;0;");
    for (const auto& line : csv)
        EXPECT_EQ(line.find(u"Test Error"), std::u16string::npos) << "state 2 writes no error lines";
    // The page shows the test error rows whatever the state.
    const Cells result = Rows(GridTexts(Grid(kResult)));
    // back() on an empty list is undefined, so this has to be an assertion that ends the test.
    ASSERT_FALSE(result.empty());
    EXPECT_EQ(result.back()[0], u"Test Error:");

    // A flagged newer layout is not converted: headings only, no CSV lines.
    ASSERT_NE(OpenProtocol(version, {Rec(version, 0x8000 | 326, b326)}), nullptr);
    ASSERT_NE(SelectTab(u"Download"), nullptr);
    // GridTexts counts the heading row, so a size of 1 means that no data row was added.
    EXPECT_EQ(GridTexts(Grid(kConfig)).size(), 1u);
    EXPECT_EQ(GridTexts(Grid(kResult)).size(), 1u);
    EXPECT_TRUE(CsvSection(ExportCsv(), u"Download").empty());
}

TEST_P(IpTestVersions, FlaggedOlderDownloadRecordsAreConvertedAtIntake) {
    // Builds two older records with big-endian numbers under the flag bit and expects the same
    // readings as from little-endian ones. State 2 keeps the exit block off the page, so its
    // number at 182 can stay little-endian.
    const int version = GetParam();
    Bytes d46 = Download46(2, 0);
    PutBigW(d46, 82, 3);
    PutBigW(d46, 155, 2);
    PutBigD(d46, 157, 4096);
    // Replaces the zero time passed above; 20000 ms is long enough for the rate row to be
    // expected.
    PutBigD(d46, 161, 20000);
    PutBigD(d46, 169, 2500000);
    Bytes d66(415, 0);
    d66[1] = 2;
    d66[84] = 1;
    PutText(d66, 155, "ftp.host");
    // 513 is 0x0201, so a missed conversion would show up as 258.
    PutBigW(d66, 295, 513);
    // Type 66 has no parallel count before its results: the probes start at 382, one byte earlier
    // than in type 137.
    PutBigW(d66, 382, 7);
    PutBigD(d66, 384, 1024);
    PutBigD(d66, 388, 999);
    ASSERT_NE(
        OpenProtocol(version, {RecFrom4(version, 0x8000 | 46, d46), RecFrom4(version, 0x8000 | 66, d66)}),
        nullptr);
    ASSERT_NE(SelectTab(u"Download"), nullptr);
    EXPECT_EQ(Rows(GridTexts(Grid(kConfig)))[1],
              (std::vector<std::u16string>{u"Number of downloads:", u"3"}));
    const Cells transfer = {{u"Probes:", u"2"},
                            {u"Downloaded file size:", u"4096 Byte"},
                            {u"Avg. time per probe:", u"00:00:20:000"},
                            {u"Avg. transfer rate:", u"2.50 Mbit/s"}};
    EXPECT_EQ(Rows(GridTexts(Grid(kResult))), transfer);
    // The second download tab belongs to the type 66 record.
    ASSERT_NE(SelectTab(u"Download", 1), nullptr);
    const Cells config66 = Rows(GridTexts(Grid(kConfig)));
    ASSERT_EQ(config66.size(), 7u);
    EXPECT_EQ(config66[0][1], u"FTP");
    EXPECT_EQ(config66[3][1], u"513");
    const Cells result66 = Rows(GridTexts(Grid(kResult)));
    // Probes, size and time only: 999 ms is too short for a rate row.
    ASSERT_EQ(result66.size(), 3u);
    EXPECT_EQ(result66[0][1], u"7");
    EXPECT_EQ(result66[1][1], u"1024 Byte");
    EXPECT_EQ(result66[2][1], u"00:00:00:999");
}

// Each left-out row is tied to one code in the record. The rate row is missing as well, because
// the probe time is only 20 ms.
TEST_P(IpTestVersions, DownloadRowsLeftOutByTheirCodes) {
    const int version = GetParam();
    // No sum (0xFFFFFFFB), no IP version (251), no DNS lookup: neither row.
    Bytes b = Download389(false, 1, 0, 20);
    PutLittleD(b, 301, 0xFFFFFFFB);
    b[326] = 251;
    // The host name and address stay in the body, so it is this flag alone that removes the DNS
    // rows.
    b[327] = 0;
    // Type 66 with service 0: the basic rows, not the server block.
    Bytes d66(415, 0);
    d66[1] = 2;
    PutText(d66, 2, "basic");
    // Decoy text: it would show up as the source if the server block were used for service 0.
    PutText(d66, 155, "server");
    ASSERT_NE(OpenProtocol(version, {Rec(version, 389, b), RecFrom4(version, 66, d66)}), nullptr);
    ASSERT_NE(SelectTab(u"Download", 1), nullptr) << "tabs follow the type table: 66 first";
    const Cells rows = Rows(GridTexts(Grid(kResult)));
    // Probes and size come first and are not compared; the count of 5 proves that no other row
    // slipped in.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[2][0], u"Avg. time per probe:");
    EXPECT_EQ(rows[3][0], u"Used number of parallel up-/downloads:");
    EXPECT_EQ(rows[4][0], u"Test Error:");
    ASSERT_NE(SelectTab(u"Download", 0), nullptr);
    EXPECT_EQ(Rows(GridTexts(Grid(kConfig))),
              (Cells{{u"Source:", u"basic"}, {u"Number of downloads:", u"0"}, {u"Service:", u"HTTP"}}));
}

// The older file holds blocks instead of records, and the page depends on which block is present:
// 46 brings the download tab, 43 does not.
TEST_F(IpTestPages, OlderProtocolOffersTheDownloadPageOnlyWithItsBlock) {
    Bytes block = Download46(2, 5);
    // The block names its type in its first byte, which Download46 leaves at zero.
    block[0] = 46;
    ASSERT_NE(OpenFile(OldBlockProtocolFile({block})), nullptr);
    ASSERT_NE(SelectTab(u"Download"), nullptr);
    EXPECT_EQ(Rows(GridTexts(Grid(kConfig)))[0], (std::vector<std::u16string>{u"Source:", u"http://srv/f"}));
    // With a time of 5 ms the rate row drops out, leaving probes, size and time.
    EXPECT_EQ(Rows(GridTexts(Grid(kResult))).size(), 3u);

    ASSERT_NE(OpenFile(OldBlockProtocolFile({OldBlock(43, 94)})), nullptr);
    EXPECT_EQ(SelectTab(u"Download"), nullptr);
}

// Covers no day, one day and several days. The last value is the largest DWORD: 49 days take
// 4233600000 ms, and the remaining 61367295 ms are 17:02:47:295. Signed arithmetic would make it
// negative.
TEST(IpTestTexts, DurationsReadDaysAndTheFullUnsignedRange) {
    const std::pair<DWORD, const char16_t*> cases[] = {
        {999, u"00:00:00:999"},
        {90061001, u"1 day, 01:01:01:001"},
        {172800000, u"2 days, 00:00:00:000"},
        {4294967295u, u"49 days, 17:02:47:295"},
    };
    for (const auto& [ms, text] : cases)
        EXPECT_EQ(IpDurationText(ms), CString(text)) << ms;
}

// Runs each TEST_P above twice, with GetParam returning 5 and then 6; the TEST_F and TEST cases
// run once.
INSTANTIATE_TEST_SUITE_P(Versions, IpTestVersions, ::testing::Values(5, 6));

} // namespace iptest::download_test
