/*
 * Builds the page from the shared grid page by handing it the decoder, and registers it with the
 * matching CSV export.
 */
#include "wlanscopepage.h"

#include "../../isdn/isdnpage.h"
#include "../vlan/vlanresource.h"
#include "mptypes.h"
#include "wlanscope_data.h"

// Template 8009: the single grid over the whole page.
CWlanPlSpectra::CWlanPlSpectra(CWnd* pParent)
    : CMediaGridPage(IDD_VL_CONFIG, pParent, DecodeWlanScopeInfo, {{IDC_MEDIA_SINGLE_GRID, {180, 372}}}) {}

MP_PAGE_CLASS(CWlanPlSpectra, MpCreatePage<CWlanPlSpectra>, MpPlainFilter,
              IsdnCsvExport<ExportWlanScopeInfoCsv>);
