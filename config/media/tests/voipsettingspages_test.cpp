// The main-table VoIP pages: SIP settings in three layouts, destination
// tables of three sizes, and the common settings with the destination
// named from the first destination table and their ranked codec pairs.
#include "hcfg_page_fixture.h"
#include "mediapages.h"

#include <functional>
#include <string>
#include <vector>

namespace voipsettingspages_test {

namespace {

using Bytes = std::vector<BYTE>;
using Texts = std::vector<std::u16string>;
using hcfg_page_bytes::Le16;
using hcfg_page_bytes::Patched;

// A block's bytes from offset 5 (offset 4 is the instance byte).
struct VoipSettings : HcfgPageFixture {
    // Starts from an empty disk state: the old file is removed, the new one written, and the tree
    // scanned again before the page is looked for. The error code swallows the case that there is
    // no file yet. Extra blocks from the function are put in front of the page's own block.
    void Show(WORD id, const Bytes& body, BYTE instance = 0,
              const std::function<void(HcfgConfigBuilder&)>& more = {}) {
        std::error_code ec;
        std::filesystem::remove(file, ec);
        HcfgConfigBuilder b;
        if (more) more(b);
        b.Block(id, body, instance);
        WriteFile(b);
        tree.Rescan();
        ASSERT_NE(OpenPage(id), nullptr);
    }
    // These blocks have 5 header bytes in front of the body, so offsets given for the block are
    // lowered by 5 when a body is built.
    Bytes Body(WORD id) {
        const Bytes block = SavedBlock(id);
        return block.size() < 5 ? Bytes() : Bytes(block.begin() + 5, block.end());
    }
    // Texts of n rows of one column, starting at row first.
    Texts Column(int col, int first, int n) {
        Texts out;
        for (int r = first; r < first + n; ++r)
            out.push_back(Text(r, col));
        return out;
    }
};

// The body of a destination table 0xb0: entries of 50 bytes.
Bytes Destinations(std::initializer_list<std::string> names) {
    Bytes out;
    for (const std::string& name : names) {
        // The zeros behind the name end it and fill the entry. Names must stay below 50
        // characters, since the copy does not check the length.
        Bytes entry(50, 0);
        std::copy(name.begin(), name.end(), entry.begin());
        out.insert(out.end(), entry.begin(), entry.end());
    }
    return out;
}

} // namespace

// The three layouts differ in size, number of rows and place of the port. Each is first saved
// without an edit and must come back equal, then the port is typed above its range.
TEST_F(VoipSettings, SipLayoutsShowTheirRowsAndLimitPortAndExpiry) {
    const struct {
        WORD id;
        const char* cls;
        size_t body;
        int rows;
        int portRow;
        // Counted from the start of the block, as in the saved bytes. For the body 5 is taken off,
        // so 96 becomes 91.
        size_t portOffset;
    } layouts[] = {
        {0xAF, "CAdslVoipSip", 194, 9, 5, 96},
        {0xBC, "CAdslVoipSip02", 247, 12, 7, 147},
        {0xBF, "CAdslVoipSip03", 250, 14, 7, 147},
    };
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.cls);
        const Bytes body = Patched(Bytes(l.body, 0), l.portOffset - 5, Le16(5060));
        Show(l.id, body);
        EXPECT_EQ(PageClass(), l.cls);
        EXPECT_EQ(Rows(), l.rows);
        EXPECT_EQ(Value(l.portRow), u"5060");
        page->Transfer(TRUE);
        Save();
        EXPECT_EQ(Body(l.id), body);

        // Written anew so that the edit does not build on the state of the round trip above.
        Show(l.id, body);
        Type(l.portRow, u"70000");
        EXPECT_EQ(Value(l.portRow), u"65535");
        Type(3, u"agent 7 x"); // a text row is left as typed by the range checks
        Save();
        const Bytes saved = SavedBlock(l.id);
        EXPECT_EQ(saved[l.portOffset] | saved[l.portOffset + 1] << 8, 65535);
    }
    // The expiry of the third layout and its type of service.
    Show(0xBF, Bytes(250, 0));
    EXPECT_EQ(Label(11), u"Type of service:");
    EXPECT_EQ(Label(13), u"Expiry:");
    Type(13, u"5");
    EXPECT_EQ(Value(13), u"10 s");
    // Small letters are taken as hexadecimal digits as well. Typing one byte also sets the count
    // in front of it to 1.
    Type(11, u"b8");
    Save();
    Bytes saved = SavedBlock(0xBF);
    EXPECT_EQ(saved[251] | saved[252] << 8, 10);
    EXPECT_EQ(saved[253], 1);
    EXPECT_EQ(saved[254], 0xB8);
    Show(0xBF, Bytes(250, 0));
    Type(13, u"9000");
    // The upper limit of this page is 6000 s, the lower one 10 s.
    EXPECT_EQ(Value(13), u"6000 s");
}

// In 0xB0 the byte at offset 4 is the number of the last entry, so 9 means ten and 0 means one,
// but no more entries are shown than the block holds. In 0x125 and 0x153 the first entry starts at
// offset 4 itself, so 'x' is its first character and 499 + 1 bytes make ten entries of 50.
TEST_F(VoipSettings, DestinationTablesShowTheEntriesInsideTheBlock) {
    const struct {
        const char* what;
        WORD id;
        BYTE instance;
        Bytes body;
        int entries;
    } cases[] = {
        {"count byte 9", 0xB0, 9, Destinations({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}), 10},
        {"count byte 0", 0xB0, 0, Destinations({"a"}), 1},
        {"a count beyond the block", 0xB0, 9, Destinations({"a", "b"}), 2},
        {"ten entries", 0x125, 'x', Bytes(499, 0), 10},
        {"a hundred entries", 0x153, 'x', Bytes(4999, 0), 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Show(c.id, c.body, c.instance);
        EXPECT_EQ(PageClass(), "CAdslVoipDestTable");
        // Row 0 stands in front of the entries and is counted too, so the last entry has the row
        // number c.entries.
        EXPECT_EQ(Rows(), c.entries + 1);
        const std::string last = std::to_string(c.entries);
        EXPECT_EQ(Label(c.entries), u"Destination " + std::u16string(last.begin(), last.end()) + u":");
    }
    // A long entry is cut with the message, a shorter one keeps the old tail.
    Show(0xB0, Destinations({"0123456789", "b"}), 1);
    qx::testkit::MessageBoxSeen seen;
    AnswerBox(IDOK, &seen);
    Type(2, std::u16string(60, u'z'));
    EXPECT_EQ(seen.text, u"Only the first 49 characters are used.");
    Type(1, u"abc");
    Save();
    const Bytes saved = SavedBlock(0xB0);
    EXPECT_EQ(saved[4], 1); // the count byte stays
    // The text ends after "abc" with one zero in place of the "3", and the digits from "4" on stay
    // from the old entry.
    EXPECT_EQ(Bytes(saved.begin() + 5, saved.begin() + 16),
              (Bytes{'a', 'b', 'c', 0, '4', '5', '6', '7', '8', '9', 0}));
    // The second entry starts at 5 + 50 = 55. Its 49th character is the last one kept and its 50th
    // byte is the closing zero.
    EXPECT_EQ(saved[55 + 48], 'z');
    EXPECT_EQ(saved[55 + 49], 0);
}

// With a table 0xB0 the destination is offered by name, otherwise it is a number typed as stored
// value plus 1. A table 0x125 alone does not count, so the stored 4 shows "5".
TEST_F(VoipSettings, CommonDestinationIsNamedFromTheFirstTableOrNumbered) {
    const struct {
        const char* what;
        std::function<void(HcfgConfigBuilder&)> more;
        BYTE stored;
        std::u16string shown;
        const char16_t* typed; // chosen with a table; empty: the list opened and closed
        // Expected byte at offset 97. Of two equal names a choice by text stores the first, 0, but
        // a stored 2 that is merely looked at stays 2.
        BYTE after;
    } cases[] = {
        {"no table: the number plus 1", {}, 0, u"1", u"3", 2},
        {"no table: 256 stores 255", {}, 0, u"1", u"256", 255},
        {"only a table 0x125 counts as none",
         [](HcfgConfigBuilder& b) { b.Block(0x125, Bytes(499, 0), 'q'); }, 4, u"5", u"5", 4},
        {"equal names: the first is stored",
         [](HcfgConfigBuilder& b) {
             b.Block(0xB0, Destinations({"home", "work", "home", "x", "x", "x", "x", "x", "x", "x"}), 9);
         },
         1, u"work", u"home", 0},
        {"the second of equal names stays while shown",
         [](HcfgConfigBuilder& b) {
             b.Block(0xB0, Destinations({"home", "work", "home", "x", "x", "x", "x", "x", "x", "x"}), 9);
         },
         2, u"home", u"", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Show(0xAE, Patched(Bytes(108, 0), 97 - 5, {c.stored}), 0, c.more);
        EXPECT_EQ(PageClass(), "CAdslVoipCommon");
        EXPECT_EQ(Value(1), c.shown);
        // An empty list means there is no table, so the number is typed. This also checks that the
        // case with table 0x125 offers no names.
        if (Entries(1).empty())
            Type(1, c.typed);
        else if (*c.typed)
            ASSERT_TRUE(Choose(1, c.typed));
        else
            Touch(1);
        Save();
        EXPECT_EQ(SavedBlock(0xAE).at(97), c.after);
    }
    // The second of equal names picked: its place is stored.
    Show(0xAE, Patched(Bytes(108, 0), 97 - 5, {1}), 0, [](HcfgConfigBuilder& b) {
        b.Block(0xB0, Destinations({"home", "work", "home", "x", "x", "x", "x", "x", "x", "x"}), 9);
    });
    // Picked by place, the second "home" stores 2, while the same name chosen by text above stored
    // 0.
    ASSERT_TRUE(ChooseAt(1, 2));
    Save();
    EXPECT_EQ(SavedBlock(0xAE).at(97), 2);
}

// Choosing a codec that another rank already holds makes the chosen row unavailable, and the ranks
// below it become unavailable as well. Duplicates that were loaded stay until a codec row is
// edited.
TEST_F(VoipSettings, CommonCodecPairsStayRankedAfterACodecEdit) {
    // 0xc0: codec pairs at 133..146, codec rows 11..17.
    Bytes body(160, 0);
    // Codec number and availability flag. 5 appears twice on purpose, 255 is shown as "Not
    // available" although its flag is 1, and 7 is so because its flag is 0.
    const std::pair<BYTE, BYTE> pairs[] = {{5, 1}, {0, 1}, {1, 1}, {255, 1}, {2, 1}, {5, 1}, {7, 0}};
    for (size_t k = 0; k < 7; ++k) {
        body[133 - 5 + 2 * k] = pairs[k].first;
        body[134 - 5 + 2 * k] = pairs[k].second;
    }
    // Offset 147 is the first byte behind the seventh pair, which ends at 146. A loop that ran one
    // pair too far would change it.
    body[145 - 5 + 2] = 0x77; // 147 and 148 are not the page's
    Show(0xC0, body);
    EXPECT_EQ(PageClass(), "CAdslVoipCommon03");
    EXPECT_EQ(Rows(), 19);
    EXPECT_EQ(Column(1, 11, 7), (Texts{u"G.729B", u"G.711 µLaw", u"G.711 ALaw", u"Not available", u"G.723.1",
                                       u"G.729B", u"Not available"}));
    // Another row's edit leaves the duplicates as loaded.
    Type(9, u"50");
    EXPECT_EQ(Value(16), u"G.729B");
    // Row 13 is the third pair. G.729B already stands in row 11, so this choice is the duplicate
    // that ends the ranking.
    ASSERT_TRUE(Choose(13, u"G.729B"));
    EXPECT_EQ(Column(1, 11, 7), (Texts{u"G.729B", u"G.711 µLaw", u"Not available", u"Not available",
                                       u"Not available", u"Not available", u"Not available"}));
    Save();
    const Bytes saved = SavedBlock(0xC0);
    // The fourth pair showed "Not available" before: its bytes stay.
    const Bytes expected = {5, 1, 0, 1, 1, 0, 255, 1, 2, 0, 5, 0, 7, 0};
    EXPECT_EQ(Bytes(saved.begin() + 133, saved.begin() + 147), expected);
    EXPECT_EQ(saved[147], 0x77);
    // The number typed in row 9 is saved along with the codec edit, low byte first.
    EXPECT_EQ(saved[128] | saved[129] << 8, 50);
}

// The password ends with a zero and keeps the old bytes behind it, while the profile name fills
// its 15 bytes with blanks and has no closing zero.
TEST_F(VoipSettings, CommonPasswordAndProfileName) {
    Bytes body(160, 0);
    const std::string pw = "seven77";
    std::copy(pw.begin(), pw.end(), body.begin() + 56 - 5);
    Show(0xBB, body);
    EXPECT_EQ(PageClass(), "CAdslVoipCommon02");
    EXPECT_EQ(Value(4), u"*****");
    // An edit of the password cell that ends unchanged must not store the stars. The saved bytes
    // below still spell the old password.
    Touch(4);
    qx::testkit::MessageBoxSeen seen;
    AnswerBox(IDOK, &seen);
    Type(17, u"a profile name of 20");
    EXPECT_EQ(seen.text, u"Only the first 15 characters are used.");
    Save();
    Bytes saved = SavedBlock(0xBB);
    EXPECT_EQ(Bytes(saved.begin() + 56, saved.begin() + 64), (Bytes{'s', 'e', 'v', 'e', 'n', '7', '7', 0}));
    // All 15 bytes are used for characters, so the cut falls behind the blank after "name".
    EXPECT_EQ(std::string(saved.begin() + 148, saved.begin() + 163), "a profile name ");

    Show(0xBB, body);
    Type(17, u"abc");
    Type(4, u"new");
    Save();
    saved = SavedBlock(0xBB);
    // The shorter name is filled up with 12 blanks, not with zeros and not with old bytes.
    EXPECT_EQ(std::string(saved.begin() + 148, saved.begin() + 163), "abc            ");
    // "new" and its zero replace the first four characters of "seven77", and "n77" remains behind
    // them.
    EXPECT_EQ(Bytes(saved.begin() + 56, saved.begin() + 64), (Bytes{'n', 'e', 'w', 0, 'n', '7', '7', 0}));
}

} // namespace voipsettingspages_test
