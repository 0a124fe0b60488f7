// The resource tables of the main window, the remote-operation panels and
// the enlarged displays: dialog templates, menus and the keypad icons.
#include "resource.h"

#include <windows.h>
#include <mfc/afxres.h>

#include <array>

namespace {

// The key, LED and display styles here add only what the panel needs on top of whatever the qx
// builder functions set themselves. WS_TABSTOP lets the Tab key reach every soft, arrow and keypad
// key.
constexpr DWORD kKeyStyle = WS_TABSTOP;
constexpr DWORD kLedStyle = SS_BLACKFRAME;
constexpr DWORD kDisplayStyle = SS_CENTER | WS_BORDER;
// One size, in dialog units, for the soft, arrow and keypad keys of each panel. The column and row
// positions in the layouts are chosen for it: rows 35 apart leave 2 units between keys 33 high, so
// a taller key needs new rowY values.
constexpr int kKeyWidth = 37, kKeyHeight = 33;

// The default of -1 lets a layout write {} for a key its panel lacks. Zero counts as a real
// position, because BuildPanel tests for x >= 0.
struct At {
    int x = -1, y = -1;
};

// Where a panel template puts its parts, in dialog units; x -1: no such key.
struct PanelLayout {
    int cx, cy;
    // Rectangles in these layouts are x, y, width, height, not left, top, right, bottom.
    int frame[4];
    int ledY;
    // Left edges of the LEDs. Entries from ledCount on are not read; the text layouts give five
    // and leave the sixth zero.
    int ledX[6];
    int ledCount;
    bool ledLabels;
    int display[4];
    int markY, softY;
    int softX[3];
    At cross, up, check, left, right, down;
    int colX[4];
    int rowY[4];
    bool textFamily; // check key in the keypad's first row, no shift key
};

// The fullest panels, LED and colour, need 46 entries: 1 frame, 6 LEDs with 10 label lines, 1
// display, 3 soft keys with 3 marks, 6 arrow-block keys and 16 keypad keys. The text panels need
// 31. Two further controls fit before this must grow.
constexpr int kMaxPanelItems = 48;

struct PanelItems {
    std::array<qx::DialogItem, kMaxPanelItems> items{};
    size_t count = 0;
    // There is no bounds check of its own. The panels are built as constexpr objects, so an entry
    // past the array makes the build fail instead of overwriting memory; a call at run time would
    // not have that protection.
    constexpr void Add(const qx::DialogItem& item) { items[count++] = item; }
};

// Turns the positions of one layout into the list of controls, so that all six panels share ids
// and key order and differ only in geometry and in the textFamily and ledLabels choices. A control
// added here appears in each panel unless it is made conditional.
constexpr PanelItems BuildPanel(const PanelLayout& l) {
    PanelItems p;
    p.Add(qx::GroupBox(u"", IDC_REMOTE_FRAME, l.frame[0], l.frame[1], l.frame[2], l.frame[3]));
    const int ledIds[6] = {IDC_LED_0, IDC_LED_1, IDC_LED_2, IDC_LED_3, IDC_LED_4, IDC_LED_5};
    const LPCWSTR firstLine[6] = {u"L1", u"L2", u"L3", u"LAN", u"PC /", u"Test"};
    const LPCWSTR secondLine[6] = {u"Sync", u"Rx/Tx", u"Conn", nullptr, u"Trace", nullptr};
    // The id, the position and both label lines share the index i, so LEDs can be dropped only
    // from the end by lowering ledCount; leaving out one in the middle would shift the ids and
    // labels of the rest.
    for (int i = 0; i < l.ledCount; ++i) {
        p.Add(qx::Control(u"", ledIds[i], u"Static", kLedStyle, l.ledX[i], l.ledY, 18, 16));
        if (!l.ledLabels) continue;
        // The label is 30 units wide and starts 6 left of the 18-unit LED, which centres both on x
        // + 9. For an LED at x 18 the label spans 12 to 42 and both centres are at 27.
        p.Add(qx::CText(firstLine[i], IDC_STATIC, l.ledX[i] - 6, l.ledY + 18, 30, 8));
        // A null entry means a one-line label; LAN and Test have no second line.
        if (secondLine[i]) p.Add(qx::CText(secondLine[i], IDC_STATIC, l.ledX[i] - 6, l.ledY + 26, 30, 8));
    }
    p.Add(qx::Control(u"Display", IDC_REMOTE_DISPLAY, u"Static", kDisplayStyle, l.display[0], l.display[1],
                      l.display[2], l.display[3]));
    const int softIds[3] = {IDC_KEY_SOFT1, IDC_KEY_SOFT2, IDC_KEY_SOFT3};
    for (int i = 0; i < 3; ++i) {
        // The mark ties a soft key to the display above it. It is centred at softX + 18, about the
        // middle of a key 37 wide. In kLedPanel it runs from y 188 to 196, touching the display's
        // lower edge at 189 and the key's top at 195.
        p.Add(qx::CText(u"|", IDC_STATIC, l.softX[i] + 13, l.markY - 1, 10, 8));
        p.Add(qx::PushButton(u"", softIds[i], l.softX[i], l.softY, kKeyWidth, kKeyHeight, kKeyStyle));
    }
    const struct {
        int id;
        At at;
    } nav[] = {{IDC_KEY_CROSS, l.cross}, {IDC_KEY_UP, l.up},       {IDC_KEY_CHECK, l.check},
               {IDC_KEY_LEFT, l.left},   {IDC_KEY_RIGHT, l.right}, {IDC_KEY_DOWN, l.down}};
    for (const auto& n : nav)
        if (n.at.x >= 0) p.Add(qx::PushButton(u"", n.id, n.at.x, n.at.y, kKeyWidth, kKeyHeight, kKeyStyle));
    // The check key has one id, so it may appear only once in a panel. Text layouts place it here
    // and must leave their check position {}; the others place it in the arrow block and have the
    // shift key here.
    const int fourth = l.textFamily ? IDC_KEY_CHECK : IDC_KEY_SHIFT;
    // Rows and columns match the keys as seen on the panel: the first index picks rowY, the second
    // colX. Swapping two ids moves the keys on screen without changing which id each one sends.
    const int keys[4][4] = {{IDC_KEY_1, IDC_KEY_2, IDC_KEY_3, fourth},
                            {IDC_KEY_4, IDC_KEY_5, IDC_KEY_6, IDC_KEY_PULSE},
                            {IDC_KEY_7, IDC_KEY_8, IDC_KEY_9, IDC_KEY_HANDSET},
                            {IDC_KEY_STAR, IDC_KEY_0, IDC_KEY_HASH, IDC_KEY_POWER}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            p.Add(qx::PushButton(u"", keys[r][c], l.colX[c], l.rowY[r], kKeyWidth, kKeyHeight, kKeyStyle));
    return p;
}

// WS_CHILD and DS_CONTROL make the panel part of a parent dialog, with Tab moving between the
// controls of both. WS_VISIBLE is absent, so a panel does not appear merely by being created.
constexpr DWORD kPanelStyle = DS_SETFONT | DS_CONTROL | WS_CHILD;

qx::DialogTemplate PanelTemplate(const PanelLayout& l, const PanelItems& items) {
    // The span only refers to the PanelItems and copies nothing, so the items must live as long as
    // the template. Passing a temporary from BuildPanel would leave it dangling, hence the named
    // constants below.
    return qx::DialogTemplate{.style = kPanelStyle,
                              .cx = short(l.cx),
                              .cy = short(l.cy),
                              .typeface = u"Arial",
                              .items = std::span<const qx::DialogItem>(items.items.data(), items.count)};
}

// clang-format off
constexpr PanelLayout kLedPanel{
    362, 465, {1, 0, 357, 462}, 5, {18, 60, 104, 238, 282, 325}, 6, true, {8, 41, 344, 148},
    189, 195, {52, 163, 271},
    {56, 239}, {161, 236}, {267, 240}, {121, 253}, {201, 253}, {161, 272},
    {72, 132, 192, 250}, {315, 350, 385, 420}, false};
// The Qvl layouts save height by moving the keys beside the display. Here the display ends at x
// 355 and the keypad starts at 375; its last row ends at y 248, inside the frame's lower edge at
// 257.
constexpr PanelLayout kLedPanelQvl{
    636, 260, {1, 0, 633, 257}, 10, {30, 72, 116, 250, 294, 337}, 6, true, {11, 55, 344, 148},
    212, 218, {55, 166, 274},
    {395, 15}, {490, 8}, {570, 15}, {440, 40}, {540, 40}, {490, 70},
    {375, 440, 505, 571}, {110, 145, 180, 215}, false};
// Only up and down exist in the arrow block of the text family. The four {} stand for cross,
// check, left and right and must stay, since the values are assigned by position.
constexpr PanelLayout kTextPanel{
    336, 449, {20, 21, 289, 389}, 38, {41, 97, 155, 212, 268}, 5, false, {31, 58, 266, 88},
    146, 155, {75, 148, 219},
    {}, {237, 192}, {}, {}, {}, {177, 208},
    {57, 117, 177, 237}, {247, 284, 321, 358}, true};
constexpr PanelLayout kTextPanelQvl{
    640, 253, {1, 0, 637, 250}, 40, {31, 87, 145, 202, 258}, 5, false, {21, 75, 266, 88},
    166, 175, {65, 138, 209},
    {}, {475, 10}, {}, {}, {}, {415, 40},
    {299, 387, 475, 563}, {95, 133, 171, 209}, true};
// The LEDs in a group are 32 apart and their labels 30 wide, so neighbouring labels have just 2
// units between them. Moving the LEDs closer would make the labels overlap.
constexpr PanelLayout kColorPanel{
    362, 465, {1, 0, 357, 462}, 5, {61, 93, 125, 211, 243, 275}, 6, true, {67, 41, 216, 139},
    182, 188, {75, 157, 237},
    {56, 239}, {161, 236}, {267, 240}, {121, 253}, {201, 253}, {161, 272},
    {73, 130, 185, 239}, {315, 350, 385, 420}, false};
constexpr PanelLayout kColorPanelQvl{
    636, 260, {1, 0, 633, 257}, 10, {54, 86, 118, 204, 236, 268}, 6, true, {54, 60, 216, 139},
    206, 212, {62, 144, 224},
    {370, 15}, {440, 8}, {510, 15}, {400, 40}, {480, 40}, {440, 70},
    {349, 410, 471, 532}, {110, 145, 180, 215}, false};
// clang-format on

constexpr PanelItems kLedItems = BuildPanel(kLedPanel);
constexpr PanelItems kLedQvlItems = BuildPanel(kLedPanelQvl);
constexpr PanelItems kTextItems = BuildPanel(kTextPanel);
constexpr PanelItems kTextQvlItems = BuildPanel(kTextPanelQvl);
constexpr PanelItems kColorItems = BuildPanel(kColorPanel);
constexpr PanelItems kColorQvlItems = BuildPanel(kColorPanelQvl);
static_assert(kLedItems.count <= kMaxPanelItems);

// The item lists are constexpr and therefore complete before any initialisation at run time, so
// these templates can take their address and count without depending on start-up order.
const qx::DialogTemplate kLedDlg = PanelTemplate(kLedPanel, kLedItems);
const qx::DialogTemplate kLedQvl = PanelTemplate(kLedPanelQvl, kLedQvlItems);
const qx::DialogTemplate kTextDlg = PanelTemplate(kTextPanel, kTextItems);
const qx::DialogTemplate kTextQvl = PanelTemplate(kTextPanelQvl, kTextQvlItems);
const qx::DialogTemplate kColorDlg = PanelTemplate(kColorPanel, kColorItems);
const qx::DialogTemplate kColorQvl = PanelTemplate(kColorPanelQvl, kColorQvlItems);
QX_DIALOG(IDD_REMOTE_LED, kLedDlg);
QX_DIALOG(IDD_REMOTE_LED_QVL, kLedQvl);
QX_DIALOG(IDD_REMOTE_TEXT, kTextDlg);
QX_DIALOG(IDD_REMOTE_TEXT_QVL, kTextQvl);
QX_DIALOG(IDD_REMOTE_COLOR, kColorDlg);
QX_DIALOG(IDD_REMOTE_COLOR_QVL, kColorQvl);

// ---- main window ---------------------------------------------------------------------------

struct MainLayout {
    int cx, cy;
    // The frame has to hold the largest panel of its window shape. The tall one is 362 by 465,
    // exactly the LED and colour panels; the wide one is 640 by 260, covering the 636 by 260
    // panels and the 640 by 253 text panel.
    int frame[4], info[4], only[4], exit[4], map[4], folder[4], fileLabel[4], prefix[4], number[4], suffix[4],
        status[4];
};

constexpr DWORD kHidden = 0x10000000L; // WS_VISIBLE, taken off again

// Works on a copy and clears just the visible bit, so the other styles given to the control
// survive. Code that wants to use such a control must show it first.
constexpr qx::DialogItem Hide(qx::DialogItem item) {
    item.style &= ~kHidden;
    return item;
}

// Only the three buttons start visible; the frame and the picture name controls are hidden. The
// order of the entries is also the Tab order in a Win32 dialog. The size 11 must follow the list:
// a larger one would add empty controls at the end.
constexpr std::array<qx::DialogItem, 11> BuildMain(const MainLayout& l) {
    return {
        Hide(qx::GroupBox(u"Zodov:", IDC_MAIN_FRAME, l.frame[0], l.frame[1], l.frame[2], l.frame[3])),
        qx::PushButton(u"&Zodov Info", IDC_ZODOV_INFO, l.info[0], l.info[1], l.info[2], l.info[3],
                       WS_TABSTOP),
        qx::PushButton(u"Alleen Display", IDC_ONLY_DISPLAY, l.only[0], l.only[1], l.only[2], l.only[3],
                       WS_TABSTOP),
        qx::PushButton(u"&Uit", IDCANCEL, l.exit[0], l.exit[1], l.exit[2], l.exit[3], WS_TABSTOP),
        Hide(qx::LText(u"Map:", IDC_MAP_LABEL, l.map[0], l.map[1], l.map[2], l.map[3])),
        Hide(qx::LText(u"Static", IDC_BMP_FOLDER, l.folder[0], l.folder[1], l.folder[2], l.folder[3])),
        Hide(qx::LText(u"Filename:", IDC_FILENAME_LABEL, l.fileLabel[0], l.fileLabel[1], l.fileLabel[2],
                       l.fileLabel[3])),
        Hide(qx::EditText(IDC_BMP_PREFIX, l.prefix[0], l.prefix[1], l.prefix[2], l.prefix[3],
                          ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP)),
        Hide(qx::EditText(IDC_BMP_NUMBER, l.number[0], l.number[1], l.number[2], l.number[3],
                          ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP)),
        Hide(qx::LText(u".bmp", IDC_BMP_SUFFIX, l.suffix[0], l.suffix[1], l.suffix[2], l.suffix[3])),
        Hide(qx::CText(u"Static", IDC_BMP_STATUS, l.status[0], l.status[1], l.status[2], l.status[3])),
    };
}

// clang-format off
constexpr MainLayout kMainTall{368, 521, {3, 0, 362, 465}, {15, 496, 80, 20}, {144, 496, 80, 20},
    {271, 496, 80, 20}, {3, 470, 24, 8}, {33, 470, 332, 8}, {3, 481, 33, 8}, {43, 480, 40, 12},
    {84, 480, 30, 12}, {116, 481, 22, 8}, {150, 482, 201, 8}};
// Prefix, number and suffix are laid out to read as one file name: the prefix is right-aligned and
// ends at 432, the number follows at 433 and the suffix at 465. Move the three together.
constexpr MainLayout kMainWide{650, 299, {5, 2, 640, 260}, {76, 276, 80, 20}, {282, 276, 80, 20},
    {501, 276, 80, 20}, {5, 265, 24, 8}, {35, 265, 311, 8}, {357, 266, 33, 8}, {392, 264, 40, 12},
    {433, 264, 30, 12}, {465, 266, 22, 8}, {499, 266, 146, 8}};
// clang-format on
constexpr auto kMainTallItems = BuildMain(kMainTall);
constexpr auto kMainWideItems = BuildMain(kMainWide);

// DS_SETFONT announces the typeface in the template; without it Win32 dialogs use the system font,
// and all positions, being in dialog units, would scale differently.
constexpr DWORD kMainStyle = DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX |
                             WS_MAXIMIZEBOX | WS_VISIBLE;
const qx::DialogTemplate kMenuDlg{.style = kMainStyle,
                                  .cx = kMainTall.cx,
                                  .cy = kMainTall.cy,
                                  .menu = MAKEINTRESOURCEW(IDR_MAIN_MENU),
                                  .caption = u"ZODOV op PC",
                                  .typeface = u"Arial",
                                  .items = kMainTallItems};
const qx::DialogTemplate kMenuQvl{.style = kMainStyle,
                                  .cx = kMainWide.cx,
                                  .cy = kMainWide.cy,
                                  .menu = MAKEINTRESOURCEW(IDR_MAIN_MENU),
                                  .caption = u"ZODOV op PC",
                                  .typeface = u"Arial",
                                  .items = kMainWideItems};
QX_DIALOG(IDD_MENUDLG, kMenuDlg);
QX_DIALOG(IDD_MENUQVL, kMenuQvl);

// clang-format off
const qx::MenuEntry kMainMenu[] = {
    qx::Popup(u"&Bestand"),
        qx::Item(u"&Opties", ID_OPTIONS),
        qx::Item(u"&Opslaan Display als..", ID_SAVE_DISPLAY_AS),
        qx::Separator(),
        qx::Item(u"&Uit", IDCANCEL),
    qx::EndPopup(),
    qx::Popup(u"&Help"),
        qx::Item(u"&Info", ID_APP_ABOUT),
    qx::EndPopup(),
};
// The Uit entry carries IDCANCEL, the same command as the exit button, Escape and the close box,
// so all of them arrive at the window's cancel handling.
QX_MENU(IDR_MAIN_MENU, kMainMenu);

// A loaded menu resource is a menu bar, which cannot be tracked as a shortcut menu; the outer
// popup supplies the submenu for that. The check mark on Low is only the initial state and does
// not move by itself when another entry is chosen.
const qx::MenuEntry kContextMenu[] = {
    qx::Popup(u"Remote"),
        qx::Popup(u"Sound"),
            qx::Item(u"Loud", ID_SOUND_LOUD),
            qx::Item(u"Low", ID_SOUND_LOW, MF_CHECKED),
            qx::Item(u"Off", ID_SOUND_OFF),
        qx::EndPopup(),
    qx::EndPopup(),
};
QX_MENU(IDR_REMOTE_CONTEXT, kContextMenu);
// clang-format on

// ---- enlarged displays ---------------------------------------------------------------------

constexpr DWORD kBigStyle = DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_VISIBLE | WS_CAPTION |
                            WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

// clang-format off
const qx::DialogItem kBigLedItems[] = {
    qx::DefPushButton(u"Close", IDOK, 632, 385, 60, 17),
    qx::Control(u"Display", IDC_BIG_LED_DISPLAY, u"Static", kDisplayStyle, 7, 76, 685, 295),
    qx::Control(u"", 1397, u"Static", kLedStyle, 47, 19, 18, 16),
    qx::Control(u"", 1398, u"Static", kLedStyle, 127, 19, 18, 16),
    qx::Control(u"", 1399, u"Static", kLedStyle, 205, 19, 18, 16),
    qx::Control(u"", 1400, u"Static", kLedStyle, 485, 19, 18, 16),
    qx::Control(u"", 1401, u"Static", kLedStyle, 563, 19, 18, 16),
    qx::Control(u"", 1406, u"Static", kLedStyle, 633, 19, 18, 16),
    qx::CText(u"L1", 1402, 26, 40, 60, 14),
    qx::CText(u"L2", 1403, 106, 40, 60, 14),
    qx::CText(u"L3", 1404, 184, 40, 60, 14),
    qx::CText(u"LAN", 1431, 464, 40, 60, 14),
    qx::CText(u"PC / Trace", 1405, 532, 40, 80, 14),
    qx::CText(u"Test", 1407, 612, 40, 60, 14),
    qx::CText(u"Sync", 1408, 26, 56, 60, 14),
    qx::CText(u"Rx/Tx", 1409, 106, 56, 60, 14),
    qx::CText(u"Conn", 1410, 184, 56, 60, 14),
};
// The numeric ids are shared with the LED table but do not mean the same there: 1400 is the LED
// over LAN there and over Trace here, and 1406 is the Test LED there but the Line Power label
// here. Code using them must know which dialog it has. The display is about 2.5 times the panel's
// 266 by 88.
const qx::DialogItem kBigTextItems[] = {
    qx::DefPushButton(u"Close", IDOK, 610, 298, 60, 17),
    qx::Control(u"Display", IDC_BIG_TEXT_DISPLAY, u"Static", kDisplayStyle, 7, 70, 663, 217),
    qx::Control(u"", 1397, u"Static", kLedStyle, 70, 19, 18, 16),
    qx::Control(u"", 1398, u"Static", kLedStyle, 200, 19, 18, 16),
    qx::Control(u"", 1399, u"Static", kLedStyle, 330, 19, 18, 16),
    qx::Control(u"", 1400, u"Static", kLedStyle, 460, 19, 18, 16),
    qx::Control(u"", 1401, u"Static", kLedStyle, 590, 19, 18, 16),
    qx::CText(u"L1", 1402, 44, 41, 70, 14),
    qx::CText(u"L2", 1403, 174, 41, 70, 14),
    qx::CText(u"L3", 1404, 304, 41, 70, 14),
    qx::CText(u"Trace", 1405, 434, 41, 70, 14),
    qx::CText(u"Line Power", 1406, 564, 41, 70, 14),
};
// clang-format on
const qx::DialogTemplate kBigLed{.style = kBigStyle,
                                 .cx = 700,
                                 .cy = 439,
                                 .caption = u"Zodov-Display",
                                 .typeface = u"Arial",
                                 .items = kBigLedItems};
const qx::DialogTemplate kBigText{.style = kBigStyle,
                                  .cx = 678,
                                  .cy = 439,
                                  .caption = u"Zodov-Display",
                                  .typeface = u"Arial",
                                  .items = kBigTextItems};
QX_DIALOG(IDD_BIGDISPLAY_LED, kBigLed);
QX_DIALOG(IDD_BIGDISPLAY_TEXT, kBigText);

// ---- icons: a thin grey circle with the key's symbol ---------------------------------------------

constexpr COLORREF kIconBack = RGB(255, 0, 255);

// Ellipse excludes its right and bottom edge, so a 48-pixel icon gets a circle from pixel 1 to 46
// with one free pixel on each side. The null brush leaves the inside as it was.
void Circle(HDC dc, int w, int h) {
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Ellipse(dc, 1, 1, w - 1, h - 1);
    // The old objects go back before the pen is deleted, because GDI does not delete a pen
    // properly while it is selected in a device context. The stock brush needs no deletion.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

void Symbol(HDC dc, int w, int h, const char16_t* text, COLORREF colour) {
    Circle(dc, w, h);
    // Without transparent mode DrawTextW would fill the box behind the text with the background
    // colour and cover part of the circle.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    RECT all = {0, 0, w, h};
    // DT_VCENTER takes effect only together with DT_SINGLELINE. The font is the one already
    // selected in the device context.
    DrawTextW(dc, text, -1, &all, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

// Fixes text and colour at compile time, so that each key gets a plain function taking just the
// device context and the size, as the paint member of the icon needs.
template <const char16_t* Text, COLORREF Colour> void PaintKey(HDC dc, int w, int h) {
    Symbol(dc, w, h, Text, Colour);
}

// These are named arrays because a string literal cannot be a template argument; PaintKey needs an
// object with static storage.
constexpr char16_t kBlank[] = u"", kUp[] = u"^", kDown[] = u"v", kLeft[] = u"<", kRight[] = u">",
                   kCheck[] = u"OK", kCross[] = u"X", kShift[] = u"Shift", kPulse[] = u"_|~|_",
                   kHandset[] = u"Tel", kSoft[] = u"^", kPower[] = u"(|)", kExit[] = u"Uit", kInfo[] = u"i";
constexpr COLORREF kBlack = RGB(0, 0, 0), kGreen = RGB(0, 150, 0), kRed = RGB(200, 0, 0);

// Pasting uses the id's name, not its number, so each constant gets a distinct name such as
// kIconIDI_KEY_UP. The transparent colour must not be used for a symbol, since its pixels would
// vanish from the icon. PaintKey draws no background itself.
#define KEY_ICON(id, text, colour)                                                                           \
    const qx::ImageResource kIcon##id{                                                                       \
        .width = 48, .height = 48, .paint = PaintKey<text, colour>, .transparent = kIconBack};               \
    QX_ICON(id, kIcon##id)

KEY_ICON(IDI_KEY_BLANK, kBlank, kBlack);
KEY_ICON(IDI_KEY_UP, kUp, kBlack);
KEY_ICON(IDI_KEY_DOWN, kDown, kBlack);
KEY_ICON(IDI_KEY_LEFT, kLeft, kBlack);
KEY_ICON(IDI_KEY_RIGHT, kRight, kBlack);
KEY_ICON(IDI_KEY_CHECK, kCheck, kBlack);
KEY_ICON(IDI_KEY_CROSS, kCross, kBlack);
KEY_ICON(IDI_KEY_SHIFT, kShift, kGreen);
KEY_ICON(IDI_KEY_PULSE, kPulse, kBlack);
KEY_ICON(IDI_KEY_HANDSET, kHandset, kGreen);
KEY_ICON(IDI_KEY_SOFT, kSoft, kBlack);
KEY_ICON(IDI_KEY_POWER, kPower, kRed);
KEY_ICON(IDI_EXIT_BUTTON, kExit, kRed);
KEY_ICON(IDI_INFO_BUTTON, kInfo, kBlack);
#undef KEY_ICON

const qx::StringTableEntry kStrings[] = {
    {IDS_INFO_TOOLTIP, u"Toont informatie over aangesloten Zodov"},
    {IDS_NO_REGISTRY_ACCESS, u"Geen toegang tot dhet register, het programma wordt opnieuw gesloten!"},
    {IDS_VERSION_CONFLICT, u"Er is een versie conflict tussen de Zodov software en de PC!"},
};
QX_STRING_TABLE(kStrings);

} // namespace

// Referenced by the application so that the linker keeps these tables.
void ZodovPanelResourcesLinked() {}
