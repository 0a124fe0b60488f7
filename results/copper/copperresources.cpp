// Dialog templates of the copper and cable result pages.
#include "copperresource.h"

#include <windows.h>

namespace {

// WS_CHILD makes these templates pages inside a parent window, and DS_CONTROL lets the Tab key
// move through their controls as part of that parent.
constexpr DWORD kCopperPage = DS_SETFONT | DS_CONTROL | WS_CHILD;
constexpr DWORD kCopperGridStyle = WS_TABSTOP | WS_BORDER;

// The window class named here must be registered before a dialog with a grid is created, or the
// creation fails.
constexpr qx::DialogItem CopperGrid(int id, short x, short y, short cx, short cy) {
    return qx::Control(u"", id, u"MFCGridCtrl", kCopperGridStyle, x, y, cx, cy);
}

const qx::DialogItem kCableItems[] = {
    qx::CText(u"Graphic", IDC_COPPER_GRAPHIC, 7, 16, 385, 187),
};
const qx::DialogTemplate kCable{.style = kCopperPage, .cx = 395, .cy = 267, .items = kCableItems};
QX_DIALOG(IDD_CABLE_TEST, kCable);

// The "Result:" label has WS_CHILD without WS_VISIBLE, so it stays hidden unless code shows it.
const qx::DialogItem kRatingItems[] = {
    qx::LText(u"Common result:", IDC_RATING_HEADLINE, 11, 20, 129, 13),
    qx::CText(u"---", IDC_RATING_VALUE, 145, 19, 75, 15, 0, WS_EX_STATICEDGE),
    CopperGrid(IDC_RATING_GRID, 10, 42, 378, 102),
    qx::DialogItem{u"Static", u"Result:", -1, WS_CHILD, 10, 11, 77, 8, 0},
};
const qx::DialogTemplate kRating{.style = kCopperPage, .cx = 398, .cy = 268, .items = kRatingItems};
QX_DIALOG(IDD_KEL_RATING, kRating);

// The two captions have id -1 because nothing needs to find them; the grids need real ids to be
// bound to members.
const qx::DialogItem kAutoTestItems[] = {
    qx::LText(u"Configuration:", -1, 10, 11, 77, 8),
    CopperGrid(IDC_KEL_CONFIGURATION_GRID, 10, 22, 378, 70),
    qx::LText(u"Result:", -1, 10, 99, 77, 8),
    CopperGrid(IDC_KEL_RESULT_GRID, 10, 108, 378, 110),
    CopperGrid(IDC_KEL_CALCULATION_GRID, 10, 223, 378, 36),
};
const qx::DialogTemplate kAutoTest{.style = kCopperPage, .cx = 398, .cy = 268, .items = kAutoTestItems};
QX_DIALOG(IDD_KEL_AUTOTEST, kAutoTest);

// IDC_VERSION_GRID has the same number as IDC_RATING_GRID. That works because a control id has to
// be unique only within its own dialog.
const qx::DialogItem kVersionItems[] = {
    CopperGrid(IDC_VERSION_GRID, 10, 12, 378, 247),
};
const qx::DialogTemplate kVersion{.style = kCopperPage, .cx = 398, .cy = 268, .items = kVersionItems};
QX_DIALOG(IDD_KEL_VERSION, kVersion);

const qx::DialogItem kPoeItems[] = {
    CopperGrid(IDC_POE_GRID, 10, 10, 378, 25),
    qx::CText(u"Graphic", IDC_COPPER_GRAPHIC, 7, 52, 375, 206),
};
const qx::DialogTemplate kPoe{.style = kCopperPage, .cx = 395, .cy = 267, .items = kPoeItems};
QX_DIALOG(IDD_POE_TEST, kPoe);

const qx::DialogItem kAutoTest2Items[] = {
    qx::LText(u"Result:", -1, 10, 9, 77, 8),
    CopperGrid(IDC_KEL2_RESULTS_GRID, 10, 17, 378, 30),
    CopperGrid(IDC_KEL2_SYMMETRY_GRID, 10, 51, 378, 10), // hidden until it holds a table
    qx::LText(u"Configuration:", IDC_KEL2_CONFIGURATION, 10, 65, 77, 8),
    CopperGrid(IDC_KEL2_CABLE_GRID, 10, 74, 378, 10),
    CopperGrid(IDC_KEL2_STEPS_GRID, 10, 87, 378, 22),
};
// WS_VSCROLL is set on this template alone, so its page has a scroll bar to serve.
const qx::DialogTemplate kAutoTest2{
    .style = kCopperPage | WS_VSCROLL, .cx = 398, .cy = 268, .items = kAutoTest2Items};
QX_DIALOG(IDD_KEL_AUTOTEST2, kAutoTest2);

} // namespace
