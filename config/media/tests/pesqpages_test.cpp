// The PESQ pages: the older one-setting blocks with their digit and length
// rules, and the configuration block whose mask picks its rows and whose
// parties are named from the configuration's last lists.
#include "hcfg_page_fixture.h"
#include "mediapages.h"

#include <functional>
#include <string>
#include <vector>

namespace pesqpages_test {

namespace {

using Bytes = std::vector<BYTE>;
using Texts = std::vector<std::u16string>;

struct PesqPages : HcfgPageFixture {
    // The block with its bytes from offset 4 (the first is the instance byte).
    void Show(WORD id, const Bytes& fields, const std::function<void(HcfgConfigBuilder&)>& more = {}) {
        // The loops call Show repeatedly on the same path, so the previous file goes first. The
        // error_code overload keeps a failed removal from throwing.
        std::error_code ec;
        std::filesystem::remove(file, ec);
        HcfgConfigBuilder b;
        // The lists are added ahead of the page's own block. An empty std::function is skipped
        // because calling one throws.
        if (more) more(b);
        // The instance byte is passed separately, so `fields` must hold at least one byte.
        b.Block(id, Bytes(fields.begin() + 1, fields.end()), fields.front());
        WriteFile(b);
        tree.Rescan();
        // A fatal assertion in a helper returns from the helper only; the calling test runs on.
        ASSERT_NE(OpenPage(id), nullptr);
    }
    Bytes Fields(WORD id) {
        const Bytes block = SavedBlock(id);
        // A block too short for its first four bytes gives an empty result, so the comparison
        // fails without an iterator past the end.
        return block.size() < 4 ? Bytes() : Bytes(block.begin() + 4, block.end());
    }
};

// n entries of the given width holding the names, as a block's bytes from offset 4.
Bytes Names(std::initializer_list<std::string> names, size_t width, size_t n) {
    // Entry i starts at width * i, so with width 25 the second name starts at byte 25; the zeros
    // pad each name. Room is not checked: a name longer than the width runs into the next entry.
    Bytes out(width * n, 0);
    size_t i = 0;
    for (const std::string& name : names)
        std::copy(name.begin(), name.end(), out.begin() + long(width * i++));
    return out;
}

} // namespace

TEST_F(PesqPages, OlderBlocksKeepDigitsAndCutTheirTexts) {
    Show(0x71, {1});
    EXPECT_EQ(PageClass(), "CPesqMode");
    EXPECT_EQ(Value(1), u"Send");
    ASSERT_TRUE(Choose(1, u"Zodov loop"));
    Save();
    // With braces this is one byte of value 0; Bytes(0) would be an empty vector.
    EXPECT_EQ(Fields(0x71), Bytes{0});

    const struct {
        const char* what;
        WORD id;
        const char* cls;
        const char16_t* typed;
        std::string stored;
    } numbers[] = {
        {"blanks, dashes and a plus sign go", 0x72, "CPesqAnalogNo", u"+49 30-1234 5", "493012345"},
        {"30 digits keep 24", 0x73, "CPesqBriNo", u"123456789012345678901234567890",
         "123456789012345678901234"},
    };
    for (const auto& c : numbers) {
        SCOPED_TRACE(c.what);
        // The 'x' fill shows that the store clears what lies behind the digits: nine digits must
        // leave 16 zeros, 24 digits one.
        Show(c.id, Bytes(25, 'x'));
        EXPECT_EQ(PageClass(), c.cls);
        Type(1, c.typed);
        Save();
        Bytes expected(25, 0);
        std::copy(c.stored.begin(), c.stored.end(), expected.begin());
        EXPECT_EQ(Fields(c.id), expected);
    }

    Show(0x74, Bytes(50, 0));
    EXPECT_EQ(PageClass(), "CPesqVoipNo");
    qx::testkit::MessageBoxSeen seen;
    // The answer has to be set up before Type, since the message box appears during the edit.
    AnswerBox(IDOK, &seen);
    // One character more than fits: the field has 50 bytes and the last stays a terminating zero.
    Type(1, std::u16string(50, u'v'));
    EXPECT_EQ(seen.text, u"Only the first 49 characters are used.");
    Save();
    Bytes expected(50, 'v');
    expected[49] = 0;
    EXPECT_EQ(Fields(0x74), expected);
}

TEST_F(PesqPages, ConfigurationRowsFollowTheMaskAndNameTheirParties) {
    const auto callNumbers = [](HcfgConfigBuilder& b) {
        const Bytes names = Names({"alice", "bob", "alice"}, 25, 10);
        b.Block(0xCB, Bytes(names.begin() + 1, names.end()), names.front());
    };
    // The two tables begin differently: 0xB0 has 9 as its instance byte and the names behind it,
    // while in 0x153 the first letter of "d1" takes the instance byte's place.
    const auto twoTables = [](HcfgConfigBuilder& b) {
        b.Block(0xB0, Names({"first"}, 50, 10), 9);
        Bytes big = Names({"d1"}, 50, 100);
        const std::string last = "last";
        // Entry 99 is the last of 100 and starts at byte 4950, so choosing "last" must store 99.
        std::copy(last.begin(), last.end(), big.begin() + 50 * 99);
        b.Block(0x153, Bytes(big.begin() + 1, big.end()), big.front());
    };
    // Mask bits 0 to 3 stand for the mode, POTS, ISDN and VoIP rows, and their values lie in that
    // order at offsets 5 to 8. Mask 0x0a has bits 1 and 3, so row 1 is POTS and its third option
    // stores 2 at offset 6.
    const struct {
        const char* what;
        WORD id;
        BYTE mask;
        std::function<void(HcfgConfigBuilder&)> more;
        Texts labels;
        int row;
        size_t options;
        const char16_t* chosen;
        Bytes after; // offsets 5 to 8
    } cases[] = {
        {"mask 0x0a, no lists",
         0x75,
         0x0A,
         {},
         {u"Call number POTS:", u"VoIP destination:"},
         1,
         10,
         u"ZODOV No. 3",
         {0, 2, 7, 7}},
        {"the last table is a 0x153",
         0x154,
         0x08,
         twoTables,
         {u"VoIP destination:"},
         1,
         100,
         u"last",
         {0, 7, 7, 99}},
        {"equal names store the first",
         0x75,
         0x06,
         callNumbers,
         {u"Call number POTS:", u"Call number ISDN:"},
         2,
         10,
         u"alice",
         {0, 7, 0, 7}},
        {"the mode alone", 0x75, 0x01, {}, {u"PESQ mode:"}, 1, 2, u"Send", {1, 7, 7, 7}},
        {"mask 0: no rows", 0x75, 0x00, {}, {}, 0, 0, nullptr, {0, 7, 7, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The three party bytes start as 7, so a write to a row that the mask hides would show up.
        Show(c.id, {c.mask, 0, 7, 7, 7}, c.more);
        EXPECT_EQ(PageClass(), "CPesq");
        Texts labels;
        for (const auto& [label, value] : Shown())
            labels.push_back(label);
        EXPECT_EQ(labels, c.labels);
        if (c.chosen) {
            EXPECT_EQ(Entries(c.row).size(), c.options);
            ASSERT_TRUE(Choose(c.row, c.chosen));
        }
        // Storing explicitly also covers mask 0, where no choice was made and no row exists to be
        // read.
        page->Transfer(TRUE);
        Save();
        const Bytes fields = Fields(c.id);
        ASSERT_EQ(fields.size(), 5u);
        EXPECT_EQ(fields[0], c.mask);
        EXPECT_EQ(Bytes(fields.begin() + 1, fields.end()), c.after);
    }
}

} // namespace pesqpages_test
