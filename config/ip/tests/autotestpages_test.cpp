// The IP auto test pages in the editor's tree on files on disk: the
// sequence chosen by name, and the sequences' tests switched on and off
// with the locks of the version's conflict table and the limits on how
// many tests are on.
#include "hcfg_page_fixture.h"

#include <string>
#include <utility>
#include <vector>

namespace autotestpages_test {

namespace {

using Bytes = std::vector<BYTE>;
using Texts = std::vector<std::u16string>;
using Lines = HcfgLines;
using hcfg_page_bytes::Join;
using hcfg_page_bytes::Padded;

// A sequence block's fields from +4: number, name, then the pairs.
Bytes Sequence(BYTE number, const std::string& name, const std::vector<std::pair<BYTE, BYTE>>& pairs) {
    Bytes fields = Join({{number}, Padded(name, 24, ' '), {0}});
    for (const auto& [test, state] : pairs) {
        fields.push_back(test);
        fields.push_back(state);
    }
    return fields;
}
// n tests in the pair order given, all with the state.
std::vector<std::pair<BYTE, BYTE>> Pairs(const std::vector<BYTE>& order, BYTE state = 0) {
    std::vector<std::pair<BYTE, BYTE>> pairs;
    for (BYTE t : order)
        pairs.emplace_back(t, state);
    return pairs;
}
// A conflict table of n tests from +4: the (a, b) bytes set.
Bytes Conflicts(int n, const std::vector<std::pair<int, int>>& set) {
    Bytes m(size_t(n * n), 0);
    for (const auto& [a, b] : set)
        m[size_t(a * n + b)] = 1;
    // The block's byte 4 is the matrix's first byte.
    return m;
}
// The state bytes of a saved sequence block, by pair.
Bytes States(const Bytes& block) {
    Bytes states;
    for (size_t at = 31; at < block.size(); at += 2)
        states.push_back(block[at]);
    return states;
}

struct AutoTestPages : HcfgPageFixture {
    // A file with the sequence block (id) and more; its page shown.
    void ShowSequence(WORD id, const Bytes& fields,
                      const std::function<void(HcfgConfigBuilder&)>& more = {}) {
        ShowMainBlock(id, fields, more);
    }
    Bytes PageStates() { return States(PageBlock()); }
};

} // namespace

TEST_F(AutoTestPages, EverySequenceOpensWithItsTestsAndSavesUnchanged) {
    // Version 2: pairs out of order; test 4 not offered, 0 not moveable, 6
    // locked, 9 of an unknown state.
    std::vector<std::pair<BYTE, BYTE>> v2 = {{13, 0}, {0, 4}, {1, 1}, {2, 0}, {3, 0},  {4, 2},  {5, 0},
                                             {6, 8},  {7, 0}, {8, 0}, {9, 7}, {10, 1}, {11, 0}, {12, 0}};
    const std::vector<HcfgPageCase> cases = {
        {0x117,
         "CIPAutoTestSeq01",
         Sequence(0, "First", Pairs({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 1)),
         {}},
        {0x121,
         "CIPAutoTestSeq02",
         Sequence(1, "Second", v2),
         {{u"Profile name:", u"Second"},
          {u"Ping", u"Not moveable"},
          {u"Trace route", u"Yes"},
          {u"HTTP download", u"No"},
          {u"DOREV upload", u"No"},
          {u"Upload", u"No"},
          {u"FTP server", u"No"},
          {u"Text browser", u"No"},
          {u"VoIP call", u"No"},
          {u"VoIP wait", u"Unknown"},
          {u"VoIP PESQ", u"Yes"},
          {u"IPTV", u"No"},
          {u"IPTV scan", u"No"},
          {u"VoD", u"No"}}},
        {0x12f,
         "CIPAutoTestSeq03",
         Sequence(2, "Third", Pairs({14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, 1)),
         {}},
        {0x145,
         "CIPAutoTestSeq04",
         Sequence(3, "Fourth", Pairs({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})),
         {}},
    };
    EXPECT_EQ(ExpectEveryPageSavesUnchanged(0, cases), 4u);
    ShowSequence(0x121, Sequence(1, "Second", v2));
    EXPECT_EQ(Grid().GetItemBkColour(7, 1), RGB(200, 200, 200));
    EXPECT_TRUE(Grid().IsCellEditable(6, 1));
    EXPECT_FALSE(Grid().IsCellEditable(7, 1));
}

TEST_F(AutoTestPages, TheAutoTestChoosesASequenceByName) {
    const auto sequences = [](HcfgConfigBuilder& b) {
        AddMainBlock(b, 0x117, Sequence(3, "Old three", Pairs({0})));
        AddMainBlock(b, 0x145, Sequence(0, "Same", Pairs({0})));
        AddMainBlock(b, 0x121, Sequence(3, "Three", Pairs({0})));
        AddMainBlock(b, 0x12F, Sequence(4, "Same", Pairs({0})));
        AddMainBlock(b, 0x12F, Sequence(5, "Five", Pairs({0})));
    };
    ShowSubBlock(0xA5, 0x91, {4}, sequences);
    const std::u16string same = u"Same" + std::u16string(20, u' ');
    EXPECT_EQ(Entries(1), (Texts{same, u"[2]", u"[3]", u"Three" + std::u16string(19, u' '), same}));
    EXPECT_EQ(Value(1), same);
    // Equal names: the lower number.
    ExpectEditSaved([&] { ASSERT_TRUE(Choose(1, same)); }, {}, {{7, {0}}}, 0xA5, 0x91);
    ShowSubBlock(0xA5, 0x91, {4}, sequences);
    ExpectEditSaved([&] { ASSERT_TRUE(Choose(1, u"[3]")); }, {}, {{7, {2}}}, 0xA5, 0x91);
    // No sequence at all: still the five places.
    ShowSubBlock(0xA5, 0x91, {1});
    EXPECT_EQ(Entries(1), (Texts{u"[1]", u"[2]", u"[3]", u"[4]", u"[5]"}));
    EXPECT_EQ(Value(1), u"[2]");
}

TEST_F(AutoTestPages, ConflictingTestsAreLockedAndFreed) {
    // Version 2, pairs in reverse order; test 1 locks test 3 (DOREV upload),
    // the last conflict table counts.
    std::vector<BYTE> order;
    for (int t = 13; t >= 0; --t)
        order.push_back(BYTE(t));
    auto pairs = Pairs(order);
    pairs.back().second = 1; // Ping on
    const Bytes fields = Sequence(0, "Locks", pairs);
    const auto tables = [](HcfgConfigBuilder& b) {
        AddMainBlock(b, 0x120, Conflicts(14, {{1, 5}}));
        AddMainBlock(b, 0x120, Conflicts(14, {{1, 3}}));
    };
    ShowSequence(0x121, fields, tables);
    ASSERT_EQ(Label(3), u"Trace route");
    ASSERT_TRUE(Choose(3, u"Yes"));
    EXPECT_EQ(Label(5), u"DOREV upload");
    EXPECT_EQ(Value(5), u"No");
    EXPECT_FALSE(Grid().IsCellEditable(5, 1));
    EXPECT_EQ(Grid().GetItemBkColour(5, 1), RGB(200, 200, 200));
    EXPECT_TRUE(Grid().IsCellEditable(7, 1)); // Upload: the first table's lock is not used
    // Pair 12 holds test 1, pair 10 test 3.
    Bytes expected = States(Join({Bytes(4, 0), fields}));
    expected[12] = 1;
    expected[10] = 8;
    EXPECT_EQ(PageStates(), expected);

    ASSERT_TRUE(Choose(3, u"No"));
    EXPECT_TRUE(Grid().IsCellEditable(5, 1));
    expected[12] = 0;
    expected[10] = 0;
    EXPECT_EQ(PageStates(), expected);

    // The name row carries no test: no lock changes.
    ASSERT_TRUE(Choose(3, u"Yes"));
    Type(1, u"Renamed sequence with a long name");
    EXPECT_EQ(Value(1), u"Renamed sequence with a");
    EXPECT_FALSE(Grid().IsCellEditable(5, 1));
    Save();
    const Bytes saved = SavedBlock(0x121);
    EXPECT_EQ(Bytes(saved.begin() + 5, saved.begin() + 30),
              Join({Padded("Renamed sequence with a ", 24), {0}}));
}

TEST_F(AutoTestPages, AtLeastOneAndAtMostTenTestsStayOn) {
    // The last test switched off: the first pair's test comes on, whatever
    // its state (versions 1 and 3 alike).
    for (WORD id : {WORD(0x117), WORD(0x12F)}) {
        SCOPED_TRACE(id);
        const int n = id == 0x117 ? 13 : 15;
        std::vector<BYTE> order;
        for (int t = 0; t < n; ++t)
            order.push_back(BYTE((t + 5) % n));
        auto pairs = Pairs(order);
        pairs[0].second = 4;
        pairs[3].second = 1; // test 8
        ShowSequence(id, Sequence(0, "One", pairs));
        ASSERT_EQ(Label(10), id == 0x117 ? u"VoIP wait" : u"Netscan");
        ASSERT_TRUE(Choose(10, u"No"));
        EXPECT_EQ(PageStates()[0], 1);
        EXPECT_EQ(PageStates()[3], 0);
        EXPECT_EQ(Value(7), u"Yes"); // test 5
        Save();
    }

    // Version 4, ten tests on: an eleventh switches off the last one on in
    // the pair table, even the one just switched on.
    const struct {
        const char* name;
        int switched; // the test switched on
        int onPair;   // its pair
        int offPair;  // the pair switched off
    } cases[] = {{"an earlier pair", 1, 0, 11}, {"the one just switched on", 0, 14, 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto pairs = Pairs({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 0, 15});
        for (int i = 2; i < 12; ++i)
            pairs[size_t(i)].second = 1; // tests 3 to 12
        ShowSequence(0x145, Sequence(0, "Ten", pairs));
        ASSERT_TRUE(Choose(2 + c.switched, u"Yes"));
        Bytes expected(16, 0);
        for (int i = 2; i < 12; ++i)
            expected[size_t(i)] = 1;
        expected[size_t(c.onPair)] = 1;
        expected[size_t(c.offPair)] = 0;
        EXPECT_EQ(PageStates(), expected);
        Save();
    }
}

TEST_F(AutoTestPages, TestsNotOfferedHaveNoRowAndTheRestMoveUp) {
    // Version 1: tests 2 and 5 not offered; a pair with a test number out of
    // range is ignored.
    const Bytes fields = Sequence(0, "Gaps",
                                  {{0, 1},
                                   {1, 0},
                                   {2, 2},
                                   {3, 0},
                                   {4, 0},
                                   {5, 2},
                                   {6, 0},
                                   {40, 1},
                                   {8, 0},
                                   {9, 0},
                                   {10, 0},
                                   {11, 0},
                                   {12, 0}});
    ShowSequence(0x117, fields);
    const Lines shown = Shown();
    ASSERT_EQ(shown.size(), 11u); // the name, then 11 offered tests less test 7 (no pair)
    EXPECT_EQ(shown[3], (std::pair<std::u16string, std::u16string>{u"DOREV upload", u"No"}));
    EXPECT_EQ(shown[5], (std::pair<std::u16string, std::u16string>{u"FTP server", u"No"}));
    ExpectEditSaved([&] { ASSERT_TRUE(Choose(6, u"Yes")); }, {}, {{30 + 2 * 6 + 1, {1}}}, 0x117);
}

} // namespace autotestpages_test
