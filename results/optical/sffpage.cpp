/*
 * Binds the grids of the SFP pages to their controls and fills them from one decoded record. The
 * two page classes differ in the template and control ids they pass to the base class, which does
 * the rest: DoDataExchange attaches the grids, then OnInitDialog sets up the columns, decodes the
 * record, draws its rows and sets the widths. The grids need their windows first, so the base
 * OnInitDialog call has to stay ahead of the set-up.
 */
#include "sffpage.h"

#include "../isdn/isdnpage.h"
#include "hmp5.h"
#include "mptypes.h"
#include "opticalresource.h"
#include "poncodes.h"
#include "sff_data.h"

namespace {

// Two columns, no fixed row: the rows start at row 0.
void SetUpSffGrid(CSpreadSheet& grid) {
    if (!grid.GetSafeHwnd()) return;
    grid.SetListMode(TRUE);
    grid.SetColumnCount(2);
    grid.SetRowCount(0);
}

} // namespace

CSffPage::CSffPage(UINT templateId, const SffGridIds& ids, CWnd* pParent)
    : CMDlgView(templateId, pParent), m_ids(ids) {}

CSffPage::~CSffPage() = default;

CSff8472::CSff8472(CWnd* pParent)
    : CSffPage(IDD_SFF8472,
               {IDC_SFF_MODULE_GRID, 0, IDC_SFF_LINK_GRID, IDC_SFF_DIAG_GRID, IDC_SFF_POWER_GRID}, pParent) {}

CSff8472_02::CSff8472_02(CWnd* pParent)
    : CSffPage(IDD_SFF8472_02,
               {IDC_SFF02_MODULE_GRID, IDC_SFF02_OPTICS_GRID, IDC_SFF_LINK_GRID, IDC_SFF_DIAG_GRID,
                IDC_SFF02_POWER_GRID},
               pParent) {}

void CSffPage::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, m_ids.module, m_gridModule);
    // With id 0 the optics grid gets no window. OnInitDialog still passes it on with the others,
    // which is why SetUpSffGrid tests the handle.
    if (m_ids.optics) DDX_Control(pDX, m_ids.optics, m_gridOptics);
    DDX_Control(pDX, m_ids.links, m_gridLinks);
    DDX_Control(pDX, m_ids.diagnostics, m_gridDiagnostics);
    DDX_Control(pDX, m_ids.power, m_gridPower);
}

BOOL CSffPage::OnInitDialog() {
    CMDlgView::OnInitDialog();
    SetUpPonGrid(m_gridModule);
    for (CSpreadSheet* grid : {&m_gridOptics, &m_gridLinks, &m_gridDiagnostics})
        SetUpSffGrid(*grid);
    SetUpPonGridColumns(m_gridPower, 3, {});
    if (m_gridPower.GetSafeHwnd()) {
        m_gridPower.SetItemText(0, 1, OpticalText(5140));
        m_gridPower.SetItemText(0, 2, OpticalText(5141));
    }
    if (m_pContainer) {
        const SffView view =
            DecodeSff(CMpRecordReader(reinterpret_cast<const BYTE*>(m_pRecord), m_pContainer->GetVersion()));
        // Row 0 of the module and power grids holds the headings; the three grids between them
        // have none and start at 0.
        int row = 1;
        DrawPonRows(m_gridModule, view.module, &row);
        for (auto [grid, rows] : {std::pair{&m_gridOptics, &view.optics}, std::pair{&m_gridLinks, &view.links},
                                  std::pair{&m_gridDiagnostics, &view.diagnostics}}) {
            row = 0;
            DrawPonRows(*grid, *rows, &row);
        }
        row = 1;
        DrawPonRows(m_gridPower, view.power, &row);
        if (view.powerHidden && m_gridPower.GetSafeHwnd()) m_gridPower.ShowWindow(SW_HIDE);
    }
    for (CSpreadSheet* grid : {&m_gridModule, &m_gridOptics, &m_gridLinks, &m_gridDiagnostics, &m_gridPower})
        SizePonGrid(*grid, {180, 372});
    // The two value columns share the 372 that the other grids give to one: 186 + 186.
    if (m_gridPower.GetSafeHwnd()) {
        m_gridPower.SetColWidth(1, 186);
        m_gridPower.SetColWidth(2, 186);
    }
    UpdateData(FALSE);
    return TRUE;
}

MP_PAGE_CLASS(CSff8472, MpCreatePage<CSff8472>, MpPlainFilter, IsdnCsvExport<ExportSffCsv>);
MP_PAGE_CLASS(CSff8472_02, MpCreatePage<CSff8472_02>, MpPlainFilter, IsdnCsvExport<ExportSffCsv>);
