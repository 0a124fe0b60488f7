/*
 * Binds four grids to their dialog controls, gives them header rows, fills them from the record
 * and then sizes them. The macro at the end ties the page class to its creation, filter and CSV
 * export.
 */
#include "trafficgenpage.h"

#include "ethpage.h"
#include "ethresource.h"
#include "trafficgen_data.h"

CTrafficGen02::CTrafficGen02(CWnd* pParent) : CMDlgView(IDD_ETH_TRAFFIC_GEN, pParent) {}

void CTrafficGen02::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TG_CONFIG_GRID, m_gridConfig);
    DDX_Control(pDX, IDC_TG_COMMON_GRID, m_gridCommon);
    DDX_Control(pDX, IDC_TG_STATISTICS_GRID, m_gridStatistics);
    DDX_Control(pDX, IDC_TG_CONNECTION_GRID, m_gridConnection);
}

BOOL CTrafficGen02::OnInitDialog() {
    CMDlgView::OnInitDialog();
    SetUpEthGrid(m_gridStatistics, {u"Statistics", u"Tx", u"Rx"});
    SetUpEthGrid(m_gridCommon, {u"Common", u"Value"});
    SetUpEthGrid(m_gridConfig, {u"Parameter", u"Value"});
    SetUpEthGrid(m_gridConnection, {u"Connection", u"Value"});
    // Without a container or a record the grids keep just their header rows.
    if (m_pContainer && m_pRecord)
        FillTrafficGen(m_pRecord, m_pContainer->GetVersion(), m_gridConfig, m_gridCommon, m_gridStatistics,
                       m_gridConnection);
    for (CSpreadSheet* grid : {&m_gridStatistics, &m_gridCommon, &m_gridConfig, &m_gridConnection}) {
        grid->SetRowHeights(18);
        grid->SetColWidth(0, 180);
        grid->SetColWidth(1, 367);
    }
    // Tx and Rx share the room of one value column, 183 + 183 = 366 against 367. This has to
    // follow the loop, which sets column 1 to 367.
    m_gridStatistics.SetColWidth(1, 183);
    m_gridStatistics.SetColWidth(2, 183);
    UpdateData(FALSE);
    return TRUE;
}

MP_PAGE_CLASS(CTrafficGen02, MpCreatePage<CTrafficGen02>, MpPlainFilter, EthCsvExport<ExportTrafficGenCsv>);
