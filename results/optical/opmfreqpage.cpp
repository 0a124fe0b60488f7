/*
 * Shows the optical power record in a configuration, a result and a light-source grid. The grids
 * are set up with their fixed headings first, then filled from the decoded view, and sized last,
 * once the texts are in place.
 */
#include "opmfreqpage.h"

#include "../isdn/isdnpage.h"
#include "hmp5.h"
#include "mptypes.h"
#include "opmfreq_data.h"
#include "opticalresource.h"
#include "poncodes.h"
#include "resultblocks.h"

COpmFreqMeas::COpmFreqMeas(CWnd* pParent) : CMDlgView(IDD_OPM_FREQ, pParent) {}

COpmFreqMeas::~COpmFreqMeas() = default;

void COpmFreqMeas::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_OPM_CONFIG_GRID, m_gridConfig);
    DDX_Control(pDX, IDC_OPM_RESULT_GRID, m_gridResult);
    DDX_Control(pDX, IDC_OPM_SOURCE_GRID, m_gridSource);
}

BOOL COpmFreqMeas::OnInitDialog() {
    CMDlgView::OnInitDialog();
    SetUpPonGrid(m_gridConfig);
    SetUpPonGridColumns(m_gridResult, 4, {5817, 6078});
    // Column 2 has no title yet, because it depends on the record: the reference or the
    // transmitted level. It is set below once the record is decoded.
    if (m_gridResult.GetSafeHwnd()) m_gridResult.SetItemText(0, 3, OpticalText(7741));
    SetUpPonGrid(m_gridSource);
    if (m_pContainer && m_gridResult.GetSafeHwnd()) {
        const CMpRecordReader record(reinterpret_cast<const BYTE*>(m_pRecord), m_pContainer->GetVersion());
        const OpmFreqView view = DecodeOpmFreqMeas(record);
        int row = 1;
        DrawPonRows(m_gridConfig, view.config, &row);
        row = 1;
        if (view.hasResult) {
            m_gridResult.SetItemText(0, 2, view.column2);
            for (const auto& e : view.entries) {
                m_gridResult.SetRowCount(row + 1);
                for (int c = 0; c < 4; ++c)
                    m_gridResult.SetItemText(row, c, e[size_t(c)]);
                ++row;
            }
            // A separate counter keeps row at the line after the last wavelength entry, which is
            // where the test-error call below starts; without a result it starts at row 1.
            int sourceRow = 1;
            DrawPonRows(m_gridSource, view.source, &sourceRow);
        }
        if (view.known) FillGridTestError(record, 0, &m_gridResult, &row, 0);
    }
    for (CSpreadSheet* grid : {&m_gridConfig, &m_gridResult, &m_gridSource})
        SizePonGrid(*grid, {180, 372});
    // The loop passes just two widths, so the four-column result grid is fitted to its texts
    // afterwards.
    if (m_gridResult.GetSafeHwnd()) m_gridResult.AutoSizeColumns(TRUE);
    UpdateData(FALSE);
    return TRUE;
}

MP_PAGE_CLASS(COpmFreqMeas, MpCreatePage<COpmFreqMeas>, MpPlainFilter, IsdnCsvExport<ExportOpmFreqMeasCsv>);
