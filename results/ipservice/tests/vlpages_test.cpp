// The IP service pages of group "VL 1": BRAS, assigned IPv6 and BGP, on
// screen and in the CSV export.
#include "ipservice_host.h"

namespace ipservicetest {
namespace vlpages_test {

// Control IDs of the page's grids, handed to Show, which returns one Rows per ID in the order
// asked for. BRAS and IPv6 results use the first alone; BGP spreads over all three.
constexpr int kGrid = 7376, kResultGrid = 7404, kRouteGrid = 7689;

// ---- BRAS ----

Bytes Bras(WORD type, BYTE valid) {
    // Each later type extends the one before: 101 bytes are the valid byte and two texts of 50,
    // 103 adds the session ID word, 161 adds two rates of 4 bytes and 50 bytes for the line ID
    // from 111 on, and 180 adds the line ID hash from 161 on.
    Bytes b(type == 306 ? 101 : type == 329 ? 103 : type == 562 ? 161 : 180, 0);
    b[0] = valid;
    PutText(b, 1, "BRAS-7");
    PutText(b, 51, "internet");
    if (type != 306) PutLittleW(b, 101, 4711);
    if (type == 562 || type == 227) {
        PutLittleD(b, 103, 1000);
        // All bits set is the mark that the page and the export both turn into "Not received
        // (n/r)", so one record covers a plain rate and a missing one.
        PutLittleD(b, 107, 0xFFFFFFFF);
    }
    if (type == 227) PutText(b, 161, "abcdef0123456789ab"); // runs to the record's end
    return b;
}

// Show returns the grids and also renews the fixture's lines, so checks on lines refer to the
// latest Show and must stand before the next one.
TEST_P(IpServicePages, BrasRowsAndLines) {
    Rows rows = Show(306, Bras(306, 1), u"VL 1", {kGrid}, u"Assigned IPv4")[0];
    EXPECT_EQ(rows, (Rows{{u"AC name:", u"BRAS-7"}, {u"Service name:", u"internet"}}));
    EXPECT_EQ(lines, (Lines{u"Assigned IPv4;", u";AC name:;BRAS-7;", u";Service name:;internet;"}));

    // Valid byte 0: an empty grid, all lines still exported.
    rows = Show(562, Bras(562, 0), u"VL 1", {kGrid}, u"Assigned IPv4")[0];
    EXPECT_TRUE(rows.empty());
    // The export puts the unit in a column of its own, unlike the screen's "1000 kBit/s", and
    // keeps a blank after the number.
    EXPECT_EQ(lines, (Lines{u"Assigned IPv4;", u";AC name:;BRAS-7;", u";Service name:;internet;",
                            u";Session ID:;4711;", u";PPP Data rate Up:;1000 ;kBit/s;",
                            u";PPP Data rate Down:;Not received (n/r);kBit/s;"}));

    // The line ID only when it is there; the hash of 227 independently.
    Bytes b = Bras(227, 1);
    rows = Show(227, b, u"VL 1", {kGrid}, u"Assigned IPv4")[0];
    EXPECT_EQ(ValueOf(rows, u"PPP Data rate Up:"), u"1000 kBit/s");
    EXPECT_EQ(ValueOf(rows, u"PPP Data rate Down:"), u"Not received (n/r)");
    EXPECT_EQ(ValueOf(rows, u"PPP Line ID:"), u"<none>");
    EXPECT_EQ(ValueOf(rows, u"PPP Line ID Hash:"), u"abcdef0123456789ab");
    // Only the bytes at 111 change between the two calls, so the row that now appears can only
    // come from them.
    PutText(b, 111, "DEU.DTAG.1");
    rows = Show(227, b, u"VL 1", {kGrid}, u"Assigned IPv4")[0];
    EXPECT_EQ(ValueOf(rows, u"PPP Line ID:"), u"DEU.DTAG.1");

    // A flagged type word: its tab, an empty page, no lines.
    rows = Show(306 | 0x8000, Bras(306, 1), u"VL 1", {kGrid}, u"Assigned IPv4")[0];
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(lines.empty());
}

// ---- assigned IPv6 ----

// An address list entry: the address, then its details.
void PutEntry(Bytes& b, size_t list, int n, std::initializer_list<WORD> address, BYTE dad, BYTE prefix,
              BYTE cls, BYTE scope, BYTE state, DWORD valid, DWORD preferred, DWORD initial) {
    // A list is a count byte followed by entries of 33 bytes: 16 of address, five single bytes and
    // three double words. n counts from 1, so entry 1 of the list at 136 starts at 137 and entry 2
    // at 170. With room for four entries a list takes 133 bytes, which is why the lists stand at
    // 3, 136, 269 and 402.
    const size_t e = list + 1 + 33 * size_t(n - 1);
    PutIpv6(b, e, address);
    b[e + 16] = dad;
    b[e + 17] = prefix;
    b[e + 18] = cls;
    b[e + 19] = scope;
    b[e + 20] = state;
    PutLittleD(b, e + 21, valid);
    PutLittleD(b, e + 25, preferred);
    PutLittleD(b, e + 29, initial);
}

// The record of type 465 has every kind of block filled or deliberately empty, so that the
// expected rows also fix the order of the blocks. The second list, at 136, keeps count 0 and must
// leave no row.
TEST_P(IpServicePages, AssignedIpv6Lists) {
    Bytes b(599, 0);
    b[0] = 3;
    b[3] = 1; // one global unicast address
    // The two lifetimes tell apart the special value and a mere large number: 0xFFFFFFF9 reads
    // "Forever", whereas 0xFFFFFFFF is printed as 4294967295 s.
    PutEntry(b, 3, 1, {0x2001, 0xdb8, 0, 0, 0, 0, 0, 1}, 1, 64, 4, 14, 1, 0xFFFFFFF9, 0xFFFFFFFF, 7200);
    b[269] = 1; // one link local address with nothing present
    // 251 in a byte and 0xFFFFFFFB in a double word mean that the detail is absent: its row is
    // left out, and only the address remains.
    PutEntry(b, 269, 1, {0xfe80, 0, 0, 0, 0, 0, 0, 1}, 251, 251, 251, 251, 251, 0xFFFFFFFB, 0xFFFFFFFB,
             0xFFFFFFFB);
    // The block has room for four addresses, 403 to 466; a fifth would be read out of the AFTR
    // block that starts at 467.
    b[402] = 5; // five DNS servers read as four
    PutIpv6(b, 403, {0x2001, 0xdb8, 0, 0, 0, 0, 0, 0x53});
    b[467] = 0x03;
    PutText(b, 468, "aftr.example");
    // The address follows the flag byte at 467 and the 80 bytes of the name, which gives 548.
    PutIpv6(b, 467 + 81, {0x2001, 0xdb8, 0, 0, 0, 0, 0, 0xaf});
    b[564] = 1;
    b[565] = 16;
    b[566] = 56;
    const Rows rows = Show(465, b, u"VL 1", {kGrid}, u"Assigned IPv6")[0];
    EXPECT_EQ(rows, (Rows{{u"Error:", u"IPv6 auto config timeout"},
                          {u"Global unicast address 1:", u"2001:0db8::0001"},
                          {u"GUA 1 DAD ok:", u"Yes"},
                          {u"GUA 1 Prefix length:", u"64 bits"},
                          {u"GUA 1 Address class:", u"Global unicast address"},
                          {u"GUA 1 Address scope:", u"Global"},
                          {u"GUA 1 Address state:", u"Preffered"},
                          {u"GUA 1 Valid lifetime:", u"Forever"},
                          {u"GUA 1 Preferred lifetime:", u"4294967295 s"},
                          {u"Link local address 1:", u"fe80::0001"},
                          {u"DNS Server 1:", u"2001:0db8::0053"},
                          {u"DNS Server 2:", u"0000::0000"},
                          {u"DNS Server 3:", u"0000::0000"},
                          {u"DNS Server 4:", u"0000::0000"},
                          {u"AFTR domain name:", u"aftr.example"},
                          {u"AFTR address:", u"2001:0db8::00af"},
                          {u"Map-E E/A length:", u"16"},
                          {u"Map-E prefix length:", u"56"},
                          {u"Map-E prefix buffer:", u"0000::0000"},
                          {u"Map-E B/R address:", u"0000::0000"}}));
    // The export: the same rows, and the initial lifetime after the preferred one.
    ASSERT_EQ(lines.size(), rows.size() + 2);
    EXPECT_EQ(lines[1], u";Error:;IPv6 auto config timeout;");
    EXPECT_EQ(lines[10], u";GUA 1 Initial lifetime:;7200 s;");
    EXPECT_EQ(lines[11], u";Link local address 1:;fe80::0001;");
}

TEST_P(IpServicePages, AssignedIpv6CodesAndTheNewestLayout) {
    // Class 5 and 253, scope and state 253, state 251; error codes past the table.
    const struct {
        BYTE error, cls, scope, state;
        std::u16string errorText, clsText, scopeText, stateText;
    } cases[] = {
        {8, 5, 253, 253, u"!!! Unknown value !!!", u"Framed prefix", u"Not used (n/u)", u"Not used (n/u)"},
        {9, 253, 3, 251, u"", u"!!! Unknown value !!!", u"!!! Unknown value !!!", u"<none>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        Bytes b(467, 0);
        b[0] = c.error;
        // The second list, at 136, is the one labelled ULA in this layout; type 585 keeps its
        // delegation prefixes at the same place.
        b[136] = 1;
        PutEntry(b, 136, 1, {0xfd00, 0, 0, 0, 0, 0, 0, 1}, 0, 48, c.cls, c.scope, c.state, 60, 30, 90);
        const Rows rows = Show(298, b, u"VL 1", {kGrid}, u"Assigned IPv6")[0];
        EXPECT_EQ(ValueOf(rows, u"Error:"), c.errorText);
        EXPECT_EQ(ValueOf(rows, u"ULA 1 Address class:"), c.clsText);
        EXPECT_EQ(ValueOf(rows, u"ULA 1 Address scope:"), c.scopeText);
        EXPECT_EQ(ValueOf(rows, u"ULA 1 Address state:"), c.stateText);
        EXPECT_EQ(lines[1], c.error == 9 ? u";Error:;" : u";Error:;!!! Unknown value !!!;");
    }

    // 585: the two prefix lists first, every later block 266 bytes on.
    Bytes b(865, 0);
    b[3] = 1;
    PutEntry(b, 3, 1, {0x2001, 0xdb8, 1, 0, 0, 0, 0, 0}, 251, 56, 5, 251, 251, 0xFFFFFFFB, 0xFFFFFFFB, 0xFFFFFFFB);
    b[136] = 1;
    PutEntry(b, 136, 1, {0x2001, 0xdb8, 2, 0, 0, 0, 0, 0}, 251, 60, 6, 251, 251, 0xFFFFFFFB, 0xFFFFFFFB, 0xFFFFFFFB);
    b[269] = 1;
    PutEntry(b, 269, 1, {0x2001, 0xdb8, 3, 0, 0, 0, 0, 1}, 251, 251, 251, 251, 251, 0xFFFFFFFB, 0xFFFFFFFB,
             0xFFFFFFFB);
    // The DNS block moves from 402 to 668, past two more lists of 133 bytes. Its one address stays
    // all zero and must still get its row.
    b[668] = 1;
    // Map-E's present byte, 564 moved on by 266. Zero here must suppress all of the Map-E rows.
    b[830] = 0;
    const Rows rows = Show(585, b, u"VL 1", {kGrid}, u"Assigned IPv6")[0];
    EXPECT_EQ(Labels(rows), (std::vector<std::u16string>{u"Framed prefix 1:", u"FPA 1 Prefix length:",
                                                         u"FPA 1 Address class:", u"Delegation prefix 1:",
                                                         u"DPA 1 Prefix length:", u"DPA 1 Address class:",
                                                         u"Global unicast address 1:", u"DNS Server 1:"}));
    // One line per row plus the title: with the initial lifetimes marked absent, the export has
    // nothing to add to the screen.
    EXPECT_EQ(lines.size(), rows.size() + 1);
}

// ---- BGP ----

Bytes Bgp(BYTE error, BYTE code, BYTE subcode, BYTE routes) {
    // 39 bytes of settings and result, then ten routes of 44 bytes. All ten are filled whatever
    // the routes argument says, so that byte alone decides how many get listed.
    Bytes b(479, 0);
    b[0] = 1;
    b[1] = 0;
    PutIp(b, 2, 192, 168, 0, 1);
    PutLittleD(b, 22, 65001);
    PutLittleD(b, 26, 3320);
    b[30] = 2;
    PutLittleW(b, 31, 30);
    b[33] = error;
    b[34] = code;
    b[35] = subcode;
    // This word feeds the "Count of routes" row and is independent of the byte at 38, which sets
    // the length of the route table. The test gives them different values, 2 and 12, to catch a
    // mix-up.
    PutLittleW(b, 36, 2);
    b[38] = routes;
    for (size_t i = 0; i < 10; ++i) {
        // Within a route: address type at 0, network at 1, next hop at 21, prefix length at 41 and
        // direction at 43, where 0 shows as "<" and 1 as ">".
        const size_t r = 39 + 44 * i;
        PutIp(b, r + 1, 10, BYTE(i), 0, 0);
        PutIp(b, r + 21, 192, 168, 0, 1);
        PutLittleW(b, r + 41, 16);
        b[r + 43] = i % 2 ? 1 : 0;
    }
    return b;
}

TEST_P(IpServicePages, BgpSettingsResultAndRoutes) {
    // 12 routes are claimed but the record holds ten, so the table must stop at ten rows below its
    // heading.
    Bytes b = Bgp(4, 2, 6, 12);
    b[39 + 44 * 9] = 2; // the tenth route of an unknown address type
    const std::vector<Rows> grids = Show(435, b, u"VL 1", {kGrid, kResultGrid, kRouteGrid}, u"BGP");
    ASSERT_EQ(grids.size(), 3u);
    EXPECT_EQ(grids[0][1], (std::vector<std::u16string>{u"BGP - mode:", u"On"}));
    EXPECT_EQ(grids[0].size(), 7u);
    EXPECT_EQ(grids[1], (Rows{{u"Parameter", u"Value"},
                              {u"Error:", u"Notify error"},
                              {u"Code:", u"Open error"},
                              {u"Subcode:", u"Unaccepted hold time"},
                              {u"BGP - Count of routes:", u"2"}}));
    ASSERT_EQ(grids[2].size(), 11u);
    EXPECT_EQ(grids[2][0], (std::vector<std::u16string>{u"", u"Routes", u"Next hop"}));
    EXPECT_EQ(grids[2][1], (std::vector<std::u16string>{u"<", u"10.0.0.0/16", u"192.168.0.1"}));
    // Row 10 is route index 9. Its address type spoils both the network and the next hop, yet the
    // prefix length and the direction are still shown.
    EXPECT_EQ(grids[2][10],
              (std::vector<std::u16string>{u">", u"!!! Unknown value !!!/16", u"!!! Unknown value !!!"}));
    ASSERT_EQ(lines.size(), 1u + 6u + 4u + 10u);
    EXPECT_EQ((Lines(lines.begin(), lines.begin() + 7)),
              (Lines{u"BGP;", u";Mode:;On;", u";IPv4 address:;192.168.0.1;", u";BGP - AS number ZODOV:;65001;",
                     u";BGP - AS number neighbor router:;3320;", u";BGP - Multihop (TTL):;2;",
                     u";BGP - Connect timeout:;30 s;"}));
    EXPECT_EQ(lines[11], u";<;10.0.0.0/16;192.168.0.1;");

    // No error: the count alone; error 1 with code 3: a subcode, no code.
    EXPECT_EQ(Show(435, Bgp(0, 0, 0, 0), u"VL 1", {kResultGrid}, u"BGP")[0],
              (Rows{{u"Parameter", u"Value"}, {u"BGP - Count of routes:", u"2"}}));
    EXPECT_EQ(lines[7], u";BGP - Count of routes:;2;");
    // BGP numbers its subcodes separately for each error code, so the code byte still matters when
    // its own row is not shown: 7 under code 3 is a route loop.
    const Rows result = Show(435, Bgp(1, 3, 7, 0), u"VL 1", {kResultGrid}, u"BGP")[0];
    EXPECT_EQ(Labels(result), (std::vector<std::u16string>{u"Parameter", u"Error:", u"Subcode:",
                                                           u"BGP - Count of routes:"}));
    EXPECT_EQ(ValueOf(result, u"Subcode:"), u"AS route loop");

    // A neighbour given by name.
    b = Bgp(0, 0, 0, 0);
    // Address type 2 changes the label as well as the value, although the bytes from 2 on still
    // hold 192.168.0.1. The export's label differs from the screen's and has no colon.
    b[1] = 2;
    const Rows config = Show(435, b, u"VL 1", {kGrid}, u"BGP")[0];
    EXPECT_EQ(ValueOf(config, u"BGP - IP name neighbor router:"), u"!!! Unknown value !!!");
    EXPECT_EQ(lines[2], u";Name;!!! Unknown value !!!;");
}

} // namespace vlpages_test
} // namespace ipservicetest
