/*
 * Defines two pages that differ only in decoder, column widths and CSV writer; both use the same
 * dialog template, and CMediaGridPage fills the single grid.
 */
#include "iptvqospages.h"

#include "../../isdn/isdnpage.h"
#include "../mediaresource.h"
#include "iptvqos_data.h"
#include "mptypes.h"

CIPTV_QosConfig::CIPTV_QosConfig(CWnd* pParent)
    : CMediaGridPage(IDD_IPTV_WIDE_GRID, pParent, MediaOneGrid<DecodeIptvQosConfig>,
                     {{IDC_IPTV_GRID, {175, 377}}}) {}

// Three widths for label, received and sent, matching the three columns of the result rows.
CIPTV_QosResult::CIPTV_QosResult(CWnd* pParent)
    : CMediaGridPage(IDD_IPTV_WIDE_GRID, pParent, MediaOneGrid<DecodeIptvQosResult>,
                     {{IDC_IPTV_GRID, {150, 201, 201}}}) {}

MP_PAGE_CLASS(CIPTV_QosConfig, MpCreatePage<CIPTV_QosConfig>, MpPlainFilter,
              IsdnCsvExport<ExportIptvQosConfigCsv>);
MP_PAGE_CLASS(CIPTV_QosResult, MpCreatePage<CIPTV_QosResult>, MpPlainFilter,
              IsdnCsvExport<ExportIptvQosResultCsv>);
