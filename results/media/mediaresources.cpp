// Dialog templates of the VoIP, IPTV and WLAN result pages.
#include "mediaresource.h"
#include "mediapagestyle.h"

#include <windows.h>

namespace {

// Lays out the result pages as static tables. Each dialog is an array of controls, a template that
// takes the array and sets the size, and a QX_DIALOG line that ties the template to its dialog id.
// CMediaGridPage binds its grids by control id, so an id named in a page's specs must exist in
// that page's template. Positions and sizes are in dialog units, not pixels. The first item gives
// its style in full as WS_CHILD without WS_VISIBLE, so it is created hidden.
const qx::DialogItem kOverviewItems[] = {
    qx::DialogItem{u"Static", u"Result:", -1, WS_CHILD, 10, 11, 77, 8, 0},
    qx::LText(u"Common result:", IDC_VOIP_OVERVIEW_CAPTION, 11, 20, 131, 13),
    qx::CText(u"---", IDC_VOIP_OVERVIEW_RESULT, 145, 19, 75, 15),
    qx::Control(u"", IDC_VOIP_OVERVIEW_GRID, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 10, 45, 378, 92),
};
// The grid spans 10 to 388 of the 398 units, which leaves the same margin of 10 on both sides.
const qx::DialogTemplate kOverview{.style = kMediaPageStyle, .cx = 398, .cy = 268, .items = kOverviewItems};
QX_DIALOG(IDD_VOIP_OVERVIEW, kOverview);

// One grid and no labels: the column headers and row labels come from the decoded contents.
const qx::DialogItem kQosResultItems[] = {
    qx::Control(u"", IDC_VOIP_QOS_RESULT_GRID, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 10, 10, 378, 200),
};
const qx::DialogTemplate kQosResult{.style = kMediaPageStyle, .cx = 398, .cy = 268, .items = kQosResultItems};
QX_DIALOG(IDD_VOIP_QOS_RESULT, kQosResult);

// Same geometry as the result page above, under a control id of its own.
const qx::DialogItem kQosConfigItems[] = {
    qx::Control(u"", IDC_VOIP_QOS_CONFIG_GRID, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 10, 10, 378, 200),
};
const qx::DialogTemplate kQosConfig{.style = kMediaPageStyle, .cx = 398, .cy = 268, .items = kQosConfigItems};
QX_DIALOG(IDD_VOIP_QOS_CONFIG, kQosConfig);

// The grid is 381 wide and 246 high, so it ends at 384 of 391 and at 257 of 269. Both IPTV QoS
// pages use this template, so a change here shows on both.
const qx::DialogItem kIptvWideGridItems[] = {
    qx::Control(u"", IDC_IPTV_GRID, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 3, 11, 381, 246),
};
const qx::DialogTemplate kIptvWideGrid{
    .style = kMediaPageStyle, .cx = 391, .cy = 269, .items = kIptvWideGridItems};
QX_DIALOG(IDD_IPTV_WIDE_GRID, kIptvWideGrid);

// Two blocks of a label and a grid. The labels have the id -1, as static texts that need no
// lookup; the grids need ids of their own to be told apart.
const qx::DialogItem kMultiCallItems[] = {
    qx::LText(u"Configuration:", -1, 10, 11, 77, 8),
    qx::Control(u"", IDC_VOIP_MULTICALL_CONFIG, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 10, 22, 378, 59),
    qx::LText(u"Result:", -1, 10, 89, 77, 8),
    qx::Control(u"", IDC_VOIP_MULTICALL_RESULT, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 10, 99, 378, 59),
};
const qx::DialogTemplate kMultiCall{.style = kMediaPageStyle, .cx = 398, .cy = 282, .items = kMultiCallItems};
QX_DIALOG(IDD_VOIP_MULTICALL, kMultiCall);

// The three grids are stacked with small gaps: the first ends at 68, the second runs from 82 to
// 173 and the third from 177 to 257. Making one higher means moving those below it. The label
// between them has a real id, unlike the fixed captions of other pages.
const qx::DialogItem kWlanScanItems[] = {
    qx::Control(u"", IDC_WLAN_SCAN_NETWORKS, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 3, 10, 381, 58),
    qx::LText(u"Access Points:", IDC_WLAN_SCAN_ACCESS_POINTS_LABEL, 3, 72, 149, 8),
    qx::Control(u"", IDC_WLAN_SCAN_ACCESS_POINTS, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 3, 82, 381, 91),
    qx::Control(u"", IDC_WLAN_SCAN_DETAILS, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 3, 177, 381, 80),
};
const qx::DialogTemplate kWlanScan{.style = kMediaPageStyle, .cx = 391, .cy = 267, .items = kWlanScanItems};
QX_DIALOG(IDD_WLAN_SCAN, kWlanScan);

// The graph takes the upper part and the frame at the lower right holds the readings. Cur., Max,
// Min and Channel lie 15 units apart, at 211, 226, 241 and 256, each with a check box at 259 in
// front. The check boxes carry no text, as their captions are separate statics. The value fields
// start one unit higher and are two units taller than their labels, so both share a centre line:
// 210 + 5 and 211 + 4 are both 215.
const qx::DialogItem kWlanSpectrumItems[] = {
    qx::CText(u"Graphic", IDC_WLAN_SPECTRUM_GRAPH, 8, 17, 379, 145),
    qx::GroupBox(u"", IDC_WLAN_SPECTRUM_FRAME, 252, 184, 133, 87),
    qx::RText(u"X value:", IDC_WLAN_SPECTRUM_X_LABEL, 289, 196, 33, 8),
    qx::LText(u"", IDC_WLAN_SPECTRUM_FREQUENCY, 326, 195, 53, 10),
    qx::RText(u"Cur.:", IDC_WLAN_SPECTRUM_CUR_LABEL, 301, 211, 21, 8),
    qx::LText(u"", IDC_WLAN_SPECTRUM_CUR, 326, 210, 53, 10),
    qx::RText(u"Max:", IDC_WLAN_SPECTRUM_MAX_LABEL, 301, 226, 21, 8),
    qx::LText(u"", IDC_WLAN_SPECTRUM_MAX, 326, 225, 53, 10),
    qx::RText(u"Min:", IDC_WLAN_SPECTRUM_MIN_LABEL, 301, 241, 21, 8),
    qx::LText(u"", IDC_WLAN_SPECTRUM_MIN, 326, 240, 53, 10),
    qx::AutoCheckBox(u"", IDC_WLAN_SPECTRUM_CUR_CHECK, 259, 211, 9, 9),
    qx::AutoCheckBox(u"", IDC_WLAN_SPECTRUM_MAX_CHECK, 259, 226, 9, 9),
    qx::AutoCheckBox(u"", IDC_WLAN_SPECTRUM_MIN_CHECK, 259, 241, 9, 9),
    qx::AutoCheckBox(u"", IDC_WLAN_SPECTRUM_CHANNEL_CHECK, 259, 256, 9, 9),
    qx::LText(u"Channel", IDC_WLAN_SPECTRUM_CHANNEL_LABEL, 301, 256, 34, 8),
};
const qx::DialogTemplate kWlanSpectrum{
    .style = kMediaPageStyle, .cx = 399, .cy = 278, .items = kWlanSpectrumItems};
QX_DIALOG(IDD_WLAN_SPECTRUM, kWlanSpectrum);

// The grids stand in the order in which DecodeIptvTest returns them: configuration, result, stream
// and packets. The stream grid has no label and follows the result grid after 2 units, at 129
// after 127.
const qx::DialogItem kIptvTestItems[] = {
    qx::LText(u"Configuration:", -1, 3, 8, 77, 8),
    qx::Control(u"", IDC_IPTV_TEST_CONFIG, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 3, 17, 381, 25),
    qx::LText(u"Result:", -1, 3, 49, 77, 8),
    qx::Control(u"", IDC_IPTV_TEST_RESULT, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 3, 58, 381, 69),
    qx::Control(u"", IDC_IPTV_TEST_STREAM, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 3, 129, 381, 36),
    qx::LText(u"Packets:", -1, 3, 170, 77, 8),
    qx::Control(u"", IDC_IPTV_TEST_PACKETS, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 3, 179, 381, 80),
};
const qx::DialogTemplate kIptvTest{.style = kMediaPageStyle, .cx = 392, .cy = 267, .items = kIptvTestItems};
QX_DIALOG(IDD_IPTV_TEST, kIptvTest);

// Each of the three grids has a label above it, and the last ends at 235 of 269, so there is room
// below for a taller one.
const qx::DialogItem kIptvInfoItems[] = {
    qx::LText(u"Configuration:", -1, 3, 8, 77, 8),
    qx::Control(u"", IDC_IPTV_INFO_CONFIG, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 3, 18, 381, 36),
    qx::LText(u"Result:", -1, 3, 63, 77, 8),
    qx::Control(u"", IDC_IPTV_INFO_RESULT, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 3, 73, 381, 91),
    qx::LText(u"Channel:", -1, 3, 168, 77, 8),
    qx::Control(u"", IDC_IPTV_INFO_CHANNEL, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 3, 177, 381, 58),
};
const qx::DialogTemplate kIptvInfo{.style = kMediaPageStyle, .cx = 391, .cy = 269, .items = kIptvInfoItems};
QX_DIALOG(IDD_IPTV_INFO, kIptvInfo);

// IDC_IPTV_GRID is shared with the other IPTV templates; a control id has to be unique only within
// its dialog. The rate grid ends at 58 and the second grid starts at 66.
const qx::DialogItem kIptvMpegItems[] = {
    qx::Control(u"", IDC_IPTV_MPEG_RATE, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 3, 11, 381, 47),
    qx::Control(u"", IDC_IPTV_GRID, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 3, 66, 381, 69),
};
const qx::DialogTemplate kIptvMpeg{.style = kMediaPageStyle, .cx = 391, .cy = 269, .items = kIptvMpegItems};
QX_DIALOG(IDD_IPTV_MPEG, kIptvMpeg);

// Same grid position and width as the wide grid template, but only 153 high instead of 246.
const qx::DialogItem kIptvStatsItems[] = {
    qx::Control(u"", IDC_IPTV_GRID, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 3, 11, 381, 153),
};
const qx::DialogTemplate kIptvStats{.style = kMediaPageStyle, .cx = 391, .cy = 269, .items = kIptvStatsItems};
QX_DIALOG(IDD_IPTV_STATS, kIptvStats);

} // namespace
