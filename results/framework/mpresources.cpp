// The result viewer's template resources: the template string, the "Test
// Result" menu, the page toolbar, the status prompts and the view's form.
#include "mpresource.h"

#include <windows.h>

namespace {

// The first string is an MFC document template string, whose fields are separated by newlines and
// read by position. The leading newline leaves the window title empty, and ".hmp" must stay fifth
// to be the filter extension. The prompts share their commands' ids, which is how MFC finds the
// status bar text for a command.
const qx::StringTableEntry kMpStrings[] = {
    {IDR_MEASPROTTYPE, u"\nZodovLogProtocol\nLogProtocol\nLogProtocol Files (*.hmp)\n.hmp\nZodovLogProtocol."
                       u"Document\nLogProtocolFile"},
    {ID_MP_NEXT_PAGE, u"next page"},
    {ID_MP_PREV_PAGE, u"previous page"},
    {ID_MP_EXPORT_CSV, u"Exports the measurement protocol in CSV format"},
    {IDS_MP_DEVICE_FORMAT, u"Zodov %1"},
};
QX_STRING_TABLE(kMpStrings);

// clang-format off
const qx::MenuEntry kMenu[] = {
    qx::Popup(u"&Test Result"),
        qx::Item(u"&Next Page", ID_MP_NEXT_PAGE),
        qx::Item(u"&Previous Page", ID_MP_PREV_PAGE),
        qx::Separator(),
        qx::Item(u"Export in csv...", ID_MP_EXPORT_CSV),
    qx::EndPopup(),
};
// clang-format on
QX_MENU(IDR_MEASPROTTYPE, kMenu);

// The order must follow the pictures in the bitmap from left to right: the right arrow for the
// next page, then the left arrow.
const WORD kToolbarButtons[] = {ID_MP_NEXT_PAGE, ID_MP_PREV_PAGE};
QX_TOOLBAR(IDR_MP_TOOLBAR, 16, 15, kToolbarButtons);

// Two arrows: right (next page) and left (previous page).
const char* const kToolbarRows[] = {
    "................................", "................................",
    "................................", "......K...................K.....",
    "......KK.................KK.....", "......KKK...............KKK.....",
    "..KKKKKKKK.............KKKKKKKK.", "..KKKKKKKKK...........KKKKKKKKK.",
    "..KKKKKKKK.............KKKKKKKK.", "......KKK...............KKK.....",
    "......KK.................KK.....", "......K...................K.....",
    "................................", "................................",
    "................................",
};
const qx::PixelColor kToolbarColors[] = {{'.', 0xFFC0C0C0}, {'K', 0xFF000000}};
// Two 16-pixel button pictures side by side make the width of 32, and the height equals the
// toolbar's 15. Another button needs 16 more columns in each row.
const qx::ImageResource kToolbarBitmap{
    .width = 32, .height = 15, .rows = kToolbarRows, .palette = kToolbarColors};
// The bitmap has the toolbar's own id because MFC loads a toolbar's pictures under the same id as
// its button list.
QX_BITMAP(IDR_MP_TOOLBAR, kToolbarBitmap);

// Automatic scrolling lets a line hold more text than its box can show.
constexpr DWORD kEditStyle = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// Positions and sizes are in dialog units. The order of the items is also the tab order: the four
// customer lines, the "..." button, then the tab control. Captions that need no lookup have id -1,
// and the empty labels get their texts at run time. The "no data" message is written out as a
// plain item without WS_VISIBLE, so it stays hidden until it is shown. Both messages lie over the
// area of the tab control.
const qx::DialogItem kFormItems[] = {
    qx::GroupBox(u"Customer:", -1, 4, 2, 150, 62),
    qx::EditText(IDC_MP_CUSTOMER1, 10, 12, 124, 11, kEditStyle),
    qx::EditText(IDC_MP_CUSTOMER2, 10, 24, 124, 11, kEditStyle),
    qx::EditText(IDC_MP_CUSTOMER3, 10, 36, 124, 11, kEditStyle),
    qx::EditText(IDC_MP_CUSTOMER4, 10, 48, 124, 11, kEditStyle),
    qx::PushButton(u"...", IDC_MP_SELECT_CUSTOMER, 136, 12, 14, 11, WS_TABSTOP),
    qx::GroupBox(u"Company:", -1, 158, 2, 150, 62),
    qx::LText(u"", IDC_MP_INSTALLER1, 164, 13, 140, 9),
    qx::LText(u"", IDC_MP_INSTALLER2, 164, 25, 140, 9),
    qx::LText(u"", IDC_MP_INSTALLER3, 164, 37, 140, 9),
    qx::LText(u"", IDC_MP_INSTALLER4, 164, 49, 140, 9),
    // The labels right of "Date/Time:" hold their texts in print too, where
    // the text is larger against the page than on screen.
    qx::GroupBox(u"Date/Time:", -1, 312, 2, 74, 36),
    qx::LText(u"", IDC_MP_DATE, 318, 13, 64, 9),
    qx::LText(u"", IDC_MP_TIME, 318, 25, 64, 9),
    qx::LText(u"", IDC_MP_DEVICE, 312, 42, 120, 9),
    qx::LText(u"Serial number:", -1, 390, 4, 64, 9),
    qx::LText(u"", IDC_MP_SERIAL, 456, 4, 52, 9),
    qx::LText(u"Firmware:", -1, 390, 16, 64, 9),
    qx::LText(u"", IDC_MP_FIRMWARE, 456, 16, 52, 9),
    qx::DialogItem{u"Static", u"", IDC_MP_LOGO, WS_CHILD, 436, 30, 72, 32, 0}, // hidden
    qx::Control(u"", IDC_MP_TABS, u"SysTabControl32", WS_TABSTOP, 4, 68, 504, 250),
    qx::LText(u"Testprotocol is created...", IDC_MP_CREATED, 180, 150, 150, 9),
    qx::DialogItem{u"Static", u"Testprotocol contains no data !", IDC_MP_NO_DATA, WS_CHILD, 180, 162, 150, 9,
                   0},
};
// A child window without caption or border, as MFC requires of a form view's template. The tab
// control ends at 508 by 318, which leaves 4 units at the right and the bottom, the same as its
// left margin.
const qx::DialogTemplate kForm{
    .style = DS_SETFONT | WS_CHILD,
    .cx = 512,
    .cy = 322,
    .items = kFormItems,
};
QX_DIALOG(IDD_MEASPROT_FORM, kForm);

} // namespace
