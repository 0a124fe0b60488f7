// Resources of the editor's dialogs: the main dialog with its toolbar,
// accelerators and icon, the options page, the configuration page, the
// copy-profile dialog, the tree's context menu and images, and their texts.
#include "copyprofiledialog.h"
#include "hcfgdefaultdlg.h"
#include "hcfgframeresource.h"
#include "hcfgnodeconfigdialog.h"

#include "ui/res_tables.h"

#include <commctrl.h>
#include <windows.h>

#include <iterator>

namespace {

// Both ids are private to this file's unnamed namespace, so any other code that loads the dialog
// or the icon needs the same numbers.
enum : UINT {
    IDD_HCFG_MAIN = 102,
    IDI_BROWSE = 140,
};

// ---- main dialog ----

constexpr DWORD kHiddenStyle = WS_CHILD | WS_TABSTOP;
// The four buttons use kHiddenStyle, which has no WS_VISIBLE, so they are created hidden. Save,
// Discard all and Close carry the ids 32797, 32802 and IDOK that kToolbarButtons also uses, so one
// command handler serves both the button and the toolbar.
const qx::DialogItem kMainItems[] = {
    qx::Control(u"", 1000, WC_TREEVIEW,
                WS_BORDER | WS_HSCROLL | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_INFOTIP |
                    TVS_SHOWSELALWAYS,
                21, 6, 179, 428),
    qx::Control(u"", 1009, u"Button", BS_GROUPBOX | BS_NOTIFY, 207, 6, 534, 428),
    qx::DialogItem{u"Button", u"Close", IDOK, kHiddenStyle, 651, 444, 90, 26},
    qx::DialogItem{u"Button", u"Cancel", IDCANCEL, kHiddenStyle, 3, 444, 90, 26},
    qx::DialogItem{u"Button", u"Save", 32797, kHiddenStyle, 411, 444, 90, 26},
    qx::DialogItem{u"Button", u"Discard all", 32802, kHiddenStyle, 133, 444, 90, 26},
};
// WS_THICKFRAME makes the dialog resizable, WS_CLIPCHILDREN keeps its background from being
// painted over the controls, and WS_EX_APPWINDOW gives it a taskbar button. The sizes are dialog
// units: the group box ends at 207 + 534 = 741, which leaves 6 of the 747 as the right margin.
const qx::DialogTemplate kMain{
    .exStyle = WS_EX_APPWINDOW,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN,
    .cx = 747,
    .cy = 471,
    .caption = u"Zodov Configuration",
    .items = kMainItems,
};
QX_DIALOG(IDD_HCFG_MAIN, kMain);

// Save, save as, discard all, copy profile, import IPTV | close.
const WORD kToolbarButtons[] = {32797, 33048, 32802, 33044, 33049, 0, IDOK};

// One 16 x 16 picture per button, in the buttons' order, each in a 17-pixel
// slot of the strip: '.' is the button face, the other keys are kToolbarInk.
constexpr int kPictureSlot = 17;
// clang-format off
const char* const kToolbarPictures[][16] = {
    {// save: a disk
     "................",
     ".KKKKKKKKKKKKKK.",
     ".KBKWWWWWWWWKBK.",
     ".KBKWWWWWWWWKBK.",
     ".KBKWWWWWWWWKBK.",
     ".KBKWWWWWWWWKBK.",
     ".KBBKKKKKKKKBBK.",
     ".KBBBBBBBBBBBBK.",
     ".KBBKKKKKKKKBBK.",
     ".KBBKGGKGGGGKBK.",
     ".KBBKGGKGGGGKBK.",
     ".KBBKGGKGGGGKBK.",
     "..KBKKKKKKKKKKK.",
     "...KKKKKKKKKKKK.",
     "................",
     "................"},
    {// save as: a disk with a pen
     "...........KK...",
     "KKKKKKKKKKKYYK..",
     "KBKWWWWWWKYYK...",
     "KBKWWWWWKYYK....",
     "KBKWWWWKYYKK....",
     "KBKWWWWKKKKK....",
     "KBBKKKKKKKBK....",
     "KBBBBBBBBBBK....",
     "KBBKKKKKKKBK....",
     "KBBKGGKGGKBK....",
     "KBBKGGKGGKBK....",
     "KKKKKKKKKKKK....",
     "................",
     "...........K.K.K",
     "................",
     "................"},
    {// discard all changes: an arrow turning back over a sheet
     "................",
     "....KKKKKKKKK...",
     "....KWWWWWWWKK..",
     "....KWWWWWWWKWK.",
     ".R..KWWWWWWWKKKK",
     ".RR.KWWWWWWWWWWK",
     ".RRRRRRRRRWWWWWK",
     ".RRRRRRRRRRWWWWK",
     ".RR.KWWWWWRRWWWK",
     ".R..KWWWWWWRRWWK",
     "....KWWWWWWRRWWK",
     "....KWWWWRRRWWWK",
     "....KWWWWWWWWWWK",
     "....KKKKKKKKKKKK",
     "................",
     "................"},
    {// copy profile: two sheets, the front one green
     "KKKKKKK.........",
     "KWWWWWKK........",
     "KWKKKWKWK.......",
     "KWWWWWKKKK......",
     "KWKKKKWWWK......",
     "KWWWWKKKKKKKK...",
     "KWKKKKGGGGGGKK..",
     "KWWWWKGWWWWWGWK.",
     "KWKKKKGWKKKWGKKK",
     "KWWWWKGWWWWWWWGK",
     "KKKKKKGWKKKKKWGK",
     ".....KGWWWWWWWGK",
     ".....KGWKKKKKWGK",
     ".....KGWWWWWWWGK",
     ".....KGGGGGGGGGK",
     ".....KKKKKKKKKKK"},
    {// import IPTV: an arrow into a screen
     ".....GG.........",
     ".....GG.........",
     ".....GG.........",
     "...GGGGGG.......",
     "....GGGG........",
     ".....GG.........",
     "KKKKKKKKKKKKKKK.",
     "KDDDDDDDDDDDDDK.",
     "KDBBBBBBBBBBBDK.",
     "KDBBBWBBBBBBBDK.",
     "KDBBBBBBBBBBBDK.",
     "KDBBBBBBBBBBBDK.",
     "KDDDDDDDDDDDDDK.",
     "KKKKKKKKKKKKKKK.",
     "....KKKKKKK.....",
     "................"},
    {// close: an arrow leaving through a door
     "................",
     ".KKKKKKKKK......",
     ".KYYYYYYYK......",
     ".KYYYYYYYK......",
     ".KYYYYYYYK...R..",
     ".KYYYYYYYK...RR.",
     ".KYYYYYRRRRRRRRR",
     ".KYYYYYRRRRRRRRR",
     ".KYYKYYYYK...RR.",
     ".KYYYYYYYK...R..",
     ".KYYYYYYYK......",
     ".KYYYYYYYK......",
     ".KYYYYYYYK......",
     ".KKKKKKKKK......",
     "................",
     "................"},
};
// clang-format on
struct ToolbarInk {
    char key;
    COLORREF color;
};
// A key used in kToolbarPictures needs an entry here, because a character without one draws
// nothing and leaves the face color, which is how '.' works.
constexpr ToolbarInk kToolbarInk[] = {
    {'K', RGB(0, 0, 0)},       {'W', RGB(255, 255, 255)}, {'B', RGB(0, 0, 128)}, {'G', RGB(0, 128, 0)},
    {'D', RGB(128, 128, 128)}, {'Y', RGB(192, 128, 0)},   {'R', RGB(192, 0, 0)}};
// This is both the background fill and the transparent color of kToolbarImage, so no ink may have
// this exact value or its pixels would count as background.
constexpr COLORREF kToolbarFace = RGB(192, 192, 192);
// Fills the whole strip with the face color, then sets the inked pixels on top. The fill has to
// come first, since it also supplies the '.' pixels and the empty 17th column of each slot.
void PaintToolbar(HDC dc, int width, int height) {
    RECT all{0, 0, width, height};
    HBRUSH face = ::CreateSolidBrush(kToolbarFace);
    ::FillRect(dc, &all, face);
    ::DeleteObject(face);
    // Column x of picture i lands at i * 17 + x, so column 5 of the third picture (i = 2) is drawn
    // at 39. Rows stop at the given height; columns need no such test because the strip's width is
    // computed from the number of pictures.
    for (size_t i = 0; i < std::size(kToolbarPictures); ++i)
        for (int y = 0; y < 16 && y < height; ++y)
            for (int x = 0; x < 16; ++x)
                for (const ToolbarInk& ink : kToolbarInk)
                    if (kToolbarPictures[i][y][x] == ink.key)
                        ::SetPixelV(dc, (int)i * kPictureSlot + x, y, ink.color);
}
const qx::ImageResource kToolbarImage{.width = kPictureSlot * (int)std::size(kToolbarPictures),
                                      .height = 16,
                                      .paint = PaintToolbar,
                                      .transparent = kToolbarFace};
// The sizes 17 and 16 must agree with kPictureSlot and the picture height. The 0 in the button
// list is a separator and takes no picture: Close is the seventh entry but uses the sixth picture,
// so the pictures must follow the order of the real buttons only.
QX_TOOLBAR(IDR_HCFG_TOOLBAR, 17, 16, kToolbarButtons);
// The bitmap shares the toolbar's id because MFC's LoadToolBar looks for both resources under one
// id.
QX_BITMAP(IDR_HCFG_TOOLBAR, kToolbarImage);

// Ctrl+S sends 33045, not the toolbar's 32797, so saving by key needs its own command entry. With
// FVIRTKEY the 'S' is a virtual key code, which must be the capital letter.
const ACCEL kAccel[] = {{FVIRTKEY | FCONTROL, 'S', 33045}};
QX_ACCELERATORS(IDR_HCFG_ACCEL, kAccel);

// The dialog's icon (a configuration sheet) and the browse button's (a folder).
const char* const kMainIconRows[] = {
    "................", "..BBBBBBBBBBB...", "..BWWWWWWWWWBB..", "..BWKKKWKKWWBWB.",
    "..BWWWWWWWWWBBBB", "..BWKKWKKKKWWWWB", "..BWWWWWWWWWWWWB", "..BWKKKKWKKKWWWB",
    "..BWWWWWWWWWWWWB", "..BWKKWKKKKKWWWB", "..BWWWWWWWWWWWWB", "..BWGGGGGGGGGWWB",
    "..BWGGGGGGGGGWWB", "..BWWWWWWWWWWWWB", "..BBBBBBBBBBBBBB", "................",
};
const char* const kFolderIconRows[] = {
    "................", "................", ".YYYYY..........", "YOOOOOY.........",
    "YOOOOOOYYYYYYYY.", "YOOOOOOOOOOOOOY.", "YOOOOOOOOOOOOOY.", "YOOOOOOOOOOOOOY.",
    "YOOOOOOOOOOOOOY.", "YOOOOOOOOOOOOOY.", "YOOOOOOOOOOOOOY.", "YOOOOOOOOOOOOOY.",
    "YYYYYYYYYYYYYYY.", "................", "................", "................",
};
// Both icons share this palette. The top byte is the opacity: 00 makes '.' transparent and FF
// makes the other colors solid.
const qx::PixelColor kIconColors[] = {{'.', 0x00000000}, {'B', 0xFF1C3C78}, {'W', 0xFFFFFFFF},
                                      {'K', 0xFF404040}, {'G', 0xFF3C9C50}, {'Y', 0xFF8C6414},
                                      {'O', 0xFFF0C850}};
const qx::ImageResource kMainIcon{.width = 16, .height = 16, .rows = kMainIconRows, .palette = kIconColors};
const qx::ImageResource kFolderIcon{
    .width = 16, .height = 16, .rows = kFolderIconRows, .palette = kIconColors};
QX_ICON(IDI_HCFG_MAIN, kMainIcon);
QX_ICON(IDI_BROWSE, kFolderIcon);

// ---- tree ----

// Ten 16-pixel images in pairs (normal, selected): file root, live root,
// spare, live block, file block... group; a sheet for roots, a square for
// blocks, a folder for groups, the live ones green, the files blue.
void PaintTreeImages(HDC dc, int, int height) {
    // Image i belongs to pair i / 2, and the odd one is the selected state, so i = 7 is the
    // selected image of pair 3. Reordering the pairs changes the image indexes that a tree has to
    // use.
    for (int i = 0; i < 10; ++i) {
        const int pair = i / 2;
        const bool selected = i % 2 == 1;
        // Pairs 1 and 2 come out green, pairs 0 and 3 blue; pair 4 gets its own yellow below.
        const bool live = pair == 0 ? false : pair == 1 || pair == 2;
        COLORREF color = live ? RGB(60, 160, 80) : RGB(70, 110, 200);
        if (pair == 4) color = RGB(220, 180, 70);
        // The selected image is the same shape at half brightness: the green 60, 160, 80 becomes
        // 30, 80, 40. This follows the pair's color choice so that the yellow is darkened too.
        if (selected) color = RGB(GetRValue(color) / 2, GetGValue(color) / 2, GetBValue(color) / 2);
        // Pairs 2 and 3 get an 8-pixel square, the others a 12-pixel one, centered in their
        // 16-pixel cell. For i = 5 the square runs from x = 84 up to, but not including, 92.
        RECT r = pair == 2 || pair == 3 ? RECT{i * 16 + 4, 4, i * 16 + 12, height - 4}
                                        : RECT{i * 16 + 2, 2, i * 16 + 14, height - 2};
        HBRUSH brush = ::CreateSolidBrush(color);
        ::FillRect(dc, &r, brush);
        ::DeleteObject(brush);
    }
}
// The width of 160 has to match the ten images and the 16-pixel step in PaintTreeImages.
const qx::ImageResource kTreeImages{.width = 16 * 10, .height = 16, .paint = PaintTreeImages};
QX_BITMAP(IDB_HCFG_TREE_IMAGES, kTreeImages);

// The entries sit inside one popup because a loaded menu resource is a menu bar, and a context
// menu is tracked from its submenu. The letters after & are all different, so each key picks one
// entry directly; a new entry needs a letter not yet taken.
const qx::MenuEntry kTreeMenu[] = {
    qx::Popup(u"Tree"),
    qx::Item(u"&Save", 32805),
    qx::Item(u"Save &As", 32790),
    qx::Item(u"&Discard Changes", 32780),
    qx::Separator(),
    qx::Item(u"&Collapse", 32786),
    qx::Item(u"C&ollapse Branch", 32783),
    qx::Item(u"&Expand", 32785),
    qx::Separator(),
    qx::Item(u"Co&llapse All", 32775),
    qx::Item(u"E&xpand All", 32771),
    qx::EndPopup(),
};
QX_MENU(IDR_HCFG_TREE_MENU, kTreeMenu);

// ---- options page ----

const qx::DialogItem kOptionsItems[] = {
    qx::GroupBox(u"Configuration tree options:", IDC_STATIC, 7, 7, 202, 52),
    qx::ComboBox(CHcfgDefaultDlg::IDC_TREE_OPTION, 17, 28, 166, 53, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP),
    qx::GroupBox(u"Zodov configuration directory:", IDC_STATIC, 7, 68, 202, 52),
    qx::ComboBox(CHcfgDefaultDlg::IDC_DIRECTORY, 15, 92, 166, 54, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP,
                 WS_EX_ACCEPTFILES),
    qx::PushButton(u"", CHcfgDefaultDlg::IDC_BROWSE, 184, 90, 19, 16, WS_TABSTOP),
};
// DS_CONTROL lets Tab move from the surrounding dialog into this child page's controls. The group
// boxes span 7 to 209, which leaves the same margin of 7 on both sides of the 216 units. The combo
// boxes' heights include their dropped lists.
const qx::DialogTemplate kOptions{
    .style = DS_CONTROL | WS_CHILD,
    .cx = 216,
    .cy = 138,
    .items = kOptionsItems,
};
QX_DIALOG(CHcfgDefaultDlg::IDD, kOptions);

// ---- configuration page ----

const qx::DialogItem kConfigItems[] = {
    qx::Control(u"", CHcfgNodeConfigDialog::IDC_INFO_GRID, u"MFCGridCtrl", WS_TABSTOP, 7, 6, 313, 122),
    qx::LText(u"Comment:", IDC_STATIC, 7, 138, 43, 8),
    qx::EditText(CHcfgNodeConfigDialog::IDC_COMMENT, 7, 149, 313, 32,
                 ES_MULTILINE | ES_AUTOHSCROLL | ES_AUTOVSCROLL | WS_TABSTOP),
};
// The grid is a custom window class, MFCGridCtrl, which must be registered before the page is
// created, because Windows refuses to create a dialog with an unknown control class.
const qx::DialogTemplate kConfig{
    .style = DS_CONTROL | WS_CHILD,
    .cx = 327,
    .cy = 190,
    .items = kConfigItems,
};
QX_DIALOG(CHcfgNodeConfigDialog::IDD, kConfig);

// ---- copy-profile dialog ----

const qx::DialogItem kCopyItems[] = {
    qx::LText(u"Profile type:", IDC_STATIC, 35, 18, 57, 8),
    qx::ComboBox(CCopyProfile::IDC_TYPE, 96, 16, 122, 59, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
    qx::LText(u"From  (Source):", IDC_STATIC, 35, 52, 103, 8),
    qx::ComboBox(CCopyProfile::IDC_SOURCE, 43, 64, 175, 73, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
    qx::LText(u"To  (Destination):", IDC_STATIC, 35, 94, 97, 8),
    qx::ComboBox(CCopyProfile::IDC_DESTINATION, 43, 106, 175, 71, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
    qx::DefPushButton(u"Copy", IDOK, 180, 148, 55, 15, WS_TABSTOP),
    qx::PushButton(u"Cancel", IDCANCEL, 24, 148, 55, 15, WS_TABSTOP),
};
// Enter triggers Copy, the default button with IDOK, and Esc triggers Cancel. The three combo
// boxes are CBS_DROPDOWNLIST, so the user can only pick listed entries, unlike the options page's
// boxes, which accept typed text.
const qx::DialogTemplate kCopy{
    .style = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .cx = 260,
    .cy = 170,
    .caption = u"Copy profile",
    .typeface = u"MS Shell Dlg",
    .items = kCopyItems,
};
QX_DIALOG(CCopyProfile::IDD, kCopy);

// ---- texts ----

const qx::StringTableEntry kDialogStrings[] = {
    {2, u"Zodov Configuration (*.hcn)\n*.hcn\n"},
    {61, u"VoIP"},
    {62, u"Profiles"},
    {63, u"Unknown"},
    {472, u"Virtual line"},
    {728, u"RFC2544 test"},
    {32984, u"HW device:"},
    {32985, u"Serial number:"},
    {32987, u"SW version:"},
    {32988, u"Country:"},
    {32999, u"unknown"},
    {33000, u"File name:"},
    {33001, u"File size:"},
    {33002, u"File date:"},
    {57345, u"Ready"},
    {1, u"Close the configuration editor\nExits the application"},
    {32797, u"Save the configuration\nSave"},
    {32802, u"Discard all changes of the current configuration\nDiscard all changes"},
    {33044, u"Copy one profile onto another\nCopy profile"},
    {33045, u"Save the configuration"},
    {33048, u"Save the configuration under another name\nSave as ..."},
    {33049, u"Import an IPTV channel list\nImport IPTV"},
};
// For a command id, the text before the line break is the status bar prompt and the text after it
// the tooltip; 33045 has no second part because it is on no toolbar button. The labels 32984 to
// 33002 are looked up by number from the configuration page, so the ids must stay equal in both
// places.
QX_STRING_TABLE(kDialogStrings);

} // namespace
