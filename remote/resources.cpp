// Zodov_on_PC's resource tables (the version block is the program's own, in
// main.cpp).
#include "resource.h"

#include <mfc/settings_told.h>

#include <windows.h>

namespace {

// clang-format off
const qx::DialogItem kSelComPortItems[] = {
    qx::LText(u"Selecteer de COM poort om te openen!", IDC_STATIC, 7, 7, 150, 8),
    qx::ComboBox(IDC_PORT_BOX, 7, 20, 150, 80, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP),
    qx::DefPushButton(u"OK", IDOK, 164, 7, 50, 14),
    qx::PushButton(u"Annuleren", IDCANCEL, 164, 24, 50, 14),
};
// clang-format on
const qx::DialogTemplate kSelComPort{
    .style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .cx = 221,
    .cy = 45,
    .caption = u"COM poort selectie",
    .items = kSelComPortItems,
};
// Sizes are in dialog units: the buttons end at 164 + 50 = 214, and a right margin of 7 gives the
// width of 221. Moving or widening a control therefore means adjusting cx or cy as well.
QX_DIALOG(IDD_SELCOMPORT, kSelComPort);

// The tester's identity.
const qx::DialogItem kZodovIdItems[] = {
    qx::LText(u"Zodov Type:", IDC_STATIC, 7, 7, 70, 8),
    qx::LText(u"", IDC_ID_TYPE, 80, 7, 120, 8),
    qx::LText(u"Serial no.:", IDC_STATIC, 7, 19, 70, 8),
    qx::LText(u"", IDC_ID_SERIAL, 80, 19, 120, 8),
    qx::LText(u"Loader version:", IDC_STATIC, 7, 31, 70, 8),
    qx::LText(u"", IDC_ID_LOADER, 80, 31, 120, 8),
    qx::LText(u"Software version:", IDC_STATIC, 7, 43, 70, 8),
    qx::LText(u"", IDC_ID_SOFTWARE, 80, 43, 120, 8),
    qx::LText(u"Date of creation:", IDC_STATIC, 7, 55, 70, 8),
    qx::LText(u"", IDC_ID_DATE, 80, 55, 120, 8),
    qx::LText(u"Hardware version:", IDC_STATIC, 7, 67, 70, 8),
    qx::LText(u"", IDC_ID_HARDWARE, 80, 67, 120, 8),
    qx::LText(u"Country:", IDC_STATIC, 7, 79, 70, 8),
    qx::LText(u"", IDC_ID_COUNTRY, 80, 79, 120, 8),
    qx::DefPushButton(u"OK", IDOK, 80, 95, 50, 14),
};
// The rows stand 12 units apart, from y 7 to y 79, and the button ends at 95 + 14 = 109, which
// leaves 7 units to the height of 116. A further row would start at 91 and run into the button, so
// the button and cy have to move down with it.
const qx::DialogTemplate kZodovId{
    .style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .cx = 210,
    .cy = 116,
    .caption = u"Zodov information",
    .items = kZodovIdItems,
};
// The captions on the left share IDC_STATIC and cannot be told apart by id; each field on the
// right has an id of its own, through which code can reach it.
QX_DIALOG(IDD_ZODOV_ID, kZodovId);

// The folder for saved display pictures.
const qx::DialogItem kSettingsItems[] = {
    qx::LText(u"Opslaan screenshot displays naar volgende map:", IDC_STATIC, 7, 7, 200, 8),
    qx::EditText(IDC_SETTINGS_FOLDER, 7, 19, 180, 12, ES_AUTOHSCROLL),
    qx::PushButton(u"...", IDC_SETTINGS_BROWSE, 190, 18, 17, 14),
    qx::DefPushButton(u"OK", IDOK, 100, 40, 50, 14),
    qx::PushButton(u"Annuleren", IDCANCEL, 157, 40, 50, 14),
};
// ES_AUTOHSCROLL lets the folder field take text wider than its 180 units; without it typing would
// stop at the right edge, which a long path easily reaches.
const qx::DialogTemplate kSettings{
    .style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .cx = 214,
    .cy = 61,
    .caption = u"Program Settings",
    .items = kSettingsItems,
};
// Annuleren carries IDCANCEL, the id a dialog also gets for Esc and for the caption's close
// button, so those ways out end in the same handler. The browse button has its own id and needs
// its own handler.
QX_DIALOG(IDD_SETTINGS, kSettings);

// The wait for remote mode: no caption, centred.
const qx::DialogItem kStartItems[] = {
    qx::Control(MAKEINTRESOURCEW(IDB_START), IDC_STATIC, u"Static", SS_BITMAP | WS_VISIBLE, 7, 7, 40, 40),
    qx::LText(u"Try to connect to the Zodov, please wait!", IDC_STATIC, 55, 15, 150, 8),
    qx::LText(u"", IDC_START_NOTICE, 55, 26, 150, 26),
    qx::PushButton(u"Start without connecting to an Zodov", IDC_START_WITHOUT_TESTER, 7, 55, 140, 14),
    qx::PushButton(u"Annuleren", IDCANCEL, 155, 55, 50, 14),
};
// With no WS_CAPTION there is no close box and nothing to drag the window by, so DS_CENTER decides
// its place. The notice field is 26 units high, room for three lines of 8, and ends at 52, just
// above the buttons at 55.
const qx::DialogTemplate kStart{
    .style = DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_BORDER,
    .cx = 212,
    .cy = 76,
    .items = kStartItems,
};
// IDC_START_WITHOUT_TESTER is not a standard dialog command like IDCANCEL, so that button has an
// effect only through a handler in the dialog's class.
QX_DIALOG(IDD_START, kStart);

// The program's version.
const qx::DialogItem kAboutItems[] = {
    qx::Icon(MAKEINTRESOURCEW(IDR_MAINFRAME), IDC_STATIC, 11, 17, 20, 20),
    qx::LText(u"Zodov Remote Control Version 1.0", IDC_ABOUT_VERSION, 40, 10, 160, 8, SS_NOPREFIX),
    qx::DefPushButton(u"OK", IDOK, 150, 30, 50, 14, WS_GROUP),
};
// SS_NOPREFIX makes an ampersand in the version line show as written instead of underlining the
// letter after it.
const qx::DialogTemplate kAbout{
    .style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .cx = 210,
    .cy = 55,
    .caption = u"About hxctrl",
    .items = kAboutItems,
};
// The dialog finds its icon by the id IDR_MAINFRAME, under which kIcon is registered below; the
// two uses have to keep the same id.
QX_DIALOG(IDD_ABOUTBOX, kAbout);

// The program's icon and the picture of the wait dialog: a tester's display.
const char* const kIconRows[] = {
    "................", "..BBBBBBBBBBBB..", "..BGGGGGGGGGGB..", "..BGDDGDDDGGGB..",
    "..BGGGGGGGGGGB..", "..BGDDDGDDGGGB..", "..BGGGGGGGGGGB..", "..BBBBBBBBBBBB..",
    "..BWWWWWWWWWWB..", "..BWKWKWKWKWWB..", "..BWWWWWWWWWWB..", "..BWKWKWKWKWWB..",
    "..BWWWWWWWWWWB..", "..BWWWRRRWWWWB..", "..BBBBBBBBBBBB..", "................",
};
// Colours are alpha, red, green, blue from the high byte down: 'R' is 0xFFC81428, opaque with red
// 0xC8, while '.' has alpha 0 and leaves the border transparent. Each letter used in kIconRows
// needs an entry here.
const qx::PixelColor kIconColors[] = {{'.', 0x00000000}, {'B', 0xFF1C3C78}, {'G', 0xFF9CC89C},
                                      {'D', 0xFF204020}, {'W', 0xFFFFFFFF}, {'K', 0xFF404040},
                                      {'R', 0xFFC81428}};
// Width and height repeat the shape of kIconRows, 16 rows of 16 characters, and have to change
// together with it.
const qx::ImageResource kIcon{.width = 16, .height = 16, .rows = kIconRows, .palette = kIconColors};
// The About dialog's icon item refers to this id.
QX_ICON(IDR_MAINFRAME, kIcon);
// The same pixels serve as the bitmap in the wait dialog, so a change to kIconRows shows in both
// places.
QX_BITMAP(IDB_START, kIcon);

// Placeholders are part of each entry's contract: COM%d takes the port number as an int, while in
// the settings texts %1 is the file, %2 the reason and %3 the file set aside. The AFX_IDS_SETTINGS
// reasons are lower case without a full stop because they appear inside the brackets around %2.
// The version prefix ends in a backslash so that a value name can follow; 040704b0 is language
// 0x0407 and code page 0x04B0 (1200, Unicode) and has to match the program's version block.
const qx::StringTableEntry kProgramStrings[] = {
    {IDS_SELECT_FOLDER_CAPTION, u"Selecteer de map voor automatisch opslaan van Zodov displays"},
    {IDS_SELECT_FOLDER_TITLE, u"Auto opslaan map"},
    {IDS_COUNTRY_AUSTRIA, u"Austria"},
    {IDS_COUNTRY_SPAIN, u"Spain"},
    {IDS_COUNTRY_FRANCE, u"France"},
    {IDS_COUNTRY_UK, u"United Kingdom"},
    {IDS_COUNTRY_GERMANY, u"Germany"},
    {IDS_COUNTRY_GREECE, u"Greece"},
    {IDS_COUNTRY_ITALY, u"Italy"},
    {IDS_COUNTRY_NETHERLANDS, u"Netherlands"},
    {IDS_COUNTRY_BELGIUM, u"Belgium"},
    {IDS_COUNTRY_NONE, u"-"},
    {IDS_COUNTRY_KOREA, u"Korea"},
    {IDS_COUNTRY_HUNGARY, u"Hungary"},
    {IDS_COUNTRY_CZECH, u"Czech"},
    {IDS_COUNTRY_POLAND, u"Poland"},
    {IDS_COUNTRY_LATVIA, u"Latvia"},
    {IDS_COUNTRY_NORWAY, u"Noorwegen"},
    {IDS_COUNTRY_PORTUGAL, u"Portugal"},
    {IDS_UNKNOWN_STRUCT_VERSION, u"Onbekende structuur versie!\nUpdate de remote software op de PC."},
    {IDS_VERSION_QUERY_PREFIX, u"\\StringFileInfo\\040704b0\\"},
    {IDS_ABOUT_JAPANESE_SUFFIX, u" のバージョン情報"},
    {IDS_NO_SERIAL_LIBRARY,
     u"De seriële bibliotheek QXSerial.dll is niet gevonden. Het programma wordt beëindigd."},
    {IDS_MESSAGE_CAPTION, u"Zodov on PC"},
    {IDS_TESTER_GONE, u"De verbinding met de Zodov is verbroken!"},
    {IDS_NO_ANSWER, u"Geen antwoord van de Zodov op COM%d. Staat de Zodov aan en is de kabel aangesloten?"},
    {IDS_NO_PORT, u"COM%d kan niet geopend worden: er is geen Zodov op deze poort."},
    {IDS_WAITING_HINT, u"Geen Zodov verbonden.\nZodra de Zodov op COM%d de verbinding opbouwt, verschijnt "
                       u"hier zijn display."},
    {IDS_NO_TESTER_HINT, u"Geen Zodov verbonden.\nCOM%d kan niet geopend worden; start het programma opnieuw "
                         u"en kies de poort van de Zodov."},
    // The settings at the end of the program (the framework's texts).
    {AFX_IDP_SETTINGS_NOT_WRITTEN,
     u"De instellingen konden niet worden opgeslagen in\n%1\n(%2).\nDe wijzigingen zijn niet bewaard."},
    {AFX_IDP_SETTINGS_SET_ASIDE,
     u"De instellingen in\n%1\nkonden niet volledig worden gelezen (%2).\nWat gelezen kon worden is bewaard; "
     u"het bestand zoals het was staat in\n%3"},
    {AFX_IDP_SETTINGS_NOT_SET_ASIDE,
     u"De instellingen in\n%1\nkonden niet volledig worden gelezen (%2) en niet apart worden gezet.\nWat "
     u"gelezen kon worden is bewaard."},
    {AFX_IDS_SETTINGS_IN_USE, u"een ander programma houdt het bestand vast"},
    {AFX_IDS_SETTINGS_DISK_FULL, u"de schijf is vol"},
    {AFX_IDS_SETTINGS_ACCESS_DENIED, u"toegang geweigerd"},
    {AFX_IDS_SETTINGS_NO_LOCKS, u"het bestandssysteem kent geen vergrendeling"},
};
// Nothing else in this file uses kProgramStrings, so this registration is what makes its texts
// available by id.
QX_STRING_TABLE(kProgramStrings);

} // namespace

// Referenced by the application so that the linker keeps this file's
// registrations when the program is linked from the static library.
void ZodovPanelResourcesLinked();
// What matters is the reference, not any work done here: a linker takes an object from a static
// library only when something needs a symbol in it, and the tables above have no outside name to
// ask for.
void ZodovRemoteResourcesLinked() {
    // Passes the reference on to the panel's resources, so the application needs to call only the
    // one function.
    ZodovPanelResourcesLinked();
}
