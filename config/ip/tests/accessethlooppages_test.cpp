// The Ethernet loop pages of layouts 03 to 07 on files on disk: each opens
// with its rows, saves unchanged, and limits and writes edits as a user
// makes them.
#include "accesspages.h"
#include "ip_page_fixture.h"

#include <string>
#include <vector>

namespace accessethlooppages_test {

namespace {

using Lines = IpPageFixture::Lines;
using EditCase = IpPageFixture::EditCase;
using hcfg_page_bytes::Layout;
using hcfg_page_bytes::Le16;
using hcfg_page_bytes::Le32;

// Layout 03: MAC mode 7, layer 8, layers offered 9, VLAN block 10..13,
// own address 14 (last dotted number first), own IP mode 18.
std::vector<BYTE> Loop03(BYTE priority, BYTE offered = 0x0F, BYTE layer = 2) {
    return Layout(19, {{7, {1, layer, offered}},
                       {10, {1}},
                       {11, Le16(100)},
                       {13, {priority}},
                       {14, {4, 3, 168, 192}},
                       {18, {1}}});
}
// The rows of Loop03(3) with the own address shown so.
Lines Loop03Shown(const char16_t* address) {
    // Grid order, not block order: the layer at 8 comes before the MAC mode at 7, and the own IP
    // mode at 18 before the address at 14.
    return {{u"Layer:", u"L3"},
            {u"L2 - MAC mode:", u"Loop everything"},
            {u"Use VLAN:", u"Yes"},
            {u"L2 - VLAN ID:", u"100"},
            {u"L2 - VLAN priority:", u"3"},
            {u"L3 - IPv4 - Own IP mode:", u"DHCP client"},
            {u"L3 - IPv4 - Own address:", address}};
}
// Layouts 04 to 07: layers offered 7, MAC mode 8, layer 9, VLAN record 10
// (mode, ID, priority, TPID of each VLAN), own address 19, own IP mode 23,
// VPI 24, VCI 25, IP version 27, DHCPv6 mode 28, options 29, pen 30,
// use prefix 34; the record ends the layout at end.
std::vector<BYTE> Loop(size_t end, BYTE vlanMode = 1) {
    // Some entries span neighbouring fields: {23, {0, 8}} is the own IP mode and the VPI, {27, {1,
    // 1, 0}} the IP version, DHCPv6 mode and options. VLAN 2 gets ID 8 and priority 6 even while
    // the mode hides it.
    hcfg_page_bytes::Patches fields = {{7, {0x0F, 0, 3}}, {10, {vlanMode}}, {11, Le16(7)},       {13, {5, 1}},
                                       {15, Le16(8)},     {17, {6, 0}},     {19, {1, 0, 0, 10}}, {23, {0, 8}},
                                       {25, Le16(35)},    {27, {1, 1, 0}},  {30, Le32(4242)},    {34, {1}}};
    // An entry that would pass the end is dropped whole, not cut. With end 24 the entry at 23
    // needs 25 bytes and goes, so the own IP mode keeps the fill of Layout; with end 34 the pen in
    // 30 to 33 just fits and the prefix flag at 34 goes.
    std::erase_if(fields, [end](const auto& f) { return f.first + f.second.size() > end; });
    return Layout(end, fields);
}

const Lines kLoopFront = {{u"Layer:", u"L4"}, {u"L2 - MAC mode:", u"Only own MAC"}};
// VLAN mode 1 shows the first VLAN only, and TPID 1 reads "88A8".
const Lines kVlan1 = {{u"L2 - VLAN mode:", u"VLAN 1"},
                      {u"L2 - VLAN1 ID:", u"7"},
                      {u"L2 - VLAN1 priority:", u"5"},
                      {u"L2 - VLAN1 TPID:", u"88A8"}};
const Lines kOwnIp = {{u"L3 - IPv4 - Own IP mode:", u"Static IP"},
                      {u"L3 - IPv4 - Own address:", u"10.0.0.1"}};
const Lines kAtm = {{u"L2 - VPI:", u"8"}, {u"L2 - VCI:", u"35"}};
// From the bytes 1 and 0 at 28 and 29 and the u32 at 30. The IP version at 27 is a separate row,
// since the own IPv4 rows stand between it and these.
const Lines kIpv6 = {{u"L3 - IPv6 - DHCPv6 client mode:", u"Ignore RA"},
                     {u"L3 - IPv6 - DHCPv6 client options:", u"Automatic"},
                     {u"L3 - IPv6 - DHCPv6 client pen:", u"4242"}};

Lines Concat(std::initializer_list<Lines> parts) {
    Lines out;
    for (const Lines& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

struct AccessEthLoopPages : IpPageFixture {
    AccessEthLoopPages() : IpPageFixture(0xA5) {}
};

} // namespace

// Layouts 04 and 05 show the VPI and VCI last or not at all, 06 and 07 right behind the MAC mode.
// Row numbers in the edit cases therefore hold for one layout only.
TEST_F(AccessEthLoopPages, EveryLayoutOpensItsPageWithItsRowsAndSavesUnchanged) {
    const Lines ipVersion = {{u"L3 - IP version:", u"IPv6"}};
    const std::vector<IpPageFixture::PageCase> cases = {
        {0x82, "CAdslEthLoop03", Loop03(3), Loop03Shown(u"192.168.3.4")},
        {0x85, "CAdslEthLoop04", Loop(24), Concat({kLoopFront, kVlan1, kOwnIp})},
        {0x92, "CAdslEthLoop05", Loop(27), Concat({kLoopFront, kVlan1, kOwnIp, kAtm})},
        {0x9A, "CAdslEthLoop06", Loop(34), Concat({kLoopFront, kAtm, kVlan1, ipVersion, kOwnIp, kIpv6})},
        {0x9D, "CAdslEthLoop07", Loop(35),
         Concat({kLoopFront,
                 kAtm,
                 kVlan1,
                 ipVersion,
                 kOwnIp,
                 kIpv6,
                 {{u"L3 - IPv6 - DHCPv6 client use prefix:", u"Yes"}}})},
    };
    // The count must match as well, so a page that was not reached cannot go unnoticed.
    EXPECT_EQ(ExpectEveryPage(cases), cases.size());
}

// Each case gives a name, the layout ID, the block, the edits, the rows expected afterwards and
// the bytes expected to differ in the file. An empty row list states no expectation about the
// rows.
TEST_F(AccessEthLoopPages, EditsAreLimitedAndReachTheFile) {
    const std::vector<EditCase> cases = {
        {"layout 03 without priority: its rows close up, an ID above the range is written at once",
         0x82,
         Loop03(251),
         [](IpPageFixture& t) {
             // Rows() counts the header: six fields are left without the priority row. The own IP
             // mode thus moves up from row 6 to row 5.
             ASSERT_EQ(t.Rows(), 7);
             EXPECT_EQ(t.Label(5), u"L3 - IPv4 - Own IP mode:");
             t.Type(4, u"5000");
             EXPECT_EQ(t.Value(4), u"4095");
             // The low byte of 4095 (0x0FFF), read from the page's block before any save. The
             // priority byte 251, which has no row, must survive the edit.
             EXPECT_EQ(t.PageBlock()[11], 0xFF);
         },
         {},
         {{11, Le16(4095)}, {13, {251}}}},
        {"layout 03 priority limited, grid not rebuilt",
         0x82,
         Loop03(3),
         [](IpPageFixture& t) {
             t.Type(5, u"9");
             EXPECT_EQ(t.Value(5), u"7");
             // Switching the VLAN off leaves its ID and priority rows in place: still the header
             // and seven fields.
             ASSERT_TRUE(t.Choose(3, u"No"));
             EXPECT_EQ(t.Rows(), 8);
         },
         {},
         {{10, {0}}, {13, {7}}}},
        {"layers offered 5 list L1 and L3; a layer of 1 stays",
         0x85,
         Layout(24, {{7, {5, 0, 1}}}),
         [](IpPageFixture& t) {
             // The offered layers are a bit mask: 5 is bits 0 and 2, so L1 and L3. The stored
             // layer 1 would be L2, which has no entry, and its cell stays empty.
             EXPECT_EQ(t.Entries(1), (std::vector<std::u16string>{u"L1", u"L3"}));
             EXPECT_EQ(t.Value(1), u"");
             // An edit of another row saves the block, and the empty layer cell must not overwrite
             // its byte: the MAC mode at 8 becomes 1 and the layer at 9 stays 1.
             ASSERT_TRUE(t.Choose(2, u"Loop everything"));
             EXPECT_EQ(t.Value(1), u"");
         },
         {},
         {{8, {1, 1}}}},
        {"layout 05 VPI and VCI limits",
         0x92,
         Loop(27),
         [](IpPageFixture& t) {
             // Text that is no number counts as 0, which is within the VPI's range.
             t.Type(9, u"*");
             EXPECT_EQ(t.Value(9), u"0");
             // The VCI is held to 32 to 65535: 5 is raised to the minimum, 70000 lowered to the
             // maximum instead of wrapping to 4464.
             t.Type(10, u"5");
             EXPECT_EQ(t.Value(10), u"32");
             t.Type(10, u"70000");
             EXPECT_EQ(t.Value(10), u"65535");
         },
         {},
         {{24, {0}}, {25, Le16(65535)}}},
        {"layout 07 pen lowered to 65535 in its u32",
         0x9D,
         Loop(35),
         [](IpPageFixture& t) {
             // Four bytes could hold 70000, but the limit is that of 16 bits. The upper two bytes
             // are written as 0.
             t.Type(14, u"70000");
             EXPECT_EQ(t.Value(14), u"65535");
         },
         {},
         {{30, Le32(65535)}}},
        {"layout 06 VLAN ID limited and stored at once",
         0x9A,
         Loop(34),
         [](IpPageFixture& t) {
             // Stops the case if the rows move, since the edit below goes by number. VPI and VCI
             // stand before the VLAN rows here.
             ASSERT_EQ(t.Label(6), u"L2 - VLAN1 ID:");
             t.Type(6, u"5000");
             EXPECT_EQ(t.Value(6), u"4095");
             EXPECT_EQ(t.PageBlock()[11], 0xFF);
             ASSERT_TRUE(t.Choose(1, u"L2"));
         },
         {},
         {{9, {1}}, {11, Le16(4095)}}},
        {"layout 04 second VLAN shown at once; its negative priority becomes 0",
         0x85,
         Loop(24),
         [](IpPageFixture& t) {
             // Mode 2 adds three rows for the second VLAN: the header, two front rows, seven VLAN
             // rows and two own address rows make 12.
             ASSERT_TRUE(t.Choose(3, u"VLAN 1 & 2"));
             ASSERT_EQ(t.Rows(), 12);
             ASSERT_EQ(t.Label(8), u"L2 - VLAN2 priority:");
             t.Type(8, u"-3");
             EXPECT_EQ(t.Value(8), u"0");
             EXPECT_EQ(t.PageBlock()[17], 0);
             // A further edit without a change must leave the corrected priority as it is.
             t.Touch(1);
         },
         {},
         {{10, {2}}, {17, {0}}}},
        {"own address past 255 refused, mode without entry stays",
         0x85,
         Layout(24, {{7, {0x0F}}, {23, {2}}}),
         [](IpPageFixture& t) {
             // With VLAN mode 0 there are no ID rows, so the own address is row 5. The refused
             // text leaves the old address standing.
             t.TypeRefused(5, u"10.1.2.300");
             EXPECT_EQ(t.Value(5), u"0.0.0.0");
             t.Type(5, u"10.1.2.44");
             EXPECT_EQ(t.Value(5), u"10.1.2.44");
             // Own IP mode 2 has no entry and shows empty; byte 23 is not among the expected
             // changes, so it must still be 2 in the file.
             EXPECT_EQ(t.Value(4), u"");
         },
         {},
         {{19, {44, 2, 1, 10}}}},
        {"short own address fills the leading bytes with 0",
         0x82,
         Loop03(3),
         [](IpPageFixture& t) { t.Type(7, u"10.1"); },
         Loop03Shown(u"0.0.10.1"),
         {{14, {1, 10, 0, 0}}}},
    };
    ExpectEdits(cases);
}

} // namespace accessethlooppages_test
