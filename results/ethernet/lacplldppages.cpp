/*
 * Shows LACP and LLDP records as dialog pages and registers both with their CSV exporters. On
 * start a page lets the base class attach the grids through DoDataExchange, sets up the headers,
 * fills in the record and sizes the cells last, when all rows exist.
 */
#include "lacplldppages.h"

#include "ethpage.h"
#include "ethresource.h"
#include "lacp_data.h"
#include "lldp_data.h"

CEthLacp::CEthLacp(CWnd* pParent) : CMDlgView(IDD_ETH_LACP, pParent) {}

void CEthLacp::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ETH_RESULT_GRID, m_grid);
}

BOOL CEthLacp::OnInitDialog() {
    CMDlgView::OnInitDialog();
    SetUpEthGrid(m_grid, {u"Parameter", u"Value"});
    // Without a container or a record the page keeps just its header.
    if (m_pContainer && m_pRecord) FillLacp(m_pRecord, m_pContainer->GetVersion(), m_grid);
    m_grid.SetRowHeights(18);
    m_grid.SetColWidth(0, 180);
    m_grid.SetColWidth(1, 372);
    UpdateData(FALSE);
    return TRUE;
}

CEthLldp::CEthLldp(CWnd* pParent) : CMDlgView(IDD_ETH_LLDP, pParent) {}

void CEthLldp::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ETH_RESULT_GRID, m_gridNeighbours);
    DDX_Control(pDX, IDC_LLDP_CAPABILITY_GRID, m_gridCapabilities);
}

BOOL CEthLldp::OnInitDialog() {
    CMDlgView::OnInitDialog();
    SetUpEthGrid(m_gridNeighbours, {u"Chassis ID", u"Port description", u"System name", u"System description",
                                    u"Port ID", u"Management address"});
    SetUpEthGrid(m_gridCapabilities, {u"Capabilities"});
    // Nine rows are the header and one for each of the eight capability bits; bit 0 goes to row 1.
    // The names are there even without a record.
    m_gridCapabilities.SetRowCount(9);
    for (int b = 0; b < 8; ++b)
        m_gridCapabilities.SetItemText(b + 1, 0, LldpCapabilityName(b));
    if (m_pContainer && m_pRecord)
        FillLldp(m_pRecord, m_pContainer->GetVersion(), m_gridNeighbours, m_gridCapabilities);
    // Column widths follow the texts, so this has to come after the filling.
    for (CSpreadSheet* grid : {&m_gridNeighbours, &m_gridCapabilities}) {
        grid->SetRowHeights(18);
        grid->AutoSizeColumns(FALSE);
    }
    UpdateData(FALSE);
    return TRUE;
}

// The exporter falls back to version 5 without a container, whereas the page then stays empty.
MP_PAGE_CLASS(CEthLacp, MpCreatePage<CEthLacp>, MpPlainFilter, EthCsvExport<ExportLacpCsv>);
MP_PAGE_CLASS(CEthLldp, MpCreatePage<CEthLldp>, MpPlainFilter, EthCsvExport<ExportLldpCsv>);
