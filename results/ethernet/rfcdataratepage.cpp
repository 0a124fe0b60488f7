/*
 * Shows one data-rate record as a single grid: OnInitDialog lays out the header row, has
 * FillRfcDataRates append the record's rows, and then sizes the grid.
 */
#include "rfcdataratepage.h"

#include "ethpage.h"
#include "ethresource.h"
#include "rfcdatarate_data.h"

CRfc2544DataRate::CRfc2544DataRate(CWnd* pParent) : CMDlgView(IDD_RFC_DATA_RATES, pParent) {}

void CRfc2544DataRate::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RFC_GRID, m_grid);
}

BOOL CRfc2544DataRate::OnInitDialog() {
    CMDlgView::OnInitDialog();
    SetUpEthGrid(m_grid,
                 {u"", u"Throughput test data rate:", u"Throughput thresholds:", u"Latency test data rate:",
                  u"Latency thresholds:", u"Frame loss test data rate:", u"Frame loss thresholds:"});
    // Without a container or record the page keeps just its header row. Sizing follows, so that it
    // covers the rows appended here.
    if (m_pContainer && m_pRecord) FillRfcDataRates(m_pRecord, m_pContainer->GetVersion(), m_grid);
    m_grid.SetRowHeights(18);
    m_grid.AutoSizeColumns(TRUE);
    UpdateData(FALSE);
    return TRUE;
}

// The rows of this class export no CSV.
MP_PAGE_CLASS(CRfc2544DataRate, MpCreatePage<CRfc2544DataRate>, MpPlainFilter, nullptr);
