/*
 * Shows the RFC 2544 set-up record in a configuration grid and a result grid, both prepared before
 * FillRfcCommonCfg writes their rows and sized afterwards.
 */
#include "rfccommoncfgpage.h"

#include "ethpage.h"
#include "ethresource.h"
#include "rfcconfig_data.h"

CRfc2544CommonCfg::CRfc2544CommonCfg(CWnd* pParent) : CMDlgView(IDD_RFC_SETUP, pParent) {}

void CRfc2544CommonCfg::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RFC_GRID, m_gridConfig);
    DDX_Control(pDX, IDC_RFC_RESULT_GRID, m_gridResult);
    DDX_Control(pDX, IDC_RFC_RESULT_LABEL, m_wndResultLabel);
}

BOOL CRfc2544CommonCfg::OnInitDialog() {
    CMDlgView::OnInitDialog();
    for (CSpreadSheet* grid : {&m_gridConfig, &m_gridResult})
        SetUpEthGrid(*grid, {u"Parameter", u"Value"});
    // Without a container or record the grids keep just their headings.
    if (m_pContainer && m_pRecord) {
        bool hideResult = false;
        FillRfcCommonCfg(m_pRecord, m_pContainer->GetVersion(), m_gridConfig, m_gridResult, &hideResult);
        // The label is hidden along with its grid, or it would stand above an empty space.
        if (hideResult) {
            m_gridResult.ShowWindow(SW_HIDE);
            m_wndResultLabel.ShowWindow(SW_HIDE);
        }
    }
    // Heights are set last so that they cover the rows added by the fill.
    for (CSpreadSheet* grid : {&m_gridConfig, &m_gridResult}) {
        grid->SetRowHeights(18);
        grid->SetColWidth(0, 230);
        grid->SetColWidth(1, 317);
    }
    UpdateData(FALSE);
    return TRUE;
}

MP_PAGE_CLASS(CRfc2544CommonCfg, MpCreatePage<CRfc2544CommonCfg>, MpPlainFilter,
              EthCsvExport<ExportRfcCommonCfgCsv>);
