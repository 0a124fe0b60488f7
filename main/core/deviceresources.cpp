// The resources of the devices: the source selection dialog and its panel,
// the tester control dialog, the tree's check-box pictures and the
// documents' messages.
#include "choosedevdlg.h"
#include "resource.h"
#include "testerdlgs.h"
#include "tracemdidoc.h"

#include <windows.h>

// Does nothing when run. A reference to it makes the linker keep this object file, and the
// resources defined below, when it comes from a static library.
void ZodovMDIDeviceResourcesLinked() {}

namespace {

// clang-format off
const qx::DialogItem kChooseItems[] = {
    qx::Control(u"", IDC_DEVICE_TREE, WC_TREEVIEWW,
                WS_BORDER | WS_TABSTOP | TVS_HASLINES | TVS_LINESATROOT | TVS_HASBUTTONS | TVS_SHOWSELALWAYS,
                7, 7, 150, 120),
    qx::DefPushButton(u"OK", IDOK, 7, 134, 50, 14),
    qx::PushButton(u"Annuler", IDCANCEL, 107, 134, 50, 14),
};
// The listed controls end at x = 157 of 320 units. The 163 units to their right stay free, enough
// for the 140 unit wide panel of IDD_CHOOSE_DEVICE_SUB.
const qx::DialogTemplate kChoose{
    .style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .cx = 320, .cy = 155,
    .caption = u"Sélection Source",
    .items = kChooseItems,
};
QX_DIALOG(IDD_CHOOSE_DEVICE, kChoose);

const qx::DialogItem kChooseSubItems[] = {
    qx::GroupBox(u"Parametres additionnels:", IDC_STATIC, 0, 0, 140, 40),
    qx::AutoCheckBox(u"Linkset", IDC_LINKSET_CHECK, 8, 16, 100, 10, WS_TABSTOP),
};
// WS_CHILD with DS_CONTROL lets the panel work as part of a parent dialog, so that Tab passes into
// its check box.
const qx::DialogTemplate kChooseSub{.style = WS_CHILD | DS_CONTROL, .cx = 140, .cy = 40, .items = kChooseSubItems};
QX_DIALOG(IDD_CHOOSE_DEVICE_SUB, kChooseSub);

// The empty texts are filled at run time through their ids. Labels with IDC_STATIC share one id
// and cannot be addressed singly; the baud label has its own, so code can change or hide it
// together with its value.
const qx::DialogItem kZodovItems[] = {
    qx::LText(u"Firmware:", IDC_STATIC, 4, 4, 44, 8),
    qx::LText(u"", IDC_ZODOV_FIRMWARE, 50, 4, 60, 8),
    qx::LText(u"Baud:", IDC_ZODOV_BAUD_LABEL, 4, 16, 44, 8),
    qx::LText(u"", IDC_ZODOV_BAUD, 50, 16, 60, 8),
    qx::LText(u"N° série:", IDC_STATIC, 4, 28, 44, 8),
    qx::LText(u"", IDC_ZODOV_SERIAL, 50, 28, 60, 8),
    qx::LText(u"Appareil:", IDC_STATIC, 4, 40, 44, 8),
    qx::LText(u"", IDC_ZODOV_DEVICE, 50, 40, 60, 8),
    qx::PushButton(u"Config ZODOV", IDC_ZODOV_CONFIG, 4, 54, 106, 16, WS_TABSTOP),
    qx::GroupBox(u"", IDC_ZODOV_PROGRAM_GROUP, 2, 74, 110, 30),
    qx::PushButton(u"", IDC_ZODOV_PROGRAM, 8, 84, 98, 14),
    qx::PushButton(u"Linkset", IDC_ZODOV_LINKSET, 4, 108, 106, 14),
};
// The config button and the program and Linkset controls start hidden.
const qx::DialogTemplate kZodov{.style = WS_CHILD | DS_CONTROL, .cx = 114, .cy = 126, .items = kZodovItems};
QX_DIALOG(IDD_ZODOV_DLG, kZodov);

// The tree's state pictures, 15 x 15 each: none, checked, unchecked.
const char* const kStateRows[] = {
    "...............#############..#############.",
    "...............#wwwwwwwwwww#..#wwwwwwwwwww#.",
    "...............#wwwwwwwwwkw#..#wwwwwwwwwww#.",
    "...............#wwwwwwwwkkw#..#wwwwwwwwwww#.",
    "...............#wwwwwwwkkkw#..#wwwwwwwwwww#.",
    "...............#wkwwwwkkkww#..#wwwwwwwwwww#.",
    "...............#wkkwwkkkwww#..#wwwwwwwwwww#.",
    "...............#wkkkkkkwwww#..#wwwwwwwwwww#.",
    "...............#wwkkkkwwwww#..#wwwwwwwwwww#.",
    "...............#wwwkkwwwwww#..#wwwwwwwwwww#.",
    "...............#wwwwwwwwwww#..#wwwwwwwwwww#.",
    "...............#wwwwwwwwwww#..#wwwwwwwwwww#.",
    "...............#############..#############.",
    ".............................................",
    ".............................................",
};
// CDeviceTree::InitImages adds this bitmap with RGB(0, 0, 0) as the mask colour, so the black of
// '.' becomes transparent. The tick is 0x101010 for that reason: in pure black it would vanish
// with the background.
const qx::PixelColor kStateColors[] = {
    {'.', 0xFF000000}, {'#', 0xFF808080}, {'w', 0xFFFFFFFF}, {'k', 0xFF101010}};
// The image list cuts the strip into 45 / 15 = 3 pictures. Their order is fixed by the tree's
// constants: index 1 is kChecked, index 2 is kUnchecked.
const qx::ImageResource kStates{.width = 45, .height = 15, .rows = kStateRows, .palette = kStateColors};
QX_BITMAP(IDB_DEVICE_TREE_STATES, kStates);

const char* const kConfigIconRows[] = {
    "................", ".....######.....", "....#wwwwww#....", "...#ww####ww#...",
    "...#w#....#w#...", "...#w#....#w#...", "...#ww####ww#...", "....#wwwwww#....",
    ".....######.....", "......#ww#......", "......#ww#......", "......#ww#......",
    "......#ww#......", "......####......", "................", "................",
};
// Here the background is transparent through its alpha of 0, not through a mask colour.
const qx::PixelColor kConfigIconColors[] = {{'.', 0x00000000}, {'#', 0xFF204080}, {'w', 0xFFE0E8F0}};
const qx::ImageResource kConfigIcon{.width = 16, .height = 16, .rows = kConfigIconRows, .palette = kConfigIconColors};
QX_ICON(IDI_ZODOV_CONFIG, kConfigIcon);

// IDS_TESTER_LOST takes one integer, the COM port number; a changed text has to keep exactly that
// one %d.
const qx::StringTableEntry kDeviceStrings[] = {
    {IDS_SAVE_CHANGES, u"Voulez vous enregistrer les modifications?"},
    {IDS_NO_LINKSET, u"Cannot find file 'hxctrl.dll'!\nIt is necessary for the remote control."},
    {IDS_TESTER_LOST, u"La liaison avec le Zodov sur COM%d est perdue. Rebranchez-le, puis Connexion."},
};
QX_STRING_TABLE(kDeviceStrings);
// clang-format on

} // namespace
