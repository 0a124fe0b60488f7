// IPTV full profiles and access-profile IPTV blocks: rows by the masks,
// thresholds with "*", ratios truncated, the channel named from the first
// accepted list or given as a number.
#include "iptv_page_fixture.h"
#include "iptvpages.h"

#include <functional>
#include <string>
#include <vector>

namespace iptvmaskedpages_test {

namespace {

using Bytes = std::vector<BYTE>;
using namespace hcfg_page_bytes;
using iptv_page_bytes::List21;
constexpr WORD kAccess = 0xA5;

// The list is captured by value, so the returned function stays usable after the argument is gone.
// Blocks are added in the order given, which matters to tests where the first accepted list
// supplies the names.
std::function<void(HcfgConfigBuilder&)> Lists(std::vector<std::pair<WORD, Bytes>> lists) {
    return [lists](HcfgConfigBuilder& b) {
        for (const auto& [id, fields] : lists)
            HcfgPageFixture::AddMainBlock(b, id, fields);
    };
}

// A full profile's fields from offset 4 (63 or 72 bytes in all).
Bytes Full(size_t length, const Patches& fields) {
    // Patch offsets count from the start of the block, as in the saved block; the four head bytes
    // are cut afterwards, so a length of 63 gives 59 field bytes.
    const Bytes block = Patched(Bytes(length, 0), fields);
    return Bytes(block.begin() + 4, block.end());
}

struct MaskedPages : IptvPageFixture {
    // The saved block against the block shown before the edits, patched.
    void ExpectSaved(const Bytes& before, const Patches& stored, WORD id, int subId = -1) {
        // The whole block is compared, so a byte changed outside the patches fails the test too.
        // Take the block before the edits, after the page is shown.
        Save();
        EXPECT_EQ(SavedBlock(id, subId), Patched(before, stored));
    }
};

} // namespace

TEST_F(MaskedPages, FullProfileThresholdsAndRatios) {
    // Sections 0x1F and thresholds 0x0FFF bring up all rows: channel, IP header, IGMP version,
    // twelve thresholds and the name. 0xFFFD in two bytes and -3 in four both show as "*". The
    // 0x77 at 62 lies right behind the 15-letter name at 47 and must survive the edit of it.
    const Patches fields = {{5, {0x1F}},
                            {6, Le16(0x0FFF)},
                            {8, {1}},
                            {9, {1}},
                            {10, {3}},
                            {11, Le16(0xFFFD)},
                            {19, Le32(DWORD(-3))},
                            {47, Padded("Full", 15, ' ')},
                            {62, {0x77}}};
    ShowMainBlock(0xfd, Full(63, fields));
    EXPECT_EQ(PageClass(), "CIpTvFullProfile1");
    ASSERT_EQ(Rows(), 17);
    EXPECT_EQ(Shown()[0], (std::pair<std::u16string, std::u16string>{u"Channel:", u"2"}));
    EXPECT_EQ(Value(2), u"Yes");
    EXPECT_EQ(Value(3), u"3");
    EXPECT_EQ(Value(4), u"*");
    EXPECT_EQ(Value(8), u"*");
    EXPECT_EQ(Value(9), u"0.00%");
    EXPECT_EQ(Value(16), u"Full");
    const Bytes before = PageBlock();
    // Values beyond a limit are pulled back to it instead of being refused: 30000 becomes 25000,
    // -7 becomes 0 and 123 becomes 100.00%. Ratios are kept in hundredths of a percent and cut,
    // not rounded, so 0.29 ends as 28.
    Do({{1, u"5", u"5"},
        {4, u"30000", u"25000 ms"},
        {8, u"-7", u"0"},
        {9, u"50", u"50.00%"},
        {9, u"123", u"100.00%"},
        {14, u"0.29", u"0.28%"},
        {10, u"7000000", u"6553600"},
        {11, u"*", u"*"},
        {12, u"2500", u"2000"}});
    TypeSeeingBox(16, u"TwentyCharactersLong", u"Only the first 15 characters are used.");
    ExpectSaved(before,
                {{8, {4}},
                 {11, Le16(25000)},
                 {19, Le32(0)},
                 {23, Le32(10000)},
                 {27, Le32(6553600)},
                 {31, Le32(DWORD(-3))},
                 {35, Le16(2000)},
                 {39, Le32(28)},
                 {47, Padded("TwentyCharacter", 15)}},
                0xfd);
}

TEST_F(MaskedPages, FullProfileMasks) {
    // A threshold needs both its own bit and section bit 0x08. 0x0021 sets bits 0 and 5, giving
    // the first and the sixth threshold; 0x17 lacks 0x08, so 0x0FFF brings up none of them.
    const struct {
        BYTE sections;
        WORD thresholds;
        HcfgLines shown;
    } cases[] = {
        {0, 0xFFFF, {}},
        {0x08,
         0x0021,
         {{u"Threshold - IGMP latency (* = not used):", u"0 ms"},
          {u"Threshold - Continuity error rate:", u"0.00%"}}},
        {0x17,
         0x0FFF,
         {{u"Channel:", u"1"}, {u"Use IP header:", u"No"}, {u"IGMP version:", u""}, {u"Profile name:", u""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.sections));
        ShowMainBlock(0xda, Full(72, {{5, {c.sections}}, {6, Le16(c.thresholds)}}));
        EXPECT_EQ(PageClass(), "CIpTvFullProfile2");
        EXPECT_EQ(Shown(), c.shown);
        const Bytes before = PageBlock();
        // With sections 0 there is no row to touch, and the page is saved as opened.
        if (Rows() > 1) Touch(1);
        Save();
        EXPECT_EQ(SavedBlock(0xda), before); // the zero-filled name, not edited, too
    }
}

TEST_F(MaskedPages, FullProfileChannelLists) {
    // Four entries but a count of 3: "Fourth" must not be offered.
    const Bytes fb = List21({"First", "Second", "", "Fourth"}, 3);
    const Bytes be = List21({"Be1", "Be2", "Be3", "Be4", "Be5", "Be6", "Be7", "Be8", "Be9", "Be10"});
    // The stored byte is an index from 0, while a number cell shows it plus one: 3 is shown as 4,
    // and typing 5 stores 4. With both lists present the one in front decides, so index 9 is
    // "Be10" when 0xbe comes first.
    const struct {
        const char* what;
        WORD id;
        BYTE stored;
        std::vector<std::pair<WORD, Bytes>> lists;
        std::vector<std::u16string> offered; // empty: a number cell
        std::u16string shown, chosen;
        BYTE saved;
    } cases[] = {
        {"0xfb before 0xbe: its count",
         0xfd,
         1,
         {{0xfb, fb}, {0xbe, be}},
         {u"First", u"Second", u""},
         u"Second",
         u"?First",
         0},
        {"0xbe before 0xfb", 0xfd, 9, {{0xbe, be}, {0xfb, fb}}, {}, u"Be10", u"?Be3", 2},
        {"no accepted list", 0xfd, 3, {{0xdc, Bytes(31 * 250, 0)}}, {}, u"4", u"5", 4},
        {"a 21-byte list on 0xda, a full 15-letter name",
         0xda,
         0,
         {{0xd8, List21({"FifteenLetters!", "x"})}},
         {},
         u"FifteenLetters!",
         u"?x",
         1},
        {"an index beyond the entries keeps it", 0xfd, 7, {{0xfb, fb}}, {}, u"", u"", 7},
        {"a count of 0", 0xfd, 2, {{0xfb, List21({"A"}, 0)}}, {}, u"", u"", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShowMainBlock(c.id, Full(c.id == 0xfd ? 63 : 72, {{5, {1}}, {8, {c.stored}}}), Lists(c.lists));
        EXPECT_EQ(Value(1), c.shown);
        // An empty offered list skips this check; it does not mean that the cell has no entries,
        // as the 0xbe case shows.
        if (!c.offered.empty()) {
            EXPECT_EQ(Entries(1), c.offered);
        }
        const Bytes before = PageBlock();
        // Nothing is chosen in the two cases without a matching name. The blank cell is entered
        // and left, and the index must stay as stored.
        if (c.chosen.empty())
            Touch(1);
        else
            Do({{1, c.chosen, c.chosen[0] == u'?' ? c.chosen.substr(1) : c.chosen}});
        ExpectSaved(before, {{8, {c.saved}}}, c.id);
    }
}

TEST_F(MaskedPages, AccessProfileBlocks) {
    // 0x5d without a list: the number; 0 stores 255.
    ShowSubBlock(kAccess, 0x5d, Layout(12, {{7, {4}}, {8, Le16(1234)}, {10, Le16(40)}}));
    EXPECT_EQ(PageClass(), "CAdslIptvBasic");
    EXPECT_EQ(Shown(), (HcfgLines{{u"Channel:", u"5"},
                                  {u"Overall packet loss ratio:", u"12.34 %"},
                                  {u"Packet jitter:", u"40 ms"}}));
    // Needed again for each block shown below, since ExpectSaved patches this copy.
    Bytes before = PageBlock();
    // The channel is stored less one in a single byte, so 256 is the highest and is kept as 255. A
    // 0 is refused and the cell stays at 3.
    Do({{1, u"3", u"3"},
        {3, u"2500", u"2000 ms"},
        {2, u"150", u"100.00 %"},
        {2, u"0.29", u"0.29 %"},
        {1, u"0", u"3",
         u"Channel: \"0\" is refused.\nEnter a whole number from 1 to 256\nThe value stays: 3"},
        {1, u"256", u"256"}});
    // Read in single precision: 0.29 times 100 is 29.0 there.
    ExpectSaved(before, {{7, {255}}, {8, Le16(29)}, {10, Le16(2000)}}, kAccess, 0x5d);

    // Both lists, 0xfb first: a hundred names, those behind its record numbered.
    ShowSubBlock(
        kAccess, 0x5d, Layout(12, {{7, {1}}}),
        Lists({{0xfb, List21({"One", "Two   "}, 2)}, {0xbe, List21(std::vector<std::string>(10, "b"))}}));
    const auto names = Entries(1);
    // Stops the test here if entries are missing, as index 99 is read below.
    ASSERT_EQ(names.size(), 100u);
    EXPECT_EQ(names[1], u"Two            ");
    EXPECT_EQ(names[99], u"Channel 100:");
    EXPECT_EQ(Value(1), u"Two            ");

    // 0x5a: only the rows of the mask; a jitter of 150 is milliseconds.
    ShowSubBlock(kAccess, 0x5a, Layout(19, {{8, {0x06}}}));
    EXPECT_EQ(PageClass(), "CAdslIptvConfig");
    EXPECT_EQ(Shown(), (HcfgLines{{u"Channel:", u"1"},
                                  {u"Packet jitter:", u"0 ms"},
                                  {u"Overall MPEG loss ratio:", u"0.00 %"}}));
    before = PageBlock();
    // Two hundredths fields behave alike: 250 is limited to 100.00 %, stored as 10000 at 13. The
    // bytes at 9, whose row the mask leaves out, stay untouched.
    Do({{2, u"150", u"150 ms"}, {3, u"250", u"100.00 %"}});
    ExpectSaved(before, {{11, Le16(150)}, {13, Le16(10000)}}, kAccess, 0x5a);

    // 0x71: nothing with mask 0; the jitter and loss rate limited, shown as stored.
    ShowSubBlock(kAccess, 0x71, Layout(17, {{15, Le16(0xFFFD)}}));
    EXPECT_EQ(PageClass(), "CAdslIpTvBasic3");
    EXPECT_EQ(Rows(), 1);
    ShowSubBlock(kAccess, 0x71, Layout(17, {{7, {0x1F}}, {9, {2}}, {15, Le16(0xFFFD)}}),
                 Lists({{0xd8, List21({"Ch1 ", "Ch2"})}}));
    // In this block 0xFFFD is shown as the plain number 65533, unlike the full profile, which
    // shows "*" for it.
    EXPECT_EQ(Shown(), (HcfgLines{{u"Channel:", u"Ch1            "},
                                  {u"IGMP version:", u"2"},
                                  {u"Use IP header:", u"No"},
                                  {u"Threshold - RTP loss rate avg.:", u"0.00%"},
                                  {u"Threshold - RTP jitter (* = not used):", u"65533"}}));
    before = PageBlock();
    // Edited from the last row up. The loss rate of 0.29 is cut to 28 here, whereas 0x5d above
    // stores 29 for the same text.
    Do({{5, u"5000", u"2000"},
        {5, u"1500", u"1500"},
        {4, u"100.5", u"100.00%"},
        {4, u"0.29", u"0.28%"},
        {3, u"?Yes", u"Yes"},
        {2, u"?3", u"3"},
        {1, u"?Ch2            ", u"Ch2            "}});
    ExpectSaved(before, {{8, {1}}, {9, {3}}, {10, {1}}, {11, Le32(28)}, {15, Le16(1500)}}, kAccess, 0x71);
    // Mask 0x08 alone leaves the jitter as row 1, which was row 5 with the full mask.
    ShowSubBlock(kAccess, 0x71, Layout(17, {{7, {0x08}}}));
    before = PageBlock();
    Do({{1, u"*", u"0"}}); // a star stores 0, shown as stored
    ExpectSaved(before, {{15, Le16(0)}}, kAccess, 0x71);
}

} // namespace iptvmaskedpages_test
