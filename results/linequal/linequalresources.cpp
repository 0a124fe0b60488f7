// Dialog templates of the line-qualification and per-tone pages.
#include "linequalresource.h"

#include <windows.h>

#include <array>

namespace {

// Lets the keyboard reach the grids with the Tab key.
constexpr DWORD kLqGridStyle = WS_TABSTOP;

// What the per-tone templates differ in.
struct ToneLayout {
    // Control ids of the two graph areas. The tone pages share one pair, while the two
    // line-qualification pages bring their own.
    int overview, zoom; // placeholder ids
    short graphWidth;   // dialog units
    // Counts twice in the page height, once for the overview and once for the zoom graph: one more
    // unit here moves the readout frame down by two.
    short graphHeight;
    // Control id of the text that receives the value. It differs between pages, so page code must
    // use the id its own template was built with.
    int value; // value readout
    LPCWSTR valueLabel;
};

// The shared layout of the per-tone templates: overview, "Zoomed:", zoom
// graph, six zoom buttons and the legend labels, then the readout frame.
// withMinCurMax adds the "Min. / Cur. / Max." label under the value.
constexpr std::array<qx::DialogItem, 20> ToneItems(const ToneLayout& l, bool withMinCurMax) {
    // The vertical positions build on each other. With a graph height of 70, the zoom graph starts
    // at 8 + 70 + 12 = 90, the buttons at 90 + 70 + 4 = 164 and the frame at 164 + 18 = 182. The
    // 12 units between the graphs hold the "Zoomed:" label, which is 9 high and starts 2 below the
    // overview.
    const short zoomTop = short(8 + l.graphHeight + 12);
    const short buttons = short(zoomTop + l.graphHeight + 4);
    // The frame is 36 high, so with graphs of height 70 it ends at 218, well inside the template
    // height of 287.
    const short frame = short(buttons + 18);
    // The entries must match the 20 in the return type: one too many does not compile, and one too
    // few leaves an empty item at the end. That is why the Min/Cur/Max label is kept with empty
    // text and id -1 when it is not wanted, instead of being dropped. The zoom buttons are 24 wide
    // and set 26 apart, which leaves a gap of 2.
    return {
        qx::CText(u"Graphic", l.overview, 7, 8, l.graphWidth, l.graphHeight),
        qx::LText(u"Zoomed:", IDC_TONE_ZOOMED, 7, short(8 + l.graphHeight + 2), 60, 9),
        qx::CText(u"Graphic", l.zoom, 7, zoomTop, l.graphWidth, l.graphHeight),
        qx::PushButton(u"|<", IDC_TONE_ZOOM_TO_START, 7, buttons, 24, 13),
        qx::PushButton(u"<<", IDC_TONE_ZOOM_PAGE_LEFT, 33, buttons, 24, 13),
        qx::PushButton(u"<", IDC_TONE_ZOOM_LEFT, 59, buttons, 24, 13),
        qx::PushButton(u">", IDC_TONE_ZOOM_RIGHT, 85, buttons, 24, 13),
        qx::PushButton(u">>", IDC_TONE_ZOOM_PAGE_RIGHT, 111, buttons, 24, 13),
        qx::PushButton(u">|", IDC_TONE_ZOOM_TO_END, 137, buttons, 24, 13),
        qx::LText(u"Upstream", IDC_TONE_UPSTREAM, 200, short(buttons + 2), 60, 9),
        qx::LText(u"Downstream", IDC_TONE_DOWNSTREAM, 290, short(buttons + 2), 60, 9),
        qx::GroupBox(u"", IDC_TONE_FRAME, 7, frame, l.graphWidth, 36),
        qx::LText(u"Ton:", IDC_TONE_LABEL_TONE, 14, short(frame + 10), 24, 9),
        qx::LText(u"", IDC_TONE_TONE, 40, short(frame + 10), 40, 9),
        qx::LText(u"kHz:", IDC_TONE_LABEL_KHZ, 90, short(frame + 10), 30, 9),
        qx::LText(u"", IDC_TONE_KHZ, 122, short(frame + 10), 60, 9),
        qx::LText(l.valueLabel, IDC_TONE_VALUE_LABEL, 190, short(frame + 10), 30, 9),
        qx::LText(u"", l.value, 222, short(frame + 10), 160, 9),
        qx::LText(withMinCurMax ? u"Min. / Cur. / Max." : u"", withMinCurMax ? IDC_TONE_MIN_CUR_MAX : -1, 222,
                  short(frame + 22), 100, 9),
        qx::LText(u"", IDC_TONE_UNUSED, 330, short(frame + 22), 20, 9),
    };
}

// The template refers to the items through a span and does not copy them. The array passed in must
// therefore live as long as the template, which the namespace-level constants below do; a
// temporary from ToneItems would leave the span dangling.
constexpr qx::DialogTemplate ToneTemplate(std::span<const qx::DialogItem> items) {
    return qx::DialogTemplate{.style = DS_SETFONT | WS_CHILD, .cx = 401, .cy = 287, .items = items};
}

// The graphs run from x 7 to 392 here, leaving 9 units to the right edge of the 401 wide page.
constexpr auto kToneBitsItems =
    ToneItems({IDC_TONE_OVERVIEW, IDC_TONE_ZOOM, 385, 70, IDC_TONE_BITS, u"Bits:"}, true);
constexpr auto kToneSnrItems =
    ToneItems({IDC_TONE_OVERVIEW, IDC_TONE_ZOOM, 385, 70, IDC_TONE_VALUE, u"SNR:"}, true);
// Narrower than the bits and SNR graphs: 379 units, ending at x 386. There is no Min/Cur/Max label
// under the value.
constexpr auto kToneQlnItems =
    ToneItems({IDC_TONE_OVERVIEW, IDC_TONE_ZOOM, 379, 70, IDC_TONE_QLN, u"QLN:"}, false);
constexpr auto kToneHlogItems =
    ToneItems({IDC_TONE_OVERVIEW, IDC_TONE_ZOOM, 379, 70, IDC_TONE_HLOG, u"HLOG:"}, false);
// Combines the narrower graph with the Min/Cur/Max label, and shares the readout id IDC_TONE_VALUE
// with the SNR page.
constexpr auto kToneNoiseItems =
    ToneItems({IDC_TONE_OVERVIEW, IDC_TONE_ZOOM, 379, 70, IDC_TONE_VALUE, u"Noise:"}, true);
// With a graph height of 72 the zoom graph starts at 92, the buttons at 168 and the frame at 186,
// so the lower half sits 2 to 4 units below that of the tone pages.
constexpr auto kLqHlogItems =
    ToneItems({IDC_LQ_HLOG_OVERVIEW, IDC_LQ_HLOG_ZOOM, 385, 72, IDC_TONE_VALUE, u"HLOG:"}, false);
constexpr auto kLqLclItems =
    ToneItems({IDC_LQ_LCL_OVERVIEW, IDC_LQ_LCL_ZOOM, 385, 72, IDC_TONE_VALUE, u"LCL:"}, false);

// Each template points into the item array of the same name above, so the two have to be changed
// or removed together.
const qx::DialogTemplate kToneBitsTemplate = ToneTemplate(kToneBitsItems);
const qx::DialogTemplate kToneSnrTemplate = ToneTemplate(kToneSnrItems);
const qx::DialogTemplate kToneQlnTemplate = ToneTemplate(kToneQlnItems);
const qx::DialogTemplate kToneHlogTemplate = ToneTemplate(kToneHlogItems);
const qx::DialogTemplate kToneNoiseTemplate = ToneTemplate(kToneNoiseItems);
const qx::DialogTemplate kLqHlogTemplate = ToneTemplate(kLqHlogItems);
const qx::DialogTemplate kLqLclTemplate = ToneTemplate(kLqLclItems);
QX_DIALOG(IDD_TONE_BITS, kToneBitsTemplate);
QX_DIALOG(IDD_TONE_SNR, kToneSnrTemplate);
QX_DIALOG(IDD_TONE_QLN, kToneQlnTemplate);
QX_DIALOG(IDD_TONE_HLOG, kToneHlogTemplate);
QX_DIALOG(IDD_TONE_NOISE, kToneNoiseTemplate);
QX_DIALOG(IDD_LQ_HLOG, kLqHlogTemplate);
QX_DIALOG(IDD_LQ_LCL, kLqLclTemplate);

// Three grids stacked at full width. The last one ends at 166 + 114 = 280, which leaves the same
// margin of 7 at the bottom as on the left; making one grid taller means moving those below it.
const qx::DialogItem kLqSummaryItems[] = {
    qx::LText(u"Configuration:", -1, 7, 7, 100, 9),
    qx::Control(u"", IDC_LQ_CONFIG_GRID, u"MFCGridCtrl", kLqGridStyle, 7, 18, 387, 80),
    qx::LText(u"Result:", -1, 7, 104, 100, 9),
    qx::Control(u"", IDC_LQ_RESULT_GRID, u"MFCGridCtrl", kLqGridStyle, 7, 115, 387, 45),
    qx::Control(u"", IDC_LQ_POINT_GRID, u"MFCGridCtrl", kLqGridStyle, 7, 166, 387, 114),
};
const qx::DialogTemplate kLqSummaryTemplate{
    .style = DS_SETFONT | WS_CHILD, .cx = 401, .cy = 287, .items = kLqSummaryItems};
QX_DIALOG(IDD_LQ_SUMMARY, kLqSummaryTemplate);

// Uses the same ids and positions as the summary page for the configuration and result grids. With
// no point grid, the result grid takes that space too and ends at the same 115 + 165 = 280.
const qx::DialogItem kSymmetryItems[] = {
    qx::LText(u"Configuration:", -1, 7, 7, 100, 9),
    qx::Control(u"", IDC_LQ_CONFIG_GRID, u"MFCGridCtrl", kLqGridStyle, 7, 18, 387, 80),
    qx::LText(u"Result:", -1, 7, 104, 100, 9),
    qx::Control(u"", IDC_LQ_RESULT_GRID, u"MFCGridCtrl", kLqGridStyle, 7, 115, 387, 165),
};
const qx::DialogTemplate kSymmetry{
    .style = DS_SETFONT | WS_CHILD, .cx = 401, .cy = 287, .items = kSymmetryItems};
QX_DIALOG(IDD_LQ_SYMMETRY, kSymmetry);

// Repeats by hand the positions ToneItems gives for a graph height of 70 (zoom graph 90, buttons
// 164, frame 182). The frame is 48 high instead of 36, because a second row of readouts starts at
// 206. Some label ids are borrowed from the tone pages with other texts: IDC_TONE_MIN_CUR_MAX is
// "Attenuation:" here, so code that sets a label by id must know which page it is on.
const qx::DialogItem kReceiveItems[] = {
    qx::CText(u"Graphic", IDC_LQ_RECEIVE_OVERVIEW, 7, 8, 385, 70),
    qx::LText(u"Zoomed:", IDC_TONE_ZOOMED, 7, 80, 60, 9),
    qx::CText(u"Graphic", IDC_LQ_RECEIVE_ZOOM, 7, 90, 385, 70),
    qx::PushButton(u"|<", IDC_TONE_ZOOM_TO_START, 7, 164, 24, 13),
    qx::PushButton(u"<<", IDC_TONE_ZOOM_PAGE_LEFT, 33, 164, 24, 13),
    qx::PushButton(u"<", IDC_TONE_ZOOM_LEFT, 59, 164, 24, 13),
    qx::PushButton(u">", IDC_TONE_ZOOM_RIGHT, 85, 164, 24, 13),
    qx::PushButton(u">>", IDC_TONE_ZOOM_PAGE_RIGHT, 111, 164, 24, 13),
    qx::PushButton(u">|", IDC_TONE_ZOOM_TO_END, 137, 164, 24, 13),
    qx::GroupBox(u"", IDC_TONE_FRAME, 7, 182, 385, 48),
    qx::LText(u"X value:", IDC_TONE_LABEL_TONE, 14, 192, 60, 9),
    qx::LText(u"", IDC_LQ_RECEIVE_X, 76, 192, 110, 9),
    qx::LText(u"Attenuation:", IDC_TONE_MIN_CUR_MAX, 200, 192, 60, 9),
    qx::LText(u"", IDC_LQ_RECEIVE_ATTENUATION, 262, 192, 110, 9),
    qx::LText(u"SNR:", IDC_LQ_RECEIVE_LABEL_SNR, 200, 206, 60, 9),
    qx::LText(u"", IDC_LQ_RECEIVE_SNR, 262, 206, 110, 9),
    qx::LText(u"Att. data rate:", IDC_LQ_RECEIVE_LABEL_RATE, 14, 206, 60, 9),
    qx::LText(u"", IDC_LQ_RECEIVE_RATE, 76, 206, 110, 9),
};
const qx::DialogTemplate kLqReceiveTemplate{
    .style = DS_SETFONT | WS_CHILD, .cx = 401, .cy = 287, .items = kReceiveItems};
QX_DIALOG(IDD_LQ_RECEIVE, kLqReceiveTemplate);

// The graphs and zoom buttons of the trace pages (line scope, TDR), kept with
// their readouts within the height the view shows of a page.
constexpr std::array<qx::DialogItem, 9> kTraceGraphItems{{
    qx::CText(u"Graphic", IDC_LQ_RECEIVE_OVERVIEW, 7, 8, 385, 60),
    qx::LText(u"Zoomed:", IDC_TONE_ZOOMED, 7, 69, 60, 9),
    qx::CText(u"Graphic", IDC_LQ_RECEIVE_ZOOM, 7, 79, 385, 60),
    qx::PushButton(u"|<", IDC_TONE_ZOOM_TO_START, 7, 142, 24, 12),
    qx::PushButton(u"<<", IDC_TONE_ZOOM_PAGE_LEFT, 33, 142, 24, 12),
    qx::PushButton(u"<", IDC_TONE_ZOOM_LEFT, 59, 142, 24, 12),
    qx::PushButton(u">", IDC_TONE_ZOOM_RIGHT, 85, 142, 24, 12),
    qx::PushButton(u">>", IDC_TONE_ZOOM_PAGE_RIGHT, 111, 142, 24, 12),
    qx::PushButton(u">|", IDC_TONE_ZOOM_TO_END, 137, 142, 24, 12),
}};

// Appends the items of b to those of a at compile time, keeping both orders. The result size is
// part of the type, so adding a readout to a page needs no count to be updated.
template <size_t N, size_t M>
constexpr std::array<qx::DialogItem, N + M> Join(const std::array<qx::DialogItem, N>& a,
                                                 const std::array<qx::DialogItem, M>& b) {
    // The braces give each element a defined value first, as the copy loops assign to existing
    // items.
    std::array<qx::DialogItem, N + M> all{};
    for (size_t i = 0; i < N; ++i)
        all[i] = a[i];
    for (size_t i = 0; i < M; ++i)
        all[N + i] = b[i];
    return all;
}

// The shared graph part ends with its buttons at 142 + 12 = 154, so the frames start at 156 and
// the readout rows at 161. The labels "Pulse height:" and "Impedance:" lie on the same spot and
// share the readout IDC_TDR_PULSE_VALUE, so just one of them can be legible at a time. Both frames
// end at 156 + 43 = 199, exactly where the average line at 191 with height 8 ends; another row
// would need taller frames.
constexpr auto kTdrItems =
    Join(kTraceGraphItems,
         std::array{
             qx::LText(u"Gain:", -1, 14, 161, 60, 8),
             qx::LText(u"", IDC_TDR_GAIN, 76, 161, 120, 8),
             qx::LText(u"VOP:", IDC_TDR_VOP_LABEL, 14, 170, 60, 8),
             qx::LText(u"", IDC_TDR_VOP, 76, 170, 120, 8),
             qx::LText(u"Pulse width:", -1, 14, 179, 60, 8),
             qx::LText(u"", IDC_TDR_PULSE_WIDTH, 76, 179, 120, 8),
             qx::LText(u"Pulse height:", IDC_TDR_PULSE_HEIGHT_LABEL, 14, 188, 60, 8),
             qx::Control(u"Impedance:", IDC_TDR_IMPEDANCE_LABEL, u"Static", WS_CHILD, 14, 188, 60, 8),
             qx::LText(u"", IDC_TDR_PULSE_VALUE, 76, 188, 120, 8),
             qx::LText(u"X value:", IDC_TONE_LABEL_TONE, 212, 161, 50, 8),
             qx::LText(u"", IDC_LQ_RECEIVE_X, 264, 161, 120, 8),
             qx::AutoCheckBox(u"", IDC_TDR_SHOW_CUR, 212, 171, 10, 9),
             qx::LText(u"Data Cur.:", IDC_TDR_LEGEND_CUR, 264, 171, 60, 8),
             qx::AutoCheckBox(u"", IDC_TDR_SHOW_REF, 212, 181, 10, 9),
             qx::LText(u"Data Ref:", IDC_TDR_LEGEND_REF, 264, 181, 60, 8),
             qx::LText(u"Average build over...", IDC_TDR_AVERAGE, 212, 191, 180, 8),
             // The frames last: below the boxes they hold.
             qx::GroupBox(u"", IDC_TDR_SETTINGS_FRAME, 7, 156, 198, 43),
             qx::GroupBox(u"", IDC_TONE_FRAME, 207, 156, 185, 43),
         });
const qx::DialogTemplate kTdrTemplate{
    .style = DS_SETFONT | WS_CHILD, .cx = 401, .cy = 287, .items = kTdrItems};
QX_DIALOG(IDD_TDR, kTdrTemplate);

// The symmetry text and total power use the free space right of the zoom buttons, which end at x
// 161. Below, each trace has a check box, a legend label and a readout in one row, two traces per
// frame. The last check boxes end at 190, inside frames that end at 194. The X readout and the
// right-hand frame reuse ids from the receive and TDR pages.
constexpr auto kScopeItems =
    Join(kTraceGraphItems, std::array{
                               qx::LText(u"Symetric", IDC_SCOPE_SYMMETRY, 200, 144, 90, 8),
                               qx::LText(u"Total power:", -1, 290, 144, 50, 8),
                               qx::LText(u"", IDC_SCOPE_TOTAL_POWER, 340, 144, 52, 8),
                               qx::LText(u"X value:", IDC_TONE_LABEL_TONE, 14, 161, 50, 8),
                               qx::LText(u"", IDC_LQ_RECEIVE_X, 66, 161, 130, 8),
                               qx::AutoCheckBox(u"", IDC_SCOPE_SHOW_CUR, 14, 171, 10, 9),
                               qx::LText(u"Cur.:", IDC_SCOPE_LEGEND_CUR, 66, 171, 30, 8),
                               qx::LText(u"", IDC_SCOPE_CUR, 98, 171, 98, 8),
                               qx::AutoCheckBox(u"", IDC_SCOPE_SHOW_MAX, 14, 181, 10, 9),
                               qx::LText(u"Max:", IDC_SCOPE_LEGEND_MAX, 66, 181, 30, 8),
                               qx::LText(u"", IDC_SCOPE_MAX, 98, 181, 98, 8),
                               qx::AutoCheckBox(u"", IDC_SCOPE_SHOW_MIN, 212, 171, 10, 9),
                               qx::LText(u"Min:", IDC_SCOPE_LEGEND_MIN, 264, 171, 30, 8),
                               qx::LText(u"", IDC_SCOPE_MIN, 296, 171, 94, 8),
                               qx::AutoCheckBox(u"", IDC_SCOPE_SHOW_REF, 212, 181, 10, 9),
                               qx::LText(u"Ref:", IDC_SCOPE_LEGEND_REF, 264, 181, 30, 8),
                               qx::LText(u"", IDC_SCOPE_REF, 296, 181, 94, 8),
                               // The frames last: below the boxes they hold.
                               qx::GroupBox(u"", IDC_TONE_FRAME, 7, 156, 198, 38),
                               qx::GroupBox(u"", IDC_TDR_SETTINGS_FRAME, 207, 156, 185, 38),
                           });
// Same page size as the other templates here, although the items end at 194.
const qx::DialogTemplate kScopeTemplate{
    .style = DS_SETFONT | WS_CHILD, .cx = 401, .cy = 287, .items = kScopeItems};
QX_DIALOG(IDD_LINE_SCOPE, kScopeTemplate);

} // namespace
