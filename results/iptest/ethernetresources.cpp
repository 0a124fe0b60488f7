// Dialog templates of the Ethernet pages of the IP test family.
#include "iptestresource.h"

#include <windows.h>

namespace {

constexpr DWORD kGridStyle = WS_TABSTOP;
constexpr DWORD kPageStyle = DS_SETFONT | WS_CHILD;

// The items stack downwards in dialog units: the configuration grid ends at 99, the result grid
// spans 114 to 194 and the pair grid 199 to 257, within the page height of 267. Moving one means
// shifting those below it.
const qx::DialogItem kEthernetLinkItems[] = {
    qx::LText(u"Configuration:", -1, 3, 9, 77, 8),
    qx::Control(u"", IDC_ETHLINK_CONFIG_GRID, u"MFCGridCtrl", kGridStyle, 3, 19, 381, 80),
    qx::LText(u"Result:", IDC_ETHLINK_RESULT_LABEL, 3, 104, 149, 8),
    qx::Control(u"", IDC_ETHLINK_RESULT_GRID, u"MFCGridCtrl", kGridStyle, 3, 114, 381, 80),
    qx::Control(u"", IDC_ETHLINK_PAIR_GRID, u"MFCGridCtrl", kGridStyle, 3, 199, 381, 58),
};
const qx::DialogTemplate kEthernetLink{
    .style = kPageStyle, .cx = 391, .cy = 267, .items = kEthernetLinkItems};
QX_DIALOG(IDD_IP_ETHERNET_LINK, kEthernetLink);

} // namespace
