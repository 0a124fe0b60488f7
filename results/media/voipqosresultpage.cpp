/*
 * Shows the decoded VoIP QoS result in a single grid and registers the page with its CSV export.
 * The base OnInitDialog runs first, then the grid is filled from the page's record and given
 * column widths of 150, 201 and 201.
 */
#include "voipqosresultpage.h"

#include "../copper/copperpage.h"
#include "../isdn/isdnpage.h"
#include "mediapage.h"
#include "mediaresource.h"
#include "mptypes.h"
#include "voipqosresult_data.h"

CVoIPQoSRes::CVoIPQoSRes(CWnd* pParent) : CMDlgView(IDD_VOIP_QOS_RESULT, pParent) {}

CVoIPQoSRes::~CVoIPQoSRes() = default;

void CVoIPQoSRes::DoDataExchange(CDataExchange* pDX) {
    CMDlgView::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_VOIP_QOS_RESULT_GRID, m_wndGrid);
}

BOOL CVoIPQoSRes::OnInitDialog() {
    CMDlgView::OnInitDialog();
    FillIsdnGrid(m_wndGrid, DecodeVoipQosResult(CopperPageRecord(*this)));
    SizeMediaGrid(m_wndGrid, {150, 201, 201});
    UpdateData(FALSE);
    return TRUE;
}

MP_PAGE_CLASS(CVoIPQoSRes, MpCreatePage<CVoIPQoSRes>, MpPlainFilter, IsdnCsvExport<ExportVoipQosResultCsv>);
