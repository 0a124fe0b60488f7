/*
 * Binds the WLAN connection decoder to a page with one grid of two columns, 150 and 402 wide, and
 * registers that page with its CSV export.
 */
#include "wlanconnectionpage.h"

#include "../../isdn/isdnpage.h"
#include "../vlan/vlanresource.h"
#include "mptypes.h"
#include "wlanconnection_data.h"

// Template 8009: the single grid over the whole page.
CWlanConnection::CWlanConnection(CWnd* pParent)
    : CMediaGridPage(IDD_VL_CONFIG, pParent, MediaOneGrid<DecodeWlanConnection>,
                     {{IDC_MEDIA_SINGLE_GRID, {150, 402}}}) {}

MP_PAGE_CLASS(CWlanConnection, MpCreatePage<CWlanConnection>, MpPlainFilter,
              IsdnCsvExport<ExportWlanConnectionCsv>);
