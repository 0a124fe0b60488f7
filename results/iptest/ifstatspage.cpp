/*
 * Shows the decoded interface statistics in three grids, one for each section, and registers the
 * page together with its CSV export. The dialog set-up gives each grid its heading row, decodes
 * the record if there is a container, switches the visible controls by the sections found and then
 * appends the rows. The export reads the same record body through the CSV writer, without using
 * the grids.
 */
#include "ifstatspage.h"

#include "ifstats_data.h"
#include "iptestresource.h"

CIfStatistics::CIfStatistics(CWnd* pParent) : CMDlgView(IDD_IP_IF_STATISTICS, pParent) {}

void CIfStatistics::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_IFSTATS_IP_GRID, m_gridIp);
    DDX_Control(pDX, IDC_IFSTATS_PPP_GRID, m_gridPpp);
    DDX_Control(pDX, IDC_IFSTATS_ETHERNET_GRID, m_gridEthernet);
    DDX_Control(pDX, IDC_IFSTATS_ETHERNET_LABEL, m_labelEthernet);
    DDX_Control(pDX, IDC_IFSTATS_IP_LABEL, m_labelIp);
    DDX_Control(pDX, IDC_IFSTATS_PPP_LABEL, m_labelPpp);
}

BOOL CIfStatistics::OnInitDialog() {
    CMDlgView::OnInitDialog();
    // Indexed by section number below, so the order has to stay that of IfSection.
    CSpreadSheet* grids[kIfSections] = {&m_gridIp, &m_gridPpp, &m_gridEthernet};
    for (CSpreadSheet* grid : grids)
        SetupIpGrid(*grid, {IpText(IDS_IP_PARAMETER), CString(u"Tx"), CString(u"Rx")});
    if (m_pContainer) {
        const IfStatistics stats =
            DecodeIfStatistics(IpRecordBody(m_pRecord, m_pContainer->GetVersion()), IpWholeType(m_pRecord));
        // IP and Ethernet take turns in being shown: a present IP section hides the Ethernet label
        // and grid. The hidden grid is still filled by the loop below.
        if (stats.present[kIfIp]) {
            m_labelEthernet.ShowWindow(SW_HIDE);
            m_gridEthernet.ShowWindow(SW_HIDE);
            m_labelIp.ShowWindow(SW_SHOW);
            m_gridIp.ShowWindow(SW_SHOW);
        }
        if (stats.present[kIfPpp]) {
            m_labelPpp.ShowWindow(SW_SHOW);
            m_gridPpp.ShowWindow(SW_SHOW);
        }
        for (int section = 0; section < kIfSections; ++section) {
            CSpreadSheet* grid = grids[section];
            for (const auto& row : stats.rows[section]) {
                // The current row count is the index of the next free row, so the first data row
                // becomes 1, below the heading row.
                const int r = grid->GetRowCount();
                grid->SetRowCount(r + 1);
                for (int c = 0; c < 3; ++c)
                    grid->SetItemText(r, c, row[size_t(c)]);
            }
        }
    }
    for (CSpreadSheet* grid : grids) {
        grid->SetRowHeights(18);
        grid->SetColWidth(0, 150);
        grid->SetColWidth(1, 199);
        grid->SetColWidth(2, 199);
    }
    UpdateData(FALSE);
    return TRUE;
}

BOOL CIfStatistics::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container,
                              int* toneCount) {
    return IpCsvExport<IpRecordCsv<IpRecordBody, WriteIfStatisticsCsv>>(target, record, container, toneCount);
}

MP_PAGE_CLASS(CIfStatistics, MpCreatePage<CIfStatistics>, MpPlainFilter, CIfStatistics::ExportCsv);
