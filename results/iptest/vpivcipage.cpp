/*
 * Shows a VPI/VCI scan from either an older protocol's block or a container record. OnInitDialog
 * picks the source, has it decoded once, and then fills the result area in one of three ways: a
 * grid with a column per pair, a single error text, or rows of test errors.
 */
#include "vpivcipage.h"

#include "iptestresource.h"
#include "measprot.h"
#include "vpivci_data.h"

CVpiVciScan::CVpiVciScan(CWnd* pParent) : CMDlgView(IDD_IP_VPIVCI, pParent) {}

// Only the type 49 block is looked for in an older protocol; type 271 reaches the page through a
// container.
BOOL CVpiVciScan::HasData(CMeasureProtocol* pProtocol) {
    return pProtocol && pProtocol->GetBlock(MP_VPI_VCI_SCAN_TYPE) != nullptr;
}

void CVpiVciScan::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_VPIVCI_ERROR, m_wndError);
    DDX_Text(pDX, IDC_VPIVCI_ERROR, m_strError);
    DDX_Control(pDX, IDC_VPIVCI_CONFIG_GRID, m_gridConfig);
    DDX_Control(pDX, IDC_VPIVCI_RESULT_GRID, m_gridResult);
}

BOOL CVpiVciScan::OnInitDialog() {
    // The base call comes first because the grids must be bound to their controls before they are
    // set up.
    CMDlgView::OnInitDialog();
    SetupIpGrid(m_gridConfig, {IpText(IDS_IP_PARAMETER), IpText(IDS_IP_VALUE)});
    SetupIpGrid(m_gridResult, {IpText(IDS_IP_PARAMETER), CString()});
    WORD type = 0;
    IpBytes body;
    // A protocol takes precedence over a container. If neither supplies a body, the type stays 0,
    // the decoder reports nothing known and the result grid gets no rows.
    if (s_pMeasureProtocol) {
        body = IpOldBlock(s_pMeasureProtocol, MP_VPI_VCI_SCAN_TYPE);
        if (body.data) type = MP_VPI_VCI_SCAN_TYPE;
    } else if (m_pContainer) {
        type = IpWholeType(m_pRecord);
        body = IpRecordBody(m_pRecord, m_pContainer->GetVersion());
    }
    IpItems config(IpOut::Grid), failure(IpOut::Grid);
    const VpiVciScan scan = DecodeVpiVciScan(body, type, config, failure);
    FillIpGrid(&m_gridConfig, config);
    if (scan.results) {
        // One column for the labels plus one per pair; the three rows are heading, VPI and VCI. A
        // scan that found nothing keeps just the label column.
        const int columns = int(scan.vpi.size()) + 1;
        m_gridResult.SetColumnCount(columns);
        m_gridResult.SetRowCount(3);
        m_gridResult.SetItemText(1, 0, IpText(59664));
        m_gridResult.SetItemText(2, 0, IpText(59665));
        const CString value = IpText(IDS_IP_VALUE);
        for (size_t i = 0; i < scan.vpi.size(); ++i) {
            CString heading;
            // Headings count from 1, so entry 0 stands in column 1 under number 1.
            heading.Format(u"%s %u", value.GetString(), unsigned(i + 1));
            m_gridResult.SetItemText(0, int(i) + 1, heading);
            m_gridResult.SetItemText(1, int(i) + 1, scan.vpi[i]);
            m_gridResult.SetItemText(2, int(i) + 1, scan.vci[i]);
        }
        CRect client;
        m_gridResult.GetClientRect(&client);
        const std::vector<int> widths = VpiVciColumnWidths(client.Width(), columns);
        for (size_t c = 0; c < widths.size(); ++c)
            m_gridResult.SetColWidth(int(c), widths[c]);
    } else if (scan.failed49) {
        // The text is only stored here; the UpdateData call at the end carries it into the control
        // that now takes the grid's place.
        m_strError = scan.errorText;
        m_gridResult.ShowWindow(SW_HIDE);
        m_wndError.ShowWindow(SW_SHOW);
    } else {
        FillIpGrid(&m_gridResult, failure);
    }
    FinishIpGrid(m_gridConfig, 150, 397);
    // The result grid gets only its row heights here, since its column widths depend on the number
    // of pairs and were set above.
    m_gridResult.SetRowHeights(18);
    UpdateData(FALSE);
    return TRUE;
}

BOOL CVpiVciScan::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container,
                            int* toneCount) {
    return IpCsvExport<IpRecordCsv<IpRecordBody, WriteVpiVciScanCsv>>(target, record, container, toneCount);
}

MP_PAGE_CLASS(CVpiVciScan, MpCreatePage<CVpiVciScan>, MpPlainFilter, CVpiVciScan::ExportCsv);
MP_BYTE_ORDER(MP_VPI_VCI_SCAN_TYPE, SwapVpiVciRecord49);
