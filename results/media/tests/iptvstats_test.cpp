// The IPTV MPEG, overall, packet and PID pages: rows chosen by their masks,
// the grid and CSV orders that differ, the separator rewrites, sentinel
// texts, bit rates beyond 32 bits, and the PID table's entries bounded by
// the record.
#include "media_host.h"

#include <cstring>

#include "iptv/iptvpages.h"
#include "mediaresource.h"

namespace mediatest {
namespace iptvstats_test {

// Heading row shared by the grids of the overall, packet and MPEG pages. Its first cell is empty
// because column 0 holds the row labels; a statistic that a row does not have is expected as ---
// in its column.
const std::vector<std::u16string> kHeader{u"", u"Min.", u"Max.", u"Avg.", u"Sum."};

// Body of record type 300, 44 bytes: mask, delay factor (2), media loss (8), jitter (12), four
// loss ratios (18), packet loss (34) and its sum (40). Triples run minimum, maximum, average. They
// start at 3, 5 and 7, so two triples read from swapped offsets would change the expected cells.
Bytes OverallBody(WORD mask) {
    Bytes b(44, 0);
    PutLittleW(b, 0, mask);
    for (size_t k = 0; k < 3; ++k) {
        PutLittleW(b, 2 + 2 * k, WORD(3 + k));  // delay factor
        PutLittleW(b, 12 + 2 * k, WORD(5 + k)); // jitter
        PutLittleW(b, 34 + 2 * k, WORD(7 + k)); // loss
    }
    // Has to follow the loop, which put 5 here. The minimum jitter becomes the 16-bit code
    // expected as Not received (n/r), while 6 and 7 stay as maximum and average.
    PutLittleW(b, 12, 0xFFFF);
    // The grid scales this count, 12 / 100000 = 0.00012 %, whereas the CSV line has the bare 12.
    PutLittleD(b, 8, 12);
    // Two scales in one array: the first three are hundredths of a percent (1234 reads 12.34 %/s),
    // the last is in hundred-thousandths (12345 reads 0.12345 %).
    const DWORD ratio[4] = {1234, 2000, 1500, 12345};
    for (size_t k = 0; k < 4; ++k)
        PutLittleD(b, 18 + 4 * k, ratio[k]);
    // The loss sum holds a 32-bit sentinel, expected as Not available (n/a) in place of a number.
    PutLittleD(b, 40, 0xFFFFFFFE);
    return b;
}

// Body of record type 301, 42 bytes. Loss and ratios match those of OverallBody but lie at other
// offsets, with the loss at 2 and the jitter at 32. Here the minimum jitter stays 5 and the loss
// sum is a plain 70.
Bytes PacketsBody(WORD mask) {
    Bytes b(42, 0);
    PutLittleW(b, 0, mask);
    for (size_t k = 0; k < 3; ++k) {
        PutLittleW(b, 2 + 2 * k, WORD(7 + k));
        PutLittleW(b, 32 + 2 * k, WORD(5 + k));
    }
    PutLittleD(b, 8, 70);
    const DWORD ratio[4] = {1234, 2000, 1500, 12345};
    for (size_t k = 0; k < 4; ++k)
        PutLittleD(b, 12 + 4 * k, ratio[k]);
    // This counter and the one at 38 lie on either side of the jitter words. They feed the RTP
    // error and RTP Sequence error rows, which have a value under Sum. alone.
    PutLittleD(b, 28, 11);
    PutLittleD(b, 38, 13);
    return b;
}

// Body of record type 302, 76 bytes with two masks: flags for the stream rows and rateFlags for
// the bit rate, byte and packet rows. The rate figures fill bytes 4 to 41, the stream figures the
// rest.
Bytes MpegBody(WORD flags, WORD rateFlags) {
    Bytes b(76, 0);
    PutLittleW(b, 0, flags);
    PutLittleW(b, 2, rateFlags);
    // Bit rates are stored as bytes per second: 250000 x 8 = 2000000, shown as 2.00 Mbit/s.
    PutLittleD(b, 4, 250000);
    // The product is exactly 2^32, which 32-bit arithmetic would wrap to 0; the expected cell is
    // 4.29 Gbit/s.
    PutLittleD(b, 8, 536870912); // 8 x this passes 32 bits
    PutLittleD(b, 12, 0xFFFFFFFB);
    PutLittleD(b, 16, 2048);
    PutLittleD(b, 20, 4096);
    PutLittleD(b, 24, 3000);
    // Byte amounts scale by 1024, so 100000 reads 97.66 kB, while the 4096 above is still written
    // out as 4096 Byte/s.
    PutLittleD(b, 28, 100000);
    PutLittleW(b, 32, 1);
    PutLittleW(b, 34, 2);
    PutLittleW(b, 36, 3);
    PutLittleD(b, 38, 6);
    PutLittleD(b, 42, 17);
    PutLittleW(b, 46, 1);
    PutLittleW(b, 48, 2);
    PutLittleW(b, 50, 3);
    PutLittleD(b, 52, 4);
    PutLittleD(b, 56, 5);
    PutLittleD(b, 60, 6);
    PutLittleD(b, 64, 7);
    PutLittleD(b, 68, 8);
    // Hundredths of a percent: 150 reads 1.50 %/s. The row has this one value, under Max.
    PutLittleD(b, 72, 150);
    return b;
}

class IptvStats : public MediaPages {
protected:
    CMDlgView* Show(WORD type, int nth = 0) { return MediaPages::Show(u"IPTV", type, nth); }
};

// The two pages use the same grid id and Grid reads the page shown last, so Show must come before
// each comparison. The CSV is a single export holding both records in file order.
TEST_P(IptvStats, OverallAndPacketRowsInTheirOrdersAndSeparators) {
    ASSERT_NE(Open({{300, OverallBody(0x7FFF)}, {301, PacketsBody(0x1FFF)}}), nullptr);
    ASSERT_NE(dynamic_cast<CIPTV_Overall*>(Show(300)), nullptr);
    // Serves both pages on screen, where decimals have a point. In the CSV the overall line turns
    // the points into commas and the packet line keeps them.
    const std::vector<std::u16string> ratio{u"Packet loss ratio:", u"12.34 %/s", u"20.00 %/s", u"15.00 %/s",
                                            u"0.12345 %"};
    EXPECT_EQ(GridTexts(Grid(IDC_IPTV_GRID)),
              (Rows{kHeader,
                    {u"Packet jitter:", u"Not received (n/r)", u"6 ms", u"7 ms", u"---"},
                    {u"Packet loss:", u"7 /s", u"8 /s", u"9 /s", u"Not available (n/a)"},
                    ratio,
                    {u"Delay factor:", u"3 ms/s", u"4 ms/s", u"5 ms/s", u"---"},
                    {u"Media loss rate:", u"---", u"---", u"---", u"0.00012  %"}}));
    ASSERT_NE(dynamic_cast<CIPTV_Packet*>(Show(301)), nullptr);
    EXPECT_EQ(GridTexts(Grid(IDC_IPTV_GRID)),
              (Rows{kHeader,
                    {u"Packet jitter:", u"5 ms", u"6 ms", u"7 ms", u"---"},
                    {u"Packet loss:", u"7 /s", u"8 /s", u"9 /s", u"70 "},
                    ratio,
                    {u"RTP error:", u"---", u"---", u"---", u"11 "},
                    {u"RTP Sequence error:", u"---", u"---", u"---", u"13 "}}));
    const std::u16string csv = ExportCsv();
    // The delay factor opens the overall block here although the grid has it as the fourth row
    // below the heading; the packet block keeps its grid order.
    EXPECT_NE(csv.find(u"Overall;\n;Delay factor:;3 ms/s;4 ms/s;5 ms/s;---;\n"
                       u";Packet jitter:;Not received (n/r);6 ms;7 ms;---;\n"
                       u";Packet loss:;7 /s;8 /s;9 /s;Not available (n/a);\n"
                       u";Packet loss ratio:;12,34 %/s;20,00 %/s;15,00 %/s;0,12345 %;\n"
                       u";Media loss rate:;---;---;---;12 ;\n"
                       u"Packets;\n;Packet jitter:;5 ms;6 ms;7 ms;---;\n;Packet loss:;7 /s;8 /s;9 /s;70 ;\n"
                       u";Packet loss ratio:;12.34 %/s;20.00 %/s;15.00 %/s;0.12345 %;\n"
                       u";RTP error:;---;---;---;11 ;\n;RTP Sequence error:;---;---;---;13 ;\n"),
              std::u16string::npos)
        << std::string(csv.begin(), csv.end());
}

// An empty label means that no row is expected, except for mask 0x0011, which is compared with two
// labels. Bit 15 of type 300 and bits 13 to 15 of type 301 are tried as bits that select nothing.
TEST_P(IptvStats, RowMasksOneBitAtATime) {
    const struct {
        WORD type, mask;
        std::u16string label;
    } cases[] = {{300, 0x0011, u""},
                 {300, 0x0008, u"Media loss rate:"},
                 {300, 0x0200, u"Packet loss ratio:"},
                 {300, 0x8000, u""},
                 {301, 0x0100, u"RTP error:"},
                 {301, 0x0080, u"Packet loss ratio:"},
                 {301, 0xE000, u""},
                 {300, 0x0000, u""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        ASSERT_NE(Open({{c.type, c.type == 300 ? OverallBody(c.mask) : PacketsBody(c.mask)}}), nullptr);
        ASSERT_NE(Show(c.type), nullptr);
        const Rows rows = GridTexts(Grid(IDC_IPTV_GRID));
        std::vector<std::u16string> labels;
        // Starts at 1 because row 0 is the heading, which stays even when the mask selects no row.
        for (size_t r = 1; r < rows.size(); ++r)
            labels.push_back(rows[r][0]);
        if (c.mask == 0x0011)
            EXPECT_EQ(labels, (std::vector<std::u16string>{u"Packet jitter:", u"Delay factor:"}));
        else if (c.label.empty())
            EXPECT_TRUE(labels.empty());
        else
            EXPECT_EQ(labels, std::vector<std::u16string>{c.label});
    }
    // Mask 0: the heading alone; the CSV of bits 0 and 4 puts the delay
    // factor first.
    ASSERT_NE(
        Open({{300, OverallBody(0)}, {300, OverallBody(0x0011)}, {kFlagged | 300, OverallBody(0x7FFF)}}),
        nullptr);
    // The flagged third record adds its title line and no rows, although the mask 0x7FFF selects
    // rows in a plain 300 record.
    EXPECT_EQ(CsvSection(ExportCsv(), u"Overall"),
              u"Overall;\nOverall;\n;Delay factor:;3 ms/s;4 ms/s;5 ms/s;---;\n"
              u";Packet jitter:;Not received (n/r);6 ms;7 ms;---;\nOverall;\n");
}

// One record fills two grids on the page, stream rows in one and rate rows in the other, while the
// CSV lists both under a single MPEG title, stream rows first.
TEST_P(IptvStats, MpegStreamAndRateRows) {
    ASSERT_NE(Open({{302, MpegBody(0x05FF, 0x0089)}}), nullptr);
    ASSERT_NE(dynamic_cast<CIPTV_MPEG*>(Show(302)), nullptr);
    EXPECT_EQ(GridTexts(Grid(IDC_IPTV_GRID)),
              (Rows{kHeader,
                    {u"PCR jitter:", u"1 ms", u"2 ms", u"3 ms", u"---"},
                    {u"Cc error all PIDs:", u"4 /s", u"5 /s", u"6 /s", u"7 "},
                    {u"Cc error rate max.:", u"---", u"1.50 %/s", u"---", u"---"},
                    {u"Sync. error:", u"---", u"---", u"---", u"17 "},
                    {u"Detected error indication:", u"---", u"---", u"---", u"8 "}}));
    // Bit rate, packets, bytes on screen; bit rate, bytes, packets in the CSV.
    const Rows rate{kHeader,
                    {u"Bitrate:", u"2.00 Mbit/s", u"4.29 Gbit/s", u"---", u"---"},
                    {u"Packets:", u"1 /s", u"2 /s", u"3 /s", u"6 "},
                    {u"Byte:", u"2048 Byte/s", u"4096 Byte/s", u"3000 Byte/s", u"97.66 kB"}};
    EXPECT_EQ(GridTexts(Grid(IDC_IPTV_MPEG_RATE)), rate);
    EXPECT_EQ(CsvSection(ExportCsv(), u"MPEG"),
              u"MPEG;\n;PCR jitter:;1 ms;2 ms;3 ms;---;\n;Cc error all PIDs:;4 /s;5 /s;6 /s;7 ;\n"
              u";Cc error rate max.:;---;1.50 %/s;---;---;\n;Sync. error:;---;---;---;17 ;\n"
              u";Detected error indication:;---;---;---;8 ;\n;Bitrate:;2.00 Mbit/s;4.29 Gbit/s;---;---;\n"
              u";Byte:;2048 Byte/s;4096 Byte/s;3000 Byte/s;97.66 kB;\n;Packets:;1 /s;2 /s;3 /s;6 ;\n");
}

// The stream flags also gate the rate grid: the first record has rateFlags 0x0FFF but flags 0, and
// both grids keep their heading alone. The second has flags 0x0001, which brings the Sync. error
// row.
TEST_P(IptvStats, MpegFlagsOfZeroHideTheRateRowsToo) {
    ASSERT_NE(Open({{302, MpegBody(0, 0x0FFF)}, {302, MpegBody(0x0001, 0)}}), nullptr);
    ASSERT_NE(Show(302, 0), nullptr);
    EXPECT_EQ(GridTexts(Grid(IDC_IPTV_MPEG_RATE)), Rows{kHeader});
    EXPECT_EQ(GridTexts(Grid(IDC_IPTV_GRID)), Rows{kHeader});
    ASSERT_NE(Show(302, 1), nullptr);
    EXPECT_EQ(GridTexts(Grid(IDC_IPTV_GRID)),
              (Rows{kHeader, {u"Sync. error:", u"---", u"---", u"---", u"17 "}}));
    EXPECT_EQ(CsvSection(ExportCsv(), u"MPEG"), u"MPEG;\nMPEG;\n;Sync. error:;---;---;---;17 ;\n");
}

// One table entry, shown as one column. Tests give the first five members in braces and leave the
// rest at their defaults, where 250000 reads 2.00 Mbit/s and the packet sum is the code for Not
// received (n/r).
struct Pid {
    WORD pid;
    BYTE pcr, pmt, category;
    std::string type;
    DWORD rateMin = 250000, bytesMin = 2048, bytesSum = 2048, packetsSum = 0xFFFFFFFF;
};

// Body of record type 303: a 5-byte head of mask and count, then 61 bytes per entry. The count is
// passed apart from the vector so that a record can claim more or fewer entries than it holds.
Bytes PidBody(DWORD mask, const std::vector<Pid>& pids, BYTE count) {
    Bytes b(5 + 61 * pids.size(), 0);
    PutLittleD(b, 0, mask);
    b[4] = count;
    for (size_t k = 0; k < pids.size(); ++k) {
        const size_t at = 5 + 61 * k;
        const Pid& p = pids[k];
        PutLittleW(b, at, p.pid);
        b[at + 2] = p.pcr;
        b[at + 3] = p.pmt;
        b[at + 4] = p.category;
        // Copies at most four characters and no terminator; a shorter type is followed by the zero
        // bytes of the fresh buffer.
        std::memcpy(&b[at + 5], p.type.data(), std::min<size_t>(p.type.size(), 4));
        PutLittleW(b, at + 9, 3);
        PutLittleD(b, at + 23, p.rateMin);
        // 600 x 8 gives 4800 Bit/s for the maximum; the average after it is the code for Not used
        // (n/u).
        PutLittleD(b, at + 27, 600);
        PutLittleD(b, at + 31, 0xFFFFFFFD);
        PutLittleD(b, at + 35, p.bytesMin);
        // The unit is expected even behind the sentinel text, as Not received (n/r)/s; the packet
        // sum has no unit and reads without it.
        PutLittleD(b, at + 39, 0xFFFFFFFF);
        PutLittleD(b, at + 47, p.bytesSum);
        PutLittleD(b, at + 57, p.packetsSum);
    }
    return b;
}

// Entries are columns and mask bits are rows. Leaving out bits 10 to 15, the mask has 17 bits set
// (0 to 9, 16 to 20, 22 and 26), which matches the 17 rows below the heading. Category 4 covers
// the text for an unknown value.
TEST_P(IptvStats, PidTableColumnsRowsAndLines) {
    const std::vector<Pid> pids{{0, 1, 0, 2, "ABCD"}, {17, 0, 1, 1, "XYZ"}, {256, 0, 0, 4, ""}};
    // Bits 0 to 15 and 26: bits 10 to 15 add nothing.
    const DWORD mask =
        0x0000FFFF | (1u << 26) | (1u << 16) | (1u << 17) | (1u << 18) | (1u << 19) | (1u << 20) | (1u << 22);
    ASSERT_NE(Open({{303, PidBody(mask, pids, 3)}}), nullptr);
    ASSERT_NE(dynamic_cast<CIPTV_PID*>(Show(303)), nullptr);
    const std::u16string nr = u"Not received (n/r)";
    EXPECT_EQ(GridTexts(Grid(IDC_IPTV_GRID)),
              (Rows{{u"Parameter", u"", u"", u""},
                    {u"PID:", u"0", u"17", u"256"},
                    {u"PCR carried by this PID:", u"Yes", u"No", u"No"},
                    {u"PMT carried by this PID:", u"No", u"Yes", u"No"},
                    {u"Category:", u"Video", u"Audio", u"!!! Unknown value !!!"},
                    {u"Type:", u"ABCD", u"XYZ", u""},
                    {u"Continuity counter error min.:", u"3 /s", u"3 /s", u"3 /s"},
                    {u"Continuity counter error max.:", u"0 /s", u"0 /s", u"0 /s"},
                    {u"Continuity counter error avg.:", u"0 /s", u"0 /s", u"0 /s"},
                    {u"Continuity counter error sum.:", u"0 ", u"0 ", u"0 "},
                    {u"Detected error indications sum.:", u"0 ", u"0 ", u"0 "},
                    {u"Packet bitrate min.:", u"2.00 Mbit/s", u"2.00 Mbit/s", u"2.00 Mbit/s"},
                    {u"Packet bitrate max.:", u"4800 Bit/s", u"4800 Bit/s", u"4800 Bit/s"},
                    {u"Packet bitrate avg.:", u"Not used (n/u)", u"Not used (n/u)", u"Not used (n/u)"},
                    {u"Packet bytes min.:", u"2048 Byte/s", u"2048 Byte/s", u"2048 Byte/s"},
                    {u"Packet bytes max.:", nr + u"/s", nr + u"/s", nr + u"/s"},
                    {u"Packet bytes sum.:", u"2048 Byte", u"2048 Byte", u"2048 Byte"},
                    {u"Packets sum.:", nr, nr, nr}}));
    // The empty type closes its line up.
    const std::u16string csv = CsvSection(ExportCsv(), u"PID");
    EXPECT_NE(csv.find(u"PID;\n;PID:;0;17;256;\n;PCR carried by this PID:;Yes;No;No;\n"),
              std::u16string::npos);
    EXPECT_NE(csv.find(u"\n;Type:;ABCD;XYZ;\n"), std::u16string::npos);
    EXPECT_NE(csv.find(u"\n;Packets sum.:;" + nr + u";" + nr + u";" + nr + u";\n"), std::u16string::npos);
}

// The columns are limited by the entries the record holds: 200 are claimed, but its 127 bytes have
// room for (127 - 5) / 61 = 2.
TEST_P(IptvStats, PidCountsBeyondTheRecordZeroAndFlagged) {
    const std::vector<Pid> pids{{100, 0, 0, 0, "A"}, {200, 0, 0, 3, "B"}};
    ASSERT_NE(Open({{303, PidBody(1, pids, 200)},
                    {303, PidBody(0xFFFFFFFF, pids, 0)},
                    {303, PidBody(0, pids, 2)},
                    {kFlagged | 303, PidBody(1, pids, 2)}}),
              nullptr);
    ASSERT_NE(Show(303, 0), nullptr);
    EXPECT_EQ(GridTexts(Grid(IDC_IPTV_GRID)), (Rows{{u"Parameter", u"", u""}, {u"PID:", u"100", u"200"}}));
    // All mask bits with a count of 0, and two entries with a mask of 0, end alike: a heading with
    // one empty value column.
    for (int nth : {1, 2}) {
        ASSERT_NE(Show(303, nth), nullptr);
        EXPECT_EQ(GridTexts(Grid(IDC_IPTV_GRID)), (Rows{{u"Parameter", u""}}));
    }
    ASSERT_NE(Show(kFlagged | 303), nullptr);
    EXPECT_EQ(GridTexts(Grid(IDC_IPTV_GRID)), (Rows{{u"Parameter", u""}}));
    // Four records give four title lines, with a row under the first alone.
    EXPECT_EQ(CsvSection(ExportCsv(), u"PID"), u"PID;\n;PID:;100;200;\nPID;\nPID;\nPID;\n");
}

// The values are container versions, which Open takes from GetParam; the expected rows are the
// same for both.
INSTANTIATE_TEST_SUITE_P(Versions, IptvStats, ::testing::Values(5, 6));

} // namespace iptvstats_test
} // namespace mediatest
