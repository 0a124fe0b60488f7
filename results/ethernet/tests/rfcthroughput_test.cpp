// The RFC 2544 throughput page through the test host: one record per entry
// layout with its grid, bars and CSV section, in both container versions;
// the verdict cells' colours, the y scale, the threshold rows and the
// bounds of counts and record lengths.
#include "eth_host.h"

#include "ethresource.h"
#include "rfcthroughput_data.h"
#include "rfcbargraphpage.h"

#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace rfcthroughput_test {

namespace fs = std::filesystem;
using namespace ethtest;
using viewerhost::CsvLines;
using viewerhost::CsvSection;
using viewerhost::GridTexts;
using viewerhost::Rec;
using Rows = std::vector<std::vector<std::u16string>>;
using Lines = std::vector<std::u16string>;

// A slot at body offset `at`: its frame size at sizeAt, dwords at their
// offsets in the slot.
void SetSlot(Bytes& b, size_t at, int sizeAt, WORD size,
             std::initializer_list<std::pair<int, DWORD>> dwords) {
    // The offset of the frame size is a parameter because the layouts differ: 4, 6 and 38 are used
    // below. Only the named fields are written, so callers add words and verdict bytes themselves
    // and everything else keeps the zeros of the body.
    SetW(b, at + size_t(sizeAt), size);
    for (const auto& [offset, value] : dwords)
        SetD(b, at + size_t(offset), value);
}

// The test parameter is the container version, 5 or 6; each layout must read the same in both.
class Throughput : public EthPages, public ::testing::WithParamInterface<int> {
protected:
    // Returns null when the protocol does not open or the selected page is of another class. Type
    // 335 has a tab of its own, the other types sit in the port group. The mask drops the flag bit
    // 0x8000 for this choice only; the type passed on to the record and to SelectInGroup keeps it.
    CRfc2544Throughput* Show(WORD type, const Bytes& body) {
        const int version = GetParam();
        if (!OpenProtocol(version, {Rec(version, type, body)})) return nullptr;
        CMDlgView* page =
            (type & 0x7FFF) == 335 ? SelectTab(u"Throughput") : SelectInGroup(u"RFC Port1>2", type);
        return dynamic_cast<CRfc2544Throughput*>(page);
    }
    // Runs a full export and splits the section with this caption into lines. Tests read what they
    // need from the page pointer before calling it, because the export replaces the page.
    Lines Csv(const std::u16string& caption) { return CsvLines(CsvSection(ExportCsv(), caption)); }
};

TEST_P(Throughput, OwnTabOfTheOldestRecordWithWholePercentBars) {
    Bytes b = ZeroBody(335);
    // The first byte is the slot count here, not a direction as in the later types.
    b[0] = 3;
    b[1] = 30, b[2] = 1;                     // 01:30
    // Byte 5 selects a rate instead of a percentage, and the dword is in thousandths: 100 gives
    // 0.1 Mbit/s.
    b[5] = 1, SetD(b, 6, 100);               // accuracy 0.1 Mbit/s
    // The limit is stored in hundredths of a percent but shown without its fraction, so 9999 reads
    // 99 %.
    b[12] = 1, b[13] = 0, SetW(b, 18, 9999); // user-defined 99 %
    // Slots are 21 bytes long, hence the starts 20, 41 and 62. The reached count is at 6 and the
    // theoretical one at 10, the reverse of their column order.
    SetSlot(b, 20, 4, 64, {{6, 1000}, {10, 2000}, {16, 99990}});
    // Reached rate in hundredths of a percent at 14, success flag at 20.
    SetW(b, 20 + 14, 9999), b[20 + 20] = 1;
    SetSlot(b, 41, 4, 128, {}), SetW(b, 41 + 14, 5000);
    SetSlot(b, 62, 4, 256, {}), SetW(b, 62 + 14, 10000);
    CRfc2544Throughput* page = Show(335, b);
    ASSERT_TRUE(page);
    // One fixed row, since the column titles of this type carry their units; the later layouts
    // have a second row for them.
    EXPECT_EQ(page->m_gridResult.GetFixedRowCount(), 1);
    EXPECT_EQ(GridTexts(&page->m_gridResult),
              (Rows{{u"Frame size (Bytes)", u"Theoretical TP (Frames/s)", u"Reached TP (Frames/s)",
                     u"Reached rate", u"Tx rate", u"Succeeded"},
                    {u"64", u"2000", u"1000", u"99.99 %", u"99.990 Mbit/s", u"Yes"},
                    {u"128", u"0", u"0", u"50.00 %", u"0.000 Mbit/s", u"No"},
                    {u"256", u"0", u"0", u"100.00 %", u"0.000 Mbit/s", u"No"}}));
    // The grid shows 99.99 % for the first slot, but the bar is cut to 99, not rounded to 100.
    EXPECT_EQ(GraphBars(page->m_graph),
              (std::vector<GraphBar>{{99, 64, 0, 0, 0}, {50, 128, 0, 0, 0}, {100, 256, 0, 0, 0}}));
    EXPECT_EQ(page->m_graph.m_fYMax, 100.0f);
    // The graph keeps eight places although only three bars are filled.
    EXPECT_EQ(page->m_graph.m_nCount, 8u);
    EXPECT_FALSE(page->m_graph.m_bSecondValue);
    EXPECT_EQ(page->m_graph.m_strYUnit, u"%");
    EXPECT_EQ(page->m_graph.m_strTitle, u"Throughput");
    EXPECT_EQ(page->m_graph.m_strXUnit, u"Bytes");
    EXPECT_EQ(GridTexts(&page->m_gridSetup), (Rows{{u"Parameter", u"Value"},
                                                   {u"Duration [mm:ss]", u"01:30"},
                                                   {u"Result accuracy:", u"0.1 Mbit/s"},
                                                   {u"Max. data rate:", u"User def. for all frames"},
                                                   {u"User def. max. data rate:", u"99 %"}}));
    // The set-up rows come first and the results follow under their own header line, without the
    // "Parameter" heading of the grid.
    EXPECT_EQ(
        Csv(u"Throughput"),
        (Lines{u"Throughput;", u";Duration [mm:ss];01:30;", u";Result accuracy:;0.1 Mbit/s;",
               u";Max. data rate:;User def. for all frames;", u";User def. max. data rate:;99 %;",
               u";Frame size (Bytes);Theoretical TP (Frames/s);Reached TP (Frames/s);Reached rate;Tx rate;"
               u"Succeeded;",
               u";64;2000;1000;99.99 %;99.990 Mbit/s;Yes;", u";128;0;0;50.00 %;0.000 Mbit/s;No;",
               u";256;0;0;100.00 %;0.000 Mbit/s;No;"}));
}

TEST_P(Throughput, TwoPortRecordWithUnitRowAndLinesOnTheAxis) {
    Bytes b = ZeroBody(351);
    // From this type on, byte 0 is the direction, which makes the caption "RFC Port1>2". The count
    // is at byte 1.
    b[0] = 1, b[1] = 1;
    // Selector 0 means a percentage, taken from the word at 5 in hundredths: 5050 gives 50.50 %.
    b[2 + 4] = 0, SetW(b, 2 + 4 + 5, 5050); // accuracy 50.50 %
    b[2 + 11] = 0;                          // max. data rate from common: no user row
    SetSlot(b, 21, 4, 1518, {{6, 812}, {10, 8127}, {16, 500000}});
    // Reached rate 1000 is 10.00 %. Byte 20 is now the pause flag and success has moved to byte
    // 21, so the two are given different values to catch a mix-up.
    SetW(b, 21 + 14, 1000), b[21 + 20] = 1, b[21 + 21] = 0;
    CRfc2544Throughput* page = Show(351, b);
    ASSERT_TRUE(page);
    // On screen the units have a row of their own and Tx rate stands before reached rate.
    EXPECT_EQ(GridTexts(&page->m_gridResult),
              (Rows{{u"Tx Frames", u"Theoretical TP", u"Reached TP", u"Tx rate", u"Reached rate", u"Paused",
                     u"Succeeded"},
                    {u"(Bytes)", u"(Frames/s)", u"(Frames/s)", u"", u"", u"", u""},
                    {u"1518", u"8127", u"812", u"500.000 Mbit/s", u"10.00 %", u"Yes", u"No"}}));
    EXPECT_TRUE(page->m_graph.m_bSecondValue);
    // The bar height is the reached rate of 10 %, not the Tx rate.
    EXPECT_EQ(GraphBars(page->m_graph), (std::vector<GraphBar>{{10, 1518, 0, 50, 0}}));
    // The CSV keeps the units inside a single header line and names the first column differently
    // from the grid.
    EXPECT_EQ(
        Csv(u"RFC Port1>2 Throughput"),
        (Lines{u"RFC Port1>2 Throughput;", u";Duration [mm:ss];00:00;", u";Result accuracy:;50.50 %;",
               u";Max. data rate:;from common;",
               u";Frame size (Bytes);Theoretical TP (Frames/s);Reached TP (Frames/s);Tx rate;Reached rate;"
               u"Paused;Succeeded;",
               u";1518;8127;812;500.000 Mbit/s;10.00 %;Yes;No;"}));
}

// Type 362: threshold rows per frame size before the set-up rows, or one
// common row; bars of the target rate, green without a verdict.
TEST_P(Throughput, ThresholdRowsOfBothModes) {
    for (BYTE mode : {BYTE(1), BYTE(0)}) {
        SCOPED_TRACE(int(mode));
        Bytes b = ZeroBody(362);
        b[0] = 1, b[1] = 2;
        // Byte 22 chooses the source of the thresholds: 1 takes one from each slot, 0 the common
        // dword at 23.
        b[22] = mode;
        SetD(b, 23, 0xFFFFFFFF); // common threshold: a reserved code on screen
        // Slots are 43 bytes long. Rates are in thousandths of Mbit/s: target at 20, Tx at 26, Rx
        // at 32 and the slot's threshold at 39.
        SetSlot(b, 27, 6, 64, {{20, 80000}, {26, 70000}, {32, 69000}, {39, 60000}});
        // The word at 8 is the received frame size; byte 38 is the verdict, 0 for none.
        SetW(b, 27 + 8, 64), b[27 + 38] = 0;
        SetSlot(b, 70, 6, 128, {{20, 90000}, {39, 95500}});
        b[70 + 38] = 1;
        CRfc2544Throughput* page = Show(362, b);
        ASSERT_TRUE(page);
        // The export replaces the page: everything of the page is read first.
        const Rows setup = GridTexts(&page->m_gridSetup);
        const Rows result = GridTexts(&page->m_gridResult);
        const std::vector<GraphBar> bars = GraphBars(page->m_graph);
        const float yMax = page->m_graph.m_fYMax;
        const BOOL second = page->m_graph.m_bSecondValue;
        const Lines csv = Csv(u"RFC Port1>2 Throughput");
        // Guards the fixed indices below, which would otherwise run past the end if rows were
        // absent.
        ASSERT_GE(setup.size(), 4u);
        ASSERT_GE(csv.size(), 4u);
        if (mode == 1) {
            // The grid has two blanks before the unit, the CSV line further down has one.
            EXPECT_EQ(setup[1],
                      (std::vector<std::u16string>{u"Threshold value frame size 64:", u"60.000  Mbit/s"}));
            EXPECT_EQ(setup[2],
                      (std::vector<std::u16string>{u"Threshold value frame size 128:", u"95.500  Mbit/s"}));
            EXPECT_EQ(setup[3][0], u"Duration [mm:ss]");
            EXPECT_EQ(csv[1], u";Threshold value frame size 64:;60.000 Mbit/s;");
            // Index 3, because one threshold line for each of the two slots precedes the set-up
            // lines.
            EXPECT_EQ(csv[3], u";Duration [mm:ss];00:00;");
        } else {
            EXPECT_EQ(setup[1][0], u"Threshold value:");
            // The reserved code's text on screen, the plain number in the CSV.
            EXPECT_FALSE(setup[1][1].empty());
            EXPECT_EQ(setup[1][1].find(u"Mbit/s"), std::u16string::npos);
            EXPECT_EQ(setup[2][0], u"Duration [mm:ss]");
            // 4294967.295 has no exact single-precision form: floats of this size are 0.5 apart,
            // so the nearest one prints as 4294967.500.
            EXPECT_EQ(csv[1], u";Threshold value:;4294967.500 Mbit/s;");
        }
        EXPECT_EQ(yMax, 100.0f); // threshold 95500 of a verdict slot
        // The numbers of a bar are height, frame size, colour (1 green, 2 red), 1 if the slot has
        // a verdict, and threshold. The heights 80 and 90 are target rates; the Tx rates 70 and 0
        // are not drawn.
        EXPECT_EQ(bars, (std::vector<GraphBar>{{80, 64, 1, 0, 60}, {90, 128, 2, 1, 95.5}}));
        // The second slot has a verdict, but the first has none, and the first one decides.
        EXPECT_FALSE(second);
        ASSERT_EQ(result.size(), 4u);
        EXPECT_EQ(result[1], (std::vector<std::u16string>{u"[Bytes]", u"", u"[Mbit/s]", u"[%]", u"[Mbit/s]",
                                                          u"", u"[Mbit/s]", u"[Bytes]"}));
        // A slot without a verdict shows "---" in the verdict cell only; its measured rates are
        // still printed.
        EXPECT_EQ(result[2], (std::vector<std::u16string>{u"64", u"---", u"80.000", u"0.00", u"70.000", u"0",
                                                          u"69.000", u"64"}));
        // Counted from the end, because the number of threshold lines before the header depends on
        // the mode. This layout's CSV has no unit line, so the header is third from last.
        EXPECT_EQ(csv[csv.size() - 3],
                  u";Tx Frames; ;Target Tx rate;Target Tx rate;Tx rate;Frames/s;Rx calc. rate;"
                  u"Rx Frames;");
        EXPECT_EQ(csv[csv.size() - 2], u";64;---;80.000;0.00;70.000;0;69.000;64;");
        EXPECT_EQ(csv[csv.size() - 1], u";128;FAIL;90.000;0.00;0.000;0;0.000;0;");
    }
}

// Layout E4: verdict 4 shows FAIL without measured rates on the page but
// every value in the CSV; the largest Tx rate 100001 gives the scale 105.
TEST_P(Throughput, VerdictsOfTheFourthLayout) {
    Bytes b = ZeroBody(402);
    b[0] = 1, b[1] = 3;
    b[21] = 2; // no threshold row
    // Byte 11 of the set-up block at 3 selects a fixed test data rate, and the dword after it
    // holds that rate: 100000 gives 100.000 Mbit/s.
    b[3 + 11] = 1, SetD(b, 3 + 12, 100000);
    // 1 is the known shortfall behavior "Skip frame"; 7 is no known pause behavior and must give
    // the unknown-value text.
    b[3 + 23] = 1, b[3 + 24] = 7;
    // Slots of 46 bytes from 28 on.
    const size_t s0 = 28, s1 = 28 + 46, s2 = 28 + 92;
    // Frames per second at 10, pause frames at 36 and the threshold at 42; target, Tx and Rx rates
    // stay at 20, 26 and 32 as in type 362.
    SetSlot(b, s0, 6, 64, {{10, 148809}, {20, 100000}, {26, 100001}, {32, 99000}, {36, 5}, {42, 90000}});
    // The target percentage is the word at 18 in hundredths, so 10000 reads 100.00. The verdict
    // has moved to byte 41, where 2 is OK.
    SetW(b, s0 + 8, 64), SetW(b, s0 + 18, 10000), b[s0 + 41] = 2;
    SetSlot(b, s1, 6, 512, {{20, 50000}, {26, 40000}, {36, 3}, {42, 60000}});
    // Tx rate 40000 and 3 pause frames are stored on purpose: the page must hide them and the CSV
    // must show them.
    SetW(b, s1 + 8, 512), b[s1 + 41] = 4;
    SetSlot(b, s2, 6, 1024, {{26, 30000}, {42, 20000}});
    b[s2 + 41] = 1;
    CRfc2544Throughput* page = Show(402, b);
    ASSERT_TRUE(page);
    const Rows result = GridTexts(&page->m_gridResult);
    ASSERT_EQ(result.size(), 5u);
    // The grid leaves out the calculated Rx rate that the CSV has as a column of its own.
    EXPECT_EQ(result[0], (std::vector<std::u16string>{u"Tx Frames", u"", u"Target Tx rate", u"Target Tx rate",
                                                      u"Tx rate", u"Frames/s", u"Rx Frames", u"Pause"}));
    EXPECT_EQ(result[1], (std::vector<std::u16string>{u"[Bytes]", u"", u"[Mbit/s]", u"[%]", u"[Mbit/s]", u"",
                                                      u"[Bytes]", u"frames"}));
    EXPECT_EQ(result[2], (std::vector<std::u16string>{u"64", u"OK", u"100.000", u"100.00", u"100.001",
                                                      u"148809", u"64", u"5"}));
    // Verdict 4 keeps the target rate and the frame sizes; Tx rate, frames per second and pause
    // frames turn into "---".
    EXPECT_EQ(result[3], (std::vector<std::u16string>{u"512", u"FAIL", u"50.000", u"0.00", u"---", u"---",
                                                      u"512", u"---"}));
    EXPECT_EQ(result[4][1], u"FAIL");
    const auto bk = BkColours(&page->m_gridResult), fg = TextColours(&page->m_gridResult);
    EXPECT_EQ(bk[2][1], RGB(0, 255, 0));
    EXPECT_EQ(fg[2][1], RGB(0, 0, 0));
    // Row 3 has verdict 4 and row 4 verdict 1; both read FAIL and must look the same.
    for (int row : {3, 4}) {
        EXPECT_EQ(bk[row][1], RGB(255, 0, 0));
        EXPECT_EQ(fg[row][1], RGB(255, 255, 255));
    }
    EXPECT_EQ(bk[2][0], bk[2][2]); // only the verdict cell is coloured
    // The scale is the largest value rounded up to a multiple of 5: 100.001 just passes 100 and so
    // needs 105.
    EXPECT_EQ(page->m_graph.m_fYMax, 105.0f);
    EXPECT_EQ(page->m_graph.m_strYUnit, u"Mbit/s");
    EXPECT_TRUE(page->m_graph.m_bSecondValue);
    // The verdict 4 slot has no bar height, in line with its hidden rate, but keeps its threshold
    // of 60. Here the heights are Tx rates, not target rates.
    EXPECT_EQ(GraphBars(page->m_graph),
              (std::vector<GraphBar>{{100.001, 64, 1, 1, 90}, {0, 512, 0, 1, 60}, {30, 1024, 2, 1, 20}}));
    // In the CSV it is the verdict of the 512 slot that turns into "---", while its Tx rate 40.000
    // and its 3 pause frames are written out.
    EXPECT_EQ(Csv(u"RFC Port1>2 Throughput"),
              (Lines{
                  u"RFC Port1>2 Throughput;",
                  u";Duration [mm:ss];00:00;",
                  u";Result accuracy:;0.00 %;",
                  u";Test data rate:;100.000 Mbit/s;",
                  u";Threshold shortfall behavior:;Skip frame;",
                  u";Pause frame behavior:;!!! Unknown value !!!;",
                  u";Tx Frames; ;Target Tx rate;Target Tx rate;Tx rate;Frames/s;Rx calc. rate;Rx Frames;"
                  u"Pause frames;",
                  u";[Bytes]; ;[Mbit/s];[%];[Mbit/s]; ;[Mbit/s];[Bytes];",
                  u";64;OK;100.000;100.00;100.001;148809;99.000;64;5;",
                  u";512;---;50.000;0.00;40.000;0;0.000;512;3;",
                  u";1024;FAIL;0.000;0.00;30.000;0;0.000;0;0;",
              }));
}

// Layout E5: the bit-error column only with the optimized procedure 0; the
// "not tested" and "Bit errors" verdicts.
TEST_P(Throughput, BitErrorColumnFollowsTheProcedure) {
    for (BYTE procedure : {BYTE(0), BYTE(1)}) {
        SCOPED_TRACE(int(procedure));
        Bytes b = ZeroBody(510);
        // Direction at byte 0 as before, but the count is now at byte 5.
        b[0] = 1, b[5] = 2;
        b[7 + 11] = 1, b[7 + 12] = procedure;
        // Slots of 50 bytes; this layout moves the rates to the front and the frame sizes to 38
        // and 40, with the verdict at 48.
        const size_t s0 = 22, s1 = 72;
        SetSlot(b, s0, 38, 512, {});
        SetW(b, s0 + 40, 512), b[s0 + 48] = 3;
        // 50000 at 28 is the threshold. The 70000 at 12 must show up nowhere: the grid, the CSV
        // and the y scale all ignore it for a slot that was not tested.
        SetD(b, s0 + 12, 70000), SetD(b, s0 + 28, 50000);
        SetSlot(b, s1, 38, 1024, {});
        SetW(b, s1 + 40, 1000);
        // Tx rate at 16, pause frames at 24 and bit errors at 32, with distinct values so that
        // swapped columns are noticed.
        SetD(b, s1 + 16, 64000), SetD(b, s1 + 24, 2), SetD(b, s1 + 32, 17);
        b[s1 + 48] = 5;
        CRfc2544Throughput* page = Show(510, b);
        ASSERT_TRUE(page);
        const Rows result = GridTexts(&page->m_gridResult);
        ASSERT_EQ(result.size(), 4u);
        if (procedure == 0) {
            EXPECT_EQ(result[0].back(), u"Bit error");
            EXPECT_EQ(result[1].back(), u"frames");
            // A slot that was not tested still shows its frame sizes. The target rate and bit
            // error cells are blank, the remaining values "---".
            EXPECT_EQ(result[2], (std::vector<std::u16string>{u"512", u"not tested", u"", u"---", u"---",
                                                              u"---", u"512", u"---", u""}));
            EXPECT_EQ(result[3], (std::vector<std::u16string>{u"1024", u"Bit errors", u"0.000", u"0.00",
                                                              u"64.000", u"0", u"1000", u"2", u"17"}));
        } else {
            // Without the bit error column the row ends with the pause frames, here 2.
            EXPECT_EQ(result[0].size(), 8u);
            EXPECT_EQ(result[3].back(), u"2");
        }
        const auto bk = BkColours(&page->m_gridResult), fg = TextColours(&page->m_gridResult);
        // Bit errors have a colour of their own, orange with black text, so they differ from a
        // plain FAIL.
        EXPECT_EQ(bk[3][1], RGB(255, 150, 0));
        EXPECT_EQ(fg[3][1], RGB(0, 0, 0));
        // "not tested" is no result, so its cell keeps the background of the uncoloured cell
        // beside it.
        EXPECT_EQ(bk[2][1], bk[2][0]);
        // The slot that was not tested has height 0 but keeps its threshold of 50; verdict 5 has
        // its own colour number 5.
        EXPECT_EQ(GraphBars(page->m_graph), (std::vector<GraphBar>{{0, 512, 0, 1, 50}, {64, 1024, 5, 1, 0}}));
        EXPECT_EQ(page->m_graph.m_fYMax, 65.0f); // 64000, and the threshold 50000 of the verdict 3 slot
        const Lines csv = Csv(u"RFC Port1>2 Throughput");
        ASSERT_GE(csv.size(), 5u);
        const std::u16string header =
            u";Tx Frames; ;Target Tx rate;Target Tx rate;Tx rate;Frames/s;Rx calc. rate;"
            u"Rx Frames;Pause frames;";
        // Fourth from the end: header, unit line and two slots.
        EXPECT_EQ(csv[csv.size() - 4], procedure == 0 ? header + u"Bit error;" : header);
        // This line is the same for both procedures, so it has no bit error field even when the
        // header names that column.
        EXPECT_EQ(csv[csv.size() - 2], u";512;not tested;---;---;---;---;---;512;---;");
        EXPECT_EQ(csv[csv.size() - 1], procedure == 0
                                           ? u";1024;Bit errors;0.000;0.00;64.000;0;0.000;1000;2;17;"
                                           : u";1024;Bit errors;0.000;0.00;64.000;0;0.000;1000;2;");
    }
}

// Layout E6: rates in thousandths of the first slot's prefix, 64-bit
// counts, and the caption of an unknown direction.
TEST_P(Throughput, PrefixedRatesAndWideCounts) {
    // Both passes use the same numbers; only the unit may change, from Mbit/s to Gbit/s, without
    // any conversion.
    for (BYTE prefix : {BYTE(2), BYTE(3)}) {
        SCOPED_TRACE(int(prefix));
        Bytes b = ZeroBody(618);
        // Byte 6 is the count in this layout.
        b[0] = 1, b[6] = 1;
        // The accuracy has a prefix of its own at 8 + 5, so it reads MBit/s in both passes
        // whatever the slot's prefix is.
        b[8 + 4] = 1, b[8 + 5] = 2, SetD(b, 8 + 6, 12500); // accuracy 12.500 MBit/s
        b[8 + 13] = 0;
        const size_t s0 = 24;
        SetW(b, s0 + 50, 9000), SetW(b, s0 + 52, 9000);
        b[s0 + 12] = prefix;
        // Wide counts are stored as two dwords, the low one first: 1 * 4294967296 + 2 =
        // 4294967298. A reader that took only the low half would show 2.
        SetD(b, s0 + 18, 9500), SetD(b, s0 + 27, 0x2), SetD(b, s0 + 31, 0x1); // pause 2^32 + 2
        // All 64 bits set give 18446744073709551615, which a signed conversion would turn into -1.
        SetD(b, s0 + 40, 0xFFFFFFFF), SetD(b, s0 + 44, 0xFFFFFFFF);
        b[s0 + 60] = 2;
        CRfc2544Throughput* page = Show(618, b);
        ASSERT_TRUE(page);
        const CString unit = prefix == 2 ? u"Mbit/s" : u"Gbit/s";
        EXPECT_EQ(page->m_graph.m_strYUnit, unit);
        const Rows result = GridTexts(&page->m_gridResult);
        ASSERT_EQ(result.size(), 3u);
        EXPECT_EQ(result[1][2], u"[" + std::u16string(unit.GetString()) + u"]");
        EXPECT_EQ(result[2][7], u"4294967298");
        EXPECT_EQ(result[2][8], u"18446744073709551615");
        EXPECT_EQ(GridTexts(&page->m_gridSetup)[2][1], u"12.500 MBit/s");
        // 9500 thousandths are 9.5 in either unit, rounded up to 10.
        EXPECT_EQ(page->m_graph.m_fYMax, 10.0f);
        const Lines csv = Csv(u"RFC Port1>2 Throughput");
        ASSERT_GE(csv.size(), 4u);
        EXPECT_EQ(csv[csv.size() - 2], u";[Bytes]; ;[" + std::u16string(unit.GetString()) + u"];[%];[" +
                                           std::u16string(unit.GetString()) + u"]; ;[" +
                                           std::u16string(unit.GetString()) + u"];[Bytes];");
        EXPECT_EQ(csv[csv.size() - 1],
                  u";9000;OK;0.000;0.00;9.500;0;0.000;9000;4294967298;18446744073709551615;");
    }
}

// A direction outside 0 to 2 leaves the caption with its blank; type 335
// has no direction byte.
TEST(ThroughputCsv, CaptionOfUnknownDirection) {
    Bytes b = ZeroBody(618);
    // The exporter is called directly on the record, so no page or protocol is needed. The count
    // stays 0, since only the caption line is compared.
    b[0] = 3;
    const Bytes record = RecordBytes(6, 618, b);
    EXPECT_EQ(CsvLines(CsvOf([&](HANDLE f) { return ExportRfcThroughputCsv(f, AsRecord(record), 6); }))[0],
              u" Throughput;");
    Bytes old = ZeroBody(335);
    // In type 335 this byte is the slot count, so the value must not affect the caption.
    old[0] = 0; // count 0
    const Bytes oldRecord = RecordBytes(5, 335, old);
    EXPECT_EQ(CsvLines(CsvOf([&](HANDLE f) { return ExportRfcThroughputCsv(f, AsRecord(oldRecord), 5); }))[0],
              u"Throughput;");
}

// Second values follow the first slot's verdict only.
TEST_P(Throughput, FirstSlotWithoutVerdictDrawsNoThresholdLines) {
    Bytes b = ZeroBody(505);
    b[0] = 1, b[5] = 2;
    // No verdict byte is set, so this first slot switches the threshold lines off for the whole
    // graph.
    SetSlot(b, 21, 6, 64, {{26, 1000}, {42, 500}});
    SetSlot(b, 67, 6, 128, {{26, 999}, {42, 2000}});
    b[67 + 41] = 1;
    CRfc2544Throughput* page = Show(505, b);
    ASSERT_TRUE(page);
    // False although the second slot has a verdict; the bars below still carry their thresholds of
    // 0.5 and 2.
    EXPECT_FALSE(page->m_graph.m_bSecondValue);
    EXPECT_EQ(GraphBars(page->m_graph), (std::vector<GraphBar>{{1, 64, 0, 0, 0.5}, {0.999, 128, 2, 1, 2}}));
    // The largest value is 2, the threshold of the slot with a verdict, not a Tx rate; rounded up
    // to a multiple of 5 it gives 5.
    EXPECT_EQ(page->m_graph.m_fYMax, 5.0f);
}

// Count 0: a verdict layout hides its graph and keeps two empty fixed rows,
// and its CSV still has the header lines; all-zero rates scale to 5.
TEST_P(Throughput, EmptyTableOfAVerdictLayout) {
    Bytes b = ZeroBody(505);
    b[0] = 1;
    CRfc2544Throughput* page = Show(505, b);
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->m_graph.IsWindowVisible());
    // Both heading rows exist with their eight columns, but no titles are filled in.
    EXPECT_EQ(GridTexts(&page->m_gridResult), (Rows(2, std::vector<std::u16string>(8))));
    const Lines csv = Csv(u"RFC Port1>2 Throughput");
    ASSERT_GE(csv.size(), 3u);
    // The unit line comes last, so no slot line was written.
    EXPECT_EQ(csv[csv.size() - 1], u";[Bytes]; ;[Mbit/s];[%];[Mbit/s]; ;[Mbit/s];[Bytes];");
}

// A count above eight, or slots the record does not hold, read no further
// than the whole slots of the record.
TEST_P(Throughput, CountsBoundedBySlotsAndRecord) {
    Bytes b = ZeroBody(527);
    // 200 is far above the eight slots of the layout, and this count stays in the body for both
    // halves of the test.
    b[0] = 1, b[5] = 200;
    for (int i = 0; i < 8; ++i)
        SetSlot(b, 32 + 46 * size_t(i), 6, WORD(64 + i), {});
    CRfc2544Throughput* page = Show(527, b);
    ASSERT_TRUE(page);
    // Two heading rows plus the eight slots.
    EXPECT_EQ(page->m_gridResult.GetRowCount(), 2 + 8);
    // 32 + 138 - 1 = 169 bytes leave 137 for slots, and 137 / 46 is 2 whole ones. The single
    // missing byte must drop the third slot completely.
    b.resize(32 + 46 * 3 - 1); // two whole slots and part of the third
    page = Show(527, b);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->m_gridResult.GetRowCount(), 2 + 2);
    // The graph has to obey the same limit as the grid.
    EXPECT_EQ(GraphBars(page->m_graph).size(), 2u);
}

// A flagged record gets its tab, shows the defaults and exports nothing.
TEST_P(Throughput, FlaggedRecordShowsDefaults) {
    Bytes b = ZeroBody(351);
    // Direction and a count of 2 are valid, so without the flag in the type this body would fill
    // two result rows.
    b[0] = 1, b[1] = 2;
    CRfc2544Throughput* page = Show(0x8000 | 351, b);
    ASSERT_TRUE(page);
    EXPECT_EQ(GridTexts(&page->m_gridSetup), (Rows{{u"Parameter", u"Value"}}));
    EXPECT_EQ(GridTexts(&page->m_gridResult), (Rows{{u"", u""}}));
    // 15 is the scale of a graph that was given no data, in contrast to the 5 that small values
    // lead to.
    EXPECT_EQ(page->m_graph.m_fYMax, 15.0f);
    EXPECT_EQ(page->m_graph.m_aBars.GetSize(), 0);
    // Searches the whole export, not one section, so a caption in any form would be noticed.
    EXPECT_EQ(ExportCsv().find(u"Throughput"), std::u16string::npos);
}

// The page rendered: a green and a red bar, and the orange threshold line
// above the red one.
TEST_P(Throughput, RenderedBarsAndThresholdLine) {
    Bytes b = ZeroBody(402);
    b[0] = 1, b[1] = 2;
    // Verdict 2 with Tx 60 above its threshold of 30 gives the green bar.
    SetSlot(b, 28, 6, 64, {{26, 60000}, {42, 30000}});
    b[28 + 41] = 2;
    // Verdict 1 with Tx 40 below its threshold of 80 gives the red bar, and leaves the line at 80
    // clear of it.
    SetSlot(b, 74, 6, 128, {{26, 40000}, {42, 80000}});
    b[74 + 41] = 1;
    CRfc2544Throughput* page = Show(402, b);
    ASSERT_TRUE(page);
    const fs::path png = tmp / "rfc-throughput.png";
    // The picture only has to be written and not be empty; the colours are checked on the window
    // further down.
    ASSERT_TRUE(qx::testkit::RenderToPng(page->GetSafeHwnd(), png.string()));
    EXPECT_GT(fs::file_size(png), 0u);
    fs::remove(png);
    const CBarGraph& g = page->m_graph;
    // 80 is already a multiple of 5 and stays as it is. The pixel positions below depend on this
    // scale.
    ASSERT_EQ(g.m_fYMax, 80.0f);
    const HWND hwnd = g.GetSafeHwnd();
    // Horizontal position in slots from the left edge of the plot: 0.5 is the middle of the first
    // slot, 1.5 that of the second.
    const auto x = [&](double slots) { return g.m_nPlotLeft + int(slots * double(g.m_fSlotWidth)); };
    // Window rows count downwards, so a value is subtracted from the plot height: larger values
    // lie higher up.
    const auto y = [&](double value) { return g.m_nPlotHeight - int(value * g.m_dYScale); };
    // Both samples are taken at half the bar's height, 30 of 60 and 20 of 40, well away from edges
    // and threshold lines. The bar colours differ from those of the verdict cells.
    EXPECT_EQ(qx::testkit::PixelAt(hwnd, x(0.5), y(30)), RGB(61, 156, 76));
    EXPECT_EQ(qx::testkit::PixelAt(hwnd, x(1.5), y(20)), RGB(201, 0, 49));
    bool orange = false;
    // Turning a value into a pixel row rounds, so one row above and one below are accepted as
    // well. x 1.1 lies near the left edge of the second slot.
    for (int dy = -1; dy <= 1; ++dy)
        orange = orange || qx::testkit::PixelAt(hwnd, x(1.1), y(80) + dy) == RGB(253, 117, 17);
    EXPECT_TRUE(orange);
}

// Runs the TEST_P cases for both container versions; the caption test above is a plain TEST and
// chooses its versions itself.
INSTANTIATE_TEST_SUITE_P(Versions, Throughput, ::testing::Values(5, 6));

} // namespace rfcthroughput_test
