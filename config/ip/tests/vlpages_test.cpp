// The virtual-line pages in the editor's tree on files on disk: every
// block opens its page with its rows, edits typed or chosen in the grid
// reach the file byte for byte, and a page that looks up other blocks
// outlives the body it looked in.
#include "hcfg_page_fixture.h"
#include "profilenames.h"
#include "vlbgp01.h"
#include "vlpages.h"

#include <functional>
#include <set>
#include <memory>
#include <string>
#include <vector>

namespace vlpages_test {

namespace tk = qx::testkit;
namespace {

using Bytes = std::vector<BYTE>;
using Lines = HcfgLines;
// Block below writes this id as the literal bytes 0xF9, 0, low byte first, so the two must change
// together.
constexpr WORD kVirtualLine = 0xF9;

using hcfg_page_bytes::Join;
using hcfg_page_bytes::Le16;
using hcfg_page_bytes::Le32;
using hcfg_page_bytes::Padded;
using hcfg_page_bytes::Patched;
// The length comes from the string object and no terminator is added. A zero inside the string
// survives if the string was built with an explicit length, as the "xy\0d" text of length 4
// further down is.
Bytes Ascii(const std::string& s) {
    return Bytes(s.begin(), s.end());
}
// The parentheses matter: Bytes{n, 0} would be a list of two elements instead of n zero bytes.
Bytes Zeros(size_t n) {
    return Bytes(n, 0);
}

// Binds the page fixture to the virtual-line container, so that the tests name just a sub id. The
// edit cases take a VlPages& and call the fixture's Type, Choose and Touch through it.
struct VlPages : HcfgPageFixture {
    // One file holding the sub-block (profile 0) and any other blocks; the
    // tree built anew; the sub-block's page shown.
    void Show(WORD subId, const Bytes& payload, const std::function<void(HcfgConfigBuilder&)>& more = {}) {
        ShowSubBlock(kVirtualLine, subId, payload, more);
    }
    // Meant for use after Save(). What the page holds before that is read with PageBlock().
    Bytes Saved(WORD subId) { return SavedBlock(kVirtualLine, subId); }
    // The block as written: head (length, container, profile, sub id) and payload.
    static Bytes Block(WORD subId, const Bytes& payload) {
        // The stored length counts the 7 head bytes as well as the payload. Sub id 0x1D with
        // payload {1, 1} gives n = 9 and the block 09 00 F9 00 00 1D 00 01 01.
        const size_t n = payload.size() + 7;
        return Join({{BYTE(n), BYTE(n >> 8), 0xF9, 0, 0, BYTE(subId), BYTE(subId >> 8)}, payload});
    }
};

// The groups keep their order, but each is stored low byte first: 0xfe80 becomes 80 FE. The number
// of groups isn't checked, so a caller has to pass eight to get the 16 bytes of an address.
Bytes Ipv6(std::initializer_list<WORD> groups) {
    Bytes out;
    for (WORD g : groups)
        out = Join({out, Le16(g)});
    return out;
}

// One block of every virtual-line sub id, the class its page has and the
// rows it shows.
const std::vector<HcfgPageCase>& EveryPage() {
    // The payloads show how values are stored. IPv4 addresses lie last part first: 3, 2, 1, 10
    // shows as 10.1.2.3. Profile numbers count from 0 and show one higher, so PPP byte 0 reads "1"
    // and APN byte 4 reads "5". HEX data is a count byte followed by 32 data bytes, of which only
    // the counted ones are shown: {2, 0xAB, 0xCD} reads "AB CD ". A reserve time is kept in
    // seconds and shown in whole hours, so 7199 reads "1 Hours". Being static, the table is built
    // once and can be returned by reference.
    static const std::vector<HcfgPageCase> cases = {
        {0x01, "CVLProtocol", {1}, {{u"Protocol:", u"PPP"}}},
        {0x02,
         "CVLAtm",
         {5, 100, 0, 1, 0},
         {{u"VPI:", u"5"}, {u"VCI:", u"100"}, {u"Encapsulation:", u"VC-MUX"}, {u"with ethernet:", u"No"}}},
        {0x03,
         "CVLVLAN",
         {1, 16, 0, 3},
         {{u"Use VLAN:", u"Yes"}, {u"L2 - VLAN ID:", u"16"}, {u"L2 - VLAN priority:", u"3"}}},
        {0x04, "CVLPPP", {0}, {{u"PPP profile:", u"1"}}},
        {0x05, "CVLPptp", {1, 2, 3, 4}, {{u"Server IP address:", u"4.3.2.1"}}},
        {0x06,
         "CVLIP",
         {1, 3, 2, 1, 10, 0, 255, 255, 255, 1, 0, 0, 10},
         {{u"IP mode:", u"DHCP client"},
          {u"Local IP address:", u"10.1.2.3"},
          {u"Local net mask:", u"255.255.255.0"},
          {u"Gateway IP address:", u"10.0.0.1"}}},
        {0x07,
         "CVLIPDns",
         {8, 8, 8, 8, 4, 4, 8, 8},
         {{u"Name server 1:", u"8.8.8.8"}, {u"Name server 2:", u"8.8.4.4"}}},
        {0x08, "CVLIPDhcpClient", {30, 0}, {{u"Timeout:", u"30 Sec."}}},
        {0x09,
         "CVLIPDhcpVendorID",
         Join({{1}, Padded("abc", 40, 0), {2, 0xAB, 0xCD}, Zeros(30)}),
         {{u"Vendor ID type:", u"HEX"}, {u"ASCII-Data:", u"abc"}, {u"HEX-Data:", u"AB CD "}}},
        {0x0A,
         "CVLIPDhcpVendorInfo",
         Join({{0}, Padded("info", 40, 0), {1, 0x01}, Zeros(31)}),
         {{u"Vendor info type:", u"ASCII"}, {u"ASCII-Data:", u"info"}, {u"HEX-Data:", u"01 "}}},
        {0x0B,
         "CVLIPDhcpUserClassInfo",
         Join({{0}, Padded("cls", 40, 0), {0}, Zeros(32)}),
         {{u"User class type:", u"ASCII"}, {u"ASCII-Data:", u"cls"}, {u"HEX-Data:", u""}}},
        {0x0C,
         "CVLIPDhcpUserdefOption",
         Join({{61, 1}, Padded("x", 40, 0), {1, 0xFF}, Zeros(31)}),
         {{u"Number:", u"61"},
          {u"Vendor info type:", u"HEX"},
          {u"ASCII-Data:", u"x"},
          {u"HEX-Data:", u"FF "}}},
        {0x0D,
         "CVLIPDhcpServer",
         Join({{100, 0, 0, 10, 200, 0, 0, 10}, Padded("lan", 50, 0), Le32(7199)}),
         {{u"Start IP:", u"10.0.0.100"},
          {u"End IP:", u"10.0.0.200"},
          {u"Domain name:", u"lan"},
          {u"Reserve time:", u"1 Hours"}}},
        {0x0E, "CVLDataLog", {1}, {{u"Datalog:", u"Log on"}}},
        {0x0F, "CVLProfileName", Padded("Line 15", 15, ' '), {{u"Profile name:", u"Line 15"}}},
        {0x10, "CVLIPVersion", {2}, {{u"L3 - IP version:", u"Dual stack native"}}},
        {0x11, "CVLProfileName2", Padded("  lead name", 24, ' '), {{u"Profile name:", u"  lead name"}}},
        {0x12,
         "CVLVLAN02",
         {1, 100, 0, 3, 0, 200, 0, 5, 1, 0, 0, 0},
         {{u"L2 - VLAN mode:", u"VLAN 1"},
          {u"L2 - VLAN1 ID:", u"100"},
          {u"L2 - VLAN1 priority:", u"3"},
          {u"L2 - VLAN1 TPID:", u"8100"}}},
        {0x13, "CVLIPVersion02", {3}, {{u"L3 - IP version:", u"Dual stack lite"}}},
        {0x14,
         "CVLIPv6Aftr",
         Join({Padded("aftr.example", 80, 0), {1}}),
         {{u"Address:", u"aftr.example"}, {u"Mode:", u"Static"}}},
        {0x15,
         "CVLIPv6DhcpClient",
         Join({{1, 0}, Le32(70000)}),
         {{u"Mode:", u"Ignore RA"}, {u"Options:", u"Automatic"}, {u"Pen:", u"70000"}}},
        {0x16,
         "CVLTR069",
         Join({{1, 0}, Padded("acs.example", 50, 0)}),
         {{u"Use TR-069:", u"Yes"}, {u"Encryption:", u"Off"}, {u"ACS:", u"acs.example"}}},
        {0x17, "CVLApn", {4}, {{u"APN profile:", u"5"}}},
        {0x18,
         "CVLIPDhcpClient02",
         {3, 60, 0, 1},
         {{u"Timeout:", u"60 Sec."}, {u"DHCP mode:", u"Freebox mode"}}},
        {0x19,
         "CVLTR069_02",
         Join({{0, 1}, Padded("acs", 50, 0), Padded("http://test", 80, 0)}),
         {{u"Use TR-069:", u"No"},
          {u"Encryption:", u"On"},
          {u"ACS:", u"acs"},
          {u"Internet access test URL:", u"http://test"}}},
        {0x1A,
         "CVLBgp01",
         Join({{1, 0, 1, 0, 0, 10},
               Ipv6({0xfe80, 0, 0, 0, 0, 0, 0, 2}),
               Le32(65000),
               Le32(100),
               {64},
               Le16(30)}),
         {{u"Mode:", u"On"},
          {u"AS number ZODOV:", u"65000"},
          {u"IP type neighbor router:", u"IPv4 number"},
          {u"IPv4 address neighbor router:", u"10.0.0.1"},
          {u"IPv6 address neighbor router:", u"fe80:0000:0000:0000:0000:0000:0000:0002"},
          {u"AS number neighbor router:", u"100"},
          {u"TTL:", u"64"},
          {u"Connect timeout:", u"30 s"}}},
        {0x1B,
         "CVLIPv6DhcpClient01",
         Join({{0, 1}, Le32(5), {1}}),
         {{u"Mode:", u"Automatic"},
          {u"Options:", u"All"},
          {u"Pen:", u"5"},
          {u"L3 - IPv6 - DHCPv6 client use prefix:", u"Yes"}}},
        {0x1C, "CVLIPVersion03", {1, 4}, {{u"L3 - IP version:", u"Dual stack MAP-E"}}},
        {0x1D, "CVLPPP02", {1, 2}, {{u"Query of profile:", u"Yes"}, {u"PPP profile:", u"3"}}},
        {0x1E,
         "CVLIPv6Config01",
         Join({{1}, Ipv6({0x2001, 0xdb8, 0, 0, 0, 0, 0, 1}), {64}, Ipv6({0xfe80, 0, 0, 0, 0, 0, 0, 1})}),
         {{u"IPv6 mode:", u"Static IP"},
          {u"Own IPv6 address:", u"2001:0db8:0000:0000:0000:0000:0000:0001"},
          {u"Prefix Length:", u"64"},
          {u"Gateway:", u"fe80:0000:0000:0000:0000:0000:0000:0001"}}},
        {0x1F,
         "CVLDNSv6Config01",
         Join({Ipv6({0x2001, 0x4860, 0, 0, 0, 0, 0, 0x8888}), Ipv6({0x2001, 0x4860, 0, 0, 0, 0, 0, 0x8844})}),
         {{u"DNS Server 1:", u"2001:4860:0000:0000:0000:0000:0000:8888"},
          {u"DNS Server 2:", u"2001:4860:0000:0000:0000:0000:0000:8844"}}},
    };
    return cases;
}

} // namespace

// Runs over the table above with no edit of its own, so a page that normalises a value merely by
// being opened and saved would fail here. The 7199 second reserve time is such a value: written
// back from its "1 Hours" display it would become 3600.
TEST_F(VlPages, EveryBlockOpensItsPageWithItsRowsAndSavesUnchanged) {
    const size_t classes =
        ExpectEveryPageSavesUnchanged(kVirtualLine, EveryPage(), [&](const HcfgPageCase& c) {
            // Ties the shown page to the class the tree's table names for the node's row. The
            // std::string makes this a comparison of text; two char pointers would be compared by
            // address.
            EXPECT_EQ(Node()->m_Table.ppszPageClass[Node()->m_nRow], std::string(c.cls));
        });
    // Sub ids 0x01 to 0x1F each have one entry, and each entry names a different class. A page
    // class added to the table needs this number raised with it.
    EXPECT_EQ(classes, 31u);
}

// What a user does on a page, and what the grid and the block show after it.
struct EditCase {
    const char* name;
    WORD subId;
    // The bytes after the 7-byte head. Positions here count from 0, while the patches count from
    // the start of the block, so payload byte 0 is patch offset 7. That is why one case below
    // writes 24 - 7 to preset the byte its patch calls 24.
    Bytes payload;
    // Runs with the page already shown. An ASSERT that fails in here leaves this function only,
    // not the test that called it.
    std::function<void(VlPages&)> act;
    Lines shown;                                   // after the edit; empty: not checked
    // A patch may also name bytes the edit has to leave alone, as {7, {7}} does for a protocol
    // value without an entry.
    std::vector<std::pair<size_t, Bytes>> patches; // block offset, bytes now there
    // The default lets a case leave this out when its page needs no other blocks in the file.
    std::function<void(HcfgConfigBuilder&)> more = {};
};

// Each case shows a fresh page, performs its edits and compares both the grid and the block.
// Several cases start from stored values no row could produce, to pin down that such bytes stay as
// they are until their own row is edited.
TEST_F(VlPages, EditsReachTheFileByteForByte) {
    const Bytes ppp = Padded("office", 15, 0);
    // A DHCP server range 10.0.0.100 to 10.0.0.50, domain "lan", 2 hours.
    const Bytes dhcpServer = Join({{100, 0, 0, 10, 50, 0, 0, 10}, Padded("lan", 50, 0), Le32(7200)});
    // The two kinds of block supply names for one common list. Profile 1 is left out on purpose of
    // the case below, which needs a number without a name.
    const auto pppProfiles = [](HcfgConfigBuilder& b) {
        // Profiles 0 (24-character name) and 2 (15 characters without blanks).
        b.Block(0x107, Join({Zeros(78), Padded("home", 24, 0)}), 0);
        // The name field is 15 characters and completely full, so no blank or zero ends it. TAIL
        // follows directly, and would show up in the entry if the name were read past its field.
        b.Block(0xF8, Join({Zeros(72), Ascii("fifteencharsxyzTAIL")}), 2);
        // Number 25 lies beyond the 20 entries the page lists, and the case expects the list to
        // stay at 20.
        b.Block(0xF8, Join({Zeros(72), Ascii("fifteencharsxyzTAIL")}), 25);
    };
    const std::vector<EditCase> cases = {
        {"protocol matching no entry stays",
         0x01,
         {7},
         [](VlPages& t) { t.Type(1, u"x"); },
         {{u"Protocol:", u""}},
         {{7, {7}}}},
        {"ATM limits by row",
         0x02,
         {5, 100, 0, 0, 251},
         [](VlPages& t) {
             // VCI 300 is limited to 255 here and VPI 200 to 127 by the next edit, so each row has
             // its own maximum. The last payload byte, 251, is expected to survive, and its row
             // "with ethernet:" is not shown.
             t.Type(2, u"300");
             t.Type(1, u"200");
         },
         {{u"VPI:", u"127"}, {u"VCI:", u"255"}, {u"Encapsulation:", u"LLC"}},
         {{7, {127, 255, 0, 0, 251}}}},
        {"ATM VCI below its minimum",
         0x02,
         {5, 100, 0, 0, 0},
         [](VlPages& t) { t.Type(2, u"5"); },
         {{u"VPI:", u"5"}, {u"VCI:", u"32"}, {u"Encapsulation:", u"LLC"}, {u"with ethernet:", u"No"}},
         {{8, {32, 0}}}},
        {"VLAN without priority",
         0x03,
         {1, 0, 0, 251},
         [](VlPages& t) { t.Type(2, u"5000"); },
         {{u"Use VLAN:", u"Yes"}, {u"L2 - VLAN ID:", u"4095"}},
         {{8, {0xFF, 0x0F, 251}}}},
        {"VLAN02 mode rebuilds, IDs limited",
         0x12,
         {1, 100, 0, 3, 0, 200, 0, 5, 1, 0, 0, 0},
         [](VlPages& t) {
             // Has to come first: rows 5 to 7 belong to the second VLAN and appear only once the
             // mode includes it, so the edit of row 6 depends on it.
             ASSERT_TRUE(t.Choose(1, u"VLAN 1 & 2"));
             // A negative ID is limited to 0, which clears both bytes at offsets 8 and 9 (100, 0
             // before).
             t.Type(2, u"-3");
             // Text that is no number counts as 0 here, so the second VLAN's priority at offset 14
             // goes from 5 to 0.
             t.Type(6, u"*");
         },
         {{u"L2 - VLAN mode:", u"VLAN 1 & 2"},
          {u"L2 - VLAN1 ID:", u"0"},
          {u"L2 - VLAN1 priority:", u"3"},
          {u"L2 - VLAN1 TPID:", u"8100"},
          {u"L2 - VLAN2 ID:", u"200"},
          {u"L2 - VLAN2 priority:", u"0"},
          {u"L2 - VLAN2 TPID:", u"88A8"}},
         {{7, {2, 0, 0, 3, 0, 200, 0, 0, 1}}}},
        {"VLAN02 record ending its block",
         0x12,
         {2, 100, 0, 3, 0, 200, 0, 5, 1},
         [](VlPages& t) {
             // The second VLAN's priority marker lies past the block: its row is shown.
             t.Type(5, u"300");
             // Row 7 shows the last byte of this 9-byte payload, at offset 15, where 1 reads
             // "88A8". After this the only expected change is still the ID at offset 12, 300
             // stored as 2C 01.
             t.Touch(7);
         },
         {{u"L2 - VLAN mode:", u"VLAN 1 & 2"},
          {u"L2 - VLAN1 ID:", u"100"},
          {u"L2 - VLAN1 priority:", u"3"},
          {u"L2 - VLAN1 TPID:", u"8100"},
          {u"L2 - VLAN2 ID:", u"300"},
          {u"L2 - VLAN2 priority:", u"5"},
          {u"L2 - VLAN2 TPID:", u"88A8"}},
         {{12, Le16(300)}}},
        {"PPP without profiles counts from 1 to 256",
         0x04,
         {0},
         [](VlPages& t) {
             // Numbers shown start at 1 because the stored byte starts at 0. A typed 0 would need
             // -1, so it is refused and the cell goes back to 1.
             t.TypeRefused(1, u"0");
             EXPECT_EQ(t.Value(1), u"1");
             // The highest number one byte can hold: 256 is stored as 255.
             t.Type(1, u"256");
         },
         {{u"PPP profile:", u"256"}},
         {{7, {255}}}},
        {"PPP profiles by number",
         0x04,
         {1},
         [](VlPages& t) {
             // The stored 1 has no profile block, so the cell falls back to the number in
             // brackets, counted from 1.
             EXPECT_EQ(t.Value(1), u"[2]");
             const auto entries = t.Entries(1);
             // An ASSERT rather than an EXPECT, since the lines below index up to 19.
             ASSERT_EQ(entries.size(), 20u);
             EXPECT_EQ(entries[0], u"home");
             EXPECT_EQ(entries[2], u"fifteencharsxyz");
             // The list has a place for each profile number, named or not. An entry's index is
             // therefore the number stored, and choosing entries[2] writes 2.
             EXPECT_EQ(entries[19], u"[20]");
             ASSERT_TRUE(t.Choose(1, u"fifteencharsxyz"));
         },
         {{u"PPP profile:", u"fifteencharsxyz"}},
         {{7, {2}}},
         pppProfiles},
        {"IP mode without entry, address typed",
         0x06,
         Join({{7}, Zeros(12)}),
         [](VlPages& t) { t.Type(2, u"10.1.2.3"); },
         {{u"IP mode:", u""},
          {u"Local IP address:", u"10.1.2.3"},
          {u"Local net mask:", u"0.0.0.0"},
          {u"Gateway IP address:", u"0.0.0.0"}},
         {{7, {7, 3, 2, 1, 10}}}},
        {"IP version 03 without MAP-E",
         0x1C,
         {0, 4},
         [](VlPages& t) {
             // With a first byte of 0 the list has no entry for the stored value 4, so the cell is
             // blank. Touching the row must not replace the 4 at offset 8. The next case has a
             // first byte of 1 and can choose MAP-E.
             EXPECT_EQ(t.Entries(1).size(), 4u);
             t.Touch(1);
         },
         {{u"L3 - IP version:", u""}},
         {{8, {4}}}},
        {"IP version 03 offers MAP-E",
         0x1C,
         {1, 0},
         [](VlPages& t) { ASSERT_TRUE(t.Choose(1, u"Dual stack MAP-E")); },
         {},
         {{7, {1, 4}}}},
        {"IPv6 address and prefix limits",
         0x1E,
         Zeros(34),
         [](VlPages& t) {
             // The address fills offsets 8 to 23, right after the mode byte, which puts the prefix
             // length at 24.
             t.Type(2, u"2001:0db8:0000:0000:0000:0000:0000:0001");
             // Limited to 128, the number of bits in an IPv6 address. The next case covers the
             // other end, where 0 becomes 1.
             t.Type(3, u"200");
         },
         {},
         {{8, Ipv6({0x2001, 0xdb8, 0, 0, 0, 0, 0, 1})}, {24, {128}}}},
        {"IPv6 prefix of 0",
         0x1E,
         Patched(Zeros(34), 24 - 7, {64}),
         [](VlPages& t) { t.Type(3, u"0"); },
         {},
         {{24, {1}}}},
        {"DHCPv6 PEN kept whole",
         0x15,
         Zeros(6),
         [](VlPages& t) { t.Type(3, u"70000"); },
         {},
         {{9, Le32(70000)}}},
        {"DHCPv6 01 PEN limited",
         0x1B,
         Zeros(7),
         [](VlPages& t) { t.Type(3, u"70000"); },
         {},
         {{9, Le32(65535)}}},
        {"DHCP client 16 bits, more refused",
         0x08,
         {0, 0},
         [](VlPages& t) {
             t.Type(1, u"4464");
             // Cut to 16 bits, 70000 would turn into 70000 - 65536 = 4464. The value is refused
             // instead, and the field keeps what was typed before.
             t.TypeRefused(1, u"70000");
         },
         {{u"Timeout:", u"4464 Sec."}},
         {{7, Le16(4464)}}},
        {"DHCP client 02 offering no row",
         0x18,
         {0, 9, 9, 1},
         [](VlPages& t) { EXPECT_EQ(t.Rows(), 1); },
         {},
         {}},
        {"DHCP client 02 mode only",
         0x18,
         {2, 9, 9, 0},
         [](VlPages& t) { ASSERT_TRUE(t.Choose(1, u"Freebox mode")); },
         {{u"DHCP mode:", u"Freebox mode"}},
         {{7, {2, 9, 9, 1}}}},
        {"DHCP server range and reserve time",
         0x0D,
         dhcpServer,
         [](VlPages& t) { t.Type(4, u"0"); },
         {{u"Start IP:", u"10.0.0.100"},
          {u"End IP:", u"10.0.0.100"},
          {u"Domain name:", u"lan"},
          {u"Reserve time:", u"1 Hours"}},
         {{11, {100, 0, 0, 10}}, {65, Le32(3600)}}},
        {"DHCP server start no address: refused, the end not moved",
         0x0D,
         dhcpServer,
         [](VlPages& t) { t.TypeRefused(1, u"300.0.0.1"); },
         {{u"Start IP:", u"10.0.0.100"},
          {u"End IP:", u"10.0.0.50"},
          {u"Domain name:", u"lan"},
          {u"Reserve time:", u"2 Hours"}},
         {}},
        {"DHCP server keeps a higher end and an untouched time",
         0x0D,
         Join({{100, 0, 0, 10, 0, 1, 0, 10}, Padded("lan", 50, 0), Le32(7199)}),
         [](VlPages& t) { t.Type(3, u"corp"); },
         {},
         {{11, {0, 1, 0, 10}}, {15, Ascii("corp")}, {65, Le32(7199)}}},
        {"DHCP server reserve time maximum",
         0x0D,
         Join({Zeros(8), Padded("", 50, 0), Le32(0)}),
         [](VlPages& t) { t.Type(4, u"123456"); },
         {},
         {{65, Le32(99999u * 3600u)}}},
        {"DHCP option hex data",
         0x09,
         Join({{0}, Padded("", 40, 0), {40}, Bytes(32, 0xEE)}),
         [](VlPages& t) {
             // Offset 48 is the count byte: the type is at 7, the 40 bytes of text at 8 to 47. The
             // stored 40 is more than the 32 data bytes that follow it.
             EXPECT_EQ(t.PageBlock()[48], 40); // kept until the row is edited
             // The edit writes a count of 3 and three data bytes. What lies after them is not
             // cleared, so the byte at offset 52 stays 0xEE.
             t.Type(3, u"01 02 03");
         },
         {},
         {{48, {3, 1, 2, 3, 0xEE}}}},
        {"DHCP user option number, past its byte refused",
         0x0C,
         Join({{0, 0}, Padded("", 40, 0), {0}, Zeros(32)}),
         [](VlPages& t) {
             // The number has one byte, at offset 7, and the low eight bits of 300 are 44. The
             // value must be refused, not wrapped; 44 typed as such is accepted.
             t.TypeRefused(1, u"300");
             t.Type(1, u"44");
         },
         {},
         {{7, {44}}}},
        {"data log without entry",
         0x0E,
         {2},
         [](VlPages& t) { t.Touch(1); },
         {{u"Datalog:", u""}},
         {{7, {2}}}},
        {"BGP limits",
         0x1A,
         Patched(Zeros(33), 29 - 7, Le32(5)),
         [](VlPages& t) {
             // The payload presets this number to 5, so the expected 1 at offset 29 must come from
             // limiting the typed 0.
             t.Type(2, u"0");
             t.Type(8, u"500");
             // Unlike the DHCP option number, a value too large for its byte is limited here: 300
             // is stored as 255. The timeout above goes from 500 to 300 and the neighbor's AS
             // number below from 70000 to 65534.
             t.Type(7, u"300");
             t.Type(6, u"70000");
             // Stored last part first, as 1, 0, 0, 10 at offsets 9 to 12.
             t.Type(4, u"10.0.0.1");
         },
         {},
         {{9, {1, 0, 0, 10}}, {29, Le32(1)}, {33, Le32(65534)}, {37, {255}}, {38, Le16(300)}}},
        {"profile name cleared",
         0x11,
         Padded("name", 24, 'x'),
         [](VlPages& t) { t.Type(1, u""); },
         {{u"Profile name:", u""}},
         {{7, Padded("", 24, ' ')}}},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        Show(c.subId, c.payload, c.more);
        // The edit is handed over as a function, so the helper decides when it runs relative to
        // its own checks.
        ExpectEditSaved([&] { c.act(*this); }, c.shown, c.patches, kVirtualLine, c.subId);
    }
}

// The limit depends on how a field ends. Texts closed by a zero take one character less than their
// size: 79 of 80, 49 of 50, 39 of 40. The blank-padded names use the whole field, 24 or 15. The
// 'Q' filler makes the written bytes visible, including the closing zero.
TEST_F(VlPages, LengthRulesCutWithTheirOwnBox) {
    // Sized around the limits: 60 is over the 49 of an ACS address, 79 is exactly what the URL
    // takes and so raises no box, and 30 is over both name lengths.
    const std::string acs60(60, 'a'), url79(79, 'u'), name30 = "abcdefghijklmnopqrstuvwxyz0123";
    const struct {
        const char* name;
        WORD subId;
        Bytes payload;
        // Grid rows count from 1, as row 0 is the header.
        int row;
        std::string typed;
        const char16_t* message; // null: no box
        bool noted;              // "Please note" rather than the editor's box
        std::vector<std::pair<size_t, Bytes>> patches;
    } cases[] = {
        {"AFTR address",
         0x14,
         Join({Padded("", 80, 'Q'), {0}}),
         1,
         std::string(100, 'a'),
         u"Only the first 79 characters are used.",
         false,
         {{7, Join({Padded("", 79, 'a'), {0}})}}},
        {"ACS address",
         0x16,
         Join({{0, 0}, Padded("", 50, 'Q')}),
         3,
         acs60,
         u"Only the first 49 characters are used.",
         false,
         {{9, Join({Padded("", 49, 'a'), {0}})}}},
        {"shorter ACS keeps the old tail",
         0x19,
         Join({{0, 0}, Padded("abcdefgh", 50, 0), Padded("", 80, 0)}),
         3,
         "xy",
         nullptr,
         false,
         {{9, Ascii(std::string("xy\0d", 4))}}},
        {"URL of exactly 79",
         0x19,
         Join({{0, 0}, Padded("", 50, 0), Padded("", 80, 'Q')}),
         4,
         url79,
         nullptr,
         false,
         {{59, Join({Ascii(url79), {0}})}}},
        {"24-character name",
         0x11,
         Padded("", 24, ' '),
         1,
         name30,
         u"Only the first 24 characters are used.",
         true,
         {{7, Ascii(name30.substr(0, 24))}}},
        {"15-character name",
         0x0F,
         Padded("", 15, ' '),
         1,
         name30.substr(0, 16),
         u"Only the first 15 characters are used.",
         false,
         {{7, Ascii(name30.substr(0, 15))}}},
        {"DHCP option text",
         0x0A,
         Join({{0}, Padded("", 40, 'Q'), {0}, Zeros(32)}),
         2,
         std::string(45, 'o'),
         u"Only the first 39 characters are used.",
         false,
         {{8, Join({Padded("", 39, 'o'), {0}})}}},
        {"DHCP domain",
         0x0D,
         Join({Zeros(8), Padded("", 50, 'Q'), Le32(3600)}),
         3,
         std::string(60, 'd'),
         u"Only the first 49 characters are used.",
         false,
         {{15, Join({Padded("", 49, 'd'), {0}})}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Show(c.subId, c.payload);
        // Taken before the edit, so a byte no patch names must come through unchanged. Typing "xy"
        // over "abcdefgh" changes offsets 9 to 11 to x, y and zero, while the d at 12 and the rest
        // of the old text remain.
        Bytes expected = PageBlock();
        tk::MessageBoxSeen seen;
        // The answer has to be set up before Type, because the box opens during the edit and the
        // test could not go on past it.
        if (c.message) AnswerBox(IDOK, &seen);
        // Widens character by character, which is correct because the typed texts are plain ASCII.
        Type(c.row, std::u16string(c.typed.begin(), c.typed.end()));
        // The two cases without a message set up no answer, so seen must still be false for them.
        EXPECT_EQ(seen.seen, c.message != nullptr);
        if (c.message) {
            EXPECT_EQ(seen.text, c.message);
            // Comparing the two truth values checks both directions: the 24-character name must
            // use this caption and the other cut texts must not.
            EXPECT_EQ(seen.caption == u"Please note", c.noted);
            EXPECT_TRUE(seen.style & MB_ICONEXCLAMATION);
        }
        for (const auto& [offset, bytes] : c.patches)
            expected = Patched(expected, offset, bytes);
        // Checked once in the page's block and again after Save in the written one, so a failure
        // tells whether the edit or the saving went wrong.
        EXPECT_EQ(PageBlock(), expected);
        Save();
        EXPECT_EQ(Saved(c.subId), expected);
    }
}

// A page that found other blocks keeps no pointer into them: Discard and a
// stored comment copy or move the whole body under it, and its next save
// and fill look again.
TEST_F(VlPages, LookupPagesOutliveDiscardAndAStoredComment) {
    // Two named profiles are enough to tell a fresh lookup from a stale one: number 0 reads
    // "first" and number 1 "second".
    const auto profiles = [](HcfgConfigBuilder& b) {
        b.Block(0x13F, Join({Zeros(159), Padded("first", 24, 0)}), 0);
        b.Block(0x13F, Join({Zeros(159), Padded("second", 24, 0)}), 1);
    };
    Show(0x1D, {0, 0}, profiles);
    EXPECT_EQ(Value(2), u"first");
    ASSERT_TRUE(Choose(2, u"second"));
    // Offset 8 is the second payload byte, the profile number. The choice is in the block at this
    // point but not yet saved, which gives Discard something to undo.
    EXPECT_EQ(PageBlock()[8], 1);

    Discard();
    // The same page object has to survive the Discard. With a newly created page the checks below
    // would say nothing about pointers kept from before.
    ASSERT_EQ(tree.m_pCurPage, page);
    EXPECT_EQ(PageBlock()[8], 0);
    // Fills the grid again from the block, which makes the page look up the profile names in the
    // body as it is after Discard.
    page->Transfer(FALSE);
    EXPECT_EQ(Value(2), u"first");

    auto* root = dynamic_cast<CHcfgConfigNode*>(tree.NodeOf(tree.GetRootItem()));
    ASSERT_NE(root, nullptr);
    // The text is long so that the records really move; a comment that left them in place would
    // not exercise the lookup.
    ASSERT_TRUE(root->m_WorkConfig.SetText("a comment long enough to move every record of the body"));
    // Must run before the page is used again, since the nodes refer to blocks that the new comment
    // has just moved.
    root->RepointBlockNodes();
    // Both rows are edited after the move, so the lookup by name and the plain choice each have to
    // reach the block at its new place.
    ASSERT_TRUE(Choose(2, u"second"));
    ASSERT_TRUE(Choose(1, u"Yes"));
    Save();
    // Compares the whole block, head included: the query byte at offset 7 and the profile number
    // at 8 are both 1.
    EXPECT_EQ(Saved(0x1D), Block(0x1D, {1, 1}));
}

} // namespace vlpages_test
