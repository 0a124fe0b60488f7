// The xDSL graph trace page on the "Trace" tab: series, scales, legend,
// zoom by clicks, and its CSV, in a fixed time zone.
#include "vdsl_host.h"

#include "graphtrace_data.h"
#include "graphtracepage.h"

#include <testkit/testkit.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace graphtrace_test {
namespace {

using viewerhost::Bytes;
using viewerhost::CsvLines;
using viewerhost::CsvSection;
using viewerhost::PutLittleW;
using viewerhost::Rec;
using Lines = std::vector<std::u16string>;

struct Series {
    BYTE kind;
    std::vector<BYTE> samples; // repeated to fill the 960
};

// The defaults give a trace of pair byte 0 that starts at 10:00:00, runs at one second a sample
// (time base 0) and has all 960 samples valid. A test sets only what it checks.
struct Trace {
    BYTE lineType = 0, pair = 0, timeBase = 0;
    BYTE time[6] = {10, 0, 0, 24, 3, 15}; // hour, minute, second, year byte, month, day
    BYTE count = 0;                       // announced series, 0: as many as given
    WORD valid = 960;
    std::vector<Series> series;
};

// Lays the record out as a 12-byte header and then, for each series, one kind byte and a full
// block of samples. The block is written in full even when valid is small, so the next series
// starts at the same distance whatever valid says.
Bytes TraceBody(const Trace& t) {
    Bytes b(12, 0);
    b[0] = t.lineType;
    b[1] = t.pair;
    b[2] = t.timeBase;
    for (size_t i = 0; i < 6; ++i)
        b[3 + i] = t.time[i];
    // A count other than 0 goes out as it is, even when it differs from the number of blocks that
    // follow. This is how a test announces ten series and supplies two.
    b[9] = t.count ? t.count : BYTE(t.series.size());
    PutLittleW(b, 10, t.valid);
    for (const Series& s : t.series) {
        b.push_back(s.kind);
        // The modulo repeats a short pattern: {5, 48} gives 5 at even samples and 48 at odd ones.
        // An empty list writes zeros and never reaches the modulo, which would divide by zero.
        for (size_t i = 0; i < kTraceSamples; ++i)
            b.push_back(s.samples.empty() ? 0 : s.samples[i % s.samples.size()]);
    }
    return b;
}

// Reads back the heights the page plots, after its scaling, and not the bytes of the record.
std::vector<UINT> Values(const CXdslGraphs& graph) {
    std::vector<UINT> values;
    for (INT_PTR i = 0; i < graph.m_aSamples.GetSize(); ++i)
        values.push_back(graph.m_aSamples[i].nValue);
    return values;
}

class GraphTracePage : public vdsltest::VdslPages {
protected:
    // Held for the whole life of the fixture, because the expected clock times in the CSV depend
    // on the time zone.
    vdsltest::UtcTimeZone utc;
    // Returns null when the protocol does not open or the tab holds another kind of page, so
    // callers assert before they use it. The tab counts pairs from 1: pair byte 2 is found under
    // "Graphic Pair 3".
    CXDSLGraphTrace* Open(WORD type, const Trace& t, int version = 6) {
        if (!OpenProtocol(version, {Rec(version, type, TraceBody(t))})) return nullptr;
        CString tab;
        tab.Format(u"Graphic Pair %d", t.pair + 1);
        return dynamic_cast<CXDSLGraphTrace*>(SelectPage(u"Trace", tab.GetString()));
    }
    static int Shown(CXDSLGraphTrace* page) {
        int shown = 0;
        for (const CXdslGraphs& g : page->m_aGraph)
            shown += g.IsWindowVisible() ? 1 : 0;
        return shown;
    }
};

TEST_F(GraphTracePage, SeriesAreLimitedByTypeCountAndRecord) {
    struct Case {
        WORD type;
        BYTE announced;
        size_t blocks;
        int shown;
    };
    // The smallest of three limits wins: what the type can show, the announced count and the
    // blocks present. Type 399 stops at 3 of 5 and type 372 at 6 of 8, while 472 with ten
    // announced and two present shows 2.
    for (const Case& c : {Case{399, 5, 5, 3}, Case{472, 4, 4, 4}, Case{372, 8, 8, 6}, Case{472, 10, 2, 2}}) {
        SCOPED_TRACE(c.type);
        Trace t;
        t.count = c.announced;
        t.series.assign(c.blocks, Series{8, {1}});
        CXDSLGraphTrace* page = Open(c.type, t);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(Shown(page), c.shown);
        EXPECT_EQ(page->m_nSeries, c.shown);
        // The graphs share one time axis, so the labels belong to the lowest shown graph. The
        // first graph may carry them only when it stands alone.
        EXPECT_TRUE(page->m_aGraph[c.shown - 1].m_bTimeLabels);
        EXPECT_FALSE(page->m_aGraph[0].m_bTimeLabels && c.shown > 1);
    }
}

TEST_F(GraphTracePage, ScalesKindsAndStatesAsPlotted) {
    Trace t;
    // Limits each graph to the four samples listed, without the repeats that fill the rest of the
    // block.
    t.valid = 4;
    t.series = {{5, {0, 15, 35, 25}},
                {2, {0, 50, 250, 150}},
                {1, {0, 5, 48, 7}},
                {12, {0, 90, 250, 1}},
                {13, {1, 2, 3, 4}}};
    CXDSLGraphTrace* page = Open(472, t);
    ASSERT_NE(page, nullptr);
    // Zero stays zero, and other values are squeezed into the upper part of the scale: 15 becomes
    // 25, 25 becomes 30 and 35 stays 35, which is half the value plus 17.5.
    EXPECT_EQ(Values(page->m_aGraph[0]), (std::vector<UINT>{0, 25, 35, 30}));
    // The same idea on a scale up to 250: 50 is raised to 175 and 250 stays. 150 lies halfway, at
    // 212.5, and is cut to 212.
    EXPECT_EQ(Values(page->m_aGraph[1]), (std::vector<UINT>{0, 175, 250, 212}));
    // Synchronisation codes are looked up, not scaled: 0, 5 and 48 get fixed heights. Code 7 comes
    // through unchanged and is told apart by its attribute.
    EXPECT_EQ(Values(page->m_aGraph[2]), (std::vector<UINT>{32, 250, 185, 7}));
    EXPECT_EQ(page->m_aGraph[2].m_aSamples[3].nAttribute, 4u);
    EXPECT_EQ(Values(page->m_aGraph[3]), (std::vector<UINT>{0, 90, 200, 1}));
    EXPECT_EQ(page->m_aGraph[3].m_strTitle, CString(u"Data up"));
    // An unknown kind still gets a graph, with a placeholder title and a y axis up to 250.
    EXPECT_EQ(page->m_aGraph[4].m_strTitle, CString(u"!!! Unknown value !!!"));
    EXPECT_EQ(page->m_aGraph[4].m_nYMax, 250u);
}

TEST_F(GraphTracePage, ValidSamplesAreClampedToTheSeries) {
    Trace t;
    t.valid = 5000;
    t.series = {{8, {3}}, {2, {50}}};
    CXDSLGraphTrace* page = Open(399, t);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_aGraph[0].m_aSamples.GetSize(), 960);
    EXPECT_EQ(page->m_aGraph[1].m_aSamples.GetSize(), 960);
    // The section has its title line and the column line ahead of the samples, hence the 2.
    EXPECT_EQ(CsvLines(CsvSection(ExportCsv(), u"Graphic Pair 1")).size(), 2u + 960u);

    t.valid = 100;
    page = Open(472, t);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_aGraph[0].m_aSamples.GetSize(), 100);
    EXPECT_EQ(page->m_aGraph[0].m_nViewCount, 960u) << "the axis spans 960 samples";
}

TEST_F(GraphTracePage, TimeBasesAndLegends) {
    struct Case {
        BYTE timeBase, lineType;
        int64_t duration;
        std::vector<std::u16string> legend;
    };
    // The duration is 960 samples times two to the power of the time base, so code 3 gives 960 * 8
    // = 7680 seconds. Code 12 is beyond the known ones and falls back to one second. The first and
    // last case share a line type but not a legend, so the time base has a say in the legend too.
    const Case cases[] = {
        {3, 0, 7680, {u"DSL Connecting", u"DSL Connecting and Sync", u"DSL Showtime / Data"}},
        {0,
         2,
         960,
         {u"SHDSL Initialization", u"SHDSL GHS startup", u"SHDSL GHS transfer", u"SHDSL GHS finished",
          u"SHDSL Data"}},
        {12,
         0,
         960,
         {u"DSL Idle", u"DSL Silent", u"DSL Handshake", u"DSL Full init.", u"DSL Showtime / Data"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.timeBase));
        Trace t;
        t.timeBase = c.timeBase;
        t.lineType = c.lineType;
        t.series = {{1, {5}}};
        CXDSLGraphTrace* page = Open(372, t);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->m_nDuration, c.duration);
        EXPECT_EQ(page->m_aGraph[0].m_nDuration, c.duration);
        std::vector<std::u16string> legend;
        for (INT_PTR i = 0; i < page->m_legend.m_aEntries.GetSize(); ++i)
            legend.emplace_back(page->m_legend.m_aEntries[i].text.GetString());
        EXPECT_EQ(legend, c.legend);
        EXPECT_EQ(page->m_legend.m_strTitle, CString(u"Legend synchronisation:"));
    }
}

TEST_F(GraphTracePage, ClicksZoomInAndOutAroundTheClickedSample) {
    Trace t;
    t.timeBase = 1;
    t.series = {{8, {1, 2}}, {2, {3}}};
    CXDSLGraphTrace* page = Open(472, t);
    ASSERT_NE(page, nullptr);
    // Paints at once instead of waiting for the message loop. A click is turned into a sample by
    // the width m_fXStep, which a painted graph has, so the test repaints after each zoom before
    // it clicks again.
    auto repaint = [page] {
        for (CXdslGraphs& g : page->m_aGraph)
            if (g.IsWindowVisible()) g.UpdateWindow();
    };
    repaint();
    ASSERT_GT(page->m_aGraph[0].m_fXStep, 0.0f);
    const CRect graph = page->m_rcFirstGraph;
    // Clicks a few pixels apart, so that none is taken for a double click.
    int y = graph.top + 5;
    const int middle = graph.CenterPoint().x;
    // Each click halves the view from 960 down to 60 samples. The fifth click finds the smallest
    // view and changes nothing, so four halvings take the zoom from 1 to 5.
    for (UINT count : {480u, 240u, 120u, 60u, 60u}) {
        y += 8;
        ASSERT_TRUE(qx::testkit::ClickAt(page->GetSafeHwnd(), middle, y));
        EXPECT_EQ(page->m_aGraph[0].m_nViewCount, count);
        EXPECT_EQ(page->m_aGraph[1].m_nViewCount, count);
        repaint();
    }
    EXPECT_EQ(page->m_nZoom, 5);
    // The trace lasts 960 * 2 = 1920 seconds, and 60 samples of two seconds are 120.
    EXPECT_EQ(page->m_aGraph[0].m_nDuration, 1920 / 16);

    // Right clicks undo one level at a time, and the last one shows that level 1 is the floor.
    for (int level : {4, 3, 2, 1, 1}) {
        y -= 8;
        ASSERT_TRUE(qx::testkit::RightClickAt(page->GetSafeHwnd(), middle, y));
        EXPECT_EQ(page->m_nZoom, level);
        repaint();
    }
    EXPECT_EQ(page->m_aGraph[0].m_nViewCount, 960u);
    // From the whole trace: the left edge keeps the window at sample 0, the
    // right edge ends it at sample 960.
    ASSERT_TRUE(qx::testkit::ClickAt(page->GetSafeHwnd(), graph.left + 2, y += 8));
    EXPECT_EQ(page->m_aGraph[0].m_nFirst, 0u);
    EXPECT_EQ(page->m_tViewStart, page->m_tStart);
    repaint();
    // Back to the whole trace, so that the click at the right edge also starts from level 1.
    ASSERT_TRUE(qx::testkit::RightClickAt(page->GetSafeHwnd(), middle, y += 8));
    repaint();
    // The tab's display area may cut the page short of the graphs' right end.
    CRect client;
    page->GetClientRect(&client);
    ASSERT_TRUE(qx::testkit::ClickAt(page->GetSafeHwnd(), std::min(graph.right, client.right) - 2, y += 8));
    EXPECT_EQ(page->m_aGraph[0].m_nFirst + page->m_aGraph[0].m_nViewCount, 960u);
    // The window of 480 samples starts at sample 480, and at two seconds a sample this is 960
    // seconds after the start.
    EXPECT_EQ(page->m_tViewStart, page->m_tStart + 2 * 480);
    EXPECT_EQ(page->m_nZoom, 2);
    // Beside the graphs nothing zooms.
    page->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(graph.right + 10, y));
    // The message is sent straight to the page, so it arrives even if the point lies outside the
    // visible area.
    EXPECT_EQ(page->m_nZoom, 2);
}

TEST_F(GraphTracePage, ClickBeforeThePaintAndInvalidStartTimes) {
    Trace t;
    t.series = {{8, {1}}};
    Trace second = t;
    second.pair = 1;
    ASSERT_NE(OpenProtocol(6, {Rec(6, 372, TraceBody(t)), Rec(6, 372, TraceBody(second))}), nullptr);
    CXdslTabContainer* trace = SelectContainer(u"Trace");
    ASSERT_NE(trace, nullptr);
    auto* hidden = dynamic_cast<CXDSLGraphTrace*>(trace->m_arrPages[1]);
    ASSERT_NE(hidden, nullptr);
    // The second pair's page has not been shown or painted, so there is no sample width to turn
    // the click into a position. The zoom has to stay at 1.
    hidden->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(hidden->m_rcFirstGraph.left + 100, 5));
    EXPECT_EQ(hidden->m_nZoom, 1);

    t.time[1] = 60; // minute 60
    t.valid = 2;
    CXDSLGraphTrace* page = Open(372, t);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(Shown(page), 0);
    // Without a valid start time no graph is shown, but the two samples are still exported, with
    // their time column empty.
    EXPECT_EQ(CsvLines(CsvSection(ExportCsv(), u"Graphic Pair 1")),
              (Lines{u"Graphic Pair 1;", u";Time;Bit swaps;", u";;1;", u";;1;"}));
}

TEST_F(GraphTracePage, CsvHoldsTheRawSamplesWithTheirLocalTimes) {
    Trace t;
    t.timeBase = 3;
    t.valid = 100;
    t.pair = 2;
    t.series = {{1, {5, 48}}, {12, {7}}, {9, {250}}};
    ASSERT_NE(OpenProtocol(6, {Rec(6, 472, TraceBody(t))}), nullptr);
    Lines lines = CsvLines(CsvSection(ExportCsv(), u"Graphic Pair 3"));
    ASSERT_GE(lines.size(), 102u);
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 4),
              (Lines{u"Graphic Pair 3;", u";Time;Sync.;Data up;RTx down;", u";10:00:00;5;7;250;",
                     u";10:00:08;48;7;250;"}));
    EXPECT_EQ(lines[101], u";10:13:12;48;7;250;");
    // The trace must end after its 100 samples. What may follow is nothing, an empty line, the
    // title of another trace or a line that is no data row.
    EXPECT_TRUE(lines.size() == 102u || lines[102].empty() || lines[102].find(u"Graphic") == 0 ||
                lines[102][0] != u';');

    // The older types know the kinds up to 8; codes past 9 step one second.
    t.timeBase = 10;
    t.valid = 2;
    t.series = {{9, {1}}};
    ASSERT_NE(OpenProtocol(6, {Rec(6, 372, TraceBody(t))}), nullptr);
    EXPECT_EQ(CsvLines(CsvSection(ExportCsv(), u"Graphic Pair 3")),
              (Lines{u"Graphic Pair 3;", u";Time;!!! Unknown value !!!;", u";10:00:00;1;", u";10:00:01;1;"}));
}

} // namespace
} // namespace graphtrace_test
