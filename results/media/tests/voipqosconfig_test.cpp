// The VoIP QoS configuration page: input types, marking bytes and VLAN
// priorities in the grid and as CSV lines.
#include "media_host.h"

#include "mediaresource.h"
#include "voip/voipqosconfigpage.h"

namespace mediatest {
namespace voipqosconfig_test {

// Each test opens a file of raw records, selects one in the tree, then reads back the grid of the
// page it brings up. The export covers the whole file, so its lines don't depend on which record
// is shown.
class QosConfig : public MediaPages {
protected:
    CMDlgView* Show(int nth = 0, WORD type = 312) { return MediaPages::Show(u"VoIP", type, nth); }
};

TEST_P(QosConfig, RowsAndTheirCsvLines) {
    // The bytes are RTP input type, SIP input type, RTP ToS, RTP DSCP, SIP ToS, SIP DSCP and the
    // two priorities. All eight differ, so a field read from a neighbour's offset would show. Code
    // 1 reads DSCP and 2 has no text.
    ASSERT_NE(Open({{312, {1, 2, 0xB8, 0x2E, 0x60, 0x18, 5, 7}}}), nullptr);
    ASSERT_NE(dynamic_cast<CVoipQoS*>(Show()), nullptr);
    const Rows rows{{u"Parameter", u"Value"},
                    {u"RTP input type:", u"DSCP"},
                    {u"SIP input type:", u"!!! Unknown value !!!"},
                    {u"RTP ToS:", u"0xB8"},
                    {u"RTP DSCP:", u"0x2E"},
                    {u"SIP ToS:", u"0x60"},
                    {u"SIP DSCP:", u"0x18"},
                    {u"RTP VLAN priority:", u"5"},
                    {u"SIP VLAN priority:", u"7"}};
    EXPECT_EQ(GridTexts(Grid(IDC_VOIP_QOS_CONFIG_GRID)), rows);
    // No heading: the lines follow the protocol's header directly.
    const std::u16string csv = ExportCsv();
    // The leading line break pins the first row to the start of a line, and the single string pins
    // order and adjacency.
    EXPECT_NE(csv.find(u"\n;RTP input type:;DSCP;\n;SIP input type:;!!! Unknown value !!!;\n;RTP ToS:;0xB8;\n"
                       u";RTP DSCP:;0x2E;\n;SIP ToS:;0x60;\n;SIP DSCP:;0x18;\n;RTP VLAN priority:;5;\n"
                       u";SIP VLAN priority:;7;\n"),
              std::u16string::npos);
    EXPECT_EQ(csv.find(u"QoS;"), std::u16string::npos);
}

TEST_P(QosConfig, InputTypeTosFlaggedAndShortRecordsShowTheHeaderOnly) {
    ASSERT_NE(Open({{312, {0, 0, 0, 0, 0, 0, 0, 0}},
                    {kFlagged | 312, {0, 0, 0, 0, 0, 0, 0, 0}},
                    {312, {1, 1, 1, 1, 1, 1, 1}}}),
              nullptr);
    ASSERT_NE(Show(), nullptr);
    EXPECT_EQ(GridTexts(Grid(IDC_VOIP_QOS_CONFIG_GRID))[1],
              (std::vector<std::u16string>{u"RTP input type:", u"ToS"}));
    // nth counts within one exact type word: the flagged record is number 0 of its own type, and
    // the seven-byte one is number 1 of type 312.
    for (const auto& [type, nth] : {std::pair{WORD(kFlagged | 312), 0}, std::pair{WORD(312), 1}}) {
        SCOPED_TRACE(nth);
        ASSERT_NE(Show(nth, type), nullptr);
        EXPECT_EQ(GridTexts(Grid(IDC_VOIP_QOS_CONFIG_GRID)), (Rows{{u"Parameter", u"Value"}}));
    }
    std::vector<std::u16string> lines;
    for (const std::u16string& line : CsvLines(ExportCsv()))
        if (line.find(u"input type") != std::u16string::npos) lines.push_back(line);
    // Comparing the whole list also proves that the flagged and the short record write no input
    // type lines.
    EXPECT_EQ(lines, (std::vector<std::u16string>{u";RTP input type:;ToS;", u";SIP input type:;ToS;"}));
}

INSTANTIATE_TEST_SUITE_P(Versions, QosConfig, ::testing::Values(5, 6));

} // namespace voipqosconfig_test
} // namespace mediatest
