// The "Result" page beside a record with a result block: where it finds
// the block, which rows it leaves out and the texts of its coded fields.
#include "adsl_host.h"

#include "adslresource.h"
#include "commonrespage.h"

#include <gtest/gtest.h>

namespace resultpage_test {
namespace {

using adsltest::CommonBody;
using adsltest::SetCommonStatus;
using viewerhost::Bytes;
using viewerhost::GridTexts;
using viewerhost::PutLittleD;
using viewerhost::PutLittleW;
using viewerhost::Rec;
using Row = std::vector<std::u16string>;
using Rows = std::vector<Row>;

// Version-6 block of type 406 at body 29: far line set at +10, near at +78,
// far counters at +146, near at +197.
constexpr size_t kBlock = 29, kFarLine = kBlock + 10, kNearLine = kBlock + 78, kFarCounters = kBlock + 146,
                 kNearCounters = kBlock + 197;

// The row of a label (empty when there is none).
Row RowOf(const Rows& rows, const std::u16string& label) {
    // Rows are found by their label because their place shifts when rows above them are left out;
    // the first match counts.
    for (const Row& row : rows)
        if (!row.empty() && row[0] == label) return row;
    return {};
}

// The parameter is the container version; each test runs once per version with the same body, so
// the texts must not depend on it.
class AdslResultPage : public viewerhost::ResultPages, public ::testing::WithParamInterface<int> {
protected:
    // The "Result" companion: the second page of the record in its group.
    CAdslCommonRes* Open(WORD type, const Bytes& body) {
        // A protocol that does not open and a page of another class both come back as null, so one
        // check in the test covers both.
        const int version = GetParam();
        if (!OpenProtocol(version, {Rec(version, type, body)})) return nullptr;
        return dynamic_cast<CAdslCommonRes*>(SelectInGroup(u"Line Result", type, 1));
    }
    // Column 1 shows the near end and column 2 the far end, although the record stores the far
    // line set first.
    Rows Lines(CAdslCommonRes* page) { return GridTexts(PageGrid(page, IDC_ADSL_RESULT_LINE_GRID)); }
    Rows Counters(CAdslCommonRes* page) { return GridTexts(PageGrid(page, IDC_ADSL_RESULT_COUNTER_GRID)); }
};

// Codes just below the top of a field's range mark a value that is not there: 251 in a byte,
// 0xFFFB in a word, 0xFFFFFFFB in a double word. A row with such a code at both ends is left out;
// with one at a single end that end reads "---".
TEST_P(AdslResultPage, LineRowsOfVersion6) {
    Bytes body = CommonBody(406);
    SetCommonStatus(body, 406, 1, 0, 6, 0);
    body[kBlock + 4] = 251; // latency mode not reported
    PutLittleD(body, kFarLine + 14, 1000);
    PutLittleD(body, kNearLine + 14, 8000);
    PutLittleW(body, kFarLine + 6, 315);
    PutLittleW(body, kNearLine + 6, 400);
    // Levels are signed tenths of a dB: -12 reads -1.2 and 65 reads 6.5.
    PutLittleW(body, kFarLine + 2, WORD(-12));
    PutLittleW(body, kNearLine + 2, 65);
    PutLittleW(body, kFarLine + 32, 0xFFFB); // FEC parity of neither end
    PutLittleW(body, kNearLine + 32, 0xFFFB);
    PutLittleD(body, kFarLine + 8, 0xFFFFFFFB); // attainable rate of one end
    // 3 is no code of this field and reads as unknown, while the near end keeps 0, "Not available
    // (n/a)".
    body[kFarLine + 34] = 3;
    body[kFarLine + 35] = 255; // retransmission of G.INP set 2
    body[kNearLine + 35] = 1;
    // Also in tenths: 25 reads 2.5 symbols.
    PutLittleD(body, kNearLine + 35 + 13, 25);
    // Both ends get the code, so the ETR row must be missing below.
    PutLittleD(body, kFarLine + 35 + 25, 0xFFFFFFFB);
    PutLittleD(body, kNearLine + 35 + 25, 0xFFFFFFFB);
    PutLittleD(body, kNearLine + 64, 7);
    CAdslCommonRes* page = Open(406, body);
    ASSERT_NE(page, nullptr);
    const Rows lines = Lines(page);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], (Row{u"", u"Down / Near end:", u"Up / Far end:"}));
    EXPECT_EQ(lines[1], (Row{u"ATM bitrate:", u"8000  kbit/s", u"1000  kbit/s"}));
    EXPECT_EQ(RowOf(lines, u"Attainable Data Rate:"), (Row{u"Attainable Data Rate:", u"0  kbit/s", u"---"}));
    EXPECT_EQ(RowOf(lines, u"Attenuation:"), (Row{u"Attenuation:", u"40.0  dB", u"> 31 dB"}));
    EXPECT_EQ(RowOf(lines, u"SNR margin:"), (Row{u"SNR margin:", u"6.5  dB", u"-1.2  dB"}));
    EXPECT_TRUE(RowOf(lines, u"FEC parity:").empty());
    EXPECT_EQ(RowOf(lines, u"Seamless rate adaption:"),
              (Row{u"Seamless rate adaption:", u"Not available (n/a)", u"!!! Unknown value !!!"}));
    EXPECT_EQ(RowOf(lines, u"G.INP retransmission state:"),
              (Row{u"G.INP retransmission state:", u"On", u"Not received (n/r)"}));
    EXPECT_EQ(RowOf(lines, u"INP REIN:"), (Row{u"INP REIN:", u"2.5  symbols", u"0.0  symbols"}));
    EXPECT_TRUE(RowOf(lines, u"Expected Throughput (ETR):").empty());
    // A count without a unit keeps the blank behind its number.
    EXPECT_EQ(lines.back(), (Row{u"Bit swap events:", u"7 ", u"0 "}));
    // One heading and 22 rows: the 25 rows that BlockPlaceByType expects for type 529, less
    // latency mode, FEC parity and ETR.
    EXPECT_EQ(lines.size(), 23u);
}

// The far-end attenuation reads "> 31 dB" from 31.5 dB in modes 0 to 6.
TEST_P(AdslResultPage, FarAttenuationRule) {
    // The rows stand on both sides of each limit: 315 in mode 6 is replaced, 314 in mode 0 is
    // still printed, 400 in mode 11 is printed because the mode is outside the range, and 0x8000
    // reads as not received even in mode 3.
    struct Case {
        BYTE mode;
        WORD farValue;
        const char16_t* text;
    } cases[] = {{6, 315, u"> 31 dB"},
                 {0, 314, u"31.4  dB"},
                 {11, 400, u"40.0  dB"},
                 {3, 0x8000, u"Not received (n/r)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.farValue);
        Bytes body = CommonBody(406);
        SetCommonStatus(body, 406, 1, 0, c.mode, 0);
        PutLittleW(body, kFarLine + 6, c.farValue);
        CAdslCommonRes* page = Open(406, body);
        ASSERT_NE(page, nullptr);
        // The near end is left at 0 and reads 0.0 dB throughout, so only the far column follows
        // the rule.
        EXPECT_EQ(RowOf(Lines(page), u"Attenuation:"), (Row{u"Attenuation:", u"0.0  dB", c.text}));
    }
}

TEST_P(AdslResultPage, CounterRowsVendorAndSuperframes) {
    // 0xFFFFFFFB drops the superframe rows, and the value one below it, 4294967290, must still
    // print as a count.
    for (DWORD superframes : {DWORD(0xFFFFFFFB), DWORD(0xFFFFFFFB - 1)}) {
        SCOPED_TRACE(superframes);
        Bytes body = CommonBody(406);
        SetCommonStatus(body, 406, 1, 0, 13, 0);
        PutLittleD(body, kBlock, superframes);
        PutLittleD(body, kBlock + 5, 3);
        body[kBlock + 9] = 0; // rate adaptive mode 0 is no code
        PutLittleD(body, kFarCounters + 8, 11);
        // All bits set reads as not received, unlike the codes ending in FB.
        PutLittleD(body, kNearCounters + 8, 4294967295u);
        // Four 0xFF bytes at the far end show "-". At the near end the leading 0 byte leaves the
        // text empty, although letters follow it.
        const BYTE none[] = {0xFF, 0xFF, 0xFF, 0xFF};
        std::copy(std::begin(none), std::end(none), body.begin() + kFarCounters + 40 + 2);
        const BYTE vendor[] = {0, 'A', 'B', 'C'};
        std::copy(std::begin(vendor), std::end(vendor), body.begin() + kNearCounters + 40 + 2);
        // The vendor ID prints byte by byte in stored order, "12 AB "; read as a little-endian
        // word it would be AB12. The far end holds the word 0xFFFB, which reads as an overflow
        // here.
        body[kNearCounters + 40 + 9] = 0x12;
        body[kNearCounters + 40 + 10] = 0xAB;
        PutLittleW(body, kFarCounters + 40 + 9, 0xFFFB);
        CAdslCommonRes* page = Open(406, body);
        ASSERT_NE(page, nullptr);
        const Rows counters = Counters(page);
        ASSERT_GE(counters.size(), 2u);
        EXPECT_EQ(counters[0], (Row{u"", u"Near end:", u"Far end:"}));
        EXPECT_EQ(counters[1], (Row{u"FEC:", u"Not received (n/r)", u"11 "}));
        EXPECT_EQ(counters[10], (Row{u"Error counter reset:", u"0 ", u"0 "}));
        EXPECT_EQ(counters[11], (Row{u"Resync. counter:", u"3 ", u""}));
        EXPECT_EQ(counters[12], (Row{u"Rate adaptive mode:", u"!!! Unknown value !!!", u""}));
        EXPECT_EQ(counters[14], (Row{u"Provider code (vendor identification):", u"", u"-"}));
        EXPECT_EQ(counters[17], (Row{u"Ansi vendor ID:", u"12 AB ", u"Overflow (>>>)"}));
        // Rows 0 to 17 are there in both runs; a superframe count adds an empty row and its own.
        if (superframes == 0xFFFFFFFB) {
            EXPECT_EQ(counters.size(), 18u);
        } else {
            ASSERT_EQ(counters.size(), 20u);
            EXPECT_EQ(counters[18], (Row{u"", u"", u""}));
            EXPECT_EQ(counters[19], (Row{u"Superframes:", u"4294967290 ", u""}));
        }
    }
}

// Where the block lies: 114 behind its 11-byte status, 134 with a reserved
// byte behind each line set, 529 at body 18.
TEST_P(AdslResultPage, BlockPlaceByType) {
    // The block and mode offsets count from the start of the body, the near line set and the far
    // counters from the start of the block. The row count leaves out the heading.
    struct Case {
        WORD type;
        size_t block, nearLine, farCounters, mode;
        size_t lineRows;
    } cases[] = {
        {114, 40, 34, 58, 39, 11},
        {134, 47, 35, 60, 46, 11},
        {139, 51, 39, 68, 48, 13},
        {529, 18, 78, 146, 15, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Bytes body = c.type == 114 ? Bytes(216, 0) : CommonBody(c.type);
        body[c.mode] = 13;
        // The bitrate lies 14 bytes into the line set for each type, so a wrong place for the
        // block or the set would miss the 8000.
        PutLittleD(body, c.block + c.nearLine + 14, 8000);
        PutLittleD(body, c.block + c.farCounters, 21); // far-end CRC
        CAdslCommonRes* page = Open(c.type, body);
        ASSERT_NE(page, nullptr);
        const Rows lines = Lines(page);
        ASSERT_GE(lines.size(), 3u);
        // Latency code 0 reads "Interleaved" and is one value for both ends, so the last column
        // stays empty.
        EXPECT_EQ(lines[1], (Row{u"Latency mode:", u"Interleaved", u""}));
        EXPECT_EQ(lines[2], (Row{u"ATM bitrate:", u"8000  kbit/s", u"0  kbit/s"}));
        EXPECT_EQ(lines.size(), c.lineRows + 1);
        EXPECT_EQ(RowOf(Counters(page), u"CRC:"), (Row{u"CRC:", u"0 ", u"21 "}));
        // Types 114 and 134 must lack the noise protection row, and the other two must show it.
        EXPECT_EQ(RowOf(lines, u"Impulse noise protection:").empty(), c.type == 114 || c.type == 134);
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, AdslResultPage, ::testing::Values(5, 6));

} // namespace
} // namespace resultpage_test
