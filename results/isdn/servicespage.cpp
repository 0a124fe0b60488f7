/*
 * Shows the service test result as a grid on a dialog page. OnInitDialog gets body and layout type
 * from the older protocol if one is set, else from the container's record, and passes both to
 * ServiceGrid. HasData looks for the same sources without decoding them.
 */
#include "servicespage.h"

#include "isdnpage.h"
#include "isdnresource.h"
#include "measprot.h"
#include "mptypes.h"
#include "services_data.h"

CServiceDlg4::CServiceDlg4(CWnd* pParent) : CMDlgView(IDD_ISDN_SERVICES, pParent) {}

BOOL CServiceDlg4::HasData(CMeasureProtocol* pProtocol) {
    if (!pProtocol) return FALSE;
    if (IsdnOldFixedHeader(pProtocol)) return pProtocol->m_pServices != nullptr;
    for (int type :
         {MP_SERVICE_TEST_TYPE, MP_SERVICE_12_TEST_TYPE, MP_SERVICE_15_TEST_TYPE, MP_SERVICE_19_TEST_TYPE})
        if (pProtocol->GetBlock(type)) return TRUE;
    return FALSE;
}

void CServiceDlg4::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_SERVICES_GRID, m_wndGrid);
}

BOOL CServiceDlg4::OnInitDialog() {
    CMDlgView::OnInitDialog();
    // Room for a type-6 body, 2 + 2 * 10 bytes. The body may point into it, so it must live until
    // the grid is filled.
    BYTE oldBody[22];
    int layoutType = 0;
    IsdnBytes body;
    if (s_pMeasureProtocol) {
        body = ServiceBodyFromProtocol(*s_pMeasureProtocol, oldBody, layoutType);
    } else if (m_pContainer) {
        layoutType = IsdnWholeType(m_pRecord);
        body = IsdnPageRecordBody(*this);
    }
    // The columns fit the header texts; the rows come after.
    FillIsdnGrid(m_wndGrid, ServiceGrid({}, 0));
    m_wndGrid.AutoSizeColumns(TRUE);
    // With no body found this again gives the header alone.
    FillIsdnGrid(m_wndGrid, ServiceGrid(body, layoutType));
    return TRUE;
}

MP_PAGE_CLASS(CServiceDlg4, MpCreatePage<CServiceDlg4>, MpPlainFilter, IsdnCsvExport<ExportServicesCsv>);
MP_BYTE_ORDER(MP_SERVICE_19_TEST_TYPE, nullptr);
