/*
 * Fills a dialog page with the result of an MSN interrogation. OnInitDialog takes the record body
 * from the older protocol if one is set, else from the container's record, and has DecodeMsn turn
 * it into texts. It then shows either the failure texts or the number grid and hides the controls
 * of the other outcome. The strings reach the controls through the UpdateData call that ends the
 * set-up.
 */
#include "msnpage.h"

#include "isdnpage.h"
#include "isdnresource.h"
#include "measprot.h"
#include "mptypes.h"
#include "msn_data.h"

CMSNInter::CMSNInter(CWnd* pParent) : CMDlgView(IDD_ISDN_MSN, pParent) {}

BOOL CMSNInter::HasData(CMeasureProtocol* pProtocol) {
    return pProtocol && pProtocol->GetBlock(MP_MSN_INTERROGATION_TYPE) != nullptr;
}

void CMSNInter::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_MSN_FURTHER, m_wndFurther);
    DDX_Control(pDX, IDC_MSN_ERROR_EXTRA, m_wndErrorExtra);
    DDX_Control(pDX, IDC_MSN_ERROR_NUMBER, m_wndErrorNumber);
    DDX_Control(pDX, IDC_MSN_ERROR_LABEL, m_wndErrorLabel);
    DDX_Control(pDX, IDC_MSN_MESSAGE, m_wndMessage);
    DDX_Control(pDX, IDC_MSN_GRID, m_wndGrid);
    DDX_Text(pDX, IDC_MSN_MESSAGE, m_strMessage);
    DDX_Text(pDX, IDC_MSN_ERROR_LABEL, m_strErrorLabel);
    DDX_Text(pDX, IDC_MSN_ERROR_NUMBER, m_strErrorNumber);
    DDX_Text(pDX, IDC_MSN_ERROR_EXTRA, m_strErrorExtra);
    DDX_Text(pDX, IDC_MSN_FURTHER, m_strFurther);
}

BOOL CMSNInter::OnInitDialog() {
    // Comes first because the control members must be attached before they are hidden or filled
    // below.
    CMDlgView::OnInitDialog();
    IsdnBytes body;
    if (s_pMeasureProtocol)
        body = IsdnOldTypeData(s_pMeasureProtocol, MP_MSN_INTERROGATION_TYPE);
    else if (m_pContainer && IsdnWholeType(m_pRecord) == MP_MSN_INTERROGATION_TYPE)
        body = IsdnPageRecordBody(*this);
    // Without a body nothing is hidden or filled, and the page shows its empty strings.
    if (body.data) {
        const MsnView view = DecodeMsn(body);
        if (view.failed) {
            m_wndGrid.ShowWindow(SW_HIDE);
            m_strMessage = view.message;
            m_strErrorLabel = view.errorLabel;
            m_strErrorNumber = view.errorNumber;
            m_wndFurther.ShowWindow(SW_HIDE);
        } else {
            for (CStatic* s : {&m_wndMessage, &m_wndErrorLabel, &m_wndErrorNumber, &m_wndErrorExtra})
                s->ShowWindow(SW_HIDE);
            if (view.furtherNumbers) m_strFurther = IsdnText(59324);
            m_wndFurther.ShowWindow(view.furtherNumbers ? SW_SHOW : SW_HIDE);
            FillIsdnGrid(m_wndGrid, view.grid);
            // Follows the filling, so that the column widths can take the number texts into
            // account.
            m_wndGrid.AutoSizeColumns(TRUE);
        }
    }
    // FALSE copies from the members to the controls; a string set after this call would not
    // appear.
    UpdateData(FALSE);
    return TRUE;
}

MP_PAGE_CLASS(CMSNInter, MpCreatePage<CMSNInter>, MpPlainFilter, IsdnCsvExport<ExportMsnCsv>);
MP_BYTE_ORDER(MP_MSN_INTERROGATION_TYPE, nullptr);
