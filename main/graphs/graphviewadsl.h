// The xDSL line graph (kinds 2 ADSL and 3 VDSL): one line trace of one
// line of a tester, its bit rates, margins, powers and error counts as
// series and a "Not Sync." state row, drawn by the base control.
#pragma once

#include "graphcsv.h"
#include "graphmeasurementscan.h"
#include "graphselection.h"
#include "graphxdsldata.h"
#include "graphzoomview.h"

#include <memory>
#include <vector>

class CGraphViewADSL : public CZoomedFamilyView {
public:
    CGraphCtrl* Ctrl() override { return &m_ctrl; }
    int Init(const CGraphStart& start) override;
    int AddTraceRecord(int nRecord, CGraphTraceSource* pDoc, CGraphTbDlg* pBar) override;
    void Clear() override;
    BOOL ToggleAutoShift() override;
    BOOL SetCursor(int nRecord, const CTime* pTime) override;
    int ExportSamples() override;
    bool HasSamples() const override { return !m_samples.empty(); }

    // The CSV text of every sample in the line's layout.
    void SamplesCsv(graphcsv::Sink& sink) const;
    std::u16string SamplesCsv() const {
        graphcsv::Sink whole;
        SamplesCsv(whole);
        return std::move(whole.text);
    }

    const GraphSampleVector<xdsl::Sample>& Samples() const { return m_samples; }
    BYTE Interface() const { return m_iface; }
    BOOL IsStopped() const { return m_bStopped; }
    // The version message is shown once a run; tests start a new run.
    static void ForgetVersionMessage();

private:
    // How the records of one line are found and taken (graphmeasurementscan.h).
    struct Rules {
        struct Entry {
            UINT record;
            __time64_t time;
            xdsl::LineRecord fields; // data: null, the bytes are in data
            BYTE data[xdsl::kBlockStart + xdsl::kVdslBlock];
            // The record as ReadLineRecord gave it, reading data.
            xdsl::LineRecord Fields() const {
                xdsl::LineRecord r = fields;
                r.data = data;
                return r;
            }
        };
        DEVICE_ID device = 0;
        BYTE line = 0;
        // The line's interface and the measurement's start.
        BYTE iface = xdsl::kAdsl;
        __time64_t t0 = 0;

        bool Read(const _STRACE& record, UINT n, Entry* e) const;
        bool Opens(const Entry& e) const { return e.fields.traceType == xdsl::kStart; }
        GraphTake Own(const Entry& e) const;
        bool Follows(const Entry&, const Entry*) const { return true; }
        // A result's value block and sync state stay with the samples after it.
        bool Carries(const Entry& e) const { return e.fields.traceType == xdsl::kResult; }
        void Make(const Entry& e, const Entry*, const Entry* carried, xdsl::Sample* s) const;
        GraphRow RowOf(const xdsl::Sample& s) const;
    };

    int LoadFromTrace(const CGraphStart& start, const xdsl::LineRecord& current);
    bool AddValueSeries(const xdsl::Item& item);
    bool AddStateSignal();
    void RemoveAllItems();
    void Rebuild() override;
    void SelectAt(int x, int y) override;
    int64_t UnzoomedWidth() const override { return m_lastElapsed; }
    bool Selected(int flag) const;
    void AppendSample(const xdsl::Sample& sample);
    // The store column of an item (null: the state row); filled, holding a
    // value for every sample.
    int ColumnOf(const xdsl::Item* item);
    // An item's (null: the state row's) value of a sample in its column; a
    // value that is not missing may raise largest.
    static uint32_t ColumnValue(const xdsl::Sample& s, const xdsl::Item* item, int64_t& largest);
    void FillColumns(const xdsl::Item* const* items, size_t n);
    int FilledColumn(const xdsl::Item* item);
    // The last sample's point taken from the store by a list that views the
    // item's column and holds every sample before it.
    bool TakeRow(CGraphPointList& points, const xdsl::Item* item);
    int SignalFlag() const;
    int SignalId() const { return m_iface == xdsl::kVdsl ? 14 : 13; }
    int Threshold(const xdsl::Item& item) const;
    CGraphSeries* FindSeries(int id) const;
    CGraphSignal* FindSignal() const;
    static int Divisions(const xdsl::Item& item) { return item.barKind == 2 ? 3 : 5; }

    CGraphCtrl m_ctrl;
    CGraphWnd* m_pWnd = nullptr;
    const GRAPH_SIGNAL_SELECTION* m_pSelection = nullptr;
    std::vector<const xdsl::Item*> m_items;
    bool m_bSignal = false;
    BYTE m_iface = xdsl::kAdsl;
    DWORD m_ratedDown = 0, m_ratedUp = 0;
    DWORD m_lastElapsed = 0;
    int m_nRangeMin = 0, m_nRangeMax = 0;
    GraphSampleVector<xdsl::Sample> m_samples;
    // The samples' points, viewed by the items built over all of them (per
    // column its largest magnitude that raises the value axis).
    std::shared_ptr<CGraphPointStore> m_store = std::make_shared<CGraphPointStore>();
    bool m_bTimeOrdered = true;
    BOOL m_bAutoShift = FALSE;
    BOOL m_bStopped = FALSE;
    bool m_bBound = false;
    CGraphMeasurementScan<Rules, xdsl::Sample> m_scan;
};
