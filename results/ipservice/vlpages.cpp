/*
 * Connects the decoders of the virtual-line records to dialogs and CSV export. The two one-grid
 * pages hand their decoder to the base class constructor, while the BGP page fills three grids
 * itself in OnInitDialog. Export does not pass through a page object: each static ExportCsv names
 * a record reader and a writer as template arguments, and the registrations at the end tie it to
 * its page class.
 */
#include "vlpages.h"

#include "../media/vlan/vlanresource.h"
#include "ipserviceresource.h"
#include "ipservicestrings.h"
#include "resultblocks.h"
#include "vlassign_data.h"
#include "vlbgp_data.h"

CVLAssignBras::CVLAssignBras(CWnd* pParent)
    : CIpOneGridPage(IDD_VL_BRAS, pParent, IDC_MEDIA_SINGLE_GRID, 372, DecodeVlBras, 180, false) {}

BOOL CVLAssignBras::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount) {
    return IpCsvExport<IpRecordCsv<IpRecordBody, WriteVlBrasCsv>>(target, record, container, toneCount);
}

CVLAssignedIPv6::CVLAssignedIPv6(CWnd* pParent)
    : CIpOneGridPage(IDD_VL_ASSIGNED, pParent, IDC_MEDIA_SINGLE_GRID, 372, DecodeVlIpv6, 180, false) {}

BOOL CVLAssignedIPv6::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container,
                                int* toneCount) {
    return IpCsvExport<IpRecordCsv<IpRecordBody, WriteVlIpv6Csv>>(target, record, container, toneCount);
}

CVLBgpd::CVLBgpd(CWnd* pParent) : CMDlgView(IDD_VL_BGP, pParent) {}

// OnInitDialog uses these members straight after the base class call, so that call has to come
// first: a grid must be attached to its control before it is set up.
void CVLBgpd::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_IPS_CONFIG_GRID, m_gridConfig);
    DDX_Control(pDX, IDC_IPS_RESULT_GRID, m_gridResult);
    DDX_Control(pDX, IDC_IPS_ROUTE_GRID, m_gridRoutes);
}

BOOL CVLBgpd::OnInitDialog() {
    CMDlgView::OnInitDialog();
    const CString parameter = IpText(IDS_IP_PARAMETER), value = IpText(IDS_IP_VALUE);
    SetupIpGrid(m_gridConfig, {parameter, value});
    SetupIpGrid(m_gridResult, {parameter, value});
    SetupIpGrid(m_gridRoutes, {CString(), IpText(IDS_IPS_BGP_ROUTES), IpText(IDS_IPS_BGP_NEXT_HOP)});
    // Without a container, or with another type word, no record data goes into the grids; they are
    // still set up and finished.
    if (m_pContainer && IpWholeType(m_pRecord) == kVlBgpType) {
        const IpBytes body = IpRecordBody(m_pRecord, m_pContainer->GetVersion());
        IpItems config(IpOut::Grid), result(IpOut::Grid);
        // The framework's block function draws into the grid itself, so the settings go in as a
        // writer and not as ready rows; the export uses DecodeVlBgpSettingsCsv instead.
        config.AddBlockWriters(body, 0, MP_BGP_SETTINGS_BLOCK, [](const BYTE* block, CGridCtrl* grid, int* row) {
            FillGridBgpSettings(block, grid, row, FALSE);
        }, nullptr);
        FillIpGrid(&m_gridConfig, config);
        DecodeVlBgpResult(body, result);
        FillIpGrid(&m_gridResult, result);
        const std::vector<VlBgpRoute> routes = DecodeVlBgpRoutes(body);
        // Row 0 is the header, so route i goes to row i + 1: three routes need four rows.
        m_gridRoutes.SetRowCount(int(routes.size()) + 1);
        for (size_t i = 0; i < routes.size(); ++i)
            for (int c = 0; c < 3; ++c)
                m_gridRoutes.SetItemText(int(i) + 1, c, routes[i][size_t(c)]);
    }
    FinishIpGrid(m_gridConfig, 180, 372);
    FinishIpGrid(m_gridResult, 180, 372);
    FinishIpGrid(m_gridRoutes, 18, 284);
    m_gridRoutes.SetColWidth(2, 250);
    UpdateData(FALSE);
    return TRUE;
}

BOOL CVLBgpd::ExportCsv(const MpCsvTarget& target, tagMpRecord* record, CHmp5* container, int* toneCount) {
    return IpCsvExport<IpRecordCsv<IpRecordBody, WriteVlBgpCsv>>(target, record, container, toneCount);
}

// The records are stored little-endian: nothing to convert.
MP_PAGE_CLASS(CVLAssignBras, MpCreatePage<CVLAssignBras>, MpPlainFilter, CVLAssignBras::ExportCsv);
MP_PAGE_CLASS(CVLAssignedIPv6, MpCreatePage<CVLAssignedIPv6>, MpPlainFilter, CVLAssignedIPv6::ExportCsv);
MP_PAGE_CLASS(CVLBgpd, MpCreatePage<CVLBgpd>, MpPlainFilter, CVLBgpd::ExportCsv);
