// The settings store against a real registry folder per test: the search
// for an older version's key, migration on read, exact sizes and types,
// tables with unsigned ranges, and the access-denied start.
#include "regstorage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Shared by the whole file because the handler is a plain function without a context pointer;
// SetUp empties it so that each test counts only its own boxes.
std::vector<std::u16string> g_settingsBoxes;
// Takes the place of the real message box: it keeps the text and answers IDOK at once, so a test
// that provokes an error does not wait for a user.
int RecordSettingsBox(HWND, LPCWSTR text, LPCWSTR, UINT) {
    g_settingsBoxes.push_back(text ? text : u"");
    return IDOK;
}

// Ends in a backslash, so a version such as 3.40.0 can be appended directly.
const std::u16string kProduct = u"SOFTWARE\\Tarvo GmbH Vornel\\Quorix(Plovex)\\";
const std::u16string kCurrent = kProduct + u"3.44.0";

// Gives each test an empty registry folder of its own and a recording message box handler.
// TearDown puts the former handler back and removes the folder, so nothing stored by one test
// reaches the next.
class RegStorage : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "qxregstor-XXXXXX").string();
        // mkdtemp replaces the X characters in place, hence the writable buffer; dir_ may only be
        // copied from it afterwards.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        // The variable names the new folder before the store is reset. The test with the blocked
        // folder switches folders with the same two calls in the same order.
        setenv("QX_REGISTRY_DIR", dir_.c_str(), 1);
        qx::ResetRegistryStoreForTests();
        g_settingsBoxes.clear();
        previous_ = qx::SetMessageBoxHandler(RecordSettingsBox);
    }
    void TearDown() override {
        qx::SetMessageBoxHandler(previous_);
        qx::ResetRegistryStoreForTests();
        // With an error_code, remove_all reports a failed delete there instead of throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Writes a raw value under HKCU\path, creating the key.
    static void Put(const std::u16string& path, const char16_t* name, DWORD type, const void* data,
                    DWORD size) {
        // ASSERT_EQ leaves only this helper, not the calling test, and it needs a function
        // returning void.
        HKEY k = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                                  nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(k, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
        RegCloseKey(k);
    }
    static void PutDword(const std::u16string& path, const char16_t* name, DWORD v) {
        Put(path, name, REG_DWORD, &v, 4);
    }
    // The size is in bytes and includes the terminator: "3" is stored as (1 + 1) * 2 = 4 bytes.
    static void PutString(const std::u16string& path, const char16_t* name, const std::u16string& s) {
        Put(path, name, REG_SZ, s.c_str(), DWORD((s.size() + 1) * 2));
    }
    // Asks the registry directly instead of through CRegStorage, so the check itself cannot
    // migrate a value.
    static bool Exists(const std::u16string& path, const char16_t* name) {
        HKEY k = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
        bool found = RegQueryValueExW(k, name, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
        RegCloseKey(k);
        return found;
    }
    std::string dir_;
    qx::MessageBoxHandler previous_ = nullptr;
};

// The eighty keys are 3.43.0 down to 3.00.0 (44) and 2.99.0 down to 2.64.0 (36). The cases take
// both ends of each range, then names just outside the range or the two-digit pattern, and last
// several keys at once, where 3.40.0 must win.
TEST_F(RegStorage, TheOlderVersionSearchTriesEightyKeysNewestFirst) {
    struct Case {
        std::vector<const char16_t*> present;
        const char16_t* found; // nullptr: none
    } cases[] = {
        {{u"3.43.0"}, u"3.43.0"},
        {{u"3.00.0"}, u"3.00.0"},
        {{u"2.99.0"}, u"2.99.0"},
        {{u"2.64.0"}, u"2.64.0"},
        {{u"2.63.0", u"3.44.1", u"3.4.0", u"3.0.0"}, nullptr},
        {{u"2.70.0", u"3.05.0", u"3.40.0"}, u"3.40.0"},
    };
    for (const Case& c : cases) {
        qx::ResetRegistryStoreForTests();
        // The rounds share one folder, so without this the 3.43.0 key of the first round would be
        // found in all later ones.
        RegDeleteTreeW(HKEY_CURRENT_USER, u"SOFTWARE");
        for (const char16_t* v : c.present)
            PutDword(kProduct + v, u"Mark", 1);
        CRegStorage reg;
        ASSERT_TRUE(reg.Open(FALSE));
        std::string label = qx::ToUtf8(c.present[0]);
        EXPECT_EQ(reg.IsOlderVersionFound(), c.found != nullptr) << label;
        EXPECT_EQ(std::u16string(reg.OlderVersionPath()), c.found ? kProduct + c.found : u"") << label;
    }
}

TEST_F(RegStorage, AValueIsMigratedOnceFromTheOlderVersionFollowingEverySubkey) {
    const std::u16string old = kProduct + u"3.40.0";
    PutDword(old, u"StartUpDelay", 700);
    PutString(old + u"\\Directory", u"QtfDir", u"/home/u/qtf");
    BYTE rect[20] = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0};
    // The number comes before the name in the path, matching OpenNumberedSubKey(u"Window", 3)
    // below.
    Put(old + u"\\3\\Window", u"FrameRC", REG_BINARY, rect, sizeof rect);
    PutDword(old + u"\\AutoSave", u"AutoSaveFrameNo", 5000);

    CRegStorage reg;
    ASSERT_TRUE(reg.Open(FALSE));
    ASSERT_TRUE(reg.IsOlderVersionFound());
    DWORD delay = 0;
    EXPECT_TRUE(reg.ReadDword(u"StartUpDelay", delay));
    EXPECT_EQ(delay, 700u);
    DWORD unknown = 9;
    EXPECT_FALSE(reg.ReadDword(u"NotThere", unknown));
    EXPECT_EQ(unknown, 9u) << "a failed read leaves the variable";

    ASSERT_TRUE(reg.OpenSubKey(u"Directory"));
    CString qtf;
    EXPECT_TRUE(reg.ReadString(u"QtfDir", qtf));
    EXPECT_EQ(std::u16string(qtf), u"/home/u/qtf");
    // The value exists in the older version's AutoSave key, but the open subkey is Directory, so
    // the search must not find it.
    DWORD frameNo = 0;
    EXPECT_FALSE(reg.ReadDword(u"AutoSaveFrameNo", frameNo)) << "the older key follows to the same subkey";

    ASSERT_TRUE(reg.OpenNumberedSubKey(u"Window", 3));
    BYTE got[20] = {};
    EXPECT_TRUE(reg.ReadRect(u"FrameRC", got));
    EXPECT_EQ(memcmp(got, rect, 20), 0);

    ASSERT_TRUE(reg.OpenVersionKey());
    DWORD noMigrate = 0;
    // Stored in the older key only, so the read fails because its last argument switches migration
    // off; the later Exists check confirms that nothing was copied.
    PutDword(old, u"SetNo", 4);
    EXPECT_FALSE(reg.ReadDword(u"SetNo", noMigrate, FALSE));

    // Written into the running version's key: still there once the old key is gone.
    EXPECT_TRUE(Exists(kCurrent, u"StartUpDelay"));
    EXPECT_TRUE(Exists(kCurrent + u"\\Directory", u"QtfDir"));
    EXPECT_TRUE(Exists(kCurrent + u"\\3\\Window", u"FrameRC"));
    EXPECT_FALSE(Exists(kCurrent, u"SetNo"));
    // With the older key deleted, the 700 read by the second object can only come from the running
    // version's key.
    RegDeleteTreeW(HKEY_CURRENT_USER, old.c_str());
    CRegStorage again;
    ASSERT_TRUE(again.Open(TRUE));
    EXPECT_FALSE(again.IsOlderVersionFound());
    EXPECT_TRUE(again.ReadDword(u"StartUpDelay", delay));
    EXPECT_EQ(delay, 700u);
}

// A value that exists in the current key blocks migration even if its type is wrong and the older
// key holds a usable one. The two reads fail differently: the DWORD keeps its 77, the string is
// emptied.
TEST_F(RegStorage, AValueOfTheWrongKindInTheCurrentKeyIsNotMigrated) {
    PutDword(kProduct + u"3.40.0", u"SetNo", 3);
    PutString(kProduct + u"3.40.0", u"Name", u"old");
    PutString(kCurrent, u"SetNo", u"3");
    PutDword(kCurrent, u"Name", 1);
    CRegStorage reg;
    ASSERT_TRUE(reg.Open(FALSE));
    DWORD v = 77;
    EXPECT_FALSE(reg.ReadDword(u"SetNo", v));
    EXPECT_EQ(v, 77u);
    CString s(u"keep");
    EXPECT_FALSE(reg.ReadString(u"Name", s));
    EXPECT_TRUE(s.IsEmpty()) << "a string of another type reads as empty";
}

TEST_F(RegStorage, SizesAndTypesAreExact) {
    // These lengths sit on either side of the limit: with the terminator 126 characters take 254
    // bytes and are read whole, while 127 take 256 and are refused.
    const std::u16string k126(126, u'a'), k127(127, u'b');
    // Six bytes without a terminator must still read as "xyz", while a zero inside the data ends
    // the string early and gives "a".
    const char16_t noNul[3] = {u'x', u'y', u'z'};
    const char16_t innerNul[4] = {u'a', 0, u'b', 0};
    BYTE bytes24[24] = {}, bytes16[16] = {}, bytes20[20] = {7};
    WORD shortWord = 5;
    ULONGLONG longWord = 5;
    Put(kCurrent, u"Dword2", REG_DWORD, &shortWord, 2);
    Put(kCurrent, u"Dword8", REG_DWORD, &longWord, 8);
    Put(kCurrent, u"DwordAsBinary", REG_BINARY, bytes20, 4);
    Put(kCurrent, u"Rect16", REG_BINARY, bytes16, 16);
    Put(kCurrent, u"Rect24", REG_BINARY, bytes24, 24);
    Put(kCurrent, u"Rect20", REG_BINARY, bytes20, 20);
    PutString(kCurrent, u"S126", k126);
    PutString(kCurrent, u"S127", k127);
    Put(kCurrent, u"NoNul", REG_SZ, noNul, sizeof noNul);
    Put(kCurrent, u"InnerNul", REG_SZ, innerNul, sizeof innerNul);
    // Same bytes as InnerNul, so only the type can be the reason for the refusal.
    Put(kCurrent, u"Expand", REG_EXPAND_SZ, innerNul, sizeof innerNul);

    CRegStorage reg;
    ASSERT_TRUE(reg.Open(TRUE));
    DWORD d = 0;
    for (const char16_t* name : {u"Dword2", u"Dword8", u"DwordAsBinary"})
        EXPECT_FALSE(reg.ReadDword(name, d)) << qx::ToUtf8(name);
    BYTE rect[20];
    EXPECT_FALSE(reg.ReadRect(u"Rect16", rect));
    EXPECT_FALSE(reg.ReadRect(u"Rect24", rect));
    EXPECT_TRUE(reg.ReadRect(u"Rect20", rect));
    EXPECT_EQ(rect[0], 7);

    BYTE bin[8] = {};
    // The result is the number of bytes read: 16 stored bytes do not fit into 8 and give 0 rather
    // than a cut copy, 4 bytes fit and give 4.
    EXPECT_EQ(reg.ReadBinary(u"Rect16", bin, 8), 0u) << "larger than the buffer: not read";
    EXPECT_EQ(reg.ReadBinary(u"DwordAsBinary", bin, 8), 4u);

    struct {
        const char16_t* name;
        BOOL ok;
        std::u16string text;
    } strings[] = {
        {u"S126", TRUE, k126},     {u"S127", FALSE, u""},   {u"NoNul", TRUE, u"xyz"},
        {u"InnerNul", TRUE, u"a"}, {u"Expand", FALSE, u""}, {u"Rect20", FALSE, u""},
    };
    for (auto& s : strings) {
        // The starting text shows that a failed read empties the string instead of leaving it.
        CString got(u"before");
        EXPECT_EQ(reg.ReadString(s.name, got), s.ok) << qx::ToUtf8(s.name);
        EXPECT_EQ(std::u16string(got), s.text) << qx::ToUtf8(s.name);
    }
}

TEST_F(RegStorage, TablesCheckUnsignedRangesAndCountWhatTheyFound) {
    PutDword(kCurrent + u"\\AutoSave", u"AutoSaveFrameNo", 150);
    PutDword(kCurrent + u"\\AutoSave", u"AutoSaveTimeHour", 0);
    PutDword(kCurrent + u"\\AutoSave", u"AutoSaveTimeDay", 0xFFFFFFFF);
    DWORD frameNo = 1, hour = 1, day = 1, flush = 1;
    // Each row holds variable, name, default, minimum and maximum. A maximum of 4294967295 would
    // be -1 in a signed comparison and would refuse every valid frame number.
    const REG_DWORD_ROW rows[] = {
        {&frameNo, u"AutoSaveFrameNo", 100000, 200, 4294967295u},
        {&hour, u"AutoSaveTimeHour", 24, 1, 24},
        {&day, u"AutoSaveTimeDay", 0, 0, 256},
        {&flush, u"AutoSaveFrameFlush", 25, 0, 10000},
    };
    CRegStorage reg;
    ASSERT_TRUE(reg.Open(FALSE));
    ASSERT_TRUE(reg.OpenSubKey(u"AutoSave"));
    // The count covers values found, not values accepted: three are stored and all three are out
    // of range, so they become 100000, 24 and 0. AutoSaveFrameFlush is absent and gets its default
    // 25 without being counted.
    EXPECT_EQ(reg.ReadDwordTable(rows, 4, FALSE), 3);
    EXPECT_EQ(frameNo, 100000u);
    EXPECT_EQ(hour, 24u);
    EXPECT_EQ(day, 0u) << "0xFFFFFFFF is above 256 unsigned";
    EXPECT_EQ(flush, 25u);

    // 30 is above the maximum 24 and must be replaced on writing; 4294967295 equals its maximum
    // and must be stored as it is.
    hour = 30;
    frameNo = 4294967295u;
    EXPECT_EQ(reg.ReadDwordTable(rows, 4, TRUE), 4);
    DWORD stored = 0;
    EXPECT_TRUE(reg.ReadDword(u"AutoSaveTimeHour", stored));
    EXPECT_EQ(stored, 24u) << "an out-of-range variable is written as its default";
    EXPECT_TRUE(reg.ReadDword(u"AutoSaveFrameNo", stored));
    EXPECT_EQ(stored, 4294967295u);

    CString open, hmp(u"x");
    const REG_STRING_ROW strings[] = {
        {&open, u"OpenFile", TRUE, CString(u"/base/")},
        {&hmp, u"HmpDir", FALSE, CString()},
    };
    ASSERT_TRUE(reg.OpenSubKey(u"Directory"));
    // Nothing is stored yet, so the count is 0 and both variables take their defaults; the "x" in
    // hmp has to give way to the empty one.
    EXPECT_EQ(reg.ReadStringTable(strings, 2, FALSE), 0);
    EXPECT_EQ(std::u16string(open), u"/base/");
    EXPECT_TRUE(hmp.IsEmpty());
    EXPECT_EQ(reg.ReadStringTable(strings, 2, TRUE), 2);
    // HmpDir was written as an empty string and still counts as found, so an empty value differs
    // from an absent one.
    EXPECT_EQ(reg.ReadStringTable(strings, 2, FALSE), 2);
}

// An empty subkey name is refused without a message box, and the object goes on reading from the
// version key opened before.
TEST_F(RegStorage, AFailedOpenKeepsTheCurrentKey) {
    PutDword(kCurrent, u"SetNo", 2);
    CRegStorage reg;
    ASSERT_TRUE(reg.Open(FALSE));
    ASSERT_TRUE(reg.OpenVersionKey());
    EXPECT_FALSE(reg.OpenSubKey(u""));
    DWORD v = 0;
    EXPECT_TRUE(reg.ReadDword(u"SetNo", v));
    EXPECT_EQ(v, 2u);
    EXPECT_TRUE(g_settingsBoxes.empty());
}

TEST_F(RegStorage, AnUnwritableHiveIsReportedAsMissingAccessRights) {
    // The registry folder is a plain file: nothing can be written there.
    std::string blocked = dir_ + "/blocked";
    FILE* f = fopen(blocked.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
    setenv("QX_REGISTRY_DIR", blocked.c_str(), 1);
    qx::ResetRegistryStoreForTests();
    CRegStorage reg;
    EXPECT_FALSE(reg.Open(FALSE));
    // Has to be an ASSERT: with no box recorded, the index below would reach into an empty vector.
    ASSERT_EQ(g_settingsBoxes.size(), 1u);
    EXPECT_EQ(g_settingsBoxes[0], u"Current user have not enough access rights to the registry!");
}

} // namespace
