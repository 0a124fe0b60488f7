/*
 * Shows the one grid of DecodeVoipQosResult, with equal widths for the Rx and Tx columns, and
 * names its CSV export.
 */
#include "voipqosresultpage.h"

#include "../../isdn/isdnpage.h"
#include "../mediaresource.h"
#include "mptypes.h"
#include "voipqosresult_data.h"

CVoIPQoSRes::CVoIPQoSRes(CWnd* pParent)
    : CMediaGridPage(IDD_VOIP_QOS_RESULT, pParent, MediaOneGrid<DecodeVoipQosResult>,
                     {{IDC_VOIP_QOS_RESULT_GRID, {150, 201, 201}}}) {}

MP_PAGE_CLASS(CVoIPQoSRes, MpCreatePage<CVoIPQoSRes>, MpPlainFilter, IsdnCsvExport<ExportVoipQosResultCsv>);
