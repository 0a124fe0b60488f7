// Dialog templates of the single-grid pages: one grid over the whole page.
#include "vlanresource.h"
#include "../mediapagestyle.h"

#include <windows.h>

namespace {

const qx::DialogItem kSingleGridItems[] = {
    qx::Control(u"", IDC_MEDIA_SINGLE_GRID, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 3, 9, 384, 254),
};
const qx::DialogTemplate kSingleGrid{
    .style = kMediaPageStyle, .cx = 393, .cy = 267, .items = kSingleGridItems};
QX_DIALOG(IDD_VL_ASSIGNED, kSingleGrid);
QX_DIALOG(IDD_VL_CONFIG, kSingleGrid);
QX_DIALOG(IDD_VL_BRAS, kSingleGrid);

} // namespace
