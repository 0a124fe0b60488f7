/*
 * Shows the one grid of DecodeVoipQosConfig in two columns and names the CSV export that writes
 * the same rows.
 */
#include "voipqosconfigpage.h"

#include "../../isdn/isdnpage.h"
#include "../mediaresource.h"
#include "mptypes.h"
#include "voipqosconfig_data.h"

CVoipQoS::CVoipQoS(CWnd* pParent)
    : CMediaGridPage(IDD_VOIP_QOS_CONFIG, pParent, MediaOneGrid<DecodeVoipQosConfig>,
                     {{IDC_VOIP_QOS_CONFIG_GRID, {150, 402}}}) {}

MP_PAGE_CLASS(CVoipQoS, MpCreatePage<CVoipQoS>, MpPlainFilter, IsdnCsvExport<ExportVoipQosConfigCsv>);
