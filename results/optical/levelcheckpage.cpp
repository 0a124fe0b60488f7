#include "levelcheckpage.h"

#include "../isdn/isdnpage.h"
#include "levelcheck_data.h"
#include "mptypes.h"

BOOL CGponPonFmtSingle::OnInitDialog() {
    CMDlgView::OnInitDialog();
    const PonLevelCheckView view = DecodeGponLevelCheck(PageRecord());
    return ShowRows(view.config, view.result);
}

MP_PAGE_CLASS(CGponPonFmtSingle, MpCreatePage<CGponPonFmtSingle>, MpPlainFilter,
              IsdnCsvExport<ExportGponLevelCheckCsv>);
