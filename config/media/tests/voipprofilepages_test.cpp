// Identity, call, quality and trunking pages of a VoIP profile: account
// and names, the destination with and without a table, the MOS and the
// thresholds with their star values, and the digit-only trunk numbers.
#include "hcfg_page_fixture.h"
#include "mediapages.h"

#include <string>
#include <vector>

namespace voipprofilepages_test {

namespace {

using Bytes = std::vector<BYTE>;
using hcfg_page_bytes::Le16;
using hcfg_page_bytes::Patched;
// Block id under which the profile's sub-blocks are written and looked up again.
constexpr WORD kVoip = 0xA0;

// Adds no closing zero. The profile names rely on that, being padded with blanks up to the end of
// the field.
Bytes Ascii(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

struct ProfilePages : HcfgPageFixture {
    // The optional function can add further blocks to the same file, such as the destination table
    // 0xB0 whose names change what a page offers.
    void Show(WORD subId, const Bytes& payload, const std::function<void(HcfgConfigBuilder&)>& more = {}) {
        ShowSubBlock(kVoip, subId, payload, more);
    }
    Bytes SavedPayload(WORD subId) {
        const Bytes block = SavedBlock(kVoip, subId);
        // A block without a full header counts as empty, which keeps the iterator inside the
        // block.
        return block.size() < 7 ? Bytes() : Bytes(block.begin() + 7, block.end());
    }
};

// One case for each sub-block id with the payload written and the rows expected from it, used by
// the round trip below.
const std::vector<HcfgPageCase>& EveryPage() {
    // Several values are shown changed: the destination 4 as "5", the MOS 43 as "4.3". In the
    // threshold the MOS 251 means absent and takes its row away, and the loss word 0xFFFD is shown
    // as a star. In 0x34 the first byte is the place of the selected extension, counted from 0, so
    // 1 shows "8".
    static const std::vector<HcfgPageCase> cases = {
        {0x01,
         "CVoipProtocol",
         Patched(Bytes(71, 0), 51, Ascii("pw")),
         {{u"Protocol:", u"SIP"}, {u"Username:", u""}, {u"Password:", u"*****"}}},
        {0x12, "CVoipProfileName", Ascii("Home           "), {{u"Profile name:", u"Home"}}},
        {0x23, "CVoipProfileName2", Ascii("Office                  "), {{u"Profile name:", u"Office"}}},
        {0x11, "CVoipDestNo", {4}, {{u"Destination entry:", u"5"}}},
        {0x03, "CVoipAnswerCall", {2}, {{u"Answer call:", u"Echo test"}}},
        {0x13, "CVoipMos", {43}, {{u"Rated value:", u"4.3"}}},
        {0x26, "CVoIPThreshold", {251, 30, 0xFD, 0xFF}, {{u"Jitter:", u"30 ms"}, {u"RTP LOSS:", u"*"}}},
        {0x27, "CVoipSipTrunkingUse", {1}, {{u"Use trunking:", u"Yes"}}},
        {0x3b,
         "CVoipSipTrunkNumberRange",
         Patched(Bytes(17, 0), 0, {1, '1', '0'}),
         {{u"Trunking range type:", u"Range"}, {u"Start number:", u"10"}, {u"End number:", u""}}},
        {0x28,
         "CVoipSipTrunkPhoneNumber",
         Patched(Bytes(16, 0), 0, Ascii("+4930")),
         {{u"Phone no.:", u"+4930"}}},
        {0x29,
         "CVoipSipTrunkPhoneExt",
         Patched(Bytes(20, 0), 5, Ascii("12")),
         {{u"1. Phone ext.:", u""},
          {u"2. Phone ext.:", u"12"},
          {u"3. Phone ext.:", u""},
          {u"4. Phone ext.:", u""}}},
        {0x34,
         "CVoipSipTrunkPhoneExt02",
         Patched(Bytes(21, 0), 0, {1, '7', 0, 0, 0, 0, '8'}),
         {{u"Selected phone ext.:", u"8"},
          {u"1. Phone ext.:", u"7"},
          {u"2. Phone ext.:", u"8"},
          {u"3. Phone ext.:", u""},
          {u"4. Phone ext.:", u""}}},
        {0x38, "CVoipSipTrunkPrefIdHeader", {0}, {{u"P-Preferred identity header:", u"No"}}},
    };
    return cases;
}

} // namespace

// Shows, writes back and saves each page without an edit. The blanks cut from "Home" for the
// screen must be back in the file, and the stars of the protocol password must not be stored.
TEST_F(ProfilePages, EveryClassOpensOnItsBlockAndSavesItUnchanged) {
    for (const HcfgPageCase& c : EveryPage()) {
        SCOPED_TRACE(c.cls);
        Show(c.id, c.payload);
        EXPECT_EQ(PageClass(), c.cls);
        EXPECT_EQ(Shown(), c.shown);
        page->Transfer(TRUE);
        Save();
        EXPECT_EQ(SavedPayload(c.id), c.payload);
    }
}

// Covers the password field at the end of the protocol page, then the destination page, which is
// typed as a number or chosen by name depending on the table 0xB0.
TEST_F(ProfilePages, ProtocolPasswordAndDestination) {
    Show(0x01, Patched(Bytes(71, 0), 51, Ascii("seven77")));
    // Opens and closes the password cell while it shows the stars, before the real edit starts
    // from it.
    Touch(3);
    qx::testkit::MessageBoxSeen seen;
    AnswerBox(IDOK, &seen);
    Type(3, std::u16string(22, u'p'));
    EXPECT_EQ(seen.text, u"Only the first 19 characters are used.");
    Save();
    Bytes saved = SavedPayload(0x01);
    // The field has 20 bytes from payload offset 51, so 19 characters are kept and the last byte
    // is the closing zero.
    EXPECT_EQ(Bytes(saved.begin() + 51, saved.end()), Patched(Bytes(20, 'p'), 19, {0}));

    // Without a table the number plus 1 from 1 to 256 (0 is refused); with
    // one the names are offered.
    Show(0x11, {0});
    TypeRefused(1, u"0");
    // The upper limit of the field: 256 on screen is 255 in the byte.
    Type(1, u"256");
    Save();
    EXPECT_EQ(SavedPayload(0x11), Bytes{255});
    // Ten entries of 50 bytes. Offset 100 is the start of the third, so "c" is the single name
    // that is not empty and its place is 2.
    Bytes names(500, 0);
    names[100] = 'c';
    Show(0x11, {0}, [&](HcfgConfigBuilder& b) { b.Block(0xB0, names, 9); });
    // The empty names are offered too. Were they left out, the place in the list would no longer
    // be the number that is stored.
    EXPECT_EQ(Entries(1).size(), 10u);
    ASSERT_TRUE(Choose(1, u"c"));
    Save();
    EXPECT_EQ(SavedPayload(0x11), Bytes{2});
}

// The MOS is stored in tenths and limited to 10 to 50, the jitter as whole milliseconds up to 200,
// and the RTP loss in tenths of a percent up to 1000, which is 0xE8, 0x03 in the file. A star is a
// value of its own: 253 for the MOS, 0xFFFD for the loss.
TEST_F(ProfilePages, MosAndThresholdsAreLimitedAndKeepStars) {
    const struct {
        const char* what;
        WORD subId;
        Bytes before;
        // Counted among the rows shown. With the MOS 251 its row is gone and the jitter is row 1.
        int row;
        // Digits beyond the tenths are dropped and not rounded: "4,35" is stored as 43. For a star
        // the first character is enough, so "*x" counts as "*".
        const char16_t* typed;
        std::u16string shown;
        Bytes after;
    } cases[] = {
        {"a MOS above 5", 0x13, {30}, 1, u"5.7", u"5.0", {50}},
        {"a MOS below 1", 0x13, {30}, 1, u"0.4", u"1.0", {10}},
        {"a comma is the MOS's decimal sign", 0x13, {30}, 1, u"4,3", u"4.3", {43}},
        {"a threshold MOS with a comma", 0x26, {30, 30, 10, 0}, 1, u"4,35", u"4.3", {43, 30, 10, 0}},
        {"a jitter above 200", 0x26, {30, 30, 10, 0}, 2, u"250", u"200 ms", {30, 200, 10, 0}},
        {"a jitter with decimals refused", 0x26, {30, 30, 10, 0}, 2, u"12.5", u"30 ms", {30, 30, 10, 0}},
        {"a star in the RTP loss", 0x26, {30, 30, 10, 0}, 3, u"*", u"*", {30, 30, 0xFD, 0xFF}},
        {"a star in the MOS", 0x26, {30, 30, 10, 0}, 1, u"*x", u"*", {253, 30, 10, 0}},
        {"an absent MOS moves jitter up", 0x26, {251, 30, 10, 0}, 1, u"7", u"7 ms", {251, 7, 10, 0}},
        {"an RTP loss above 100", 0x26, {30, 30, 10, 0}, 3, u"150", u"100.0 %", {30, 30, 0xE8, 0x03}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Show(c.subId, c.before);
        // A case whose bytes stay the same is one where the input must be refused. A new case
        // whose typed value equals the stored one would wrongly take this branch.
        if (Bytes(c.after) == c.before)
            TypeRefused(c.row, c.typed);
        else
            Type(c.row, c.typed);
        // After a refusal this is the old value, "30 ms" for the typed "12.5".
        EXPECT_EQ(Value(c.row), c.shown);
        Save();
        EXPECT_EQ(SavedPayload(c.subId), c.after);
    }
}

// Characters that are no digits are dropped without a message, and a message comes up when too
// many digits are left. The phone number also keeps its leading plus.
TEST_F(ProfilePages, TrunkNumbersKeepTheirDigits) {
    const struct {
        const char* what;
        WORD subId;
        Bytes before;
        int row;
        const char16_t* typed;
        int message;
        std::u16string shown;
        // In the range sub-block the start lies at 1 to 8 and the end at 9 to 16. An end below the
        // start is raised to it, and the comparison is by number: against "0100" the typed 99
        // becomes 100, stored as "100" without the leading zero.
        Bytes after;
    } cases[] = {
        {"letters leave an extension", 0x29, Bytes(20, 0), 1, u"12a4b", 0, u"124",
         Patched(Bytes(20, 0), 0, Ascii("124"))},
        {"a long extension is cut", 0x29, Bytes(20, 0), 2, u"123456", 4, u"1234",
         Patched(Bytes(20, 0), 5, Ascii("1234"))},
        {"a phone number keeps its plus", 0x28, Bytes(16, 0), 1, u"+1 (2) 3", 0, u"+123",
         Patched(Bytes(16, 0), 0, Ascii("+123"))},
        {"an end below the start", 0x3b, Patched(Bytes(17, 0), 1, Ascii("100")), 3, u"50", 0, u"100",
         Patched(Patched(Bytes(17, 0), 1, Ascii("100")), 9, Ascii("100"))},
        {"the start read as a number", 0x3b, Patched(Bytes(17, 0), 1, Ascii("0100")), 3, u"99", 0, u"100",
         Patched(Patched(Bytes(17, 0), 1, Ascii("0100")), 9, Ascii("100"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Show(c.subId, c.before);
        qx::testkit::MessageBoxSeen seen;
        // Answers the box for the one case that is cut, an extension of 5 bytes that holds 4
        // digits and a zero.
        if (c.message) AnswerBox(IDOK, &seen);
        Type(c.row, c.typed);
        EXPECT_EQ(seen.seen, c.message != 0);
        EXPECT_EQ(Value(c.row), c.shown);
        Save();
        EXPECT_EQ(SavedPayload(c.subId), c.after);
    }
}

// Byte 0 holds the place of the selected extension and not its text. With equal texts in the list
// the place picked has to be stored, since the text alone cannot tell them apart.
TEST_F(ProfilePages, SelectedExtensionIsStoredByItsPlace) {
    // Extensions "7", "8", "7", "": the "7" picked is stored, the first one
    // as the second.
    const Bytes block = Patched(Bytes(21, 0), 0, {0, '7', 0, 0, 0, 0, '8', 0, 0, 0, 0, '7'});
    Show(0x34, block);
    // Choosing by text takes the first match, so place 0 is expected.
    ASSERT_TRUE(Choose(1, u"7"));
    Save();
    EXPECT_EQ(SavedPayload(0x34).at(0), 0);
    Show(0x34, block);
    // Picks the third entry by its place. It shows the same "7", yet 2 must be stored.
    ASSERT_TRUE(ChooseAt(1, 2));
    Save();
    EXPECT_EQ(SavedPayload(0x34).at(0), 2);
    // The other way round: the cell already shows "7" from place 2, and picking place 0 must count
    // as a change although the text stays the same.
    Show(0x34, Patched(block, 0, {2}));
    ASSERT_TRUE(ChooseAt(1, 0));
    Save();
    EXPECT_EQ(SavedPayload(0x34).at(0), 0);
    // An extension changed: the list offers its new text at once.
    Show(0x34, Patched(block, 0, {2, '7', 0, 0, 0, 0, '8', 0, 0, 0, 0, '6'}));
    // Row 3 is the second extension, because the selection is row 1. Its "8" becomes "9" here.
    Type(3, u"9");
    // The old text must be gone from the list, and the failed choice must leave the selection at
    // 2.
    EXPECT_FALSE(Choose(1, u"8"));
    Save();
    EXPECT_EQ(SavedPayload(0x34).at(0), 2);
    EXPECT_EQ(SavedPayload(0x34).at(6), '9');
}

} // namespace voipprofilepages_test
