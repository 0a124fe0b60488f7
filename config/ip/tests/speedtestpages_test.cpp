// The speed-test pages in the editor's tree on files on disk: every block
// opens its page with its rows and saves unchanged; the server ID held to
// its range at every edit, the lengths of the address profile, the IP table
// of the first version and the address profiles of the third.
#include "hcfg_page_fixture.h"

#include <string>
#include <vector>

namespace speedtestpages_test {

namespace {

using Bytes = std::vector<BYTE>;
using Texts = std::vector<std::u16string>;
using hcfg_page_bytes::Join;
using hcfg_page_bytes::Le32;
using hcfg_page_bytes::Padded;
using hcfg_page_bytes::Patched;
constexpr WORD kAccessProfile = 0xA5, kAddressProfile = 0x14B;

// An address profile from +4 on.
Bytes Address(BYTE number, DWORD serverId, const std::string& name) {
    return Join({{number, 1}, Le32(serverId), Padded("speed.example", 50), Padded(name, 24, ' '), {0}});
}

// An IP table of n entries of 71 bytes, entry i the address 10.0.0.i + base.
Bytes IpTable(int n, BYTE base) {
    Bytes fields;
    for (int i = 0; i < n; ++i)
        fields = Join({fields, {0, BYTE(base + i), 0, 0, 10}, Bytes(66, 0)});
    return fields;
}

struct SpeedtestPages : HcfgPageFixture {
    void ShowSub(WORD subId, const Bytes& payload, const std::function<void(HcfgConfigBuilder&)>& more = {}) {
        ShowSubBlock(kAccessProfile, subId, payload, more);
    }
};

} // namespace

TEST_F(SpeedtestPages, EveryBlockOpensWithItsRowsAndSavesUnchanged) {
    const std::vector<HcfgPageCase> subCases = {
        {0xa4, "COoklaSpeedtest", {1, 4}, {{u"Mode:", u"Manual"}, {u"IP table entry:", u"5"}}},
        {0xa5,
         "COoklaSpeedtest02",
         Join({{0}, Le32(1234)}),
         {{u"Mode:", u"Automatic"}, {u"Server ID:", u"1234"}}},
        {0xa6, "COoklaSpeedtest03", {1, 9}, {{u"Mode:", u"Manual"}, {u"Address:", u"[10]"}}},
    };
    EXPECT_EQ(ExpectEveryPageSavesUnchanged(kAccessProfile, subCases), 3u);
    const std::vector<HcfgPageCase> mainCases = {
        {kAddressProfile,
         "COoklaAddresses01",
         Address(0, 4711, "Lab"),
         {{u"Address type:", u"FQ Domain name"},
          {u"Server ID:", u"4711"},
          {u"FQ Domain name:", u"speed.example"},
          {u"Profile name:", u"Lab" + std::u16string(21, u' ')}}},
    };
    EXPECT_EQ(ExpectEveryPageSavesUnchanged(0, mainCases), 1u);
}

TEST_F(SpeedtestPages, AddressProfileLimitsAndLengths) {
    ShowMainBlock(kAddressProfile, Address(0, 1234567, "Lab"));
    const Bytes before = PageBlock();
    // An edit of another row keeps the untouched server ID; its own edit is held to the range.
    ASSERT_TRUE(Choose(1, u"Server ID"));
    EXPECT_EQ(Value(2), u"1234567");
    Type(2, u"-5");
    EXPECT_EQ(Value(2), u"0");
    TypeSeeingBox(3, std::u16string(60, u'd'), u"Only the first 49 characters are used.");
    EXPECT_EQ(Value(3), std::u16string(49, u'd'));
    TypeSeeingBox(4, u"A name of thirty characters...", u"Only the first 24 characters are used.");
    EXPECT_EQ(Value(4), u"A name of thirty charact");
    Type(4, u"Abc");
    Save();
    EXPECT_EQ(
        SavedBlock(kAddressProfile),
        Patched(before,
                {{5, {0}}, {6, Le32(0)}, {10, Join({Bytes(49, 'd'), {0}})}, {60, Padded("Abc", 24, ' ')}}));
}

TEST_F(SpeedtestPages, ServerIdIsHeldToItsRangeWhenEdited) {
    ShowSub(0xa5, Join({{0}, Le32(2000000)}));
    ASSERT_TRUE(Choose(1, u"Manual"));
    EXPECT_EQ(Value(2), u"2000000");
    EXPECT_EQ(PageBlock(), Join({{12, 0, 0xA5, 0, 0, 0xA5, 0, 1}, Le32(2000000)}));
    Type(2, u"-3");
    EXPECT_EQ(Value(2), u"0");
    Type(2, u"123456");
    Save();
    EXPECT_EQ(SavedBlock(kAccessProfile, 0xa5), Join({{12, 0, 0xA5, 0, 0, 0xA5, 0, 1}, Le32(123456)}));
}

TEST_F(SpeedtestPages, FirstVersionTakesTheFirstIpTable) {
    // The old table first in the list: its ten entries are offered.
    ShowSub(0xa4, {0, 2}, [](HcfgConfigBuilder& b) {
        AddMainBlock(b, 0x123, IpTable(10, 100));
        AddMainBlock(b, 0x14D, IpTable(15, 0));
    });
    ASSERT_EQ(Entries(2).size(), 10u);
    EXPECT_EQ(Value(2), u"10.0.0.102");
    ASSERT_TRUE(Choose(2, u"10.0.0.109"));
    Save();
    EXPECT_EQ(SavedBlock(kAccessProfile, 0xa4)[8], 9);

    // Without a table: the entry number plus 1, from 1 to 256 (0 is refused).
    ShowSub(0xa4, {0, 2});
    EXPECT_EQ(Value(2), u"3");
    TypeRefused(2, u"0");
    EXPECT_EQ(Value(2), u"3");
    EXPECT_EQ(PageBlock()[8], 2);
    Type(2, u"256");
    EXPECT_EQ(PageBlock()[8], 255);
}

TEST_F(SpeedtestPages, ThirdVersionChoosesAnAddressProfile) {
    ShowSub(0xa6, {0, 0}, [](HcfgConfigBuilder& b) {
        AddMainBlock(b, kAddressProfile, Address(0, 1, "Lab"));
        AddMainBlock(b, kAddressProfile, Address(3, 2, "Lab"));
    });
    const std::u16string lab = u"Lab" + std::u16string(21, u' ');
    EXPECT_EQ(Entries(2), (Texts{lab, u"[2]", u"[3]", lab, u"[5]", u"[6]", u"[7]", u"[8]", u"[9]", u"[10]"}));
    ASSERT_TRUE(Choose(2, u"[5]"));
    EXPECT_EQ(PageBlock()[8], 4);
    ASSERT_TRUE(ChooseAt(2, 3)); // the second "Lab", by its place
    Save();
    EXPECT_EQ(SavedBlock(kAccessProfile, 0xa6)[8], 3);
}

} // namespace speedtestpages_test
