// The common part of the graph families that show error counters as bars
// and line states as state rows over one measurement (Sarnic BERT, S2M
// layer 1): the sample list, the items listed for the graph and built on
// the control from the samples (whole or for a zoom window), live points,
// zoom, shifts and the record selection by a click. A family adds how it
// finds and reads its measurement.
//
// Sample needs: __time64_t time, int record, int x (seconds since the
// measurement's start).
#pragma once

#include "graphclick.h"
#include "graphfamily.h"
#include "graphpointfill.h"
#include "graphselection.h"
#include "graphtbdlg.h"
#include "graphzoomview.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

struct CounterItem {
    int id;   // the series' or the state row's id (separate spaces)
    int flag; // in GRAPH_SIGNAL_SELECTION, also the name's index
    bool signal;
    COLORREF colour;
    bool framedOnly; // a family's filter: not shown on unframed lines
};
// The filter of ListItems and AddLivePoints that shows every item.
inline bool ShowsEveryItem(const CounterItem&) {
    return true;
}

template <typename Sample> class CCounterGraphView : public CZoomedFamilyView {
public:
    CGraphCtrl* Ctrl() override { return &m_ctrl; }
    BOOL SetCursor(int, const CTime*) override { return FALSE; }

    void Clear() override {
        RemoveAllItems();
        m_samples.clear();
        CGraphPointStore::Renew(m_store);
        m_items.clear();
        ClearZoom();
        m_bBound = false;
        m_bStopped = FALSE;
        m_pTable = nullptr;
        m_pDecode = nullptr;
    }

    const GraphSampleVector<Sample>& Samples() const { return m_samples; }
    BOOL IsStopped() const { return m_bStopped; }

protected:
    // threshold: every series'; closingState: the state that closes an
    // alarm row at a zoom window's end (0: the alarm's own state, -1: none).
    CCounterGraphView(CGraphCtrl& ctrl, int threshold, int closingState)
        : m_ctrl(ctrl), m_nThreshold(threshold), m_nClosingState(closingState) {}

    virtual DWORD CounterOf(const Sample& s, int id) const = 0;
    virtual int StateOf(const Sample& s, int id) const = 0;
    // The time axis' span without a zoom window.
    virtual unsigned FullSpan() const = 0;
    // A series' threshold and value divisor.
    virtual int ThresholdOf(const CounterItem&) const { return m_nThreshold; }
    virtual int DivisorOf(const CounterItem&) const { return 1; }
    // Whether a sample's count may raise the value axis: missing values
    // never do.
    virtual bool RaisesAxis(const Sample& s, int id) const {
        return !graphtools::IsMissingValue(CounterOf(s, id));
    }

    // Keeps the trace's windows and the tool bar's selection.
    void Bind(const CGraphStart& start) {
        m_pTable = start.pTable;
        m_pDecode = start.pDecode;
        m_pWnd = start.pWnd;
        m_pSelection = start.pBar ? &start.pBar->m_Selection : nullptr;
        m_bStopped = FALSE;
        m_bBound = false;
    }
    bool Selected(int flag) const {
        return m_pSelection && flag >= 0 && flag < GRAPH_SIGNAL_COUNT && m_pSelection->nFlag[flag] != 0;
    }
    // Lists the selected items of the table that show and builds them.
    template <typename Shows> void ListItems(const CounterItem* items, size_t count, Shows&& shows) {
        m_items.clear();
        for (size_t i = 0; i < count; ++i)
            if (Selected(items[i].flag) && shows(items[i])) m_items.push_back(&items[i]);
        FillColumns(m_items.data(), m_items.size());
        for (const CounterItem* item : m_items)
            AddItem(*item);
    }
    void StartList() {
        RemoveAllItems();
        m_samples.clear();
        CGraphPointStore::Renew(m_store);
        ClearZoom();
        m_bTimeOrdered = true;
    }
    void AppendSample(const Sample& sample) {
        if (!m_samples.empty() && sample.time < m_samples.back().time) m_bTimeOrdered = false;
        m_samples.push_back(sample);
        m_store->AppendRow(sample.time, sample.x, sample.record);
    }
    // A new sample's points on every listed item that shows it; an item
    // listed before there were samples is built now. Nothing while zoomed.
    // listed: s is the sample list's last sample (not a point of its own).
    template <typename Shows> bool AddLivePoints(const Sample& s, Shows&& shows, bool listed = true) {
        if (m_zoom.IsSet()) return false;
        const __time64_t t = s.time;
        const size_t row = m_samples.size() - 1;
        for (const CounterItem* item : m_items) {
            if (!shows(*item)) continue;
            bool added = false;
            if (!item->signal) {
                if (CGraphSeries* series = FindSeries(item->id)) {
                    if (!(listed && TakeRow(series->m_points, *item, row)))
                        series->AddPoint((DWORD)t, (DWORD)((uint64_t)t >> 32), CounterOf(s, item->id), 0, s.x,
                                         s.record);
                    ++series->m_nPoints;
                    added = true;
                }
            } else if (CGraphSignal* g = FindSignal(item->id)) {
                if (!(listed && TakeRow(g->m_points, *item, row)))
                    g->AddPoint((DWORD)t, (DWORD)((uint64_t)t >> 32), StateOf(s, item->id), s.x);
                ++g->m_nPoints;
                added = true;
            }
            if (!added) AddItem(*item);
        }
        m_ctrl.m_nTimeSpan = (unsigned)std::max(s.x, 0);
        return true;
    }
    void RemoveAllItems() {
        while (!m_ctrl.m_pSeriesList->IsEmpty())
            m_ctrl.RemoveSeries(m_ctrl.m_pSeriesList->GetHead()->m_nId, &m_nRangeMax, &m_nRangeMin);
        while (!m_ctrl.m_pSignalList->IsEmpty())
            m_ctrl.RemoveSignal(m_ctrl.m_pSignalList->GetHead()->m_nId);
        m_ctrl.m_nGraphCount = 0;
        m_ctrl.m_nSignalCount = 0;
    }
    void Rebuild() override {
        for (const CounterItem* item : m_items) {
            if (item->signal)
                m_ctrl.RemoveSignal(item->id);
            else
                m_ctrl.RemoveSeries(item->id, &m_nRangeMax, &m_nRangeMin);
            AddItem(*item);
        }
        m_ctrl.m_nGraphCount = (int)m_ctrl.m_pSeriesList->GetCount();
        m_ctrl.m_nSignalCount = (int)m_ctrl.m_pSignalList->GetCount();
    }

    CGraphCtrl& m_ctrl;
    // The samples' points, viewed by the items built over all of them.
    std::shared_ptr<CGraphPointStore> m_store = std::make_shared<CGraphPointStore>();
    CGraphWnd* m_pWnd = nullptr;
    const GRAPH_SIGNAL_SELECTION* m_pSelection = nullptr;
    GraphSampleVector<Sample> m_samples;
    bool m_bTimeOrdered = true;
    std::vector<const CounterItem*> m_items;
    int m_nRangeMin = 0, m_nRangeMax = 0; // the value range last applied
    BOOL m_bStopped = FALSE;
    // Between Init and Clear: records are taken.
    bool m_bBound = false;

    CGraphSeries* FindSeries(int id) const {
        for (POSITION pos = m_ctrl.m_pSeriesList->GetHeadPosition(); pos;) {
            CGraphSeries* s = m_ctrl.m_pSeriesList->GetNext(pos);
            if (s->m_nId == id) return s;
        }
        return nullptr;
    }
    CGraphSignal* FindSignal(int id) const {
        for (POSITION pos = m_ctrl.m_pSignalList->GetHeadPosition(); pos;) {
            CGraphSignal* g = m_ctrl.m_pSignalList->GetNext(pos);
            if (g->m_nId == id) return g;
        }
        return nullptr;
    }

private:
    static int XOf(__time64_t t, __time64_t from) {
        return (int)std::clamp<__time64_t>(t - from, INT_MIN, INT_MAX);
    }
    static CString NameOf(const CounterItem& item) {
        return CString((LPCWSTR)GraphSignalNames[(size_t)item.flag].data());
    }
    // An item's value of a sample; largest takes a count that raises the
    // value axis.
    DWORD ItemValue(const Sample& smp, const CounterItem& item, int64_t& largest) const {
        if (item.signal) return (DWORD)StateOf(smp, item.id);
        const DWORD v = CounterOf(smp, item.id);
        if (RaisesAxis(smp, item.id)) largest = std::max<int64_t>(largest, v);
        return v;
    }
    // An item's column in the store (series and state rows have ids of
    // their own).
    int ColumnOf(const CounterItem& item) {
        return m_store->Column(item.id * 2 + (item.signal ? 1 : 0), false);
    }
    // Gives the items' store columns a value for every sample.
    void FillColumns(const CounterItem* const* items, size_t n) {
        std::vector<int> columns(n);
        for (size_t k = 0; k < n; ++k)
            columns[k] = ColumnOf(*items[k]);
        FillGraphColumns(
            *m_store, m_samples.size(), columns.data(), n,
            [&](size_t k, size_t row, int64_t& top) { return ItemValue(m_samples[row], *items[k], top); });
    }
    // The store column of an item, holding a value for every sample.
    int FilledColumn(const CounterItem& item) {
        const int c = ColumnOf(item);
        FillGraphColumns(*m_store, m_samples.size(), &c, 1, [&](size_t, size_t row, int64_t& top) {
            return ItemValue(m_samples[row], item, top);
        });
        return c;
    }
    // Sample row's point taken from the store by a list that views the
    // item's column and holds every sample before it.
    bool TakeRow(CGraphPointList& points, const CounterItem& item, size_t row) {
        if (!points.IsShared() || (size_t)points.GetCount() != row) return false;
        FilledColumn(item);
        return points.TakeSharedRow();
    }
    // Builds one item on the control from the samples; false without samples.
    bool AddItem(const CounterItem& item) {
        if (m_samples.empty()) return false;
        if (item.signal)
            AddStateSignal(item);
        else
            AddCounterSeries(item);
        m_ctrl.m_nGraphCount = (int)m_ctrl.m_pSeriesList->GetCount();
        m_ctrl.m_nSignalCount = (int)m_ctrl.m_pSignalList->GetCount();
        return true;
    }
    void AddCounterSeries(const CounterItem& item) {
        auto* s = new CGraphSeries;
        s->m_nId = item.id;
        s->m_strTitle = NameOf(item);
        s->m_nThreshold = ThresholdOf(item);
        auto add = [s](__time64_t t, DWORD v, int x, int record) {
            s->AddPoint((DWORD)t, (DWORD)((uint64_t)t >> 32), v, 0, x, record);
        };
        if (m_zoom.IsSet()) {
            const auto [lo, hi] = graphclick::Within(m_samples, m_zoom.from, m_zoom.to, m_bTimeOrdered);
            s->ReservePoints((int)std::min<size_t>(hi - lo + 1, INT_MAX));
            add(m_zoom.from, 0, 0, 0);
            for (size_t i = lo; i < hi; ++i) {
                const Sample& smp = m_samples[i];
                if (smp.time < m_zoom.from || smp.time > m_zoom.to) continue;
                add(smp.time, CounterOf(smp, item.id), XOf(smp.time, m_zoom.from), smp.record);
            }
            m_ctrl.m_nTimeSpan = (unsigned)std::max(XOf(m_zoom.to, m_zoom.from), 0);
            if (m_nValueMin != 0 || m_nValueMax != 0) {
                m_nRangeMin = m_nValueMin;
                m_nRangeMax = m_nValueMax;
            }
            s->SetScale(m_nRangeMin, m_nRangeMax, 5);
        } else {
            const int c = FilledColumn(item);
            s->m_points.Share(m_store, c, m_samples.size());
            const DWORD largest = (DWORD)m_store->Largest(c);
            m_ctrl.m_nTimeSpan = FullSpan();
            const int maximum = (int)std::min<unsigned>(RoundAxisMax(largest), INT_MAX);
            s->SetScale(0, maximum, 5);
            if (maximum != 0) {
                m_nRangeMin = 0;
                m_nRangeMax = maximum;
            }
        }
        s->SetLabelScale(0, DivisorOf(item));
        s->m_crColor = item.colour;
        m_ctrl.AddSeries(s);
    }
    void AddStateSignal(const CounterItem& item) {
        auto* g = new CGraphSignal;
        g->m_nId = item.id;
        g->SetName(NameOf(item));
        auto add = [g](__time64_t t, int state, int x) {
            g->AddPoint((DWORD)t, (DWORD)((uint64_t)t >> 32), state, x);
        };
        if (m_zoom.IsSet()) {
            const auto [lo, hi] = graphclick::Within(m_samples, m_zoom.from, m_zoom.to, m_bTimeOrdered);
            g->ReservePoints((int)std::min<size_t>(hi - lo + 2, INT_MAX));
            // The state the window starts in: the last sample's before it.
            int carried = 0;
            if (m_bTimeOrdered) {
                if (lo > 0) carried = StateOf(m_samples[lo - 1], item.id);
            } else {
                for (const Sample& smp : m_samples)
                    if (smp.time < m_zoom.from) carried = StateOf(smp, item.id);
            }
            add(m_zoom.from, carried, 0);
            int last = carried;
            for (size_t i = lo; i < hi; ++i) {
                const Sample& smp = m_samples[i];
                if (smp.time < m_zoom.from || smp.time > m_zoom.to) continue;
                last = StateOf(smp, item.id);
                add(smp.time, last, XOf(smp.time, m_zoom.from));
            }
            if (m_nClosingState >= 0 && (last == 1 || last == 3))
                add(m_zoom.to, m_nClosingState ? m_nClosingState : last, XOf(m_zoom.to, m_zoom.from));
            m_ctrl.m_nTimeSpan = (unsigned)std::max(XOf(m_zoom.to, m_zoom.from), 0);
        } else {
            g->m_points.Share(m_store, FilledColumn(item), m_samples.size());
            m_ctrl.m_nTimeSpan = FullSpan();
        }
        g->m_crColor = item.colour;
        m_ctrl.AddSignal(g);
    }
    int64_t UnzoomedWidth() const override { return FullSpan(); }
    void SelectAt(int x, int y) override {
        CTime clicked;
        if (m_samples.empty() || !m_ctrl.GetTimeAt(x, y, &clicked)) return;
        if (const Sample* chosen = graphclick::FirstLaterThan(m_samples, clicked.GetTime(), m_bTimeOrdered))
            graphclick::SelectRecord(m_pTable, m_pDecode, m_pWnd, chosen->record);
    }

    const int m_nThreshold;
    const int m_nClosingState;
};
