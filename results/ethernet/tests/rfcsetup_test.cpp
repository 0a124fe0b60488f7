// The RFC 2544 set-up page through the test host: one record per layout
// family, both grids and the CSV section, the test error of type 350, the
// optional rows, the verdict colours and the VLAN-less port blocks.
#include "eth_host.h"

#include "ethresource.h"

#include <gtest/gtest.h>

namespace rfcsetup_test {

using namespace ethtest;
using viewerhost::CsvSection;
using viewerhost::GridTexts;
using viewerhost::Rec;
using Rows = std::vector<std::vector<std::u16string>>;

// MAC bytes are stored in the order they are shown, unlike the IPv4 addresses, which are stored
// last octet first.
const Bytes kMac = {0x00, 0x1A, 0x3C, 0x4D, 0x5E, 0x6F};

// A 334 body: rate 1000000 kbit/s, addresses, UDP ports, layer L3, VLAN
// 100 without priority, sizes 1518 then 64, profile "Profile A".
Bytes Body334() {
    Bytes b = ZeroBody(334);
    // Rate mode 1 takes the kbit/s value at offset 1; mode 0 takes the percentage at offset 5.
    b[0] = 1;
    SetD(b, 1, 1000000);
    SetBytes(b, 7, {1, 0, 168, 192});
    SetBytes(b, 11, {10, 0, 0, 192});
    SetBytes(b, 15, kMac);
    // The destination port comes before the own port in the record, while both outputs list the
    // own port first.
    SetW(b, 21, 5000);
    SetW(b, 23, 5001);
    b[25] = 2;
    // The id is 100, low byte first. Priority 0xFB drops the row on screen, but the CSV of this
    // type prints it as the number 251.
    SetBytes(b, 26, {1, 100, 0, 0xFB});
    // Pairs of size code and switch: code 7 is 1518 and code 0 is 64. The output keeps the order
    // of the list and does not sort by size.
    SetBytes(b, 30, {7, 1, 0, 1});
    SetText(b, 52, "Profile A");
    SetBytes(b, 73, {0, 255, 255, 255});
    SetBytes(b, 77, {254, 0, 168, 192});
    return b;
}

// The parameter is the container version, used both to build the record and to open it, so each
// test runs once per version.
class RfcSetup : public EthPages, public ::testing::WithParamInterface<int> {};

// Compares the whole grid, so an unexpected extra row, such as a VLAN priority, fails as well as a
// missing one. This type has no result part, hence the hidden grid and label.
TEST_P(RfcSetup, OldestLayoutShowsConfigurationOnly) {
    const int version = GetParam();
    ASSERT_NE(OpenProtocol(version, {Rec(version, 334, Body334())}), nullptr);
    ASSERT_NE(SelectTab(u"RFC2544 Summary"), nullptr);
    const Rows config = {
        {u"Parameter", u"Value"},
        {u"Frame sizes:", u"1518, 64 Byte"},
        {u"Max. data rate:", u"1000.000 Mbit/s"},
        {u"Layer:", u"L3"},
        {u"L2 - Destination MAC:", u"00:1a:3c:4d:5e:6f"},
        {u"L3 - IP mode:", u"Static IP"},
        {u"L3 - Own IPv4:", u"192.0.0.10"},
        {u"L3 - Destination IPv4:", u"192.168.0.1"},
        {u"L3 - Net mask:", u"255.255.255.0"},
        {u"L3 - Gateway:", u"192.168.0.254"},
        {u"L4 - Own UDP port:", u"5001"},
        {u"L4 - Destination UDP port:", u"5000"},
        {u"VLAN ID:", u"100"},
        {u"Profile name:", u"Profile A"},
    };
    EXPECT_EQ(GridTexts(Grid(IDC_RFC_GRID)), config);
    EXPECT_FALSE(Visible(IDC_RFC_RESULT_GRID));
    EXPECT_FALSE(Visible(IDC_RFC_RESULT_LABEL));
    // The CSV writes the priority line even for "no priority".
    EXPECT_EQ(
        CsvSection(ExportCsv(), u"RFC2544 Summary"),
        u"RFC2544 Summary;\n;Frame sizes:;1518, 64 Byte;\n;Max. data rate:;1000.000 Mbit/s;\n;Layer:;L3;\n"
        u";L2 - Destination MAC:;00:1a:3c:4d:5e:6f;\n;L3 - IP mode:;Static IP;\n;L3 - Own IPv4:;192.0.0.10;\n"
        u";L3 - Destination IPv4:;192.168.0.1;\n;L3 - Net mask:;255.255.255.0;\n"
        u";L3 - Gateway:;192.168.0.254;\n;L4 - Own UDP port:;5001;\n;L4 - Destination UDP port:;5000;\n"
        u";VLAN ID:;100;\n;VLAN priority:;251;\n;Profile name:;Profile A;\n");
}

// Covers the other rate mode and the VLAN block with its own mode and TPID rows. The rate is in
// hundredths of a percent, so 10000 reads 100.00 %.
TEST_P(RfcSetup, RateInPercentAndPlainVlanSettings) {
    const int version = GetParam();
    Bytes b = ZeroBody(356);
    SetW(b, 5, 10000);                          // mode 0: 100.00 %
    SetBytes(b, 26, {1, 42, 0, 3, 0x00, 0x81}); // VLAN 1: id 42, priority 3, TPID 0x8100
    ASSERT_NE(OpenProtocol(version, {Rec(version, 356, b)}), nullptr);
    ASSERT_NE(SelectTab(u"RFC2544 Summary"), nullptr);
    const Rows rows = GridTexts(Grid(IDC_RFC_GRID));
    ASSERT_GE(rows.size(), 3u);
    // With no size switched on, the row stays and holds just the unit.
    EXPECT_EQ(rows[1], (std::vector<std::u16string>{u"Frame sizes:", u" Byte"}));
    EXPECT_EQ(rows[2], (std::vector<std::u16string>{u"Max. data rate:", u"100.00 %"}));
    // Counted from the end, so the address rows in between do not matter. An empty profile name
    // still gets its row.
    const Rows tail(rows.end() - 5, rows.end());
    EXPECT_EQ(tail, (Rows{{u"VLAN mode:", u"VLAN 1"},
                          {u"VLAN1 ID:", u"42"},
                          {u"VLAN1 priority:", u"3"},
                          {u"VLAN1 TPID:", u"0x8100"},
                          {u"Profile name:", u""}}));
    EXPECT_FALSE(Visible(IDC_RFC_RESULT_GRID));
}

// A 524 record of port 2>1: state 2 with verdict 0, throughput run and
// passed, 1000000 kbit/s, the own port with a VLAN tag set.
Bytes Body524(BYTE ownMacCheck, WORD vci) {
    Bytes b = ZeroBody(524);
    // Direction 2 puts the page in the "RFC Port2>1" group and gives the CSV section its caption.
    b[0] = 2;
    // Layer code 3 shows as L4; the configuration block starts after the two head bytes.
    b[2 + 19] = 3;
    b[2 + 283] = 0; // VPI 0 is shown
    // 0xFFFB leaves the VCI out; other values, such as 9, are shown.
    SetW(b, 2 + 284, vci);
    b[2 + 286] = 0xFB; // no ARP row
    // 3 shows as "In source or destination", and 0xFB removes the row from the CSV.
    b[2 + 287] = ownMacCheck;
    // The result part follows the configuration, and the own port's block starts six bytes into
    // it, after the speed and the state bytes.
    const size_t result = 290, own = result + 6;
    SetD(b, result, 1000000);
    b[result + 4] = 2;
    b[result + 89] = 1;
    b[result + 90] = 1;
    // Within the port block, bytes 3 to 8 are the MAC, bytes 11 and 12 the VLAN id 7, byte 13 the
    // absent priority, and bytes 14 and 15 the TPID 0x8100, low byte first.
    SetBytes(b, own, {3, 0, 2, 1, 2, 3, 4, 5, 6, 1, 1, 7, 0, 0xFB, 0x00, 0x81});
    b[own + 26] = 1;
    // Lowest byte first again, giving 10.0.0.5.
    SetBytes(b, own + 27, {5, 0, 0, 10});
    return b;
}

TEST_P(RfcSetup, TwoPortRecordShowsResultInItsGroup) {
    const int version = GetParam();
    const Bytes record = Rec(version, 524, Body524(3, 0xFFFB));
    ASSERT_NE(OpenProtocol(version, {record}), nullptr);
    // Exporting before and after showing the page gives the same lines: the
    // screen's VLAN-less port block leaves the record as it is.
    const std::u16string before = CsvSection(ExportCsv(), u"RFC Port2>1 Common");
    CMDlgView* page = SelectInGroup(u"RFC Port2>1", 524);
    ASSERT_NE(page, nullptr);
    const Rows config = GridTexts(PageGrid(page, IDC_RFC_GRID));
    ASSERT_GE(config.size(), 9u);
    // Four neighbouring rows are compared, so the IP mode directly after the VPI also proves that
    // no VCI row came between them.
    EXPECT_EQ(Rows(config.begin() + 3, config.begin() + 7),
              (Rows{{u"Own MAC check:", u"In source or destination"},
                    {u"L2 - Destination MAC:", u"00:00:00:00:00:00"},
                    {u"L2 - VPI:", u"0"},
                    {u"L3 - IP mode:", u"Static IP"}}));
    EXPECT_EQ(config[2], (std::vector<std::u16string>{u"Layer:", u"L4"}));
    for (const auto& row : config)
        EXPECT_NE(row[0], u"L3 - Use destination ARP:");
    CSpreadSheet* result = PageGrid(page, IDC_RFC_RESULT_GRID);
    // The own port carries a VLAN tag in the record, yet the grid goes from the MAC straight to
    // the IPv4 address. Only the CSV lists the tag.
    EXPECT_EQ(GridTexts(result), (Rows{{u"Parameter", u"Value"},
                                       {u"Result:", u"FAIL"},
                                       {u"Throughput:", u"OK"},
                                       {u"Max. speed:", u"1000.0 Mbit/s"},
                                       {u"Own port - Interface:", u"LAN1"},
                                       {u"Own port - Layer:", u"L3"},
                                       {u"Own port - MAC address:", u"01:02:03:04:05:06"},
                                       {u"Own port - IPv4 address:", u"10.0.0.5"}}));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->GetItemBkColour(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(result->GetItemFgColour(1, 1), RGB(255, 255, 255));
    // A passed throughput keeps the plain background of the speed row below it; only the failure
    // is coloured.
    EXPECT_EQ(result->GetItemBkColour(2, 1), result->GetItemBkColour(3, 1));
    const std::u16string csv = CsvSection(ExportCsv(), u"RFC Port2>1 Common");
    EXPECT_EQ(csv, before);
    EXPECT_NE(
        csv.find(u";Own MAC check:;In source or destination;\n;L2 - Destination MAC:;00:00:00:00:00:00;\n"
                 u";L2 - VPI:;0;\n;L3 - IP mode:;"),
        std::u16string::npos);
    // The result lines follow the profile name in the same section, with the own port's VLAN lines
    // between its MAC and IPv4 address. The absent priority gets no line here, unlike in type 334.
    EXPECT_NE(csv.find(u";Profile name:;\n;Result:;FAIL;\n;Throughput:;OK;\n;Max. speed:;1000.0 Mbit/s;\n"
                       u";Own port - Interface:;LAN1;\n;Own port - Layer:;L3;\n"
                       u";Own port - MAC address:;01:02:03:04:05:06;\n;Own port - VLAN mode:;VLAN 1;\n"
                       u";Own port - VLAN1 ID:;7;\n;Own port - VLAN1 TPID:;0x8100;\n"
                       u";Own port - IPv4 address:;10.0.0.5;\n"),
              std::u16string::npos);
    EXPECT_EQ(csv.find(u"VCI"), std::u16string::npos);
}

// Reads the CSV alone. The three records differ only in their direction byte, which decides the
// caption.
TEST_P(RfcSetup, AbsentOwnMacCheckAndCaptionByDirection) {
    const int version = GetParam();
    Bytes b = Body524(0xFB, 9);
    Bytes single = b, unknown = b;
    // Direction 0 falls back to the plain "RFC2544 Summary" caption, while 5 is unknown and leaves
    // an empty prefix before " Common".
    single[0] = 0;
    unknown[0] = 5;
    ASSERT_NE(OpenProtocol(version, {Rec(version, 524, b)}), nullptr);
    const std::u16string csv = ExportCsv();
    EXPECT_EQ(csv.find(u"Own MAC check"), std::u16string::npos);
    EXPECT_NE(csv.find(u";L2 - VPI:;0;\n;L2 - VCI:;9;\n"), std::u16string::npos);
    ASSERT_NE(OpenProtocol(version, {Rec(version, 524, single)}), nullptr);
    // The leading line break anchors the caption at the start of a line, so a longer caption
    // ending in the same words would not match.
    EXPECT_NE(ExportCsv().find(u"\nRFC2544 Summary;\n;Frame sizes:"), std::u16string::npos);
    ASSERT_NE(OpenProtocol(version, {Rec(version, 524, unknown)}), nullptr);
    EXPECT_NE(ExportCsv().find(u"\n Common;\n;Frame sizes:"), std::u16string::npos);
}

// The second head byte decides here: 0 with an error code shows the error rows, 1 shows the
// configuration. Both records carry the same speed, so its absence from the first result grid
// comes from that choice and not from missing data.
TEST_P(RfcSetup, Type350TestErrorStandsInForTheConfiguration) {
    const int version = GetParam();
    Bytes b = ZeroBody(350);
    b[0] = 1;
    // 2500 kbit/s, shown as 2.5 Mbit/s.
    SetD(b, 98, 2500);
    Bytes error = b;
    error[106 + 3] = 1; // test error code
    error[106 + 4] = 1; // exit status present
    error[106 + 5] = 4;
    Bytes configured = b;
    configured[1] = 1;
    ASSERT_NE(OpenProtocol(version, {Rec(version, 350, error)}), nullptr);
    CMDlgView* page = SelectInGroup(u"RFC Port1>2", 350);
    ASSERT_NE(page, nullptr);
    const Rows rows = GridTexts(PageGrid(page, IDC_RFC_GRID));
    // The header row plus the two error rows, with no configuration row left.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1][0], u"Test Error:");
    EXPECT_EQ(rows[2][0], u"Exit status:");
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_RFC_RESULT_GRID)), (Rows{{u"Parameter", u"Value"}}));
    const std::u16string csv = CsvSection(ExportCsv(), u"RFC Port1>2 Common");
    // The caption plus the two error lines.
    EXPECT_EQ(viewerhost::CsvLines(csv).size(), 3u);
    // The error line has to start right after the caption's line break, so nothing may come before
    // it.
    EXPECT_EQ(csv.find(u";Test Error:;"), csv.find(u'\n') + 1);

    ASSERT_NE(OpenProtocol(version, {Rec(version, 350, configured)}), nullptr);
    page = SelectInGroup(u"RFC Port1>2", 350);
    ASSERT_NE(page, nullptr);
    // The speed of this type appears on screen only; the CSV section ends without it, as the last
    // check states.
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_RFC_RESULT_GRID)),
              (Rows{{u"Parameter", u"Value"}, {u"Max. speed:", u"2.5 Mbit/s"}}));
    const std::u16string csv2 = CsvSection(ExportCsv(), u"RFC Port1>2 Common");
    EXPECT_NE(csv2.find(u";Profile name:;\n"), std::u16string::npos);
    EXPECT_EQ(csv2.find(u"Max. speed"), std::u16string::npos);
}

// Layouts from 446 on: the VLAN rows follow the L2 address on screen
// (prefixed) and the UDP ports in the CSV; BGP without its prefix there.
TEST_P(RfcSetup, LaterLayoutsPlaceVlanAndBgpByMedium) {
    // Compares row labels in order for both outputs, then spot-checks a few values. Most fields
    // stay zero, because the subject is which rows appear and where.
    const int version = GetParam();
    Bytes b = ZeroBody(475);
    b[0] = 1;
    // Start of the configuration block, after the two head bytes; the offsets below count from
    // here.
    const size_t c = 2;
    b[c + 205] = 0xFB;
    b[c + 206] = 1;           // VLAN 1
    SetW(b, c + 207, 12);     // id 12
    b[c + 209] = 0xFB;        // no priority
    b[c + 222] = 0xFB;        // no VPI
    SetW(b, c + 223, 0xFFFB); // no VCI
    // IPv6 adds its own address, NDP, traffic class and flow label rows, while the IPv4 rows stay
    // in place.
    b[c + 225] = 1;           // IPv6
    b[c + 259] = 17;          // IP protocol 0x11
    b[c + 261] = 0;           // no DHCPv6 rows
    // Switching BGP on adds six rows to each output. The neighbour's IPv4 address comes fourth on
    // screen but second in the CSV.
    b[c + 275] = 1;           // BGP on
    // Destination port first, own port two bytes later, as in the older layouts.
    SetW(b, c + 308, 7000);
    SetW(b, c + 310, 7001);
    SetText(b, c + 312, "Forty");
    ASSERT_NE(OpenProtocol(version, {Rec(version, 475, b)}), nullptr);
    CMDlgView* page = SelectInGroup(u"RFC Port1>2", 475);
    ASSERT_NE(page, nullptr);
    const Rows rows = GridTexts(PageGrid(page, IDC_RFC_GRID));
    std::vector<std::u16string> labels;
    for (const auto& row : rows)
        labels.push_back(row[0]);
    // The positions matter for the value checks below: row 8 is the IP protocol and row 12 the
    // IPv6 destination. The absent priority, VPI and VCI leave no row.
    const std::vector<std::u16string> expected = {u"Parameter",
                                                  u"Frame sizes:",
                                                  u"Layer:",
                                                  u"L2 - Destination MAC:",
                                                  u"L2 - VLAN mode:",
                                                  u"L2 - VLAN1 ID:",
                                                  u"L2 - VLAN1 TPID:",
                                                  u"L3 - IP mode:",
                                                  u"L3 - IP protocol:",
                                                  u"L3 - IP version:",
                                                  u"L3 - Own IPv4:",
                                                  u"L3 - Destination IPv4:",
                                                  u"L3 - Destination IPv6:",
                                                  u"L3 - Net mask:",
                                                  u"L3 - Gateway:",
                                                  u"L3 - Use destination ARP:",
                                                  u"L3 - Use destination NDP:",
                                                  u"L3 - Traffic class:",
                                                  u"L3 - Flow label:",
                                                  u"L3 - BGP - mode:",
                                                  u"L3 - BGP - AS number ZODOV:",
                                                  u"L3 - BGP - AS number neighbor router:",
                                                  u"L3 - BGP - IPv4 address neighbor router:",
                                                  u"L3 - BGP - Multihop (TTL):",
                                                  u"L3 - BGP - Connect timeout:",
                                                  u"L4 - Own UDP port:",
                                                  u"L4 - Destination UDP port:",
                                                  u"Profile name:"};
    EXPECT_EQ(labels, expected);
    // The protocol number is printed in hexadecimal, so 17 becomes 0x11.
    EXPECT_EQ(rows[8][1], u"0x11");
    EXPECT_EQ(rows[12][1], u"0000::0000");
    EXPECT_EQ(rows.back()[1], u"Forty");
    const std::vector<std::u16string> csv =
        viewerhost::CsvLines(CsvSection(ExportCsv(), u"RFC Port1>2 Common"));
    // Cuts each line after its label. The search starts at 1 to skip the leading semicolon, so
    // ";Layer:;L3;" becomes ";Layer:;", while the caption, with only its closing semicolon, stays
    // whole.
    std::vector<std::u16string> csvLabels;
    for (const auto& line : csv)
        csvLabels.push_back(line.substr(0, line.find(u';', 1) + 1));
    // The section goes on past the profile name with the result lines, which the screen puts in
    // its second grid. The list is exact, so a new line in either part has to be added here.
    const std::vector<std::u16string> expectedCsv = {u"RFC Port1>2 Common;",
                                                     u";Frame sizes:;",
                                                     u";Layer:;",
                                                     u";L2 - Destination MAC:;",
                                                     u";L3 - IP mode:;",
                                                     u";L3 - IP protocol:;",
                                                     u";L3 - IP version:;",
                                                     u";L3 - Own IPv4:;",
                                                     u";L3 - Destination IPv4:;",
                                                     u";L3 - Destination IPv6:;",
                                                     u";L3 - Net mask:;",
                                                     u";L3 - Gateway:;",
                                                     u";L3 - Use destination ARP:;",
                                                     u";L3 - Use destination NDP:;",
                                                     u";L3 - Traffic class:;",
                                                     u";L3 - Flow label:;",
                                                     u";BGP - mode:;",
                                                     u";IPv4 address:;",
                                                     u";BGP - AS number ZODOV:;",
                                                     u";BGP - AS number neighbor router:;",
                                                     u";BGP - Multihop (TTL):;",
                                                     u";BGP - Connect timeout:;",
                                                     u";L4 - Own UDP port:;",
                                                     u";L4 - Destination UDP port:;",
                                                     u";VLAN mode:;",
                                                     u";VLAN1 ID:;",
                                                     u";VLAN1 TPID:;",
                                                     u";Profile name:;",
                                                     u";Global state:;",
                                                     u";Max. speed:;",
                                                     u";Own port - Interface:;",
                                                     u";Own port - Layer:;",
                                                     u";Own port - MAC address:;"};
    EXPECT_EQ(csvLabels, expectedCsv);
}

// The newest layout: the speed with its unit prefix, the port blocks with
// their gateway-type row, and the direction head found at the body start
// in both container versions.
TEST_P(RfcSetup, NewestLayoutPrefixedSpeedAndRemotePort) {
    const int version = GetParam();
    Bytes b = ZeroBody(623);
    b[0] = 1;
    // Start of the result part, counted from the body start with the head included.
    const size_t result = 277;
    b[result] = 2; // M
    // The number is in thousandths of the prefixed unit, so 100000 with prefix M reads 100.000
    // MBit/s.
    SetD(b, result + 1, 100000);
    b[result + 5] = 1; // aborted
    b[result + 65] = 1;
    // The remote port's block starts at result + 66, and its gateway type lies 53 bytes in.
    b[result + 66 + 53] = 1; // remote gateway type "Standard"
    ASSERT_NE(OpenProtocol(version, {Rec(version, 623, b)}), nullptr);
    CMDlgView* page = SelectInGroup(u"RFC Port1>2", 623);
    ASSERT_NE(page, nullptr);
    const Rows rows = GridTexts(PageGrid(page, IDC_RFC_RESULT_GRID));
    // Guards the fixed indexes 1 and 2 and the two rows read from the end.
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[1], (std::vector<std::u16string>{u"Global state:", u"Aborted"}));
    EXPECT_EQ(rows[2], (std::vector<std::u16string>{u"Max. speed:", u"100.000 MBit/s"}));
    // The remote port's rows are checked from the end, so the count of rows above them is free.
    // The gateway address was left zero and still shows, directly after its type.
    EXPECT_EQ(rows.back(), (std::vector<std::u16string>{u"Remote port - Gateway:", u"0.0.0.0"}));
    EXPECT_EQ(rows[rows.size() - 2],
              (std::vector<std::u16string>{u"Remote port - Gateway type:", u"Standard"}));
}

// Runs the suite for container versions 5 and 6; the value reaches the tests through GetParam.
INSTANTIATE_TEST_SUITE_P(Versions, RfcSetup, ::testing::Values(5, 6));

} // namespace rfcsetup_test
