// The resources of the trace window's panes: the table view's and the
// decode pane's menus and tool bars.
#include "traceviewids.h"

#include <windows.h>

void TraceViewResourcesLinked() {}

namespace {

// A row of 16 x 15 button pictures, one shade per button.
template <int N> void PaintTraceButtons(HDC dc, int, int height) {
    for (int i = 0; i < N; ++i) {
        RECT face{i * 16 + 2, 2, i * 16 + 14, height - 2};
        HBRUSH brush = ::CreateSolidBrush(RGB(60 + 40 * i, 140, 220 - 30 * i));
        ::FillRect(dc, &face, brush);
        ::DeleteObject(brush);
    }
}

// clang-format off
const qx::MenuEntry kTraceViewMenu[] = {
    qx::Popup(u"Fenêtre &Trace"),
        qx::Item(u"&Connexion", ID_CONNECT),
        qx::Item(u"Défilement &automatique", ID_AUTO_SCROLL),
        qx::Item(u"Changer la &Direction de trace", ID_CHANGE_DIRECTION),
    qx::EndPopup(),
};
QX_MENU(IDR_TRACE_VIEW_MENU, kTraceViewMenu);

const qx::MenuEntry kDecodeMenu[] = {
    qx::Popup(u"Dé&coder"),
        qx::Item(u"&Titre", ID_DECODE_TITLE),
        qx::Item(u"Vue He&x.", ID_DECODE_HEX),
        qx::Popup(u"Couche &2"),
            qx::Item(u"Niveau &1", ID_DECODE_L2_LEVEL1),
            qx::Item(u"Niveau &2", ID_DECODE_L2_LEVEL2),
        qx::EndPopup(),
        qx::Popup(u"Couche &3"),
            qx::Item(u"Niveau &1", ID_DECODE_L3_LEVEL1),
            qx::Item(u"Niveau &2", ID_DECODE_L3_LEVEL2),
            qx::Item(u"Niveau &3", ID_DECODE_L3_LEVEL3),
            qx::Item(u"Niveau &4", ID_DECODE_L3_LEVEL4),
        qx::EndPopup(),
        qx::Separator(),
        qx::Item(u"&Retour à la ligne", ID_DECODE_WORD_WRAP),
        qx::Item(u"&Messages Segmentés", ID_SEGMENTED_MESSAGES),
        qx::Separator(),
        qx::Item(u"&canal D RNIS", ID_PROTOCOL_ISDN),
        qx::Item(u"&V5.1/V5.2 Canal C", ID_PROTOCOL_V5),
        qx::Separator(),
        qx::Item(u"&Entrée manuelle des données...", ID_DECODE_MANUAL_INPUT),
    qx::EndPopup(),
};
QX_MENU(IDR_DECODE_MENU, kDecodeMenu);
// clang-format on

const WORD kLiveButtons[] = {ID_CONNECT_BUTTON, ID_AUTO_SCROLL};
const WORD kFileButtons[] = {ID_DISCONNECT_BUTTON, ID_ALL_ROWS_DEFAULT, ID_ROWS_FIT_TEXT};
const WORD kDecodeButtons[] = {ID_DECODE_TITLE,     ID_DECODE_HEX,       ID_DECODE_L2_LEVEL1,
                               ID_DECODE_L2_LEVEL2, ID_DECODE_L3_LEVEL1, ID_DECODE_L3_LEVEL2,
                               ID_DECODE_L3_LEVEL3, ID_DECODE_L3_LEVEL4};
const qx::ImageResource kLiveImage{
    .width = 16 * 2, .height = 15, .paint = PaintTraceButtons<2>, .transparent = RGB(192, 192, 192)};
const qx::ImageResource kFileImage{
    .width = 16 * 3, .height = 15, .paint = PaintTraceButtons<3>, .transparent = RGB(192, 192, 192)};
const qx::ImageResource kDecodeImage{
    .width = 16 * 8, .height = 15, .paint = PaintTraceButtons<8>, .transparent = RGB(192, 192, 192)};
QX_TOOLBAR(IDR_TRACE_TOOLBAR_LIVE, 16, 15, kLiveButtons);
QX_BITMAP(IDR_TRACE_TOOLBAR_LIVE, kLiveImage);
QX_TOOLBAR(IDR_TRACE_TOOLBAR_FILE, 16, 15, kFileButtons);
QX_BITMAP(IDR_TRACE_TOOLBAR_FILE, kFileImage);
QX_TOOLBAR(IDR_DECODE_TOOLBAR, 16, 15, kDecodeButtons);
QX_BITMAP(IDR_DECODE_TOOLBAR, kDecodeImage);

} // namespace
