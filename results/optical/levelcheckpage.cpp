/*
 * Decodes the record into configuration and result rows for the two grids. The GPON and XPON pages
 * inherit this step unchanged and share one CSV export.
 */
#include "levelcheckpage.h"

#include "../isdn/isdnpage.h"
#include "levelcheck_data.h"
#include "mptypes.h"

BOOL CPonLevelCheckPage::OnInitDialog() {
    CMDlgView::OnInitDialog();
    const PonLevelCheckView view = DecodePonLevelCheck(PageRecord());
    return ShowRows(view.config, view.result);
}

MP_PAGE_CLASS(CGponPonFmtSingle, MpCreatePage<CGponPonFmtSingle>, MpPlainFilter,
              IsdnCsvExport<ExportPonLevelCheckCsv>);
MP_PAGE_CLASS(CXponPonFmtSingle, MpCreatePage<CXponPonFmtSingle>, MpPlainFilter,
              IsdnCsvExport<ExportPonLevelCheckCsv>);
