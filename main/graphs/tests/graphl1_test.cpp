// The S2M layer-1 graph on real trace files: which reports make the
// measurement, its end, counter increments and the value axis, and live
// reports.
#include "graph_family_fixture.h"

#include "graphviewl1.h"

namespace graphl1_test {
namespace {

using namespace graphtest;
using namespace l1;

// A statistics report; stamp in seconds after noon; elapsed -1: 0:00:00
// only when it is the first of a measurement.
struct Report37 {
    int stamp = 0;
    int elapsed = 1;
    BYTE direction = 0;
    // A running counter, not an increment: the series holds the difference between one report and
    // the next.
    DWORD crc = 0;
    BYTE signal = 0;
    DWORD device = kFamilyDev;
    // Goes into wLen alone. Make fills in the same bytes whatever the length, so a short report
    // differs from a full one only in the length it declares.
    WORD length = kRecordBytes;
    BYTE info = kStatistics;
};

_STRACE Make(const Report37& r) {
    _STRACE rec{};
    rec.dwDevId = r.device;
    rec.bType = kRecordType;
    rec.wLen = r.length;
    StampRecord(rec, r.stamp);
    BYTE* d = rec.abData;
    d[1] = 4;
    d[2] = r.direction;
    d[3] = r.info;
    d[4] = r.signal;
    PutU32(d + 14, r.crc);
    // The elapsed time is split into hours, minutes and seconds, a byte each: 3725 s becomes 1, 2
    // and 5.
    d[34] = (BYTE)(r.elapsed / 3600);
    d[35] = (BYTE)(r.elapsed / 60 % 60);
    d[36] = (BYTE)(r.elapsed % 60);
    return rec;
}

// Stamp and elapsed time agree, so reports made here share noon as their beginning. At(0) reads
// 0:00:00 and so opens a new measurement wherever it stands in a trace.
Report37 At(int stamp, DWORD crc = 0) {
    Report37 r;
    r.stamp = stamp;
    r.elapsed = stamp;
    r.crc = crc;
    return r;
}

class L1Graph : public FamilyGraph {
protected:
    CGraphCtrl& Ctrl() override { return *View().Ctrl(); }
    // The cast is unchecked and relies on the window keeping a CGraphViewL1 under kL1.
    CGraphViewL1& View() { return *static_cast<CGraphViewL1*>(bar.m_wndGraph.GetFamily(CGraphWnd::kL1)); }
    // Gives the record indexes rather than a count, so a test sees which reports were taken as
    // well as how many.
    std::vector<int> Records() {
        std::vector<int> out;
        for (const Sample& s : View().Samples())
            out.push_back(s.record);
        return out;
    }
};

TEST_F(L1Graph, WhichReportsMakeTheMeasurementAndWhereItEnds) {
    // This report and the next two each change one field of At(2), so a skipped record can be put
    // down to that field.
    Report37 otherDirection = At(2);
    otherDirection.direction = 1;
    Report37 shortOne = At(2);
    shortOne.length = 36;
    Report37 alarm = At(2);
    alarm.info = 2;
    // The start column is the record picked and samples lists the indexes expected. The span runs
    // from the first report taken to the last, so 3 and 5 give 2, but it is 1 for a single report.
    struct Case {
        const char* what;
        std::vector<_STRACE> records;
        int start;
        std::vector<int> samples;
        int span;
    } cases[] = {
        {"without a first report the earliest starts", {DchRecord(), Make(At(3)), Make(At(5))}, 2, {1, 2}, 2},
        {"two measurements: the one of the record, up to the next",
         {DchRecord(), Make(At(0)), Make(At(1)), Make(At(0)), Make(At(4))},
         2,
         {1, 2},
         1},
        {"other directions, alarm events and short records are skipped",
         {DchRecord(), Make(At(0)), Make(otherDirection), Make(alarm), Make(shortOne), Make(At(3))},
         5,
         {1, 5},
         3},
        {"one report spans a second", {DchRecord(), Make(At(0))}, 1, {1}, 1},
        {"a later line record ends it", {DchRecord(), Make(At(0)), Make(At(2)), DchRecord(9)}, 1, {1, 2}, 2},
    };
    // 0x10 is no line record: make the last case's closing record a 0x50.
    cases[4].records.back().bType = 0x50;
    // The closing record is stamped 9 s, and the measurement runs up to it instead of ending with
    // the last report at 2 s. This replaces the 2 in the table.
    cases[4].span = 9;
    Select({5, 237});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        View().Clear();
        auto t = Trace(c.records);
        t->SetLive(false);
        ASSERT_EQ(StartAt(*t, c.start), 2);
        EXPECT_EQ(Records(), c.samples);
        EXPECT_EQ(View().MeasurementEnd() - View().MeasurementStart(), c.span);
        EXPECT_EQ(Ctrl().m_nTimeSpan, (unsigned)c.span);
        // The two selected ids end up in different places: 5 is a series, while 237 appears among
        // the signals as 6.
        EXPECT_EQ(SeriesIds(), std::vector<int>{5});
        EXPECT_EQ(SignalIds(), std::vector<int>{6});
    }
}

TEST_F(L1Graph, IncrementsOfTheCountersAndTheValueAxis) {
    Select({5});
    // The maximum can lie below the largest increment: 101 and 109 keep an axis up to 100, and
    // only 110 moves it to 200. In the same way 10001 keeps 10000 and 11000 gives 20000.
    struct Case {
        DWORD largest;
        int maximum;
    } cases[] = {{0, 5},     {9, 10},      {10, 10},     {100, 100},     {101, 100},     {109, 100},
                 {110, 200}, {1000, 1000}, {1001, 1000}, {10000, 10000}, {10001, 10000}, {11000, 20000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.largest);
        View().Clear();
        // The counter grows by the largest, then falls: a huge increment
        // that stays off the axis.
        auto t = Trace({DchRecord(), Make(At(0, 50)), Make(At(1, 50 + c.largest)), Make(At(2, 40))});
        t->SetLive(false);
        ASSERT_EQ(StartAt(*t, 1), 2);
        CGraphSeries& s = FirstSeries();
        // Each report gives one value, including the first, which has no report before it to be
        // subtracted.
        ASSERT_EQ(s.GetCount(), 3);
        EXPECT_EQ(s.GetValue(1), c.largest);
        // With a largest of 9 the counter goes from 59 to 40, which is -19 or 0xFFFFFFED in 32
        // bits.
        EXPECT_EQ(s.GetValue(2), 0xFFFFFFF6 - c.largest + 0) << "40 - (50 + largest) in 32 bits";
        EXPECT_EQ(s.m_nMax, c.maximum) << "0 gives the least range, 5";
    }
}

TEST_F(L1Graph, LiveReportsUntilTheNextMeasurement) {
    Select({5, 237});
    auto t = Trace({DchRecord(), Make(At(0)), Make(At(1, 3))});
    bar.SetActiveTrace(t.get(), &table, &decode);
    ASSERT_EQ(View().Samples().size(), 2u);
    Report37 other = At(2);
    other.device = 0x01000300u;
    Report37 shortOne = At(2);
    shortOne.length = 20;
    // The order matters. The last report would be a good one for this device, but it follows the
    // At(0) that opened the next measurement, and by then the view has stopped.
    struct Case {
        const char* what;
        _STRACE record;
        bool taken;
    } cases[] = {
        {"a report", Make(At(2, 10)), true},       {"another device", Make(other), false},
        {"a short report", Make(shortOne), false}, {"the next measurement stops", Make(At(0)), false},
        {"nothing after", Make(At(5, 20)), false},
    };
    // Records 0 to 2 were loaded with the trace. The index goes up for refused records too,
    // because they are appended to the trace all the same.
    int n = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = View().Samples().size();
        t->AppendRaw(c.record);
        bar.OnTraceRecord(n++, t.get());
        EXPECT_EQ(View().Samples().size(), before + (c.taken ? 1 : 0));
    }
    EXPECT_TRUE(View().IsStopped());
    EXPECT_EQ(FirstSeries().m_nPoints, 3);
    // The counter stood at 3 in the loaded report and is 10 in the live one.
    EXPECT_EQ(FirstSeries().GetValue(2), 7) << "the increment since the last report";
    // The span still ends at the last report taken, at 2 s; the refused one at 5 s has not
    // stretched it.
    EXPECT_EQ(Ctrl().m_nTimeSpan, 2u);
}

TEST_F(L1Graph, AnActiveAlarmIsASolidBandUpToItsEnd) {
    Select({237});
    std::vector<_STRACE> records{DchRecord()};
    // The alarm is set in the reports at 2 and 3 s and clear again at 4 s. The band therefore runs
    // from 2 to 4, up to the report that clears it and not just to the last one that has it set.
    const BYTE states[] = {0, 0, 1, 1, 0, 0, 0, 0};
    for (int e = 0; e < 8; ++e) {
        Report37 r = At(e);
        r.signal = states[e];
        records.push_back(Make(r));
    }
    auto t = Trace(records);
    bar.SetActiveTrace(t.get(), &table, &decode);
    Paint();
    const Row row = FirstRow();
    const int y = row.y;
    auto x = [&row](int e) { return row.X(e); };
    Pixels px(bar.m_wndGraph.m_hWnd);
    const COLORREF green = RGB(24, 114, 40);
    // The count equals the full width of the strip, so a single gap, for instance at the report of
    // 3 s, would fail. A pixel or two is left out beside each edge here and in the checks below.
    EXPECT_EQ(px.Count(x(2) + 1, y, x(4) - 1, y + 1, green), x(4) - x(2) - 2);
    EXPECT_EQ(px.Count(x(4) + 2, y, x(7), y + 1, green), 0);
    EXPECT_EQ(px.Count(x(0) + 2, y, x(2) - 1, y + 1, green), 0);
}

} // namespace
} // namespace graphl1_test
