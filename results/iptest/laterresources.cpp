// Dialog templates of the IP test pages joined after the family's base:
// older Ethernet, Ethernet link, PPP trace, interoperability switches,
// interface statistics.
#include "iptestdialogstyles.h"
#include "iptestresource.h"

#include <windows.h>

namespace {

// Positions and sizes are in dialog units, as x, y, width and height. The three grids are stacked:
// the first ends at 19 + 80 = 99, the second at 194, the third at 257 of 267. A change in one
// height moves everything below it. Labels with -1 cannot be told apart by id; the result label
// has its own id and can be looked up.
const qx::DialogItem kEthernetLinkItems[] = {
    qx::LText(u"Configuration:", -1, 3, 9, 77, 8),
    qx::Control(u"", IDC_ETHLINK_CONFIG_GRID, u"MFCGridCtrl", kIpGridStyle, 3, 19, 381, 80),
    qx::LText(u"Result:", IDC_ETHLINK_RESULT_LABEL, 3, 104, 149, 8),
    qx::Control(u"", IDC_ETHLINK_RESULT_GRID, u"MFCGridCtrl", kIpGridStyle, 3, 114, 381, 80),
    qx::Control(u"", IDC_ETHLINK_PAIR_GRID, u"MFCGridCtrl", kIpGridStyle, 3, 199, 381, 58),
};
// The template is built from the item array above, so the array must come first and stay at
// namespace scope, where it lives as long as the program.
const qx::DialogTemplate kEthernetLink{
    .style = kIpPageStyle, .cx = 391, .cy = 267, .items = kEthernetLinkItems};
// Ties the template to the dialog id, which is what a page class passes to its base constructor.
QX_DIALOG(IDD_IP_ETHERNET_LINK, kEthernetLink);

// The first grid ends at 21 + 113 = 134, which leaves 8 units before the partner label at 142.
const qx::DialogItem kIpEthernetItems[] = {
    qx::LText(u"Results:", -1, 3, 11, 77, 8),
    qx::Control(u"", IDC_ETHERNET_RESULT_GRID, u"MFCGridCtrl", kIpGridStyle, 3, 21, 381, 113),
    qx::LText(u"Link Partner Ability:", IDC_ETHERNET_PARTNER_LABEL, 3, 142, 149, 8),
    qx::Control(u"", IDC_ETHERNET_PARTNER_GRID, u"MFCGridCtrl", kIpGridStyle, 3, 152, 381, 92),
};
const qx::DialogTemplate kIpEthernet{.style = kIpPageStyle, .cx = 391, .cy = 267, .items = kIpEthernetItems};
QX_DIALOG(IDD_IP_ETHERNET, kIpEthernet);

// The notice is centred over the same 385 units the grid takes, and has its own id. The grid ends
// at 16 + 246 = 262.
const qx::DialogItem kPppTraceItems[] = {
    qx::CText(u"Attention: Only ... !", IDC_PPPTRACE_NOTICE, 3, 4, 385, 9),
    qx::Control(u"", IDC_PPPTRACE_GRID, u"MFCGridCtrl", kIpGridStyle, 3, 16, 385, 246),
};
const qx::DialogTemplate kPppTrace{.style = kIpPageStyle, .cx = 391, .cy = 267, .items = kPppTraceItems};
QX_DIALOG(IDD_IP_PPP_TRACE, kPppTrace);

// The grid ends at 20 + 147 = 167, so the lower 100 units of the page stay empty.
const qx::DialogItem kInteropItems[] = {
    qx::LText(u"Interop bits:", -1, 5, 9, 380, 8),
    qx::Control(u"", IDC_INTEROP_GRID, u"MFCGridCtrl", kIpGridStyle, 4, 20, 383, 147),
};
// Two units wider than the pages above, as the grid reaches to 4 + 383 = 387.
const qx::DialogTemplate kInterop{.style = kIpPageStyle, .cx = 393, .cy = 267, .items = kInteropItems};
QX_DIALOG(IDD_IP_INTEROP, kInterop);

// The IP label and grid lie over the Ethernet ones, hidden.
const qx::DialogItem kIfStatisticsItems[] = {
    qx::DialogItem{u"Static", u"IP:", IDC_IFSTATS_IP_LABEL, WS_CHILD, 8, 11, 181, 8, 0},
    qx::LText(u"Ethernet:", IDC_IFSTATS_ETHERNET_LABEL, 7, 12, 181, 8),
    qx::DialogItem{u"MFCGridCtrl", u"", IDC_IFSTATS_IP_GRID, WS_CHILD | kIpGridStyle, 5, 21, 379, 102, 0},
    qx::Control(u"", IDC_IFSTATS_ETHERNET_GRID, u"MFCGridCtrl", kIpGridStyle, 5, 21, 379, 102),
    qx::DialogItem{u"Static", u"PPP:", IDC_IFSTATS_PPP_LABEL, WS_CHILD, 7, 136, 177, 8, 0},
    qx::DialogItem{u"MFCGridCtrl", u"", IDC_IFSTATS_PPP_GRID, WS_CHILD | kIpGridStyle, 5, 145, 379, 102, 0},
};
// The PPP label and grid are built like the hidden IP ones, with WS_CHILD written out and no
// WS_VISIBLE, so they too stay hidden until code shows them. Both upper grids have the same
// rectangle, so only one of them should be visible at a time.
const qx::DialogTemplate kIfStatistics{
    .style = kIpPageStyle, .cx = 393, .cy = 267, .items = kIfStatisticsItems};
QX_DIALOG(IDD_IP_IF_STATISTICS, kIfStatistics);

// The IPTV test: configuration and result grids and the one-line totals
// grid under them; the basic IPTV test: one grid.
const qx::DialogItem kIpTvTestItems[] = {
    qx::LText(u"Configuration:", -1, 10, 11, 77, 8),
    qx::Control(u"", IDC_IPTV_CONFIG_GRID, u"MFCGridCtrl", kIpGridStyle, 10, 22, 378, 100),
    qx::LText(u"Result:", -1, 10, 127, 77, 8),
    qx::Control(u"", IDC_IPTV_RESULT_GRID, u"MFCGridCtrl", kIpGridStyle, 10, 138, 378, 90),
    qx::Control(u"", IDC_IPTV_TOTALS_GRID, u"MFCGridCtrl", kIpGridStyle, 10, 232, 378, 36),
};
// The ids must stay those that CIpTv uses: two go to its base class, the totals grid is bound in
// its DoDataExchange. The 36 units of the totals grid are meant for two rows, the headings and the
// data.
const qx::DialogTemplate kIpTvTest{.style = kIpPageStyle, .cx = 398, .cy = 282, .items = kIpTvTestItems};
QX_DIALOG(IDD_IP_IPTV_TEST, kIpTvTest);

// With no label above it, the grid starts at 10 and ends at 270 of 282.
const qx::DialogItem kIpTvBasicItems[] = {
    qx::Control(u"", IDC_IPTV_BASIC_GRID, u"MFCGridCtrl", kIpGridStyle, 10, 10, 378, 260),
};
const qx::DialogTemplate kIpTvBasic{.style = kIpPageStyle, .cx = 398, .cy = 282, .items = kIpTvBasicItems};
QX_DIALOG(IDD_IP_IPTV_BASIC, kIpTvBasic);

// The stream grid ends at 22 + 110 = 132 and the error grid at 151 + 80 = 231, so there is room
// below for taller grids.
const qx::DialogItem kIpTvStreamItems[] = {
    qx::LText(u"PID Info:", -1, 10, 11, 77, 8),
    qx::Control(u"", IDC_IPTV_STREAM_PID_GRID, u"MFCGridCtrl", kIpGridStyle, 10, 22, 378, 110),
    qx::LText(u"Errors:", -1, 10, 140, 77, 8),
    qx::Control(u"", IDC_IPTV_STREAM_ERROR_GRID, u"MFCGridCtrl", kIpGridStyle, 10, 151, 378, 80),
};
const qx::DialogTemplate kIpTvStream{.style = kIpPageStyle, .cx = 398, .cy = 282, .items = kIpTvStreamItems};
QX_DIALOG(IDD_IP_IPTV_STREAM, kIpTvStream);

// The same rectangle as on the basic IPTV page, as both show one long list.
const qx::DialogItem kIpTvInfoItems[] = {
    qx::Control(u"", IDC_IPTV_INFO_GRID, u"MFCGridCtrl", kIpGridStyle, 10, 10, 378, 260),
};
const qx::DialogTemplate kIpTvInfo{.style = kIpPageStyle, .cx = 398, .cy = 282, .items = kIpTvInfoItems};
QX_DIALOG(IDD_IP_IPTV_INFO, kIpTvInfo);

// Half the height of the information grid: 130 units instead of 260.
const qx::DialogItem kIpTvPacketsItems[] = {
    qx::Control(u"", IDC_IPTV_PACKETS_GRID, u"MFCGridCtrl", kIpGridStyle, 10, 10, 378, 130),
};
const qx::DialogTemplate kIpTvPackets{
    .style = kIpPageStyle, .cx = 398, .cy = 282, .items = kIpTvPacketsItems};
QX_DIALOG(IDD_IP_IPTV_PACKETS, kIpTvPackets);

// The parameter grid is low because it gets just two rows below its headings, the version and the
// timeout. The zapping grid is the last item, so no gap opens between the others when CIpTvScan
// hides it.
const qx::DialogItem kIpTvScanItems[] = {
    qx::LText(u"Configuration:", -1, 10, 5, 77, 8),
    qx::Control(u"", IDC_IPTV_SCAN_PARAMETER_GRID, u"MFCGridCtrl", kIpGridStyle, 10, 15, 378, 34),
    qx::Control(u"", IDC_IPTV_SCAN_CHANNEL_GRID, u"MFCGridCtrl", kIpGridStyle, 10, 52, 378, 80),
    qx::LText(u"Result:", -1, 10, 136, 77, 8),
    qx::Control(u"", IDC_IPTV_SCAN_RESULT_GRID, u"MFCGridCtrl", kIpGridStyle, 10, 146, 378, 96),
    qx::Control(u"", IDC_IPTV_SCAN_ZAPPING_GRID, u"MFCGridCtrl", kIpGridStyle, 10, 246, 378, 28),
};
const qx::DialogTemplate kIpTvScan{.style = kIpPageStyle, .cx = 398, .cy = 282, .items = kIpTvScanItems};
QX_DIALOG(IDD_IP_IPTV_SCAN, kIpTvScan);

// Four grids share the page, so the gaps are small: the statistics end at 171 + 58 = 229 and the
// next grid starts at 232.
const qx::DialogItem kMdiItems[] = {
    qx::LText(u"Configuration:", -1, 10, 11, 77, 8),
    qx::Control(u"", IDC_MDI_CONFIG_GRID, u"MFCGridCtrl", kIpGridStyle, 10, 21, 381, 47),
    qx::LText(u"Result:", -1, 10, 79, 77, 8),
    qx::Control(u"", IDC_MDI_RESULT_GRID, u"MFCGridCtrl", kIpGridStyle, 10, 89, 381, 80),
    qx::Control(u"", IDC_MDI_STATISTICS_GRID, u"MFCGridCtrl", kIpGridStyle, 10, 171, 381, 58),
    qx::Control(u"", IDC_MDI_PID_GRID, u"MFCGridCtrl", kIpGridStyle, 9, 232, 381, 47),
};
// Three units higher than the IPTV pages, because the last grid ends at 232 + 47 = 279.
const qx::DialogTemplate kMdi{.style = kIpPageStyle, .cx = 398, .cy = 285, .items = kMdiItems};
QX_DIALOG(IDD_IP_MDI, kMdi);

} // namespace
