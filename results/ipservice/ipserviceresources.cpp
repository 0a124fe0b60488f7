// Dialog templates of the IP service result pages.
#include "ipserviceresource.h"

#include <windows.h>

namespace {

// The pages are child windows without caption or WS_VISIBLE, so whoever creates one has to show
// it. DS_CONTROL lets the Tab key move between the controls of the page and those of the dialog
// around it.
constexpr DWORD kIpServicePage = DS_SETFONT | DS_CONTROL | WS_CHILD;

// The result caption has an id of its own, while "Configuration:" has -1 and cannot be singled out
// by id at run time. Heights are in dialog units and must stay inside cy: the last grid ends at
// 127 + 124 = 251 of 267.
const qx::DialogItem kBgpItems[] = {
    qx::LText(u"Configuration:", -1, 3, 9, 77, 8),
    qx::Control(u"", IDC_IPS_CONFIG_GRID, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 3, 19, 381, 47),
    qx::LText(u"Result:", IDC_IPS_RESULT_CAPTION, 3, 75, 149, 8),
    qx::Control(u"", IDC_IPS_RESULT_GRID, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 3, 85, 381, 36),
    qx::Control(u"", IDC_IPS_ROUTE_GRID, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 3, 127, 381, 124),
};
const qx::DialogTemplate kBgp{.style = kIpServicePage, .cx = 391, .cy = 267, .items = kBgpItems};
QX_DIALOG(IDD_VL_BGP, kBgp);

// Reuses the control ids of the page above, which works because ids need to be unique only within
// one dialog. With no third grid, the result grid reaches down to 85 + 169 = 254.
const qx::DialogItem kTr069Items[] = {
    qx::LText(u"Configuration:", -1, 3, 9, 77, 8),
    qx::Control(u"", IDC_IPS_CONFIG_GRID, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 3, 19, 381, 47),
    qx::LText(u"Result:", IDC_IPS_RESULT_CAPTION, 3, 75, 149, 8),
    qx::Control(u"", IDC_IPS_RESULT_GRID, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 3, 85, 381, 169),
};
const qx::DialogTemplate kTr069{.style = kIpServicePage, .cx = 391, .cy = 267, .items = kTr069Items};
QX_DIALOG(IDD_TR069, kTr069);

// The third grid is paid for by a shorter result grid, and little room is left: 19 + 58 = 77
// before the caption at 79, 90 + 69 = 159 before the grid at 161, and 161 + 102 = 263 of 267.
const qx::DialogItem kTr069LaterItems[] = {
    qx::LText(u"Configuration:", -1, 3, 9, 77, 8),
    qx::Control(u"", IDC_IPS_CONFIG_GRID, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 3, 19, 381, 58),
    qx::LText(u"Result:", IDC_IPS_RESULT_CAPTION, 3, 79, 149, 8),
    qx::Control(u"", IDC_IPS_RESULT_GRID, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 3, 90, 381, 69),
    qx::Control(u"", IDC_TR069_JSON_GRID, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 3, 161, 381, 102),
};
const qx::DialogTemplate kTr069Later{
    .style = kIpServicePage, .cx = 391, .cy = 267, .items = kTr069LaterItems};
QX_DIALOG(IDD_TR069_03, kTr069Later);

// The pages of a settings grid, a result grid and, for some, a third grid
// below: 398 x 282 units, "Configuration:" and "Result:" above the first two.
qx::DialogItem IpServiceGrid(int id, int y, int cy) {
    // With x = 10 and a width of 378 a grid ends at 388 of 398, so both margins are 10 units. The
    // window class MFCGridCtrl must be registered before a dialog with such an item is created, or
    // Windows refuses to create the dialog.
    return qx::Control(u"", id, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 10, y, 378, cy);
}

// IpServiceGrid is not constexpr, so an array like this one may be filled at start-up, in order of
// definition. Keep each item array above the template that uses it.
const qx::DialogItem kPathMtuItems[] = {
    qx::LText(u"Configuration:", -1, 10, 11, 77, 8),
    IpServiceGrid(IDC_IPS_SETTINGS_GRID, 22, 94),
    qx::LText(u"Result:", -1, 10, 130, 77, 8),
    IpServiceGrid(IDC_IPS_TEST_RESULT_GRID, 141, 63),
};
const qx::DialogTemplate kPathMtu{.style = kIpServicePage, .cx = 398, .cy = 282, .items = kPathMtuItems};
QX_DIALOG(IDD_IPS_PATH_MTU, kPathMtu);

// A settings grid of 25 units leaves the rest to the result: 63 + 212 = 275 of 282.
const qx::DialogItem kTextBrowserItems[] = {
    qx::LText(u"Configuration:", -1, 10, 11, 77, 8),
    IpServiceGrid(IDC_IPS_SETTINGS_GRID, 22, 25),
    qx::LText(u"Result:", -1, 10, 52, 77, 8),
    IpServiceGrid(IDC_IPS_TEST_RESULT_GRID, 63, 212),
};
const qx::DialogTemplate kTextBrowser{
    .style = kIpServicePage, .cx = 398, .cy = 282, .items = kTextBrowserItems};
QX_DIALOG(IDD_IPS_TEXT_BROWSER, kTextBrowser);

// Three grids share the height with gaps of a few units: 22 + 69 = 91, 106 + 47 = 153 and 157 +
// 113 = 270. Making one taller means moving those below it.
const qx::DialogItem kPortCheckItems[] = {
    qx::LText(u"Configuration:", -1, 10, 11, 77, 8), IpServiceGrid(IDC_IPS_SETTINGS_GRID, 22, 69),
    qx::LText(u"Result:", -1, 10, 95, 77, 8),        IpServiceGrid(IDC_IPS_TEST_RESULT_GRID, 106, 47),
    IpServiceGrid(IDC_IPS_PORT_GRID, 157, 113),
};
const qx::DialogTemplate kPortCheck{.style = kIpServicePage, .cx = 398, .cy = 282, .items = kPortCheckItems};
QX_DIALOG(IDD_IPS_PORT_CHECK, kPortCheck);

// Uses three grid ids of its own instead of the settings and result ids, so code that looks for
// IDC_IPS_SETTINGS_GRID or IDC_IPS_TEST_RESULT_GRID finds nothing on this page.
const qx::DialogItem kTraceRouteV6Items[] = {
    qx::LText(u"Configuration:", -1, 10, 11, 77, 8), IpServiceGrid(IDC_IPS_TRACE_CONFIG_GRID, 22, 77),
    qx::LText(u"Result:", -1, 10, 105, 77, 8),       IpServiceGrid(IDC_IPS_TRACE_DNS_GRID, 116, 58),
    IpServiceGrid(IDC_IPS_TRACE_HOP_GRID, 179, 91),
};
const qx::DialogTemplate kTraceRouteV6{
    .style = kIpServicePage, .cx = 398, .cy = 282, .items = kTraceRouteV6Items};
QX_DIALOG(IDD_IPS_TRACEROUTE_V6, kTraceRouteV6);

const qx::DialogItem kSpeedtestItems[] = {
    qx::LText(u"Configuration:", -1, 10, 11, 77, 8),
    IpServiceGrid(IDC_IPS_SETTINGS_GRID, 22, 58),
    qx::LText(u"Result:", -1, 10, 84, 77, 8),
    IpServiceGrid(IDC_IPS_TEST_RESULT_GRID, 95, 180),
};
const qx::DialogTemplate kSpeedtest{.style = kIpServicePage, .cx = 398, .cy = 282, .items = kSpeedtestItems};
QX_DIALOG(IDD_SPEEDTEST, kSpeedtest);

// The settings grid is the tallest in this group of pages, which pushes the result caption down to
// 148, below the grid's end at 22 + 113 = 135.
const qx::DialogItem kIperfItems[] = {
    qx::LText(u"Configuration:", -1, 10, 11, 77, 8),
    IpServiceGrid(IDC_IPS_SETTINGS_GRID, 22, 113),
    qx::LText(u"Result:", -1, 10, 148, 77, 8),
    IpServiceGrid(IDC_IPS_TEST_RESULT_GRID, 159, 102),
};
const qx::DialogTemplate kIperf{.style = kIpServicePage, .cx = 398, .cy = 282, .items = kIperfItems};
QX_DIALOG(IDD_IPERF, kIperf);

// The third grid starts at 202, just below the result grid's end at 118 + 80 = 198.
const qx::DialogItem kTruepaceFormalItems[] = {
    qx::LText(u"Configuration:", -1, 10, 11, 77, 8), IpServiceGrid(IDC_IPS_SETTINGS_GRID, 22, 80),
    qx::LText(u"Result:", -1, 10, 107, 77, 8),       IpServiceGrid(IDC_IPS_TEST_RESULT_GRID, 118, 80),
    IpServiceGrid(IDC_IPS_DIRECTION_GRID, 202, 69),
};
const qx::DialogTemplate kTruepaceFormal{
    .style = kIpServicePage, .cx = 398, .cy = 282, .items = kTruepaceFormalItems};
QX_DIALOG(IDD_TRUEPACE_FORMAL, kTruepaceFormal);

// The rate graph takes over the hidden "Graphic" placeholder.
const qx::DialogItem kUpDownItems[] = {
    qx::LText(u"Configuration:", -1, 10, 11, 77, 8),
    IpServiceGrid(IDC_UPDOWN_CONFIG_GRID, 20, 70),
    qx::LText(u"Result:", -1, 10, 93, 77, 8),
    IpServiceGrid(IDC_UPDOWN_RESULT_GRID, 102, 70),
    qx::DialogItem{u"Static", u"Graphic", IDC_UPDOWN_GRAPHIC, WS_CHILD | SS_CENTER, 8, 190, 379, 79, 0},
};
// The placeholder's rectangle fixes the room for the graph: it starts at 190, below the result
// grid's end at 102 + 70 = 172, and ends at 190 + 79 = 269 of 282.
const qx::DialogTemplate kUpDown{.style = kIpServicePage, .cx = 398, .cy = 282, .items = kUpDownItems};
QX_DIALOG(IDD_UPDOWN, kUpDown);

qx::DialogItem GridAt(int x, int y, int cy) {
    // The counterpart of IpServiceGrid: here the id is fixed and x is free, because some of the
    // pages below start at 9 instead of 10. A page can hold one such grid, as a second would have
    // the same id.
    return qx::Control(u"", IDC_IPS_TEST_RESULT_GRID, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, x, y, 378, cy);
}

const qx::DialogItem kNetscanInfoItems[] = {
    qx::LText(u"Configuration:", -1, 10, 11, 77, 8),
    IpServiceGrid(IDC_IPS_SETTINGS_GRID, 22, 58),
    qx::LText(u"Result:", -1, 10, 97, 77, 8),
    GridAt(10, 107, 69),
};
const qx::DialogTemplate kNetscanInfo{
    .style = kIpServicePage, .cx = 398, .cy = 282, .items = kNetscanInfoItems};
QX_DIALOG(IDD_NETSCAN_INFO, kNetscanInfo);

const qx::DialogItem kNetscanDhcpItems[] = {qx::LText(u"Result:", -1, 10, 9, 77, 8), GridAt(10, 19, 113)};
const qx::DialogTemplate kNetscanDhcp{
    .style = kIpServicePage, .cx = 398, .cy = 282, .items = kNetscanDhcpItems};
QX_DIALOG(IDD_NETSCAN_DHCP, kNetscanDhcp);

// The template's own wording of the notice is kept ("activ.").
const qx::DialogItem kNetscanClientsItems[] = {
    qx::LText(u"Result:", -1, 9, 9, 77, 8),
    GridAt(9, 19, 226),
    qx::DialogItem{u"Static", u"More devices are activ. They are not displayed!", IDC_NETSCAN_MORE_DEVICES,
                   WS_CHILD, 9, 248, 375, 8, 0},
};
// The notice in the item list lacks WS_VISIBLE, so it stays hidden until code shows it. Its place
// is kept free in either case: the grid ends at 19 + 226 = 245 and the text starts at 248.
const qx::DialogTemplate kNetscanClients{
    .style = kIpServicePage, .cx = 398, .cy = 282, .items = kNetscanClientsItems};
QX_DIALOG(IDD_NETSCAN_CLIENTS, kNetscanClients);

const qx::DialogItem kNetscanServicesItems[] = {qx::LText(u"Result:", -1, 9, 9, 77, 8), GridAt(9, 19, 222)};
const qx::DialogTemplate kNetscanServices{
    .style = kIpServicePage, .cx = 398, .cy = 282, .items = kNetscanServicesItems};
QX_DIALOG(IDD_NETSCAN_SERVICES, kNetscanServices);

} // namespace
