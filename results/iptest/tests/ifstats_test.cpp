// The interface statistics page through the test host: which labels and
// grids show for the sections present (the Ethernet grid filled but hidden
// under an IP section, yet exported), rows left out by the Tx hide value,
// sentinels, the byte steps of both widths, the Collisions line, flagged
// and short records.
#include "iptest_host.h"

#include "../vdsl/statisticsbytes.h"
#include "ifstats_data.h"
#include "iptestresource.h"

namespace iptest::ifstats_test {

// A section of either width: present flag, then the counters by role.
struct Counters {
    bool present;
    ULONGLONG rxFrames, rxErrors, rxBytes, txFrames, txErrors, collisions, txBytes;
};

// Builds the record body from three sections laid end to end, in the order IP, PPP, Ethernet.
// Counters without a role in the struct stay 0.
Bytes Statistics(bool wide, const Counters (&sections)[3]) {
    // A section is one present byte and 13 counters: 1 + 13 * 4 = 53 bytes narrow, 1 + 13 * 8 =
    // 105 bytes wide.
    const size_t size = wide ? 105 : 53, w = wide ? 8 : 4;
    Bytes b(3 * size, 0);
    for (size_t s = 0; s < 3; ++s) {
        const Counters& c = sections[s];
        const size_t at = s * size;
        b[at] = c.present;
        // Offsets are counter slots behind the present byte. Tx bytes take the last slot: 1 + 12 *
        // 4 = 49 in the narrow form, so its four bytes end at 52, the section's last byte.
        const std::pair<size_t, ULONGLONG> fields[] = {{1, c.rxFrames},         {1 + w, c.rxErrors},
                                                       {1 + 5 * w, c.rxBytes},  {1 + 6 * w, c.txFrames},
                                                       {1 + 7 * w, c.txErrors}, {1 + 11 * w, c.collisions},
                                                       {1 + 12 * w, c.txBytes}};
        // Each value is stored lowest byte first and cut to the width: 5121 (0x1401) becomes 01 14
        // 00 00 in the narrow form.
        for (const auto& [offset, value] : fields)
            for (size_t i = 0; i < w; ++i)
                b[at + offset + i] = BYTE(value >> (8 * i));
    }
    return b;
}

TEST(IfStatisticsBytes, StepsOfBothWidths) {
    const CString suffix32(u"B (%lu Byte)"), suffix64(u"B (%llu Byte)");
    // 5120 is the last value written in plain bytes; 5121 / 1024 already gives 5.00 KB. The two
    // widths part at 0xFFFFFFFE, a sentinel in 32 bits but an ordinary count in 64.
    const struct {
        ULONGLONG value;
        const char16_t *text32, *text64;
    } cases[] = {
        {5120, u"5120 Byte", u"5120 Byte"},
        {5121, u"5.00 KB (5121 Byte)", u"5.00 KB (5121 Byte)"},
        {1048576, u"1.00 MB (1048576 Byte)", u"1.00 MB (1048576 Byte)"},
        {1536000, u"1.46 MB (1536000 Byte)", u"1.46 MB (1536000 Byte)"},
        {0xFFFFFFFB, u"4.00 GB (4294967291 Byte)", u"4.00 GB (4294967291 Byte)"},
        {0xFFFFFFFE, u"Not available (n/a)", u"4.00 GB (4294967294 Byte)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(U16(CStatistics::FormatByteCount(DWORD(c.value), suffix32)), c.text32) << c.value;
        EXPECT_EQ(U16(FormatByteCount64(c.value, suffix64)), c.text64) << c.value;
    }
    // 0xFFFFF00000 is the last value shown in GB; one byte more moves to TB.
    EXPECT_EQ(U16(FormatByteCount64(0xFFFFF00000ull, suffix64)), u"1024.00 GB (1099510579200 Byte)");
    EXPECT_EQ(U16(FormatByteCount64(0xFFFFF00001ull, suffix64)), u"1.00 TB (1099510579201 Byte)");
    EXPECT_EQ(U16(FormatByteCount64(~0ull, suffix64)), u"Not received (n/r)");
    EXPECT_EQ(U16(FormatByteCount64(~0ull - 3, suffix64)), u"Overflow (>>>)");
    // The hide value has no text of its own here; leaving its row out is up to the page. The
    // expected 16777232.00 is the value divided by 0xFFFFF00000, while a divisor of 2^40 would
    // give 16777216.00.
    EXPECT_EQ(U16(FormatByteCount64(~0ull - 4, suffix64)), u"16777232.00 TB (18446744073709551611 Byte)");
}

TEST_P(IpTestVersions, IfStatisticsSections) {
    const int version = GetParam();
    const Counters none{};
    // The byte counts sit on both sides of the 5120 limit, so one row shows the plain and the
    // scaled form.
    const Counters ethernet{true, 10, 1, 5121, 20, 2, 3, 5120};
    // The blank behind a bare count is part of the cell text, and the Rx cell of Collisions is a
    // single blank. The CSV lines below expect the same blanks.
    const Cells ethernetRows = {{u"Frames:", u"20 ", u"10 "},
                                {u"Errors:", u"2 ", u"1 "},
                                {u"Collisions:", u"3 ", u" "},
                                {u"Bytes:", u"5120 Byte", u"5.00 KB (5121 Byte)"}};
    const std::vector<std::u16string> ethernetLines = {u";;Ethernet:;Tx;Rx;", u";;Frames:;20 ;10 ;",
                                                       u";;Errors:;2 ;1 ;", u";;Collisions:;3 ; ;",
                                                       u";;Bytes:;5120 Byte;5.00 KB (5121 Byte);"};
    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "64-bit" : "32-bit");
        // The line types are looked up under "Line Result", the other two under "VL 1"; the body
        // layout depends on the width alone.
        const WORD lineType = wide ? 622 : 287, vlType = wide ? 621 : 273;
        // Ethernet alone, in group "VL 1".
        ASSERT_NE(OpenProtocol(version, {Rec(version, vlType, Statistics(wide, {none, none, ethernet}))}),
                  nullptr);
        CMDlgView* page = SelectInGroup(u"VL 1", vlType);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(PageVisible(page, IDC_IFSTATS_ETHERNET_LABEL));
        EXPECT_TRUE(PageVisible(page, IDC_IFSTATS_ETHERNET_GRID));
        for (int id :
             {IDC_IFSTATS_IP_LABEL, IDC_IFSTATS_IP_GRID, IDC_IFSTATS_PPP_LABEL, IDC_IFSTATS_PPP_GRID})
            EXPECT_FALSE(PageVisible(page, id)) << id;
        EXPECT_EQ(GridTexts(PageGrid(page, IDC_IFSTATS_ETHERNET_GRID)),
                  Plus(Cells{{u"Parameter", u"Tx", u"Rx"}}, ethernetRows));
        EXPECT_EQ(Section(ExportCsv(), u"Statistics"),
                  Plus(std::vector<std::u16string>{u"Statistics;"}, ethernetLines));

        // IP and PPP over a hidden, still exported, Ethernet section; the
        // hide value in Tx frames leaves the row out, not in Rx.
        const ULONGLONG hide = wide ? ~0ull - 4 : 0xFFFFFFFBull, nr = wide ? ~0ull : 0xFFFFFFFFull;
        // Tx frames hold the hide value, so the Frames row goes although Rx has a sentinel with a
        // text of its own.
        const Counters ip{true, nr, 0, 100, hide, 0, 0, 200};
        // The same hide value in Rx only turns that cell into "---", since Tx has 8 to show.
        const Counters ppp{true, hide, 0, 7, 8, 0, 0, 9};
        ASSERT_NE(OpenProtocol(version, {Rec(version, lineType, Statistics(wide, {ip, ppp, ethernet}))}),
                  nullptr);
        page = SelectInGroup(u"Line Result", lineType);
        ASSERT_NE(page, nullptr);
        for (int id :
             {IDC_IFSTATS_IP_LABEL, IDC_IFSTATS_IP_GRID, IDC_IFSTATS_PPP_LABEL, IDC_IFSTATS_PPP_GRID})
            EXPECT_TRUE(PageVisible(page, id)) << id;
        EXPECT_FALSE(PageVisible(page, IDC_IFSTATS_ETHERNET_LABEL));
        EXPECT_FALSE(PageVisible(page, IDC_IFSTATS_ETHERNET_GRID));
        EXPECT_EQ(Rows(GridTexts(PageGrid(page, IDC_IFSTATS_IP_GRID))),
                  (Cells{{u"Bytes:", u"200 Byte", u"100 Byte"}}));
        EXPECT_EQ(Rows(GridTexts(PageGrid(page, IDC_IFSTATS_PPP_GRID))),
                  (Cells{{u"Frames:", u"8 ", u"---"}, {u"Bytes:", u"9 Byte", u"7 Byte"}}));
        // The hidden grid must hold the same rows as when it was visible.
        EXPECT_EQ(Rows(GridTexts(PageGrid(page, IDC_IFSTATS_ETHERNET_GRID))), ethernetRows);
        EXPECT_EQ(
            Section(ExportCsv(), u"Statistics"),
            Concat<std::u16string>({{u"Statistics;", u";;IP:;Tx;Rx;", u";;Bytes:;200 Byte;100 Byte;",
                                     u";;PPP:;Tx;Rx;", u";;Frames:;8 ;---;", u";;Bytes:;9 Byte;7 Byte;"},
                                    ethernetLines}));
        // Rx frames "Not received (n/r)" where Tx is shown.
        const Counters ipShown{true, nr, 0, 1, 5, 0, 0, 1};
        ASSERT_NE(OpenProtocol(version, {Rec(version, lineType, Statistics(wide, {ipShown, none, none}))}),
                  nullptr);
        EXPECT_EQ(Rows(GridTexts(PageGrid(SelectInGroup(u"Line Result", lineType), IDC_IFSTATS_IP_GRID)))[0],
                  (std::vector<std::u16string>{u"Frames:", u"5 ", u"Not received (n/r)"}));
    }
}

// A flagged type word: empty grids and nothing at all in the CSV; a body
// cut inside the Ethernet section shows the rows it holds.
TEST_F(IpTestPages, IfStatisticsFlaggedAndShort) {
    const Counters ethernet{true, 10, 1, 5121, 20, 2, 3, 5120};
    const Bytes body = Statistics(false, {Counters{}, Counters{}, ethernet});
    ASSERT_NE(OpenProtocol(5, {Rec(5, WORD(0x8000 | 273), body)}), nullptr);
    // The flag stays in the type, so the page is looked up under the flagged number; it exists but
    // has only its heading row.
    CMDlgView* page = SelectInGroup(u"VL 1", WORD(0x8000 | 273));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(GridTexts(PageGrid(page, IDC_IFSTATS_ETHERNET_GRID)).size(), 1u);
    EXPECT_EQ(ExportCsv().find(u"Statistics"), std::u16string::npos);

    // 106 is the two 53-byte sections before Ethernet. Of the 40 bytes left, Tx errors end at 32,
    // while Collisions start at 45 and Tx bytes at 49. The Bytes row is therefore missing although
    // Rx bytes, at 21 to 24, are there.
    ASSERT_NE(OpenProtocol(5, {Rec(5, 273, Bytes(body.begin(), body.begin() + 106 + 40))}), nullptr);
    page = SelectInGroup(u"VL 1", 273);
    EXPECT_EQ(Rows(GridTexts(PageGrid(page, IDC_IFSTATS_ETHERNET_GRID))),
              (Cells{{u"Frames:", u"20 ", u"10 "}, {u"Errors:", u"2 ", u"1 "}}));
}

} // namespace iptest::ifstats_test
