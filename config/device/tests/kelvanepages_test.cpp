// The copper test unit's settings pages on files on disk: rows left out
// for the absent-setting marker, frequencies offered by the mask, and the
// wire type and auto-test profile names of the other blocks.
#include "copperpages.h"
#include "device_page_fixture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace kelvanepages_test {

namespace {

using Bytes = std::vector<BYTE>;
using Lines = std::vector<std::pair<std::u16string, std::u16string>>;
using Blocks = std::vector<std::pair<WORD, Bytes>>;

// A block's payload from +5 with a name at offset, width bytes padded with pad.
Bytes Named(int length, int offset, const std::string& name, int width, char pad) {
    Bytes payload(size_t(std::max(length, offset + width) - 5), 0);
    std::string text = name;
    text.resize(size_t(width), pad);
    std::copy(text.begin(), text.end(), payload.begin() + (offset - 5));
    payload.resize(size_t(length - 5));
    return payload;
}
// A wire type table of 20 entries whose entry i is named stem + (i + 1).
Bytes WireTable(int stride, int name, int width, const std::string& stem) {
    Bytes payload(size_t(4 - 5 + stride * 20 + 1), 0);
    for (int i = 0; i < 20; ++i) {
        std::string text = stem + std::to_string(i + 1);
        text.resize(size_t(width), '\0');
        std::copy(text.begin(), text.end(), payload.begin() + (4 - 5 + stride * i + name));
    }
    return payload;
}

struct KelvanePages : DevicePageFixture {};

} // namespace

TEST_F(KelvanePages, SettingsRowsFollowTheirBytes) {
    const struct {
        const char* what;
        WORD id;
        Bytes fields;
        Lines shown;
    } cases[] = {
        {"frequency absent", 0x105, {0x3f, 251, 2}, {{u"Iso-R measure limit:", u"100 MOhm"}}},
        {"all of the oldest",
         0x105,
         {0x3f, 5, 3},
         {{u"C frequency:", u"1 kHz"}, {u"Iso-R measure limit:", u"1000 MOhm"}}},
        {"frequency not offered",
         0x105,
         {0x05, 1, 0},
         {{u"C frequency:", u""}, {u"Iso-R measure limit:", u"1 MOhm"}}},
        {"profiles absent", 0xed, {0x3f, 0, 251, 251, 251}, {{u"C frequency:", u"Auto"}}},
        {"newest",
         0xee,
         {1, 1, 0, 255, 251},
         {{u"Iso-R measure limit:", u"10 MOhm"},
          {u"Susceptibility:", u"Insecure (fast)"},
          {u"Polarity:", u"Standard"},
          {u"Wire profile:", u"No wire type"}}},
        {"newest, values without options",
         0xee,
         {251, 2, 7, 20, 0},
         {{u"Susceptibility:", u""},
          {u"Polarity:", u""},
          {u"Wire profile:", u""},
          {u"Auto test profile:", u""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShowWith(c.id, c.fields, {});
        EXPECT_EQ(Shown(), c.shown);
        // A save of the untouched page changes nothing.
        Save();
        EXPECT_EQ(SavedFields(c.id), c.fields);
    }
}

TEST_F(KelvanePages, FrequenciesAreOfferedByTheMask) {
    ShowWith(0xed, {0x05, 1, 0, 255, 0}, {});
    EXPECT_EQ(Entries(1), (std::vector<std::u16string>{u"Auto", u"20 Hz"}));
    EXPECT_EQ(Value(1), u"");
    ASSERT_TRUE(Choose(2, u"100 MOhm"));
    Save();
    EXPECT_EQ(SavedFields(0xed), (Bytes{0x05, 1, 2, 255, 0}));

    ShowWith(0xed, {0x05, 1, 0, 255, 0}, {});
    ASSERT_TRUE(Choose(1, u"20 Hz"));
    Save();
    EXPECT_EQ(SavedFields(0xed), (Bytes{0x05, 2, 0, 255, 0}));
}

TEST_F(KelvanePages, WireProfilesComeFromTheLastTwentyEntryTable) {
    const Blocks blocks = {{0xe8, WireTable(28, 3, 25, "Old")},
                           {0xe8, WireTable(28, 3, 25, "New")},
                           {0xdd, WireTable(33, 8, 25, "Tenths")}}; // not one the page lists
    ShowWith(0xee, {0, 0, 0, 4, 0}, blocks);
    EXPECT_EQ(Value(4), u"New5");
    const std::vector<std::u16string> entries = Entries(4);
    ASSERT_EQ(entries.size(), 21u);
    EXPECT_EQ(entries.front(), u"No wire type");
    EXPECT_EQ(entries.back(), u"New20");
    ASSERT_TRUE(Choose(4, u"New17"));
    Save();
    EXPECT_EQ(SavedFields(0xee), (Bytes{0, 0, 0, 16, 0}));

    // A 15-byte name keeps its blanks; a wire type named "No wire type"
    // cannot be chosen: the name stores 255.
    Bytes blanks = WireTable(18, 3, 15, "Short");
    const std::string named = "No wire type";
    std::fill_n(blanks.begin() + (4 - 5 + 18 * 2 + 3), 15, ' ');
    std::copy(named.begin(), named.end(), blanks.begin() + (4 - 5 + 18 * 2 + 3));
    ShowWith(0xed, {0x3f, 0, 0, 2, 0}, {{0xe5, blanks}});
    EXPECT_EQ(Value(3), u"No wire type   ");
    ASSERT_TRUE(Choose(3, u"No wire type"));
    Save();
    EXPECT_EQ(SavedFields(0xed), (Bytes{0x3f, 0, 0, 255, 0}));

    // Without a table only "No wire type" is offered.
    ShowWith(0xed, {0x3f, 0, 0, 3, 0}, {});
    EXPECT_EQ(Entries(3), std::vector<std::u16string>{u"No wire type"});
    EXPECT_EQ(Value(3), u"");
}

TEST_F(KelvanePages, AutoTestProfilesOfTheListedLayoutsInBlockOrder) {
    const Blocks blocks = {{0x10f, Named(0xb4, 0x9b, "First", 24, ' ')},
                           {0x139, Named(1300, 0x4f2, "Newest", 24, ' ')},
                           {0x114, Named(0xd2, 0xb9, "Third", 24, '\0')},
                           {0x10f, Named(0xa0, 0x9b, "Cut", 24, '\0')}}; // the block ends inside the name
    ShowWith(0xee, {0, 0, 0, 255, 1}, blocks);
    EXPECT_EQ(Entries(5), (std::vector<std::u16string>{u"First                   ", u"Third", u"Cut"}));
    EXPECT_EQ(Value(5), u"Third");
    ASSERT_TRUE(Choose(5, u"Cut"));
    Save();
    EXPECT_EQ(SavedFields(0xee), (Bytes{0, 0, 0, 255, 2}));

    ShowWith(0xed, {0x3f, 0, 0, 255, 1}, blocks);
    EXPECT_EQ(Entries(4), (std::vector<std::u16string>{u"First                   ", u"Cut"}));
    EXPECT_EQ(Value(4), u"Cut");
}

// The root's Discard copies the configuration's body back under a shown
// page: the page's next edit finds the other blocks again and writes only
// into its own block (the sanitizer build catches any pointer kept into
// the discarded body).
TEST_F(KelvanePages, EditsAfterARootDiscardLookAgain) {
    const Blocks blocks = {{0xe9, WireTable(32, 7, 25, "Wire")},
                           {0x10f, Named(0xb4, 0x9b, "First", 24, '\0')},
                           {0x114, Named(0xd2, 0xb9, "Second", 24, '\0')}};
    const struct {
        WORD id;
        Bytes fields;
        int row;
        std::u16string before, chosen;
        Bytes saved;
    } cases[] = {
        {0xee, {0, 0, 0, 1, 0}, 4, u"Wire2", u"Wire20", {0, 0, 0, 19, 0}},
        {0xee, {0, 0, 0, 1, 0}, 5, u"First", u"Second", {0, 0, 0, 1, 1}},
        {0xe6, {1}, 1, u"Wire2", u"Wire7", {6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        ShowWith(c.id, c.fields, blocks);
        ASSERT_TRUE(Choose(c.row, u"Wire3") || Choose(c.row, u"Second"));
        Discard();
        ASSERT_EQ(tree.m_pCurPage, page);
        EXPECT_EQ(Fields(), c.fields);
        page->Transfer(FALSE);
        EXPECT_EQ(Value(c.row), c.before);
        ASSERT_TRUE(Choose(c.row, c.chosen));
        EXPECT_EQ(Fields(), c.saved);
        Save();
        EXPECT_EQ(SavedFields(c.id), c.saved);
    }
}

} // namespace kelvanepages_test
