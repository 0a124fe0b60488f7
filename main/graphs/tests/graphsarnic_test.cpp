// The Sarnic BERT graph on real trace files: where a measurement starts,
// what it loads, live records, zoom windows, clicks, the state marks and
// the sample export.
#include "graph_family_fixture.h"

#include "graphstrings.h"
#include "graphviewsr.h"

#include <array>

namespace graphsarnic_test {
namespace {

using namespace graphtest;
using namespace sarnic;

constexpr DWORD kDev = kFamilyDev;
// Differs from kDev, so a start made with it belongs to another device's measurement.
constexpr DWORD kOtherDev = 0x01000200u;

// A BERT record; stamp in seconds after 2026-06-01 12:00:00 local time.
struct Bert {
    // Defaults describe a well-formed result, so each test sets just the fields its case is about.
    BYTE info = kResultInfo;
    int stamp = 0;
    // Seconds since the start, as the record itself reports them. It is kept apart from stamp so
    // that a test can make the two disagree.
    int elapsed = 0;
    BYTE instance = 1;
    BYTE version = 2;
    BYTE channel = 2;
    // Number of the start record this one refers to. 0 gives none, and the graph then has to
    // search backwards for the start.
    DWORD startRef = 0;
    BYTE status = 3;
    std::array<BYTE, kStateCount> states{};
    std::array<DWORD, kCounterCount> counters{};
    DWORD device = kDev;
    // Length claimed in the record header. Lowering it makes a short record, although Make still
    // fills in the whole payload.
    WORD len = kRecordBytes;
    bool badStamp = false;
};

// Lays the fields out at the byte offsets the graph reads. The five states fill bytes 22 to 26,
// directly before the first counter at 27. The value at 31 is a constant that no field of Bert
// controls, so the counters are not contiguous in the record.
_STRACE Make(const Bert& b) {
    _STRACE r{};
    r.dwDevId = b.device;
    r.bType = kRecordType;
    r.wLen = b.len;
    StampRecord(r, b.stamp, b.badStamp);
    BYTE* d = r.abData;
    d[1] = b.version;
    d[2] = b.info;
    d[3] = b.instance;
    PutU32(d + 4, b.startRef);
    d[12] = b.channel;
    PutU32(d + 13, 0xFFFFFFFEu);
    // The elapsed time is split into seconds, minutes and a two-byte hour count, low byte first.
    // 61 seconds gives 1, 1, 0, 0; 3600 seconds gives 0, 0, 1, 0.
    d[17] = (BYTE)(b.elapsed % 60);
    d[18] = (BYTE)(b.elapsed / 60 % 60);
    d[19] = (BYTE)(b.elapsed / 3600);
    d[20] = (BYTE)(b.elapsed / 3600 >> 8);
    d[21] = b.status;
    std::memcpy(d + 22, b.states.data(), kStateCount);
    PutU32(d + 27, b.counters[kBitErrors]);
    PutU32(d + 31, 2048);
    PutU32(d + 35, b.counters[kCrcErrors]);
    PutU32(d + 39, b.counters[kEBitErrors]);
    PutU32(d + 43, b.counters[kCodeErrors]);
    PutU32(d + 47, b.counters[kFrameErrors]);
    return r;
}

_STRACE Dch(int stamp = 0) {
    return DchRecord(stamp);
}

Bert Start(int stamp = 0) {
    Bert b;
    b.info = kStartInfo;
    b.stamp = stamp;
    return b;
}
// Stamp and elapsed time are set alike, so with a start at stamp 0 a result's elapsed seconds are
// also its offset on the time axis. Tests that need them to differ change one afterwards.
Bert Result(int elapsed, DWORD bitErrors = 0) {
    Bert b;
    b.elapsed = b.stamp = elapsed;
    b.counters[kBitErrors] = bitErrors;
    return b;
}

// Reduces the samples to their record numbers, so a test can compare in one step which records
// were taken and in what order.
std::vector<int> SampleRecords(const CGraphViewSR& view) {
    std::vector<int> out;
    for (const Sample& s : view.Samples())
        out.push_back(s.record);
    return out;
}

class SarnicGraph : public FamilyGraph {
protected:
    CGraphCtrl& Ctrl() override { return *View().Ctrl(); }
    // The cast is unchecked: it relies on the window keeping a CGraphViewSR under kSarnic.
    CGraphViewSR& View() { return *static_cast<CGraphViewSR*>(bar.m_wndGraph.GetFamily(CGraphWnd::kSarnic)); }
    // Flags 0 to 4 choose the counter series, 231 to 236 the signal rows.
    void SelectAll() { Select({0, 1, 2, 3, 4, 231, 232, 233, 234, 235, 236}); }
    // Bit errors over a start and 20 results, each after a D-channel
    // record, shown and painted.
    std::unique_ptr<QtfTrace> ShowTwentyResults() {
        // The flag must be set before the trace is made active, because the items are built from
        // the selection at that point.
        bar.m_Selection.nFlag[0] = 1;
        std::vector<_STRACE> records{Dch(), Make(Start())};
        for (int e = 1; e <= 20; ++e) {
            // The interleaved D-channel records keep record numbers and sample numbers apart:
            // result e is record 2e + 1, so result 6 is record 13. A click that confused the two
            // would select the wrong row.
            records.push_back(Dch(e));
            records.push_back(Make(Result(e, 1)));
        }
        auto t = Trace(records);
        bar.SetActiveTrace(t.get(), &table, &decode);
        Paint();
        // The bar holds only a plain pointer to the trace, so the caller must keep the returned
        // owner alive for as long as the graph is used.
        return t;
    }
};

TEST_F(SarnicGraph, WhereAMeasurementStartsAndWhatItLoads) {
    Bert otherInstance = Result(1);
    otherInstance.instance = 2;
    Bert otherDevice = Start();
    otherDevice.device = kOtherDev;
    Bert refers = Result(1);
    refers.startRef = 1;
    Bert refersFar = Result(1);
    // The traces here have a handful of records, so 99 lies past the end.
    refersFar.startRef = 99;
    Bert refersResult = Result(2);
    // Record 2 of its trace is a result, so the reference is within range but does not lead to a
    // start.
    refersResult.startRef = 2;
    Bert stop = Result(2);
    stop.info = kStopInfo;
    Bert shortOne = Result(1);
    // One byte below the full length, the closest a record can come to being accepted.
    shortOne.len = kRecordBytes - 1;
    Bert badStart = Start();
    badStart.badStamp = true;
    struct Case {
        const char* what;
        std::vector<_STRACE> records;
        int start;
        // What StartAt returns: 0 when the graph refuses the record, 2 when it starts.
        int result;
        // Record numbers expected as samples. For refused cases the list is left empty and is not
        // compared.
        std::vector<int> samples;
        bool stopped;
    } cases[] = {
        {"reference 0 walks back past other instances",
         {Dch(), Make(Start()), Make(Result(1)), Make(otherInstance), Make(Result(2))},
         4,
         2,
         {1, 2, 4},
         false},
        {"another device's start is not this one's",
         {Dch(), Make(Start()), Make(otherDevice), Make(Result(1))},
         3,
         2,
         {1, 3},
         false},
        {"a given start record", {Dch(), Make(Start()), Make(refers)}, 2, 2, {1, 2}, false},
        {"a reference beyond the trace refuses", {Dch(), Make(Start()), Make(refersFar)}, 2, 0, {}, false},
        {"a reference to a result refuses",
         {Dch(), Make(Start()), Make(Result(1)), Make(refersResult)},
         3,
         0,
         {},
         false},
        {"without a start the record itself starts",
         {Dch(), Make(Result(5)), Make(Result(6))},
         1,
         2,
         {1, 2},
         false},
        {"a stop info ends loading",
         {Dch(), Make(Start()), Make(Result(1)), Make(stop), Make(Result(3))},
         1,
         2,
         {1, 2, 3},
         true},
        {"a short record starts nothing", {Dch(), Make(Start()), Make(shortOne)}, 2, 0, {}, false},
        {"a start without a usable stamp refuses", {Dch(), Make(badStart), Make(Result(1))}, 2, 0, {}, false},
    };
    bar.m_Selection.nFlag[0] = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case begins with an empty graph, so samples left by the case before cannot satisfy
        // this one.
        bar.m_wndGraph.Clear();
        auto t = Trace(c.records);
        EXPECT_EQ(StartAt(*t, c.start), c.result);
        if (c.result == 0) continue;
        EXPECT_EQ(SampleRecords(View()), c.samples);
        EXPECT_EQ(View().IsStopped(), c.stopped);
        // Positions count from the first sample, not from the elapsed time in the record. In the
        // case without a start, the results at 5 and 6 seconds must lie 1 apart, so the second has
        // x = 1 and not 6.
        for (size_t i = 1; i < View().Samples().size(); ++i)
            EXPECT_EQ(View().Samples()[i].time - View().Samples()[0].time, View().Samples()[i].x);
    }
}

TEST_F(SarnicGraph, AMeasurementOfOnlyItsStartSpansOneSecond) {
    bar.m_Selection.nFlag[0] = 1;
    auto t = Trace({Dch(), Make(Start())});
    ASSERT_EQ(StartAt(*t, 1), 2);
    // The first and last sample coincide here, which would make the span 0. It is widened to one
    // second so that the time axis has a width.
    EXPECT_EQ(View().MeasurementEnd() - View().MeasurementStart(), 1);
    EXPECT_EQ(Ctrl().m_nTimeSpan, 1u);
}

TEST_F(SarnicGraph, ItemsFollowTheSelectionAndTheChannelKind) {
    SelectAll();
    Bert unframed = Start();
    unframed.channel = kChannelUnframed;
    struct Case {
        _STRACE start;
        std::vector<int> series, signals;
    } cases[] = {
        {Make(Start()), {0, 1, 2, 3, 4}, {0, 5, 1, 2, 3, 4}},
        {Make(unframed), {0}, {0, 5}},
    };
    for (const Case& c : cases) {
        // The result keeps the default channel in both cases. The unframed case therefore shows
        // that the start record decides which items exist, since its result alone would look
        // framed.
        auto t = Trace({Dch(), c.start, Make(Result(1, 7))});
        ASSERT_EQ(StartAt(*t, 1), 2);
        // Items for framing errors and framing states are dropped on an unframed channel even
        // though they are selected, leaving series 0 and signals 0 and 5.
        EXPECT_EQ(SeriesIds(), c.series);
        EXPECT_EQ(SignalIds(), c.signals);
        EXPECT_EQ(Ctrl().m_nGraphCount, (int)c.series.size());
        EXPECT_EQ(Ctrl().m_nSignalCount, (int)c.signals.size());
        // Every series alarms on screen: its threshold lies above any count.
        EXPECT_EQ(FirstSeries().m_nThreshold, 2100000000);
        EXPECT_EQ(FirstSeries().m_strTitle, CString(u"Bitfehler"));
    }
}

TEST_F(SarnicGraph, SignalVersionsThreeGrowsAndOthersAreRefusedWithAMessageEachTime) {
    bar.m_Selection.nFlag[0] = 1;
    bar.m_Selection.nFlag[231] = 1;
    Bert v3 = Start();
    v3.version = 3;
    Bert v4 = Start();
    v4.version = 4;
    auto t = Trace({Dch(), Make(v4)});
    // Two rounds show that the refusal is not remembered: the second attempt brings up the message
    // again.
    for (int i = 0; i < 2; ++i) {
        tk::MessageBoxSeen seen;
        // The answer has to be in place before StartAt, since the message box is modal and would
        // otherwise wait for a user.
        tk::AnswerMessageBox(IDOK, &seen);
        EXPECT_EQ(StartAt(*t, 1), 0);
        EXPECT_TRUE(seen.seen);
        EXPECT_NE(seen.text.find(u"signal version: '2'; the Zodov software supports signal version '4'"),
                  std::u16string::npos);
    }

    auto t3 = Trace({Dch(), Make(v3)});
    bar.SetActiveTrace(t3.get(), &table, &decode);
    EXPECT_TRUE(View().Samples().empty());
    EXPECT_TRUE(SeriesIds().empty()) << "no samples: nothing to build yet";
    Bert r = Result(1, 5);
    r.version = 3;
    t3->AppendRaw(Make(r));
    // The record has to be in the trace before the bar is told of it, because only its number is
    // passed. Here it is number 2, after the D-channel record and the start.
    bar.OnTraceRecord(2, t3.get());
    EXPECT_EQ(SeriesIds(), std::vector<int>{0}) << "built with the first sample";
    EXPECT_EQ(SignalIds(), std::vector<int>{0});
    r.stamp = r.elapsed = 2;
    t3->AppendRaw(Make(r));
    bar.OnTraceRecord(3, t3.get());
    EXPECT_EQ(FirstSeries().m_nPoints, 2);
    // The version 3 start gave no sample, so time runs from the first result: 2 - 1 = 1 second,
    // not 2.
    EXPECT_EQ(Ctrl().m_nTimeSpan, 1u);
}

TEST_F(SarnicGraph, LiveRecordsJoinOnlyTheirOwnMeasurement) {
    bar.m_Selection.nFlag[0] = 1;
    bar.m_Selection.nFlag[236] = 1;
    auto t = Trace({Dch(), Make(Start()), Make(Result(1))});
    // The start and the first result are loaded here; everything after this arrives one record at
    // a time.
    bar.SetActiveTrace(t.get(), &table, &decode);
    ASSERT_EQ(View().Samples().size(), 2u);

    Bert other = Result(3);
    other.instance = 7;
    Bert shortOne = Result(3);
    shortOne.len = 20;
    Bert early = Result(3);
    // One second before the start's stamp, while the elapsed time still says 3. The stamp alone
    // must be enough to turn the record away.
    early.stamp = -1; // the clock went back
    Bert noStamp = Result(3);
    noStamp.badStamp = true;
    Bert stop = Result(4);
    stop.info = kStopInfo;
    struct Case {
        const char* what;
        _STRACE record;
        bool taken;
    } cases[] = {
        {"another instance", Make(other), false},         {"a short record", Make(shortOne), false},
        {"stamped before the start", Make(early), false}, {"a stamp that is no time", Make(noStamp), false},
        {"a result", Make(Result(3, 9)), true},           {"the stop", Make(stop), true},
        {"after the stop", Make(Result(5)), false},
    };
    // The trace already holds records 0 to 2, so the first one appended is number 3. The number
    // advances for refused records too, since they stay in the trace.
    int n = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = View().Samples().size();
        // Points are counted along with samples, so a record that reached one but not the other
        // would show up. The cases share one measurement and depend on their order: the stop must
        // come before the last result.
        const int points = FirstSeries().m_nPoints;
        t->AppendRaw(c.record);
        bar.OnTraceRecord(n++, t.get());
        EXPECT_EQ(View().Samples().size(), before + (c.taken ? 1 : 0));
        EXPECT_EQ(FirstSeries().m_nPoints, points + (c.taken ? 1 : 0));
    }
    // The stop at 4 seconds is the last sample taken. The result at 5 seconds must not stretch the
    // axis.
    EXPECT_EQ(Ctrl().m_nTimeSpan, 4u);
    // Point 2 is the third one, after the start and the first result: the live result with 9 bit
    // errors.
    EXPECT_EQ(FirstSeries().GetValue(2), 9);
    // The stop sample carries no counts.
    EXPECT_EQ(View().Samples().back().counters[kBitErrors], 0u);
    // The points taken live are those a build over the same samples gives.
    const auto live = AllPoints();
    // Two flags are selected, one series and one signal, so both kinds of item are compared with
    // the rebuilt ones.
    ASSERT_EQ(live.size(), 2u);
    bar.m_wndGraph.ZoomReset();
    EXPECT_EQ(AllPoints(), live);
}

// A recording trace into which one record arrives while the graph starts:
// when the start record is read again (the scan found it, the graph starts
// from it), or when a read finds the end of the trace.
class ArrivingTrace : public QtfTrace {
public:
    // The two moments at which a record could be lost or counted twice: between finding the start
    // and loading from it, and just as loading reaches the end.
    enum When { kAtStartRecord, kAtEnd };
    ArrivingTrace(When when, UINT startRecord, _STRACE arriving)
        : QtfTrace("arriving"), when_(when), start_(startRecord), arriving_(arriving) {}
    BOOL ReadRecord(UINT nRecord, _STRACE* buf, UINT bufSize) override {
        // The read is finished before anything is appended, so the caller gets the answer that
        // held before the arrival. At the end of the trace it sees a failed read although the
        // record exists by the time the call returns.
        const BOOL ok = QtfTrace::ReadRecord(nRecord, buf, bufSize);
        if (nRecord == start_) ++startReads_;
        if (!arrived && ((when_ == kAtStartRecord && startReads_ == 2) || (when_ == kAtEnd && !ok))) {
            // Set before the append, so that a read made during the append cannot trigger a second
            // one.
            arrived = true;
            AppendRaw(arriving_);
        }
        return ok;
    }
    // Public so that a test can set it and read to the end without causing another arrival.
    bool arrived = false;

private:
    When when_;
    UINT start_;
    int startReads_ = 0;
    _STRACE arriving_;
};

TEST_F(SarnicGraph, ARecordArrivingWhileTheGraphStartsIsTakenOnce) {
    for (auto when : {ArrivingTrace::kAtStartRecord, ArrivingTrace::kAtEnd}) {
        SCOPED_TRACE(when == ArrivingTrace::kAtEnd ? "at the end" : "at the start record");
        bar.m_Selection = GRAPH_SIGNAL_SELECTION{};
        bar.m_Selection.nFlag[0] = 1;
        // The trace lives on the stack, unlike in the other tests, and must be released from the
        // bar before the end of the loop body.
        ArrivingTrace t(when, 1, Make(Result(2, 7)));
        for (const _STRACE& r : {Dch(), Make(Start()), Make(Result(1))})
            t.AppendRaw(r);
        bar.SetActiveTrace(&t, &table, &decode);
        ASSERT_EQ(bar.m_wndGraph.m_nKind, kGraphSarnic);
        // The trace table hands the bar every record it has not seen.
        for (UINT n = 0; n < t.GetRecordCount(); ++n)
            bar.OnTraceRecord((int)n, &t);
        t.arrived = true; // nothing more arrives
        std::vector<int> bert;
        _STRACE r{};
        // The expected list is read from the trace itself: each BERT record must appear once, in
        // trace order, whether it was loaded or came live.
        for (UINT n = 0; t.ReadRecord(n, &r, sizeof r); ++n)
            if (r.bType == kRecordType) bert.push_back((int)n);
        EXPECT_EQ(SampleRecords(View()), bert);
        EXPECT_EQ(FirstSeries().m_nPoints, (int)bert.size());
        bar.ReleaseActiveTrace(&t);
    }
}

TEST_F(SarnicGraph, AfterClearNothingIsTaken) {
    bar.m_Selection.nFlag[0] = 1;
    auto t = Trace({Dch(), Make(Start())});
    ASSERT_EQ(StartAt(*t, 1), 2);
    View().Clear();
    t->AppendRaw(Make(Result(1)));
    // The view is called directly, past the bar, so the refusal has to come from the view's own
    // cleared state.
    EXPECT_EQ(View().AddTraceRecord(2, t.get(), &bar), 0);
    EXPECT_TRUE(View().Samples().empty());
    EXPECT_TRUE(SeriesIds().empty());
}

TEST_F(SarnicGraph, ZoomWindowsFollowTheMouseAndTheShifts) {
    bar.m_Selection.nFlag[0] = 1;
    std::vector<_STRACE> records{Dch(), Make(Start())};
    for (int e = 1; e <= 100; ++e)
        records.push_back(Make(Result(e, (DWORD)e)));
    auto t = Trace(records);
    t->SetLive(false);
    bar.SetActiveTrace(t.get(), &table, &decode);
    bar.m_wndGraph.ToggleZoomMode();
    Paint();
    const HWND wnd = bar.m_wndGraph.m_hWnd;
    const __time64_t t0 = T0();
    // The window in seconds after the start. It has a meaning only while zoomed, because ZoomFrom
    // is 0 after a reset.
    auto window = [&] {
        return std::pair<int, int>{(int)(View().ZoomFrom() - t0), (int)(View().ZoomTo() - t0)};
    };

    tk::Drag(wnd, {XAt(t0 + 20) + 1, PlotY() - 20}, {XAt(t0 + 60) + 1, PlotY() + 20});
    // The edges come from pixel positions, so each may be a second off. The checks that follow use
    // the actual window rather than 20 and 60.
    EXPECT_NEAR(window().first, 20, 1);
    EXPECT_NEAR(window().second, 60, 1);
    // For a window of exactly 20 to 60 this is 1 + 60 - 20 + 1 = 42: 41 samples with both ends
    // included, and the extra point at the left edge.
    EXPECT_EQ(FirstSeries().GetCount(), 1 + window().second - window().first + 1)
        << "the zoom start's point and the samples inside";

    bar.m_wndGraph.ZoomReset();
    EXPECT_EQ(View().ZoomFrom(), 0);
    Paint();
    // A click zooms to 60 % of the width around it.
    tk::Drag(wnd, {XAt(t0 + 50) + 1, PlotY()}, {XAt(t0 + 50) + 5, PlotY() + 5});
    ASSERT_NEAR(window().first, 20, 1);
    const auto clicked = window();
    EXPECT_EQ(clicked.second - clicked.first, 60);

    struct Step {
        const char* what;
        std::function<void()> act;
        int dFrom, dTo; // against the window before
    } steps[] = {
        {"shift right", [&] { bar.m_wndGraph.ShiftRight(); }, 6, 6},
        {"shift left", [&] { bar.m_wndGraph.ShiftLeft(); }, -6, -6},
        {"right button widens by a third each side", [&] { tk::RightClickAt(wnd, XAt(t0 + 50), PlotY()); },
         -20, 20},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        Paint();
        const auto before = window();
        s.act();
        EXPECT_EQ(window().first, before.first + s.dFrom);
        EXPECT_EQ(window().second, before.second + s.dTo);
    }
    // At the start a left shift does nothing.
    while (View().ZoomFrom() > t0)
        bar.m_wndGraph.ShiftLeft();
    // The window is compared as a whole: a shift at the start must not move the right edge either,
    // which would shrink or widen the zoom.
    const auto atStart = window();
    bar.m_wndGraph.ShiftLeft();
    EXPECT_EQ(window(), atStart);
    EXPECT_EQ(window().first, 0);
}

TEST_F(SarnicGraph, AClickSelectsTheNextSamplesRowAndDecoding) {
    auto t = ShowTwentyResults();
    // Exactly on sample 5's time: its bar covers the second before, so the
    // click belongs to sample 6, record 13 (row 14).
    ASSERT_TRUE(tk::ClickAt(bar.m_wndGraph.m_hWnd, XAt(T0() + 5), PlotY()));
    tk::Pump();
    EXPECT_EQ(table.selected, 14);
    EXPECT_EQ(table.row, 14);
    EXPECT_EQ(decode.shown, 13u);
}

TEST_F(SarnicGraph, AGoneTraceWindowLeavesTheSlotAndTheClickTarget) {
    auto t = ShowTwentyResults();
    const int slot = bar.m_nCurSlot;
    ASSERT_GE(slot, 0);
    // The window goes; the trace's other window takes its place.
    TableStub other;
    DecodeStub otherDecode;
    // The first pair names the views that go, the second pair those that replace them. The slot
    // itself stays the same.
    bar.ForgetViews(&table, &decode, &other, &otherDecode);
    EXPECT_EQ(bar.m_pTableView[slot], &other);
    EXPECT_EQ(bar.m_pDecodeView[slot], &otherDecode);
    ASSERT_TRUE(tk::ClickAt(bar.m_wndGraph.m_hWnd, XAt(T0() + 5), PlotY()));
    tk::Pump();
    EXPECT_EQ(other.selected, 14);
    EXPECT_EQ(otherDecode.shown, 13u);
    EXPECT_EQ(table.selected, -1) << "the gone window is not called";
    EXPECT_EQ(decode.shown, 0u);

    // The last window goes: the click selects nowhere.
    bar.ForgetViews(&other, nullptr);
    bar.ForgetViews(nullptr, &otherDecode);
    EXPECT_EQ(bar.m_pTableView[slot], nullptr);
    EXPECT_EQ(bar.m_pDecodeView[slot], nullptr);
    // The stub still holds the values of the earlier click. Resetting them makes a stray call
    // visible.
    other.selected = -1;
    otherDecode.shown = 0;
    ASSERT_TRUE(tk::ClickAt(bar.m_wndGraph.m_hWnd, XAt(T0() + 8), PlotY()));
    tk::Pump();
    EXPECT_EQ(other.selected, -1);
    EXPECT_EQ(otherDecode.shown, 0u);
    EXPECT_EQ(bar.m_pDoc[slot], t.get()) << "the trace keeps its slot";
}

TEST_F(SarnicGraph, StateRowsShowAlarmsAndEventMarks) {
    bar.m_Selection.nFlag[0] = 1;
    bar.m_Selection.nFlag[231] = 1;
    std::vector<_STRACE> records{Dch(), Make(Start())};
    // Indexed by elapsed second; entry 0 is unused because the loop starts at 1. Value 1 at second
    // 2 is drawn as a lasting alarm, value 2 at second 6 as a short event mark.
    const BYTE states[] = {0, 0, 1, 0, 0, 0, 2, 0, 0, 0};
    for (int e = 1; e < 10; ++e) {
        Bert b = Result(e);
        b.states[kSignal] = states[e];
        records.push_back(Make(b));
    }
    auto t = Trace(records);
    bar.SetActiveTrace(t.get(), &table, &decode);
    Paint();
    const Row row = FirstRow();
    const int y = row.y;
    const double p = row.p;
    auto x = [&row](int e) { return row.X(e); };
    Pixels px(bar.m_wndGraph.m_hWnd);
    const COLORREF green = RGB(24, 114, 40);
    // The alarm of sample 2 lasts until sample 3.
    EXPECT_EQ(px.Count(x(2) + 1, y, x(3) - 1, y + 1, green), x(3) - x(2) - 2);
    EXPECT_EQ(px.Count(x(3) + 1, y, x(6) - (int)p - 1, y + 1, green), 0);
    // The event of sample 6: a mark in the second before it.
    const int w = (int)p;
    // The mark fills the first half of that second. With w = 10 the strip runs from 9 to 6 pixels
    // before sample 6, which is 3 pixels, or 10 - 5 - 2.
    EXPECT_EQ(px.Count(x(6) - w + 1, y, x(6) - w / 2 - 1, y + 1, green), w - w / 2 - 2);
    EXPECT_EQ(px.Count(x(6) - w / 2 + 1, y, x(7), y + 1, green), 0);
}

using SarnicExport = SarnicGraph;

TEST_F(SarnicExport, EverySampleWhateverTheZoomByteForByte) {
    bar.m_Selection.nFlag[0] = 1;
    // The largest 32-bit count must be exported as 4294967295; signed formatting would give -1.
    Bert r1 = Result(1, 0xFFFFFFFFu);
    r1.counters = {0xFFFFFFFFu, 1, 2, 3, 4};
    r1.states = {1, 2, 3, 0, 16};
    // At 61 seconds the time passes into the next minute and is written 12:1:1, without padding
    // zeros.
    Bert stop = Result(61);
    stop.info = kStopInfo;
    // These counts must not reach the file: the stop's line shows zeros.
    stop.counters = {5, 5, 5, 5, 5};
    auto t = Trace({Dch(), Make(Start()), Make(r1), Make(stop)});
    bar.SetActiveTrace(t.get(), &table, &decode);
    bar.m_wndGraph.ToggleZoomMode();
    Paint();
    // The view is zoomed and moved before the export, yet all three samples are expected in the
    // file.
    bar.m_wndGraph.ShiftRight();
    ASSERT_EQ(Export(dir / "bert.csv"), 1);
    EXPECT_EQ(
        Bytes(dir / "bert.csv"),
        Utf16(
            "No;Date/Time;Bit Error;Crc Error;E-Bit Count;Code Error;Frame Error;Signal;CRC4;FAS;A-Bit;AIS\n"
            "1;1.6.2026 12:0:0;0;0;0;0;0;0;0;0;0;0\n"
            "2;1.6.2026 12:0:1;4294967295;1;2;3;4;1;2;3;0;16\n"
            "3;1.6.2026 12:1:1;0;0;0;0;0;0;0;0;0;0\n"));
}

TEST_F(SarnicExport, CancelNoSamplesAndAnUnwritableFile) {
    bar.m_Selection.nFlag[0] = 1;
    auto t = Trace({Dch(), Make(Start())});
    bar.SetActiveTrace(t.get(), &table, &decode);
    EXPECT_EQ(Export({}), 0) << "cancelled";

    const auto locked = dir / "locked.csv";
    std::ofstream(locked) << "old";
    // Read-only, so the file exists and can be replaced only by a write that fails.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read);
    tk::MessageBoxSeen seen, question;
    // Two boxes appear in turn: the question about replacing, answered with yes, and then the
    // error message. Export reports 0 for a failure just as for a cancel.
    EXPECT_EQ(Export(locked, &seen, IDYES, &question), 0);
    EXPECT_EQ(question.text, u"locked.csv already exists.\nDo you want to replace it?");
    EXPECT_TRUE(seen.seen);
    EXPECT_EQ(seen.text, u"Le fichier ne peut etre ouvert, il est probablement protege en ecriture.");
    CString registered;
    EXPECT_TRUE(registered.LoadString(40038));
    EXPECT_EQ(std::u16string(static_cast<LPCWSTR>(registered)), seen.text) << "one registration, linked here";
    EXPECT_EQ(Bytes(locked), "old") << "a failed write keeps the old file";

    View().Clear();
    // The old content shows the contrast with the failed write: here the file is opened and
    // emptied, although the export still returns 0.
    std::ofstream(dir / "empty.csv") << "old";
    EXPECT_EQ(Export(dir / "empty.csv", nullptr, IDYES), 0);
    EXPECT_EQ(Bytes(dir / "empty.csv"), "") << "without samples the file is left empty";
}

} // namespace
} // namespace graphsarnic_test
