#include "physicallayerpage.h"

#include "../isdn/isdnpage.h"
#include "hmp5.h"
#include "mptypes.h"
#include "opticalresource.h"
#include "physicallayer_data.h"
#include "poncodes.h"
#include "resultblocks.h"

namespace {

void SetUpGrid(CSpreadSheet& grid, int columns, std::initializer_list<UINT> headers) {
    if (!grid.GetSafeHwnd()) return;
    grid.SetListMode(TRUE);
    grid.SetColumnCount(2);
    grid.SetRowCount(1);
    grid.SetFixedRowCount(1);
    grid.SetColumnCount(columns);
    int col = 0;
    for (UINT id : headers)
        grid.SetItemText(0, col++, OpticalText(id));
}

void SizeGrid(CSpreadSheet& grid) {
    if (!grid.GetSafeHwnd()) return;
    grid.SetRowHeights(18);
    grid.SetColWidth(0, 210);
    grid.SetColWidth(1, 342);
}

} // namespace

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
    SetUpGrid(m_gridConfig, 2, {59466, 59467});
    SetUpGrid(m_gridResult, 2, {59466, 59467});
    SetUpGrid(m_gridVlan, 4, {});
    SetUpGrid(m_gridOlt, 2, {7474, 6077});
    SetUpGrid(m_gridOnt, 3, {7475, 6078, 6077});
    SetUpGrid(m_gridCable, 2, {7476});
    if (m_pContainer) {
        const CMpRecordReader record(reinterpret_cast<const BYTE*>(m_pRecord), m_pContainer->GetVersion());
        const PonPhysicalView view = DecodePonPhysical(record);
        int row = 1;
        DrawPonRows(m_gridConfig, view.config, &row);
        row = 1;
        DrawPonRows(m_gridResult, view.result, &row);
        if (view.endCause >= 0) ::FillGridEndCause(record, size_t(view.endCause), &m_gridResult, &row);
        for (CSpreadSheet* grid : {&m_gridOlt, &m_gridOnt, &m_gridCable}) {
            row = 1;
            const PonRows& rows = grid == &m_gridOlt ? view.olt : grid == &m_gridOnt ? view.ont : view.cable;
            DrawPonRows(*grid, rows, &row);
        }
        if (view.known) FillGridVlanTable(m_gridVlan, view.vlan);
    }
    for (CSpreadSheet* grid : {&m_gridConfig, &m_gridResult, &m_gridVlan, &m_gridOlt, &m_gridOnt, &m_gridCable})
        SizeGrid(*grid);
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
