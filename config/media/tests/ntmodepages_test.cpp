// The SIP NT mode pages: switches labelled with the accounts' user names,
// and the accounts with their filler, duplicate names, lengths, scrambled
// passwords and alternating colours.
#include "hcfg_page_fixture.h"
#include "mediapages.h"

#include <filesystem>
#include <string>
#include <vector>

namespace ntmodepages_test {

namespace {

using Bytes = std::vector<BYTE>;
using hcfg_page_bytes::Patched;
constexpr WORD kVoip = 0xA0;

// Takes the characters without a closing zero, so a comparison covers the text alone.
Bytes Ascii(const std::string& s) {
    return Bytes(s.begin(), s.end());
}
// The accounts payload with the user names.
Bytes Accounts(std::initializer_list<std::string> names) {
    // Five accounts of 63 bytes, each with three fields of 21: user name at +0, password at +21,
    // realm at +42. At most five names fit, and a name should have no more than 20 letters so that
    // its closing zero remains.
    Bytes out(5 * 63, 0);
    size_t i = 0;
    for (const std::string& name : names)
        std::copy(name.begin(), name.end(), out.begin() + long(63 * i++));
    return out;
}

struct NtModePages : HcfgPageFixture {
    // Drops the seven header bytes of a sub-block. A block too short to have them gives an empty
    // payload, so the iterators stay in range and the caller's comparison fails instead.
    Bytes SavedPayload(WORD subId) {
        const Bytes block = SavedBlock(kVoip, subId);
        return block.size() < 7 ? Bytes() : Bytes(block.begin() + 7, block.end());
    }
};

} // namespace

TEST_F(NtModePages, SwitchesAreNamedFromTheAccountsBlock) {
    // The account switches shown here lie at every second byte, row 3 at +3 and row 4 at +5. The
    // nines between them belong to no switch and have to survive the save.
    const Bytes mode = {1, 0, 9, 1, 9, 0, 9, 1, 9, 0, 9, 1};
    ShowSubBlock(kVoip, 0x35, mode);
    EXPECT_EQ(PageClass(), "CVoipNtModeCfg");
    EXPECT_EQ(Rows(), 8);
    EXPECT_EQ(Label(3), u"");
    EXPECT_EQ(Value(3), u"");
    // Writes the page back while the switch rows are empty. The ones and zeros behind them must
    // not be replaced by the empty cells.
    page->Transfer(TRUE);
    Save();
    EXPECT_EQ(SavedPayload(0x35), mode);

    ShowSubBlock(kVoip, 0x35, mode, [](HcfgConfigBuilder& b) {
        b.SubBlock(kVoip, 1, 0x36, Accounts({"anna", "ben"}));
    });
    EXPECT_EQ(Label(3), u"1. NT account - anna:");
    EXPECT_EQ(Label(4), u"2. NT account - ben:");
    EXPECT_EQ(Value(3), u"Yes");
    ASSERT_TRUE(Choose(4, u"Yes"));
    Save();
    // Choosing Yes in row 4 changes byte 5 alone.
    EXPECT_EQ(SavedPayload(0x35), Patched(mode, 5, {1}));
}

// Each account has three rows, user name, password and realm, so row 4 is the user name of the
// second account, stored at 63. A 1 is appended until the name is free: with "anna" and "anna1"
// taken, "anna" becomes "anna11". At 20 letters the last one gives way to the 1.
TEST_F(NtModePages, AccountEditsFillCutAndRenameAsNeeded) {
    const std::string twenty = "abcdefghijklmnopqrst";
    const std::u16string typedTwenty(twenty.begin(), twenty.end());
    const struct {
        const char* what;
        Bytes before;
        int row;
        const char16_t* typed;
        int message;
        std::u16string shown;
        size_t offset;
        // The bytes expected from the offset on. For the filler they reach past the text: "9" and
        // its zero cover the first two letters of "anna", and "n", "a" remain.
        Bytes stored;
    } cases[] = {
        {"an empty user name becomes the filler", Accounts({"anna"}), 1, u"", 0, u"9", 0, {'9', 0, 'n', 'a'}},
        {"a duplicate name gets 1", Accounts({"anna", "x"}), 4, u"anna", 0, u"anna1", 63, Ascii("anna1")},
        {"a second duplicate gets another 1", Accounts({"anna", "x", "anna1"}), 4, u"anna", 0, u"anna11", 63,
         Ascii("anna11")},
        {"a name of 20 keeps the 1 inside the field", Accounts({twenty, "x"}), 4, typedTwenty.c_str(), 0,
         u"abcdefghijklmnopqrs1", 63, Ascii("abcdefghijklmnopqrs1")},
        {"a long realm is cut with the message", Accounts({"a"}), 3, u"realm-of-twenty-five-chars", 20,
         u"realm-of-twenty-five", 42, Ascii("realm-of-twenty-five")},
        {"a shorter name keeps the old tail", Accounts({"twelve-chars"}), 1, u"five5", 0, u"five5", 0,
         Ascii("five5\0chars")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShowSubBlock(kVoip, 0x36, c.before);
        qx::testkit::MessageBoxSeen seen;
        // Has to be set up before Type, because the message appears while the edit is being
        // finished.
        if (c.message) AnswerBox(IDOK, &seen);
        Type(c.row, c.typed);
        EXPECT_EQ(seen.seen, c.message != 0);
        if (c.message) {
            EXPECT_EQ(seen.text, u"Only the first 20 characters are used.");
        }
        EXPECT_EQ(Value(c.row), c.shown);
        Save();
        const Bytes saved = SavedPayload(0x36);
        ASSERT_GE(saved.size(), c.offset + c.stored.size());
        // Just as many bytes as the case lists are compared.
        EXPECT_EQ(Bytes(saved.begin() + long(c.offset), saved.begin() + long(c.offset + c.stored.size())),
                  c.stored);
    }
}

TEST_F(NtModePages, PasswordsAreScrambledOverTwentyBytes) {
    // "secret" over 21 bytes: the 20 scrambled bytes, then a zero.
    const Bytes scrambled = {0x67, 0x09, 0x9E, 0xA3, 0x44, 0x32, 0x77, 0xE3, 0x36, 0x8A, 0x2C,
                             0xE8, 0x4A, 0xB1, 0x66, 0x14, 0xB8, 0x45, 0xE4, 0xEE, 0x00};
    Bytes before = Accounts({"a", "b"});
    // Gives the second password a pattern of its own, so that any rewriting of it would show.
    std::fill(before.begin() + 63 + 21, before.begin() + 63 + 42, 0x5A);
    ShowSubBlock(kVoip, 0x36, before);
    EXPECT_EQ(Value(2), u"*****");
    Type(2, u"secret");
    Type(5, u"*****"); // typed stars keep the second password
    Save();
    Bytes saved = SavedPayload(0x36);
    EXPECT_EQ(Bytes(saved.begin() + 21, saved.begin() + 42), scrambled);
    EXPECT_EQ(Bytes(saved.begin() + 63 + 21, saved.begin() + 63 + 42), Bytes(21, 0x5A));

    // An emptied password is the scrambled filler; the filler is a setting.
    Setting(u"PasswordFiller", u"7");
    ShowSubBlock(kVoip, 0x36, before);
    Type(2, u"");
    EXPECT_EQ(Value(2), u"*****"); // the stored filler, shown as a stored password
    Save();
    saved = SavedPayload(0x36);
    EXPECT_NE(saved[21], 0);
    // The scrambling covers bytes 21 to 40; the last byte of the field stays zero.
    EXPECT_EQ(saved[41], 0);
}

// Five accounts of three rows below the header row make the 16 rows.
TEST_F(NtModePages, AccountsAlternateTheirColours) {
    ShowSubBlock(kVoip, 0x36, Accounts({"a", "b", "c", "d", "e"}));
    EXPECT_EQ(PageClass(), "CVoipNtModeAccounts");
    EXPECT_EQ(Rows(), 16);
    const auto path = dir / "ntaccounts.png";
    ASSERT_TRUE(qx::testkit::RenderToPng(Grid().m_hWnd, path.string()));
    EXPECT_GT(std::filesystem::file_size(path), 0u);
    // A pixel near the right edge of each value cell: odd accounts green, even ones blue.
    for (int row = 1; row <= 15; ++row) {
        CRect rect;
        ASSERT_TRUE(Grid().GetCellRect(row, 1, &rect));
        // The integer division groups the rows by account: rows 1 to 3 give 0 and are green, rows
        // 4 to 6 give 1 and are blue, row 7 gives 2 and is green again.
        const COLORREF expected = ((row - 1) / 3) % 2 == 0 ? RGB(225, 250, 225) : RGB(225, 225, 250);
        EXPECT_EQ(qx::testkit::PixelAt(Grid().m_hWnd, rect.right - 4, rect.top + 3), expected) << row;
    }
}

} // namespace ntmodepages_test
