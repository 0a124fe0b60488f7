// The traffic generator pages of the first layout and of layouts 08 to 10
// in the editor's tree on files on disk: rows by label, edits limited as a
// user sees them, and the saved block byte for byte.
#include "hcfg_page_fixture.h"
#include "trafficgenpages.h"

#include <functional>
#include <string>
#include <vector>

namespace trafficgenlayouts_test {

namespace {

using Bytes = std::vector<BYTE>;
using hcfg_page_bytes::Join;
using hcfg_page_bytes::Layout;
using hcfg_page_bytes::Le16;
using hcfg_page_bytes::Le32;
using hcfg_page_bytes::Patches;
// Builds sub blocks from patches of offset and bytes, shows them in the page grid and compares the
// row texts and the resulting block with what is expected. Offsets count from the start of the
// whole block, so the first field behind the 7 byte head sits at 7. One set of patches serves
// layouts of different length, because a patch that would run past a layout's end is left out. The
// edit table shows a fresh block for each case, so edits do not pile up from one case to the next.
constexpr WORD kAccessProfile = 0xA5;

// Layout 01: 500 bit/s, endless, 1:02:03, frames, sizes, addresses.
const Patches kFields01 = {
    {7, Join({Le32(500), {2, 3, 2}, Le16(1), Le32(10), Le16(1518), {1, 0, 0, 10}, Le16(5000)})},
    {28, Join({{0, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}, {2, 0, 0, 10}, Le16(7), {3, 64}})},
};
// Layouts 08 to 10: the stream, both VLANs, IPv6 and the BGP record.
const Patches kFields10 = {
    {7, Join({Le32(12500), {0, 5, 4}, Le16(300), Le32(1000), Le16(1518), {0x11}})},
    {23,
     Join({{1, 0, 0, 10}, Le16(5000), {0, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}, {2, 0, 0, 10}, Le16(7), {3, 64}})},
    {43, {2, 100, 0, 3, 0, 200, 0, 5, 1}},
    {52, Join({{1, 0, 255, 255, 255, 254, 0, 0, 10, 3, 8}, Le16(35), {2, 1, 1}})},
    {68, Join({Le16(0x2001), Le16(0xdb8), Bytes(10, 0), Le16(1)})},
    {84, Join({{1, 5}, Le32(12345), {1, 0}, Le32(70000), {1}})},
    {97, Join({{1, 0, 1, 0, 0, 10}, Bytes(16, 0), Le32(65000), Le32(65001), {64}, Le16(30)})},
};

// Looks a row up by its label at each call, because switching the VLAN mode adds or removes rows
// and shifts the numbers of those behind it. A row number kept across such an edit may name
// another row.
struct TrafficGenLayouts : HcfgPageFixture {
    int RowOf(const std::u16string& label) {
        // Row 0 is the header, so the search starts at 1. If two rows had the same label, the
        // upper one would win.
        for (int r = 1; r < Rows(); ++r)
            if (Label(r) == label) return r;
        // ADD_FAILURE marks the test as failed but does not stop it, so the caller goes on with
        // the header row 0.
        ADD_FAILURE() << "no row";
        return 0;
    }
    void TypeIn(const std::u16string& label, std::u16string_view text) { Type(RowOf(label), text); }
    std::u16string ValueOf(const std::u16string& label) { return Value(RowOf(label)); }
};

} // namespace

TEST_F(TrafficGenLayouts, EveryLayoutOpensWithItsRowsAndSavesUnchanged) {
    const struct {
        WORD subId;
        const char* cls;
        // Length of the whole block, head included, and so the first offset a field may not touch.
        size_t end;
        const Patches& fields;
        int rows; // the header included; both VLANs shown
    } layouts[] = {
        {0x6c, "CAdslTrafficGen", 42, kFields01, 13},    {0x9b, "CAdslTrafficGen08", 96, kFields10, 37},
        {0x9e, "CAdslTrafficGen09", 97, kFields10, 38},  {0x9f, "CAdslTrafficGen10", 130, kFields10, 46},
        {0xb0, "CAdslTrafficGen10", 130, kFields10, 46},
    };
    std::vector<HcfgPageCase> cases;
    for (const auto& l : layouts) {
        Patches fields;
        // Keeps a patch only if it ends within the block. The patch at 84 has 13 bytes and ends at
        // 97, so it fits layout 09 but not layout 08 with its 96 bytes; the one at 97 ends at 130
        // and fits layout 10 alone.
        for (const auto& f : l.fields)
            if (f.first + f.second.size() <= l.end) fields.push_back(f);
        cases.push_back({l.subId, l.cls, Layout(l.end, fields), {}});
    }
    // The case carries no row count, so the count is found again through the sub id.
    const auto check = [&](const HcfgPageCase& c) {
        for (const auto& l : layouts)
            if (l.subId == c.id) {
                EXPECT_EQ(Rows(), l.rows);
            }
    };
    // The table has five sub ids but four classes, as 0x9f and 0xb0 both open CAdslTrafficGen10.
    EXPECT_EQ(ExpectEveryPageSavesUnchanged(
                  kAccessProfile, cases, check,
                  [&] {
                      ASSERT_NE(OpenPage(kAccessProfile, 0x6c), nullptr);
                      // The duration is spread over byte 12 for seconds, byte 13 for minutes and
                      // the word at 14 for hours, so {3, 2} and 1 read as 1:02:03. IPv4 addresses
                      // are stored last octet first: {1, 0, 0, 10} is 10.0.0.1.
                      EXPECT_EQ(Shown(), (HcfgLines{{u"Bandwidth:", u"1 kbit/s"},
                                                    {u"Mode:", u"Endless"},
                                                    {u"Duration:", u"1:02:03"},
                                                    {u"Number of frames:", u"10 Packets"},
                                                    {u"Frame size:", u"1518 Bytes"},
                                                    {u"L3 - IPv4 - Own address:", u"10.0.0.1"},
                                                    {u"L4 - Own UDP port:", u"5000"},
                                                    {u"L2 - Destination MAC address:", u"00:1A:2B:3C:4D:5E"},
                                                    {u"L3 - IPv4 - Destination address:", u"10.0.0.2"},
                                                    {u"L4 - Destination UDP port:", u"7"},
                                                    {u"Follow-up time:", u"3 s"},
                                                    {u"TTL:", u"64"}}));
                      ASSERT_NE(OpenPage(kAccessProfile, 0x9f), nullptr);
                      const HcfgLines shown = Shown();
                      // 45 lines stand for 46 rows: Shown leaves the header out, so index n in
                      // this list is row n + 1 of the grid. The assertion also has to stop the
                      // test here, since the ranges below would otherwise run past the end of a
                      // shorter list.
                      ASSERT_EQ(shown.size(), 45u);
                      EXPECT_EQ(HcfgLines(shown.begin(), shown.begin() + 4),
                                (HcfgLines{{u"Layer:", u"L4"},
                                           {u"L2 - VPI:", u"8"},
                                           {u"L2 - VCI:", u"35"},
                                           {u"L2 - VLAN mode:", u"VLAN 1 & 2"}}));
                      // Indexes 4 to 9 are skipped and count only through the total of 45.
                      EXPECT_EQ(HcfgLines(shown.begin() + 10, shown.begin() + 13),
                                (HcfgLines{{u"L2 - Own MAC check:", u"In destination"},
                                           {u"L2 - Destination MAC address:", u"00:1A:2B:3C:4D:5E"},
                                           {u"L3 - IP version:", u"IPv6"}}));
                      // The IPv6 address is kept as eight little-endian words from offset 68:
                      // 0x2001, 0xdb8, five zero words and 1. The flow label is the double word at
                      // 86.
                      EXPECT_EQ(HcfgLines(shown.begin() + 23, shown.begin() + 29),
                                (HcfgLines{{u"L3 - IPv6 - DHCPv6 client use prefix:", u"Yes"},
                                           {u"L3 - IPv6 - Destination address:",
                                            u"2001:0db8:0000:0000:0000:0000:0000:0001"},
                                           {u"L3 - IPv6 - Use NDP:", u"Yes"},
                                           {u"L3 - IPv6 - Traffic class:", u"5"},
                                           {u"L3 - IPv6 - Flow label:", u"12345"},
                                           {u"L3 - BGP - Mode:", u"On"}}));
                      // These layouts store the bandwidth in kbit/s, 12500 for 12.500 Mbit/s,
                      // while layout 01 stores bit/s.
                      EXPECT_EQ(HcfgLines(shown.begin() + 36, shown.end()),
                                (HcfgLines{{u"L4 - Own UDP port:", u"5000"},
                                           {u"L4 - Destination UDP port:", u"7"},
                                           {u"Bandwidth:", u"12.500 Mbit/s"},
                                           {u"Mode:", u"Time"},
                                           {u"Duration:", u"300:04:05"},
                                           {u"Number of frames:", u"1000 Packets"},
                                           {u"Frame size:", u"1518 Bytes"},
                                           {u"Follow-up time:", u"3 s"},
                                           {u"TTL:", u"64"}}));
                  }),
              4u);
}

// The first layout: a bandwidth under 1 kbit/s keeps its bytes, the three
// limited rows are clamped at any edit, frames and duration stored at once.
TEST_F(TrafficGenLayouts, FirstLayoutClampsItsLimitedRowsAtAnyEdit) {
    ShowSubBlock(kAccessProfile, 0x6c, Layout(42, kFields01));
    const Bytes before = PageBlock();
    Type(4, u"0");
    EXPECT_EQ(Value(4), u"1 Packets");
    Type(3, u"0:00:00");
    EXPECT_EQ(Value(3), u"0:00:01");
    EXPECT_NE(PageBlock(), before); // stored at once
    // The bandwidth row was not touched, so this edit must leave the 500 at offset 7 alone.
    // Writing back the shown 1 kbit/s would turn it into 1000.
    Type(12, u"65");
    EXPECT_EQ(Value(1), u"1 kbit/s");
    // 0:00:01 is {1, 0} at 12 with 0 hours at 14; the single frame is at 16 and the TTL at 41.
    Bytes expected =
        hcfg_page_bytes::Patched(before, {{12, {1, 0}}, {14, Le16(0)}, {16, Le32(1)}, {41, {65}}});
    EXPECT_EQ(PageBlock(), expected); // 500 bit/s still shown as 1 kbit/s: kept
    Type(5, u"20");
    EXPECT_EQ(Value(5), u"64 Bytes");
    // 300 hours do not fit a byte and need the whole word at 14.
    Type(3, u"300:10:05");
    // Above the limit of 1000 kbit/s, which is stored as 1000 * 1000 = 1000000 bit/s.
    Type(1, u"5000");
    EXPECT_EQ(Value(1), u"1000 kbit/s");
    EXPECT_EQ(Value(5), u"64 Bytes");
    Save();
    expected = hcfg_page_bytes::Patched(expected,
                                        {{7, Le32(1000000)}, {12, {5, 10}}, {14, Le16(300)}, {20, Le16(64)}});
    EXPECT_EQ(SavedBlock(kAccessProfile, 0x6c), expected);
}

using EditCase = HcfgEditCase<TrafficGenLayouts>;

// Runs a table of edits, each with its sub id and the bytes expected in the file. Limits differ
// between layouts and, for the bandwidth, between two sub ids of the same class, so each limit is
// tied to its sub id.
TEST_F(TrafficGenLayouts, NewerLayoutsLimitByLabel) {
    // An edit that saves on every layout.
    const auto save = [](TrafficGenLayouts& t) { t.TypeIn(u"L4 - Own UDP port:", u"5001"); };
    const Patches savedPort = {{27, Le16(5001)}};
    // Puts the port patch in front of a case's own patches. It belongs to the cases that finish
    // with save; the others end with an edit that has to reach the file by itself.
    const auto with = [&](Patches p) {
        p.insert(p.begin(), savedPort.begin(), savedPort.end());
        return p;
    };
    const std::vector<EditCase> cases = {
        {"bandwidth down to 0.1 Mbit/s on sub id 0xb0", 0xb0,
         [&](TrafficGenLayouts& t) {
             // The comma is read as the decimal point: 0,05 Mbit/s is 50 kbit/s and is raised to
             // 100, while 0,25 is in range and stored as 250.
             t.TypeIn(u"Bandwidth:", u"0,05");
             EXPECT_EQ(t.ValueOf(u"Bandwidth:"), u"0.100 Mbit/s");
             t.TypeIn(u"Bandwidth:", u"0,25");
             EXPECT_EQ(t.ValueOf(u"Bandwidth:"), u"0.250 Mbit/s");
             save(t);
         },
         with({{7, Le32(250)}})},
        {"bandwidth from 1 Mbit/s on sub id 0x9f, frames, duration, sizes", 0x9f,
         [&](TrafficGenLayouts& t) {
             // The same 0,25 that 0xb0 accepts is raised to 1000 kbit/s here. Both sub ids open
             // the same class, so the lower limit depends on the sub id and not on the layout.
             t.TypeIn(u"Bandwidth:", u"0,25");
             EXPECT_EQ(t.ValueOf(u"Bandwidth:"), u"1.000 Mbit/s");
             t.TypeIn(u"Number of frames:", u"0");
             EXPECT_EQ(t.ValueOf(u"Number of frames:"), u"1 Packets");
             t.TypeIn(u"Duration:", u"0:00:00");
             EXPECT_EQ(t.ValueOf(u"Duration:"), u"0:00:01");
             t.TypeIn(u"Frame size:", u"12000");
             EXPECT_EQ(t.ValueOf(u"Frame size:"), u"10232 Bytes");
             save(t);
         },
         with({{7, Le32(1000)}, {12, {1, 0}}, {14, Le16(0)}, {16, Le32(1)}, {20, Le16(10232)}})},
        {"TTL, AS numbers and timeout limited on layout 10",
         0x9f,
         [&](TrafficGenLayouts& t) {
             // Layout 10 limits the TTL at both ends, 300 to 255 and 0 to 1, where layout 08
             // refuses 300 and layout 09 keeps 0.
             t.TypeIn(u"TTL:", u"300");
             EXPECT_EQ(t.ValueOf(u"TTL:"), u"255");
             t.TypeIn(u"TTL:", u"0");
             EXPECT_EQ(t.ValueOf(u"TTL:"), u"1");
             t.TypeIn(u"L3 - BGP - AS number ZODOV:", u"0");
             EXPECT_EQ(t.ValueOf(u"L3 - BGP - AS number ZODOV:"), u"1");
             // Not read back from the grid; the patch at 123 checks that 70000 was brought down to
             // 65534.
             t.TypeIn(u"L3 - BGP - AS number neighbor router:", u"70000");
             t.TypeIn(u"L3 - BGP - Connect timeout:", u"0");
             EXPECT_EQ(t.ValueOf(u"L3 - BGP - Connect timeout:"), u"1 s");
         },
         {{42, {1}}, {119, Le32(1)}, {123, Le32(65534)}, {128, Le16(1)}}},
        {"TTL past its byte refused on layout 08, hours kept whole",
         0x9b,
         [&](TrafficGenLayouts& t) {
             // Only the minutes differ from the loaded 300:04:05, so the patch at 12 is enough and
             // the hours word at 14 must stay as it was.
             t.TypeIn(u"Duration:", u"300:10:05");
             // 300 does not fit a byte and would be 44 if cut to its low 8 bits. The text is
             // refused and 64 stays; 44 is then typed as a valid value of its own.
             t.TypeRefused(t.RowOf(u"TTL:"), u"300");
             EXPECT_EQ(t.ValueOf(u"TTL:"), u"64");
             t.TypeIn(u"TTL:", u"44");
             EXPECT_EQ(t.ValueOf(u"TTL:"), u"44");
             EXPECT_EQ(t.ValueOf(u"Duration:"), u"300:10:05");
         },
         {{12, {5, 10}}, {42, {44}}}},
        {"IPv6 limits on layout 09",
         0x9e,
         [&](TrafficGenLayouts& t) {
             // 1048575 is 2^20 - 1, the largest value a 20 bit flow label can hold.
             t.TypeIn(u"L3 - IPv6 - Flow label:", u"2000000");
             EXPECT_EQ(t.ValueOf(u"L3 - IPv6 - Flow label:"), u"1048575");
             t.TypeIn(u"L3 - IPv6 - DHCPv6 client pen:", u"80000"); // 70000 stored
             EXPECT_EQ(t.ValueOf(u"L3 - IPv6 - DHCPv6 client pen:"), u"65535");
             t.TypeIn(u"TTL:", u"0");
             EXPECT_EQ(t.ValueOf(u"TTL:"), u"0");
         },
         {{42, {0}}, {86, Le32(1048575)}, {92, Le32(65535)}}},
        {"flow label star and VLAN mode switched off on layout 08",
         0x9b,
         [&](TrafficGenLayouts& t) {
             t.TypeIn(u"L3 - IPv6 - Flow label:", u"*");
             EXPECT_EQ(t.ValueOf(u"L3 - IPv6 - Flow label:"), u"0");
             // The six rows of both VLANs go, 37 rows become 31, and the destination MAC address
             // moves up to row 6. In the block only the mode byte at 43 is cleared; the VLAN IDs
             // and priorities behind it keep their values.
             ASSERT_TRUE(t.Choose(4, u"No VLAN"));
             EXPECT_EQ(t.Rows(), 31);
             EXPECT_EQ(t.Label(6), u"L2 - Destination MAC address:");
             // The cells must change with the rows: row 6 needs a plain cell and row 7 the list of
             // IP versions, or the user would get the editor of a row that is gone.
             EXPECT_EQ(t.Grid().GetCell(6, 1)->GetRuntimeClass(), RUNTIME_CLASS(CGridCell));
             EXPECT_EQ(t.Entries(7), (std::vector<std::u16string>{u"IPv4", u"IPv6"}));
         },
         {{43, {0}}, {86, Le32(0)}}},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The two sub ids not named here, 0x9f and 0xb0, share the 130 byte layout. A case for a
        // new sub id needs its length added.
        const size_t end = c.id == 0x9b ? 96 : c.id == 0x9e ? 97 : 130;
        Patches fields;
        for (const auto& f : kFields10)
            if (f.first + f.second.size() <= end) fields.push_back(f);
        ShowSubBlock(kAccessProfile, c.id, Layout(end, fields));
        ExpectEditSaved([&] { c.act(*this); }, {}, c.patches, kAccessProfile, c.id);
    }
}

} // namespace trafficgenlayouts_test
