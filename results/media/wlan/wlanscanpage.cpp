#include "wlanscanpage.h"

#include "../../isdn/isdnpage.h"
#include "../mediaresource.h"
#include "mptypes.h"

#include <cstring>

CWlanPl::CWlanPl(CWnd* pParent) : CMDlgView(IDD_WLAN_SCAN, pParent) {
    std::memset(m_scan, 0, sizeof(m_scan));
}

CWlanPl::~CWlanPl() = default;

MP_PAGE_CLASS(CWlanPl, MpCreatePage<CWlanPl>, MpPlainFilter, IsdnCsvExport<ExportWlanScanCsv>);
