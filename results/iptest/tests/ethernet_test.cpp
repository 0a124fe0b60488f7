// The older Ethernet page through the test host: the cable test with its
// link partner grid (a flagged record's length converted, 65535 metres,
// "Possible" for any non-zero byte), the link summary (failed, passed with
// "On" for any non-zero byte, flagged) and its CSV; the cable test writes
// no CSV.
#include "iptest_host.h"

#include "iptestresource.h"

namespace iptest::ethernet_test {

// Both tests feed hand-built record bodies to the test host and compare the page's grids with
// fixed cell texts. Each step opens a protocol holding a single record, selects the page under
// "Line Result", reads the grids and then exports the CSV. That order matters, because the
// selection and the export work on the protocol opened last, so the page is looked up anew after
// each open.
constexpr int kResult = IDC_ETHERNET_RESULT_GRID, kPartner = IDC_ETHERNET_PARTNER_GRID;

TEST_P(IpTestVersions, OlderEthernetCableTest) {
    const int version = GetParam();
    for (bool flagged : {false, true}) {
        SCOPED_TRACE(flagged);
        // Offsets 1 and 2 hold the length and are set below. Offsets 10 to 21 are the link partner
        // bytes in the order of the partner grid's rows: 5, 1, 255 and 1 at offsets 11, 13, 14 and
        // 19 give the four "Possible" rows, the zeros give "No".
        Bytes b = {0, 0, 0, 1, 0, 1, 0, 7, 2, 1, 0, 5, 0, 1, 255, 0, 0, 0, 0, 1, 0, 0};
        // 65534 in the record's byte order.
        b[1] = flagged ? 0xFF : 0xFE;
        b[2] = flagged ? 0xFE : 0xFF;
        // 65534 is 0xFFFE, so the plain record stores FE FF and the flagged one FF FE; both must
        // show the same number.
        const WORD type = flagged ? WORD(0x8000 | 85) : 85;
        ASSERT_NE(OpenProtocol(version, {Rec(version, type, b)}), nullptr);
        // The flagged record is looked up under the plain 85 as well, whereas the link summary
        // test below keeps the flag in its lookup.
        CMDlgView* page = SelectInGroup(u"Line Result", 85);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(Rows(GridTexts(PageGrid(page, kResult))),
                  (Cells{{u"Cable length (+/- 5m):", u"65534"},
                         {u"MDIX status:", u"Cross over"},
                         {u"Link speed:", u"1 Gbit/s"},
                         {u"Duplex:", u"Full"},
                         {u"Polarity A:", u"Normal"},
                         {u"Polarity B:", u"Reversed"},
                         {u"Polarity C:", u"Normal"},
                         {u"Polarity D:", u"!!! Unknown value !!!"}}));
        EXPECT_TRUE(PageVisible(page, kPartner));
        EXPECT_TRUE(PageVisible(page, IDC_ETHERNET_PARTNER_LABEL));
        EXPECT_EQ(Rows(GridTexts(PageGrid(page, kPartner))), (Cells{{u"10 Mbit/s half duplex", u"No"},
                                                                    {u"10 Mbit/s full duplex", u"Possible"},
                                                                    {u"100 Mbit/s half duplex", u"No"},
                                                                    {u"100 Mbit/s full duplex", u"Possible"},
                                                                    {u"1 Gbit/s half duplex", u"Possible"},
                                                                    {u"1 Gbit/s full duplex", u"No"},
                                                                    {u"", u"No"},
                                                                    {u"", u"No"},
                                                                    {u"", u"No"},
                                                                    {u"", u"Possible"},
                                                                    {u"", u"No"},
                                                                    {u"", u"No"}}));
        // The whole export is searched, not one section, so the word may not turn up anywhere in
        // it.
        EXPECT_EQ(ExportCsv().find(u"Ethernet"), std::u16string::npos);
    }
    // 65535 metres, no sentinel.
    Bytes b(22, 0);
    // FF FF must come out as a plain number; cell [0][1] below is the value of the first row under
    // the headings.
    PutLittleW(b, 1, 65535);
    ASSERT_NE(OpenProtocol(version, {Rec(version, 85, b)}), nullptr);
    EXPECT_EQ(Rows(GridTexts(PageGrid(SelectInGroup(u"Line Result", 85), kResult)))[0][1], u"65535");
}

// Byte 0 decides the outcome: with 0 the page stops at "FAIL" and the five bytes of 1 behind it
// give no rows, with 1 the settings follow. There 2 and 200 both read "On" and 0 reads "Off".
TEST_P(IpTestVersions, OlderEthernetLinkSummary) {
    const int version = GetParam();
    const struct {
        const char* name;
        WORD type;
        Bytes body;
        Cells rows;
        std::vector<std::u16string> csv;
    } cases[] = {
        {"failed", 143, {0, 1, 1, 1, 1, 1}, {{u"Result:", u"FAIL"}}, {u"Ethernet;", u";Result:;FAIL;"}},
        {"passed",
         143,
         {1, 2, 0, 7, 0, 200},
         {{u"Autonegotiation:", u"On"},
          {u"Autoneg. link partner:", u"Off"},
          {u"Link speed:", u"1 Gbit/s"},
          {u"Duplex:", u"Half"},
          {u"Flow control:", u"On"}},
         {u"Ethernet;", u";Autonegotiation:;On;", u";Autoneg. link partner:;Off;", u";Link speed:;1 Gbit/s;",
          u";Duplex:;Half;", u";Flow control:;On;"}},
        {"flagged", WORD(0x8000 | 143), {1, 2, 0, 7, 0, 200}, {}, {u"Ethernet;"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(OpenProtocol(version, {Rec(version, c.type, c.body)}), nullptr);
        CMDlgView* page = SelectInGroup(u"Line Result", c.type);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(Rows(GridTexts(PageGrid(page, kResult))), c.rows);
        // Only the exact type word 143 hides the partner grid; the flagged word leaves it visible
        // although the result grid has no rows.
        EXPECT_EQ(PageVisible(page, kPartner), c.type != 143);
        EXPECT_EQ(Section(ExportCsv(), u"Ethernet"), c.csv);
    }
}

} // namespace iptest::ethernet_test
