// The IPTV test and info pages: configuration bits in their two orders, the
// channel block with and without the multicast source, times, durations,
// the statistics rows with their CSV separators, and the test error rows
// after the result rows.
#include "media_host.h"

#include <cstring>

#include "errortexts.h"
#include "formatters.h"
#include "iptv/iptvpages.h"
#include "mediaresource.h"

namespace mediatest {
namespace iptvtest_test {

// The channel block at the offset: flags, type, 20-byte name, destination
// 239.0.0.1, then (ssm) source 10.1.2.3, then port 5000.
void PutChannel(Bytes& b, size_t at, bool ssm, BYTE flags, BYTE type, const std::string& name) {
    b[at] = flags;
    b[at + 1] = type;
    // Copies 20 characters at most. A full name has no terminator, and a shorter one ends at the
    // zero bytes of the caller's fresh buffer.
    std::memcpy(&b[at + 2], name.data(), std::min<size_t>(name.size(), 20));
    // Addresses are stored with the last octet first, so 1, 0, 0, 239 reads 239.0.0.1.
    const BYTE dest[4] = {1, 0, 0, 239}, source[4] = {3, 2, 1, 10};
    std::memcpy(&b[at + 22], dest, 4);
    if (ssm) std::memcpy(&b[at + 26], source, 4);
    // The port closes the block, which is 32 bytes long with the source address and 28 without;
    // whatever follows moves by the same 4 bytes.
    PutLittleW(b, at + (ssm ? 30 : 26), 5000);
}

// Settings for a record of type 534 (ssm) or 297. The defaults switch on the result and its rows,
// so a test changes just what it checks. In resultFlags, 0x01 brings the channel rows, 0x02 the
// time and 0x04 the packet statistics.
struct TestRecord {
    bool ssm = true;
    BYTE present = 1, resultFlags = 0x1F, configFlags = 3, channelFlags = 0x0F, type = 0;
    std::string name = "Channel One";
    BYTE error = 0;
    WORD packetFlags = 0x0FFF, rateFlags = 0x07FF;
};

// Fills 146 bytes, or 150 with the source address. The blocks join without gaps; without the
// source they are channel at 12, time at 40, packets at 44, rates at 78, continuity counter at 118
// and delay factor at 135.
Bytes IptvTestBody(const TestRecord& t) {
    const size_t shift = t.ssm ? 4 : 0;
    Bytes b(146 + shift, 0);
    b[0] = t.present;
    b[3] = t.error;
    b[8] = t.configFlags;
    b[9] = 3;  // IGMP version
    b[10] = 1; // use IP header
    b[11] = t.resultFlags;
    PutChannel(b, 12, t.ssm, t.channelFlags, t.type, t.name);
    // Offsets count from the result flags at byte 11. Everything behind the channel block needs
    // the shift, or the source address would push the fields off their places.
    const size_t time = 11 + 29 + shift, packet = 11 + 33 + shift, cc = 11 + 107 + shift,
                 df = 11 + 124 + shift;
    // Seconds, minutes, then hours as a word: 7, 5 and 100 read 100:05:07, so the hours run on
    // past a day.
    b[time] = 7;
    b[time + 1] = 5;
    PutLittleW(b, time + 2, 100);
    PutLittleW(b, packet, t.packetFlags);
    for (size_t k = 0; k < 3; ++k) {
        PutLittleW(b, packet + 2 + 2 * k, WORD(10 + k));         // jitter
        PutLittleW(b, packet + 8 + 2 * k, WORD(20 + k));         // loss
        // Hundredths of a percent, giving 0.25, 0.50 and 0.75 %/s. The sum at packet + 30 has a
        // finer scale: 12345 reads 0.12345 %.
        PutLittleD(b, packet + 18 + 4 * k, DWORD(25 * (k + 1))); // loss ratio
    }
    PutLittleD(b, packet + 14, 99);
    PutLittleD(b, packet + 30, 12345);
    const size_t rate = packet + 34;
    PutLittleW(b, rate, t.rateFlags);
    PutLittleD(b, rate + 2, 600);         // 4800 bit/s
    // 600000000 x 8 = 4800000000, more than the 4294967295 that 32 bits hold; expected as 4.80
    // Gbit/s.
    PutLittleD(b, rate + 6, 600000000);   // beyond 32 bits once multiplied
    PutLittleD(b, rate + 10, 0xFFFFFFFE); // a sentinel code
    PutLittleD(b, rate + 14, 2048);
    // 1024 x 1024 bytes, so exactly 1.00 MB/s, while the 2048 before it is still written in Byte.
    PutLittleD(b, rate + 18, 0x100000);
    PutLittleD(b, rate + 22, 0xFFFFFFFF);
    PutLittleD(b, rate + 26, 2048);
    PutLittleW(b, rate + 30, 3);
    PutLittleW(b, rate + 32, 4);
    // The 16-bit form of the code that the byte average holds in 32 bits; both read Not received
    // (n/r), here without a unit.
    PutLittleW(b, rate + 34, 0xFFFF);
    PutLittleD(b, rate + 36, 77);
    b[cc] = 1;
    // The sum leads this block, followed by minimum, maximum and average: 40, 1, 9, 4 in the
    // record become 1, 9, 4, 40 in the grid. The delay factor block keeps its sum last.
    PutLittleD(b, cc + 1, 40);
    PutLittleD(b, cc + 5, 1);
    PutLittleD(b, cc + 9, 9);
    PutLittleD(b, cc + 13, 4);
    b[df] = 1;
    PutLittleW(b, df + 1, 2);
    PutLittleW(b, df + 3, 8);
    PutLittleW(b, df + 5, 5);
    PutLittleD(b, df + 7, 123);
    return b;
}

class IptvTest : public MediaPages {
protected:
    CMDlgView* Show(WORD type, int nth = 0) { return MediaPages::Show(u"IPTV", type, nth); }
    Rows GridOf(int id) { return GridTexts(Grid(id)); }
};

// Packet grid for a record with the default flags. The flag cases also pick rows from it by index,
// 0 for the heading and 5 for Byte, so a row inserted above those would change what they expect.
const Rows kPacketRows{{u"", u"Min.", u"Max.", u"Avg.", u"Sum."},
                       {u"Packet jitter:", u"10 ms", u"11 ms", u"12 ms", u"---"},
                       {u"Packet loss:", u"20 /s", u"21 /s", u"22 /s", u"99 "},
                       {u"Packet loss ratio:", u"0.25 %/s", u"0.50 %/s", u"0.75 %/s", u"0.12345 %"},
                       {u"Bitrate:", u"4800 Bit/s", u"4.80 Gbit/s", u"Not available (n/a)", u"---"},
                       {u"Byte:", u"2048 Byte/s", u"1.00 MB/s", u"Not received (n/r)/s", u"2048 Byte"},
                       {u"Packets:", u"3 /s", u"4 /s", u"Not received (n/r)", u"77 "}};

// Type 534 is the layout with the source address. One record with all parts switched on fills the
// four grids, and its CSV section then joins their rows in one block.
TEST_P(IptvTest, TestPageOfTheMulticastSourceLayout) {
    TestRecord t;
    t.name = "ABCDEFGHIJKLMNOPQRSTUVW"; // 20 characters fill the field
    t.error = 1;
    ASSERT_NE(Open({{534, IptvTestBody(t)}}), nullptr);
    ASSERT_NE(dynamic_cast<CIPTVBasic1*>(Show(534)), nullptr);
    EXPECT_EQ(GridOf(IDC_IPTV_TEST_CONFIG),
              (Rows{{u"Parameter", u"Value"}, {u"Use IP header:", u"Yes"}, {u"IGMP version:", u"3"}}));
    // Fetched from the error table at run time, so that the test pins the place of the row and not
    // the wording of the text.
    const std::u16string error = CErrors().GetResultErrorText(1).GetString();
    const Rows result{{u"Parameter", u"Value"},
                      {u"Time:", u"100:05:07"},
                      {u"Type:", u"IPTV"},
                      {u"Name:", u"ABCDEFGHIJKLMNOPQRST"},
                      {u"Destination address:", u"239.0.0.1"},
                      {u"Destination port:", u"5000"},
                      {u"Source IP (SSM):", u"10.1.2.3"},
                      {u"Test Error:", error}};
    EXPECT_EQ(GridOf(IDC_IPTV_TEST_RESULT), result);
    EXPECT_EQ(GridOf(IDC_IPTV_TEST_STREAM),
              (Rows{{u"", u"Min.", u"Max.", u"Avg.", u"Sum."},
                    {u"Continuity counter error events:", u"1 /s", u"9 /s", u"4 /s", u"40 "},
                    {u"Delay factor:", u"2 ms/s", u"8 ms/s", u"5 ms/s", u"123 "}}));
    EXPECT_EQ(GridOf(IDC_IPTV_TEST_PACKETS), kPacketRows);
    // No IGMP version; the loss ratio with commas; the test error last.
    EXPECT_EQ(
        CsvSection(ExportCsv(), u"IPTV Test"),
        u"IPTV Test;\n;Use IP header:;Yes;\n;Time:;100:05:07;\n;Type:;IPTV;\n;Name:;ABCDEFGHIJKLMNOPQRST;\n"
        u";Destination address:;239.0.0.1;\n;Destination port:;5000;\n;Source IP (SSM):;10.1.2.3;\n"
        u";Continuity counter error events:;1 /s;9 /s;4 /s;40 ;\n;Delay factor:;2 ms/s;8 ms/s;5 ms/s;123 ;\n"
        u";Packet jitter:;10 ms;11 ms;12 ms;---;\n;Packet loss:;20 /s;21 /s;22 /s;99 ;\n"
        u";Packet loss ratio:;0,25 %/s;0,50 %/s;0,75 %/s;0,12345 %;\n"
        u";Bitrate:;4800 Bit/s;4.80 Gbit/s;Not available (n/a);---;\n"
        u";Byte:;2048 Byte/s;1.00 MB/s;Not received (n/r)/s;2048 Byte;\n"
        u";Packets:;3 /s;4 /s;Not received (n/r);77 ;\n;Test Error:;" +
            error + u";\n");
}

// Type 297 has no source field. The default channelFlags still have the source bit set, yet no
// Source IP row is expected. The lambdas are called on the spot so that each case can alter a
// default record inside the table.
TEST_P(IptvTest, TestPageFlagsOfTheOlderLayout) {
    const struct {
        const char* name;
        TestRecord t;
        Rows result, packets;
    } cases[] = {
        {"source bit without effect, unknown type",
         [] {
             TestRecord t;
             t.ssm = false;
             t.type = 3;
             // Selects the channel alone, so the time row and the packet rows drop out although
             // their own fields are filled.
             t.resultFlags = 0x01;
             return t;
         }(),
         {{u"Parameter", u"Value"},
          {u"Type:", u"!!! Unknown value !!!"},
          {u"Name:", u"Channel One"},
          {u"Destination address:", u"239.0.0.1"},
          {u"Destination port:", u"5000"}},
         {{u"", u"Min.", u"Max.", u"Avg.", u"Sum."}}},
        {"time only",
         [] {
             TestRecord t;
             t.ssm = false;
             t.resultFlags = 0x02;
             return t;
         }(),
         {{u"Parameter", u"Value"}, {u"Time:", u"100:05:07"}},
         {{u"", u"Min.", u"Max.", u"Avg.", u"Sum."}}},
        {"rate block only",
         [] {
             TestRecord t;
             t.ssm = false;
             t.resultFlags = 0x04;
             // Two levels of flags: 0x0800 here lets the rate block through, and 0x0008 in
             // rateFlags then picks its Byte row.
             t.packetFlags = 0x0800;
             t.rateFlags = 0x0008;
             return t;
         }(),
         {{u"Parameter", u"Value"}},
         {kPacketRows[0], kPacketRows[5]}},
        {"no result",
         [] {
             TestRecord t;
             t.ssm = false;
             // Overrides the other flags: resultFlags is still 0x1F, but both grids keep just
             // their headings.
             t.present = 0;
             return t;
         }(),
         {{u"Parameter", u"Value"}},
         {{u"", u"Min.", u"Max.", u"Avg.", u"Sum."}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Open({{297, IptvTestBody(c.t)}}), nullptr);
        ASSERT_NE(Show(297), nullptr);
        EXPECT_EQ(GridOf(IDC_IPTV_TEST_RESULT), c.result);
        EXPECT_EQ(GridOf(IDC_IPTV_TEST_PACKETS), c.packets);
    }
}

// Two records whose data must not be shown: one with a flagged type word, and one that is a byte
// short, 149 instead of 150. Both still get a page with its grid headings and a title line in the
// CSV.
TEST_P(IptvTest, RecordsOfAnotherTypeWordShowHeadersAndTheHeading) {
    Bytes shortBody = IptvTestBody(TestRecord{});
    shortBody.pop_back();
    ASSERT_NE(Open({{kFlagged | 534, IptvTestBody(TestRecord{})}, {534, shortBody}}), nullptr);
    // The type words differ, so each record is the first of its own type and nth is 0 for both.
    for (const auto& [type, nth] : {std::pair{WORD(kFlagged | 534), 0}, std::pair{WORD(534), 0}}) {
        SCOPED_TRACE(type);
        ASSERT_NE(Show(type, nth), nullptr);
        EXPECT_EQ(GridOf(IDC_IPTV_TEST_CONFIG), (Rows{{u"Parameter", u"Value"}}));
        EXPECT_EQ(GridOf(IDC_IPTV_TEST_RESULT), (Rows{{u"Parameter", u"Value"}}));
        EXPECT_EQ(GridOf(IDC_IPTV_TEST_STREAM), (Rows{{u"", u"Min.", u"Max.", u"Avg.", u"Sum."}}));
    }
    EXPECT_EQ(CsvSection(ExportCsv(), u"IPTV Test"), u"IPTV Test;\nIPTV Test;\n");
}

// Settings for a record of type 533 (ssm) or 295. In configFlags, 1 selects the IGMP version and 2
// the IP header row. Clearing terminated leaves the protocols text without its closing zero byte.
struct InfoRecord {
    bool ssm = false;
    BYTE present = 1, resultFlags = 0x0F, configFlags = 1, channelFlags = 0x0F, error = 0;
    std::string protocols = "IGMPv3 UDP RTP";
    bool terminated = true;
};

// The fixed part is 54 bytes, or 58 with the source address, and the protocols text of free length
// follows. The channel block starts at 24 and ends where the latency word begins, so both that
// word and the text move with the shift.
Bytes InfoBody(const InfoRecord& i) {
    const size_t shift = i.ssm ? 4 : 0, protocols = 11 + 43 + shift;
    Bytes b(protocols, 0);
    b[0] = i.present;
    b[3] = i.error;
    b[8] = i.configFlags;
    b[9] = 2;
    b[10] = 0;
    b[11] = i.resultFlags;
    // Seconds and minutes, with the hours in the word at 14: 9, 8 and 1 read 1:08:09, the minutes
    // and seconds padded to two digits.
    b[12] = 9;
    b[13] = 8;
    PutLittleW(b, 14, 1);
    PutLittleD(b, 16, 90);
    PutLittleD(b, 20, 30);
    PutChannel(b, 24, i.ssm, i.channelFlags, 1, "News");
    PutLittleW(b, 11 + 41 + shift, 250);
    b.insert(b.end(), i.protocols.begin(), i.protocols.end());
    // Without this byte the record ends with the last letter of the text, and a reader has to stop
    // at the record length.
    if (i.terminated) b.push_back(0);
    return b;
}

// One record is spread over three grids. The test error closes the result grid on screen, but in
// the CSV it comes after the channel rows, at the very end.
TEST_P(IptvTest, InfoPageRowsInTheirGridsAndLines) {
    InfoRecord i;
    i.ssm = true;
    i.error = 1;
    ASSERT_NE(Open({{533, InfoBody(i)}}), nullptr);
    ASSERT_NE(dynamic_cast<CIPTV_Info*>(Show(533)), nullptr);
    EXPECT_EQ(GridOf(IDC_IPTV_INFO_CONFIG), (Rows{{u"Parameter", u"Value"}, {u"IGMP version:", u"2"}}));
    const std::u16string error = CErrors().GetResultErrorText(1).GetString();
    EXPECT_EQ(GridOf(IDC_IPTV_INFO_RESULT), (Rows{{u"Parameter", u"Value"},
                                                  {u"Time:", u"1:08:09"},
                                                  {u"Duration OK:", u"90 s"},
                                                  {u"Duration FAIL:", u"30 s"},
                                                  {u"IGMP latency:", u"250 ms"},
                                                  {u"Protocols:", u"IGMPv3 UDP RTP"},
                                                  {u"Test Error:", error}}));
    EXPECT_EQ(GridOf(IDC_IPTV_INFO_CHANNEL), (Rows{{u"Parameter", u"Value"},
                                                   {u"Type:", u"DTAG test"},
                                                   {u"Name:", u"News"},
                                                   {u"Destination address:", u"239.0.0.1"},
                                                   {u"Destination port:", u"5000"},
                                                   {u"Source IP (SSM):", u"10.1.2.3"}}));
    // Durations and latency have their unit in a field of its own here, 90;s; where the grid has
    // 90 s in one cell.
    EXPECT_EQ(CsvSection(ExportCsv(), u"Info"),
              u"Info;\n;IGMP version:;2;\n;Time:;1:08:09;\n;Duration OK:;90;s;\n;Duration FAIL:;30;s;\n"
              u";IGMP latency:;250;ms;\n;Protocols:;IGMPv3 UDP RTP;\n;Type:;DTAG test;\n;Name:;News;\n"
              u";Destination address:;239.0.0.1;\n;Destination port:;5000;\n;Source IP (SSM):;10.1.2.3;\n"
              u";Test Error:;" +
                  error + u";\n");
}

TEST_P(IptvTest, InfoPageConfigurationOrderChannelOnlyAndAnUnendedProtocolsText) {
    InfoRecord i;
    i.configFlags = 2;
    i.resultFlags = 0x0A; // channel and protocols
    i.terminated = false;
    ASSERT_NE(Open({{295, InfoBody(i)}}), nullptr);
    ASSERT_NE(Show(295), nullptr);
    EXPECT_EQ(GridOf(IDC_IPTV_INFO_CONFIG), (Rows{{u"Parameter", u"Value"}, {u"Use IP header:", u"No"}}));
    // The text ends with the record.
    EXPECT_EQ(GridOf(IDC_IPTV_INFO_RESULT),
              (Rows{{u"Parameter", u"Value"}, {u"Protocols:", u"IGMPv3 UDP RTP"}}));
    // The heading and four rows: type, name, address and port. The source bit is set in
    // channelFlags, but this layout has no source address to show.
    EXPECT_EQ(GridOf(IDC_IPTV_INFO_CHANNEL).size(), 5u);
}

INSTANTIATE_TEST_SUITE_P(Versions, IptvTest, ::testing::Values(5, 6));

} // namespace iptvtest_test
} // namespace mediatest
