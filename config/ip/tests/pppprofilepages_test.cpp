// The PPP profile pages on main-table blocks in files on disk: each layout
// shows its rows, names and passwords reach their fields with the layout's
// widths, and the byte behind the profile name is never written.
#include "accesspages.h"
#include "ip_page_fixture.h"
#include "passwordscramble.h"

#include <string>
#include <vector>

namespace pppprofilepages_test {

namespace tk = qx::testkit;
namespace {

using Bytes = std::vector<BYTE>;
using Lines = IpPageFixture::Lines;
using hcfg_page_bytes::Join;
using hcfg_page_bytes::Padded;
using hcfg_page_bytes::Patched;

// Where a layout keeps its fields (block offsets) and how wide they are.
struct Layout {
    // The fields follow each other without gaps: user name at 5, password, set IP, delay, profile
    // name, one extra byte and, with bProvider, provider and query. A new layout must therefore
    // keep ip equal to 5 + user + pass, for example 5 + 101 + 56 = 162.
    WORD id;
    const char* cls;
    int user, pass, ip, name; // user name and password widths, set IP offset, profile name width
    bool bProvider;
    // Set IP and delay take the 2 bytes after ip, and the 1 is the byte behind the profile name.
    // Layout 0x13F gives 162 + 2 + 24 + 1 + 2 = 191.
    size_t Size() const { return size_t(ip + 2 + name + 1 + (bProvider ? 2 : 0)); }
    int Pass() const { return 5 + user; }
    int Name() const { return ip + 2; }
};
const Layout kLayouts[] = {
    {0xF8, "CPppProfile", 50, 20, 75, 15, false},     {0x104, "CPppProfile02", 50, 26, 81, 15, false},
    {0x107, "CPppProfile03", 50, 26, 81, 24, false},  {0x113, "CPppProfile04", 50, 41, 96, 24, false},
    {0x12C, "CPppProfile05", 50, 56, 111, 24, false}, {0x13C, "CPppProfile06", 101, 56, 162, 24, false},
    {0x13F, "CPppProfile07", 101, 56, 162, 24, true},
};
const Layout& Of(WORD id) {
    for (const Layout& l : kLayouts)
        if (l.id == id) return l;
    // An id outside the table yields the first layout, so the test cases must use ids listed
    // above.
    return kLayouts[0];
}

// Pads with zeros first and scrambles the full width afterwards, so a comparison covers the bytes
// behind the text as well.
Bytes Scrambled(const std::string& text, int width) {
    Bytes field = Padded(text, size_t(width), 0);
    HcfgScramblePassword(field.data(), width);
    return field;
}
// A whole block: head, user "user", password "pw", set IP 1, delay 5, the
// profile name, 0xEE behind it, provider 1 and query 0 in layout 7.
Bytes Profile(const Layout& l, const std::string& name = "home") {
    // The head holds the size and the id, each with its low byte first; byte 4 stays 0.
    const size_t n = l.Size();
    Bytes b(n, 0);
    b[0] = BYTE(n);
    b[1] = BYTE(n >> 8);
    b[2] = BYTE(l.id);
    b[3] = BYTE(l.id >> 8);
    b = Patched(b, 5, Padded("user", size_t(l.user), 0));
    b = Patched(b, size_t(l.Pass()), Scrambled("pw", l.pass));
    b = Patched(b, size_t(l.ip), {1, 5});
    // 0xEE marks the byte behind the name: a NUL written after a name of full width would
    // overwrite it and show up in the comparison.
    b = Patched(b, size_t(l.Name()), Join({Padded(name, size_t(l.name), ' '), {0xEE}}));
    if (l.bProvider) b = Patched(b, size_t(l.Name() + l.name + 1), {1, 0});
    return b;
}

struct PppProfiles : HcfgPageFixture {
    void Show(const Bytes& block) {
        std::error_code ec;
        // The error code overload keeps a file that does not exist yet from throwing.
        std::filesystem::remove(file, ec);
        HcfgConfigBuilder b;
        // The builder gets the block in parts: the id from bytes 2 and 3, the payload from offset
        // 5 on, and byte 4 as its last argument.
        b.Block(WORD(block[2] | block[3] << 8), Bytes(block.begin() + 5, block.end()), block[4]);
        WriteFile(b);
        tree.Rescan();
        ASSERT_NE(OpenPage(WORD(block[2] | block[3] << 8)), nullptr);
    }
};

} // namespace

TEST_F(PppProfiles, EveryLayoutShowsItsRowsAndSavesUnchanged) {
    HcfgConfigBuilder b;
    for (const Layout& l : kLayouts) {
        const Bytes block = Profile(l);
        // All seven blocks go into one file, so the byte comparison at the end also covers the
        // blocks next to the one being shown.
        b.Block(l.id, Bytes(block.begin() + 5, block.end()), 0);
    }
    WriteFile(b);
    const Bytes before = FileBytes();
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(l.cls);
        ASSERT_NE(OpenPage(l.id), nullptr);
        EXPECT_EQ(PageClass(), l.cls);
        Lines rows = {{u"User name:", u"user"},
                      {u"Password:", u"*****"},
                      {u"Set IP:", u"Yes"},
                      {u"Activation delay:", u"5 Sec."},
                      {u"Profile name:", u"home"}};
        if (l.bProvider) {
            rows.push_back({u"Provider:", u"DTAG preset 1"});
            rows.push_back({u"Query of account data:", u"No"});
        }
        EXPECT_EQ(Shown(), rows);
    }
    // Asked before the save, so it tells whether merely opening the pages marked anything as
    // modified.
    EXPECT_FALSE(tree.IsAnyModified());
    Save();
    EXPECT_EQ(FileBytes(), before);
}

TEST_F(PppProfiles, EditsReachTheirFieldsByteForByte) {
    const struct {
        const char* name;
        WORD id;
        std::function<void(PppProfiles&)> act;
        // Starts from a copy of the old block and patches just what the edit may change. The full
        // blocks are compared, so a stray write to another field fails the case too.
        std::function<void(const Layout&, Bytes&)> expect; // the old block made the expected one
    } cases[] = {
        {"short profile name blank-padded, byte behind untouched", 0xF8,
         [](PppProfiles& t) { t.Type(5, u"abc"); },
         [](const Layout& l, Bytes& b) { b = Patched(b, size_t(l.Name()), Padded("abc", 15, ' ')); }},
        {"24-character profile name", 0x107, [](PppProfiles& t) { t.Type(5, u"abcdefghijklmnopqrstuvwx"); },
         [](const Layout& l, Bytes& b) {
             // The name fills all 24 bytes from 83 to 106, leaving no room for a NUL; 0xEE at 107
             // must remain.
             b = Patched(b, size_t(l.Name()), Padded("abcdefghijklmnopqrstuvwx", 24, 0));
         }},
        {"100-character user name kept whole", 0x13C,
         [](PppProfiles& t) { t.Type(1, std::u16string(100, u'u')); },
         [](const Layout&, Bytes& b) {
             // 100 characters and the NUL fill the 101-byte field exactly, up to the password at
             // 106.
             b = Patched(b, 5, Join({Padded("", 100, 'u'), {0}}));
         }},
        {"password left under its mask", 0x113,
         [](PppProfiles& t) {
             // The password row is visited without typing, then the same user name is entered. No
             // byte may change: the asterisks on show must not be stored as a password.
             t.Touch(2);
             t.Type(1, u"user");
         },
         [](const Layout&, Bytes&) {}},
        {"password cleared stores a scrambled empty one", 0x12C, [](PppProfiles& t) { t.Type(2, u""); },
         [](const Layout& l, Bytes& b) { b = Patched(b, size_t(l.Pass()), Scrambled("", l.pass)); }},
        {"password typed over 56 bytes", 0x13F, [](PppProfiles& t) { t.Type(2, u"secret"); },
         [](const Layout& l, Bytes& b) { b = Patched(b, size_t(l.Pass()), Scrambled("secret", l.pass)); }},
        {"delay limited on its own row", 0x104,
         [](PppProfiles& t) {
             // The limits are 2 and 10 seconds, and each typed value lies one outside them.
             t.Type(4, u"1");
             EXPECT_EQ(t.Value(4), u"2 Sec.");
             t.Type(4, u"11");
             EXPECT_EQ(t.Value(4), u"10 Sec.");
             ASSERT_TRUE(t.Choose(3, u"No"));
         },
         [](const Layout& l, Bytes& b) {
             // Set IP and delay are neighbours, so one patch holds both: 0 for No and the limited
             // delay of 10.
             b = Patched(b, size_t(l.ip), {0, 10});
         }},
        {"provider and query chosen", 0x13F,
         [](PppProfiles& t) {
             ASSERT_TRUE(t.Choose(6, u"DTAG preset 2"));
             ASSERT_TRUE(t.Choose(7, u"Yes"));
         },
         [](const Layout& l, Bytes& b) {
             // 25 skips the 24-byte name and the byte behind it, reaching the provider at 164 + 25
             // = 189 and the query at 190, the last two bytes.
             b = Patched(b, size_t(l.Name() + 25), {2, 1});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Layout& l = Of(c.id);
        const Bytes block = Profile(l);
        Show(block);
        c.act(*this);
        Bytes expected = block;
        c.expect(l, expected);
        // Checked before the save as well, since an edit has to reach the block at once and not
        // only when the file is written.
        EXPECT_EQ(PageBlock(), expected);
        Save();
        EXPECT_EQ(SavedBlock(c.id), expected);
    }
}

// A stored delay of 0 shows until the delay row is edited; a stored provider
// without an entry survives.
TEST_F(PppProfiles, StoredValuesWithoutAnEntryOrOutOfRangeSurvive) {
    const Layout& l = Of(0x13F);
    Bytes block = Patched(Profile(l), size_t(l.ip), {1, 0});
    // Provider 3 has no entry in the list, so its row shows an empty text while the byte stays 3.
    block = Patched(block, size_t(l.Name() + 25), {3});
    Show(block);
    EXPECT_EQ(Value(4), u"0 Sec.");
    EXPECT_EQ(Value(6), u"");
    // Entering the stored name again is an edit that should change no byte. A delay raised to 2 or
    // a provider replaced along the way would show in the block.
    Type(5, u"home");
    EXPECT_EQ(Value(4), u"0 Sec.");
    EXPECT_EQ(PageBlock(), block);
    Save();
    EXPECT_EQ(SavedBlock(l.id), block);
}

TEST_F(PppProfiles, OverLongTextsAreCutWithTheLayoutsLimit) {
    // User names and passwords keep one byte for the NUL, so widths of 101, 50 and 26 allow 100,
    // 49 and 25 characters. A profile name needs no NUL and may use its full 15.
    const struct {
        WORD id;
        int row;
        size_t typed;
        int limit;
    } cases[] = {{0xF8, 5, 20, 15}, {0x13C, 1, 101, 100}, {0x104, 2, 30, 25}, {0xF8, 1, 50, 49}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        SCOPED_TRACE(c.row);
        const Layout& l = Of(c.id);
        Show(Profile(l));
        tk::MessageBoxSeen seen;
        // The answer is set up first because the message box appears while Type is still running.
        AnswerBox(IDOK, &seen);
        Type(c.row, std::u16string(c.typed, u'x'));
        const std::string limit = std::to_string(c.limit);
        EXPECT_EQ(seen.text,
                  u"Only the first " + std::u16string(limit.begin(), limit.end()) + u" characters are used.");
        // A password row shows the stored password's mask.
        EXPECT_EQ(Value(c.row), c.row == 2 ? std::u16string(u"*****") : std::u16string(size_t(c.limit), u'x'));
        Bytes expected = Profile(l);
        const std::string cut(size_t(c.limit), 'x');
        // The cut text plus its NUL takes up the whole user name field, so nothing of the old name
        // is left.
        if (c.row == 1) expected = Patched(expected, 5, Join({Padded(cut, cut.size(), 0), {0}}));
        if (c.row == 2) expected = Patched(expected, size_t(l.Pass()), Scrambled(cut, l.pass));
        if (c.row == 5) expected = Patched(expected, size_t(l.Name()), Padded(cut, size_t(l.name), ' '));
        EXPECT_EQ(PageBlock(), expected);
        Save();
        EXPECT_EQ(SavedBlock(c.id), expected);
    }
}

} // namespace pppprofilepages_test
