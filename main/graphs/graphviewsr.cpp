// The Sarnic BERT graph: loading a measurement, live intake, zoom, clicks
// and the sample export.
#include "graphviewsr.h"

#include "graphclick.h"
#include "graphcsv.h"
#include "graphstrings.h"
#include "graphtbdlg.h"
#include "graphzoom.h"

#include <algorithm>
#include <climits>

using namespace sarnic;

namespace {

using Item = CGraphViewSR::Item;

// In the order the graph lists them; unframed channels show the first three.
constexpr Item kItems[] = {
    {kBitErrors, 0, false, RGB(255, 0, 0), false},
    {kSignal, 231, true, RGB(24, 114, 40), false},
    {5, 236, true, RGB(255, 0, 0), false},
    {kCrcErrors, 1, false, RGB(0, 255, 0), true},
    {kEBitErrors, 2, false, RGB(0, 0, 255), true},
    {kCodeErrors, 3, false, RGB(0, 0, 0), true},
    {kFrameErrors, 4, false, RGB(0, 255, 255), true},
    {kCrc4, 232, true, RGB(0, 255, 0), true},
    {kFas, 233, true, RGB(0, 0, 0), true},
    {kABit, 234, true, RGB(0, 255, 255), true},
    {kAis, 235, true, RGB(0, 0, 255), true},
};
constexpr int kSyncId = 5;
// Every series' threshold: the screen draws all bars in the alarm colour.
constexpr int kThreshold = 2100000000;

int StateOf(const Sample& s, int signalId) {
    if (signalId == kSyncId) return s.status == kStatusNotSynchronous ? 1 : 0;
    return s.states[signalId];
}

CString ItemName(const Item& item) {
    return CString((LPCWSTR)GraphSignalNames[(size_t)item.flag].data());
}

void AddSeriesPoint(CGraphSeries* s, __time64_t t, DWORD value, int x, int record) {
    s->AddPoint((DWORD)t, (DWORD)((uint64_t)t >> 32), value, 0, x, record);
}

void AddSignalPoint(CGraphSignal* g, __time64_t t, int state, int x) {
    g->AddPoint((DWORD)t, (DWORD)((uint64_t)t >> 32), state, x);
}

// x of a time within a window of at most a few years: never wraps.
int XOf(__time64_t t, __time64_t from) {
    return (int)std::clamp<__time64_t>(t - from, INT_MIN, INT_MAX);
}

bool IsAlarm(int state) {
    return state == 1 || state == 3;
}
bool IsEvent(int state) {
    return state == 2 || state == 3;
}

} // namespace

// ---- the control ---------------------------------------------------------------------------

void CGraphCtrlSR::DrawStateMarks(CDC* pDC, const CGraphSignal& g, int left, double p, int y0, int y1,
                                  bool print) {
    const CGraphPointList& pts = g.Points();
    const int count = std::min(g.m_nPoints, pts.GetCount());
    if (count <= 0) return;
    CPen pen;
    pen.CreatePen(PS_SOLID, 1, g.m_crColor);
    CBrush solid, hatch;
    solid.CreateSolidBrush(g.m_crColor);
    hatch.CreateHatchBrush(HS_DIAGCROSS, g.m_crColor);
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = pDC->SelectObject(&solid);
    auto block = [&](CBrush& brush, int from, int to) {
        pDC->SelectObject(&brush);
        pDC->Rectangle(from, y0, to, y1);
    };
    const int w = graphtools::Coord(p);
    int prevState = 0, prevX = left;
    for (int e = 0; e < count; ++e) {
        int x = left + graphtools::Coord((double)pts[e].GetX() * p);
        const int state = (int)pts[e].GetValue();
        int nextPrevX = x;
        if (!print) {
            if (IsAlarm(prevState)) {
                if (x == prevX) nextPrevX = x = x + 1;
                block(solid, prevX, x);
            }
            if (IsEvent(state)) {
                if (w >= 2)
                    block(solid, x - w, x - w / 2);
                else if (state == 2)
                    block(solid, x - 1, x);
                else
                    block(solid, x - w - 2, x);
            }
        } else if (IsAlarm(prevState) && !IsEvent(state)) {
            if (prevX >= left) {
                const int to = x == prevX ? x + 3 : x;
                block(solid, prevX, to);
                nextPrevX = to;
            }
        } else if (IsAlarm(prevState)) {
            if (x - w >= left) {
                if (x - w > prevX) block(solid, prevX, x - w);
                const int to = x == prevX ? x + 3 : x;
                block(hatch, x - w, to);
                nextPrevX = to;
            }
        } else if (IsEvent(state) && x - w >= left) {
            block(hatch, w == 0 ? x - 3 : x - w, x);
        }
        prevState = state;
        prevX = nextPrevX;
    }
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

// ---- start and intake ----------------------------------------------------------------------

bool CGraphViewSR::Selected(int flag) const {
    return m_pSelection && flag >= 0 && flag < GRAPH_SIGNAL_COUNT && m_pSelection->nFlag[flag] != 0;
}

int CGraphViewSR::Init(const CGraphStart& start) {
    m_pTable = start.pTable;
    m_pDecode = start.pDecode;
    m_pWnd = start.pWnd;
    m_pSelection = start.pBar ? &start.pBar->m_Selection : nullptr;
    m_bStopped = FALSE;
    m_bBound = false;
    RecordFields current;
    if (!start.pRecord || !start.pDoc || !ReadRecordFields(*start.pRecord, &current)) return 0;
    int result = 0;
    if (current.sample.version == kLoadedVersion) {
        result = LoadFromTrace(start, current);
    } else if (current.sample.version == 3) {
        // This version's measurement grows from the records that come.
        m_samples.clear();
        RemoveAllItems();
        SetZoom(0, 0);
        m_bTimeOrdered = true;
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
    m_items.clear();
    for (const Item& item : kItems) {
        if (!Selected(item.flag) || (item.framedOnly && current.sample.channel == kChannelUnframed)) continue;
        m_items.push_back(&item);
        AddItem(item);
    }
    return result;
}

int CGraphViewSR::LoadFromTrace(const CGraphStart& start, const RecordFields& current) {
    CGraphTraceSource* doc = start.pDoc;
    const UINT count = doc->GetRecordCount();
    _STRACE record{};
    RecordFields first = current;
    UINT s = (UINT)start.nRecord;
    __time64_t t0 = GraphRecordTime(*start.pRecord).GetTime();
    if (current.startRecord != 0) {
        s = current.startRecord;
        if (s >= count || !doc->ReadRecord(s, &record, sizeof record) || !ReadRecordFields(record, &first) ||
            first.infoType != kStartInfo)
            return 0;
        t0 = GraphRecordTime(record).GetTime();
    } else {
        for (UINT n = (UINT)start.nRecord + 1; n-- > 0;) {
            RecordFields f;
            if (!doc->ReadRecord(n, &record, sizeof record) || !ReadRecordFields(record, &f) ||
                f.infoType != kStartInfo || !SameMeasurement(f.sample, current.sample))
                continue;
            first = f;
            s = n;
            t0 = GraphRecordTime(record).GetTime();
            break;
        }
    }
    // A start without a usable time stamp has no time axis.
    if (t0 <= 0) return 0;

    if (!m_samples.empty() && m_samples.front().time == t0 &&
        SameMeasurement(m_samples.front(), first.sample) && (!doc->IsLive() || Zoomed())) {
        RemoveAllItems();
        return 1;
    }
    m_samples.clear();
    RemoveAllItems();
    SetZoom(0, 0);
    m_nValueMin = m_nValueMax = 0;
    m_bTimeOrdered = true;
    first.sample.record = (int)s;
    first.sample.time = t0;
    first.sample.x = 0;
    AppendSample(first.sample);
    m_tStart = t0;
    for (UINT n = s + 1; doc->ReadRecord(n, &record, sizeof record); ++n) {
        RecordFields f;
        if (!ReadRecordFields(record, &f) || !SameMeasurement(f.sample, first.sample)) continue;
        f.sample.record = (int)n;
        f.sample.time = t0 + f.Elapsed();
        f.sample.x = (int)f.Elapsed();
        AppendSample(f.sample);
        if (f.infoType == kStopInfo) {
            m_bStopped = TRUE;
            break;
        }
    }
    if (m_samples.size() == 1) {
        m_tEnd = t0 + 1;
        m_nLastX = 1;
    } else {
        m_tEnd = m_samples.back().time;
        m_nLastX = m_samples.back().x;
    }
    return 2;
}

void CGraphViewSR::AppendSample(const Sample& sample) {
    if (!m_samples.empty() && sample.time < m_samples.back().time) m_bTimeOrdered = false;
    m_samples.push_back(sample);
}

int CGraphViewSR::AddTraceRecord(int nRecord, CGraphTraceSource* pDoc, CGraphTbDlg* pBar) {
    if (!m_bBound || m_bStopped || !pDoc || nRecord < 0) return 0;
    if (!m_pSelection && pBar) m_pSelection = &pBar->m_Selection;
    _STRACE record{};
    RecordFields f;
    if (!pDoc->ReadRecord((UINT)nRecord, &record, sizeof record) || !ReadRecordFields(record, &f)) return 0;
    const __time64_t t = GraphRecordTime(record).GetTime();
    if (t <= 0) return 0;
    int x = 0;
    if (!m_samples.empty()) {
        const Sample& head = m_samples.front();
        // Another measurement, or a stamp before this one's start (a clock
        // set back): not part of this graph.
        if (!SameMeasurement(head, f.sample) || t < head.time || t - head.time > INT_MAX) return 0;
        x = (int)(t - head.time);
    } else {
        m_tStart = t;
    }
    f.sample.record = nRecord;
    f.sample.time = t;
    f.sample.x = x;
    if (f.infoType == kStopInfo) m_bStopped = TRUE;
    AppendSample(f.sample);
    m_nLastX = x;
    m_tEnd = t;
    if (Zoomed()) return 0;
    for (const Item* item : m_items) {
        if (item->framedOnly && f.sample.channel == kChannelUnframed) continue;
        bool added = false;
        if (!item->signal) {
            for (POSITION pos = m_ctrl.m_pSeriesList->GetHeadPosition(); pos && !added;) {
                CGraphSeries* s = m_ctrl.m_pSeriesList->GetNext(pos);
                if (s->m_nId != item->id) continue;
                AddSeriesPoint(s, t, f.sample.counters[item->id], x, nRecord);
                ++s->m_nPoints;
                added = true;
            }
        } else {
            for (POSITION pos = m_ctrl.m_pSignalList->GetHeadPosition(); pos && !added;) {
                CGraphSignal* g = m_ctrl.m_pSignalList->GetNext(pos);
                if (g->m_nId != item->id) continue;
                AddSignalPoint(g, t, StateOf(f.sample, item->id), x);
                ++g->m_nPoints;
                added = true;
            }
        }
        // An item listed before there were samples is built with the first.
        if (!added) AddItem(*item);
    }
    m_ctrl.m_nTimeSpan = (unsigned)x;
    return 2;
}

void CGraphViewSR::Clear() {
    m_samples.clear();
    RemoveAllItems();
    m_items.clear();
    SetZoom(0, 0);
    m_nValueMin = m_nValueMax = 0;
    m_bBound = false;
    m_bStopped = FALSE;
    m_pTable = nullptr;
    m_pDecode = nullptr;
}

// ---- building the items --------------------------------------------------------------------

std::pair<size_t, size_t> CGraphViewSR::SamplesWithin(__time64_t from, __time64_t to) const {
    return graphclick::Within(m_samples, from, to, m_bTimeOrdered);
}

bool CGraphViewSR::AddItem(const Item& item) {
    return item.signal ? AddStateSignal(item) : AddCounterSeries(item);
}

bool CGraphViewSR::AddCounterSeries(const Item& item) {
    if (m_samples.empty()) return false;
    auto* s = new CGraphSeries;
    s->m_nId = item.id;
    s->m_strTitle = ItemName(item);
    s->m_nThreshold = kThreshold;
    if (Zoomed()) {
        AddSeriesPoint(s, m_tZoomFrom, 0, 0, 0);
        const auto [lo, hi] = SamplesWithin(m_tZoomFrom, m_tZoomTo);
        for (size_t i = lo; i < hi; ++i) {
            const Sample& smp = m_samples[i];
            if (smp.time < m_tZoomFrom || smp.time > m_tZoomTo) continue;
            AddSeriesPoint(s, smp.time, smp.counters[item.id], XOf(smp.time, m_tZoomFrom), smp.record);
        }
        m_ctrl.m_nTimeSpan = (unsigned)XOf(m_tZoomTo, m_tZoomFrom);
        if (m_nValueMin != 0 || m_nValueMax != 0) {
            m_nRangeMin = m_nValueMin;
            m_nRangeMax = m_nValueMax;
        }
        s->SetScale(m_nRangeMin, m_nRangeMax, 5);
    } else {
        DWORD largest = 0;
        for (const Sample& smp : m_samples) {
            AddSeriesPoint(s, smp.time, smp.counters[item.id], smp.x, smp.record);
            largest = std::max(largest, smp.counters[item.id]);
        }
        m_ctrl.m_nTimeSpan = (unsigned)m_nLastX;
        const int maximum = (int)std::min<unsigned>(RoundAxisMax(largest), INT_MAX);
        s->SetScale(0, maximum, 5);
        if (maximum != 0) {
            m_nRangeMin = 0;
            m_nRangeMax = maximum;
        }
    }
    s->m_crColor = item.colour;
    m_ctrl.AddSeries(s);
    m_ctrl.m_nGraphCount = (int)m_ctrl.m_pSeriesList->GetCount();
    return true;
}

bool CGraphViewSR::AddStateSignal(const Item& item) {
    if (m_samples.empty()) return false;
    auto* g = new CGraphSignal;
    g->m_nId = item.id;
    g->SetName(ItemName(item));
    if (Zoomed()) {
        const auto [lo, hi] = SamplesWithin(m_tZoomFrom, m_tZoomTo);
        // The state the window starts in: the last sample's before it.
        int carried = 0;
        if (m_bTimeOrdered) {
            if (lo > 0) carried = StateOf(m_samples[lo - 1], item.id);
        } else {
            for (const Sample& smp : m_samples)
                if (smp.time < m_tZoomFrom) carried = StateOf(smp, item.id);
        }
        AddSignalPoint(g, m_tZoomFrom, carried, 0);
        int last = carried;
        for (size_t i = lo; i < hi; ++i) {
            const Sample& smp = m_samples[i];
            if (smp.time < m_tZoomFrom || smp.time > m_tZoomTo) continue;
            last = StateOf(smp, item.id);
            AddSignalPoint(g, smp.time, last, XOf(smp.time, m_tZoomFrom));
        }
        if (IsAlarm(last)) AddSignalPoint(g, m_tZoomTo, last, XOf(m_tZoomTo, m_tZoomFrom));
        m_ctrl.m_nTimeSpan = (unsigned)XOf(m_tZoomTo, m_tZoomFrom);
    } else {
        for (const Sample& smp : m_samples)
            AddSignalPoint(g, smp.time, StateOf(smp, item.id), smp.x);
        m_ctrl.m_nTimeSpan = (unsigned)m_nLastX;
    }
    g->m_crColor = item.colour;
    m_ctrl.AddSignal(g);
    m_ctrl.m_nSignalCount = (int)m_ctrl.m_pSignalList->GetCount();
    return true;
}

void CGraphViewSR::RemoveItem(const Item& item) {
    if (item.signal) {
        m_ctrl.RemoveSignal(item.id);
        m_ctrl.m_nSignalCount = (int)m_ctrl.m_pSignalList->GetCount();
    } else {
        m_ctrl.RemoveSeries(item.id, &m_nRangeMax, &m_nRangeMin);
        m_ctrl.m_nGraphCount = (int)m_ctrl.m_pSeriesList->GetCount();
    }
}

void CGraphViewSR::RemoveAllItems() {
    for (const Item& item : kItems)
        RemoveItem(item);
}

void CGraphViewSR::Rebuild() {
    for (const Item* item : m_items) {
        RemoveItem(*item);
        AddItem(*item);
    }
}

// ---- zoom and clicks -----------------------------------------------------------------------

void CGraphViewSR::SetZoom(__time64_t from, __time64_t to) {
    m_tZoomFrom = from;
    m_tZoomTo = to;
}

void CGraphViewSR::SetZoom(graphzoom::Window w) {
    SetZoom(w.from, w.to);
}

void CGraphViewSR::OnLButtonDown(UINT, CPoint point, BOOL* pBand, POINT* pAnchor, POINT* pCorner) {
    if (m_bZoomMode) graphzoom::BandDown(point, pBand, pAnchor, pCorner, &m_ptLastCorner);
}

void CGraphViewSR::OnMouseMove(UINT, CPoint point, RECT* pDirty, POINT* pAnchor, POINT* pCorner) {
    if (m_bZoomMode) *pDirty = graphzoom::BandMoved(point, *pAnchor, pCorner, &m_ptLastCorner);
}

int CGraphViewSR::OnLButtonUp(UINT, CPoint point, BOOL* pBand, POINT* pAnchor, POINT* pCorner) {
    if (!m_bZoomMode) {
        SelectAt(point.x, point.y);
        return FALSE;
    }
    *pBand = FALSE;
    *pCorner = point;
    const CRect band = graphzoom::BandRect(*pAnchor, point);
    int lo = 0, hi = 0;
    CTime from, to;
    if (!m_ctrl.GetRangeAt(band.left, band.bottom, band.right, band.top, &lo, &hi, &from, &to)) return TRUE;
    if (graphzoom::IsClick(band)) {
        const int64_t width = Zoomed() ? m_tZoomTo - m_tZoomFrom : m_nLastX;
        SetZoom(graphzoom::AroundClick(from.GetTime(), width, m_tStart, m_tEnd));
        m_nValueMin = m_nValueMax = 0;
    } else {
        SetZoom(graphzoom::NotEmpty({from.GetTime(), to.GetTime()}, m_tEnd));
        m_nValueMin = lo;
        m_nValueMax = hi;
    }
    Rebuild();
    return TRUE;
}

int CGraphViewSR::OnRButtonUp(UINT, CPoint) {
    if (!m_bZoomMode || !Zoomed()) return FALSE;
    SetZoom(graphzoom::Widened({m_tZoomFrom, m_tZoomTo}, m_tStart, m_tEnd));
    Rebuild();
    return TRUE;
}

void CGraphViewSR::ShiftLeft() {
    if (!m_bZoomMode || !Zoomed() || m_tZoomFrom <= m_tStart) return;
    SetZoom(graphzoom::ShiftedLeft({m_tZoomFrom, m_tZoomTo}, m_tStart));
    Rebuild();
}

void CGraphViewSR::ShiftRight() {
    if (!m_bZoomMode || !Zoomed() || m_tZoomTo >= m_tEnd) return;
    SetZoom(graphzoom::ShiftedRight({m_tZoomFrom, m_tZoomTo}, m_tEnd));
    Rebuild();
}

void CGraphViewSR::ZoomReset() {
    SetZoom(0, 0);
    m_nValueMin = m_nValueMax = 0;
    Rebuild();
}

void CGraphViewSR::SelectAt(int x, int y) {
    CTime clicked;
    if (!m_ctrl.GetTimeAt(x, y, &clicked)) return;
    if (const Sample* chosen = graphclick::FirstLaterThan(m_samples, clicked.GetTime(), m_bTimeOrdered))
        graphclick::SelectRecord(m_pTable, m_pDecode, m_pWnd, chosen->record);
}

// ---- export --------------------------------------------------------------------------------

std::u16string CGraphViewSR::SamplesCsv() const {
    std::u16string out;
    graphcsv::AppendLine(out,
                         u"No;Date/Time;Bit Error;Crc Error;E-Bit Count;Code Error;Frame Error;Signal;CRC4;"
                         u"FAS;A-Bit;AIS");
    int n = 0;
    for (const Sample& s : m_samples) {
        CString line;
        line.Format(u"%d;%s;%u;%u;%u;%u;%u;%d;%d;%d;%d;%d", ++n, (LPCWSTR)graphcsv::DateTimeText(s.time),
                    s.counters[kBitErrors], s.counters[kCrcErrors], s.counters[kEBitErrors],
                    s.counters[kCodeErrors], s.counters[kFrameErrors], s.states[kSignal], s.states[kCrc4],
                    s.states[kFas], s.states[kABit], s.states[kAis]);
        graphcsv::AppendLine(out, line);
    }
    return out;
}

int CGraphViewSR::ExportSamples() {
    return graphcsv::Export(m_pWnd, !m_samples.empty(), [this](std::u16string& out) { out = SamplesCsv(); });
}
