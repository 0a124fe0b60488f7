// The S2M layer-1 graph: alarm blocks, finding and loading a measurement,
// live intake.
#include "graphviewl1.h"

#include "graphalarmmarks.h"

#include <climits>
#include <iterator>

namespace {

// In the order the graph lists them. Series ids 5 to 8, row ids 6 to 11.
constexpr CounterItem kL1Items[] = {
    {6, 237, true, RGB(24, 114, 40), false}, {5, 5, false, RGB(0, 255, 0), false},
    {6, 6, false, RGB(0, 0, 255), false},    {7, 7, false, RGB(0, 0, 0), false},
    {8, 8, false, RGB(0, 255, 255), false},  {7, 238, true, RGB(0, 255, 0), false},
    {8, 239, true, RGB(0, 0, 0), false},     {9, 240, true, RGB(0, 255, 255), false},
    {10, 241, true, RGB(0, 0, 255), false},  {11, 242, true, RGB(255, 0, 0), false},
};
// An item's id minus the first id of its kind is its index in the sample's arrays: series 8 reads
// deltas[3], row 11 reads states[5].
constexpr int kFirstSeriesId = 5, kFirstSignalId = 6;
// Records whose time can end a measurement.
constexpr BYTE kLineTypes[] = {0x50, 0x52, 0x60, 0x62, 0x66, 0x67, 0xF1};

// EndTime goes by the type byte alone and does not parse the record as a report.
bool IsLineType(BYTE type) {
    for (BYTE t : kLineTypes)
        if (t == type) return true;
    return false;
}

} // namespace

CGraphCtrlL1::CGraphCtrlL1()
    : CCounterGraphCtrl({.screenAxes = true, .screenPenWidth = 2, .screenLabelGap = 10}) {}

// On the page each pass looks at two points: state 1 at the previous point fills the way up to
// this one, while state 2 or 3 at this point marks the second before it. A state 1 at the last
// point therefore gets no block.
void CGraphCtrlL1::DrawStateMarks(CDC* pDC, const CGraphSignal& g, int left, double p, int y0, int y1,
                                  bool print) {
    if (!print) {
        DrawAlarmBlocks(pDC, g, left, p, y0, y1, 1);
        return;
    }
    // The page: solid blocks only.
    const CGraphPointList& pts = g.Points();
    const int count = std::min(g.m_nPoints, pts.GetCount());
    if (count <= 0) return;
    graphtools::BarObjects objects(pDC, g.m_crColor);
    objects.Select(graphtools::BarObjects::Own);
    SolidBlockRun run(pDC, y0, y1, [](int) {});
    const int w = graphtools::Coord(p), half = graphtools::Coord(p / 2);
    int prevState = 0, prevX = left;
    for (int e = 0; e < count; ++e) {
        const int x = left + graphtools::Coord((double)pts[e].GetX() * p);
        const int state = (int)pts[e].GetValue();
        // Two points on the same x still get a block 3 units wide.
        if (prevState == 1) run.Add(0, prevX, x == prevX ? x + 3 : x);
        // The mark covers the left half of the second: with p = 10 and x = 100 it runs from 90 to
        // 95. The std::max keeps it at least 1 unit wide on a narrow scale, and a mark that would
        // begin left of the plot is dropped.
        if ((state == 2 || state == 3) && x - w >= left) run.Add(0, x - w, std::max(x - half, x - w + 1));
        prevState = state;
        prevX = x;
    }
}

CGraphViewL1::CGraphViewL1() : CCounterGraphView(m_ctrlL1, 0, 1) {}

DWORD CGraphViewL1::CounterOf(const l1::Sample& s, int id) const {
    const int k = id - kFirstSeriesId;
    return k >= 0 && k < l1::kCounterCount ? s.deltas[k] : 0;
}

bool CGraphViewL1::RaisesAxis(const l1::Sample& s, int id) const {
    const int k = id - kFirstSeriesId;
    // The range test comes first, as k is both the shift count and the array index.
    return k >= 0 && k < l1::kCounterCount && !(s.fell & (1 << k)) &&
           !graphtools::IsMissingValue(s.deltas[k]);
}

int CGraphViewL1::StateOf(const l1::Sample& s, int id) const {
    const int k = id - kFirstSignalId;
    return k >= 0 && k < l1::kStateCount ? s.states[k] : 0;
}

// The increments of a report's counters over the ones before; counters
// that fell give large increments (32-bit arithmetic) and never raise the
// value axis.
static void TakeCounts(const l1::Report& r, const DWORD* before, l1::Sample* s) {
    for (int i = 0; i < l1::kCounterCount; ++i) {
        // A counter going from 10 to 14 gives 4; one going from 10 to 7 gives 4294967293 and sets
        // its bit in fell, which RaisesAxis reads.
        s->deltas[i] = r.counters[i] - before[i];
        if (r.counters[i] < before[i]) s->fell |= (BYTE)(1 << i);
    }
}

// Leaves the increments at the sample's defaults; the callers add them with TakeCounts where there
// is a report to compare with.
static l1::Sample L1SampleOf(const l1::Report& r, int record, __time64_t t, int x) {
    l1::Sample s;
    s.device = r.device;
    s.direction = r.direction;
    s.record = record;
    s.time = t;
    s.x = x;
    std::copy(std::begin(r.states), std::end(r.states), s.states);
    return s;
}

void CGraphViewL1::Append(const l1::Report& r, int record, __time64_t t, int x) {
    l1::Sample s = L1SampleOf(r, record, t, x);
    // The first sample has no report before it and gets no increments. m_totals must still hold
    // the previous report's counters here, so it is overwritten only afterwards.
    if (!m_samples.empty()) TakeCounts(r, m_totals, &s);
    std::copy(std::begin(r.counters), std::end(r.counters), m_totals);
    AppendSample(s);
}

// On false the entry may be half filled: the report can already be written while record and time
// are not.
bool CGraphViewL1::Rules::Read(const _STRACE& record, UINT n, Entry* e) const {
    if (!l1::ReadReport(record, &e->report) || !IsSameDevice(e->report.device, device) ||
        e->report.direction != direction)
        return false;
    e->record = n;
    e->time = GraphRecordTime(record).GetTime();
    return true;
}

GraphTake CGraphViewL1::Rules::Own(const Entry& e) const {
    // The tester started the next measurement.
    if (e.report.IsFirstOfMeasurement()) return GraphTake::kStopBefore;
    if (e.time <= 0) return GraphTake::kPass;
    // Make puts the seconds since t0 into an int, so a report more than INT_MAX seconds after the
    // start has to stop the load.
    return e.time - t0 > INT_MAX ? GraphTake::kStopBefore : GraphTake::kTake;
}

bool CGraphViewL1::Rules::Follows(const Entry& e, const Entry* previous) const {
    // A report stamped before the one before ends the measurement.
    return e.time >= (previous ? previous->time : t0);
}

void CGraphViewL1::Rules::Make(const Entry& e, const Entry* previous, const Entry*, l1::Sample* s) const {
    *s = L1SampleOf(e.report, (int)e.record, e.time, (int)(e.time - t0));
    // Without a previous entry the increments are taken over the start report's counters, which
    // LoadFromTrace has copied into the rules.
    TakeCounts(e.report, previous ? previous->report.counters : counters, s);
}

// Passes on LoadFromTrace's result: 0 for nothing to show, 1 when the samples already held are
// used again, 2 for a fresh load. The items are listed anew in both good cases.
int CGraphViewL1::Init(const CGraphStart& start) {
    Bind(start);
    if (!start.pRecord || !start.pDoc) return 0;
    const int result = LoadFromTrace(start);
    if (result == 0) return 0;
    m_bBound = true;
    ClearZoom();
    ListItems(kL1Items, std::size(kL1Items), ShowsEveryItem);
    return result;
}

int CGraphViewL1::LoadFromTrace(const CGraphStart& start) {
    CGraphTraceSource* doc = start.pDoc;
    l1::Report ref;
    if (!l1::ReadReport(*start.pRecord, &ref)) return 0;
    // Read filters by device and direction, so both have to be set before FindStart uses the
    // rules.
    Rules rules;
    rules.device = ref.device;
    rules.direction = ref.direction;
    // The measurement's first report, or the earliest one of the line.
    l1::Report first = ref;
    UINT s = (UINT)start.nRecord;
    __time64_t t0 = GraphRecordTime(*start.pRecord).GetTime();
    Rules::Entry found;
    // When nothing is found, the start record itself serves as the first report, with its own
    // stamp as t0.
    if (m_scan.FindStart(*doc, (UINT)start.nRecord, rules, true, &s, &found)) {
        first = found.report;
        t0 = found.time;
    }
    // A start without a usable time stamp has no time axis.
    if (t0 <= 0) return 0;
    // Same start time, device and direction mean that the samples held are this measurement, and
    // only the items are rebuilt. A live trace without a zoom does not go this way and is loaded
    // again.
    if (!m_samples.empty() && m_samples.front().time == t0 &&
        IsSameDevice(m_samples.front().device, first.device) &&
        m_samples.front().direction == first.direction && (!doc->IsLive() || m_zoom.IsSet())) {
        RemoveAllItems();
        return 1;
    }
    StartList();
    Append(first, (int)s, t0, 0);
    m_tStart = t0;
    // Own, Follows and Make work with t0, and Make with the counters, so both must be in place
    // before Load.
    rules.t0 = t0;
    std::copy(std::begin(first.counters), std::end(first.counters), rules.counters);
    const UINT count = doc->GetRecordCount();
    const auto end = m_scan.Load(*doc, s + 1, rules, m_samples, *m_store, m_bTimeOrdered, false);
    // Load fills m_samples without Append, so m_totals has to be brought up to the last report
    // taken; otherwise the first live increment would be counted from the start report.
    if (const Rules::Entry* last = m_scan.LastTaken())
        std::copy(std::begin(last->report.counters), std::end(last->report.counters), m_totals);
    // Where the newest line record is looked for.
    UINT lookFrom = count == 0 ? 0 : count - 1;
    switch (end.kind) {
    case decltype(end)::kStopBefore:
        // The next measurement's first report may itself give this one's end time, so the search
        // begins at it; any other stopping record is left out.
        lookFrom = end.entry->report.IsFirstOfMeasurement() ? end.record : end.record - 1;
        break;
    case decltype(end)::kUnreadable:
        // An unreadable record ends the measurement's records before it.
        lookFrom = end.record - 1;
        break;
    default:
        break;
    }
    m_tEnd = EndTime(doc, lookFrom);
    // A measurement in which no time has passed gets 1 second, so the span of a load is never 0.
    if (m_tEnd == t0) ++m_tEnd;
    m_nSpan = (unsigned)(m_tEnd - t0);
    return 2;
}

__time64_t CGraphViewL1::EndTime(CGraphTraceSource* doc, UINT from) const {
    const l1::Sample& last = m_samples.back();
    // The tail, newest first, a buffer at a time.
    CGraphRecordWalkBack back(*doc);
    for (UINT n = from; n > (UINT)last.record; --n) {
        const _STRACE* rec = back.Read(n);
        // An unreadable record ends the search, and the last report's time stands.
        if (!rec) break;
        if (!IsLineType(rec->bType)) continue;
        const __time64_t t = GraphRecordTime(*rec).GetTime();
        // The newest line record decides alone, even if it is stamped too early: with the last
        // report at 1000, a stamp of 1007 gives 1007 and one of 990 gives 1000.
        return t >= last.time ? t : last.time;
    }
    return last.time;
}

int CGraphViewL1::AddTraceRecord(int nRecord, CGraphTraceSource* pDoc, CGraphTbDlg* pBar) {
    if (!m_pSelection && pBar) m_pSelection = &pBar->m_Selection;
    if (!m_bBound || m_bStopped || !pDoc || nRecord < 0 || m_samples.empty()) return 0;
    _STRACE record{};
    l1::Report r;
    if (!pDoc->ReadRecord((UINT)nRecord, &record, sizeof record) || !l1::ReadReport(record, &r)) return 0;
    const l1::Sample& head = m_samples.front();
    if (!IsSameDevice(r.device, head.device)) return 0;
    // The device test comes first, so a start on another device does not stop this graph.
    if (r.IsFirstOfMeasurement()) {
        // The tester started the next measurement: this one is finished.
        m_bStopped = TRUE;
        return 0;
    }
    const __time64_t t = GraphRecordTime(record).GetTime();
    if (t <= 0 || t < head.time || t - head.time > INT_MAX) return 0;
    const int x = (int)(t - head.time);
    // Append works out the increments and puts the sample at the back, where AddLivePoints picks
    // it up, so it has to run first.
    Append(r, nRecord, t, x);
    m_tEnd = t;
    m_nSpan = (unsigned)x;
    return AddLivePoints(m_samples.back(), ShowsEveryItem) ? 2 : 0;
}
