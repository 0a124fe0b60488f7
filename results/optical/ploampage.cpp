/*
 * Lists the ONTs of a PLOAM trace in a grid of two columns. The rows come from the same decoder as
 * the CSV export registered at the end; its leading column line is for the CSV only, as the grid
 * has its own header.
 */
#include "ploampage.h"

#include "../isdn/isdnpage.h"
#include "hmp5.h"
#include "mptypes.h"
#include "opticalresource.h"
#include "ploam_data.h"

CGponPloamTrace::CGponPloamTrace(CWnd* pParent) : CMDlgView(IDD_PLOAM_TRACE, pParent) {}

CGponPloamTrace::~CGponPloamTrace() = default;

void CGponPloamTrace::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PLOAM_GRID, m_gridPloam);
}

BOOL CGponPloamTrace::OnInitDialog() {
    CMDlgView::OnInitDialog();
    SetUpPonGridColumns(m_gridPloam, 2, {6538, 6539});
    if (m_pContainer) {
        // Row 0 holds the column titles, so the data starts at 1.
        int row = 1;
        DrawPonRows(m_gridPloam,
                    DecodePloamTrace(CMpRecordReader(reinterpret_cast<const BYTE*>(m_pRecord),
                                                     m_pContainer->GetVersion())),
                    &row);
    }
    if (m_gridPloam.GetSafeHwnd()) {
        m_gridPloam.SetColWidth(0, 150);
        m_gridPloam.SetColWidth(1, 397);
        m_gridPloam.SetRowHeights(18);
    }
    UpdateData(FALSE);
    return TRUE;
}

MP_PAGE_CLASS(CGponPloamTrace, MpCreatePage<CGponPloamTrace>, MpPlainFilter,
              IsdnCsvExport<ExportPloamTraceCsv>);
