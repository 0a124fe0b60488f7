// Lookups of other blocks on configurations built by code: numbered
// profile slots and IP address tables, with gaps, equal names, blocks too
// short for what they claim and no block at all.
#include "blocklookups.h"
#include "hcfg_config_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace blocklookups_test {

namespace {

using Texts = std::vector<CString>;

// A block's payload (behind its instance byte) holding a name at offset.
std::vector<BYTE> Named(int nameOffset, const std::string& name, size_t length) {
    std::vector<BYTE> payload(length - 5, ' ');
    for (size_t i = 0; i < name.size() && size_t(nameOffset) - 5 + i < payload.size(); ++i)
        payload[size_t(nameOffset) - 5 + i] = BYTE(name[i]);
    return payload;
}

} // namespace

TEST(ProfileLookup, FillsSlotsByNumberAndFallsBackWithoutBlocks) {
    const HcfgProfileSource sources[] = {{0xF8, 10, 6}, {0x107, 12, 8}};
    const HcfgProfileLookup lookup{sources, 4};
    CHxcfgConfigWrap without, config;
    HcfgConfigBuilder none;
    none.Block(0x10, {1, 2, 3});
    ASSERT_TRUE(none.Build(without));
    EXPECT_FALSE(HcfgFindProfiles(&without, lookup));
    EXPECT_FALSE(HcfgFindProfiles(nullptr, lookup));

    HcfgConfigBuilder b;
    b.Block(0xF8, Named(10, "sixchr+more", 20), 0) // 6 bytes of the name only
        .Block(0x107, Named(12, "second", 25), 2)  // blanks kept behind the name
        .Block(0xF8, Named(10, "later", 20), 2)    // replaces slot 2
        .Block(0x107, Named(12, "far", 25), 25)    // no slot, but a block
        .Block(0xF8, {'x'}, 3);                    // name field beyond the block
    ASSERT_TRUE(b.Build(config));
    const auto texts = HcfgFindProfiles(&config, lookup);
    ASSERT_TRUE(texts);
    EXPECT_EQ(*texts, (Texts{u"sixchr", u"[2]", u"later ", u""}));

    const HcfgProfileLookup keepFirst{sources, 4, true};
    EXPECT_EQ((*HcfgFindProfiles(&config, keepFirst))[2], CString(u"second  "));

    // Only the ids of a lookup count: a block of another id makes no choice.
    const HcfgProfileSource other[] = {{0x13F, 164, 24}};
    EXPECT_FALSE(HcfgFindProfiles(&config, HcfgProfileLookup{other, 20}));
}

TEST(IpTableLookup, TakesTheFirstTableAndOnlyTheEntriesItHolds) {
    const HcfgIpTableSource sources[] = {{0xA7, 5, -1, 55}, {0x14D, 4, 15, 71}};
    // Table 0x14D with two whole entries and a part of a third.
    std::vector<BYTE> v6(2 * 71 + 30, 0);
    v6[0] = 0; // IPv4 10.0.0.1 (first number at entry byte 4)
    v6[1] = 1;
    v6[4] = 10;
    v6[71] = 1; // IPv6 2001::1 (groups from entry byte 5)
    v6[71 + 5] = 0x01;
    v6[71 + 6] = 0x20;
    v6[71 + 19] = 1;
    CHxcfgConfigWrap config;
    HcfgConfigBuilder b;
    // Block() puts an instance byte at 4; the table's entries start there, so
    // the first payload byte is entry 0's type.
    std::vector<BYTE> payload(v6.begin() + 1, v6.end());
    b.Block(0x10, {1}).Block(0x14D, payload, v6[0]);
    // A second table later in the list is not looked at.
    b.Block(0xA7, {}, 3);
    ASSERT_TRUE(b.Build(config));
    const auto texts = HcfgFindIpTable(&config, sources);
    ASSERT_TRUE(texts);
    EXPECT_EQ(*texts, (Texts{u"10.0.0.1", u"2001:0000:0000:0000:0000:0000:0000:0001"}));

    // A count byte past what the block holds is cut to the whole entries;
    // a type other than 0 in a 55-byte entry shows the name.
    std::vector<BYTE> v4(55 + 10, 0);
    v4[0] = 2;
    v4[5] = 'h';
    v4[6] = 'o';
    HcfgConfigBuilder c;
    c.Block(0xA7, v4, 200);
    CHxcfgConfigWrap short4;
    ASSERT_TRUE(c.Build(short4));
    EXPECT_EQ(*HcfgFindIpTable(&short4, sources), (Texts{u"ho"}));

    HcfgConfigBuilder none;
    none.Block(0x10, {1});
    CHxcfgConfigWrap without;
    ASSERT_TRUE(none.Build(without));
    EXPECT_FALSE(HcfgFindIpTable(&without, sources));
}

} // namespace blocklookups_test
