// The VNC and web server pages in the editor's tree on files on disk: each
// block opens its page with its rows, edits reach the file byte for byte,
// and the passwords are stored scrambled behind eight stars.
#include "devicepages.h"
#include "gridcelltypes.h"
#include "hcfg_page_fixture.h"
#include "passwordscramble.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vncpages_test {

namespace tk = qx::testkit;
namespace {

using Bytes = std::vector<BYTE>;
using Lines = HcfgLines;
using hcfg_page_bytes::Join;
using hcfg_page_bytes::Padded;
using hcfg_page_bytes::Patched;

// The scramble of the zero-padded text over a field of n bytes.
Bytes Scrambled(const std::string& text, size_t n) {
    Bytes field = Padded(text, n);
    HcfgScramblePassword(field.data(), int(n));
    return field;
}

// A main-table block whose fields (from +4 on) are the bytes given.
void AddBlock(HcfgConfigBuilder& b, WORD id, const Bytes& fields) {
    b.Block(id, Bytes(fields.begin() + 1, fields.end()), fields.front());
}

const Bytes kVncPassword = Scrambled("vncpw", 9);
const Bytes kWebPassword = Scrambled("webpass", 41);

struct ServerPages : HcfgPageFixture {
    // One file holding the block; the tree built anew; its page shown.
    void Show(WORD id, const Bytes& payload) {
        std::error_code ec;
        std::filesystem::remove(file, ec);
        HcfgConfigBuilder b;
        AddBlock(b, id, payload);
        WriteFile(b);
        tree.Rescan();
        ASSERT_NE(OpenPage(id), nullptr);
    }
};

const std::vector<HcfgPageCase>& EveryPage() {
    static const std::vector<HcfgPageCase> cases = {
        {0xFA,
         "CVncConfig",
         {0, 138, 0, 0, 10, 0, 255, 255, 255, 2},
         {{u"Start VNC:", u"Off"},
          {u"IP address:", u"10.0.0.138"},
          {u"Net mask:", u"255.255.255.0"},
          {u"Zoom factor:", u"Factor 3"}}},
        {0xEA, "CVncConfig02", {3}, {{u"Zoom factor:", u"Factor 4"}}},
        {0x12A, "CVncConfig03", {1, 0}, {{u"Start VNC:", u"On"}, {u"Zoom factor:", u"Factor 1"}}},
        {0x13A,
         "CVncConfig04",
         Join({{1, 1, 1}, kVncPassword}),
         {{u"Start VNC:", u"On"},
          {u"Zoom factor:", u"Factor 2"},
          {u"Password protection:", u"On"},
          {u"Password:", u"********"}}},
        {0x13B,
         "CWebServer01",
         Join({{1, 0}, Padded("admin", 6), Bytes(44, 'x'), kWebPassword}),
         {{u"Start webserver:", u"On"},
          {u"Password protection:", u"Off"},
          {u"User name:", u"admin"},
          {u"Password:", u"********"}}},
    };
    return cases;
}

} // namespace

TEST_F(ServerPages, EveryBlockOpensItsPageWithItsRowsAndSavesUnchanged) {
    ExpectEveryPageSavesUnchanged(0, EveryPage(), [&](const HcfgPageCase&) {
        // Applied as it is, the block keeps every byte (the user name is
        // written again with its own text, the field's tail kept).
        const Bytes shown = PageBlock();
        Apply();
        EXPECT_EQ(PageBlock(), shown);
    });
}

// The start row is left out while the block holds the absent-setting
// marker, and that byte is then never written.
TEST_F(ServerPages, VncStartRowOnlyWithoutTheMarker) {
    Show(0xFA, {251, 1, 2, 3, 4, 0, 0, 0, 255, 0});
    EXPECT_EQ(
        Shown(),
        (Lines{{u"IP address:", u"4.3.2.1"}, {u"Net mask:", u"255.0.0.0"}, {u"Zoom factor:", u"Factor 1"}}));
    EXPECT_EQ(Entries(3), (std::vector<std::u16string>{u"Factor 1", u"Factor 2", u"Factor 3", u"Factor 4"}));
    Type(1, u"10.0.0.138");
    ASSERT_TRUE(Choose(3, u"Factor 4"));
    Save();
    const Bytes saved = SavedBlock(0xFA);
    EXPECT_EQ(Bytes(saved.begin() + 4, saved.end()), (Bytes{251, 138, 0, 0, 10, 0, 0, 0, 255, 3}));

    Show(0xFA, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(Entries(1), (std::vector<std::u16string>{u"On", u"Off"}));
    ASSERT_TRUE(Choose(1, u"On"));
    Type(2, u"192.168.1.20");
    TypeRefused(3, u"x.y");
    Save();
    EXPECT_EQ(SavedBlock(0xFA), (Bytes{14, 0, 0xFA, 0, 1, 20, 1, 168, 192, 0, 0, 0, 0, 0}));
}

// What a user does on a page and the bytes that reach the file.
struct EditCase {
    const char* name;
    WORD id;
    Bytes payload;
    std::function<void(ServerPages&)> edit;
    const char16_t* message; // the length box, or none
    std::vector<std::pair<size_t, Bytes>> patches;
};

TEST_F(ServerPages, EditsAndPasswordsReachTheFile) {
    const Bytes vnc = Join({{0, 0, 1}, kVncPassword});
    const Bytes web = Join({{0, 1}, Padded("admin", 6), Bytes(44, 'x'), kWebPassword});
    const std::vector<EditCase> cases = {
        {"vnc03 start and zoom",
         0x12A,
         {0, 0},
         [](ServerPages& t) {
             ASSERT_TRUE(t.Choose(1, u"On"));
             ASSERT_TRUE(t.Choose(2, u"Factor 3"));
         },
         nullptr,
         {{4, {1, 2}}}},
        {"vnc02 zoom",
         0xEA,
         {0},
         [](ServerPages& t) { ASSERT_TRUE(t.Choose(1, u"Factor 2")); },
         nullptr,
         {{4, {1}}}},
        {"vnc password mask retyped keeps the bytes",
         0x13A,
         vnc,
         [](ServerPages& t) { t.Type(4, u"********"); },
         nullptr,
         {}},
        {"vnc new password",
         0x13A,
         vnc,
         [](ServerPages& t) { t.Type(4, u"abc"); },
         nullptr,
         {{7, Scrambled("abc", 9)}}},
        {"vnc password emptied",
         0x13A,
         vnc,
         [](ServerPages& t) { t.Type(4, u""); },
         nullptr,
         {{7, Scrambled("", 9)}}},
        {"vnc password of twelve is cut to eight",
         0x13A,
         vnc,
         [](ServerPages& t) { t.Type(4, u"abcdefghijkl"); },
         u"Only the first 8 characters are used.",
         {{7, Scrambled("abcdefgh", 9)}}},
        {"vnc protection",
         0x13A,
         vnc,
         [](ServerPages& t) { ASSERT_TRUE(t.Choose(3, u"Off")); },
         nullptr,
         {{6, {0}}}},
        {"web user name keeps the field's tail",
         0x13B,
         web,
         [](ServerPages& t) { t.Type(3, u"op"); },
         nullptr,
         {{6, {'o', 'p', 0}}}},
        {"web user name too long",
         0x13B,
         web,
         [](ServerPages& t) { t.Type(3, std::u16string(60, u'u')); },
         u"Only the first 49 characters are used.",
         {{6, Join({Bytes(49, 'u'), {0}})}}},
        {"web password too long",
         0x13B,
         web,
         [](ServerPages& t) { t.Type(4, std::u16string(45, u'p')); },
         u"Only the first 40 characters are used.",
         {{56, Scrambled(std::string(40, 'p'), 41)}}},
        {"web new password",
         0x13B,
         web,
         [](ServerPages& t) { t.Type(4, u"s3cret"); },
         nullptr,
         {{56, Scrambled("s3cret", 41)}}},
        {"web start",
         0x13B,
         web,
         [](ServerPages& t) { ASSERT_TRUE(t.Choose(1, u"On")); },
         nullptr,
         {{4, {1}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Show(c.id, c.payload);
        Bytes expected = PageBlock();
        tk::MessageBoxSeen seen;
        if (c.message) AnswerBox(IDOK, &seen);
        c.edit(*this);
        EXPECT_EQ(seen.seen, c.message != nullptr);
        if (c.message) {
            EXPECT_EQ(seen.text, c.message);
        }
        for (const auto& [offset, bytes] : c.patches)
            expected = Patched(expected, offset, bytes);
        EXPECT_EQ(PageBlock(), expected);
        Save();
        EXPECT_EQ(SavedBlock(c.id), expected);
    }
}

// The passwords are password cells: the stored text is never in the grid.
TEST_F(ServerPages, PasswordCellsShowStars) {
    Show(0x13A, Join({{1, 1, 1}, kVncPassword}));
    EXPECT_NE(dynamic_cast<CGridCellPassword*>(Grid().GetCell(4, 1)), nullptr);
    EXPECT_EQ(Value(4), u"********");
    Show(0x13B, Join({{1, 1}, Padded("admin", 50), kWebPassword}));
    EXPECT_NE(dynamic_cast<CGridCellPassword*>(Grid().GetCell(4, 1)), nullptr);
    // After the edit the cell shows the stored password as the fill does.
    Type(4, u"visible");
    EXPECT_EQ(Value(4), u"********");
    const Bytes block = PageBlock();
    EXPECT_EQ(Bytes(block.begin() + 56, block.end()), Scrambled("visible", 41));
}

} // namespace vncpages_test
