/*
 * Decodes the record into configuration and result rows, shows both, and registers the page with
 * the matching CSV export.
 */
#include "installationpage.h"

#include "../isdn/isdnpage.h"
#include "installation_data.h"
#include "mptypes.h"

BOOL CGponPonFmt::OnInitDialog() {
    CMDlgView::OnInitDialog();
    const PonInstallationView view = DecodePonInstallation(PageRecord());
    return ShowRows(view.config, view.result, {210, 337});
}

MP_PAGE_CLASS(CGponPonFmt, MpCreatePage<CGponPonFmt>, MpPlainFilter, IsdnCsvExport<ExportPonInstallationCsv>);
