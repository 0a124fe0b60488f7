// The demo's resource tables: written as a deliverable writes its own.
#include "resource.h"

#include "windows.h"

namespace {

// The form that fills the frame: a child dialog (DS_CONTROL).
const qx::DialogItem kFormItems[] = {
    qx::LText(u"&Name:", IDC_STATIC, 10, 12, 30, 8),
    qx::EditText(IDC_NAME, 45, 10, 110, 12, ES_AUTOHSCROLL),
    qx::DefPushButton(u"&Greet", IDC_GREET, 160, 9, 50, 14),
    qx::GroupBox(u"Status", IDC_STATIC, 10, 32, 200, 30),
    qx::LText(u"Type a name and press Greet.", IDC_STATUS, 18, 45, 185, 8),
};
// WS_CHILD puts the form inside the frame. The size is in dialog units and only a start, since
// FrameProc resizes the form to the client area.
const qx::DialogTemplate kForm{
    .style = DS_CONTROL | DS_SETFONT | WS_CHILD | WS_VISIBLE,
    .cx = 220,
    .cy = 70,
    .items = kFormItems,
};
QX_DIALOG(IDD_FORM, kForm);

// A modal dialog opened from the menu.
const qx::DialogItem kSettingsItems[] = {
    qx::GroupBox(u"Speed", IDC_STATIC, 7, 7, 90, 42),
    qx::AutoRadioButton(u"&Fast", IDC_FAST, 14, 19, 70, 10, WS_GROUP | WS_TABSTOP),
    qx::AutoRadioButton(u"&Slow", IDC_SLOW, 14, 33, 70, 10),
    qx::AutoCheckBox(u"Keep a &log", IDC_LOG, 7, 55, 90, 10, WS_GROUP),
    qx::DefPushButton(u"OK", IDOK, 105, 7, 50, 14, WS_GROUP),
    qx::PushButton(u"Cancel", IDCANCEL, 105, 24, 50, 14),
};
// The order of the items above matters: a group runs from one WS_GROUP to the next. Fast and Slow
// thus form one group, where the arrow keys move between them and checking one clears the other;
// the log box starts a new group.
const qx::DialogTemplate kSettings{
    .style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .x = 20,
    .y = 20,
    .cx = 162,
    .cy = 72,
    .caption = u"Settings",
    .items = kSettingsItems,
};
QX_DIALOG(IDD_SETTINGS, kSettings);

// clang-format off
const qx::MenuEntry kMenu[] = {
    qx::Popup(u"&File"),
        qx::Item(u"&Settings...\tCtrl+S", ID_SETTINGS),
        qx::Separator(),
        qx::Item(u"E&xit", ID_EXIT),
    qx::EndPopup(),
    qx::Popup(u"&Help"),
        qx::Item(u"&About Demo...", ID_ABOUT),
    qx::EndPopup(),
};
// clang-format on
QX_MENU(IDR_MAINFRAME, kMenu);

// Sends the same id as the Settings item. The "Ctrl+S" in the menu text is only a label, so a
// change of key has to be made in both places.
const ACCEL kAccel[] = {{FVIRTKEY | FCONTROL, 'S', ID_SETTINGS}};
// The menu, the icon and a string use this id too; each kind of resource is looked up separately.
QX_ACCELERATORS(IDR_MAINFRAME, kAccel);

// The frame's icon, drawn as rows of characters.
const char* const kIconRows[] = {
    "................", ".BBBBBBBBBBBBBB.", ".BWWWWWWWWWWWWB.", ".BWRRRRRRRRRRWB.",
    ".BWRWWWWWWWWRWB.", ".BWRWYYYYYYWRWB.", ".BWRWYWWWWYWRWB.", ".BWRWYWWWWYWRWB.",
    ".BWRWYWWWWYWRWB.", ".BWRWYWWWWYWRWB.", ".BWRWYYYYYYWRWB.", ".BWRWWWWWWWWRWB.",
    ".BWRRRRRRRRRRWB.", ".BWWWWWWWWWWWWB.", ".BBBBBBBBBBBBBB.", "................",
};
const qx::PixelColor kIconColors[] = {
    {'.', 0x00000000}, {'B', 0xFF0A246A}, {'W', 0xFFFFFFFF}, {'R', 0xFFC81428}, {'Y', 0xFFE8C000}};
// Width and height must match the drawing: 16 rows of 16 characters, each with an entry in the
// palette.
const qx::ImageResource kIcon{.width = 16, .height = 16, .rows = kIconRows, .palette = kIconColors};
QX_ICON(IDR_MAINFRAME, kIcon);

// The program loads the title into 64 characters and the about text into 256, terminator included;
// longer strings would be cut.
const qx::StringTableEntry kStrings[] = {
    {IDR_MAINFRAME, u"Quorix demo"},
    {ID_ABOUT, u"Quorix demo: a frame, a form and a dialog from templates."},
};
QX_STRING_TABLE(kStrings);

} // namespace
