// The Ethernet loop page through the test host: one table over the eleven
// layouts (configuration rows and order, layer 3 as "L4" from 333 on, the
// bridge VLAN tag, averages, unsigned counts, the type-626 result behind
// its gap, the gateway type row), the test error rows of a record without
// results, the CSV lines of type 120, two records in table order, flagged
// and short records.
#include "iptest_host.h"

#include "iptestresource.h"

#include <algorithm>

namespace iptest::ethloop_test {

constexpr int kConfig = IDC_ETH_LOOP_CONFIG_GRID, kResult = IDC_ETH_LOOP_RESULT_GRID;

struct Layout {
    WORD type;
    int config;      // configuration layout 1 to 7
    size_t resultAt; // result block
    size_t size;     // body size
};
const Layout kLayouts[] = {{120, 1, 1, 13},   {174, 2, 2, 14},   {285, 2, 10, 22},  {333, 3, 19, 31},
                           {354, 4, 31, 43},  {384, 4, 31, 84},  {409, 5, 34, 87},  {440, 6, 42, 112},
                           {459, 7, 43, 113}, {473, 7, 43, 113}, {626, 7, 158, 236}};

// A body of a layout: loop all, layer code 3, bridge VLAN 300 without
// priority (layout 3) or no VLAN (later), own address 192.168.0.1, DHCP
// client, VPI 8 / VCI 35, IPv6, no DHCPv6 fields; loop time 1:02:03,
// 4294967295 frames, an average field of 12345; the port block's gateway
// type 2 ("BGP"); noise between the blocks of type 626.
Bytes LoopBody(const Layout& l) {
    Bytes b(l.size, 0);
    const size_t c = l.config <= 2 && l.type != 285 ? 0 : 8;
    if (c) b[0] = 1;
    b[c] = 1;
    if (l.config >= 2) b[c + 1] = 3;
    const size_t address = l.config == 3 ? c + 6 : c + 18;
    if (l.config == 3) b[c + 2] = 1, PutLittleW(b, c + 3, 300), b[c + 5] = 251;
    if (l.config >= 3) PutLittleD(b, address, 0xC0A80001), b[address + 4] = 1;
    if (l.config >= 5) b[c + 23] = 8, PutLittleW(b, c + 24, 35);
    if (l.config >= 6) b[c + 26] = 1;
    for (size_t i = 43; l.type == 626 && i < 158; ++i)
        b[i] = BYTE(0xA5 + i);
    const size_t r = l.resultAt;
    b[r] = 3, b[r + 1] = 2, PutLittleW(b, r + 2, 1);
    PutLittleD(b, r + 4, 4294967295u);
    if (l.type == 626) {
        PutLittleD(b, r + 8, 1);
        PutLittleD(b, r + 12, 12345);
        b[r + 20 + 53] = 2;
    } else {
        PutLittleD(b, r + 8, 12345);
        if (l.size > r + 12 + 53) b[r + 12 + 53] = 2;
    }
    return b;
}

// The configuration rows of layouts 1 to 7 of LoopBody.
Cells ConfigRows(int layout) {
    Cells rows = {{u"Loop mode:", u"Loop all"}};
    if (layout >= 2) rows.push_back({u"Layer:", layout >= 3 ? u"L4" : u"!!! Unknown value !!!"});
    if (layout == 3) rows.push_back({u"Bridge VLAN ID:", u"300"});
    if (layout >= 4) rows.push_back({u"VLAN mode:", u"No VLAN"});
    if (layout >= 6) rows.push_back({u"L3 - IP version:", u"IPv6"});
    if (layout >= 3)
        rows.insert(rows.end(), {{u"L3 - Own IPv4:", u"192.168.0.1"}, {u"IP mode:", u"DHCP client"}});
    if (layout >= 5) rows.insert(rows.end(), {{u"L2 - VPI:", u"8"}, {u"L2 - VCI:", u"35"}});
    return rows;
}

TEST_P(IpTestVersions, EthLoopLayoutsOfEveryType) {
    const int version = GetParam();
    const Cells port = {{u"Own port - Interface:", u"ADSL"},
                        {u"Own port - Layer:", u"L1"},
                        {u"Own port - MAC address:", u"00:00:00:00:00:00"}};
    const Cells gatewayType = {{u"Own port - Gateway type:", u"BGP"}};
    const Cells gateway = {{u"Own port - Gateway:", u"0.0.0.0"}};
    for (const Layout& l : kLayouts) {
        SCOPED_TRACE(l.type);
        ASSERT_NE(OpenProtocol(version, {Rec(version, l.type, LoopBody(l))}), nullptr);
        ASSERT_NE(SelectTab(u"Loop"), nullptr);
        EXPECT_EQ(Rows(GridTexts(Grid(kConfig))), ConfigRows(l.config));
        const bool thousandths = l.type == 120 || l.type == 174;
        Cells result = {{u"Loop time:", u"1:02:03"},
                        {u"Looped:", l.type == 626 ? u"8589934591" : u"4294967295"},
                        {u"Average looped:", thousandths ? u"12.345/s" : u"12345/s"}};
        if (l.type == 384 || l.type == 409) result = Plus(result, port);
        if (l.type == 440 || l.type == 459)
            result = Concat<std::vector<std::u16string>>({result, port, gateway});
        if (l.type == 473 || l.type == 626)
            result = Concat<std::vector<std::u16string>>({result, port, gatewayType, gateway});
        EXPECT_EQ(Rows(GridTexts(Grid(kResult))), result);
        const std::vector<std::u16string> lines = Section(ExportCsv(), u"Loop");
        ASSERT_GE(lines.size(), 4u);
        EXPECT_EQ(lines[0], u"Loop;");
        // The CSV's average has "/s" in a column of its own, a decimal comma
        // for thousandths; layout 3 writes its VLAN tag with the priority.
        const std::u16string average =
            thousandths ? u";Average looped:;12,345;/s;" : u";Average looped:;12345;/s;";
        EXPECT_NE(std::find(lines.begin(), lines.end(), average), lines.end());
        const bool vlanTag = l.config == 3;
        EXPECT_EQ(std::find(lines.begin(), lines.end(), u";VLAN priority:;251;") != lines.end(), vlanTag);
        EXPECT_EQ(std::find(lines.begin(), lines.end(), u";VLAN ID:;300;") != lines.end(), vlanTag);
        EXPECT_EQ(lines.size(), 1 + ConfigRows(l.config).size() + vlanTag + result.size());
    }
}

TEST_P(IpTestVersions, EthLoopType120CsvLines) {
    const int version = GetParam();
    Bytes b(13, 0);
    b[0] = 1, b[1] = 3, b[2] = 2, PutLittleW(b, 3, 1);
    PutLittleD(b, 5, 500);
    PutLittleD(b, 9, 1500);
    ASSERT_NE(OpenProtocol(version, {Rec(version, 120, b)}), nullptr);
    EXPECT_EQ(Section(ExportCsv(), u"Loop"),
              (std::vector<std::u16string>{u"Loop;", u";Loop mode:;Loop all;", u";Loop time:;1:02:03;",
                                           u";Looped:;500;", u";Average looped:;1,500;/s;"}));
}

TEST_P(IpTestVersions, EthLoopWithoutResultsShowsTheTestError) {
    const int version = GetParam();
    Bytes withError = LoopBody(kLayouts[2]);
    withError[0] = 0, withError[3] = 1, withError[4] = 1, withError[5] = 8, PutLittleW(withError, 6, 42);
    Bytes noError = LoopBody(kLayouts[2]);
    noError[0] = 0;
    // Two records in one file: sections and tabs in table order (174 before
    // 285 whatever the file order).
    ASSERT_NE(OpenProtocol(version, {Rec(version, 285, withError), Rec(version, 174, LoopBody(kLayouts[1])),
                                     Rec(version, 285, noError)}),
              nullptr);
    ASSERT_NE(SelectTab(u"Loop", 1), nullptr);
    EXPECT_EQ(Rows(GridTexts(Grid(kConfig))), ConfigRows(2));
    const Cells errorRows = Rows(GridTexts(Grid(kResult)));
    ASSERT_EQ(errorRows.size(), 3u);
    EXPECT_EQ(errorRows[0][0], u"Test Error:");
    EXPECT_EQ(errorRows[2][1], u"42");
    ASSERT_NE(SelectTab(u"Loop", 2), nullptr);
    EXPECT_EQ(Rows(GridTexts(Grid(kResult))), Cells{});
    const std::u16string csv = ExportCsv();
    EXPECT_EQ(Section(csv, u"Loop", 0).size(), 6u) << "174: title, two settings, three results";
    const std::vector<std::u16string> first = Section(csv, u"Loop", 1);
    ASSERT_EQ(first.size(), 6u);
    EXPECT_EQ(first[3].substr(0, 13), u";Test Error:;");
    EXPECT_EQ(first[5], u";" + errorRows[2][0] + u";42;");
    EXPECT_EQ(Section(csv, u"Loop", 2), (std::vector<std::u16string>{u"Loop;", u";Loop mode:;Loop all;",
                                                                     u";Layer:;!!! Unknown value !!!;"}));
}

TEST_P(IpTestVersions, EthLoopFlaggedAndShortRecords) {
    const int version = GetParam();
    Bytes cut = LoopBody(kLayouts[3]);
    cut.resize(25); // inside the frame count of type 333
    ASSERT_NE(
        OpenProtocol(version, {Rec(version, 0x8000 | 333, LoopBody(kLayouts[3])), Rec(version, 333, cut)}),
        nullptr);
    ASSERT_NE(SelectTab(u"Loop", 0), nullptr);
    EXPECT_EQ(GridTexts(Grid(kConfig)).size(), 1u);
    EXPECT_EQ(GridTexts(Grid(kResult)).size(), 1u);
    ASSERT_NE(SelectTab(u"Loop", 1), nullptr);
    EXPECT_EQ(Rows(GridTexts(Grid(kConfig))), ConfigRows(3));
    EXPECT_EQ(Rows(GridTexts(Grid(kResult))), (Cells{{u"Loop time:", u"1:02:03"}}));
    const std::u16string csv = ExportCsv();
    EXPECT_EQ(Section(csv, u"Loop", 0), (std::vector<std::u16string>{u"Loop;"}));
    EXPECT_EQ(Section(csv, u"Loop", 1).back(), u";Loop time:;1:02:03;");
}

} // namespace iptest::ethloop_test
