/*
 * Runs the common part of a page with two grids: a derived page decodes PageRecord into rows and
 * hands them to ShowRows, which sets up, fills and sizes both grids.
 */
#include "pontwogridpage.h"

#include "hmp5.h"
#include "opticalresource.h"

CPonTwoGridPage::CPonTwoGridPage(CWnd* pParent) : CMDlgView(IDD_PON_TWO_GRID, pParent) {}

CPonTwoGridPage::~CPonTwoGridPage() = default;

void CPonTwoGridPage::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PON_CONFIG_GRID, m_gridConfig);
    DDX_Control(pDX, IDC_PON_RESULT_GRID, m_gridResult);
}

BOOL CPonTwoGridPage::ShowRows(const PonRows& config, const PonRows& result, PonGridWidths widths) {
    SetUpPonGrid(m_gridConfig);
    SetUpPonGrid(m_gridResult);
    int row = 1;
    DrawPonRows(m_gridConfig, config, &row);
    row = 1;
    DrawPonRows(m_gridResult, result, &row);
    // row now points behind the last result row, where the override goes on. Without a window the
    // override is not called.
    if (m_gridResult.GetSafeHwnd()) AppendResultRows(&row);
    SizePonGrid(m_gridConfig, widths);
    SizePonGrid(m_gridResult, widths);
    UpdateData(FALSE);
    return TRUE;
}

CMpRecordReader CPonTwoGridPage::PageRecord() const {
    if (!m_pContainer || !m_pRecord) return CMpRecordReader(nullptr, 5);
    return CMpRecordReader(reinterpret_cast<const BYTE*>(m_pRecord), m_pContainer->GetVersion());
}
