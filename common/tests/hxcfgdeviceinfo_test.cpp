/*
 * Checks how a raw device information block is decoded into HXCFG_DEVICE_INFO and which texts are
 * made from it. OlderLayout and NewerLayout build blocks for the two field layouts, the decoder
 * turns bytes plus length into the struct, and the formatting functions take that struct. The
 * length decides whether a block is accepted; the version word in its first two bytes then selects
 * the layout: 0 to 2 older, 3 newer, 4 none. Expected values are the constants the builders write,
 * so changing a builder means changing the expectations too.
 */
#include "hxcfgdeviceinfo.h"

#include "devtypenames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Stores the low byte first: 0x1234 at 8 gives b[8] = 0x34 and b[9] = 0x12. The vector must
// already reach at + 1, since operator[] does not grow it.
void PutU16(std::vector<BYTE>& b, size_t at, WORD v) {
    b[at] = (BYTE)v;
    b[at + 1] = (BYTE)(v >> 8);
}

void PutU32(std::vector<BYTE>& b, size_t at, DWORD v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = (BYTE)(v >> (8 * i));
}

// Cuts each UTF-16 unit down to one char, so it suits ASCII texts only.
std::string Narrow(const CString& s) {
    std::string out;
    for (int i = 0; i < s.GetLength(); ++i)
        out += (char)s[i];
    return out;
}

// An older-layout information: every named field distinct, the bytes in
// between set to a filler that no field may pick up. A length shorter than
// the fields still gets room for them; the decoder is told the length.
std::vector<BYTE> OlderLayout(int length, WORD version) {
    std::vector<BYTE> b(std::max(length, 61), 0xEE);
    PutU16(b, 0, version);
    PutU32(b, 2, 123456789);
    PutU16(b, 8, 0x1234);
    PutU16(b, 12, 3);
    PutU16(b, 14, 7);
    PutU16(b, 18, 4);
    PutU16(b, 20, 'D');
    b[33] = 39;
    // The bytes from 61 on count up from 0x10, so an expected value also tells its offset: 0x14
    // can only come from byte 65.
    for (int i = 61; i < length; ++i)
        b[i] = (BYTE)(0x10 + i - 61);
    return b;
}

// Needs a length of at least 31, because the type code word fills bytes 29 and 30. Build and
// country sit two bytes lower than in the older layout (16 and 18 instead of 18 and 20), and the
// option bytes start at 50.
std::vector<BYTE> NewerLayout(int length) {
    std::vector<BYTE> b(length, 0xEE);
    PutU16(b, 0, 3);
    PutU32(b, 2, 0xFFFFFFFE);
    PutU16(b, 8, 1);
    PutU16(b, 10, 12);
    PutU16(b, 12, 4);
    PutU16(b, 14, 5);
    PutU16(b, 16, 17);
    PutU16(b, 18, 'H');
    // Both bytes are nonzero, so a decoder that read a single byte here would return 0x41 and fail
    // the test.
    PutU16(b, 29, 0x0141);
    for (int i = 50; i < length; ++i)
        b[i] = (BYTE)(0x40 + i - 50);
    return b;
}

TEST(HxcfgDeviceInfo, OnlyLengths61_71_76AreDeviceInformation) {
    for (int length : {0, 60, 62, 70, 72, 75, 77}) {
        std::vector<BYTE> b = OlderLayout(length, 1);
        HXCFG_DEVICE_INFO info;
        // The preset 99 makes sure that the zero checked below was written by the refusing call.
        info.wTypeCode = 99;
        EXPECT_FALSE(HxcfgDecodeDeviceInfo(b.data(), length, info)) << length;
        EXPECT_EQ(info.wTypeCode, 0) << "a refused information leaves nothing behind";
    }
    HXCFG_DEVICE_INFO info;
    EXPECT_FALSE(HxcfgDecodeDeviceInfo(nullptr, 61, info));
    // Whatever the structure version says, the length alone decides.
    for (int length : {61, 71, 76}) {
        std::vector<BYTE> b = NewerLayout(length);
        EXPECT_TRUE(HxcfgDecodeDeviceInfo(b.data(), length, info)) << length;
        b = OlderLayout(length, 0);
        EXPECT_TRUE(HxcfgDecodeDeviceInfo(b.data(), length, info)) << length;
    }
}

TEST(HxcfgDeviceInfo, OlderLayoutFields) {
    for (WORD version : {0, 1, 2}) {
        std::vector<BYTE> b = OlderLayout(76, version);
        HXCFG_DEVICE_INFO info;
        ASSERT_TRUE(HxcfgDecodeDeviceInfo(b.data(), 76, info));
        EXPECT_EQ(info.nLength, 76);
        EXPECT_EQ(info.wStructVersion, version);
        EXPECT_TRUE(info.HasLayout());
        EXPECT_FALSE(info.IsNewerLayout());
        EXPECT_EQ(info.dwSerial, 123456789u);
        EXPECT_EQ(info.wFwMajor, 3);
        EXPECT_EQ(info.wFwMinor, 7);
        EXPECT_EQ(info.wFwBuild, 4);
        EXPECT_EQ(info.wCountry, 'D');
        EXPECT_EQ(info.wTypeCode, 39) << "the type code is one byte at 33";
        EXPECT_EQ(info.wBracket1, 0);
        if (version <= 1) {
            EXPECT_EQ(info.wOptionWord, 0x1234);
            EXPECT_EQ(info.nOptionBytes, 0);
        } else {
            EXPECT_EQ(info.wOptionWord, 0) << "version 2 has option bytes, not the word";
            ASSERT_EQ(info.nOptionBytes, 5);
            EXPECT_EQ(info.abOptions[0], 0x10);
            EXPECT_EQ(info.abOptions[4], 0x14);
            EXPECT_EQ(info.abOptions[5], 0);
        }
    }
}

TEST(HxcfgDeviceInfo, NewerLayoutFields) {
    std::vector<BYTE> b = NewerLayout(71);
    HXCFG_DEVICE_INFO info;
    ASSERT_TRUE(HxcfgDecodeDeviceInfo(b.data(), 71, info));
    EXPECT_TRUE(info.IsNewerLayout());
    EXPECT_EQ(info.dwSerial, 0xFFFFFFFEu);
    EXPECT_EQ(info.wBracket1, 1);
    EXPECT_EQ(info.wBracket2, 12);
    EXPECT_EQ(info.wFwMajor, 4);
    EXPECT_EQ(info.wFwMinor, 5);
    EXPECT_EQ(info.wFwBuild, 17);
    EXPECT_EQ(info.wCountry, 'H');
    EXPECT_EQ(info.wTypeCode, 0x0141) << "the type code is a word at 29";
    EXPECT_EQ(info.wOptionWord, 0);
    // Length 71 leaves 21 bytes from 50 on, but the count stops at 12; the last one taken is byte
    // 61 with 0x40 + 11 = 0x4B.
    ASSERT_EQ(info.nOptionBytes, 12);
    EXPECT_EQ(info.abOptions[0], 0x40);
    EXPECT_EQ(info.abOptions[11], 0x4B);
}

// The option count follows the bytes left after the start offset: 61 - 61 = 0 in the older layout,
// 61 - 50 = 11 in the newer. Entries past the count must read zero.
TEST(HxcfgDeviceInfo, ShortInformationHoldsOnlyTheOptionBytesItHas) {
    HXCFG_DEVICE_INFO info;
    std::vector<BYTE> older = OlderLayout(61, 2);
    ASSERT_TRUE(HxcfgDecodeDeviceInfo(older.data(), 61, info));
    EXPECT_EQ(info.nOptionBytes, 0);
    for (BYTE o : info.abOptions)
        EXPECT_EQ(o, 0);

    std::vector<BYTE> newer = NewerLayout(61);
    ASSERT_TRUE(HxcfgDecodeDeviceInfo(newer.data(), 61, info));
    EXPECT_EQ(info.nOptionBytes, 11);
    EXPECT_EQ(info.abOptions[10], 0x4A);
    EXPECT_EQ(info.abOptions[11], 0);
}

// An accepted length with an unknown version still decodes successfully, so callers have to ask
// HasLayout before using the fields. Serial and type code stay zero although the block holds
// values for them.
TEST(HxcfgDeviceInfo, VersionAbove3HasNoLayout) {
    std::vector<BYTE> b = NewerLayout(76);
    PutU16(b, 0, 4);
    HXCFG_DEVICE_INFO info;
    ASSERT_TRUE(HxcfgDecodeDeviceInfo(b.data(), 76, info));
    EXPECT_FALSE(info.HasLayout());
    EXPECT_EQ(info.wStructVersion, 4);
    EXPECT_EQ(info.dwSerial, 0u);
    EXPECT_EQ(info.wTypeCode, 0);
    EXPECT_EQ(Narrow(HxcfgFormatSoftwareVersion(info)), "");
}

TEST(HxcfgDeviceInfo, DisplayTexts) {
    HXCFG_DEVICE_INFO info;
    std::vector<BYTE> older = OlderLayout(61, 1);
    ASSERT_TRUE(HxcfgDecodeDeviceInfo(older.data(), 61, info));
    // The minor number is padded to two digits with a zero, 7 becoming 07, while the older layout
    // prints the build without padding.
    EXPECT_EQ(Narrow(HxcfgFormatSoftwareVersion(info)), "V3.07.4");
    EXPECT_EQ(Narrow(HxcfgFormatSerial(info)), "123456789");

    std::vector<BYTE> newer = NewerLayout(76);
    ASSERT_TRUE(HxcfgDecodeDeviceInfo(newer.data(), 76, info));
    EXPECT_EQ(Narrow(HxcfgFormatSoftwareVersion(info)), "V4.05.17 [01-12]");
    EXPECT_EQ(Narrow(HxcfgFormatSerial(info)), "-2") << "the serial number is shown signed";
    // A one-digit build shows that the newer layout pads it to two places with a blank, not with a
    // zero.
    PutU16(newer, 16, 3);
    ASSERT_TRUE(HxcfgDecodeDeviceInfo(newer.data(), 76, info));
    EXPECT_EQ(Narrow(HxcfgFormatSoftwareVersion(info)), "V4.05. 3 [01-12]");
}

// Codes 0 to 63 index the name table directly; from 64 on the index is 13, which keeps any word
// from the device inside the table.
TEST(HxcfgDeviceInfo, TesterModelFallsBackToEntry13) {
    EXPECT_EQ(HxcfgDevTypeIndex(0), 0);
    EXPECT_EQ(HxcfgDevTypeIndex(63), 63);
    EXPECT_EQ(HxcfgDevTypeIndex(64), 13);
    EXPECT_EQ(HxcfgDevTypeIndex(70), 13);
    EXPECT_EQ(HxcfgDevTypeIndex(0x141), 13);

    // Type code 70 in the older layout, 0x141 in the newer: both entry 13.
    HXCFG_DEVICE_INFO info;
    std::vector<BYTE> older = OlderLayout(61, 1);
    older[33] = 70;
    ASSERT_TRUE(HxcfgDecodeDeviceInfo(older.data(), 61, info));
    EXPECT_EQ(HxcfgFormatTesterModel(info), CString(u"ZODOV ") + DevTypeNames[13]);
    older[33] = 7;
    ASSERT_TRUE(HxcfgDecodeDeviceInfo(older.data(), 61, info));
    EXPECT_EQ(HxcfgFormatTesterModel(info), CString(u"ZODOV ") + DevTypeNames[7]);
    // If both entries had the same name, the comparisons above could not tell a direct hit from
    // the fallback.
    EXPECT_NE(DevTypeNames[7], DevTypeNames[13]);
    std::vector<BYTE> newer = NewerLayout(61);
    ASSERT_TRUE(HxcfgDecodeDeviceInfo(newer.data(), 61, info));
    EXPECT_EQ(HxcfgFormatTesterModel(info), CString(u"ZODOV ") + DevTypeNames[13]);
}

TEST(HxcfgDeviceInfo, CountryTable) {
    struct Case {
        WORD code;
        UINT id;
        const char* text;
    } cases[] = {
        {'A', 32989, "Austria"},    {'B', 32997, "Belgium"},        {'K', 58095, "Korea"},
        {'M', 58091, "Hungary"},    {'N', 918, "Norway"},           {'S', 921, "Finland"},
        {'Q', 923, "Saudi Arabia"}, {'U', 32992, "United Kingdom"}, {255, 32998, "-"},
    };
    // Code 255 has a row of its own with the text "-", so it must not be reported as unknown.
    for (const Case& c : cases) {
        const HXCFG_COUNTRY* row = HxcfgFindCountry(c.code);
        ASSERT_NE(row, nullptr) << c.code;
        EXPECT_EQ(row->nStringId, c.id) << c.code;
        EXPECT_EQ(Narrow(HxcfgCountryText(c.code)), c.text);
    }
    // Lower case 'a' must not match 'A', and 256 + 'A' has the low byte of 'A', so a lookup that
    // compared only one byte would wrongly find Austria.
    for (int code : {0, (int)'J', (int)'a', (int)'Z', 256 + 'A'}) {
        EXPECT_EQ(HxcfgFindCountry((WORD)code), nullptr) << code;
        EXPECT_EQ(Narrow(HxcfgCountryText((WORD)code)), "unknown") << code;
    }
}

} // namespace
