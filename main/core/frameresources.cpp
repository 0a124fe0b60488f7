// The main frame's resources: the tool bars and their pictures, the dialog
// bars' templates, the installer address dialog and the frame's strings.
#include "resource.h"

#include <windows.h>

void ZodovMDIFrameResourcesLinked() {}

namespace {

// A row of 16 x 15 button pictures: a frame in the button's colour with a
// darker mark, one colour per button, so that buttons tell apart.
template <const COLORREF* Colors, int N> void PaintButtons(HDC dc, int, int height) {
    for (int i = 0; i < N; ++i) {
        RECT outer{i * 16 + 2, 2, i * 16 + 14, height - 2};
        HBRUSH face = ::CreateSolidBrush(Colors[i]);
        ::FillRect(dc, &outer, face);
        ::DeleteObject(face);
        RECT mark{i * 16 + 5, 5, i * 16 + 11, height - 5};
        HBRUSH dark = ::CreateSolidBrush(
            RGB(GetRValue(Colors[i]) / 3, GetGValue(Colors[i]) / 3, GetBValue(Colors[i]) / 3));
        ::FillRect(dc, &mark, dark);
        ::DeleteObject(dark);
    }
}

// Standard tool bar: new, open, save | print | connect, auto scroll.
const WORD kStandardButtons[] = {ID_FILE_NEW, ID_FILE_OPEN,      ID_FILE_SAVE,  0, ID_FILE_PRINT,
                                 0,           ID_CONNECT_BUTTON, ID_AUTO_SCROLL};
constexpr COLORREF kStandardColors[] = {RGB(240, 240, 240), RGB(230, 200, 90), RGB(80, 120, 200),
                                        RGB(160, 160, 160), RGB(60, 170, 80),  RGB(200, 90, 60)};
const qx::ImageResource kStandardImage{.width = 16 * 6,
                                       .height = 15,
                                       .paint = PaintButtons<kStandardColors, 6>,
                                       .transparent = RGB(192, 192, 192)};
QX_TOOLBAR(IDR_MAINFRAME, 16, 15, kStandardButtons);
QX_BITMAP(IDR_MAINFRAME, kStandardImage);

// Window tool bar: cascade, tile | graph window.
const WORD kWindowButtons[] = {ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, 0, ID_GRAPH_BUTTON};
constexpr COLORREF kWindowColors[] = {RGB(120, 160, 220), RGB(120, 200, 200), RGB(220, 120, 160)};
const qx::ImageResource kWindowImage{.width = 16 * 3,
                                     .height = 15,
                                     .paint = PaintButtons<kWindowColors, 3>,
                                     .transparent = RGB(192, 192, 192)};
QX_TOOLBAR(IDR_WINDOW_TOOLBAR, 16, 15, kWindowButtons);
QX_BITMAP(IDR_WINDOW_TOOLBAR, kWindowImage);

// Protocol bar: the combo box's place, then segmented messages.
constexpr COLORREF kProtocolColors[] = {RGB(240, 240, 240), RGB(150, 110, 200)};
const qx::ImageResource kProtocolImage{.width = 16 * 2,
                                       .height = 15,
                                       .paint = PaintButtons<kProtocolColors, 2>,
                                       .transparent = RGB(192, 192, 192)};
QX_BITMAP(IDB_PROTOCOL_BAR, kProtocolImage);

// The dialog bars' templates; their controls come with the dialogs that
// fill them.
// The device control dialog: a tab per tester over the text shown while no
// tester is connected.
const qx::DialogItem kDeviceControlItems[] = {
    qx::CText(u"Pas d Zodov connecté!", 1113, 10, 70, 100, 10),
    qx::Control(u"", 1112, WC_TABCONTROLW, WS_TABSTOP | WS_CLIPSIBLINGS, 2, 2, 116, 156),
};
const qx::DialogTemplate kDeviceControl{
    .style = WS_CHILD | DS_CONTROL, .cx = 120, .cy = 160, .items = kDeviceControlItems};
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
};
QX_STRING_TABLE(kFrameStrings);

} // namespace
