// The access-profile IP stack pages in the editor's tree on files on disk:
// every sub-block opens its page with its rows and saves unchanged, and
// edits typed or chosen in the grid reach the file byte for byte.
#include "accesspages.h"
#include "ip_page_fixture.h"
#include "passwordscramble.h"

#include "gridcelltypes.h"

#include <string>
#include <vector>

namespace accesspages_test {

namespace tk = qx::testkit;
namespace {

using Bytes = std::vector<BYTE>;
using Lines = IpPageFixture::Lines;
using hcfg_page_bytes::Le16;
using hcfg_page_bytes::Le32;
using hcfg_page_bytes::Patched;
// Under this id a sub-block's payload starts at block offset 7. Payloads below are written from
// index 0, while the expected changes use block offsets, so payload index 9 is offset 16 there.
constexpr WORD kAccess = 0xA5;

using hcfg_page_bytes::Join;
using hcfg_page_bytes::Padded;

// A DHCP server sub-block: start and end (first dotted number first), the
// domain name and the reserve time in seconds.
Bytes DhcpServer(std::initializer_list<BYTE> start, std::initializer_list<BYTE> end,
                 const std::string& domain, DWORD seconds) {
    // Addresses are stored last number first, so the dotted order of the arguments is reversed:
    // {10, 0, 0, 100} becomes 100, 0, 0, 10.
    const Bytes s(std::rbegin(start), std::rend(start)), e(std::rbegin(end), std::rend(end));
    // In the block this puts the start at 7, the end at 11, the domain at 15 and the seconds at
    // 65. The page shows whole hours but the field holds seconds: typing 0 stores 3600, the
    // minimum of one hour, and a stored 5399 shows as "1 Hours" and keeps its value while the row
    // is left alone.
    return Join({s, e, Padded(domain, 50, 0), Le32(seconds)});
}

// A DHCP option sub-block: the fields in front (the option number), the
// type, the text and the hex data with its length, of room bytes.
Bytes Option(const Bytes& front, BYTE type, const std::string& text, const Bytes& hex, size_t room) {
    // The length byte comes from hex and not from the padded data, so it tells the used bytes from
    // the zeros behind them. With an empty front the type is at block offset 7, the text at 8, the
    // length at 48 and the data from 49; a one-byte option number moves them up by one.
    Bytes data = hex;
    data.resize(room, 0);
    return Join({front, {type}, Padded(text, 40, 0), {BYTE(hex.size())}, data});
}
// The bytes 1 to n, which are the values that Groups(n) spells out. The pair gives the typed text
// and the bytes expected for it.
Bytes Counting(size_t n) {
    Bytes out(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = BYTE(i + 1);
    return out;
}
// Text in the form the hex row shows, with a blank after the last group too: Groups(2) is "01 02
// ". Typing Groups(20) on a page with room for 16 bytes must leave Groups(16) and a length of 16.
std::u16string Groups(size_t n) {
    std::u16string out;
    for (size_t i = 0; i < n; ++i) {
        const char hex[] = "0123456789ABCDEF";
        // High digit first: for i = 19 the value is 20, giving 1 and 4, so "14 ". The index stays
        // inside the sixteen digits up to n = 255.
        out += char16_t(hex[(i + 1) >> 4]);
        out += char16_t(hex[(i + 1) & 15]);
        out += u' ';
    }
    return out;
}

// A PPP sub-block: user name, password field, set IP and delay (the
// fields the layout has).
Bytes Ppp(const std::string& user, const Bytes& password, std::initializer_list<BYTE> later = {}) {
    // The name starts at block offset 7, the password at 57, set IP at 77 and the delay at 78. The
    // shorter layouts simply end earlier, which is why the later bytes are optional.
    return Join({Padded(user, 50, 0), password, Bytes(later)});
}
Bytes Scrambled(const std::string& text) {
    // The text is padded first and the whole 20-byte field is scrambled in place, padding
    // included. An empty password therefore has a scrambled form of its own, which the
    // cleared-password case expects in the block.
    Bytes field = Padded(text, 20, 0);
    HcfgScramblePassword(field.data(), 20);
    return field;
}

// A router or bridge IPv4 payload: DHCP server 192.168.0.1/24 handing
// out .10 to .20, domain "lan", 7200 s; then the bytes behind (NAT, ports,
// IGMP).
Bytes RouterIpv4(const Bytes& behind = {}) {
    // Block offsets: mode 7, local address 8, mask 12, start 16, end 20, domain 24, seconds 74,
    // and the bytes behind from 78. There NAT is at 78 and the SIP port at 79; IGMP is at 81 on
    // 0xA0, but at 83 on 0xAA, where the RTSP port takes 81 and 82.
    return Join({{2, 1, 0, 168, 192, 0, 255, 255, 255, 10, 0, 168, 192, 20, 0, 168, 192},
                 Padded("lan", 50, 0),
                 Le32(7200),
                 behind});
}
// These seven rows come first on the router and bridge pages, so edits address the domain name as
// row 6 and the reserve time as row 7, and what a router adds starts at row 8.
const Lines kRouterIpv4Rows = {{u"IP mode:", u"DHCP server"},
                               {u"Local IP address:", u"192.168.0.1"},
                               {u"Local net mask:", u"255.255.255.0"},
                               {u"DHCP server start IP:", u"192.168.0.10"},
                               {u"DHCP server end IP:", u"192.168.0.20"},
                               {u"DHCP server domain name:", u"lan"},
                               {u"DHCP server reserve time:", u"2 Hours"}};
Lines With(Lines rows, const Lines& more) {
    // rows is a copy, so appending leaves the shared kRouterIpv4Rows as it was for the next case.
    rows.insert(rows.end(), more.begin(), more.end());
    return rows;
}

struct AccessPages : IpPageFixture {
    AccessPages() : IpPageFixture(kAccess) {}
};

using PageCase = IpPageFixture::PageCase;

const std::vector<PageCase>& EveryPage() {
    // A case gives the sub-block id, the page class, the payload and the rows expected. Stored
    // values need not look like the rows: 7199 seconds show as "1 Hours" because part hours are
    // dropped, the bytes 0x10, 0x01 are VLAN ID 0x0110 = 272, and a password that is set shows
    // five stars whatever its length. A number with no matching choice, such as data log 2, shows
    // an empty text.
    static const std::vector<PageCase> cases = {
        {0x06, "CAdslProtocol", {4}, {{u"Protocol:", u"EoA"}}},
        {0x0C,
         "CAdslNameServer",
         {8, 8, 8, 8, 4, 4, 8, 8},
         {{u"Name server 1:", u"8.8.8.8"}, {u"Name server 2:", u"8.8.4.4"}}},
        {0x0F, "CAdslPptp", {1, 0, 168, 192}, {{u"Server IP address:", u"192.168.0.1"}}},
        {0x2B,
         "CAdslAccessIP",
         {3, 3, 2, 1, 10, 0, 255, 255, 255, 1, 0, 0, 10},
         {{u"IP mode:", u"DHCP auto"},
          {u"Local IP address:", u"10.1.2.3"},
          {u"Local net mask:", u"255.255.255.0"},
          {u"Gateway IP address:", u"10.0.0.1"}}},
        {0x2C,
         "CAdslDhcpServer",
         DhcpServer({10, 0, 0, 100}, {10, 0, 0, 200}, "lan", 7199),
         {{u"Start IP:", u"10.0.0.100"},
          {u"End IP:", u"10.0.0.200"},
          {u"Domain name:", u"lan"},
          {u"Reserve time:", u"1 Hours"}}},
        {0x2E, "CAdslDhcpTimeout", Le16(20000), {{u"Timeout:", u"20000 Sec."}}},
        {0x42,
         "CAdslDhcpUserClass",
         Option({}, 0, "cls", {0xAB}, 32),
         {{u"User class type:", u"ASCII"}, {u"ASCII-Data:", u"cls"}, {u"HEX-Data:", u"AB "}}},
        {0x43,
         "CAdslDhcpUserSpec",
         Option({255}, 1, "", {1, 2}, 32),
         {{u"User specific number (255 = off):", u"255"},
          {u"User specific type:", u"HEX"},
          {u"ASCII-Data:", u""},
          {u"HEX-Data:", u"01 02 "}}},
        {0x32,
         "CAdslDhcpVendorId",
         Option({}, 1, "id", {}, 16),
         {{u"Vendor ID type:", u"HEX"}, {u"ASCII-Data:", u"id"}, {u"HEX-Data:", u""}}},
        {0x35,
         "CAdslDhcpVendorId02",
         Option({}, 0, "id2", {0x10}, 32),
         {{u"Vendor ID type:", u"ASCII"}, {u"ASCII-Data:", u"id2"}, {u"HEX-Data:", u"10 "}}},
        {0x33,
         "CAdslDhcpVendorInfo",
         Option({}, 0, "info", {0xFF}, 16),
         {{u"Vendor info type:", u"ASCII"}, {u"ASCII-Data:", u"info"}, {u"HEX-Data:", u"FF "}}},
        {0x36,
         "CAdslDhcpVendorInfo02",
         Option({}, 1, "", {0, 0}, 32),
         {{u"Vendor info type:", u"HEX"}, {u"ASCII-Data:", u""}, {u"HEX-Data:", u"00 00 "}}},
        {0x4F,
         "CAdslAccessMacConfig",
         {1, 0x10, 0x01, 5},
         {{u"L2 - VLAN handling:", u"Yes"}, {u"L2 - VLAN ID:", u"272"}, {u"L2 - VLAN priority:", u"5"}}},
        {0x65,
         "CMacConfig",
         {2, 0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E},
         {{u"Used:", u"User defined"}, {u"User defined address:", u"00:1A:2B:3C:4D:5E"}}},
        {0x08,
         "CAdslPppProtocol",
         Ppp("user", Padded("abc", 20, 0)),
         {{u"User name:", u"user"}, {u"Password:", u"*****"}}},
        {0x1B,
         "CAdslPppProto02",
         Ppp("", Padded("", 20, 0), {1}),
         {{u"User name:", u""}, {u"Password:", u""}, {u"Set IP:", u"Yes"}}},
        {0x34,
         "CAdslPppProto03",
         Ppp("u", Padded("pw", 20, 0), {0, 5}),
         {{u"User name:", u"u"},
          {u"Password:", u"*****"},
          {u"Set IP:", u"No"},
          {u"Activation delay:", u"5 Sec."}}},
        {0x54,
         "CAdslPppProto04",
         Ppp("u", Scrambled("pw"), {0, 20}),
         {{u"User name:", u"u"},
          {u"Password:", u"*****"},
          {u"Set IP:", u"No"},
          {u"Activation delay:", u"20 Sec."}}},
        {0x18, "CAdslRouterFwd", {1}, {{u"Router:", u"NAT disabled"}}},
        {0x2D,
         "CAdslThroughLineIP",
         {2, 1, 0, 168, 192, 0, 255, 255, 255},
         {{u"IP mode:", u"DHCP server"},
          {u"Local IP address:", u"192.168.0.1"},
          {u"Local net mask:", u"255.255.255.0"}}},
        {0x5C,
         "CThroughLineBridge",
         {0, 5, 0, 251},
         {{u"L2 - VLAN handling:", u"Transparent"}, {u"L2 - VLAN ID:", u"5"}}},
        {0x88, "CRouterIPv4", RouterIpv4({1, 0xC4, 0x13, 0x77}),
         With(kRouterIpv4Rows, {{u"NAT:", u"Disabled"}, {u"SIP port:", u"5060"}})},
        {0xA0, "CRouterIPv4", RouterIpv4({0, 0xC4, 0x13, 1}),
         With(kRouterIpv4Rows,
              {{u"NAT:", u"Enabled"}, {u"SIP port:", u"5060"}, {u"IGMP quick leave:", u"Yes"}})},
        {0xAA, "CRouterIPv4_03", RouterIpv4({0, 0xC4, 0x13, 0x2A, 0x02, 0}),
         With(kRouterIpv4Rows, {{u"NAT:", u"Enabled"},
                                {u"SIP port:", u"5060"},
                                {u"RTSP port:", u"554"},
                                {u"IGMP quick leave:", u"No"}})},
        {0x8C, "CBridgeIPv4", RouterIpv4(), kRouterIpv4Rows},
        {0x72, "CAdslRouter", {0, 0xC4, 0x13}, {{u"Router:", u"NAT enabled"}, {u"SIP port:", u"5060"}}},
        {0x7D, "CAdslRouterIPv6", {1, 0}, {{u"Firewall:", u"On"}, {u"Discard prefix:", u"Off"}}},
        {0x89, "CRouterIPv6", {0, 1}, {{u"Firewall:", u"Off"}, {u"Discard prefix:", u"On"}}},
        {0x50,
         "CAdslEthernet",
         {1, 2, 1, 0},
         {{u"Auto negotiation:", u"Off"},
          {u"Speed:", u"1 GBit"},
          {u"Duplex mode:", u"Half duplex"},
          {u"Flow control:", u"On"}}},
        {0x66, "CThroughLineEth", {0, 2, 1, 0}, {{u"Auto negotiation:", u"On"}}},
        {0x52, "CAdslEthLoop", {1}, {{u"L2 - MAC mode:", u"Loop everything"}}},
        {0x5E, "CAdslEthLoop02", {0, 3, 0x0F}, {{u"L2 - MAC mode:", u"Only own MAC"}, {u"Layer:", u"L4"}}},
        {0x87, "CRouterIPVersion", {0}, {{u"L3 - IP version:", u"IPv4"}}},
        {0x8B, "CBridgeIPVersion", {1}, {{u"L3 - IP version:", u"IPv6"}}},
        {0x7F, "CThroughLineIPVersion", {2}, {{u"L3 - IP version:", u"Dual stack native"}}},
        {0x8A, "CRouterTcpDump", {1}, {{u"Data log:", u"Log on"}}},
        {0x8E, "CBridgeTcpDump", {0}, {{u"Data log:", u"Log off"}}},
        {0x75, "CThroughLineTcpDump", {2}, {{u"Data log:", u""}}},
        {0x8D,
         "CBridgeVLAN",
         {1, 0x64, 0, 3},
         {{u"L2 - VLAN handling:", u"Tagging"}, {u"L2 - VLAN ID:", u"100"}, {u"L2 - VLAN priority:", u"3"}}},
    };
    return cases;
}

} // namespace

TEST_F(AccessPages, EveryBlockOpensItsPageWithItsRowsAndSavesUnchanged) {
    // CRouterIPv4 serves two sub-blocks.
    EXPECT_EQ(ExpectEveryPage(EveryPage()), EveryPage().size() - 1);
}

using EditCase = IpPageFixture::EditCase;

// Cases come in three kinds: input that is stored, input that is brought into range and then
// stored, and input that is refused and leaves the old value. TypeRefused marks the last kind.
// Which one applies depends on the field: a VLAN ID of 4096 becomes 4095, while a port of 70000 is
// refused.
TEST_F(AccessPages, EditsReachTheFileByteForByte) {
    // A case holds its name, the sub-block id, the starting payload, the edit, the rows afterwards
    // and the changed bytes by block offset. An empty row list says nothing about the rows; an
    // empty change list demands an unchanged block. Some changes repeat the starting value, such
    // as {7, {6}} for the protocol without an entry, to spell out that it stays.
    const std::vector<EditCase> cases = {
        {"protocol chosen",
         0x06,
         {0},
         [](IpPageFixture& t) { ASSERT_TRUE(t.Choose(1, u"PPTP")); },
         {{u"Protocol:", u"PPTP"}},
         {{7, {5}}}},
        {"protocol matching no entry stays",
         0x06,
         {6},
         [](IpPageFixture& t) { t.Touch(1); },
         {{u"Protocol:", u""}},
         {{7, {6}}}},
        {"name servers from the right, empty and above 255",
         0x0C,
         {9, 9, 9, 9, 9, 9, 9, 9},
         [](IpPageFixture& t) {
             t.Type(1, u"1.2.3.4");
             t.Type(2, u"");
         },
         {{u"Name server 1:", u"1.2.3.4"}, {u"Name server 2:", u"0.0.0.0"}},
         {{7, {4, 3, 2, 1, 0, 0, 0, 0}}}},
        {"name server above 255 refused",
         0x0C,
         {0, 0, 0, 0, 0, 0, 0, 0},
         [](IpPageFixture& t) { t.TypeRefused(2, u"256.1.1.1"); },
         {{u"Name server 1:", u"0.0.0.0"}, {u"Name server 2:", u"0.0.0.0"}},
         {}},
        {"PPTP with one dot",
         0x0F,
         {9, 9, 9, 9},
         [](IpPageFixture& t) { t.Type(1, u"10.1"); },
         {},
         {{7, {1, 10, 0, 0}}}},
        {"PPTP with four dots refused",
         0x0F,
         {0, 0, 0, 0},
         [](IpPageFixture& t) { t.TypeRefused(1, u"1.2.3.4.5"); },
         {},
         {}},
        {"PPTP first number above 255 refused",
         0x0F,
         {0, 0, 0, 0},
         [](IpPageFixture& t) { t.TypeRefused(1, u"300.1.1.1"); },
         {},
         {}},
        {"IP mode without entry survives an address edit",
         0x2B,
         Join({{4}, Bytes(12, 0)}),
         [](IpPageFixture& t) { t.Type(4, u"192.168.1.1"); },
         {{u"IP mode:", u""},
          {u"Local IP address:", u"0.0.0.0"},
          {u"Local net mask:", u"0.0.0.0"},
          {u"Gateway IP address:", u"192.168.1.1"}},
         {{7, {4}}, {16, {1, 1, 168, 192}}}},
        {"IP mode chosen",
         0x2B,
         Join({{0}, Bytes(12, 0)}),
         [](IpPageFixture& t) { ASSERT_TRUE(t.Choose(1, u"DHCP server")); },
         {},
         {{7, {2}}}},
        {"DHCP end below the start becomes the start",
         0x2C,
         DhcpServer({10, 0, 0, 100}, {10, 0, 0, 200}, "", 3600),
         [](IpPageFixture& t) { t.Type(2, u"10.0.0.50"); },
         {{u"Start IP:", u"10.0.0.100"},
          {u"End IP:", u"10.0.0.100"},
          {u"Domain name:", u""},
          {u"Reserve time:", u"1 Hours"}},
         {{11, {100, 0, 0, 10}}}},
        {"DHCP end above the start at an earlier number stays",
         0x2C,
         DhcpServer({192, 168, 1, 20}, {192, 168, 1, 30}, "", 3600),
         [](IpPageFixture& t) { t.Type(2, u"192.169.0.0"); },
         {},
         {{11, {0, 0, 169, 192}}}},
        {"DHCP end checked after a start edit",
         0x2C,
         DhcpServer({10, 0, 0, 1}, {10, 0, 1, 0}, "", 3600),
         [](IpPageFixture& t) {
             t.Type(1, u"10.0.0.200");
             EXPECT_EQ(t.Value(2), u"10.0.1.0");
             // Now the start passes the end, and the end is raised to the same address. Both
             // fields at 7 and 11 therefore read 0, 2, 0, 10.
             t.Type(1, u"10.0.2.0");
         },
         {},
         {{7, {0, 2, 0, 10, 0, 2, 0, 10}}}},
        {"DHCP reserve time below its minimum",
         0x2C,
         DhcpServer({10, 0, 0, 1}, {10, 0, 0, 9}, "", 7200),
         [](IpPageFixture& t) { t.Type(4, u"0"); },
         {},
         {{65, Le32(3600)}}},
        {"DHCP reserve time above its maximum",
         0x2C,
         DhcpServer({10, 0, 0, 1}, {10, 0, 0, 9}, "", 7200),
         [](IpPageFixture& t) { t.Type(4, u"123456"); },
         {},
         {{65, Le32(99999u * 3600u)}}},
        {"DHCP reserve time untouched keeps its seconds",
         0x2C,
         DhcpServer({10, 0, 0, 1}, {10, 0, 0, 9}, "old", 5399),
         [](IpPageFixture& t) { t.Type(3, u"home"); },
         {{u"Start IP:", u"10.0.0.1"},
          {u"End IP:", u"10.0.0.9"},
          {u"Domain name:", u"home"},
          {u"Reserve time:", u"1 Hours"}},
         {{15, {'h', 'o', 'm', 'e', 0}}}},
        {"DHCP client timeout 0",
         0x2E,
         Le16(30),
         [](IpPageFixture& t) { t.Type(1, u"0"); },
         {{u"Timeout:", u"1 Sec."}},
         {{7, Le16(1)}}},
        {"DHCP client timeout without digits refused",
         0x2E,
         Le16(30),
         [](IpPageFixture& t) { t.TypeRefused(1, u"soon"); },
         {{u"Timeout:", u"30 Sec."}},
         {}},
        {"DHCP client timeout above its maximum",
         0x2E,
         Le16(30),
         [](IpPageFixture& t) { t.Type(1, u"10000"); },
         {{u"Timeout:", u"9999 Sec."}},
         {{7, Le16(9999)}}},
        {"DHCP client stored timeout above the limit kept while unchanged",
         0x2E,
         Le16(20000),
         [](IpPageFixture& t) { t.Touch(1); },
         {{u"Timeout:", u"20000 Sec."}},
         {}},
        {"hex data of three groups",
         0x35,
         Option({}, 0, "", {9, 9, 9, 9}, 32),
         [](IpPageFixture& t) { t.Type(3, u"01 02 03"); },
         {},
         {{48, {3, 1, 2, 3, 9}}}},
        {"hex data with a trailing blank",
         0x35,
         Option({}, 0, "", {9, 9, 9, 9}, 32),
         [](IpPageFixture& t) { t.Type(3, u"01 02 03 "); },
         {},
         {{48, {3, 1, 2, 3, 9}}}},
        {"hex data of single digits",
         0x42,
         Option({}, 0, "", {}, 32),
         [](IpPageFixture& t) { t.Type(3, u"1 2 3"); },
         {},
         {{48, {2, 1, 3}}}},
        {"twenty groups on a page of sixteen",
         0x32,
         Option({}, 1, "", {}, 16),
         [](IpPageFixture& t) { t.Type(3, Groups(20)); },
         {{u"Vendor ID type:", u"HEX"}, {u"ASCII-Data:", u""}, {u"HEX-Data:", Groups(16)}},
         {{48, Join({{16}, Counting(16)})}}},
        {"twenty groups on a page of thirty-two",
         0x36,
         Option({}, 1, "", {}, 32),
         [](IpPageFixture& t) { t.Type(3, Groups(20)); },
         {},
         {{48, Join({{20}, Counting(20)})}}},
        {"empty hex data keep their bytes",
         0x33,
         Option({}, 1, "", {7, 8}, 16),
         [](IpPageFixture& t) { t.Type(3, u""); },
         {},
         {{48, {0, 7, 8}}}},
        {"text data written over the whole field",
         0x42,
         Join({{0}, Padded("abcdefgh", 40, 'Q'), {0}, Bytes(32, 0)}),
         [](IpPageFixture& t) { t.Type(2, u"xy"); },
         {},
         {{8, Padded("xy", 40, 0)}}},
        {"user specific number above and below its range",
         0x43,
         Option({61}, 0, "", {}, 32),
         [](IpPageFixture& t) {
             // The number is held to 0 to 255, the range of its single byte: 300 becomes 255 and
             // the later -1 becomes 0. Without the check in between, the first correction would be
             // hidden by the second edit.
             t.Type(1, u"300");
             EXPECT_EQ(t.Value(1), u"255");
             t.Type(1, u"-1");
             ASSERT_TRUE(t.Choose(2, u"HEX"));
         },
         {},
         {{7, {0, 1}}}},
        {"VLAN ID and priority limited",
         0x4F,
         {0, 0, 0, 0},
         [](IpPageFixture& t) {
             ASSERT_TRUE(t.Choose(1, u"Yes"));
             // 4096 is limited to 4095, stored low byte first as 0xFF, 0x0F; the priority 8 is
             // limited to 7. Neither value is refused.
             t.Type(2, u"4096");
             t.Type(3, u"8");
         },
         {{u"L2 - VLAN handling:", u"Yes"}, {u"L2 - VLAN ID:", u"4095"}, {u"L2 - VLAN priority:", u"7"}},
         {{7, {1, 0xFF, 0x0F, 7}}}},
        {"VLAN ID below its minimum",
         0x4F,
         {1, 5, 0, 3},
         [](IpPageFixture& t) { t.Type(2, u"-1"); },
         {},
         {{8, {0, 0, 3}}}},
        {"MAC address typed in lower case",
         0x65,
         {0, 0, 0, 0, 0, 0, 0},
         [](IpPageFixture& t) { t.Type(2, u"00:1a:2B:3c:4D:5e"); },
         {{u"Used:", u"Standard"}, {u"User defined address:", u"00:1A:2B:3C:4D:5E"}},
         {{8, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}}}},
        {"MAC groups keep their low bits up to a non-digit",
         0x65,
         {1, 0, 0, 0, 0, 0, 0},
         [](IpPageFixture& t) {
             // The last group keeps its low eight bits, so 1FF stores 0xFF. The address occupies
             // offsets 8 to 13, which makes 13 its last byte.
             t.Type(2, u"00:11:22:33:44:1FF");
             EXPECT_EQ(t.PageBlock()[13], 0xFF);
             // Reading a group stops at the first character that is not a hex digit: 5G gives 5,
             // and the row then shows it as 05.
             t.Type(2, u"00:11:22:33:44:5G");
         },
         {{u"Used:", u"Dynamic"}, {u"User defined address:", u"00:11:22:33:44:05"}},
         {{8, {0x00, 0x11, 0x22, 0x33, 0x44, 0x05}}}},
        {"PPP password left under its mask",
         0x08,
         Ppp("user", Padded("abc", 20, 'Q')),
         [](IpPageFixture& t) {
             // The cell holds stars in place of the password. Leaving it unchanged must not write
             // them back, and retyping the same name must not disturb the field either; the 'Q'
             // bytes behind the password would reveal a rewrite. Stars that are really typed do
             // count: the next case stores "**" as the password.
             t.Touch(2);
             t.Type(1, u"user");
         },
         {},
         {}},
        {"PPP password typed as stars",
         0x08,
         Ppp("user", Padded("abc", 20, 'Q')),
         [](IpPageFixture& t) { t.Type(2, u"**"); },
         {},
         {{57, {'*', '*', 0, 'Q'}}}},
        {"PPP password cleared",
         0x08,
         Ppp("user", Padded("abcdef", 20, 'Q')),
         [](IpPageFixture& t) { t.Type(2, u""); },
         {{u"User name:", u"user"}, {u"Password:", u""}},
         {{57, {0, 'b', 'c'}}}},
        {"PPP empty password left empty",
         0x1B,
         Ppp("user", Padded("", 20, 0), {2}),
         [](IpPageFixture& t) { t.Touch(2); },
         {{u"User name:", u"user"}, {u"Password:", u""}, {u"Set IP:", u""}},
         {}},
        {"PPP user name cut silently, shorter name keeps the tail",
         0x1B,
         Ppp("abcde", Padded("", 20, 0), {0}),
         [](IpPageFixture& t) {
             // This layout cuts to 49 characters without a box, whereas 0x34 and 0x54 announce the
             // cut.
             t.Type(1, std::u16string(60, u'n'));
             // The shorter name writes its three characters and one zero and leaves the rest of
             // the field alone. From the 49 'n' of the edit before, 45 remain behind it, followed
             // by the closing zero: 4 + 45 + 1 = 50 bytes.
             t.Type(1, u"xyz");
             // The password field has 20 bytes and keeps one for the closing zero, so 19 of the 25
             // characters are stored.
             t.Type(2, std::u16string(25, u'p'));
         },
         {},
         {{7, Join({Bytes{'x', 'y', 'z', 0}, Padded("", 45, 'n'), {0}})}, {57, Join({Padded("", 19, 'p'), {0}})}}},
        {"PPP activation delay limited when its row is edited",
         0x34,
         Ppp("u", Padded("", 20, 0), {0, 5}),
         [](IpPageFixture& t) {
             // A typed delay is held to 2 to 10 seconds, so 0 becomes 2 and 25 becomes 10. The
             // limit applies when this row is edited: a stored 20 survives edits to other rows, as
             // a later case shows.
             t.Type(4, u"0");
             EXPECT_EQ(t.Value(4), u"2 Sec.");
             t.Type(4, u"25");
             EXPECT_EQ(t.Value(4), u"10 Sec.");
             ASSERT_TRUE(t.Choose(3, u"Yes"));
         },
         {},
         {{77, {1, 10}}}},
        {"PPP activation delay without digits refused",
         0x34,
         Ppp("u", Padded("", 20, 0), {0, 5}),
         [](IpPageFixture& t) { t.TypeRefused(4, u"soon"); },
         {{u"User name:", u"u"}, {u"Password:", u""}, {u"Set IP:", u"No"}, {u"Activation delay:", u"5 Sec."}},
         {}},
        {"PPP stored delay kept while other rows are edited",
         0x54,
         Ppp("u", Scrambled("pw"), {0, 20}),
         [](IpPageFixture& t) { t.Type(1, u"v"); },
         {},
         {{7, {'v', 0}}}},
        {"PPP scrambled password typed",
         0x54,
         Ppp("u", Scrambled("pw"), {0, 5}),
         [](IpPageFixture& t) { t.Type(2, u"secret"); },
         {},
         {{57, Scrambled("secret")}}},
        {"PPP scrambled password cleared",
         0x54,
         Ppp("u", Scrambled("pw"), {0, 5}),
         [](IpPageFixture& t) { t.Type(2, u""); },
         {},
         {{57, Scrambled("")}}},
        {"router mode without entry survives",
         0x18,
         {2},
         [](IpPageFixture& t) { t.Touch(1); },
         {{u"Router:", u""}},
         {}},
        {"through-line IP mode 1 is not offered and survives",
         0x2D,
         {1, 1, 0, 168, 192, 0, 0, 0, 0},
         [](IpPageFixture& t) {
             // The two texts stand for the stored values 0 and 2, so list position is not the
             // stored number. The stored 1 falls between them, shows empty and must still be 1
             // after the mask is edited.
             EXPECT_EQ(t.Entries(1), (std::vector<std::u16string>{u"Static IP", u"DHCP server"}));
             t.Type(3, u"255.255.0.0");
         },
         {{u"IP mode:", u""}, {u"Local IP address:", u"192.168.0.1"}, {u"Local net mask:", u"255.255.0.0"}},
         {{12, {0, 0, 255, 255}}}},
        {"through-line bridge ID 1 becomes 2, priority absent",
         0x5C,
         {0, 5, 0, 251},
         [](IpPageFixture& t) {
             // Rows() counts the heading, so 3 means two data rows. The priority row is absent and
             // its byte, 251, must stay in the block.
             ASSERT_EQ(t.Rows(), 3);
             // An ID of 1 is moved up to 2, while 0 is accepted on the bridge page below.
             t.Type(2, u"1");
             ASSERT_TRUE(t.Choose(1, u"Tagging"));
         },
         {{u"L2 - VLAN handling:", u"Tagging"}, {u"L2 - VLAN ID:", u"2"}},
         {{7, {1, 2, 0, 251}}}},
        {"router range end below the start on any edit",
         0x88,
         Patched(RouterIpv4({0, 0, 0, 0x77}), 9, {50, 0, 0, 10, 20, 0, 0, 10}),
         [](IpPageFixture& t) { t.Touch(1); },
         {},
         {{20, {50, 0, 0, 10}}}},
        {"router range decided by the third number",
         0xAA,
         Patched(RouterIpv4({0, 0, 0, 0, 0, 0}), 9, {0, 1, 0, 10, 255, 0, 0, 10}),
         [](IpPageFixture& t) { t.Touch(2); },
         {},
         {{20, {0, 1, 0, 10}}}},
        {"equal range stays, reserve time 0",
         0x8C,
         Patched(RouterIpv4(), 9, {5, 0, 0, 10, 5, 0, 0, 10}),
         [](IpPageFixture& t) { t.Type(7, u"0"); },
         {},
         {{74, Le32(3600)}}},
        {"bridge reserve time above its maximum",
         0x8C,
         RouterIpv4(),
         [](IpPageFixture& t) { t.Type(7, u"100000"); },
         {},
         {{74, Le32(99999u * 3600u)}}},
        {"untouched router reserve time keeps its seconds",
         0x88,
         Patched(RouterIpv4({0, 0, 0, 0x77}), 74, Le32(5400)),
         [](IpPageFixture& t) {
             t.TypeRefused(9, u"70000");
             t.Type(9, u"4464");
         },
         {},
         {{79, Le16(4464)}}},
        {"router IP mode 1 survives, offset 81 untouched on 0x88",
         0x88,
         Patched(RouterIpv4({0, 0, 0, 0x77}), 0, {1}),
         [](IpPageFixture& t) {
             // The heading plus nine rows: this layout ends with the SIP port and offers no IGMP
             // row. The byte 0x77 at offset 81 is missing from the expected changes, so writing
             // IGMP here, as 0xA0 does, would fail the case.
             ASSERT_EQ(t.Rows(), 10);
             ASSERT_TRUE(t.Choose(8, u"Disabled"));
         },
         {},
         {{78, {1}}}},
        {"IGMP quick leave on 0xa0",
         0xA0,
         RouterIpv4({0, 0, 0, 0}),
         [](IpPageFixture& t) { ASSERT_TRUE(t.Choose(10, u"Yes")); },
         {},
         {{81, {1}}}},
        {"RTSP port past 16 bits refused and IGMP at 83",
         0xAA,
         RouterIpv4({0, 0, 0, 0, 0, 0}),
         [](IpPageFixture& t) {
             // 70000 does not fit 16 bits and would wrap to 70000 - 65536 = 4464. It must be
             // refused; the same 4464 typed openly is then accepted.
             t.TypeRefused(10, u"70000");
             t.Type(10, u"4464");
             // The RTSP port takes row 10 and offsets 81 and 82 in this layout, so IGMP moves to
             // row 11 and offset 83.
             ASSERT_TRUE(t.Choose(11, u"Yes"));
         },
         {},
         {{81, Join({Le16(4464), {1}})}}},
        {"NAT router port past 16 bits refused, mode without entry survives",
         0x72,
         {2, 0, 0},
         [](IpPageFixture& t) {
             t.TypeRefused(2, u"70000");
             // 4464 is 0x1170, stored low byte first as 0x70, 0x11 behind the router mode. The
             // mode 2 has no entry and must stay although the port beside it is written.
             t.Type(2, u"4464");
         },
         {{u"Router:", u""}, {u"SIP port:", u"4464"}},
         {{7, {2, 0x70, 0x11}}}},
        {"NAT router port minus one refused, 65535 taken",
         0x72,
         {0, 0, 0},
         [](IpPageFixture& t) {
             // Ports are not limited like the VLAN fields: -1 leaves the old 0 in place, and 65535
             // is the highest number 16 bits can hold.
             t.TypeRefused(2, u"-1");
             EXPECT_EQ(t.Value(2), u"0");
             t.Type(2, u"65535");
         },
         {},
         {{8, {0xFF, 0xFF}}}},
        {"IPv6 switches on 0x89",
         0x89,
         {0, 0},
         [](IpPageFixture& t) {
             ASSERT_TRUE(t.Choose(1, u"On"));
             ASSERT_TRUE(t.Choose(2, u"On"));
         },
         {},
         {{7, {1, 1}}}},
        {"auto negotiation off shows the port rows, on hides them",
         0x66,
         {0, 1, 1, 1},
         [](IpPageFixture& t) {
             // The heading and the auto negotiation row. The stored numbers run against what one
             // may expect: 0 is "On" and 1 is "Off", for auto negotiation and for flow control
             // alike.
             ASSERT_EQ(t.Rows(), 2);
             ASSERT_TRUE(t.Choose(1, u"Off"));
             EXPECT_EQ(t.Shown(), (Lines{{u"Auto negotiation:", u"Off"},
                                         {u"Speed:", u"10 MBit"},
                                         {u"Duplex mode:", u"Half duplex"},
                                         {u"Flow control:", u"Off"}}));
             // Works because the port rows have just appeared. "100 MBit" stores 0 at offset 8,
             // where 1 stood for "10 MBit".
             ASSERT_TRUE(t.Choose(2, u"100 MBit"));
             ASSERT_TRUE(t.Choose(1, u"On"));
             // Hiding the rows does not reset their bytes: the speed just chosen and the old
             // duplex and flow control values are still expected in the saved block.
             EXPECT_EQ(t.Rows(), 2);
         },
         {{u"Auto negotiation:", u"On"}},
         {{7, {0, 0, 1, 1}}}},
        {"auto negotiation without entry shows no port rows",
         0x50,
         {2, 1, 1, 1},
         [](IpPageFixture& t) { t.Touch(1); },
         {{u"Auto negotiation:", u""}},
         {}},
        {"loop layers offered by their bits",
         0x5E,
         {0, 0, 0x06},
         [](IpPageFixture& t) {
             // Bit n of the third byte offers the layer stored as n: 0x06 has bits 1 and 2 set,
             // giving L2 and L3. The stored layer 0 is not offered, so its row is empty, and
             // changing the MAC mode must leave it at 0.
             EXPECT_EQ(t.Entries(2), (std::vector<std::u16string>{u"L2", u"L3"}));
             ASSERT_TRUE(t.Choose(1, u"Loop everything"));
         },
         {{u"L2 - MAC mode:", u"Loop everything"}, {u"Layer:", u""}},
         {{7, {1, 0, 0x06}}}},
        {"loop without offered layers",
         0x5E,
         {0, 2, 0},
         [](IpPageFixture& t) {
             // With no bit set the list is empty. Typing a layer by hand must not get round that,
             // so the block stays as it was.
             EXPECT_TRUE(t.Entries(2).empty());
             t.Type(2, u"L3");
         },
         {},
         {}},
        {"loop layer chosen",
         0x5E,
         {0, 0, 0x05},
         [](IpPageFixture& t) { ASSERT_TRUE(t.Choose(2, u"L3")); },
         {},
         {{8, {2, 0x05}}}},
        {"IP version without entry survives",
         0x8B,
         {3},
         [](IpPageFixture& t) { t.Touch(1); },
         {{u"L3 - IP version:", u""}},
         {{7, {3}}}},
        {"IP version chosen",
         0x7F,
         {0},
         [](IpPageFixture& t) { ASSERT_TRUE(t.Choose(1, u"Dual stack native")); },
         {},
         {{7, {2}}}},
        {"data log chosen on the through-line",
         0x75,
         {0},
         [](IpPageFixture& t) { ASSERT_TRUE(t.Choose(1, u"Log on")); },
         {{u"Data log:", u"Log on"}},
         {{7, {1}}}},
        {"data log chosen on the router",
         0x8A,
         {1, 0x55},
         [](IpPageFixture& t) { ASSERT_TRUE(t.Choose(1, u"Log off")); },
         {},
         {{7, {0, 0x55}}}},
        {"bridge VLAN ID 1 becomes 2, priority above 7",
         0x8D,
         {0, 0, 0, 0},
         [](IpPageFixture& t) {
             // The ID is corrected to 2 as on the through-line bridge, and the priority 9 becomes
             // 7. The row shows the corrected value at once, before the file is saved.
             t.Type(2, u"1");
             EXPECT_EQ(t.Value(2), u"2");
             t.Type(3, u"9");
         },
         {{u"L2 - VLAN handling:", u"Transparent"}, {u"L2 - VLAN ID:", u"2"}, {u"L2 - VLAN priority:", u"7"}},
         {{8, {2, 0, 7}}}},
        {"bridge VLAN ID 0 stays, above and below the range",
         0x8D,
         {1, 5, 0, 0},
         [](IpPageFixture& t) {
             // Zero is valid although 1 is not, so the lower limit is not simply 2. Above the
             // range 5000 becomes 4095, and below it -7 becomes 0, which is what ends up in the
             // block.
             t.Type(2, u"0");
             EXPECT_EQ(t.Value(2), u"0");
             t.Type(2, u"5000");
             EXPECT_EQ(t.Value(2), u"4095");
             t.Type(2, u"-7");
         },
         {},
         {{8, {0, 0}}}},
        {"bridge VLAN without priority",
         0x8D,
         {0, 10, 0, 251},
         [](IpPageFixture& t) {
             // The priority byte 251 leaves the third row out, though this page shows it for other
             // values. The mode and the ID on both sides of the edit are written without touching
             // that byte.
             ASSERT_TRUE(t.Choose(1, u"Tagging"));
             t.Type(2, u"4096");
         },
         {{u"L2 - VLAN handling:", u"Tagging"}, {u"L2 - VLAN ID:", u"4095"}},
         {{7, {1, 0xFF, 0x0F, 251}}}},
        {"MAC use without entry survives",
         0x65,
         {3, 1, 2, 3, 4, 5, 6},
         [](IpPageFixture& t) { t.Touch(2); },
         {{u"Used:", u""}, {u"User defined address:", u"01:02:03:04:05:06"}},
         {{7, {3}}}},
    };
    // Every edit is written at once; the rows are those of the saved file's page.
    ExpectEdits(cases);
}

TEST_F(AccessPages, LongDomainNameIsCutWithTheEditorsBox) {
    // Each entry gives the sub-block, its payload, the row of the domain name and the block offset
    // of the field. The field has 50 bytes at 15 on the DHCP server page and at 24 on the bridge
    // page.
    const struct {
        WORD subId;
        Bytes payload;
        int row;
        size_t at;
    } pages[] = {{0x2C, DhcpServer({10, 0, 0, 1}, {10, 0, 0, 9}, std::string(49, 'Q'), 3600), 3, 15},
                 {0x8C, RouterIpv4(), 6, 24}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.subId);
        Show(p.subId, p.payload);
        Type(p.row, std::u16string(49, u'e')); // no box: an unanswered one fails the test
        // Taken after the edit that fits and before the one that is cut, so the rest of the block
        // is what the page itself wrote. The patch spans the whole field: 49 characters and the
        // closing zero.
        const Bytes expected = Patched(PageBlock(), p.at, Join({Padded("", 49, 'd'), {0}}));
        tk::MessageBoxSeen seen;
        // The answer has to be in place before Type, since the box opens during that call and
        // waits for it.
        AnswerBox(IDOK, &seen);
        Type(p.row, std::u16string(50, u'd'));
        EXPECT_TRUE(seen.seen);
        EXPECT_EQ(seen.text, u"Only the first 49 characters are used.");
        EXPECT_EQ(Value(p.row), std::u16string(49, u'd'));
        // The comparison covers the whole block, so a cut that ran one byte over would also be
        // caught in the field behind the name.
        EXPECT_EQ(PageBlock(), expected);
        Save();
        EXPECT_EQ(Saved(p.subId), expected);
    }
}

TEST_F(AccessPages, PppNamesAndPasswordsAreCutWithTheEditorsBoxFromTheDelayLayout) {
    const struct {
        WORD subId;
        Bytes payload;
    } pages[] = {{0x34, Ppp("", Padded("", 20, 0), {0, 5})}, {0x54, Ppp("", Scrambled(""), {0, 5})}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.subId);
        Show(p.subId, p.payload);
        tk::MessageBoxSeen seen;
        AnswerBox(IDOK, &seen);
        Type(1, std::u16string(60, u'n'));
        EXPECT_EQ(seen.text, u"Only the first 49 characters are used.");
        EXPECT_EQ(Value(1), std::u16string(49, u'n'));
        // A second record keeps the text of the first box from passing for that of the password
        // box.
        tk::MessageBoxSeen second;
        AnswerBox(IDOK, &second);
        Type(2, u"abcdefghijklmnopqrstuvwxyz");
        EXPECT_EQ(second.text, u"Only the first 19 characters are used.");
        const Bytes block = PageBlock();
        // 7 bytes in front, then 50 for the name, 20 for the password and 2 for set IP and delay.
        // The slices below rely on this size.
        ASSERT_EQ(block.size(), 79u);
        EXPECT_EQ(Bytes(block.begin() + 7, block.begin() + 57), Padded(std::string(49, 'n'), 50, 0));
        // 19 of the 26 letters remain, a to s, with a closing zero. On 0x54 the cut has to come
        // before the scrambling, because the scrambled field must match that of the shortened
        // text.
        EXPECT_EQ(Bytes(block.begin() + 57, block.begin() + 77),
                  p.subId == 0x54 ? Scrambled("abcdefghijklmnopqrs") : Padded("abcdefghijklmnopqrs", 20, 0));
        Save();
        EXPECT_EQ(Saved(p.subId), block);
    }
}

// Every PPP layout draws its password as stars: two passwords of one length
// render alike, while the same texts in the user name row do not.
TEST_F(AccessPages, PppPasswordCellsShowStars) {
    // Each layout's sub-block: the name, the password and its further fields.
    const std::pair<WORD, size_t> layouts[] = {{0x08, 70}, {0x1B, 71}, {0x34, 72}, {0x54, 72}};
    for (const auto& [subId, size] : layouts) {
        SCOPED_TRACE(subId);
        Bytes payload = Ppp("u", Padded("", 20, 0), {0, 5});
        // The payload is built with both later fields and shortened to the layout, so one
        // expression serves the four sub-blocks.
        payload.resize(size);
        // Opens the page afresh, types into one row and returns the drawn grid, so two results
        // differ by the typed text alone. The copy subId = subId is needed because C++17 does not
        // let a lambda capture a structured binding directly.
        auto rendered = [&, subId = subId](int row, const std::u16string& typed) {
            Show(subId, payload);
            // Row 2 is the password row and column 1 its value. The cast fails with a null pointer
            // if the page put an ordinary cell there.
            EXPECT_NE(dynamic_cast<CGridCellPassword*>(Grid().GetCell(2, 1)), nullptr);
            Type(row, typed);
            std::string bytes = RenderedGrid();
            Save();
            return bytes;
        };
        const std::string secret = rendered(2, u"abcdef");
        // Two empty drawings would compare equal and make the next check pass without showing
        // anything.
        ASSERT_FALSE(secret.empty());
        EXPECT_TRUE(rendered(2, u"uvwxyz") == secret);
        // The counter-check: the same two texts must be visible in the name row, or equal password
        // drawings would prove only that the drawing ignores text.
        EXPECT_FALSE(rendered(1, u"abcdef") == rendered(1, u"uvwxyz"));
    }
}

// A stored hex length above the page's maximum shows the most the page
// takes; the block keeps it until the row is edited.
TEST_F(AccessPages, StoredHexLengthAboveTheMaximumIsKeptUntilEdited) {
    Bytes payload = Option({}, 1, "", Counting(16), 16);
    // Index 41 follows the type byte and the 40 text bytes, so it is the length, at offset 48 in
    // the block. The payload still has room for 16 data bytes, and a reader that trusted 40 would
    // run past them.
    payload[41] = 40;
    Show(0x32, payload);
    EXPECT_EQ(Value(3), Groups(16));
    EXPECT_EQ(PageBlock()[48], 40);
    // Showing fewer groups than the stored length claims must not count as an edit; merely opening
    // the page leaves the tree unmodified.
    EXPECT_FALSE(tree.IsAnyModified());
    Save();
    // Read back from the saved file, to rule out that saving replaces the length by the 16 groups
    // shown.
    EXPECT_EQ(Saved(0x32)[48], 40);
}

} // namespace accesspages_test
