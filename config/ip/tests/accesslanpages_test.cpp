// The access-profile LAN and WAN pages over their four layouts each: the
// DHCP range kept in order, the limits of each layout, the domain name
// cut, and the tester's MAC address shown grey and never written.
#include "accesspages.h"
#include "ip_page_fixture.h"

#include <string>
#include <vector>

namespace accesslanpages_test {

namespace tk = qx::testkit;
namespace {

using Bytes = std::vector<BYTE>;
using Lines = IpPageFixture::Lines;
using hcfg_page_bytes::Join;
using hcfg_page_bytes::Le16;
using hcfg_page_bytes::Le32;
using hcfg_page_bytes::Padded;
using hcfg_page_bytes::Patched;
constexpr WORD kAccess = 0xA5;
// Indexed by layout number less one, as is kWanIds.
constexpr WORD kLayoutIds[] = {0x0A, 0x13, 0x19, 0x3A};
// Stored in the order shown, unlike the IP addresses, whose last number comes first.
const Bytes kMac = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55};

// What layouts 3 and 4 add behind the other fields: the MAC; VLAN 100
// with priority 3, then the MAC.
Bytes Tail(int layout) {
    // In layout 4 the bytes are VLAN on, the ID 100 as a little-endian word and priority 3, so its
    // MAC starts four bytes into the tail.
    return layout == 3 ? kMac : layout == 4 ? Join({{1, 100, 0, 3}, kMac}) : Bytes{};
}
void AddTailRows(int layout, Lines& rows) {
    if (layout == 4)
        rows.insert(
            rows.end(),
            {{u"L2 - VLAN handling:", u"Yes"}, {u"L2 - VLAN ID:", u"100"}, {u"L2 - VLAN priority:", u"3"}});
    // The MAC row is the last of its page in both layouts; the read-only cases find it by that.
    if (layout >= 3) rows.push_back({u"Mac address (is not saved):", u"00:11:22:33:44:55"});
}

// A LAN payload (from offset 7) of a layout (1 to 4): DHCP client at
// 10.1.2.3/24 via 10.0.0.1; from layout 2 the range 10.0.0.100 to .200,
// domain "lan", 7200 s, 30 s; then the tail.
Bytes Lan(int layout, DWORD reserve = 7200) {
    // The mode, then address, mask and gateway with the last number first: 13 bytes, so layout 1
    // fills offsets 7 to 19 of the block.
    Bytes p = {1, 3, 2, 1, 10, 0, 255, 255, 255, 1, 0, 0, 10};
    // In block offsets: range start 20, range end 24, domain 28 to 77, reserve time 78, timeout
    // 82, tail 84. The expected changes below use these, seven above the payload offsets given to
    // Patched.
    if (layout >= 2)
        p = Join({p, {100, 0, 0, 10, 200, 0, 0, 10}, Padded("lan", 50, 0), Le32(reserve), Le16(30)});
    return Join({p, Tail(layout)});
}
Lines LanRows(int layout) {
    Lines rows = {{u"IP mode:", u"DHCP client"},
                  {u"Local IP address:", u"10.1.2.3"},
                  {u"Local net mask:", u"255.255.255.0"},
                  {u"Gateway IP address:", u"10.0.0.1"}};
    // These are rows 5 to 9. The reserve time is stored in seconds but shown in hours: 7200 reads
    // "2 Hours".
    if (layout >= 2)
        rows.insert(rows.end(), {{u"Start IP:", u"10.0.0.100"},
                                 {u"End IP:", u"10.0.0.200"},
                                 {u"Domain name:", u"lan"},
                                 {u"Reserve time:", u"2 Hours"},
                                 {u"Timeout:", u"30 Sec."}});
    AddTailRows(layout, rows);
    return rows;
}

constexpr WORD kWanIds[] = {0x0B, 0x14, 0x1A, 0x3B};
// A WAN payload: static 10.1.2.3/24, far end 10.0.0.1; from layout 2 a
// timeout of 30 s; then the tail.
Bytes Wan(int layout) {
    // Mode 0 is the static IP. The timeout follows at block offset 20 and the tail at 22, so the
    // VLAN ID of layout 4 lies at 23.
    Bytes p = {0, 3, 2, 1, 10, 0, 255, 255, 255, 1, 0, 0, 10};
    if (layout >= 2) p = Join({p, Le16(30)});
    return Join({p, Tail(layout)});
}
Lines WanRows(int layout) {
    Lines rows = {{u"IP mode:", u"Static IP"},
                  {u"Local IP address:", u"10.1.2.3"},
                  {u"Local net mask:", u"255.255.255.0"},
                  {u"Far IP address:", u"10.0.0.1"}};
    if (layout >= 2) rows.push_back({u"Timeout:", u"30 Sec."});
    AddTailRows(layout, rows);
    return rows;
}

struct LanWanPages : IpPageFixture {
    LanWanPages() : IpPageFixture(kAccess) {}
};

} // namespace

TEST_F(LanWanPages, EveryLayoutOpensItsPageWithItsRowsAndSavesUnchanged) {
    const char* lan[] = {"CAdslLan", "CAdslLan2", "CAdslLan03", "CAdslLan04"};
    const char* wan[] = {"CAdslWan", "CAdslWan2", "CAdslWan03", "CAdslWan04"};
    std::vector<IpPageFixture::PageCase> cases;
    // One LAN and one WAN page per layout, hence the eight pages expected below.
    for (int layout = 1; layout <= 4; ++layout) {
        cases.push_back({kLayoutIds[layout - 1], lan[layout - 1], Lan(layout), LanRows(layout)});
        cases.push_back({kWanIds[layout - 1], wan[layout - 1], Wan(layout), WanRows(layout)});
    }
    EXPECT_EQ(ExpectEveryPage(cases), 8u);
}

// Covers rules that run on every edit, such as the order of the range, and limits that differ by
// layout: the same typed timeout may be kept, refused or lowered.
TEST_F(LanWanPages, EditsKeepTheRangeAndLimitsOfEachLayout) {
    std::vector<IpPageFixture::EditCase> cases = {
        {"layout 1 offers two IP modes",
         0x0A,
         Patched(Lan(1), 0, {2}),
         [](IpPageFixture& t) { t.Type(2, u"10.1.2.4"); },
         {{u"IP mode:", u""},
          {u"Local IP address:", u"10.1.2.4"},
          {u"Local net mask:", u"255.255.255.0"},
          {u"Gateway IP address:", u"10.0.0.1"}},
         {{7, {2, 4}}}},
        {"reserve time 0 in layout 2; a timeout past 16 bits refused",
         0x13,
         Lan(2),
         [](IpPageFixture& t) {
             // Zero hours becomes the minimum of one, stored as 3600 seconds.
             t.Type(8, u"0");
             // Layout 2 keeps 4464 because a timeout need only fit 16 bits; 70000 does not and is
             // refused, so 4464 remains.
             t.Type(9, u"4464");
             t.TypeRefused(9, u"70000");
         },
         {},
         {{78, Join({Le32(3600), Le16(4464)})}}},
        {"reserve time above its maximum, timeout limited in layout 4",
         0x3A,
         Lan(4),
         [](IpPageFixture& t) {
             // Lowered to 99999 hours, which is 359996400 seconds and fits the u32.
             t.Type(8, u"100000");
             // Layout 4 lowers the timeout to 9999 where layout 2 refuses the same text.
             t.Type(9, u"70000");
         },
         {},
         {{78, Join({Le32(99999u * 3600u), Le16(9999)})}}},
        {"untouched reserve time keeps its seconds",
         0x19,
         Lan(3, 5399),
         [](IpPageFixture& t) { ASSERT_TRUE(t.Choose(1, u"DHCP server")); },
         {},
         {{7, {2}}}},
        {"end below the start becomes the start on any edit",
         0x13,
         Patched(Lan(2), 13, {20, 1, 168, 192, 10, 1, 168, 192}),
         [](IpPageFixture& t) { ASSERT_TRUE(t.Choose(1, u"Static IP")); },
         {},
         {{7, {0}}, {24, {20, 1, 168, 192}}}},
        {"end above the start at an earlier number stays",
         0x19,
         Patched(Lan(3), 13, {20, 1, 168, 192, 0, 0, 169, 192}),
         [](IpPageFixture& t) { t.Touch(1); },
         {},
         {}},
        {"start of one dot is compared as stored",
         0x3A,
         Lan(4),
         [](IpPageFixture& t) { t.Type(5, u"10.1"); },
         {},
         {{20, {1, 10, 0, 0}}}},
        {"VLAN limits in layout 4",
         0x3A,
         Lan(4),
         [](IpPageFixture& t) {
             // Stored as 4095, the bytes 0xFF and 0x0F; the priority -3 becomes 0. Both are still
             // written after the VLAN is switched off.
             t.Type(11, u"5000");
             t.Type(12, u"-3");
             ASSERT_TRUE(t.Choose(10, u"No"));
         },
         {},
         {{84, {0, 0xFF, 0x0F, 0}}}},
        {"60-character domain cut silently in layout 2",
         0x13,
         Lan(2),
         [](IpPageFixture& t) { t.Type(7, std::u16string(60, u'd')); },
         {},
         {{28, Join({Padded("", 49, 'd'), {0}})}}},
        {"domain without a NUL shows whole and keeps its bytes when left unchanged",
         0x19,
         Patched(Lan(3), 21, Padded("", 50, 'q')),
         [](IpPageFixture& t) {
             // All 50 bytes are text here, so reading must stop at the end of the field and not
             // look for a NUL.
             EXPECT_EQ(t.Value(7), std::u16string(50, u'q'));
             // Ending the edit without a change must not apply the limit of 49: the 50th byte
             // stays 'q'.
             t.Touch(7);
         },
         {},
         {}},
        {"domain without a NUL edited saves 49",
         0x19,
         Patched(Lan(3), 21, Padded("", 50, 'q')),
         [](IpPageFixture& t) {
             // Set before the typing, because the message about the length comes up while the edit
             // ends.
             t.AnswerBox(IDOK);
             // One character too many: 49 are kept and the last byte of the field, at 77, becomes
             // the NUL.
             t.Type(7, std::u16string(50, u'r'));
         },
         {},
         {{28, Join({Padded("", 49, 'r'), {0}})}}},
    };
    // Row 5 is the timeout on the WAN pages from layout 2. The inner lambda keeps only the
    // pointer, so it must be given text that outlives the case, such as a literal.
    const auto timeout = [](const char16_t* typed) {
        return [typed](IpPageFixture& t) { t.Type(5, typed); };
    };
    // The WAN timeout by layout: 2 keeps 0, 3 refuses 70000, 4 holds it to 1 to 9999. An address
    // with too few numbers is filled from the left, so 192.168.1 becomes 0.192.168.1.
    cases.insert(cases.end(),
                 {
                     {"WAN timeout 0 kept in layout 2", 0x14, Wan(2), timeout(u"0"), {}, {{20, Le16(0)}}},
                     {"WAN timeout 70000 refused in layout 3",
                      0x1A,
                      Wan(3),
                      [](IpPageFixture& t) { t.TypeRefused(5, u"70000"); },
                      {},
                      {}},
                     {"WAN timeout 0 raised in layout 4", 0x3B, Wan(4), timeout(u"0"), {}, {{20, Le16(1)}}},
                     {"WAN timeout 70000 lowered in layout 4",
                      0x3B,
                      Wan(4),
                      timeout(u"70000"),
                      {},
                      {{20, Le16(9999)}}},
                     {"WAN VLAN limits",
                      0x3B,
                      Wan(4),
                      [](IpPageFixture& t) {
                          // One above the highest ID is lowered to 4095, and the priority 9 to 7.
                          t.Type(7, u"4096");
                          t.Type(8, u"9");
                      },
                      {},
                      {{23, {0xFF, 0x0F, 7}}}},
                     {"WAN IP mode without entry, far address of two dots",
                      0x0B,
                      Patched(Wan(1), 0, {2}),
                      [](IpPageFixture& t) { t.Type(4, u"192.168.1"); },
                      {{u"IP mode:", u""},
                       {u"Local IP address:", u"10.1.2.3"},
                       {u"Local net mask:", u"255.255.255.0"},
                       {u"Far IP address:", u"0.192.168.1"}},
                      {{16, {1, 168, 192, 0}}}},
                 });
    // Four cases: the LAN and the WAN page of each of the two layouts with a MAC address.
    for (int layout = 3; layout <= 4; ++layout)
        for (bool lan : {true, false})
            cases.push_back({lan ? "the LAN MAC row takes no edit" : "the WAN MAC row takes no edit",
                             lan ? kLayoutIds[layout - 1] : kWanIds[layout - 1],
                             lan ? Lan(layout) : Wan(layout),
                             [](IpPageFixture& t) {
                                 const int row = t.Rows() - 1;
                                 EXPECT_TRUE(t.Grid().GetItemState(row, 1) & GVIS_READONLY);
                                 EXPECT_EQ(t.Grid().GetItemBkColour(row, 1), RGB(200, 200, 200));
                                 // Typing into the read-only cell must change nothing. The touch
                                 // of the address row then runs an ordinary edit, after which the
                                 // rows and the file must still be as before.
                                 t.Type(row, u"AA:BB:CC:DD:EE:FF");
                                 t.Touch(2);
                             },
                             lan ? LanRows(layout) : WanRows(layout),
                             {}});
    ExpectEdits(cases);
}

// The same 60 characters that layout 2 cuts silently bring up a message here, with the same bytes
// stored.
TEST_F(LanWanPages, LongDomainNamesGiveTheMessageFromLayout3) {
    for (WORD id : {0x19, 0x3A}) {
        SCOPED_TRACE(id);
        Show(id, Lan(id == 0x19 ? 3 : 4));
        // Taken from the loaded block before the edit, so a change outside the 50 bytes of the
        // domain would show.
        const Bytes expected = Patched(PageBlock(), 28, Join({Padded("", 49, 'd'), {0}}));
        tk::MessageBoxSeen seen;
        // The answer is set before Type, which opens the box; seen receives its text.
        AnswerBox(IDOK, &seen);
        Type(7, std::u16string(60, u'd'));
        EXPECT_EQ(seen.text, u"Only the first 49 characters are used.");
        EXPECT_EQ(Value(7), std::u16string(49, u'd'));
        // Compared before Save and again in the file, so the cut text must be in the block as soon
        // as the edit ends.
        EXPECT_EQ(PageBlock(), expected);
        Save();
        EXPECT_EQ(Saved(id), expected);
    }
}

// A block that ends before its MAC address shows the row empty.
TEST_F(LanWanPages, ShortBlockShowsAnEmptyMacRow) {
    Bytes shortLan = Lan(3);
    // Half of the six MAC bytes are left, too few for an address.
    shortLan.resize(shortLan.size() - 3);
    Show(0x19, shortLan);
    // The row is listed in spite of the missing bytes: the header, nine fields and the MAC.
    ASSERT_EQ(Rows(), 11);
    EXPECT_EQ(Label(10), u"Mac address (is not saved):");
    EXPECT_EQ(Value(10), u"");
    // Copied after loading and before the edit, so that only the four address bytes from 8 on may
    // differ in the file.
    const Bytes block = PageBlock();
    Type(2, u"10.0.0.1");
    Save();
    EXPECT_EQ(Saved(0x19), Patched(block, 8, {1, 0, 0, 10}));
}

} // namespace accesslanpages_test
