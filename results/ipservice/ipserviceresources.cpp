// Dialog templates of the IP service result pages.
#include "ipserviceresource.h"

#include <windows.h>

namespace {

constexpr DWORD kPage = DS_SETFONT | DS_CONTROL | WS_CHILD;

const qx::DialogItem kBgpItems[] = {
    qx::LText(u"Configuration:", -1, 3, 9, 77, 8),
    qx::Control(u"", IDC_IPS_CONFIG_GRID, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 3, 19, 381, 47),
    qx::LText(u"Result:", IDC_IPS_RESULT_CAPTION, 3, 75, 149, 8),
    qx::Control(u"", IDC_IPS_RESULT_GRID, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 3, 85, 381, 36),
    qx::Control(u"", IDC_IPS_ROUTE_GRID, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 3, 127, 381, 124),
};
const qx::DialogTemplate kBgp{.style = kPage, .cx = 391, .cy = 267, .items = kBgpItems};
QX_DIALOG(IDD_VL_BGP, kBgp);

} // namespace
