// The Sarnic BERT graph (kind 1): one BERT measurement of a tester over
// time, five error counters as bars and six line states as state rows.
// CGraphViewSR finds and reads the measurement, CGraphCtrlSR draws the
// states' event marks.
#pragma once

#include "graphcounteraxes.h"
#include "graphcounterview.h"
#include "graphcsv.h"
#include "graphmeasurementscan.h"
#include "graphsarnicdata.h"

class CGraphCtrlSR : public CCounterGraphCtrl {
public:
    CGraphCtrlSR();

protected:
    // A state of 2 or 3 also marks an alarm within the reporting interval:
    // a mark just before its point (hatched on the page).
    void DrawStateMarks(CDC* pDC, const CGraphSignal& g, int left, double p, int y0, int y1,
                        bool print) override;
};

class CGraphViewSR : public CCounterGraphView<sarnic::Sample> {
public:
    // The record format version whose measurements load from the trace.
    static constexpr BYTE kLoadedVersion = 2;

    CGraphViewSR();
    int Init(const CGraphStart& start) override;
    int AddTraceRecord(int nRecord, CGraphTraceSource* pDoc, CGraphTbDlg* pBar) override;
    int ExportSamples() override;
    bool HasSamples() const override { return !m_samples.empty(); }

    // The CSV text of every sample, whatever the zoom window.
    void SamplesCsv(graphcsv::Sink& sink) const;
    std::u16string SamplesCsv() const {
        graphcsv::Sink whole;
        SamplesCsv(whole);
        return std::move(whole.text);
    }

    __time64_t ZoomFrom() const { return m_zoom.from; }
    __time64_t ZoomTo() const { return m_zoom.to; }

protected:
    DWORD CounterOf(const sarnic::Sample& s, int id) const override;
    int StateOf(const sarnic::Sample& s, int id) const override;
    unsigned FullSpan() const override { return (unsigned)m_nLastX; }

private:
    // How the records of one measurement are found and taken
    // (graphmeasurementscan.h).
    struct Rules {
        struct Entry {
            UINT record;
            __time64_t stamp;
            sarnic::RecordFields fields;
        };
        // The measurement's device and instance, and its start.
        sarnic::Sample measurement;
        __time64_t t0 = 0;

        bool Read(const _STRACE& record, UINT n, Entry* e) const;
        bool Opens(const Entry& e) const { return e.fields.infoType == sarnic::kStartInfo; }
        // A stop info ends the measurement with its own sample.
        GraphTake Own(const Entry& e) const {
            return e.fields.infoType == sarnic::kStopInfo ? GraphTake::kTakeAndStop : GraphTake::kTake;
        }
        bool Follows(const Entry&, const Entry*) const { return true; }
        bool Carries(const Entry&) const { return false; }
        void Make(const Entry& e, const Entry*, const Entry*, sarnic::Sample* s) const;
        GraphRow RowOf(const sarnic::Sample& s) const { return {s.time, s.x, s.record}; }
    };

    int LoadFromTrace(const CGraphStart& start, const sarnic::RecordFields& current);

    CGraphCtrlSR m_ctrlSR;
    int m_nLastX = 0;
    CGraphMeasurementScan<Rules, sarnic::Sample> m_scan;
};
