// The S2M layer-1 graph (kind 4): one layer-1 measurement of a primary-rate
// line, the growth of its error counters from report to report as bars
// and its alarm states as state rows. CGraphViewL1 finds and reads the
// measurement, CGraphCtrlL1 draws the alarm blocks of the rows.
#pragma once

#include "graphcounteraxes.h"
#include "graphcounterview.h"
#include "graphl1data.h"
#include "graphmeasurementscan.h"

class CGraphCtrlL1 : public CCounterGraphCtrl {
public:
    CGraphCtrlL1();

protected:
    void DrawStateMarks(CDC* pDC, const CGraphSignal& g, int left, double p, int y0, int y1,
                        bool print) override;
};

class CGraphViewL1 : public CCounterGraphView<l1::Sample> {
public:
    CGraphViewL1();
    int Init(const CGraphStart& start) override;
    int AddTraceRecord(int nRecord, CGraphTraceSource* pDoc, CGraphTbDlg* pBar) override;

protected:
    DWORD CounterOf(const l1::Sample& s, int id) const override;
    int StateOf(const l1::Sample& s, int id) const override;
    unsigned FullSpan() const override { return m_nSpan; }
    // The increment of a counter that went down is no count.
    bool RaisesAxis(const l1::Sample& s, int id) const override;

private:
    // How the reports of one line are found and taken (graphmeasurementscan.h).
    struct Rules {
        struct Entry {
            UINT record;
            l1::Report report;
            __time64_t time;
        };
        DEVICE_ID device = 0;
        BYTE direction = 0;
        // The first sample's time and counters.
        __time64_t t0 = 0;
        DWORD counters[l1::kCounterCount] = {};

        bool Read(const _STRACE& record, UINT n, Entry* e) const;
        bool Opens(const Entry& e) const { return e.report.IsFirstOfMeasurement(); }
        GraphTake Own(const Entry& e) const;
        bool Follows(const Entry& e, const Entry* previous) const;
        bool Carries(const Entry&) const { return true; }
        void Make(const Entry& e, const Entry* previous, const Entry*, l1::Sample* s) const;
        GraphRow RowOf(const l1::Sample& s) const { return {s.time, s.x, s.record}; }
    };

    int LoadFromTrace(const CGraphStart& start);
    // The end of a loaded measurement: the newest line record after its last
    // report, from record `from` down.
    __time64_t EndTime(CGraphTraceSource* doc, UINT from) const;
    void Append(const l1::Report& r, int record, __time64_t t, int x);

    CGraphCtrlL1 m_ctrlL1;
    DWORD m_totals[l1::kCounterCount] = {};
    unsigned m_nSpan = 0;
    CGraphMeasurementScan<Rules, l1::Sample> m_scan;
};
