// Dialog templates of the configuration and ATM pages.
#include "adslresource.h"
#include "dsldialogstyles.h"

#include <windows.h>

namespace {

// Positions and sizes are in dialog units. The grid ends at 387 across and 263 down, inside the
// page of 393 by 267.
const qx::DialogItem kConfigItems[] = {
    qx::Control(u"", IDC_ADSL_CONFIG_GRID, u"MFCGridCtrl", kDslGridStyle, 3, 9, 384, 254),
};
const qx::DialogTemplate kConfig{.style = kDslPageStyle, .cx = 393, .cy = 267, .items = kConfigItems};
QX_DIALOG(IDD_ADSL_CONFIG, kConfig);

// The labels share IDC_STATIC, so code cannot address a single one by its id. The two lower grids
// stand side by side: the result grid ends at 141 and the evaluation grid starts at 145.
const qx::DialogItem kAtmBertItems[] = {
    qx::LText(u"", IDC_STATIC, 5, 3, 384, 8),
    qx::LText(u"Configuration:", IDC_STATIC, 5, 10, 77, 8),
    qx::Control(u"", IDC_ATM_BERT_PARAMETER_GRID, u"MFCGridCtrl", kDslGridStyle, 5, 23, 385, 84),
    qx::LText(u"Result:", IDC_STATIC, 5, 116, 77, 8),
    qx::Control(u"", IDC_ATM_BERT_RESULT_GRID, u"MFCGridCtrl", kDslGridStyle, 5, 128, 136, 143),
    qx::Control(u"", IDC_ATM_BERT_EVALUATION_GRID, u"MFCGridCtrl", kDslGridStyle, 145, 128, 246, 143),
};
const qx::DialogTemplate kAtmBert{.style = kDslPageStyle, .cx = 402, .cy = 287, .items = kAtmBertItems};
QX_DIALOG(IDD_ATM_BERT, kAtmBert);

// The order of the items sets the tab order, not the place: the result grid comes first here but
// lies at 116, below the configuration grid, which ends at 91.
const qx::DialogItem kAtmPingItems[] = {
    qx::Control(u"", IDC_ATM_PING_RESULT_GRID, u"MFCGridCtrl", kDslGridStyle, 10, 116, 378, 88),
    qx::LText(u"Result:", IDC_STATIC, 10, 106, 77, 8),
    qx::LText(u"Configuration:", IDC_STATIC, 10, 11, 77, 8),
    qx::Control(u"", IDC_ATM_PING_PARAMETER_GRID, u"MFCGridCtrl", kDslGridStyle, 10, 22, 378, 69),
};
const qx::DialogTemplate kAtmPing{.style = kDslPageStyle, .cx = 398, .cy = 282, .items = kAtmPingItems};
QX_DIALOG(IDD_ATM_PING, kAtmPing);

// The grid ends at 207 and leaves the lower part of the page empty.
const qx::DialogItem kAtmStatisticsItems[] = {
    qx::LText(u"ATM:", IDC_STATIC, 5, 11, 177, 8),
    qx::Control(u"", IDC_ATM_STATISTICS_GRID, u"MFCGridCtrl", kDslGridStyle, 5, 21, 382, 186),
};
const qx::DialogTemplate kAtmStatistics{
    .style = kDslPageStyle, .cx = 393, .cy = 267, .items = kAtmStatisticsItems};
QX_DIALOG(IDD_ATM_STATISTICS, kAtmStatistics);

} // namespace
