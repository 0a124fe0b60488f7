// The IPTV graph: finding and loading a test, re-applying on a live test,
// live intake and the automatic shift.
#include "graphviewiptv.h"

#include <climits>
#include <iterator>

namespace {

// Draws the reports of one IPTV test as two counters and a state row on the shared counter graph.
// Init finds the test's first report, takes the limits from it and has the scan append the later
// reports as samples, starting from a zero sample. On a live test, another Init or AddTraceRecord
// appends the newest report and, under the automatic shift, moves the zoom window by one second.
// The control class adjusts how the page is printed.
constexpr int kPcrId = 10, kCcId = 12;
// The id 12 occurs twice, once for a series and once for the state row. That works because the two
// are looked up in separate lists, chosen by the signal flag.
constexpr CounterItem kIpTvItems[] = {
    {kPcrId, 10, false, RGB(0, 255, 0), false},
    {kCcId, 12, false, RGB(0, 255, 0), false},
    {12, 243, true, RGB(24, 114, 40), false},
};

} // namespace

CGraphCtrlIpTv::CGraphCtrlIpTv()
    : CCounterGraphCtrl({.screenAxes = true,
                         .seriesTitle = true,
                         .scaledScreenLabels = true,
                         .screenLabelGap = 7,
                         .screenDates = false,
                         .printTimeTitle = false}) {}

void CGraphCtrlIpTv::PrintPage(CDC* pDC, CPrintInfo* pInfo) {
    // Noted before the base prints, for PrintFooter to use as its page bottom.
    m_nFooterY = m_rcPrint.bottom;
    CCounterGraphCtrl::PrintPage(pDC, pInfo);
}

// Lends the base the noted bottom for the footer alone and puts the page's own value back, so
// other printing does not see the change.
void CGraphCtrlIpTv::PrintFooter(CDC* pDC, CPrintInfo* pInfo) {
    const int pageBottom = m_nPageBottom;
    m_nPageBottom = m_nFooterY;
    CCounterGraphCtrl::PrintFooter(pDC, pInfo);
    m_nPageBottom = pageBottom;
}

// Prints the maximum as held, without applying the item's divisor.
CString CGraphCtrlIpTv::PrintedMaximumLabel(const CGraphSeries& s) const {
    CString text;
    text.Format(u"%d", s.m_nMax);
    return text;
}

CGraphViewIpTv::CGraphViewIpTv() : CCounterGraphView(m_ctrlIpTv, 0, -1) {}

DWORD CGraphViewIpTv::CounterOf(const iptv::Sample& s, int id) const {
    return id == kPcrId ? s.pcrJitter : id == kCcId ? s.ccError : 0;
}

int CGraphViewIpTv::ThresholdOf(const CounterItem& item) const {
    return (int)(item.id == kPcrId ? m_pcrLimit : m_ccLimit);
}

int CGraphViewIpTv::DivisorOf(const CounterItem& item) const {
    // The continuity errors are held in tenths of a percent.
    return item.id == kCcId ? 10 : 1;
}

// Device and instance alone do not tell two runs apart; LoadFromTrace also compares the start time
// and, for a live test, the reference.
bool CGraphViewIpTv::Matches(const iptv::Report& r) const {
    return IsSameDevice(r.device, m_device) && r.instance == m_instance;
}

static iptv::Sample IpTvSampleOf(const iptv::Report& r, int record, __time64_t t, int x) {
    iptv::Sample s;
    s.record = record;
    s.time = t;
    s.x = x;
    s.signal = r.status == iptv::kStatusOk ? 1 : 0;
    s.pcrJitter = r.pcrJitter;
    s.ccError = r.ccError;
    return s;
}

void CGraphViewIpTv::AppendReport(const iptv::Report& r, int record, __time64_t t, int x) {
    AppendSample(IpTvSampleOf(r, record, t, x));
}

bool CGraphViewIpTv::Rules::Read(const _STRACE& record, UINT n, Entry* e) const {
    if (!iptv::ReadReport(record, &e->report) || !IsSameDevice(e->report.device, device) ||
        e->report.instance != instance)
        return false;
    e->record = n;
    e->stamp = GraphRecordTime(record).GetTime();
    return true;
}

// A test time beyond the int range also ends the load, because the sample's x is an int.
GraphTake CGraphViewIpTv::Rules::Own(const Entry& e) const {
    // The stop report ends the test and draws nothing.
    if (e.report.info == iptv::kStop || e.report.TestTime() > INT_MAX) return GraphTake::kStopBefore;
    return GraphTake::kTake;
}

bool CGraphViewIpTv::Rules::Follows(const Entry& e, const Entry* previous) const {
    // A report timed before the one before ends the test's reports.
    return e.report.TestTime() >= (previous ? previous->report.TestTime() : 0);
}

// Places the sample by the report's own test time and not by the record's stamp: with t0 at 1000
// and a test time of 90, the sample gets time 1090 and x 90.
void CGraphViewIpTv::Rules::Make(const Entry& e, const Entry*, const Entry*, iptv::Sample* s) const {
    const int64_t elapsed = e.report.TestTime();
    *s = IpTvSampleOf(e.report, (int)e.record, t0 + elapsed, (int)elapsed);
}

// A result of 3 keeps the items and the zoom and only feeds the newest sample to them. For 1 and 2
// the zoom is cleared and the items are listed again.
int CGraphViewIpTv::Init(const CGraphStart& start) {
    Bind(start);
    iptv::Report current;
    if (!start.pRecord || !start.pDoc || !iptv::ReadReport(*start.pRecord, &current) ||
        current.version != iptv::kStructureVersion)
        return 0;
    const int result = LoadFromTrace(start, current);
    if (result == 0) return 0;
    m_bBound = true;
    if (result == 3) {
        AddShiftedPoints(m_samples.back());
        return 3;
    }
    ClearZoom();
    ListItems(kIpTvItems, std::size(kIpTvItems), ShowsEveryItem);
    return result;
}

int CGraphViewIpTv::LoadFromTrace(const CGraphStart& start, const iptv::Report& current) {
    CGraphTraceSource* doc = start.pDoc;
    const UINT count = doc->GetRecordCount();
    _STRACE record{};
    iptv::Report first = current;
    UINT s = (UINT)start.nRecord;
    __time64_t stamp = GraphRecordTime(*start.pRecord).GetTime();
    Rules rules;
    rules.device = current.device;
    rules.instance = current.instance;
    // A non-zero reference names the start report directly, and it must be one. Otherwise the
    // trace is searched backwards from the current record.
    if (current.reference != 0) {
        s = current.reference;
        if (s >= count || !doc->ReadRecord(s, &record, sizeof record) || !iptv::ReadReport(record, &first) ||
            first.info != iptv::kStart)
            return 0;
        stamp = GraphRecordTime(record).GetTime();
        rules.device = first.device;
        rules.instance = first.instance;
    } else {
        // The test's start report, or its earliest report.
        Rules::Entry found;
        if (m_scan.FindStart(*doc, (UINT)start.nRecord, rules, true, &s, &found)) {
            first = found.report;
            stamp = found.stamp;
        }
    }
    if (stamp <= 0) return 0;
    // The test started its minutes and seconds before the start report.
    const __time64_t t0 = stamp - (first.minutes * 60 + first.seconds);

    if (!m_samples.empty() && m_samples.front().time == t0 && Matches(current)) {
        if (!doc->IsLive()) {
            RemoveAllItems();
            return 1;
        }
        if (!start.bNewKind) {
            // The same live test again: only the newest report joins.
            iptv::Report last;
            const UINT n = count == 0 ? 0 : count - 1;
            if (count == 0 || !doc->ReadRecord(n, &record, sizeof record) ||
                !iptv::ReadReport(record, &last) || !Matches(last) || last.reference != m_reference) {
                RemoveAllItems();
                return 1;
            }
            // The record number must be higher than the last sample's, so starting again without a
            // new report does not add the same one twice.
            if (last.info != iptv::kStop && (int)n > m_samples.back().record && last.TestTime() <= INT_MAX) {
                AppendReport(last, (int)n, t0 + last.TestTime(), (int)last.TestTime());
                m_tEnd = m_samples.back().time;
                m_nSpan = (unsigned)m_samples.back().x;
            }
            if (!m_zoom.IsSet()) {
                RemoveAllItems();
                return 2;
            }
            if (!m_bAutoShift) {
                RemoveAllItems();
                return 1;
            }
            // The items are left in place on this path, since Init rolls the new point into them.
            m_zoom = {m_zoom.from + 1, m_zoom.to + 1};
            return 3;
        }
    }
    StartList();
    m_device = first.device;
    m_instance = first.instance;
    m_reference = first.reference;
    // The first report's counters serve as the limits and are not plotted; the first sample is a
    // zero one at t0 instead.
    m_pcrLimit = first.pcrJitter;
    m_ccLimit = first.ccError;
    iptv::Sample zero;
    zero.record = (int)s;
    zero.time = t0;
    AppendSample(zero);
    m_tStart = t0;
    rules.t0 = t0;
    m_scan.Load(*doc, s + 1, rules, m_samples, *m_store, m_bTimeOrdered, false);
    const bool added = m_samples.size() > 1;
    m_tEnd = added ? m_samples.back().time : t0 + 1;
    // With the zero sample alone, the span is 1 second, so the time axis has a width.
    m_nSpan = added ? (unsigned)std::max(m_samples.back().x, 0) : 1u;
    return 2;
}

// Takes one new report while the test runs. Unlike the load, it places the sample by the record's
// stamp. Returns 2 for a grown graph, 3 for a shifted window and 0 otherwise.
int CGraphViewIpTv::AddTraceRecord(int nRecord, CGraphTraceSource* pDoc, CGraphTbDlg* pBar) {
    if (!m_pSelection && pBar) m_pSelection = &pBar->m_Selection;
    if (!m_bBound || m_bStopped || !pDoc || nRecord < 0 || m_samples.empty()) return 0;
    _STRACE record{};
    iptv::Report r;
    if (!pDoc->ReadRecord((UINT)nRecord, &record, sizeof record) || !iptv::ReadReport(record, &r) ||
        !Matches(r))
        return 0;
    const __time64_t t = GraphRecordTime(record).GetTime();
    const iptv::Sample& head = m_samples.front();
    if (t <= 0 || t < head.time || t - head.time > INT_MAX) return 0;
    const int x = (int)(t - head.time);
    // A stop ends the test: its points carry the first sample's zero values.
    iptv::Sample shown = head;
    shown.record = nRecord;
    shown.time = t;
    shown.x = x;
    if (r.info == iptv::kStop) {
        // Later records are refused on entry. The stop itself is drawn but not stored as a sample,
        // which is why AddLivePoints is told about it.
        m_bStopped = TRUE;
    } else {
        AppendReport(r, nRecord, t, x);
        shown = m_samples.back();
    }
    m_tEnd = t;
    m_nSpan = (unsigned)x;
    if (!m_zoom.IsSet()) return AddLivePoints(shown, ShowsEveryItem, r.info != iptv::kStop) ? 2 : 0;
    if (!m_bAutoShift) return 0;
    // Both ends move by one second per report, whatever time has passed since the one before.
    m_zoom = {m_zoom.from + 1, m_zoom.to + 1};
    AddShiftedPoints(shown);
    return 3;
}

void CGraphViewIpTv::AddShiftedPoints(const iptv::Sample& s) {
    const __time64_t t = s.time;
    // The sample's distance from the window start, held at 0 for a sample before it. A window from
    // 101 to 161 and a sample at 161 give 60. The 1 passed along below matches the one-second
    // shift.
    const unsigned w = (unsigned)std::clamp<__time64_t>(t - m_zoom.from, 0, UINT_MAX);
    for (const CounterItem* item : m_items) {
        if (!item->signal) {
            if (CGraphSeries* series = FindSeries(item->id))
                series->AddPointRolling((DWORD)t, (DWORD)((uint64_t)t >> 32), CounterOf(s, item->id), 0, w, 1,
                                        s.record);
        } else if (CGraphSignal* g = FindSignal(item->id)) {
            g->AddPointRolling((DWORD)t, (DWORD)((uint64_t)t >> 32), s.signal, w, 1);
        }
    }
}

BOOL CGraphViewIpTv::ToggleAutoShift() {
    m_bAutoShift = !m_bAutoShift;
    if (m_bAutoShift) {
        // Without a zoom the whole test becomes the window: a span of 300 ending at 1300 gives
        // 1000 to 1300. Switching off leaves the window as it stands.
        const int64_t width = m_zoom.Width() != 0 ? m_zoom.Width() : (int64_t)m_nSpan;
        m_zoom = {m_tEnd - width, m_tEnd};
        Rebuild();
    }
    return m_bAutoShift;
}

BOOL CGraphViewIpTv::SetCursor(int, const CTime* pTime) {
    if (pTime) m_ctrl.SetCursorTime(*pTime);
    return TRUE;
}
