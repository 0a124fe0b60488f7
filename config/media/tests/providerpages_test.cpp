// The VoIP provider lists and the provider page of a VoIP profile: marks
// per layout, rows up to the first "Not used", rows written back into the
// entries they came from, and the providers a list offers.
#include "hcfg_page_fixture.h"
#include "mediapages.h"

#include <functional>
#include <string>
#include <vector>

namespace providerpages_test {

namespace {

using Bytes = std::vector<BYTE>;
using Texts = std::vector<std::u16string>;
constexpr WORD kVoip = 0xA0;

// A list's entries {value, state} from offset 4, the rest "Not used" with state 0.
Bytes List(std::initializer_list<std::pair<BYTE, BYTE>> entries, size_t n) {
    // Each entry takes two bytes, so 3 given entries in a list of 10 are followed by 7 pairs of
    // 255 and 0. More than n entries are not cut.
    Bytes out;
    for (const auto& [value, state] : entries) {
        out.push_back(value);
        out.push_back(state);
    }
    while (out.size() < 2 * n) {
        out.push_back(255);
        out.push_back(0);
    }
    return out;
}

struct ProviderPages : HcfgPageFixture {
    void SetUp() override {
        HcfgPageFixture::SetUp();
        // The marks are reset through a static call, not through a page, so each test starts
        // without those an earlier test set.
        HcfgOfferMarks::ResetAll();
    }
    void ShowList(WORD id, const Bytes& fields) {
        std::error_code ec;
        std::filesystem::remove(file, ec);
        HcfgConfigBuilder b;
        // The first entry's value sits in the instance byte's place, so entry i lies at offset 4 +
        // 2 * i of the saved block.
        b.Block(id, Bytes(fields.begin() + 1, fields.end()), fields.front());
        WriteFile(b);
        tree.Rescan();
        ASSERT_NE(OpenPage(id), nullptr);
    }
    Bytes Fields(WORD id) {
        const Bytes block = SavedBlock(id);
        return block.size() < 4 ? Bytes() : Bytes(block.begin() + 4, block.end());
    }
    Texts Values() {
        Texts out;
        // Row 0 is skipped because the value rows start at 1; Rows() counts it too.
        for (int r = 1; r < Rows(); ++r)
            out.push_back(Value(r));
        return out;
    }
};

} // namespace

TEST_F(ProviderPages, ListShowsMarkedProvidersUpToNotUsed) {
    const Bytes list = List({{0, 1}, {1, 1}, {4, 1}}, 10);
    // Three used entries give four rows: the first "Not used" is shown as well and ends the rows,
    // although seven such entries follow.
    ShowList(0x12B, list);
    EXPECT_EQ(PageClass(), "CVoipProviderList02");
    EXPECT_EQ(Values(), (Texts{u"Manually", u"DTAG", u"Vodafone", u"Not used"}));
    EXPECT_EQ(Label(4), u"4. VoIP Provider:");
    // "Manually" is in the list but is not offered in row 2; it stands in row 1, which is
    // read-only.
    EXPECT_EQ(Entries(2), (Texts{u"DTAG", u"Vodafone", u"Not used"}));
    EXPECT_TRUE(Grid().GetItemState(1, 1) & GVIS_READONLY);

    // Row 3 comes from entry 2, so ending the list there turns {4, 1} into {255, 0}. Row 4 is
    // already "Not used", and DTAG is held by row 2, so the last case must leave the stored list
    // as it was.
    const struct {
        const char* what;
        int row;
        const char16_t* chosen;
        Texts after;
        Bytes stored;
    } cases[] = {
        {"Not used ends the list",
         3,
         u"Not used",
         {u"Manually", u"DTAG", u"Not used"},
         List({{0, 1}, {1, 1}, {255, 0}}, 10)},
        {"a repeat becomes Not used",
         3,
         u"DTAG",
         {u"Manually", u"DTAG", u"Not used"},
         List({{0, 1}, {1, 1}, {255, 0}}, 10)},
        {"a provider behind the end", 4, u"DTAG", {u"Manually", u"DTAG", u"Vodafone", u"Not used"}, list},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The list is written anew for each case, because the previous one saved its changes.
        ShowList(0x12B, list);
        ASSERT_TRUE(Choose(c.row, c.chosen));
        EXPECT_EQ(Values(), c.after);
        Save();
        EXPECT_EQ(Fields(0x12B), c.stored);
    }
}

TEST_F(ProviderPages, HiddenEntriesKeepTheirBytes) {
    // Entry 1 is hidden (state 2): row 2 shows entry 2, and goes back there.
    const Bytes list = List({{0, 1}, {6, 2}, {1, 1}, {255, 0}}, 15);
    ShowList(0x14C, list);
    EXPECT_EQ(Values(), (Texts{u"Manually", u"DTAG", u"Not used"}));
    EXPECT_EQ(Entries(2), (Texts{u"DTAG", u"Not used"})); // the hidden Sipgate marks nothing
    ASSERT_TRUE(Choose(3, u"DTAG"));                      // a repeat: stays Not used
    // This has to come second: while row 2 still holds DTAG, the choice in row 3 above is a
    // repeat.
    ASSERT_TRUE(Choose(2, u"Not used"));
    Save();
    Bytes expected = list;
    // Entry 2 occupies bytes 4 and 5. Counting rows instead of entries would hit bytes 2 and 3,
    // the hidden entry {6, 2}, which has to survive.
    expected[4] = 255; // entry 2
    expected[5] = 0;
    EXPECT_EQ(Fields(0x14C), expected);
}

TEST_F(ProviderPages, FirstLayoutMarksByPosition) {
    // Entry 2 names Vodafone (4) but marks row 2 ("DTAG BNG") by its position.
    ShowList(0x11D,
             List({{0, 1}, {1, 1}, {4, 1}, {255, 2}, {255, 2}, {255, 2}, {255, 2}, {255, 2}, {255, 2}}, 9));
    EXPECT_EQ(PageClass(), "CVoipProviderList");
    // Entries 1 and 2 have state 1, so providers 1 and 2 are offered, whatever value entry 2
    // holds.
    EXPECT_EQ(Entries(2), (Texts{u"DTAG", u"DTAG BNG", u"Not used"}));
    // The third row is empty because its value 4 is not among the offered providers. No "Not used"
    // row follows, since the other six entries have state 2 and are hidden.
    EXPECT_EQ(Values(), (Texts{u"Manually", u"DTAG", u""}));
}

TEST_F(ProviderPages, ProviderPagesOfferTheListsSelectableEntries) {
    const auto lists = [](HcfgConfigBuilder& b) {
        // States 1 and 4 make an entry selectable, state 2 does not: 0, 1 and 13 are offered as
        // "Manually", "DTAG" and "EWE", while 4 is left out. The filling entries with 255 and
        // state 0 add no option.
        const Bytes list = List({{0, 1}, {1, 4}, {4, 2}, {13, 1}}, 14);
        b.Block(0x13E, Bytes(list.begin() + 1, list.end()), list.front());
    };
    const struct {
        const char* what;
        WORD subId;
        Bytes payload;
        std::function<void(HcfgConfigBuilder&)> more;
        Texts labels;
        Texts offered;
        std::u16string shown;
        const char16_t* chosen; // null: the edit ends unchanged
        BYTE stored;
    } cases[] = {
        {"a stored provider not offered",
         0x3e,
         {4, 0, 1},
         lists,
         {u"Provider:", u"Account data query:", u"Use TR-069 Data:"},
         {u"Manually", u"DTAG", u"EWE"},
         u"",
         nullptr,
         4},
        {"choosing an offered one",
         0x30,
         {4, 0},
         lists,
         {u"Provider:", u"Account data query:"},
         {u"Manually", u"DTAG", u"EWE"},
         u"",
         u"EWE",
         13},
        {"no list offers nothing and keeps the value", 0x2f, {6}, {}, {u"Provider:"}, {}, u"", nullptr, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The payload's first byte is the provider; any further bytes belong to the rows below it.
        ShowSubBlock(kVoip, c.subId, c.payload, c.more);
        Texts labels;
        for (const auto& [label, value] : Shown())
            labels.push_back(label);
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(Entries(1), c.offered);
        // A stored provider that is not offered shows as empty text. Ending the edit unchanged
        // must then keep the stored number and not write the empty choice over it.
        EXPECT_EQ(Value(1), c.shown);
        if (c.chosen)
            ASSERT_TRUE(Choose(1, c.chosen));
        else
            Touch(1);
        Save();
        const Bytes saved = SavedBlock(kVoip, c.subId);
        // A sub-block has seven bytes ahead of its payload. The size is asserted first because the
        // next lines index and slice behind them.
        ASSERT_EQ(saved.size(), 7 + c.payload.size());
        EXPECT_EQ(saved[7], c.stored);
        // The bytes of the other rows must come through the provider's store unchanged.
        EXPECT_EQ(Bytes(saved.begin() + 8, saved.end()), Bytes(c.payload.begin() + 1, c.payload.end()));
    }
}

} // namespace providerpages_test
