// The IPTV test page over its six layouts and the basic IPTV test page, in
// their group tabs, on screen and in the CSV export.
#include "iptest_host.h"

#include "iptvpages.h"
#include "mfc/afxres.h"

namespace iptest {
namespace iptv_test {

// Control ids of the page's grids. The scan page uses 7376, 7404 and 7405 again for its own grids,
// and the stream page uses 7405 for its error rows, so an id only has a meaning together with its
// page.
constexpr int kConfig = 7376, kResult = 7404, kTotals = 7405, kBasic = 7615;

// Configuration of the layouts with a u32 multicast address (116, 152,
// 260) at offset at; protocol, port, continuity error in tenths.
void PutConfig(Bytes& b, size_t at, BYTE protocol, WORD port, WORD continuity, bool server) {
    b[at] = protocol;
    PutText(b, at + 1, "srv.example");
    // The address is stored with its last part first, which is why 239 goes into the highest byte.
    b[at + 81] = 1, b[at + 82] = 0, b[at + 83] = 0, b[at + 84] = 239; // 239.0.0.1
    PutLittleW(b, at + 85, port);
    PutText(b, at + 87, "stream.ts");
    PutLittleW(b, at + 147, 20);
    PutLittleW(b, at + 149, 300);
    // Tenths of a percent: 27 is shown as "2.7 %" on the screen and as "2,7" in the CSV.
    PutLittleW(b, at + 151, continuity);
    b[at + 153] = 3;
    b[at + 154] = 1;
    PutLittleW(b, at + 155, 500);
    // With the block at offset 1 this is record byte 158, directly before the repeated protocol
    // byte at 159.
    if (server) b[at + 157] = 1;
}

// A UDP result with the extended totals at offset at.
void PutUdpResult(Bytes& b, size_t at, WORD continuity) {
    PutLittleW(b, at, 12);
    PutLittleW(b, at + 2, 30);
    PutLittleW(b, at + 6, 250);
    // Tenths again, but 0xFFFF is a sentinel that these UDP rows show as "---". The maximum behind
    // it is an ordinary 5, shown as "0.5 %".
    PutLittleW(b, at + 8, continuity);
    PutLittleW(b, at + 10, 5);
    PutLittleD(b, at + 12, 3600);
    PutLittleD(b, at + 16, 2);
    b[at + 20] = 0;
    // Above 2147483647, so a reader treating the count as signed would show a negative number.
    PutLittleD(b, at + 21, 4000000000u);
    PutLittleD(b, at + 25, 2000);
    PutLittleD(b, at + 29, 1500000);
    PutLittleD(b, at + 41, 7);
}

// The protocol stands twice, at byte 1 for the configuration and at 159 for the result. Byte 160
// tells what begins at 161: a result when it is set, the exit block when it is 0.
Bytes Record152(BYTE protocol, BYTE valid) {
    Bytes b(222, 0);
    PutConfig(b, 1, protocol, 0, 27, true);
    b[159] = protocol;
    b[160] = valid;
    if (valid)
        PutUdpResult(b, 161, 0xFFFF);
    else
        b[161] = 2; // the exit block's test error
    return b;
}

// Has its own instantiation further down, as googletest binds parameters to the fixture named in
// TEST_P and not to its base class.
class IpTvPages : public IpTestVersions {
protected:
    Cells Grid(CMDlgView* page, int id) { return GridTexts(PageGrid(page, id)); }
};

TEST_P(IpTvPages, Type152OnScreenAndInCsv) {
    const int v = GetParam();
    ASSERT_NE(OpenProtocol(v, {Rec(v, 152, Record152(1, 1))}), nullptr);
    CMDlgView* page = SelectInGroup(u"IPTV", 152);
    ASSERT_NE(page, nullptr);
    const Cells config = Grid(page, kConfig), result = Grid(page, kResult), totals = Grid(page, kTotals);
    EXPECT_EQ(Rows(config), (Cells{{u"Protocol:", u"UDP multicast"},
                                   {u"Server address:", u"srv.example"},
                                   {u"Multicast address:", u"239.0.0.1"},
                                   {u"Port:", u"auto"},
                                   {u"Filename:", u"stream.ts"},
                                   {u"IGMP version:", u"3"},
                                   {u"PCR jitter:", u"20 ms"},
                                   {u"IGMP latency:", u"300 ms"},
                                   {u"Continuity error:", u"2.7 %"},
                                   {u"RTSP type:", u"UDP"},
                                   {u"RTSP server:", u"Kasenna"},
                                   {u"Jitter buffer:", u"500 ms"}}));
    EXPECT_EQ(Rows(result), (Cells{{u"PCR jitter avg.:", u"12 ms"},
                                   {u"PCR jitter max.:", u"30 ms"},
                                   {u"IGMP latency:", u"250 ms"},
                                   {u"Continuity error avg.:", u"---"},
                                   {u"Continuity error max.:", u"0.5 %"},
                                   {u"Seconds ok:", u"3600 Sec"},
                                   {u"Seconds fail:", u"2 Sec"},
                                   {u"Container type:", u"MPEG 2 TS"}}));
    ASSERT_EQ(totals.size(), 2u);
    EXPECT_EQ(totals[0], (std::vector<std::u16string>{u"", u"Packets", u"Bytes", u"Avg. bitrate", u"Min. bitrate",
                                                      u"Max. bitrate", u"Cont. Error"}));
    EXPECT_EQ(totals[1][0], u"Total:");
    EXPECT_EQ(totals[1][1], u"4000000000"); // unsigned
    EXPECT_EQ(totals[1][6], u"7");
    const std::vector<std::u16string> lines = Section(ExportCsv(), u"IPTV");
    ASSERT_EQ(lines.size(), 1u + 12u + 8u + 6u);
    // The CSV uses a decimal comma and puts the unit into a cell of its own; the unit stays even
    // where the value is "---".
    EXPECT_EQ(lines[9], u";Continuity error:;2,7;%;");
    EXPECT_EQ(lines[13], u";PCR jitter avg.:;12;ms;");
    EXPECT_EQ(lines[16], u";Continuity error avg.:;---;%;");
    EXPECT_EQ(lines[17], u";Continuity error max.:;0,5;%;");
    EXPECT_EQ(lines[21], u";Packets;4000000000;");
}

TEST_P(IpTvPages, LayoutsAndStates) {
    const int v = GetParam();
    // 68 from record byte 4 in both versions: a UDP result without IGMP
    // latency and the six-column totals; no CSV.
    Bytes b68(293, 0);
    b68[1] = 0; // UDP unicast: no address rows
    PutText(b68, 2, "srv");
    // In this layout the port lies 161 bytes into the configuration block, against 85 in
    // PutConfig.
    PutLittleW(b68, 1 + 161, 1234);
    // Byte 234 repeats the protocol, 235 is the valid flag and the result starts at 236, the same
    // pattern as 159, 160 and 161 in type 152.
    b68[234] = 0;
    b68[235] = 1;
    PutLittleW(b68, 236 + 8, 5);
    // For version 6, RecFrom4 moves the first two bytes into the line number field, so the
    // protocol byte at 1 travels there and must still be read as data.
    ASSERT_NE(OpenProtocol(v, {RecFrom4(v, 68, b68)}), nullptr);
    CMDlgView* page = SelectInGroup(u"IPTV", 68);
    ASSERT_NE(page, nullptr);
    const Cells config = Rows(Grid(page, kConfig));
    EXPECT_EQ(config[0], (std::vector<std::u16string>{u"Protocol:", u"UDP unicast"}));
    // The port follows the protocol directly, which shows that both address rows are left out for
    // unicast.
    EXPECT_EQ(config[1], (std::vector<std::u16string>{u"Port:", u"1234"}));
    const Cells result = Rows(Grid(page, kResult));
    // The eight rows of type 152 less the IGMP latency, which moves the continuity average up to
    // index 2.
    EXPECT_EQ(result.size(), 7u);
    EXPECT_EQ(result[2], (std::vector<std::u16string>{u"Continuity error avg.:", u"0.5 %"}));
    EXPECT_EQ(Grid(page, kTotals)[0].size(), 6u);
    // An empty list means that not even the title line was written, unlike the flagged 152 at the
    // end of this test, which still exports its title.
    EXPECT_TRUE(Section(ExportCsv(), u"IPTV").empty());

    // Result not valid: the exit rows, the totals keep their set-up headings.
    ASSERT_NE(OpenProtocol(v, {Rec(v, 152, Record152(3, 0))}), nullptr);
    page = SelectInGroup(u"IPTV", 152);
    EXPECT_EQ(Rows(Grid(page, kResult))[0][0], u"Test Error:");
    const Cells totals = Grid(page, kTotals);
    EXPECT_EQ(totals.size(), 1u);
    // The colon tells the two heading sets apart: "Packets:" is the set-up text, "Packets" the one
    // put in when totals are filled.
    EXPECT_EQ(totals[0][1], u"Packets:");
    // A protocol byte above 6: new headings, no rows.
    ASSERT_NE(OpenProtocol(v, {Rec(v, 152, Record152(7, 1))}), nullptr);
    page = SelectInGroup(u"IPTV", 152);
    EXPECT_TRUE(Rows(Grid(page, kResult)).empty());
    // The headings are replaced before the protocol is found to be unknown, so they change
    // although no row follows.
    EXPECT_EQ(Grid(page, kTotals)[0][1], u"Packets");
    EXPECT_EQ(Rows(Grid(page, kConfig))[0][1], u"!!! Unknown value !!!");

    // 260 without results: the test error only, in both; 304 with results:
    // the RTSP rows (seconds first on screen), then the test error.
    Bytes b260(228, 0);
    // Byte 0 stays 0, which means no results here; the 304 record below sets it to 1.
    b260[3] = 2;
    PutConfig(b260, 8, 3, 554, 0, true);
    ASSERT_NE(OpenProtocol(v, {Rec(v, 260, b260)}), nullptr);
    EXPECT_EQ(Rows(Grid(SelectInGroup(u"IPTV", 260), kResult))[0][0], u"Test Error:");
    // A match of rfind at position 0 tests the start of the line only, so the wording of the error
    // is left open.
    EXPECT_EQ(Section(ExportCsv(), u"IPTV").back().rfind(u";Test Error:;", 0), 0u);
    Bytes b304(220, 0);
    b304[0] = 1;
    b304[3] = 2;
    b304[8] = 0;
    // The port is at 81 in this configuration block, four bytes earlier than in PutConfig, which
    // has an address before it.
    PutLittleW(b304, 8 + 81, 554);
    PutLittleW(b304, 159 + 4, 27);
    // The sentinel reads "Not received (n/r)" in the RTSP rows, where the UDP rows show "---" for
    // the same 0xFFFF.
    PutLittleW(b304, 159 + 6, 0xFFFF);
    PutLittleD(b304, 159 + 8, 100);
    PutText(b304, 159 + 16, "no error");
    ASSERT_NE(OpenProtocol(v, {Rec(v, 304, b304)}), nullptr);
    page = SelectInGroup(u"VoD test", 304);
    ASSERT_NE(page, nullptr);
    const Cells vod = Rows(Grid(page, kResult));
    ASSERT_EQ(vod.size(), 9u);
    // The seconds come first on the screen although they are stored behind the continuity words,
    // at +8 against +4 and +6.
    EXPECT_EQ(vod[0], (std::vector<std::u16string>{u"Seconds ok:", u"100 Sec"}));
    EXPECT_EQ(vod[5], (std::vector<std::u16string>{u"Continuity error avg.:", u"2.7 %"}));
    EXPECT_EQ(vod[6], (std::vector<std::u16string>{u"Continuity error max.:", u"Not received (n/r)"}));
    EXPECT_EQ(vod[8][0], u"Test Error:");
    EXPECT_EQ(Grid(page, kTotals)[0][1], u"Packets:"); // the VoD test keeps the set-up headings
    const std::vector<std::u16string> lines = Section(ExportCsv(), u"IPTV");
    // For the VoD test the value cell already carries its unit, so the percent sign appears twice
    // in the line.
    EXPECT_EQ(lines[12], u";Continuity error avg.:;2,7 %;%;");
    EXPECT_EQ(lines.back().rfind(u";Test Error:;", 0), 0u);

    // A flagged 152 matches nothing: headings only, the title line alone.
    ASSERT_NE(OpenProtocol(v, {Rec(v, 0x8000 | 152, Record152(1, 1))}), nullptr);
    // The unconverted type keeps its flag and has to be looked up with it. The converted 82 in the
    // next test is found under its plain number.
    page = SelectInGroup(u"IPTV", 0x8000 | 152);
    EXPECT_EQ(Grid(page, kConfig).size(), 1u);
    EXPECT_EQ(Section(ExportCsv(), u"IPTV"), std::vector<std::u16string>{u"IPTV;"});
}

TEST_P(IpTvPages, FlaggedFirstLayoutsAreConverted) {
    const int v = GetParam();
    // 82 big-endian: configuration words, an RTSP result and its totals.
    Bytes b(297, 0);
    b[1] = 3;
    PutBigW(b, 1 + 161, 8554);
    PutBigW(b, 1 + 223, 40);
    b[234] = 3;
    b[235] = 1;
    // 70000 does not fit into 16 bits, so the right number only appears if all four bytes are
    // turned round as one value.
    PutBigD(b, 236 + 8, 70000);
    // Reads the same in either byte order, so this word tests the sentinel and not the conversion.
    PutBigW(b, 236 + 4, 0xFFFF);
    PutBigD(b, 236 + 37, 123456);
    ASSERT_NE(OpenProtocol(v, {RecFrom4(v, 0x8000 | 82, b)}), nullptr);
    CMDlgView* page = SelectInGroup(u"IPTV", 82);
    ASSERT_NE(page, nullptr);
    const Cells config = Rows(Grid(page, kConfig));
    // Index 2, behind protocol and server address: an RTSP configuration has no multicast address
    // row.
    EXPECT_EQ(config[2], (std::vector<std::u16string>{u"Port:", u"8554"}));
    EXPECT_EQ(config[5], (std::vector<std::u16string>{u"PCR jitter:", u"40 ms"}));
    // The newer layouts' RTSP rows: seconds first, the scaled formatter's sentinel.
    const Cells result = Rows(Grid(page, kResult));
    EXPECT_EQ(result[0], (std::vector<std::u16string>{u"Seconds ok:", u"70000 Sec"}));
    EXPECT_EQ(result[5], (std::vector<std::u16string>{u"Continuity error avg.:", u"Not received (n/r)"}));
    EXPECT_EQ(Grid(page, kTotals)[1][1], u"123456");
    // Result not valid: the exit bytes stay as they came.
    b[235] = 0;
    b[236] = 4;
    ASSERT_NE(OpenProtocol(v, {RecFrom4(v, 0x8000 | 82, b)}), nullptr);
    EXPECT_EQ(Rows(Grid(SelectInGroup(u"IPTV", 82), kResult))[0][0], u"Test Error:");
}

// ---- stream ----

Bytes Stream(bool ex, bool big) {
    // Four codec slots of 32 bytes, each 30 characters and a PID word, fill bytes 1 to 128. The
    // four counter entries start at 129 and end at 129 + 4 * 20 = 209 or 129 + 4 * 24 = 225, where
    // the error counters follow.
    const size_t stats = ex ? 24 : 20;
    Bytes b(ex ? 238 : 222, 0);
    auto putW = [&](size_t at, WORD v) { big ? PutBigW(b, at, v) : PutLittleW(b, at, v); };
    auto putD = [&](size_t at, DWORD v) { big ? PutBigD(b, at, v) : PutLittleD(b, at, v); };
    // The text has 31 characters, one more than the slot. Its last "0" falls on byte 31 and is
    // overwritten by the PID, so the text has to be written before the PID.
    PutText(b, 1, "MPEG-1 Layer 2 audio codec of30"); // 30 bytes used, no zero byte
    // Once converted, the low byte of 68 stands right behind the text and is the letter D, so a
    // reader not stopping at 30 characters would show "of3D".
    putW(1 + 30, 68);
    putW(33 + 30, 256);
    PutText(b, 33, "H.264");
    for (size_t i = 0; i < 4; ++i) {
        const size_t at = 129 + stats * i;
        // All ones is an ordinary packet count on this page and must appear as 4294967295.
        putD(at, 0xFFFFFFFF);
        putD(at + 4, 2000);
        putD(at + 8, 1500000);
        // Only the longer entry has the continuity errors, which give type 81 its ninth column.
        if (ex) putD(at + 20, 3);
    }
    const size_t counters = ex ? 225 : 209;
    putD(counters, 4);
    b[counters + 4] = 9;
    putD(counters + 5, 6);
    return b;
}

TEST_P(IpTvPages, StreamLayouts) {
    const int v = GetParam();
    for (bool ex : {false, true}) {
        SCOPED_TRACE(ex);
        const WORD type = ex ? 81 : 69;
        ASSERT_NE(OpenProtocol(v, {Rec(v, WORD(0x8000 | type), Stream(ex, true))}), nullptr);
        // Conversion removes the flag from the type, so the page is found under the plain number.
        CMDlgView* page = SelectInGroup(u"IPTV", type);
        ASSERT_NE(page, nullptr);
        const Cells pids = Grid(page, 7406);
        ASSERT_EQ(pids.size(), 5u);
        EXPECT_EQ(pids[0].size(), ex ? 9u : 8u);
        EXPECT_EQ(pids[1][0], u"Audio:");
        EXPECT_EQ(pids[1][1], u"68");
        EXPECT_EQ(pids[1][2], u"MPEG-1 Layer 2 audio codec of3"); // 30 characters
        EXPECT_EQ(pids[1][3], u"4294967295");
        EXPECT_EQ(pids[2][2], u"H.264");
        EXPECT_EQ(pids[3][2], u"");
        EXPECT_EQ(pids[1][5], u"1.50 Mbit/s");
        const Cells errors = Rows(Grid(page, 7405));
        EXPECT_EQ(errors, (Cells{{u"Synchronous error:", u"4"},
                                 {u"Error indication:", u"Yes"},
                                 {ex ? u"PSI continuity error:" : u"Continuity rrror:", u"6"}}));
        const std::vector<std::u16string> lines = Section(ExportCsv(), u"Stream");
        if (!ex) {
            EXPECT_TRUE(lines.empty()); // 69 has no export
            continue;
        }
        // Title, column headings, the four PIDs and the three error rows.
        ASSERT_EQ(lines.size(), 1u + 1u + 4u + 3u);
        EXPECT_EQ(lines[1], u";;PID;Codec;Packets;Bytes;Avg. bitrate;Min. bitrate;Max. bitrate;Cont. Error;");
        EXPECT_EQ(lines[4], u";Data:;0;4294967295;2000 Byte;1,50 Mbit/s;0 Bit/s;0 Bit/s;3;"); // no codec cell
        EXPECT_EQ(lines[8], u";PSI continuity error:;6;");
    }
}

// ---- information and packets ----

TEST_P(IpTvPages, InformationAndPackets) {
    const int v = GetParam();
    // The sample rate steps at 5120 and is divided by 1024, not 1000: 44100 / 1024 = 43.066, shown
    // as 43.07 kHz.
    const struct {
        DWORD rate;
        std::u16string grid, csv;
    } rates[] = {{5120, u"5120 Hz", u";Audio sample rate:;5120;Hz;"},
                 {5121, u"5.00 kHz", u";Audio sample rate:;5,00;kHz;"},
                 {44100, u"43.07 kHz", u";Audio sample rate:;43,07;kHz;"}};
    for (const auto& r : rates) {
        SCOPED_TRACE(r.rate);
        Bytes b(199, 0);
        // Fills the 20 bytes from 11 to 30 completely, so the reader has to stop by length; the
        // next text, the empty description, must stay empty.
        PutText(b, 11, "AAAAAAAAAAAAAAAAAAAA"); // 20 characters, no zero byte
        PutBigD(b, 52, r.rate);
        ASSERT_NE(OpenProtocol(v, {Rec(v, 0x8000 | 70, b)}), nullptr);
        const Cells rows = Rows(Grid(SelectInGroup(u"IPTV", 70), 7407));
        ASSERT_EQ(rows.size(), 13u);
        EXPECT_EQ(rows[0][1], u"AAAAAAAAAAAAAAAAAAAA");
        EXPECT_EQ(rows[1][1], u"");
        EXPECT_EQ(rows[3][1], r.grid);
        const std::vector<std::u16string> lines = Section(ExportCsv(), u"Info");
        // The title and the 13 grid rows, which puts each grid row one line later in the CSV.
        ASSERT_EQ(lines.size(), 14u);
        EXPECT_EQ(lines[2], u";Audio codec description:;");
        EXPECT_EQ(lines[4], r.csv);
    }
    Bytes p(19, 0);
    // The same all-ones value goes into two counters: received packets show it as a number, lost
    // packets as "---". The jitter's 65535 is a plain number too.
    PutBigD(p, 1, 0xFFFFFFFF);
    PutBigW(p, 5, 65535);
    PutBigD(p, 7, 0xFFFFFFFF);
    PutBigD(p, 11, 3);
    ASSERT_NE(OpenProtocol(v, {Rec(v, 0x8000 | 71, p)}), nullptr);
    EXPECT_EQ(Rows(Grid(SelectInGroup(u"IPTV", 71), 7408)), (Cells{{u"Packets Rx:", u"4294967295"},
                                                                  {u"Packet jitter max.:", u"65535 ms"},
                                                                  {u"RTP lost:", u"---"},
                                                                  {u"RTP drop:", u"3"},
                                                                  {u"RTP error:", u"0"}}));
    EXPECT_EQ(Section(ExportCsv(), u"Packets")[2], u";Packet jitter max.:;65535;ms;");
    // 309 is never converted: flagged, it shows its heading and exports the title.
    ASSERT_NE(OpenProtocol(v, {Rec(v, 0x8000 | 309, p)}), nullptr);
    EXPECT_EQ(Grid(SelectInGroup(u"VoD test", 0x8000 | 309), 7408).size(), 1u);
    EXPECT_EQ(Section(ExportCsv(), u"Packets"), std::vector<std::u16string>{u"Packets;"});
}

// ---- channel scan ----

// A scan record: layout by type, count channels with full-width names,
// result codes and times as given, the summary.
Bytes Scan(WORD type, BYTE flag, BYTE count, std::vector<std::pair<BYTE, WORD>> results, WORD summaryTime,
           bool big = false) {
    const bool ten = type == 95 || type == 281;
    // An entry is four address bytes, two port bytes and the name, which leaves 15 characters in
    // the 21-byte entry and 25 in the 31-byte one.
    const size_t entry = type == 328 ? 31 : 21, capacity = ten ? 10 : 100;
    const size_t countAt = type == 95 ? 0 : 8, config = countAt + 1;
    // Results follow the full channel table, whatever the count says. For type 95 that is 3 + 21 *
    // 10 = 213; for 328 it is 11 + 31 * 100 = 3111.
    const size_t resultsAt = type == 95 ? 213 : type == 281 ? 221 : type == 291 ? 2111 : 3111;
    // Four bytes for each possible result and seven for the summary: one byte and three time
    // words.
    Bytes b(resultsAt + 4 * capacity + 7, 0);
    if (type != 95) b[0] = flag, b[3] = 2;
    b[countAt] = count;
    b[config] = 2;
    b[config + 1] = 5;
    auto putW = [&](size_t at, WORD v) { big ? PutBigW(b, at, v) : PutLittleW(b, at, v); };
    // Stops at the table's capacity because the count may be larger on purpose; entry 11 of a
    // ten-entry table would overwrite the results.
    for (size_t i = 0; i < std::min<size_t>(count, capacity); ++i) {
        const size_t e = config + 2 + entry * i;
        b[e] = 224, b[e + 1] = 1, b[e + 2] = 2, b[e + 3] = BYTE(3 + i);
        putW(e + 4, WORD(1234 + i));
        // No zero byte ends the name, so the reader has to stop at the field width or it runs into
        // the next entry.
        std::fill(b.begin() + std::ptrdiff_t(e + 6), b.begin() + std::ptrdiff_t(e + entry), BYTE('N'));
    }
    // Not cut to the capacity like the channels, so a caller must not pass more results than the
    // table holds.
    for (size_t i = 0; i < results.size(); ++i) {
        b[resultsAt + 4 * i + 1] = results[i].first;
        putW(resultsAt + 4 * i + 2, results[i].second);
    }
    const size_t summary = resultsAt + 4 * capacity;
    b[summary] = 1;
    for (size_t at : {1, 3, 5})
        putW(summary + at, summaryTime);
    return b;
}

TEST_P(IpTvPages, ChannelScan) {
    const int v = GetParam();
    // 95 big-endian, converted at intake: ports, times and summary.
    ASSERT_NE(OpenProtocol(v, {Rec(v, 0x8000 | 95, Scan(95, 1, 12, {{1, 250}, {0, 9}, {2, 7}}, 300, true))}), nullptr);
    CMDlgView* page = SelectTab(u"IPTV Scan");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Rows(Grid(page, 7376)), (Cells{{u"IGMP version:", u"2"}, {u"Zapping timeout:", u"5 s"}}));
    const Cells channels = Rows(Grid(page, 7377));
    ASSERT_EQ(channels.size(), 10u); // 12 cut to the table's 10
    EXPECT_EQ(channels[0], (std::vector<std::u16string>{u"1", u"3.2.1.224", u"1234", std::u16string(15, u'N')}));
    const Cells results = Rows(Grid(page, 7404));
    EXPECT_EQ(results[0], (std::vector<std::u16string>{u"1", u"Ok", u"250 ms"}));
    // The stored 9 ms is not shown: only a channel that ended "Ok" gets its time in the grid.
    EXPECT_EQ(results[1], (std::vector<std::u16string>{u"2", u"Not Ok", u"-"}));
    EXPECT_EQ(results[2], (std::vector<std::u16string>{u"3", u"Aborted", u"-"}));
    EXPECT_EQ(Rows(Grid(page, 7405)), (Cells{{u"300 ms", u"300 ms", u"300 ms"}}));
    std::vector<std::u16string> lines = Section(ExportCsv(), u"IPTV Scan");
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[2], u";Zapping timeout:;5;s;");
    EXPECT_EQ(lines[4], u";1;3.2.1.224;1234;NNNNNNNNNNNNNNN;");

    // 291 whose first time is missing: two result columns, empty time cells;
    // all three summary times missing hide the zapping grid; the export
    // writes the times as stored.
    ASSERT_NE(OpenProtocol(v, {Rec(v, 291, Scan(291, 1, 2, {{1, 65531}, {1, 40}}, 65531))}), nullptr);
    page = SelectTab(u"IPTV Scan");
    // The column goes for the whole grid on account of the first channel, although the second has
    // a time of 40 ms.
    EXPECT_EQ(Grid(page, 7404)[0].size(), 2u);
    EXPECT_FALSE(PageVisible(page, 7405));
    lines = Section(ExportCsv(), u"IPTV Scan");
    EXPECT_NE(std::find(lines.begin(), lines.end(), u";1;Ok;65531 ms;"), lines.end());

    // A failed scan: the test error on the screen; the export keeps its
    // lines and tells the failure behind them.
    ASSERT_NE(OpenProtocol(v, {Rec(v, 328, Scan(328, 0, 1, {{1, 10}}, 20))}), nullptr);
    page = SelectTab(u"IPTV Scan");
    EXPECT_EQ(Rows(Grid(page, 7404))[0][0], u"Test Error:");
    // The longer entries of type 328 give a name of 25 characters, and the channel list stays
    // filled although the scan failed.
    EXPECT_EQ(Rows(Grid(page, 7377))[0][3], std::u16string(25, u'N'));
    lines = Section(ExportCsv(), u"IPTV Scan");
    EXPECT_NE(std::find(lines.begin(), lines.end(), u";1;Ok;10 ms;"), lines.end());
    EXPECT_EQ(lines.back().rfind(u";Test Error:;", 0), 0u);
}

// ---- basic IPTV test ----

Bytes Basic(WORD type, BYTE results, DWORD events, DWORD minimum, DWORD seconds) {
    // The data block starts behind the one result byte in type 172 and behind an eight-byte head
    // in type 262; all offsets below count from there.
    const size_t r = type == 172 ? 1 : 8;
    Bytes b(r + 71, 0);
    b[0] = results;
    if (type == 262) b[3] = 2;
    b[r] = 1, b[r + 1] = 0, b[r + 2] = 0, b[r + 3] = 239;
    PutLittleW(b, r + 4, 5000);
    PutLittleD(b, r + 6, seconds);
    PutLittleD(b, r + 10, 0xFFFFFFFF);
    PutLittleD(b, r + 18, events);
    PutLittleD(b, r + 22, minimum);
    PutLittleD(b, r + 26, 9);
    // The test time is stored as seconds, minutes and an hour word: 3, 2 and 100 are shown as
    // "100:02:03".
    b[r + 30] = 3, b[r + 31] = 2;
    PutLittleW(b, r + 32, 100);
    PutLittleD(b, r + 42, 1500000);
    // Hundredths of a percent here, not tenths: 1234 is shown as "12.34 %".
    PutLittleW(b, r + 46, 1234);
    PutLittleW(b, r + 48, 35);
    b[r + 50] = 1;
    // The name takes the last 20 bytes of the record, so a reader looking for a zero byte would
    // run past its end.
    PutText(b, r + 51, "ABCDEFGHIJKLMNOPQRST"); // 20 characters, no zero byte
    return b;
}

TEST_P(IpTvPages, BasicTest) {
    const int v = GetParam();
    ASSERT_NE(OpenProtocol(v, {Rec(v, 262, Basic(262, 1, 20, 1, 10))}), nullptr);
    CMDlgView* page = SelectInGroup(u"IPTV", 262);
    ASSERT_NE(page, nullptr);
    const Cells rows = Rows(Grid(page, kBasic));
    EXPECT_EQ(rows[0], (std::vector<std::u16string>{u"Multicast address:", u"239.0.0.1"}));
    EXPECT_EQ(rows[2], (std::vector<std::u16string>{u"Channel name:", u"ABCDEFGHIJKLMNOPQRST"}));
    EXPECT_EQ(rows[4], (std::vector<std::u16string>{u"Test time:", u"100:02:03"}));
    EXPECT_EQ(rows[5], (std::vector<std::u16string>{u"Packet count:", u"4294967295"}));
    // 16 rows in all, among them the events row and the three CC rows that the cases below take
    // away.
    EXPECT_EQ(rows.size(), 11u + 1u + 1u + 3u);
    const std::vector<std::u16string> lines = Section(ExportCsv(), u"IPTV Test");
    EXPECT_EQ(lines[lines.size() - 2], u";Packet loss ratio:;12,34;%;");
    EXPECT_EQ(lines.back(), u";Packet jitter max:;35;ms;");
    EXPECT_EQ(rows[rows.size() - 2], (std::vector<std::u16string>{u"Packet loss ratio:", u"12.34 %"}));

    // The CC rows: events left out alone; a minimum of 0xFFFFFFFB leaves all
    // three out; the rate "---" for sentinel events and for 0 seconds.
    const struct {
        DWORD events, minimum, seconds;
        std::vector<std::u16string> labels;
        std::u16string rate;
    } cases[] = {
        {0xFFFFFFFB, 1, 10, {u"CC error min:", u"CC error rate:", u"CC error max:"}, u"---"},
        {20, 0xFFFFFFFB, 10, {u"Continuity counter error events:"}, u""},
        {0xFFFFFFFF, 1, 10, {u"Continuity counter error events:", u"CC error min:", u"CC error rate:", u"CC error max:"}, u"---"},
        {20, 1, 0, {u"Continuity counter error events:", u"CC error min:", u"CC error rate:", u"CC error max:"}, u"---"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.events);
        ASSERT_NE(OpenProtocol(v, {Rec(v, 172, Basic(172, 1, c.events, c.minimum, c.seconds))}), nullptr);
        const Cells cc = Rows(Grid(SelectInGroup(u"IPTV", 172), kBasic));
        std::vector<std::u16string> labels;
        std::u16string rate;
        // Collects the continuity rows by their first letter; "Channel name:" shares the letter
        // and is kept out. The order of the labels is compared as well.
        for (const auto& row : cc)
            if (row[0].find(u"C") == 0 && row[0] != u"Channel name:") {
                labels.push_back(row[0]);
                if (row[0] == u"CC error rate:") rate = row[1];
            }
        EXPECT_EQ(labels, c.labels);
        // The rate stays empty when its row is missing, which keeps a left-out row apart from one
        // showing "---".
        EXPECT_EQ(rate, c.rate);
    }
    // No result: 172 the exit rows, 262 the test error rows.
    ASSERT_NE(OpenProtocol(v, {Rec(v, 172, Basic(172, 0, 0, 0, 0))}), nullptr);
    EXPECT_EQ(Rows(Grid(SelectInGroup(u"IPTV", 172), kBasic))[0][0], u"Test Error:");
    ASSERT_NE(OpenProtocol(v, {Rec(v, 262, Basic(262, 0, 0, 0, 0))}), nullptr);
    EXPECT_EQ(Rows(Grid(SelectInGroup(u"IPTV", 262), kBasic))[0][0], u"Test Error:");
}

// Runs each test of this fixture twice, once with records of protocol version 5 and once with
// version 6.
INSTANTIATE_TEST_SUITE_P(Versions, IpTvPages, ::testing::Values(5, 6));

// An IPTV test page printed through the view: its rows and its totals grid.
TEST_F(IpPagePrint, TheIpTvTestIsPrintedWithItsTotals) {
    ASSERT_NE(OpenProtocol(6, {Rec(6, 152, Record152(1, 1))}), nullptr);
    // SendMessage returns only after the command has been handled, so the printout is read
    // afterwards without waiting.
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    const std::string text = PrintedText();
    // The last three texts come from the totals grid: its row label, the packet count and the
    // average bitrate of 1500000. The others stand for the configuration and result rows.
    for (const char* row : {"UDP multicast", "239.0.0.1", "stream.ts", "Continuity error avg.:", "Total:",
                            "4000000000", "1.50 Mbit/s"})
        EXPECT_NE(text.find(row), std::string::npos) << row << "\n" << text;
}

} // namespace iptv_test
} // namespace iptest
