/*
 * Links a band plan and a page's range labels to a bits graph. The position of a control id in
 * kLegends ties the two legend routines together: it numbers both the graph's legend rectangle and
 * the key drawn beside that label. A new order there must therefore match the numbering that the
 * graph and DrawAdslBandKey use.
 */
#include "bandgraph.h"

#include "adslresource.h"

void SetAdslGraphBands(CADSLGraphic& graph, const AdslBandPlan& plan) {
    for (UINT b = 0; b < 3; ++b) {
        const AdslBand& band = plan.bands[b];
        if (band.kind == AdslBandKind::None) continue;
        graph.SetBand(b, UINT(band.first), UINT(band.last), UINT(band.spacing), UINT(band.pen),
                      band.lines ? 1 : 0, UINT(band.direction), band.colour);
    }
}

namespace {

const int kLegends[] = {IDC_ADSL_BAND_OPTIONAL, IDC_ADSL_BAND_TRANSMISSION, IDC_ADSL_BAND_RECEIVE,
                        IDC_ADSL_BAND_HANDSHAKE};

} // namespace

void SetAdslGraphLegends(CWnd& page, CADSLGraphic& graph) {
    if (!graph.GetSafeHwnd()) return;
    for (int i = 0; i < 4; ++i)
        if (CWnd* legend = page.GetDlgItem(kLegends[i])) {
            CRect rect;
            legend->GetWindowRect(&rect);
            graph.ScreenToClient(&rect);
            graph.m_rcLegend[i] = rect;
        }
}

void PaintAdslBandKeys(CWnd& page, CDC& dc, const CADSLGraphic& graph) {
    if (!page.GetSafeHwnd() || !graph.GetSafeHwnd() || !AdslGraphShowsBands(graph)) return;
    for (int i = 0; i < 4; ++i) {
        CWnd* legend = page.GetDlgItem(kLegends[i]);
        if (!legend || !legend->IsWindowVisible()) continue;
        CString text;
        legend->GetWindowText(text);
        if (text.IsEmpty()) continue;
        CRect rect;
        legend->GetWindowRect(&rect);
        // Page client coordinates this time, not the graph's, because dc paints the page. A label
        // with empty text has already been skipped and gets no key.
        page.ScreenToClient(&rect);
        DrawAdslBandKey(&dc, i, rect.left, rect.top, rect.bottom, 1.0, ::GetSysColor(COLOR_BTNFACE));
    }
}
