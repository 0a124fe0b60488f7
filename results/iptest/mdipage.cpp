/*
 * Shows an MDI record in four grids and registers the page, its export and the byte-order
 * converters of the two older types. On opening, the record is located by MdiRecordData and
 * decoded once by DecodeMdi, and the rows are copied into the grids. The page keeps no decoded
 * data besides what the grids hold.
 */
#include "mdipage.h"

#include "iptestresource.h"
#include "mdi_data.h"

CMdiAnalysis::CMdiAnalysis(CWnd* pParent) : CMDlgView(IDD_IP_MDI, pParent) {}

void CMdiAnalysis::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MDI_CONFIG_GRID, m_gridConfig);
    DDX_Control(pDX, IDC_MDI_RESULT_GRID, m_gridResult);
    DDX_Control(pDX, IDC_MDI_STATISTICS_GRID, m_gridStatistics);
    DDX_Control(pDX, IDC_MDI_PID_GRID, m_gridPids);
}

BOOL CMdiAnalysis::OnInitDialog() {
    CMDlgView::OnInitDialog();
    const CString parameter = IpText(IDS_IP_PARAMETER), value = IpText(IDS_IP_VALUE);
    SetupIpGrid(m_gridConfig, {parameter, value});
    SetupIpGrid(m_gridResult, {parameter, value});
    SetupIpGrid(m_gridStatistics, {parameter, u"Min.", u"Avg.", u"Max."});
    SetupIpGrid(m_gridPids, {u"PID", u"Type"});
    // Without a container the type becomes 0, which is no MDI type, so the grids keep their
    // headings and get no rows.
    const WORD type = m_pContainer ? IpWholeType(m_pRecord) : 0;
    if (IsMdiType(type)) {
        const MdiRows rows = DecodeMdi(MdiRecordData(m_pRecord, m_pContainer->GetVersion()), type);
        FillIpGrid(&m_gridConfig, rows.settings);
        FillIpGrid(&m_gridResult, rows.result);
        // Row 0 holds the headings, hence one row more than the data and the + 1 when filling.
        m_gridStatistics.SetRowCount(int(rows.statistics.size()) + 1);
        for (size_t r = 0; r < rows.statistics.size(); ++r)
            for (int c = 0; c < 4; ++c)
                m_gridStatistics.SetItemText(int(r) + 1, c, rows.statistics[r][size_t(c)]);
        m_gridPids.SetRowCount(int(rows.pids.size()) + 1);
        for (size_t r = 0; r < rows.pids.size(); ++r)
            for (int c = 0; c < 2; ++c)
                m_gridPids.SetItemText(int(r) + 1, c, rows.pids[r][size_t(c)]);
        // Set when exit rows replaced the results; a type 261 test error leaves both grids visible
        // but without data rows.
        if (rows.statisticsHidden) {
            m_gridStatistics.ShowWindow(SW_HIDE);
            m_gridPids.ShowWindow(SW_HIDE);
        }
    }
    FinishIpGrid(m_gridConfig, 150, 402);
    FinishIpGrid(m_gridResult, 200, 352);
    FinishIpGrid(m_gridPids, 150, 402);
    m_gridStatistics.SetRowHeights(18);
    m_gridStatistics.AutoSizeColumns(TRUE);
    UpdateData(FALSE);
    return TRUE;
}

BOOL CMdiAnalysis::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount) {
    // The locator and the writer go in as a pair: MdiRecordData must supply the block whose
    // offsets WriteMdiCsv expects.
    return IpCsvExport<IpRecordCsv<MdiRecordData, WriteMdiCsv>>(target, record, container, toneCount);
}

MP_PAGE_CLASS(CMdiAnalysis, MpCreatePage<CMdiAnalysis>, MpPlainFilter, CMdiAnalysis::ExportCsv);
// 96 and 104 come big-endian from the tester; their data starts at record
// byte 4 in either container version.
MP_BYTE_ORDER_FROM_BYTE4(96, SwapMdiRecord96);
MP_BYTE_ORDER_FROM_BYTE4(104, SwapMdiRecord104);
