/*
 * Shows the fault finder events in one grid: the columns are set up first, then the decoded rows
 * are drawn, then the widths are set. The CSV export decodes the record again by itself and needs
 * no page.
 */
#include "faultfinderpage.h"

#include "../isdn/isdnpage.h"
#include "faultfinder_data.h"
#include "hmp5.h"
#include "mptypes.h"
#include "opticalresource.h"

COptFaultFind::COptFaultFind(CWnd* pParent) : CMDlgView(IDD_THREE_GRID, pParent) {}

COptFaultFind::~COptFaultFind() = default;

void COptFaultFind::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_THREE_GRID_FIRST, m_gridEvents);
}

BOOL COptFaultFind::OnInitDialog() {
    CMDlgView::OnInitDialog();
    SetUpPonGridColumns(m_gridEvents, 2, {7364, 7365});
    if (m_pContainer) {
        // Drawing starts at row 1, which leaves row 0 out of the event rows.
        int row = 1;
        DrawPonRows(m_gridEvents,
                    DecodeOptFaultFind(CMpRecordReader(reinterpret_cast<const BYTE*>(m_pRecord),
                                                       m_pContainer->GetVersion())),
                    &row);
    }
    SizePonGrid(m_gridEvents, {180, 372});
    UpdateData(FALSE);
    return TRUE;
}

MP_PAGE_CLASS(COptFaultFind, MpCreatePage<COptFaultFind>, MpPlainFilter,
              IsdnCsvExport<ExportOptFaultFindCsv>);
