/*
 * The tests cover a registry kept in text hive files, at two levels. The RegistryFormat tests turn
 * in-memory key trees into text and back, and check what the strict and the salvaging reading make
 * of damaged text. The RegistryStore tests go through the Win32 registry calls and then look at
 * the result from outside: the hive file's bytes, inode and mode, its neighbours in the folder,
 * and what a second process reads. Store state is process-wide and the folder comes from the
 * environment, so the order is to set the folder, reset the store, and only then touch the
 * registry. Child processes reset before their first call as well, so that their answers come from
 * the files.
 */
#include <windows.h>

#include "win/registry_failures.h"
#include "win/registry_salvage.h"
#include "win/registry_store.h"

#include "child_process.h"
#include "testkit/small_disk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace qx::reg;

// A file that cannot be opened gives an empty string, not an error, so callers that compare the
// result compare against text known not to be empty.
std::string ReadText(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Truncates and rewrites the file in place. The stream's destructor flushes and closes it, so the
// text can be read back as soon as this returns.
void WriteText(const fs::path& p, const std::string& text) {
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << text;
}

// Runs `body` in a child process with a fresh store (see qxtest::RunInChild).
int RunInChild(const std::function<int()>& body, bool unprivileged = false) {
    return qxtest::RunInChild(
        [&body] {
            // The reset has to come before body: otherwise the child could answer from state it
            // inherited from the parent, and a check on what another process sees would prove
            // nothing.
            qx::ResetRegistryStoreForTests();
            return body();
        },
        unprivileged);
}

// Gives each store test a private, empty hive folder named by QX_REGISTRY_DIR and a store that has
// been reset after the variable was set. Tests may point the variable elsewhere or take rights
// away from the folder; SetUp sets the variable anew and TearDown restores the owner's rights.
class RegistryStore : public ::testing::Test {
protected:
    void SetUp() override {
        // Under /tmp, so that a child that gave up root can still reach it.
        std::string tmpl = "/tmp/qxstore-XXXXXX";
        // mkdtemp writes the final name over the six X characters, so it needs the writable buffer
        // of tmpl, which holds the real path afterwards. A failed assertion here also keeps the
        // test body from running.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        setenv("QX_REGISTRY_DIR", dir_.c_str(), 1);
        qx::ResetRegistryStoreForTests();
    }
    void TearDown() override {
        std::error_code ec;
        // A test may have left the folder without write permission, and then its entries could not
        // be deleted. Errors go to ec and are ignored, so a cleanup problem does not fail a test
        // that has passed.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }
    // The file behind HKEY_CURRENT_USER; HKEY_LOCAL_MACHINE has its own, local-machine.hive, in
    // the same folder.
    fs::path HivePath() const { return fs::path(dir_) / "current-user.hive"; }
    static LSTATUS SetDword(HKEY k, const char16_t* name, DWORD v) {
        return RegSetValueEx(k, name, 0, REG_DWORD, (const BYTE*)&v, 4);
    }
    // Callers preset v and rely on a failed read leaving it alone: otherProcessSees starts from 99
    // and takes a remaining 99 as "no such value".
    static LSTATUS GetDword(HKEY k, const char16_t* name, DWORD& v) {
        DWORD cb = 4;
        return RegQueryValueEx(k, name, nullptr, nullptr, (BYTE*)&v, &cb);
    }
    std::string dir_;
};

// Compares names, values with type and bytes, and subkeys recursively. Values must also be in the
// same order. The identity of the two top keys themselves is not compared, only those of the keys
// below them; generation and nextId belong to HiveData and need their own checks.
bool SameTree(const Key& a, const Key& b) {
    if (a.name != b.name || a.values.size() != b.values.size() || a.subkeys.size() != b.subkeys.size())
        return false;
    for (size_t i = 0; i < a.values.size(); ++i)
        if (a.values[i].name != b.values[i].name || a.values[i].type != b.values[i].type ||
            a.values[i].data != b.values[i].data)
            return false;
    // Both iterators advance together under one end test, which is sound only because the sizes
    // were found equal above.
    for (auto ia = a.subkeys.begin(), ib = b.subkeys.begin(); ia != a.subkeys.end(); ++ia, ++ib)
        if (ia->second->id != ib->second->id || !SameTree(*ia->second, *ib->second)) return false;
    return true;
}

// Lays out UTF-16 text as little-endian bytes, the form in which string values are stored: "abc"
// becomes 61 00 62 00 63 00. No terminator is added. A caller that wants one, or a NUL inside,
// must pass a string built with the s suffix, since a plain literal ends at its first NUL.
std::vector<BYTE> Units(std::u16string_view s) {
    std::vector<BYTE> d;
    for (char16_t c : s)
        d.push_back((BYTE)c), d.push_back((BYTE)(c >> 8));
    return d;
}

// Builds a tree of awkward cases, writes it, parses the text and demands the same tree, so nothing
// may be normalized on the way, not even string data without a terminator or a DWORD of the wrong
// length.
TEST(RegistryFormat, AnyNameAndDataSurviveTheText) {
    using namespace std::string_literals;
    HiveData h;
    h.generation = 41;
    // Names with the characters the text form escapes, lone surrogates and
    // characters beyond the BMP; data that fits no typed form.
    const std::u16string odd = u"q\"uo\\te\n\r\t\x01\x7F]%[\xD800 \xDFFF\xD83D\xDE00 end"s;
    Key* k = h.root.AddSubkey(u"Software", h.NewId());
    Key* weird = k->AddSubkey(u"]%\\x\x01\xDC00\x00e4 [key]", h.NewId());
    weird->AddSubkey(u"child", h.NewId());
    // The empty name is the key's default value, which the text writes as a bare @. The value
    // really named "@" below must therefore appear in quotes to stay distinct from it.
    h.root.SetValue(u"", REG_SZ, Units(u"root default\0"s));
    weird->SetValue(odd, REG_SZ, Units(odd + u'\0'));
    weird->SetValue(u"@", REG_EXPAND_SZ, Units(u"%PATH%\0"s));
    // These values carry a string type but data that does not have that type's usual shape: no
    // terminator, a NUL inside, an empty string in the middle of a list, or a list with one NUL or
    // none. They must come back byte for byte.
    weird->SetValue(u"sz no nul", REG_SZ, Units(u"abc"));
    weird->SetValue(u"sz inner nul", REG_SZ, Units(u"a\0b\0"s));
    weird->SetValue(u"multi", REG_MULTI_SZ, Units(u"a\0\0b\0\0"s));
    weird->SetValue(u"multi ok", REG_MULTI_SZ, Units(u"x\0y z\0\0"s));
    weird->SetValue(u"multi one nul", REG_MULTI_SZ, Units(u"\0"s));
    weird->SetValue(u"multi no nul", REG_MULTI_SZ, Units(u"x"));
    // Little-endian, so these bytes are 0x800000FF; the top bit is set to catch a signed
    // conversion. The five-byte value after it cannot be a dword and must still keep both its type
    // and its length.
    weird->SetValue(u"dword", REG_DWORD, {0xFF, 0, 0, 0x80});
    weird->SetValue(u"dword long", REG_DWORD, {1, 2, 3, 4, 5});
    weird->SetValue(u"qword", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 0xFE});
    weird->SetValue(u"bin", REG_BINARY, {});
    // The largest type number there is: it is unsigned 32 bits wide and must not be cut or turned
    // negative.
    weird->SetValue(u"big type", 0xFFFFFFFF, {0});

    std::string text = FormatHive(h, "TEST");
    HiveData back;
    std::string why;
    ASSERT_TRUE(ParseHive(text, back, &why)) << why << "\n" << text;
    EXPECT_TRUE(SameTree(h.root, back.root)) << text;
    EXPECT_EQ(back.generation, 41u);
    EXPECT_EQ(back.nextId, h.nextId);
    // The generation must be readable from the first 64 bytes alone, without parsing the rest.
    EXPECT_EQ(PeekGeneration(text.substr(0, 64)), 41u);
    // Readable typed lines where the data allows.
    EXPECT_NE(text.find("\"dword\"=dword:800000ff\n"), std::string::npos) << text;
    // The terminators of a well-formed list are not spelled out: x NUL "y z" NUL NUL becomes two
    // quoted strings.
    EXPECT_NE(text.find("\"multi ok\"=multi:\"x\",\"y z\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\"@\"=expand:\"%PATH%\"\n"), std::string::npos) << text;
    EXPECT_NE(text.find("@=sz:\"root default\"\n"), std::string::npos) << text;
    // Typed string syntax would hide that the terminator is missing, so this value falls back to
    // raw bytes, with the type number 1 of REG_SZ in the parentheses.
    EXPECT_NE(text.find("\"sz no nul\"=hex(1):61,00,62,00,63,00\n"), std::string::npos) << text;
}

// Each text has to be refused with a reason. Many of them are a sound beginning plus one bad line,
// so that line is what the refusal is about.
TEST(RegistryFormat, DamagedTextIsRefused) {
    // Has no promise of an end mark, so its lack is not what gets the cases below refused. It ends
    // inside the key Software, which gives an appended value line a key to belong to, and makes a
    // second [Software] a duplicate.
    const char* head = "QXREG 1\ngeneration 1\nnext-id 5\n[] 1\n[Software] 2\n";
    const std::string bad[] = {
        "",
        "QXREG 2\n",
        "QXREG 1\nunknown 3\n",
        "QXREG 1\n\"v\"=dword:1\n[] 1\n", // a value before any key
        std::string(head) + "\"v\"=dword:123456789\n",
        std::string(head) + "\"v\"=sz:\"open\n",
        std::string(head) + "\"v\"=sz:\"bad \\q escape\"\n",
        std::string(head) + "\"v\"=sz:\"short \\u12\"\n",
        std::string(head) + "\"v\"=hex:1,2x\n",
        std::string(head) + "\"v\"=hex:01,\n",
        std::string(head) + "\"v\"=multi:\"a\",\n",
        std::string(head) + "\"v\"=text:\"a\"\n",
        std::string(head) + "\"v\"dword:1\n",
        std::string(head) + "\"\xC3\x28\"=dword:1\n",     // invalid UTF-8
        std::string(head) + "\"\xED\xA0\x80\"=dword:1\n", // UTF-8 of a surrogate
        std::string(head) + "[Software] 3\n",             // listed twice
        std::string(head) + "[Software\\\\x] 3\n",        // empty name
        std::string(head) + "[Software\\%zz] 3\n",
        std::string(head) + "[Software 3\n",
    };
    for (const auto& text : bad) {
        HiveData out;
        std::string why;
        EXPECT_FALSE(ParseHive(text, out, &why)) << text;
        EXPECT_FALSE(why.empty());
    }
}

// A written hive cut at any line's end, or inside a line, is refused: the
// end mark its header promises is gone. A file of an older writer
// (without the promise) still reads, unless it names no key at all.
TEST(RegistryFormat, AHiveCutShortIsRefused) {
    HiveData h;
    h.generation = 7;
    Key* software = h.root.AddSubkey(u"Software", h.NewId());
    software->SetValue(u"Installer0", REG_SZ, Units(u"Installateur"));
    software->AddSubkey(u"TmpFile", h.NewId())->SetValue(u"TmpFile1", REG_SZ, Units(u"/tmp/qtf1.tmp"));
    const std::string text = FormatHive(h, "TEST");
    HiveData back;
    std::string why;
    ASSERT_TRUE(ParseHive(text, back, &why)) << why;
    EXPECT_TRUE(SameTree(h.root, back.root));
    // Every cut before the end mark's own line end: at each line's end and
    // inside lines.
    size_t lineEnds = 0;
    // The last cut tried leaves out the final two characters, so the end mark reads "; end of
    // hiv". Leaving out only the final line end would keep the mark whole, so the loop stops
    // before that.
    for (size_t cut = 0; cut + 1 < text.size(); ++cut) {
        lineEnds += text[cut] == '\n';
        const std::string part = text.substr(0, cut);
        EXPECT_FALSE(ParseHive(part, back, &why)) << "cut at " << cut << ":\n" << part;
    }
    // Guards the test itself: had the text shrunk to a few lines, the loop would have passed while
    // trying very little.
    EXPECT_GE(lineEnds, 8u);
    // Blank lines or a CR LF form after the end mark change nothing.
    EXPECT_TRUE(ParseHive(text + "\n\n", back, &why)) << why;
    EXPECT_TRUE(ParseHive(text + "\r\n", back, &why)) << why;
    // Takes the final LF off and puts CR LF in its place, as an editor that converts line ends
    // would.
    EXPECT_TRUE(ParseHive(text.substr(0, text.size() - 1) + "\r\n", back, &why)) << why;
    // An older writer's file has neither line.
    std::string older = text;
    // Removes the header's promise and the end mark. The second search cannot hit the promise
    // line, because there a quote, not a line end, follows the word hive. If either line were not
    // found, erase would throw and the test would fail.
    for (const char* line : {"; a complete file ends with the line \"; end of hive\"\n", "; end of hive\n"})
        older.erase(older.find(line), strlen(line));
    EXPECT_TRUE(ParseHive(older, back, &why)) << why << "\n" << older;
    // back has been through every parse above, so this also requires that a parse leave nothing of
    // an earlier one in its result.
    EXPECT_TRUE(SameTree(h.root, back.root));
    // Only the header is left. Without a promise there is no end mark to miss, so the lack of any
    // key has to be reason enough.
    EXPECT_FALSE(ParseHive(older.substr(0, older.find("[]")), back, &why));
}

// What a damaged hive still holds is salvaged: a bad line costs that line
// (a bad key line the values under it too), a cut the lines behind it. A
// whole text salvages to what the strict reading gives.
TEST(RegistryFormat, ASalvageKeepsEveryLineThatReads) {
    HiveData h;
    Key* software = h.root.AddSubkey(u"Software", h.NewId());
    Key* a = software->AddSubkey(u"A", h.NewId());
    a->SetValue(u"one", REG_SZ, Units(u"1"));
    a->SetValue(u"two", REG_DWORD, {2, 0, 0, 0});
    software->AddSubkey(u"B", h.NewId())->SetValue(u"three", REG_SZ, Units(u"3"));
    const std::string text = FormatHive(h, "TEST");
    HiveData salvaged;
    // With nothing damaged, the salvage must not lose or reorder anything.
    SalvageHive(text, salvaged);
    EXPECT_TRUE(SameTree(h.root, salvaged.root)) << text;

    // Offset of the line after A's key line, just before A's values. A bad line put here costs
    // itself alone, and A's values must still land in A.
    const size_t afterA = text.find('\n', text.find("[Software\\A]")) + 1;
    // Offset of B's key line, behind all of A's values. A bad key inserted here takes the value
    // "lost" under it along, and B's key line ends the loss. Placed at afterA, the same lines
    // would swallow A's values too.
    const size_t beforeB = text.find("[Software\\B]");
    ASSERT_NE(beforeB, std::string::npos) << text;
    // One kind of damage: lines goes in at byte offset at of the whole text. Each case works on a
    // new copy, so the offsets stay valid from case to case.
    struct Damage {
        const char* what;
        size_t at;
        std::string lines;
    };
    const Damage damages[] = {
        {"a value too large", afterA, "\"v\"=dword:123456789\n"},
        {"an open string", afterA, "\"v\"=sz:\"open\n"},
        {"bad hex", afterA, "\"v\"=hex:1,2x\n"},
        {"no '='", afterA, "\"v\"dword:1\n"},
        {"invalid UTF-8", afterA, "\"\xC3\x28\"=dword:1\n"},
        {"garbage", afterA, "\x01\x02 %% ]]\n"},
        {"a bad key and its value", beforeB, "[Software\\%zz] 9\n\"lost\"=dword:1\n"},
        {"an unclosed key and its value", beforeB, "[Software 9\n\"lost\"=dword:1\n"},
        {"a bad header line", text.find("next-id"), "generation x\n"},
        {"the first line", 0, "QXREG 7\n"},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        std::string damaged = text;
        // The format line is replaced and not preceded by another, so no good first line remains
        // in the text. The comparison goes through std::string because comparing two char pointers
        // would compare addresses.
        if (std::string(d.what) == "the first line")
            damaged.replace(0, damaged.find('\n') + 1, d.lines);
        else
            damaged.insert(d.at, d.lines);
        HiveData out;
        std::string why;
        // The strict reading must refuse first, which proves that the damage counts as damage. The
        // same out then goes to the salvage, which must not mix in what the failed parse left
        // there.
        EXPECT_FALSE(ParseHive(damaged, out, &why));
        SalvageHive(damaged, out);
        EXPECT_TRUE(SameTree(h.root, out.root)) << damaged;
    }

    // Cut at each line's end: the values whose lines come before the cut.
    for (size_t cut = text.find('\n'); cut != std::string::npos; cut = text.find('\n', cut + 1)) {
        // The line end itself is kept, so the last line of the part is complete and has to be
        // read.
        const std::string part = text.substr(0, cut + 1);
        HiveData out;
        SalvageHive(part, out);
        // The early cuts hold no key yet, so each lookup has to allow for a null parent.
        const Key* sw = out.root.FindSubkey(u"Software");
        const Key* outA = sw ? sw->FindSubkey(u"A") : nullptr;
        const Key* outB = sw ? sw->FindSubkey(u"B") : nullptr;
        // The expected answer comes from the part itself: a value is found exactly when its line
        // lies before the cut. After A's key line alone, none of the three may be found.
        EXPECT_EQ(outA && outA->FindValue(u"one"), part.find("\"one\"") != std::string::npos) << part;
        EXPECT_EQ(outA && outA->FindValue(u"two"), part.find("\"two\"") != std::string::npos) << part;
        EXPECT_EQ(outB && outB->FindValue(u"three"), part.find("\"three\"") != std::string::npos) << part;
    }
}

// The string values of one key of a set-aside file, as far as it reads.
TEST(RegistryFormat, SetAsideStringsAreReadFromTheFile) {
    HiveData h;
    Key* tmp = h.root.AddSubkey(u"Software", h.NewId())->AddSubkey(u"TmpFile", h.NewId());
    // The data has no terminator, so this REG_SZ is written as hex bytes and not as quoted text.
    // Reading it as a string must work all the same.
    tmp->SetValue(u"TmpFile1", REG_SZ, Units(u"\\tmp\\qtf1.tmp"));
    tmp->SetValue(u"Count", REG_DWORD, {1, 0, 0, 0});
    tmp->SetValue(u"TmpFile2", REG_EXPAND_SZ, Units(u"\\tmp\\qtf2.tmp"));
    std::string text = FormatHive(h, "TEST");
    // rfind, because the header quotes the same words: a search from the front would cut at the
    // promise and lose every key.
    text.erase(text.rfind("; end of hive")); // its last line gone
    std::string dir = (fs::temp_directory_path() / "qxsalvage-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const std::string file = dir + "/current-user.hive.damaged-1";
    // The temporary stream is destroyed at the end of this statement, so the file is closed before
    // it is read below.
    std::ofstream(file, std::ios::binary) << text;
    const std::u16string wide = qx::FromUtf8(file);
    using Strings = std::vector<std::pair<std::u16string, std::u16string>>;
    // The path matches without regard to case, both string types are returned in file order, and
    // the DWORD Count is left out. A key that is not there and a file that is not there both give
    // an empty list, as the next two checks show.
    EXPECT_EQ(qx::ReadSetAsideStrings(wide, u"SOFTWARE\\tmpfile"),
              (Strings{{u"TmpFile1", u"\\tmp\\qtf1.tmp"}, {u"TmpFile2", u"\\tmp\\qtf2.tmp"}}));
    EXPECT_TRUE(qx::ReadSetAsideStrings(wide, u"Software\\Other").empty());
    EXPECT_TRUE(qx::ReadSetAsideStrings(wide + u".missing", u"Software\\TmpFile").empty());
    fs::remove_all(dir);
}

// A file changed by hand may lack identities or repeat them, and may have CR LF line ends,
// comments and spaces around the equals sign. It is accepted, and the parser gives out identities
// so that no two keys share one.
TEST(RegistryFormat, HandEditedFileGetsUniqueKeyIdentities) {
    // No identities, a repeated one, and a path whose parents are not listed.
    const char* text = "QXREG 1\r\n; edited\r\n[]\r\n[A] 7\r\n[B] 7\r\n[C\\D\\E]\r\n\"v\" = dword:1\r\n";
    HiveData h;
    std::string why;
    ASSERT_TRUE(ParseHive(text, h, &why)) << why;
    std::vector<uint64_t> ids;
    // A std::function, since the lambda has to call itself by name to walk the subkeys.
    std::function<void(const Key&)> collect = [&](const Key& k) {
        ids.push_back(k.id);
        for (const auto& [f, s] : k.subkeys)
            collect(*s);
    };
    collect(h.root);
    // The root, A, B, C, C\D and C\D\E. Only the last of the C keys is listed; the two above it
    // are made as its parents.
    ASSERT_EQ(ids.size(), 6u);
    std::sort(ids.begin(), ids.end());
    // After sorting, equal identities would lie side by side. A and B both claim 7, so one of them
    // must have been given another.
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
    EXPECT_EQ(ids.front(), 1u);
    // nextId has to lie above every identity in use, or the next new key would repeat one.
    EXPECT_GT(h.nextId, ids.back());
    // The lookups use the other case on purpose: names keep their spelling but match without
    // regard to it.
    const Key* e = h.root.FindSubkey(u"c")->FindSubkey(u"D")->FindSubkey(u"e");
    ASSERT_NE(e, nullptr);
    EXPECT_NE(e->FindValue(u"V"), nullptr);
}

// Folding maps one character to one character, so names of different length never match and ß
// matches only itself.
TEST(RegistryFormat, NamesCompareBySimpleCaseFolding) {
    // Among the unequal pairs, [ and {, × and ÷, and _ and 0x7F differ by exactly 0x20 (0x5B and
    // 0x7B, 0xD7 and 0xF7, 0x5F and 0x7F), the distance between many upper and lower case letters.
    // Folding by that bit alone would wrongly make them equal.
    struct Case {
        std::u16string a, b;
        bool equal;
    } cases[] = {
        {u"SOFTWARE", u"software", true},
        {u"Größe", u"GRÖßE", true},
        {u"ÀÉÎÕÜ", u"àéîõü", true},
        {u"ДАННЫЕ Ёж", u"данные ёж", true},
        {u"ΣΟΦΙΑ", u"σοφια", true},
        {u"Łódź", u"ŁÓDŹ", true},
        {u"Ａｂ", u"ａＢ", true},
        {u"a", u"b", false},
        {u"[", u"{", false},
        {u"×", u"÷", false},
        {u"abc", u"abcd", false},
        {u"_", u"\x7F", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NamesEqual(c.a, c.b), c.equal) << std::string(c.a.begin(), c.a.end());
}

TEST_F(RegistryStore, ChangesAreOnDiskWithoutLeftoversAndFolderIsPrivate) {
    // With QX_REGISTRY_DIR gone, the folder is "quorix" below XDG_CONFIG_HOME. It does not exist
    // yet, so the store has to make it, with its own choice of mode.
    unsetenv("QX_REGISTRY_DIR");
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    HKEY k;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Tarvo GmbH Vornel\\ZodovRemote\\1.0.0", 0,
                             nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(SetDword(k, u"ComPort", 3), ERROR_SUCCESS);
    RegCloseKey(k);
    fs::path folder = fs::path(dir_) / "quorix";
    // Exactly 0700: the owner has every right, group and others have none.
    EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
    std::string text = ReadText(folder / "local-machine.hive");
    EXPECT_NE(text.find("[SOFTWARE\\Tarvo GmbH Vornel\\ZodovRemote\\1.0.0]"), std::string::npos) << text;
    EXPECT_NE(text.find("\"ComPort\"=dword:00000003"), std::string::npos) << text;
    // Looks at all entries, so a temporary file left over from replacing the hive fails the test
    // whatever it is called. Only the hive and its lock file may stay.
    for (const auto& e : fs::directory_iterator(folder)) {
        std::string name = e.path().filename().string();
        EXPECT_TRUE(name == "local-machine.hive" || name == "local-machine.hive.lock") << name;
    }
}

TEST_F(RegistryStore, WritingAValueUnchangedLeavesTheHiveFileAlone) {
    HKEY k;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\Vendor\\Same", 0, nullptr, 0, KEY_ALL_ACCESS,
                             nullptr, &k, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(SetDword(k, u"Value", 7), ERROR_SUCCESS);
    // The file's identity and time: a write replaces the file.
    const auto stamp = [this] {
        struct stat st {};
        stat(HivePath().c_str(), &st);
        // Inode and modification time in nanoseconds together: a replaced file shows in the first,
        // one rewritten in place in the second.
        return std::make_pair(st.st_ino, (int64_t)st.st_mtim.tv_sec * 1000000000 + st.st_mtim.tv_nsec);
    };
    const auto before = stamp();
    EXPECT_EQ(SetDword(k, u"Value", 7), ERROR_SUCCESS);
    EXPECT_EQ(stamp(), before) << "the same value again is not written";
    // Another type with the same bytes, or other bytes, are changes.
    const std::string dword = ReadText(HivePath());
    DWORD seven = 7;
    // The bytes are those of the DWORD 7 that is already stored, only the type differs. A check
    // for "unchanged" that looked at the data alone would drop this write.
    EXPECT_EQ(RegSetValueExW(k, u"Value", 0, REG_BINARY, (const BYTE*)&seven, 4), ERROR_SUCCESS);
    const std::string binary = ReadText(HivePath());
    EXPECT_NE(binary, dword);
    EXPECT_EQ(SetDword(k, u"Value", 8), ERROR_SUCCESS);
    EXPECT_NE(ReadText(HivePath()), binary);
    DWORD type = 0, value = 0, size = 4;
    EXPECT_EQ(RegQueryValueExW(k, u"Value", nullptr, &type, (BYTE*)&value, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, (DWORD)REG_DWORD);
    EXPECT_EQ(value, 8u);
    RegCloseKey(k);
}

// Values written in a batch reach the file together when it closes (or when
// the key is flushed); until then another process sees none of them, and a
// close that cannot write keeps none.
TEST_F(RegistryStore, ABatchIsWrittenOnceWhenItCloses) {
    HKEY k;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\Vendor\\Set", 0, nullptr, 0, KEY_ALL_ACCESS,
                             nullptr, &k, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(SetDword(k, u"a", 0), ERROR_SUCCESS);
    // Returns 0 if a new process reads exactly a and b. Both start at 99, so passing 99 asks that
    // the value be missing.
    const auto otherProcessSees = [](DWORD a, DWORD b) {
        return RunInChild([a, b] {
            HKEY c;
            CHILD_CHECK(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Vendor\\Set", 0, KEY_READ, &c) == 0);
            DWORD va = 99, vb = 99;
            GetDword(c, u"a", va);
            GetDword(c, u"b", vb);
            CHILD_CHECK(va == a && vb == b);
            return 0;
        });
    };
    // The file as it is before the batch, with a at 0 and no b; while the batch is open it must
    // stay identical to this.
    const std::string before = ReadText(HivePath());
    {
        qx::RegistryWriteBatch batch;
        ASSERT_EQ(SetDword(k, u"a", 1), ERROR_SUCCESS);
        ASSERT_EQ(SetDword(k, u"b", 2), ERROR_SUCCESS);
        DWORD v = 0;
        ASSERT_EQ(GetDword(k, u"b", v), ERROR_SUCCESS);
        EXPECT_EQ(v, 2u) << "this process reads what the batch holds";
        EXPECT_EQ(ReadText(HivePath()), before);
        // Expects a mismatch, and the next line a match on the old state. Together they show that
        // the child really reads the file, and does not just fail.
        EXPECT_NE(otherProcessSees(1, 99), 0) << "nothing of the batch is on disk yet";
        EXPECT_EQ(otherProcessSees(0, 99), 0);
        EXPECT_EQ(batch.Close(), ERROR_SUCCESS);
    }
    EXPECT_EQ(otherProcessSees(1, 2), 0);

    {
        qx::RegistryWriteBatch batch;
        ASSERT_EQ(SetDword(k, u"a", 3), ERROR_SUCCESS);
        // The flush writes a = 3 although the batch is still open. What is set afterwards is held
        // again, which splits this batch into a part on disk and a part that can still be lost.
        EXPECT_EQ(RegFlushKey(k), ERROR_SUCCESS);
        EXPECT_EQ(otherProcessSees(3, 2), 0) << "a flush writes what the batch kept";
        ASSERT_EQ(SetDword(k, u"b", 4), ERROR_SUCCESS);
        // A file that became read-only is not replaced: the close fails and
        // the tree is the file's again.
        ASSERT_EQ(chmod(HivePath().c_str(), 0444), 0);
        // Only b = 4 was still held, so only that is dropped: the checks below find b back at 2
        // here, and a = 3 from the flush together with b = 2 in another process.
        EXPECT_EQ(batch.Close(), ERROR_ACCESS_DENIED);
    }
    DWORD b = 0;
    ASSERT_EQ(GetDword(k, u"b", b), ERROR_SUCCESS);
    EXPECT_EQ(b, 2u);
    EXPECT_EQ(otherProcessSees(3, 2), 0);
    RegCloseKey(k);
}

// A writer killed while it wrote left its temporary file; the next change
// removes it once it is old. A young one may belong to a live writer.
TEST_F(RegistryStore, StaleTemporaryFilesOfKilledWritersAreRemoved) {
    // The key is made before the leftover files exist, so the later SetDword is the change that
    // has to remove them.
    HKEY k;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\Vendor", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                             &k, nullptr),
              ERROR_SUCCESS);
    // Also those of the former naming, "<hive>.tmp-XXXXXX".
    fs::path stale = fs::path(dir_) / "current-user.hive.~00000000deadbeef.tmp";
    fs::path former = fs::path(dir_) / "current-user.hive.tmp-a1B2c3";
    // Keeps the modification time of its creation, whereas the other three are set back an hour
    // below. Age is the only thing that tells a dead writer's file from a live one's.
    fs::path young = fs::path(dir_) / "current-user.hive.~00000000cafef00d.tmp";
    // As old as the stale ones but of another hive. A change to current-user.hive must leave it
    // alone.
    fs::path other = fs::path(dir_) / "local-machine.hive.tmp-a1B2c3";
    for (const fs::path& p : {stale, former, young, other})
        WriteText(p, "half a hive");
    for (const fs::path& p : {stale, former, other})
        fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(1));
    ASSERT_EQ(SetDword(k, u"v", 1), ERROR_SUCCESS);
    RegCloseKey(k);
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_FALSE(fs::exists(former));
    EXPECT_TRUE(fs::exists(young));
    EXPECT_TRUE(fs::exists(other)) << "another hive's";
}

TEST_F(RegistryStore, FolderFollowsTheEnvironment) {
    HKEY k;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\First", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                             &k, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(k);
    std::string other = dir_ + "/other";
    setenv("QX_REGISTRY_DIR", other.c_str(), 1);
    // There is no reset after the switch, so the store has to notice the changed variable by
    // itself. The new folder does not exist, which counts as an empty registry and not as an
    // error.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\First", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
    setenv("QX_REGISTRY_DIR", dir_.c_str(), 1);
    // Switching back must find the key again: the visit to the other folder may neither have
    // changed nor emptied the first one.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\First", 0, KEY_READ, &k), ERROR_SUCCESS);
    RegCloseKey(k);
}

TEST_F(RegistryStore, ReaderSeesChangesOfAnotherProcess) {
    HKEY k;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\Shared\\Sub", 0, nullptr, 0, KEY_ALL_ACCESS,
                             nullptr, &k, nullptr),
              ERROR_SUCCESS);
    HKEY shared;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Shared", 0, KEY_ALL_ACCESS, &shared),
              ERROR_SUCCESS);
    // Quick writes of the same size by other processes, each seen by the next read here.
    for (DWORD round = 1; round <= 5; ++round) {
        // A DWORD is written as eight hex digits whatever its value, so from one round to the next
        // the file's size does not give the change away. The handle shared stays open throughout
        // and must still deliver the newest value.
        ASSERT_EQ(RunInChild([round] {
                      HKEY c;
                      CHILD_CHECK(
                          RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Shared", 0, KEY_ALL_ACCESS, &c) == 0);
                      CHILD_CHECK(SetDword(c, u"v", round) == 0);
                      return 0;
                  }),
                  0);
        DWORD v = 0;
        ASSERT_EQ(GetDword(shared, u"v", v), ERROR_SUCCESS);
        EXPECT_EQ(v, round);
    }
    ASSERT_EQ(
        RunInChild([] { return RegDeleteKey(HKEY_CURRENT_USER, u"Software\\Shared\\Sub") == 0 ? 0 : 1; }), 0);
    // k was opened before the other process deleted its key. Writing through it must report the
    // deletion and not bring the key back.
    EXPECT_EQ(SetDword(k, u"x", 1), ERROR_KEY_DELETED);
    RegCloseKey(k);
    RegCloseKey(shared);
}

// Three processes write 40 values each into the same two keys, even i to Writer0 and odd i to
// Writer1. A writer that saved its tree without taking in the others' changes first would erase
// some of them, and the count at the end would show it.
TEST_F(RegistryStore, ConcurrentWritersLoseNothing) {
    constexpr int kWriters = 3, kValues = 40;
    std::vector<pid_t> pids;
    for (int w = 0; w < kWriters; ++w) {
        pid_t pid = fork();
        // The child leaves through _exit, which skips exit handlers and static destructors, so it
        // does not run the parent's test shutdown a second time. It also means nothing is written
        // implicitly at the end. Code 1 stands for a failed create, 2 for a failed set, 3 for a
        // failed last write.
        if (pid == 0) {
            qx::ResetRegistryStoreForTests();
            for (int i = 0; i < kValues; ++i) {
                HKEY k;
                std::string sub = "Software\\Writer" + std::to_string(i % 2);
                std::u16string sub16(sub.begin(), sub.end());
                if (RegCreateKeyEx(HKEY_CURRENT_USER, sub16.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                   &k, nullptr) != 0)
                    _exit(1);
                std::string name = "w" + std::to_string(w) + "_" + std::to_string(i);
                std::u16string name16(name.begin(), name.end());
                // Since i stays below 1000, w * 1000 + i is different for each value (writer 2
                // ends with 2039), so a value stored under the wrong name would be noticed.
                if (SetDword(k, name16.c_str(), (DWORD)(w * 1000 + i)) != 0) _exit(2);
                RegCloseKey(k);
            }
            // What waited past the bound on a busy machine was held: the
            // end of a program writes it.
            _exit(qx::WriteHeldRegistryChanges() == ERROR_SUCCESS ? 0 : 3);
        }
        pids.push_back(pid);
    }
    // All writers must have ended before the results are read, as the last one may still be adding
    // values.
    for (pid_t pid : pids) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    // Makes the parent read the files anew, so that the values checked are those on disk.
    qx::ResetRegistryStoreForTests();
    for (int w = 0; w < kWriters; ++w) {
        for (int i = 0; i < kValues; ++i) {
            HKEY k;
            std::string sub = "Software\\Writer" + std::to_string(i % 2);
            std::u16string sub16(sub.begin(), sub.end());
            ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, sub16.c_str(), 0, KEY_READ, &k), ERROR_SUCCESS);
            std::string name = "w" + std::to_string(w) + "_" + std::to_string(i);
            std::u16string name16(name.begin(), name.end());
            DWORD v = 0;
            EXPECT_EQ(GetDword(k, name16.c_str(), v), ERROR_SUCCESS) << name;
            EXPECT_EQ(v, (DWORD)(w * 1000 + i));
            RegCloseKey(k);
        }
    }
}

TEST_F(RegistryStore, DamagedHiveIsMovedAsideAndAnEmptyOneUsed) {
    // "zz" is not a hex number, so the strict reading refuses the file. No reset is needed here,
    // because SetUp did one and the registry has not been touched since.
    WriteText(HivePath(), "QXREG 1\n[] 1\n\"v\"=dword:zz\n");
    // The capture has to begin before the first registry call, since that call loads the hive and
    // prints the message.
    testing::internal::CaptureStderr();
    HKEY k;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("damaged"), std::string::npos) << err;
    // The part after "damaged-" is not fixed, so the files are counted by their prefix; rfind with
    // position 0 tests only the start of the name. Exactly one must exist, with the damaged bytes
    // unchanged.
    int aside = 0;
    for (const auto& e : fs::directory_iterator(dir_))
        if (e.path().filename().string().rfind("current-user.hive.damaged-", 0) == 0) {
            ++aside;
            EXPECT_EQ(ReadText(e.path()), "QXREG 1\n[] 1\n\"v\"=dword:zz\n");
        }
    EXPECT_EQ(aside, 1);
    ASSERT_EQ(
        RegCreateKeyEx(HKEY_CURRENT_USER, u"Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
        ERROR_SUCCESS);
    EXPECT_EQ(SetDword(k, u"v", 1), ERROR_SUCCESS);
    RegCloseKey(k);
    // Changes after the damage must go into a hive that the strict reading accepts again.
    HiveData h;
    EXPECT_TRUE(ParseHive(ReadText(HivePath()), h, nullptr));
}

// A hive cut short is set aside like any damaged one, what still reads of
// it is kept and written whole, and the process can learn where the file
// went, once.
TEST_F(RegistryStore, AHiveCutShortIsSetAsideAndReported) {
    HKEY k;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\Vendor", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                             &k, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(SetDword(k, u"v", 7), ERROR_SUCCESS);
    ASSERT_EQ(SetDword(k, u"w", 8), ERROR_SUCCESS);
    RegCloseKey(k);
    EXPECT_TRUE(qx::TakeRegistrySetAsides().empty());
    const std::string whole = ReadText(HivePath());
    // Ends right before the line of w: the header with its promise and the line of v are whole,
    // while w and the end mark are gone.
    const std::string cut = whole.substr(0, whole.find("\"w\""));
    WriteText(HivePath(), cut);
    // Without the reset the store might answer from the tree it wrote itself, and the file cut
    // behind its back would not be the one under test.
    qx::ResetRegistryStoreForTests();
    testing::internal::CaptureStderr();
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Vendor", 0, KEY_READ, &k), ERROR_SUCCESS);
    testing::internal::GetCapturedStderr();
    DWORD v = 0;
    EXPECT_EQ(GetDword(k, u"v", v), ERROR_SUCCESS) << "what reads is kept";
    EXPECT_EQ(v, 7u);
    EXPECT_EQ(GetDword(k, u"w", v), ERROR_FILE_NOT_FOUND);
    RegCloseKey(k);
    auto reports = qx::TakeRegistrySetAsides();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].file, qx::FromUtf8(HivePath().string()));
    EXPECT_NE(reports[0].reason.find(u"cut short"), std::u16string::npos);
    // An empty path here would mean that the file was not kept, and the next line needs a real one
    // to read.
    ASSERT_FALSE(reports[0].aside.empty());
    EXPECT_EQ(ReadText(qx::ToUtf8(reports[0].aside)), cut) << "kept as it was";
    HiveData h;
    // The key was opened for reading only, so writing the salvaged tree back does not wait for a
    // change.
    EXPECT_TRUE(ParseHive(ReadText(HivePath()), h, nullptr)) << "written whole";
    EXPECT_TRUE(qx::TakeRegistrySetAsides().empty()) << "told once";
}

// A hive whose folder or file cannot be written: reading works, every change
// and every open for writing fails with ERROR_ACCESS_DENIED. Run in a child
// without root rights, where file modes bind.
TEST_F(RegistryStore, UnwritableHiveRefusesChangesButReads) {
    HKEY k;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\Vendor\\Leaf", 0, nullptr, 0, KEY_ALL_ACCESS,
                             nullptr, &k, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(SetDword(k, u"v", 7), ERROR_SUCCESS);
    RegCloseKey(k);
    // Run several times below against differently protected files, always with v = 7 in Leaf. It
    // changes nothing itself, so a later run finds the same state.
    auto checks = [] {
        HKEY r;
        DWORD v = 0, disp = 0;
        CHILD_CHECK(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Vendor", 0, KEY_READ, &r) == 0);
        // The value lives in Leaf, so its parent must answer "not found", not "access denied".
        CHILD_CHECK(GetDword(r, u"v", v) == ERROR_FILE_NOT_FOUND);
        RegCloseKey(r);
        CHILD_CHECK(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Vendor\\Leaf", 0, KEY_READ, &r) == 0);
        CHILD_CHECK(GetDword(r, u"v", v) == 0 && v == 7);
        RegCloseKey(r);
        // An existing key opens for reading through RegCreateKeyEx too.
        CHILD_CHECK(RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\Vendor\\Leaf", 0, nullptr, 0, KEY_READ,
                                   nullptr, &r, &disp) == 0);
        CHILD_CHECK(disp == REG_OPENED_EXISTING_KEY);
        CHILD_CHECK(SetDword(HKEY_CURRENT_USER, u"v", 1) == ERROR_ACCESS_DENIED);
        CHILD_CHECK(RegDeleteKey(HKEY_CURRENT_USER, u"Software\\Vendor\\Leaf") == ERROR_ACCESS_DENIED);
        HKEY leaf;
        CHILD_CHECK(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Vendor\\Leaf", 0, KEY_ALL_ACCESS, &leaf) ==
                    ERROR_ACCESS_DENIED);
        // Each right to write is refused by itself, and so is a mix with reading: the handle is
        // not quietly reduced to what is possible.
        for (REGSAM sam : {KEY_WRITE, KEY_SET_VALUE, KEY_CREATE_SUB_KEY, KEY_READ | KEY_WRITE})
            CHILD_CHECK(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Vendor\\Leaf", 0, sam, &leaf) ==
                        ERROR_ACCESS_DENIED);
        // Making a new key changes the hive, so it fails even when only reading is asked for. The
        // next call names an existing key and fails for its write access alone.
        CHILD_CHECK(RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\Vendor\\New", 0, nullptr, 0, KEY_READ,
                                   nullptr, &leaf, nullptr) == ERROR_ACCESS_DENIED);
        CHILD_CHECK(RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\Vendor\\Leaf", 0, nullptr, 0,
                                   KEY_ALL_ACCESS, nullptr, &leaf, nullptr) == ERROR_ACCESS_DENIED);
        // The old form grants what it can: reading only.
        CHILD_CHECK(RegOpenKey(HKEY_CURRENT_USER, u"Software\\Vendor\\Leaf", &leaf) == 0);
        // RegOpenKey has no access parameter through which a refusal could be asked for, so it
        // succeeds and the refusal comes at the first write.
        CHILD_CHECK(GetDword(leaf, u"v", v) == 0 && v == 7);
        CHILD_CHECK(SetDword(leaf, u"v", 8) == ERROR_ACCESS_DENIED);
        return 0;
    };
    fs::path hive = HivePath();
    // The lock file may be read but not written, so the child must also manage with a lock it
    // cannot open for writing.
    fs::permissions(hive.string() + ".lock", fs::perms::owner_read | fs::perms::others_read);

    // A read-only hive file in a folder anyone may write to; as root too.
    fs::permissions(dir_, fs::perms::all);
    fs::permissions(hive, fs::perms::owner_read | fs::perms::others_read);
    EXPECT_EQ(RunInChild(checks, true), 0);
    // The system does not hold root to the mode bits, so here the store itself must look at them
    // and refuse.
    if (geteuid() == 0) {
        EXPECT_EQ(RunInChild(checks), 0) << "root honours the mode bits";
    }

    // A read-only folder whose hive file may be written: changes are
    // written into the file in place.
    fs::permissions(hive, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read |
                              fs::perms::others_write);
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    // Under root the child has given up its rights and falls under the bits for others, which lack
    // write already. Otherwise the child is the folder's owner, and the owner's bit has to go as
    // well.
    if (geteuid() != 0) fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::remove);
    const auto mode = fs::status(hive).permissions();
    // Taken after the mode changes and before the write, to compare afterwards: the usual
    // replacement would give the file a new inode.
    struct stat statBefore {};
    ASSERT_EQ(stat(hive.c_str(), &statBefore), 0);
    EXPECT_EQ(
        RunInChild(
            [] {
                HKEY r;
                DWORD v = 0;
                CHILD_CHECK(
                    RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Vendor\\Leaf", 0, KEY_ALL_ACCESS, &r) == 0);
                CHILD_CHECK(SetDword(r, u"v", 8) == 0);
                RegCloseKey(r);
                // Drops what this child holds in memory, so that the 8 read back must come from
                // the file.
                qx::ResetRegistryStoreForTests();
                CHILD_CHECK(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Vendor\\Leaf", 0, KEY_READ, &r) == 0);
                CHILD_CHECK(GetDword(r, u"v", v) == 0 && v == 8);
                RegCloseKey(r);
                return 0;
            },
            true),
        0);
    struct stat after {};
    ASSERT_EQ(stat(hive.c_str(), &after), 0);
    // The same inode and the same mode mean that the bytes went into the existing file. A new file
    // could not have been made in this folder.
    EXPECT_EQ(after.st_ino, statBefore.st_ino);
    EXPECT_EQ(fs::status(hive).permissions(), mode);
    fs::permissions(dir_, fs::perms::all);

    // A hive file that may not be read reads as empty and is never replaced.
    std::string before = ReadText(hive);
    // Under root, others lose every right while the owner keeps read and write, which shuts out
    // the child. Otherwise the child is the owner, and only a mode without any rights keeps it
    // from reading.
    fs::permissions(hive, geteuid() == 0 ? fs::perms::owner_read | fs::perms::owner_write : fs::perms::none);
    EXPECT_EQ(RunInChild(
                  [] {
                      HKEY r;
                      CHILD_CHECK(RegOpenKeyEx(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, &r) ==
                                  ERROR_FILE_NOT_FOUND);
                      CHILD_CHECK(SetDword(HKEY_CURRENT_USER, u"v", 1) == ERROR_ACCESS_DENIED);
                      // A null subkey opens the root key itself, which exists without any file.
                      // Write access to it must still be refused.
                      CHILD_CHECK(RegOpenKeyEx(HKEY_CURRENT_USER, nullptr, 0, KEY_WRITE, &r) ==
                                  ERROR_ACCESS_DENIED);
                      return 0;
                  },
                  true),
              0);
    // The test has to be able to read the file again to show that its bytes were not touched.
    fs::permissions(hive, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadText(hive), before);
}

TEST_F(RegistryStore, HiveFolderThatCannotBeMadeRefusesChanges) {
    // Even root cannot make a folder below a regular file.
    fs::path file = fs::path(dir_) / "plain-file";
    WriteText(file, "x");
    // The parent of this path is a regular file, so creating the folder fails whatever rights the
    // process has.
    setenv("QX_REGISTRY_DIR", (file / "reg").c_str(), 1);
    HKEY k;
    EXPECT_EQ(
        RegCreateKeyEx(HKEY_CURRENT_USER, u"Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
        ERROR_ACCESS_DENIED);
    EXPECT_EQ(SetDword(HKEY_LOCAL_MACHINE, u"v", 1), ERROR_ACCESS_DENIED);
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, nullptr, 0, KEY_WRITE, &k), ERROR_ACCESS_DENIED);
    // The root key opens for reading even without a folder, and is simply empty.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, nullptr, 0, KEY_READ, &k), ERROR_SUCCESS);
    DWORD v;
    EXPECT_EQ(GetDword(k, u"v", v), ERROR_FILE_NOT_FOUND);
    RegCloseKey(k);
}

// A change the hive file cannot take is refused with the reason, is not
// kept, and is noted once per failure: the failures after it are not noted
// until a write of the file succeeds again.
TEST_F(RegistryStore, AWriteTheFileCannotTakeIsNotedOncePerFailure) {
    qx::testkit::SmallDisk disk(64 * 1024);
    // The small disk needs a mount, which not every environment allows; without it the test is
    // skipped and says why.
    if (!disk.Mounted()) GTEST_SKIP() << disk.Why();
    setenv("QX_REGISTRY_DIR", disk.Path().c_str(), 1);
    qx::ResetRegistryStoreForTests();
    const fs::path hive = fs::path(disk.Path()) / "current-user.hive";
    HKEY k;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, u"Software\\Vendor\\Full", 0, nullptr, 0, KEY_ALL_ACCESS,
                             nullptr, &k, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(SetDword(k, u"kept", 1), ERROR_SUCCESS);
    EXPECT_TRUE(qx::TakeRegistryWriteFailures().empty());
    const std::string before = ReadText(hive);

    ASSERT_TRUE(disk.Fill());
    EXPECT_EQ(SetDword(k, u"lost", 2), ERROR_DISK_FULL);
    EXPECT_EQ(SetDword(k, u"lost too", 3), ERROR_DISK_FULL);
    {
        qx::RegistryWriteBatch batch;
        // Inside the batch the value is only held, so setting it succeeds on a full disk too. The
        // write is tried when batch goes out of scope, where no return value can tell of the
        // failure; only the note can.
        EXPECT_EQ(SetDword(k, u"lost in a batch", 4), ERROR_SUCCESS);
    }
    auto failures = qx::TakeRegistryWriteFailures();
    // Three writes failed, two directly and one at the end of the batch, with no success between
    // them, so they count as one failure.
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].file, qx::FromUtf8(hive.string()));
    EXPECT_EQ(failures[0].error, DWORD(ERROR_DISK_FULL));
    EXPECT_EQ(ReadText(hive), before);
    DWORD v = 0;
    EXPECT_EQ(GetDword(k, u"lost", v), ERROR_FILE_NOT_FOUND) << "not kept, not shown as kept";
    EXPECT_EQ(GetDword(k, u"kept", v), ERROR_SUCCESS);

    disk.Unfill();
    // The successful write ends the failure, and the next failed one is noted again. It adds no
    // note of its own, and the list taken above was already emptied.
    EXPECT_EQ(SetDword(k, u"again", 5), ERROR_SUCCESS);
    EXPECT_TRUE(qx::TakeRegistryWriteFailures().empty());
    ASSERT_TRUE(disk.Fill());
    EXPECT_EQ(SetDword(k, u"lost again", 6), ERROR_DISK_FULL);
    EXPECT_EQ(qx::TakeRegistryWriteFailures().size(), 1u) << "a new failure is noted anew";
    RegCloseKey(k);
    // Comes before disk is destroyed at the end of the body, while the folder the store was using
    // still exists.
    qx::ResetRegistryStoreForTests();
}

} // namespace
