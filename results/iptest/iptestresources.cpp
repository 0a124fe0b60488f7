// Dialog templates of the IP test result pages.
#include "iptestdialogstyles.h"
#include "iptestresource.h"

#include <windows.h>

namespace {

// A static that the template keeps hidden.
constexpr qx::DialogItem HiddenText(LPCWSTR text, int id, short x, short y, short cx, short cy) {
    // WS_CHILD without WS_VISIBLE creates the window but does not show it; the text stays unseen
    // until page code makes the control visible.
    return qx::DialogItem{u"Static", text, id, WS_CHILD, x, y, cx, cy, 0};
}

// The two-grid pages: "Configuration:" above, "Result:" below.
#define QX_IP_TWO_GRID_ITEMS(configId, resultId)                                                             \
    qx::LText(u"Configuration:", -1, 10, 11, 77, 8),                                                         \
        qx::Control(u"", configId, u"MFCGridCtrl", kIpGridStyle, 10, 22, 378, 103),                          \
        qx::LText(u"Result:", -1, 10, 132, 77, 8),                                                           \
        qx::Control(u"", resultId, u"MFCGridCtrl", kIpGridStyle, 10, 142, 378, 132)

// In dialog units, the upper grid covers y 22 to 125 and the lower one y 142 to 274, inside the
// page height of 282; both run from x 10 to 388 of 398. The two captions have id -1, so page code
// has no id of their own to reach them by.
const qx::DialogItem kDownloadItems[] = {
    QX_IP_TWO_GRID_ITEMS(IDC_DOWNLOAD_CONFIG_GRID, IDC_DOWNLOAD_RESULT_GRID)};
const qx::DialogTemplate kDownload{.style = kIpPageStyle, .cx = 398, .cy = 282, .items = kDownloadItems};
QX_DIALOG(IDD_IP_DOWNLOAD, kDownload);

// A CIpTwoGridPage built on one of these templates must be given the same two grid ids, since its
// DoDataExchange finds the controls by them.
const qx::DialogItem kUploadItems[] = {QX_IP_TWO_GRID_ITEMS(IDC_UPLOAD_CONFIG_GRID, IDC_UPLOAD_RESULT_GRID)};
const qx::DialogTemplate kUpload{.style = kIpPageStyle, .cx = 398, .cy = 282, .items = kUploadItems};
QX_DIALOG(IDD_IP_UPLOAD, kUpload);

const qx::DialogItem kPing02Items[] = {QX_IP_TWO_GRID_ITEMS(IDC_PING02_CONFIG_GRID, IDC_PING02_RESULT_GRID)};
const qx::DialogTemplate kPing02{.style = kIpPageStyle, .cx = 398, .cy = 282, .items = kPing02Items};
QX_DIALOG(IDD_IP_PING02, kPing02);

// The hop grid takes the lower place, under the caption "Result:".
const qx::DialogItem kIpTraceRouteItems[] = {
    QX_IP_TWO_GRID_ITEMS(IDC_TRACEROUTE_CONFIG_GRID, IDC_TRACEROUTE_HOP_GRID)};
const qx::DialogTemplate kIpTraceRoute{
    .style = kIpPageStyle, .cx = 398, .cy = 282, .items = kIpTraceRouteItems};
QX_DIALOG(IDD_IP_TRACEROUTE, kIpTraceRoute);

#undef QX_IP_TWO_GRID_ITEMS

// The result band: labels and sample values in two columns; the exit lines
// lie hidden over its first rows.
const qx::DialogItem kPingItems[] = {
    qx::GroupBox(u"Result", -1, 4, 2, 390, 84),
    qx::LText(u"Sent:", IDC_PING_SENT_LABEL, 12, 14, 70, 9),
    qx::LText(u"0", IDC_PING_SENT, 84, 14, 100, 9),
    qx::LText(u"Received:", IDC_PING_RECEIVED_LABEL, 12, 27, 70, 9),
    qx::LText(u"0", IDC_PING_RECEIVED, 84, 27, 100, 9),
    qx::LText(u"Repeated:", IDC_PING_REPEATED_LABEL, 12, 40, 70, 9),
    qx::LText(u"0", IDC_PING_REPEATED, 84, 40, 100, 9),
    qx::LText(u"Checksum Error:", IDC_PING_CHECKSUM_LABEL, 12, 53, 70, 9),
    qx::LText(u"0", IDC_PING_CHECKSUM, 84, 53, 100, 9),
    qx::LText(u"Error:", IDC_PING_ERRORS_LABEL, 12, 66, 70, 9),
    qx::LText(u"0", IDC_PING_ERRORS, 84, 66, 100, 9),
    qx::LText(u"Minimum Time:", IDC_PING_MIN_LABEL, 200, 14, 70, 9),
    qx::LText(u"2,630 ms", IDC_PING_MIN, 272, 14, 110, 9),
    qx::LText(u"Average Time:", IDC_PING_AVG_LABEL, 200, 27, 70, 9),
    qx::LText(u"2,630 ms", IDC_PING_AVG, 272, 27, 110, 9),
    qx::LText(u"Maximum Time:", IDC_PING_MAX_LABEL, 200, 40, 70, 9),
    qx::LText(u"2,630 ms", IDC_PING_MAX, 272, 40, 110, 9),
    HiddenText(u"Test error:", IDC_PING_TEST_ERROR_LABEL, 12, 14, 70, 9),
    HiddenText(u"Test error message", IDC_PING_TEST_ERROR, 84, 14, 300, 9),
    HiddenText(u"PPPd Exit Status:", IDC_PING_PPPD_LABEL, 12, 27, 70, 9),
    HiddenText(u"PPPd Exit Status", IDC_PING_PPPD, 84, 27, 300, 9),
    HiddenText(u"Script Exit Status:", IDC_PING_SCRIPT_LABEL, 12, 40, 70, 9),
    HiddenText(u"Script Exit Status", IDC_PING_SCRIPT, 84, 40, 300, 9),
    qx::GroupBox(u"Configuration", IDC_PING_CONFIG_BOX, 4, 90, 390, 188),
    qx::Control(u"", IDC_PING_CONFIG_GRID, u"MFCGridCtrl", kIpGridStyle, 10, 102, 378, 170),
};
// The three hidden exit lines use y 14, 27 and 40 and reach from x 12 to 384, so they cross the
// counters on the left and the times from x 200 on. Code that shows them has to hide both columns,
// and it can, because the labels there have ids of their own and not -1.
const qx::DialogTemplate kPing{.style = kIpPageStyle, .cx = 398, .cy = 282, .items = kPingItems};
QX_DIALOG(IDD_IP_PING, kPing);

// The hidden error line at y 145 to 153 lies within the result grid, which covers y 141 to 204, so
// only one of the two can be read at a time.
const qx::DialogItem kVpiVciItems[] = {
    qx::LText(u"Configuration:", -1, 10, 11, 77, 8),
    qx::Control(u"", IDC_VPIVCI_CONFIG_GRID, u"MFCGridCtrl", kIpGridStyle, 10, 22, 378, 94),
    qx::LText(u"Result:", -1, 10, 130, 77, 8),
    HiddenText(u"Error", IDC_VPIVCI_ERROR, 10, 145, 377, 8),
    qx::Control(u"", IDC_VPIVCI_RESULT_GRID, u"MFCGridCtrl", kIpGridStyle, 10, 141, 378, 63),
};
const qx::DialogTemplate kVpiVci{.style = kIpPageStyle, .cx = 398, .cy = 282, .items = kVpiVciItems};
QX_DIALOG(IDD_IP_VPIVCI, kVpiVci);

// Later IP test pages.
const qx::DialogItem kPesqItems[] = {
    qx::Control(u"", IDC_PESQ_GRID, u"MFCGridCtrl", kIpGridStyle, 10, 12, 381, 95),
};
// This page is 285 units high where the others here are 282; its grid reaches x 391, which leaves
// 7 units on the right.
const qx::DialogTemplate kPesq{.style = kIpPageStyle, .cx = 398, .cy = 285, .items = kPesqItems};
QX_DIALOG(IDD_IP_PESQ, kPesq);

const qx::DialogItem kServiceEndItems[] = {
    qx::Control(u"", IDC_SERVICE_END_GRID, u"MFCGridCtrl", kIpGridStyle, 10, 12, 378, 101),
};
const qx::DialogTemplate kServiceEnd{.style = kIpPageStyle, .cx = 398, .cy = 282, .items = kServiceEndItems};
QX_DIALOG(IDD_IP_SERVICE_END, kServiceEnd);

// Windows takes the tab order from the order of the items, so the result grid comes before the
// configuration grid although it lies below it. Sorting the entries by position would change the
// keyboard order.
const qx::DialogItem kEthLoopItems[] = {
    qx::Control(u"", IDC_ETH_LOOP_RESULT_GRID, u"MFCGridCtrl", kIpGridStyle, 10, 139, 378, 136),
    qx::Control(u"", IDC_ETH_LOOP_CONFIG_GRID, u"MFCGridCtrl", kIpGridStyle, 10, 21, 378, 103),
    qx::LText(u"Configuration:", -1, 10, 11, 77, 8),
    qx::LText(u"Result:", -1, 10, 129, 77, 8),
};
const qx::DialogTemplate kEthLoop{.style = kIpPageStyle, .cx = 398, .cy = 282, .items = kEthLoopItems};
QX_DIALOG(IDD_IP_ETH_LOOP, kEthLoop);

// Three grids share the page: the configuration down to y 124, then two under "Result:", the first
// down to y 199 and the second from 206 to 275. Making one taller means moving those below it.
const qx::DialogItem kIpTrafficGenItems[] = {
    qx::LText(u"Configuration:", -1, 10, 11, 77, 8),
    qx::Control(u"", IDC_TRAFFIC_GEN_CONFIG_GRID, u"MFCGridCtrl", kIpGridStyle, 10, 22, 378, 102),
    qx::LText(u"Result:", -1, 10, 131, 77, 8),
    qx::Control(u"", IDC_TRAFFIC_GEN_TXRX_GRID, u"MFCGridCtrl", kIpGridStyle, 10, 141, 378, 58),
    qx::Control(u"", IDC_TRAFFIC_GEN_RESULT_GRID, u"MFCGridCtrl", kIpGridStyle, 9, 206, 378, 69),
};
const qx::DialogTemplate kIpTrafficGen{
    .style = kIpPageStyle, .cx = 398, .cy = 282, .items = kIpTrafficGenItems};
QX_DIALOG(IDD_IP_TRAFFIC_GEN, kIpTrafficGen);

} // namespace
