/*
 * Shows a traffic generator record in three grids: configuration, Tx/Rx and results. OnInitDialog
 * sets up the headings, decodes the record once for the grid and spreads the row groups over the
 * three, then sets the column widths. ExportCsv hands the record to the shared IP export with
 * WriteTrafficGenCsv as its writer.
 */
#include "trafficgenpage.h"

#include "iptestresource.h"
#include "trafficgen_data.h"

CTrafficGen::CTrafficGen(CWnd* pParent) : CMDlgView(IDD_IP_TRAFFIC_GEN, pParent) {}

void CTrafficGen::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TRAFFIC_GEN_CONFIG_GRID, m_gridConfig);
    DDX_Control(pDX, IDC_TRAFFIC_GEN_TXRX_GRID, m_gridTxRx);
    DDX_Control(pDX, IDC_TRAFFIC_GEN_RESULT_GRID, m_gridResult);
}

BOOL CTrafficGen::OnInitDialog() {
    CMDlgView::OnInitDialog();
    SetupIpGrid(m_gridTxRx, {CString(), u"Tx", u"Rx"});
    SetupIpGrid(m_gridResult, {IpText(IDS_IP_PARAMETER), IpText(IDS_IP_VALUE)});
    SetupIpGrid(m_gridConfig, {IpText(IDS_IP_PARAMETER), IpText(IDS_IP_VALUE)});
    if (m_pContainer) {
        TrafficGenRows rows(IpOut::Grid);
        DecodeTrafficGen(IpRecordBody(m_pRecord, m_pContainer->GetVersion()), IpWholeType(m_pRecord), rows);
        FillIpGrid(&m_gridConfig, rows.config);
        FillIpGrid(&m_gridTxRx, rows.txRxError);
        for (const TrafficGenTxRx& row : rows.txRx) {
            // The row count is the index of the next free row, so each row goes below the headings
            // and whatever is already there.
            const int r = m_gridTxRx.GetRowCount();
            m_gridTxRx.SetRowCount(r + 1);
            m_gridTxRx.SetItemText(r, 0, row.label);
            m_gridTxRx.SetItemText(r, 1, row.tx);
            m_gridTxRx.SetItemText(r, 2, row.rx);
        }
        // Stays at -1 for layouts without the state and for tests without results, and then the
        // row is left out.
        if (rows.destination >= 0) {
            // OK black on green, FAIL white on red, any other state uncoloured.
            m_gridResult.SetRowCount(2);
            m_gridResult.SetItemText(1, 0, u"Destination reached:");
            // The colour calls name no cell; they act on the one chosen here, row 1, column 1.
            m_gridResult.m_nRow = 1;
            m_gridResult.m_nCol = 1;
            const CString state = TrafficGenDestinationText(rows.destination);
            if (rows.destination == 1) {
                m_gridResult.SetCellBkColor(RGB(0, 255, 0));
                m_gridResult.SetCellTextColor(RGB(0, 0, 0));
            } else if (rows.destination == 2 || rows.destination == 4) {
                m_gridResult.SetCellBkColor(RGB(255, 0, 0));
                m_gridResult.SetCellTextColor(RGB(255, 255, 255));
            }
            m_gridResult.SetItemText(1, 1, state);
        }
        // Has to follow the destination row, whose SetRowCount(2) would cut off rows filled in
        // earlier.
        FillIpGrid(&m_gridResult, rows.result);
    }
    FinishIpGrid(m_gridTxRx, 180, 183);
    // The third column gets its width separately and matches the Tx column's 183.
    m_gridTxRx.SetColWidth(2, 183);
    FinishIpGrid(m_gridResult, 180, 367);
    FinishIpGrid(m_gridConfig, 180, 367);
    UpdateData(FALSE);
    return TRUE;
}

BOOL CTrafficGen::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container,
                            int* toneCount) {
    return IpCsvExport<IpRecordCsv<IpRecordBody, WriteTrafficGenCsv>>(target, record, container, toneCount);
}

// Stored little-endian: nothing to convert, and a flagged record keeps its
// flag (headings and the title line only).
MP_PAGE_CLASS(CTrafficGen, MpCreatePage<CTrafficGen>, MpPlainFilter, CTrafficGen::ExportCsv);
