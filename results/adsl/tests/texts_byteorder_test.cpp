// The ADSL code tables and the intake of the classic records: each flagged
// record is brought to host order once, through the framework's intake, with
// the bytes from where its page reads them.
#include "adsl_host.h"

#include "adsltexts.h"
#include "mprecord.h"

#include <gtest/gtest.h>

namespace texts_byteorder_test {
namespace {

using adsltest::RecordFrom4;
using viewerhost::Bytes;
using viewerhost::PutBigD;
using viewerhost::PutBigW;
using viewerhost::Rec;

// The top bit of the type word marks a record whose body is still big-endian, so 63 | kFlag gives
// 0x803F and a converted record reads plain 63 again.
constexpr WORD kFlag = 0x8000;

// The body begins at byte 4 in version 5 and at byte 6 otherwise. The result is also what the
// tests hand to the intake, even for records whose data starts at byte 4 in both versions.
size_t BodyOffset(int version) {
    return version == 5 ? 4 : 6;
}

// Builds the word from single bytes, low byte first, so odd offsets need no aligned access: bytes
// 34 12 give 0x1234. The caller keeps at + 1 inside the buffer.
WORD LittleW(const Bytes& b, size_t at) {
    return WORD(b[at] | b[at + 1] << 8);
}

// The low word comes first, so bytes 04 03 02 01 give 0x01020304.
DWORD LittleD(const Bytes& b, size_t at) {
    return DWORD(LittleW(b, at)) | DWORD(LittleW(b, at + 2)) << 16;
}

// The type word sits at bytes 2 and 3 in both versions. The flag is not masked off, so a
// comparison with the plain number also proves that the flag was cleared.
WORD TypeOf(const Bytes& rec) {
    return LittleW(rec, 2);
}

// The parameter is the record version, which decides where the body starts.
class ClassicIntake : public ::testing::TestWithParam<int> {};

// The data is written big-endian at sums of block start and field offset, then read back low byte
// first at 4 plus the same sum: 30 + 52 + 2 becomes at + 84. Zero bytes elsewhere keep
// neighbouring fields from hiding a wrong offset.
TEST_P(ClassicIntake, Type63ReadFromByte4AndConvertedOnce) {
    const int version = GetParam();
    Bytes data(426, 0);
    PutBigW(data, 30 + 5, 0x0102);       // showtime hours
    PutBigW(data, 30 + 8 + 1, 0x1234);   // far-end ANSI vendor code
    PutBigW(data, 30 + 30 + 20, 0x00FF); // near-end HEC count, fast path
    PutBigW(data, 30 + 52 + 2, 0xFFF6);  // downstream SNR margin -1.0 dB
    PutBigW(data, 30 + 74 + 20, 0x0BB8); // upstream average attainable rate
    PutBigW(data, 404 + 20, 0x7FFF);     // last threshold word
    data[30 + 8 + 4] = 'A';              // vendor id: characters stay
    data[30 + 8 + 5] = 'B';
    Bytes rec = RecordFrom4(version, 63 | kFlag, data);

    // The return value tells whether this call did the conversion. ASSERT ends the test here, as
    // the reads below mean nothing on an unconverted record.
    ASSERT_TRUE(MpRecordToHostOrder(rec.data(), rec.size(), BodyOffset(version)));
    EXPECT_EQ(TypeOf(rec), 63);
    // The offset stays 4 in version 6 too, although the intake is given a body offset of 6 there.
    const size_t at = 4;
    EXPECT_EQ(LittleW(rec, at + 35), 0x0102);
    EXPECT_EQ(LittleW(rec, at + 39), 0x1234);
    EXPECT_EQ(LittleW(rec, at + 80), 0x00FF);
    // Read unsigned, 0xFFF6 is 65526; the cast to short gives -10, which is -1.0 dB in tenths.
    EXPECT_EQ(short(LittleW(rec, at + 84)), -10);
    EXPECT_EQ(LittleW(rec, at + 124), 0x0BB8);
    // Offset 424 is the last whole word of the 426 data bytes, so this catches a conversion that
    // stops one word early.
    EXPECT_EQ(LittleW(rec, at + 424), 0x7FFF);
    EXPECT_EQ(rec[at + 42], 'A');
    EXPECT_EQ(rec[at + 43], 'B');

    // A second creator finds the flag clear and converts nothing.
    const Bytes once = rec;
    // A second swap would turn 0x0102 back into 0x0201, so both the false result and the
    // comparison with the saved copy are needed.
    EXPECT_FALSE(MpRecordToHostOrder(rec.data(), rec.size(), BodyOffset(version)));
    EXPECT_EQ(rec, once);
}

// The four vendor bytes show whether the field is swapped as one double word or kept as
// characters. Types 76, 87 and 106 turn 41 42 43 44 into 44 43 42 41, while 112 keeps the order
// and has the field 42 bytes further on, at 83.
TEST_P(ClassicIntake, VendorIdReversedIn76And87ButKeptIn112) {
    const int version = GetParam();
    struct Case {
        WORD type;
        size_t size, vendor;
        bool reversed, from4;
    } cases[] = {
        {76, 457, 29 + 12, true, true},
        {87, 466, 29 + 12, true, true},
        {106, 466, 29 + 12, true, false},
        {112, 478, 29 + 12 + 42, false, false},
    };
    // The trace adds the type number to a failure message, as the four cases share the same
    // checks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Bytes data(c.size, 0);
        PutBigD(data, 29 + 8, 0xFFFFFFFB); // superframes
        data[c.vendor] = 0x41;
        data[c.vendor + 1] = 0x42;
        data[c.vendor + 2] = 0x43;
        data[c.vendor + 3] = 0x44;
        // Types 76 and 87 carry their data from byte 4 in both versions; 106 and 112 start at the
        // body offset. The two builders differ only visibly in version 6, where the starts are 4
        // and 6.
        Bytes rec = c.from4 ? RecordFrom4(version, c.type | kFlag, data) : Rec(version, c.type | kFlag, data);
        ASSERT_TRUE(MpRecordToHostOrder(rec.data(), rec.size(), BodyOffset(version)));
        const size_t at = c.from4 ? 4 : BodyOffset(version);
        // The value is not symmetric: left unswapped, the bytes FF FF FF FB would read as
        // 0xFBFFFFFF.
        EXPECT_EQ(LittleD(rec, at + 37), 0xFFFFFFFBu);
        const Bytes expected = c.reversed ? Bytes{0x44, 0x43, 0x42, 0x41} : Bytes{0x41, 0x42, 0x43, 0x44};
        EXPECT_EQ(Bytes(rec.begin() + at + c.vendor, rec.begin() + at + c.vendor + 4), expected);
    }
}

// Double words and words are mixed at odd and even offsets, so a conversion with the wrong width
// or start garbles at least one of the checked values. The expected offsets are the sums from the
// writing side, for example 29 + 117 + 19 = 165.
TEST_P(ClassicIntake, LineValuesAndCountersOfTheNewerClassicTypes) {
    const int version = GetParam();
    // 106 is laid out and converted as 87: the upstream relative capacity
    // (line values at 29 + 117, word 19) and the second threshold set.
    Bytes data(466, 0);
    PutBigW(data, 29 + 117 + 19, 0x03E8);
    PutBigD(data, 29 + 96 + 15, 0x00012345);
    PutBigW(data, 445 + 13, 0x7FFF);
    PutBigD(data, 29 + 56 + 36, 7); // near-end HEC
    Bytes rec = Rec(version, 106 | kFlag, data);
    ASSERT_TRUE(MpRecordToHostOrder(rec.data(), rec.size(), BodyOffset(version)));
    // Both records below come from Rec with the same version, so one start offset serves for both.
    const size_t at = BodyOffset(version);
    EXPECT_EQ(LittleW(rec, at + 165), 0x03E8);
    EXPECT_EQ(LittleD(rec, at + 140), 0x00012345u);
    EXPECT_EQ(LittleW(rec, at + 458), 0x7FFF);
    EXPECT_EQ(LittleD(rec, at + 121), 7u);

    // 112: country code and version of the counter blocks, line values at 137.
    Bytes data112(478, 0);
    PutBigW(data112, 29 + 60 + 40, 0x00B5);
    PutBigW(data112, 29 + 60 + 46, 0x0203);
    PutBigW(data112, 29 + 108 + 11, 64); // interleave depth
    PutBigW(data112, 457 + 19, 0xFFFF);
    Bytes rec112 = Rec(version, 112 | kFlag, data112);
    ASSERT_TRUE(MpRecordToHostOrder(rec112.data(), rec112.size(), BodyOffset(version)));
    EXPECT_EQ(LittleW(rec112, at + 129), 0x00B5);
    EXPECT_EQ(LittleW(rec112, at + 135), 0x0203);
    EXPECT_EQ(LittleW(rec112, at + 148), 64);
    // Offset 476 is the last word of the 478 bytes. Its value reads the same in either byte order,
    // so this checks only that the word survives.
    EXPECT_EQ(LittleW(rec112, at + 476), 0xFFFF);
}

// The near-end block starts at 17 and the far-end block at 88. The last counter, at 88 + 52 = 140,
// fills the final four of the 144 bytes, and the single byte at 1 must come through unswapped.
TEST_P(ClassicIntake, Adsl2CountersOfBothEnds) {
    const int version = GetParam();
    Bytes data(144, 0);
    data[1] = 0x22;
    PutBigW(data, 3 + 12, 0x0A0B);
    PutBigD(data, 17 + 4, 0x01020304);  // near-end FEC, second path
    PutBigD(data, 88 + 40, 0xFFFFFFFF); // far-end HEC, second path
    PutBigD(data, 88 + 52, 0x00000011); // last far-end counter
    Bytes rec = Rec(version, 67 | kFlag, data);
    ASSERT_TRUE(MpRecordToHostOrder(rec.data(), rec.size(), BodyOffset(version)));
    const size_t at = BodyOffset(version);
    EXPECT_EQ(rec[at + 1], 0x22);
    EXPECT_EQ(LittleW(rec, at + 15), 0x0A0B);
    EXPECT_EQ(LittleD(rec, at + 21), 0x01020304u);
    EXPECT_EQ(LittleD(rec, at + 128), 0xFFFFFFFFu);
    EXPECT_EQ(LittleD(rec, at + 140), 0x11u);
}

// The first record holds 87 bytes: whole words at 82 and 84, then one lone byte at 86. A word swap
// at 86 would need a byte past the end.
TEST_P(ClassicIntake, ShortRecordsConvertOnlyWhatTheyHold) {
    const int version = GetParam();
    // Cut inside the downstream line figures: the words before the cut are
    // converted, the odd byte at the end is left as it came.
    Bytes data(30 + 52 + 5, 0);
    PutBigW(data, 30 + 52, 0x0064);
    PutBigW(data, 30 + 52 + 2, 0x0102);
    data[30 + 52 + 4] = 0x7E;
    Bytes rec = RecordFrom4(version, 63 | kFlag, data);
    ASSERT_TRUE(MpRecordToHostOrder(rec.data(), rec.size(), BodyOffset(version)));
    EXPECT_EQ(LittleW(rec, 4 + 82), 0x0064);
    EXPECT_EQ(LittleW(rec, 4 + 84), 0x0102);
    EXPECT_EQ(rec[4 + 86], 0x7E);

    // Body sizes from nothing to 120 bytes end before or inside the fields of these types. The
    // call must still succeed and clear the flag; the uniform 0xA5 fill reads the same after a
    // swap, so the body is not compared.
    for (WORD type : {WORD(76), WORD(87), WORD(106), WORD(112), WORD(67)}) {
        for (size_t size : {size_t(0), size_t(1), size_t(30), size_t(120)}) {
            Bytes body(size, 0xA5);
            Bytes shortRec = Rec(version, type | kFlag, body);
            EXPECT_TRUE(MpRecordToHostOrder(shortRec.data(), shortRec.size(), BodyOffset(version)));
            EXPECT_EQ(TypeOf(shortRec), type);
        }
    }
}

// Three outcomes are kept apart by now: converted, accepted with nothing to swap, and refused. A
// refused record must keep its flag, so its type word still reads as flagged, for example 0x8017
// for type 23.
TEST_P(ClassicIntake, OnlyRegisteredTypesLoseTheirFlag) {
    const int version = GetParam();
    // 114 has nothing to convert: the flag is cleared, the body kept.
    Bytes body(216, 0);
    PutBigW(body, 40, 0x1234);
    Bytes rec = Rec(version, 114 | kFlag, body);
    EXPECT_TRUE(MpRecordToHostOrder(rec.data(), rec.size(), BodyOffset(version)));
    EXPECT_EQ(TypeOf(rec), 114);
    // The word went in as bytes 12 34, so reading 0x3412 low byte first shows that the body was
    // not touched.
    EXPECT_EQ(LittleW(rec, BodyOffset(version) + 40), 0x3412);

    // The older classic types and the common records stay flagged.
    for (WORD type : {WORD(23), WORD(25), WORD(29), WORD(35), WORD(41), WORD(129), WORD(134), WORD(529)}) {
        Bytes flagged = Rec(version, type | kFlag, Bytes(64, 1));
        EXPECT_FALSE(MpRecordToHostOrder(flagged.data(), flagged.size(), BodyOffset(version))) << type;
        EXPECT_EQ(TypeOf(flagged), type | kFlag);
    }
}

// Versions 5 and 6 take the two branches of BodyOffset.
INSTANTIATE_TEST_SUITE_P(Versions, ClassicIntake, ::testing::Values(5, 6));

// The cases sit at the ends of the tables, where a lost or added entry shows: in the first table
// 26 is still an entry and 27 gives the unknown text. "Not specified" is a real entry, not the
// fallback.
TEST(AdslTexts, CodesToTexts) {
    struct Case {
        const AdslTextTable* table;
        size_t code;
        const char* text;
    } cases[] = {
        {&AdslConfigModeTextsA, 0, "Annex B ITU"},
        {&AdslConfigModeTextsA, 25, "ADSL2 narrow US Annex L"},
        {&AdslConfigModeTextsA, 26, "Not specified"},
        {&AdslConfigModeTextsA, 27, "!!! Unknown value !!!"},
        {&AdslConfigModeTextsB, 0, "Annex A/M auto"},
        {&AdslConfigModeTextsB, 22, "All annex mode"},
        {&AdslConfigModeTextsB, 24, "Not specified"},
        {&AdslConfigModeTextsB, 25, "!!! Unknown value !!!"},
        {&DetectedAdslModeTexts, 1, "ADSL ITU-T G.992.1 Annex"},
        {&DetectedAdslModeTexts, 10, "Not specified"},
        {&DetectedAdslModeTexts, 32, "ADSL2 ITU-T G.992.3 Annex L Narrow"},
        {&DetectedAdslModeTexts, 33, "Not specified"},
        {&DetectedAdslModeTexts, 34, "!!! Unknown value !!!"},
        {&InpSymbolTexts, 6, "Sixteen symbols"},
        {&InpSymbolTexts, 7, "!!! Unknown value !!!"},
        {&AdslLegacyModeTexts, 5, "Alcatel Mode"},
        {&TargetNoiseMarginTexts, 2, "3 dB"},
        {&ShutdownModeTexts, 1, "Orderly"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.table->TextOrUnknown(c.code), c.text) << c.code;
    // Legacy mode 6 stands for no text.
    EXPECT_TRUE(AdslLegacyModeTexts.Find(6).empty());
    // Find returns an existing text as it stands, which shows that the empty result for 6 belongs
    // to that code and not to the whole table.
    EXPECT_EQ(AdslLegacyModeTexts.Find(0), "G.dmt over ISDN");
}

// The named causes here are multiples of five. Other codes, such as 6 between two causes or 255,
// give "Not specified" and not the unknown text of the tables above.
TEST(AdslTexts, SyncFailureCauses) {
    const std::pair<unsigned, const char*> cases[] = {
        {5, "Incompatible line-condition"}, {10, "No lock possible"},   {15, "Protocol error"},
        {20, "Message error"},              {25, "Spurious ATU detected"}, {40, "Forced silence"},
        {45, "Unselectable operation mode"}, {0, "Not specified"},      {6, "Not specified"},
        {255, "Not specified"},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(SyncFailureCauseText(code), text) << code;
}

} // namespace
} // namespace texts_byteorder_test
