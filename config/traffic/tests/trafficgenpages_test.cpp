// The traffic generator pages of layouts 03 to 07 in the editor's tree on
// files on disk: every layout opens with its rows around the VLAN rows,
// and edits are limited as a user sees them and reach the file byte for
// byte.
#include "hcfg_page_fixture.h"
#include "trafficgenpages.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace trafficgenpages_test {

namespace {

using Bytes = std::vector<BYTE>;
using Lines = HcfgLines;
using hcfg_page_bytes::Layout;
using hcfg_page_bytes::Le16;
using hcfg_page_bytes::Le32;
using hcfg_page_bytes::Patched;
using hcfg_page_bytes::Patches;
// Shows blocks through the page fixture, types into grid rows and compares the block in memory and
// on disk with the expected bytes. Rows are addressed by number, so an edit that hides or shows
// VLAN rows changes what the later numbers mean. The opening test and the edit table cover layouts
// 03 to 07, while layout 02 and a block that ends early have tests of their own. Offsets count
// from the start of the block, its 7 byte head included.
constexpr WORD kAccessProfile = 0xA5;

// Layout 06 (and 07): every field set, VLAN 1 in use.
const Patches kFields06 = {
    {7, Le32(12500)},
    {12, {5, 4}},
    {14, Le16(300)},
    {16, Le32(1000)},
    {20, Le16(1518)},
    {22, {0x11, 1, 2, 0, 10}},
    {27, Le16(5000)},
    {29, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}},
    {35, {2, 0, 0, 10}},
    {39, Le16(7)},
    {41, {3, 64}},
    {43, {1, 100, 0, 3, 0, 200, 0, 5, 1}},
    {52, {1, 0, 255, 255, 255, 1, 0, 0, 10}},
    {61, {3, 8}},
    {63, Le16(35)},
    {65, {2}},
};

// Adds two helpers to the page fixture. Block builds an expected block independently of the page,
// so that a comparison covers the head as well; Show fixes the container, leaving a test to choose
// only the sub id and payload.
struct TrafficGenPages : HcfgPageFixture {
    // The block as written: head (length, container, profile, sub id) and payload.
    static Bytes Block(WORD subId, const Bytes& payload) {
        // The length counts the 7 head bytes too and is written low byte first: a payload of 49
        // bytes gives 56, stored as 0x38, 0.
        const size_t n = payload.size() + 7;
        Bytes out = {BYTE(n), BYTE(n >> 8), BYTE(kAccessProfile), 0, 0, BYTE(subId), BYTE(subId >> 8)};
        out.insert(out.end(), payload.begin(), payload.end());
        return out;
    }
    void Show(WORD subId, const Bytes& payload) { ShowSubBlock(kAccessProfile, subId, payload); }
};

} // namespace

TEST_F(TrafficGenPages, EveryLayoutOpensWithItsRowsAndSavesUnchanged) {
    const struct {
        WORD subId;
        const char* cls;
        size_t end;
        int rows; // the header included
    } layouts[] = {
        {0x84, "CAdslTrafficGen03", 61, 18}, {0x90, "CAdslTrafficGen04", 62, 19},
        {0x93, "CAdslTrafficGen05", 65, 21}, {0x94, "CAdslTrafficGen06", 66, 25},
        {0x97, "CAdslTrafficGen07", 66, 25},
    };
    std::vector<HcfgPageCase> cases;
    // The 66 byte layouts take the full field set, the shorter ones little more than a bandwidth
    // of 999 kbit/s. That is below the 1 Mbit/s a typed value is raised to on 0x93, so a stored
    // value must survive opening and saving without being limited.
    for (const auto& l : layouts)
        cases.push_back({l.subId,
                         l.cls,
                         Layout(l.end, l.end == 66 ? kFields06 : Patches{{7, Le32(999)}, {12, {0, 0}}}),
                         {}});
    // Besides the row count, this holds duration and frames to rows 4 and 5 in all five layouts,
    // in front of the VLAN rows.
    const auto check = [&](const HcfgPageCase& c) {
        for (const auto& l : layouts)
            if (l.subId == c.id) {
                EXPECT_EQ(Rows(), l.rows);
            }
        EXPECT_EQ(Label(4), u"Duration:");
        EXPECT_EQ(Label(5), u"Number of frames:");
    };
    // 24 lines, which with the header make the 25 rows of the table. The own address comes from
    // {1, 2, 0, 10} at 23, read from the last byte to the first as 10.0.2.1.
    const Lines shown06 = {{u"Layer:", u"L4"},
                           {u"Bandwidth:", u"12.500 Mbit/s"},
                           {u"Mode:", u"Time"},
                           {u"Duration:", u"300:04:05"},
                           {u"Number of frames:", u"1000 Packets"},
                           {u"Frame size:", u"1518 Bytes"},
                           {u"L3 - IPv4 - Own IP mode:", u"DHCP client"},
                           {u"L3 - IPv4 - Own address:", u"10.0.2.1"},
                           {u"L3 - IPv4 - IP protocol:", u"0x11"},
                           {u"L4 - Own UDP port:", u"5000"},
                           {u"L2 - Destination MAC address:", u"00:1A:2B:3C:4D:5E"},
                           {u"L3 - IPv4 - Destination address:", u"10.0.0.2"},
                           {u"L4 - Destination UDP port:", u"7"},
                           {u"Follow-up time:", u"3 s"},
                           {u"TTL:", u"64"},
                           {u"L2 - VLAN mode:", u"VLAN 1"},
                           {u"L2 - VLAN1 ID:", u"100"},
                           {u"L2 - VLAN1 priority:", u"3"},
                           {u"L2 - VLAN1 TPID:", u"8100"},
                           {u"L3 - IPv4 - Net mask:", u"255.255.255.0"},
                           {u"Gateway:", u"10.0.0.1"},
                           {u"L2 - VPI:", u"8"},
                           {u"L2 - VCI:", u"35"},
                           {u"L2 - Own MAC check:", u"In destination"}};
    ExpectEveryPageSavesUnchanged(kAccessProfile, cases, check, [&] {
        EXPECT_EQ(Shown(), shown06); // layout 07, the last opened
        ASSERT_NE(OpenPage(kAccessProfile, 0x84), nullptr);
        // Shown as stored, not raised to a limit.
        EXPECT_EQ(Value(2), u"0.999 Mbit/s");
        // The net mask follows the VLAN mode directly here; with VLAN 1 in use, three rows stand
        // between them.
        EXPECT_EQ(Label(15), u"L2 - VLAN mode:");
        EXPECT_EQ(Label(16), u"L3 - IPv4 - Net mask:");
        EXPECT_EQ(Label(17), u"Gateway:");
    });
}

using EditCase = HcfgEditCase<TrafficGenPages>;

// Runs a table of edits, each on a freshly shown block, and checks the text after limiting as well
// as the bytes in the file.
TEST_F(TrafficGenPages, EditsAreLimitedAndReachTheFile) {
    // A row whose edit saves: the rewritten rows reach the block with it.
    const auto saveByTtl = [](TrafficGenPages& t) { t.Type(15, u"64"); };
    const std::vector<EditCase> cases = {
        {"bandwidth with a comma",
         0x94,
         [&](TrafficGenPages& t) {
             // 12,5 Mbit/s equals the 12500 kbit/s already stored, so the patch names bytes that
             // must come out unchanged.
             t.Type(2, u"12,5");
             EXPECT_EQ(t.Value(2), u"12.500 Mbit/s");
         },
         {{7, Le32(12500)}}},
        {"bandwidth below and above its limits",
         0x93,
         [&](TrafficGenPages& t) {
             // Raised to 1 Mbit/s first, then cut to 1000 Mbit/s; only the last value, 1000000
             // kbit/s, is expected in the file.
             t.Type(2, u"0,5");
             EXPECT_EQ(t.Value(2), u"1.000 Mbit/s");
             t.Type(2, u"5000");
             EXPECT_EQ(t.Value(2), u"1000.000 Mbit/s");
         },
         {{7, Le32(1000000)}}},
        {"bandwidth read exactly",
         0x84,
         [&](TrafficGenPages& t) {
             const Bytes before = t.PageBlock();
             // 1.001 has no exact binary form, so a product cut off instead of rounded could end
             // up as 1000. The file must hold 1001.
             t.Type(2, u"1.001");
             EXPECT_NE(t.PageBlock(), before); // stored at once
             saveByTtl(t);
             EXPECT_EQ(t.Value(2), u"1.001 Mbit/s");
         },
         {{7, Le32(1001)}}},
        {"frames, duration and frame size rewritten",
         0x94,
         [&](TrafficGenPages& t) {
             // A negative number is limited like zero, to 1 frame.
             t.Type(5, u"-3");
             EXPECT_EQ(t.Value(5), u"1 Packets");
             t.Type(4, u"0:0:0");
             EXPECT_EQ(t.Value(4), u"0:00:01");
             // A star counts as a value below the range and gives the lower limit of 64; the VLAN
             // ID below turns it into 0 in the same way.
             t.Type(6, u"*");
             EXPECT_EQ(t.Value(6), u"64 Bytes");
             // 4088 is the upper limit on 0x94; the same text gives 10232 on 0x97.
             t.Type(6, u"20000");
             EXPECT_EQ(t.Value(6), u"4088 Bytes");
             saveByTtl(t);
         },
         {{12, {1, 0}}, {14, Le16(0)}, {16, Le32(1)}, {20, Le16(4088)}}},
        {"duration stored at once, 300 hours kept, frame size of layout 07",
         0x97,
         [&](TrafficGenPages& t) {
             // Single digits are accepted and shown again with two digits for minutes and seconds.
             t.Type(4, u"1:5:0");
             EXPECT_EQ(t.Value(4), u"1:05:00");
             saveByTtl(t);
             EXPECT_EQ(t.Value(4), u"1:05:00");
             t.Type(4, u"300:00:00");
             // No TTL edit follows, so the limited frame size has to reach the file by itself.
             t.Type(6, u"20000");
             EXPECT_EQ(t.Value(6), u"10232 Bytes");
         },
         {{12, {0, 0}}, {14, Le16(300)}, {20, Le16(10232)}}},
        {"VLAN ID limited, IP protocol in hexadecimal, own address from the right",
         0x94,
         [&](TrafficGenPages& t) {
             t.Type(17, u"*");
             EXPECT_EQ(t.Value(17), u"0");
             // 4095 is 2^12 - 1, the largest value of a 12 bit VLAN ID.
             t.Type(17, u"5000");
             EXPECT_EQ(t.Value(17), u"4095");
             // The digits are read as hexadecimal without a prefix: 11 is stored as 0x11, which is
             // 17, and not as 11.
             t.Type(9, u"11");
             EXPECT_EQ(t.Value(9), u"0x11");
             // A lone number fills the last octet, and as that octet is stored first, the bytes at
             // 23 become {10, 0, 0, 0}.
             t.Type(8, u"10");
             EXPECT_EQ(t.Value(8), u"0.0.0.10");
         },
         {{22, {0x11, 10, 0, 0, 0}}, {44, Le16(4095)}}},
        {"IP protocol empty", 0x94, [&](TrafficGenPages& t) { t.Type(9, u""); }, {{22, {0}}}},
        {"VLAN mode switched off moves the rows behind it",
         0x94,
         [&](TrafficGenPages& t) {
             // The three VLAN 1 rows go, 25 rows become 22, and VPI moves from row 22 to 19.
             ASSERT_TRUE(t.Choose(16, u"No VLAN"));
             EXPECT_EQ(t.Rows(), 22);
             EXPECT_EQ(t.Label(17), u"L3 - IPv4 - Net mask:");
             EXPECT_EQ(t.Label(19), u"L2 - VPI:");
             EXPECT_EQ(t.Value(19), u"8");
             // Row 19 was a VLAN row before, so neither its list nor its cell type may stay behind
             // for VPI.
             EXPECT_TRUE(t.Entries(19).empty());
             EXPECT_EQ(t.Grid().GetCell(19, 1)->GetRuntimeClass(), RUNTIME_CLASS(CGridCell));
             EXPECT_EQ(t.Value(21), u"In destination");
             // Row 20 is now the VCI, whose lower limit is 32. The edit also proves that a moved
             // row still writes to its own offset, 63.
             t.Type(20, u"5");
             EXPECT_EQ(t.Value(20), u"32");
         },
         {{43, {0}}, {63, Le16(32)}}},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t end = c.id == 0x84 ? 61 : c.id == 0x93 ? 65 : 66;
        Patches fields;
        // The two shorter layouts take only the fields in front of offset 22, from the bandwidth
        // to the frame size; the 66 byte ones take the whole set.
        for (const auto& f : kFields06)
            if (f.first + f.second.size() <= end && (end == 66 || f.first < 22)) fields.push_back(f);
        Show(c.id, Layout(end, fields));
        ExpectEditSaved([&] { c.act(*this); }, {}, c.patches, kAccessProfile, c.id);
    }
}

// Layout 02: whole Mbit/s, VLAN rows of its own, every limited edit saved.
TEST_F(TrafficGenPages, Layout02SavesEveryLimitedEdit) {
    // 999 kbit/s is shown as 1 Mbit/s, and the 251 at offset 45 stands where the VLAN priority is
    // kept.
    const Patches fields = {{7, Le32(999)}, {14, Le16(2)}, {42, {1, 100, 0, 251}}, {55, {2}}};
    Show(0x81, Layout(56, fields));
    EXPECT_EQ(PageClass(), "CAdslTrafficGen02");
    EXPECT_EQ(Rows(), 19); // no priority row for 251
    EXPECT_EQ(Value(1), u"L3");
    EXPECT_EQ(Value(2), u"1 Mbit/s");
    EXPECT_EQ(Value(4), u"2:00:00");
    EXPECT_EQ(Label(15), u"Use VLAN:");
    EXPECT_EQ(Value(16), u"100");
    EXPECT_EQ(Label(17), u"L3 - IPv4 - Net mask:");
    // Taken before the first edit and patched along with each one, so a byte changed by accident
    // shows up in the comparisons below.
    Bytes expected = PageBlock();
    // A bandwidth left as shown keeps its 999 kbit/s through a saving edit.
    Type(16, u"5000");
    EXPECT_EQ(Value(16), u"4095");
    expected = Patched(expected, 43, Le16(4095));
    EXPECT_EQ(PageBlock(), expected);
    Type(6, u"20000");
    EXPECT_EQ(Value(6), u"1518 Bytes");
    expected = Patched(expected, 20, Le16(1518));
    // The star leads to 1 Mbit/s, the text already shown, so the 999 must stay and not become
    // 1000.
    Type(2, u"*");
    EXPECT_EQ(Value(2), u"1 Mbit/s");
    expected = Patched(expected, 7, Le32(999));
    Type(2, u"1500");
    EXPECT_EQ(Value(2), u"1000 Mbit/s");
    expected = Patched(expected, 7, Le32(1000000));
    // Compared before Save, so the edits must already be in the page's block.
    EXPECT_EQ(PageBlock(), expected);
    Save();
    EXPECT_EQ(SavedBlock(kAccessProfile, 0x81), expected);
    // With 3 at offset 45 the priority row is there, which gives 20 rows instead of 19.
    Show(0x81, Layout(56, {{7, Le32(5000)}, {42, {0, 7, 0, 3}}}));
    EXPECT_EQ(Rows(), 20);
    EXPECT_EQ(Value(17), u"3");
    // Above the highest priority, so 7 is expected at offset 45.
    Type(17, u"9");
    Type(2, u"12");
    Save();
    // Built with Block and not taken from the page, so the head written to the file is checked
    // too.
    EXPECT_EQ(SavedBlock(kAccessProfile, 0x81),
              Patched(Patched(Block(0x81, Layout(56, {{42, {0, 7, 0, 3}}})), 7, Le32(12000)), 45, {7}));
}

// A block cut inside the VLAN record: the rows past its end are empty grey
// cells, and an edit that saves writes nothing behind the block.
TEST_F(TrafficGenPages, ACutBlockKeepsToItsBytes) {
    // The block ends at 47, right behind the VLAN 1 priority at 46; a full block of this layout
    // has 66 bytes.
    Show(0x94, Layout(47, {{41, {3, 64}}, {43, {1, 100, 0, 3}}}));
    EXPECT_EQ(Value(15), u"64");
    EXPECT_EQ(Value(16), u"VLAN 1");
    EXPECT_EQ(Value(17), u"100");
    // Counted from the end, as VPI, VCI and the own MAC check follow the gateway; this holds
    // however many VLAN rows are shown.
    const int gateway = Rows() - 4;
    EXPECT_EQ(Label(gateway), u"Gateway:");
    EXPECT_EQ(Value(gateway), u"");
    EXPECT_TRUE(Grid().GetItemState(gateway, 1) & GVIS_READONLY);
    const Bytes before = PageBlock();
    // 300 is too large for the TTL byte and would be 44 if cut to 8 bits, so it has to be refused
    // before 44 is typed as a valid value.
    TypeRefused(15, u"300");
    Type(15, u"44");
    Save();
    // Comparing the whole block also checks its length: only byte 42 differs and nothing has been
    // appended.
    EXPECT_EQ(SavedBlock(kAccessProfile, 0x94), Patched(before, 42, {44}));
}

} // namespace trafficgenpages_test
