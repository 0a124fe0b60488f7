/*
 * Shows one summary record in a dialog: OnInitDialog prepares the grid and the labels, fills them
 * if there is a container and a record, and then sends the run time text to its control.
 */
#include "rfcsummarypage.h"

#include "ethpage.h"
#include "ethresource.h"
#include "rfcsummary_data.h"

CRfc2544Common::CRfc2544Common(CWnd* pParent) : CMDlgView(IDD_RFC_SUMMARY, pParent) {}

void CRfc2544Common::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RFC_GRID, m_grid);
    DDX_Control(pDX, IDC_RFC_HEADLINE, m_wndHeadline);
    DDX_Control(pDX, IDC_RFC_VERDICT, m_wndVerdict);
    DDX_Text(pDX, IDC_RFC_RUNTIME, m_strRuntime);
}

BOOL CRfc2544Common::OnInitDialog() {
    CMDlgView::OnInitDialog();
    m_grid.SetListMode(TRUE);
    m_grid.SetFixedRowCount(1);
    m_grid.SetColumnCount(2);
    StyleResultLabels(m_wndHeadline, m_wndVerdict);
    if (m_pContainer && m_pRecord) {
        RfcVerdictLabel verdict;
        FillRfcSummary(m_pRecord, m_pContainer->GetVersion(), m_grid, &verdict, &m_strRuntime);
        if (!verdict.text.IsEmpty()) {
            // CLR_DEFAULT means the fill chose no colour, so the label's own one stays.
            if (verdict.bkColor != CLR_DEFAULT) m_wndVerdict.SetBkColor(verdict.bkColor, FALSE);
            if (verdict.textColor != CLR_DEFAULT) m_wndVerdict.SetTextColor(verdict.textColor, FALSE);
            m_wndVerdict.SetText(verdict.text, FALSE);
        }
    }
    m_grid.SetRowHeights(18);
    // Must come after the fill: this call lets DDX_Text copy the m_strRuntime just set into its
    // control.
    UpdateData(FALSE);
    return TRUE;
}

MP_PAGE_CLASS(CRfc2544Common, MpCreatePage<CRfc2544Common>, MpPlainFilter, EthCsvExport<ExportRfcSummaryCsv>);
