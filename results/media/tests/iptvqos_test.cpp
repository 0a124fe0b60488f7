// The IPTV QoS pages: the configured marking with its CSV heading, and the
// received and sent IGMP and UDP marking, unmarked, with the VLAN lines of
// the shared QoS writer.
#include "media_host.h"

#include "formatters.h"
#include "iptv/iptvqospages.h"
#include "mediaresource.h"

namespace mediatest {
namespace iptvqos_test {

// Checks the two IPTV QoS pages from record bytes to grid texts and CSV lines. Each test opens a
// set of records, shows pages by type word and index and compares the grid, then exports the same
// records and compares the text. Flagged and shortened records are mixed in to show that they give
// headers but no rows. The helpers narrow the page lookup to IPTV and pick export lines by a part
// of their text.
class IptvQos : public MediaPages {
protected:
    CMDlgView* Show(WORD type, int nth = 0) { return MediaPages::Show(u"IPTV", type, nth); }
    std::vector<std::u16string> LinesWith(const std::u16string& part) {
        std::vector<std::u16string> lines;
        for (const std::u16string& line : CsvLines(ExportCsv()))
            if (line.find(part) != std::u16string::npos) lines.push_back(line);
        return lines;
    }
};

TEST_P(IptvQos, ConfigurationRowsAndTheirSection) {
    // Four records: a whole one, one with the unknown input type 3, a flagged one and one that is
    // a byte short.
    ASSERT_NE(Open({{451, {1, 0xB8, 0x2E, 5}},
                    {451, {3, 0, 0, 0}},
                    {kFlagged | 451, {1, 0xB8, 0x2E, 5}},
                    {451, {1, 0xB8, 0x2E}}}),
              nullptr);
    ASSERT_NE(dynamic_cast<CIPTV_QosConfig*>(Show(451)), nullptr);
    EXPECT_EQ(GridTexts(Grid(IDC_IPTV_GRID)), (Rows{{u"Parameter", u""},
                                                    {u"Input type:", u"DSCP"},
                                                    {u"ToS", u"0xB8"},
                                                    {u"DSCP", u"0x2E"},
                                                    {u"VLAN priority:", u"5"}}));
    ASSERT_NE(Show(451, 1), nullptr);
    EXPECT_EQ(GridTexts(Grid(IDC_IPTV_GRID))[1],
              (std::vector<std::u16string>{u"Input type:", u"!!! Unknown value !!!"}));
    // The index counts within one type word: the flagged record is number 0 of its own, and the
    // short one is number 2 after the two whole records.
    for (const auto& [type, nth] : {std::pair{WORD(kFlagged | 451), 0}, std::pair{WORD(451), 2}}) {
        SCOPED_TRACE(nth);
        ASSERT_NE(Show(type, nth), nullptr);
        EXPECT_EQ(GridTexts(Grid(IDC_IPTV_GRID)), (Rows{{u"Parameter", u""}}));
    }
    // Every record writes the heading; only the whole unflagged ones rows.
    const std::u16string csv = ExportCsv();
    // Four headings for four records, in record order; the last two follow each other with no rows
    // between them.
    EXPECT_EQ(
        CsvSection(csv, u"QoS Config"),
        u"QoS Config;\n;Input type:;DSCP;\n;ToS;0xB8;\n;DSCP;0x2E;\n;VLAN priority:;5;\n"
        u"QoS Config;\n;Input type:;!!! Unknown value !!!;\n;ToS;0x00;\n;DSCP;0x00;\n;VLAN priority:;0;\n"
        u"QoS Config;\nQoS Config;\n");
}

TEST_P(IptvQos, ResultRowsUnmarkedAndTheirLines) {
    // The body gives the sent value first: 5 and 6 become Tx 5 and Rx 6. The UDP part has a zero
    // ToS flag, so no row for it is expected.
    ASSERT_NE(Open({{452, QosResultBody(100, 5, 6, 200, 0xFE, 3, {1, 0x2E, 0xFE, 1, 0xB8, 0xA0},
                                        {1, 0x18, 0x1A, 0, 0, 0})}}),
              nullptr);
    ASSERT_NE(dynamic_cast<CIPTV_QosResult*>(Show(452)), nullptr);
    CSpreadSheet* grid = Grid(IDC_IPTV_GRID);
    EXPECT_EQ(GridTexts(grid), (Rows{{u"", u"Rx", u"Tx"},
                                     {u"VLAN ID:", u"100 ", u"100 "},
                                     {u"IGMP VLAN priority:", u"6", u"5"},
                                     {u"VLAN ID:", u"200 ", u"200 "},
                                     {u"UDP VLAN priority:", u"3", u"---"},
                                     {u"IGMP DSCP:", u"---", u"0x2E"},
                                     {u"IGMP ToS:", u"0xA0", u"0xB8"},
                                     {u"UDP DSCP:", u"0x1A", u"0x18"}}));
    // The IGMP priorities 6 and 5 differ and would be coloured in the marked style, so default
    // colours in all value cells prove the plain style.
    for (int row = 1; row < 8; ++row)
        for (int column = 1; column < 3; ++column)
            EXPECT_EQ(CellColour(grid, row, column, true), CLR_DEFAULT) << row << "," << column;
    // The VLAN lines carry the prefix and the number formatter's texts; the
    // marking lines are the grid's; no heading.
    const std::u16string fe = FormatScaledU8(0xFE, CString(), 0).GetString();
    const std::u16string lines =
        u";IGMP VLAN ID:;100 ;100 ;\n;IGMP VLAN priority:;6 ;5 ;\n;UDP VLAN ID:;200 ;200 ;\n"
        u";UDP VLAN priority:;3 ;" +
        fe + u";\n;IGMP DSCP:;---;0x2E;\n;IGMP ToS:;0xA0;0xB8;\n;UDP DSCP:;0x1A;0x18;\n";
    const std::u16string csv = ExportCsv();
    ASSERT_GE(csv.size(), lines.size());
    // With no heading to search for, the lines are compared with the end of the export.
    EXPECT_EQ(csv.substr(csv.size() - lines.size()), lines);
    EXPECT_EQ(csv.find(u"QoS Result"), std::u16string::npos);
}

TEST_P(IptvQos, ResultWithoutVlanIdsOrMarkingFlaggedAndShort) {
    // 0xFFFB stands for no VLAN ID, and the zero flags come with nonzero values, so only the flags
    // can keep the marking rows out.
    const Bytes bare = QosResultBody(0xFFFB, 1, 2, 0xFFFB, 3, 4, {0, 1, 2, 0, 3, 4}, {0, 1, 2, 0, 3, 4});
    Bytes shortBody = bare;
    // The whole body has 20 bytes, two VLAN parts of 4 and two marking parts of 6; one byte less
    // must reject all of it.
    shortBody.resize(19);
    ASSERT_NE(Open({{452, bare}, {kFlagged | 452, bare}, {452, shortBody}}), nullptr);
    ASSERT_NE(Show(452), nullptr);
    EXPECT_EQ(GridTexts(Grid(IDC_IPTV_GRID)), (Rows{{u"", u"Rx", u"Tx"},
                                                    {u"IGMP VLAN priority:", u"2", u"1"},
                                                    {u"UDP VLAN priority:", u"4", u"3"}}));
    for (const auto& [type, nth] : {std::pair{WORD(kFlagged | 452), 0}, std::pair{WORD(452), 1}}) {
        SCOPED_TRACE(nth);
        ASSERT_NE(Show(type, nth), nullptr);
        EXPECT_EQ(GridTexts(Grid(IDC_IPTV_GRID)), (Rows{{u"", u"Rx", u"Tx"}}));
    }
    // Three records but only two VLAN lines: the flagged and the short record add none, and no
    // VLAN ID line appears.
    EXPECT_EQ(LinesWith(u"VLAN"),
              (std::vector<std::u16string>{u";IGMP VLAN priority:;2 ;1 ;", u";UDP VLAN priority:;4 ;3 ;"}));
}

// Runs each test with the parameter values 5 and 6.
INSTANTIATE_TEST_SUITE_P(Versions, IptvQos, ::testing::Values(5, 6));

} // namespace iptvqos_test
} // namespace mediatest
