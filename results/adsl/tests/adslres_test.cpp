// The "Results" pages beside the classic line result page: line figures and
// modem rows of types 23 to 63, chipset counters of types 76 to 112.
#include "adsl_host.h"

#include "adslrespage.h"
#include "bitspage.h"
#include "adslresource.h"
#include "measprot.h"

#include <gtest/gtest.h>

namespace adslres_test {
namespace {

using adsltest::RecordFrom4;
using viewerhost::Bytes;
using viewerhost::GridTexts;
using viewerhost::PutLittleD;
using viewerhost::PutLittleW;
using viewerhost::Rec;
using Row = std::vector<std::u16string>;
using Rows = std::vector<Row>;

// Returns the first row with that label, or an empty row. Callers that index the result need the
// row to exist, so check for emptiness first where it may be absent.
Row RowOf(const Rows& rows, const std::u16string& label) {
    for (const Row& row : rows)
        if (!row.empty() && row[0] == label) return row;
    return {};
}

// Skips row 0, the column headings, and reads the first cell of each remaining row.
std::vector<std::u16string> Labels(const Rows& rows) {
    std::vector<std::u16string> labels;
    for (size_t r = 1; r < rows.size(); ++r)
        labels.push_back(rows[r][0]);
    return labels;
}

class AdslResults : public viewerhost::ResultPages, public ::testing::WithParamInterface<int> {
protected:
    // The "Results" companion, the second page of the record in its group.
    CAdslResultsFrame* Open(WORD type, const Bytes& data) {
        // Types up to 87 keep their data from record byte 4, so they are built by RecordFrom4;
        // later types go through Rec. Line and Atu read the page stored here, so a test must
        // assert that Open succeeded before calling them.
        const int version = GetParam();
        const Bytes record = type <= 87 ? RecordFrom4(version, type, data) : Rec(version, type, data);
        if (!OpenProtocol(version, {record})) return nullptr;
        page = dynamic_cast<CAdslResultsFrame*>(SelectInGroup(u"Line Result", type, 1));
        return page;
    }
    Rows Line() { return GridTexts(PageGrid(page, IDC_ADSL_RESULT_LINE_GRID)); }
    Rows Atu() { return GridTexts(PageGrid(page, IDC_ADSL_RESULT_COUNTER_GRID)); }
    CAdslResultsFrame* page = nullptr;
};

TEST_P(AdslResults, LegacyFiguresAndVendorCodes) {
    Bytes data(197, 0);
    data[28] = 1;
    PutLittleW(data, 32, 4);    // far vendor code
    PutLittleW(data, 35, 0x53); // near vendor code beyond the table
    // The down block starts at byte 37 and the up block at 53, with the SNR margin at offset 2 and
    // the attenuation at offset 6, in tenths. The margin is signed, and type 23 has no special
    // value for it: 0x8000 is -32768 and shows as -3276.8 dB.
    PutLittleW(data, 37 + 2, 0x8000);
    PutLittleW(data, 37 + 6, 400);
    // 31.5 dB lies above the highest attenuation shown as a figure, so the text becomes "> 31 dB".
    PutLittleW(data, 53 + 6, 315);
    ASSERT_NE(Open(23, data), nullptr);
    ASSERT_NE(dynamic_cast<CADSLRes*>(page), nullptr);
    const Rows line = Line();
    ASSERT_EQ(line.size(), 9u);
    EXPECT_EQ(line[0], (Row{u"", u"Zodov display:", u"Down / Near end:", u"Up / Far end:"}));
    EXPECT_EQ(line[1], (Row{u"Relative capacity:", u"Rel.capacity", u"0 %", u"0 %"}));
    EXPECT_EQ(line[2], (Row{u"SNR margin:", u"SNR margin", u"-3276.8 dB", u"0.0 dB"}));
    EXPECT_EQ(line[4], (Row{u"Attenuation:", u"Attenuation", u"40.0 dB", u"> 31 dB"}));
    // A code without a name still shows its hexadecimal value, with the name left empty after the
    // two separating blanks.
    EXPECT_EQ(Atu(), (Rows{{u"", u"Far end:", u"Near end:"},
                           {u"Version:", u"0", u"0"},
                           {u"Vendor ID:", u"0x0004  Texas Instruments", u"0x0053  "}}));
}

// Types 29 and 35: the ATM blocks by the down rates, the counters with them.
TEST_P(AdslResults, AtmBlocksByTheDownRates) {
    // Nonzero down rates add four line rows (9 to 13) and six counter rows (3 to 9, or 6 to 12).
    // The up rate of 100 is set in all four cases, which shows that it does not bring in the ATM
    // rows by itself.
    struct Case {
        WORD type;
        WORD fast, interleaved;
        size_t lineRows, atuRows;
    } cases[] = {{29, 0, 0, 9, 3}, {29, 800, 64, 13, 9}, {35, 0, 0, 9, 6}, {35, 800, 64, 13, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.fast);
        const bool long35 = c.type == 35;
        Bytes data(long35 ? 296 : 234, 0);
        // Block starts relative to the sync byte at 28: type 29 has down at 66 and up at 86, type
        // 35 has them at 80 and 102.
        const size_t down = 28 + (long35 ? 52 : 38), up = 28 + (long35 ? 74 : 58);
        // Unlike in type 23, this value now means "not available" instead of -3276.8 dB.
        PutLittleW(data, down + 2, 0x8000);
        PutLittleW(data, down + 8, c.fast);
        PutLittleW(data, down + 10, c.interleaved);
        PutLittleW(data, up, 50); // up relative capacity 50 %
        PutLittleW(data, up + 8, 100);
        if (long35) {
            // Marks the stored down attainable rate of type 35 as absent, expected as "-". The up
            // one stays 0 and shows as a real 0 kbit/s.
            PutLittleW(data, down + 12, 0xFFFF);
            const BYTE none[] = {0xFF, 0xFF, 0xFF, 0xFF};
            // The far vendor ID at byte 40 is all 0xFF and shows as "-". The near one at byte 62
            // begins with a zero byte, so it shows as empty although an 'X' follows.
            std::copy(std::begin(none), std::end(none), data.begin() + 28 + 8 + 4);
            data[28 + 30 + 4] = 0;
            data[28 + 30 + 5] = 'X';
        }
        ASSERT_NE(Open(c.type, data), nullptr);
        const Rows line = Line(), atu = Atu();
        EXPECT_EQ(line.size(), c.lineRows);
        EXPECT_EQ(atu.size(), c.atuRows);
        EXPECT_EQ(line[1], (Row{u"Relative capacity:", u"Rel.capacity", u"<1 %", u"50 %"}));
        EXPECT_EQ(line[2], (Row{u"SNR margin:", u"SNR margin", u"not available", u"0.0 dB"}));
        if (c.fast == 0) {
            EXPECT_EQ(line[5][0], u"Achieved line rate:");
            continue;
        }
        EXPECT_EQ(line[5], (Row{u"ATM fast bitrate:", u"ATM", u"800 kbit/s", u"100 kbit/s"}));
        // 29 divides the rate by the relative capacity (0 shows "-"); 35
        // shows its stored attainable rate.
        EXPECT_EQ(line[6], long35 ? (Row{u"Attainable Data Rate:", u"Attain.ATM", u"-", u"0 kbit/s"})
                                  : (Row{u"Attainable Data Rate:", u"Attain.ATM", u"-", u"200 kbit/s"}));
        EXPECT_EQ(line[7][0], u"ATM interleaved bitrate:");
        EXPECT_EQ(atu.back()[0], u"HEC (fast):");
        if (long35) {
            EXPECT_EQ(RowOf(atu, u"Vendor ID:"), (Row{u"Vendor ID:", u"-", u""}));
        }
    }
}

TEST_P(AdslResults, Type41CountersAndSilentFarEnd) {
    Bytes data(298, 0);
    data[1] = 2;  // an ADSL setting: path labels
    data[30] = 1; // synchronised
    data[37] = 3; // detected mode below 11
    // Three consecutive blocks of 22 bytes: 38 + 22 = 60 and 60 + 22 = 82.
    const size_t farAtu = 38, nearAtu = 60, down = 82;
    const BYTE far[] = {'I', 'F', 'T', 'N'};
    std::copy(std::begin(far), std::end(far), data.begin() + farAtu + 4);
    // The version is shown byte by byte in stored order, so the little-endian 0x9051 reads "51 90
    // ".
    PutLittleW(data, farAtu + 8, 0x9051);
    // The far end holds a count of 9, but the page must show "n/a" for it, while the near-end
    // count of 7 is shown.
    PutLittleW(data, farAtu + 12, 9);
    PutLittleW(data, nearAtu + 12, 7);
    // With no fast rate set, the fast rows must be missing from both grids.
    PutLittleW(data, down + 10, 640); // interleaved only
    PutLittleW(data, down + 14, 0xFFFF);
    ASSERT_NE(Open(41, data), nullptr);
    const Rows line = Line(), atu = Atu();
    EXPECT_EQ(Labels(line), (std::vector<std::u16string>{u"ATM interleaved bitrate:",
                                                         u"Attainable Data Rate:", u"Relative capacity:",
                                                         u"SNR margin:", u"Output power:", u"Attenuation:"}));
    EXPECT_EQ(Labels(atu),
              (std::vector<std::u16string>{u"CRC (interleaved):", u"FEC (interleaved):",
                                           u"HEC (interleaved):", u"Vendor ID:", u"Version:",
                                           u"Country code:", u"Ansi version:", u"Ansi vendor ID:"}));
    EXPECT_EQ(atu[1], (Row{u"CRC (interleaved):", u"n/a", u"7"}));
    EXPECT_EQ(atu[4], (Row{u"Vendor ID:", u"IFTN", u""}));
    EXPECT_EQ(atu[5], (Row{u"Version:", u"51 90 ", u"00 00 "}));
}

// Runs one set of values through four layouts. The sizes and block offsets differ, and so do the
// texts for special values, the units and the rows present, which is why most expectations depend
// on the type.
TEST_P(AdslResults, ChipsetRowsByType) {
    struct Case {
        WORD type;
        size_t size, down, up;
    } cases[] = {{76, 457, 125, 144}, {87, 466, 125, 146}, {106, 466, 125, 146}, {112, 478, 137, 158}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Bytes data(c.size, 0);
        data[36] = 23; // detected mode
        // The superframe counter. Type 112 reads 0xFFFFFFFE as "Not available (n/a)", while the
        // others print it as the number 4294967294.
        PutLittleD(data, 37, 0xFFFFFFFE);
        // Bytes that are not printable show as dots: 41 00 42 7F reads "A.B.". Type 112 has its
        // far-end counters at byte 41, so there the same bytes fall into a counter.
        const BYTE id[] = {0x41, 0x00, 0x42, 0x7F};
        std::copy(std::begin(id), std::end(id), data.begin() + 41);
        PutLittleW(data, c.down + 2, 0x7FFF); // output power of one direction
        // 32.0 dB: types 76 and 87 print the figure, types 106 and 112 cap it as "> 31 dB".
        PutLittleW(data, c.up + 4, 320);
        data[c.up + 10] = 1; // fast path up
        // Type 106 stores the relative capacity in tenths, so 875 is 87.5 %; type 87 stores whole
        // percent, so 87 is 87 %.
        PutLittleW(data, c.down + 19, c.type == 106 ? 875 : 87);
        const size_t farCounters = c.type == 112 ? 41 : 45;
        // The far CRC is absent: "Not received (n/r)" in type 112, "-" in the other types.
        PutLittleD(data, farCounters + 20, 0xFFFFFFFF); // far CRC
        ASSERT_NE(Open(c.type, data), nullptr);
        ASSERT_NE(dynamic_cast<CAdslVodovoRes*>(page), nullptr);
        const Rows line = Line(), atu = Atu();
        EXPECT_EQ(line[1][0], u"ATM fast bitrate:");
        EXPECT_EQ(line[1][1], u"ATM (fast)");
        const Row power = RowOf(line, u"Output power:");
        // Type 76 has no output power row at all, so RowOf returns an empty row that must not be
        // indexed.
        if (c.type == 76)
            EXPECT_TRUE(power.empty());
        else
            EXPECT_EQ(power[2], c.type == 112 ? u"3276.7  dBm" : u"3276.7 dBm");
        const Row attenuation = RowOf(line, u"Attenuation:");
        ASSERT_FALSE(attenuation.empty());
        EXPECT_EQ(attenuation[3], c.type <= 87 ? u"32.0 dB" : u"> 31 dB");
        const std::u16string crc = c.type == 112 ? u"Not received (n/r)" : u"-";
        EXPECT_EQ(atu[1], (Row{u"CRC:", crc, c.type == 112 ? u"0 " : u"0"}));
        if (c.type == 87) {
            EXPECT_EQ(RowOf(atu, u"Vendor ID:"), (Row{u"Vendor ID:", u"A.B.", u""}));
        }
        if (c.type == 87) {
            EXPECT_EQ(RowOf(line, u"Relative capacity:")[2], u"87 %");
        }
        if (c.type == 106) {
            EXPECT_EQ(RowOf(line, u"Relative capacity:")[2], u"87.5 %");
        }
        EXPECT_EQ(atu.size(), c.type == 112 ? 13u : 11u);
        EXPECT_EQ(atu.back()[0], u"Superframes:");
        EXPECT_EQ(atu.back()[1], c.type == 112 ? u"Not available (n/a)" : u"4294967294");
        if (c.type == 76) {
            EXPECT_EQ(line.size(), 6u);
        }
    }
}

// The older protocol's slot query of the Results and Bits/Tone pages: a
// synchronisation byte of exactly 1.
TEST(AdslResultsOld, HasDataNeedsASynchronisedLine) {
    // The value 2 is included to show that a nonzero byte is not enough.
    for (BYTE sync : {BYTE(1), BYTE(2), BYTE(0)}) {
        Bytes rest(425, 0);
        // rest holds 425 of the block's 426 bytes, without body byte 0, so each body offset is one
        // lower here.
        rest[29] = sync; // body byte 30 of type 63
        const Bytes file = viewerhost::OldBlockProtocolFile({viewerhost::OldBlock(63, 426, rest)});
        CMeasureProtocol protocol;
        protocol.ParseFile(file.data(), int(file.size()));
        CADSLRes results(nullptr);
        CADSLTab bits(nullptr);
        EXPECT_EQ(results.HasData(&protocol), sync == 1 ? TRUE : FALSE) << int(sync);
        EXPECT_EQ(bits.HasData(&protocol), sync == 1 ? TRUE : FALSE) << int(sync);
    }
}

// AdslResultsOld is a plain TEST outside this suite and runs once, since the older protocol has no
// container version.
INSTANTIATE_TEST_SUITE_P(Versions, AdslResults, ::testing::Values(5, 6));

} // namespace
} // namespace adslres_test
