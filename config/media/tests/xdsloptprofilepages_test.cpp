// ADSL profile properties: the name with its blanks, the cut at 15 and 24
// characters in the "Please note" box, and the availability row of
// feature 108.
#include "hcfg_page_fixture.h"

#include <string>
#include <vector>

namespace xdsloptprofilepages_test {

namespace {

using Bytes = std::vector<BYTE>;
using hcfg_page_bytes::Padded;
constexpr WORD kAccess = 0xA5;

struct ProfileProperties : HcfgPageFixture {
    // Type code 27 offers feature 108, 39 does not.
    void Show(WORD subId, BYTE available, const std::string& name, size_t width, WORD typeCode) {
        // 0x42 lands at block offset 7, the availability byte at 8 and the blank-padded name from
        // 9 on.
        Bytes payload = {0x42, available};
        const Bytes text = Padded(name, width, ' ');
        payload.insert(payload.end(), text.begin(), text.end());
        ShowSubBlock(kAccess, subId, payload, [&](HcfgConfigBuilder& b) { b.wTypeCode = typeCode; });
    }
};

} // namespace

TEST_F(ProfileProperties, NameKeepsItsBlanksAndTheRowOfFeature108) {
    Show(0x01, 1, "Tenletters", 15, 27);
    EXPECT_EQ(PageClass(), "CAdslProfileName");
    EXPECT_EQ(Shown(),
              (HcfgLines{{u"Name (max. 15 signs):", u"Tenletters     "}, {u"Profile available:", u"Yes"}}));
    ASSERT_TRUE(Choose(2, u"No"));
    Save();
    // Only the availability byte changes, from 1 to 0. The leading 0x42 and the padded name must
    // come back as they were.
    Bytes expected = {0x42, 0};
    const Bytes name = Padded("Tenletters", 15, ' ');
    expected.insert(expected.end(), name.begin(), name.end());
    const Bytes saved = SavedBlock(kAccess, 0x01);
    EXPECT_EQ(Bytes(saved.begin() + 7, saved.end()), expected);

    // Without the feature: the name row only, +8 neither shown nor written.
    Show(0x80, 7, "Office", 24, 39);
    EXPECT_EQ(PageClass(), "CAdslProfileName2");
    EXPECT_EQ(Shown(), (HcfgLines{{u"Name (max. 24 characters):", u"Office" + std::u16string(18, u' ')}}));
    // An emptied name is stored as 24 blanks, not zeros. The expected 26 bytes are the untouched
    // 0x42 and 7 followed by those blanks.
    Type(1, u"");
    Save();
    const Bytes blank = SavedBlock(kAccess, 0x80);
    EXPECT_EQ(Bytes(blank.begin() + 7, blank.end()), Padded("\x42\x07", 26, ' '));
}

TEST_F(ProfileProperties, ALongNameIsCutWithThePleaseNoteBox) {
    const struct {
        WORD subId;
        size_t width;
        const char16_t* typed;
        const char16_t* box; // none: no box
        std::string stored;
    } cases[] = {
        {0x01, 15, u"abcdefghijklmno", nullptr, "abcdefghijklmno"},
        {0x01, 15, u"abcdefghijklmnopqrst", u"Only the first 15 characters are used.", "abcdefghijklmno"},
        {0x80, 24, u"abcdefghijklmnopqrstuvwxyz0123", u"Only the first 24 characters are used.",
         "abcdefghijklmnopqrstuvwx"},
        {0x80, 24, u"x  ", nullptr, "x"},
    };
    for (const auto& c : cases) {
        // The trace number is the length of the typed text: 15, 20, 30 or 3.
        SCOPED_TRACE(std::u16string(c.typed).size());
        // Each case loads a fresh page, so no cut name carries over into the next one.
        Show(c.subId, 0, "old", c.width, 27);
        qx::testkit::MessageBoxSeen seen;
        // The answer has to be set up before typing, because the box opens while the edit ends.
        // Without an expected box nothing is armed and seen stays false.
        if (c.box) AnswerBox(IDOK, &seen);
        Type(1, c.typed);
        EXPECT_EQ(seen.seen, c.box != nullptr);
        if (c.box) {
            EXPECT_EQ(seen.text, c.box);
            EXPECT_EQ(seen.caption, u"Please note");
        }
        Save();
        // The name starts at 9, behind the 0x42 and the availability byte. A typed "x  " equals
        // "x" here, since blanks fill the field anyway.
        const Bytes saved = SavedBlock(kAccess, c.subId);
        EXPECT_EQ(Bytes(saved.begin() + 9, saved.end()), Padded(c.stored, c.width, ' '));
    }
}

} // namespace xdsloptprofilepages_test
