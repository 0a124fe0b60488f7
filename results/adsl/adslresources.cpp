// Dialog templates of the ADSL result pages.
#include "adslresource.h"
#include "dsldialogstyles.h"
#include "../linequal/linequalresource.h"

#include <windows.h>

#include <array>

namespace {

// The texts "OK", "5 Sec." and "G.Lite" are samples that CADSL::DoDataExchange overwrites through
// the ids. Labels need ids of their own because the page hides some of them one by one: target
// margin, shutdown, cause, detected mode and evaluation. The numbers after an id are x, y, width
// and height; labels start at 3 or 7 and their values at 103 or 74.
const qx::DialogItem kLineItems[] = {
    qx::LText(u"Synchronization:", IDC_ADSL_SYNC_LABEL, 3, 10, 93, 8),
    qx::LText(u"OK", IDC_ADSL_SYNC, 103, 10, 89, 8),
    qx::LText(u"Activation time:", IDC_ADSL_ACTIVATION_LABEL, 3, 20, 93, 8),
    qx::LText(u"5 Sec.", IDC_ADSL_ACTIVATION, 103, 20, 89, 8),
    qx::LText(u"Showtime:", IDC_ADSL_SHOWTIME_LABEL, 3, 30, 93, 8),
    qx::LText(u"02:20:11", IDC_ADSL_SHOWTIME, 103, 30, 89, 8),
    qx::LText(u"Own number:", IDC_ADSL_OWN_NUMBER_LABEL, 3, 40, 93, 8),
    qx::LText(u"", IDC_ADSL_OWN_NUMBER, 103, 40, 89, 8),
    qx::LText(u"Target noise margin DS:", IDC_ADSL_TARGET_MARGIN_LABEL, 3, 50, 93, 8),
    qx::LText(u"", IDC_ADSL_TARGET_MARGIN, 103, 50, 89, 8),
    qx::LText(u"Shutdown mode:", IDC_ADSL_SHUTDOWN_LABEL, 3, 60, 93, 8),
    qx::LText(u"", IDC_ADSL_SHUTDOWN, 103, 60, 89, 8),
    qx::LText(u"Cause:", IDC_ADSL_CAUSE_LABEL, 198, 10, 45, 8),
    qx::LText(u"Protocol error", IDC_ADSL_CAUSE, 249, 10, 136, 18),
    qx::LText(u"ADSL mode:", IDC_ADSL_MODE_LABEL, 3, 77, 103, 8),
    qx::LText(u"setting:", IDC_ADSL_SETTING_LABEL, 7, 87, 63, 8),
    qx::LText(u"G.Lite", IDC_ADSL_CONFIGURED_MODE, 74, 87, 309, 8),
    qx::LText(u"detected:", IDC_ADSL_DETECTED_LABEL, 7, 97, 63, 8),
    qx::LText(u"G.Lite", IDC_ADSL_DETECTED_MODE, 74, 97, 309, 8),
    qx::LText(u"Result evaluation:", IDC_ADSL_EVALUATION_LABEL, 3, 115, 216, 8),
    qx::Control(u"", IDC_ADSL_EVALUATION_GRID, u"MFCGridCtrl", kDslGridStyle, 3, 126, 384, 119),
};
// WS_CHILD without caption or border styles makes the dialog a page inside another window. The
// size has to hold the lowest item, here the grid that ends at 126 + 119 = 245 of 266.
const qx::DialogTemplate kLine{.style = DS_SETFONT | WS_CHILD, .cx = 393, .cy = 266, .items = kLineItems};
QX_DIALOG(IDD_ADSL_LINE, kLine);

// A single grid fills the page, ending at 255 of the 266 units in height and at 384 of 391 in
// width.
const qx::DialogItem kAdsl2Items[] = {
    qx::Control(u"", IDC_ADSL2_GRID, u"MFCGridCtrl", kDslGridStyle, 3, 10, 381, 245),
};
const qx::DialogTemplate kAdsl2{.style = DS_SETFONT | WS_CHILD, .cx = 391, .cy = 266, .items = kAdsl2Items};
QX_DIALOG(IDD_ADSL2_COUNTERS, kAdsl2);

// The two grid ids also appear in kResultsItems and kChipsetItems, so a page can bind its grids in
// the same way on any of the three templates. The upper grid ends at 122 and the lower one runs
// from 126 to 262, close to the page height of 267; a taller upper grid means moving the lower
// one.
const qx::DialogItem kCommonResultItems[] = {
    qx::Control(u"", IDC_ADSL_RESULT_LINE_GRID, u"MFCGridCtrl", kDslGridStyle, 3, 9, 385, 113),
    qx::Control(u"", IDC_ADSL_RESULT_COUNTER_GRID, u"MFCGridCtrl", kDslGridStyle, 3, 126, 385, 136),
};
const qx::DialogTemplate kCommonResult{
    .style = DS_SETFONT | WS_CHILD, .cx = 393, .cy = 267, .items = kCommonResultItems};
QX_DIALOG(IDD_ADSL_COMMON_RESULT, kCommonResult);

// The evaluation label and grid carry the same ids as on the line page, but sit lower and are less
// high: 70 units from 176 against 119 from 126.
const qx::DialogItem kCommonItems[] = {
    qx::Control(u"", IDC_ADSL_COMMON_PARAM_GRID, u"MFCGridCtrl", kDslGridStyle, 3, 9, 384, 147),
    qx::LText(u"Result evaluation:", IDC_ADSL_EVALUATION_LABEL, 3, 166, 216, 8),
    qx::Control(u"", IDC_ADSL_EVALUATION_GRID, u"MFCGridCtrl", kDslGridStyle, 3, 176, 384, 70),
};
const qx::DialogTemplate kCommon{.style = DS_SETFONT | WS_CHILD, .cx = 393, .cy = 267, .items = kCommonItems};
QX_DIALOG(IDD_ADSL_COMMON, kCommon);

// The line grid ends at 104 and the counter grid at 219, which leaves 48 units free at the bottom.
const qx::DialogItem kResultsItems[] = {
    qx::Control(u"", IDC_ADSL_RESULT_LINE_GRID, u"MFCGridCtrl", kDslGridStyle, 3, 10, 385, 94),
    qx::Control(u"", IDC_ADSL_RESULT_COUNTER_GRID, u"MFCGridCtrl", kDslGridStyle, 3, 110, 385, 109),
};
const qx::DialogTemplate kResults{
    .style = DS_SETFONT | WS_CHILD, .cx = 393, .cy = 267, .items = kResultsItems};
QX_DIALOG(IDD_ADSL_RESULTS, kResults);

// Differs from kResultsItems in the height of the counter grid alone, 129 instead of 109. A change
// to the upper grid has to be made in both arrays to keep the pages alike.
const qx::DialogItem kChipsetItems[] = {
    qx::Control(u"", IDC_ADSL_RESULT_LINE_GRID, u"MFCGridCtrl", kDslGridStyle, 3, 10, 385, 94),
    qx::Control(u"", IDC_ADSL_RESULT_COUNTER_GRID, u"MFCGridCtrl", kDslGridStyle, 3, 110, 385, 129),
};
const qx::DialogTemplate kChipset{
    .style = DS_SETFONT | WS_CHILD, .cx = 393, .cy = 267, .items = kChipsetItems};
QX_DIALOG(IDD_ADSL_CHIPSET_RESULTS, kChipset);

// The tone readouts and the tone grid of the line-graph tone pages.
constexpr std::array<qx::DialogItem, 6> kLineToneReadouts = {
    qx::GroupBox(u"", IDC_ADSL_TONE_GROUP, 322, 87, 68, 36),
    qx::LText(u"Tone:", IDC_ADSL_TONE_LABEL, 326, 96, 20, 8),
    qx::LText(u"", IDC_ADSL_TONE, 348, 95, 38, 8),
    qx::LText(u"kHz:", IDC_ADSL_TONE_KHZ_LABEL, 326, 110, 20, 8),
    qx::LText(u"", IDC_ADSL_TONE_KHZ, 348, 109, 38, 8),
    qx::Control(u"", IDC_ADSL_LINE_TONE_GRID, u"MFCGridCtrl", kDslGridStyle, 4, 127, 385, 135),
};

// N is deduced from the array passed in, so a page that gains an item needs its own array size
// changed and nothing here. Seven head items give 13 in total, five give 11.
template <size_t N>
constexpr std::array<qx::DialogItem, N + kLineToneReadouts.size()>
WithToneReadouts(const std::array<qx::DialogItem, N>& head) {
    // The braces give all elements a value before the loops overwrite them, which lets the array
    // be filled during constant evaluation.
    std::array<qx::DialogItem, N + kLineToneReadouts.size()> items{};
    for (size_t i = 0; i < N; ++i)
        items[i] = head[i];
    for (size_t i = 0; i < kLineToneReadouts.size(); ++i)
        items[N + i] = kLineToneReadouts[i];
    return items;
}

// The 40 - 256 label has its own id and can be reached from code, unlike the two IDC_STATIC
// labels. The averages end at x = 256, clear of the group box that starts at 322. The graph must
// end above 87, where that box begins; it ends at 16 + 69 = 85.
constexpr auto kHlogItems = WithToneReadouts(std::array<qx::DialogItem, 7>{
    qx::CText(u"Graphic", IDC_ADSL_TONE_GRAPHIC, 7, 16, 385, 69),
    qx::LText(u"HLOG avg. value Upstream:", IDC_STATIC, 7, 95, 169, 8),
    qx::LText(u"Static", IDC_ADSL_HLOG_AVG_US, 182, 95, 74, 8),
    qx::LText(u"HLOG avg. value Downstream Tone 40 - 256:", IDC_ADSL_HLOG_DS_LABEL, 7, 105, 172, 8),
    qx::LText(u"Static", IDC_ADSL_LINE_TONE_AVG_DS1, 182, 105, 74, 8),
    qx::LText(u"HLOG avg. value Downstream Tone 257 - 512:", IDC_STATIC, 7, 115, 171, 8),
    qx::LText(u"Static", IDC_ADSL_LINE_TONE_AVG_DS2, 182, 115, 74, 8),
});
const qx::DialogTemplate kHlog{.style = DS_SETFONT | WS_CHILD, .cx = 395, .cy = 267, .items = kHlogItems};
QX_DIALOG(IDD_ADSL_HLOG, kHlog);

// Reuses the ids of both downstream averages and of the graph from the HLOG page. An id has to be
// unique within one dialog, not across the pages, so such sharing is sound as long as the pages
// look up their own controls.
constexpr auto kQlnItems = WithToneReadouts(std::array<qx::DialogItem, 5>{
    qx::CText(u"Graphic", IDC_ADSL_TONE_GRAPHIC, 7, 14, 385, 70),
    qx::LText(u"QLN average value Tone     1 - 256:", IDC_STATIC, 7, 101, 127, 8),
    qx::LText(u"Static", IDC_ADSL_LINE_TONE_AVG_DS1, 139, 101, 74, 8),
    qx::LText(u"QLN average value Tone 257 - 512:", IDC_STATIC, 7, 113, 127, 8),
    qx::LText(u"Static", IDC_ADSL_LINE_TONE_AVG_DS2, 139, 113, 74, 8),
});
const qx::DialogTemplate kQln{.style = DS_SETFONT | WS_CHILD, .cx = 395, .cy = 267, .items = kQlnItems};
QX_DIALOG(IDD_ADSL_QLN, kQln);

// The band legends of the bar-graph tone pages, visible or hidden.
constexpr std::array<qx::DialogItem, 5> BandLegends(bool visible) {
    auto legend = [visible](LPCWSTR text, int id, int y) {
        qx::DialogItem item = qx::LText(text, id, 44, y, 249, 8);
        // Clears one bit and keeps the other styles. The item stays in the template, so the
        // control exists and can be found by its id while hidden.
        if (!visible) item.style &= ~DWORD(WS_VISIBLE);
        return item;
    };
    // The title does not go through the legend helper and so stays visible whatever the argument
    // says. The legends end at x = 44 + 249 = 293, before the group box at 320.
    return {qx::CText(u"", IDC_ADSL_BAND_TITLE, 8, 6, 356, 8),
            legend(u"Optional transmission range", IDC_ADSL_BAND_OPTIONAL, 89),
            legend(u"Transmission range", IDC_ADSL_BAND_TRANSMISSION, 98),
            legend(u"Receive range", IDC_ADSL_BAND_RECEIVE, 108),
            legend(u"Handshake tones", IDC_ADSL_BAND_HANDSHAKE, 117)};
}

// The graph, readouts and grid of the bar-graph tone pages.
constexpr std::array<qx::DialogItem, 7> kBarToneItems = {
    qx::CText(u"Graphic", IDC_ADSL_TONE_GRAPHIC, 7, 17, 385, 69),
    qx::GroupBox(u"", IDC_ADSL_TONE_GROUP, 320, 88, 68, 36),
    qx::LText(u"Tone:", IDC_ADSL_TONE_LABEL, 324, 97, 20, 8),
    qx::LText(u"", IDC_ADSL_TONE, 346, 96, 38, 8),
    qx::LText(u"kHz:", IDC_ADSL_TONE_KHZ_LABEL, 324, 111, 20, 8),
    qx::LText(u"", IDC_ADSL_TONE_KHZ, 346, 110, 38, 8),
    qx::Control(u"", IDC_ADSL_BAR_TONE_GRID, u"MFCGridCtrl", kDslGridStyle, 2, 128, 387, 135),
};

// The 12 is the sum of five legend items and seven graph items and is written out by hand. If
// either array grows, the loops index past the end, which fails to compile for the constexpr pages
// below; if one shrinks, an empty item is left at the end.
constexpr std::array<qx::DialogItem, 12> BarTonePage(bool legendsShown) {
    std::array<qx::DialogItem, 12> items{};
    const auto legends = BandLegends(legendsShown);
    for (size_t i = 0; i < legends.size(); ++i)
        items[i] = legends[i];
    for (size_t i = 0; i < kBarToneItems.size(); ++i)
        items[legends.size() + i] = kBarToneItems[i];
    return items;
}

// The SNR page keeps the band legends hidden.
constexpr auto kSnmItems = BarTonePage(false);
const qx::DialogTemplate kSnm{.style = DS_SETFONT | WS_CHILD, .cx = 395, .cy = 265, .items = kSnmItems};
QX_DIALOG(IDD_ADSL_SNM, kSnm);

// Same controls in the same places as the SNR page, with the legends visible. A moved control in
// BarTonePage therefore moves on both pages.
constexpr auto kBitsItems = BarTonePage(true);
const qx::DialogTemplate kBits{.style = DS_SETFONT | WS_CHILD, .cx = 395, .cy = 265, .items = kBitsItems};
QX_DIALOG(IDD_ADSL_BITS, kBits);

const qx::DialogItem kBitsTableItems[] = {
    qx::Control(u"", IDC_ADSL_TONE_TABLE_GRID, u"MFCGridCtrl", kDslGridStyle, 3, 8, 387, 257),
};
const qx::DialogTemplate kBitsTable{
    .style = DS_SETFONT | WS_CHILD, .cx = 393, .cy = 267, .items = kBitsTableItems};
QX_DIALOG(IDD_ADSL_BITS_TABLE, kBitsTable);
// Takes the items of the bits table, including the id of the grid, and differs in being one unit
// higher. An item added to kBitsTableItems appears on both pages.
const qx::DialogTemplate kSnrTable{
    .style = DS_SETFONT | WS_CHILD, .cx = 393, .cy = 268, .items = kBitsTableItems};
QX_DIALOG(IDD_ADSL_SNR_TABLE, kSnrTable);

// Two graphs above each other, at 16 to 85 and 103 to 172, share one set of legends and one
// readout box. The box holds tone and frequency once, and then one value per graph. Its rows are
// 13 units apart, from 196 to 235, so another row would need a box higher than 67.
const qx::DialogItem kGraphsItems[] = {
    qx::CText(u"Graphic", IDC_ADSL_GRAPHS_BITS, 7, 16, 385, 69),
    qx::CText(u"Graphic", IDC_ADSL_GRAPHS_SNR, 7, 103, 385, 69),
    qx::LText(u"Optional transmission range", IDC_ADSL_BAND_OPTIONAL, 46, 197, 249, 8),
    qx::LText(u"Transmission range", IDC_ADSL_BAND_TRANSMISSION, 46, 206, 249, 8),
    qx::LText(u"Receive range", IDC_ADSL_BAND_RECEIVE, 46, 216, 249, 8),
    qx::LText(u"Handshake tones", IDC_ADSL_BAND_HANDSHAKE, 46, 225, 249, 8),
    qx::GroupBox(u"", IDC_ADSL_TONE_GROUP, 301, 187, 74, 67),
    qx::LText(u"Tone:", IDC_ADSL_TONE_LABEL, 306, 196, 20, 10),
    qx::LText(u"", IDC_ADSL_TONE, 328, 196, 42, 10),
    qx::LText(u"kHz:", IDC_ADSL_TONE_KHZ_LABEL, 306, 209, 20, 10),
    qx::LText(u"", IDC_ADSL_TONE_KHZ, 328, 209, 42, 10),
    qx::LText(u"Bits:", IDC_ADSL_GRAPHS_BITS_LABEL, 306, 222, 20, 10),
    qx::LText(u"", IDC_ADSL_GRAPHS_BITS_VALUE, 328, 222, 42, 10),
    qx::LText(u"SNR:", IDC_ADSL_GRAPHS_SNR_LABEL, 306, 235, 20, 10),
    qx::LText(u"", IDC_ADSL_GRAPHS_SNR_VALUE, 328, 235, 42, 10),
};
const qx::DialogTemplate kGraphs{.style = DS_SETFONT | WS_CHILD, .cx = 396, .cy = 267, .items = kGraphsItems};
QX_DIALOG(IDD_ADSL_GRAPHS, kGraphs);

// The three curves have one row each, at 167, 180 and 193: a check box at 257, the label at 288
// and the value at 334. The check boxes have no text of their own and are named by the label on
// the same row, so the y values of the three must change together.
const qx::DialogItem kCurvesItems[] = {
    qx::CText(u"Graphic", IDC_ADSL_CURVES_GRAPH, 7, 12, 385, 92),
    qx::LText(u"Optional transmission range", IDC_ADSL_BAND_OPTIONAL, 32, 121, 220, 8),
    qx::LText(u"Transmission range", IDC_ADSL_BAND_TRANSMISSION, 32, 131, 220, 8),
    qx::LText(u"Receive range", IDC_ADSL_BAND_RECEIVE, 32, 141, 220, 8),
    qx::LText(u"Handshake tones", IDC_ADSL_BAND_HANDSHAKE, 32, 151, 220, 8),
    qx::GroupBox(u"", IDC_ADSL_TONE_GROUP, 303, 118, 86, 36),
    qx::LText(u"Tone:", IDC_ADSL_TONE_LABEL, 308, 127, 22, 10),
    qx::LText(u"", IDC_ADSL_TONE, 332, 127, 52, 10),
    qx::LText(u"kHz:", IDC_ADSL_TONE_KHZ_LABEL, 308, 140, 22, 10),
    qx::LText(u"", IDC_ADSL_TONE_KHZ, 332, 140, 52, 10),
    qx::LText(u"Min. / Cur. / Max.", IDC_ADSL_CURVES_HEAD, 288, 157, 90, 8),
    qx::LText(u"Max Bits:", IDC_ADSL_CURVES_MAX_LABEL, 288, 167, 44, 10),
    qx::LText(u"", IDC_ADSL_CURVES_MAX, 334, 167, 55, 10),
    qx::LText(u"Cur. Bits:", IDC_ADSL_CURVES_CUR_LABEL, 288, 180, 44, 10),
    qx::LText(u"", IDC_ADSL_CURVES_CUR, 334, 180, 55, 10),
    qx::LText(u"Min Bits:", IDC_ADSL_CURVES_MIN_LABEL, 288, 193, 44, 10),
    qx::LText(u"", IDC_ADSL_CURVES_MIN, 334, 193, 55, 10),
    qx::AutoCheckBox(u"", IDC_ADSL_CURVES_SHOW_MAX, 257, 167, 10, 9),
    qx::AutoCheckBox(u"", IDC_ADSL_CURVES_SHOW_CUR, 257, 180, 10, 9),
    qx::AutoCheckBox(u"", IDC_ADSL_CURVES_SHOW_MIN, 257, 193, 10, 9),
    qx::Control(u"", IDC_ADSL_CURVES_GRID, u"MFCGridCtrl", kDslGridStyle, 2, 221, 387, 40),
};
const qx::DialogTemplate kCurves{.style = DS_SETFONT | WS_CHILD, .cx = 393, .cy = 266, .items = kCurvesItems};
QX_DIALOG(IDD_ADSL_CURVES, kCurves);

// The upper graph is followed by a zoomed one and six buttons, the three that go left and then the
// three that go right, with a wider gap between the groups. All readout labels end at 334, 276 +
// 58 as well as 297 + 37, so their right-aligned texts line up. The check boxes end at 272, which
// leaves 25 units free before the curve labels.
const qx::DialogItem kDmtItems[] = {
    qx::CText(u"Graphic", IDC_DMT_OVERVIEW, 8, 17, 385, 69),
    qx::LText(u"Zoomed:", IDC_DMT_ZOOMED, 6, 94, 60, 8),
    qx::CText(u"Graphic", IDC_DMT_ZOOM, 8, 108, 385, 69),
    qx::PushButton(u"|<", IDC_TONE_ZOOM_TO_START, 83, 189, 17, 14),
    qx::PushButton(u"<<", IDC_TONE_ZOOM_PAGE_LEFT, 107, 189, 17, 14),
    qx::PushButton(u"<", IDC_TONE_ZOOM_LEFT, 130, 189, 17, 14),
    qx::PushButton(u">", IDC_TONE_ZOOM_RIGHT, 162, 189, 17, 14),
    qx::PushButton(u">>", IDC_TONE_ZOOM_PAGE_RIGHT, 185, 189, 17, 14),
    qx::PushButton(u">|", IDC_TONE_ZOOM_TO_END, 208, 189, 17, 14),
    qx::RText(u"Ton:", IDC_DMT_TONE_LABEL, 276, 191, 58, 10),
    qx::RText(u"kHz:", IDC_DMT_KHZ_LABEL, 276, 202, 58, 10),
    // The curves' labels leave room on their left for the legend strokes.
    qx::RText(u"Peak:", IDC_DMT_PEAK_LABEL, 297, 213, 37, 10),
    qx::RText(u"Average:", IDC_DMT_AVERAGE_LABEL, 297, 224, 37, 10),
    qx::RText(u"Bottom:", IDC_DMT_BOTTOM_LABEL, 297, 235, 37, 10),
    qx::LText(u"", IDC_DMT_TONE, 338, 191, 48, 10),
    qx::LText(u"", IDC_DMT_KHZ, 338, 202, 48, 10),
    qx::LText(u"", IDC_DMT_PEAK, 338, 213, 48, 10),
    qx::LText(u"", IDC_DMT_AVERAGE, 338, 224, 48, 10),
    qx::LText(u"", IDC_DMT_BOTTOM, 338, 235, 48, 10),
    qx::AutoCheckBox(u"", IDC_DMT_SHOW_PEAK, 263, 214, 9, 9),
    qx::AutoCheckBox(u"", IDC_DMT_SHOW_AVERAGE, 263, 225, 9, 9),
    qx::AutoCheckBox(u"", IDC_DMT_SHOW_BOTTOM, 263, 236, 9, 9),
    // Last, so that it lies below the readouts and check boxes it frames.
    qx::GroupBox(u"", IDC_ADSL_TONE_GROUP, 257, 183, 133, 67),
};
const qx::DialogTemplate kDmt{.style = DS_SETFONT | WS_CHILD, .cx = 397, .cy = 267, .items = kDmtItems};
QX_DIALOG(IDD_DMT_SCOPE, kDmt);

} // namespace
