// The tester's settings pages in the editor's tree on files on disk: each
// block opens its page with its rows, choices gated by the device's
// features or by the block, and the rules of the pages with their own.
#include "devicepages.h"
#include "device_page_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace settingspages_test {

namespace {

using Bytes = std::vector<BYTE>;
using Lines = std::vector<std::pair<std::u16string, std::u16string>>;
using Texts = std::vector<std::u16string>;

// Fixture for pages whose choices depend on the device's features. Offer works on the page already
// open, so Show has to come first.
struct SettingsPages : DevicePageFixture {
    // The device's features as the page sees them, and the page filled again.
    void Offer(std::initializer_list<int> features) {
        // Every flag is cleared first, so features of an earlier Offer do not carry over:
        // Offer({72, 73}) after Offer({72, 75, 85}) leaves French and Portugal out.
        for (int f = 0; f < CONFIG_FEATURE_COUNT; ++f)
            (*page->m_pFlags)[f] = 0;
        for (int f : features)
            (*page->m_pFlags)[f] = 1;
        // The lists are built when the page is filled, so new flags show only after this transfer
        // from the block to the page.
        page->Transfer(FALSE);
    }
};

// One block and its expected page. The fields serve both as the input and as the bytes expected
// after the save.
struct PageCase {
    WORD id;
    Bytes fields;
    Lines shown;
};

} // namespace

TEST_F(SettingsPages, EveryBlockOpensItsPageWithItsRowsAndSavesUnchanged) {
    // List rows store a number, not the text: 0xD3 with {1, 5} shows Step 2 and Step 6. In 0xCE
    // the first byte is the chosen language and the rest are the languages offered, so 3 has to be
    // among them to show French.
    const std::vector<PageCase> cases = {
        {0xC2, {15}, {{u"Display contrast: ( 0 = low, 15 = high )", u"15"}}},
        {0xD1, {7}, {{u"Display brightness: ( 0 = low, 15 = high )", u"7"}}},
        {0xC4, {1}, {{u"Handset:", u"Extern"}}},
        {0xC6, {6}, {{u"Baudrate:", u"230400"}}},
        {0xC7, {0}, {{u"Alarm bell:", u"On"}}},
        {0xC8, {1}, {{u"Battery type:", u"Accu"}}},
        {0xCA, {1}, {{u"Voice coding:", u"\u00b5 law"}}},
        {0xCD, {1}, {{u"Background charging / automatic charging:", u"Off"}}},
        {0xD4, {0}, {{u"Jingle:", u"On"}}},
        {0xCC, {1}, {{u"Trace / Remote mode:", u"Always on"}}},
        {0xCF,
         {0, 2},
         {{u"Automatic shutdown:", u"after  5 minutes"}, {u"Lighting off:", u"after 5 minutes"}}},
        {0xD2, {48}, {{u"VDC threshold from POTS to ISDN:", u"48 V"}}},
        {0xD3, {1, 5}, {{u"Start volume:", u"Step 2"}, {u"End volume:", u"Step 6"}}},
        {0xCE, {3, 1, 3, 14}, {{u"Language:", u"French"}}},
        // A stored step above 6 shows none.
        {0xD3, {7, 0}, {{u"Start volume:", u""}, {u"End volume:", u"Step 1"}}},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id);
        Show(c.id, c.fields);
        EXPECT_EQ(Shown(), c.shown);
        // Applying writes the rows back to the block, so a stored value without a matching choice,
        // such as step 7, has to survive it before the file is compared.
        Apply();
        EXPECT_EQ(Fields(), c.fields);
        Save();
        EXPECT_EQ(SavedFields(c.id), c.fields);
    }
}

TEST_F(SettingsPages, CallNumbersKeepDigitsOnly) {
    // Ten numbers of 25 bytes each: row n starts at 25 * (n - 1), so row 2 reads from 25 and row
    // 10 from 225. Row 0 is the heading, which makes 11 rows.
    Bytes fields(250, 0);
    fields[25] = '1';
    fields[26] = '2';
    Show(0xCB, fields);
    ASSERT_EQ(Rows(), 11);
    EXPECT_EQ(Label(2), u"Destination number 1 (used for auto test):");
    EXPECT_EQ(Value(2), u"12");
    EXPECT_EQ(Label(10), u"X.31 number:");
    Type(1, u"+49 (30) 123-45");
    EXPECT_EQ(Value(1), u"493012345");
    // Thirty digits overfill the field: 24 are kept, at 225 to 248, and the last byte, 249, stays
    // zero.
    Type(10, std::u16string(30, u'7'));
    Save();
    Bytes expected = fields;
    const std::string own = "493012345";
    std::copy(own.begin(), own.end(), expected.begin());
    std::fill(expected.begin() + 225, expected.begin() + 249, BYTE('7'));
    // Comparing the whole block also proves that row 2, which was not edited, keeps its "12".
    EXPECT_EQ(SavedFields(0xCB), expected);
}

TEST_F(SettingsPages, VdcThresholdIsClampedAndShownWithItsUnit) {
    const struct {
        const char16_t* typed;
        const char16_t* shown;
        BYTE stored;
    } cases[] = {{u"300", u"255 V", 255}, {u"-4", u"0 V", 0}, {u"abc", u"48 V", 48}, {u"60 V", u"60 V", 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.shown, c.shown + std::char_traits<char16_t>::length(c.shown)));
        // Each case starts again from 48, so the refused text has a known value to fall back on.
        Show(0xD2, {48});
        // A text that is no number is refused and the threshold kept.
        if (std::u16string_view(c.typed) == u"abc")
            TypeRefused(1, c.typed);
        else
            Type(1, c.typed);
        EXPECT_EQ(Value(1), c.shown);
        EXPECT_EQ(Fields(), Bytes{c.stored});
        Save();
        EXPECT_EQ(SavedFields(0xD2), Bytes{c.stored});
    }
}

TEST_F(SettingsPages, RingVolumeKeepsStartAtOrBelowEnd) {
    // Steps are stored from zero, so Step 6 is 5. The edited row wins and the other moves only if
    // the order would break: {1, 3} with start Step 3 becomes {2, 3}, the end untouched.
    const struct {
        Bytes fields;
        int row;
        const char16_t* step;
        Bytes stored;
    } cases[] = {
        {{0, 2}, 1, u"Step 6", {5, 5}}, // start raised above the end: the end follows
        {{4, 6}, 2, u"Step 2", {1, 1}}, // end lowered below the start: the start follows
        {{1, 3}, 1, u"Step 3", {2, 3}},
    };
    for (const auto& c : cases) {
        Show(0xD3, c.fields);
        ASSERT_TRUE(Choose(c.row, c.step));
        EXPECT_EQ(Fields(), c.stored);
        Save();
        EXPECT_EQ(SavedFields(0xD3), c.stored);
    }
}

TEST_F(SettingsPages, TraceModeZeroShowsOnceOnAndIsKeptUntilEdited) {
    Show(0xCC, {0});
    EXPECT_EQ(Value(1), u"Once on");
    EXPECT_EQ(Fields(), Bytes{0});
    Save();
    EXPECT_EQ(SavedFields(0xCC), Bytes{0});
}

TEST_F(SettingsPages, LanguagesAreOfferedByFeaturesOrByTheBlock) {
    Show(0xC1, {3});
    Offer({72, 75, 85});
    // The stored byte is the language's own number, not its place in the list: French is second
    // here but stored as 3.
    EXPECT_EQ(Entries(1), (Texts{u"German", u"French", u"Portugal"}));
    EXPECT_EQ(Value(1), u"French");
    Offer({72, 73});
    EXPECT_EQ(Entries(1), (Texts{u"German", u"English"}));
    EXPECT_EQ(Value(1), u""); // French is not offered: shown as none, kept
    Touch(1);
    EXPECT_EQ(Fields(), Bytes{3});
    ASSERT_TRUE(Choose(1, u"English"));
    EXPECT_EQ(Fields(), Bytes{1});
    Save();

    Show(0xC9, {2});
    Offer({87, 89});
    EXPECT_EQ(Entries(1), (Texts{u"No line power", u"Also restricted power"}));
    EXPECT_EQ(Value(1), u"Also restricted power");
    // With no feature set the list is empty, and touching the row must still leave the stored 2
    // alone.
    Offer({});
    EXPECT_TRUE(Entries(1).empty());
    Touch(1);
    EXPECT_EQ(Fields(), Bytes{2});
    Save();

    // The block's own list: only +4 is ever written.
    Show(0xCE, {7, 14, 0, 9});
    // The list does not follow the block's order: Finland, stored as 14, is the first code in the
    // block but the last entry. The current 7 is not among the codes, so the row shows empty.
    EXPECT_EQ(Entries(1), (Texts{u"German", u"Polish", u"Finland"}));
    EXPECT_EQ(Value(1), u"");
    Touch(1);
    EXPECT_EQ(Fields(), (Bytes{7, 14, 0, 9}));
    ASSERT_TRUE(Choose(1, u"Finland"));
    Save();
    EXPECT_EQ(SavedFields(0xCE), (Bytes{14, 14, 0, 9}));
}

} // namespace settingspages_test
