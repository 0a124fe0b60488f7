/*
 * Builds the Bits/Tone page once, when the dialog is initialised. The classic source supplies data
 * and type, BuildAdslBits decodes them, and the result goes to the graph, the grid and the legend
 * strings. Nothing is decoded again afterwards, so the page shows the record as it was at that
 * moment.
 */
#include "bitspage.h"

#include "adslres_data.h"
#include "adslresource.h"
#include "bandgraph.h"
#include "bits_data.h"
#include "classicsource.h"

CADSLTab::CADSLTab(CWnd* pParent)
    : CAdslTonePage(IDD_ADSL_BITS, IDC_ADSL_BAR_TONE_GRID, IDC_ADSL_TONE_GRAPHIC, 8, pParent) {}

BOOL CADSLTab::HasData(CMeasureProtocol* pProtocol) {
    return AdslOldLineSynchronised(pProtocol) ? TRUE : FALSE;
}

void CADSLTab::DoDataExchange(CDataExchange* pDX) {
    CAdslTonePage::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ADSL_BAND_RECEIVE, m_strRxLegend);
    DDX_Text(pDX, IDC_ADSL_BAND_TRANSMISSION, m_strTxLegend);
    DDX_Text(pDX, IDC_ADSL_BAND_OPTIONAL, m_strOptLegend);
}

BOOL CADSLTab::OnInitDialog() {
    CMDlgView::OnInitDialog();
    const AdslClassicSource source = AdslClassicPageSource(*this);
    const AdslBitsContents contents = BuildAdslBits(source.data, source.type);
    m_bTone512 = contents.tones == 512;
    // The dialog's placeholder control only lends its rectangle, converted from screen to page
    // coordinates for the graph.
    if (CWnd* placeholder = GetDlgItem(IDC_ADSL_TONE_GRAPHIC)) {
        CRect rect;
        placeholder->GetWindowRect(&rect);
        ScreenToClient(&rect);
        m_Graph.SetScale(0, 15, UINT(contents.tones), &rect, this, 0, 1, 4.3125f);
    }
    if (contents.banded) SetAdslGraphBands(m_Graph, contents.plan);
    for (const AdslTonePoint& point : contents.points)
        m_Graph.AddValue(point.value, point.attribute, 0);
    FillIsdnGrid(m_Grid, contents.grid);
    LayOutGrid();
    TakeHitRect();
    // Does nothing while the graph has no window, so it has to come after the graph's setup.
    SetAdslGraphLegends(*this, m_Graph);
    m_strOptLegend = contents.optLegend;
    m_strTxLegend = contents.txLegend;
    m_strRxLegend = contents.rxLegend;
    // Copies the three legend strings into their labels through DoDataExchange, so they must be
    // assigned before this call.
    UpdateData(FALSE);
    return TRUE;
}

MP_PAGE_CLASS(CADSLTab, MpCreatePage<CADSLTab>, MpPlainFilter, CAdslTonePage::ExportCsv);
