// The SHDSL pages with rules of their own: fields by the record's form,
// wildcards, the data rate in steps of 64 kbit/s, the power back-off, the
// hex byte strings, the wire selection and the line probing.
#include "hcfg_page_fixture.h"
#include "shdslpages.h"

#include <string>
#include <vector>

namespace shdslpages_test {

namespace {

using Bytes = std::vector<BYTE>;
using hcfg_page_bytes::Patches;
constexpr WORD kAccess = 0xA5;

struct ShdslPages : HcfgPageFixture {
    // The page of a main-table block (fields from +4) or of the access
    // profile's sub-block with the same fields (from +7).
    void ShowForm(bool sub, WORD mainId, WORD subId, const Bytes& fields) {
        if (sub)
            ShowSubBlock(kAccess, subId, fields);
        else
            ShowMainBlock(mainId, fields);
    }
    Bytes Saved(bool sub, WORD mainId, WORD subId) {
        return sub ? SavedBlock(kAccess, subId) : SavedBlock(mainId);
    }
};

} // namespace

// Both forms of the two pages that serve a main-table block and a sub-block:
// the word at +2 puts the fields at +4 or at +7, in the fill and the store.
TEST_F(ShdslPages, FieldsLieWhereTheRecordsFormPutsThem) {
    for (const bool sub : {false, true}) {
        SCOPED_TRACE(sub ? "sub-block" : "main table");
        const size_t first = sub ? 7 : 4;

        ShowForm(sub, 0xB3, 0x22, {12, 37, 9});
        EXPECT_EQ(PageClass(), "CShdslChanSel");
        EXPECT_EQ(Shown(), (HcfgLines{{u"B channels:", u"12"}, {u"Z channels:", u"*"}}));
        ExpectEditSaved([&] { Type(2, u"5"); }, {{u"B channels:", u"12"}, {u"Z channels:", u"5"}},
                        {{first + 1, {5}}}, sub ? kAccess : 0xB3, sub ? 0x22 : -1);

        ShowForm(sub, 0xB4, 0x23, {7, 99});
        EXPECT_EQ(PageClass(), "CShdslPowerBackoff");
        EXPECT_EQ(Shown(), (HcfgLines{{u"Power back off:", u"7 db"}}));
        Type(1, u"31");
        EXPECT_EQ(Value(1), u"30 db");
        Type(1, u"-2");
        EXPECT_EQ(Value(1), u"0 db");
        Type(1, u"12 db");
        Save();
        const Bytes saved = Saved(sub, 0xB4, 0x23);
        ASSERT_EQ(saved.size(), first + 2);
        EXPECT_EQ(saved[first], 12);
        EXPECT_EQ(saved[first + 1], 99);
    }
}

// Typed channel counts: clamped, the wildcard only as exactly "*".
TEST_F(ShdslPages, ChannelCountsAreClampedAndTheWildcardIsExactlyAStar) {
    const struct {
        WORD subId;
        int row;
        const char16_t* typed;
        const char16_t* shown;
        BYTE stored;
    } cases[] = {
        {0x22, 1, u"40", u"36", 36}, {0x22, 1, u"1", u"3", 3},  {0x22, 2, u"9", u"7", 7},
        {0x22, 2, u"-1", u"0", 0},   {0x22, 1, u"*", u"*", 37}, {0x22, 2, u"*", u"*", 37},
        {0x22, 1, u"*5", u"3", 3},   {0x22, 2, u"*5", u"0", 0}, {0x3E, 1, u"95", u"89", 89},
        {0x3E, 1, u"*", u"*", 90},   {0x3E, 2, u"*", u"*", 90}, {0x3E, 1, u"40", u"40", 40},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n++);
        ShowSubBlock(kAccess, c.subId, {10, 4});
        EXPECT_EQ(PageClass(), c.subId == 0x22 ? "CShdslChanSel" : "CShdslChanSelBis");
        Type(c.row, c.typed);
        EXPECT_EQ(Value(c.row), c.shown);
        EXPECT_EQ(PageBlock().at(6 + size_t(c.row)), c.stored);
        // The next fill shows the wildcard as a star again.
        page->Transfer(FALSE);
        EXPECT_EQ(Value(c.row), c.shown);
        Save();
        EXPECT_EQ(SavedBlock(kAccess, c.subId).at(6 + size_t(c.row)), c.stored);
    }
}

TEST_F(ShdslPages, DataRateIsStoredInStepsOf64) {
    const struct {
        WORD subId;
        BYTE before;
        const char16_t* filled;
        const char16_t* typed;
        const char16_t* shown;
        BYTE stored;
        const char16_t* refilled;
    } cases[] = {
        {0x3C, 10, u"640 kBit/s", u"200", u"192 kBit/s", 3, u"192 kBit/s"},
        {0x3C, 3, u"192 kBit/s", u"300", u"256 kBit/s", 4, u"256 kBit/s"},
        {0x3C, 10, u"640 kBit/s", u"3000", u"2304 kBit/s", 36, u"2304 kBit/s"},
        {0x3C, 10, u"640 kBit/s", u"*", u"*", 37, u"*"},
        {0x3C, 37, u"*", u"100", u"192 kBit/s", 3, u"192 kBit/s"},
        {0x3C, 90, u"5760 kBit/s", u"*5", u"192 kBit/s", 3, u"192 kBit/s"},
        {0x3D, 90, u"*", u"6000", u"5696 kBit/s", 89, u"5696 kBit/s"},
        {0x3D, 10, u"640 kBit/s", u"*", u"*", 90, u"*"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n++);
        ShowSubBlock(kAccess, c.subId, {c.before});
        EXPECT_EQ(PageClass(), c.subId == 0x3C ? "CShdslDatarate" : "CShdslDatarateBis");
        EXPECT_EQ(Shown(), (HcfgLines{{u"Data rate:", c.filled}}));
        Type(1, c.typed);
        EXPECT_EQ(Value(1), c.shown);
        Save();
        EXPECT_EQ(SavedBlock(kAccess, c.subId), (Bytes{8, 0, 0xA5, 0, 0, BYTE(c.subId), 0, c.stored}));
        ASSERT_NE(OpenPage(kAccess, c.subId), nullptr);
        EXPECT_EQ(Value(1), c.refilled);
    }
}

// Every profile page shows its block and saves it untouched byte for byte
// (an unknown wire keeps its flag 0, a hidden probing entry its state 2).
TEST_F(ShdslPages, ProfilePagesShowTheirBlocksAndSaveThemUnchanged) {
    const std::vector<HcfgPageCase> cases = {
        {0x27, "CShdslSyncWord", {3, 0x12, 0xAB, 0x05, 0xEE, 0xEE, 0xEE}, {{u"Sync word:", u"12 AB 05 "}}},
        {0x29, "CShdslVendorInfoField", {0, 1, 2}, {{u"Vendor info field:", u""}}},
        {0x47,
         "CShdslWireSelect",
         {0, 1, 1, 1, 2, 0, 9, 1},
         {{u"Master:", u"Wire 4/5"},
          {u"Slave 1:", u"Wire 1/2"},
          {u"Slave 2:", u"unknown"},
          {u"Slave 3:", u""}}},
        {0x2f,
         "CShdslLineProbing",
         {0xF6, 21, 0, 0x81, 2, 1, 3, 2, 1, 0, 9, 7},
         {{u"Line probing 1:", u"Current condition SNR up"},
          {u"Line probing 3:", u"Not used"},
          {u"Line probing 4:", u""},
          {u"Current condition SNR US:", u"-10 dB"},
          {u"Current condition SNR DS:", u"21 dB"},
          {u"Worst case G.991.2 SNR US:", u"0 dB"},
          {u"Worst case G.991.2 SNR DS:", u"-127 dB"}}},
    };
    EXPECT_EQ(ExpectEveryPageSavesUnchanged(kAccess, cases), cases.size());
}

TEST_F(ShdslPages, HexStringsStoreTheirCountAndAtMostTheirBytes) {
    const Bytes sync = {3, 0x12, 0xAB, 0x05, 0xEE, 0xEE, 0xEE};
    const struct {
        WORD subId;
        Bytes before;
        const char16_t* typed;
        Patches patches;
    } cases[] = {
        {0x27, sync, u"1234", {{7, {1, 0x12}}}},
        {0x27, sync, u"12 AB 05 7F 01 02 03", {{7, {6, 0x12, 0xAB, 0x05, 0x7F, 0x01, 0x02}}}},
        {0x27, sync, u"zz 01", {{7, {2, 0, 1}}}},
        {0x27, sync, u"", {{7, {0}}}},
        {0x29, {0, 1, 2}, u"0A 0B 0C", {{7, {2, 0x0A, 0x0B}}}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n++);
        ShowSubBlock(kAccess, c.subId, c.before);
        ExpectEditSaved([&] { Type(1, c.typed); }, {}, c.patches, kAccess, c.subId);
    }
    // A count above the field's room shows the room's bytes only.
    ShowSubBlock(kAccess, 0x27, {9, 1, 2, 3, 4, 5, 6});
    EXPECT_EQ(Value(1), u"01 02 03 04 05 06 ");
    Save();
    ShowSubBlock(kAccess, 0x29, {7, 0xA0, 0xB0});
    EXPECT_EQ(Value(1), u"A0 B0 ");
    Save();
}

TEST_F(ShdslPages, AChosenWireMovesOffTheRowThatHeldIt) {
    // Master 4/5, slave 1 1/2, slave 2 unknown (its byte 7/8), slave 3 3/6.
    ShowSubBlock(kAccess, 0x47, {0, 1, 1, 1, 3, 0, 2, 1});
    EXPECT_EQ(Entries(1), (std::vector<std::u16string>{u"Wire 4/5", u"Wire 1/2", u"Wire 3/6", u"Wire 7/8"}));
    ASSERT_TRUE(Choose(1, u"Wire 1/2"));
    EXPECT_EQ(Shown(), (HcfgLines{{u"Master:", u"Wire 1/2"},
                                  {u"Slave 1:", u"Wire 4/5"},
                                  {u"Slave 2:", u"unknown"},
                                  {u"Slave 3:", u"Wire 3/6"}}));
    // The unknown row takes slave 3's wire: slave 3 becomes unknown rather
    // than a second row on the same wire.
    ASSERT_TRUE(Choose(3, u"Wire 3/6"));
    EXPECT_EQ(Value(4), u"unknown");
    // The remembered wires follow: slave 1 choosing 3/6 again moves slave 2
    // onto slave 1's 4/5.
    ASSERT_TRUE(Choose(2, u"Wire 3/6"));
    EXPECT_EQ(Shown(), (HcfgLines{{u"Master:", u"Wire 1/2"},
                                  {u"Slave 1:", u"Wire 3/6"},
                                  {u"Slave 2:", u"Wire 4/5"},
                                  {u"Slave 3:", u"unknown"}}));
    Save();
    EXPECT_EQ(SavedBlock(kAccess, 0x47), (Bytes{15, 0, 0xA5, 0, 0, 0x47, 0, 1, 1, 2, 1, 0, 1, 2, 0}));
}

TEST_F(ShdslPages, LineProbingCriteriaRankAndMarginsAreClamped) {
    const Bytes margins = {0, 0, 0, 0};
    const auto entries = [&](std::initializer_list<BYTE> pairs) {
        Bytes out = margins;
        out.insert(out.end(), pairs);
        return out;
    };
    // The list is ranked when one of its rows is edited; a row the ranking
    // leaves as it was shown keeps its bytes.
    const struct {
        const char* what;
        Bytes before;
        int row; // picked in
        const char16_t* pick;
        std::vector<std::u16string> after; // the criteria rows after the edit
        Patches patches;
    } cases[] = {
        {"a repeat and the rows behind the gap",
         entries({0, 1, 0, 1, 2, 1, 3, 1}),
         4,
         u"Worst case G.991.2 SNR down",
         {u"Current condition SNR down", u"Not used", u"Not used", u"Not used"},
         {{14, {0}}, {16, {0}}, {18, {0}}}},
        {"a first entry unused",
         entries({0, 0, 2, 1, 9, 0, 9, 0}),
         3,
         u"Worst case G.991.2 SNR up",
         {u"Not used", u"Current condition SNR up", u"Worst case G.991.2 SNR up", u"Not used"},
         {{15, {3, 1}}}},
        {"a used state other than 1 and a used criterion 255, not edited",
         entries({3, 7, 1, 1, 255, 1, 0, 0}),
         2,
         u"Current condition SNR down",
         {u"Worst case G.991.2 SNR up", u"Current condition SNR down", u"Not used", u"Not used"},
         {{13, {0}}}},
        {"a hidden entry keeps its bytes",
         entries({1, 1, 1, 2, 1, 1, 2, 1}),
         3,
         u"Worst case G.991.2 SNR up",
         {u"Worst case G.991.2 SNR down", u"Not used", u"Not used"},
         {{16, {0}}, {18, {0}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShowSubBlock(kAccess, 0x2f, c.before);
        ExpectEditSaved(
            [&] {
                Touch(1); // no edit: nothing ranked
                ASSERT_TRUE(Choose(c.row, c.pick));
                std::vector<std::u16string> rows;
                for (int r = 1; r <= int(c.after.size()); ++r)
                    rows.push_back(Value(r));
                EXPECT_EQ(rows, c.after);
            },
            {}, c.patches, kAccess, 0x2f);
    }
    // A block cut inside entry 4: its row is grey and empty, nothing is written.
    ShowSubBlock(kAccess, 0x2f, entries({0, 1, 1, 1, 2, 1, 3}));
    ASSERT_EQ(Rows(), 9);
    EXPECT_EQ(Value(4), u"");
    EXPECT_TRUE(Grid().GetItemState(4, 1) & GVIS_READONLY);
    ExpectEditSaved([&] { Touch(1); }, {}, {}, kAccess, 0x2f);

    // The hidden entry leaves a gap in the numbering, not in the rows.
    ShowSubBlock(kAccess, 0x2f, entries({0, 1, 1, 2, 2, 1, 3, 1}));
    EXPECT_EQ(Label(2), u"Line probing 3:");
    EXPECT_EQ(Rows(), 8);
    const struct {
        const char16_t* typed;
        const char16_t* shown;
        BYTE stored;
    } typed[] = {
        {u"25", u"21 dB", 21}, {u"-15", u"-10 dB", 0xF6}, {u"-3 dB", u"-3 dB", 0xFD}, {u"x", u"0 dB", 0}};
    for (int m = 0; m < 4; ++m) {
        // "x" is no number: refused, the margin kept.
        if (std::u16string_view(typed[m].typed) == u"x")
            TypeRefused(4 + m, typed[m].typed);
        else
            Type(4 + m, typed[m].typed);
        EXPECT_EQ(Value(4 + m), typed[m].shown);
        EXPECT_EQ(PageBlock().at(7 + size_t(m)), typed[m].stored);
    }
    ASSERT_TRUE(Choose(3, u"Current condition SNR down"));
    EXPECT_EQ(Value(3), u"Not used"); // a repeat of entry 1
    Save();
    EXPECT_EQ(SavedBlock(kAccess, 0x2f),
              (Bytes{19, 0, 0xA5, 0, 0, 0x2f, 0, 21, 0xF6, 0xFD, 0, 0, 1, 1, 2, 2, 1, 3, 0}));
}

} // namespace shdslpages_test
