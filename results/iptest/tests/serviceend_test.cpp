// The end-of-service page through the test host: every type's bridge or
// router rows, ports, quick leave and firewall rows before the service
// state, the name line that only the CSV has, the NAT flag, the bridge VLAN
// without priority, the absent firewall, records cut short, and the types
// 453 and 576 exported like the others.
#include "iptest_host.h"

#include "iptestresource.h"

namespace iptest::serviceend_test {

constexpr int kGrid = IDC_SERVICE_END_GRID;

// An active VoIP service of 2:04:05.
const Bytes kState = {1, 6, 5, 4, 2, 0, 0, 0, 0};
const Cells kStateRows = {{u"Service:", u"Active"}, {u"Time:", u"2:04:05"}};
const std::vector<std::u16string> kStateLines = {u";Name:;VoIP;", u";Service:;Active;", u";Time:;2:04:05;"};

Bytes Body(const Bytes& head) {
    return Plus(head, kState);
}

struct Case {
    const char* name;
    WORD type;
    std::u16string tab; // empty: no tab of its own
    Bytes head;         // the bytes before the service state block
    Cells rows;         // the rows before the service state rows
    std::vector<std::u16string> lines;
};

TEST_P(IpTestVersions, ServiceEndRowsOfEveryType) {
    const int version = GetParam();
    const Case cases[] = {
        {"269", 269, u"Service", {}, {}, {}},
        // 453 is a sub-page of the grouped IPTV tab, whose page is not this
        // family's: its CSV is checked here.
        {"453 like 269", 453, u"", {}, {}, {}},
        {"278 VLAN off", 278, u"Bridge", {0, 7, 0, 3}, {}, {}},
        {"278 priority 251",
         278,
         u"Bridge",
         {1, 0x2C, 0x01, 251},
         {{u"Bridge VLAN ID:", u"300"}},
         {u";Bridge VLAN ID:;300;"}},
        {"278 priority 0",
         278,
         u"Bridge",
         {1, 7, 0, 0},
         {{u"Bridge VLAN ID:", u"7"}, {u"Bridge VLAN priority:", u"0"}},
         {u";Bridge VLAN ID:;7;", u";Bridge VLAN priority:;0;"}},
        {"279 NAT 0", 279, u"Router", {0}, {{u"Router:", u"NAT on"}}, {u";Router:;NAT on;"}},
        {"279 NAT 1", 279, u"Router", {1}, {{u"Router:", u"NAT off"}}, {u";Router:;NAT off;"}},
        {"279 NAT 2", 279, u"Router", {2}, {{u"Router:", u"NAT off"}}, {u";Router:;NAT off;"}},
        {"311",
         311,
         u"Router",
         {0, 0xC4, 0x13},
         {{u"Router:", u"NAT on"}, {u"SIP port:", u"5060"}},
         {u";Router:;NAT on;", u";SIP port:;5060;"}},
        {"321 without firewall",
         321,
         u"Router",
         {1, 0xC4, 0x13, 0, 1, 1},
         {{u"Router:", u"NAT off"}, {u"SIP port:", u"5060"}},
         {u";Router:;NAT off;", u";SIP port:;5060;"}},
        {"321 with firewall",
         321,
         u"Router",
         {1, 0xC4, 0x13, 1, 1, 0},
         {{u"Router:", u"NAT off"},
          {u"SIP port:", u"5060"},
          {u"IPv6 Firewall:", u"On"},
          {u"Discard prefix:", u"Off"}},
         {u";Router:;NAT off;", u";SIP port:;5060;", u";IPv6 Firewall:;On;", u";Discard prefix:;Off;"}},
        {"481",
         481,
         u"Router",
         {0, 0xC4, 0x13, 1, 2, 0, 3},
         {{u"Router:", u"NAT on"},
          {u"SIP port:", u"5060"},
          {u"Quick leave:", u"Yes"},
          {u"IPv6 Firewall:", u"Off"},
          {u"Discard prefix:", u"On"}},
         {u";Router:;NAT on;", u";SIP port:;5060;", u";Quick leave:;Yes;", u";IPv6 Firewall:;Off;",
          u";Discard prefix:;On;"}},
        {"576",
         576,
         u"Router",
         {0, 0xC4, 0x13, 0x2A, 0x02, 0, 1, 1, 1},
         {{u"Router:", u"NAT on"},
          {u"SIP port:", u"5060"},
          {u"RTSP port:", u"554"},
          {u"Quick leave:", u"No"},
          {u"IPv6 Firewall:", u"On"},
          {u"Discard prefix:", u"On"}},
         {u";Router:;NAT on;", u";SIP port:;5060;", u";RTSP port:;554;", u";Quick leave:;No;",
          u";IPv6 Firewall:;On;", u";Discard prefix:;On;"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(OpenProtocol(version, {Rec(version, c.type, Body(c.head))}), nullptr);
        if (!c.tab.empty()) {
            ASSERT_NE(SelectTab(c.tab), nullptr);
            EXPECT_EQ(Rows(GridTexts(Grid(kGrid))), Plus(c.rows, kStateRows));
        }
        EXPECT_EQ(Section(ExportCsv(), u"Service"),
                  Concat<std::u16string>({{u"Service;"}, c.lines, kStateLines}));
    }
}

TEST_P(IpTestVersions, ServiceEndShortAndFlaggedRecords) {
    const int version = GetParam();
    // Cut inside the service state block: the settings rows stand alone.
    const Bytes cut = {0, 0xC4, 0x13, 0x2A, 0x02, 1, 0, 1, 0, 1, 6, 5};
    ASSERT_NE(OpenProtocol(version, {Rec(version, 576, cut)}), nullptr);
    ASSERT_NE(SelectTab(u"Router"), nullptr);
    EXPECT_EQ(Rows(GridTexts(Grid(kGrid))), (Cells{{u"Router:", u"NAT on"},
                                                   {u"SIP port:", u"5060"},
                                                   {u"RTSP port:", u"554"},
                                                   {u"Quick leave:", u"Yes"}}));
    // Cut inside the SIP port; a flagged type is not the page's.
    ASSERT_NE(OpenProtocol(version, {Rec(version, 311, {1, 0xC4}), Rec(version, 0x8000 | 279, Body({0}))}),
              nullptr);
    // Tabs in the order of the type table: 279 first.
    ASSERT_NE(SelectTab(u"Router", 0), nullptr);
    EXPECT_EQ(GridTexts(Grid(kGrid)), (Cells{{u"Parameter", u"Value"}}));
    ASSERT_NE(SelectTab(u"Router", 1), nullptr);
    EXPECT_EQ(Rows(GridTexts(Grid(kGrid))), (Cells{{u"Router:", u"NAT off"}}));
    const std::u16string csv = ExportCsv();
    EXPECT_EQ(Section(csv, u"Service", 0), (std::vector<std::u16string>{u"Service;"}));
    EXPECT_EQ(Section(csv, u"Service", 1), (std::vector<std::u16string>{u"Service;", u";Router:;NAT off;"}));
}

} // namespace iptest::serviceend_test
