/*
 * Shows a decoded physical-layer record in six grids; the GPON and XPON pages share this one class
 * because the decoder settles their differences. On opening, the grids get their columns, then the
 * rows, and their sizes last. The registrations at the end give both page classes the same CSV
 * export.
 */
#include "physicallayerpage.h"

#include "../isdn/isdnpage.h"
#include "hmp5.h"
#include "mptypes.h"
#include "opticalresource.h"
#include "physicallayer_data.h"
#include "poncodes.h"

CPonPhysicalPage::CPonPhysicalPage(CWnd* pParent) : CMDlgView(IDD_PON_PHYSICAL, pParent) {}

CPonPhysicalPage::~CPonPhysicalPage() = default;

void CPonPhysicalPage::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PON_PL_CONFIG_GRID, m_gridConfig);
    DDX_Control(pDX, IDC_PON_PL_RESULT_GRID, m_gridResult);
    DDX_Control(pDX, IDC_PON_PL_VLAN_GRID, m_gridVlan);
    DDX_Control(pDX, IDC_PON_PL_OLT_GRID, m_gridOlt);
    DDX_Control(pDX, IDC_PON_PL_ONT_GRID, m_gridOnt);
    DDX_Control(pDX, IDC_PON_PL_CABLE_GRID, m_gridCable);
}

BOOL CPonPhysicalPage::OnInitDialog() {
    CMDlgView::OnInitDialog();
    SetUpPonGrid(m_gridConfig);
    SetUpPonGrid(m_gridResult);
    SetUpPonGridColumns(m_gridVlan, 4, {});
    SetUpPonGridColumns(m_gridOlt, 2, {7474, 6077});
    SetUpPonGridColumns(m_gridOnt, 3, {7475, 6078, 6077});
    SetUpPonGridColumns(m_gridCable, 2, {7476});
    // Without a container there is no version to read the record with, so the grids keep only
    // their headers.
    if (m_pContainer) {
        const CMpRecordReader record(reinterpret_cast<const BYTE*>(m_pRecord), m_pContainer->GetVersion());
        const PonPhysicalView view = DecodePonPhysical(record);
        // A null table leaves the VLAN grid untouched for an unknown type, while a known record
        // with no entries still gets the column titles.
        DrawPhysicalGrids({m_gridConfig, m_gridResult, m_gridVlan}, record, view.config, view.result,
                          view.endCause, view.known ? &view.vlan : nullptr);
        int row = 1;
        DrawPonRows(m_gridOlt, view.olt, &row);
        row = 1;
        DrawPonRows(m_gridOnt, view.ont, &row);
        row = 1;
        DrawPonRows(m_gridCable, view.cable, &row);
    }
    for (CSpreadSheet* grid :
         {&m_gridConfig, &m_gridResult, &m_gridVlan, &m_gridOlt, &m_gridOnt, &m_gridCable})
        SizePonGrid(*grid);
    // Must follow SizePonGrid, so that these widths for the receive and transmit columns are the
    // ones that last.
    if (m_gridOnt.GetSafeHwnd()) {
        m_gridOnt.SetColWidth(1, 171);
        m_gridOnt.SetColWidth(2, 171);
    }
    if (m_gridVlan.GetSafeHwnd() && m_gridVlan.GetColumnCount() > 0) m_gridVlan.AutoSizeColumns(TRUE);
    UpdateData(FALSE);
    return TRUE;
}

MP_PAGE_CLASS(CGponPL05, MpCreatePage<CGponPL05>, MpPlainFilter, IsdnCsvExport<ExportPonPhysicalCsv>);
MP_PAGE_CLASS(CXponPL, MpCreatePage<CXponPL>, MpPlainFilter, IsdnCsvExport<ExportPonPhysicalCsv>);
