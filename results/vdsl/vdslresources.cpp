// Dialog templates and texts of the VDSL, G.fast and xDSL trace pages.
#include "vdslresource.h"

#include "../adsl/dsldialogstyles.h"
#include "../linequal/linequalresource.h"

#include <windows.h>

namespace {

// %d takes a pair number and %.2X a value as at least two hex digits, so 10 gives "Unkn. [0x0A]".
// The tone titles run in the same order for both directions: a down id is the up id plus 4, as
// 6704 and 6708 for SNR.
const qx::StringTableEntry kVdslStrings[] = {
    {IDS_VDSL_RESULT, u"Result"},
    {IDS_VDSL_TEXT_PAIR, u"Text Pair %d"},
    {IDS_VDSL_GRAPHIC_PAIR, u"Graphic Pair %d"},
    {IDS_VDSL_TEXT, u"Text"},
    {7354, u"Noise/Tone"},
    {6703, u"Bits/Tone Up"},
    {6704, u"SNR/Tone Up"},
    {6705, u"QLN/Tone Up"},
    {6706, u"HLOG/Tone Up"},
    {6707, u"Bits/Tone Down"},
    {6708, u"SNR/Tone Down"},
    {6709, u"QLN/Tone Down"},
    {6710, u"HLOG/Tone Down"},
    {6352, u"Ok"},
    {6353, u"Line error"},
    {6354, u"AFE error"},
    {6355, u"Misc. error"},
    {6356, u"Unkn. [0x%.2X]"},
    {6387, u"US1 error"},
    {7366, u"Collision:"},
    {7367, u"Mask misc."},
};
QX_STRING_TABLE(kVdslStrings);

// The control is 388 by 258 units. A sub-page of 385 by 243 fits inside and leaves 15 units of
// height for the tab strip.
const qx::DialogItem kTabContainerItems[] = {
    qx::Control(u"", IDC_VDSL_TABS, u"SysTabControl32", WS_VISIBLE | TCS_HOTTRACK, 2, 3, 388, 258),
};
const qx::DialogTemplate kTabContainer{
    .style = kDslPageStyle, .cx = 393, .cy = 265, .items = kTabContainerItems};
QX_DIALOG(IDD_VDSL_TAB_CONTAINER, kTabContainer);

// Three grids under each other with 4 units between them: the first ends at 8 + 58 = 66, the next
// starts at 70. The last ends at 179 of 243.
const qx::DialogItem kPairSumItems[] = {
    qx::Control(u"", IDC_VDSL_LINE_GRID, u"MFCGridCtrl", kDslGridStyle, 3, 8, 378, 58),
    qx::Control(u"", IDC_VDSL_ERROR_GRID, u"MFCGridCtrl", kDslGridStyle, 3, 70, 378, 58),
    qx::Control(u"", IDC_VDSL_SUM_VOLTAGE, u"MFCGridCtrl", kDslGridStyle, 3, 132, 378, 47),
};
const qx::DialogTemplate kPairSum{.style = kDslPageStyle, .cx = 385, .cy = 243, .items = kPairSumItems};
QX_DIALOG(IDD_VDSL_PAIR_SUM, kPairSum);

// The last grid ends at 194 + 47 = 241 of 243, so a taller grid must take its height from another.
// WS_CLIPSIBLINGS keeps a grid from painting over a neighbour that overlaps it.
const qx::DialogItem kPairResultItems[] = {
    qx::Control(u"", IDC_VDSL_LINE_GRID, u"MFCGridCtrl", kDslGridStyle | WS_CLIPSIBLINGS, 3, 8, 378, 114),
    qx::Control(u"", IDC_VDSL_ERROR_GRID, u"MFCGridCtrl", kDslGridStyle | WS_CLIPSIBLINGS, 3, 123, 378, 69),
    qx::Control(u"", IDC_VDSL_RESULT_GENERAL, u"MFCGridCtrl", kDslGridStyle | WS_CLIPSIBLINGS, 3, 194, 378,
                47),
};
// DS_CONTROL lets the dialog work as a child inside another one, and WS_EX_CONTROLPARENT lets the
// Tab key reach its controls from the outer dialog.
const qx::DialogTemplate kPairResult{.exStyle = WS_EX_CONTROLPARENT,
                                     .style = kDslPageStyle | DS_CONTROL,
                                     .cx = 385,
                                     .cy = 243,
                                     .items = kPairResultItems};
QX_DIALOG(IDD_VDSL_PAIR_RESULT, kPairResult);

// The graph placeholders start hidden: the page shows those it fills.
constexpr qx::DialogItem HiddenGraphic(int id, int y) {
    // The style is spelled out in full to leave out WS_VISIBLE. The cast is there because brace
    // initialisation allows no narrowing from int to short.
    return qx::DialogItem{u"Static", u"Graphic", id, WS_CHILD | WS_GROUP, 7, short(y), 385, 16, 0};
}

// The placeholders are 19 units apart and 16 high; the last ends at 184 + 16 = 200, above the
// legend at 208. The ids skip 7675, so the seventh is 7676 and an index can't simply be added to
// 7669.
const qx::DialogItem kGraphTraceItems[] = {
    HiddenGraphic(7669, 13),
    HiddenGraphic(7670, 32),
    HiddenGraphic(7671, 51),
    HiddenGraphic(7672, 70),
    HiddenGraphic(7673, 89),
    HiddenGraphic(7674, 108),
    HiddenGraphic(7676, 127),
    HiddenGraphic(7677, 146),
    HiddenGraphic(7678, 165),
    HiddenGraphic(7679, 184),
    qx::LText(u"Legend", IDC_XDSL_TRACE_LEGEND, 13, 208, 303, 29),
};
const qx::DialogTemplate kGraphTrace{.style = kDslPageStyle, .cx = 396, .cy = 247, .items = kGraphTraceItems};
QX_DIALOG(IDD_XDSL_GRAPH_TRACE, kGraphTrace);

// Two columns of 185 units at x 5 and 200, each with two labelled grids. Only the WAN ethernet
// label has an id of its own; the labels with -1 can't be told apart by id at run time.
const qx::DialogItem kVdslStatisticsItems[] = {
    qx::LText(u"WAN ethernet:", IDC_VDSL_STAT_WAN_LABEL, 5, 5, 185, 8),
    qx::LText(u"LAN ethernet:", -1, 200, 5, 185, 8),
    qx::Control(u"", IDC_VDSL_STAT_WAN, u"MFCGridCtrl", kDslGridStyle, 5, 15, 185, 105),
    qx::Control(u"", IDC_VDSL_STAT_LAN, u"MFCGridCtrl", kDslGridStyle, 200, 15, 185, 105),
    qx::LText(u"PPP:", -1, 5, 125, 185, 8),
    qx::LText(u"WAN ATM:", -1, 200, 125, 185, 8),
    qx::Control(u"", IDC_VDSL_STAT_PPP, u"MFCGridCtrl", kDslGridStyle, 5, 135, 185, 105),
    qx::Control(u"", IDC_VDSL_STAT_ATM, u"MFCGridCtrl", kDslGridStyle, 200, 135, 185, 105),
};
const qx::DialogTemplate kVdslStatistics{
    .style = kDslPageStyle, .cx = 393, .cy = 245, .items = kVdslStatisticsItems};
QX_DIALOG(IDD_VDSL_STATISTICS, kVdslStatistics);

// The grids sit 2 units apart and end at 218 + 47 = 265 of 267, so there is no height left to give
// the middle one more.
const qx::DialogItem kVdslSingleItems[] = {
    qx::Control(u"", IDC_VDSL_SINGLE_STATE, u"MFCGridCtrl", kDslGridStyle, 5, 10, 378, 58),
    qx::Control(u"", IDC_VDSL_LINE_GRID, u"MFCGridCtrl", kDslGridStyle, 5, 70, 378, 146),
    qx::Control(u"", IDC_VDSL_ERROR_GRID, u"MFCGridCtrl", kDslGridStyle, 5, 218, 378, 47),
};
const qx::DialogTemplate kVdslSingle{.style = kDslPageStyle, .cx = 393, .cy = 267, .items = kVdslSingleItems};
QX_DIALOG(IDD_VDSL_SINGLE, kVdslSingle);

// The LAN label has its own id, so code can address it together with the LAN grid that starts
// right below it at 201.
const qx::DialogItem kXdslConfigItems[] = {
    qx::Control(u"", IDC_XDSL_CONFIG_HEADER, u"MFCGridCtrl", kDslGridStyle, 3, 9, 384, 55),
    qx::Control(u"", IDC_XDSL_CONFIG_WAN, u"MFCGridCtrl", kDslGridStyle, 3, 67, 384, 123),
    qx::LText(u"LAN side:", IDC_XDSL_CONFIG_LAN_LABEL, 4, 192, 105, 8),
    qx::Control(u"", IDC_XDSL_CONFIG_LAN, u"MFCGridCtrl", kDslGridStyle, 3, 201, 384, 59),
};
const qx::DialogTemplate kXdslConfig{.style = kDslPageStyle, .cx = 393, .cy = 267, .items = kXdslConfigItems};
QX_DIALOG(IDD_XDSL_CONFIG, kXdslConfig);

} // namespace

namespace {

// The curves in three columns under the zoom buttons (the result area is
// about 215 dialog units high).
#define QX_ECHO_COLUMN(x, show, label, text, value, status, cause)                                           \
    qx::AutoCheckBox(u"", show, x, 178, 10, 9), qx::LText(text, label, x + 12, 178, 32, 9),                  \
        qx::LText(u"", value, x + 90, 178, 36, 9), qx::LText(u"Ok:", -1, x + 12, 188, 14, 9),                \
        qx::LText(u"", status, x + 28, 188, 20, 9), qx::LText(u"Cause:", -1, x + 50, 188, 24, 9),            \
        qx::LText(u"", cause, x + 76, 188, 50, 9)

// An echo column is 126 units wide, from its check box to the end of its value and cause fields.
// Starts at 8, 136 and 264 therefore leave 2 units between columns, and the last one ends at 390
// of 397. The check boxes have no text; the label beside each is a separate control with its own
// id.
const qx::DialogItem kEchoTestItems[] = {
    qx::CText(u"Graphic", IDC_ECHO_OVERVIEW, 8, 17, 385, 64),
    qx::LText(u"Zoomed:", IDC_TONE_ZOOMED, 8, 84, 60, 9),
    qx::CText(u"Graphic", IDC_ECHO_ZOOM, 8, 94, 385, 64),
    qx::PushButton(u"|<", IDC_TONE_ZOOM_TO_START, 8, 161, 24, 13),
    qx::PushButton(u"<<", IDC_TONE_ZOOM_PAGE_LEFT, 34, 161, 24, 13),
    qx::PushButton(u"<", IDC_TONE_ZOOM_LEFT, 60, 161, 24, 13),
    qx::PushButton(u">", IDC_TONE_ZOOM_RIGHT, 86, 161, 24, 13),
    qx::PushButton(u">>", IDC_TONE_ZOOM_PAGE_RIGHT, 112, 161, 24, 13),
    qx::PushButton(u">|", IDC_TONE_ZOOM_TO_END, 138, 161, 24, 13),
    qx::LText(u"Ton:", IDC_TONE_LABEL_TONE, 172, 163, 20, 9),
    qx::LText(u"", IDC_TONE_TONE, 194, 163, 36, 9),
    qx::LText(u"kHz:", IDC_TONE_LABEL_KHZ, 234, 163, 20, 9),
    qx::LText(u"", IDC_TONE_KHZ, 256, 163, 60, 9),
    qx::PushButton(u"CSV", IDC_ECHO_CSV, 353, 161, 40, 13),
    QX_ECHO_COLUMN(8, IDC_ECHO_SHOW_REVERB, IDC_ECHO_LABEL_REVERB, u"Reverb:", IDC_ECHO_REVERB,
                   IDC_ECHO_STATUS_REVERB, IDC_ECHO_CAUSE_REVERB),
    QX_ECHO_COLUMN(136, IDC_ECHO_SHOW_MIDDLE, IDC_ECHO_LABEL_MIDDLE, u"Medley:", IDC_ECHO_MIDDLE,
                   IDC_ECHO_STATUS_MIDDLE, IDC_ECHO_CAUSE_MIDDLE),
    QX_ECHO_COLUMN(264, IDC_ECHO_SHOW_QUIET, IDC_ECHO_LABEL_QUIET, u"Quiet:", IDC_ECHO_QUIET,
                   IDC_ECHO_STATUS_QUIET, IDC_ECHO_CAUSE_QUIET),
    // The frame last: below the readouts it holds.
    qx::GroupBox(u"", IDC_TONE_FRAME, 168, 157, 182, 17),
};
#undef QX_ECHO_COLUMN
// The lowest controls end at 188 + 9 = 197, which leaves 75 units of the height free below them.
const qx::DialogTemplate kEchoTest{.style = kDslPageStyle, .cx = 397, .cy = 272, .items = kEchoTestItems};
QX_DIALOG(IDD_XDSL_ECHO_TEST, kEchoTest);

} // namespace

namespace {

// ---- VDSL tab container sub-pages and the two-pair common page --------------------------------

constexpr DWORD kListGrid = kDslGridStyle | WS_VISIBLE | WS_CLIPSIBLINGS;

// The parameter and rated grids have the same control ids in all three common templates. Ids need
// to be unique only within one dialog, and each page binds them to its own members.
const qx::DialogItem kVdslCommonItems[] = {
    qx::Control(u"", IDC_VDSL_COMMON_PARAMS, u"MFCGridCtrl", kListGrid, 3, 10, 378, 109),
    qx::Control(u"", IDC_VDSL_COMMON_RATED, u"MFCGridCtrl", kListGrid, 3, 123, 378, 46),
};
const qx::DialogTemplate kVdslCommon{.style = kDslPageStyle, .cx = 385, .cy = 243, .items = kVdslCommonItems};
QX_DIALOG(IDD_VDSL_COMMON, kVdslCommon);

// The carrier-set grid gets just 25 units, from 19 to 44; the two grids below it end at 171 and
// 231 of 243.
const qx::DialogItem kCommon09Items[] = {
    qx::LText(u"Configuration:", -1, 3, 10, 77, 8),
    qx::Control(u"", IDC_VDSL_CARRIER_SETS, u"MFCGridCtrl", kListGrid, 3, 19, 378, 25),
    qx::LText(u"Result:", -1, 3, 49, 77, 8),
    qx::Control(u"", IDC_VDSL_COMMON_PARAMS, u"MFCGridCtrl", kListGrid, 3, 58, 378, 113),
    qx::Control(u"", IDC_VDSL_COMMON_RATED, u"MFCGridCtrl", kListGrid, 3, 174, 378, 57),
};
const qx::DialogTemplate kCommon09{.style = kDslPageStyle, .cx = 385, .cy = 243, .items = kCommon09Items};
QX_DIALOG(IDD_VDSL_COMMON09, kCommon09);

// The grids take the same places as in kPairResultItems, but the third has the counter grid's id.
// The two lists are separate, so moving a grid here does not move it there.
const qx::DialogItem kResult02Items[] = {
    qx::Control(u"", IDC_VDSL_LINE_GRID, u"MFCGridCtrl", kListGrid, 3, 8, 378, 114),
    qx::Control(u"", IDC_VDSL_ERROR_GRID, u"MFCGridCtrl", kListGrid, 3, 123, 378, 69),
    qx::Control(u"", IDC_VDSL_COUNTER_GRID, u"MFCGridCtrl", kListGrid, 3, 194, 378, 47),
};
// One unit wider than the common sub-pages, yet still within the 388 units of the tab control.
const qx::DialogTemplate kResult02{.exStyle = WS_EX_CONTROLPARENT,
                                   .style = kDslPageStyle | DS_CONTROL,
                                   .cx = 386,
                                   .cy = 243,
                                   .items = kResult02Items};
QX_DIALOG(IDD_VDSL_RESULT02, kResult02);

// Windows takes the item order as the Tab-key order: carrier sets, parameters, rated values. The
// page binds its grids by id, so its data exchange does not depend on this order.
const qx::DialogItem kEx2CommonItems[] = {
    qx::Control(u"", IDC_VDSL_CARRIER_SETS, u"MFCGridCtrl", kListGrid, 3, 19, 378, 25),
    qx::Control(u"", IDC_VDSL_COMMON_PARAMS, u"MFCGridCtrl", kListGrid, 3, 49, 378, 113),
    qx::Control(u"", IDC_VDSL_COMMON_RATED, u"MFCGridCtrl", kListGrid, 3, 168, 378, 57),
};
const qx::DialogTemplate kEx2Common{.style = kDslPageStyle, .cx = 385, .cy = 243, .items = kEx2CommonItems};
QX_DIALOG(IDD_VDSL_EX2_COMMON, kEx2Common);

} // namespace
