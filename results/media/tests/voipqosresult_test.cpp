// The VoIP QoS result page: the SIP and RTP VLAN and marking rows with
// mismatches marked, and the CSV lines that differ from them.
#include "media_host.h"

#include <filesystem>

#include "formatters.h"
#include "testkit/testkit.h"
#include "mediaresource.h"
#include "voip/voipqosresultpage.h"

namespace mediatest {
namespace voipqosresult_test {

constexpr COLORREF kOrange = RGB(255, 150, 0), kNone = CLR_DEFAULT;

class QosResult : public MediaPages {
protected:
    CMDlgView* Show(int nth = 0, WORD type = 379) { return MediaPages::Show(u"VoIP call", type, nth); }
};

TEST_P(QosResult, RowsMismatchesAndTheCsv) {
    // Each VLAN triple is ID, Tx, Rx, with RTP before SIP: RTP has ID 10, Tx 5 and Rx 6. Each
    // marking group is flag, DSCP Tx and Rx, flag, ToS Tx and Rx. The grid puts Rx first, so the
    // columns are swapped against the arguments.
    ASSERT_NE(Open({{379, QosResultBody(10, 5, 6, 20, 0xFE, 5, {1, 0x2E, 0x2E, 1, 0xB8, 0xFE},
                                        {1, 0x18, 0x1A, 1, 0x60, 0x60})}}),
              nullptr);
    ASSERT_NE(Show(), nullptr);
    CSpreadSheet* grid = Grid(IDC_VOIP_QOS_RESULT_GRID);
    // The VLAN ID row takes the SIP ID, 20, for both columns. A 0xFE reads "---" here, for a
    // priority as for a marking byte.
    EXPECT_EQ(GridTexts(grid), (Rows{{u"", u"Rx", u"Tx"},
                                     {u"VLAN ID:", u"20 ", u"20 "},
                                     {u"SIP VLAN priority:", u"5 ", u"---"},
                                     {u"RTP VLAN priority:", u"6 ", u"5 "},
                                     {u"SIP DSCP:", u"0x1A", u"0x18"},
                                     {u"SIP ToS:", u"0x60", u"0x60"},
                                     {u"RTP DSCP:", u"0x2E", u"0x2E"},
                                     {u"RTP ToS:", u"---", u"0xB8"}}));
    // A pair is marked only when both sides hold a value. Rows 3 (6 and 5) and 4 (0x1A and 0x18)
    // differ and turn orange. Rows 2 and 7 also differ, but one side is 0xFE, so they stay
    // uncoloured.
    const struct {
        int row;
        COLORREF bk;
    } colours[] = {{2, kNone}, {3, kOrange}, {4, kOrange}, {5, kNone}, {6, kNone}, {7, kNone}};
    for (const auto& c : colours) {
        SCOPED_TRACE(c.row);
        // Both cells of a mismatched pair carry the colour, not just one direction.
        EXPECT_EQ(CellColour(grid, c.row, 1, true), c.bk);
        EXPECT_EQ(CellColour(grid, c.row, 2, true), c.bk);
    }
    // No heading; the RTP VLAN ID only here; 0xFE through the number
    // formatters; no "---".
    const std::u16string fe = FormatScaledU8(0xFE, CString(), 0).GetString();
    // A marking byte of 0xFE is written as plain hex, unlike the priority with the same code,
    // which goes through the number formatter below.
    EXPECT_EQ(CsvLines(ExportCsv()).back(), u";RTP ToS:;0xFE;0xB8;");
    const std::u16string csv = ExportCsv();
    EXPECT_NE(csv.find(u";SIP VLAN ID:;20 ;20 ;\n;SIP VLAN priority:;5 ;" + fe +
                       u";\n;RTP VLAN ID:;10 ;10 ;\n"
                       u";RTP VLAN priority:;6 ;5 ;\n;SIP DSCP:;0x1A;0x18;\n;SIP ToS:;0x60;0x60;\n"
                       u";RTP DSCP:;0x2E;0x2E;\n;RTP ToS:;0xFE;0xB8;\n"),
              std::u16string::npos)
        << std::string(csv.begin(), csv.end());
}

TEST_P(QosResult, NoVlanIdsNoMarkingFlagsFlaggedAndShortRecords) {
    // The ID 0xFFFB drops the VLAN ID row. The zero flags drop the DSCP and ToS rows although the
    // bytes behind them are filled with differing values, so it is the flag that decides and not
    // the content.
    const Bytes bare = QosResultBody(0xFFFB, 1, 1, 0xFFFB, 2, 2, {0, 1, 2, 0, 3, 4}, {0, 1, 2, 0, 3, 4});
    Bytes shortBody = bare;
    // This length is too short for the page, which then shows its heading row alone.
    shortBody.resize(19);
    ASSERT_NE(Open({{379, bare}, {kFlagged | 379, bare}, {379, shortBody}}), nullptr);
    ASSERT_NE(Show(0), nullptr);
    EXPECT_EQ(GridTexts(Grid(IDC_VOIP_QOS_RESULT_GRID)), (Rows{{u"", u"Rx", u"Tx"},
                                                               {u"SIP VLAN priority:", u"2 ", u"2 "},
                                                               {u"RTP VLAN priority:", u"1 ", u"1 "}}));
    for (const auto& [type, nth] : {std::pair{WORD(kFlagged | 379), 0}, std::pair{WORD(379), 1}}) {
        SCOPED_TRACE(nth);
        ASSERT_NE(Show(nth, type), nullptr);
        EXPECT_EQ(GridTexts(Grid(IDC_VOIP_QOS_RESULT_GRID)), (Rows{{u"", u"Rx", u"Tx"}}));
    }
    const std::u16string csv = ExportCsv();
    std::vector<std::u16string> qosLines;
    for (const std::u16string& line : CsvLines(csv))
        if (line.find(u"VLAN") != std::u16string::npos) qosLines.push_back(line);
    // The exact list shows two things at once: the bare record writes no VLAN ID line, and the
    // flagged and short records write no VLAN lines.
    EXPECT_EQ(qosLines,
              (std::vector<std::u16string>{u";SIP VLAN priority:;2 ;2 ;", u";RTP VLAN priority:;1 ;1 ;"}));
}

// The mismatch colour as painted: the cell's right half beyond its text.
TEST_P(QosResult, MismatchesArePaintedOrange) {
    // With all marking flags zero only the VLAN rows remain, which keeps the SIP priorities in row
    // 2 and the RTP ones in row 3.
    ASSERT_NE(Open({{379, QosResultBody(10, 5, 5, 20, 6, 5, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0})}}),
              nullptr);
    CMDlgView* shown = Show();
    ASSERT_NE(shown, nullptr);
    const std::filesystem::path png = tmp / "qosresult.png";
    ASSERT_TRUE(qx::testkit::RenderToPng(shown->GetSafeHwnd(), png.string()));
    EXPECT_GT(std::filesystem::file_size(png), 0u);
    CSpreadSheet* grid = Grid(IDC_VOIP_QOS_RESULT_GRID);
    ASSERT_NE(grid, nullptr);
    // Row 2: SIP priorities 5 and 6; row 3: RTP priorities 5 and 5.
    for (const auto& [row, colour] : {std::pair{2, kOrange}, std::pair{3, RGB(255, 255, 255)}}) {
        CRect cell;
        // Column 2 is Tx. The rectangle is in the grid's own coordinates, so the pixel below is
        // taken from the grid's window and not from the page's.
        ASSERT_TRUE(grid->GetCellRect(row, 2, &cell));
        // Three quarters across, at mid height, misses the short left-hand text: a cell from x =
        // 200 that is 100 wide is sampled at x = 275.
        EXPECT_EQ(
            qx::testkit::PixelAt(grid->GetSafeHwnd(), cell.left + cell.Width() * 3 / 4, cell.CenterPoint().y),
            colour)
            << row;
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, QosResult, ::testing::Values(5, 6));

} // namespace voipqosresult_test
} // namespace mediatest
