// The RFC 2544 latency page through the test host: the scale choice between
// micro- and milliseconds, reserved latency codes, verdicts by generation,
// the caption by direction and the CSV lines, in both container versions.
#include "eth_host.h"

#include "rfcbargraphpage.h"
#include "rfclatency_data.h"

#include <gtest/gtest.h>

namespace rfclatency_test {

using namespace ethtest;
using viewerhost::CsvLines;
using viewerhost::CsvSection;
using viewerhost::GridTexts;
using viewerhost::Rec;
using Rows = std::vector<std::vector<std::u16string>>;
using Lines = std::vector<std::u16string>;
using Cells = std::vector<std::u16string>;

// What the page showed, read before anything replaces it.
struct Shown {
    bool page = false;
    Rows setup, result;
    std::vector<GraphBar> bars;
    float yMax = 0;
    CString yUnit, caption;
    BOOL second = FALSE;
    bool graphVisible = false;
    std::vector<std::vector<COLORREF>> bk;
};

// Slot offsets of frame size, load, rate, latency, verdict and threshold by
// type.
struct SlotLayout {
    WORD type;
    size_t first, length;
    int size, load, rate, latency, verdict, threshold;
};
const SlotLayout kSlots[] = {
    {336, 14, 16, 4, 6, 8, 12, -1, -1},   {352, 15, 17, 4, 6, 8, 12, -1, -1},
    {363, 21, 30, 6, 14, 16, 20, 25, 26}, {403, 22, 33, 6, 14, 16, 20, 28, 29},
    {483, 24, 33, 6, 14, 16, 20, 28, 29}, {506, 9, 33, 6, 14, 16, 20, 28, 29},
    {619, 9, 39, 6, 15, 18, 22, 34, 35},
};
const SlotLayout& SlotsOf(WORD type) {
    for (const SlotLayout& s : kSlots)
        if (s.type == type) return s;
    return kSlots[0];
}

struct EntryValues {
    WORD size;
    DWORD latency;
    BYTE verdict = 0;
    DWORD threshold = 0;
};

// A body of the type with direction 1 (type 336: none) and the entries.
Bytes Body(WORD type, const std::vector<EntryValues>& entries) {
    Bytes b = ZeroBody(type);
    const SlotLayout& s = SlotsOf(type);
    if (type == 336) {
        b[0] = BYTE(entries.size());
    } else {
        b[0] = 1;
        b[1] = BYTE(entries.size());
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        const size_t at = s.first + i * s.length;
        SetW(b, at + size_t(s.size), entries[i].size);
        SetD(b, at + size_t(s.latency), entries[i].latency);
        if (s.verdict >= 0) b[at + size_t(s.verdict)] = entries[i].verdict;
        if (s.threshold >= 0) SetD(b, at + size_t(s.threshold), entries[i].threshold);
    }
    return b;
}

class Latency : public EthPages, public ::testing::WithParamInterface<int> {
protected:
    Shown Show(WORD type, const Bytes& body) {
        Shown shown;
        const int version = GetParam();
        if (!OpenProtocol(version, {Rec(version, type, body)})) return shown;
        CMDlgView* view =
            (type & 0x7FFF) == 336 ? SelectTab(u"Latency") : SelectInGroup(u"RFC Port1>2", type);
        auto* page = dynamic_cast<CRfc2544Latency*>(view);
        if (!page) return shown;
        shown.page = true;
        shown.setup = GridTexts(&page->m_gridSetup);
        shown.result = GridTexts(&page->m_gridResult);
        shown.bars = GraphBars(page->m_graph);
        shown.yMax = page->m_graph.m_fYMax;
        shown.yUnit = page->m_graph.m_strYUnit;
        shown.caption = page->m_graph.m_strTitle;
        shown.second = page->m_graph.m_bSecondValue;
        shown.graphVisible = page->m_graph.IsWindowVisible();
        shown.bk = BkColours(&page->m_gridResult);
        return shown;
    }
    Lines Csv(const std::u16string& caption) { return CsvLines(CsvSection(ExportCsv(), caption)); }
};

// The scale: big latencies against the limit, the millisecond test, the
// round-up to 5 from type 363 on.
TEST_P(Latency, ScaleChoices) {
    struct Case {
        WORD type;
        std::vector<EntryValues> entries;
        bool ms;
        float yMax;
        std::vector<double> bars;
        std::vector<std::u16string> cells;
    };
    const Case cases[] = {
        {336,
         {{64, 500}, {128, 800}, {256, 1500}},
         false,
         1600,
         {500, 800, 1500},
         {u"500  µs", u"800  µs", u"1500  µs"}},
        {352,
         {{64, 2500}, {128, 3000}, {256, 1000}},
         true,
         3,
         {2, 3, 1},
         {u"2.500  ms", u"3.000  ms", u"1.000  ms"}},
        {403,
         {{64, 2500}, {128, 3000}, {256, 1000}},
         true,
         5,
         {2.5, 3, 1},
         {u"2.500  ms", u"3.000  ms", u"1.000  ms"}},
        // Exactly at the limits: 1000 µs in 336 and 2000 µs elsewhere are not big;
        // a maximum of 5000 keeps microseconds.
        {336, {{64, 1000}, {128, 1000}}, false, 1100, {1000, 1000}, {u"1000  µs", u"1000  µs"}},
        {352,
         {{64, 2000}, {128, 2000}, {256, 5000}},
         false,
         5100,
         {2000, 2000, 5000},
         {u"2000  µs", u"2000  µs", u"5000  µs"}},
        {506,
         {{64, 5001}, {128, 100}, {256, 100}},
         true,
         5, // 5100 / 1000, already a multiple of 5; the bar is cut there
         {5, 0.1, 0.1},
         {u"5.001  ms", u"0.100  ms", u"0.100  ms"}},
        // Whole milliseconds for the oldest bars: below 1000 µs no bar.
        {352, {{64, 900}, {128, 3000}}, true, 3, {0, 3}, {u"0.900  ms", u"3.000  ms"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.entries[0].latency);
        const Shown s = Show(c.type, Body(c.type, c.entries));
        ASSERT_TRUE(s.page);
        EXPECT_EQ(s.yUnit, c.ms ? u"ms" : u"µs");
        EXPECT_EQ(s.yMax, c.yMax);
        ASSERT_EQ(s.bars.size(), c.bars.size());
        const int latencyColumn = c.type == 336 || c.type == 352 ? 3 : 5;
        const int fixed = c.type == 336 || c.type == 352 ? 1 : 2;
        for (size_t i = 0; i < c.bars.size(); ++i) {
            EXPECT_DOUBLE_EQ(s.bars[i].value, c.bars[i]);
            EXPECT_EQ(s.result[i + fixed][latencyColumn], c.cells[i]);
        }
    }
}

// Reserved latency codes keep out of the scale and the bars; with only
// those, the microsecond scale of 100.
TEST_P(Latency, ReservedLatencies) {
    const Shown s = Show(363, Body(363, {{64, 0xFFFFFFFB}, {128, 0xFFFFFFFF}, {256, 0xFFFFFFFD}}));
    ASSERT_TRUE(s.page);
    EXPECT_EQ(s.yUnit, u"µs");
    EXPECT_EQ(s.yMax, 100.0f);
    EXPECT_EQ(s.bars, (std::vector<GraphBar>{{0, 64, 0, 0, 0}, {0, 128, 0, 0, 0}, {0, 256, 0, 0, 0}}));
    EXPECT_EQ(s.result[2][4], u"---");
    EXPECT_NE(s.result[3][4].find(u"n/r"), std::u16string::npos);
}

// Verdicts: colours and bars; 3 is "not tested" only from 403 on; a
// threshold of a verdict entry raises the scale.
TEST_P(Latency, VerdictsByGeneration) {
    const std::vector<EntryValues> entries = {{64, 100, 1, 6000}, {128, 200, 2, 300}, {256, 300, 3, 400}};
    const Shown old = Show(363, Body(363, entries));
    ASSERT_TRUE(old.page);
    EXPECT_EQ(old.yUnit, u"ms");
    EXPECT_EQ(old.yMax, 10.0f); // (6000 / 100 + 1) * 100 / 1000 = 6, raised to 10
    EXPECT_TRUE(old.second);
    EXPECT_EQ(old.bars,
              (std::vector<GraphBar>{{0.1, 64, 2, 1, 6}, {0.2, 128, 1, 1, 0.3}, {0.3, 256, 1, 1, 0.4}}));
    EXPECT_EQ(old.result[2][1], u"FAIL");
    EXPECT_EQ(old.result[3][1], u"OK");
    EXPECT_EQ(old.result[4], (Cells{u"256", u"---", u"0.000", u"0.00", u"0.300  ms", u"No"}));
    EXPECT_EQ(old.bk[2][1], RGB(255, 0, 0));
    EXPECT_EQ(old.bk[3][1], RGB(0, 255, 0));
    EXPECT_EQ(old.bk[4][1], old.bk[4][0]);

    const Shown late = Show(403, Body(403, entries));
    ASSERT_TRUE(late.page);
    EXPECT_EQ(late.bars[2], (GraphBar{0, 256, 0, 1, 0.4}));
    EXPECT_EQ(late.result[4], (Cells{u"256", u"---", u"not tested", u"---", u"---", u"---", u"---"}));
    EXPECT_EQ(late.bk[4][1], late.bk[4][0]);
}

// The first entry without a verdict leaves second values off.
TEST_P(Latency, FirstEntryWithoutVerdict) {
    const Shown s = Show(506, Body(506, {{64, 100, 0, 50}, {128, 200, 1, 150}}));
    ASSERT_TRUE(s.page);
    EXPECT_FALSE(s.second);
    EXPECT_EQ(s.bars[1], (GraphBar{200, 128, 2, 1, 150}));
    EXPECT_EQ(s.result[3][1], u"FAIL");
}

// The caption by direction; type 336 has no direction byte.
TEST_P(Latency, CaptionByDirection) {
    Bytes b = Body(352, {{64, 100}});
    EXPECT_EQ(Show(352, b).caption, u"Latency (End-to-End)");
    const Shown own = Show(336, Body(336, {{64, 100}}));
    EXPECT_EQ(own.caption, u"Latency (End-to-End)");
    b[0] = 0;
    const Bytes record = RecordBytes(GetParam(), 352, b);
    EXPECT_EQ(CsvLines(CsvOf(
                  [&](HANDLE f) { return ExportRfcLatencyCsv(f, AsRecord(record), BYTE(GetParam())); }))[0],
              u"Latency;");
    b[0] = 3;
    const Bytes unknown = RecordBytes(GetParam(), 352, b);
    EXPECT_EQ(CsvLines(CsvOf(
                  [&](HANDLE f) { return ExportRfcLatencyCsv(f, AsRecord(unknown), BYTE(GetParam())); }))[0],
              u" Latency;");
}

TEST_P(Latency, ExampleRecordExportsAsDocumented) {
    Bytes b = ZeroBody(403);
    b[0] = 1, b[1] = 2;
    b[3 + 13] = 1;               // threshold per frame size
    b[3 + 0] = 30, b[3 + 1] = 1; // 01:30
    b[3 + 4] = 3;
    b[3 + 18] = 0;
    const size_t e0 = 22, e1 = 22 + 33;
    SetW(b, e0 + 6, 64), SetD(b, e0 + 29, 1000), b[e0 + 28] = 2;
    SetD(b, e0 + 10, 100000), SetD(b, e0 + 16, 99500), SetW(b, e0 + 14, 9950), SetD(b, e0 + 20, 120);
    SetW(b, e1 + 6, 128), SetD(b, e1 + 29, 1000), b[e1 + 28] = 3;
    const Shown s = Show(403, b);
    ASSERT_TRUE(s.page);
    EXPECT_EQ(s.setup, (Rows{{u"Parameter", u"Value"},
                             {u"Threshold value frame size 64:", u"1.000  ms"},
                             {u"Threshold value frame size 128:", u"1.000  ms"},
                             {u"Duration [mm:ss]", u"01:30"},
                             {u"Repetitions:", u"3"},
                             {u"Pause frame behavior:", u"Discard"}}));
    EXPECT_EQ(s.result[0], (Cells{u"Tx Frames", u"", u"Target Tx rate", u"Tx rate", u"Tx rate",
                                  u"Max. latency", u"Pause frames"}));
    EXPECT_EQ(s.result[1], (Cells{u"[Bytes]", u"", u"[Mbit/s]", u"[Mbit/s]", u"[%]", u"", u""}));
    EXPECT_EQ(s.result[2], (Cells{u"64", u"OK", u"100.000", u"99.500", u"99.50", u"120  µs", u"0"}));
    EXPECT_EQ(Csv(u"RFC Port1>2 Latency"),
              (Lines{u"RFC Port1>2 Latency;", u";Threshold value frame size 64:;1.000 ms;",
                     u";Threshold value frame size 128:;1.000 ms;", u";Duration [mm:ss];01:30;",
                     u";Repetitions:;3;", u";Pause frame behavior:;Discard;",
                     u";Tx Frames; ;Target Tx rate;Throughput;Throughput;Max. latency;Pause frames;",
                     u";[Bytes]; ;[Mbit/s];[Mbit/s];[%];", u";64;OK;100.000;99.500;99.50;120  µs;0;",
                     u";128;---;not tested;---;---;---;---;"}));
}

// 483's "From throughput" with a percent sign on screen, without in the CSV;
// the oldest types' column orders in the CSV; threshold mode 0.
TEST_P(Latency, SetupAndHeadersOfTheOtherGenerations) {
    Bytes b = Body(483, {{64, 100}});
    SetW(b, 3 + 13, 2550);
    b[3 + 15] = 0, SetD(b, 3 + 16, 2500);
    b[3 + 20] = 7;
    const Shown s = Show(483, b);
    ASSERT_TRUE(s.page);
    EXPECT_EQ(s.setup, (Rows{{u"Parameter", u"Value"},
                             {u"Threshold value:", u"2.500  ms"},
                             {u"Duration [mm:ss]", u"00:00"},
                             {u"Repetitions:", u"0"},
                             {u"Pause frame behavior:", u"!!! Unknown value !!!"},
                             {u"From throughput:", u"25.50 %"}}));
    const Lines csv = Csv(u"RFC Port1>2 Latency");
    ASSERT_GE(csv.size(), 6u);
    EXPECT_EQ(csv[1], u";Threshold value:;2.500 ms;");
    EXPECT_EQ(csv[5], u";From throughput:;25.50;");

    Bytes old = Body(336, {{64, 1500}});
    SetW(old, 14 + 6, 5000), SetD(old, 14 + 8, 50000);
    const Shown o = Show(336, old);
    EXPECT_EQ(o.result, (Rows{{u"Frame size (Bytes)", u"Throughput", u"Throughput", u"Avg. latency"},
                              {u"64", u"50.000 Mbit/s", u"50.00 %", u"1.500  ms"}})); // the CSV keeps µs
    const Lines oldCsv = Csv(u"Latency");
    ASSERT_GE(oldCsv.size(), 2u);
    EXPECT_EQ(oldCsv[oldCsv.size() - 1], u";64;50.00 %;50.000 Mbit/s;1500  µs;");

    const Lines csv363 = (Show(363, Body(363, {{64, 100}})), Csv(u"RFC Port1>2 Latency"));
    ASSERT_GE(csv363.size(), 2u);
    EXPECT_EQ(csv363[csv363.size() - 2], u";Tx Frames; ;Throughput;Throughput;Avg. latency;Paused;");
}

// No entries: hidden graph, empty table; 619's CSV unit line still takes
// the first slot's prefix. A flagged record shows defaults, exports nothing.
TEST_P(Latency, NoEntriesAndFlaggedRecords) {
    Bytes b = Body(619, {});
    b[9 + 10] = 3;
    const Shown s = Show(619, b);
    ASSERT_TRUE(s.page);
    EXPECT_FALSE(s.graphVisible);
    EXPECT_EQ(s.result, (Rows{{u"", u""}}));
    EXPECT_EQ(s.setup.size(), 4u);
    const Lines csv = Csv(u"RFC Port1>2 Latency");
    ASSERT_GE(csv.size(), 2u);
    EXPECT_EQ(csv.back(), u";[Bytes]; ;[Gbit/s];[Gbit/s];[%];");

    const Shown flagged = Show(0x8000 | 619, Body(619, {{64, 100}}));
    ASSERT_TRUE(flagged.page);
    EXPECT_EQ(flagged.setup, (Rows{{u"Parameter", u"Value"}}));
    EXPECT_EQ(flagged.yMax, 15.0f);
    EXPECT_EQ(ExportCsv().find(u"Latency"), std::u16string::npos);
}

// 619: the first entry's prefix names both rate columns; 64-bit counts.
TEST_P(Latency, PrefixedRatesAndWideCounts) {
    Bytes b = Body(619, {{1518, 100, 2, 200}});
    b[9 + 10] = 2;
    SetD(b, 9 + 26, 1), SetD(b, 9 + 30, 1); // 2^32 + 1 pause frames
    const Shown s = Show(619, b);
    ASSERT_TRUE(s.page);
    EXPECT_EQ(s.result[1][2], u"[Mbit/s]");
    EXPECT_EQ(s.result[2][6], u"4294967297");
}

INSTANTIATE_TEST_SUITE_P(Versions, Latency, ::testing::Values(5, 6));

} // namespace rfclatency_test
