// The Sarnic BERT graph: the event marks of its state rows, finding and
// loading a measurement, live intake and the sample export.
#include "graphviewsr.h"

#include "graphalarmmarks.h"
#include "graphcsv.h"
#include "graphstrings.h"

#include <algorithm>
#include <climits>
#include <iterator>

namespace {

// In the order the graph lists them; unframed channels show the first three.
constexpr CounterItem kSrItems[] = {
    {sarnic::kBitErrors, 0, false, RGB(255, 0, 0), false},
    {sarnic::kSignal, 231, true, RGB(24, 114, 40), false},
    {5, 236, true, RGB(255, 0, 0), false},
    {sarnic::kCrcErrors, 1, false, RGB(0, 255, 0), true},
    {sarnic::kEBitErrors, 2, false, RGB(0, 0, 255), true},
    {sarnic::kCodeErrors, 3, false, RGB(0, 0, 0), true},
    {sarnic::kFrameErrors, 4, false, RGB(0, 255, 255), true},
    {sarnic::kCrc4, 232, true, RGB(0, 255, 0), true},
    {sarnic::kFas, 233, true, RGB(0, 0, 0), true},
    {sarnic::kABit, 234, true, RGB(0, 255, 255), true},
    {sarnic::kAis, 235, true, RGB(0, 0, 255), true},
};
// StateOf works this row out from the sample's status and does not read states[5].
constexpr int kSyncId = 5;
// Every series' threshold: the screen draws all bars in the alarm colour.
constexpr int kThreshold = 2100000000;

} // namespace

// ---- the control ---------------------------------------------------------------------------

CGraphCtrlSR::CGraphCtrlSR()
    : CCounterGraphCtrl({.fitTitleToArea = true, .printRowIntervals = 12, .printRowPenWidth = 2}) {}

// The screen loop keeps the previous point's state and x: an alarm is drawn when the point after
// it is reached, an event at its own point. An alarm at the last point therefore gets no bar.
void CGraphCtrlSR::DrawStateMarks(CDC* pDC, const CGraphSignal& g, int left, double p, int y0, int y1,
                                  bool print) {
    if (print) {
        DrawAlarmBlocks(pDC, g, left, p, y0, y1, 3);
        return;
    }
    // On screen: the alarm up to its end, a mark in the second before an event.
    const CGraphPointList& pts = g.Points();
    const int count = std::min(g.m_nPoints, pts.GetCount());
    if (count <= 0) return;
    graphtools::BarObjects objects(pDC, g.m_crColor);
    objects.Select(graphtools::BarObjects::Own);
    const int w = graphtools::Coord(p);
    int prevState = 0, prevX = left;
    for (int e = 0; e < count; ++e) {
        int x = left + graphtools::Coord((double)pts[e].GetX() * p);
        const int state = (int)pts[e].GetValue();
        if (IsAlarmState(prevState)) {
            // An alarm that ends on the pixel it began on would have no width. The shifted x also
            // holds for this point's event mark and as the left edge of the next alarm.
            if (x == prevX) ++x;
            pDC->Rectangle(prevX, y0, x, y1);
        }
        if (IsEventState(state)) {
            // With at least 2 pixels a second the mark takes the left half of the second before
            // the event: w = 10 and x = 100 give 90 to 95. On a narrower scale state 2 gets 1
            // pixel and the other events w + 2, so 3 pixels when w is 1.
            if (w >= 2)
                pDC->Rectangle(x - w, y0, x - w / 2, y1);
            else if (state == 2)
                pDC->Rectangle(x - 1, y0, x, y1);
            else
                pDC->Rectangle(x - w - 2, y0, x, y1);
        }
        prevState = state;
        prevX = x;
        // Points of state 0 after one draw nothing, and the point after them
        // uses no left edge.
        if (state == 0) e = pts.NextNonZero(e + 1, count) - 1;
    }
}

// ---- start and intake ----------------------------------------------------------------------

CGraphViewSR::CGraphViewSR() : CCounterGraphView(m_ctrlSR, kThreshold, 0) {}

// Series ids are themselves the indexes into counters; an id outside the array counts as 0.
DWORD CGraphViewSR::CounterOf(const sarnic::Sample& s, int id) const {
    return id >= 0 && id < sarnic::kCounterCount ? s.counters[id] : 0;
}

int CGraphViewSR::StateOf(const sarnic::Sample& s, int id) const {
    // This test has to come before the general one, which would take the id as an index into
    // states.
    if (id == kSyncId) return s.status == sarnic::kStatusNotSynchronous ? 1 : 0;
    return id >= 0 && id < sarnic::kStateCount ? s.states[id] : 0;
}

// The signal version of the start record chooses the way: kLoadedVersion is read from the trace,
// version 3 starts without loaded samples, and any other version is reported to the user and
// refused. Returns 0 for no graph, 1 when the samples already held are used again and 2 for a new
// list.
int CGraphViewSR::Init(const CGraphStart& start) {
    Bind(start);
    sarnic::RecordFields current;
    if (!start.pRecord || !start.pDoc || !sarnic::ReadRecordFields(*start.pRecord, &current)) return 0;
    int result = 0;
    if (current.sample.version == kLoadedVersion) {
        result = LoadFromTrace(start, current);
    } else if (current.sample.version == 3) {
        // This version's measurement grows from the records that come.
        StartList();
        // AddTraceRecord makes the first record that arrives the head of the list and sets
        // m_tStart from it.
        result = 2;
    } else {
        CString text;
        text.Format(CString(MAKEINTRESOURCE(IDS_GRAPH_WRONG_SIGNAL_VERSION)), (int)kLoadedVersion,
                    (int)current.sample.version);
        AfxMessageBox(text);
        return 0;
    }
    if (result == 0) return 0;
    m_bBound = true;
    // The start record's channel decides for the whole list: on an unframed channel the items
    // marked framedOnly are left out.
    const bool unframed = current.sample.channel == sarnic::kChannelUnframed;
    ListItems(kSrItems, std::size(kSrItems),
              [unframed](const CounterItem& item) { return !(item.framedOnly && unframed); });
    return result;
}

// The rules' measurement must be set before any scan, as records of other measurements are turned
// away here.
bool CGraphViewSR::Rules::Read(const _STRACE& record, UINT n, Entry* e) const {
    if (!sarnic::ReadRecordFields(record, &e->fields) ||
        !sarnic::SameMeasurement(e->fields.sample, measurement))
        return false;
    e->record = n;
    e->stamp = GraphRecordTime(record).GetTime();
    return true;
}

void CGraphViewSR::Rules::Make(const Entry& e, const Entry*, const Entry*, sarnic::Sample* s) const {
    *s = e.fields.sample;
    s->record = (int)e.record;
    // Loaded samples are placed by the elapsed time the record carries, not by its stamp: with t0
    // = 1000 and 15 elapsed, time is 1015 and x is 15. Live samples are placed by their stamps in
    // AddTraceRecord.
    s->time = t0 + e.fields.Elapsed();
    s->x = (int)e.fields.Elapsed();
}

// Finds the start record, takes it as sample 0 and lets the scan add the rest behind it. The
// start's stamp is the zero point of the time axis, so it has to be settled before anything is
// loaded.
int CGraphViewSR::LoadFromTrace(const CGraphStart& start, const sarnic::RecordFields& current) {
    CGraphTraceSource* doc = start.pDoc;
    const UINT count = doc->GetRecordCount();
    _STRACE record{};
    sarnic::RecordFields first = current;
    UINT s = (UINT)start.nRecord;
    __time64_t t0 = GraphRecordTime(*start.pRecord).GetTime();
    Rules rules;
    rules.measurement = current.sample;
    // A start record number of 0 means that none is given, and the start is searched for instead.
    if (current.startRecord != 0) {
        s = current.startRecord;
        // A number that is given has to lead to a readable start info within the trace; there is
        // no fallback to the search, and the load fails with 0.
        if (s >= count || !doc->ReadRecord(s, &record, sizeof record) ||
            !sarnic::ReadRecordFields(record, &first) || first.infoType != sarnic::kStartInfo)
            return 0;
        t0 = GraphRecordTime(record).GetTime();
        // From here on records are matched against the start info's own sample, no longer against
        // the record the graph was opened with.
        rules.measurement = first.sample;
    } else {
        // The measurement's start info at or before the start record.
        Rules::Entry found;
        // If the search finds nothing, the measurement begins at the record the graph was opened
        // with, at that record's stamp.
        if (m_scan.FindStart(*doc, (UINT)start.nRecord, rules, false, &s, &found)) {
            first = found.fields;
            t0 = found.stamp;
        }
    }
    // A start without a usable time stamp has no time axis.
    if (t0 <= 0) return 0;

    // The samples held already are this measurement, so only the items are removed for Init to
    // list again. A live trace is loaded anew unless a zoom is set.
    if (!m_samples.empty() && m_samples.front().time == t0 &&
        sarnic::SameMeasurement(m_samples.front(), first.sample) && (!doc->IsLive() || m_zoom.IsSet())) {
        RemoveAllItems();
        return 1;
    }
    StartList();
    // The first sample does not pass through Make, so its record, time and x are filled in by
    // hand.
    first.sample.record = (int)s;
    first.sample.time = t0;
    first.sample.x = 0;
    AppendSample(first.sample);
    m_tStart = t0;
    // Make adds the elapsed time to this value, so it must be set before Load. The scan begins at
    // s + 1 because record s is already in the list.
    rules.t0 = t0;
    const auto end = m_scan.Load(*doc, s + 1, rules, m_samples, *m_store, m_bTimeOrdered, true);
    // The measurement ended within the trace, so AddTraceRecord must take no more records into it.
    if (end.kind == decltype(end)::kStopAfter) m_bStopped = TRUE;
    // A lone start sample would give an axis of no length, so the end is put 1 second after it.
    if (m_samples.size() == 1) {
        m_tEnd = t0 + 1;
        m_nLastX = 1;
    } else {
        m_tEnd = m_samples.back().time;
        m_nLastX = m_samples.back().x;
    }
    return 2;
}

// Takes one live record and returns 2 when points were added, otherwise 0. A record that is
// refused leaves the samples and the end time as they were.
int CGraphViewSR::AddTraceRecord(int nRecord, CGraphTraceSource* pDoc, CGraphTbDlg* pBar) {
    if (!m_bBound || m_bStopped || !pDoc || nRecord < 0) return 0;
    if (!m_pSelection && pBar) m_pSelection = &pBar->m_Selection;
    _STRACE record{};
    sarnic::RecordFields f;
    if (!pDoc->ReadRecord((UINT)nRecord, &record, sizeof record) || !sarnic::ReadRecordFields(record, &f))
        return 0;
    const __time64_t t = GraphRecordTime(record).GetTime();
    if (t <= 0) return 0;
    int x = 0;
    // The list is empty when Init started a version 3 measurement; the first record then gets x =
    // 0 and there is nothing to compare it with.
    if (!m_samples.empty()) {
        const sarnic::Sample& head = m_samples.front();
        // Another measurement, or a stamp before this one's start (a clock
        // set back): not part of this graph.
        if (!sarnic::SameMeasurement(head, f.sample) || t < head.time || t - head.time > INT_MAX) return 0;
        // The cast is within range because differences above INT_MAX were refused just before.
        x = (int)(t - head.time);
    } else {
        m_tStart = t;
    }
    f.sample.record = nRecord;
    f.sample.time = t;
    f.sample.x = x;
    // The stop record itself is still added below; only the records after it are refused.
    if (f.infoType == sarnic::kStopInfo) m_bStopped = TRUE;
    AppendSample(f.sample);
    m_nLastX = x;
    m_tEnd = t;
    // The same choice as in Init, so that points are added just for the items listed there.
    const bool unframed = f.sample.channel == sarnic::kChannelUnframed;
    return AddLivePoints(f.sample,
                         [unframed](const CounterItem& item) { return !(item.framedOnly && unframed); })
               ? 2
               : 0;
}

// ---- export --------------------------------------------------------------------------------

void CGraphViewSR::SamplesCsv(graphcsv::Sink& sink) const {
    std::u16string& out = sink.text;
    graphcsv::AppendLine(out,
                         u"No;Date/Time;Bit Error;Crc Error;E-Bit Count;Code Error;Frame Error;Signal;CRC4;"
                         u"FAS;A-Bit;AIS");
    // "%d;%s;%u;%u;%u;%u;%u;%d;%d;%d;%d;%d" a sample, without a formatting call.
    int n = 0;
    for (const sarnic::Sample& s : m_samples) {
        // The order must match the heading line, counters first and then states. int64_t holds the
        // unsigned counters and the signed states alike. The row with id 5 is not exported.
        const int64_t values[] = {s.counters[sarnic::kBitErrors],   s.counters[sarnic::kCrcErrors],
                                  s.counters[sarnic::kEBitErrors],  s.counters[sarnic::kCodeErrors],
                                  s.counters[sarnic::kFrameErrors], s.states[sarnic::kSignal],
                                  s.states[sarnic::kCrc4],          s.states[sarnic::kFas],
                                  s.states[sarnic::kABit],          s.states[sarnic::kAis]};
        // The number column counts the samples from 1 and is not the trace record number.
        graphcsv::AppendSampleLine(out, ++n, s.time, values, std::size(values));
        sink.Flush();
    }
}

int CGraphViewSR::ExportSamples() {
    // Export is told whether there are samples at all and gets the writer as a callback, so the
    // text is built only when the callback is run.
    return graphcsv::Export(m_pWnd, !m_samples.empty(), [this](graphcsv::Sink& sink) { SamplesCsv(sink); });
}
