/*
 * Runs the dialog shared by the throughput and latency pages. The constructor stores a fill
 * function and a caption, and OnInitDialog prepares the grids and graph before it hands them to
 * that function. The two derived classes differ in just these arguments, and the registrations at
 * the end pair each class with its CSV export.
 */
#include "rfcbargraphpage.h"

#include "ethpage.h"
#include "ethresource.h"
#include "rfclatency_data.h"
#include "rfcresulttable.h"
#include "rfcthroughput_data.h"

CRfcBarGraphView::CRfcBarGraphView(CWnd* pParent, RfcBarGraphFill fill, LPCWSTR caption)
    : CMDlgView(IDD_RFC_BAR_GRAPH, pParent), m_pFill(fill), m_strCaption(caption) {}

void CRfcBarGraphView::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    // The members have no window until DDX_Control attaches them to the dialog's controls.
    DDX_Control(pDX, IDC_RFC_GRAPHIC, m_graph);
    DDX_Control(pDX, IDC_RFC_SETUP_GRID, m_gridSetup);
    DDX_Control(pDX, IDC_RFC_TABLE_GRID, m_gridResult);
}

BOOL CRfcBarGraphView::OnInitDialog() {
    CMDlgView::OnInitDialog();
    SetUpEthGrid(m_gridSetup, {u"Parameter", u"Value"});
    SetUpEthGrid(m_gridResult, {u"", u""});
    // Set ahead of the fill, so a fill that brings its own title can replace it.
    m_graph.m_strTitle = m_strCaption;
    m_graph.m_strXUnit = u"Bytes";
    if (m_pContainer && m_pRecord) {
        bool hideGraph = false;
        m_pFill(m_pRecord, m_pContainer->GetVersion(), m_gridSetup, m_gridResult, m_graph,
                RfcGraphArea(m_graph, *this), this, &hideGraph);
        if (hideGraph) m_graph.ShowWindow(SW_HIDE);
    }
    // Comes after the fill, when the rows it adds exist.
    for (CSpreadSheet* grid : {&m_gridSetup, &m_gridResult})
        grid->SetRowHeights(18);
    m_gridSetup.SetColWidth(0, 185);
    m_gridSetup.SetColWidth(1, 367);
    m_gridResult.SetFormatAll(DT_RIGHT);
    UpdateData(FALSE);
    return TRUE;
}

CRfc2544Throughput::CRfc2544Throughput(CWnd* pParent)
    : CRfcBarGraphView(pParent, FillRfcThroughput, u"Throughput") {}

// The latency page's caption comes with its record (by port direction).
CRfc2544Latency::CRfc2544Latency(CWnd* pParent) : CRfcBarGraphView(pParent, FillRfcLatency, u"") {}

MP_PAGE_CLASS(CRfc2544Throughput, MpCreatePage<CRfc2544Throughput>, MpPlainFilter,
              EthCsvExport<ExportRfcThroughputCsv>);
MP_PAGE_CLASS(CRfc2544Latency, MpCreatePage<CRfc2544Latency>, MpPlainFilter,
              EthCsvExport<ExportRfcLatencyCsv>);
