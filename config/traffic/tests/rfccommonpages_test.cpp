// The RFC 2544 common settings pages in the editor's tree on files on
// disk: every layout opens with its rows, frame sizes are switched or kept
// sorted, and edits are limited as a user sees them and reach the file
// byte for byte.
#include "hcfg_page_fixture.h"
#include "rfccommonpages.h"

#include <functional>
#include <string>
#include <vector>

namespace rfccommonpages_test {

namespace {

using Bytes = std::vector<BYTE>;
using Lines = HcfgLines;
using hcfg_page_bytes::Join;
using hcfg_page_bytes::Layout;
using hcfg_page_bytes::Le16;
using hcfg_page_bytes::Le32;
using hcfg_page_bytes::Patches;
// The container of the common settings; each layout is a sub block of it with its own sub id.
constexpr WORD kRfcProfile = 0x10D;

// Layout 01: rate, addresses, VLAN without priority; no list entry holds
// the index of 1518 bytes.
const Patches kFields01 = {
    {7, {1}},
    {8, Le32(12500)},
    {12, Le16(8000)},
    {14, {2, 0, 0, 10}},
    {18, {1, 0, 0, 10}},
    {22, {0, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}},
    {28, Le16(7)},
    {30, Le16(5000)},
    {32, {2}},
    {33, {1, 100, 0, 251}},
    {37, {0, 1, 1, 0, 2, 1, 3, 1, 4, 1, 5, 1, 6, 1, 9, 1}},
    {59, {1, 0, 255, 255, 255, 254, 0, 0, 10}},
};

// Layout 04: sizes 64, 128, 256 and 1518 in use, position 4 free over a
// stale 777.
const Patches kFields04 = {
    {42, {2, 1, 0, 1, 1, 1, 3, 1, 4, 0, 5, 0, 6, 0, 7, 0}},
    {58, Join({Le16(128), Le16(256), Le16(64), Le16(1518), Le16(777)})},
    {75, {1, 0, 1, 0, 1}},
};

// Layout 09: every field set, both VLANs, the unshown bytes 8, 10 and 12
// holding a pattern.
const Patches kFields09 = {
    {7, {3, 0xA8, 1, 0xAA, 0, 0xAC, 1}},
    {14, {0, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 2}},
    {21, {2, 100, 0, 3, 0, 200, 0, 5, 1}},
    {30, Join({{8}, Le16(35)})},
    {33, {1, 0, 2, 0, 0, 10, 1, 0, 0, 10}},
    {43, Join({Le16(0x2001), Le16(0xdb8), Le16(0), Le16(0), Le16(0), Le16(0), Le16(0), Le16(1)})},
    {59, {0, 255, 255, 255, 254, 0, 0, 10, 0x11, 1, 1, 0}},
    {71, Le32(70000)},
    {75, Join({{1, 5}, Le32(12345), {1}})},
    {82, Join({{1, 0, 1, 0, 0, 10}, Bytes(16, 0), Le32(65000), Le32(65001), {64}, Le16(30)})},
    {115, Join({Le16(7), Le16(5000)})},
};

// The 41 rows that kFields09 must give, in the order of the page and not of the bytes: the own UDP
// port is shown first but lies at 117, behind the destination port at 115. Choices are stored as
// an index, so the last byte of each VLAN record reads 8100 for 0 and 88A8 for 1.
const Lines kShown09 = {
    {u"Throughput test:", u"On"},
    {u"Latency test:", u"Off"},
    {u"Frame loss test:", u"On"},
    {u"Layer:", u"L4"},
    {u"L2 - VPI:", u"8"},
    {u"L2 - VCI:", u"35"},
    {u"L2 - VLAN mode:", u"VLAN 1 & 2"},
    {u"L2 - VLAN1 ID:", u"100"},
    {u"L2 - VLAN1 priority:", u"3"},
    {u"L2 - VLAN1 TPID:", u"8100"},
    {u"L2 - VLAN2 ID:", u"200"},
    {u"L2 - VLAN2 priority:", u"5"},
    {u"L2 - VLAN2 TPID:", u"88A8"},
    {u"L2 - Own MAC check:", u"In destination"},
    {u"L2 - Destination MAC address:", u"00:1A:2B:3C:4D:5E"},
    {u"L3 - IP version:", u"IPv6"},
    {u"L3 - IPv4 - Own IP mode:", u"Static IP"},
    {u"L3 - IPv4 - Own address:", u"10.0.0.1"},
    {u"L3 - IPv4 - Gateway:", u"10.0.0.254"},
    {u"L3 - IPv4 - Net mask:", u"255.255.255.0"},
    {u"L3 - IPv4 - IP protocol:", u"0x11"},
    {u"L3 - IPv4 - Destination address:", u"10.0.0.2"},
    {u"L3 - IPv4 - Use ARP:", u"Yes"},
    {u"L3 - IPv6 - DHCPv6 client mode:", u"Ignore RA"},
    {u"L3 - IPv6 - DHCPv6 client options:", u"Automatic"},
    {u"L3 - IPv6 - DHCPv6 client pen:", u"70000"},
    {u"L3 - IPv6 - DHCPv6 client use prefix:", u"Yes"},
    {u"L3 - IPv6 - Destination address:", u"2001:0db8:0000:0000:0000:0000:0000:0001"},
    {u"L3 - IPv6 - Use NDP:", u"Yes"},
    {u"L3 - IPv6 - Traffic class:", u"5"},
    {u"L3 - IPv6 - Flow label:", u"12345"},
    {u"L3 - BGP - Mode:", u"On"},
    {u"L3 - BGP - AS number ZODOV:", u"65000"},
    {u"L3 - BGP - IP type neighbor router:", u"IPv4 number"},
    {u"L3 - BGP - IPv4 address neighbor router:", u"10.0.0.1"},
    {u"L3 - BGP - IPv6 address neighbor router:", u"0000:0000:0000:0000:0000:0000:0000:0000"},
    {u"L3 - BGP - AS number neighbor router:", u"65001"},
    {u"L3 - BGP - TTL:", u"64"},
    {u"L3 - BGP - Connect timeout:", u"30 s"},
    {u"L4 - Own UDP port:", u"5000"},
    {u"L4 - Destination UDP port:", u"7"},
};

struct CommonPages : HcfgPageFixture {
    // The payload starts behind the seven header bytes, which is what Layout() returns, while the
    // offsets in the tables above count from the block's start.
    void Show(WORD subId, const Bytes& payload) { ShowSubBlock(kRfcProfile, subId, payload); }
    // The values of rows first to first + n - 1.
    std::vector<std::u16string> Values(int first, int n) {
        std::vector<std::u16string> out;
        for (int r = first; r < first + n; ++r)
            out.push_back(Value(r));
        return out;
    }
};

} // namespace

TEST_F(CommonPages, EveryLayoutOpensWithItsRowsAndSavesUnchanged) {
    // The end is the offset behind a layout's last byte, so the payload has end - 7 bytes. Layouts
    // 05 and 06 differ by one byte and one row, the own MAC check that is looked for below.
    const struct {
        WORD subId;
        const char* cls;
        size_t end;
        Patches fields;
        int rows; // the header included
    } layouts[] = {
        {0x01, "CRfcCommonCfg", 68, kFields01, 23},    {0x06, "CRfcCommonCfg02", 73, {}, 22},
        {0x07, "CRfcCommonCfg03", 76, {}, 24},         {0x0b, "CRfcCommonCfg04", 93, kFields04, 28},
        {0x0c, "CRfcCommonCfg05", 55, {}, 18},         {0x11, "CRfcCommonCfg06", 56, {}, 19},
        {0x14, "CRfcCommonCfg07", 85, {}, 27},         {0x15, "CRfcCommonCfg08", 86, {}, 28},
        {0x16, "CRfcCommonCfg09", 119, kFields09, 42},
    };
    std::vector<HcfgPageCase> cases;
    // Only layout 09 has its texts compared row by row. For the others the empty list skips that,
    // and the row count in the check stands in for it.
    for (const auto& l : layouts)
        cases.push_back({l.subId, l.cls, Layout(l.end, l.fields), l.subId == 0x16 ? kShown09 : Lines{}});
    // Runs for an opened page and finds its layout by the sub id. The cases are built from the
    // same table, so each of them has a match.
    const auto check = [&](const HcfgPageCase& c) {
        for (const auto& l : layouts)
            if (l.subId == c.id) {
                EXPECT_EQ(Rows(), l.rows);
            }
    };
    const size_t classes = ExpectEveryPageSavesUnchanged(kRfcProfile, cases, check, [&] {
        ASSERT_NE(OpenPage(kRfcProfile, 0x01), nullptr);
        // The flags are the second bytes of the pairs from 37 on. The pair {1, 0} turns row 2 off,
        // and the last pair holds index 9 where row 8 would need 7.
        EXPECT_EQ(Values(1, 7),
                  (std::vector<std::u16string>{u"On", u"Off", u"On", u"On", u"On", u"On", u"On"}));
        EXPECT_EQ(Label(8), u"Frame size 1518 byte:");
        EXPECT_EQ(Value(8), u""); // no entry holds its index: a list without options
        EXPECT_TRUE(Entries(8).empty());
        // The relative rate is kept in hundredths of a percent, 8000 for 80 %, and the absolute
        // one in thousandths of a Mbit/s, 12500 for 12.5.
        EXPECT_EQ(Values(9, 5), (std::vector<std::u16string>{u"Absolute", u"80 %", u"12.5 Mbit/s", u"L3",
                                                             u"00:1A:2B:3C:4D:5E"}));
        EXPECT_EQ(Label(14), u"Use VLAN:");
        EXPECT_EQ(Label(16), u"L3 - IPv4 - Own IP mode:"); // priority 251: no priority row
        EXPECT_EQ(Label(22), u"L4 - Destination UDP port:");
        ASSERT_NE(OpenPage(kRfcProfile, 0x0b), nullptr);
        // The pairs at 42 give the order of the rows and name a position in the sizes at 58:
        // position 2 holds 64, 0 holds 128, 1 holds 256 and 3 holds 1518. Position 4 has its flag
        // off, so the row shows 0 and not the stale 777.
        EXPECT_EQ(Values(1, 8),
                  (std::vector<std::u16string>{u"64", u"128", u"256", u"1518", u"0", u"0", u"0", u"0"}));
        EXPECT_EQ(Label(1), u"Frame size 1 (0 = Off):");
        EXPECT_EQ(Label(14), u"Max. data rate absolute:");
        // This layout writes the rate with three decimals, where layout 01 shows as few as it
        // needs.
        EXPECT_EQ(Value(14), u"0.000 Mbit/s");
        ASSERT_NE(OpenPage(kRfcProfile, 0x11), nullptr);
        EXPECT_EQ(Label(18), u"L2 - Own MAC check:");
    });
    // Nine layouts, each with a page class of its own.
    EXPECT_EQ(classes, 9u);
}

// What a user does on a page, and the bytes the saved block holds after it.
struct EditCase {
    const char* name;
    WORD subId;
    size_t end;
    // The starting content, laid over zeros up to the end offset. The patches below are the bytes
    // expected to change from it; any byte without a patch has to stay as it was.
    Patches fields;
    std::function<void(CommonPages&)> act;
    Patches patches;
};

TEST_F(CommonPages, EditsAreLimitedAndReachTheFile) {
    // An edit that saves on a layout that refills.
    const auto saveByArp = [](CommonPages& t) { ASSERT_TRUE(t.Choose(27, u"Yes")); };
    const std::vector<EditCase> cases = {
        {"free size taken by another row goes back, out-of-range sizes limited",
         0x0b,
         93,
         kFields04,
         [](CommonPages& t) {
             // 1518 is already in row 4, and a size may be in use only once, so the row returns to
             // its 64.
             t.Type(1, u"1518");
             EXPECT_EQ(t.Value(1), u"64");
             // The limit comes before the search for duplicates: -5 becomes 64, which is taken,
             // and the row goes back to 256.
             t.Type(3, u"-5"); // 64, shown by row 1
             EXPECT_EQ(t.Value(3), u"256");
             t.Type(5, u"50"); // 64 in a free position
             EXPECT_EQ(t.Value(5), u"0");
             // 2000 is held to 1522, which no other row has, so it is kept. The save writes the
             // sizes in row order and numbers the pairs 0 to 4 to match; 1522 replaces the stale
             // 777.
             t.Type(5, u"2000");
             EXPECT_EQ(t.Values(1, 8), (std::vector<std::u16string>{u"64", u"128", u"256", u"1518", u"1522",
                                                                    u"0", u"0", u"0"}));
         },
         {{42, {0, 1, 1, 1, 2, 1, 3, 1, 4, 1, 5, 0, 6, 0, 7, 0}},
          {58, Join({Le16(64), Le16(128), Le16(256), Le16(1518), Le16(1522)})}}},
        {"a smaller size sorts at once, 0 frees its position",
         0x0b,
         93,
         kFields04,
         [](CommonPages& t) {
             // 100 replaces 1518 and moves up to row 2. This save writes the sizes as 64, 128,
             // 256, 100 and the order as 0, 3, 1, 2.
             t.Type(4, u"100");
             EXPECT_EQ(t.Values(1, 5), (std::vector<std::u16string>{u"64", u"100", u"128", u"256", u"0"}));
             // Row 3 is 128 now. Its position 2 is cleared and the pairs in use become 0, 1, 3.
             // The fourth pair only loses its flag and keeps the 2 from the save before, hence {2,
             // 0} in the patch.
             t.Type(3, u"0");
             EXPECT_EQ(t.Values(1, 5), (std::vector<std::u16string>{u"64", u"100", u"256", u"0", u"0"}));
         },
         // Rows before the second edit: 64 100 128 256 0 0 0 0.
         {{42, {0, 1, 1, 1, 3, 1, 2, 0, 4, 0, 5, 0, 6, 0, 7, 0}},
          {58, Join({Le16(64), Le16(100), Le16(0), Le16(256), Le16(0)})}}},
        {"every size set to 0",
         0x0b,
         93,
         kFields04,
         [](CommonPages& t) {
             // After each 0 the remaining sizes move up, so row 1 always holds the next one to
             // remove. The pairs in use shrink from 1, 2, 3 to 1, 2 and then 1, and the pairs
             // dropped on the way keep their numbers, which ends in 1, 2, 3, 3.
             for (int i = 0; i < 4; ++i)
                 t.Type(1, u"0");
             EXPECT_EQ(t.Values(1, 8), std::vector<std::u16string>(8, u"0"));
         },
         // Each freed position keeps the index byte it had.
         {{42, {1, 0, 2, 0, 3, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0}}, {58, Bytes(10, 0)}}},
        {"relative rate limited, absolute stored at once, ports and ATM limited",
         0x0b,
         93,
         kFields04,
         [&](CommonPages& t) {
             t.Type(13, u"150");
             EXPECT_EQ(t.Value(13), u"100 %");
             const Bytes before = t.PageBlock();
             // A comma is read as the decimal point. The 0 typed next is raised to the lowest
             // rate, 0.100 Mbit/s, stored as 100.
             t.Type(14, u"12,5");
             EXPECT_EQ(t.Value(14), u"12.500 Mbit/s");
             t.Type(14, u"0");
             EXPECT_EQ(t.Value(14), u"0.100 Mbit/s");
             EXPECT_NE(t.PageBlock(), before); // stored at once
             // A star is no port number and ends at the lower limit 1. Row 23 is stored at 30 and
             // row 24 at 28, so the patches are in the opposite order to the rows.
             t.Type(23, u"*");
             EXPECT_EQ(t.Value(23), u"1");
             t.Type(24, u"70000");
             EXPECT_EQ(t.Value(24), u"65535");
             t.Type(25, u"300");
             EXPECT_EQ(t.Value(25), u"255");
             t.Type(26, u"5");
             EXPECT_EQ(t.Value(26), u"32");
             // The choice of ARP sets byte 92 and is an edit that saves, so the limited texts of
             // the rows above are in the block with it.
             saveByArp(t);
         },
         {{8, Le32(100)},
          {12, Le16(10000)},
          {28, Le16(65535)},
          {30, Le16(1)},
          {89, {255, 32, 0}},
          {92, {1}}}},
        {"relative star, a comma is the decimal sign on layout 02",
         0x06,
         73,
         {},
         [](CommonPages& t) {
             // The star gives the lowest relative rate, 1 %. The 80 typed last replaces it, so the
             // file gets 8000 and not 100.
             t.Type(10, u"*");
             EXPECT_EQ(t.Value(10), u"1 %");
             t.Type(11, u"12,5");
             EXPECT_EQ(t.Value(11), u"12.5 Mbit/s");
             t.Type(10, u"80");
         },
         {{8, Le32(12500)}, {12, Le16(8000)}}},
        {"fixed sizes switched through their list entries",
         0x01,
         68,
         kFields01,
         [](CommonPages& t) {
             // Row 2 belongs to the pair with index 1, whose flag lies at 37 + 2 * 1 + 1 = 40; the
             // flag of row 7 lies at 50. Row 8 has no pair to write to and so offers nothing to
             // choose.
             ASSERT_TRUE(t.Choose(2, u"On"));
             ASSERT_TRUE(t.Choose(7, u"Off"));
             EXPECT_FALSE(t.Choose(8, u"On"));
             // A VLAN ID has 12 bits, so 4095 is the highest number.
             t.Type(15, u"5000");
             EXPECT_EQ(t.Value(15), u"4095");
         },
         {{34, Le16(4095)}, {40, {1}}, {50, {0}}}},
        {"VLAN numbers stored at once, IP protocol in hexadecimal",
         0x0c,
         55,
         {{27, {1, 100, 0, 3, 0}}},
         [](CommonPages& t) {
             const Bytes before = t.PageBlock();
             t.Type(7, u"5000");
             EXPECT_EQ(t.Value(7), u"4095");
             t.Type(8, u"9");
             EXPECT_EQ(t.Value(8), u"7");
             // The star turns the ID into 0, over the 4095 from before. The patch at 28 is thus ID
             // 0 in two bytes and priority 7.
             t.Type(7, u"*");
             EXPECT_EQ(t.Value(7), u"0");
             EXPECT_NE(t.PageBlock(), before); // stored at once
             // The text is read as hexadecimal even without 0x: 11 is stored as 0x11, where a
             // decimal reading would give 0x0B.
             t.Type(14, u"11");
             EXPECT_EQ(t.Value(14), u"0x11");
         },
         {{7, {0x11}}, {28, {0, 0, 7}}}},
        {"IP protocol emptied", 0x11, 56, {{7, {0x11}}}, [](CommonPages& t) { t.Type(11, u""); }, {{7, {0}}}},
        {"VLAN mode switched off moves the rows behind it with their own cell kinds",
         0x16,
         119,
         kFields09,
         [](CommonPages& t) {
             // The six rows of the two VLANs go, 42 - 6 = 36, but only the mode byte changes and
             // the VLAN numbers stay stored. Row 13 was a TPID list and is now the gateway, so its
             // cell must turn into a plain one, while row 11 goes from a number to a list.
             ASSERT_TRUE(t.Choose(7, u"No VLAN"));
             EXPECT_EQ(t.Rows(), 36);
             EXPECT_EQ(t.Label(12), u"L3 - IPv4 - Own address:");
             EXPECT_EQ(t.Label(13), u"L3 - IPv4 - Gateway:");
             EXPECT_TRUE(t.Entries(13).empty());
             EXPECT_EQ(t.Grid().GetCell(13, 1)->GetRuntimeClass(), RUNTIME_CLASS(CGridCell));
             EXPECT_EQ(t.Entries(11), (std::vector<std::u16string>{u"Static IP", u"DHCP client"}));
         },
         {{21, {0}}}},
        {"PEN, flow label and BGP rows limited",
         0x16,
         119,
         kFields09,
         [](CommonPages& t) {
             // The limit applies when an edit ends, not when the page opens: the stored 70000 was
             // shown as it is, and the edit brings the row down to 65535.
             t.Type(26, u"80000"); // 70000 stored
             EXPECT_EQ(t.Value(26), u"65535");
             // A flow label has 20 bits, so the highest is 2^20 - 1 = 1048575.
             t.Type(31, u"2000000");
             EXPECT_EQ(t.Value(31), u"1048575");
             t.Type(33, u"0");
             EXPECT_EQ(t.Value(33), u"1");
             // The upper limit for this AS number is 65534, one below that of the PEN row.
             t.Type(37, u"70000");
             EXPECT_EQ(t.Value(37), u"65534");
             t.Type(38, u"300");
             EXPECT_EQ(t.Value(38), u"255");
             t.Type(39, u"500");
             EXPECT_EQ(t.Value(39), u"300 s");
         },
         {{71, Le32(65535)},
          {77, Le32(1048575)},
          {104, Le32(1)},
          {108, Le32(65534)},
          {112, {255}},
          {113, Le16(300)}}},
        {"layout 09 keeps one test on",
         0x16,
         119,
         kFields09,
         [](CommonPages& t) {
             // Throughput may go off while the frame loss test is still on. Turning that one off
             // too would leave no test, so the page puts throughput back on and byte 9 ends with
             // the value it had.
             ASSERT_TRUE(t.Choose(1, u"Off"));
             EXPECT_EQ(t.Value(1), u"Off");
             ASSERT_TRUE(t.Choose(3, u"Off"));
             EXPECT_EQ(t.Values(1, 3), (std::vector<std::u16string>{u"On", u"Off", u"Off"}));
         },
         {{13, {0}}}},
        {"layout 08 lets every test be off",
         0x15,
         86,
         {{9, {1, 0, 0, 0, 0}}},
         [](CommonPages& t) { ASSERT_TRUE(t.Choose(1, u"Off")); },
         {{9, {0}}}},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        Show(c.subId, Layout(c.end, c.fields));
        // Runs the edits, then compares the saved sub block with the starting bytes and the case's
        // patches over them.
        ExpectEditSaved([&] { c.act(*this); }, {}, c.patches, kRfcProfile, c.subId);
    }
}

// A layout 09 block cut inside its BGP record: the rows past its end are
// empty grey cells, and edits write nothing behind the block.
TEST_F(CommonPages, ACutBlockKeepsToItsBytes) {
    Bytes payload = Layout(119, kFields09);
    // The payload lacks the seven header bytes, so offset 104 of the block is 104 - 7 here. The
    // neighbor's IPv6 address at 88 to 103 is the last field left whole.
    payload.resize(104 - 7); // up to the BGP record's IPv6 address
    Show(0x16, payload);
    EXPECT_EQ(Rows(), 42);
    EXPECT_EQ(Value(35), u"10.0.0.1");
    // These rows have their fields at 104 and behind: the two AS numbers, the TTL, the timeout and
    // both UDP ports. The row count stays at 42, so a missing field does not move the rows after
    // it.
    for (int row : {33, 37, 38, 39, 40, 41}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Value(row), u"");
        EXPECT_TRUE(Grid().GetItemState(row, 1) & GVIS_READONLY);
    }
    const Bytes before = PageBlock();
    ASSERT_TRUE(Choose(2, u"On"));
    Type(35, u"10.0.0.9");
    Save();
    Bytes expected = before;
    // Byte 11 is the latency test and byte 84 the last number of the neighbor's address, stored
    // first. Comparing whole blocks also shows that the save has not made the block longer.
    expected[11] = 1;
    expected[84] = 9;
    EXPECT_EQ(SavedBlock(kRfcProfile, 0x16), expected);
}

} // namespace rfccommonpages_test
