/*
 * Decodes the page's record into three plain grids, copies them into the spreadsheet controls and
 * then sizes them. Test error rows come straight from the record, so they are written into the
 * result control after its fill. The width loops use the column counts the controls report once
 * filled.
 */
#include "kelautotestpage.h"

#include "../isdn/isdnpage.h"
#include "copperpage.h"
#include "copperresource.h"
#include "kelautotest_data.h"
#include "mptypes.h"
#include "resultblocks.h"

CKelAutoTest::CKelAutoTest(CWnd* pParent) : CMDlgView(IDD_KEL_AUTOTEST, pParent) {}

CKelAutoTest::~CKelAutoTest() = default;

void CKelAutoTest::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_KEL_CONFIGURATION_GRID, m_wndConfiguration);
    DDX_Control(pDX, IDC_KEL_RESULT_GRID, m_wndResults);
    DDX_Control(pDX, IDC_KEL_CALCULATION_GRID, m_wndCalculations);
}

BOOL CKelAutoTest::OnInitDialog() {
    CMDlgView::OnInitDialog();
    const CMpRecordReader record = CopperPageRecord(*this);
    const KelAutoTestView view = DecodeKelAutoTest(record);
    FillIsdnGrid(m_wndConfiguration, view.configuration);
    FillIsdnGrid(m_wndResults, view.results);
    FillIsdnGrid(m_wndCalculations, view.calculations);
    if (view.errorRecord) {
        // Row 0 holds the heading, so the error rows start at 1.
        int row = 1;
        FillGridTestError(record, 0, &m_wndResults, &row, 0);
    }
    for (CSpreadSheet* grid : {&m_wndConfiguration, &m_wndResults, &m_wndCalculations}) {
        grid->SetRowHeights(18);
        grid->SetColWidth(0, 150);
    }
    // Replaces the 150 that the loop above gave column 0 of each grid, so it has to come after
    // that loop.
    m_wndResults.SetColWidth(0, 80);
    for (int c = 1; c < m_wndConfiguration.GetColumnCount(); ++c)
        m_wndConfiguration.SetColWidth(c, 80);
    for (int c = 1; c < m_wndResults.GetColumnCount(); ++c)
        m_wndResults.SetColWidth(c, 100);
    m_wndCalculations.SetColWidth(1, 367);
    UpdateData(FALSE);
    return TRUE;
}

MP_PAGE_CLASS(CKelAutoTest, MpCreatePage<CKelAutoTest>, MpPlainFilter, IsdnCsvExport<ExportKelAutoTestCsv>);
