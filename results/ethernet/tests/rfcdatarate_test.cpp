// The RFC 2544 data-rate page through the test host, inside its group: the
// settings rows, frame sizes in list order and the value formats of both
// record versions.
#include "eth_host.h"

#include "ethresource.h"

#include <gtest/gtest.h>

namespace rfcdatarate_test {

using namespace ethtest;
using viewerhost::GridTexts;
using viewerhost::Rec;
using Rows = std::vector<std::vector<std::u16string>>;

const std::vector<std::u16string> kHeader = {u"",
                                             u"Throughput test data rate:",
                                             u"Throughput thresholds:",
                                             u"Latency test data rate:",
                                             u"Latency thresholds:",
                                             u"Frame loss test data rate:",
                                             u"Frame loss thresholds:"};

class RfcDataRates : public EthPages, public ::testing::WithParamInterface<int> {
protected:
    // Returns no rows when the protocol does not open. Tests that index rows therefore assert the
    // row count first.
    Rows Show(WORD type, const Bytes& body) {
        const int version = GetParam();
        if (!OpenProtocol(version, {Rec(version, type, body)})) return {};
        return GridTexts(PageGrid(SelectInGroup(u"RFC Port1>2", type), IDC_RFC_GRID));
    }
};

TEST_P(RfcDataRates, NoUsedFrameSizeGivesTheSixFixedRows) {
    Bytes b = ZeroBody(504);
    b[0] = 1;
    // Neither entry may give a row: index 0 is not marked used, and index 9 is used but names no
    // frame size.
    SetBytes(b, 2, {0, 0, 9, 1}); // unused, and an index beyond the table
    // Both codes are out of range, yet they show differently: the source gives the unknown-value
    // text, the mode an empty cell.
    SetBytes(b, 226, {4, 2});     // source 4, mode 2
    SetD(b, 228, 1000000);
    // A reserved value at the top of the 32-bit range, shown as "*" instead of a rate.
    SetD(b, 235, 0xFFFFFFFB);
    SetBytes(b, 239, {3, 1});
    // Latency thresholds are stored in microseconds, so 1500 reads "1.500 ms".
    SetD(b, 248, 1500);
    // The percentage has no reserved value here: 0xFFFF is 65535 hundredths and reads "655.35 %".
    SetW(b, 245, 0xFFFF);
    SetW(b, 252, 2500);
    const Rows rows = Show(504, b);
    EXPECT_EQ(rows, (Rows{kHeader,
                          {u"Get values from:", u"!!! Unknown value !!!", u"from common",
                           u"from throughput result", u"from common", u"from common", u"from common"},
                          {u"Value type:", u"", u"", u"Absolute", u"", u"Relative", u""},
                          {u"Absolute value:", u"1000.000 Mbit/s", u"*", u"0.000 Mbit/s", u"1.500 ms",
                           u"0.000 Mbit/s", u"0.000 Mbit/s"},
                          {u"Relative value:", u"0.00 %", u"", u"655.35 %", u"", u"0.00 %", u""},
                          {u"From throughput:", u"", u"", u"25.00 %", u"", u"", u""}}));
}

TEST_P(RfcDataRates, FrameSizesInListOrderTwiceOver) {
    Bytes b = ZeroBody(504);
    b[0] = 1;
    // Rows follow the list, not the index, and an index listed twice gives two rows: 1518, 64,
    // 1518.
    SetBytes(b, 2, {7, 1, 0, 1, 7, 1});
    // Entries of 26 bytes start behind the two-byte head and the 16-byte list. Entry 7 is at 18 +
    // 182 = 200 and ends at 226, where the common settings begin.
    const size_t entry7 = 18 + 26 * 7, entry0 = 18;
    SetW(b, entry7, 1518);
    SetD(b, entry7 + 2, 0xFFFFFFFF);
    SetD(b, entry7 + 14, 0xFFFFFFFC); // latency threshold: reserved too
    SetW(b, entry0, 64);
    SetD(b, entry0 + 2, 12345);
    const Rows rows = Show(504, b);
    // The header, four fixed rows, three frame sizes and the closing "From throughput:" row.
    ASSERT_EQ(rows.size(), 9u);
    EXPECT_EQ(rows[5], (std::vector<std::u16string>{u"1518", u"*", u"0.000 Mbit/s", u"0.000 Mbit/s", u"*",
                                                    u"0.000 Mbit/s", u"0.000 Mbit/s"}));
    EXPECT_EQ(rows[6][0], u"64");
    EXPECT_EQ(rows[6][1], u"12.345 Mbit/s");
    EXPECT_EQ(rows[7], rows[5]);
    EXPECT_EQ(rows[8][0], u"From throughput:");
}

TEST_P(RfcDataRates, PrefixedRatesOfTheSecondVersion) {
    Bytes b = ZeroBody(625);
    b[0] = 1;
    SetBytes(b, 2, {1, 1});
    // In this type a prefix byte stands before each rate: 2 gives "MBit/s" and 3 "GBit/s". The
    // number is divided by 1000 whatever the prefix, so 100000 reads 100.000 in all three columns.
    SetBytes(b, 268, {2});
    SetD(b, 269, 100000); // 100.000 MBit/s
    SetBytes(b, 276, {0});
    SetD(b, 277, 100000); // no prefix: two blanks
    SetBytes(b, 283, {8});
    SetD(b, 284, 100000); // no prefix text
    SetD(b, 291, 2000);   // latency threshold in microseconds
    // The prefix bytes make an entry 31 bytes long instead of 26, so entry 1 starts at 49.
    const size_t entry1 = 18 + 31;
    SetW(b, entry1, 128);
    b[entry1 + 2] = 3;
    SetD(b, entry1 + 3, 1500);
    // Skips the threshold's own prefix byte at offset 7; the reserved value gives "*" with no
    // unit.
    SetD(b, entry1 + 8, 0xFFFFFFFD);
    const Rows rows = Show(625, b);
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[3],
              (std::vector<std::u16string>{u"Absolute value:", u"100.000 MBit/s", u"100.000  Bit/s",
                                           u"100.000 Bit/s", u"2.000 ms", u"0.000  Bit/s", u"0.000  Bit/s"}));
    EXPECT_EQ(rows[5], (std::vector<std::u16string>{u"128", u"1.500 GBit/s", u"*", u"0.000  Bit/s",
                                                    u"0.000 ms", u"0.000  Bit/s", u"0.000  Bit/s"}));
}

TEST_P(RfcDataRates, FlaggedRecordShowsTheHeaderOnly) {
    Bytes b = ZeroBody(504);
    b[0] = 1;
    // A used frame size that would give a row if the type's high bit were clear.
    SetBytes(b, 2, {0, 1});
    EXPECT_EQ(Show(0x8000 | 504, b), (Rows{kHeader}));
}

INSTANTIATE_TEST_SUITE_P(Versions, RfcDataRates, ::testing::Values(5, 6));

} // namespace rfcdatarate_test
