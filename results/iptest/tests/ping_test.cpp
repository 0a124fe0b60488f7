// The ping pages through the test host: type 43 with its result or exit
// status block, 257 and 296 with their test error rows below the results,
// the DNS lookup, the flagged records, the older ping page of type 38 by
// tester kind, and the older protocol's ping blocks.
#include "iptest_host.h"

#include "iptestresource.h"

namespace iptest::ping_test {

// Writes ping record bodies byte by byte, opens them through the test host and compares grids,
// single controls and CSV sections with expected texts. PutConfig() and PutResult() fill the two
// blocks that the record types share, at an offset that differs by type, and each test adds the
// flags and error bytes around them. The expected result rows and lines are shared in the same
// way, so a change to PutResult() must be matched in kResultRows and kResultLines. A tab is
// selected before its controls are read, and same-titled tabs are picked by index.
constexpr int kConfig = IDC_PING02_CONFIG_GRID, kResult = IDC_PING02_RESULT_GRID;

// tagPingConfig at offset: destination 192.168.0.1 or a name, pings,
// delay 100, packet size 64, fragmentation.
void PutConfig(Bytes& b, size_t at, BYTE destinationType, DWORD pings, BYTE fragmentation) {
    b[at] = destinationType;
    // The destination field runs from at + 1 to at + 50. Types other than 1, the unknown 7
    // included, get the four address bytes, last octet first: 1, 0, 168, 192 reads as 192.168.0.1.
    if (destinationType == 1)
        PutText(b, at + 1, "example.org");
    else
        b[at + 1] = 1, b[at + 2] = 0, b[at + 3] = 168, b[at + 4] = 192;
    PutLittleD(b, at + 51, pings);
    PutLittleW(b, at + 55, 100);
    PutLittleW(b, at + 57, 64);
    b[at + 59] = fragmentation;
}

void PutResult(Bytes& b, size_t at) {
    // The five counters become 10, 9, 8, 7, 6. The second is then overwritten, so 9 does not
    // appear in the expected rows.
    for (DWORD i = 0; i < 5; ++i)
        PutLittleD(b, at + 4 * i, 10 - i);
    PutLittleD(b, at + 4, 4000000000u); // an unsigned count above 2^31
    // The record order is minimum, average, maximum, while the page lists the maximum before the
    // average. Three different values expose a mix-up. Times are in thousandths of a millisecond:
    // 2630 shows as 2,630 ms.
    PutLittleD(b, at + 20, 2630);
    PutLittleD(b, at + 24, 3000);
    PutLittleD(b, at + 28, 12345678);
}

const Cells kResultRows = {{u"Sent:", u"10"},
                           {u"Received:", u"4000000000"},
                           {u"Repeated:", u"8"},
                           {u"Checksum Error:", u"7"},
                           {u"Error:", u"6"},
                           {u"Minimum Time:", u"2,630 ms"},
                           {u"Maximum Time:", u"12345,678 ms"},
                           {u"Average Time:", u"3,000 ms"}};
// Same order as the rows on screen, but the unit of a time stands in a field of its own.
const std::vector<std::u16string> kResultLines = {u";Sent:;10;",
                                                  u";Received:;4000000000;",
                                                  u";Repeated:;8;",
                                                  u";Checksum Error:;7;",
                                                  u";Error:;6;",
                                                  u";Minimum Time:;2,630;ms;",
                                                  u";Maximum Time:;12345,678;ms;",
                                                  u";Average Time:;3,000;ms;"};

TEST_P(IpTestVersions, PingType43ConfigurationResultAndExitBlock) {
    const int version = GetParam();
    // Zero pings means Continuous. Destination type 7 has no text of its own: the type row shows
    // the unknown-value text and the destination row is dropped, although address bytes are
    // present.
    struct Case {
        BYTE destinationType, valid;
        DWORD pings;
        Cells config;
        std::vector<std::u16string> configLines;
    } cases[] = {
        {0,
         1,
         0,
         {{u"Destination type:", u"Number"},
          {u"Destination number:", u"192.168.0.1"},
          {u"Number of pings:", u"Continuous"},
          {u"Delay:", u"100 ms"},
          {u"Packet size:", u"64 Byte"},
          {u"Fragmentation:", u"Auto"}},
         {u";Destination type:;Number;", u";Destination number:;192.168.0.1;",
          u";Number of pings:;Continuous;", u";Delay:;100;ms;", u";Packet size:;64;Byte;",
          u";Fragmentation:;Auto;"}},
        {1,
         0,
         5,
         {{u"Destination type:", u"Name"},
          {u"Destination name:", u"example.org"},
          {u"Number of pings:", u"5"},
          {u"Delay:", u"100 ms"},
          {u"Packet size:", u"64 Byte"},
          {u"Fragmentation:", u"Auto"}},
         {u";Destination type:;Name;", u";Destination name:;example.org;", u";Number of pings:;5;",
          u";Delay:;100;ms;", u";Packet size:;64;Byte;", u";Fragmentation:;Auto;"}},
        {7,
         0,
         5,
         {{u"Destination type:", u"!!! Unknown value !!!"},
          {u"Number of pings:", u"5"},
          {u"Delay:", u"100 ms"},
          {u"Packet size:", u"64 Byte"},
          {u"Fragmentation:", u"Auto"}},
         {u";Destination type:;!!! Unknown value !!!;", u";Number of pings:;5;", u";Delay:;100;ms;",
          u";Packet size:;64;Byte;", u";Fragmentation:;Auto;"}},
    };
    const std::u16string testError = U16(CErrors().GetIpTestErrorText(3));
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.destinationType));
        // 94 bytes: one leading byte, 60 of configuration from 1, the valid flag at 61 and 32 of
        // result from 62. Without a valid result the exit block starts at the same byte 62.
        Bytes b(94, 0);
        PutConfig(b, 1, c.destinationType, c.pings, 2);
        b[61] = c.valid;
        if (c.valid)
            PutResult(b, 62);
        else
            b[62] = 3; // the exit block's test error; no PPPd or script status
        ASSERT_NE(OpenProtocol(version, {Rec(version, 43, b)}), nullptr);
        ASSERT_NE(SelectTab(u"Ping"), nullptr);
        EXPECT_EQ(Rows(GridTexts(Grid(kConfig))), c.config);
        const Cells result = c.valid ? kResultRows : Cells{{u"Test Error:", testError}};
        EXPECT_EQ(Rows(GridTexts(Grid(kResult))), result);
        const std::vector<std::u16string> tail =
            c.valid ? kResultLines : std::vector<std::u16string>{u";Test Error:;" + testError + u";"};
        // The whole section is compared, so an extra or missing line fails as well as a wrong one.
        EXPECT_EQ(Section(ExportCsv(), u"Ping"),
                  Plus(Plus(std::vector<std::u16string>{u"Ping;"}, c.configLines), tail));
    }
}

TEST_P(IpTestVersions, PingTestErrorRowsStandBelowResultAndDnsRows) {
    const int version = GetParam();
    const std::u16string error = U16(CErrors().GetResultErrorText(2));
    const std::u16string exit = U16(CErrors().GetPingErrorText(8));
    const Cells errors = {{u"Test Error:", error}, {u"Exit status:", exit}, {u"Error number:", u"300"}};
    const std::vector<std::u16string> errorLines = {u";Test Error:;" + error + u";",
                                                    u";Exit status:;" + exit + u";", u";Error number:;300;"};
    // Writes the eight header bytes: the results flag first, the test error at + 3, the exit
    // status at + 5 and the error number as a word at + 6. The offset is a parameter because the
    // header starts at byte 0 in type 257 and at byte 1 in type 296.
    auto header = [](Bytes& b, size_t at, BYTE results) {
        b[at] = results;
        b[at + 3] = 2;
        b[at + 4] = 1, b[at + 5] = 8;
        PutLittleW(b, at + 6, 300);
    };
    // The error bytes are set in both passes. On screen the error rows appear with and without
    // results, but the CSV has them just when there are no results.
    for (BYTE results : {0, 1}) {
        SCOPED_TRACE(int(results));
        Bytes b257(100, 0);
        header(b257, 0, results);
        PutConfig(b257, 8, 0, 1, 0);
        PutResult(b257, 68);
        Bytes b296(237, 0);
        header(b296, 1, results);
        b296[9] = 1; // IPv6 destination
        // The address is eight words from byte 10, so byte 24 is the last one. The five zero words
        // between collapse to "::", and the remaining groups keep four digits, giving
        // 2001:0db8::0001.
        PutLittleW(b296, 10, 0x2001), PutLittleW(b296, 12, 0xdb8), PutLittleW(b296, 24, 1);
        // The IPv6 configuration has its own layout, so PutConfig() is not used here; the ping
        // count sits at byte 90.
        PutLittleD(b296, 90, 3);
        PutResult(b296, 99);
        b296[131] = 1;
        PutText(b296, 132, "dns.example");
        // The looked-up address fills the last four bytes of the body, 233 to 236, last octet
        // first: 4, 0, 0, 8 reads as 8.0.0.4.
        b296[132 + 80] = 0, b296[132 + 99] = 1, b296[132 + 101] = 4, b296[132 + 104] = 8;
        ASSERT_NE(OpenProtocol(version, {Rec(version, 257, b257), Rec(version, 296, b296)}), nullptr);
        const Cells dns = {{u"DNS lookup destination:", u"dns.example"},
                           {u"DNS lookup IPv4 address:", u"8.0.0.4"}};

        ASSERT_NE(SelectTab(u"Ping", 0), nullptr);
        Cells rows257 = results ? kResultRows : Cells{};
        rows257.insert(rows257.end(), errors.begin(), errors.end());
        EXPECT_EQ(Rows(GridTexts(Grid(kResult))), rows257);

        ASSERT_NE(SelectTab(u"Ping", 1), nullptr);
        const Cells config296 = Rows(GridTexts(Grid(kConfig)));
        ASSERT_EQ(config296.size(), 5u);
        EXPECT_EQ(config296[0], (std::vector<std::u16string>{u"IPv6 address:", u"2001:0db8::0001"}));
        EXPECT_EQ(config296[1][1], u"3");
        // The DNS rows are expected in both passes, between the results, if present, and the
        // errors.
        Cells rows296 = results ? kResultRows : Cells{};
        rows296.insert(rows296.end(), dns.begin(), dns.end());
        rows296.insert(rows296.end(), errors.begin(), errors.end());
        EXPECT_EQ(Rows(GridTexts(Grid(kResult))), rows296);

        const std::u16string csv = ExportCsv();
        const std::vector<std::u16string> lines257 = Section(csv, u"Ping", 0),
                                          lines296 = Section(csv, u"Ping", 1);
        // Seven lines come before the tail: the title and six configuration lines. Checking the
        // size first keeps begin() + 7 inside the vector.
        ASSERT_EQ(lines257.size(), 7 + (results ? kResultLines.size() : errorLines.size()));
        EXPECT_EQ(std::vector<std::u16string>(lines257.begin() + 7, lines257.end()),
                  results ? kResultLines : errorLines);
        // Without results the CSV leaves out the DNS lines too, although the screen still shows
        // those rows.
        const std::vector<std::u16string> tail296 =
            results ? Plus(kResultLines, std::vector<std::u16string>{u";DNS lookup destination:;dns.example;",
                                                                     u";DNS lookup IPv4 address:;8.0.0.4;"})
                    : errorLines;
        // Six lines here, since the IPv6 configuration has five rows instead of six.
        ASSERT_EQ(lines296.size(), 6 + tail296.size());
        EXPECT_EQ(std::vector<std::u16string>(lines296.begin() + 6, lines296.end()), tail296);
    }
}

TEST_P(IpTestVersions, FlaggedPingRecordsOnlyType43IsConverted) {
    const int version = GetParam();
    Bytes b(94, 0);
    PutConfig(b, 1, 0, 0, 1);
    // These offsets are PutConfig()'s 51, 55 and 57 moved by the leading byte, and they overwrite
    // its little-endian values. Left unconverted, the delay of 250 (0x00FA) would read as 64000.
    PutBigD(b, 52, 7);
    PutBigW(b, 56, 250);
    PutBigW(b, 58, 1500);
    b[61] = 1;
    PutBigD(b, 62, 9);
    // Byte 82 is the minimum time, 20 bytes into the result block at 62. Counters left at zero
    // still get their rows, hence eight below.
    PutBigD(b, 82, 2630);
    ASSERT_NE(
        OpenProtocol(version, {Rec(version, 0x8000 | 43, b), Rec(version, 0x8000 | 257, Bytes(100, 1))}),
        nullptr);
    ASSERT_NE(SelectTab(u"Ping", 0), nullptr);
    const Cells config = Rows(GridTexts(Grid(kConfig)));
    ASSERT_EQ(config.size(), 6u);
    EXPECT_EQ(config[2][1], u"7");
    EXPECT_EQ(config[3][1], u"250 ms");
    EXPECT_EQ(config[4][1], u"1500 Byte");
    const Cells result = Rows(GridTexts(Grid(kResult)));
    ASSERT_EQ(result.size(), 8u);
    EXPECT_EQ(result[0][1], u"9");
    EXPECT_EQ(result[5][1], u"2,630 ms");
    ASSERT_NE(SelectTab(u"Ping", 1), nullptr);
    // One row is the heading alone: the flagged 257 has its tab but shows no values, though its
    // body is filled with ones.
    EXPECT_EQ(GridTexts(Grid(kConfig)).size(), 1u);
    EXPECT_EQ(GridTexts(Grid(kResult)).size(), 1u);
    EXPECT_TRUE(Section(ExportCsv(), u"Ping", 1).empty()) << "a flagged 257 writes nothing";
}

// A type-38 body of a tester kind, protocol and test.
Bytes Ping38(BYTE kind, BYTE protocol, BYTE test, BYTE valid) {
    // 167 bytes of settings and 32 of result. Byte 0 stays zero here; the older protocol's test
    // puts the block type there.
    Bytes b(199, 0);
    b[1] = kind, b[2] = protocol, b[3] = test;
    b[4] = 8, b[5] = 35, b[6] = 1;
    PutText(b, 7, "user");
    PutText(b, 57, "secret");
    PutConfig(b, 77, 0, 4, 0);
    // Must follow PutConfig(), whose fragmentation byte lands here too (77 + 59 = 136). In this
    // body the byte is the LAN IP mode, and 1 shows as DHCP client; the type 38 page has no
    // fragmentation row.
    b[136] = 1;
    b[137] = 2, b[140] = 10; // 10.0.0.2
    b[141] = 0, b[142] = 255, b[143] = 255, b[144] = 255;
    b[145] = 1, b[148] = 10; // 10.0.0.1
    // The WAN mode, where 0 shows as Static IP. Its mask and gateway at 154 to 161 are left zero
    // and are expected as 0.0.0.0.
    b[149] = 0;
    b[150] = 5, b[153] = 62;
    b[162] = 53, b[165] = 10;
    b[166] = valid;
    // The flag at 166 decides how the bytes from 167 on are read: as counters and times, or as the
    // test error 1 and the PPPd exit status 4.
    if (valid)
        PutResult(b, 167);
    else
        b[167] = 1, b[168] = 1, b[169] = 4, b[170] = 0;
    return b;
}

TEST_P(IpTestVersions, OlderPingRowsFollowTheTesterKind) {
    const int version = GetParam();
    const Cells pingRows = {{u"Destination type:", u"Number"},
                            {u"Destination number:", u"192.168.0.1"},
                            {u"Number of pings:", u"4"},
                            {u"Delay:", u"100 ms"},
                            {u"Packet size:", u"64 Byte"}};
    // The body is the same in each case apart from kind, protocol and test, so these three alone
    // decide the rows. The modem shows LAN rows, PPPoA the user name and a masked password, IPoA
    // the WAN rows. The bridge test has no ping rows, while the unknown test 9 keeps them.
    struct Case {
        const char* name;
        BYTE kind, protocol, test;
        Cells rows;
    } cases[] = {
        {"modem, IP, ping", 32, 3, 2,
         Plus(Cells{{u"Mode:", u"ZODOV-MODEM"},
                    {u"Protocol:", u"IP"},
                    {u"Test:", u"Ping"},
                    {u"LAN IP mode:", u"DHCP client"},
                    {u"LAN Local IP:", u"10.0.0.2"},
                    {u"LAN Net mask:", u"255.255.255.0"},
                    {u"", u"10.0.0.1"},
                    {u"Name Server 1 IP:", u"10.0.0.53"}},
              pingRows)},
        {"PC tester 24: no ATM rows",
         24,
         4,
         0,
         {{u"Mode:", u"PC-ZODOV-ADSL"}, {u"Protocol:", u"EoA"}, {u"Test:", u"Bridge"}}},
        {"ADSL, PPPoA", 14, 1, 2,
         Plus(Cells{{u"Mode:", u"ZODOV-ADSL"},
                    {u"Protocol:", u"PPPoA"},
                    {u"Test:", u"Ping"},
                    {u"VPI:", u"8"},
                    {u"VCI:", u"35"},
                    {u"Encapsulation:", u"VC MUX"},
                    {u"PPP User name:", u"user"},
                    {u"PPP Password:", u"*****"}},
              pingRows)},
        {"ADSL, IPoA: WAN and name server rows", 14, 2, 9,
         Plus(Cells{{u"Mode:", u"ZODOV-ADSL"},
                    {u"Protocol:", u"IPoA"},
                    {u"Test:", u"!!! Unknown value !!!"},
                    {u"VPI:", u"8"},
                    {u"VCI:", u"35"},
                    {u"Encapsulation:", u"VC MUX"},
                    {u"WAN IP mode:", u"Static IP"},
                    {u"WAN Local IP:", u"62.0.0.5"},
                    {u"WAN Net mask:", u"0.0.0.0"},
                    {u"WAN Gateway IP:", u"0.0.0.0"},
                    {u"Name Server 1 IP:", u"10.0.0.53"}},
              pingRows)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(OpenProtocol(version, {Rec(version, 38, Ping38(c.kind, c.protocol, c.test, 1))}), nullptr);
        ASSERT_NE(SelectTab(u"Ping"), nullptr);
        EXPECT_EQ(Rows(GridTexts(Grid(IDC_PING_CONFIG_GRID))), c.rows);
        // The older page shows its results in separate controls, not in a grid. Read as signed,
        // this count would come out negative.
        EXPECT_EQ(Text(IDC_PING_RECEIVED), CString(u"4000000000"));
        EXPECT_EQ(Text(IDC_PING_MAX), CString(u"12345,678 ms"));
        EXPECT_TRUE(Visible(IDC_PING_SENT));
        EXPECT_FALSE(Visible(IDC_PING_TEST_ERROR));
    }
    EXPECT_TRUE(Section(ExportCsv(), u"Ping").empty()) << "type 38 has no CSV";
}

TEST_F(IpTestPages, OlderProtocolPingBlocksAndTheExitLines) {
    Bytes ping02 = OldBlock(43, 94);
    PutConfig(ping02, 1, 0, 2, 0);
    ping02[61] = 1;
    PutResult(ping02, 62);
    Bytes ping38 = Ping38(32, 3, 2, 0);
    // A block of the older protocol carries its type in byte 0, which Ping38() left at zero.
    ping38[0] = 38;
    ASSERT_NE(OpenFile(OldBlockProtocolFile({ping38, ping02})), nullptr);
    const std::vector<std::u16string> tabs = TabTexts(view);
    // Counted first, so that a missing tab is reported as such and not just as a failed selection.
    EXPECT_EQ(std::count(tabs.begin(), tabs.end(), u"Ping"), 2);
    ASSERT_NE(SelectTab(u"Ping", 0), nullptr);
    // Valid is 0 in this block, so the result controls and their labels give way to the error
    // lines.
    EXPECT_FALSE(Visible(IDC_PING_SENT));
    EXPECT_FALSE(Visible(IDC_PING_MIN_LABEL));
    EXPECT_TRUE(Visible(IDC_PING_TEST_ERROR));
    EXPECT_EQ(Text(IDC_PING_TEST_ERROR), CErrors().GetIpTestErrorText(1));
    EXPECT_TRUE(Visible(IDC_PING_PPPD));
    EXPECT_EQ(Text(IDC_PING_PPPD), CErrors().GetPppExitText(4));
    // Byte 170 is zero, so the script line stays hidden while the PPPd line beside it is shown.
    EXPECT_FALSE(Visible(IDC_PING_SCRIPT_LABEL));
    ASSERT_NE(SelectTab(u"Ping", 1), nullptr);
    EXPECT_EQ(Rows(GridTexts(Grid(kResult))), kResultRows);

    // A block of type 46 must not bring up a Ping tab.
    ASSERT_NE(OpenFile(OldBlockProtocolFile({OldBlock(46, 188)})), nullptr);
    EXPECT_EQ(SelectTab(u"Ping"), nullptr);
}

} // namespace iptest::ping_test
