// The voice-quality pages of the VoIP call group: MOS, RTP and RTCP rows,
// the omitted and sentinel codes, verdict colours, the older byte-swapped
// RTP record and the CSV lines.
#include "media_host.h"

#include <filesystem>

#include "mediaresource.h"
#include "testkit/testkit.h"

namespace mediatest {
namespace voipquality_test {

using Lines = std::vector<std::u16string>;
using viewerhost::PutBigD;
using viewerhost::PutBigW;

constexpr COLORREF kNone = CLR_DEFAULT, kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0),
                   kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

class Quality : public MediaPages {
protected:
    CSpreadSheet* ShowGrid(WORD type, int id, int nth = 0) {
        return MediaPages::Show(u"VoIP call", type, nth) ? Grid(id) : nullptr;
    }
    // The records' lines, in record order.
    std::vector<std::u16string> Records() { return RecordCsvLines(ExportCsv()); }
    static std::vector<std::u16string> Joined(std::vector<std::u16string> a,
                                              const std::vector<std::u16string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
};

// A 32-byte RTP block: counts received and sent, jitter average, minimum
// and maximum, fraction lost average, minimum and maximum, lost, dropped,
// errored.
Bytes RtpBlock(DWORD rx, DWORD tx, std::array<WORD, 3> jitter, std::array<WORD, 3> lost,
               std::array<DWORD, 3> counts) {
    Bytes b(32);
    PutLittleD(b, 0, rx);
    PutLittleD(b, 4, tx);
    for (size_t i = 0; i < 3; ++i) {
        PutLittleW(b, 8 + 2 * i, jitter[i]);
        PutLittleW(b, 14 + 2 * i, lost[i]);
        PutLittleD(b, 20 + 4 * i, counts[i]);
    }
    return b;
}

// A 22-byte RTCP block: far-end jitter and fraction lost (average, minimum,
// maximum), far-end lost, network delay average, minimum and maximum.
Bytes RtcpBlock(std::array<WORD, 3> jitter, std::array<WORD, 3> lost, DWORD count,
                std::array<WORD, 3> delay) {
    Bytes b(22);
    for (size_t i = 0; i < 3; ++i) {
        PutLittleW(b, 2 * i, jitter[i]);
        PutLittleW(b, 6 + 2 * i, lost[i]);
        PutLittleW(b, 16 + 2 * i, delay[i]);
    }
    PutLittleD(b, 12, count);
    return b;
}

TEST_P(Quality, MosOlderRecordCodesAndCsv) {
    const struct {
        Bytes body;
        Rows rows;
        Lines csv;
    } cases[] = {
        {{0, 93, 42, 38, 44, 44},
         {{u"Parameter", u"Value"},
          {u"Threshold:", u"FAIL"},
          {u"R factor avg.:", u"93 "},
          {u"MOS avg.:", u"4.2 "},
          {u"MOS min.:", u"3.8 "},
          {u"MOS max.:", u"4.4 "},
          {u"MOS ideal:", u"4.4 "}},
         {u";Threshold:;FAIL;", u";R factor avg.:;93 ;", u";MOS avg.:;4,2 ;", u";MOS min.:;3,8 ;",
          u";MOS max.:;4,4 ;", u";MOS ideal:;4,4 ;"}},
        // Omitted fields leave no row; 200 is "OK" in the older coding; the
        // four codes above show their sentinel texts.
        {{200, 251, 252, 253, 254, 255},
         {{u"Parameter", u"Value"},
          {u"Threshold:", u"OK"},
          {u"MOS avg.:", u"Overflow (>>>)"},
          {u"MOS min.:", u"Not used (n/u)"},
          {u"MOS max.:", u"Not available (n/a)"},
          {u"MOS ideal:", u"Not received (n/r)"}},
         {u";Threshold:;OK;", u";MOS avg.:;Overflow (>>>);", u";MOS min.:;Not used (n/u);",
          u";MOS max.:;Not available (n/a);", u";MOS ideal:;Not received (n/r);"}},
        {{251, 251, 251, 251, 251, 251}, {{u"Parameter", u"Value"}}, {}},
        // A short body: the fields it holds.
        {{1, 70},
         {{u"Parameter", u"Value"}, {u"Threshold:", u"OK"}, {u"R factor avg.:", u"70 "}},
         {u";Threshold:;OK;", u";R factor avg.:;70 ;"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.body));
        ASSERT_NE(Open({{123, c.body}}), nullptr);
        CSpreadSheet* grid = ShowGrid(123, IDC_VOIP_MOS_GRID);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(GridTexts(grid), c.rows);
        if (c.rows.size() > 1) {
            EXPECT_EQ(CellColour(grid, 1, 1, true), kNone);
        }
        EXPECT_EQ(Records(), c.csv);
    }
}

// Rows come from the fields present in either direction; each value stands
// in its own label's row, verdicts coloured in their cell only.
TEST_P(Quality, MosBothDirections) {
    // Tx: OK, R factor 80, MOS min omitted; Rx: FAIL, R factor omitted, MOS
    // avg 254, the rest present.
    const Bytes body = {2, 80, 41, 251, 44, 45, 1, 251, 254, 37, 43, 44};
    ASSERT_NE(Open({{375, body}, {375, {0, 90, 251, 251, 251, 251, 7, 251, 251, 251, 251, 251}}}), nullptr);
    CSpreadSheet* grid = ShowGrid(375, IDC_VOIP_MOS_GRID);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(GridTexts(grid), (Rows{{u"Parameter", u"Rx", u"Tx"},
                                     {u"Threshold:", u"FAIL", u"OK"},
                                     {u"R factor avg.:", u"", u"80 "},
                                     {u"MOS avg.:", u"Not available (n/a)", u"4.1 "},
                                     {u"MOS min.:", u"3.7 ", u""},
                                     {u"MOS max.:", u"4.3 ", u"4.4 "},
                                     {u"MOS ideal:", u"4.4 ", u"4.5 "}}));
    EXPECT_EQ(CellColour(grid, 1, 1, true), kRed);
    EXPECT_EQ(CellColour(grid, 1, 1, false), kWhite);
    EXPECT_EQ(CellColour(grid, 1, 2, true), kGreen);
    EXPECT_EQ(CellColour(grid, 1, 2, false), kBlack);
    EXPECT_EQ(CellColour(grid, 1, 0, true), kNone);
    EXPECT_EQ(CellColour(grid, 2, 2, true), kNone);
    // Verdict 7 reads "Not possible" uncoloured; verdict 0 leaves its cell empty.
    grid = ShowGrid(375, IDC_VOIP_MOS_GRID, 1);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(GridTexts(grid), (Rows{{u"Parameter", u"Rx", u"Tx"},
                                     {u"Threshold:", u"Not possible", u""},
                                     {u"R factor avg.:", u"", u"90 "}}));
    EXPECT_EQ(CellColour(grid, 1, 1, true), kNone);
    // One line per row, Rx then Tx, each in its own field.
    EXPECT_EQ(Records(),
              (Lines{u";Threshold:;FAIL;OK;", u";R factor avg.:;;80 ;",
                     u";MOS avg.:;Not available (n/a);4,1 ;", u";MOS min.:;3,7 ;;", u";MOS max.:;4,3 ;4,4 ;",
                     u";MOS ideal:;4,4 ;4,5 ;", u";Threshold:;Not possible;;", u";R factor avg.:;;90 ;"}));
}

TEST_P(Quality, RtpBlockAndVerdicts) {
    const Bytes block =
        RtpBlock(1500, 0xFFFFFFFB, {12, 0xFFFB, 0xFFFF}, {7, 125, 0xFFFE}, {3, 0xFFFFFFFC, 0});
    Bytes verdicts(1, 0x55);
    verdicts.insert(verdicts.end(), block.begin(), block.end());
    verdicts.push_back(0); // loss verdict
    verdicts.push_back(2); // jitter verdict
    ASSERT_NE(Open({{124, block}, {376, verdicts}}), nullptr);
    const Rows blockRows = {{u"Packets Rx:", u"1500 "},
                            {u"Packet jitter avg.:", u"12  ms"},
                            {u"Packet jitter max.:", u"Not received (n/r)"},
                            {u"Near end fraction lost avg.:", u"0.07  %"},
                            {u"Near end fraction lost min.:", u"1.25  %"},
                            {u"Near end fraction lost max.:", u"Not available (n/a)"},
                            {u"RTP lost:", u"3 "},
                            {u"RTP drop:", u"Overflow (>>>)"},
                            {u"RTP error:", u"0 "}};
    Rows rows = {{u"Parameter", u"Value"}};
    rows.insert(rows.end(), blockRows.begin(), blockRows.end());
    EXPECT_EQ(GridTexts(ShowGrid(124, IDC_VOIP_RTP_GRID)), rows);
    CSpreadSheet* grid = ShowGrid(376, IDC_VOIP_RTP_GRID);
    ASSERT_NE(grid, nullptr);
    rows.insert(rows.begin() + 1, {u"Jitter threshold:", u"OK"});
    EXPECT_EQ(GridTexts(grid), rows);
    EXPECT_EQ(CellColour(grid, 1, 1, true), kGreen);
    EXPECT_EQ(CellColour(grid, 1, 0, true), kNone);
    const Lines blockLines = {u";Packets Rx:;1500 ;",
                              u";Packet jitter avg.:;12 ;ms;",
                              u";Packet jitter max.:;Not received (n/r);ms;",
                              u";Near end fraction lost avg.:;0,07 ;%;",
                              u";Near end fraction lost min.:;1,25 ;%;",
                              u";Near end fraction lost max.:;Not available (n/a);%;",
                              u";RTP lost:;3 ;",
                              u";RTP drop:;Overflow (>>>);",
                              u";RTP error:;0 ;"};
    EXPECT_EQ(Records(), Joined(Joined(blockLines, {u";Jitter threshold:;OK;"}), blockLines));
}

// The older RTP record arrives flagged and big-endian: converted once at
// intake, its six rows whatever the values, and no CSV lines.
TEST_P(Quality, OlderRtpRecordConvertedOnce) {
    Bytes body(24);
    body[0] = 0x11;
    PutBigW(body, 1, 0x2233);
    PutBigD(body, 4, 0x80000000u);
    PutBigW(body, 8, 20);
    PutBigW(body, 10, 300);
    PutBigD(body, 12, 0xFFFFFFFFu);
    PutBigD(body, 16, 0xFFFFFFFFu);
    PutBigD(body, 20, 65536 + 2);
    ASSERT_NE(Open({{kFlagged | 80, body}, {124, RtpBlock(9, 9, {1, 1, 1}, {1, 1, 1}, {1, 1, 1})}}), nullptr);
    const Rows expected = {{u"Parameter", u"Value"},
                           {u"Packets Rx:", u"2147483648"},
                           {u"Packet jitter current:", u"20 ms"},
                           {u"Packet jitter max.:", u"300 ms"},
                           {u"RTP lost:", u"---"},
                           {u"RTP drop:", u"---"},
                           {u"RTP error:", u"65538"}};
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_EQ(GridTexts(ShowGrid(80, IDC_VOIP_RTP_GRID)), expected);
        ShowGrid(124, IDC_VOIP_RTP_GRID);
    }
    // Only the newer record writes lines; the older one keeps its values.
    const std::u16string csv = ExportCsv();
    EXPECT_EQ(csv.find(u"Packet jitter current"), std::u16string::npos);
    EXPECT_NE(csv.find(u";Packets Rx:;9 ;"), std::u16string::npos);
    EXPECT_EQ(GridTexts(ShowGrid(80, IDC_VOIP_RTP_GRID)), expected);
}

TEST_P(Quality, RtcpBlockDelayAndVerdicts) {
    const Bytes block = RtcpBlock({12, 0xFFFB, 0xFFFD}, {125, 0, 0xFFFB}, 0xFFFFFFFE, {15, 0xFFFB, 0xFFFF});
    Bytes verdicts = block;
    verdicts.push_back(2); // loss verdict
    verdicts.push_back(1); // jitter verdict
    Bytes omitted =
        RtcpBlock({0xFFFB, 0xFFFB, 0xFFFB}, {0xFFFB, 0xFFFB, 0xFFFB}, 0xFFFFFFFB, {0xFFFB, 0xFFFB, 0xFFFB});
    omitted.push_back(0);
    omitted.push_back(0);
    ASSERT_NE(Open({{125, block}, {377, verdicts}, {377, omitted}}), nullptr);
    const Rows blockRows = {
        {u"Far end jitter avg.:", u"12  ms"},           {u"Far end jitter max.:", u"Not used (n/u)"},
        {u"Far end fraction lost avg.:", u"1.25  %"},   {u"Far end fraction lost min.:", u"0.00  %"},
        {u"Far end lost:", u"Not available (n/a)"},     {u"Network delay avg.:", u"7 ms"},
        {u"Network delay max.:", u"Not received (n/r)"}};
    Rows rows = {{u"Parameter", u"Value"}};
    rows.insert(rows.end(), blockRows.begin(), blockRows.end());
    EXPECT_EQ(GridTexts(ShowGrid(125, IDC_VOIP_RTCP_GRID)), rows);
    CSpreadSheet* grid = ShowGrid(377, IDC_VOIP_RTCP_GRID);
    ASSERT_NE(grid, nullptr);
    rows.insert(rows.begin() + 1, {{u"Jitter threshold:", u"FAIL"}, {u"RTP Loss threshold:", u"OK"}});
    EXPECT_EQ(GridTexts(grid), rows);
    EXPECT_EQ(CellColour(grid, 1, 1, true), kRed);
    EXPECT_EQ(CellColour(grid, 1, 1, false), kWhite);
    EXPECT_EQ(CellColour(grid, 2, 1, true), kGreen);
    EXPECT_EQ(CellColour(grid, 2, 0, true), kNone);
    EXPECT_EQ(GridTexts(ShowGrid(377, IDC_VOIP_RTCP_GRID, 1)), (Rows{{u"Parameter", u"Value"}}));
    const Lines blockLines = {
        u";Far end jitter avg.:;12 ;ms;",           u";Far end jitter max.:;Not used (n/u);ms;",
        u";Far end fraction lost avg.:;1,25 ;%;",   u";Far end fraction lost min.:;0,00 ;%;",
        u";Far end lost:;Not available (n/a);",     u";Network delay avg.:;7 ms;",
        u";Network delay max.:;Not received (n/r);"};
    // The third record, every field omitted, writes nothing.
    EXPECT_EQ(
        Records(),
        Joined(Joined(blockLines, {u";Jitter threshold:;FAIL;", u";RTP Loss threshold:;OK;"}), blockLines));
}

// The verdict colours as painted: the right half of each cell beyond its text.
TEST_P(Quality, VerdictCellsArePainted) {
    ASSERT_NE(Open({{375, {2, 80, 41, 40, 44, 45, 1, 80, 41, 40, 44, 45}}}), nullptr);
    CMDlgView* shown = MediaPages::Show(u"VoIP call", 375);
    ASSERT_NE(shown, nullptr);
    const std::filesystem::path png = tmp / "mos.png";
    ASSERT_TRUE(qx::testkit::RenderToPng(shown->GetSafeHwnd(), png.string()));
    EXPECT_GT(std::filesystem::file_size(png), 0u);
    CSpreadSheet* grid = Grid(IDC_VOIP_MOS_GRID);
    ASSERT_NE(grid, nullptr);
    for (const auto& [column, colour] : {std::pair{1, kRed}, std::pair{2, kGreen}}) {
        CRect cell;
        ASSERT_TRUE(grid->GetCellRect(1, column, &cell));
        EXPECT_EQ(
            qx::testkit::PixelAt(grid->GetSafeHwnd(), cell.left + cell.Width() * 3 / 4, cell.CenterPoint().y),
            colour)
            << column;
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, Quality, ::testing::Values(5, 6));

} // namespace voipquality_test
} // namespace mediatest
