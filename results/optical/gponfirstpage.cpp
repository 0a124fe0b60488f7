/*
 * Shows a GPON physical-layer record in three grids. The grids are prepared before the decoded
 * view is drawn, and sized afterwards so that the widths can follow the content.
 */
#include "gponfirstpage.h"

#include "../isdn/isdnpage.h"
#include "gponfirst_data.h"
#include "hmp5.h"
#include "mptypes.h"
#include "opticalresource.h"

CGponPL::CGponPL(CWnd* pParent) : CMDlgView(IDD_GPON_PHYSICAL_FIRST, pParent) {}

CGponPL::~CGponPL() = default;

void CGponPL::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PON_PL_CONFIG_GRID, m_gridConfig);
    DDX_Control(pDX, IDC_PON_PL_RESULT_GRID, m_gridResult);
    DDX_Control(pDX, IDC_PON_PL_VLAN_GRID, m_gridVlan);
}

BOOL CGponPL::OnInitDialog() {
    CMDlgView::OnInitDialog();
    SetUpPonGrid(m_gridConfig);
    SetUpPonGrid(m_gridResult);
    SetUpPonGridColumns(m_gridVlan, 0, {});
    if (m_pContainer) {
        const CMpRecordReader record(reinterpret_cast<const BYTE*>(m_pRecord), m_pContainer->GetVersion());
        const GponFirstView view = DecodeGponFirst(record);
        // An unknown record type passes a null table, which keeps it distinct from a known record
        // whose VLAN table is empty.
        DrawPhysicalGrids({m_gridConfig, m_gridResult, m_gridVlan}, record, view.config, view.result,
                          view.endCause, view.known ? &view.vlan : nullptr);
    }
    SizePonGrid(m_gridConfig);
    SizePonGrid(m_gridResult);
    // The sizing is skipped when the grid has no window.
    if (m_gridVlan.GetSafeHwnd()) {
        m_gridVlan.SetRowHeights(18);
        // The grid was set up with 0 columns, so there may be nothing to size if no table was
        // drawn.
        if (m_gridVlan.GetColumnCount() > 0) m_gridVlan.AutoSizeColumns(TRUE);
    }
    UpdateData(FALSE);
    return TRUE;
}

MP_PAGE_CLASS(CGponPL, MpCreatePage<CGponPL>, MpPlainFilter, IsdnCsvExport<ExportGponFirstCsv>);
