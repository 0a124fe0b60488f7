// The Truepace pages in the editor's tree on files on disk: every block
// opens its page with its rows and saves unchanged; the rows the tester
// does not offer, the limits, the server profile's name and account, and
// the direct test's choice of a server profile.
#include "hcfg_page_fixture.h"
#include "passwordscramble.h"

#include <string>
#include <vector>

namespace truepacepages_test {

namespace {

using Bytes = std::vector<BYTE>;
using Texts = std::vector<std::u16string>;
using hcfg_page_bytes::Join;
using hcfg_page_bytes::Layout;
using hcfg_page_bytes::Le16;
using hcfg_page_bytes::Padded;
using hcfg_page_bytes::Patched;
// Opens Truepace blocks through the page fixture and compares grid rows and saved bytes with
// expected ones. Server profiles are main blocks whose fields start at 4; the test settings are
// sub-blocks of the access profile whose fields start at 7, and patches use these block offsets.
// ServerProfile and SinglePorts build the payloads, ShowSub or ShowMainBlock opens them, and edits
// build up on the open page until Save. The direct test joins both kinds, as its sub-block stores
// the number of a server profile found among the main blocks.
constexpr WORD kAccessProfile = 0xA5, kServerProfile = 0x156;

// Pads to the full 41 bytes before scrambling, so the result can be compared with the whole stored
// field: up to 40 characters and a NUL.
Bytes Scrambled(const std::string& password) {
    Bytes bytes = Padded(password, 41);
    HcfgScramblePassword(bytes.data(), 41);
    return bytes;
}

// A server profile from +4 on: a name destination, an account and a name.
Bytes ServerProfile(BYTE number, const std::string& name) {
    // The IPv4 address is stored last part first, so 4, 3, 2, 1 reads 1.2.3.4. From block offset 4
    // on, this order puts the address at 6, the user name at 77, the password at 127 and the name
    // at 168, with one byte behind it.
    return Join({{number, 2},
                 {4, 3, 2, 1},
                 Bytes(16, 0),
                 Padded("speed.example", 50),
                 {1},
                 Padded("user", 50),
                 Scrambled("secret"),
                 Padded(name, 24, ' '),
                 {0}});
}

// Single ports: ports 5001 and 5201, version 3, 30 s, a 500 ms delay, a
// 2 s timeout, 4 pings, and an account behind them.
Bytes SinglePorts(WORD delay = 500, BYTE timeout = 2, BYTE pings = 4) {
    // Offsets here are those of the finished block, so the test's patches use the same numbers.
    // The account follows from 19 with the password before the user name, the reverse of the order
    // in a server profile.
    return Join({Layout(19, {{7, {0}},
                             {8, Le16(5001)},
                             {10, Le16(5201)},
                             {12, {1}},
                             {13, Le16(30)},
                             {15, Le16(delay)},
                             {17, {timeout, pings}}}),
                 {1},
                 Scrambled("pw"),
                 Padded("name", 50)});
}

struct TruepacePages : HcfgPageFixture {
    // The optional callback adds further blocks to the same file, such as the server profiles a
    // choice is filled from.
    void ShowSub(WORD subId, const Bytes& payload, const std::function<void(HcfgConfigBuilder&)>& more = {}) {
        ShowSubBlock(kAccessProfile, subId, payload, more);
    }
};

} // namespace

TEST_F(TruepacePages, EveryBlockOpensWithItsRowsAndSavesUnchanged) {
    const HcfgLines singleRows = {{u"IP table entry:", u"1"},
                                  {u"Port v2:", u"5001"},
                                  {u"Port v3:", u"5201"},
                                  {u"iPerf version:", u"3"},
                                  {u"Test duration:", u"30 s"}};
    const HcfgLines accountRows = {
        {u"Use authentication:", u"Yes"}, {u"Username:", u"name"}, {u"Password:", u"*****"}};
    HcfgLines offeredRows = singleRows;
    offeredRows.insert(offeredRows.end(),
                       {{u"Ping delay:", u"500 ms"}, {u"Timeout:", u"2 s"}, {u"Number of pings:", u"4"}});
    HcfgLines withAccount = singleRows;
    withAccount.insert(withAccount.end(), accountRows.begin(), accountRows.end());
    // 0xFFFB in the 16-bit delay and 0xFB in the timeout and ping bytes mark rows that are not
    // offered. The pages then go from the test duration straight to the account, or end there.
    const Bytes notOffered = SinglePorts(0xFFFB, 0xFB, 0xFB);
    const std::vector<HcfgPageCase> subCases = {
        {0xa9, "CTruepace01", notOffered, singleRows},
        {0xad, "CTruepace01", notOffered, withAccount},
        {0xb6, "CZodovTruepaceConfig01", {2}, {{u"Truepace direct profile:", u"[3]"}}},
        {0xaf, "CTruepace03", Bytes(256, 0), {}},
        {0xb3, "CTruepace04", {0}, {{u"iPerf profile:", u"[1]"}}},
    };
    // Five blocks but four pages, as 0xa9 and 0xad both open CTruepace01; only 0xad shows the
    // account rows for the same bytes.
    EXPECT_EQ(ExpectEveryPageSavesUnchanged(kAccessProfile, subCases), 4u);

    const std::vector<HcfgPageCase> mainCases = {
        {kServerProfile,
         "CZodovTruepaceProfile",
         ServerProfile(1, "Lab"),
         {{u"Destination IP address type:", u"Name"},
          {u"Destination IPv4 address:", u"1.2.3.4"},
          {u"Destination IPv6 address:", u"0000:0000:0000:0000:0000:0000:0000:0000"},
          {u"Destination domain:", u"speed.example"},
          {u"Use authentication:", u"Yes"},
          {u"Username:", u"user"},
          {u"Password:", u"*****"},
          {u"Profile name:", u"Lab" + std::u16string(21, u' ')}}},
    };
    EXPECT_EQ(ExpectEveryPageSavesUnchanged(0, mainCases), 1u);
}

TEST_F(TruepacePages, SinglePortRowsAreLimitedAndOfferedRowsShown) {
    // A delay of 251 ms is not the marker of the 16-bit field.
    ShowSub(0xa9, SinglePorts(251));
    // Eight rows and one more: the five common ones and the three for pings. The account bytes are
    // in the block but add no rows under 0xa9.
    EXPECT_EQ(Rows(), 9);
    EXPECT_EQ(Value(6), u"251 ms");
    const Bytes before = PageBlock();
    // Edits run in order on one page, so the last value of each row is the one saved. 65531 and
    // 251 are the "not offered" markers as numbers; typed in, they are limited to 9999 ms and 10 s
    // and so cannot hide a row.
    const struct {
        int row;
        const char16_t* typed;
        const char16_t* shown;
    } edits[] = {
        {5, u"1000", u"600 s"}, {5, u"5", u"10 s"},   {6, u"50", u"100 ms"}, {6, u"65531", u"9999 ms"},
        {7, u"0", u"1 s"},      {7, u"251", u"10 s"}, {8, u"50", u"10"},     {2, u"4464", u"4464"},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.row);
        Type(e.row, e.typed);
        EXPECT_EQ(Value(e.row), e.shown);
    }
    // A port past 16 bits is refused, the one typed before kept.
    TypeRefused(2, u"70000");
    EXPECT_EQ(Value(2), u"4464");
    Save();
    EXPECT_EQ(SavedBlock(kAccessProfile, 0xa9),
              Patched(before, {{8, Le16(4464)}, {13, Le16(10)}, {15, Le16(9999)}, {17, {10, 10}}}));
}

TEST_F(TruepacePages, ServerProfileNameAndAccount) {
    ShowMainBlock(kServerProfile, ServerProfile(0, "Lab"));
    const Bytes before = PageBlock();
    Touch(7); // the password left at its stars
    Type(8, u"A name of thirty characters...");
    EXPECT_EQ(Value(8), u"A name of thirty charact");
    // Touching the masked password must change nothing, so the name is the only difference. It
    // fills 24 bytes and leaves the one after it alone.
    EXPECT_EQ(PageBlock(), Patched(before, 168, Padded("A name of thirty charact", 24)));
    // A shorter name is blank-padded over the whole field, so nothing of the longer one remains.
    Type(8, u"Abc");
    TypeSeeingBox(6, std::u16string(60, u'u'), u"Only the first 49 characters are used.");
    TypeSeeingBox(7, std::u16string(45, u'p'), u"Only the first 40 characters are used.");
    EXPECT_EQ(Value(7), u"*****");
    Type(2, u"1.2.3");
    Save();
    EXPECT_EQ(SavedBlock(kServerProfile), Patched(before, {{6, {3, 2, 1, 0}},
                                                           {77, Join({Bytes(49, 'u'), {0}})},
                                                           {127, Scrambled(std::string(40, 'p'))},
                                                           {168, Padded("Abc", 24, ' ')}}));
}

TEST_F(TruepacePages, DirectTestChoosesAServerProfile) {
    ShowSub(0xb6, {1}, [](HcfgConfigBuilder& b) {
        AddMainBlock(b, kServerProfile, ServerProfile(0, "Lab"));
        AddMainBlock(b, kServerProfile, ServerProfile(2, "Lab"));
    });
    const std::u16string lab = u"Lab" + std::u16string(21, u' ');
    // Numbers count from 0 and places from 1: profiles 0 and 2 take the first and third place, the
    // gap shows as "[2]", and the list ends at the highest number present.
    EXPECT_EQ(Entries(1), (Texts{lab, u"[2]", lab}));
    EXPECT_EQ(Value(1), u"[2]");
    ASSERT_TRUE(ChooseAt(1, 2)); // the second "Lab", by its place
    EXPECT_EQ(PageBlock()[7], 2);
    // A place without a profile can still be chosen, and its number 1 is stored.
    ASSERT_TRUE(Choose(1, u"[2]"));
    Save();
    EXPECT_EQ(SavedBlock(kAccessProfile, 0xb6)[7], 1);
}

} // namespace truepacepages_test
