#include "wlanconnectionpage.h"

#include "../../isdn/isdnpage.h"
#include "../mediaresource.h"
#include "mptypes.h"
#include "wlanconnection_data.h"

CWlanConnection::CWlanConnection(CWnd* pParent)
    : CMediaGridPage(IDD_WLAN_CONNECTION, pParent, MediaOneGrid<DecodeWlanConnection>,
                     {{IDC_WLAN_CONNECTION_GRID, {150, 402}}}) {}

MP_PAGE_CLASS(CWlanConnection, MpCreatePage<CWlanConnection>, MpPlainFilter,
              IsdnCsvExport<ExportWlanConnectionCsv>);
