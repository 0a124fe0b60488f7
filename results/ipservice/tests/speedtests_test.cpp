// The speed test pages: iPerf client, Truepace Formal and Direct, Ookla, on
// screen and in the CSV export.
#include "ipservice_host.h"

#include "speedtests_data.h"
#include "spreadsheet.h"

namespace ipservicetest {
namespace speedtests_test {

// Show returns its grids in the order of the ids passed to it, so the index into grids follows
// that list: with {kSettings, kResult} the results are grids[1], with {kResult} alone they are
// grids[0].
constexpr int kSettings = 7634, kResult = 7018, kDirections = 7019;

// ---- iPerf ----

struct IperfOffsets {
    // Byte positions within the record body. Zero in shift, auth or serverVersion means that the
    // layout lacks this part, and Iperf() then leaves it out.
    size_t shift, auth, results, ipVersion, dnsPresent, serverVersion, testError, size;
};
// The last return serves both 597 and 611. In each layout ipVersion is results + 88, which is two
// 43-byte direction blocks and two presence bytes (94 + 88 = 182), and size is testError + 8. A
// layout with shift 1 has one byte more at 88, so the bandwidth limit and window size move up by
// one.
IperfOffsets IperfAt(WORD type) {
    if (type == 555) return {0, 0, 94, 182, 183, 0, 289, 297};
    if (type == 577) return {0, 94, 196, 284, 285, 286, 396, 404};
    return {1, 95, 197, 285, 286, 287, 397, 405};
}

// A direction block: duration, amount, bandwidth, retries, loss, RTT.
void PutDirection(Bytes& b, size_t at, BYTE direction) {
    // The numbers are stored in thousandths of the unit shown: 10000 becomes "10.000 s", 12345
    // "12.345 MByte" and 1500 "1.500 ms". The loss is in hundredths, so 12 reads "0.12 %". Retries
    // and loss are both filled whatever the protocol, so the page has to choose between them.
    PutLittleD(b, at + 6, 10000);
    b[at + 15] = 2;
    PutLittleD(b, at + 16, 12345);
    b[at + 20] = 2;
    PutLittleD(b, at + 21, 94500);
    PutLittleD(b, at + 27, 3);
    PutLittleW(b, at + 36, 12);
    PutLittleD(b, at + 38, 1500);
    // The last of the block's 43 bytes; the second block therefore starts at results + 43.
    b[at + 42] = direction;
}

// Builds a whole iPerf body. A flag of 1 stands for an existing result and 0 for a failed test;
// presentA and presentB announce the send and receive blocks; protocol 0 is TCP, 1 is UDP, and 2
// is neither.
Bytes Iperf(WORD type, BYTE flag, BYTE presentA, BYTE presentB, BYTE protocol) {
    const IperfOffsets o = IperfAt(type);
    Bytes b(o.size, 0);
    PutIp(b, 1, 192, 0, 2, 10);
    b[81] = 1;
    b[82] = 2;
    PutLittleW(b, 83, 5201);
    b[85] = protocol;
    PutLittleW(b, 86, 10);
    // The number of parallel streams, in the layouts that have the extra byte. Without it, byte 88
    // is already the bandwidth limit switch, so this write must stay conditional.
    if (o.shift) b[88] = 4;
    b[88 + o.shift] = 1;
    PutLittleW(b, 89 + o.shift, 100);
    b[91 + o.shift] = 1;
    PutLittleW(b, 92 + o.shift, 64);
    if (o.auth) {
        b[o.auth] = 1;
        PutText(b, o.auth + 52, "tester");
    }
    // Both blocks carry the same numbers, so a test can tell the columns apart by their heading
    // but not by their values.
    PutDirection(b, o.results, 0);
    PutDirection(b, o.results + 43, 1);
    b[o.results + 86] = presentA;
    b[o.results + 87] = presentB;
    // With 251 the result grid has no IP version row; the Formal records use 2 instead and get the
    // unknown value text.
    b[o.ipVersion] = 251;
    // Five bytes: presence, major, minor, patch and kind. 3, 1, 2 and kind 3 give "3.1.2 Release".
    // 555 has no such block, and writing at offset 0 would spoil the start of the body.
    if (o.serverVersion) {
        b[o.serverVersion] = 1;
        b[o.serverVersion + 1] = 3;
        b[o.serverVersion + 2] = 1;
        b[o.serverVersion + 3] = 2;
        b[o.serverVersion + 4] = 3;
    }
    b[o.testError] = flag;
    b[o.testError + 3] = 2; // a test error code
    return b;
}

// Compares whole grids and the whole export, so an added, lost or reordered row fails here. The
// later checks look at single rows and rely on this full comparison for the rest.
TEST_P(IpServicePages, IperfSettingsAndResults) {
    std::vector<Rows> grids = Show(597, Iperf(597, 1, 1, 1, 0), {}, {kSettings, kResult}, u"iPerf-Client");
    EXPECT_EQ(grids[0], (Rows{{u"Parameter", u"Value"},
                              {u"IPv4 address:", u"192.0.2.10"},
                              {u"Mode:", u"Send/Receive"},
                              {u"Version:", u"3"},
                              {u"Port:", u"5201"},
                              {u"Protocol:", u"TCP"},
                              {u"Duration:", u"10 s"},
                              {u"Number of parallel streams:", u"4"},
                              {u"Bandwidth limit:", u"Yes"},
                              {u"Bandwidth limit:", u"100 MBit/s"},
                              {u"Window size type:", u"Userdefined"},
                              {u"Window size:", u"64 kByte"},
                              {u"Use authentication:", u"Yes"},
                              {u"User Name:", u"tester"},
                              {u"Password:", u"*****"}}));
    // With TCP the retries and the round trip time are shown and the packet loss is not, although
    // the record holds a loss of 12. Rows that do not belong to a direction leave the third cell
    // empty.
    EXPECT_EQ(grids[1], (Rows{{u"", u"Send", u"Receive"},
                              {u"Bandwidth:", u"94.500 MBit/s", u"94.500 MBit/s"},
                              {u"Total transfered:", u"12.345 MByte", u"12.345 MByte"},
                              {u"Test duration:", u"10.000 s", u"10.000 s"},
                              {u"TCP retry:", u"3 ", u"3 "},
                              {u"RTT:", u"1.500 ms", u"1.500 ms"},
                              {u"iPerf server version:", u"3.1.2 Release", u""},
                              {u"Zodov\u00ae Truepace server:", u"Yes", u""}}));
    // Show also refills the fixture's lines with the export of this record. Settings put the unit
    // in a field of its own (";Duration:;10;s;"), while results keep it with the number ("10.000
    // s"). The "Parameter / Value" heading is not exported, and an empty last cell is dropped.
    EXPECT_EQ(lines, (Lines{u"iPerf-Client;", u";IPv4 address:;192.0.2.10;", u";Mode:;Send/Receive;",
                            u";Version:;3;", u";Port:;5201;", u";Protocol:;TCP;", u";Duration:;10;s;",
                            u";Number of parallel streams:;4;", u";Bandwidth limit:;Yes;",
                            u";Bandwidth limit:;100;MBit/s;", u";Window size type:;Userdefined;",
                            u";Window size:;64;kByte;", u";Use authentication:;Yes;", u";User Name:;tester;",
                            u";Password:;*****;", u";;Send;Receive;", u";Bandwidth:;94.500 MBit/s;94.500 MBit/s;",
                            u";Total transfered:;12.345 MByte;12.345 MByte;", u";Test duration:;10.000 s;10.000 s;",
                            u";TCP retry:;3 ;3 ;", u";RTT:;1.500 ms;1.500 ms;", u";iPerf server version:;3.1.2 Release;",
                            u";Zodov\u00ae Truepace server:;Yes;"}));
    // 611 is 597.
    const Lines lines597 = lines;
    // The lines of 597 had to be copied first, since this call overwrites them.
    grids = Show(611, Iperf(611, 1, 1, 1, 0), {}, {kResult}, u"iPerf-Client");
    EXPECT_EQ(lines, lines597);

    // B alone stands in column 1; UDP has the packet loss; the export keeps both columns.
    grids = Show(577, Iperf(577, 1, 0, 1, 1), {}, {kResult}, u"iPerf-Client");
    // presentA is 0 here, so the heading has two cells and the receive values move from column 2
    // to column 1.
    EXPECT_EQ(grids[0][0], (std::vector<std::u16string>{u"", u"Receive"}));
    EXPECT_EQ(grids[0][4], (std::vector<std::u16string>{u"Packet loss:", u"0.12 %"}));
    // The send column is exported from its block even though its presence byte is 0.
    EXPECT_NE(std::find(lines.begin(), lines.end(), u";Packet loss:;0.12 %;0.12 %;"), lines.end());

    // 555, result flag 0: no table, the test error right under the header;
    // the export has the test error lines where the table would be.
    grids = Show(555, Iperf(555, 0, 1, 1, 2), {}, {kResult}, u"iPerf-Client");
    // Both directions are marked present, yet the failed flag wins in this layout and none of
    // their rows appear.
    EXPECT_EQ(Labels(grids[0]), (std::vector<std::u16string>{u"", u"Test Error:"}));
    // rfind with position 0 matches at the very start or not at all, so this is a "starts with"
    // test that leaves the error's wording open.
    EXPECT_EQ(lines.back().rfind(u";Test Error:;", 0), 0u);
    // 577, result flag 0: the table, then the test error last.
    grids = Show(577, Iperf(577, 0, 1, 0, 2), {}, {kResult}, u"iPerf-Client");
    // Protocol 2 keeps the row where TCP has its retries and UDP its loss, but with an empty
    // label, and the round trip time row is gone.
    EXPECT_EQ(Labels(grids[0]), (std::vector<std::u16string>{u"", u"Bandwidth:", u"Total transfered:",
                                                              u"Test duration:", u"", u"iPerf server version:",
                                                              u"Zodov\u00ae Truepace server:", u"Test Error:"}));
}

// A minor version of 251 drops minor and patch together, so 3, 251, 0 is just "3". Kind 4 adds
// nothing, while kind 7 leaves a trailing blank that belongs to the expected text.
TEST(IperfServerVersion, Texts) {
    const struct {
        BYTE major, minor, patch, kind;
        std::u16string text;
    } cases[] = {{3, 251, 0, 3, u"3 Release"}, {2, 0, 5, 4, u"2.0.5"}, {2, 0, 5, 7, u"2.0.5 "}, {1, 2, 3, 0, u"1.2.3 Alpha"}};
    for (const auto& c : cases) {
        // The leading byte is the presence byte of the record's block. It is 0 here and the text
        // still comes out, so the caller has to check presence itself.
        const Bytes block{0, c.major, c.minor, c.patch, c.kind};
        EXPECT_EQ(std::u16string(IperfServerVersionText(IpBytes{block.data(), block.size()}).GetString()), c.text);
    }
}

// ---- Truepace Formal ----

Bytes Formal(WORD type, BYTE flag) {
    // 565 has no authentication part, so its result starts at 88 instead of 190. The IP version
    // follows the duration's four bytes: 88 + 44 + 4 = 136 for 565, 190 + 44 + 4 = 238 for 578 and
    // 612, and 190 + 48 + 4 = 242 for 629.
    const bool auth = type != 565;
    const size_t result = auth ? 190 : 88, testError = type == 565 ? 243 : type == 629 ? 354 : 350;
    const size_t ipVersion = type == 565 ? 136 : type == 629 ? 242 : 238;
    Bytes b(testError + 8, 0);
    PutIp(b, 1, 198, 51, 100, 7);
    PutLittleW(b, 81, 5001);
    PutLittleW(b, 83, 5201);
    b[85] = 2; // an unknown version selector
    PutLittleW(b, 86, 30);
    if (auth) b[88] = 251; // authentication absent
    PutLittleW(b, result, 1500);
    PutLittleD(b, result + 2, 25000);
    // Form 1 stores the throughput before its prefix byte, forms 2 and 3 after it. Either way the
    // two fill bytes 0 to 4, so the fields from 5 on stay put. Form 3 widens the last field from
    // two bytes to four, which makes a direction 21 bytes instead of 19.
    const int form = type == 629 ? 3 : type == 612 ? 2 : 1;
    const size_t size = form == 3 ? 21 : 19;
    for (size_t d = 0; d < 2; ++d) {
        const size_t at = result + 6 + size * d;
        PutLittleD(b, at + (form == 1 ? 0 : 1), 0xFFFFFFFF);
        b[at + (form == 1 ? 4 : 0)] = 2;
        PutLittleD(b, at + 5, 7);
        PutLittleD(b, at + 9, 26000);
        PutLittleW(b, at + 13, 105);
        PutLittleW(b, at + 15, 9950);
        if (form == 3)
            PutLittleD(b, at + 17, 0xFFFFFFFB);
        else
            PutLittleW(b, at + 17, 250);
    }
    // Six bytes of MTU and round trip time, then two directions: 6 + 2 * 19 = 44, or 6 + 2 * 21 =
    // 48. The duration is stored with seconds first, then minutes, then a two-byte hour count, so
    // 3, 2, 123 reads "123:02:03".
    const size_t duration = result + (form == 3 ? 48 : 44);
    b[duration] = 3;
    b[duration + 1] = 2;
    PutLittleW(b, duration + 2, 123);
    b[ipVersion] = 2;
    b[testError] = flag;
    b[testError + 3] = 2;
    return b;
}

TEST_P(IpServicePages, TruepaceFormalLayouts) {
    for (WORD type : {565, 578, 612, 629}) {
        SCOPED_TRACE(type);
        const std::vector<Rows> grids = Show(type, Formal(type, 1), {}, {kSettings, kResult, kDirections},
                                             u"Truepace Formal");
        // No authentication row is expected: 565 cannot store one, and the others carry 251 there.
        EXPECT_EQ(Labels(grids[0]), (std::vector<std::u16string>{u"Parameter", u"IPv4 address:", u"Version:",
                                                                  u"Port version 2:", u"Port version 3:",
                                                                  u"Test duration:"}));
        EXPECT_EQ(ValueOf(grids[0], u"Version:"), u"!!! Unknown value !!!");
        // With a result the screen still tells the test error.
        EXPECT_EQ(ValueOf(grids[1], u"Duration:"), u"123:02:03");
        EXPECT_EQ(ValueOf(grids[1], u"Round trip time:"), u"25.000 ms");
        EXPECT_EQ(ValueOf(grids[1], u"Path MTU:"), u"1500 Byte");
        EXPECT_NE(ValueOf(grids[1], u"Test Error:"), u"<none>");
        EXPECT_EQ(ValueOf(grids[1], u"IP version:"), u"!!! Unknown value !!!");
        EXPECT_EQ(ValueOf(grids[1], u"iPerf server version:"), type == 565 ? u"<none>" : u"0.0.0 Alpha");
        // The heading and six value rows. This has to be an ASSERT, because the checks below index
        // up to row 6.
        ASSERT_EQ(grids[2].size(), 7u);
        // The throughput has no sentinel texts: all bits set is a number.
        ASSERT_EQ(grids[2][1].size(), 3u);
        EXPECT_EQ(grids[2][1][0], u"TCP throughput:");
        // 0xFFFFFFFF is 4294967295, in thousandths 4294967.295. Only the whole part and the unit
        // are compared, not the decimals.
        EXPECT_EQ(grids[2][1][1].rfind(u"4294967.", 0), 0u);
        EXPECT_EQ(grids[2][1][1].substr(grids[2][1][1].size() - 7), u" MBit/s");
        // 629 holds 0xFFFFFFFB in this field and gets dashes; the other layouts hold 250, in
        // hundredths of a percent.
        EXPECT_EQ(grids[2][6][1], type == 629 ? u"---" : u"2.50 %");
        // The export: the version after the ports, "Duration:", no test error.
        EXPECT_EQ(lines[2], u";Port version 2:;5001;");
        EXPECT_EQ(lines[4], u";Version:;!!! Unknown value !!!;");
        EXPECT_EQ(lines[5], u";Duration:;30 s;");
        EXPECT_EQ(lines[6], u";Duration:;123:02:03;");
        EXPECT_EQ(lines[9], u";;Send;Receive;");
        for (const std::u16string& line : lines)
            EXPECT_EQ(line.find(u"Test Error"), std::u16string::npos);
    }
    // No result: the test error in place of the ten result lines, no directions.
    const std::vector<Rows> grids = Show(578, Formal(578, 0), {}, {kResult, kDirections}, u"Truepace Formal");
    // Row 0 is the heading, so the error is the first item. The direction grid still exists but
    // keeps nothing except its heading row.
    EXPECT_EQ(grids[0][1][0], u"Test Error:");
    EXPECT_EQ(grids[1].size(), 1u);
    EXPECT_EQ(lines[6].rfind(u";Test Error:;", 0), 0u);
}

// ---- Truepace Direct and Ookla ----

Bytes Direct(WORD type, BYTE flag, BYTE auth) {
    // 604 has the throughput at 2 and its prefix at 6, the later layouts the prefix at 2 and the
    // throughput at 3; both fill bytes 2 to 6. The loss is the last four bytes of a direction,
    // hence 21 + 4 = 25 and 23 + 4 = 27.
    const size_t rate = type == 630 ? 27 : 25, value = type == 604 ? 2 : 3, prefix = type == 604 ? 6 : 2,
                 loss = type == 630 ? 23 : 21;
    Bytes b(231 + 24 + 2 * rate, 0);
    b[0] = flag;
    b[3] = 2;
    b[8] = 2;
    PutText(b, 9, "tp.example");
    b[8 + 81] = auth;
    PutText(b, 8 + 82, "user");
    PutText(b, 8 + 183, "Profile A");
    PutLittleD(b, 231 + 8, 0xFFFFFFFB);
    PutLittleD(b, 231 + 20, 2500);
    // Direction 0 is the download with ordinary numbers, direction 1 the upload with the two
    // special ones.
    for (size_t d = 0; d < 2; ++d) {
        const size_t at = 231 + 24 + rate * d;
        PutLittleD(b, at + value, d ? 0xFFFFFFFF : 50000);
        b[at + prefix] = 2;
        PutLittleD(b, at + loss, d ? 0xFFFFFFFB : 1250);
    }
    return b;
}

TEST_P(IpServicePages, TruepaceDirectLayouts) {
    for (WORD type : {604, 613, 630}) {
        SCOPED_TRACE(type);
        const std::vector<Rows> grids = Show(type, Direct(type, 1, 1), {}, {kSettings, kResult}, u"Truepace Direct");
        // The heading and four settings. Authentication accounts for two of them, as the run with
        // auth 0 below shows three rows.
        EXPECT_EQ(grids[0].size(), 5u);
        ASSERT_EQ(grids[1].size(), 5u);
        // The fifth row is left out of the exact comparison because its number is checked by
        // prefix. The upload loss has no row, so the throughput is the last one.
        EXPECT_EQ((Rows(grids[1].begin(), grids[1].begin() + 4)),
                  (Rows{{u"Parameter", u"Value"},
                        {u"Ping Jitter:", u"2.500 ms"},
                        {u"Download - TCP Throughput:", u"50.000 MBit/s"},
                        {u"Download - Packet loss:", u"1.250 %"}}));
        // All bits set is shown as a number; only 0xFFFFFFFB leaves a row out.
        EXPECT_EQ(grids[1][4][0], u"Upload - TCP Throughput:");
        EXPECT_EQ(grids[1][4][1].rfind(u"4294967.", 0), 0u);
        // The export's title, four settings and four results: 0xFFFFFFFB leaves a line out there
        // as well.
        EXPECT_EQ(lines.size(), 1u + 4u + 4u);
    }
    const std::vector<Rows> grids = Show(604, Direct(604, 0, 0), {}, {kSettings, kResult}, u"Truepace Direct");
    EXPECT_EQ(grids[0].size(), 3u);
    EXPECT_EQ(Labels(grids[1]), (std::vector<std::u16string>{u"Parameter", u"Test Error:"}));
    EXPECT_EQ(lines[2], u";Profile name:;Profile A;");
}

Bytes Ookla(WORD type, BYTE flag, BYTE mode, BYTE selection) {
    Bytes b(262 + 8, 0);
    b[0] = flag;
    b[3] = 2; // a test error code
    b[8] = mode;
    b[9] = selection;
    // The server number and the domain name share offset 10, and selection decides how those bytes
    // are read.
    if (selection == 0)
        PutLittleD(b, 10, 4711);
    else
        PutText(b, 10, "speed.example");
    PutText(b, 60, "Nearest");
    PutLittleD(b, 100, 0xFFFFFFFB);
    PutLittleD(b, 104, 12345);
    PutLittleD(b, 108, 94000000);
    b[112] = 2;
    PutLittleD(b, 113, 12345);
    PutLittleD(b, 117, 10000);
    // Here 0xFFFFFFFF has a text of its own, "Not received (n/r)", unlike the throughput of the
    // Truepace records, while 0xFFFFFFFB drops the row.
    PutLittleD(b, 121, 0xFFFFFFFF);
    b[125] = 1;
    PutLittleD(b, 134, 1500);
    PutText(b, 138, "Provider");
    PutLittleD(b, 168, 0xFFFFFFFB);
    PutText(b, 172, "host.example");
    // Eight characters fill bytes 262 to 269, so a reader has to stop at the record's length
    // rather than wait for a zero.
    PutText(b, 262, "abc123xy"); // runs to the record's end
    return b;
}

TEST_P(IpServicePages, OoklaResults) {
    std::vector<Rows> grids =
        Show(588, Ookla(588, 1, 1, 1), {}, {kSettings, kResult}, u"Speedtest\u00ae by Ookla\u00ae");
    EXPECT_EQ(grids[0], (Rows{{u"Parameter", u"Value"},
                              {u"Mode:", u"Manual"},
                              {u"Server profile name:", u"Nearest"},
                              {u"FQ Domain name:", u"speed.example"}}));
    EXPECT_EQ(ValueOf(grids[1], u"Ping Latency:"), u"12.345 ms");
    EXPECT_EQ(ValueOf(grids[1], u"Ping Jitter:"), u"<none>");
    EXPECT_EQ(ValueOf(grids[1], u"Download Size:"), u"12.345 MByte");
    EXPECT_EQ(ValueOf(grids[1], u"Download Elapsed time:"), u"10000 ms");
    EXPECT_EQ(ValueOf(grids[1], u"Upload Bandwidth:"), u"Not received (n/r)");
    EXPECT_EQ(ValueOf(grids[1], u"Packet loss:"), u"1.500 %");
    EXPECT_EQ(ValueOf(grids[1], u"Server ID:"), u"<none>");
    EXPECT_EQ(ValueOf(grids[1], u"Host:"), u"host.example");
    // An empty text keeps its row, on the page and in the export; compare "Server ID:", whose row
    // is missing.
    EXPECT_EQ(ValueOf(grids[1], u"Location:"), u"");
    EXPECT_EQ(ValueOf(grids[1], u"Result ID:"), u"abc123xy");
    EXPECT_EQ(grids[1].back(), (std::vector<std::u16string>{u"ISP:", u"Provider"}));
    EXPECT_NE(std::find(lines.begin(), lines.end(), u";Location:;"), lines.end());
    grids = Show(553, Ookla(553, 1, 1, 5), {}, {kSettings, kResult}, u"Speedtest\u00ae by Ookla\u00ae");
    // Selection 5 matches no kind of server.
    EXPECT_EQ(grids[0].size(), 4u); // the second row kept empty on the screen
    EXPECT_EQ(grids[0][3], (std::vector<std::u16string>{u"", u""}));
    // 553 takes the same 1500 as whole percent, where 588 takes it as thousandths.
    EXPECT_EQ(ValueOf(grids[1], u"Packet loss:"), u"1500 %");
    EXPECT_EQ(lines[3], u";Ping Latency:;12.345 ms;"); // the export writes no empty line
    grids = Show(553, Ookla(553, 0, 0, 0), {}, {kSettings, kResult}, u"Speedtest\u00ae by Ookla\u00ae");
    // In mode 0 the heading and the mode are all that is shown; the profile name and the server
    // number 4711 in the record stay hidden.
    EXPECT_EQ(grids[0].size(), 2u);
    EXPECT_EQ(Labels(grids[1]), (std::vector<std::u16string>{u"Parameter", u"Test Error:"}));
}

} // namespace speedtests_test
} // namespace ipservicetest
