/*
 * Fixes the exact text the formatters give for raw values: reserved codes, scaled numbers, rates
 * and sizes, engineering notation, optical power, hex words and IPv6 addresses. Most tests fill a
 * table with finished texts and compare it in one loop. The common thread is that reserved codes
 * at the edge of an integer range turn into a fixed text before scaling or a unit is applied.
 * Spacing and rounding belong to the expected result, down to the blank after the last hex byte.
 */
#include "formatters.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace formatters_test {

namespace {

std::string U8(const CString& s) {
    return qx::ToUtf8(std::u16string_view(s.GetString(), size_t(s.GetLength())));
}

// The order matters: the index is the distance from the first reserved code, counted down from the
// maximum for unsigned types and up from the minimum for signed ones. Index 3, for example, is
// 252, 0xFFFC and 0x8003.
const char* const kSentinelTexts[5] = {"Not received (n/r)", "Not available (n/a)", "Not used (n/u)",
                                       "Overflow (>>>)", "---"};

} // namespace

TEST(Formatters, SentinelCodesOfEveryWidth) {
    for (int k = 0; k < 5; ++k) {
        CString out;
        EXPECT_TRUE(SentinelTextU8(out, BYTE(255 - k)));
        EXPECT_EQ(U8(out), kSentinelTexts[k]);
        // The assignment empties out before the call, so a function that wrote nothing could not
        // pass with the text of the call before.
        EXPECT_TRUE(SentinelTextU16(out = u"", WORD(0xFFFF - k)));
        EXPECT_EQ(U8(out), kSentinelTexts[k]);
        EXPECT_TRUE(SentinelTextU32(out = u"", 0xFFFFFFFFu - DWORD(k)));
        EXPECT_EQ(U8(out), kSentinelTexts[k]);
        EXPECT_TRUE(SentinelTextS16(out = u"", WORD(0x8000 + k)));
        EXPECT_EQ(U8(out), kSentinelTexts[k]);
        // The formatters show the sentinel alone, without the unit.
        EXPECT_EQ(U8(FormatScaledS8(static_cast<signed char>(0x80 + k), u"dB", 1)), kSentinelTexts[k]);
        // The sum is formed unsigned and cast afterwards, which gives the most negative LONG
        // values.
        EXPECT_EQ(U8(FormatScaledS32(LONG(0x80000000u + DWORD(k)), u"dB", 1)), kSentinelTexts[k]);
        EXPECT_EQ(U8(FormatScaledU64(~0ULL - ULONGLONG(k), u"B", 0, FALSE)), kSentinelTexts[k]);
        // Taken as numbers, these codes would read as about 4.29 Gbit/s.
        EXPECT_EQ(U8(FormatBitRate(0xFFFFFFFFu - DWORD(k))), kSentinelTexts[k]);
    }
    // The codes next to the reserved ones are numbers, and out stays as it was.
    CString out = u"keep";
    // 250 is 255 - 5, the first value below the reserved five.
    EXPECT_FALSE(SentinelTextU8(out, 250));
    EXPECT_FALSE(SentinelTextU16(out, 0xFFFA));
    EXPECT_FALSE(SentinelTextU32(out, 0xFFFFFFFA));
    EXPECT_FALSE(SentinelTextS16(out, 0x8005));
    // As a signed word 0xFFFF is -1, an ordinary value, although the unsigned form reserves the
    // same bits.
    EXPECT_FALSE(SentinelTextS16(out, 0xFFFF));
    EXPECT_EQ(U8(out), "keep");
    EXPECT_EQ(U8(FormatScaledU8(250, u"V", 0)), "250 V");
    EXPECT_EQ(U8(FormatScaledS8(static_cast<signed char>(0x85), u"V", 0)), "-123 V");
    EXPECT_EQ(U8(FormatScaledS32(LONG(0x80000005u), u"V", 0)), "-2147483643 V");
    // The same reserved meaning maps to a different code for each type: 255 - 4 for a BYTE, 0x8000
    // + 3 for a SHORT.
    static_assert(MvCode<BYTE>(MV_NO_VALUE) == 251 && MvCode<SHORT>(MV_OVERFLOW) == SHORT(0x8003));
}

// The number after the unit is a count of decimal places: 12345 with 3 gives 12.345. A count
// outside the handled range leaves the value whole, as 7 does for U16. The flag of the wider forms
// decides whether decimals are shown, and the range depends on it: with FALSE a count of 4 already
// leaves 123456 whole, with TRUE a count of 5 still gives 1.23456.
TEST(Formatters, ScaledValues) {
    struct Case {
        CString text;
        const char* expected;
    } cases[] = {
        {FormatScaledU8(123, u"V", 1), "12.3 V"},
        {FormatScaledU16(12345, u"dB", 3), "12.345 dB"},
        {FormatScaledU16(12345, u"dB", 2), "123.45 dB"},
        {FormatScaledU16(12345, u"dB", 7), "12345 dB"},
        {FormatScaledS16(-1234, u"dBm", 2), "-12.34 dBm"},
        {FormatScaledS32(-123456, u"m", 3), "-123.456 m"},
        {FormatScaledS32(-7, u"m", 0), "-7 m"},
        {FormatScaledU32(123456, u"ms", 3, FALSE), "123 ms"},
        {FormatScaledU32(123456, u"ms", 4, FALSE), "123456 ms"},
        {FormatScaledU32(123456, u"ms", 5, TRUE), "1.23456 ms"},
        {FormatScaledU32(123456, u"ms", 0, TRUE), "123456 ms"},
        {FormatScaledU32(4000000000u, u"B", 1, TRUE), "400000000.0 B"},
        {FormatScaledU64(12345678901234ULL, u"B", 2, FALSE), "123456789012 B"},
        {FormatScaledU64(12345678901234ULL, u"B", 2, TRUE), "123456789012.34 B"},
        // Quotients exactly halfway at the 18th significant digit round up
        // to 17 digits (1000000000000001.25 and 100000000000000.125).
        {FormatScaledU64(10000000000000012500ULL, u"B", 4, TRUE), "1000000000000001.3000 B"},
        {FormatScaledU64(10000000000000012500ULL, u"B", 5, TRUE), "100000000000000.13000 B"},
    };
    for (auto& c : cases)
        EXPECT_EQ(U8(c.text), c.expected);
}

TEST(Formatters, RatesSizesAndPrefixes) {
    // For FormatPrefixedValue the divisors 10, 100 and 1000 give one, two and three decimals, and
    // 7 leaves the value undivided. It has no reserved codes here: 0xFFFFFFFF prints as a number.
    struct Case {
        CString text;
        const char* expected;
    } cases[] = {
        {FormatBitRate(0), "0 Bit/s"},
        {FormatBitRate(5000), "5000 Bit/s"},
        {FormatBitRate(5001), "5.00 kbit/s"},
        {FormatBitRate(1000000), "1000.00 kbit/s"},
        {FormatBitRate(1000001), "1.00 Mbit/s"},
        {FormatBitRate(2500000000u), "2.50 Gbit/s"},
        {FormatBitRate64(0xFFFFFFFFull * 8), "34.36 Gbit/s"},
        {FormatBitRate64(5000), "5000 Bit/s"},
        {FormatByteSize(5120), "5120 Byte"},
        {FormatByteSize(5121), "5.00 kB"},
        {FormatByteSize(0xFFFFF), "1024.00 kB"},
        {FormatByteSize(0x100000), "1.00 MB"},
        {FormatByteSize(0x40000000), "1.00 GB"},
        {FormatByteSize(0xFFFFFFFB), "---"},
        {FormatPrefixedValue(0, 1234, 1, FALSE), "1234  Bit/s"},
        {FormatPrefixedValue(2, 1234, 10, FALSE), "123.4 MBit/s"},
        {FormatPrefixedValue(1, 1234, 100, TRUE), "12.34 KByte"},
        {FormatPrefixedValue(3, 1234, 1000, TRUE), "1.234 GByte"},
        {FormatPrefixedValue(9, 0xFFFFFFFF, 7, TRUE), "4294967295 Byte"},
        {PrefixText(7), "Z"},
        {PrefixText(8), ""},
    };
    for (auto& c : cases)
        EXPECT_EQ(U8(c.text), c.expected);
}

// The exponent passed in is one the value already carries, and the shift from normalising is added
// to it: 123 with -2 becomes 1.23 with 2 - 2 = 0, and a zero exponent is not printed. Exactly 10
// stays 10.00, since only larger values are divided. Zero drops its exponent.
TEST(Formatters, EngineeringNotation) {
    struct Case {
        float value;
        int exponent;
        const char* expected;
    } cases[] = {
        {12345.0f, 0, "1.23 E+04 V"}, {0.00345f, 0, "3.45 E-3 V"}, {10.0f, 0, "10.00 V"},
        {0.0f, 5, "0.00 V"},          {5.0f, -6, "5.00 E-6 V"},    {2.5e-7f, 7, "2.50 V"},
        {1.0f, 0, "1.00 V"},          {123.0f, -2, "1.23 V"},
    };
    for (auto& c : cases)
        EXPECT_EQ(U8(FormatEngineering(c.value, u"V", c.exponent)), c.expected) << c.value;
    // Values the normalisation cannot handle are printed as they are.
    EXPECT_EQ(U8(FormatEngineering(-5.0f, u"V", 0)), "-5.00 V");
    // For infinity just the beginning and the unit are fixed; the NaN cases below fix the whole
    // text.
    std::string inf = U8(FormatEngineering(1.0f / 0.0f, u"V", 0));
    EXPECT_EQ(inf.substr(0, 3), "1.#");
    EXPECT_EQ(inf.substr(inf.size() - 2), " V");
    // A NaN is neither above 10 nor below 1: printed with its exponent.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // This is how the older Microsoft C runtime prints a NaN with two decimals: 1.#QNAN is cut
    // after the Q, which is rounded up to R. In the same way -1.#IND becomes -1.#J.
    EXPECT_EQ(U8(FormatEngineering(nan, u"V", 3)), "1.#R E+03 V");
    EXPECT_EQ(U8(FormatEngineering(-nan, u"V", -2)), "-1.#J E-2 V");
    EXPECT_EQ(U8(FormatEngineering(nan, u"V", 0)), "1.#R V");
}

// Certain codes stand for a limit and must be matched before scaling: 8000 with two decimals would
// otherwise read 80.00 dBm instead of "< -30 dBm". An ordinary value with 0 decimals gives an
// empty text.
TEST(Formatters, OpticalPowerAndHexWords) {
    // FormatHexWordSentinel puts the low byte first, and it shows 0xFFFB as an overflow where
    // SentinelTextU16 gives "---". The OrDash forms reserve just the highest value, so 0xFFFE is
    // still the count 65534.
    struct Case {
        CString text;
        const char* expected;
    } cases[] = {
        {FormatOpticalPower(WORD(-1234), 2), "-12.34 dBm"},
        {FormatOpticalPower(WORD(-1234), 1), "-123.4 dBm"},
        {FormatOpticalPower(WORD(-1234), 0), ""},
        {FormatOpticalPower(0x8001, 0), "Not available (n/a)"},
        {FormatOpticalPower(55000, 0), "> 10 dBm"},
        {FormatOpticalPower(51000, 2), "> 6 dBm"},
        {FormatOpticalPower(50000, 2), "> 5 dBm"},
        {FormatOpticalPower(8000, 2), "< -30 dBm"},
        {FormatOpticalPower(8500, 2), "< - 35 dBm"},
        {FormatOpticalPower(9000, 2), "< -40 dBm"},
        {FormatOpticalPower(10000, 2), "< -50 dBm"},
        {FormatOpticalPower(11000, 1), "< -60 dBm"},
        {FormatHexWordSentinel(0x1234), "34 12 "},
        {FormatHexWordSentinel(0xFFFB), "Overflow (>>>)"},
        {FormatHexWordSentinel(0xFFFC), "Overflow (>>>)"},
        {FormatHexWordSentinel(0xFFFD), "Not used (n/u)"},
        {FormatHexWordSentinel(0xFFFE), "Not available (n/a)"},
        {FormatHexWordSentinel(0xFFFF), "Not received (n/r)"},
        {FormatCountOrDash(0xFFFE, u" ms"), "65534 ms"},
        {FormatCountOrDash(0xFFFF, u" ms"), "-"},
        {FormatULongOrDash(0xFFFFFFFE, u"%"), "4294967294%"},
        {FormatULongOrDash(0xFFFFFFFF, u"%"), "-"},
        {FormatHexBytes(nullptr, 3), ""},
    };
    for (auto& c : cases)
        EXPECT_EQ(U8(c.text), c.expected);
    const BYTE bytes[] = {0x00, 0xAB, 0x0F};
    EXPECT_EQ(U8(FormatHexBytes(bytes, 3)), "00 AB 0F ");
    // A count of zero or less gives an empty text even with a valid pointer.
    EXPECT_EQ(U8(FormatHexBytes(bytes, 0)), "");
    EXPECT_EQ(U8(FormatHexBytes(bytes, -1)), "");
}

// Groups keep four lower-case digits, and at most one run of zeros is replaced by "::". A run at
// the start leaves one 0000 in front of it. At the end, two zero groups vanish completely, while
// the seven after fe80 leave a last 0000.
TEST(Formatters, IPv6Compression) {
    struct Case {
        WORD groups[8];
        const char* expected;
    } cases[] = {
        {{0x2001, 0xdb8, 0, 0, 0, 0, 0, 1}, "2001:0db8::0001"},
        {{0, 0, 0, 0, 0, 0, 0, 1}, "0000::0001"},
        {{0xfe80, 0, 0, 0, 0, 0, 0, 0}, "fe80::0000"},
        {{0x2001, 0xdb8, 1, 2, 3, 4, 0, 0}, "2001:0db8:0001:0002:0003:0004::"},
        {{0x2001, 0, 0, 1, 0, 0, 0, 1}, "2001:0000:0000:0001::0001"},
        {{0x2001, 0, 0, 0, 1, 0, 0, 1}, "2001::0001:0000:0000:0001"},
        {{0, 0, 0, 0, 0, 0, 0, 0}, "0000::0000"},
        {{1, 2, 3, 4, 5, 6, 7, 0xFFFF}, "0001:0002:0003:0004:0005:0006:0007:ffff"},
        // Runs of 2, 1, 2: each run is compared with the one before it.
        {{1, 0, 0, 2, 0, 3, 0, 0}, "0001:0000:0000:0002:0000:0003::"},
        // Four runs of one zero group each: the first one is compressed.
        {{1, 0, 2, 0, 3, 0, 4, 0}, "0001::0002:0000:0003:0000:0004:0000"},
    };
    for (auto& c : cases)
        EXPECT_EQ(U8(FormatIPv6Address(c.groups)), c.expected);
}

} // namespace formatters_test
