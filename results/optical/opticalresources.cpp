// Dialog templates of the optical pages (7509 is registered with the IP
// test pages).
#include "opticalresource.h"

#include <windows.h>

namespace {

// Puts the grids into the Tab key's round. That round follows the order of the items in a
// template, not their place on the page, so moving an item in a list changes keyboard navigation.
constexpr DWORD kOpticalGridStyle = WS_TABSTOP;
// WS_CHILD lets a page sit inside a parent window. WS_VISIBLE is not among the bits, so showing
// the page is left to the code that creates it.
constexpr DWORD kOpticalPageStyle = DS_SETFONT | WS_CHILD;

// The window class a grid item asks for by name; it must match the name under which the grid
// control is registered, character for character.
LPCWSTR const kOpticalGridClass = u"MFCGridCtrl";

// The VLAN grid stands third in the list but lowest on the page. From top to bottom the grids
// below the result grid are OLT (125 to 161), ONT (163 to 199), cable (201 to 226) and VLAN (227
// to 263), which just fits the page height of 267.
const qx::DialogItem kPhysicalItems[] = {
    qx::LText(u"Configuration:", -1, 3, 9, 77, 8),
    qx::Control(u"", IDC_PON_PL_CONFIG_GRID, kOpticalGridClass, kOpticalGridStyle, 3, 19, 381, 36),
    qx::LText(u"Result:", -1, 3, 58, 77, 8),
    qx::Control(u"", IDC_PON_PL_RESULT_GRID, kOpticalGridClass, kOpticalGridStyle, 3, 66, 381, 58),
    qx::Control(u"", IDC_PON_PL_VLAN_GRID, kOpticalGridClass, kOpticalGridStyle, 3, 227, 381, 36),
    qx::Control(u"", IDC_PON_PL_OLT_GRID, kOpticalGridClass, kOpticalGridStyle, 3, 125, 381, 36),
    qx::Control(u"", IDC_PON_PL_ONT_GRID, kOpticalGridClass, kOpticalGridStyle, 3, 163, 381, 36),
    qx::Control(u"", IDC_PON_PL_CABLE_GRID, kOpticalGridClass, kOpticalGridStyle, 3, 201, 381, 25),
};
const qx::DialogTemplate kPhysical{.style = kOpticalPageStyle, .cx = 391, .cy = 267, .items = kPhysicalItems};
QX_DIALOG(IDD_PON_PHYSICAL, kPhysical);

// The three grids carry the same control IDs as in the six-grid template, so code that addresses
// them by ID fits both. The result label has an ID of its own here, while the plain labels use -1
// and cannot be told apart by ID.
const qx::DialogItem kPhysicalFirstItems[] = {
    qx::LText(u"Configuration:", -1, 3, 9, 77, 8),
    qx::Control(u"", IDC_PON_PL_CONFIG_GRID, kOpticalGridClass, kOpticalGridStyle, 3, 19, 381, 36),
    qx::LText(u"Result:", IDC_PON_PL_RESULT_LABEL, 3, 60, 77, 8),
    qx::Control(u"", IDC_PON_PL_RESULT_GRID, kOpticalGridClass, kOpticalGridStyle, 3, 70, 381, 80),
    qx::Control(u"", IDC_PON_PL_VLAN_GRID, kOpticalGridClass, kOpticalGridStyle, 3, 155, 381, 80),
};
const qx::DialogTemplate kPhysicalFirst{
    .style = kOpticalPageStyle, .cx = 391, .cy = 267, .items = kPhysicalFirstItems};
QX_DIALOG(IDD_GPON_PHYSICAL_FIRST, kPhysicalFirst);

const qx::DialogItem kPloamItems[] = {
    qx::LText(u"PLOAM trace:", -1, 5, 9, 380, 8),
    qx::Control(u"", IDC_PLOAM_GRID, kOpticalGridClass, kOpticalGridStyle, 4, 20, 383, 147),
};
const qx::DialogTemplate kPloam{.style = kOpticalPageStyle, .cx = 393, .cy = 267, .items = kPloamItems};
QX_DIALOG(IDD_PLOAM_TRACE, kPloam);

// Each of the three grids has its label 11 or 12 units above it. The last one ends at 189 + 47 =
// 236 of 282 units.
const qx::DialogItem kOpmFreqItems[] = {
    qx::LText(u"Configuration:", -1, 10, 11, 77, 8),
    qx::Control(u"", IDC_OPM_CONFIG_GRID, kOpticalGridClass, kOpticalGridStyle, 10, 22, 378, 58),
    qx::LText(u"Result:", -1, 10, 90, 77, 8),
    qx::Control(u"", IDC_OPM_RESULT_GRID, kOpticalGridClass, kOpticalGridStyle, 10, 101, 378, 69),
    qx::LText(u"Detected OLS:", -1, 10, 177, 77, 8),
    qx::Control(u"", IDC_OPM_SOURCE_GRID, kOpticalGridClass, kOpticalGridStyle, 10, 189, 378, 47),
};
const qx::DialogTemplate kOpmFreq{.style = kOpticalPageStyle, .cx = 398, .cy = 282, .items = kOpmFreqItems};
QX_DIALOG(IDD_OPM_FREQ, kOpmFreq);

// The power grid has no label of its own: it starts at 225, three units below the end of the
// diagnostics grid (175 + 47 = 222), and so reads as its continuation.
const qx::DialogItem kSffItems[] = {
    qx::LText(u"HW specific informations:", -1, 3, 10, 150, 8),
    qx::Control(u"", IDC_SFF_MODULE_GRID, kOpticalGridClass, kOpticalGridStyle, 3, 20, 381, 69),
    qx::LText(u"Maximum link length:", -1, 3, 93, 150, 8),
    qx::Control(u"", IDC_SFF_LINK_GRID, kOpticalGridClass, kOpticalGridStyle, 3, 103, 381, 58),
    qx::LText(u"Diagnostics:", IDC_SFF_DIAG_LABEL, 3, 165, 150, 8),
    qx::Control(u"", IDC_SFF_DIAG_GRID, kOpticalGridClass, kOpticalGridStyle, 3, 175, 381, 47),
    qx::Control(u"", IDC_SFF_POWER_GRID, kOpticalGridClass, kOpticalGridStyle, 3, 225, 381, 36),
};
const qx::DialogTemplate kSff{.style = kOpticalPageStyle, .cx = 391, .cy = 267, .items = kSffItems};
QX_DIALOG(IDD_SFF8472, kSff);

// Control ID 7663 is the optics grid here but the power grid in the template above, where this
// page's power grid has 7665. Code that serves both pages has to choose the ID by template; only
// the link and diagnostics grids and the diagnostics label keep theirs.
const qx::DialogItem kSff02Items[] = {
    qx::LText(u"Manufacturer:", -1, 3, 10, 150, 8),
    qx::Control(u"", IDC_SFF02_MODULE_GRID, kOpticalGridClass, kOpticalGridStyle, 3, 19, 381, 58),
    qx::LText(u"Specificaton:", -1, 3, 78, 150, 8),
    qx::Control(u"", IDC_SFF02_OPTICS_GRID, kOpticalGridClass, kOpticalGridStyle, 3, 87, 381, 47),
    qx::LText(u"Maximum link length:", -1, 3, 134, 150, 8),
    qx::Control(u"", IDC_SFF_LINK_GRID, kOpticalGridClass, kOpticalGridStyle, 3, 143, 381, 36),
    qx::LText(u"Diagnostics:", IDC_SFF_DIAG_LABEL, 3, 181, 150, 8),
    qx::Control(u"", IDC_SFF_DIAG_GRID, kOpticalGridClass, kOpticalGridStyle, 3, 190, 381, 36),
    qx::Control(u"", IDC_SFF02_POWER_GRID, kOpticalGridClass, kOpticalGridStyle, 3, 227, 381, 36),
};
const qx::DialogTemplate kSff02{.style = kOpticalPageStyle, .cx = 391, .cy = 267, .items = kSff02Items};
QX_DIALOG(IDD_SFF8472_02, kSff02);

// The result label borrows the ID of the PON physical-layer label, and the three grid IDs have the
// same numbers as the configuration, result and VLAN grids there. IDs need to be unique only
// within one template.
const qx::DialogItem kLteItems[] = {
    qx::LText(u"Configuration:", -1, 3, 9, 77, 8),
    qx::Control(u"", IDC_LTE_CONFIG_GRID, kOpticalGridClass, kOpticalGridStyle, 3, 19, 381, 36),
    qx::LText(u"Result:", IDC_PON_PL_RESULT_LABEL, 3, 60, 77, 8),
    qx::Control(u"", IDC_LTE_RESULT_GRID, kOpticalGridClass, kOpticalGridStyle, 3, 70, 381, 135),
    qx::Control(u"", IDC_LTE_CARRIER_GRID, kOpticalGridClass, kOpticalGridStyle, 3, 211, 381, 47),
};
const qx::DialogTemplate kLte{.style = kOpticalPageStyle, .cx = 391, .cy = 267, .items = kLteItems};
QX_DIALOG(IDD_LTE, kLte);

const qx::DialogItem kLteScanItems[] = {
    qx::Control(u"", IDC_LTE_SCAN_GRID, kOpticalGridClass, kOpticalGridStyle, 10, 12, 381, 201),
};
const qx::DialogTemplate kLteScan{.style = kOpticalPageStyle, .cx = 398, .cy = 285, .items = kLteScanItems};
QX_DIALOG(IDD_LTE_SCAN, kLteScan);

} // namespace
