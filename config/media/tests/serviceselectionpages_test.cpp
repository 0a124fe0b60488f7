// Service selections: virtual-line profiles named from their name blocks
// by each layout's rules, the unused pairs written behind the chosen one,
// the IPTV lines as a ranked list, the VoIP profile choice.
#include "hcfg_page_fixture.h"
#include "iptvpages.h"

#include <functional>
#include <string>
#include <vector>

namespace serviceselectionpages_test {

namespace {

using Bytes = std::vector<BYTE>;
using namespace hcfg_page_bytes;
constexpr WORD kAccess = 0xA5;

struct NameBlock {
    WORD container, sub;
    BYTE profile;
    std::string name;
};
// The blocks are captured by copy because the builder function runs after Names has returned.
// Their order is kept in the file, which matters where slots are given by order of appearance.
// Subs 0x0f and 0x12 hold names padded to 15 characters, the others to 24, and the pages show the
// padding blanks too.
std::function<void(HcfgConfigBuilder&)> Names(std::vector<NameBlock> blocks) {
    return [blocks](HcfgConfigBuilder& b) {
        for (const NameBlock& n : blocks)
            b.SubBlock(n.container, n.profile, n.sub,
                       Padded(n.name, n.sub == 0x0f || n.sub == 0x12 ? 15 : 24, ' '));
    };
}
// Pairs {index, used} from offset 7.
Bytes Pairs(std::vector<std::pair<BYTE, BYTE>> pairs) {
    // The pairs lie flat, index before flag: {2, 1} and {5, 1} become 2, 1, 5, 1.
    Bytes out;
    for (const auto& [index, used] : pairs)
        out.insert(out.end(), {index, used});
    return out;
}
struct ServicePages : HcfgPageFixture {
    Bytes Payload(WORD sub) {
        const Bytes block = SavedBlock(kAccess, sub);
        // Anything shorter than the seven bytes ahead of the payload counts as empty, so the slice
        // stays within the block.
        return block.size() < 7 ? Bytes() : Bytes(block.begin() + 7, block.end());
    }
};

} // namespace

TEST_F(ServicePages, DataPagesWriteTheUnusedPairs) {
    // Eighteen bytes are the nine pairs behind the first one. The value 0xEE tells a rewritten
    // tail from one left alone.
    const Bytes tail(18, 0xEE);
    // A chosen profile is stored zero-based with flag 1, and the other nine indexes follow in
    // rising order with flag 0: "Virtual profile 10" gives {9, 1}, then 0 to 8. "Not dedicated"
    // only clears the flag of the first pair, so index 5 and the tail stay. Names are matched by
    // text, so of the two equal ones at 3 and 4 the lower index is stored.
    const struct {
        const char* what;
        WORD sub;
        const char* cls;
        std::function<void(HcfgConfigBuilder&)> names;
        size_t options;
        std::u16string first, chosen;
        Bytes saved;
    } cases[] = {
        {"numbered, the tenth",
         0x61,
         "CServiceData",
         {},
         11,
         u"Virtual profile 1",
         u"Virtual profile 10",
         Join({{9, 1}, Pairs({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}})})},
        {"not dedicated keeps the rest",
         0x62,
         "CServiceVoIP",
         {},
         11,
         u"Virtual profile 1",
         u"Not dedicated",
         Join({{5, 0}, tail})},
        {"index 3 by name, equal names give the first", 0x64, "CServiceVoD",
         Names({{0xf9, 0x0f, 0, "A"},
                {0xf9, 0x11, 1, "B"},
                {0xf9, 0x0f, 2, "C"},
                {0xf9, 0x0f, 3, "Same"},
                {0xf9, 0x0f, 4, "Same"}}),
         11, u"A              ", u"Same           ",
         Join({{3, 1}, Pairs({{0, 0}, {1, 0}, {2, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}})})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ShowSubBlock(kAccess, c.sub, Join({{5, 1}, tail}), c.names);
        EXPECT_EQ(PageClass(), c.cls);
        EXPECT_EQ(Label(1), u"Virtual line:");
        const auto options = Entries(1);
        // Ten profiles and "Not dedicated". Asserting the size also keeps front() and back() off
        // an empty list.
        ASSERT_EQ(options.size(), c.options);
        EXPECT_EQ(options.front(), c.first);
        EXPECT_EQ(options.back(), u"Not dedicated");
        ASSERT_TRUE(Choose(1, c.chosen));
        Save();
        EXPECT_EQ(Payload(c.sub), c.saved);
    }
}

TEST_F(ServicePages, NameSlotsOfEachLayout) {
    // The long name comes first in the file although its profile index is 5, which is what makes
    // the three layouts give different slots.
    const auto blocks = Names({{0xf9, 0x11, 5, "Long"}, {0xf9, 0x0f, 0, "A"}, {0xf9, 0x0f, 1, "B"}});
    // In 0x61 "Long" takes the first slot as the first block found. In 0x76 it goes to index 5,
    // the sixth option, yet still counts, so "A" lands on the second slot. In 0x79 only short
    // names count, so "A" is first.
    const struct {
        WORD sub;
        const char* cls;
        std::vector<std::u16string> first; // the first six options
    } cases[] = {
        // In order of appearance.
        {0x61,
         "CServiceData",
         {u"Long                    ", u"A              ", u"B              ", u"[4]", u"[5]", u"[6]"}},
        // Long names at their profile index; the next slot counts both kinds, or only the short ones.
        {0x76,
         "CServiceData02",
         {u"[1]", u"A              ", u"B              ", u"[4]", u"[5]", u"Long                    "}},
        {0x79,
         "CServiceVoD02",
         {u"A              ", u"B              ", u"[3]", u"[4]", u"[5]", u"Long                    "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        // A pair per profile: 20 bytes for the ten of 0x61, 40 bytes for the twenty of the other
        // two, each with one more option for "Not dedicated".
        ShowSubBlock(kAccess, c.sub, Bytes(c.sub == 0x61 ? 20 : 40, 0), blocks);
        EXPECT_EQ(PageClass(), c.cls);
        const auto options = Entries(1);
        ASSERT_EQ(options.size(), c.sub == 0x61 ? 11u : 21u);
        EXPECT_EQ(std::vector<std::u16string>(options.begin(), options.begin() + 6), c.first);
    }
    // A first layout whose slot 1 holds no name offers the numbers.
    ShowSubBlock(kAccess, 0x61, Bytes(20, 0));
    EXPECT_EQ(Entries(1)[9], u"Virtual profile 10");
    ShowSubBlock(kAccess, 0x77, Bytes(40, 0));
    EXPECT_EQ(Entries(1)[19], u"Virtual profile 20");
    // With a name in slot 1 the nameless slots switch from "Virtual profile N" to the number in
    // brackets.
    ShowSubBlock(kAccess, 0x77, Bytes(40, 0),
                 Names({{0xf9, 0x0f, 0, "1"}, {0xf9, 0x0f, 1, "2"}, {0xf9, 0x0f, 2, "3"}}));
    const auto options = Entries(1);
    ASSERT_EQ(options.size(), 21u);
    // Slots count from 1 and options from 0, so slot 4 is options[3]; the last option, "Not
    // dedicated", is left out.
    for (int slot = 4; slot <= 20; ++slot) {
        const std::string number = std::to_string(slot);
        // Copying char by char into UTF-16 works here because the number consists of ASCII digits.
        EXPECT_EQ(options[size_t(slot - 1)], u"[" + std::u16string(number.begin(), number.end()) + u"]");
    }
}

TEST_F(ServicePages, IptvLinesRankedAndPairsDistinct) {
    // Zero bytes mean index 0 with flag 0 in each pair, and a clear flag shows as "Not dedicated"
    // whatever the index.
    ShowSubBlock(kAccess, 0x63, Bytes(20, 0));
    EXPECT_EQ(PageClass(), "CServiceIPTV");
    EXPECT_EQ(Shown(), (HcfgLines{{u"IGMP VL:", u"Not dedicated"},
                                  {u"MVL 1:", u"Not dedicated"},
                                  {u"MVL 2:", u"Not dedicated"},
                                  {u"MVL 3:", u"Not dedicated"}}));
    ASSERT_TRUE(Choose(1, u"Virtual profile 3"));
    ASSERT_TRUE(Choose(2, u"Virtual profile 6"));
    Save();
    // The used lines come first in row order, then the unused indexes rising without 2 and 5, so
    // each of the ten indexes appears exactly once.
    EXPECT_EQ(Payload(0x63),
              Pairs({{2, 1}, {5, 1}, {0, 0}, {1, 0}, {3, 0}, {4, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}}));

    // The IGMP line's profile chosen again for MVL 1 clears MVL 1 to 3.
    ASSERT_NE(OpenPage(kAccess, 0x63), nullptr);
    // Rows 3 and 4 are filled first so that the repeat in row 2 has lines behind it to clear.
    ASSERT_TRUE(Choose(3, u"Virtual profile 1"));
    ASSERT_TRUE(Choose(4, u"Virtual profile 2"));
    EXPECT_EQ(Value(4), u"Virtual profile 2");
    ASSERT_TRUE(Choose(2, u"Virtual profile 3"));
    EXPECT_EQ(Shown(), (HcfgLines{{u"IGMP VL:", u"Virtual profile 3"},
                                  {u"MVL 1:", u"Not dedicated"},
                                  {u"MVL 2:", u"Not dedicated"},
                                  {u"MVL 3:", u"Not dedicated"}}));
    // MVL 2 set to "Not dedicated" clears MVL 3.
    ASSERT_TRUE(Choose(2, u"Virtual profile 5"));
    // Rows 2 to 4 have to be filled again, as the repeat above emptied them; otherwise clearing
    // MVL 3 could not be seen.
    ASSERT_TRUE(Choose(3, u"Virtual profile 7"));
    ASSERT_TRUE(Choose(4, u"Virtual profile 8"));
    ASSERT_TRUE(Choose(3, u"Not dedicated"));
    EXPECT_EQ(Value(4), u"Not dedicated");
    Save();
    // Only profiles 3 and 5 are left, stored as indexes 2 and 4. The cleared 6 and 7 return to
    // their places among the unused ones.
    EXPECT_EQ(Payload(0x63),
              Pairs({{2, 1}, {4, 1}, {0, 0}, {1, 0}, {3, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}}));

    ShowSubBlock(kAccess, 0x78, Bytes(40, 0));
    EXPECT_EQ(PageClass(), "CServiceIPTV02");
    ASSERT_TRUE(Choose(1, u"Virtual profile 20"));
    Save();
    const Bytes saved = Payload(0x78);
    ASSERT_EQ(saved.size(), 40u);
    // Index 19 is chosen, so the unused pairs run from 0 to 18 and the last pair is {18, 0}.
    EXPECT_EQ(Bytes(saved.begin(), saved.begin() + 6), Pairs({{19, 1}, {0, 0}, {1, 0}}));
    EXPECT_EQ(Bytes(saved.end() - 2, saved.end()), Pairs({{18, 0}}));
}

TEST_F(ServicePages, VoipProfileSelection) {
    ShowSubBlock(kAccess, 0x68, {2});
    EXPECT_EQ(PageClass(), "CAdslVoIPSel");
    EXPECT_EQ(Shown(), (HcfgLines{{u"VoIP profile:", u"3"}}));
    // Without profiles: the number plus 1, from 1 to 256; 0 and 300 are
    // refused, not stored as 255 and 43.
    TypeRefused(1, u"0");
    TypeRefused(1, u"300");
    EXPECT_EQ(Value(1), u"3");
    // The page's own block is checked before any save, so a refused number must not have reached
    // it even for a moment that Save would hide.
    EXPECT_EQ(PageBlock().back(), 2);
    // The upper end of the range: 256 less 1 is 255, the largest value the byte can hold.
    Type(1, u"256");
    Save();
    EXPECT_EQ(Payload(0x68), Bytes{255});

    // "Fourth" goes to its index 3. "Home" has profile 0 but is the second name in the file, so it
    // lands on slot 1, and slot 0 stays nameless.
    ShowSubBlock(kAccess, 0x68, {0}, Names({{0xa0, 0x23, 3, "Fourth"}, {0xa0, 0x12, 0, "Home"}}));
    const auto options = Entries(1);
    ASSERT_EQ(options.size(), 10u);
    // The long name at its index, the short one at the count of names before it.
    EXPECT_EQ(options[0], u"[1]");
    EXPECT_EQ(options[1], u"Home           ");
    EXPECT_EQ(options[3], u"Fourth                  ");
    // The stored 0 selects the nameless first slot, so its number in brackets is shown.
    EXPECT_EQ(Value(1), u"[1]");
    ASSERT_TRUE(Choose(1, u"Fourth                  "));
    Save();
    // With names present the option's position is stored as it is: "Fourth" is options[3] and
    // gives 3.
    EXPECT_EQ(Payload(0x68), Bytes{3});
}

} // namespace serviceselectionpages_test
