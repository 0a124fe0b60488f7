// The interoperability switch page through the test host: counts of 0 and
// 20, the hexadecimal numbers, unknown switches, the short name where the
// table holds no description, and the viewer's option flag deciding
// whether the tab exists without touching the other group-1 tabs.
#include "iptest_host.h"

#include "interop_data.h"
#include "iptestresource.h"

namespace iptest::interop_test {

constexpr int kGrid = IDC_INTEROP_GRID;

Bytes Bits(BYTE count, const Bytes& numbers) {
    return Plus(Bytes{count}, numbers);
}

TEST_P(IpTestVersions, InteropSwitchRows) {
    const int version = GetParam();
    Bytes twenty;
    for (BYTE i = 0; i < 20; ++i)
        twenty.push_back(BYTE(i * 3));
    const std::u16string gspn =
        u"Avoid long-training time against GSPN based Huawei linecards in 0km (PLUS mode), "
        u"and 5km (DMT mode)";
    const struct {
        const char* name;
        Bytes body;
        Cells rows;
    } cases[] = {
        {"count 0", Bits(0, {1, 2}), {}},
        {"named switches",
         Bits(5, {10, 6, 46, 54, 255}),
         {{u"0x0A", u"SRA fix for CNXT DSLAM", u"SRA fix for CNXT DSLAM"},
          {u"0x06", u"Enable AFE Settings for RFI ", u"Enable AFE Settings for RFI "},
          {u"0x2E", u"Reduce training time against some GSPN DSLAMs", gspn},
          {u"0x36", u"!!! Unknown value !!!", u"!!! Unknown value !!!"},
          {u"0xFF", u"!!! Unknown value !!!", u"!!! Unknown value !!!"}}},
        {"count beyond the record",
         Bits(4, {0, 1}),
         {{u"0x00", u"FT bit", u"Adapt FW behavior for France Telecom requirements"},
          {u"0x01", u"Favour DS SNRM over DS INP",
           u"Enable firmware fix to maximize the DS SNRM instead of INP protection"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(OpenProtocol(version, {Rec(version, 151, c.body)}), nullptr);
        CMDlgView* page = SelectInGroup(u"Line Result", 151);
        ASSERT_NE(page, nullptr);
        const Cells texts = GridTexts(PageGrid(page, kGrid));
        EXPECT_EQ(texts.front(), (std::vector<std::u16string>{u"Bit", u"Interop", u"Description"}));
        EXPECT_EQ(Rows(texts), c.rows);
    }
    // Twenty entries: the first sixteen.
    ASSERT_NE(OpenProtocol(version, {Rec(version, 151, Bits(20, twenty))}), nullptr);
    const Cells rows = Rows(GridTexts(PageGrid(SelectInGroup(u"Line Result", 151), kGrid)));
    ASSERT_EQ(rows.size(), 16u);
    EXPECT_EQ(rows.back()[0], u"0x2D");
    EXPECT_EQ(rows.back()[1], u"VRx318 FW Version in G.Hs message");
    // A flagged type word: the heading row alone.
    ASSERT_NE(OpenProtocol(version, {Rec(version, WORD(0x8000 | 151), Bits(1, {0}))}), nullptr);
    EXPECT_EQ(GridTexts(PageGrid(SelectInGroup(u"Line Result", WORD(0x8000 | 151)), kGrid)).size(), 1u);
}

// The option flag set through the library's export: at 0 no "Interop"
// tab, the Ethernet page of the same group still there; at 1 both.
TEST_F(IpTestPages, InteropTabFollowsTheOptionFlag) {
    const Bytes ethernet(33, 0);
    for (BYTE flag : {0, 1, 0}) {
        SCOPED_TRACE(int(flag));
        ASSERT_TRUE(viewer.options(flag));
        ASSERT_NE(OpenProtocol(5, {Rec(5, 151, Bits(1, {3})), Rec(5, 290, ethernet)}), nullptr);
        EXPECT_EQ(SelectInGroup(u"Line Result", 151) != nullptr, flag != 0);
        EXPECT_NE(SelectInGroup(u"Line Result", 290), nullptr);
    }
    ASSERT_TRUE(viewer.options(1));
}

} // namespace iptest::interop_test
