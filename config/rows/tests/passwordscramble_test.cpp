// The password scramble against vectors worked out by hand, under the
// built-in key, a key of the settings and malformed settings; and the two
// password rows.
#include "gridcelltypes.h"
#include "gridrows.h"
#include "hcfg_page_fixture.h"
#include "hcfgeditorsettings.h"
#include "passwordscramble.h"

#include "win/registry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace passwordscramble_test {

namespace fs = std::filesystem;
namespace {

using Bytes = std::vector<BYTE>;

struct ScrambleFixture : ::testing::Test {
    std::string registryDir;

    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "hcfgscramble-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        registryDir = tmpl;
        setenv("QX_REGISTRY_DIR", registryDir.c_str(), 1);
        qx::ResetRegistryStoreForTests();
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(registryDir, ec);
        qx::ResetRegistryStoreForTests();
    }
    void Set(const char16_t* name, const std::u16string& value) { HcfgWriteEditorSetting(name, value); }
    static Bytes Scrambled(const char* clear, int n) {
        Bytes field(size_t(n), 0);
        for (int i = 0; clear[i] && i < n; ++i)
            field[size_t(i)] = BYTE(clear[i]);
        HcfgScramblePassword(field.data(), n);
        return field;
    }
};

// 00 01 02 ... 31: key byte i is i.
std::u16string CountingKey() {
    std::u16string key;
    const char16_t* digits = u"0123456789ABCDEF";
    for (int i = 0; i < 50; ++i) {
        key += digits[i >> 4];
        key += digits[i & 15];
    }
    return key;
}

} // namespace

TEST_F(ScrambleFixture, BuiltInKeyAndSettingsGiveTheHandWorkedBytes) {
    // "pass" in 8 bytes under the built-in key (7D 2C 5F DE 2D E1 EC 13 ...,
    // addend A7): 0x70 ^ 0x7D = 0x0D, 0x0D - 0xA7 = 0x66; and so on.
    EXPECT_EQ(Scrambled("pass", 8), (Bytes{0x66, 0x0C, 0x91, 0x97, 0x1D, 0x57, 0x9C, 0x08}));

    // Key byte i = i, addend 0x10: 0x61 - 0x10 = 0x51; 0x51 + 0x63 - 0x10 =
    // 0xA4; 0xA4 + 2 - 0x10 = 0x96; 0x96 + 3 - 0x10 = 0x89.
    Set(u"PasswordScrambleKey", CountingKey());
    Set(u"PasswordScrambleAddend", u"10");
    EXPECT_EQ(Scrambled("ab", 4), (Bytes{0x51, 0xA4, 0x96, 0x89}));

    // Positions from 50 on use the key from its start again: with a zero
    // clear text every step adds key byte (i mod 50) - 0x10.
    const Bytes wide = Scrambled("", 56);
    BYTE expected = 0;
    for (int i = 0; i < 56; ++i) {
        expected = BYTE(expected + (i % 50) - 0x10);
        EXPECT_EQ(wide[size_t(i)], expected) << i;
    }

    // A malformed value falls back to the built-in one, each on its own.
    const struct {
        std::u16string key, addend;
        Bytes scrambled;
    } malformed[] = {
        {CountingKey().substr(2), u"10", {0x66 + 0xA7 - 0x10, 0}},
        {CountingKey(), u"1G", {0xC9, 0}},
        {u"", u"", {0x66, 0}},
        {CountingKey().substr(0, 98) + u"ZZ", u"100", {0x66, 0}},
    };
    for (const auto& c : malformed) {
        SCOPED_TRACE(c.scrambled[0]);
        Set(u"PasswordScrambleKey", c.key);
        Set(u"PasswordScrambleAddend", c.addend);
        EXPECT_EQ(Scrambled("p", 1)[0], c.scrambled[0]);
    }
}

TEST_F(ScrambleFixture, PasswordRowsShowTheMaskAndStoreOnlyAChange) {
    CGridCtrl grid;
    grid.SetColumnCount(2);
    grid.SetRowCount(2);
    Bytes data(12, 0x33);
    const HcfgBytes view{data.data(), int(data.size())};

    HcfgFillScrambledRow(grid, 1, view, 2, 8);
    EXPECT_EQ(grid.GetItemText(1, 1), CString(u"*****"));
    EXPECT_NE(dynamic_cast<CGridCellPassword*>(grid.GetCell(1, 1)), nullptr);
    HcfgSaveScrambledRow(grid, 1, view, 2, 8);
    EXPECT_EQ(data, Bytes(12, 0x33));
    // Nine characters in an 8-byte field keep seven and a NUL, scrambled.
    grid.SetItemText(1, 1, u"passwordX");
    HcfgSaveScrambledRow(grid, 1, view, 2, 8);
    EXPECT_EQ(Bytes(data.begin() + 2, data.begin() + 10), Scrambled("passwor", 8));
    EXPECT_EQ(data[10], 0x33);
    // An emptied cell stores the scramble of zeroes.
    grid.SetItemText(1, 1, u"");
    HcfgSaveScrambledRow(grid, 1, view, 2, 8);
    EXPECT_EQ(Bytes(data.begin() + 2, data.begin() + 10), Scrambled("", 8));

    // Clear text under the mask: "" for none, the fixed mask for any other.
    const struct {
        const char* stored;
        const char16_t* shown;
        const char16_t* typed;
        const char* after;
    } masked[] = {
        {"", u"", u"", ""},
        {"secret", u"*****", u"*****", "secret"},
        {"ab", u"*****", u"******", "******"},
        {"ab", u"*****", u"", ""},
        {"", u"", u"new", "new"},
    };
    for (const auto& c : masked) {
        SCOPED_TRACE(c.stored);
        data.assign(12, 0);
        std::copy(c.stored, c.stored + std::strlen(c.stored), data.begin() + 2);
        HcfgFillMaskedRow(grid, 1, view, 2, 8, true);
        EXPECT_EQ(grid.GetItemText(1, 1), CString(c.shown));
        grid.SetItemText(1, 1, c.typed);
        HcfgSaveMaskedRow(grid, 1, view, 2, 8, HcfgText::Terminated, 7);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(data.data() + 2)), c.after);
    }
}

} // namespace passwordscramble_test
