// The IPTV graph (kind 5): one IPTV stream test of a tester, its PCR
// jitter and continuity-error rate against the limits the tester
// announced, and the stream status as a state row. Built like the S2M
// graph; its bars alarm above their limits, and it follows a live test with
// the automatic shift.
#pragma once

#include "graphcounteraxes.h"
#include "graphcounterview.h"
#include "graphiptvdata.h"
#include "graphmeasurementscan.h"

class CGraphCtrlIpTv : public CCounterGraphCtrl {
public:
    CGraphCtrlIpTv();
    // Each series' bars against its limit, then the limit's line.
    void DrawSeries(CDC* pDC, const CRect& rcClient) override;
    // The footer stays at the bottom of the printable area the page began
    // with.
    void PrintPage(CDC* pDC, CPrintInfo* pInfo) override;
    void PrintFooter(CDC* pDC, CPrintInfo* pInfo) override;

protected:
    bool AlarmAboveThreshold() const override { return true; }
    // On the page every report whose state is not 0 gets a block over the
    // second before it (at least one unit), red for state 2; the screen's
    // rows are the base's.
    void DrawStateMarks(CDC* pDC, const CGraphSignal& g, int left, double p, int y0, int y1,
                        bool print) override;
    // The page reserves room for the undivided maximum.
    CString PrintedMaximumLabel(const CGraphSeries& s) const override;

private:
    void DrawLimitLine(CDC* pDC, const CGraphSeries& s);

    int m_nFooterY = 0;
};

class CGraphViewIpTv : public CCounterGraphView<iptv::Sample> {
public:
    CGraphViewIpTv();
    int Init(const CGraphStart& start) override;
    int AddTraceRecord(int nRecord, CGraphTraceSource* pDoc, CGraphTbDlg* pBar) override;
    BOOL ToggleAutoShift() override;
    BOOL SetCursor(int nRecord, const CTime* pTime) override;
    BOOL IsAutoShift() const { return m_bAutoShift; }

protected:
    DWORD CounterOf(const iptv::Sample& s, int id) const override;
    int StateOf(const iptv::Sample& s, int) const override { return s.signal; }
    unsigned FullSpan() const override { return m_nSpan; }
    int ThresholdOf(const CounterItem& item) const override;
    int DivisorOf(const CounterItem& item) const override;
    bool RaisesAxis(const iptv::Sample&, int) const override { return true; }

private:
    // How the reports of one test are found and taken (graphmeasurementscan.h).
    struct Rules {
        struct Entry {
            UINT record;
            __time64_t stamp;
            iptv::Report report;
        };
        DEVICE_ID device = 0;
        BYTE instance = 0;
        // The test's start: its reports are stamped with the time since.
        __time64_t t0 = 0;

        bool Read(const _STRACE& record, UINT n, Entry* e) const;
        bool Opens(const Entry& e) const { return e.report.info == iptv::kStart; }
        GraphTake Own(const Entry& e) const;
        bool Follows(const Entry& e, const Entry* previous) const;
        bool Carries(const Entry&) const { return false; }
        void Make(const Entry& e, const Entry*, const Entry*, iptv::Sample* s) const;
        GraphRow RowOf(const iptv::Sample& s) const { return {s.time, s.x, s.record}; }
    };

    int LoadFromTrace(const CGraphStart& start, const iptv::Report& current);
    bool Matches(const iptv::Report& r) const;
    void AppendReport(const iptv::Report& r, int record, __time64_t t, int x);
    // One sliding point per shown item at the window's end.
    void AddShiftedPoints(const iptv::Sample& s);

    CGraphCtrlIpTv m_ctrlIpTv;
    DEVICE_ID m_device = 0;
    BYTE m_instance = 0;
    DWORD m_reference = 0;
    DWORD m_pcrLimit = 0, m_ccLimit = 0;
    unsigned m_nSpan = 0;
    BOOL m_bAutoShift = FALSE;
    CGraphMeasurementScan<Rules, iptv::Sample> m_scan;
};
