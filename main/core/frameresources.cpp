// The main frame's resources: the tool bars and their pictures, the dialog
// bars' templates, the installer address dialog and the frame's strings.
#include "resource.h"
#include "toolbarpictures.h"

#include <windows.h>

void ZodovMDIFrameResourcesLinked() {}

namespace {

// Standard tool bar: new, open, save | print | connect, auto scroll |
// configuration management.
constexpr WORD kStandardButtons[] = {ID_FILE_NEW,    ID_FILE_OPEN, ID_FILE_SAVE,         0, ID_FILE_PRINT, 0,
                                     ID_CONNECT_BUTTON, ID_AUTO_SCROLL, 0, ID_CONFIG_MANAGEMENT2};
constexpr qx::ImageResource kStandardImage = ToolbarPictures<kStandardButtons>();
QX_TOOLBAR(IDR_MAINFRAME, 16, 15, kStandardButtons);
QX_BITMAP(IDR_MAINFRAME, kStandardImage);

// Window tool bar: cascade, tile | filter settings, filter on/off | graph window.
constexpr WORD kWindowButtons[] = {ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, 0, ID_FILTER_SETTINGS, ID_FILTER_ON_OFF,
                                   0,                 ID_GRAPH_BUTTON};
constexpr qx::ImageResource kWindowImage = ToolbarPictures<kWindowButtons>();
QX_TOOLBAR(IDR_WINDOW_TOOLBAR, 16, 15, kWindowButtons);
QX_BITMAP(IDR_WINDOW_TOOLBAR, kWindowImage);

// Protocol bar: the combo box's place (no picture), then segmented messages.
constexpr WORD kProtocolButtons[] = {IDC_PROTOCOL_BUTTON, ID_SEGMENTED_MESSAGES};
constexpr qx::ImageResource kProtocolImage = ToolbarPictures<kProtocolButtons>();
QX_BITMAP(IDB_PROTOCOL_BAR, kProtocolImage);

// The dialog bars' templates; their controls come with the dialogs that
// fill them.
// The device control dialog: a tab per tester over the text shown while no
// tester is connected. The tab control holds the tallest tester dialog (the
// protocol list, 114 x 230) with the room the frame leaves around a page
// (3 pixels at the sides, 25 above, 5 below).
const qx::DialogItem kDeviceControlItems[] = {
    qx::CText(u"Pas d Zodov connecté!", 1113, 10, 70, 100, 10),
    qx::Control(u"", 1112, WC_TABCONTROLW, WS_TABSTOP | WS_CLIPSIBLINGS, 2, 2, 118, 250),
};
const qx::DialogTemplate kDeviceControl{
    .style = WS_CHILD | DS_CONTROL, .cx = 122, .cy = 254, .items = kDeviceControlItems};
QX_DIALOG(IDD_DEVICE_CONTROL, kDeviceControl);
// The graph tool bar's template (IDD_GRAPH_TOOLBAR) comes with the graphs.

const qx::DialogItem kInstallerItems[] = {
    qx::LText(u"Veuillez enregistrer l'adresse de votre socièté ici. Celle ci sera affichée automatiquement "
              u"au test protocole",
              IDC_STATIC, 7, 7, 210, 18),
    qx::EditText(IDC_INSTALLER_LINE0, 7, 30, 210, 12, ES_AUTOHSCROLL),
    qx::EditText(IDC_INSTALLER_LINE1, 7, 46, 210, 12, ES_AUTOHSCROLL),
    qx::EditText(IDC_INSTALLER_LINE2, 7, 62, 210, 12, ES_AUTOHSCROLL),
    qx::EditText(IDC_INSTALLER_LINE3, 7, 78, 210, 12, ES_AUTOHSCROLL),
    qx::DefPushButton(u"OK", IDOK, 111, 98, 50, 14),
    qx::PushButton(u"Annuler", IDCANCEL, 167, 98, 50, 14),
};
const qx::DialogTemplate kInstaller{
    .style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .cx = 224,
    .cy = 119,
    .caption = u"Installer Adresse",
    .items = kInstallerItems,
};
QX_DIALOG(IDD_INSTALLER, kInstaller);

const qx::StringTableEntry kFrameStrings[] = {
    {IDS_POSITION_PANE, u"10000000 : 10000000"},
    {IDS_PROTOCOL_ISDN, u"canal D RNIS"},
    {IDS_PROTOCOL_V5, u"V5.1/V5.2 Canal C"},
    {IDS_DEVICE_CONTROL, u"Device Control"},
    {IDS_GRAPH_WINDOW, u"Graph window"},
    {ID_SEGMENTED_MESSAGES, u"Messages segmentés\nMessages segmentés"},
    {ID_GRAPH_BUTTON, u"Fenêtre graphique\nFenêtre graphique"},
    {ID_CONFIG_MANAGEMENT2, u"Gestion configuration Zodov\nGestion configuration Zodov"},
    {ID_FILTER_SETTINGS, u"Modifie les réglages du filtre\nRéglages du filtre"},
    {ID_FILTER_ON_OFF, u"Montre seulement les lignes que le filtre laisse passer\nFiltre actif/inactif"},
};
QX_STRING_TABLE(kFrameStrings);

} // namespace
