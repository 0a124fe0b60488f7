#include "voipqosconfigpage.h"

#include "../../isdn/isdnpage.h"
#include "../mediaresource.h"
#include "mptypes.h"
#include "voipqosconfig_data.h"

CVoipQoS::CVoipQoS(CWnd* pParent)
    : CMediaGridPage(IDD_VOIP_QOS_CONFIG, IDC_VOIP_QOS_CONFIG_GRID, pParent, DecodeVoipQosConfig,
                     {150, 402}) {}

MP_PAGE_CLASS(CVoipQoS, MpCreatePage<CVoipQoS>, MpPlainFilter, IsdnCsvExport<ExportVoipQosConfigCsv>);
