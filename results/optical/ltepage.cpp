/*
 * Shows the LTE connection results in three grids and the LTE cell scan in one. Each page binds
 * its grids in DoDataExchange, and OnInitDialog sets them up, decodes the record and draws the
 * texts before the final sizing. The decoding is shared with the CSV exports registered at the
 * end, so a change to a decoder alters both outputs.
 */
#include "ltepage.h"

#include "../isdn/isdnpage.h"
#include "hmp5.h"
#include "lte_data.h"
#include "ltescan_data.h"
#include "mptypes.h"
#include "opticalresource.h"
#include "poncodes.h"
#include "ponrows.h"
#include "resultblocks.h"

CLtePL::CLtePL(CWnd* pParent) : CMDlgView(IDD_LTE, pParent) {}

CLtePL::~CLtePL() = default;

void CLtePL::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LTE_CONFIG_GRID, m_gridConfig);
    DDX_Control(pDX, IDC_LTE_RESULT_GRID, m_gridResult);
    DDX_Control(pDX, IDC_LTE_CARRIER_GRID, m_gridCarrier);
}

BOOL CLtePL::OnInitDialog() {
    CMDlgView::OnInitDialog();
    SetUpPonGrid(m_gridConfig);
    SetUpPonGrid(m_gridResult);
    SetUpPonGridColumns(m_gridCarrier, 3, {});
    // Row 0 holds the titles of the two value columns, so the rows drawn below start at 1.
    if (m_gridCarrier.GetSafeHwnd()) {
        m_gridCarrier.SetItemText(0, 1, OpticalText(61701));
        m_gridCarrier.SetItemText(0, 2, OpticalText(61702));
    }
    // The container supplies the version the reader needs; without it the grids stay empty but are
    // still sized.
    if (m_pContainer) {
        const CMpRecordReader record(reinterpret_cast<const BYTE*>(m_pRecord), m_pContainer->GetVersion());
        const LteView view = DecodeLte(record);
        int row = 1;
        DrawPonRows(m_gridConfig, view.config, &row);
        row = 1;
        DrawPonRows(m_gridResult, view.result, &row);
        // The carrier grid has its own counter because row must keep its place in the result grid,
        // where the end cause is added next.
        int carrierRow = 1;
        DrawPonRows(m_gridCarrier, view.carrier, &carrierRow);
        if (view.endCause >= 0 && m_gridResult.GetSafeHwnd())
            ::FillGridEndCause(record, size_t(view.endCause), &m_gridResult, &row);
    }
    SizePonGrid(m_gridConfig);
    SizePonGrid(m_gridResult);
    SizePonGrid(m_gridCarrier, {210, 171});
    // The call above passes widths for two columns only; the third gets the same 171 as the
    // second, so downlink and uplink match.
    if (m_gridCarrier.GetSafeHwnd()) m_gridCarrier.SetColWidth(2, 171);
    UpdateData(FALSE);
    return TRUE;
}

CLteScan::CLteScan(CWnd* pParent) : CMDlgView(IDD_LTE_SCAN, pParent) {}

CLteScan::~CLteScan() = default;

void CLteScan::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LTE_SCAN_GRID, m_gridCells);
}

BOOL CLteScan::OnInitDialog() {
    CMDlgView::OnInitDialog();
    CSpreadSheet& grid = m_gridCells;
    if (!grid.GetSafeHwnd()) return TRUE;
    // The column count is left open here, as it depends on the record: six for the cell table, two
    // for the test error.
    SetUpPonGridColumns(grid, 0, {});
    if (m_pContainer) {
        const CMpRecordReader record(reinterpret_cast<const BYTE*>(m_pRecord), m_pContainer->GetVersion());
        const LteScanView view = DecodeLteScan(record);
        if (view.table) {
            grid.SetColumnCount(6);
            for (int c = 0; c < 6; ++c)
                grid.SetItemText(0, c, LteScanHeaders()[size_t(c)]);
            int row = 1;
            // A count of 0 also leaves view.cells empty, so the loop below adds nothing and this
            // text keeps row 1.
            if (record.GetByte(0) == 0) {
                grid.SetRowCount(2);
                grid.SetItemText(1, 0, u"No cells found!");
            }
            for (const auto& cell : view.cells) {
                // Row 0 is the header, so the count is one above the row index: three cells end at
                // row 3 with a row count of 4.
                grid.SetRowCount(row + 1);
                for (int c = 0; c < 6; ++c)
                    grid.SetItemText(row, c, cell[size_t(c)]);
                ++row;
            }
        } else if (view.known) {
            grid.SetColumnCount(2);
            grid.SetRowCount(2);
            int row = 1;
            FillGridTestError(record, kLteScanErrorBlock, &grid, &row, 0);
        }
    }
    grid.SetRowHeights(18);
    grid.AutoSizeColumns(TRUE);
    UpdateData(FALSE);
    return TRUE;
}

MP_PAGE_CLASS(CLtePL, MpCreatePage<CLtePL>, MpPlainFilter, IsdnCsvExport<ExportLteCsv>);
MP_PAGE_CLASS(CLteScan, MpCreatePage<CLteScan>, MpPlainFilter, IsdnCsvExport<ExportLteScanCsv>);
