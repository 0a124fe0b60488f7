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
        {0x3C, 10, u"640 kBit/s", u"200", u"200 kBit/s", 3, u"192 kBit/s"},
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

} // namespace shdslpages_test
