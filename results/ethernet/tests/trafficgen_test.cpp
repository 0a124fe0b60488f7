// The traffic generator page through the test host: its four grids, the
// bandwidth and rate rules, the decimal comma of its CSV, the MAC NOK row,
// the status colours and the test error of a failed test.
#include "eth_host.h"

#include "ethresource.h"

#include <gtest/gtest.h>

namespace trafficgen_test {

using namespace ethtest;
using viewerhost::CsvLines;
using viewerhost::CsvSection;
using viewerhost::GridTexts;
using viewerhost::Rec;
using Rows = std::vector<std::vector<std::u16string>>;

// Body offset of the configuration block. The bytes before it hold the result flag at 0 and the
// test error fields that the failed test sets at 3 to 5.
constexpr size_t kConfig = 8;

// Body offset of the result block, whose first byte is the destination status. The default branch
// serves type 624, the one other layout these tests build; a further type needs its own case, or
// its results land at the wrong offset.
size_t ResultAt(WORD type) {
    switch (type) {
    case 523:
        return 74;
    case 441:
        return 105;
    case 460:
        return 106;
    case 474:
        return 139;
    default:
        return 140;
    }
}

// A record whose test ran (result flag 1), mode 0 for 1:02:03, frame size
// 512, own IPv4 192.0.0.10, destination reached.
Bytes Body(WORD type, DWORD bandwidth = 5000) {
    Bytes b = ZeroBody(type);
    b[0] = 1;
    // Type 624 has one more byte at the front of its configuration, so the fields set below move
    // up by one.
    const size_t shift = type == 624 ? 1 : 0;
    // For type 624 the bandwidth argument is ignored, because its value sits one byte later behind
    // a prefix byte; a test of that layout sets both itself.
    if (type != 624) SetD(b, kConfig, bandwidth);
    // Seconds come first, then minutes and hours: {3, 2, 1, 0} shows as 1:02:03. The mode byte
    // just before stays 0, which is the timed mode.
    SetBytes(b, kConfig + 5 + shift, {3, 2, 1, 0});
    SetW(b, kConfig + 13 + shift, 512);
    b[kConfig + 15 + shift] = 17;
    // Stored last part first, so these bytes show as 192.0.0.10.
    SetBytes(b, kConfig + 16 + shift, {10, 0, 0, 192});
    b[kConfig + 36 + shift] = 1; // VLAN 1, id 0
    b[kConfig + 39 + shift] = 0xFB;
    b[ResultAt(type)] = 1;
    return b;
}

// Runs each test on records of versions 5 and 6, the test parameter, by opening a one-record
// protocol in the host and reading back the page's grids and its CSV section.
class TrafficGen : public EthPages, public ::testing::WithParamInterface<int> {
protected:
    // False when the protocol does not open or the tab cannot be selected. Callers assert it,
    // since the grids would otherwise not be those of this record.
    bool Show(WORD type, const Bytes& body) {
        const int version = GetParam();
        return OpenProtocol(version, {Rec(version, type, body)}) && SelectTab(u"Traffic gen.");
    }
    std::u16string Csv() { return CsvSection(ExportCsv(), u"Traffic gen."); }
    std::u16string Cell(int grid, int row, int column) {
        const Rows rows = GridTexts(Grid(grid));
        return size_t(row) < rows.size() && size_t(column) < rows[row].size() ? rows[row][column] : u"<none>";
    }
};

TEST_P(TrafficGen, FailedTestShowsConfigurationAndItsError) {
    Bytes b = Body(523);
    // Only the flag is cleared. The result block from Body is still in the record, with status 1,
    // so the header-only common and connection grids below show that the flag decides.
    b[0] = 0;
    b[3] = 1; // test error code
    b[4] = 1; // exit status present
    b[5] = 2; // configuration check text 2
    ASSERT_TRUE(Show(523, b));
    EXPECT_EQ(GridTexts(Grid(IDC_TG_CONFIG_GRID)), (Rows{{u"Parameter", u"Value"},
                                                         {u"Layer:", u"L1"},
                                                         {u"Bandwidth:", u"5 Mbit/s"},
                                                         {u"Mode:", u"Time"},
                                                         {u"Duration:", u"1:02:03"},
                                                         {u"Frame size:", u"512 Byte"},
                                                         {u"Own MAC check:", u"No check"},
                                                         {u"L2 - Destination MAC:", u"00:00:00:00:00:00"},
                                                         {u"L2 - VPI:", u"0"},
                                                         {u"L2 - VCI:", u"0"},
                                                         {u"L3 - IP mode:", u"Static IP"},
                                                         {u"L3 - IP protocol:", u"0x11"},
                                                         {u"L3 - Own IPv4:", u"192.0.0.10"},
                                                         {u"L3 - Destination IPv4:", u"0.0.0.0"},
                                                         {u"L3 - Net mask:", u"0.0.0.0"},
                                                         {u"L3 - Gateway:", u"0.0.0.0"},
                                                         {u"L4 - Own UDP port:", u"0"},
                                                         {u"L4 - Destination UDP port:", u"0"},
                                                         {u"Follow-up time:", u"0 s"},
                                                         {u"TTL:", u"0"}}));
    const Rows statistics = GridTexts(Grid(IDC_TG_STATISTICS_GRID));
    ASSERT_EQ(statistics.size(), 3u);
    EXPECT_EQ(statistics[1][0], u"Test Error:");
    EXPECT_EQ(statistics[2][0], u"Exit status:");
    EXPECT_EQ(statistics[2][1], u"Config error frame size IPv6 (DSL)");
    EXPECT_EQ(GridTexts(Grid(IDC_TG_COMMON_GRID)).size(), 1u);
    EXPECT_EQ(GridTexts(Grid(IDC_TG_CONNECTION_GRID)).size(), 1u);
    // The title, the 19 configuration rows, three VLAN lines and two error lines make 25. The VLAN
    // lines are in the CSV only: this layout's configuration grid above has none.
    const std::vector<std::u16string> lines = CsvLines(Csv());
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[2], u";Bandwidth:;5;Mbit/s;");
    EXPECT_EQ(lines[5], u";Frame size:;512;Byte;");
    EXPECT_EQ(lines[19], u";TTL:;0;");
    // Searching backwards from position 0 can match only at the start, so this checks the line's
    // prefix.
    EXPECT_EQ(lines[20].rfind(u";VLAN", 0), 0u);
    EXPECT_EQ(lines[21], u";VLAN1 ID:;0;");
    EXPECT_EQ(lines[22].rfind(u";VLAN1 TPID:;", 0), 0u);
    EXPECT_EQ(lines[23].rfind(u";Test Error:;", 0), 0u);
    EXPECT_EQ(lines[24], u";Exit status:;Config error frame size IPv6 (DSL);");
}

// The kbit/s are divided by 1000 and cut, not rounded, and a result of 0 becomes 1: 999 and 1999
// both give 1, 2000 gives 2.
TEST_P(TrafficGen, BandwidthIsWholeMegabitsAndNeverZero) {
    for (auto [kbits, text] : {std::pair{0u, u"1"}, {999u, u"1"}, {1999u, u"1"}, {2000u, u"2"}}) {
        ASSERT_TRUE(Show(460, Body(460, kbits)));
        EXPECT_EQ(Cell(IDC_TG_CONFIG_GRID, 2, 1), std::u16string(text) + u" Mbit/s");
        EXPECT_NE(Csv().find(u";Bandwidth:;" + std::u16string(text) + u";Mbit/s;\n"), std::u16string::npos);
    }
}

TEST_P(TrafficGen, PrefixedBandwidthAndModesWithoutAFourthRow) {
    Bytes b = Body(624);
    // The prefix byte, followed by the bandwidth in kbit/s: 100000 shows as 100.000 MBit/s.
    b[kConfig] = 2;
    SetD(b, kConfig + 1, 100000);
    // Neither mode has a row of its own between mode and frame size. The duration bytes set by
    // Body are still in the record but must not show.
    for (BYTE mode : {BYTE(2), BYTE(7)}) {
        b[kConfig + 5] = mode;
        ASSERT_TRUE(Show(624, b));
        const Rows rows = GridTexts(Grid(IDC_TG_CONFIG_GRID));
        EXPECT_EQ(Rows(rows.begin() + 1, rows.begin() + 5),
                  (Rows{{u"Layer:", u"L1"},
                        {u"Bandwidth:", u"100.000 MBit/s"},
                        {u"Mode:", mode == 2 ? u"Endless" : u"!!! Unknown value !!!"},
                        {u"Frame size:", u"512 Byte"}}));
        // Value and unit share one CSV field here, while the other layouts write the unit as a
        // separate field.
        EXPECT_NE(Csv().find(u";Bandwidth:;100.000 MBit/s;\n;Mode:;"), std::u16string::npos);
    }
    // The prefixed layout's VLAN rows come after the MAC check on screen.
    const Rows rows = GridTexts(Grid(IDC_TG_CONFIG_GRID));
    // The page still shows the last record of the loop, mode 7. Without a duration row, VCI is at
    // index 8, one lower than in a timed test.
    EXPECT_EQ(rows[8][0], u"L2 - VCI:");
    EXPECT_EQ(rows[9], (std::vector<std::u16string>{u"L2 - VLAN mode:", u"VLAN 1"}));
    EXPECT_EQ(rows[10], (std::vector<std::u16string>{u"L2 - VLAN1 ID:", u"0"}));
}

TEST_P(TrafficGen, RatesLossAndMacNokWithDecimalCommaInTheCsv) {
    Bytes b = Body(474);
    const size_t r = ResultAt(474);
    // Rates below 1000 kbit/s are raised to 1.000 Mbit/s, so 0 here and 999 below show the same as
    // exactly 1000.
    SetD(b, r + 17, 0);     // Tx line rate
    SetD(b, r + 25, 12345); // Rx line rate
    SetD(b, r + 21, 999);   // Tx frame rate
    // The Rx frame rate is stored after the loss fields, apart from the other three rates.
    SetD(b, r + 63, 1000);  // Rx frame rate
    // Above the signed 32-bit range, so the counter has to be shown as unsigned.
    SetD(b, r + 29, 4000000000u);
    // A reserved value that shows as the text "Not received (n/r)" instead of a number.
    SetD(b, r + 41, 0xFFFFFFFF);
    SetD(b, r + 57, 7);
    // Hundredths of a percent: 12345 shows as 123.45 %, and as 123,45 in the CSV.
    SetW(b, r + 61, 12345);
    SetBytes(b, r + 13, {5, 4, 3, 0});
    ASSERT_TRUE(Show(474, b));
    EXPECT_EQ(GridTexts(Grid(IDC_TG_STATISTICS_GRID)),
              (Rows{{u"Statistics", u"Tx", u"Rx"},
                    {u"Line rate:", u"1.000 Mbit/s", u"12.345 Mbit/s"},
                    {u"Frame rate:", u"1.000 Mbit/s", u"1.000 Mbit/s"},
                    {u"Frames OK:", u"0", u"4000000000"},
                    {u"Frames other:", u"0", u"0"},
                    {u"Frames pause:", u"0", u"0"},
                    {u"Frames error:", u"-", u"0"},
                    {u"Frame error - ethernet FCS:", u"-", u"0"},
                    {u"Frame error - payload:", u"-", u"0"},
                    {u"Frame error - MAC NOK/different:", u"-", u"Not received (n/r)"}}));
    EXPECT_EQ(GridTexts(Grid(IDC_TG_COMMON_GRID)), (Rows{{u"Common", u"Value"},
                                                         {u"Test time:", u"3:04:05"},
                                                         {u"Frame loss absolute:", u"7"},
                                                         {u"Frame loss relative:", u"123.45 %"}}));
    // One search string spans the common, statistics and connection values, so it also fixes their
    // order in the export.
    const std::u16string csv = Csv();
    EXPECT_NE(
        csv.find(
            u";Test time:;3:04:05;\n;Frame loss absolute:;7;\n;Frame loss relative:;123,45;%;\n"
            u";Tx;Rx;\n;Line rate:;1,000;Mbit/s;12,345;Mbit/s;\n;Frame rate:;1,000;Mbit/s;1,000;Mbit/s;\n"
            u";Frames OK:;0;4000000000;\n;Frames other:;0;0;\n;Frames pause:;0;0;\n"
            u";Frames error:;-;0;\n;Frame error - ethernet FCS:;-;0;\n;Frame error - payload:;-;0;\n"
            u";Frame error - MAC NOK/different:;-;Not received (n/r);\n;Destination reached:;Yes;\n"),
        std::u16string::npos);
    // Addresses keep their points.
    EXPECT_NE(csv.find(u";L3 - Own IPv4:;192.0.0.10;\n"), std::u16string::npos);

    // Another reserved value: it removes the MAC NOK row from grid and CSV, leaving nine rows
    // instead of ten.
    SetD(b, r + 41, 0xFFFFFFFB);
    ASSERT_TRUE(Show(474, b));
    EXPECT_EQ(GridTexts(Grid(IDC_TG_STATISTICS_GRID)).size(), 9u);
    EXPECT_EQ(Csv().find(u"MAC NOK"), std::u16string::npos);
}

TEST_P(TrafficGen, DestinationReachedColours) {
    struct Case {
        BYTE status;
        const char16_t* text;
        // CLR_DEFAULT marks a status without colours of its own.
        COLORREF bk;
        COLORREF fg;
        const char16_t* line;
    } cases[] = {
        {1, u"Yes", RGB(0, 255, 0), RGB(0, 0, 0), u";Destination reached:;Yes;\n"},
        {4, u"No", RGB(255, 0, 0), RGB(255, 255, 255), u";Destination reached:;No;\n"},
        {3, u"Active", CLR_DEFAULT, CLR_DEFAULT, u";Destination reached:;Active;\n"},
        {9, u"", CLR_DEFAULT, CLR_DEFAULT, u";Destination reached:;\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.status));
        Bytes b = Body(441);
        b[ResultAt(441)] = c.status;
        ASSERT_TRUE(Show(441, b));
        CSpreadSheet* grid = Grid(IDC_TG_CONNECTION_GRID);
        EXPECT_EQ(Cell(IDC_TG_CONNECTION_GRID, 1, 0), u"Destination reached:");
        EXPECT_EQ(Cell(IDC_TG_CONNECTION_GRID, 1, 1), c.text);
        // Must come before the colour checks, which use the pointer directly.
        ASSERT_NE(grid, nullptr);
        if (c.bk != CLR_DEFAULT) {
            EXPECT_EQ(grid->GetItemBkColour(1, 1), c.bk);
            EXPECT_EQ(grid->GetItemFgColour(1, 1), c.fg);
        } else {
            // Without a status colour the value cell must have the same background as its label
            // cell, whatever that colour is.
            EXPECT_EQ(grid->GetItemBkColour(1, 1), grid->GetItemBkColour(1, 0));
        }
        EXPECT_NE(Csv().find(c.line), std::u16string::npos);
    }
}

TEST_P(TrafficGen, FlaggedRecordShowsHeadersAndExportsItsTitle) {
    // The body is complete and its result flag is 1, so it is the 0x8000 bit in the type alone
    // that keeps the fields from showing.
    ASSERT_TRUE(Show(0x8000 | 441, Body(441)));
    for (int id : {IDC_TG_CONFIG_GRID, IDC_TG_COMMON_GRID, IDC_TG_STATISTICS_GRID, IDC_TG_CONNECTION_GRID})
        EXPECT_EQ(GridTexts(Grid(id)).size(), 1u);
    EXPECT_EQ(Csv(), u"Traffic gen.;\n");
}

TEST_P(TrafficGen, ShortRecordShowsTheFieldsItHolds) {
    // Cut inside the result block: the counters it holds show, the rest of
    // the statistics stays empty and no port block is shown.
    Bytes b = Body(460);
    const size_t r = ResultAt(460);
    SetD(b, r + 1, 11);
    SetD(b, r + 29, 22);
    // The cut falls right after the four-byte Rx counter at r + 29, the last field that is still
    // whole.
    b.resize(r + 33);
    ASSERT_TRUE(Show(460, b));
    EXPECT_EQ(Cell(IDC_TG_CONFIG_GRID, 2, 1), u"5 Mbit/s");
    const Rows statistics = GridTexts(Grid(IDC_TG_STATISTICS_GRID));
    ASSERT_EQ(statistics.size(), 10u);
    EXPECT_EQ(statistics[3], (std::vector<std::u16string>{u"Frames OK:", u"11", u"22"}));
    EXPECT_EQ(statistics[4], (std::vector<std::u16string>{u"Frames other:", u"0", u""}));
    // The MAC NOK counter at r + 41 is lost. Its row stays with an empty cell, unlike the row that
    // a stored 0xFFFFFFFB removes, and it must not read as "Not received".
    EXPECT_EQ(statistics[9], (std::vector<std::u16string>{u"Frame error - MAC NOK/different:", u"-", u""}));
    EXPECT_EQ(GridTexts(Grid(IDC_TG_COMMON_GRID))[3],
              (std::vector<std::u16string>{u"Frame loss relative:", u""}));
    // Header and destination status, which is the first byte of the result block and so survives
    // the cut.
    EXPECT_EQ(GridTexts(Grid(IDC_TG_CONNECTION_GRID)).size(), 2u);
    EXPECT_EQ(Csv().find(u"Not received"), std::u16string::npos);
}

INSTANTIATE_TEST_SUITE_P(Versions, TrafficGen, ::testing::Values(5, 6));

} // namespace trafficgen_test
