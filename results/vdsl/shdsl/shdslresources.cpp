// Dialog templates and texts of the SHDSL line-pair pages.
#include "../../adsl/dsldialogstyles.h"
#include "shdslresource.h"

#include <windows.h>

namespace {

// The groups of states, causes, modes and wires hold the ids that the code tables in
// shdsltexts.cpp give by number, in the same order: sub state 3 maps to 60485 there and so reads
// "GHS finished" here. An id changed on one side has to change on the other. Some texts stand
// under two ids, as "Exception" does for a main state (60483) and a sub state (60489), so a change
// to one leaves the other as it is.
const qx::StringTableEntry kShdslStrings[] = {
    {IDS_SHDSL_RESULT, u"Result"},
    {IDS_SHDSL_EOC, u"EOC"},
    {IDS_SHDSL_TITLE, u"SHDSL"},
    {IDS_SHDSL_PARAMETER, u"Parameter"},
    {IDS_SHDSL_VALUE, u"Value"},
    {IDS_SHDSL_UNKNOWN, u"!!! Unknown value !!!"},
    {IDS_SHDSL_TESTER, u"Zodov"},
    {IDS_SHDSL_REPEATER, u"Repeater %d"},
    {IDS_SHDSL_STU_R, u"STU-R"},
    {IDS_SHDSL_STU_C, u"STU-C"},
    {IDS_SHDSL_CO, u"CO"},
    {IDS_SHDSL_CPE, u"CPE"},
    {IDS_SHDSL_NOT_DETERMINED, u"not determined"},
    // Row labels.
    {60458, u"SNR margin:"},
    {61677, u"SNR:"},
    {60459, u"Loop attenuation:"},
    {61692, u"Power:"},
    {60461, u"Power backoff stat:"},
    {60464, u"CRC:"},
    {60465, u"Loss of sync. words:"},
    {60462, u"Errored seconds:"},
    {60463, u"Severly errored seconds:"},
    {60466, u"Unavailable seconds:"},
    {60467, u"Overflow indicator:"},
    {60468, u"Reset indicator:"},
    {60469, u"Losw fail alarm:"},
    {60470, u"Loop attenuation alarm:"},
    {60471, u"SNR margin alarm:"},
    {60472, u"DC continuity alarm:"},
    {60473, u"Device fault:"},
    {60474, u"Main state:"},
    {60475, u"Sub state:"},
    {60476, u"Exception cause:"},
    {60477, u"Bitrate:"},
    {5097, u"B channel count:"},
    {5098, u"Z channel count:"},
    {60478, u"Voltage:"},
    {60419, u"STU mode:"},
    {5099, u"Modus:"},
    {498, u"Line wire:"},
    {889, u"Open time:"},
    {890, u"Data time:"},
    {891, u"Resync counter:"},
    // Main states.
    {60479, u"Init"},
    {60480, u"Pre active"},
    {60481, u"Core active"},
    {60482, u"Data mode"},
    {60483, u"Exception"},
    {60484, u"Test"},
    // Sub states.
    {60565, u"Initialization"},
    {60566, u"Power down"},
    {60567, u"Activating"},
    {60485, u"GHS finished"},
    {60486, u"GHS transfer"},
    {60487, u"LP Start"},
    {60488, u"GHS no common"},
    {60489, u"Exception"},
    {60490, u"Single pair detected"},
    {60491, u"GHS startup"},
    {60492, u"GHS silence"},
    {60493, u"GHS RSP failure"},
    {60494, u"GHS idle"},
    {60495, u"GHS wait STU-R"},
    {60496, u"GHS wait STU-C"},
    {60497, u"GHS link initiation"},
    {60498, u"GHS cap. available"},
    {60499, u"GHS 30 sec. timeout"},
    {60500, u"4-wire detected"},
    {60501, u"LP exception"},
    {60502, u"M-pair detected"},
    {60503, u"M-pair count mis..."},
    {60504, u"SRU config CL rejected"},
    {60505, u"SRU config CL done"},
    {60506, u"Data"},
    {60507, u"Data error"},
    {5483, u"Discovery"},
    {5484, u"Discovery accepted"},
    {5485, u"Discovery finished"},
    {5486, u"Aggregation"},
    {5487, u"Aggregation accepted"},
    {5488, u"Aggregation finished"},
    {5489, u"EFM discovery bonding NS"},
    {5490, u"EFM aggregation data request"},
    {5491, u"EFM discovery no member"},
    {5492, u"EFM discovery data request"},
    {5493, u"EFM discovery in progress"},
    {5494, u"EFM discovery not started"},
    {5495, u"EFM discovery failed"},
    {5496, u"EFM aggregation not started"},
    {5497, u"EFM aggregation in progress"},
    {5498, u"EFM aggregation bonding NS"},
    {5499, u"EFM aggregation failed"},
    // Exception causes.
    {60508, u"Unused"},
    {60509, u"Annex missing"},
    {60510, u"Mode missing"},
    {60511, u"Spar2 missing"},
    {60512, u"TPS TC clock missing"},
    {60513, u"TPS TC channel missing"},
    {60514, u"Data rates missing"},
    {60515, u"Sub rates missing"},
    {60516, u"Dual TPSTC missing"},
    {892, u"Dual rate missing"},
    {60517, u"LP parameter down missing"},
    {60518, u"LP parameter up missing"},
    {60519, u"LP time missing"},
    {60520, u"LP PRB number Rx NS"},
    {60521, u"LP PRB number Tx NS"},
    {60522, u"LP echo down missing"},
    {60523, u"LP parameter down LACK"},
    {60524, u"LP parameter up LACK"},
    {60525, u"LP parameter down/up LACK"},
    {60526, u"Probe not detected"},
    {60527, u"Probe end not detected"},
    {60528, u"CR not detected"},
    {60529, u"Not converged on SR"},
    {60530, u"TR not detected"},
    {60531, u"DSL framing not detected"},
    {60532, u"Not converged on SC"},
    {60533, u"TC not detected"},
    {60534, u"FC not detected"},
    {60535, u"Data exception"},
    {60536, u"No Tx nFrame interrupts"},
    {60537, u"MS no mode"},
    // STU modes, line wires, transport modes.
    {60446, u"STU-R"},
    {60445, u"STU-C"},
    {499, u"4/5"},
    {500, u"1/2"},
    {501, u"3/6"},
    {502, u"7/8"},
    {503, u"Detection"},
    {5100, u"ATM"},
    {5101, u"EFM"},
    {5102, u"TDM"},
    {5103, u"IMA"},
    {5104, u"ITC"},
    {5475, u"HDLC"},
};
// The table has internal linkage, so other files reach its texts through this registration and not
// by its name.
QX_STRING_TABLE(kShdslStrings);

// Shared by the grids of all dialogs here: WS_VISIBLE shows them with the dialog, WS_TABSTOP puts
// them into the keyboard's tab order and WS_BORDER draws a thin frame.
constexpr DWORD kShdslGridStyle = WS_VISIBLE | WS_TABSTOP | WS_BORDER;

// The last four numbers are x, y, width and height: the tab control ends at 2 + 388 = 390 and 3 +
// 258 = 261, inside the 393 by 265 dialog.
const qx::DialogItem kShdslPairItems[] = {
    qx::Control(u"", IDC_SHDSL_PAIR_TABS, u"SysTabControl32", WS_VISIBLE | TCS_HOTTRACK, 2, 3, 388, 258),
};
// The two sub-page templates below measure 385 by 242 and 385 by 243, so the 388 by 258 tab
// control has 15 units of height or more to spare for its tabs. A taller page needs a taller tab
// control.
const qx::DialogTemplate kShdslPair{.style = kDslPageStyle, .cx = 393, .cy = 265, .items = kShdslPairItems};
QX_DIALOG(IDD_SHDSL_PAIR, kShdslPair);

// The unit grid ends at 8 + 147 = 155 and the parameter grid starts at 158.
// CShdslExRes::DoDataExchange binds both ids to grid members, so each id used there needs its
// control here.
const qx::DialogItem kShdslResultItems[] = {
    qx::Control(u"", IDC_SHDSL_UNITS, u"MFCGridCtrl", kShdslGridStyle, 3, 8, 375, 147),
    qx::Control(u"", IDC_SHDSL_PARAMS, u"MFCGridCtrl", kShdslGridStyle, 3, 158, 375, 80),
};
const qx::DialogTemplate kShdslResult{
    .style = kDslPageStyle, .cx = 385, .cy = 242, .items = kShdslResultItems};
QX_DIALOG(IDD_SHDSL_RESULT, kShdslResult);

// The result page uses IDC_SHDSL_PARAMS too; that works because a control id is looked up within
// its own dialog.
const qx::DialogItem kEocItems[] = {
    qx::Control(u"", IDC_SHDSL_PARAMS, u"MFCGridCtrl", kShdslGridStyle, 3, 6, 375, 235),
};
const qx::DialogTemplate kEoc{.style = kDslPageStyle, .cx = 385, .cy = 243, .items = kEocItems};
QX_DIALOG(IDD_SHDSL_EOC, kEoc);

// Each caption is 8 high and its grid starts 1 below it: 8 + 8 = 16 with the grid at 17, and 102 +
// 8 = 110 with the grid at 111. The third grid has no caption and ends at 161 + 102 = 263 of 269.
// The captions share the id -1, so they cannot be told apart by id.
const qx::DialogItem kOlderItems[] = {
    qx::LText(u"Configuration:", -1, 9, 8, 120, 8),
    qx::Control(u"", IDC_SHDSL_OLDER_CONFIG, u"MFCGridCtrl", kShdslGridStyle, 4, 17, 385, 80),
    qx::LText(u"Global results:", -1, 9, 102, 120, 8),
    qx::Control(u"", IDC_SHDSL_OLDER_GLOBAL, u"MFCGridCtrl", kShdslGridStyle, 4, 111, 385, 47),
    qx::Control(u"", IDC_SHDSL_OLDER_UNITS, u"MFCGridCtrl", kShdslGridStyle, 4, 161, 385, 102),
};
const qx::DialogTemplate kOlder{.style = kDslPageStyle, .cx = 393, .cy = 269, .items = kOlderItems};
QX_DIALOG(IDD_SHDSL_OLDER, kOlder);

// Two equal columns: the left grid ends at 6 + 185 = 191, the right one runs from 200 to 385 of
// 393. Widening one by more than 9 makes them overlap.
const qx::DialogItem kCapListItems[] = {
    qx::LText(u"Down:", -1, 6, 12, 100, 8),
    qx::LText(u"Up:", -1, 202, 12, 100, 8),
    qx::Control(u"", IDC_SHDSL_CAP_DOWN, u"MFCGridCtrl", kShdslGridStyle, 6, 23, 185, 235),
    qx::Control(u"", IDC_SHDSL_CAP_UP, u"MFCGridCtrl", kShdslGridStyle, 200, 23, 185, 235),
};
const qx::DialogTemplate kCapList{.style = kDslPageStyle, .cx = 393, .cy = 269, .items = kCapListItems};
QX_DIALOG(IDD_SHDSL_CAP_LIST, kCapList);

// The grid ends at 5 + 380 = 385 of 390 and 7 + 257 = 264 of 268, which leaves a narrow margin on
// each side.
const qx::DialogItem kExCapListItems[] = {
    qx::Control(u"", IDC_SHDSL_EX_CAP_GRID, u"MFCGridCtrl", kShdslGridStyle, 5, 7, 380, 257),
};
const qx::DialogTemplate kExCapList{.style = kDslPageStyle, .cx = 390, .cy = 268, .items = kExCapListItems};
QX_DIALOG(IDD_SHDSL_EX_CAP_LIST, kExCapList);

// The grid ends at 3 + 375 = 378 of 385 and 12 + 246 = 258 of 263; growing it further than that
// means growing the template below as well.
const qx::DialogItem kConfItems[] = {
    qx::Control(u"", IDC_SHDSL_CONF_GRID, u"MFCGridCtrl", kShdslGridStyle, 3, 12, 375, 246),
};
const qx::DialogTemplate kConf{.style = kDslPageStyle, .cx = 385, .cy = 263, .items = kConfItems};
QX_DIALOG(IDD_SHDSL_CONF, kConf);

} // namespace
