/*
 * Exercises the registry calls against a store that is kept in files, in a temporary folder made
 * for each test. The fixture publishes that folder through QX_REGISTRY_DIR and resets the store in
 * memory, after which the tests go through HKEY handles as a program would. A reset in the middle
 * of a test makes the next call read from disk, which tells what was really saved from what was
 * only remembered. Keys are made through one handle and looked at through another, often in
 * different letter case, so that naming, access rights and handle lifetime are tested apart from
 * the data.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every test gets its own registry folder.
class Registry : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the six X characters, so it needs a writable string
        // and not a literal.
        std::string tmpl = (fs::temp_directory_path() / "qxreg-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        // The folder must be named before the reset, so that the store is next loaded from it and
        // not from the folder of the test before. The final 1 overwrites the variable that an
        // earlier test left set.
        setenv("QX_REGISTRY_DIR", dir_.c_str(), 1);
        qx::ResetRegistryStoreForTests();
    }
    void TearDown() override {
        // With an error_code, remove_all reports a failure there instead of throwing out of
        // TearDown. The variable and the store in memory are left as they are, since the next
        // SetUp renews both.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Forget everything in memory, so the next call reads the files again.
    static void Reload() { qx::ResetRegistryStoreForTests(); }

    // Opens the key if it exists and otherwise makes it, with any missing parents. It uses EXPECT
    // because ASSERT returns without a value and so cannot stand in a function that returns a
    // handle; after a failure the test runs on. The caller closes the handle.
    HKEY Create(HKEY parent, const char16_t* path, REGSAM sam = KEY_ALL_ACCESS) {
        HKEY k = nullptr;
        EXPECT_EQ(RegCreateKeyEx(parent, path, 0, nullptr, 0, sam, nullptr, &k, nullptr), ERROR_SUCCESS);
        return k;
    }
    // Reads a value as text for comparison. Any failure gives "<missing>", so an access error or a
    // value of more than 512 bytes looks the same as an absent one.
    static std::u16string QueryString(HKEY k, const char16_t* name) {
        WCHAR buf[256] = {};
        DWORD type = 0, cb = sizeof buf;
        if (RegQueryValueEx(k, name, nullptr, &type, (BYTE*)buf, &cb) != ERROR_SUCCESS) return u"<missing>";
        // cb is in bytes, and one closing NUL is dropped if there is one: "default" comes back as
        // 16 bytes, 8 units, and gives 7 characters. The test for cb >= 2 keeps an empty value
        // from indexing before the buffer.
        return std::u16string(buf, cb / 2 - (cb >= 2 && buf[cb / 2 - 1] == 0));
    }
    static LSTATUS SetString(HKEY k, const char16_t* name, const char16_t* text) {
        // The size is in bytes and counts the NUL: "C:\abc" has 6 characters, so (6 + 1) * 2 = 14
        // bytes are stored.
        return RegSetValueEx(k, name, 0, REG_SZ, (const BYTE*)text,
                             (DWORD)((std::char_traits<char16_t>::length(text) + 1) * 2));
    }
    static LSTATUS SetDword(HKEY k, const char16_t* name, DWORD v) {
        return RegSetValueEx(k, name, 0, REG_DWORD, (const BYTE*)&v, 4);
    }
    // Set only after mkdtemp has succeeded; TearDown removes this folder with all that the store
    // wrote to it.
    std::string dir_;
};

// One call with a path of four components has to make every level. The disposition then tells a
// new key from one that was already there.
TEST_F(Registry, CreateMakesIntermediateKeysAndReportsDisposition) {
    HKEY k = nullptr;
    DWORD disp = 0;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"SOFTWARE\\Tarvo GmbH Vornel\\Quorix(Plovex)\\3.44.0", 0,
                             nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr, &k, &disp),
              ERROR_SUCCESS);
    EXPECT_EQ(disp, (DWORD)REG_CREATED_NEW_KEY);
    RegCloseKey(k);
    // Opening again, with other case: the existing key; names keep the case they were made with.
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"software\\TARVO GMBH VORNEL\\quorix(plovex)\\3.44.0", 0,
                             nullptr, 0, KEY_READ, nullptr, &k, &disp),
              ERROR_SUCCESS);
    EXPECT_EQ(disp, (DWORD)REG_OPENED_EXISTING_KEY);
    RegCloseKey(k);
    HKEY mid = nullptr;
    // A third spelling of the second component shows that the intermediate level is a key that can
    // be opened by itself.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\tarvo gmbh vornel", 0, KEY_READ, &mid),
              ERROR_SUCCESS);
    WCHAR name[64];
    // On input this is the room in characters with the NUL, on output the length without it. Here
    // 64 goes in and 14 comes back for "Quorix(Plovex)".
    DWORD cch = 64;
    ASSERT_EQ(RegEnumKeyEx(mid, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name, cch), u"Quorix(Plovex)");
    RegCloseKey(mid);

    // Starts as a non-null value, so the null check below proves that a failed open clears the
    // output.
    HKEY missing = (HKEY)1;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Nothing", 0, KEY_READ, &missing),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(missing, nullptr);
    // Each hive is separate.
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Tarvo GmbH Vornel", 0, KEY_READ, &missing),
              ERROR_FILE_NOT_FOUND);
}

// The type is only a label on the bytes: nothing is terminated, rounded to whole characters or
// checked against the type's usual size. Three bytes of REG_DWORD and a string cut in the middle
// of a character must come back just so.
TEST_F(Registry, ValuesOfEveryTypeAreKeptAsGivenAcrossReload) {
    HKEY k = Create(HKEY_CURRENT_USER, u"Software\\Types");
    struct Case {
        const char16_t* name;
        DWORD type;
        std::vector<BYTE> data;
    };
    // Lays text out as UTF-16 with the low byte first, so 'a' becomes 0x61, 0x00. No NUL is added;
    // the cases that want one append it.
    auto units = [](std::u16string s) {
        std::vector<BYTE> d;
        for (char16_t c : s)
            d.push_back((BYTE)c), d.push_back((BYTE)(c >> 8));
        return d;
    };
    // The "sz" text ends with a lone 0xDC00 after a complete surrogate pair. It has no valid UTF-8
    // form, so a store that converts text strictly would lose it. The multi-strings give their
    // length, 9 for "one", "two" and three NULs, because a plain pointer would be read only up to
    // the first NUL.
    const Case cases[] = {
        {u"dword", REG_DWORD, {0x78, 0x56, 0x34, 0x12}},
        {u"qword", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}},
        {u"sz", REG_SZ, units(std::u16string(u"C:\\Data\\\"x\"\n\xE4\xD83D\xDE00\xDC00") + u'\0')},
        {u"sz without NUL", REG_SZ, units(u"abc")},
        {u"sz odd length", REG_SZ, {0x41, 0x00, 0x42}},
        {u"expand", REG_EXPAND_SZ, units(std::u16string(u"%TEMP%\\x") + u'\0')},
        {u"multi", REG_MULTI_SZ, units(std::u16string(u"one\0two\0\0", 9))},
        {u"multi empty", REG_MULTI_SZ, units(std::u16string(u"\0", 1))},
        {u"binary", REG_BINARY, {0, 1, 0xFF, 0x80}},
        {u"binary empty", REG_BINARY, {}},
        {u"none", REG_NONE, {9}},
        {u"short dword", REG_DWORD, {1, 2, 3}},
        {u"odd type", 0x12345678, {0xAB}},
        {u"", REG_SZ, units(std::u16string(u"default") + u'\0')},
    };
    for (const auto& c : cases)
        ASSERT_EQ(RegSetValueEx(k, c.name, 0, c.type, c.data.data(), (DWORD)c.data.size()), ERROR_SUCCESS);
    RegCloseKey(k);
    // Without this the values could be answered from memory and the test would say nothing about
    // the files.
    Reload();
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Types", 0, KEY_READ, &k), ERROR_SUCCESS);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
        DWORD type = 0, cb = 0;
        // A null buffer with a size pointer asks for type and size only; the second query below
        // fetches the bytes.
        ASSERT_EQ(RegQueryValueEx(k, c.name, nullptr, &type, nullptr, &cb), ERROR_SUCCESS);
        EXPECT_EQ(type, c.type);
        ASSERT_EQ(cb, c.data.size());
        // The extra byte keeps the vector from being empty for "binary empty", where data() could
        // be null and turn the read into another size query. The 0xEE filling shows up in the
        // comparison if fewer bytes are written than reported.
        std::vector<BYTE> got(cb + 1, 0xEE);
        ASSERT_EQ(RegQueryValueEx(k, c.name, nullptr, &type, got.data(), &cb), ERROR_SUCCESS);
        got.resize(cb);
        EXPECT_EQ(got, c.data);
    }
    // The unnamed value answers to a null name too.
    EXPECT_EQ(QueryString(k, nullptr), u"default");
    RegCloseKey(k);
}

// Value names match in any case: the one value is set as "Path", asked for as "path" and
// overwritten as "PATH".
TEST_F(Registry, QueryValueSizesAndErrors) {
    HKEY k = Create(HKEY_CURRENT_USER, u"Software\\Q");
    ASSERT_EQ(SetString(k, u"Path", u"C:\\abc"), ERROR_SUCCESS);
    DWORD type = 0, cb = 0;
    // Size query with no buffer; the size counts the NUL.
    ASSERT_EQ(RegQueryValueEx(k, u"path", nullptr, &type, nullptr, &cb), ERROR_SUCCESS);
    EXPECT_EQ(type, (DWORD)REG_SZ);
    EXPECT_EQ(cb, 14u);
    // A short buffer: ERROR_MORE_DATA with the size needed, the buffer untouched.
    BYTE small[4] = {7, 7, 7, 7};
    // The size is read and written by the call, so it must be set before each query that has a
    // buffer: 4 goes in, 14 comes out.
    cb = sizeof small;
    EXPECT_EQ(RegQueryValueEx(k, u"Path", nullptr, nullptr, small, &cb), ERROR_MORE_DATA);
    EXPECT_EQ(cb, 14u);
    // Existence check with every output null.
    EXPECT_EQ(RegQueryValueEx(k, u"Path", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueEx(k, u"Missing", nullptr, nullptr, nullptr, &cb), ERROR_FILE_NOT_FOUND);
    // A buffer without its size, a reserved pointer: invalid, not a crash.
    EXPECT_EQ(RegQueryValueEx(k, u"Path", nullptr, nullptr, small, nullptr), ERROR_INVALID_PARAMETER);
    DWORD reserved = 0;
    EXPECT_EQ(RegQueryValueEx(k, u"Path", &reserved, nullptr, nullptr, &cb), ERROR_INVALID_PARAMETER);
    // Null data is refused here because the size says four bytes should be read from it.
    EXPECT_EQ(RegSetValueEx(k, u"x", 0, REG_BINARY, nullptr, 4), ERROR_INVALID_PARAMETER);
    // Overwriting changes type and size.
    ASSERT_EQ(SetDword(k, u"PATH", 5), ERROR_SUCCESS);
    // Had "PATH" been stored as a second value, this would still find the string with its 14
    // bytes.
    ASSERT_EQ(RegQueryValueEx(k, u"Path", nullptr, &type, nullptr, &cb), ERROR_SUCCESS);
    EXPECT_EQ(type, (DWORD)REG_DWORD);
    EXPECT_EQ(cb, 4u);
    RegCloseKey(k);
}

// Subkeys and values are listed by different rules, sorted for the first and in order of setting
// for the second, so both are made in an order that is not alphabetical.
TEST_F(Registry, EnumerationOrderAndShortBuffers) {
    HKEY k = Create(HKEY_CURRENT_USER, u"Software\\E");
    for (const char16_t* sub : {u"beta", u"Alpha", u"gamma"})
        RegCloseKey(Create(k, sub));
    for (const char16_t* v : {u"zeta", u"Eta", u"theta"})
        ASSERT_EQ(SetDword(k, v, 1), ERROR_SUCCESS);

    std::vector<std::u16string> keys;
    WCHAR name[32];
    for (DWORD i = 0;; ++i) {
        // Renewed in each round, because the call replaces it with the length of the name. Left
        // alone it would be 4 after "beta", too little for "gamma", which needs 6.
        DWORD cch = 32;
        LSTATUS r = RegEnumKeyEx(k, i, name, &cch, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_NO_MORE_ITEMS) break;
        // Any other error ends the test here; otherwise the loop, which stops only at
        // ERROR_NO_MORE_ITEMS, might run forever.
        ASSERT_EQ(r, ERROR_SUCCESS);
        keys.emplace_back(name, cch);
    }
    EXPECT_EQ(keys, (std::vector<std::u16string>{u"Alpha", u"beta", u"gamma"})); // sorted, case kept
    // The older form takes the room by value and returns no length, so the name is read up to its
    // NUL.
    EXPECT_EQ(RegEnumKey(k, 2, name, 32), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name), u"gamma");
    EXPECT_EQ(RegEnumKey(k, 3, name, 32), ERROR_NO_MORE_ITEMS);
    DWORD cch = 5; // "Alpha" needs 6 with its NUL
    EXPECT_EQ(RegEnumKeyEx(k, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);

    std::vector<std::u16string> values;
    for (DWORD i = 0;; ++i) {
        DWORD cch2 = 32;
        LSTATUS r = RegEnumValue(k, i, name, &cch2, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_NO_MORE_ITEMS) break;
        ASSERT_EQ(r, ERROR_SUCCESS);
        values.emplace_back(name, cch2);
    }
    EXPECT_EQ(values, (std::vector<std::u16string>{u"zeta", u"Eta", u"theta"})); // in the order set
    // "zeta" needs 5 with its NUL, so this is one too few.
    cch = 4;
    EXPECT_EQ(RegEnumValue(k, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
    cch = 32;
    // Now the name fits and the data does not: the DWORD has 4 bytes for 2 of room. The error
    // therefore comes from the data, and cb tells what is needed.
    BYTE data[2];
    DWORD cb = sizeof data, type = 0;
    EXPECT_EQ(RegEnumValue(k, 0, name, &cch, nullptr, &type, data, &cb), ERROR_MORE_DATA);
    EXPECT_EQ(cb, 4u);
    EXPECT_EQ(RegEnumValue(k, 0, nullptr, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegEnumKeyEx(k, 0, name, nullptr, nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_PARAMETER);

    DWORD subs = 0, maxSub = 0, vals = 0, maxName = 0, maxData = 0;
    // Ten bytes, so that the largest data size differs from the 4 of the DWORD values; the
    // literal's own NUL is not counted.
    ASSERT_EQ(RegSetValueEx(k, u"blob", 0, REG_BINARY, (const BYTE*)"0123456789", 10), ERROR_SUCCESS);
    // The longest names are counted in characters without the NUL, 5 for "Alpha" and for "theta",
    // so a caller must add one for its buffer. The data size is in bytes. The four values are the
    // three DWORDs and the blob.
    ASSERT_EQ(RegQueryInfoKey(k, nullptr, nullptr, nullptr, &subs, &maxSub, nullptr, &vals, &maxName,
                              &maxData, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subs, 3u);
    EXPECT_EQ(maxSub, 5u);
    EXPECT_EQ(vals, 4u);
    EXPECT_EQ(maxName, 5u);
    EXPECT_EQ(maxData, 10u);
    RegCloseKey(k);
}

TEST_F(Registry, DeletingValuesKeysAndTrees) {
    HKEY k = Create(HKEY_CURRENT_USER, u"Software\\D");
    RegCloseKey(Create(k, u"leaf"));
    RegCloseKey(Create(k, u"tree\\a\\b"));
    ASSERT_EQ(SetDword(k, u"v", 1), ERROR_SUCCESS);

    EXPECT_EQ(RegDeleteValue(k, u"V"), ERROR_SUCCESS);
    // The same value again, in its first spelling: not found, so the call above did remove it.
    EXPECT_EQ(RegDeleteValue(k, u"v"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKey(k, u"LEAF"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKey(k, u"leaf"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKey(k, u"tree"), ERROR_ACCESS_DENIED); // it has subkeys
    EXPECT_EQ(RegDeleteKey(k, nullptr), ERROR_INVALID_PARAMETER);
    // Takes "a" with "b" below it but leaves "tree", which now has no subkeys and can go by the
    // plain RegDeleteKey that was refused before.
    EXPECT_EQ(RegDeleteTree(k, u"tree\\a"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteKey(k, u"tree"), ERROR_SUCCESS);
    EXPECT_EQ(SHDeleteKey(k, u"tree"), ERROR_FILE_NOT_FOUND);

    RegCloseKey(Create(k, u"x\\y"));
    ASSERT_EQ(SetDword(k, u"w", 1), ERROR_SUCCESS);
    // The path starts at the hive while k is still open on the parent, and "x" goes although it
    // has a subkey.
    EXPECT_EQ(SHDeleteKey(HKEY_CURRENT_USER, u"Software\\D\\x"), ERROR_SUCCESS);
    RegCloseKey(Create(k, u"z"));
    // RegDeleteTree without a subkey empties the key but keeps it.
    EXPECT_EQ(RegDeleteTree(k, nullptr), ERROR_SUCCESS);
    // Both start at 9, so a zero can only have been written by the call. Before the emptying the
    // key held the subkey "z" and the value "w".
    DWORD subs = 9, vals = 9;
    ASSERT_EQ(RegQueryInfoKey(k, nullptr, nullptr, nullptr, &subs, nullptr, nullptr, &vals, nullptr, nullptr,
                              nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subs, 0u);
    EXPECT_EQ(vals, 0u);
    // A hive's root is never deleted.
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, u""), ERROR_ACCESS_DENIED);
    RegCloseKey(k);
}

// A handle value that was closed must not come to mean another open key, or a late use of it would
// change the wrong one.
TEST_F(Registry, HandlesAreCheckedAndNeverReused) {
    HKEY a = Create(HKEY_CURRENT_USER, u"Software\\H");
    ASSERT_EQ(RegCloseKey(a), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(a), ERROR_INVALID_HANDLE);
    // The same key opened once more gets a new value, though the old one is free.
    HKEY b = Create(HKEY_CURRENT_USER, u"Software\\H");
    EXPECT_NE(a, b);
    DWORD v = 1;
    // A closed handle, null, a value never given out, and HKEY_USERS, which is predefined but is
    // refused by these calls like the others.
    for (HKEY bad : {a, (HKEY) nullptr, (HKEY)(uintptr_t)0x1234, HKEY_USERS}) {
        EXPECT_EQ(RegSetValueEx(bad, u"v", 0, REG_DWORD, (const BYTE*)&v, 4), ERROR_INVALID_HANDLE);
        EXPECT_EQ(RegQueryValueEx(bad, u"v", nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);
        HKEY out;
        EXPECT_EQ(RegOpenKeyEx(bad, u"x", 0, KEY_READ, &out), ERROR_INVALID_HANDLE);
    }
    // The predefined keys also answer in their 32-bit form, and closing them is harmless.
    HKEY k;
    // On 64-bit Windows the predefined handles are sign-extended; this is HKEY_CURRENT_USER with
    // the upper half zero, as code that keeps handles in 32 bits would pass it.
    EXPECT_EQ(RegOpenKeyEx((HKEY)(uintptr_t)0x80000001u, u"Software\\H", 0, KEY_READ, &k), ERROR_SUCCESS);
    RegCloseKey(k);
    EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
    EXPECT_EQ(RegFlushKey(b), ERROR_SUCCESS);
    RegCloseKey(b);

    HKEY out = nullptr;
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, nullptr, 0, nullptr, 0, KEY_READ, nullptr, &out, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"x", 0, nullptr, 0, KEY_READ, nullptr, nullptr, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"x", 0, KEY_READ, nullptr), ERROR_INVALID_PARAMETER);
    // A key name may have up to 255 characters, so 256 is the shortest that must be refused.
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, std::u16string(256, u'n').c_str(), 0, nullptr, 0, KEY_READ,
                             nullptr, &out, nullptr),
              ERROR_INVALID_PARAMETER);
}

// Rights belong to the handle and not to the key: one key is opened in turn for reading, for
// setting values only, and by the old calls.
TEST_F(Registry, AccessRightsOfAHandleAreEnforced) {
    RegCloseKey(Create(HKEY_CURRENT_USER, u"Software\\A"));
    HKEY ro;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\A", 0, KEY_READ, &ro), ERROR_SUCCESS);
    EXPECT_EQ(SetDword(ro, u"v", 1), ERROR_ACCESS_DENIED);
    // No value "v" exists yet, so this also shows that the right is checked before the name is
    // looked up.
    EXPECT_EQ(RegDeleteValue(ro, u"v"), ERROR_ACCESS_DENIED);
    HKEY sub;
    // What counts is the right of the parent handle to create subkeys, whatever is asked for the
    // new key.
    EXPECT_EQ(RegCreateKeyEx(ro, u"new", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
              ERROR_ACCESS_DENIED);
    RegCloseKey(ro);
    HKEY wo;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\A", 0, KEY_SET_VALUE, &wo), ERROR_SUCCESS);
    EXPECT_EQ(SetDword(wo, u"v", 1), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueEx(wo, u"v", nullptr, nullptr, nullptr, nullptr), ERROR_ACCESS_DENIED);
    WCHAR name[8];
    // The key has no subkeys, so without the check the answer would be ERROR_NO_MORE_ITEMS.
    EXPECT_EQ(RegEnumKey(wo, 0, name, 8), ERROR_ACCESS_DENIED);
    RegCloseKey(wo);
    // The old forms open with what may be granted.
    HKEY old;
    // This call takes no access mask, so the write that follows is what shows the rights it got.
    ASSERT_EQ(RegOpenKey(HKEY_CURRENT_USER, u"Software\\A", &old), ERROR_SUCCESS);
    EXPECT_EQ(SetDword(old, u"w", 2), ERROR_SUCCESS);
    RegCloseKey(old);
    ASSERT_EQ(RegCreateKey(HKEY_CURRENT_USER, u"Software\\A\\B", &old), ERROR_SUCCESS);
    RegCloseKey(old);
}

TEST_F(Registry, KeyDeletedWhileOpenFailsLaterUse) {
    // Makes both levels at once; the next call opens the parent, so that a handle is held on each
    // when the tree is deleted.
    HKEY k = Create(HKEY_CURRENT_USER, u"Software\\Gone\\Child");
    HKEY parent = Create(HKEY_CURRENT_USER, u"Software\\Gone");
    ASSERT_EQ(SHDeleteKey(HKEY_CURRENT_USER, u"Software\\Gone"), ERROR_SUCCESS);
    // The handle is still a valid one and only its key is gone, hence not ERROR_INVALID_HANDLE.
    EXPECT_EQ(SetDword(k, u"v", 1), ERROR_KEY_DELETED);
    EXPECT_EQ(RegQueryValueEx(parent, u"v", nullptr, nullptr, nullptr, nullptr), ERROR_KEY_DELETED);
    // Made anew under the same name, it is another key for the old handles.
    RegCloseKey(Create(HKEY_CURRENT_USER, u"Software\\Gone\\Child"));
    // A handle that merely remembered its path would write into the new key here.
    EXPECT_EQ(SetDword(k, u"v", 1), ERROR_KEY_DELETED);
    HKEY sub;
    EXPECT_EQ(RegOpenKeyEx(parent, u"Child", 0, KEY_READ, &sub), ERROR_KEY_DELETED);
    // Handles on a deleted key still have to be closed, and that succeeds.
    EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
    RegCloseKey(parent);
}

// HKEY_CLASSES_ROOT is a view of Software\Classes in both hives. The machine gets ".qtf" and
// ".hmp", the user ".QTF" and one key of its own, so there is a key in both and a key in each
// alone.
TEST_F(Registry, ClassesRootMergesUserOverMachine) {
    HKEY m = Create(HKEY_LOCAL_MACHINE, u"Software\\Classes\\.qtf");
    ASSERT_EQ(SetString(m, nullptr, u"MachineType"), ERROR_SUCCESS);
    ASSERT_EQ(SetString(m, u"Content Type", u"application/x-qtf"), ERROR_SUCCESS);
    RegCloseKey(m);
    RegCloseKey(Create(HKEY_LOCAL_MACHINE, u"Software\\Classes\\.hmp"));
    HKEY u = Create(HKEY_CURRENT_USER, u"Software\\Classes\\.QTF");
    ASSERT_EQ(SetString(u, nullptr, u"UserType"), ERROR_SUCCESS);
    RegCloseKey(u);
    RegCloseKey(Create(HKEY_CURRENT_USER, u"Software\\Classes\\ZodovMDI.Document"));

    HKEY c;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, u".qtf", 0, KEY_ALL_ACCESS, &c), ERROR_SUCCESS);
    EXPECT_EQ(QueryString(c, nullptr), u"UserType");                  // the user's first
    EXPECT_EQ(QueryString(c, u"Content Type"), u"application/x-qtf"); // the machine's shows through
    DWORD vals = 0;
    ASSERT_EQ(RegQueryInfoKey(c, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &vals, nullptr,
                              nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    // The unnamed value is in both hives but counts once; with "Content Type" that makes 2.
    EXPECT_EQ(vals, 2u);
    // Listed: the user's values, then the machine's that the user lacks.
    std::vector<std::u16string> valueNames;
    WCHAR valueName[64];
    // cch is renewed after each step because the unnamed value sets it to 0, which would leave no
    // room for the next name.
    for (DWORD i = 0, cch = 64;
         RegEnumValue(c, i, valueName, &cch, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS; ++i, cch = 64)
        valueNames.push_back(valueName);
    EXPECT_EQ(valueNames, (std::vector<std::u16string>{u"", u"Content Type"}));
    // Changes go to the user's classes.
    ASSERT_EQ(SetString(c, u"Content Type", u"text/x-user"), ERROR_SUCCESS);
    RegCloseKey(c);
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Classes\\.qtf", 0, KEY_READ, &m), ERROR_SUCCESS);
    EXPECT_EQ(QueryString(m, u"Content Type"), u"application/x-qtf");
    RegCloseKey(m);

    // A key only the machine has is made in the user's classes on the first change.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, u".hmp", 0, KEY_ALL_ACCESS, &c), ERROR_SUCCESS);
    // At this point the user's classes have no ".hmp", so the write through the merged handle must
    // first make it there.
    ASSERT_EQ(SetString(c, nullptr, u"Hmp"), ERROR_SUCCESS);
    RegCloseKey(c);
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Classes\\.hmp", 0, KEY_READ, &u), ERROR_SUCCESS);
    EXPECT_EQ(QueryString(u, nullptr), u"Hmp");
    RegCloseKey(u);

    std::vector<std::u16string> names;
    WCHAR name[64];
    for (DWORD i = 0; RegEnumKey(HKEY_CLASSES_ROOT, i, name, 64) == ERROR_SUCCESS; ++i)
        names.push_back(name);
    // ".qtf" is listed once, in the user's spelling. The order ignores case: by plain character
    // codes ".QTF" would come before ".hmp".
    EXPECT_EQ(names, (std::vector<std::u16string>{u".hmp", u".QTF", u"ZodovMDI.Document"}));
}

// While an override is in force HKEY_CLASSES_ROOT means just the given key, with no merging. The
// machine's ".hmp" is the probe: it is hidden during the override and seen again after it.
TEST_F(Registry, OverridePredefKeyRedirectsClassesRoot) {
    HKEY userClasses = Create(HKEY_CURRENT_USER, u"Software\\Classes");
    RegCloseKey(Create(HKEY_LOCAL_MACHINE, u"Software\\Classes\\.hmp"));
    ASSERT_EQ(RegOverridePredefKey(HKEY_CLASSES_ROOT, userClasses), ERROR_SUCCESS);
    RegCloseKey(userClasses); // the override keeps its own reference
    HKEY k;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, u".hmp", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, u".qtf\\ShellNew", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                             nullptr),
              ERROR_SUCCESS);
    RegCloseKey(k);
    EXPECT_EQ(SHDeleteKey(HKEY_CLASSES_ROOT, u".qtf"), ERROR_SUCCESS);
    // Made again after the delete, so that something made through the override is left to be found
    // in the user's hive below.
    RegCloseKey(Create(HKEY_CLASSES_ROOT, u".qtf"));
    // A null key lifts the override.
    ASSERT_EQ(RegOverridePredefKey(HKEY_CLASSES_ROOT, nullptr), ERROR_SUCCESS);

    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Classes\\.qtf", 0, KEY_READ, &k), ERROR_SUCCESS);
    RegCloseKey(k);
    ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, u".hmp", 0, KEY_READ, &k), ERROR_SUCCESS); // merged again
    RegCloseKey(k);
    // Nothing made during the override may have reached the machine's classes.
    EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, u"Software\\Classes\\.qtf", 0, KEY_READ, &k),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegOverridePredefKey((HKEY)(uintptr_t)0x5000, nullptr), ERROR_INVALID_HANDLE);
}

} // namespace
