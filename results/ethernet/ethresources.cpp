// Dialog templates of the Ethernet result pages.
#include "ethresource.h"

#include <windows.h>

namespace {

constexpr DWORD kEthGridStyle = WS_TABSTOP;
// A child style lets the page sit inside a host window. Without WS_VISIBLE it is created hidden.
constexpr DWORD kEthPageStyle = DS_SETFONT | WS_CHILD;

// All grids share one window class and style, so a change here reaches every page below.
constexpr qx::DialogItem EthGrid(int id, short x, short y, short cx, short cy) {
    return qx::Control(u"", id, u"MFCGridCtrl", kEthGridStyle, x, y, cx, cy);
}

// Labels with id -1 are not meant to be looked up. Control ids need to be unique only within one
// dialog, which is why IDC_RFC_GRID can return in the summary and data rate templates.
const qx::DialogItem kSetupItems[] = {
    qx::LText(u"Result:", IDC_RFC_RESULT_LABEL, 10, 12, 77, 8),
    EthGrid(IDC_RFC_RESULT_GRID, 10, 21, 378, 92),
    qx::LText(u"Configuration:", -1, 10, 116, 77, 8),
    EthGrid(IDC_RFC_GRID, 10, 125, 378, 136),
};
const qx::DialogTemplate kSetup{.style = kEthPageStyle, .cx = 398, .cy = 268, .items = kSetupItems};
QX_DIALOG(IDD_RFC_SETUP, kSetup);

// The "Result:" item is spelled out with WS_CHILD alone, so it is created hidden. The verdict
// shares its number 7666 with the set-up page's result grid, which works because the two are never
// in the same template.
const qx::DialogItem kRfcSummaryItems[] = {
    qx::LText(u"Common result:", IDC_RFC_HEADLINE, 11, 20, 129, 13),
    qx::CText(u"---", IDC_RFC_VERDICT, 145, 19, 75, 15),
    EthGrid(IDC_RFC_GRID, 10, 54, 378, 92),
    qx::DialogItem{u"Static", u"Result:", -1, WS_CHILD, 10, 11, 77, 8, 0},
    qx::LText(u"Runtime:", -1, 11, 38, 40, 8),
    qx::LText(u"0:27:52", IDC_RFC_RUNTIME, 57, 38, 52, 8),
};
const qx::DialogTemplate kRfcSummary{.style = kEthPageStyle, .cx = 398, .cy = 268, .items = kRfcSummaryItems};
QX_DIALOG(IDD_RFC_SUMMARY, kRfcSummary);

const qx::DialogItem kDataRateItems[] = {
    EthGrid(IDC_RFC_GRID, 10, 12, 378, 233),
};
const qx::DialogTemplate kDataRates{.style = kEthPageStyle, .cx = 398, .cy = 282, .items = kDataRateItems};
QX_DIALOG(IDD_RFC_DATA_RATES, kDataRates);

// The order of the items is also the tab order. The three result grids are stacked with gaps of 3
// units: 126 + 47 = 173, and the next one starts at 176.
const qx::DialogItem kEthTrafficGenItems[] = {
    qx::LText(u"Configuration:", -1, 10, 10, 77, 8),   EthGrid(IDC_TG_CONFIG_GRID, 10, 21, 378, 91),
    qx::LText(u"Result:", -1, 10, 116, 77, 8),         EthGrid(IDC_TG_COMMON_GRID, 10, 126, 378, 47),
    EthGrid(IDC_TG_STATISTICS_GRID, 10, 176, 378, 58), EthGrid(IDC_TG_CONNECTION_GRID, 10, 237, 378, 47),
};
const qx::DialogTemplate kEthTrafficGen{
    .style = kEthPageStyle, .cx = 398, .cy = 288, .items = kEthTrafficGenItems};
QX_DIALOG(IDD_ETH_TRAFFIC_GEN, kEthTrafficGen);

const qx::DialogItem kLacpItems[] = {
    qx::LText(u"Results:", -1, 3, 11, 77, 8),
    EthGrid(IDC_ETH_RESULT_GRID, 3, 21, 381, 125),
};
const qx::DialogTemplate kLacp{.style = kEthPageStyle, .cx = 391, .cy = 267, .items = kLacpItems};
// CEthLacp passes this id to its base constructor, so the two must stay the same.
QX_DIALOG(IDD_ETH_LACP, kLacp);

// The upper grid has the same id as on the LACP page; each page binds it to a member of its own.
const qx::DialogItem kLldpItems[] = {
    qx::LText(u"Results:", -1, 3, 11, 77, 8),
    EthGrid(IDC_ETH_RESULT_GRID, 4, 21, 381, 125),
    EthGrid(IDC_LLDP_CAPABILITY_GRID, 4, 155, 381, 102),
};
const qx::DialogTemplate kLldp{.style = kEthPageStyle, .cx = 391, .cy = 267, .items = kLldpItems};
QX_DIALOG(IDD_ETH_LLDP, kLldp);

const qx::DialogItem kBarGraphItems[] = {
    qx::CText(u"Graphic", IDC_RFC_GRAPHIC, 8, 16, 380, 79),
    EthGrid(IDC_RFC_TABLE_GRID, 8, 99, 381, 113),
    EthGrid(IDC_RFC_SETUP_GRID, 8, 215, 381, 47),
};
const qx::DialogTemplate kBarGraph{.style = kEthPageStyle, .cx = 398, .cy = 274, .items = kBarGraphItems};
QX_DIALOG(IDD_RFC_BAR_GRAPH, kBarGraph);

// Push-like radio buttons of one group and the graph's placeholder, all
// hidden until the page shows them.
constexpr DWORD kFrameButtonStyle = WS_CHILD | WS_TABSTOP | BS_AUTORADIOBUTTON | BS_PUSHLIKE;
// The index must stay within 0 to 7, as 7651 + 8 would already be the graph's id. Button 3 gets id
// 7654 and x = 55 + 34 * 3 = 157; a width of 29 leaves 5 units to the next one. The cast to short
// is needed because braces do not allow narrowing.
constexpr qx::DialogItem FrameButton(LPCWSTR text, int i) {
    return qx::DialogItem{
        u"Button", text, IDC_RFC_FRAME_BUTTON_FIRST + i, kFrameButtonStyle, short(55 + 34 * i), 10, 29,
        12,        0};
}
// WS_GROUP on the summary button opens the radio group. The size buttons follow without it, so
// they join that group and pressing one releases the others; an item with WS_GROUP put between
// them would split it.
const qx::DialogItem kFrameLossItems[] = {
    qx::DialogItem{u"Button", u"Summary", IDC_RFC_SUMMARY_BUTTON, kFrameButtonStyle | WS_GROUP, 13, 10, 38,
                   12, 0},
    FrameButton(u"64", 0),
    FrameButton(u"128", 1),
    FrameButton(u"256", 2),
    FrameButton(u"512", 3),
    FrameButton(u"768", 4),
    FrameButton(u"1024", 5),
    FrameButton(u"1280", 6),
    FrameButton(u"1518", 7),
    qx::DialogItem{u"Static", u"Graphic", IDC_RFC_LOSS_GRAPHIC, WS_CHILD | SS_CENTER, 8, 30, 380, 79, 0},
    EthGrid(IDC_RFC_TABLE_GRID, 8, 111, 381, 103),
    EthGrid(IDC_RFC_SETUP_GRID, 8, 216, 381, 47),
};
const qx::DialogTemplate kFrameLoss{.style = kEthPageStyle, .cx = 398, .cy = 271, .items = kFrameLossItems};
QX_DIALOG(IDD_RFC_FRAME_LOSS, kFrameLoss);

} // namespace
