/*
 * Fills the three WLAN scan grids once from a working copy of the page's record and, on later grid
 * notifications, passes the clicked row to LinkFrom, which selects the related rows. The working
 * copy m_work connects the two phases: its layout stays null when the record could not be loaded,
 * and linking is then off. The page classes registered at the end share this behaviour and differ
 * here only in their CSV export.
 */
#include "wlanscanpage.h"

#include "../../copper/copperpage.h"
#include "../../isdn/isdnpage.h"
#include "../mediapage.h"
#include "../mediaresource.h"
#include "mptypes.h"
#include "resultblocks.h"
#include "wlanscan_data.h"
#include "wlantexts.h"

CWlanScanPage::CWlanScanPage(CWnd* pParent) : CMDlgView(IDD_WLAN_SCAN, pParent) {}

CWlanScanPage::~CWlanScanPage() = default;

void CWlanScanPage::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_WLAN_SCAN_NETWORKS, m_gridNetworks);
    DDX_Control(pDX, IDC_WLAN_SCAN_ACCESS_POINTS, m_gridAccessPoints);
    DDX_Control(pDX, IDC_WLAN_SCAN_DETAILS, m_gridDetails);
}

BOOL CWlanScanPage::OnInitDialog() {
    CMDlgView::OnInitDialog();
    const CMpRecordReader record = CopperPageRecord(*this);
    // The order has to match that of the grids returned by WlanScanGrids, as both are walked with
    // one index.
    CSpreadSheet* grids[] = {&m_gridNetworks, &m_gridAccessPoints, &m_gridDetails};
    const WlanScanLayout* layout = nullptr;
    if (LoadWlanScan(record, m_work)) {
        layout = m_work.layout;
        const auto contents = WlanScanGrids(m_work);
        for (size_t i = 0; i < 3; ++i)
            FillIsdnGrid(*grids[i], contents[i]);
        // The end cause and the error go below the networks and share one row counter, the end
        // cause first. In the list forms LinkFrom treats such rows as outside the list.
        int row = m_gridNetworks.GetRowCount();
        if (record.GetByte(0) == 2) ::FillGridEndCause(record, 0, &m_gridNetworks, &row);
        if (m_work.errorCode) FillGridWlanError(&m_work.errorCode, &m_gridNetworks, &row);
    } else {
        // Another record: the header rows of the class's form only.
        m_work = WlanScanWork{};
        for (CSpreadSheet* g : grids)
            g->SetFixedRowCount(1);
    }
    // Without a layout the details grid is sized as in the Suites form; otherwise the label and
    // value columns get fixed widths.
    const bool suites = !layout || layout->form == WlanScanForm::Suites;
    m_gridNetworks.AutoSizeColumns(FALSE);
    m_gridAccessPoints.AutoSizeColumns(FALSE);
    if (suites) m_gridDetails.AutoSizeColumns(FALSE);
    SizeMediaGrid(m_gridNetworks, {});
    SizeMediaGrid(m_gridAccessPoints, {});
    SizeMediaGrid(m_gridDetails, suites ? std::vector<int>{} : std::vector<int>{180, 372});
    UpdateData(FALSE);
    return TRUE;
}

BOOL CWlanScanPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    const auto* notify = reinterpret_cast<const NM_GRIDVIEW*>(lParam);
    if (notify && m_work.layout && !m_work.removed) {
        // The sender is checked before iRow is read, because notifications from other controls
        // need not carry a grid structure; up to then only the common header is used.
        const HWND from = notify->hdr.hwndFrom;
        const int id = from == m_gridNetworks.GetSafeHwnd()       ? IDC_WLAN_SCAN_NETWORKS
                       : from == m_gridAccessPoints.GetSafeHwnd() ? IDC_WLAN_SCAN_ACCESS_POINTS
                       : from == m_gridDetails.GetSafeHwnd()      ? IDC_WLAN_SCAN_DETAILS
                                                                  : 0;
        if (id) {
            LinkFrom(id, notify->iRow);
            UpdateData(FALSE);
        }
    }
    return CMDlgView::OnNotify(wParam, lParam, pResult);
}

MP_PAGE_CLASS(CWlanPl, MpCreatePage<CWlanPl>, MpPlainFilter, IsdnCsvExport<ExportWlanScanCsv>);
MP_PAGE_CLASS(CWlanPl03, MpCreatePage<CWlanPl03>, MpPlainFilter, IsdnCsvExport<ExportWlanScanListsCsv>);
MP_PAGE_CLASS(CWlanPl04, MpCreatePage<CWlanPl04>, MpPlainFilter, IsdnCsvExport<ExportWlanScanListsCsv>);
MP_PAGE_CLASS(CWlanPl05, MpCreatePage<CWlanPl05>, MpPlainFilter, IsdnCsvExport<ExportWlanScanListsCsv>);
