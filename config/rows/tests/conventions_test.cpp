// The row kinds of the grid page conventions on a grid without a window:
// ranked choice lists, offer marks, star entries, rows naming entries of
// another block, row groups and choice cells that keep their field.
#include "gridrows.h"
#include "hcfg_config_builder.h"
#include "rowtable.h"

#include "grid/GridCellCombo.h"
#include "testkit/modal_audit.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace conventions_test {

namespace tk = qx::testkit;
namespace {

using Bytes = std::vector<BYTE>;
using Texts = std::vector<std::u16string>;

// Drives the row functions on a grid without a window and checks both sides of each conversion,
// the text in column 1 and the bytes behind it. A case writes its bytes into data, a fill turns
// them into cell text, Put stands for the user's typing, and a save turns the text back into
// bytes. The view points into data without copying it, so it is taken again for each call. SetUp
// also resets the offer marks, because they outlive a single test.
struct Grid : ::testing::Test {
    CGridCtrl grid;
    Bytes data = Bytes(12, 0);

    void SetUp() override {
        tk::Reset();
        HcfgOfferMarks::ResetAll();
        grid.SetColumnCount(2);
        grid.SetRowCount(8);
    }
    void TearDown() override { EXPECT_TRUE(tk::TakeProblems().empty()); }
    HcfgBytes View() { return {data.data(), int(data.size())}; }
    std::u16string Cell(int row) {
        const CString text = grid.GetItemText(row, 1);
        return std::u16string(static_cast<LPCWSTR>(text), size_t(text.GetLength()));
    }
    // A typed text: the cell counts as edited whatever it showed before.
    void Put(int row, const char16_t* text) {
        grid.SetItemText(row, 1, text);
        // Item data 0 makes the row code take the cell as edited. Tests that need the remembered
        // text for a refusal call grid.SetItemText directly instead.
        grid.SetItemData(row, 1, 0);
    }
    Texts Cells(int first, int n) {
        Texts out;
        for (int r = first; r < first + n; ++r)
            out.push_back(Cell(r));
        return out;
    }
    Texts Entries(int row) {
        Texts out;
        auto* combo = dynamic_cast<CGridCellCombo*>(grid.GetCell(row, 1));
        for (INT_PTR i = 0; combo && i < combo->GetOptions().GetSize(); ++i) {
            const CString& t = combo->GetOptions()[i];
            out.emplace_back(static_cast<LPCWSTR>(t), size_t(t.GetLength()));
        }
        return out;
    }
};

const HcfgOption kCodecs[] = {{u"Not used", 0}, {u"A", 1}, {u"B", 2}, {u"C", 3}};

} // namespace

// The steps run in a fixed order, and the last case depends on it: Not used, C, C, B first loses
// its second C, then the none in front clears the rest, and then the default A fills the first
// row. As the default comes after the search for repeats, it may equal a later entry: Not used, A,
// B, C becomes A, A, B, C.
TEST_F(Grid, RankedListsClearRepeatsThenGapsThenSetTheDefault) {
    const struct {
        const char* what;
        Texts before;
        int gapFrom;
        const char16_t* defaultText;
        Texts after;
    } cases[] = {
        {"a repeat becomes none", {u"A", u"B", u"A", u"C"}, -1, nullptr, {u"A", u"B", u"Not used", u"C"}},
        {"every later repeat", {u"B", u"B", u"B", u"C"}, -1, nullptr, {u"B", u"Not used", u"Not used", u"C"}},
        {"a gap clears what stands behind it",
         {u"A", u"Not used", u"B", u"C"},
         2,
         nullptr,
         {u"A", u"Not used", u"Not used", u"Not used"}},
        {"the gap step starts at its row",
         {u"Not used", u"A", u"Not used", u"B"},
         3,
         nullptr,
         {u"Not used", u"A", u"Not used", u"Not used"}},
        {"a first none gets the default",
         {u"Not used", u"A", u"B", u"C"},
         -1,
         u"A",
         {u"A", u"A", u"B", u"C"}},
        {"a repeat cleared, then the gap, then the default",
         {u"Not used", u"C", u"C", u"B"},
         1,
         u"A",
         {u"A", u"Not used", u"Not used", u"Not used"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 4; ++i)
            Put(2 + i, c.before[size_t(i)].c_str());
        Put(6, u"A"); // behind the list: never touched
        // Entry i of the list sits in grid row 2 + i, so 1 + gapFrom is the row just in front of
        // entry gapFrom: 2 gives row 3, where entry 1 stands. A none there clears the entries from
        // gapFrom on; -1 leaves the gap step out.
        HcfgApplyRankedList(grid, {.nFirstRow = 2,
                                   .nRows = 4,
                                   .pszNone = u"Not used",
                                   .nGapFrom = c.gapFrom < 0 ? -1 : 1 + c.gapFrom,
                                   .pszDefault = c.defaultText});
        EXPECT_EQ(Cells(2, 4), c.after);
        EXPECT_EQ(Cell(6), u"A");
    }
    EXPECT_TRUE(HcfgInRankedList({.nFirstRow = 2, .nRows = 4}, 5));
    EXPECT_FALSE(HcfgInRankedList({.nFirstRow = 2, .nRows = 4}, 6));
}

// The cases build on one another and must keep their order, since the marks are not reset between
// them. Block one turns B on and A off, so the field value 1 has no entry and the cell is empty.
// Value 77 and position 9 belong to no option and change nothing.
TEST_F(Grid, OfferMarksAreSetByEachFillAndKeptAcrossBlocks) {
    static HcfgOfferMarks marks(kCodecs, {1, 1}); // "Not used" and A offered at first
    // Block one lists B as offered (by value) and A as not; block two lists
    // only C by its position. What block two does not list keeps block one's mark.
    const struct {
        const char* what;
        std::vector<std::pair<DWORD, bool>> byValue;
        std::vector<std::pair<int, bool>> byPosition;
        BYTE field;
        Texts entries;
        std::u16string shown;
    } cases[] = {
        {"initial marks", {}, {}, 1, {u"Not used", u"A"}, u"A"},
        {"block one", {{2, true}, {1, false}, {77, true}}, {}, 1, {u"Not used", u"B"}, u""},
        {"block two", {}, {{3, true}, {9, true}}, 3, {u"Not used", u"B", u"C"}, u"C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [value, offered] : c.byValue)
            marks.MarkValue(value, offered);
        for (const auto& [index, offered] : c.byPosition)
            marks.MarkPosition(index, offered);
        data[7] = c.field;
        HcfgFillChoiceRow(grid, 1, View(), 7, 1, kCodecs, kHcfgAllOffered, &marks);
        EXPECT_EQ(Entries(1), c.entries);
        EXPECT_EQ(Cell(1), c.shown);
        // A stored value that is not offered stays while the cell is empty.
        HcfgSaveChoiceRow(grid, 1, View(), 7, 1, kCodecs);
        EXPECT_EQ(data[7], c.field);
    }
    HcfgOfferMarks::ResetAll();
    EXPECT_TRUE(marks.Offered(1));
    EXPECT_FALSE(marks.Offered(2));
}

// A text that already fits the stored value keeps it. Without that rule a row could change its
// field merely by being saved, because otherwise the last of equal texts wins: a stored 1 with Off
// typed becomes 2, while a stored 0 with Off stays 0.
TEST_F(Grid, ChoiceCellsShowingTheirFieldKeepIt) {
    // "Off" appears twice; an empty text is an option too.
    const HcfgOption options[] = {{u"", 9}, {u"Off", 0}, {u"On", 1}, {u"Off", 2}};
    const struct {
        const char* what;
        BYTE stored;
        const char16_t* typed;
        BYTE after;
    } cases[] = {
        {"the first of two equal texts stays", 0, u"Off", 0},
        {"the last of two equal texts stays", 2, u"Off", 2},
        {"another value takes the last equal text", 1, u"Off", 2},
        {"an empty cell never matches the empty option", 5, u"", 5},
        {"a text without an option", 1, u"Maybe", 1},
        {"a plain change", 0, u"On", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        data[4] = c.stored;
        Put(1, c.typed);
        HcfgSaveChoiceRow(grid, 1, View(), 4, 1, options);
        EXPECT_EQ(data[4], c.after);
    }
}

// A star entry maps a sentinel number to the text * and back. Its flag decides how strictly a
// typed star is matched: with false, *5 is no star and is stored as 0; with true it stores 0xFFFE.
// Without an entry 0xFFFF is an ordinary number and shows 65535.
TEST_F(Grid, StarEntriesStoreTheirSentinel) {
    const HcfgStarEntry exact{0xFFFF, false};
    const HcfgStarEntry prefix{0xFFFE, true};
    const struct {
        const char* what;
        const HcfgStarEntry* star;
        WORD stored;
        std::u16string shown;
        const char16_t* typed;
        WORD after;
    } cases[] = {
        {"the sentinel shows a star", &exact, 0xFFFF, u"*", u"*", 0xFFFF},
        {"a number shows as a number", &exact, 40, u"40", u"12", 12},
        {"only an exact star", &exact, 40, u"40", u"*5", 0},
        {"any text starting with a star", &prefix, 40, u"40", u"*5", 0xFFFE},
        {"without the option a star is 0", nullptr, 0xFFFF, u"65535", u"*", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        data[2] = BYTE(c.stored);
        data[3] = BYTE(c.stored >> 8);
        // The fill takes the format before the star entry, while the save takes the star first; a
        // null pointer compiles in either place.
        HcfgFillNumberRow(grid, 1, View(), 2, 2, nullptr, c.star);
        EXPECT_EQ(Cell(1), c.shown);
        Put(1, c.typed);
        // A star is a page's marker, never refused as a number.
        HcfgSaveNumberRow(grid, 1, View(), 2, 2, c.star);
        EXPECT_EQ(data[2] | data[3] << 8, c.after);
    }
    // Limits leave an exact star alone and read any other marker as a
    // number; a text that is no number is refused.
    const HcfgLimit limit{.nRow = 1, .nMin = 10, .nMax = 99, .star = HcfgStar::KeepExact};
    Put(1, u"*");
    HcfgApplyLimits(grid, {&limit, 1});
    EXPECT_EQ(Cell(1), u"*");
    // This text is not an exact star, so it reads as the number 0 and is raised to the minimum 10.
    Put(1, u"*7");
    HcfgApplyLimits(grid, {&limit, 1});
    EXPECT_EQ(Cell(1), u"10");
    // The refusal below puts back the text noted here. Put would clear the item data and lose it,
    // so the edit is made with SetItemText.
    HcfgRememberCell(grid, 1);
    grid.SetItemText(1, 1, u"7x");
    tk::MessageBoxSeen box;
    tk::AnswerMessageBox(IDOK, &box);
    HcfgApplyLimits(grid, {&limit, 1});
    EXPECT_EQ(Cell(1), u"10");
    EXPECT_TRUE(box.seen);
}

// The result has three forms: names from a record, numbered texts where the list has a pattern for
// them, or no value at all, in which case the row shows a plain number.
TEST(NameList, NamesComeFromTheirRecordOrFallBack) {
    const WORD ids[] = {0xB0, 0x125};
    const HcfgNameList first{
        .ids = ids, .nCountOffset = 4, .nFirstEntry = 5, .nEntrySize = 6, .nNameWidth = 6, .nEntries = 10};
    // The second list describes another block layout: it has no count byte, so nEntries gives the
    // number, and its entries begin at offset 4, on the instance byte itself.
    HcfgNameList last = first;
    last.bLastRecord = true;
    last.nCountOffset = -1;
    last.nFirstEntry = 4;
    last.nEntries = 3;
    last.bTrim = true;
    HcfgNameList numbered = last;
    numbered.pszNumbered = u"Entry %d";

    auto names = [](const char* a, const char* b, const char* c) {
        Bytes out(18, 0);
        const char* all[] = {a, b, c};
        for (size_t i = 0; i < 3; ++i)
            for (size_t k = 0; all[i][k] && k < 6; ++k)
                out[6 * i + k] = BYTE(all[i][k]);
        return out;
    };
    CHxcfgConfigWrap config, none;
    HcfgConfigBuilder b;
    // 0xB0: count byte 5 (six entries) but room for three, the last cut.
    Bytes b0 = names("one", "two ", "three");
    // The payload starts at offset 5, so entries begin at 5, 11 and 17. With 17 payload bytes the
    // block ends at 22, one byte short of the third entry's end, so two names remain.
    b0.resize(17);
    const Bytes xyz = names("x ", "y ", "z "); // entries from offset 4: the first byte is the instance
    b.Block(0xB0, b0, 5).Block(0x125, Bytes(xyz.begin() + 1, xyz.end()), xyz[0]).Block(0x10, {1});
    ASSERT_TRUE(b.Build(config));
    HcfgConfigBuilder nb;
    nb.Block(0x10, {1});
    ASSERT_TRUE(nb.Build(none));

    const struct {
        const char* what;
        const CHxcfgConfigWrap* config;
        const HcfgNameList* list;
        bool found;
        std::vector<CString> texts;
    } cases[] = {
        {"first record, only whole entries", &config, &first, true, {u"one", u"two "}},
        {"last record, trimmed", &config, &last, true, {u"x", u"y", u"z"}},
        {"no record: a number row", &none, &last, false, {}},
        {"no record: numbered texts", &none, &numbered, true, {u"Entry 1", u"Entry 2", u"Entry 3"}},
        {"no configuration", nullptr, &first, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto texts = HcfgNameListChoices(c.config, *c.list);
        ASSERT_EQ(texts.has_value(), c.found);
        if (texts) {
            EXPECT_EQ(*texts, c.texts);
        }
    }
}

// With a block the byte is the index of the name; without one the row shows the byte plus 1, so 1
// to 256 stand for 0 to 255. Among equal names the first wins: from a stored 1, typing a stores 0
// although entry 2 is also a.
TEST_F(Grid, NameListRowsStoreTheNumberOfTheName) {
    const WORD ids[] = {0xB0};
    const HcfgNameList list{.ids = ids, .nFirstEntry = 5, .nEntrySize = 4, .nNameWidth = 4, .nEntries = 4};
    CHxcfgConfigWrap config, none;
    HcfgConfigBuilder b;
    b.Block(0xB0, {'a', 0, 0, 0, 'b', 0, 0, 0, 'a', 0, 0, 0, 0, 0, 0, 0}, 0); // the fourth name is empty
    ASSERT_TRUE(b.Build(config));
    HcfgConfigBuilder nb;
    nb.Block(0x10, {1});
    ASSERT_TRUE(nb.Build(none));
    const HcfgRow row{
        .kind = HcfgRowKind::NameList, .pszLabel = u"Destination entry:", .nOffset = 4, .pNames = &list};
    const struct {
        const char* what;
        const CHxcfgConfigWrap* config;
        BYTE stored;
        std::u16string shown;
        const char16_t* typed;
        BYTE after;
        bool refused = false;
    } cases[] = {
        {"a name chosen", &config, 1, u"b", u"a", 0},
        {"the first of equal names", &config, 0, u"a", u"a", 0},
        {"a stored number without a name", &config, 7, u"", u"", 7},
        {"the number plus 1", &none, 0, u"1", u"3", 2},
        {"0 is refused, not stored as 255", &none, 0, u"1", u"0", 0, true},
        {"257 is refused", &none, 4, u"5", u"257", 4, true},
        {"255 shows 256", &none, 255, u"256", u"256", 255},
        {"an empty cell never takes an empty name", &config, 9, u"", u"", 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        data[4] = c.stored;
        const HcfgRowContext ctx{grid, View(), c.config, CString(), nullptr};
        HcfgFillRow(ctx, 1, row);
        EXPECT_EQ(Cell(1), c.shown);
        Put(1, c.typed);
        tk::MessageBoxSeen box;
        if (c.refused) tk::AnswerMessageBox(IDOK, &box);
        HcfgSaveRow(ctx, 1, row);
        EXPECT_EQ(data[4], c.after);
        EXPECT_EQ(box.seen, c.refused);
        if (c.refused) {
            EXPECT_EQ(Cell(1), c.shown);
        }
    }
}

// Short forms are not expanded: each of the eight groups must be written out with one to four
// digits. 20011 fails on its fifth digit, a closing colon leaves the eighth group empty, and seven
// or nine groups fail on the count.
TEST_F(Grid, Ipv6RowsTakeOnlyEightFullGroups) {
    const struct {
        const char16_t* typed;
        bool stored;
    } cases[] = {
        {u"2001:0db8:0:0:0:0:0:1", true}, {u"2001:db8::1", false},
        {u"20011:0:0:0:0:0:0:1", false},  {u"2001:0:0:0:0:0:0:", false},
        {u"g:0:0:0:0:0:0:1", false},      {u"1:2:3:4:5:6:7", false},
        {u"1:2:3:4:5:6:7:8:9", false},    {u"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::u16string(c.typed).size());
        EXPECT_EQ(HcfgIsFullIpv6(c.typed), c.stored);
        // A text of another form is refused with a box.
        data.assign(20, 0xEE);
        Put(1, c.typed);
        tk::MessageBoxSeen box;
        if (!c.stored) tk::AnswerMessageBox(IDOK, &box);
        HcfgSaveIpv6Row(grid, 1, View(), 2);
        // The address lies in bytes 2 to 17 with the low byte of a group first, so a stored 2001
        // puts 0x01 into byte 2. The filler 0xEE still standing there means that nothing was
        // written.
        EXPECT_EQ(data[2] == 0xEE, !c.stored);
        EXPECT_EQ(box.seen, !c.stored);
    }
}

TEST_F(Grid, RowGroupsAlternateTheirColours) {
    // Two groups of two rows from row 2: rows 2 and 3 take the first colour, 4 and 5 the second,
    // and the rows on both sides keep the default.
    HcfgColourGroups(grid, 2, 2, 2);
    EXPECT_EQ(grid.GetItemBkColour(1, 1), CLR_DEFAULT);
    EXPECT_EQ(grid.GetItemBkColour(2, 1), RGB(225, 250, 225));
    EXPECT_EQ(grid.GetItemBkColour(3, 1), RGB(225, 250, 225));
    EXPECT_EQ(grid.GetItemBkColour(4, 1), RGB(225, 225, 250));
    EXPECT_EQ(grid.GetItemBkColour(5, 1), RGB(225, 225, 250));
    EXPECT_EQ(grid.GetItemBkColour(6, 1), CLR_DEFAULT);
}

} // namespace conventions_test
