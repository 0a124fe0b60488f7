// Video-on-demand and stream profiles: limits, the continuity rate in
// tenths (negative held at 0.0), the multicast group's first octet, texts
// cut with the message, unknown choices kept.
#include "iptv_page_fixture.h"
#include "iptvpages.h"

#include <string>
#include <vector>

namespace iptvstreampages_test {

namespace {

using Bytes = std::vector<BYTE>;
using namespace hcfg_page_bytes;

// The long texts lie in fields of 80 bytes, and the last byte is kept for the closing zero.
constexpr const char16_t* kCut79 = u"Only the first 79 characters are used.";
// The short names fill their 15 bytes completely, with no closing zero.
constexpr const char16_t* kCut15 = u"Only the first 15 characters are used.";

// Drives one profile page from block to saved file. A test gives the bytes it starts from, the
// edits in order and the bytes that should change; whatever it does not list must come back as it
// was.
struct StreamPages : IptvPageFixture {
    // Shows the block (a record of length bytes, zeros but for the fields
    // and a 0x77 as its last byte), runs the edits, saves and compares.
    void Run(WORD id, const char* cls, size_t length, const Patches& fields,
             const std::vector<IptvEdit>& edits, const Patches& stored) {
        SCOPED_TRACE(cls);
        Bytes block = Patched(Bytes(length, 0), fields);
        // Set after the fields, so it wins over a patch at the same place. It guards the end of
        // the record, except where a field reaches it: in the 0xfe record of 171 bytes a full name
        // covers +156 to +170 and replaces it.
        block.back() = 0x77;
        ShowMainBlock(id, Bytes(block.begin() + 4, block.end()));
        // A fatal failure leaves Run only; the calling test goes on with its next statement.
        ASSERT_EQ(PageClass(), cls);
        Do(edits);
        Save();
        const Bytes saved = SavedBlock(id);
        ASSERT_EQ(saved.size(), length);
        const Bytes expected = Patched(block, stored);
        // Every differing byte is collected before the check, so one failure shows the whole
        // pattern, such as a field written at a shifted offset.
        std::vector<std::string> differing; // offset: saved against expected
        // The comparison starts behind the header, because block holds zeros there while the saved
        // record has its real length and id.
        for (size_t i = 4; i < length; ++i)
            if (saved[i] != expected[i])
                differing.push_back(std::to_string(i) + ": " + std::to_string(saved[i]) + " " +
                                    std::to_string(expected[i]));
        EXPECT_EQ(differing, std::vector<std::string>());
    }
};

const std::u16string k85(85, u'a');
const std::u16string k100(100, u'b');

} // namespace

TEST_F(StreamPages, VideoOnDemandProfiles) {
    const Patches fields = {
        {5, {7}}, {6, Padded("srv", 80)}, {88, Padded(std::string(40, 'f'), 60)}, {148, {1, 0}}};
    // The edits act on one open page, so each starts from what the last one left. The rate goes
    // 150 to 100.0, -5 to 0.0, 12.34 to 12.3, and the refused "7abc" leaves 12.3, which is stored
    // as 123 tenths.
    const std::vector<IptvEdit> edits = {
        {7, u"6000", u"5000 ms"},
        {7, u"abc", u"5000 ms",
         u"Jitter buffer: \"abc\" is refused.\nEnter a whole number from 0 to 5000 ms\n"
         u"The value stays: 5000 ms"},
        {7, u"0", u"0 ms"},
        {8, u"*", u"0 ms"},
        {9, u"150", u"100.0%"},
        {9, u"-5", u"0.0%"},
        {9, u"12.34", u"12.3%"},
        {9, u"7abc", u"12.3%",
         u"Threshold - Continuity error rate: \"7abc\" is refused.\nEnter a number from 0.0% to 6553.5%\n"
         u"The value stays: 12.3%"},
        {2, k85, std::u16string(79, u'a'), kCut79},
        {4, u"short.ts", u"short.ts"},
    };
    // A shorter text replaces only its own length and a closing zero: "short.ts" takes 9 of the 40
    // old letters, 31 stay, and the last 20 bytes of the field were zero before.
    const Patches stored = {{150, Le16(0)},
                            {152, Le16(0)},
                            {154, Le16(123)},
                            {6, Padded(std::string(79, 'a'), 80)},
                            {88, Join({Padded("short.ts", 9), Bytes(31, 'f'), Bytes(20, 0)})}};
    Run(0xfe, "CVodProfile4", 171, fields, edits, stored);
    // The protocol 7 has no option and stays; the rate shows in tenths.
    ASSERT_NE(OpenPage(0xfe), nullptr);
    // These values come from the saved record, not from the edited page.
    EXPECT_EQ(Value(1), u"");
    EXPECT_EQ(Value(9), u"12.3%");
    EXPECT_EQ(Value(5), u"UDP");

    Run(0xfe, "CVodProfile4", 171, {}, {{10, u"TwentyCharactersLong", u"TwentyCharacter", kCut15}},
        {{156, Padded("TwentyCharacter", 15)}});
    // This class takes 24 characters and fills up with blanks, so the 20 letters are stored whole
    // with 4 blanks behind them, no message appears, and the 0x77 at +180 survives.
    Run(0xd9, "CVodProfile5", 181, {},
        {{10, u"TwentyCharactersLong", u"TwentyCharactersLong"}, {9, u"100.05", u"100.0%"}},
        {{156, Padded("TwentyCharactersLong", 24, ' ')}, {154, Le16(1000)}});
}

TEST_F(StreamPages, StreamProfilesOfThreeVersions) {
    // Version 3: the group's octets from +89 down to +86.
    Run(0xf5, "CAdslIpTvProfile3", 179, {{5, {9}}},
        {{3, u"230.10.20.30", u"230.10.20.30"},
         {8, u"150", u"100.0 %"},
         {9, u"-2", u"1"},
         {9, u"4", u"3"},
         {12, u"9000", u"5000 ms"},
         {2, k100, std::u16string(79, u'b'), kCut79},
         {13, u"TwentyCharactersLong", u"TwentyCharacter", kCut15}},
        {{86, {30, 20, 10, 230}},
         {156, Le16(1000)},
         {158, {3}},
         {161, Le16(5000)},
         {6, Padded(std::string(79, 'b'), 80)},
         {163, Padded("TwentyCharacter", 15)}});
    ASSERT_NE(OpenPage(0xf5), nullptr);
    EXPECT_EQ(Value(1), u"");
    EXPECT_EQ(Value(3), u"230.10.20.30");

    // "17" becomes "22417", which is no address: refused, the group kept.
    const struct {
        // What is typed, what the cell then shows, the four bytes from +86, and the message
        // expected, null where the edit passes without one.
        std::u16string typed, shown;
        Bytes stored;
        const char16_t* box;
    } groups[] = {
        {u"1.2.3.4", u"224.2.3.4", {4, 3, 2, 224}, nullptr},
        {u"250.1.1.1", u"239.1.1.1", {1, 1, 1, 239}, nullptr},
        {u"17",
         u"0.0.0.0",
         {0, 0, 0, 0},
         u"Multicast IP: \"22417\" is refused.\nEnter an IPv4 address: up to four numbers from 0 to 255 "
         u"separated by full stops (192.168.1.10; 10.1 stands for 0.0.10.1)\nThe value stays: 0.0.0.0"},
    };
    // Each Run starts from a fresh record of zeros, so no case sees the group of the one before. A
    // first octet of 1 is raised to 224 and one of 250 lowered to 239; the other three octets stay
    // as typed.
    for (const auto& g : groups)
        Run(0xd0, "CAdslIpTvProfile2", 178, {},
            {{3, g.typed, g.shown, g.box}, {8, u"-5", u"0.0 %"}, {12, u"Abc", u"Abc"}},
            {{86, g.stored}, {156, Le16(0)}, {162, Padded("Abc", 15, ' ')}});
    ASSERT_NE(OpenPage(0xd0), nullptr);
    // The name was stored with 12 blanks behind it, and the page shows it without them.
    EXPECT_EQ(Value(12), u"Abc");

    // Version 1: the group is free text, only cut to 79 characters.
    Run(0xad, "CAdslIpTvProfile", 254, {},
        {{3, u"1.2.3.4", u"1.2.3.4"}, {3, k85, std::u16string(79, u'a'), kCut79}, {11, u"-3", u"0 ms"}},
        {{86, Padded(std::string(79, 'a'), 80)}, {236, Le16(0)}});
}

} // namespace iptvstreampages_test
