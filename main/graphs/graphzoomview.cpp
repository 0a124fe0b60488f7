// Zooming a family's graph.
#include "graphzoomview.h"

// Mouse actions and shift commands become a new m_zoom, after which Rebuild makes the items for
// it; painting is left to the caller. The graph window lends the band flag, anchor and corner, and
// the view itself keeps only the last corner, which BandDown must set before BandMoved uses it.
void CZoomedFamilyView::OnLButtonDown(UINT, CPoint point, BOOL* pBand, POINT* pAnchor, POINT* pCorner) {
    if (m_bZoomMode) graphzoom::BandDown(point, pBand, pAnchor, pCorner, &m_ptLastCorner);
}

void CZoomedFamilyView::OnMouseMove(UINT, CPoint point, RECT* pDirty, POINT* pAnchor, POINT* pCorner) {
    if (m_bZoomMode) *pDirty = graphzoom::BandMoved(point, *pAnchor, pCorner, &m_ptLastCorner);
}

int CZoomedFamilyView::OnLButtonUp(UINT, CPoint point, BOOL* pBand, POINT* pAnchor, POINT* pCorner) {
    if (!m_bZoomMode) {
        SelectAt(point.x, point.y);
        return FALSE;
    }
    *pBand = FALSE;
    *pCorner = point;
    const CRect band = graphzoom::BandRect(*pAnchor, point);
    int lo = 0, hi = 0;
    CTime from, to;
    CGraphCtrl* ctrl = Ctrl();
    // Where the control finds no range the zoom stays, but TRUE still has the band wiped.
    if (!ctrl || !ctrl->GetRangeAt(band.left, band.bottom, band.right, band.top, &lo, &hi, &from, &to))
        return TRUE;
    if (graphzoom::IsClick(band)) {
        // Clicks narrow step by step: a width of 1000 becomes 600, then 360, unless a limit cuts
        // it.
        const int64_t width = m_zoom.IsSet() ? m_zoom.Width() : UnzoomedWidth();
        m_zoom = graphzoom::AroundClick(from.GetTime(), width, m_tStart, m_tEnd);
        m_nValueMin = m_nValueMax = 0;
    } else {
        m_zoom = graphzoom::NotEmpty({from.GetTime(), to.GetTime()}, m_tEnd);
        m_nValueMin = lo;
        m_nValueMax = hi;
    }
    Rebuild();
    return TRUE;
}

int CZoomedFamilyView::OnRButtonUp(UINT, CPoint) {
    if (!m_bZoomMode || !m_zoom.IsSet()) return FALSE;
    m_zoom = graphzoom::Widened(m_zoom, m_tStart, m_tEnd);
    Rebuild();
    return TRUE;
}

void CZoomedFamilyView::ShiftLeft() {
    if (!m_bZoomMode || !m_zoom.IsSet() || m_zoom.from <= m_tStart) return;
    m_zoom = graphzoom::ShiftedLeft(m_zoom, m_tStart);
    Rebuild();
}

void CZoomedFamilyView::ShiftRight() {
    if (!m_bZoomMode || !m_zoom.IsSet() || m_zoom.to >= m_tEnd) return;
    m_zoom = graphzoom::ShiftedRight(m_zoom, m_tEnd);
    Rebuild();
}

// Unlike the shifts, this also works outside zoom mode.
void CZoomedFamilyView::ZoomReset() {
    ClearZoom();
    Rebuild();
}
