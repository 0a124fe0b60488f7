// The xDSL line graph on real trace files: the start search, the line's
// interface and kind, thresholds and scales, live records and the stopped
// intake, the automatic shift, the version message and the ADSL and VDSL
// sample exports.
#include "graph_family_fixture.h"

#include "graphviewadsl.h"

namespace graphxdsl_test {
namespace {

using namespace graphtest;
using namespace xdsl;

// A line trace record; stamp in seconds after noon.
struct Line {
    BYTE type = kResult;
    int stamp = 0;
    BYTE iface = kAdsl;
    BYTE sync = 1;
    BYTE version = 1;
    BYTE line = 1;
    DWORD startRef = 0;
    DWORD device = kFamilyDev;
    int length = -1; // by trace type and interface
    std::vector<std::pair<int, DWORD>> u32;
    std::vector<std::pair<int, int16_t>> i16;
};

_STRACE Make(const Line& l) {
    _STRACE r{};
    r.dwDevId = l.device;
    r.bType = kRecordType;
    StampRecord(r, l.stamp);
    BYTE* d = r.abData;
    d[0] = l.version;
    d[1] = l.line;
    PutU32(d + 2, l.startRef);
    d[6] = l.type;
    d[7] = l.type == kResult ? l.sync : l.iface;
    d[8] = l.type == kResult ? l.iface : 0;
    for (const auto& [at, v] : l.u32)
        PutU32(d + at, v);
    for (const auto& [at, v] : l.i16) {
        d[at] = (BYTE)v;
        d[at + 1] = (BYTE)((uint16_t)v >> 8);
    }
    const bool vdsl = l.iface == kVdsl;
    r.wLen = (WORD)(l.length >= 0       ? l.length
                    : l.type == kStart  ? (vdsl ? 53 : 25)
                    : l.type == kResult ? (vdsl ? 73 : 49)
                                        : 8);
    return r;
}

Line StartOf(BYTE iface = kAdsl, DWORD ratedDown = 8000) {
    Line l;
    l.type = kStart;
    l.iface = iface;
    l.u32 = {{9, ratedDown}, {iface == kVdsl ? 31 : 17, 1000}};
    return l;
}
Line ResultAt(int stamp, BYTE iface = kAdsl) {
    Line l;
    l.stamp = stamp;
    l.iface = iface;
    return l;
}

class XdslGraph : public FamilyGraph {
protected:
    void SetUp() override {
        FamilyGraph::SetUp();
        CGraphViewADSL::ForgetVersionMessage();
    }
    CGraphCtrl& Ctrl() override { return *View().Ctrl(); }
    CGraphViewADSL& View() {
        return *static_cast<CGraphViewADSL*>(bar.m_wndGraph.GetFamily(CGraphWnd::kXdsl));
    }
};

std::vector<int> SampleRecords(const CGraphViewADSL& v) {
    std::vector<int> out;
    for (const Sample& s : v.Samples())
        out.push_back(s.record);
    return out;
}

TEST_F(XdslGraph, WhereALineTraceStartsAndWhichKindItSets) {
    Line otherLine = ResultAt(1);
    otherLine.line = 2;
    Line refers = ResultAt(1);
    refers.startRef = 1;
    Line refersFar = ResultAt(1);
    refersFar.startRef = 50;
    Line refersResult = ResultAt(2);
    refersResult.startRef = 2;
    Line shortResult = ResultAt(1);
    shortResult.length = 48;
    struct Case {
        const char* what;
        std::vector<_STRACE> records;
        int start;
        int result;
        int kind;
        std::vector<int> samples;
    } cases[] = {
        {"reference 0 walks back past other lines",
         {DchRecord(), Make(StartOf()), Make(otherLine), Make(ResultAt(2))},
         3,
         2,
         kGraphAdsl,
         {1, 3}},
        {"a given start", {DchRecord(), Make(StartOf()), Make(refers)}, 2, 2, kGraphAdsl, {1, 2}},
        {"a VDSL line",
         {DchRecord(), Make(StartOf(kVdsl)), Make(ResultAt(1, kVdsl))},
         2,
         2,
         kGraphVdsl,
         {1, 2}},
        {"a reference beyond the trace", {DchRecord(), Make(StartOf()), Make(refersFar)}, 2, 0, 0, {}},
        {"a reference to a result",
         {DchRecord(), Make(StartOf()), Make(ResultAt(1)), Make(refersResult)},
         3,
         0,
         0,
         {}},
        {"an SHDSL line is not drawn", {DchRecord(), Make(StartOf(kShdsl))}, 1, 0, 0, {}},
        {"a short result starts nothing", {DchRecord(), Make(StartOf()), Make(shortResult)}, 2, 0, 0, {}},
    };
    Select({19});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bar.m_wndGraph.Clear();
        bar.m_wndGraph.m_nKind = kGraphNone;
        auto t = Trace(c.records);
        t->SetLive(false);
        EXPECT_EQ(StartAt(*t, c.start), c.result);
        if (c.result == 0) {
            EXPECT_NE(bar.m_wndGraph.m_nKind, kGraphShdsl);
            continue;
        }
        EXPECT_EQ(bar.m_wndGraph.m_nKind, c.kind);
        EXPECT_EQ(SampleRecords(View()), c.samples);
    }
}

TEST_F(XdslGraph, TheVersionMessageShowsOncePerRun) {
    Line v2 = StartOf();
    v2.version = 2;
    auto t = Trace({DchRecord(), Make(v2)});
    tk::MessageBoxSeen seen;
    tk::AnswerMessageBox(IDOK, &seen);
    EXPECT_EQ(StartAt(*t, 1), 0);
    EXPECT_TRUE(seen.seen);
    EXPECT_NE(seen.text.find(u"supporte la version: '1'; Le logiciel de l'Zodov supporte la version '2'"),
              std::u16string::npos);
    EXPECT_EQ(StartAt(*t, 1), 0) << "no second message";
    EXPECT_EQ(tk::PendingAnswers(), 0u);
}

TEST_F(XdslGraph, ThresholdsAndScalesComeFromTheRecords) {
    Select({19, 27, 28});
    struct Case {
        DWORD rated;
        DWORD crcFar, fecFar;
        int threshold, crcMax, fecMax;
    } cases[] = {
        // A maximum of 0 gives the scale's least range, 5.
        {8000, 101, 0xFFFFFFFBu, 8000, 100, 5},
        {65535, 250, 7, 65535, 300, 10},
    };
    for (const Case& c : cases) {
        Line r = ResultAt(1);
        r.u32 = {{9, 6000}, {37, c.crcFar}, {41, c.fecFar}};
        auto t = Trace({DchRecord(), Make(StartOf(kAdsl, c.rated)), Make(r)});
        t->SetLive(false);
        View().Clear();
        ASSERT_EQ(StartAt(*t, 1), 2);
        EXPECT_EQ(SeriesIds(), (std::vector<int>{19, 28, 27})) << "in the table's order";
        EXPECT_EQ(SeriesById(19)->m_nThreshold, c.threshold);
        EXPECT_EQ(SeriesById(19)->m_nBarKind, 1);
        EXPECT_EQ(SeriesById(27)->m_nMax, c.crcMax);
        EXPECT_EQ(SeriesById(28)->m_nMax, c.fecMax);
    }
}

TEST_F(XdslGraph, ANegativePowerHangsBelowTheCentreLineLiveAndZoomed) {
    Select({22});
    auto t = Trace({DchRecord(), Make(StartOf())});
    bar.SetActiveTrace(t.get(), &table, &decode);
    for (int e = 1; e <= 20; ++e) {
        Line r = ResultAt(e);
        r.i16 = {{15, (int16_t)(e == 10 ? -15 : 20)}};
        t->AppendRaw(Make(r));
        bar.OnTraceRecord(e + 1, t.get());
    }
    // The points taken live are those a build over the same samples gives.
    const auto taken = AllPoints();
    bar.m_wndGraph.ZoomReset();
    EXPECT_EQ(AllPoints(), taken);
    CGraphSeries& s = *SeriesById(22);
    ASSERT_EQ(s.GetCount(), 21);
    EXPECT_EQ(s.GetValue(10), -15);
    EXPECT_EQ(s.m_nBarKind, 2);
    auto redBelowAndAbove = [&](int e) {
        Paint();
        Pixels px(bar.m_wndGraph.m_hWnd);
        // A two-sided bar shows the value before it: from its point to the next.
        const int x0 = XAt(T0() + e) + 2, x1 = XAt(T0() + e + 1) - 1;
        const int below = px.Count(x0, s.m_nBottom + 1, x1, s.m_nBottom + s.m_nPlotHeight, graphtools::kRed);
        const int above = px.Count(x0, s.m_nBottom - s.m_nPlotHeight, x1, s.m_nBottom - 1, graphtools::kRed);
        return std::pair<int, int>{below, above};
    };
    const auto live = redBelowAndAbove(10);
    EXPECT_GT(live.first, 0);
    EXPECT_EQ(live.second, 0);

    bar.m_wndGraph.ToggleZoomMode();
    Paint();
    tk::Drag(bar.m_wndGraph.m_hWnd, {XAt(T0() + 5) + 1, PlotY() - 30}, {XAt(T0() + 15) + 1, PlotY() + 30});
    ASSERT_TRUE(View().Zoom().IsSet());
    CGraphSeries& zoomed = *SeriesById(22);
    bool found = false;
    for (int i = 0; i < zoomed.GetCount(); ++i)
        found |= zoomed.GetValue(i) == -15;
    EXPECT_TRUE(found);
    Paint();
    const __time64_t first = zoomed.Points()[0].GetTime();
    Pixels px(bar.m_wndGraph.m_hWnd);
    const double p = (double)Ctrl().m_nPlotWidth / Ctrl().m_nTimeSpan;
    const int x0 = zoomed.m_nLeft + (int)((T0() + 10 - first) * p) + 2,
              x1 = zoomed.m_nLeft + (int)((T0() + 11 - first) * p) - 1;
    EXPECT_GT(
        px.Count(x0, zoomed.m_nBottom + 1, x1, zoomed.m_nBottom + zoomed.m_nPlotHeight, graphtools::kRed), 0);
}

TEST_F(XdslGraph, StopRecordsAndLiveRecordsOfOtherLines) {
    Select({19, 244});
    Line r1 = ResultAt(1);
    r1.u32 = {{9, 5000}};
    Line stop = StartOf();
    stop.type = kStop;
    stop.stamp = 2;
    auto t = Trace({DchRecord(), Make(StartOf()), Make(r1), Make(stop)});
    t->SetLive(false);
    bar.SetActiveTrace(t.get(), &table, &decode);
    ASSERT_EQ(View().Samples().size(), 3u);
    EXPECT_EQ(SeriesById(19)->GetValue(2), 5000) << "a loaded stop repeats the last values";

    // Live, the stop sample carries the first sample's (zero) values.
    t->SetLive(true);
    bar.m_wndGraph.Clear();
    bar.ReleaseActiveTrace(t.get());
    auto live = Trace({DchRecord(), Make(StartOf())});
    Select({19, 244});
    bar.SetActiveTrace(live.get(), &table, &decode);
    ASSERT_EQ(View().Samples().size(), 1u);
    Line otherLine = ResultAt(1);
    otherLine.line = 9;
    Line early = ResultAt(-1);
    Line shortOne = ResultAt(1);
    shortOne.length = 40;
    Line vdslStart = StartOf(kVdsl);
    vdslStart.stamp = 4;
    struct Case {
        const char* what;
        _STRACE record;
        bool taken;
    } cases[] = {
        {"a result", Make(r1), true},
        {"another line", Make(otherLine), false},
        {"stamped before the start", Make(early), false},
        {"too short", Make(shortOne), false},
        {"the stop", Make(stop), true},
        {"a start of another interface stops", Make(vdslStart), true},
        {"nothing after", Make(ResultAt(5)), false},
    };
    int n = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = View().Samples().size();
        live->AppendRaw(c.record);
        bar.OnTraceRecord(n++, live.get());
        EXPECT_EQ(View().Samples().size(), before + (c.taken ? 1 : 0));
    }
    EXPECT_EQ(SeriesById(19)->GetValue(2), 0);
    EXPECT_TRUE(View().IsStopped());
    // "Not Sync." while the sync byte is 0: the stop's byte 7 is the interface (ADSL, 0).
    const CGraphSignal& g = *Ctrl().m_pSignalList->GetHead();
    EXPECT_EQ(g.m_nId, 13);
    EXPECT_EQ(g.GetValue(1), 0);
    EXPECT_EQ(g.GetValue(2), 1);
}

TEST_F(XdslGraph, AutomaticShiftKeepsTheWindowAtTheNewestRecord) {
    Select({19});
    std::vector<_STRACE> records{DchRecord(), Make(StartOf())};
    for (int e = 1; e <= 60; ++e)
        records.push_back(Make(ResultAt(e)));
    auto t = Trace(records);
    bar.SetActiveTrace(t.get(), &table, &decode);
    bar.m_wndGraph.ToggleZoomMode();
    Paint();
    tk::Drag(bar.m_wndGraph.m_hWnd, {XAt(T0() + 10) + 1, PlotY() - 20}, {XAt(T0() + 30) + 1, PlotY() + 20});
    const int64_t width = View().Zoom().Width();
    ASSERT_GT(width, 10);
    EXPECT_TRUE(bar.m_wndGraph.ToggleAutoShift());
    EXPECT_EQ(View().Zoom().to, T0() + 60);
    EXPECT_EQ(View().Zoom().Width(), width);
    for (int e = 61; e <= 63; ++e) {
        t->AppendRaw(Make(ResultAt(e)));
        EXPECT_EQ(View().AddTraceRecord(e + 1, t.get(), &bar), 3);
        EXPECT_EQ(View().Zoom().to, T0() + e);
        EXPECT_EQ(Ctrl().m_nTimeSpan, (unsigned)View().Zoom().Width());
    }
}

using XdslExport = XdslGraph;

TEST_F(XdslExport, AdslAndVdslLinesByteForByte) {
    Line adsl = ResultAt(1);
    adsl.sync = 1;
    adsl.u32 = {{9, 8000}, {17, 1000}, {25, 1}, {29, 2}, {33, 3}, {37, 4}, {41, 0xFFFFFFFFu}, {45, 6}};
    adsl.i16 = {{13, 61}, {15, -15}, {21, -32768}, {23, 120}};
    Line vdsl = ResultAt(1, kVdsl);
    vdsl.sync = 0;
    vdsl.u32 = {{13, 50000},       {27, 60000}, {31, 0x0000FFF1u}, {35, 10000}, {49, 12000},
                {53, 0x80000000u}, {57, 1},     {61, 2},           {65, 3},     {69, 4}};
    vdsl.i16 = {{17, 10}, {19, 11}, {21, 12}, {23, 13}, {25, 14},
                {39, 20}, {41, 21}, {43, 22}, {45, 23}, {47, -1}};
    struct Case {
        BYTE iface;
        Line result;
        int flag;
        std::string expected;
    } cases[] = {
        {kAdsl, adsl, 19,
         "No;Date/Time;Bitrate down;Bitrate up;NoiseMargin down;NoiseMargin up;OutputPower down;OutputPower "
         "up;CRC near;CRC far;FEC near;FEC far;HEC near;HEC far;Sync.\n"
         "1;1.6.2026 12:0:0;0;0;0;0;0;0;0;0;0;0;0;0;0\n"
         "2;1.6.2026 12:0:1;8000;1000;61;-32768;-15;120;1;4;2;4294967295;3;6;1\n"},
        {kVdsl, vdsl, 61,
         "No;Date/Time;Bitrate down;Bitrate up;Att.Bitrate down;Att.Bitrate up;NoiseMargin1 "
         "down;NoiseMargin2 "
         "down;\t\t\t\tNoiseMargin3 down;NoiseMargin4 down;NoiseMargin5 down;NoiseMargin1 up;NoiseMargin2 "
         "up;NoiseMargin3 up;NoiseMargin4 up;NoiseMargin5 up;\t\t\t\tOutputPower down;OutputPower up;CRC "
         "near;CRC "
         "far;FEC near;FEC far;Sync.\n"
         "1;1.6.2026 12:0:0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0\n"
         "2;1.6.2026 "
         "12:0:1;50000;10000;60000;12000;10;11;12;13;14;20;21;22;23;-1;-15;2147483648;2;4;1;3;0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((int)c.iface);
        bar.m_Selection = GRAPH_SIGNAL_SELECTION{};
        Select({c.flag});
        auto t = Trace({DchRecord(), Make(StartOf(c.iface)), Make(c.result)});
        t->SetLive(false);
        bar.SetActiveTrace(t.get(), &table, &decode);
        const auto path = dir / (c.iface == kVdsl ? "vdsl.csv" : "adsl.csv");
        ASSERT_EQ(Export(path), 1);
        EXPECT_EQ(Bytes(path), Utf16(c.expected));
        bar.ReleaseActiveTrace(t.get());
    }
}

} // namespace
} // namespace graphxdsl_test
