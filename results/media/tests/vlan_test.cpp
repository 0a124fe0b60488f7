// The virtual-line pages of group "VL 1": the configuration record in its
// thirteen layouts, the assigned IPv4 addresses and the connection result,
// on screen and in the CSV export, and the block writers the xDSL pages call.
#include "result_pages.h"

#include "spreadsheet.h"
#include "testkit/testkit.h"
#include "vlan/vlanpages.h"

#include <cstdio>
#include <fstream>

namespace mediatest {
namespace vlan_test {

using viewerhost::Bytes;
using viewerhost::PutLittleD;
using viewerhost::PutLittleW;
using Rows = std::vector<std::vector<std::u16string>>;
using Lines = std::vector<std::u16string>;

// The configuration, address and result pages are all looked up with this one number; Show hands
// it to PageGrid.
constexpr int kGrid = 7376;

// An IPv4 address as the records keep it: a little-endian number whose
// most significant byte is the first octet.
void PutIp(Bytes& b, size_t at, BYTE a, BYTE b1, BYTE c, BYTE d) {
    b[at] = d;
    b[at + 1] = c;
    b[at + 2] = b1;
    b[at + 3] = a;
}
// Writes no terminator. The text ends where the buffer is already zero, so a buffer filled with
// other bytes needs its block cleared first.
void PutText(Bytes& b, size_t at, const std::string& text) {
    std::copy(text.begin(), text.end(), b.begin() + std::ptrdiff_t(at));
}
// Each group is a little-endian word, so 0x2001 is stored as 01 20; eight groups fill the 16 bytes
// of an address.
void PutIpv6(Bytes& b, size_t at, std::initializer_list<WORD> groups) {
    size_t g = 0;
    for (WORD w : groups)
        PutLittleW(b, at + 2 * g++, w);
}

// An empty row gives an empty label, which keeps the label positions equal to the row positions.
std::vector<std::u16string> Labels(const Rows& rows) {
    std::vector<std::u16string> labels;
    for (const auto& row : rows)
        labels.push_back(row.empty() ? std::u16string() : row[0]);
    return labels;
}

// nth counts down on matching labels alone, because the && stops before the decrement otherwise; 1
// finds the second row of that name. The marker returned at the end tells a missing row from one
// whose value is empty.
std::u16string ValueOf(const Rows& rows, const std::u16string& label, int nth = 0) {
    for (const auto& row : rows)
        if (row.size() > 1 && row[0] == label && nth-- == 0) return row[1];
    return u"<none>";
}

// Each test goes through Show, which leaves the export in csv and lines and the heading count in
// fixedRows for the checks that follow.
class VlanPages : public viewerhost::ResultPages, public ::testing::WithParamInterface<int> {
protected:
    // Opens a protocol with the record, shows its page in "VL 1" and reads
    // the grid; the CSV export follows.
    Rows Show(WORD type, const Bytes& body, const char16_t* title = nullptr) {
        csv.clear();
        // Failures come back as a marker row instead of an assertion, since a method with a return
        // value cannot use ASSERT; the comparison in the test then prints the reason.
        if (!OpenProtocol(GetParam(), {viewerhost::Rec(GetParam(), type, body)})) return {{u"<no protocol>"}};
        CSpreadSheet* grid = PageGrid(SelectInGroup(u"VL 1", type), kGrid);
        if (!grid) return {{u"<no page>"}};
        fixedRows = grid->GetFixedRowCount();
        const Rows rows = viewerhost::GridTexts(grid); // read before the export rebuilds the page
        csv = ExportCsv();
        // Replaced just when a title is given, so a test that reads lines must pass one in that
        // same Show. The section's title line is lines[0].
        if (title) lines = viewerhost::CsvSectionLines(csv, title);
        return rows;
    }

    std::u16string csv;
    Lines lines;
    // -1 tells "no page shown yet" from a page without heading rows.
    int fixedRows = -1;
};

// ---- configuration -------------------------------------------------------

// A type-559 record with every block, written from the record's layout.
Bytes Config559(BYTE flags) {
    Bytes b(825, 0);
    b[0] = 1;
    // The padding blanks are trimmed from this name and from the PPP profile name, but the blank
    // after the APN access point is kept on the page.
    PutText(b, 1, "Office  ");
    b[41] = flags;
    b[43] = 2;
    // ATM at 44
    b[44] = 8;
    PutLittleW(b, 45, 35);
    b[47] = 1;
    // A number other than 1, to show that a nonzero byte reads as "Yes".
    b[48] = 5;
    // VLAN settings at 49: one tag
    b[49] = 1;
    PutLittleW(b, 50, 100);
    b[52] = 3;
    PutLittleW(b, 53, 0x8100);
    // PPP, 202 bytes at 65
    PutText(b, 65, "alice");
    // Six characters, yet the page shows five asterisks: neither the password nor its length may
    // come through.
    PutText(b, 65 + 20, "secret");
    b[222] = 2;
    b[223] = 5;
    b[224] = 1;
    PutText(b, 225, "Home   ");
    PutLittleW(b, 265, 30);
    PutIp(b, 267, 10, 1, 2, 3);
    // APN at 271
    PutText(b, 271, "internet ");
    PutText(b, 351, "*99#");
    PutText(b, 376, "Mobile");
    // IPv4 settings with DHCP mode at 416
    b[416] = 0x7F;
    b[417] = 1;
    PutIp(b, 418, 192, 168, 1, 10);
    PutIp(b, 422, 255, 255, 255, 0);
    PutIp(b, 426, 192, 168, 1, 1);
    PutIp(b, 430, 8, 8, 8, 8);
    PutIp(b, 434, 8, 8, 4, 4);
    // The client part starts 22 bytes into the IPv4 block. This form has a DHCP mode byte at
    // client + 1, which moves everything after it one byte further than in the plain form.
    const size_t client = 438;
    b[client] = 0x3F;
    b[client + 1] = 1;
    PutLittleW(b, client + 2, 60);
    PutText(b, client + 5, "vid"); // vendor ID, text
    // An option is a kind byte and 40 bytes of data. Kind 0 is text from the first data byte; kind
    // 1 is hex, with a count byte and up to 39 bytes after it.
    b[client + 45] = 1;            // vendor info, hex
    b[client + 46] = 3;
    b[client + 47] = 0x01, b[client + 48] = 0xAB, b[client + 49] = 0xFF;
    b[client + 86] = 2;    // user class, unknown kind
    // 255 reads "Off" on screen in this form, while the export writes the number.
    b[client + 127] = 255; // user specific number
    PutText(b, client + 129, "us");
    // 191 here, against 190 in the plain form, again because of the mode byte.
    const size_t server = 416 + 191;
    PutIp(b, server, 192, 168, 1, 100);
    PutIp(b, server + 4, 192, 168, 1, 200);
    PutText(b, server + 8, "lan");
    // All ones print as a signed number, hence "-1 s" on the page.
    PutLittleD(b, server + 58, 0xFFFFFFFF);
    // IPv6 settings, form 3, at 669
    const size_t v6 = 669;
    b[v6] = 0x0F;
    PutText(b, v6 + 1, "aftr.example");
    b[v6 + 81] = 1;
    b[v6 + 82] = 0x04; // DHCPv6: only the PEN
    PutLittleD(b, v6 + 85, 4242);
    b[v6 + 90] = 0;
    PutIpv6(b, v6 + 91, {0x2001, 0xdb8, 0, 0, 0, 0, 0, 1});
    b[v6 + 107] = 64;
    // Stored in the record but absent from the expected rows, because the flags 0x0F do not ask
    // for the gateway.
    PutIpv6(b, v6 + 108, {0xfe80, 0, 0, 0, 0, 0, 0, 1});
    PutIpv6(b, v6 + 124, {0x2001, 0xdb8, 0, 0, 0, 0, 0, 0x53});
    // The last field: 669 + 140 + 16 = 825, the size of the record.
    PutIpv6(b, v6 + 140, {0x2001, 0xdb8, 0, 0, 0, 0, 0, 0x54});
    return b;
}

TEST_P(VlanPages, NewestConfigurationInFull) {
    const Rows rows = Show(559, Config559(0xFF), u"Config");
    // No heading row on this page, so row 0 is already data.
    EXPECT_EQ(fixedRows, 0);
    const Rows expected = {
        {u"Protocol:", u"PPP"},
        {u"Profil name:", u"Office"},
        {u"PPP User name:", u"alice"},
        {u"PPP Password:", u"*****"},
        {u"Set WAN IP:", u"Yes"},
        {u"Actual delay:", u"5 s"},
        {u"PPP profile name:", u"Home"},
        {u"PPP provider:", u"DTAG access-a.example"},
        {u"PPP timeout:", u"30 s"},
        {u"PPTP Server IP:", u"10.1.2.3"},
        {u"APN access point:", u"internet "},
        {u"APN phone number:", u"*99#"},
        {u"APN profile name:", u"Mobile"},
        {u"VPI:", u"8"},
        {u"VCI:", u"35"},
        {u"Encapsulation:", u"VC MUX"},
        {u"With ethernet:", u"Yes"},
        {u"IP version:", u"Dual stack native"},
        {u"IP mode:", u"DHCP client"},
        {u"Local IP:", u"192.168.1.10"},
        {u"Net mask:", u"255.255.255.0"},
        {u"Gateway:", u"192.168.1.1"},
        {u"Name Server 1 IP:", u"8.8.8.8"},
        {u"Name Server 2 IP:", u"8.8.4.4"},
        {u"DHCP mode:", u"Freebox mode"},
        {u"DHCP Timeout:", u"60 s"},
        {u"DHCP Vendor ID ASCII:", u"vid"},
        {u"DHCP vendor info Hex:", u"01 AB FF "},
        {u"DHCP user class type:", u"!!! Unknown value !!!"},
        {u"DHCP user specific number:", u"Off"},
        {u"DHCP user specific ASCII:", u"us"},
        {u"DHCP Start IP:", u"192.168.1.100"},
        {u"DHCP End IP:", u"192.168.1.200"},
        {u"DHCP Domain name:", u"lan"},
        {u"DHCP Lease time:", u"-1 s"},
        {u"AFTR mode:", u"Static"},
        {u"AFTR address:", u"aftr.example"},
        {u"DHCPv6 Pen:", u"4242"},
        {u"Local IP:", u"2001:0db8::0001"},
        {u"Prefix length:", u"64"},
        {u"DNS1 IP address:", u"2001:0db8::0053"},
        {u"DNS2 IP address:", u"2001:0db8::0054"},
        {u"VLAN mode:", u"VLAN 1"},
        {u"VLAN1 ID:", u"100"},
        {u"VLAN1 priority:", u"3"},
        {u"VLAN1 TPID:", u"0x8100"},
    };
    EXPECT_EQ(rows, expected);
    // The export: its own protocol label, the gateway by the address flag,
    // the number 255 as a number; otherwise the rows as lines.
    ASSERT_EQ(lines.size(), expected.size() + 1);
    // lines[0] is the title, so row i of the page is line i + 1 of the section. The loop starts at
    // 1 because the export calls row 0 "Mode:" instead of "Protocol:".
    EXPECT_EQ(lines[0], u"Config;");
    EXPECT_EQ(lines[1], u";Mode:;PPP;");
    for (size_t i = 1; i < expected.size(); ++i) {
        std::u16string value = expected[i][1];
        if (expected[i][0] == u"DHCP user specific number:") value = u"255";
        EXPECT_EQ(lines[i + 1], u";" + expected[i][0] + u";" + value + u";") << i;
    }
}

// Where each layout keeps the fields that move: the PPP profile name, the
// PPTP server, the first IPv4 settings row and the first IPv6 row.
struct Layout {
    WORD type;
    size_t pppName, pptp, ipSettings, ipv6; // 0: the layout has no IPv6 block
    size_t size;
};
// Ordered by record size, not by type number. From 516 on, a 145-byte APN block lies between the
// PPTP server and the IPv4 settings: 208 + 4 + 145 = 357. The IPv4 block takes 252 bytes, or 253
// with an IP version or DHCP mode byte.
const Layout kLayouts[] = {
    {275, 52 + 72, 164, 168, 0, 168 + 252},    {307, 52 + 72, 164, 168, 0, 168 + 253},
    {325, 52 + 78, 170, 174, 0, 174 + 253},    {346, 64 + 78, 182, 186, 0, 186 + 253},
    {391, 64 + 103, 207, 211, 0, 211 + 253},   {397, 65 + 103, 208, 212, 464, 464 + 89},
    {516, 65 + 103, 208, 357, 609, 609 + 89},  {420, 65 + 108, 213, 362, 614, 614 + 89},
    {427, 65 + 108, 213, 362, 615, 615 + 89},  {449, 65 + 159, 264, 413, 666, 666 + 89},
    {458, 65 + 159, 264, 413, 666, 666 + 90},  {467, 65 + 160, 265, 414, 667, 667 + 90},
    {559, 65 + 160, 267, 416, 669, 669 + 156},
};

TEST_P(VlanPages, EveryLayoutFindsItsMovingFields) {
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(l.type);
        Bytes b(l.size, 0);
        // PPP, PPTP server, IPv4 settings and IPv6. The IPv6 bit is set for the layouts without
        // that block too, and must give no row there.
        b[41] = 0x04 | 0x08 | 0x10 | 0x40;
        // The type number goes into the name, and its low byte into the PPTP address, so a value
        // from another record cannot pass; 559 gives 10.0.0.47.
        PutText(b, l.pppName, "Name" + std::to_string(l.type) + "  ");
        PutIp(b, l.pptp, 10, 0, 0, BYTE(l.type & 0xFF));
        // Just the IP mode is asked for. The address and gateway flags would give the page and the
        // export different rows and break the count at the end.
        b[l.ipSettings] = 0x10;
        b[l.ipSettings + 1] = 3;
        if (l.ipv6) {
            b[l.ipv6] = 0x01;
            PutText(b, l.ipv6 + 1, "tunnel");
        }
        const Rows rows = Show(l.type, b, u"Config");
        std::u16string name = u"Name";
        for (char c : std::to_string(l.type))
            name += char16_t(c);
        EXPECT_EQ(ValueOf(rows, u"PPP profile name:"), name);
        CString pptp;
        pptp.Format(u"10.0.0.%d", int(l.type & 0xFF));
        EXPECT_EQ(ValueOf(rows, u"PPTP Server IP:"), std::u16string(pptp.GetString()));
        EXPECT_EQ(ValueOf(rows, u"IP mode:"), u"Automatic");
        EXPECT_EQ(ValueOf(rows, u"AFTR address:"), l.ipv6 ? u"tunnel" : u"<none>");
        EXPECT_EQ(lines.size(), rows.size() + 1); // and the title
    }
}

TEST_P(VlanPages, ConfigurationEdges) {
    // Flags 0: the two header rows, three lines.
    Bytes b(420, 0);
    b[0] = 3;
    EXPECT_EQ(Show(275, b, u"Config"),
              (Rows{{u"Protocol:", u"!!! Unknown value !!!"}, {u"Profil name:", u""}}));
    EXPECT_EQ(lines, (Lines{u"Config;", u";Mode:;!!! Unknown value !!!;", u";Profil name:;"}));

    // The 4-byte VLAN block: off, without priority, priority 252.
    const struct {
        BYTE enabled, priority;
        Rows rows;
    } vlans[] = {
        {0, 1, {}},
        {1, 251, {{u"VLAN ID:", u"7"}}},
        {1, 252, {{u"VLAN ID:", u"7"}, {u"VLAN priority:", u"252"}}},
    };
    for (const auto& v : vlans) {
        SCOPED_TRACE(v.priority);
        b = Bytes(420, 0);
        b[41] = 0x02;
        b[48] = v.enabled;
        PutLittleW(b, 49, 7);
        b[51] = v.priority;
        const Rows rows = Show(307, b);
        // Steps over the protocol and profile name rows, which appear even with all flags off.
        EXPECT_EQ(Rows(rows.begin() + 2, rows.end()), v.rows);
    }

    // Encapsulation 2, with ethernet 5, set WAN IP 2; PPP profile name
    // trimmed, user name empty.
    b = Bytes(420, 0);
    b[41] = 0x05;
    b[46] = 2;
    b[47] = 5;
    // The byte for "Set WAN IP", two before the profile name at 52 + 72; like the ethernet byte,
    // it counts as "Yes" when it is not zero.
    b[52 + 70] = 2;
    Rows rows = Show(275, b, u"Config");
    EXPECT_EQ(ValueOf(rows, u"Encapsulation:"), u"!!! Unknown value !!!");
    EXPECT_EQ(ValueOf(rows, u"With ethernet:"), u"Yes");
    EXPECT_EQ(ValueOf(rows, u"Set WAN IP:"), u"Yes");
    // An empty name keeps its row. ValueOf would return its marker if the row were missing.
    EXPECT_EQ(ValueOf(rows, u"PPP User name:"), u"");
    EXPECT_EQ(lines[3], u";PPP User name:;");

    // Bits a layout does not know: 397 has no APN, 391 no IP version or IPv6.
    b = Bytes(553, 0);
    b[41] = 0x80;
    // The two header rows and nothing for the unknown bit.
    EXPECT_EQ(Show(397, b).size(), 2u);
    b = Bytes(464, 0);
    b[41] = 0x60;
    EXPECT_EQ(Show(391, b).size(), 2u);

    // IPv6 form 3 with the address flag and neither the mode nor the gateway.
    b = Config559(0x40);
    // Replaces the 0x0F that Config559 sets, so the AFTR, DHCPv6 and name server data stay in the
    // record but are not shown.
    b[669] = 0x04;
    rows = Show(559, b);
    EXPECT_EQ(Rows(rows.begin() + 2, rows.end()),
              (Rows{{u"Local IP:", u"2001:0db8::0001"}, {u"Prefix length:", u"64"}}));
}

TEST_P(VlanPages, BlocksOutsideTheRecordAreLeftOut) {
    // A 559 record cut inside its IPv6 block: everything before it shows,
    // the IPv6 block gives nothing although its flag is set.
    Bytes b = Config559(0xFF);
    // The IPv6 block starts at 669 and needs 156 bytes, of which 31 are left. The IPv4 block ends
    // exactly at 669 and is still whole.
    b.resize(700);
    const Rows rows = Show(559, b, u"Config");
    EXPECT_EQ(ValueOf(rows, u"DHCP Lease time:"), u"-1 s");
    EXPECT_EQ(ValueOf(rows, u"AFTR mode:"), u"<none>");
    // The VLAN rows come after the IPv6 ones on the page but lie at byte 49, so leaving out one
    // block must not end the output.
    EXPECT_EQ(ValueOf(rows, u"VLAN1 ID:"), u"100");
    // A flagged type word is none of the page's: no rows, no section.
    Bytes flagged = Config559(0xFF);
    EXPECT_EQ(Show(559 | 0x8000, flagged, u"Config"), Rows{});
    // Not even a title line, unlike a valid record with all flags off.
    EXPECT_TRUE(lines.empty());
}

// ---- IPv4 settings and DHCP ---------------------------------------------------

TEST_P(VlanPages, GatewayAndDhcpRowsDifferBetweenScreenAndExport) {
    // The screen shows the gateway by its own flag 0x20, while the export writes it along with the
    // address under 0x01 and ignores 0x20.
    const struct {
        BYTE flags;
        std::vector<std::u16string> grid, csv;
    } cases[] = {
        {0x01, {u"Local IP:", u"Net mask:"}, {u"Local IP:", u"Net mask:", u"Gateway:"}},
        {0x20, {u"Gateway:"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        Bytes b(420, 0);
        b[41] = 0x10;
        b[168] = c.flags;
        const Rows rows = Show(275, b, u"Config");
        EXPECT_EQ(Labels(Rows(rows.begin() + 2, rows.end())), c.grid);
        std::vector<std::u16string> csvLabels;
        for (size_t i = 3; i < lines.size(); ++i)
            csvLabels.push_back(lines[i].substr(1, lines[i].find(u';', 1) - 1));
        EXPECT_EQ(csvLabels, c.csv);
    }

    // IP mode 4; the user specific number 255 in the 168-byte form; a hex
    // option of count 0 and one of count 50 (the option holds 39 bytes); the
    // IP version flag of the plain form.
    Bytes b(420, 0);
    b[41] = 0x10;
    // IP mode, DHCP client, and the version flag, which must add no row because this form has no
    // version byte.
    b[168] = 0x10 | 0x04 | 0x40;
    b[169] = 4;
    const size_t client = 168 + 22;
    b[client] = 0x02 | 0x04 | 0x10;
    b[client + 3] = 1;
    b[client + 4] = 0;
    b[client + 44] = 1;
    // The count is cut to the 39 bytes that the option can hold; reading 50 would run into the
    // user class and beyond.
    b[client + 45] = 50;
    for (size_t i = 0; i < 39; ++i)
        b[client + 46 + i] = 0xEE;
    // In the plain form 255 is a number like others, on screen too; "Off" belongs to the form with
    // a DHCP mode.
    b[client + 126] = 255;
    b[client + 127] = 1;
    const Rows rows = Show(275, b, u"Config");
    // Each byte prints as two digits and a blank, and the last blank stays.
    std::u16string hex39;
    for (int i = 0; i < 39; ++i)
        hex39 += u"EE ";
    EXPECT_EQ(Rows(rows.begin() + 2, rows.end()), (Rows{{u"IP mode:", u"!!! Unknown value !!!"},
                                                        {u"DHCP Vendor ID Hex:", u""},
                                                        {u"DHCP vendor info Hex:", hex39},
                                                        {u"DHCP user specific number:", u"255"},
                                                        {u"DHCP user specific HEX:", u""}}));
    EXPECT_EQ(lines[4], u";DHCP Vendor ID Hex:;");
}

TEST_P(VlanPages, DhcpModeAndIpVersionOfTheirForms) {
    // The form with IP version shows its byte 252 by flag 0x40; the DHCP
    // mode form's mode 2 is unknown and its number 255 is "Off" on screen.
    Bytes b(421, 0);
    b[41] = 0x10;
    b[168] = 0x40;
    // The version is the last of this form's 253 bytes, and the record ends with it.
    b[168 + 252] = 3;
    EXPECT_EQ(ValueOf(Show(307, b), u"IP version:"), u"Dual stack lite");
    b = Bytes(704, 0);
    b[41] = 0x10;
    b[362] = 0x04;
    b[362 + 22] = 0x20 | 0x10;
    b[362 + 23] = 2;
    // One byte later than the 126 used in the plain form above, because of the mode byte at 362 +
    // 23.
    b[362 + 22 + 127] = 255;
    const Rows rows = Show(427, b, u"Config");
    EXPECT_EQ(ValueOf(rows, u"DHCP mode:"), u"!!! Unknown value !!!");
    EXPECT_EQ(ValueOf(rows, u"DHCP user specific number:"), u"Off");
    EXPECT_EQ(lines[4], u";DHCP user specific number:;255;");
}

// ---- assigned IPv4 --------------------------------------------------------

Bytes Assigned(WORD type, BYTE flags, BYTE error, BYTE routes) {
    const bool coded = type != 276;
    // 316 ends with the route count at 23 + 27 + 120 = 170, hence 171 bytes; 464 adds 13 bytes of
    // MAP-E data after it.
    Bytes b(type == 464 ? 184 : type == 316 ? 171 : 120, 0);
    b[0] = flags;
    if (coded) b[1] = error;
    const size_t s = coded ? 1 : 0;
    PutIp(b, 2 + s, 10, 0, 0, 1);
    PutIp(b, 6 + s, 10, 0, 0, 2);
    PutIp(b, 10 + s, 1, 1, 1, 1);
    PutIp(b, 14 + s, 9, 9, 9, 9);
    PutIp(b, 18 + s, 10, 9, 9, 9);
    const size_t dhcp = 22 + s;
    b[dhcp + 1] = 5;
    PutIp(b, dhcp + 3, 192, 168, 0, 5);
    PutLittleD(b, dhcp + 15, 86400);
    if (type == 316 || type == 464) {
        // All ten slots are filled whatever the count says. A slot is 12 bytes with the gateway in
        // its last four, so slot n holds 192.168.1.(n + 1).
        for (size_t n = 0; n < 10; ++n)
            PutIp(b, dhcp + 27 + 12 * n + 8, 192, 168, 1, BYTE(n + 1));
        b[dhcp + 27 + 120] = routes;
    }
    if (type == 276) {
        PutText(b, 50, "AC-1");
        PutText(b, 100, "internet");
    }
    if (type == 464) {
        // The present byte of the MAP-E block, separate from the flag in byte 0; both must be set
        // for its rows to appear. The calculated PSID and the start port stay 0 and are shown as
        // 0.
        b[171] = 1;
        PutIp(b, 172, 203, 0, 113, 7);
        PutLittleW(b, 176, 17);
        PutLittleW(b, 182, 4096);
    }
    return b;
}

TEST_P(VlanPages, AssignedAddresses) {
    Rows rows = Show(276, Assigned(276, 0x0F, 0, 0), u"Assigned IPv4");
    EXPECT_EQ(fixedRows, 0);
    EXPECT_EQ(Labels(rows),
              (std::vector<std::u16string>{u"PPP Local IP:", u"PPP Remote IP:", u"PPP DNS 1:", u"PPP DNS 2:",
                                           u"PPTP Server IP:", u"DHCP client info", u"Local IP:",
                                           u"Net mask:", u"Gateway IP:", u"Lease time:", u"DNS 1:", u"DNS 2:",
                                           u"AC name:", u"Service name:"}));
    EXPECT_EQ(rows[0][1], u"10.0.0.1");
    EXPECT_EQ(rows[5][1], u"!!! Unknown value !!!"); // client state 5
    EXPECT_EQ(rows[9][1], u"86400 s");
    EXPECT_EQ(rows[12][1], u"AC-1");
    EXPECT_EQ(rows[13][1], u"internet");
    EXPECT_EQ(lines[6], u";LAN DHCP client info:;!!! Unknown value !!!;");
    EXPECT_EQ(lines[10], u";LAN Lease time:;86400 s;");
    EXPECT_EQ(lines[5], u";PPTP Server IP:;10.9.9.9;");

    // Flags 0: nothing but the title line.
    EXPECT_TRUE(Show(276, Assigned(276, 0, 0, 0), u"Assigned IPv4").empty());
    // With no flag set the title line is still written.
    EXPECT_EQ(lines, Lines{u"Assigned IPv4;"});

    // Error codes: 0 no row, 1 and 10 unknown, 4 "PPP error".
    const struct {
        BYTE code;
        const char16_t* text;
    } errors[] = {
        {0, nullptr}, {1, u"!!! Unknown value !!!"}, {4, u"PPP error"}, {10, u"!!! Unknown value !!!"}};
    for (const auto& e : errors) {
        SCOPED_TRACE(e.code);
        rows = Show(305, Assigned(305, 0, e.code, 0), u"Assigned IPv4");
        const Rows expected = e.text ? Rows{{u"Error:", e.text}} : Rows{};
        EXPECT_EQ(rows, expected);
    }

    // Routes: 12 read as 10, 0 gives none; bit 3 means nothing to 316.
    rows = Show(316, Assigned(316, 0x0C, 0, 12));
    // 7 rows of DHCP client data and three for each of the ten routes.
    EXPECT_EQ(rows.size(), 7u + 30u);
    EXPECT_EQ(rows.back(), (std::vector<std::u16string>{u"Static route 10, Gateway:", u"192.168.1.10"}));
    EXPECT_EQ(Show(316, Assigned(316, 0x0C, 0, 0)).size(), 7u);

    // MAP-E of 464, and its present byte 0.
    rows = Show(464, Assigned(464, 0x08, 0, 0), u"Assigned IPv4");
    EXPECT_EQ(rows, (Rows{{u"Map-E IP address:", u"203.0.113.7"},
                          {u"Map-E DHCP client PSID:", u"17"},
                          {u"Map-E calc. PSID:", u"0"},
                          {u"Map-E start port:", u"0"},
                          {u"Map-E end port:", u"4096"}}));
    Bytes absent = Assigned(464, 0x08, 0, 0);
    absent[171] = 0;
    // The flag 0x08 is still set, so the missing rows are due to the present byte alone.
    EXPECT_TRUE(Show(464, absent, u"Assigned IPv4").empty());
    EXPECT_EQ(lines.size(), 1u);
}

// ---- connection result ----------------------------------------------------

TEST_P(VlanPages, ConnectionResult) {
    Bytes b(21, 0);
    b[0] = 0x03;
    PutLittleD(b, 1, 3600);
    // 1572864 is 1.5 x 1048576 and prints as "1.50 MB", while 2000 stays below the step to a
    // larger unit.
    PutLittleD(b, 5, 1572864);
    PutLittleD(b, 9, 2000);
    // A status is a pair of bytes: present, then code. Code 0 is a result of its own, "No error",
    // and not a missing status.
    b[13] = 1;
    b[14] = 0;
    b[19] = 0; // cause Normal
    Rows rows = Show(277, b, u"Result");
    // Unlike the other pages, this one has a heading row. It is counted in rows but not written to
    // the export.
    EXPECT_EQ(fixedRows, 1);
    EXPECT_EQ(rows, (Rows{{u"Parameter", u"Value"},
                          {u"Connection time:", u"3600 s"},
                          {u"Bytes send:", u"1.50 MB"},
                          {u"Bytes received:", u"2000 Byte"},
                          {u"PPP exit status:", u"No error"},
                          {u"Cause:", u"Normal"}}));
    // The origin goes to the export alone, so the section has as many lines as the page has rows
    // although the heading is missing: title and origin against heading.
    EXPECT_EQ(lines, (Lines{u"Result;", u";Connection time:;3600 s;", u";Bytes send:;1.50 MB;",
                            u";Bytes received:;2000 Byte;", u";PPP exit status:;No error;",
                            u";Cause:;Normal;", u";Origin:;Physical line;"}));

    // Flags 0, and bit 4 of 277 (no protocol status there): the end cause only.
    b.assign(21, 0);
    b[0] = 0x10;
    EXPECT_EQ(Show(277, b, u"Result").size(), 2u);
    // Title, cause and origin.
    EXPECT_EQ(lines.size(), 3u);

    // 521: protocol status first, a status flagged but absent, all-ones
    // counters, codes past the tables.
    b.assign(23, 0);
    b[0] = 0x1F;
    b[1] = 1;
    // The same all-ones value reads differently by field: the time prints as -1 s, a byte counter
    // as not received.
    PutLittleD(b, 3, 0xFFFFFFFF);
    PutLittleD(b, 7, 0xFFFFFFFF);
    b[15] = 1;
    // Past the table, the PPP status names the number, while the DHCP client status has one fixed
    // text for such codes.
    b[16] = 25;
    b[17] = 0; // DHCP server status absent
    b[19] = 1;
    b[20] = 6;
    rows = Show(521, b, u"Result");
    EXPECT_EQ(Labels(rows),
              (std::vector<std::u16string>{u"Parameter", u"Protocol exit status:", u"Connection time:",
                                           u"Bytes send:", u"Bytes received:", u"PPP exit status:",
                                           u"DHCP client exit status:", u"Cause:"}));
    EXPECT_EQ(ValueOf(rows, u"Connection time:"), u"-1 s");
    EXPECT_EQ(ValueOf(rows, u"Bytes send:"), u"Not received (n/r)");
    EXPECT_EQ(ValueOf(rows, u"PPP exit status:"), u"Unknown error (No.: 25)");
    EXPECT_EQ(ValueOf(rows, u"DHCP client exit status:"), u"Ping unknown error");
}

// One document with a page of each kind. Checks that words from every record reach the PDF, not
// where they stand on the paper.
TEST_P(VlanPages, EveryPagePrints) {
    if (!qx::testkit::ProgramInPath("pdftotext")) GTEST_SKIP() << "poppler tools missing";
    viewerhost::PdfPrinter printer(tmp);
    Bytes result(21, 0);
    result[0] = 0x01;
    PutLittleD(result, 1, 3600);
    const int v = GetParam();
    // Fatal on failure, because the print command below is sent through the view.
    ASSERT_NE(
        OpenProtocol(v, {viewerhost::Rec(v, 559, Config559(0x05)),
                         viewerhost::Rec(v, 305, Assigned(305, 0, 4, 0)), viewerhost::Rec(v, 277, result)}),
        nullptr);
    // SendMessage returns after the command has been handled, so the PDF can be looked for right
    // away.
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
    ASSERT_TRUE(std::filesystem::exists(printer.Pdf()));
    const std::string text = printer.Text();
    for (const char* word :
         {"Profil name:", "Office", "PPP timeout:", "Error:", "PPP error", "Connection time:", "3600 s"})
        EXPECT_NE(text.find(word), std::string::npos) << word << "\n" << text;
}

INSTANTIATE_TEST_SUITE_P(Versions, VlanPages, ::testing::Values(5, 6));

// ---- the writers the xDSL pages call -------------------------------------------

class VlanWriters : public viewerhost::ResultPages {};

TEST_F(VlanWriters, WriteExactlyTheirLinesFromAForeignBuffer) {
    // The blocks inside a larger buffer, with bytes that are not theirs
    // around them.
    Bytes buffer(400, 0xCC);
    const size_t ip = 40, pptp = 20;
    // The plain form is 252 bytes long. Clearing it ends the domain name after "home" and keeps
    // the unused options off.
    std::fill(buffer.begin() + ip, buffer.begin() + ip + 252, 0);
    // Addresses and DHCP server. The gateway has no flag here and still gets its line, because the
    // export ties it to the address flag.
    buffer[ip] = 0x01 | 0x08;
    PutIp(buffer, ip + 2, 10, 0, 0, 2);
    PutIp(buffer, ip + 6, 255, 0, 0, 0);
    PutIp(buffer, ip + 10, 10, 0, 0, 1);
    PutIp(buffer, ip + 190, 10, 0, 0, 100);
    PutIp(buffer, ip + 194, 10, 0, 0, 150);
    PutText(buffer, ip + 198, "home");
    PutLittleD(buffer, ip + 248, 3600);
    PutIp(buffer, pptp, 172, 16, 0, 1);

    const std::filesystem::path path = tmp / "writers.csv";
    HANDLE file = CreateFileW(path.u16string().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CVLAssigned::ExportPptpServer(buffer.data() + pptp, file));
    EXPECT_TRUE(CVLConfig::ExportIpSettings(buffer.data() + ip, file));
    // The DHCP server writer takes a pointer to the server part itself, not to the start of the
    // IPv4 block.
    EXPECT_TRUE(CVLConfig::ExportDhcpServer(buffer.data() + ip + 190, file));
    // Opened without sharing, so it has to be closed before ReadFile can open it.
    CloseHandle(file);
    const Bytes bytes = viewerhost::ReadFile(path);
    std::u16string text(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = char16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    const Lines dhcp = {u";DHCP Start IP:;10.0.0.100;", u";DHCP End IP:;10.0.0.150;",
                        u";DHCP Domain name:;home;", u";DHCP Lease time:;3600 s;"};
    Lines expected = {u";PPTP Server IP:;172.16.0.1;", u";Local IP:;10.0.0.2;", u";Net mask:;255.0.0.0;",
                      u";Gateway:;10.0.0.1;"};
    expected.insert(expected.end(), dhcp.begin(), dhcp.end());
    // Twice on purpose: ExportIpSettings writes the server lines because of flag 0x08, and the
    // direct call to ExportDhcpServer writes them again.
    expected.insert(expected.end(), dhcp.begin(), dhcp.end());
    EXPECT_EQ(viewerhost::CsvLines(text), expected);
}

TEST_F(VlanWriters, GridFillerAppendsAtTheCounter) {
    Bytes buffer(300, 0xCC);
    const size_t ip = 30;
    std::fill(buffer.begin() + ip, buffer.begin() + ip + 252, 0);
    // IP mode, gateway and name servers. Without 0x01 there must be no address or mask row.
    buffer[ip] = 0x10 | 0x20 | 0x02;
    buffer[ip + 1] = 2;
    PutIp(buffer, ip + 10, 10, 0, 0, 1);
    PutIp(buffer, ip + 14, 10, 0, 0, 53);
    // The grid is a child window and needs a parent that exists; the popup is created without
    // WS_VISIBLE and stays hidden.
    CWnd host;
    ASSERT_TRUE(
        host.CreateEx(0, AfxRegisterWndClass(0), u"host", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr));
    CSpreadSheet grid;
    ASSERT_TRUE(grid.Create(CRect(0, 0, 380, 280), &host, 100, WS_CHILD | WS_VISIBLE));
    grid.SetColumnCount(2);
    grid.SetRowCount(2);
    grid.SetItemText(0, 0, CString(u"first"));
    // The index of the next free row, here equal to the row count. The filler adds its rows from
    // there and moves the counter on: 2 + 4 = 6.
    int row = 2;
    CVLConfig::FillIpSettings(buffer.data() + ip, &grid, &row);
    EXPECT_EQ(row, 6);
    EXPECT_EQ(viewerhost::GridTexts(&grid), (Rows{{u"first", u""},
                                                  {u"", u""},
                                                  {u"IP mode:", u"DHCP server"},
                                                  {u"Gateway:", u"10.0.0.1"},
                                                  {u"Name Server 1 IP:", u"10.0.0.53"},
                                                  {u"Name Server 2 IP:", u"0.0.0.0"}}));
    // The child goes first, while both window objects still exist.
    grid.DestroyWindow();
    host.DestroyWindow();
}

} // namespace vlan_test
} // namespace mediatest
