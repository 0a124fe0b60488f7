// Dialog templates of the ISDN result pages.
#include "isdnresource.h"

#include <windows.h>

namespace {

// The grids outside the BERT01 template use this style; it makes them a stop for the Tab key.
constexpr DWORD kIsdnGridStyle = WS_TABSTOP;

// A static that the template keeps hidden.
constexpr qx::DialogItem HiddenStatic(LPCWSTR text, int id, short x, short y, short cx, short cy) {
    // Hidden because WS_VISIBLE is absent from the style; the page has to show the control before
    // its text can be seen.
    return qx::DialogItem{u"Static", text, id, WS_CHILD, x, y, cx, cy, 0};
}

// Captions end at x 130 and values start at 140. Captions with id -1 cannot be told apart by id,
// so those that a page may need to change or show have ids of their own: the protocol caption and
// the two hidden ones. The values beside the hidden captions, at y 92 and 106, are not created
// hidden, so caption and value have to be handled separately.
const qx::DialogItem kAccessItems[] = {
    qx::LText(u"Own telephone number / MSN:", -1, 10, 10, 120, 9),
    qx::LText(u"0221 4711", IDC_ACCESS_OWN_NUMBER, 140, 10, 250, 9),
    qx::LText(u"Target telephone number 1:", -1, 10, 24, 120, 9),
    qx::LText(u"0221 4712", IDC_ACCESS_TARGET_NUMBER, 140, 24, 250, 9),
    qx::LText(u"Connection:", -1, 10, 44, 120, 9),
    qx::LText(u"Simulation:", -1, 10, 58, 120, 9),
    qx::LText(u"Protocol:", IDC_ACCESS_PROTOCOL_LABEL, 10, 72, 120, 9),
    qx::LText(u"S0 / MP", IDC_ACCESS_CONNECTION, 140, 44, 250, 9),
    qx::LText(u"NT", IDC_ACCESS_SIMULATION, 140, 58, 250, 9),
    qx::LText(u"1TR6", IDC_ACCESS_PROTOCOL, 140, 72, 250, 9),
    HiddenStatic(u"Selected Service / B Channel:", IDC_ACCESS_SELECTION_LABEL, 10, 92, 120, 9),
    HiddenStatic(u"Zodov internal Time:", IDC_ACCESS_DATE_LABEL, 10, 106, 120, 9),
    qx::LText(u"Tel.ISDN / -", IDC_ACCESS_SELECTION, 140, 92, 250, 9),
    qx::LText(u"16.05.02 11:55", IDC_ACCESS_DATE, 140, 106, 250, 9),
};
// The style has no WS_VISIBLE, so the dialog itself is created hidden and is shown by whoever owns
// it. Members not named here take the defaults of qx::DialogTemplate. The item array has static
// storage and so lasts as long as the template that names it.
const qx::DialogTemplate kAccessDialog{
    .style = DS_SETFONT | WS_CHILD, .cx = 401, .cy = 287, .items = kAccessItems};
// Ties the template to the id by which a page class asks for it, as the constructor of CErrDlg
// does with IDD_ISDN_L1STATUS.
QX_DIALOG(IDD_ISDN_ACCESS, kAccessDialog);

// One grid fills the dialog with a margin of 7 on each side: 7 + 387 = 394 of 401, and 7 + 273 =
// 280 of 287. When the dialog size changes, the grid size has to change with it.
const qx::DialogItem kAccess02Items[] = {
    qx::Control(u"", IDC_ACCESS02_GRID, u"MFCGridCtrl", kIsdnGridStyle, 7, 7, 387, 273),
};
const qx::DialogTemplate kAccess02Dialog{
    .style = DS_SETFONT | WS_CHILD, .cx = 401, .cy = 287, .items = kAccess02Items};
QX_DIALOG(IDD_ISDN_ACCESS02, kAccess02Dialog);

// The S0 statics and the S2M grids overlap: the page shows one set.
const qx::DialogItem kBChannelItems[] = {
    qx::LText(u"Channel 1:", IDC_BCH_LABEL1, 10, 10, 40, 9),
    qx::LText(u"on/off", IDC_BCH_CHANNEL1, 55, 10, 40, 9),
    qx::LText(u"Channel 2:", IDC_BCH_LABEL2, 10, 24, 40, 9),
    qx::LText(u"on/off", IDC_BCH_CHANNEL2, 55, 24, 40, 9),
    qx::Control(u"", IDC_BCH_GRID1, u"MFCGridCtrl", kIsdnGridStyle, 10, 10, 360, 41),
    qx::Control(u"", IDC_BCH_GRID2, u"MFCGridCtrl", kIsdnGridStyle, 10, 60, 360, 41),
};
// The first grid covers x 10 to 370 and y 10 to 51, and all four statics lie inside that area. The
// captions therefore have ids as well, so that the page can hide a whole set and not just the
// values.
const qx::DialogTemplate kBChannelDialog{
    .style = DS_SETFONT | WS_CHILD, .cx = 382, .cy = 138, .items = kBChannelItems};
QX_DIALOG(IDD_ISDN_BCHANNEL, kBChannelDialog);

// Four columns of three lines, each label with its value to the right; the
// error counters with their rates and the counts of ten digits show whole.
const qx::DialogItem kL1Items[] = {
    qx::LText(u"Signal:", -1, 6, 8, 40, 9),
    qx::LText(u"ok", IDC_L1_SIGNAL, 48, 8, 40, 9),
    qx::LText(u"Term:", -1, 6, 40, 40, 9),
    qx::LText(u"0:0", IDC_L1_DURATION, 48, 40, 40, 9),
    qx::LText(u"FAS:", -1, 94, 8, 40, 9),
    qx::LText(u"+", IDC_L1_FAS, 136, 8, 20, 9),
    qx::LText(u"no ABit:", -1, 94, 24, 40, 9),
    qx::LText(u"+", IDC_L1_ABIT, 136, 24, 20, 9),
    qx::LText(u"no AIS:", -1, 94, 40, 40, 9),
    qx::LText(u"+", IDC_L1_AIS, 136, 40, 20, 9),
    qx::LText(u"CRC-error:", -1, 160, 8, 44, 9),
    qx::LText(u"0", IDC_L1_CRC_ERROR, 206, 8, 98, 9),
    qx::LText(u"Code-error:", -1, 160, 24, 44, 9),
    qx::LText(u"0", IDC_L1_CODE_ERROR, 206, 24, 98, 9),
    qx::LText(u"CRC4:", -1, 160, 40, 44, 9),
    qx::LText(u"+", IDC_L1_CRC4, 206, 40, 98, 9),
    qx::LText(u"E-Bit counter:", -1, 308, 8, 50, 9),
    qx::LText(u"0", IDC_L1_EBIT, 360, 8, 46, 9),
    qx::LText(u"Frameerror:", -1, 308, 24, 50, 9),
    qx::LText(u"0", IDC_L1_FRAME_ERROR, 360, 24, 46, 9),
    qx::LText(u"Line-Code:", -1, 308, 40, 50, 9),
    qx::LText(u"HDBC", IDC_L1_LINE_CODE, 360, 40, 46, 9),
};
// The last column ends at 360 + 46 = 406 of 410, so there is no room to widen a value without
// moving its neighbours. The third column is the widest because it takes the texts of
// FormatErrorRate: a full count over a divisor of 1000 reads "4294967295 (4.29e+06)".
const qx::DialogTemplate kL1Dialog{.style = DS_SETFONT | WS_CHILD, .cx = 410, .cy = 64, .items = kL1Items};
QX_DIALOG(IDD_ISDN_L1STATUS, kL1Dialog);

// The message and the three error statics lie inside the grid's rectangle (x 8 to 393, y 7 to
// 138), so the page can show either the grid or these texts, not both. They start with empty
// texts. The line about further numbers stands below the grid at y 150 and can go with it.
const qx::DialogItem kMsnItems[] = {
    qx::Control(u"", IDC_MSN_GRID, u"MFCGridCtrl", kIsdnGridStyle, 8, 7, 385, 131),
    qx::LText(u"", IDC_MSN_MESSAGE, 16, 20, 360, 9),
    qx::LText(u"", IDC_MSN_ERROR_LABEL, 16, 34, 80, 9),
    qx::LText(u"", IDC_MSN_ERROR_NUMBER, 100, 34, 60, 9),
    qx::LText(u"", IDC_MSN_ERROR_EXTRA, 164, 34, 200, 9),
    qx::CText(u"Further telephone numbers are arranged.", IDC_MSN_FURTHER, 8, 150, 385, 9),
};
const qx::DialogTemplate kMsnDialog{.style = DS_SETFONT | WS_CHILD, .cx = 401, .cy = 177, .items = kMsnItems};
QX_DIALOG(IDD_ISDN_MSN, kMsnDialog);

// The grid leaves margins of 8 or 9 units: 8 + 384 = 392 of 401, and 9 + 267 = 276 of 285. The
// template fixes only this area; it holds no rows or columns.
const qx::DialogItem kServicesItems[] = {
    qx::Control(u"", IDC_SERVICES_GRID, u"MFCGridCtrl", kIsdnGridStyle, 8, 9, 384, 267),
};
const qx::DialogTemplate kServicesDialog{
    .style = DS_SETFONT | WS_CHILD, .cx = 401, .cy = 285, .items = kServicesItems};
QX_DIALOG(IDD_ISDN_SERVICES, kServicesDialog);

const qx::DialogItem kFeaturesItems[] = {
    qx::Control(u"", IDC_FEATURES_GRID, u"MFCGridCtrl", kIsdnGridStyle, 8, 7, 385, 272),
};
const qx::DialogTemplate kFeaturesDialog{
    .style = DS_SETFONT | WS_CHILD, .cx = 401, .cy = 286, .items = kFeaturesItems};
QX_DIALOG(IDD_ISDN_FEATURES, kFeaturesDialog);

// The text for no diversions lies at y 12 to 21, inside the grid's area of y 7 to 138, so it is an
// alternative to the grid. The text about further diversions starts at y 146, below the grid, and
// can be shown together with it.
const qx::DialogItem kDiversionsItems[] = {
    qx::Control(u"", IDC_CF_GRID, u"MFCGridCtrl", kIsdnGridStyle, 8, 7, 384, 131),
    qx::CText(u"No active call diversions!", IDC_CF_NONE, 8, 12, 384, 9),
    qx::CText(u"Further call diversions are active", IDC_CF_FURTHER, 8, 146, 384, 9),
};
const qx::DialogTemplate kDiversionsDialog{
    .style = DS_SETFONT | WS_CHILD, .cx = 400, .cy = 166, .items = kDiversionsItems};
QX_DIALOG(IDD_ISDN_DIVERSIONS, kDiversionsDialog);

// Two blocks side by side, the signal level from x 10 and the phantom feeding from x 190, each
// value 65 units right of its caption. Both lower captions read the same, so only the position
// tells which value a valuation belongs to; the value ids must stay in the matching block.
const qx::DialogItem kVoltagesItems[] = {
    qx::LText(u"Signal level:", -1, 10, 12, 60, 9),
    qx::LText(u"0 V", IDC_VOLT_SIGNAL, 75, 12, 100, 9),
    qx::LText(u"Phantom feeding:", -1, 190, 12, 60, 9),
    qx::LText(u" 0 V", IDC_VOLT_PHANTOM, 255, 12, 100, 9),
    qx::LText(u"Valuation:", -1, 10, 30, 60, 9),
    qx::LText(u"ok", IDC_VOLT_SIGNAL_VALUATION, 75, 30, 100, 9),
    qx::LText(u"Valuation:", -1, 190, 30, 60, 9),
    qx::LText(u"ok", IDC_VOLT_PHANTOM_VALUATION, 255, 30, 100, 9),
};
const qx::DialogTemplate kVoltagesDialog{
    .style = DS_SETFONT | WS_CHILD, .cx = 370, .cy = 70, .items = kVoltagesItems};
QX_DIALOG(IDD_ISDN_VOLTAGES, kVoltagesDialog);

// The status ends at x 144 and the number starts at 150 on the same line, so a longer status text
// needs the number moved. The grid ends at y 163 of 252, which leaves the lower part of the dialog
// empty.
const qx::DialogItem kX31Items[] = {
    qx::LText(u"Test carried out perfectly", IDC_X31_STATUS, 15, 10, 129, 8),
    qx::LText(u"No:", IDC_X31_NUMBER, 150, 10, 244, 8),
    qx::Control(u"", IDC_X31_GRID, u"MFCGridCtrl", kIsdnGridStyle, 7, 21, 385, 142),
};
const qx::DialogTemplate kX31Dialog{.style = DS_SETFONT | WS_CHILD, .cx = 401, .cy = 252, .items = kX31Items};
QX_DIALOG(IDD_ISDN_X31, kX31Dialog);

// Unlike the style of the other grids, this one draws a border.
constexpr DWORD kBertGridStyle = WS_BORDER | WS_TABSTOP;
// The six ids for duration, amount, bit errors, rate, threshold and result return in the other
// three BERT templates, so the same code can fill them in each; ids need to be unique only within
// one dialog. The small and the upper grid start at the same corner (5, 163) and are alternatives,
// 111 or 384 units wide. The lower grid starts at 206, just below their end at 201.
const qx::DialogItem kBert01Items[] = {
    qx::LText(u"", -1, 5, 3, 384, 8),
    qx::LText(u"Duration of Test:", -1, 5, 10, 58, 8),
    qx::LText(u"0 Std 1 Min 0 Sec", IDC_BERT_DURATION, 68, 10, 71, 8),
    qx::LText(u"Bytes sent:", -1, 5, 20, 58, 8),
    qx::LText(u"3752 kBit", IDC_BERT_AMOUNT, 68, 20, 71, 8),
    qx::LText(u"Bit errors:", -1, 5, 45, 58, 8),
    qx::LText(u"5", IDC_BERT_BIT_ERRORS, 68, 45, 71, 8),
    qx::LText(u"Bit error rate:", -1, 5, 55, 58, 8),
    qx::LText(u"1.00 E-6", IDC_BERT_RATE, 68, 55, 71, 8),
    qx::LText(u"o.k. threshold:", -1, 5, 65, 58, 8),
    qx::LText(u"1.00 E-6", IDC_BERT_THRESHOLD, 68, 65, 71, 8),
    qx::LText(u"Pattern:", -1, 5, 90, 58, 8),
    qx::LText(u"2^11", IDC_BERT_PATTERN, 68, 90, 71, 8),
    qx::LText(u"1110101011110101", IDC_BERT_PATTERN_BITS, 68, 100, 71, 8),
    qx::LText(u"Result:", -1, 5, 125, 58, 8, SS_CENTERIMAGE),
    qx::LText(u"Not passed", IDC_BERT_RESULT, 68, 125, 71, 24),
    qx::LText(u"Channel information:", IDC_BERT_CHANNEL_CAPTION, 5, 153, 197, 8),
    qx::Control(u"", IDC_BERT_SMALL_GRID, u"MFCGridCtrl", kBertGridStyle, 5, 163, 111, 38),
    qx::Control(u"", IDC_BERT_UPPER_GRID, u"MFCGridCtrl", kBertGridStyle, 5, 163, 384, 38),
    qx::Control(u"", IDC_BERT_LOWER_GRID, u"MFCGridCtrl", kBertGridStyle, 5, 206, 384, 38),
    qx::Control(u"", IDC_BERT_STATISTICS_GRID, u"MFCGridCtrl", kBertGridStyle, 143, 10, 246, 136),
};
// The statistics grid starts at x 143, only 4 units behind the values, which end at 68 + 71 = 139.
const qx::DialogTemplate kBert01Dialog{
    .style = DS_SETFONT | WS_CHILD, .cx = 402, .cy = 282, .items = kBert01Items};
QX_DIALOG(IDD_ISDN_BERT01, kBert01Dialog);

// The hidden channel caption and value share a free place at y 55. The hidden error text spans x
// 100 to 300 at y 10, across the duration value and the bit error texts, so it cannot be read
// while those are shown.
const qx::DialogItem kBertItems[] = {
    qx::LText(u"Duration of the test:", -1, 8, 10, 65, 8),
    qx::LText(u"30s", IDC_BERT_DURATION, 80, 10, 57, 8),
    qx::LText(u"Bytes sent:", -1, 8, 20, 65, 8),
    qx::LText(u"100.00 kB", IDC_BERT_AMOUNT, 80, 20, 57, 8),
    qx::LText(u"Biterror:", -1, 190, 11, 50, 8),
    qx::LText(u"5", IDC_BERT_BIT_ERRORS, 260, 11, 57, 8),
    qx::LText(u"Bit error rate:", -1, 190, 21, 54, 8),
    qx::LText(u"9.7 10-7", IDC_BERT_RATE, 260, 21, 57, 8),
    qx::LText(u"o.k. threshold:", -1, 190, 35, 57, 8),
    qx::LText(u"9.7 10-7", IDC_BERT_THRESHOLD, 260, 35, 57, 8),
    qx::LText(u"Result:", -1, 8, 54, 44, 8),
    qx::LText(u"Not passed", IDC_BERT_RESULT, 57, 55, 122, 8),
    HiddenStatic(u"00 -> 00", IDC_BERT4_CHANNELS, 261, 55, 57, 8),
    HiddenStatic(u"used Number:", IDC_BERT4_CHANNEL_LABEL, 190, 55, 69, 8),
    HiddenStatic(u"error", IDC_BERT4_ERROR, 100, 10, 200, 8),
};
const qx::DialogTemplate kBertDialog{
    .style = DS_SETFONT | WS_CHILD, .cx = 370, .cy = 90, .items = kBertItems};
QX_DIALOG(IDD_ISDN_BERT, kBertDialog);

// Three columns: the general values from x 8, G.821 from 169 and G.826 from 283. The two result
// blocks are 86 units high, room for ten lines of 8, and need texts with line breaks. Their
// verdicts start at y 103, level with the overall result.
const qx::DialogItem kBertG826Items[] = {
    qx::LText(u"B channel information", IDC_BERTG_CHANNEL, 8, 10, 138, 8),
    qx::LText(u"Duration of Test:", -1, 8, 26, 61, 8),
    qx::LText(u"30s", IDC_BERT_DURATION, 74, 26, 71, 8),
    qx::LText(u"Bytes sent:", -1, 8, 36, 61, 8),
    qx::LText(u"100.00 kB", IDC_BERT_AMOUNT, 74, 36, 71, 8),
    qx::LText(u"Bit errors:", -1, 8, 63, 61, 8),
    qx::LText(u"5", IDC_BERT_BIT_ERRORS, 74, 63, 71, 8),
    qx::LText(u"Bit error rate:", -1, 8, 73, 61, 8),
    qx::LText(u"9.7 10-7", IDC_BERT_RATE, 74, 73, 71, 8),
    qx::LText(u"o.k. threshold:", -1, 8, 82, 61, 8),
    qx::LText(u"9.7 10-7", IDC_BERT_THRESHOLD, 74, 82, 71, 8),
    qx::LText(u"Result:", -1, 8, 103, 64, 8, SS_CENTERIMAGE),
    qx::LText(u"Not passed", IDC_BERT_RESULT, 74, 103, 90, 27),
    qx::LText(u"G.821 Rel ???", IDC_BERTG_G821, 169, 10, 105, 86),
    qx::LText(u"G821 passed", IDC_BERTG_G821_VERDICT, 169, 103, 105, 27),
    qx::LText(u"G.826 Rel ???", IDC_BERTG_G826, 283, 10, 105, 86),
    qx::LText(u"G826 passed", IDC_BERTG_G826_VERDICT, 283, 103, 102, 26),
};
const qx::DialogTemplate kBertG826Dialog{
    .style = DS_SETFONT | WS_CHILD, .cx = 402, .cy = 167, .items = kBertG826Items};
QX_DIALOG(IDD_ISDN_BERT_G826, kBertG826Dialog);

// Uses the channel and G.821 ids of the G.826 template but has no G.826 controls, so code serving
// both dialogs must not expect those two ids here.
const qx::DialogItem kBertG821Items[] = {
    qx::LText(u"Duration of Test:", -1, 8, 10, 65, 8),
    qx::LText(u"30s", IDC_BERT_DURATION, 77, 10, 50, 8),
    qx::LText(u"Bytes sent:", -1, 8, 21, 65, 8),
    qx::LText(u"100.00 kB", IDC_BERT_AMOUNT, 77, 21, 50, 8),
    qx::LText(u"Bit errors:", -1, 136, 10, 65, 8),
    qx::LText(u"5", IDC_BERT_BIT_ERRORS, 210, 10, 50, 8),
    qx::LText(u"Bit error rate:", -1, 136, 21, 66, 8),
    qx::LText(u"9.7 10-7", IDC_BERT_RATE, 210, 21, 50, 8),
    qx::LText(u"o.k. threshold:", -1, 136, 31, 65, 8),
    qx::LText(u"9.7 10-7", IDC_BERT_THRESHOLD, 210, 31, 50, 8),
    qx::LText(u"B channel information", IDC_BERTG_CHANNEL, 8, 48, 226, 8),
    qx::LText(u"Result:", -1, 8, 64, 109, 25),
    qx::LText(u"Not passed", IDC_BERT_RESULT, 136, 64, 115, 26),
    qx::LText(u"G.821 Rel ???", IDC_BERTG_G821, 278, 10, 110, 40),
    qx::LText(u"Static", IDC_BERTG_G821_VERDICT, 278, 64, 130, 28),
};
const qx::DialogTemplate kBertG821Dialog{
    .style = DS_SETFONT | WS_CHILD, .cx = 427, .cy = 115, .items = kBertG821Items};
QX_DIALOG(IDD_ISDN_BERT_G821, kBertG821Dialog);

// Three captions, each 10 units above its grid. The grids end at y 111, 155 and 275 of 282, so
// making one higher means moving everything below it and enlarging the dialog. The status id is
// the one of the X.31 template above; the number static of that template has no counterpart here.
const qx::DialogItem kX31EnlItems[] = {
    qx::LText(u"Test carried out perfectly", IDC_X31_STATUS, 10, 10, 273, 8),
    qx::LText(u"Configuration:", -1, 10, 21, 77, 8),
    qx::Control(u"", IDC_X31ENL_CONFIG, u"MFCGridCtrl", kIsdnGridStyle, 10, 31, 381, 80),
    qx::LText(u"Result:", -1, 10, 120, 77, 8),
    qx::Control(u"", IDC_X31ENL_RESULT, u"MFCGridCtrl", kIsdnGridStyle, 10, 130, 381, 25),
    qx::LText(u"Statistics:", -1, 10, 163, 77, 8),
    qx::Control(u"", IDC_X31ENL_STATISTICS, u"MFCGridCtrl", kIsdnGridStyle, 10, 173, 381, 102),
};
const qx::DialogTemplate kX31EnlDialog{
    .style = DS_SETFONT | WS_CHILD, .cx = 398, .cy = 282, .items = kX31EnlItems};
QX_DIALOG(IDD_ISDN_X31ENL, kX31EnlDialog);

} // namespace
