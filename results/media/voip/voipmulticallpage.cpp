/*
 * Joins DecodeVoipMultiCall, which yields the two grids, to the two controls that show them, and
 * names the page class together with its CSV export.
 */
#include "voipmulticallpage.h"

#include "../../isdn/isdnpage.h"
#include "../mediaresource.h"
#include "mptypes.h"
#include "voipmulticall_data.h"

CVoIPMultiCall::CVoIPMultiCall(CWnd* pParent)
    : CMediaGridPage(IDD_VOIP_MULTICALL, pParent, DecodeVoipMultiCall,
                     {{IDC_VOIP_MULTICALL_CONFIG, {150, 402}}, {IDC_VOIP_MULTICALL_RESULT, {150, 402}}}) {}

MP_PAGE_CLASS(CVoIPMultiCall, MpCreatePage<CVoIPMultiCall>, MpPlainFilter,
              IsdnCsvExport<ExportVoipMultiCallCsv>);
