// The MAC address pages on main-table blocks in files on disk: each opens
// with its rows and saves unchanged; addresses typed and choices made reach
// the block at once and the saved file.
#include "accesspages.h"
#include "ip_page_fixture.h"

#include <string>
#include <vector>

namespace accessmacpages_test {

namespace {

using Bytes = std::vector<BYTE>;
using Lines = HcfgLines;
using hcfg_page_bytes::Patches;

// The fields from block offset 4 of a block ending at end: zeros with the
// fields at their block offsets.
Bytes Fields(size_t end, const Patches& fields) {
    // The block is built at its full length so that patches can use block offsets; the first 4
    // bytes are then dropped because a case's payload begins at offset 4. Fields(10, {{4,
    // kStandard}}) gives six bytes, just the address.
    const Bytes block = hcfg_page_bytes::Patched(Bytes(end, 0), fields);
    return Bytes(block.begin() + 4, block.end());
}

const Bytes kStandard = {0x00, 0x1A, 0x3C, 0x4D, 0x5E, 0x6F};
// Differs from kWanOwn in the last byte alone, so a LAN row filled from the WAN entry shows as a
// wrong text.
const Bytes kLanOwn = {0x02, 0x00, 0x00, 0x00, 0x00, 0x01};
const Bytes kWanOwn = {0x02, 0x00, 0x00, 0x00, 0x00, 0x02};
const Bytes kSpare = {0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};

// Block 0xba: LAN selection 4, entries at 7 and 15; WAN selection 21,
// entries at 24 and 32. The bytes in front of each address are kept.
Bytes Two(BYTE lan, BYTE wan, const Bytes& lanOwn = kLanOwn) {
    // The fillers 0x11 to 0x44 sit at offsets 5, 6, 13 and 14, so a write that spills past a
    // selection byte or an address destroys a non-zero value. Passing kStandard as lanOwn gives
    // both LAN entries the same text.
    return Fields(38, {{4, {lan, 0x11, 0x22}},
                       {7, kStandard},
                       {13, {0x33, 0x44}},
                       {15, lanOwn},
                       {21, {wan}},
                       {24, kSpare},
                       {32, kWanOwn}});
}
// Block 0xf0: LAN selection 4, entries at 7, 15, 23; WAN selection 29,
// entries at 32, 40, 48.
Bytes Three(BYTE lan, BYTE wan) {
    // LAN entry n starts at 7 + 8 * n and WAN entry n at 32 + 8 * n. A stored 1 means different
    // things on the two sides: the LAN choice has no such entry and shows empty, the WAN choice
    // shows "Dynamic".
    return Fields(54, {{4, {lan}},
                       {7, kStandard},
                       {15, kSpare},
                       {23, kLanOwn},
                       {29, {wan}},
                       {32, kSpare},
                       {40, kStandard},
                       {48, kWanOwn}});
}
// Block 0xf1: selection 4, entries at 7, 15, 23.
Bytes Wan(BYTE selected) {
    return Fields(29, {{4, {selected}}, {7, kStandard}, {15, kSpare}, {23, kWanOwn}});
}

// The rows of a page with a LAN and a WAN side.
Lines Sides(const char16_t* lanChoice, const char16_t* lanOwn, const char16_t* wanChoice,
            const char16_t* wanOwn) {
    // The order fixes the row numbers the edits use, counted from 1: LAN choice 1, LAN address 2,
    // WAN choice 3, WAN address 4.
    return {{u"Selected LAN MAC address:", lanChoice},
            {u"Configurable LAN MAC address:", lanOwn},
            {u"Selected WAN MAC address:", wanChoice},
            {u"Configurable WAN MAC address:", wanOwn}};
}

struct AccessMacPages : IpPageFixture {
    AccessMacPages() : IpPageFixture(0) {}
};

} // namespace

TEST_F(AccessMacPages, EveryBlockOpensItsPageWithItsRowsAndSavesUnchanged) {
    const std::vector<HcfgPageCase> cases = {
        {0xBA, "CMacAddresses", Two(1, 0),
         Sides(u"02:00:00:00:00:01", u"02:00:00:00:00:01", u"AA:BB:CC:DD:EE:FF", u"02:00:00:00:00:02")},
        {0xF0, "CMacAddresses02", Three(1, 1),
         Sides(u"", u"02:00:00:00:00:01", u"Dynamic", u"02:00:00:00:00:02")},
        {0xF1,
         "CWanMacAddress",
         Wan(0),
         {{u"Selected MAC address:", u"Standard"}, {u"Configurable MAC address:", u"02:00:00:00:00:02"}}},
        {0xE7,
         "CMacAddresses03",
         Fields(10, {{4, kStandard}}),
         {{u"User defined address:", u"00:1A:3C:4D:5E:6F"}}},
    };
    // The four cases name four different page classes, so the result equals the number of cases; a
    // class used twice would lower it.
    EXPECT_EQ(ExpectEveryPage(cases), cases.size());
}

TEST_F(AccessMacPages, AddressesAndChoicesReachTheFile) {
    // The last member of a case lists the bytes that differ from the starting block, by block
    // offset; an empty list means the block must not change. In the long-group case, 123 stores
    // 0x23, and 1234567 is read as 12345 and stores 0x45.
    const std::vector<IpPageFixture::EditCase> cases = {
        {"lower-case address stores its bytes",
         0xE7,
         Fields(10, {}),
         [](IpPageFixture& t) { t.Type(1, u"0:1a:3c:4d:5e:6f"); },
         {{u"User defined address:", u"00:1A:3C:4D:5E:6F"}},
         {{4, kStandard}}},
        {"long groups keep the low byte of their first five digits",
         0xE7,
         Fields(10, {}),
         [](IpPageFixture& t) { t.Type(1, u"1:2:3:4:123:1234567"); },
         {},
         {{4, {1, 2, 3, 4, 0x23, 0x45}}}},
        {"layout 02 LAN offers entries 0 and 2, WAN the dynamic entry between",
         0xF0,
         Three(2, 0),
         [](IpPageFixture& t) {
             EXPECT_EQ(t.Entries(1),
                       (std::vector<std::u16string>{u"00:1A:3C:4D:5E:6F", u"02:00:00:00:00:01"}));
             EXPECT_EQ(t.Entries(3),
                       (std::vector<std::u16string>{u"AA:BB:CC:DD:EE:FF", u"Dynamic", u"02:00:00:00:00:02"}));
             // Entry 1 is missing from the LAN list, so list position and stored number differ
             // there: the second text stands for 2. The picks must store 0 at offset 4 and 1 at
             // offset 29.
             ASSERT_TRUE(t.Choose(1, u"00:1A:3C:4D:5E:6F"));
             ASSERT_TRUE(t.Choose(3, u"Dynamic"));
         },
         {},
         {{4, {0}}, {29, {1}}}},
        {"a new configurable address refills the choice, still selected",
         0xF1,
         Wan(0),
         [](IpPageFixture& t) {
             // Selecting the configurable entry stores 2 at offset 4. Typing then changes the text
             // of the selected entry, so the choice must follow the entry number and not search
             // for the old text.
             ASSERT_TRUE(t.Choose(1, u"02:00:00:00:00:02"));
             t.Type(2, u"02:00:00:00:00:99");
             EXPECT_EQ(t.Value(1), u"02:00:00:00:00:99");
         },
         {{u"Selected MAC address:", u"02:00:00:00:00:99"},
          {u"Configurable MAC address:", u"02:00:00:00:00:99"}},
         {{4, {2}}, {28, {0x99}}}},
        {"equal texts keep the stored entry while left unchanged",
         0xBA,
         Two(1, 1, kStandard),
         [](IpPageFixture& t) {
             // Both LAN entries read the same, so a lookup by text would find entry 0 and
             // overwrite the stored 1.
             EXPECT_EQ(t.Value(1), u"00:1A:3C:4D:5E:6F");
             t.Touch(1);
         },
         {},
         {}},
        {"a pick among equal texts stores the picked entry",
         0xBA,
         Two(1, 1, kStandard),
         [](IpPageFixture& t) { ASSERT_TRUE(t.ChooseAt(1, 0)); },
         {},
         {{4, {0}}}},
        {"the second of equal texts picked",
         0xBA,
         Two(0, 1, kStandard),
         [](IpPageFixture& t) { ASSERT_TRUE(t.ChooseAt(1, 1)); },
         {},
         {{4, {1}}}},
        {"the choice lists the new configurable address at once",
         0xBA,
         Two(0, 0),
         [](IpPageFixture& t) {
             t.Type(2, u"02:00:00:00:00:07");
             EXPECT_EQ(t.Entries(1)[1], u"02:00:00:00:00:07");
             // The old address must be gone from the list, not kept beside the new one.
             EXPECT_FALSE(t.Choose(1, u"02:00:00:00:00:01"));
         },
         Sides(u"00:1A:3C:4D:5E:6F", u"02:00:00:00:00:07", u"AA:BB:CC:DD:EE:FF", u"02:00:00:00:00:02"),
         {{20, {7}}}},
    };
    ExpectEdits(cases);
}

} // namespace accessmacpages_test
