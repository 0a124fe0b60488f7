/*
 * Shows the status, number and TEI grid of an X.31 test. The body comes from the old protocol if
 * one is set, otherwise from the container's record, and OnInitDialog gives up when there is
 * neither.
 */
#include "x31page.h"

#include "isdnpage.h"
#include "isdnresource.h"
#include "measprot.h"
#include "mptypes.h"
#include "x31_data.h"

CX31Dlg::CX31Dlg(CWnd* pParent) : CMDlgView(IDD_ISDN_X31, pParent) {}

BOOL CX31Dlg::HasData(CMeasureProtocol* pProtocol) {
    if (!pProtocol) return FALSE;
    // With the old fixed header the test is found through a pointer in the protocol; otherwise it
    // is a block looked up by type.
    if (IsdnOldFixedHeader(pProtocol)) return pProtocol->m_pX31Test != nullptr;
    return pProtocol->GetBlock(MP_X_31_TEST_TYPE) != nullptr;
}

void CX31Dlg::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_X31_STATUS, m_strStatus);
    DDX_Text(pDX, IDC_X31_NUMBER, m_strNumber);
    DDX_Control(pDX, IDC_X31_GRID, m_wndGrid);
}

BOOL CX31Dlg::OnInitDialog() {
    CMDlgView::OnInitDialog();
    // Storage handed to X31BodyFromProtocol. It sits at function scope so that it outlives each
    // read of body below.
    BYTE oldBody[kX31BodySize];
    bool oldHeader = false;
    IsdnBytes body;
    if (s_pMeasureProtocol)
        body = X31BodyFromProtocol(*s_pMeasureProtocol, oldBody, oldHeader);
    else if (m_pContainer)
        body = IsdnPageRecordBody(*this);
    else
        return FALSE;
    m_wndGrid.ShowWindow(X31TeiCount(body) > 0 ? SW_SHOW : SW_HIDE);
    if (IsProtocol1TR6()) {
        m_strStatus = IsdnText(7197);
    } else {
        m_strStatus = X31StatusText(body);
        // Number and grid are filled only when byte 1 is 0 and there is at least one TEI;
        // otherwise the status text stands alone.
        if (body.Byte(1) == 0 && X31TeiCount(body) > 0) {
            m_strNumber = X31NumberText(body);
            FillIsdnGrid(m_wndGrid, X31TeiGrid(body, oldHeader));
            m_wndGrid.AutoSizeColumns(TRUE);
        }
    }
    UpdateData(FALSE);
    return TRUE;
}

MP_PAGE_CLASS(CX31Dlg, MpCreatePage<CX31Dlg>, MpPlainFilter, IsdnCsvExport<ExportX31Csv>);
MP_BYTE_ORDER(MP_X_31_TEST_TYPE, nullptr);
