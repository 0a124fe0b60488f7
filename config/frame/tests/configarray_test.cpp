/*
 * Tests CConfigArray, which turns a raw device information into an array of feature flags. A
 * Device describes one information, Bytes lays it out for its structure version, and Built runs
 * Build on it and returns the numbers of the flags that are set. Expected values are sets of such
 * numbers, some written as ranges through Nums. Option and country effects are checked as
 * differences: a device is built with and without a setting, or compared with a preset, and Minus
 * shows what was added or removed. Before Build runs, the array is filled with a byte that is no
 * valid flag.
 */
#include "configarray.h"

#include "hxcfgdeviceinfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <set>
#include <vector>

namespace {

using Features = std::set<int>;

// The defaults give an information that Build accepts: version 1, type 39, firmware 3.20, country
// A, no options. Tests change the fields they are about, so what differs in the result comes from
// those.
struct Device {
    int length = 76;
    WORD version = 1;
    WORD type = 39;
    WORD major = 3;
    WORD minor = 20;
    WORD country = 'A';
    WORD optionWord = 0;
    std::vector<BYTE> options; // option bytes of versions 2 and 3
};

// Low byte first: 0x0127 is stored as 27 01. The position is not checked, so the vector must hold
// at least at + 2 bytes.
void PutU16(std::vector<BYTE>& b, size_t at, WORD v) {
    b[at] = (BYTE)v;
    b[at + 1] = (BYTE)(v >> 8);
}

// The raw device information, laid out as the tester writes it.
std::vector<BYTE> Bytes(const Device& d) {
    std::vector<BYTE> b(d.length, 0);
    PutU16(b, 0, d.version);
    PutU16(b, 12, d.major);
    PutU16(b, 14, d.minor);
    // Only version 3 has the country at 18, a 16-bit type at 29 and options from 50. Other
    // versions, unknown ones such as 4 included, get the second layout here.
    if (d.version == 3) {
        PutU16(b, 18, d.country);
        PutU16(b, 29, d.type);
        for (size_t i = 0; i < d.options.size() && 50 + i < b.size(); ++i)
            b[50 + i] = d.options[i];
    } else {
        PutU16(b, 8, d.optionWord);
        PutU16(b, 20, d.country);
        // The type is a single byte here, so 0x127 would turn into 0x27, which is 39; the test of
        // that type therefore uses version 3.
        b[33] = (BYTE)d.type;
        // Option bytes past the end of the information are dropped: 76 bytes leave room for 15 of
        // them, 61 bytes for none.
        for (size_t i = 0; i < d.options.size() && 61 + i < b.size(); ++i)
            b[61 + i] = d.options[i];
    }
    return b;
}

// Numbers with ranges: {a, -b} stands for a to b.
Features Nums(std::initializer_list<int> list) {
    Features out;
    int last = 0;
    for (int n : list) {
        if (n < 0)
            for (int i = last + 1; i <= -n; ++i)
                out.insert(i);
        else
            out.insert(n);
        // After a range, last is its end, so another number can follow. {46, -50, 53} gives 46,
        // 47, 48, 49, 50 and 53. A range cannot end at 0, which has no negative.
        last = n < 0 ? -n : n;
    }
    return out;
}

Features SetOf(const CONFIG_FEATURE_FLAGS& flags) {
    Features out;
    for (int n = 0; n < CONFIG_FEATURE_COUNT; ++n) {
        // A flag that still holds the fill byte 0xAA from Built fails here, so Build has to write
        // the whole array.
        EXPECT_TRUE(flags[n] == 0 || flags[n] == 1) << "flag " << n << " is " << (int)flags[n];
        if (flags[n]) out.insert(n);
    }
    return out;
}

Device Dev(WORD version, WORD type, WORD major = 3, WORD minor = 20, int length = 76) {
    Device d;
    d.version = version;
    d.type = type;
    d.major = major;
    d.minor = minor;
    d.length = length;
    return d;
}

int Build(const Device& d, CONFIG_FEATURE_FLAGS& flags) {
    std::vector<BYTE> b = Bytes(d);
    return CConfigArray().Build(flags, b.data(), (int)b.size());
}

Features Built(const Device& d, int* result = nullptr) {
    CONFIG_FEATURE_FLAGS flags;
    std::memset(&flags, 0xAA, sizeof flags);
    int r = Build(d, flags);
    if (result) *result = r;
    return SetOf(flags);
}

Features Minus(const Features& a, const Features& b) {
    Features out;
    for (int n : a)
        if (!b.count(n)) out.insert(n);
    return out;
}

const Features kLanguages = Nums({72, -85});
// The preset of type 39, the default type of Device. It holds none of 72 to 85, so languages stand
// out when it is subtracted.
const Features kPreset39 = Nums({0,   1,  5,  10,  11, 12, 13, 16, 20, 23, 32,  34,  42,  43, 46,
                                 -50, 53, 57, -61, 63, 64, 70, 71, 87, 88, 111, 112, 115, 116});

TEST(ConfigArray, TesterOfType25InGermany) {
    Device d;
    d.type = 25;
    d.version = 1;
    d.country = 'D';
    int result = 0;
    // The preset of type 25 plus what Germany adds: 44 and 45, which close the gap between 43 and
    // 46 and make 42 to 50 one range, and the languages 72, 73 and 75.
    EXPECT_EQ(Built(d, &result), Nums({1,  5,   11, 12, 13, 16, 20, 23,  32,  34,  42, -50,
                                       57, -62, 72, 73, 75, 87, 88, 111, 112, 115, 116}));
    EXPECT_EQ(result, 1);
}

TEST(ConfigArray, EveryPresetWrittenWhole) {
    struct Case {
        std::initializer_list<int> types;
        Features features;
    } cases[] = {
        {{2, 3, 13}, Nums({0, 1, 11, 12, 13, 16, 32, 34, 42, 43, 46, -50, 87, 88, 89, 111, 112, 115, 116})},
        {{4}, Nums({0, 1, 11, -17, 20, 32, 34, 42, 43, 46, -50, 87, 88, 111, 112, 115, 116})},
        {{7}, Nums({0, -3, 11, -17, 20, 21, 22, 32, 34, 42, 43, 46, -50, 87, 88, 111, 112, 115, 116})},
        {{8}, Nums({0, 1, 5, 11, 12, 13, 16, 23, 32, 34, 42, 43, 46, -50, 87, 88, 111, 112, 115, 116})},
        {{11}, Nums({0, 1, 11, 12, 13, 16, 32, 34, 42, 43, 49, 87, 88, 89, 111, 112, 115, 116})},
        {{12}, Nums({5, 16, 23, 32, 34, 42, 43, 46, -50, 87, 88, 111, 112, 115, 116})},
        {{15}, Nums({0, 2, 3, 4, 11, -17, 20, 21, 22, 32, -43, 46, -50, 87, 88, 111, 112, 115, 116})},
        {{16},
         Nums({0, 2, 3, 4, 6, 11, -17, 20, 21, 22, 28, 29, 32, -43, 46, -50, 87, 88, 111, 112, 115, 116})},
        {{18}, Nums({5, 16, 24, 32, 34, 42, 43, 46, -50, 87, 88, 111, 112, 115, 116})},
        {{19}, Nums({0, 5, 11, 12, 13, 16, 24, 32, 34, 42, 43, 46, -50, 87, 88, 111, 112, 115, 116})},
        {{23}, Nums({5, 11, 12, 13, 16, 24, 32, 34, 42, 43, 46, -50, 87, 88, 111, 112, 115, 116})},
        {{25, 28},
         Nums({1, 5, 11, 12, 13, 16, 20, 23, 32, 34, 42, 43, 46, -50, 57, -62, 87, 88, 111, 112, 115, 116})},
        {{26, 36, 38}, Nums({1,  2,  4,  5,   11, 12,  13, 16, 20,  23,  32,  34,
                             42, 43, 46, -50, 57, -62, 87, 88, 111, 112, 115, 116})},
        {{27, 34, 41, 43, 44}, Nums({0,  3,   5,  11,  12, 13, 20, 23, 32, 34,  42,  43,  46,  -50, 53,
                                     57, -61, 63, -67, 70, 71, 87, 88, 90, 107, 108, 111, 112, 115, 116})},
        {{29, 30, 31, 32, 33},
         Nums({0, 1, 11, 12, 13, 16, 32, 34, 42, 43, 46, -50, 87, 88, 89, 111, 112, 115, 116})},
        {{39, 40, 42, 45, 46, 47, 48, 50, 54, 57, 58, 59}, kPreset39},
    };
    for (const Case& c : cases)
        for (int type : c.types) {
            Device d;
            d.type = (WORD)type;
            d.country = 0; // no languages: exactly the preset
            // Starting at 1 shows that the 0 comes from Build, which returns 0 here although it
            // has written the preset.
            int result = 1;
            EXPECT_EQ(Built(d, &result), c.features) << "type " << type;
            EXPECT_EQ(result, 0) << "country 0 has no languages";
        }
}

// The array keeps what it held when Build gives up before writing.
TEST(ConfigArray, UntouchedWhenNothingApplies) {
    // The length is what Build is told, apart from the buffer's real size: the 60-byte case still
    // has 76 bytes behind it. 60 and 77 are refused, while other tests build with 61 and 76.
    struct Case {
        const char* what;
        Device device;
        int length;
    } cases[] = {
        {"type 4, firmware 2.39", Dev(1, 4, 2, 39), 76},
        {"type 13, firmware 1.99", Dev(1, 13, 1, 99), 76},
        {"structure version 4", Dev(4, 39), 76},
        {"structure version 0xFFFF", Dev(0xFFFF, 39), 76},
        {"type 0 has no preset", Dev(1, 0), 76},
        {"type 60 has no preset", Dev(3, 60), 76},
        {"type 0x127 is not type 39", Dev(3, 0x127), 76},
        {"data item of 60 bytes", Dev(1, 39, 3, 20, 76), 60},
        {"data item of 77 bytes", Dev(1, 39, 3, 20, 77), 77},
    };
    for (const Case& c : cases) {
        CONFIG_FEATURE_FLAGS flags;
        std::memset(&flags, 0x5C, sizeof flags);
        std::vector<BYTE> b = Bytes(c.device);
        EXPECT_EQ(CConfigArray().Build(flags, b.data(), c.length), 0) << c.what;
        for (int n = 0; n < CONFIG_FEATURE_COUNT; ++n)
            ASSERT_EQ(flags[n], 0x5C) << c.what << ", flag " << n;
    }
    CONFIG_FEATURE_FLAGS flags;
    std::memset(&flags, 0x5C, sizeof flags);
    EXPECT_EQ(CConfigArray().Build(flags, (const HXCFG_DEVICE_INFO*)nullptr), 0);
    EXPECT_EQ(flags[0], 0x5C);

    Device d;
    d.type = 4;
    d.major = 2;
    d.minor = 40;
    EXPECT_EQ(Built(d),
              Nums({0, 1, 11, -17, 20, 32, 34, 42, 43, 46, -50, 72, 73, 75, 87, 88, 111, 112, 115, 116}))
        << "2.40 is new enough";
    d.major = 3;
    d.minor = 0;
    EXPECT_TRUE(Built(d).count(11)) << "3.00 is later than 2.40 although its minor is smaller";
}

TEST(ConfigArray, CountryLanguages) {
    struct Case {
        WORD country;
        Features languages;
    } cases[] = {
        {'A', {72, 73, 75}}, {'K', {72, 73, 75}}, {'U', {72, 73, 75}}, {'B', {73, 75, 76}},
        {'F', {73, 75, 76}}, {'C', {72, 73, 79}}, {'E', {72, 73, 74}}, {'I', {72, 73, 74}},
        {'Q', {72, 73, 74}}, {'T', {72, 73, 74}}, {'G', {72, 73, 77}}, {'H', {72, 73, 76}},
        {'L', {72, 73, 82}}, {'M', {72, 73, 78}}, {'N', {72, 73, 83}}, {'O', {72, 73, 80}},
        {'P', {72, 73, 81}}, {'R', {72, 73, 85}},
    };
    for (const Case& c : cases) {
        Device d;
        d.country = c.country;
        int result = 0;
        Features got = Built(d, &result);
        EXPECT_EQ(result, 1) << (char)c.country;
        EXPECT_EQ(Minus(got, kPreset39), c.languages) << (char)c.country;
        EXPECT_TRUE(Minus(kPreset39, got).empty()) << (char)c.country;
    }
    // Germany also offers the 1TR6 and automatic D-channel protocols.
    Device d;
    d.country = 'D';
    EXPECT_EQ(Minus(Built(d), kPreset39), Nums({44, 45, 72, 73, 75}));

    // Codes without languages: Finland included, although it has a name.
    for (int country : {0, 255, (int)'J', (int)'S', (int)'a', (int)'d', 256 + 'D'}) {
        Device n;
        // 256 + 'D' has the same low byte as Germany's code, so it shows that the full 16-bit
        // value counts.
        n.country = (WORD)country;
        int result = 1;
        EXPECT_EQ(Built(n, &result), kPreset39) << country;
        EXPECT_EQ(result, 0) << country;
    }
}

TEST(ConfigArray, OptionWordOfVersions0And1) {
    struct Case {
        WORD type;
        WORD word;
        WORD major, minor;
        Features added;
        Features removed;
    } cases[] = {
        {39, 0x0008, 3, 20, {54, 55, 56}, {}}, // 53 is in the preset already
        {25, 0x0008, 3, 20, {53, 54, 56}, {}},
        {39, 0x0010, 3, 20, {51, 52}, {}},
        {39, 0x0020, 3, 20, {}, {46, 47, 48}},
        {39, 0x0080, 3, 20, {14, 15}, {}},
        {39, 0x1000, 3, 19, {90, 91, 92, 93}, {}},
        {39, 0x1000, 3, 20, {25, 26}, {}},
        {39, 0x1000, 4, 0, {25, 26}, {}},
        {25, 0x1000, 3, 20, {90, 91, 92, 93}, {}},
        {39, 0x0009, 3, 20, {}, {}}, // bit 0 switches the word off
        {39, 0xFFFF, 3, 20, {}, {}},
        {39, 0x0040, 3, 20, {}, {}}, // bits without meaning
        {39, 0x0200, 3, 20, {}, {}},
    };
    // The two devices differ only in the option word, so the differences are its effect alone.
    // 0x1000 shows the firmware rule: for type 39 it adds 90 to 93 at 3.19 but 25 and 26 at 3.20
    // and 4.0, while type 25 still gets 90 to 93 at 3.20.
    for (WORD version : {0, 1})
        for (const Case& c : cases) {
            Device base;
            base.version = version;
            base.type = c.type;
            base.major = c.major;
            base.minor = c.minor;
            Device d = base;
            d.optionWord = c.word;
            Features without = Built(base), with = Built(d);
            EXPECT_EQ(Minus(with, without), c.added) << "type " << c.type << " word " << c.word;
            EXPECT_EQ(Minus(without, with), c.removed) << "type " << c.type << " word " << c.word;
        }

    // Germany's 44 and 45 come after the option word and survive its bit 5.
    Device d;
    d.country = 'D';
    d.optionWord = 0x0020;
    Features got = Built(d);
    EXPECT_TRUE(got.count(44) && got.count(45));
    EXPECT_FALSE(got.count(46) || got.count(47) || got.count(48));

    // Version 2 reads option bytes, never the word.
    d.version = 2;
    d.country = 'A';
    // 0x0090 combines bits 4 and 7, which in versions 0 and 1 would add 51, 52, 14 and 15; the
    // expected set has none of them.
    d.optionWord = 0x0090;
    EXPECT_EQ(Built(d), Nums({0,  1,  5,   10, 11, 12, 13, 16, 20, 23, 32, 34, 42,  43,  46,  -50,
                              53, 57, -61, 63, 64, 70, 71, 72, 73, 75, 87, 88, 111, 112, 115, 116}));
}

TEST(ConfigArray, OptionBytesOfVersions2And3) {
    // Rows list the option bytes from byte 0 on. Some flags depend on more than one bit: byte 2
    // with 0x02 adds 28 and 94, byte 3 with 0x80 adds 97, and both together also add 96. In byte
    // 4, 0x20 alone adds 110, but 0x60 adds nothing.
    struct Case {
        WORD type;
        std::vector<BYTE> options;
        Features added;
        Features removed;
        // Last and with a default, so that only the row for firmware 3.19 has to name it.
        WORD minor = 20;
    } cases[] = {
        {39, {0x04}, {54, 55, 56}, {}}, // 53 is in the preset already
        {25, {0x04}, {53, 54, 56}, {}},
        {28, {0x04}, {53, 54, 56}, {}},
        {27, {0x04}, {}, {}},
        {38, {0x08}, {51, 52}, {}},
        {39, {0x08}, {}, {}},
        {27, {0x08}, {}, {}},
        {7, {0x10}, {}, {46, 47, 48}},
        {12, {0x10}, {0}, {}},
        {39, {0x40}, {14, 15}, {}},
        {39, {0, 0x02}, {3, 21, 22}, {}},
        {39, {0, 0x08}, {25, 26}, {}},
        {39, {0, 0x08}, {90, 91, 92, 93}, {}, 19},
        {25, {0, 0x08}, {90, 91, 92, 93}, {}},
        {39, {0, 0, 0x01}, {6, 29, 95, 101, 103}, {}},
        {39, {0, 0, 0x02}, {28, 94}, {}},
        {39, {0, 0, 0x10}, {7}, {}},
        {39, {0, 0, 0, 0x02}, {91}, {}},
        {39, {0, 0, 0, 0x08}, {65, 66, 67}, {}},
        {39, {0, 0, 0, 0x40}, {113, 114}, {}},
        {39, {0, 0, 0, 0x80}, {97}, {}},
        {39, {0, 0, 0x02, 0x80}, {28, 94, 96, 97}, {}},
        {39, {0, 0, 0, 0, 0x20}, {110}, {}},
        {39, {0, 0, 0, 0, 0x60}, {}, {}},
        {39, {0, 0, 0, 0, 0x10}, {9}, {}},
        // Bytes 5 and later are never read.
        {39, {0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {}, {}},
    };
    // The rows can serve both versions because Bytes puts the same option bytes at 61 for version
    // 2 and at 50 for version 3.
    for (WORD version : {2, 3})
        for (const Case& c : cases) {
            Device base;
            base.version = version;
            base.type = c.type;
            base.minor = c.minor;
            Device d = base;
            d.options = c.options;
            Features without = Built(base), with = Built(d);
            EXPECT_EQ(Minus(with, without), c.added) << "version " << version << " type " << c.type;
            EXPECT_EQ(Minus(without, with), c.removed) << "version " << version << " type " << c.type;
        }
}

// A 61-byte information of version 2 ends before its option bytes; one of
// version 3 still holds the five that are read.
TEST(ConfigArray, ShortInformationOptionBytes) {
    Device d;
    d.length = 61;
    d.version = 2;
    d.options = {0x40};
    Device base = d;
    base.options = {};
    // Version 2 options start at offset 61, just past the end of these 61 bytes, so Bytes drops
    // the 0x40. With the 71 bytes set next it is stored and sets 14.
    EXPECT_EQ(Built(d), Built(base));
    d.length = 71;
    EXPECT_TRUE(Built(d).count(14));

    d.length = 61;
    d.version = 3;
    d.options = {0, 0, 0, 0, 0x10};
    EXPECT_TRUE(Built(d).count(9));
}

TEST(ConfigArray, ApplyOptionBitsReadsOnlyCountBytes) {
    CONFIG_FEATURE_FLAGS flags = {};
    const BYTE options[5] = {0x40, 0x02, 0x10, 0x08, 0x10};
    // With a count of 2 only 0x40 (14 and 15) and 0x02 (3, 21 and 22) take effect. The bytes
    // behind them hold bits that would set 7, 65 to 67 and 9 if they were read.
    CConfigArray().ApplyOptionBits(flags, options, 2, 39, 3, 20);
    EXPECT_EQ(SetOf(flags), Nums({3, 14, 15, 21, 22}));
    CONFIG_FEATURE_FLAGS none = {};
    CConfigArray().ApplyOptionBits(none, nullptr, 5, 39, 3, 20);
    EXPECT_TRUE(SetOf(none).empty());
}

} // namespace
