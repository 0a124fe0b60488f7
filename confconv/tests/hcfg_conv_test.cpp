// The converter as the transfer binds it: build/bin/hcfg_conv.so loaded by
// name, its exports resolved by name.
#include "conv_images.h"

#include "hcfgconvapi.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace hcfg_conv_test {

using namespace convtest;
namespace {

// Loads the converter once for a test suite and shares its module handle and the three function
// pointers among the tests through static members. The derived fixtures inherit the loading, so
// tests with files or parameters call the same exports. The report is a plain member, so each test
// starts with one of its own.
class Converter : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Set before the load, because the library is asked for by its bare name. The last
        // argument 1 replaces a value that is already in the environment.
        setenv("QX_DLL_PATH", QX_TEST_BIN_DIR, 1);
        module = ::LoadLibraryW(u"hcfg_conv.dll");
        ASSERT_NE(module, nullptr);
        version = reinterpret_cast<PFN_HcfgConvVersion>(::GetProcAddress(module, "Version"));
        isNeeded = reinterpret_cast<PFN_IsConvertNeeded>(::GetProcAddress(module, "IsConvertNeeded"));
        convert = reinterpret_cast<PFN_ConvertCfg>(::GetProcAddress(module, "ConvertCfg"));
    }
    static void TearDownTestSuite() {
        // The handle is null when the load failed, and then there is nothing to release.
        if (module) ::FreeLibrary(module);
        module = nullptr;
        unsetenv("QX_DLL_PATH");
    }
    void SetUp() override {
        // A name that did not resolve fails the test here, before a call through a null pointer
        // could crash the whole run.
        ASSERT_NE(version, nullptr);
        ASSERT_NE(isNeeded, nullptr);
        ASSERT_NE(convert, nullptr);
    }

    // Converts source into a copy of target; the report starts filled with
    // 0xCC and has a guard behind its room.
    int Convert(const Bytes& source, Bytes& target) {
        // Filled afresh on each call, so entries of an earlier conversion cannot pass for new
        // ones. 0xCC is not zero, which tells bytes the converter cleared from bytes it never
        // touched.
        report.assign(size_t(HCFG_CONV_REPORT_ENTRIES + 1) * HCFG_CONV_REPORT_ENTRY, 0xCC);
        return convert(source.data(), target.data(), report.data());
    }
    std::vector<Bytes> ReportEntries() const {
        std::vector<Bytes> out;
        const Bytes zero(HCFG_CONV_REPORT_ENTRY, 0);
        for (int i = 0; i < HCFG_CONV_REPORT_ENTRIES; ++i) {
            Bytes e(report.begin() + i * HCFG_CONV_REPORT_ENTRY,
                    report.begin() + (i + 1) * HCFG_CONV_REPORT_ENTRY);
            // An all-zero entry marks the end. It cannot be a reported block, because an entry
            // starts with the block's length and a listed block has at least its four head bytes.
            if (e == zero) break;
            out.push_back(e);
        }
        return out;
    }
    static Bytes Entry(const Bytes& block) {
        Bytes e(HCFG_CONV_REPORT_ENTRY, 0);
        // A block shorter than an entry is copied whole and stays padded with zeros: the 5-byte
        // block gives five bytes and three zeros. Without the minimum the copy would read past the
        // block.
        std::copy(block.begin(), block.begin() + long(std::min<size_t>(block.size(), e.size())), e.begin());
        return e;
    }
    // Everything behind the n-th entry is zero, and the guard untouched.
    void ExpectRestZeroed(size_t n) const {
        // The offset where the report's room ends and the guard starts. With n equal to the full
        // number of entries the first loop does nothing and just the guard is checked.
        const size_t end = size_t(HCFG_CONV_REPORT_ENTRIES) * HCFG_CONV_REPORT_ENTRY;
        for (size_t i = n * HCFG_CONV_REPORT_ENTRY; i < end; ++i)
            ASSERT_EQ(report[i], 0) << "report byte " << i;
        for (size_t i = end; i < report.size(); ++i)
            ASSERT_EQ(report[i], 0xCC) << "guard byte " << i - end;
    }

    static inline HMODULE module = nullptr;
    static inline PFN_HcfgConvVersion version = nullptr;
    static inline PFN_IsConvertNeeded isNeeded = nullptr;
    static inline PFN_ConvertCfg convert = nullptr;
    Bytes report;
};

TEST_F(Converter, IsTheBuiltLibraryOfTheSuiteVersion) {
    char16_t path[4096] = {};
    ASSERT_GT(::GetModuleFileNameW(module, path, 4096), 0u);
    // The library is requested with the .dll ending but must resolve to the .so file in the test
    // folder, not to a copy found elsewhere.
    EXPECT_EQ(std::filesystem::path(path), std::filesystem::path(QX_TEST_BIN_DIR) / "hcfg_conv.so");
    EXPECT_EQ(version(), 0x3002Cu);
}

struct NeededCase {
    // Also the source of the generated test's name, so two cases must still differ once their
    // punctuation and blanks have become underscores.
    const char* name;
    Bytes imageInfo;  // empty: the image has no device information
    Bytes testerInfo; // empty: a null pointer
    bool nullImage;
    int expected;
};

// The reference firmware 4.10.7, which the cases vary by one part at a time or replace.
const Firmware kFw{4, 10, 7};

const NeededCase kNeededCases[] = {
    {"null image", DeviceInfo(20, kFw), DeviceInfo(20, kFw), true, -1},
    {"null device information", DeviceInfo(20, kFw), {}, false, -1},
    {"same type and firmware", DeviceInfo(20, kFw), DeviceInfo(20, kFw), false, 0},
    {"tester major older", DeviceInfo(20, {5, 0, 0}), DeviceInfo(20, kFw), false, 2},
    {"tester build older", DeviceInfo(20, {4, 10, 8}), DeviceInfo(20, kFw), false, 2},
    {"tester minor newer", DeviceInfo(20, {4, 9, 30}), DeviceInfo(20, kFw), false, 1},
    {"tester build newer", DeviceInfo(20, {4, 10, 6}), DeviceInfo(20, kFw), false, 1},
    {"other type same firmware", DeviceInfo(21, kFw), DeviceInfo(20, kFw), false, 1},
    {"other type newer image", DeviceInfo(21, {5, 0, 0}), DeviceInfo(20, kFw), false, 1},
    {"image without device information", {}, DeviceInfo(20, kFw), false, 1},
    {"image structure version 4", DeviceInfo(20, kFw, 4), DeviceInfo(20, kFw), false, 1},
    {"tester structure version 4", DeviceInfo(20, kFw), DeviceInfo(20, kFw, 4), false, 1},
};

class NeededTable : public Converter, public ::testing::WithParamInterface<NeededCase> {};

TEST_P(NeededTable, JudgesByTheDeviceInformation) {
    const NeededCase& c = GetParam();
    const Bytes image = Image(c.imageInfo, {Block(1, 0, 12, 1)});
    const BYTE* imageArg = c.nullImage ? nullptr : image.data();
    // An explicit null, because data() of an empty vector need not return one.
    const BYTE* infoArg = c.testerInfo.empty() ? nullptr : c.testerInfo.data();
    EXPECT_EQ(isNeeded(imageArg, infoArg), c.expected);
}

// Test names may hold just letters, digits and underscores, so "same type and firmware" becomes
// "same_type_and_firmware". The cast to unsigned char matters because isalnum is undefined for
// negative values other than EOF.
INSTANTIATE_TEST_SUITE_P(Cases, NeededTable, ::testing::ValuesIn(kNeededCases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p)
        name += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

// A temporary folder for configuration files.
class ConverterFiles : public Converter {
protected:
    void SetUp() override {
        // This override hides the base's check of the function pointers, so it has to be called by
        // hand.
        Converter::SetUp();
        // A writable array and not a literal, because mkdtemp puts the folder's name in place of
        // the X characters.
        char tmpl[] = "/tmp/hcfg_conv_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        folder = tmpl;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // Saves the image as a configuration file and reads it back.
    Bytes ThroughFile(const Bytes& image, const char* name) {
        const std::string path = folder + "/" + name;
        CHxcfgConfigWrap out(image.data());
        EXPECT_TRUE(out.Save(path.c_str()));
        CHxcfgConfigWrap in;
        EXPECT_EQ(in.LoadFile(path.c_str()), 1);
        // GetBodyLength does not count the 4-byte length word in front of the body, so it is added
        // to get the complete image.
        return Bytes(in.GetBody(), in.GetBody() + in.GetBodyLength() + 4);
    }
    std::string folder;
};

// A configuration file converted into the tester's configuration, the result
// saved and read back: every pairing rule in one image pair.
TEST_F(ConverterFiles, TakesOverPairedBlocksAndReportsTheRest) {
    // The order differs from the tester's on purpose, so that pairing by position would fail. The
    // seeds differ too, so the payload shows which block was taken.
    const std::vector<Bytes> source = {
        Block(0x05, 0, 20, 50),       // 0: repeated key, first
        Block(0xa5, 1, 30, 60, 0x03), // 1: container, sub id 3
        Block(0x01, 0, 12, 10),       // 2
        Block(0x02, 0, 14, 20),       // 3: the target's has 10 bytes
        Block(0xa5, 1, 30, 61, 0x02), // 4: container, sub id 2
        Block(0x04, 0, 9, 40),        // 5: instance 0 only
        Block(0x05, 0, 20, 51),       // 6: repeated key, second
        Block(0x05, 0, 20, 52),       // 7: repeated key, third (no partner)
        Block(0xf9, 2, 6, 70),        // 8: a container too short for a sub id
    };
    const std::vector<Bytes> tester = {
        Block(0x01, 0, 12, 11),       // ← source 2
        Block(0x02, 0, 10, 21),       // length changed: reported
        Block(0x03, 0, 8, 31),        // missing in the source: reported
        Block(0xa5, 1, 30, 62, 0x02), // ← source 4
        Block(0x04, 0, 9, 41),        // ← source 5
        Block(0x04, 1, 9, 42),        // extra instance: reported
        Block(0x05, 0, 20, 53),       // ← source 0
        Block(0xa5, 1, 30, 63, 0x03), // ← source 1
        Block(0x05, 0, 20, 54),       // ← source 6
        Block(0xa5, 1, 30, 64, 0x04), // sub id 4 missing: reported
        Block(0x06, 0, 5, 0),         // a 5-byte block: reported
        Block(0xf9, 2, 6, 71),        // ← source 8
    };
    const Bytes testerInfo = DeviceInfo(20, kFw);
    const Bytes sourceImage = ThroughFile(Image(DeviceInfo(20, {4, 9, 0}), source, "old file"), "old.hcn");
    Bytes target = ThroughFile(Image(testerInfo, tester, "tester"), "tester.hcn");
    const size_t size = target.size();
    // The first four bytes hold the body's length, which a conversion in place must leave alone.
    const Bytes lengthWord(target.begin(), target.begin() + 4);

    ASSERT_EQ(Convert(sourceImage, target), 1);
    EXPECT_EQ(Bytes(target.begin(), target.begin() + 4), lengthWord);
    const Bytes converted = ThroughFile(Bytes(target.begin(), target.begin() + long(size)), "converted.hcn");
    EXPECT_EQ(converted.size(), size);

    std::vector<Bytes> expected = tester;
    // Pairs of target index and source index. The tester's two blocks 0x05 at 6 and 8 take the
    // source's first and second, 0 and 6, and the third at 7 stays unused. Block 11 pairs with 8
    // by id, instance and length, as six bytes leave no room for a sub-block id.
    const std::pair<int, int> takenOver[] = {{0, 2}, {3, 4}, {4, 5}, {6, 0}, {7, 1}, {8, 6}, {11, 8}};
    // Copying the whole block is right although the converter leaves the head alone: paired blocks
    // have the same length and id, so their heads are equal.
    for (auto [t, s] : takenOver)
        expected[size_t(t)] = source[size_t(s)];
    EXPECT_EQ(BlocksOf(converted), expected);
    // The five targets without a partner, in target order. With the seven pairs above they account
    // for the tester's twelve blocks.
    const std::vector<Bytes> reported = {Entry(tester[1]), Entry(tester[2]), Entry(tester[5]),
                                         Entry(tester[9]), Entry(tester[10])};
    EXPECT_EQ(ReportEntries(), reported);
    ExpectRestZeroed(reported.size());
    // The data and text items stay the tester's.
    const CHxcfgConfigWrap result(converted.data());
    // The source has firmware 4.9.0 and the text "old file", so an item taken from the wrong side
    // would show here.
    int length = 0;
    const BYTE* data = result.GetData(&length);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(Bytes(data, data + length), testerInfo);
    CStringA text;
    ASSERT_TRUE(result.GetText(text));
    EXPECT_STREQ(static_cast<LPCSTR>(text), "tester");
}

TEST_F(Converter, NullArguments) {
    const Bytes source = Image(DeviceInfo(20, kFw), {Block(1, 0, 12, 1)});
    Bytes target = Image(DeviceInfo(20, kFw), {Block(1, 0, 12, 2)});
    // Room for a single entry. The null check has to answer before the report is cleared, since
    // clearing the full report would run past this array.
    BYTE reportRoom[8] = {};
    EXPECT_EQ(convert(nullptr, target.data(), reportRoom), -1);
    EXPECT_EQ(convert(source.data(), nullptr, reportRoom), -1);
    EXPECT_EQ(convert(nullptr, nullptr, nullptr), -1);
    // The block still has the payload of seed 2, so the failed calls wrote nothing into the
    // target.
    EXPECT_EQ(BlocksOf(target), std::vector<Bytes>{Block(1, 0, 12, 2)});
    // Without a report the conversion still happens.
    EXPECT_EQ(convert(source.data(), target.data(), nullptr), 1);
    EXPECT_EQ(BlocksOf(target), std::vector<Bytes>{Block(1, 0, 12, 1)});
}

// Source and target are the same buffer, so each block must find itself as its partner. The two
// blocks with id 1 have different payloads, and pairing them out of order would change the bytes.
TEST_F(Converter, AnImageConvertedIntoItselfStaysAsItIs) {
    Bytes image =
        Image(DeviceInfo(20, kFw), {Block(1, 0, 12, 1), Block(0xa5, 2, 30, 2, 0x07), Block(1, 0, 12, 3)});
    const Bytes before = image;
    report.assign(size_t(HCFG_CONV_REPORT_ENTRIES + 1) * HCFG_CONV_REPORT_ENTRY, 0xCC);
    ASSERT_EQ(convert(image.data(), image.data(), report.data()), 1);
    EXPECT_EQ(image, before);
    ExpectRestZeroed(0);
}

TEST_F(Converter, ReportHoldsAtMost4096Entries) {
    std::vector<Bytes> tester;
    // The ids run from 0x200 upwards without repeating and never equal the source's id 1, so none
    // of the 5000 blocks finds a partner. The last 904 do not fit the report, yet the conversion
    // still succeeds.
    for (int i = 0; i < 5000; ++i)
        tester.push_back(Block(WORD(0x200 + i), BYTE(i), 6, i));
    // Neither image has a device information: the conversion depends on the record lists and
    // leaves that judgement to IsConvertNeeded.
    const Bytes source = Image({}, {Block(1, 0, 12, 1)});
    Bytes target = Image({}, tester);
    const Bytes before = target;
    ASSERT_EQ(Convert(source, target), 1);
    EXPECT_EQ(target, before);
    const std::vector<Bytes> entries = ReportEntries();
    ASSERT_EQ(entries.size(), size_t(HCFG_CONV_REPORT_ENTRIES));
    for (size_t i = 0; i < entries.size(); ++i)
        ASSERT_EQ(entries[i], Entry(tester[i])) << "entry " << i;
    ExpectRestZeroed(entries.size());
}

// Damage that makes a conversion fail: the target stays as it was.
struct DamageCase {
    const char* name;
    // Chooses the image to damage; the other one stays intact, so the failure can come from one
    // side alone.
    bool inSource;
    void (*damage)(Bytes& image);
};

void ShortBody(Bytes& image) {
    // The length word says 10 and ten bytes follow, so the image agrees with its own length and
    // fails just because the body is too short.
    image.assign({10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
}
void NoList(Bytes& image) {
    // Without blocks Image skips AddRecords, so the body is made without a record list.
    image = Image(DeviceInfo(20, kFw), {});
}
void CountPastRecords(Bytes& image) {
    // Raises the low byte of the count from 2 to 3, so the walk looks for a third record behind
    // the end of the body.
    image[ListOffset(image)] += 1;
}
void LastRecordPastBody(Bytes& image) {
    const size_t last = image.size() - 12; // the last block has 12 bytes
    // The list ends the image, so this is the low byte of the last block's length. 13 instead of
    // 12 makes the record reach one byte past the body.
    image[last] = 13;
}
void RecordShorterThanHead(Bytes& image) {
    // Behind the 2-byte count comes the first record's length. A length of 3 is less than the
    // record's own 4-byte head.
    image[ListOffset(image) + 2] = 3;
}

const DamageCase kDamageCases[] = {
    {"source body too short", true, ShortBody},
    {"target body too short", false, ShortBody},
    {"source without list", true, NoList},
    {"target without list", false, NoList},
    {"source count past records", true, CountPastRecords},
    {"target count past records", false, CountPastRecords},
    {"source record past body", true, LastRecordPastBody},
    {"target record past body", false, LastRecordPastBody},
    {"target record shorter than its head", false, RecordShorterThanHead},
};

class DamageTable : public Converter, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamageTable, FailsAndLeavesTheTarget) {
    const DamageCase& c = GetParam();
    // The 10-byte blocks with id 1 would pair and have different payloads. A converter that copied
    // before it had checked both lists would therefore change the target.
    Bytes source = Image(DeviceInfo(20, kFw), {Block(1, 0, 10, 1), Block(2, 0, 12, 2)});
    Bytes target = Image(DeviceInfo(20, kFw), {Block(1, 0, 10, 3), Block(3, 0, 12, 4)});
    c.damage(c.inSource ? source : target);
    // Taken after the damage, because in half of the situations it is the target that was damaged.
    const Bytes before = target;
    EXPECT_EQ(Convert(source, target), 0);
    EXPECT_EQ(target, before);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamageTable, ::testing::ValuesIn(kDamageCases), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p)
        name += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

} // namespace

} // namespace hcfg_conv_test
