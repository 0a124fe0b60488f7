// The xDSL line graph: loading a line trace, live intake with the
// automatic shift, zoom windows, clicks and the sample export.
#include "graphviewadsl.h"

#include "graphclick.h"
#include "graphcsv.h"
#include "graphpointfill.h"
#include "graphstrings.h"
#include "graphtbdlg.h"
#include "graphtools.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Draws one xDSL line trace by turning records into samples, and samples into value series plus
// one row for lost sync. Init finds the start record, has the scan append a sample per accepted
// record, and builds the selected items. Samples and point store grow in step, row n of the store
// being sample n, so an unzoomed item can view a store column while a zoomed one gets its own
// points. AddTraceRecord needs a successful Init first, then extends the unzoomed graph or, under
// the automatic shift, moves the zoom window. The export writes the same samples as text.
constexpr COLORREF kSeriesColour = RGB(0, 0, 255);
constexpr COLORREF kSignalColour = RGB(24, 114, 40);
constexpr int kAdslSignalFlag = 244, kVdslSignalFlag = 245;

// Shared by every view of this kind, so a second view opened on a record of another version stays
// quiet too.
bool VersionMessageShown = false;

// The row shows the absence of sync, hence the inversion: sync 0 gives state 1, and any other
// value gives 0.
int StateOf(const xdsl::Sample& s) {
    return s.sync == 0 ? 1 : 0;
}

// The control takes 64-bit numbers as two DWORD halves, low half first. A value of -1 goes in as
// 0xFFFFFFFF twice, so the sign survives in the high half.
void AddSeriesPoint(CGraphSeries* s, __time64_t t, int64_t v, int x, int record) {
    s->AddPoint((DWORD)t, (DWORD)((uint64_t)t >> 32), (DWORD)v, (DWORD)((uint64_t)v >> 32), x, record);
}

void AddSignalPoint(CGraphSignal* g, __time64_t t, int state, int x) {
    g->AddPoint((DWORD)t, (DWORD)((uint64_t)t >> 32), state, x);
}

// Seconds from the window start, negative for a time before it. The clamp keeps a distance beyond
// the int range at its limit instead of letting the cast wrap.
int XOf(__time64_t t, __time64_t from) {
    return (int)std::clamp<__time64_t>(t - from, INT_MIN, INT_MAX);
}

int64_t Magnitude(int64_t v) {
    return v < 0 ? -v : v;
}

// The magnitude is capped at UINT_MAX before rounding and the rounded maximum at INT_MAX after it,
// because the rounding works on unsigned and the scale takes int.
int AxisMax(int64_t m) {
    return (int)std::min<unsigned>(RoundAxisMax((unsigned)std::min<int64_t>(m, UINT_MAX)), INT_MAX);
}

bool SameLine(const xdsl::Sample& s, const xdsl::LineRecord& r) {
    return IsSameDevice(s.device, r.device) && s.line == r.line;
}

} // namespace

void CGraphViewADSL::ForgetVersionMessage() {
    VersionMessageShown = false;
}

// Without a selection, or with a flag outside the table, nothing counts as selected, so callers
// need not check either first.
bool CGraphViewADSL::Selected(int flag) const {
    return m_pSelection && flag >= 0 && flag < GRAPH_SIGNAL_COUNT && m_pSelection->nFlag[flag] != 0;
}

int CGraphViewADSL::SignalFlag() const {
    return m_iface == xdsl::kVdsl ? kVdslSignalFlag : kAdslSignalFlag;
}

// Items rated 1 are held against the downstream rate and those rated 2 against the upstream rate,
// both read from the start record by LoadFromTrace. Any other item gets 0.
int CGraphViewADSL::Threshold(const xdsl::Item& item) const {
    const DWORD rated = item.rated == 1 ? m_ratedDown : item.rated == 2 ? m_ratedUp : 0;
    return (int)std::min<DWORD>(rated, INT_MAX);
}

// Searches the control's list by item index. Null is an ordinary result, and AddTraceRecord skips
// an item that has no series.
CGraphSeries* CGraphViewADSL::FindSeries(int id) const {
    for (POSITION pos = m_ctrl.m_pSeriesList->GetHeadPosition(); pos;) {
        CGraphSeries* s = m_ctrl.m_pSeriesList->GetNext(pos);
        if (s->m_nId == id) return s;
    }
    return nullptr;
}

CGraphSignal* CGraphViewADSL::FindSignal() const {
    for (POSITION pos = m_ctrl.m_pSignalList->GetHeadPosition(); pos;) {
        CGraphSignal* g = m_ctrl.m_pSignalList->GetNext(pos);
        if (g->m_nId == SignalId()) return g;
    }
    return nullptr;
}

// ---- start and intake ----------------------------------------------------------------------

int CGraphViewADSL::Init(const CGraphStart& start) {
    m_pTable = start.pTable;
    m_pDecode = start.pDecode;
    m_pWnd = start.pWnd;
    // This points into the bar itself, so the bar must outlive its use here. When it is null,
    // AddTraceRecord picks the selection up from the bar it is given.
    m_pSelection = start.pBar ? &start.pBar->m_Selection : nullptr;
    m_bStopped = FALSE;
    // Cleared before the checks, so that after a failed start AddTraceRecord turns records away
    // instead of adding them to an older trace.
    m_bBound = false;
    xdsl::LineRecord current;
    if (!start.pRecord || !start.pDoc || !xdsl::ReadLineRecord(*start.pRecord, &current)) return 0;
    if (current.version != xdsl::kDrawnVersion) {
        if (!VersionMessageShown) {
            VersionMessageShown = true;
            CString text;
            text.Format(CString(MAKEINTRESOURCE(IDS_GRAPH_WRONG_LINE_VERSION)), (int)xdsl::kDrawnVersion,
                        (int)current.version);
            AfxMessageBox(text);
        }
        return 0;
    }
    const int result = LoadFromTrace(start, current);
    if (result == 0) return 0;
    if (start.pKind) *start.pKind = m_iface == xdsl::kVdsl ? kGraphVdsl : kGraphAdsl;
    m_bBound = true;
    ClearZoom();
    m_items.clear();
    int count = 0;
    const xdsl::Item* items = xdsl::Items(m_iface, &count);
    for (int i = 0; i < count; ++i)
        if (Selected(items[i].index)) m_items.push_back(&items[i]);
    m_bSignal = Selected(SignalFlag());
    // Every item's values in one pass over the samples (null: the state row).
    std::vector<const xdsl::Item*> filled = m_items;
    if (m_bSignal) filled.push_back(nullptr);
    FillColumns(filled.data(), filled.size());
    for (const xdsl::Item* item : m_items)
        AddValueSeries(*item);
    if (m_bSignal) AddStateSignal();
    return result;
}

// Accepts a record of the wanted device and line and copies its bytes into the entry. The pointer
// is nulled because it refers to the caller's record, and Fields() later points it at the copy.
// Bytes beyond the record's length are zeroed, so a short record cannot show leftovers of an
// earlier entry.
bool CGraphViewADSL::Rules::Read(const _STRACE& record, UINT n, Entry* e) const {
    xdsl::LineRecord r;
    if (!xdsl::ReadLineRecord(record, &r) || !IsSameDevice(r.device, device) || r.line != line) return false;
    e->record = n;
    e->time = GraphRecordTime(record).GetTime();
    e->fields = r;
    e->fields.data = nullptr;
    const size_t held = std::min<size_t>(r.length, sizeof e->data);
    std::memcpy(e->data, r.data, held);
    std::memset(e->data + held, 0, sizeof e->data - held);
    return true;
}

// Decides for one entry whether it is passed over, taken, or taken as the last. A result without a
// value block for this interface is passed over, since it has nothing to plot.
GraphTake CGraphViewADSL::Rules::Own(const Entry& e) const {
    // A stamp that is no time, or one before the start, has no place.
    if (e.time < t0 || e.time - t0 > (__time64_t)UINT_MAX) return GraphTake::kPass;
    const xdsl::LineRecord& r = e.fields;
    if (r.traceType == xdsl::kResult && !xdsl::HasBlock(r, iface)) return GraphTake::kPass;
    // A start of the other interface ends this line trace.
    return r.traceType == xdsl::kStart && r.byte7 != iface ? GraphTake::kTakeAndStop : GraphTake::kTake;
}

// Builds a sample from the entry's own identity and time, but takes values and sync from the
// latest result: the entry itself if it is one, otherwise the carried one. Before the first result
// there is neither, and the values stay at the sample's defaults.
void CGraphViewADSL::Rules::Make(const Entry& e, const Entry*, const Entry* carried, xdsl::Sample* s) const {
    xdsl::Sample smp;
    if (const Entry* block = Carries(e) ? &e : carried) {
        smp.sync = block->fields.byte7;
        xdsl::TakeBlock(block->Fields(), iface, &smp);
    }
    smp.version = e.fields.version;
    smp.line = e.fields.line;
    smp.device = e.fields.device;
    smp.time = e.time;
    smp.record = (int)e.record;
    smp.elapsed = (DWORD)(e.time - t0);
    *s = smp;
}

GraphRow CGraphViewADSL::Rules::RowOf(const xdsl::Sample& s) const {
    return {s.time, (int)std::min<DWORD>(s.elapsed, INT_MAX), s.record};
}

// Finds the start record, then either keeps the samples held (1) or reads the trace from there
// (2); 0 means no usable start or an interface that is not drawn. Failures up to the time check
// return before anything is removed, whereas an undrawn interface leaves the view empty.
int CGraphViewADSL::LoadFromTrace(const CGraphStart& start, const xdsl::LineRecord& current) {
    CGraphTraceSource* doc = start.pDoc;
    const UINT count = doc->GetRecordCount();
    // A copy, because reading the start record below overwrites it.
    _STRACE record = *start.pRecord;
    xdsl::LineRecord first = current;
    // first reads the start record's values from here.
    first.data = record.abData;
    UINT s = (UINT)start.nRecord;
    Rules rules;
    rules.device = current.device;
    rules.line = current.line;
    // Declared at this level because first may point into its bytes until the rated rates have
    // been read.
    Rules::Entry found;
    bool searched = false;
    // A non-zero start record number is followed directly, and must lead to a readable start
    // record within the count. Zero means the record names no start, and the line is searched for
    // one.
    if (current.startRecord != 0) {
        s = current.startRecord;
        if (s >= count || !doc->ReadRecord(s, &record, sizeof record) ||
            !xdsl::ReadLineRecord(record, &first) || first.traceType != xdsl::kStart)
            return 0;
        rules.device = first.device;
        rules.line = first.line;
    } else if (m_scan.FindStart(*doc, (UINT)start.nRecord, rules, false, &s, &found)) {
        // The line's latest start at or before the start record.
        first = found.Fields();
        searched = true;
    }
    const __time64_t t0 = searched ? found.time : GraphRecordTime(record).GetTime();
    if (t0 <= 0) return 0;
    const BYTE iface = first.iface;

    // The same start time, line and interface on a trace that is not recording means the samples
    // are still good. Only the items go, and Init builds them again. A live trace is read anew
    // because it may have grown.
    if (!m_samples.empty() && m_samples.front().time == t0 && SameLine(m_samples.front(), current) &&
        !doc->IsLive() && iface == m_iface) {
        RemoveAllItems();
        return 1;
    }
    RemoveAllItems();
    m_samples.clear();
    CGraphPointStore::Renew(m_store);
    // SHDSL lines (and unknown interfaces) are not drawn.
    if (iface != xdsl::kAdsl && iface != xdsl::kVdsl) return 0;
    m_iface = iface;
    xdsl::RatedRates(first, iface, &m_ratedDown, &m_ratedUp);
    m_bTimeOrdered = true;
    xdsl::Sample head;
    head.version = first.version;
    head.line = first.line;
    head.device = first.device;
    // The start record becomes the first sample, so the time axis begins at t0 and the scan goes
    // on with the record after it.
    head.record = (int)s;
    head.time = t0;
    AppendSample(head);
    m_tStart = t0;
    rules.iface = iface;
    rules.t0 = t0;
    m_scan.Load(*doc, s + 1, rules, m_samples, *m_store, m_bTimeOrdered, true);
    const __time64_t last = m_samples.size() > 1 ? m_samples.back().time : t0;
    // Keeps the graph from having no width. With the start at 1000 as the sole sample, the end
    // becomes 1001 and the elapsed time 1.
    m_tEnd = last == t0 ? t0 + 1 : last;
    m_lastElapsed = m_samples.size() == 1 ? 1 : m_samples.back().elapsed;
    return 2;
}

// Adds the sample to the list and its row to the store together; adding to one alone would shift
// every later row. One step back in time clears the ordered flag, after which searches by time may
// no longer rely on the order. Equal times do not clear it.
void CGraphViewADSL::AppendSample(const xdsl::Sample& sample) {
    if (!m_samples.empty() && sample.time < m_samples.back().time) m_bTimeOrdered = false;
    m_samples.push_back(sample);
    m_store->AppendRow(sample.time, (int)std::min<DWORD>(sample.elapsed, INT_MAX), sample.record);
}

// Only the low 32 bits go into the column. A missing value is stored like any other but must not
// raise the largest magnitude, which sets the value axis.
uint32_t CGraphViewADSL::ColumnValue(const xdsl::Sample& s, const xdsl::Item* item, int64_t& largest) {
    if (!item) return (DWORD)StateOf(s);
    const int64_t v = xdsl::ValueOf(s, *item);
    if (!xdsl::IsMissing(*item, v)) largest = std::max(largest, Magnitude(v));
    return (DWORD)v;
}

// Items use even columns and the state row an odd one, so equal ids do not collide: item 13 has
// column 26 and state row 13 has column 27.
int CGraphViewADSL::ColumnOf(const xdsl::Item* item) {
    return item ? m_store->Column(item->index * 2, item->field != xdsl::Field::U32)
                : m_store->Column(SignalId() * 2 + 1, false);
}

void CGraphViewADSL::FillColumns(const xdsl::Item* const* items, size_t n) {
    std::vector<int> columns(n);
    for (size_t k = 0; k < n; ++k)
        columns[k] = ColumnOf(items[k]);
    FillGraphColumns(*m_store, m_samples.size(), columns.data(), n, [&](size_t k, size_t row, int64_t& top) {
        return ColumnValue(m_samples[row], items[k], top);
    });
}

int CGraphViewADSL::FilledColumn(const xdsl::Item* item) {
    const int c = ColumnOf(item);
    FillGraphColumns(*m_store, m_samples.size(), &c, 1, [&](size_t, size_t row, int64_t& top) {
        return ColumnValue(m_samples[row], item, top);
    });
    return c;
}

// Works only when the list views the store and lacks just the newest sample, for example 9 points
// against 10 samples. AppendSample must therefore have run first. On false the caller adds the
// point itself.
bool CGraphViewADSL::TakeRow(CGraphPointList& points, const xdsl::Item* item) {
    if (!points.IsShared() || (size_t)points.GetCount() + 1 != m_samples.size()) return false;
    FilledColumn(item);
    return points.TakeSharedRow();
}

// Takes one newly recorded record. Returns 0 when the drawing is unchanged, 2 when the unzoomed
// graph grew by a point and 3 when the shifted window moved.
int CGraphViewADSL::AddTraceRecord(int nRecord, CGraphTraceSource* pDoc, CGraphTbDlg* pBar) {
    if (!m_pSelection && pBar) m_pSelection = &pBar->m_Selection;
    if (!m_bBound || m_bStopped || !pDoc || nRecord < 0) return 0;
    _STRACE record{};
    xdsl::LineRecord r;
    if (!pDoc->ReadRecord((UINT)nRecord, &record, sizeof record) || !xdsl::ReadLineRecord(record, &r))
        return 0;
    const __time64_t t = GraphRecordTime(record).GetTime();
    if (t <= 0) return 0;
    if (r.traceType == xdsl::kResult && !xdsl::HasBlock(r, m_iface)) return 0;
    xdsl::Sample work;
    DWORD elapsed = 0;
    if (!m_samples.empty()) {
        const xdsl::Sample& head = m_samples.front();
        // Another line, a time before the start, or a distance that does not fit the DWORD elapsed
        // time has no place in this trace.
        if (!SameLine(head, r) || t < head.time || t - head.time > (__time64_t)UINT_MAX) return 0;
        work = head;
        elapsed = (DWORD)(t - head.time);
    } else {
        m_tStart = t;
    }
    // The flag is tested only on entry, so this record is still added and drawn, and the next one
    // is refused.
    if (r.traceType == xdsl::kStart && r.byte7 != m_iface) m_bStopped = TRUE;
    work.version = r.version;
    work.line = r.line;
    work.device = r.device;
    work.time = t;
    work.record = nRecord;
    work.elapsed = elapsed;
    work.sync = r.byte7;
    if (r.traceType == xdsl::kResult) xdsl::TakeBlock(r, m_iface, &work);
    AppendSample(work);
    // Set even when a fixed zoom window hides the record, because ToggleAutoShift aligns its
    // window to this end.
    m_tEnd = t;
    m_lastElapsed = elapsed;
    const int x = (int)std::min<DWORD>(elapsed, INT_MAX);
    if (!m_zoom.IsSet()) {
        for (const xdsl::Item* item : m_items) {
            CGraphSeries* s = FindSeries(item->index);
            if (!s) continue;
            const int64_t v = xdsl::ValueOf(work, *item);
            const int64_t m = xdsl::IsMissing(*item, v) ? 0 : Magnitude(v);
            if (!TakeRow(s->m_points, item)) AddSeriesPoint(s, t, v, x, nRecord);
            ++s->m_nPoints;
            // The axis only grows here. A missing value counts as 0 and so cannot stretch it.
            if (m > s->m_nMax) s->SetScale(0, AxisMax(m), Divisions(*item));
        }
        if (CGraphSignal* g = m_bSignal ? FindSignal() : nullptr) {
            if (!TakeRow(g->m_points, nullptr)) AddSignalPoint(g, t, StateOf(work), x);
            ++g->m_nPoints;
        }
        m_ctrl.m_nTimeSpan = elapsed;
        return 2;
    }
    // The sample is already stored, so a fixed window loses nothing by being left as it is. A
    // window that already ends at this time has nowhere to move.
    if (!m_bAutoShift || m_zoom.to == t) return 0;
    // The window moves with the record, its width kept.
    const int64_t w = m_zoom.Width();
    const __time64_t from = t - w;
    // How far the window start moves. For a window from 100 to 160 and a record at 170, the width
    // stays 60, the start becomes 110 and d is 10.
    const int d = (int)std::clamp<int64_t>(from - m_zoom.from, INT_MIN, INT_MAX);
    const unsigned width = (unsigned)std::clamp<int64_t>(w, 0, UINT_MAX);
    m_zoom = {from, t};
    bool fed = false;
    int kept = 0;
    for (const xdsl::Item* item : m_items)
        if (CGraphSeries* s = FindSeries(item->index)) {
            const int64_t v = xdsl::ValueOf(work, *item);
            kept = s->AddPointRolling((DWORD)t, (DWORD)((uint64_t)t >> 32), (DWORD)v,
                                      (DWORD)((uint64_t)v >> 32), width, d, nRecord);
            fed = true;
        }
    if (CGraphSignal* g = m_bSignal ? FindSignal() : nullptr) {
        const int r2 = g->AddPointRolling((DWORD)t, (DWORD)((uint64_t)t >> 32), StateOf(work), width, d);
        // The series decide how much is kept. The state row's answer counts only when no series
        // was fed.
        if (!fed) kept = r2;
        fed = true;
    }
    if (!fed) {
        m_zoom.from -= d;
        return 0;
    }
    // What the rolling call returns is taken off the new start. If it returns 4 in the example
    // above, the window runs from 106 to 170 and the time span is 64.
    m_zoom.from -= kept;
    m_ctrl.m_nTimeSpan = (unsigned)std::clamp<int64_t>(m_zoom.Width(), 0, UINT_MAX);
    return 3;
}

// Empties samples and store together and unbinds the view, so records arriving before the next
// Init are ignored. The automatic shift setting is left as it is.
void CGraphViewADSL::Clear() {
    RemoveAllItems();
    m_samples.clear();
    CGraphPointStore::Renew(m_store);
    m_items.clear();
    m_bSignal = false;
    ClearZoom();
    m_bBound = false;
    m_bStopped = FALSE;
    m_pTable = nullptr;
    m_pDecode = nullptr;
}

// ---- building the items --------------------------------------------------------------------

bool CGraphViewADSL::AddValueSeries(const xdsl::Item& item) {
    if (m_samples.empty()) return false;
    auto* s = new CGraphSeries;
    s->m_nId = item.index;
    s->m_strTitle = CString((LPCWSTR)GraphSignalNames[(size_t)item.index].data());
    s->m_nThreshold = Threshold(item);
    s->m_nBarKind = item.barKind;
    const int divisions = Divisions(item);
    if (!m_zoom.IsSet()) {
        const int c = FilledColumn(&item);
        s->m_points.Share(m_store, c, m_samples.size());
        m_ctrl.m_nTimeSpan = m_lastElapsed;
        const int maximum = AxisMax(m_store->Largest(c));
        s->SetScale(0, maximum, divisions);
        // An item with nothing above zero leaves the shared range alone, so a zoomed axis can
        // still use the range of another series.
        if (maximum != 0) {
            m_nRangeMin = 0;
            m_nRangeMax = maximum;
        }
    } else {
        const __time64_t from = m_zoom.from, to = m_zoom.to;
        const int width = XOf(to, from);
        auto [lo, hi] = graphclick::Within(m_samples, from, to, m_bTimeOrdered);
        int64_t remembered = 0;
        bool pending = true;
        // The value the window starts with, and the first sample after it.
        size_t i = 0;
        // In time order, the sample just before the window gives its starting value and the loop
        // begins at the window. Otherwise the loop runs from the first sample and remembers
        // earlier values on the way.
        if (m_bTimeOrdered) {
            if (lo > 0) remembered = xdsl::ValueOf(m_samples[lo - 1], item);
            i = lo;
        }
        for (; i < m_samples.size(); ++i) {
            const xdsl::Sample& smp = m_samples[i];
            const int64_t v = xdsl::ValueOf(smp, item);
            if (smp.time < from) {
                if (pending) remembered = v;
                continue;
            }
            // A sample after the window is placed on its right edge. In a window from 100 to 160,
            // a sample at 120 gets x 20 and one at 170 gets x 60.
            const int x = smp.time > to ? width : XOf(smp.time, from);
            if (pending) {
                // The starting point belongs to no sample and so carries record 0.
                AddSeriesPoint(s, from, remembered, 0, 0);
                pending = false;
            }
            // The first sample past the window is dropped for a plain 32-bit item with a present
            // value. Signed 16-bit items, bars and missing values still get their point at the
            // edge.
            if (item.field == xdsl::Field::I16 || smp.time <= to || item.barKind != 0 ||
                graphtools::IsMissingValue(v))
                AddSeriesPoint(s, smp.time, v, x, smp.record);
            remembered = v;
            if (smp.time >= to) break;
        }
        (void)hi;
        m_ctrl.m_nTimeSpan = (unsigned)std::max(width, 0);
        // Bars are closed at the window end with the last value seen. Under the automatic shift
        // the end is the newest record's time, and no closing point is added.
        if (item.barKind != 0 && !m_bAutoShift) AddSeriesPoint(s, to, remembered, width, 0);
        // Limits of 0 and 0 mean that no value range was chosen, and the range already held is
        // used.
        if (m_nValueMin != 0 || m_nValueMax != 0) {
            m_nRangeMin = m_nValueMin;
            m_nRangeMax = m_nValueMax;
        }
        s->SetScale(m_nRangeMin, m_nRangeMax, divisions);
    }
    s->SetLabelScale(0, item.divisor);
    s->m_crColor = kSeriesColour;
    m_ctrl.AddSeries(s);
    m_ctrl.m_nGraphCount = (int)m_ctrl.m_pSeriesList->GetCount();
    return true;
}

// Builds the lost sync row the way AddValueSeries builds a series. For a window from 100 to 160
// with state 1 before it and one sample of state 0 at 130, the points are state 1 at x 0, state 0
// at x 30 and state 0 at x 60.
bool CGraphViewADSL::AddStateSignal() {
    if (m_samples.empty()) return false;
    auto* g = new CGraphSignal;
    g->m_nId = SignalId();
    g->SetName(CString((LPCWSTR)GraphSignalNames[(size_t)SignalFlag()].data()));
    // A state covers the time since the point before.
    g->m_nBarKind = 0;
    if (!m_zoom.IsSet()) {
        g->m_points.Share(m_store, FilledColumn(nullptr), m_samples.size());
        m_ctrl.m_nTimeSpan = m_lastElapsed;
    } else {
        const __time64_t from = m_zoom.from, to = m_zoom.to;
        const auto [lo, hi] = graphclick::Within(m_samples, from, to, m_bTimeOrdered);
        int remembered = 0;
        if (m_bTimeOrdered) {
            if (lo > 0) remembered = StateOf(m_samples[lo - 1]);
        } else {
            // Without time order every sample must be looked at; the last one in record order that
            // lies before the window gives the state.
            for (const xdsl::Sample& smp : m_samples)
                if (smp.time < from) remembered = StateOf(smp);
        }
        bool inside = false;
        for (size_t i = lo; i < hi; ++i) {
            const xdsl::Sample& smp = m_samples[i];
            if (smp.time < from || smp.time > to) continue;
            if (!inside && !m_bAutoShift) AddSignalPoint(g, from, remembered, 0);
            inside = true;
            remembered = StateOf(smp);
            AddSignalPoint(g, smp.time, remembered, XOf(smp.time, from));
        }
        // With no sample inside, the state from before the window fills it.
        if (!inside) AddSignalPoint(g, from, remembered, 0);
        m_ctrl.m_nTimeSpan = (unsigned)std::max(XOf(to, from), 0);
        if (!m_bAutoShift) AddSignalPoint(g, to, remembered, XOf(to, from));
    }
    g->m_crColor = kSignalColour;
    m_ctrl.AddSignal(g);
    m_ctrl.m_nSignalCount = (int)m_ctrl.m_pSignalList->GetCount();
    return true;
}

// Each pass removes the head by its id, so the loops end only because the control takes that entry
// off its list. The id is copied first, since the series may be gone after the call.
void CGraphViewADSL::RemoveAllItems() {
    while (!m_ctrl.m_pSeriesList->IsEmpty()) {
        const int id = m_ctrl.m_pSeriesList->GetHead()->m_nId;
        m_ctrl.RemoveSeries(id, &m_nRangeMax, &m_nRangeMin);
    }
    while (!m_ctrl.m_pSignalList->IsEmpty())
        m_ctrl.RemoveSignal(m_ctrl.m_pSignalList->GetHead()->m_nId);
    m_ctrl.m_nGraphCount = 0;
    m_ctrl.m_nSignalCount = 0;
}

// Replaces each item by one built for the current zoom. The samples are untouched, so changing the
// window does not read the trace again.
void CGraphViewADSL::Rebuild() {
    for (const xdsl::Item* item : m_items) {
        m_ctrl.RemoveSeries(item->index, &m_nRangeMax, &m_nRangeMin);
        m_ctrl.m_nGraphCount = (int)m_ctrl.m_pSeriesList->GetCount();
        AddValueSeries(*item);
    }
    if (m_bSignal) {
        m_ctrl.RemoveSignal(SignalId());
        m_ctrl.m_nSignalCount = (int)m_ctrl.m_pSignalList->GetCount();
        AddStateSignal();
    }
}

// ---- zoom, shifts and clicks ---------------------------------------------------------------

BOOL CGraphViewADSL::ToggleAutoShift() {
    m_bAutoShift = !m_bAutoShift;
    if (!m_bAutoShift) return FALSE;
    if (m_zoom.IsSet()) {
        const int64_t w = m_zoom.Width();
        m_zoom = {m_tEnd - w, m_tEnd};
        Rebuild();
    } else {
        m_zoom = {m_tStart, m_tEnd};
    }
    return TRUE;
}

BOOL CGraphViewADSL::SetCursor(int, const CTime* pTime) {
    if (pTime) m_ctrl.SetCursorTime(*pTime);
    return TRUE;
}

// A click outside the plot, or one for which no sample is found, leaves the table and decode pane
// as they are.
void CGraphViewADSL::SelectAt(int x, int y) {
    CTime clicked;
    if (m_samples.empty() || !m_ctrl.GetTimeAt(x, y, &clicked)) return;
    if (const xdsl::Sample* chosen = graphclick::FirstLaterThan(m_samples, clicked.GetTime(), m_bTimeOrdered))
        graphclick::SelectRecord(m_pTable, m_pDecode, m_pWnd, chosen->record);
}

// ---- export --------------------------------------------------------------------------------

namespace {

// Offsets count from the start of the record's data while the block begins at kBlockStart, hence
// the subtraction. The low byte comes first: 10 27 00 00 in hex reads as 10000. Each byte is
// widened before shifting, so a high top byte does not overflow an int.
DWORD U32At(const BYTE* block, int dataOffset) {
    const BYTE* p = block + (dataOffset - xdsl::kBlockStart);
    return (DWORD)p[0] | (DWORD)p[1] << 8 | (DWORD)p[2] << 16 | (DWORD)p[3] << 24;
}

// The cast to 16 bits restores the sign: the bytes F6 FF in hex give FFF6, which is -10.
int I16At(const BYTE* block, int dataOffset) {
    const BYTE* p = block + (dataOffset - xdsl::kBlockStart);
    return (int16_t)(p[0] | p[1] << 8);
}

// "%d;%s;%u;%u;%d;%d;%d;%d;%u;%u;%u;%u;%u;%u;%d" and its LF, without a
// formatting call.
void AppendAdslLine(std::u16string& out, int n, const xdsl::Sample& s) {
    const BYTE* b = s.block;
    // The order must match the ADSL heading in SamplesCsv, down before up and near before far. 64
    // bits hold both the unsigned counters and the negative margins without a change of value.
    const int64_t values[] = {U32At(b, 9),  U32At(b, 17), I16At(b, 13),   I16At(b, 21), I16At(b, 15),
                              I16At(b, 23), U32At(b, 25), U32At(b, 37),   U32At(b, 29), U32At(b, 41),
                              U32At(b, 33), U32At(b, 45), (int64_t)s.sync};
    graphcsv::AppendSampleLine(out, n, s.time, values, std::size(values));
}

// The 23 values must keep the order of both the format and the VDSL heading; CRC comes before FEC
// although its offsets are higher. The temporary strings live until the Format call ends, so their
// pointers hold for it.
CString VdslLine(int n, const xdsl::Sample& s) {
    const BYTE* b = s.block;
    CString line;
    line.Format(u"%d;%s;%u;%u;%u;%u;%d;%d;%d;%d;%d;%d;%d;%d;%d;%d;%s;%s;%u;%u;%u;%u;%d", n,
                (LPCWSTR)graphcsv::DateTimeText(s.time), U32At(b, 13), U32At(b, 35), U32At(b, 27),
                U32At(b, 49), I16At(b, 17), I16At(b, 19), I16At(b, 21), I16At(b, 23), I16At(b, 25),
                I16At(b, 39), I16At(b, 41), I16At(b, 43), I16At(b, 45), I16At(b, 47),
                (LPCWSTR)xdsl::PowerText(b, 31), (LPCWSTR)xdsl::PowerText(b, 53), U32At(b, 61), U32At(b, 69),
                U32At(b, 57), U32At(b, 65), (int)s.sync);
    return line;
}

} // namespace

void CGraphViewADSL::SamplesCsv(graphcsv::Sink& sink) const {
    std::u16string& out = sink.text;
    const bool vdsl = m_iface == xdsl::kVdsl;
    if (vdsl)
        graphcsv::AppendLine(
            out, u"No;Date/Time;Bitrate down;Bitrate up;Att.Bitrate down;Att.Bitrate up;"
                 u"NoiseMargin1 down;NoiseMargin2 down;\t\t\t\tNoiseMargin3 down;NoiseMargin4 down;"
                 u"NoiseMargin5 down;NoiseMargin1 up;NoiseMargin2 up;NoiseMargin3 up;NoiseMargin4 up;"
                 u"NoiseMargin5 up;\t\t\t\tOutputPower down;OutputPower up;CRC near;CRC far;FEC "
                 u"near;FEC far;Sync.");
    else
        graphcsv::AppendLine(
            out, u"No;Date/Time;Bitrate down;Bitrate up;NoiseMargin down;NoiseMargin up;OutputPower "
                 u"down;OutputPower up;CRC near;CRC far;FEC near;FEC far;HEC near;HEC far;Sync.");
    // Lines are numbered from 1 and the first is the start record's sample, so these are not
    // record numbers.
    int n = 0;
    for (const xdsl::Sample& s : m_samples) {
        if (vdsl)
            graphcsv::AppendLine(out, VdslLine(++n, s));
        else
            AppendAdslLine(out, ++n, s);
        // Offered after each line so that a sink can pass long text on in pieces. The string form
        // of SamplesCsv relies on its plain sink keeping the text.
        sink.Flush();
    }
}

int CGraphViewADSL::ExportSamples() {
    return graphcsv::Export(m_pWnd, !m_samples.empty(), [this](graphcsv::Sink& sink) { SamplesCsv(sink); });
}
