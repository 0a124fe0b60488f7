// The Sarnic BERT graph (kind 1): one BERT measurement of a tester over
// time, five error counters as bars and six line states as state rows.
// CGraphViewSR keeps the measurement's samples and builds the selected
// items on its control, CGraphCtrlSR draws the states' event marks.
#pragma once

#include "graphfamily.h"
#include "graphsarnicdata.h"
#include "graphselection.h"
#include "graphzoom.h"

#include <vector>

class CGraphCtrlSR : public CGraphCtrl {
protected:
    // A state of 2 or 3 also marks an alarm within the reporting interval:
    // a mark just before its point (hatched on the page).
    void DrawStateMarks(CDC* pDC, const CGraphSignal& g, int left, double p, int y0, int y1,
                        bool print) override;
};

class CGraphViewSR : public CGraphFamilyView {
public:
    // The record format version whose measurements load from the trace.
    static constexpr BYTE kLoadedVersion = 2;

    CGraphCtrl* Ctrl() override { return &m_ctrl; }
    int Init(const CGraphStart& start) override;
    int AddTraceRecord(int nRecord, CGraphTraceSource* pDoc, CGraphTbDlg* pBar) override;
    void Clear() override;
    BOOL ToggleZoomMode() override { return m_bZoomMode = !m_bZoomMode; }
    void SetZoomMode(BOOL bZoom) override { m_bZoomMode = bZoom; }
    BOOL SetCursor(int, const CTime*) override { return FALSE; }
    void OnLButtonDown(UINT nFlags, CPoint point, BOOL* pBand, POINT* pAnchor, POINT* pCorner) override;
    int OnLButtonUp(UINT nFlags, CPoint point, BOOL* pBand, POINT* pAnchor, POINT* pCorner) override;
    void OnMouseMove(UINT nFlags, CPoint point, RECT* pDirty, POINT* pAnchor, POINT* pCorner) override;
    int OnRButtonUp(UINT nFlags, CPoint point) override;
    void ShiftLeft() override;
    void ZoomReset() override;
    void ShiftRight() override;
    int ExportSamples() override;

    // The CSV text of every sample, whatever the zoom window.
    std::u16string SamplesCsv() const;

    const std::vector<sarnic::Sample>& Samples() const { return m_samples; }
    __time64_t ZoomFrom() const { return m_tZoomFrom; }
    __time64_t ZoomTo() const { return m_tZoomTo; }
    __time64_t MeasurementStart() const { return m_tStart; }
    __time64_t MeasurementEnd() const { return m_tEnd; }
    BOOL IsStopped() const { return m_bStopped; }

    struct Item {
        int id;
        int flag; // in GRAPH_SIGNAL_SELECTION, also the name's index
        bool signal;
        COLORREF colour;
        bool framedOnly; // not shown for an unframed channel
    };

private:
    int LoadFromTrace(const CGraphStart& start, const sarnic::RecordFields& current);
    // Builds one item on the control from the samples; false without samples.
    bool AddItem(const Item& item);
    bool AddCounterSeries(const Item& item);
    bool AddStateSignal(const Item& item);
    void RemoveItem(const Item& item);
    void RemoveAllItems();
    void Rebuild();
    void SelectAt(int x, int y);
    bool Zoomed() const { return m_tZoomFrom != 0 || m_tZoomTo != 0; }
    // Samples in [from, to] when the list is in time order; else all.
    std::pair<size_t, size_t> SamplesWithin(__time64_t from, __time64_t to) const;
    void SetZoom(__time64_t from, __time64_t to);
    void SetZoom(graphzoom::Window w);
    void AppendSample(const sarnic::Sample& sample);
    bool Selected(int flag) const;

    CGraphCtrlSR m_ctrl;
    CGraphWnd* m_pWnd = nullptr;
    CGraphTableTarget* m_pTable = nullptr;
    CGraphDecodeTarget* m_pDecode = nullptr;
    const GRAPH_SIGNAL_SELECTION* m_pSelection = nullptr;
    POINT m_ptLastCorner{0, 0};
    __time64_t m_tStart = 0, m_tEnd = 0;
    __time64_t m_tZoomFrom = 0, m_tZoomTo = 0;
    int m_nValueMin = 0, m_nValueMax = 0; // the value window of a zoom rectangle
    int m_nRangeMin = 0, m_nRangeMax = 0; // the value range last applied
    std::vector<sarnic::Sample> m_samples;
    bool m_bTimeOrdered = true;
    int m_nLastX = 0;
    // The items listed for the graph (built or waiting for samples).
    std::vector<const Item*> m_items;
    BOOL m_bZoomMode = FALSE;
    BOOL m_bStopped = FALSE;
    // Between Init and Clear: records are taken.
    bool m_bBound = false;
};
