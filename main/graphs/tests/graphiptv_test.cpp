// The IPTV graph on real trace files: the test's start and its time, the
// limits' colours, live reports and the stop, re-applying on a live test
// and the automatic shift.
#include "graph_iptv_fixture.h"

namespace graphiptv_test {
namespace {

using namespace graphtest;
using namespace graphtest::iptvrec;
using namespace iptv;

// Record indexes count from the DchRecord at 0, so the start report is record 1. Its stamp of 125
// s with 65 s already run puts the beginning of the test at T0 + 60, whichever of its records is
// picked.
TEST_F(IpTvGraph, WhereATestStartsAndWhenItStarted) {
    // Reference 2 names record 2, which in the last case is itself a result report, and the
    // selection is refused. Reference 1 names the start report and is accepted.
    Rep refersResult = ResultRep(3);
    refersResult.reference = 2;
    Rep refersStart = ResultRep(3);
    refersStart.reference = 1;
    struct Case {
        const char* what;
        std::vector<_STRACE> records;
        int start;
        int result;
        size_t samples;
        // A lone start still spans 1 s, not 0. Otherwise the last result's test time decides:
        // results at 66 and 68 give 68.
        int span;
    } cases[] = {
        {"a lone start report", {DchRecord(), Make(StartRep(125, 65))}, 1, 2, 1, 1},
        {"results after the start",
         {DchRecord(), Make(StartRep(125, 65)), Make(ResultRep(66)), Make(ResultRep(68))},
         3,
         2,
         3,
         68},
        {"a reference to its start", {DchRecord(), Make(StartRep(125, 65)), Make(refersStart)}, 2, 2, 2, 3},
        {"a reference to a result",
         {DchRecord(), Make(StartRep(125, 65)), Make(ResultRep(1)), Make(refersResult)},
         3,
         0,
         0,
         0},
    };
    Select({10});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One view serves all the cases, so the sample count has to begin from nothing each time.
        View().Clear();
        auto t = Trace(c.records);
        t->SetLive(false);
        EXPECT_EQ(StartAt(*t, c.start), c.result);
        // The refused case loads no test, so the zeros in its samples and span columns are never
        // compared.
        if (c.result == 0) continue;
        ASSERT_EQ(View().Samples().size(), c.samples);
        // The start report's stamp less its minutes and seconds.
        EXPECT_EQ(View().MeasurementStart(), T0() + 125 - 65);
        EXPECT_EQ(View().MeasurementEnd() - View().MeasurementStart(), c.span);
        EXPECT_EQ(FirstSeries().m_nThreshold, 50);
    }
}

TEST_F(IpTvGraph, BarsAboveTheirLimitAreRedAndTheCcAxisIsInPercent) {
    Select({10, 12});
    std::vector<_STRACE> records{DchRecord(), Make(StartRep(0, 0, 50, 20))};
    // Only the report at 5 s, with 80, exceeds the limit of 50; the others stay below it with 30.
    for (int e = 1; e <= 10; ++e)
        records.push_back(Make(ResultRep(e, e == 5 ? 80 : 30, 0)));
    auto t = Trace(records);
    t->SetLive(false);
    bar.SetActiveTrace(t.get(), &table, &decode);
    Paint();
    CGraphSeries& pcr = *SeriesById(10);
    EXPECT_EQ(SeriesById(12)->m_nLabelDivisor, 10);
    Pixels px(bar.m_wndGraph.m_hWnd);
    // This row lies inside even a bar of the minimum height of 4 pixels, so the colour can be read
    // whatever the value.
    const int y = pcr.m_nBottom - 3;
    // A bar's last column is the one left of its second's position, hence the - 1.
    auto colourAt = [&](int e) { return px.At(XAt(T0() + e) - 1, y); };
    EXPECT_EQ(colourAt(5), graphtools::kRed);
    EXPECT_EQ(colourAt(4), graphtools::kGreen);
}

TEST_F(IpTvGraph, ALiveStopAddsZeroPointsAndEndsTheTest) {
    Select({10, 243});
    auto t = Trace({DchRecord(), Make(StartRep(0, 0))});
    bar.SetActiveTrace(t.get(), &table, &decode);
    Rep stop;
    stop.info = kStop;
    stop.stamp = 2;
    // Samples and points part at the stop: it adds a zero point to the series but no sample,
    // leaving 2 samples against 3 points. The result after it changes neither.
    struct Case {
        _STRACE record;
        size_t samples;
        int points;
    } cases[] = {{Make(ResultRep(1, 40, 0)), 2, 2}, {Make(stop), 2, 3}, {Make(ResultRep(3, 40, 0)), 2, 3}};
    // Records 0 and 1 came with the trace, so the first one appended is 2.
    int n = 2;
    for (const Case& c : cases) {
        t->AppendRaw(c.record);
        bar.OnTraceRecord(n++, t.get());
        EXPECT_EQ(View().Samples().size(), c.samples);
        EXPECT_EQ(FirstSeries().m_nPoints, c.points);
    }
    EXPECT_EQ(FirstSeries().GetValue(2), 0);
    EXPECT_TRUE(View().IsStopped());
}

TEST_F(IpTvGraph, ReapplyingOnALiveTestTakesOnlyTheNewestReport) {
    Select({10});
    auto t = Trace({DchRecord(), Make(StartRep(0, 0)), Make(ResultRep(1, 1, 0))});
    bar.SetActiveTrace(t.get(), &table, &decode);
    ASSERT_EQ(View().Samples().size(), 2u);
    // Reports the view has not seen, then the selection applied again.
    t->AppendRaw(Make(ResultRep(2, 2, 0)));
    t->AppendRaw(Make(ResultRep(3, 3, 0)));
    // Records 3 and 4 were appended without OnTraceRecord. Applying again adds record 4 alone: 2
    // samples become 3, and record 3 is passed over.
    EXPECT_EQ(StartAt(*t, 1), 2);
    ASSERT_EQ(View().Samples().size(), 3u);
    EXPECT_EQ(View().Samples().back().record, 4);
}

TEST_F(IpTvGraph, AutomaticShiftWithoutZoomTakesTheWholeTest) {
    Select({10});
    std::vector<_STRACE> records{DchRecord(), Make(StartRep(0, 0))};
    for (int e = 1; e <= 30; ++e)
        records.push_back(Make(ResultRep(e, 10, 0)));
    auto t = Trace(records);
    bar.SetActiveTrace(t.get(), &table, &decode);
    EXPECT_TRUE(View().ToggleAutoShift());
    EXPECT_EQ(View().Zoom().from, T0());
    EXPECT_EQ(View().Zoom().to, T0() + 30);
    t->AppendRaw(Make(ResultRep(31, 10, 0)));
    // The results for 1 to 30 s are records 2 to 31, so the new one is 32. It moves the zoom's end
    // from 30 to 31 s.
    EXPECT_EQ(View().AddTraceRecord(32, t.get(), &bar), 3);
    EXPECT_EQ(View().Zoom().to, T0() + 31);
}

} // namespace
} // namespace graphiptv_test
