/*
 * Checks CRegKey's return codes, reported sizes and handle ownership against a registry directory
 * made fresh for each test. The fixture opens one key under HKEY_CURRENT_USER before a test body
 * runs, and the tests store values or create subkeys beneath it, then read them back through the
 * same class. Sizes passed to the queries are in-out: capacity goes in, the stored or needed size
 * comes out, so the tests set them again wherever a different capacity matters.
 */
#include <atlbase.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class RegKey : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place, so the path is copied to dir_ only after the call.
        std::string tmpl = (fs::temp_directory_path() / "qxregkey-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        setenv("QX_REGISTRY_DIR", dir_.c_str(), 1);
        // The reset follows setenv so that the store starts over with the new directory in place.
        qx::ResetRegistryStoreForTests();
        ASSERT_EQ(key_.Create(HKEY_CURRENT_USER, u"Software\\Tarvo GmbH Vornel\\Test"), ERROR_SUCCESS);
    }
    void TearDown() override {
        // The key is closed before its directory is deleted; the error_code overload keeps a
        // failed removal from throwing out of TearDown.
        key_.Close();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    std::string dir_;
    CRegKey key_;
};

TEST_F(RegKey, CreateOpenCloseAttachDetach) {
    CRegKey k;
    DWORD disp = 0;
    ASSERT_EQ(k.Create(key_, u"Sub", nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr, &disp),
              ERROR_SUCCESS);
    EXPECT_EQ(disp, (DWORD)REG_CREATED_NEW_KEY);
    // The raw handle is remembered so that later checks can tell whether the object kept, closed
    // or replaced it.
    HKEY held = k;
    // A failed open leaves the object on the key it had.
    EXPECT_EQ(k.Open(HKEY_CURRENT_USER, u"Software\\Missing"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(k.m_hKey, held);
    EXPECT_EQ(k.SetDWORDValue(u"still", 1), ERROR_SUCCESS);
    // Opening another key closes the one held.
    ASSERT_EQ(k.Open(key_, u"Sub", KEY_READ), ERROR_SUCCESS);
    EXPECT_NE(k.m_hKey, held);
    EXPECT_EQ(RegCloseKey(held), ERROR_INVALID_HANDLE);
    EXPECT_EQ(k.SetDWORDValue(u"x", 1), ERROR_ACCESS_DENIED); // opened for reading

    HKEY h = k.Detach();
    EXPECT_EQ(k.m_hKey, nullptr);
    // Closing an object that holds no key succeeds, so Close after Detach is harmless.
    EXPECT_EQ(k.Close(), ERROR_SUCCESS);
    k.Attach(h);
    EXPECT_EQ((HKEY)k, h);
    CRegKey taken(k); // ATL's copy takes the key over
    EXPECT_EQ(k.m_hKey, nullptr);
    EXPECT_EQ(taken.m_hKey, h);
    DWORD v = 0;
    EXPECT_EQ(taken.QueryDWORDValue(u"still", v), ERROR_SUCCESS);
    EXPECT_EQ(v, 1u);
    EXPECT_EQ(taken.Close(), ERROR_SUCCESS);
    // The handle was closed once through its last owner, so closing it again by value must fail.
    EXPECT_EQ(RegCloseKey(h), ERROR_INVALID_HANDLE);
}

TEST_F(RegKey, TypedValuesRoundTripAndRefuseOtherTypes) {
    ASSERT_EQ(key_.SetDWORDValue(u"dw", 0xDEADBEEF), ERROR_SUCCESS);
    ASSERT_EQ(key_.SetQWORDValue(u"qw", 0x0102030405060708ull), ERROR_SUCCESS);
    const BYTE blob[] = {1, 2, 3, 4, 5};
    ASSERT_EQ(key_.SetBinaryValue(u"bin", blob, sizeof blob), ERROR_SUCCESS);
    ASSERT_EQ(key_.SetStringValue(u"sz", u"C:\\Docs"), ERROR_SUCCESS);
    ASSERT_EQ(key_.SetStringValue(u"ex", u"%TEMP%", REG_EXPAND_SZ), ERROR_SUCCESS);
    // Right type but only 3 bytes: this feeds the case below where a DWORD query must reject a
    // value that is not 4 bytes long.
    ASSERT_EQ(key_.SetValue(u"raw", REG_DWORD, blob, 3), ERROR_SUCCESS);
    EXPECT_EQ(key_.SetStringValue(u"bad", u"x", REG_BINARY), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(key_.SetStringValue(u"bad", nullptr), ERROR_INVALID_PARAMETER);

    DWORD dw = 0;
    ULONGLONG qw = 0;
    // Stored as "dw" and asked for as "DW": value names match without regard to case.
    EXPECT_EQ(key_.QueryDWORDValue(u"DW", dw), ERROR_SUCCESS);
    EXPECT_EQ(dw, 0xDEADBEEFu);
    EXPECT_EQ(key_.QueryQWORDValue(u"qw", qw), ERROR_SUCCESS);
    EXPECT_EQ(qw, 0x0102030405060708ull);
    BYTE buf[8] = {};
    ULONG n = sizeof buf;
    EXPECT_EQ(key_.QueryBinaryValue(u"bin", buf, &n), ERROR_SUCCESS);
    EXPECT_EQ(n, 5u);
    EXPECT_EQ(std::vector<BYTE>(buf, buf + 5), std::vector<BYTE>(blob, blob + 5));
    // Room for 2 of the 5 bytes: the call fails but still reports 5, the size a retry needs.
    n = 2;
    EXPECT_EQ(key_.QueryBinaryValue(u"bin", buf, &n), ERROR_MORE_DATA);
    EXPECT_EQ(n, 5u);
    DWORD type = 0;
    n = sizeof buf;
    EXPECT_EQ(key_.QueryValue(u"sz", &type, buf, &n), ERROR_MORE_DATA); // 16 bytes with the NUL
    EXPECT_EQ(type, (DWORD)REG_SZ);
    EXPECT_EQ(n, 16u);

    struct Wrong {
        const char16_t* name;
        int query; // 0 DWORD, 1 QWORD, 2 binary, 3 string, 4 multi-string
    } wrong[] = {{u"qw", 0}, {u"raw", 0}, {u"dw", 1}, {u"sz", 2}, {u"bin", 3}, {u"dw", 3}, {u"sz", 4}};
    for (const auto& w : wrong) {
        WCHAR text[16];
        ULONG count = 16;
        LONG r = w.query == 0   ? key_.QueryDWORDValue(w.name, dw)
                 : w.query == 1 ? key_.QueryQWORDValue(w.name, qw)
                 : w.query == 2 ? key_.QueryBinaryValue(w.name, buf, &count)
                 : w.query == 3 ? key_.QueryStringValue(w.name, text, &count)
                                : key_.QueryMultiStringValue(w.name, text, &count);
        EXPECT_EQ(r, ERROR_INVALID_DATA) << w.query;
    }
    EXPECT_EQ(key_.QueryDWORDValue(u"missing", dw), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegKey, StringQueriesCountCharacters) {
    ASSERT_EQ(key_.SetStringValue(u"s", u"hello"), ERROR_SUCCESS);
    WCHAR buf[16];
    ULONG chars = 6; // exactly the text and its NUL
    ASSERT_EQ(key_.QueryStringValue(u"s", buf, &chars), ERROR_SUCCESS);
    EXPECT_EQ(chars, 6u);
    EXPECT_EQ(std::u16string(buf), u"hello");
    // One short of "hello" and its NUL; the needed 6 is reported, not the 5 passed in.
    chars = 5;
    EXPECT_EQ(key_.QueryStringValue(u"s", buf, &chars), ERROR_MORE_DATA);
    EXPECT_EQ(chars, 6u);
    chars = 0;
    // A null buffer asks only for the size, which counts as success rather than ERROR_MORE_DATA.
    EXPECT_EQ(key_.QueryStringValue(u"s", nullptr, &chars), ERROR_SUCCESS);
    EXPECT_EQ(chars, 6u);
    EXPECT_EQ(key_.QueryStringValue(u"s", buf, nullptr), ERROR_INVALID_PARAMETER);
    // Text stored without its NUL still comes back terminated.
    ASSERT_EQ(key_.SetValue(u"raw", REG_SZ, u"abc", 6), ERROR_SUCCESS);
    // Three characters would hold the stored text but not the NUL that the query adds. The failed
    // call sets chars to 4, and the next query relies on that as its capacity.
    chars = 3;
    EXPECT_EQ(key_.QueryStringValue(u"raw", buf, &chars), ERROR_MORE_DATA);
    EXPECT_EQ(chars, 4u);
    ASSERT_EQ(key_.QueryStringValue(u"raw", buf, &chars), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(buf), u"abc");
    // Three bytes are one and a half UTF-16 characters, so the value cannot be read as text.
    ASSERT_EQ(key_.SetValue(u"odd", REG_SZ, "abc", 3), ERROR_SUCCESS);
    chars = 16;
    EXPECT_EQ(key_.QueryStringValue(u"odd", buf, &chars), ERROR_INVALID_DATA);

    // The s suffix keeps the embedded NULs: 3 + 1 + 3 + 1 + 1 = 9 characters, hence 18 bytes in
    // the raw query.
    const std::u16string list = u"one\0two\0\0"s;
    ASSERT_EQ(key_.SetMultiStringValue(u"m", list.c_str()), ERROR_SUCCESS);
    DWORD type = 0;
    ULONG bytes = 0;
    ASSERT_EQ(key_.QueryValue(u"m", &type, nullptr, &bytes), ERROR_SUCCESS);
    EXPECT_EQ(type, (DWORD)REG_MULTI_SZ);
    EXPECT_EQ(bytes, list.size() * 2);
    chars = 9;
    ASSERT_EQ(key_.QueryMultiStringValue(u"m", buf, &chars), ERROR_SUCCESS);
    EXPECT_EQ(chars, 9u);
    EXPECT_EQ(std::u16string(buf, 9), list);
    chars = 8;
    EXPECT_EQ(key_.QueryMultiStringValue(u"m", buf, &chars), ERROR_MORE_DATA);
    EXPECT_EQ(chars, 9u);
    // A list stored with one NUL only comes back with both.
    ASSERT_EQ(key_.SetValue(u"m1", REG_MULTI_SZ, u"ab\0", 6), ERROR_SUCCESS);
    chars = 16;
    ASSERT_EQ(key_.QueryMultiStringValue(u"m1", buf, &chars), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(buf, chars), u"ab\0\0"s);
}

TEST_F(RegKey, DeletingAndEnumeratingSubkeys) {
    CRegKey sub;
    // Creating "a\x\y" also makes the parents "a" and "a\x"; enumeration of key_ lists just its
    // direct child "a".
    for (const char16_t* name : {u"b", u"a\\x\\y", u"c"})
        ASSERT_EQ(sub.Create(key_, name), ERROR_SUCCESS);
    sub.Close();
    std::vector<std::u16string> names;
    WCHAR name[8];
    for (DWORD i = 0;; ++i) {
        // EnumKey overwrites len with the name's length without the NUL, so the capacity is
        // restored on each pass.
        DWORD len = 8;
        LONG r = key_.EnumKey(i, name, &len);
        if (r == ERROR_NO_MORE_ITEMS) break;
        ASSERT_EQ(r, ERROR_SUCCESS);
        names.emplace_back(name, len);
    }
    // Names come back sorted, although "b" was created first.
    EXPECT_EQ(names, (std::vector<std::u16string>{u"a", u"b", u"c"}));

    ASSERT_EQ(key_.SetDWORDValue(u"v", 1), ERROR_SUCCESS);
    EXPECT_EQ(key_.DeleteValue(u"v"), ERROR_SUCCESS);
    EXPECT_EQ(key_.DeleteValue(u"v"), ERROR_FILE_NOT_FOUND);
    // "a" still contains "x", and DeleteSubKey refuses a key with subkeys; RecurseDeleteKey
    // removes the whole branch.
    EXPECT_EQ(key_.DeleteSubKey(u"a"), ERROR_ACCESS_DENIED);
    EXPECT_EQ(key_.RecurseDeleteKey(u"a"), ERROR_SUCCESS);
    EXPECT_EQ(key_.DeleteSubKey(u"b"), ERROR_SUCCESS);
    EXPECT_EQ(key_.RecurseDeleteKey(u"a"), ERROR_FILE_NOT_FOUND);
    DWORD len = 8;
    ASSERT_EQ(key_.EnumKey(0, name, &len), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name, len), u"c");
    EXPECT_EQ(key_.EnumKey(1, name, &len), ERROR_NO_MORE_ITEMS);
    EXPECT_EQ(key_.Flush(), ERROR_SUCCESS);
}

} // namespace
