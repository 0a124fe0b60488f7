// The resources of the trace window's panes: the table view's and the
// decode pane's menus and tool bars.
#include "toolbarpictures.h"
#include "traceviewids.h"

#include <windows.h>

// This function does nothing when run. A reference to it from another file makes the linker take
// this object file out of a library, and with it the resource definitions below, whose own names
// are hidden in the unnamed namespace.
void TraceViewResourcesLinked() {}

namespace {

// clang-format off
const qx::MenuEntry kTraceViewMenu[] = {
    qx::Popup(u"Fenêtre &Trace"),
        qx::Item(u"&Connexion", ID_CONNECT),
        qx::Item(u"Défilement &automatique", ID_AUTO_SCROLL),
        qx::Item(u"Changer la &Direction de trace", ID_CHANGE_DIRECTION),
        qx::Separator(),
        qx::Item(u"&Réglages du filtre...", ID_FILTER_SETTINGS),
        qx::Item(u"&Filtre actif/inactif", ID_FILTER_ON_OFF),
        qx::Separator(),
        qx::Item(u"&Journal du terminal...", ID_TERMINAL_LOG),
        qx::Item(u"Fenêtre de déc&odage...", ID_DECODE_WINDOW),
        qx::Item(u"E&xporter les données de trace...", ID_EXPORT_TRACE_DATA),
        qx::Separator(),
        qx::Item(u"D&iviser Fenêtre", ID_SPLIT_TABLE),
        qx::Item(u"Agran&dir Décodage", ID_ENLARGE_DECODE),
        qx::Item(u"&Agrandir fenêtre trace", ID_ENLARGE_TRACE),
        qx::Item(u"Trace &et décodage", ID_TRACE_AND_DECODE),
        qx::Item(u"&Changer affichage actif\tMaj+Tab", ID_SWITCH_PANE),
        qx::Separator(),
        qx::Item(u"&Hauteur de ligne standard", ID_ALL_ROWS_DEFAULT),
        qx::Item(u"Hauteur de ligne selon le te&xte", ID_ROWS_FIT_TEXT),
    qx::EndPopup(),
};
// The table is flat: nesting comes from the Popup and EndPopup entries, which must stay paired.
// The text after the tab in "Maj+Tab" is a label that shows a shortcut; it does not create the key
// binding.
QX_MENU(IDR_TRACE_VIEW_MENU, kTraceViewMenu);

// Each EndPopup closes the innermost open popup, so the two "Couche" submenus end before the
// separator that follows them. The title, hex and level entries use the same command ids as
// kDecodeButtons, so one handler can serve both the menu and the tool bar.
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

// The trace window bar's connect and auto-scroll buttons are the tool bar's
// form of the menu items "&Connexion" and "Défilement &automatique"; the
// disconnected trace's button shows the same connection state.
const qx::StringTableEntry kTraceBarStrings[] = {
    {ID_CONNECT_BUTTON, u"Connexion\nConnexion"},
    {ID_DISCONNECT_BUTTON, u"Connexion\nConnexion"},
    {ID_AUTO_SCROLL, u"Défilement automatique\nDéfilement automatique"},
};
// By the MFC convention the part before the line feed is the status bar prompt of the command and
// the part after it is the button's tool tip. Both parts are needed even where they are equal.
QX_STRING_TABLE(kTraceBarStrings);

// The order of ids is the order of the buttons, so moving an id moves its button.
constexpr WORD kLiveButtons[] = {ID_CONNECT_BUTTON, ID_AUTO_SCROLL};
constexpr WORD kFileButtons[] = {ID_DISCONNECT_BUTTON, ID_ALL_ROWS_DEFAULT, ID_ROWS_FIT_TEXT};
constexpr WORD kDecodeButtons[] = {ID_DECODE_TITLE,     ID_DECODE_HEX,       ID_DECODE_L2_LEVEL1,
                                   ID_DECODE_L2_LEVEL2, ID_DECODE_L3_LEVEL1, ID_DECODE_L3_LEVEL2,
                                   ID_DECODE_L3_LEVEL3, ID_DECODE_L3_LEVEL4};
// The pictures are made at compile time from the same id array that defines the tool bar, so a
// button added to the array reaches both.
constexpr qx::ImageResource kLiveImage = ToolbarPictures<kLiveButtons>();
constexpr qx::ImageResource kFileImage = ToolbarPictures<kFileButtons>();
constexpr qx::ImageResource kDecodeImage = ToolbarPictures<kDecodeButtons>();
// The tool bar and its bitmap must share one id, because MFC's LoadToolBar looks both up under it;
// 16 by 15 is the size of one button picture.
QX_TOOLBAR(IDR_TRACE_TOOLBAR_LIVE, 16, 15, kLiveButtons);
QX_BITMAP(IDR_TRACE_TOOLBAR_LIVE, kLiveImage);
QX_TOOLBAR(IDR_TRACE_TOOLBAR_FILE, 16, 15, kFileButtons);
QX_BITMAP(IDR_TRACE_TOOLBAR_FILE, kFileImage);
QX_TOOLBAR(IDR_DECODE_TOOLBAR, 16, 15, kDecodeButtons);
QX_BITMAP(IDR_DECODE_TOOLBAR, kDecodeImage);

} // namespace
