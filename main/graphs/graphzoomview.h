// The zoom behaviour every graph family shares: the zoom mode, the zoom
// window within the measurement's limits, the value window of a zoom
// rectangle, the rubber band, the right button, the shifts and the reset.
// A family rebuilds its items for the window and selects clicked records.
#pragma once

#include "graphfamily.h"
#include "graphzoom.h"

class CZoomedFamilyView : public CGraphFamilyView {
public:
    BOOL ToggleZoomMode() override { return m_bZoomMode = !m_bZoomMode; }
    void SetZoomMode(BOOL bZoom) override { m_bZoomMode = bZoom; }
    void OnLButtonDown(UINT nFlags, CPoint point, BOOL* pBand, POINT* pAnchor, POINT* pCorner) override;
    void OnMouseMove(UINT nFlags, CPoint point, RECT* pDirty, POINT* pAnchor, POINT* pCorner) override;
    // Zoom mode: the band (or a click) zooms, TRUE; otherwise the click
    // selects a record, FALSE.
    int OnLButtonUp(UINT nFlags, CPoint point, BOOL* pBand, POINT* pAnchor, POINT* pCorner) override;
    int OnRButtonUp(UINT nFlags, CPoint point) override;
    void ShiftLeft() override;
    void ShiftRight() override;
    void ZoomReset() override;
    void ReplaceTargets(CGraphTableTarget* pOldTable, CGraphTableTarget* pNewTable,
                        CGraphDecodeTarget* pOldDecode, CGraphDecodeTarget* pNewDecode) override {
        if (pOldTable && m_pTable == pOldTable) m_pTable = pNewTable;
        if (pOldDecode && m_pDecode == pOldDecode) m_pDecode = pNewDecode;
    }

    graphzoom::Window Zoom() const { return m_zoom; }
    __time64_t MeasurementStart() const { return m_tStart; }
    __time64_t MeasurementEnd() const { return m_tEnd; }

protected:
    // The items built again for the zoom window.
    virtual void Rebuild() = 0;
    // A click outside zoom mode.
    virtual void SelectAt(int x, int y) = 0;
    // The width a click zooms into without a zoom window.
    virtual int64_t UnzoomedWidth() const = 0;
    void ClearZoom() {
        m_zoom = {};
        m_nValueMin = m_nValueMax = 0;
    }

    BOOL m_bZoomMode = FALSE;
    graphzoom::Window m_zoom;
    __time64_t m_tStart = 0, m_tEnd = 0;
    int m_nValueMin = 0, m_nValueMax = 0; // the value window of a zoom rectangle
    // The trace's table and decode pane that a click selects the record in.
    CGraphTableTarget* m_pTable = nullptr;
    CGraphDecodeTarget* m_pDecode = nullptr;

private:
    POINT m_ptLastCorner{0, 0};
};
