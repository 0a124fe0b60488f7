// The trace route page through the test host: type 44 with the hop records
// behind it (each record its own hops, on the page and in the CSV), a lone
// hop record, type 258 with its hops inside, the probe columns, flagged
// records and the older protocol's hop table.
#include "iptest_host.h"

#include "iptestresource.h"

namespace iptest::traceroute_test {

// Builds trace route records byte by byte, opens them as protocols and compares the page's
// configuration grid, hop grid and CSV section with expected cells and lines. The Put functions
// write fields at fixed offsets, Hop and Record44 make whole bodies from them, and the tests
// select a tab before they read its grids. The order of the records matters: a type 44 record
// takes the hop records that follow it, up to the count it claims.
constexpr int kConfig = IDC_TRACEROUTE_CONFIG_GRID, kHops = IDC_TRACEROUTE_HOP_GRID;

// tagTraceRouteConfig at offset: 10.1.2.3, 30 hops, probes, 5000 ms, 33434.
void PutConfig(Bytes& b, size_t at, WORD probes) {
    b[at] = 0;
    // The address is stored lowest byte first, so 3, 2, 1, 10 reads as 10.1.2.3.
    b[at + 1] = 3, b[at + 2] = 2, b[at + 3] = 1, b[at + 4] = 10;
    // The last word ends at offset 58, so the block takes 59 bytes. In Record44 it fills bytes 2
    // to 60 with the hop count at 61, in the type 258 body 8 to 66 with the count at 67.
    PutLittleW(b, at + 51, 30);
    PutLittleW(b, at + 53, probes);
    PutLittleW(b, at + 55, 5000);
    PutLittleW(b, at + 57, 33434);
}

// A hop in the 78-byte entry layout at offset (a type-45 hop is the same one
// byte further on): answered, address 192.0.2.n, name, probe times.
void PutEntry(Bytes& b, size_t at, BYTE n, bool answered, const char* name, std::vector<WORD> times) {
    b[at + 1] = answered;
    // Lowest byte first again: n, 2, 0, 192 in memory is 192.0.2.n.
    b[at + 2] = n, b[at + 5] = 192, b[at + 4] = 0, b[at + 3] = 2;
    PutText(b, at + 6, name);
    // An entry has room for ten times, 58 + 2 * 10 = 78; an eleventh would be written into the
    // next entry.
    for (size_t p = 0; p < times.size(); ++p)
        PutLittleW(b, at + 58 + 2 * p, times[p]);
}
Bytes Hop(BYTE n, bool answered, const char* name, std::vector<WORD> times) {
    // One byte longer than the entry, which starts at 1. Byte 0 stays zero until the older
    // protocol test stores the block type there.
    Bytes d(79, 0);
    PutEntry(d, 1, n, answered, name, times);
    return d;
}

// The hop count is only what the record claims and need not match the hop records behind it. The
// error bytes are set for every status, so a test can see when the page leaves them out.
Bytes Record44(BYTE status, WORD hops, WORD probes) {
    Bytes b(68, 0);
    b[1] = status;
    PutConfig(b, 2, probes);
    PutLittleW(b, 61, hops);
    b[63] = 2;            // test error
    b[64] = 1, b[65] = 3; // an exit status in the traceroute texts
    return b;
}

// The first hop has a probe time of 0, which shows as "-". The second did not answer, so its name
// and its times of 7 must not appear.
const std::vector<Bytes> kThreeHops = {Hop(1, true, "gw.local", {12, 0, 5}),
                                       Hop(2, false, "ignored", {7, 7, 7}), Hop(3, true, "", {1, 2, 3})};
const Cells kThreeHopRows = {{u"1", u"192.0.2.1", u"gw.local", u"12 ms", u"-", u"5 ms"},
                             {u"2", u"no answer", u"", u"-", u"-", u"-"},
                             {u"3", u"192.0.2.3", u"", u"1 ms", u"2 ms", u"3 ms"}};
// Unlike the grid, the CSV writes no field for an empty name, so the times of hops 2 and 3 move
// one field to the left of their headings.
const std::vector<std::u16string> kThreeHopLines = {u";No.;IP-Address;Name;Time 1;Time 2;Time 3;",
                                                    u";1;192.0.2.1;gw.local;12 ms;-;5 ms;",
                                                    u";2;no answer;-;-;-;", u";3;192.0.2.3;1 ms;2 ms;3 ms;"};

// Status 0 gives the exit rows alone, 1 the hops and the exit rows, 2 the hops alone, and 3
// neither.
TEST_P(IpTestVersions, TraceRouteStatusDecidesHopsAndExitLines) {
    const int version = GetParam();
    // The codes 2 and 3 are the ones Record44 stores at 63 and 65. Taking the texts from CErrors
    // checks the right table and code without fixing the wording.
    const std::u16string error = U16(CErrors().GetIpTestErrorText(2));
    const std::u16string exit = U16(CErrors().GetTracerouteErrorText(3));
    const Cells exitRows = {{u"", u"Test Error:", error}, {u"", u"PPPd Exit Status:", exit}};
    const std::vector<std::u16string> exitLines = {u";Test Error:;" + error + u";",
                                                   u";PPPd Exit Status:;" + exit + u";"};
    const std::vector<std::u16string> configLines = {
        u"Traceroute;",        u";Destination:;Number;", u";Destination number:;10.1.2.3;",
        u";Maximum hops:;30;", u";Probes:;3;",           u";Time out:;5000;ms;",
        u";Port no.:;33434;"};
    for (BYTE status : {0, 1, 2, 3}) {
        SCOPED_TRACE(int(status));
        std::vector<Bytes> records = {Rec(version, 44, Record44(status, 3, 3))};
        for (const Bytes& hop : kThreeHops)
            records.push_back(RecFrom4(version, 45, hop));
        ASSERT_NE(OpenProtocol(version, records), nullptr);
        ASSERT_NE(SelectTab(u"Traceroute"), nullptr);
        EXPECT_EQ(Rows(GridTexts(Grid(kConfig))), (Cells{{u"Destination:", u"10.1.2.3"},
                                                         {u"Maximum hops:", u"30"},
                                                         {u"Probes:", u"3"},
                                                         {u"Time out:", u"5000 ms"},
                                                         {u"Port no.:", u"33434"}}));
        const Cells hops = GridTexts(Grid(kHops));
        Cells rows;
        std::vector<std::u16string> lines = configLines;
        if (status == 1 || status == 2) {
            EXPECT_EQ(hops.at(0), (std::vector<std::u16string>{u"No.", u"IP-Address", u"Name", u"Time 1",
                                                               u"Time 2", u"Time 3"}));
            rows = kThreeHopRows;
            lines.insert(lines.end(), kThreeHopLines.begin(), kThreeHopLines.end());
        } else {
            // Without hops the time columns are missing too, although the record asks for three
            // probes.
            EXPECT_EQ(hops.at(0), (std::vector<std::u16string>{u"No.", u"IP-Address", u"Name"}));
        }
        const size_t width = hops.at(0).size();
        if (status <= 1) {
            // An empty row separates the hops from the exit rows in the grid; the CSV has no line
            // for it.
            if (status == 1) rows.push_back(std::vector<std::u16string>(width));
            for (Cells::value_type row : exitRows) {
                // The exit rows fill three cells. They are widened to the grid's column count, 6
                // with hops and 3 without, because whole rows are compared.
                row.resize(width);
                rows.push_back(row);
            }
            lines.insert(lines.end(), exitLines.begin(), exitLines.end());
        }
        EXPECT_EQ(Rows(hops), rows);
        EXPECT_EQ(Section(ExportCsv(), u"Traceroute"), lines);
    }
}

TEST_P(IpTestVersions, EachTraceRouteShowsItsOwnHopsAndALoneHopKeepsItsTab) {
    const int version = GetParam();
    // The hop before the first type 44 record belongs to no trace. The first trace claims two hops
    // and takes the next two records; its single probe shows only the first of their three times.
    ASSERT_NE(
        OpenProtocol(version,
                     {RecFrom4(version, 45, kThreeHops[1]), Rec(version, 44, Record44(2, 2, 1)),
                      RecFrom4(version, 45, kThreeHops[0]), RecFrom4(version, 45, kThreeHops[2]),
                      Rec(version, 44, Record44(2, 5, 1)), RecFrom4(version, 45, Hop(9, true, "far", {99}))}),
        nullptr);
    const Cells first = {{u"1", u"192.0.2.1", u"gw.local", u"12 ms"}, {u"2", u"192.0.2.3", u"", u"1 ms"}};
    // The second claims five hops but has one record behind it.
    const Cells second = {{u"1", u"192.0.2.9", u"far", u"99 ms"}};
    ASSERT_NE(SelectTab(u"Traceroute", 0), nullptr);
    EXPECT_EQ(Rows(GridTexts(Grid(kHops))), first);
    ASSERT_NE(SelectTab(u"Traceroute", 1), nullptr);
    EXPECT_EQ(Rows(GridTexts(Grid(kHops))), second);
    ASSERT_NE(SelectTab(u"Traceroute", 0), nullptr);
    EXPECT_EQ(Rows(GridTexts(Grid(kHops))), first) << "showing the second changed nothing of the first";
    // The lone hop comes first in the protocol, yet its tab comes after those of the two type 44
    // records.
    ASSERT_NE(SelectTab(u"Traceroute", 2), nullptr) << "the lone hop record keeps a tab";
    EXPECT_EQ(GridTexts(Grid(kConfig)).size(), 1u);
    EXPECT_EQ(GridTexts(Grid(kHops)).size(), 1u);

    const std::u16string csv = ExportCsv();
    const std::vector<std::u16string> one = Section(csv, u"Traceroute", 0),
                                      two = Section(csv, u"Traceroute", 1);
    // With status 2 no exit lines follow, so the last two lines are the hops.
    EXPECT_EQ(std::vector<std::u16string>(one.end() - 2, one.end()),
              (std::vector<std::u16string>{u";1;192.0.2.1;gw.local;12 ms;", u";2;192.0.2.3;1 ms;"}));
    EXPECT_EQ(two.back(), u";1;192.0.2.9;far;99 ms;");
    EXPECT_TRUE(Section(csv, u"Traceroute", 2).empty()) << "hop records write no lines";
}

TEST_P(IpTestVersions, TraceRoute258ShowsAtMost25HopsAndTenProbeColumns) {
    const int version = GetParam();
    // 69 bytes before the table and 25 entries of 78 bytes make 2019.
    Bytes b(2019, 0);
    b[0] = 1;
    b[3] = 6; // test error code
    // Twelve probes and thirty hops are claimed, more than an entry and the table can hold; the
    // page has to stop at 10 and 25.
    PutConfig(b, 8, 12);
    PutLittleW(b, 67, 30);
    for (BYTE n = 0; n < 25; ++n)
        PutEntry(b, 69 + 78 * n, BYTE(n + 1), true, "h", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    ASSERT_NE(OpenProtocol(version, {Rec(version, 258, b)}), nullptr);
    ASSERT_NE(SelectTab(u"Traceroute"), nullptr);
    const Cells hops = GridTexts(Grid(kHops));
    ASSERT_EQ(hops.size(), 27u) << "heading, 25 hops, the test error row";
    // Number, address and name plus ten time columns.
    EXPECT_EQ(hops[0].size(), 13u);
    EXPECT_EQ(hops[0][12], u"Time 10");
    EXPECT_EQ(hops[25][0], u"25");
    EXPECT_EQ(hops[25][12], u"10 ms");
    // For type 258 the error label stands in the first column and no empty row precedes it, unlike
    // type 44.
    EXPECT_EQ(hops[26][0], u"Test Error:");
    EXPECT_EQ(hops[26][1], U16(CErrors().GetResultErrorText(6)));
    const std::vector<std::u16string> csv = Section(ExportCsv(), u"Traceroute");
    // The title and six configuration lines, the hop heading, 25 hops and the test error.
    ASSERT_EQ(csv.size(), 7u + 1 + 25 + 1);
    EXPECT_EQ(
        csv[7],
        u";No.;IP-Address;Name;Time 1;Time 2;Time 3;Time 4;Time 5;Time 6;Time 7;Time 8;Time 9;Time 10;");
    EXPECT_EQ(csv.back(), u";Test Error:;" + U16(CErrors().GetResultErrorText(6)) + u";");

    // Flagged, type 258 stays as it came: headings and the title line only.
    ASSERT_NE(OpenProtocol(version, {Rec(version, 0x8000 | 258, b)}), nullptr);
    ASSERT_NE(SelectTab(u"Traceroute"), nullptr);
    EXPECT_EQ(GridTexts(Grid(kHops)).size(), 1u);
    EXPECT_EQ(Section(ExportCsv(), u"Traceroute"), (std::vector<std::u16string>{u"Traceroute;"}));
}

TEST_P(IpTestVersions, FlaggedTraceRouteAndHopRecordsAreConverted) {
    const int version = GetParam();
    // The words are written again high byte first, as a flagged record holds them; the address
    // bytes keep their order. Unconverted, the 5000 (0x1388) would read as 0x8813, or 34835.
    Bytes b = Record44(2, 0, 0);
    PutBigW(b, 2 + 51, 30);
    PutBigW(b, 2 + 53, 2);
    PutBigW(b, 2 + 55, 5000);
    PutBigW(b, 2 + 57, 33434);
    PutBigW(b, 61, 1);
    Bytes hop = Hop(1, true, "gw", {});
    // The entry starts at 1, so its first two times are at 59 and 61.
    PutBigW(hop, 59, 300);
    PutBigW(hop, 61, 4);
    ASSERT_NE(OpenProtocol(version, {Rec(version, 0x8000 | 44, b), RecFrom4(version, 0x8000 | 45, hop)}),
              nullptr);
    ASSERT_NE(SelectTab(u"Traceroute"), nullptr);
    EXPECT_EQ(Rows(GridTexts(Grid(kConfig)))[3][1], u"5000 ms");
    EXPECT_EQ(Rows(GridTexts(Grid(kHops))), (Cells{{u"1", u"192.0.2.1", u"gw", u"300 ms", u"4 ms"}}));
}

// An older protocol keeps 30 hop blocks; taken into a container, the trace
// route shows the 25 that a container's trace route holds.
TEST_F(IpTestPages, OlderProtocolTraceRouteKeepsItsHopsBehindIt) {
    // Here byte 0 of each block carries its type, 44 or 45. The trace claims all 31 hops, one more
    // than the protocol keeps.
    Bytes record = Record44(2, 31, 1);
    record[0] = 44;
    std::vector<Bytes> blocks = {record};
    for (BYTE n = 1; n <= 31; ++n) {
        Bytes hop = Hop(n, true, "old", {n});
        hop[0] = 45;
        blocks.push_back(hop);
    }
    ASSERT_NE(OpenFile(OldBlockProtocolFile(blocks)), nullptr);
    ASSERT_NE(SelectTab(u"Traceroute"), nullptr);
    const std::vector<std::u16string> tabs = TabTexts(view);
    // A hop left unclaimed would show up as a further tab of the same name.
    EXPECT_EQ(std::count(tabs.begin(), tabs.end(), u"Traceroute"), 1) << "every kept hop is claimed";
    const Cells hops = Rows(GridTexts(Grid(kHops)));
    ASSERT_EQ(hops.size(), 25u);
    EXPECT_EQ(hops[24], (std::vector<std::u16string>{u"25", u"192.0.2.25", u"old", u"25 ms"}));

    // A block of type 43 alone gives no trace route tab.
    ASSERT_NE(OpenFile(OldBlockProtocolFile({OldBlock(43, 94)})), nullptr);
    EXPECT_EQ(SelectTab(u"Traceroute"), nullptr);
}

} // namespace iptest::traceroute_test
