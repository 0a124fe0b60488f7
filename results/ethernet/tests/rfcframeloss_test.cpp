// The RFC 2544 frame-loss page through the test host: rings of steps in
// ring and slot order, the summary step, the graph's divisor and points,
// switching views with the buttons, the set-up rows of each generation and
// the CSV lines, in both container versions.
#include "eth_host.h"

#include "ethresource.h"
#include "rfcframeloss_data.h"
#include "rfcframelosspage.h"

#include "testkit/testkit.h"

#include <gtest/gtest.h>

namespace rfcframeloss_test {

using namespace ethtest;
using viewerhost::CsvLines;
using viewerhost::CsvSection;
using viewerhost::GridTexts;
using viewerhost::Rec;
using Rows = std::vector<std::vector<std::u16string>>;
using Lines = std::vector<std::u16string>;
using Cells = std::vector<std::u16string>;

// Where a type keeps its counts and steps, and a step's fields.
struct StepLayout {
    WORD type;
    size_t countAt, stepCountsAt, firstStepsAt, stepsAt, length;
    int loss, pause, succeeded, verdict;
};
const StepLayout kLayouts[] = {
    {337, 0, 21, 29, 41, 14, 6, 8, 9, -1},    {353, 1, 22, 30, 42, 14, 6, 8, 9, -1},
    {364, 1, 28, 36, 44, 15, 6, 8, 9, 10},    {404, 1, 94, 102, 110, 18, 10, 12, 16, 17},
    {507, 1, 17, 25, 33, 18, 10, 12, 16, 17}, {620, 1, 18, 26, 34, 28, 11, 13, 21, 22},
};
const StepLayout& LayoutOf(WORD type) {
    for (const StepLayout& l : kLayouts)
        if (l.type == type) return l;
    return kLayouts[0];
}

struct StepValues {
    WORD configured;
    WORD loss = 0;
    BYTE succeeded = 0;
    BYTE verdict = 0;
    DWORD pause = 0;
    DWORD reached = 0; // 404/507: kbit/s at 6
};

// Frame sizes with their steps (slot order) and first step; direction 1.
struct Frame {
    WORD size;
    std::vector<StepValues> steps;
    BYTE first = 0;
};
Bytes Body(WORD type, const std::vector<Frame>& frames, BYTE summaryRows = 0xFF) {
    const StepLayout& l = LayoutOf(type);
    Bytes b = ZeroBody(type);
    if (type != 337) b[0] = 1;
    b[l.countAt] = BYTE(frames.size());
    if (type != 337 && type != 353) b[2] = summaryRows == 0xFF ? BYTE(frames.size()) : summaryRows;
    for (size_t i = 0; i < frames.size(); ++i) {
        b[l.stepCountsAt + i] = BYTE(frames[i].steps.size());
        b[l.firstStepsAt + i] = frames[i].first;
        for (size_t k = 0; k < frames[i].steps.size(); ++k) {
            const StepValues& v = frames[i].steps[k];
            const size_t at = l.stepsAt + (100 * i + k) * l.length;
            SetW(b, at, frames[i].size);
            SetW(b, at + 2, v.configured);
            SetW(b, at + 4, WORD(v.configured - v.loss));
            SetW(b, at + size_t(l.loss), v.loss);
            if (type == 404 || type == 507) {
                SetD(b, at + 6, v.reached);
                SetD(b, at + size_t(l.pause), v.pause);
            } else {
                b[at + size_t(l.pause)] = BYTE(v.pause);
            }
            b[at + size_t(l.succeeded)] = v.succeeded;
            if (l.verdict >= 0) b[at + size_t(l.verdict)] = v.verdict;
        }
    }
    return b;
}

struct Point {
    UINT y, x;
    bool operator==(const Point&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Point& p) {
    return os << "{" << p.y << ", " << p.x << "}";
}

class FrameLoss : public EthPages, public ::testing::WithParamInterface<int> {
protected:
    CRfc2544FrameLoss* Show(WORD type, const Bytes& body) {
        const int version = GetParam();
        if (!OpenProtocol(version, {Rec(version, type, body)})) return nullptr;
        CMDlgView* page =
            (type & 0x7FFF) == 337 ? SelectTab(u"Frame loss") : SelectInGroup(u"RFC Port1>2", type);
        return dynamic_cast<CRfc2544FrameLoss*>(page);
    }
    static void Click(CButton& button) {
        CRect rc;
        button.GetClientRect(&rc);
        qx::testkit::ClickAt(button.GetSafeHwnd(), rc.CenterPoint().x, rc.CenterPoint().y);
        qx::testkit::Pump();
    }
    static std::vector<Point> Points(const CPointLineGraph& g) {
        std::vector<Point> points;
        for (int i = 0; i < g.m_aPoints.GetSize(); ++i)
            points.push_back({g.m_aPoints[i].nValue, g.m_aPoints[i].nAttribute});
        return points;
    }
    // Cells of a column coloured as a verdict (green or red).
    static int Coloured(CSpreadSheet& grid, int column) {
        int n = 0;
        for (const auto& row : BkColours(&grid))
            if (row.size() > size_t(column) &&
                (row[column] == RGB(0, 255, 0) || row[column] == RGB(255, 0, 0)))
                ++n;
        return n;
    }
    Lines Csv(const std::u16string& caption) { return CsvLines(CsvSection(ExportCsv(), caption)); }
};

// 404 with three frame sizes: the summary steps (pair in ring order, no
// pair, a pair across the wrap), the steps view of a ring with its first
// step above 0, and the views switched back and forth.
TEST_P(FrameLoss, RingsSummaryAndSwitchingViews) {
    const std::vector<Frame> frames = {
        // Ring 2, 3, 4, 0, 1 with succeeded 0, 1, 0, 1, 1: the summary step is 0.
        {64,
         {{5000, 0, 1, 2, 7, 64000},
          {4000, 100, 1, 1, 0, 0},
          {9000, 0, 0, 1},
          {8000, 0, 1, 1},
          {7000, 0, 0, 1}},
         2},
        // No pair: the last step.
        {128, {{10000, 0, 1, 2}, {9000, 0, 0, 2}, {8000, 0, 1, 2, 3}}},
        // Ring 1, 2, 0; steps 2 and 0 succeeded: the pair across the wrap gives 2.
        {256, {{6000, 0, 1}, {5000, 0, 0}, {4000, 0, 1, 1}}, 1},
    };
    const Bytes body = Body(404, frames);
    const Bytes record = RecordBytes(GetParam(), 404, body);
    const BYTE v = BYTE(GetParam());
    EXPECT_EQ(RfcFindLossSummaryStep(AsRecord(record), v, 0), 0);
    EXPECT_EQ(RfcFindLossSummaryStep(AsRecord(record), v, 1), 2);
    EXPECT_EQ(RfcFindLossSummaryStep(AsRecord(record), v, 2), 2);

    CRfc2544FrameLoss* page = Show(404, body);
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->m_graph.IsWindowVisible());
    EXPECT_TRUE(page->m_btnSummary.IsWindowVisible());
    EXPECT_EQ(page->m_btnSummary.GetCheck(), BST_CHECKED);
    CString label;
    page->m_btnFrame[2].GetWindowText(label);
    EXPECT_EQ(label, u"256");
    EXPECT_TRUE(page->m_btnFrame[2].IsWindowVisible());
    EXPECT_FALSE(page->m_btnFrame[3].IsWindowVisible());
    EXPECT_EQ(GridTexts(&page->m_gridResult),
              (Rows{{u"Frame size (Bytes)", u"", u"Config. rate", u"Reached rate", u"Frame loss rate",
                     u"Pause frames"},
                    {u"64", u"OK", u"50.00 %", u"64.000 Mbit/s", u"0.00 %", u"7"},
                    {u"128", u"OK", u"80.00 %", u"0.000 Mbit/s", u"0.00 %", u"3"},
                    {u"256", u"FAIL", u"40.00 %", u"0.000 Mbit/s", u"0.00 %", u"0"}}));
    EXPECT_EQ(Coloured(page->m_gridResult, 1), 3);

    Click(page->m_btnFrame[0]);
    EXPECT_TRUE(page->m_graph.IsWindowVisible());
    const Rows steps = GridTexts(&page->m_gridResult);
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps[0], (Cells{u"", u"Config. rate", u"Reached rate", u"Reached rate", u"Frame loss rate",
                               u"Pause frames"}));
    // Rows in slot order.
    EXPECT_EQ(steps[1], (Cells{u"OK", u"50.00 %", u"50.00 %", u"64.000 Mbit/s", u"0.00 %", u"7"}));
    EXPECT_EQ(steps[2], (Cells{u"FAIL", u"40.00 %", u"39.00 %", u"0.000 Mbit/s", u"1.00 %", u"0"}));
    EXPECT_EQ(steps[3][1], u"90.00 %");
    // Points in ring order: 90, 80, 70, 50, 40 %.
    EXPECT_EQ(page->m_graph.m_nXDivisor, 1u);
    EXPECT_EQ(Points(page->m_graph), (std::vector<Point>{{0, 90}, {0, 80}, {0, 70}, {0, 50}, {1, 40}}));
    EXPECT_EQ(Coloured(page->m_gridResult, 1), 0); // the summary's colours are gone
    EXPECT_EQ(Coloured(page->m_gridResult, 0), 5);

    Click(page->m_btnFrame[1]);
    EXPECT_EQ(GridTexts(&page->m_gridResult).size(), 4u);
    EXPECT_EQ(Coloured(page->m_gridResult, 0), 3);
    Click(page->m_btnSummary);
    EXPECT_FALSE(page->m_graph.IsWindowVisible());
    EXPECT_EQ(Coloured(page->m_gridResult, 0), 0);
    EXPECT_EQ(Coloured(page->m_gridResult, 1), 3);

    const Lines csv = Csv(u"RFC Port1>2 Frame loss");
    // The steps of each frame size in ring order, no summary.
    const Lines expectedSteps = {u";Frame loss 64;",
                                 u"; ;Config. rate;Reached rate;Frame loss rate;Pause frames;",
                                 u";FAIL;90.00 %;90.00 %;0.00 %;0;",
                                 u";FAIL;80.00 %;80.00 %;0.00 %;0;",
                                 u";FAIL;70.00 %;70.00 %;0.00 %;0;",
                                 u";OK;50.00 %;50.00 %;0.00 %;7;",
                                 u";FAIL;40.00 %;39.00 %;1.00 %;0;"};
    ASSERT_GE(csv.size(), 8u + 8u);
    EXPECT_EQ(Lines(csv.begin() + 8, csv.begin() + 15), expectedSteps);
    EXPECT_EQ(csv[15], u";Frame loss 128;");
    EXPECT_EQ(csv.back(), u";---;60.00 %;60.00 %;0.00 %;0;"); // ring 1, 2, 0 ends on slot 0
}

// The x divisor by the first step in ring order; losses above 100 % and
// below 1 %; 364 knows no "not tested"; the print creators' preset.
TEST_P(FrameLoss, DivisorPointsAndVerdictsOf364) {
    const Bytes body = Body(364, {{64, {{999, 99, 1, 3}, {500, 10050, 0, 0}}}});
    CRfc2544FrameLoss* page = Show(364, body);
    ASSERT_TRUE(page);
    Click(page->m_btnFrame[0]);
    EXPECT_EQ(page->m_graph.m_nXDivisor, 10u);
    EXPECT_EQ(page->m_graph.m_nYMax, 100u);
    EXPECT_EQ(Points(page->m_graph), (std::vector<Point>{{0, 99}, {100, 50}}));
    const Rows steps = GridTexts(&page->m_gridResult);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[1], (Cells{u"---", u"9.99 %", u"9.00 %", u"0.99 %", u"No"}));
    EXPECT_EQ(steps[2][3], u"100.50 %");
    EXPECT_EQ(BkColours(&page->m_gridResult)[1][0], RGB(255, 255, 255));
}

// 507: "not tested" in both views and the CSV, no point; white cells.
TEST_P(FrameLoss, NotTestedSteps) {
    const Bytes body = Body(507, {{512, {{2000, 0, 1, 1}, {1000, 0, 1, 3}}}});
    CRfc2544FrameLoss* page = Show(507, body);
    ASSERT_TRUE(page);
    Click(page->m_btnFrame[0]);
    const Rows steps = GridTexts(&page->m_gridResult);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[2], (Cells{u"not tested", u"---", u"---", u"---", u"---", u"---"}));
    EXPECT_EQ(Points(page->m_graph), (std::vector<Point>{{0, 20}}));
    const auto bk = BkColours(&page->m_gridResult), fg = TextColours(&page->m_gridResult);
    EXPECT_EQ(bk[1][0], RGB(255, 0, 0));
    EXPECT_EQ(bk[2][0], RGB(255, 255, 255));
    EXPECT_EQ(fg[2][0], RGB(0, 0, 0));
    const Lines csv = Csv(u"RFC Port1>2 Frame loss");
    EXPECT_EQ(csv.back(), u";not tested;---;---;---;---;");
}

// 337 against 364: the step size's percent as whole percent or with two
// decimals; 353 is 337 one byte on, with the direction in its caption.
TEST_P(FrameLoss, OldestGenerations) {
    Bytes old = Body(337, {{64, {{10000, 0, 1}}}});
    old[2 + 1] = 2, old[2 + 0] = 5;                            // 02:05
    old[2 + 4] = 0, SetW(old, 2 + 9, 1050);                    // step size 10 %
    old[2 + 11] = 1, old[2 + 12] = 1, SetD(old, 2 + 13, 2500); // user max. 2.5 Mbit/s
    CRfc2544FrameLoss* page = Show(337, old);
    ASSERT_TRUE(page);
    EXPECT_EQ(GridTexts(&page->m_gridSetup), (Rows{{u"Parameter", u"Value"},
                                                   {u"Duration [mm:ss]", u"02:05"},
                                                   {u"Step size:", u"10 %"},
                                                   {u"Max. data rate:", u"User def. for all frames"},
                                                   {u"User def. max. data rate:", u"2.5 Mbit/s"}}));
    EXPECT_EQ(GridTexts(&page->m_gridResult),
              (Rows{{u"Frame size (Bytes)", u"Rate", u"Frame loss rate"}, {u"64", u"100.00 %", u"0.00 %"}}));
    Click(page->m_btnFrame[0]);
    EXPECT_EQ(GridTexts(&page->m_gridResult)[1], (Cells{u"100.00 %", u"100.00 %", u"0.00 %", u"No", u"Yes"}));
    EXPECT_EQ(
        Csv(u"Frame loss"),
        (Lines{u"Frame loss;", u";Duration [mm:ss];02:05;", u";Step size:;10 %;",
               u";Max. data rate:;User def. for all frames;", u";User def. max. data rate:;2.5 Mbit/s;",
               u";Frame loss 64;", u";Config. rate;Reached rate;Frame loss rate;Pause detected;Succeeded;",
               u";100.00 %;100.00 %;0.00 %;No;Yes;"}));

    Bytes shifted(1, 2); // direction 2
    shifted.insert(shifted.end(), old.begin(), old.end() - 1);
    const Bytes record = RecordBytes(GetParam(), 353, shifted);
    const Lines csv353 = CsvLines(
        CsvOf([&](HANDLE f) { return ExportRfcFrameLossCsv(f, AsRecord(record), BYTE(GetParam())); }));
    Lines expected = {u"RFC Port2>1 Frame loss;"};
    const Lines csv337 = Csv(u"Frame loss");
    expected.insert(expected.end(), csv337.begin() + 1, csv337.end());
    EXPECT_EQ(csv353, expected);

    Bytes newer = Body(364, {{64, {{10000}}}});
    newer[4 + 4] = 0, SetW(newer, 4 + 9, 1050);
    newer[4 + 19] = 1, SetD(newer, 4 + 20, 0xFFFFFFFF);
    page = Show(364, newer);
    ASSERT_TRUE(page);
    const Rows setup = GridTexts(&page->m_gridSetup);
    ASSERT_GE(setup.size(), 4u);
    EXPECT_EQ(setup[1][0], u"Threshold value:");
    EXPECT_EQ(setup[3], (Cells{u"Step size:", u"10.50 %"}));
    const Lines csv = Csv(u"RFC Port1>2 Frame loss");
    ASSERT_GE(csv.size(), 5u);
    EXPECT_EQ(csv[4], u";Threshold value:;4294967.500 Mbit/s;"); // after the set-up in the CSV
}

// 404's per-frame-size rows above the set-up; the rate block as the grid
// shows it; a rate mode outside 0 and 1.
TEST_P(FrameLoss, SetupOf404) {
    Bytes b = Body(404, {{64, {{1000}}}, {128, {{1000}}}});
    b[4 + 4] = 2;  // step size mode 2
    b[4 + 11] = 1; // test data rate per frame
    b[4 + 19] = 1; // thresholds per frame
    SetD(b, 30, 1500), SetD(b, 34, 100000), SetD(b, 38, 2500), SetD(b, 42, 0xFFFFFFFF);
    CRfc2544FrameLoss* page = Show(404, b);
    ASSERT_TRUE(page);
    const Rows setup = GridTexts(&page->m_gridSetup);
    ASSERT_EQ(setup.size(), 10u);
    EXPECT_EQ(setup[1], (Cells{u"Threshold value frame size 64:", u"1.500  Mbit/s"}));
    EXPECT_EQ(setup[2], (Cells{u"Test data rate value frame size 64:", u"100.000  Mbit/s"}));
    EXPECT_EQ(setup[3][0], u"Threshold value frame size 128:");
    EXPECT_EQ(setup[4][0], u"Test data rate value frame size 128:");
    EXPECT_EQ(setup[5], (Cells{u"Test data rate:", u"per frame"}));
    EXPECT_EQ(setup[7], (Cells{u"Step size:", u"!!! Unknown value !!!"}));

    b[4 + 11] = 0, b[4 + 19] = 0;
    b[4 + 12] = 1, SetD(b, 4 + 13, 123456);
    SetD(b, 4 + 20, 50000);
    page = Show(404, b);
    ASSERT_TRUE(page);
    EXPECT_EQ(GridTexts(&page->m_gridSetup), (Rows{{u"Parameter", u"Value"},
                                                   {u"Threshold value:", u"50.000  Mbit/s"},
                                                   {u"Test data rate:", u"for all frames"},
                                                   {u"All frames data rate:", u"123.456 Mbit/s"},
                                                   {u"Duration [mm:ss]", u"00:00"},
                                                   {u"Step size:", u"!!! Unknown value !!!"},
                                                   {u"Threshold shortfall behavior:", u"Continue frame"},
                                                   {u"Pause frame behavior:", u"Discard"}}));
    const Lines csv = Csv(u"RFC Port1>2 Frame loss");
    ASSERT_GE(csv.size(), 8u);
    EXPECT_EQ(Lines(csv.begin(), csv.begin() + 8),
              (Lines{u"RFC Port1>2 Frame loss;", u";Threshold value:;50.000 Mbit/s;",
                     u";Duration [mm:ss];00:00;", u";Step size:;!!! Unknown value !!!;",
                     u";Test data rate:;for all frames;", u";All frames data rate:;123.456 Mbit/s;",
                     u";Threshold shortfall behavior:;Continue frame;", u";Pause frame behavior:;Discard;"}));
}

// A frame size without steps: its summary row "---", its steps view no
// rows and divisor 1; a first step beyond the count counts as 0; a preset
// frame size beyond the count shows nothing.
TEST_P(FrameLoss, EmptyRingsAndBounds) {
    Bytes b = Body(620, {{64, {}}, {128, {{500, 0, 1, 2}, {600, 0, 1, 2}}, 9}});
    CRfc2544FrameLoss* page = Show(620, b);
    ASSERT_TRUE(page);
    const Rows summary = GridTexts(&page->m_gridResult);
    ASSERT_EQ(summary.size(), 3u);
    EXPECT_EQ(summary[1], Cells(6, u"---"));
    Click(page->m_btnFrame[0]);
    EXPECT_EQ(GridTexts(&page->m_gridResult).size(), 1u);
    EXPECT_EQ(page->m_graph.m_nXDivisor, 1u);
    EXPECT_TRUE(Points(page->m_graph).empty());
    Click(page->m_btnFrame[1]);
    EXPECT_EQ(Points(page->m_graph), (std::vector<Point>{{0, 50}, {0, 60}}));
    EXPECT_EQ(page->m_graph.m_nXDivisor, 10u);
}

// A flagged record: set-up header only, no buttons, no export.
TEST_P(FrameLoss, FlaggedRecord) {
    CRfc2544FrameLoss* page = Show(0x8000 | 404, Body(404, {{64, {{1000}}}}));
    ASSERT_TRUE(page);
    EXPECT_EQ(GridTexts(&page->m_gridSetup), (Rows{{u"Parameter", u"Value"}}));
    EXPECT_FALSE(page->m_btnSummary.IsWindowVisible());
    EXPECT_FALSE(page->m_graph.IsWindowVisible());
    EXPECT_EQ(ExportCsv().find(u"Frame loss"), std::u16string::npos);
}

INSTANTIATE_TEST_SUITE_P(Versions, FrameLoss, ::testing::Values(5, 6));

} // namespace rfcframeloss_test
