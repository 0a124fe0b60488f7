/*
 * Draws the legend of a page of several traces and lets check boxes show or hide each trace on
 * both graphs. The m_legends list drives everything: it pairs each box with a line series and
 * gives the place and colour of each legend stroke. The strokes come from one function, which
 * painting uses to draw them and the colour handler uses to keep controls from covering them.
 */
#include "tracegraphpage.h"

#include "linequalresource.h"

IMPLEMENT_DYNAMIC(CTraceGraphPage, CToneLinePage)

BEGIN_MESSAGE_MAP(CTraceGraphPage, CToneLinePage)
ON_CONTROL_RANGE(BN_CLICKED, IDC_TRACE_SHOW_FIRST, IDC_TRACE_SHOW_LAST, OnCheckTrace)
ON_WM_PAINT()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

void CTraceGraphPage::DoDataExchange(CDataExchange* pDX) {
    CToneLinePage::DoDataExchange(pDX);
    // Legends past the four boxes of m_boxes get no control, so neither this loop nor OnCheckTrace
    // may index beyond std::size(m_boxes).
    for (size_t k = 0; k < m_legends.size() && k < std::size(m_boxes); ++k)
        DDX_Control(pDX, m_legends[k].check, m_boxes[k]);
}

void CTraceGraphPage::OnCheckTrace(UINT id) {
    for (size_t k = 0; k < m_legends.size() && k < std::size(m_boxes); ++k) {
        if (m_legends[k].check != int(id)) continue;
        const BOOL shown = m_boxes[k].GetCheck() == BST_CHECKED;
        m_wndOverview.m_bShowLine[m_legends[k].series] = shown;
        m_wndZoom.m_bShowLine[m_legends[k].series] = shown;
        for (CWnd* graph : {static_cast<CWnd*>(&m_wndOverview), static_cast<CWnd*>(&m_wndZoom)}) {
            graph->UpdateWindow();
            graph->Invalidate(TRUE);
        }
    }
}

std::vector<MpColourKey> CTraceGraphPage::GetColourKeys() const {
    std::vector<MpColourKey> keys;
    for (const TraceLegend& legend : m_legends) {
        const CWnd* label = GetDlgItem(legend.label);
        if (!label) continue;
        CRect rect;
        label->GetWindowRect(&rect);
        ScreenToClient(&rect);
        // The stroke lies 8 pixels above the label's bottom: with the default strokes, a label at
        // left 100, bottom 50 gives a line from (68, 42) to (92, 42).
        keys.push_back({{rect.left - legend.strokeFrom, rect.bottom - 8},
                        {rect.left - legend.strokeTo, rect.bottom - 8},
                        legend.colour,
                        2,
                        legend.name ? legend.name : legend.label});
    }
    return keys;
}

void CTraceGraphPage::OnPaint() {
    CPaintDC dc(this);
    if (m_wndOverview.GetSafeHwnd())
        m_wndOverview.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    PaintZoomKeys(dc);
    for (const MpColourKey& key : GetColourKeys()) {
        CPen pen(PS_SOLID, key.width, key.colour);
        CPen* old = dc.SelectObject(&pen);
        dc.MoveTo(key.from.x, key.from.y);
        dc.LineTo(key.to.x, key.to.y);
        // The old pen goes back before pen is destroyed, since GDI does not delete a pen that is
        // still selected.
        dc.SelectObject(old);
    }
}

HBRUSH CTraceGraphPage::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    const HBRUSH brush = CToneLinePage::OnCtlColor(pDC, pWnd, nCtlColor);
    if (nCtlColor != CTLCOLOR_STATIC || !pDC || !qx::SafeHwnd(pWnd)) return brush;
    // A label or check box that stands over a legend line leaves the page's
    // background, and so the whole line, in place.
    CRect control;
    pWnd->GetWindowRect(&control);
    ScreenToClient(&control);
    for (const MpColourKey& key : GetColourKeys()) {
        // The stroke is horizontal and so an empty rectangle, which never intersects; a pixel
        // above and below gives it height.
        CRect line(key.from.x, key.from.y - 1, key.to.x, key.to.y + 1), both;
        line.NormalizeRect();
        if (!both.IntersectRect(&control, &line)) continue;
        pDC->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
    }
    return brush;
}
