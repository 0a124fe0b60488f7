// Resources of the main program's graphs: the tool bar's and the signal
// selection's templates, their strings, icons and the zoom cursor, drawn by
// our own code.
#include "graphseldlg.h"
#include "graphstrings.h"

#include <windows.h>

namespace qx {
namespace {

// The graph tool bar, the signal selection dialog with its pages, their strings, the button icons
// and the zoom cursor are described here as constant data. Each dialog is an item array that a
// template refers to, and each image is a set of text rows that an ImageResource joins with the
// shared palette. A QX_ macro then ties the finished template, table or image to its resource id.
// Positions and sizes in the dialogs are dialog units, not pixels.
constexpr DWORD kPushLike = BS_AUTOCHECKBOX | BS_PUSHLIKE | WS_TABSTOP;
constexpr DWORD kHidden = WS_DISABLED; // and not WS_VISIBLE: see Hide below

// A check box that the template keeps but the user neither sees nor
// changes.
constexpr DialogItem Hide(DialogItem item) {
    // Only these two style bits change, so a hidden item keeps its id, place and tab stop. Being
    // disabled, it cannot take the focus when the user tabs through the page.
    item.style = (item.style & ~(DWORD)WS_VISIBLE) | kHidden;
    return item;
}

// clang-format off
const DialogItem kToolbarItems[] = {
    Hide(LText(u"", IDC_GRAPH_UNUSED, 3, 3, 559, 118, SS_ETCHEDFRAME)),
    PushButton(u"Zoom arrière", IDC_GRAPH_ZOOM_OUT, 610, 3, 58, 14),
    Control(u"Zoom", IDC_GRAPH_ZOOM_BTN, u"Button", WS_CHILD | WS_VISIBLE | kPushLike, 567, 3, 40, 14),
    PushButton(u"", IDC_GRAPH_SHIFT_LEFT, 586, 22, 24, 14, WS_DISABLED),
    PushButton(u"", IDC_GRAPH_SHIFT_RIGHT, 614, 22, 24, 14, WS_DISABLED),
    Control(u"AutoZoomShift", IDC_GRAPH_AUTO_SHIFT, u"Button", WS_CHILD | WS_VISIBLE | WS_DISABLED | kPushLike,
            575, 41, 75, 14),
    PushButton(u"Sélection", IDC_GRAPH_SELECTION, 575, 76, 75, 16),
    LText(u"", IDC_GRAPH_AREA, 3, 3, 559, 118, SS_NOTIFY, WS_EX_STATICEDGE),
};
// The graph area spans 3 to 562, and the buttons stand to its right from 567 to 668, within the
// width of 670. Zoom and AutoZoomShift are check boxes that look like push buttons and stay down
// while on. The shift buttons and AutoZoomShift start disabled, so code must enable them before
// they react. The hidden frame has the same rectangle as the graph area; made visible, the two
// would overlap.
const DialogTemplate kToolbar{.style = WS_CHILD | DS_CONTROL | DS_SETFONT, .cx = 670, .cy = 124,
                              .pointSize = 8, .typeface = u"Arial", .items = kToolbarItems};
QX_DIALOG(IDD_GRAPH_TB, kToolbar);

// The two "0" texts are controls of their own with their own ids, so a count can change without
// touching the label beside it. The labels share IDC_STATIC and cannot be told apart by id. IDOK
// and IDCANCEL are the ids that the dialog manager sends for Enter and Escape.
const DialogItem kSelItems[] = {
    Control(u"", IDC_GRAPH_SEL_TAB, u"SysTabControl32", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 7, 307, 248),
    RText(u"0", IDC_GRAPH_SEL_GRAPHS, 5, 259, 19, 9),
    LText(u"Graphiques,", IDC_STATIC, 27, 259, 38, 9),
    RText(u"0", IDC_GRAPH_SEL_SIGNALS, 65, 259, 14, 9),
    LText(u"Signaux sélectionnés", IDC_STATIC, 82, 259, 80, 9),
    PushButton(u"Annuler", IDCANCEL, 5, 296, 50, 14),
    PushButton(u"Effacer la sélection", IDC_GRAPH_SEL_CLEAR, 121, 296, 75, 14),
    DefPushButton(u"OK", IDOK, 262, 296, 50, 14),
};
const DialogTemplate kSel{.style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                          .cx = 317, .cy = 317, .caption = u"Sélection", .typeface = u"MS Shell Dlg",
                          .items = kSelItems};
QX_DIALOG(IDD_GRAPH_SEL, kSel);

// The tab control has the same id as the one in kSelItems. That does not clash, because a control
// is looked up among the children of its own dialog.
const DialogItem kTopItems[] = {
    Control(u"", IDC_GRAPH_SEL_TAB, u"SysTabControl32", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 2, 1, 305, 227),
};
// DS_CONTROL lets this child dialog work as part of its parent, so the Tab key moves in and out of
// its controls.
const DialogTemplate kTop{.style = WS_CHILD | DS_CONTROL | DS_SETFONT, .cx = 309, .cy = 229,
                          .typeface = u"MS Shell Dlg", .items = kTopItems};
// One template serves both ids: a change to kTop or its items shows in both pages.
QX_DIALOG(IDD_GRAPH_SEL_ACCESS, kTop);
QX_DIALOG(IDD_GRAPH_SEL_TEST, kTop);

// The default width suits a box with a label. The boxes without text pass 12, so one at x 10 ends
// at 22, clear of the labelled box at 30.
constexpr DialogItem Box(LPCWSTR text, int id, int x, int y, int cx = 120) {
    return AutoCheckBox(text, id, x, y, cx, 10, WS_TABSTOP);
}

// Each row holds two boxes that share one label: the left one is for the column "Haut" or "Près",
// the right one, which carries the text, for "Bas" or "Loin". The ids are not in the order of the
// rows, so an id cannot be worked out from a position. The last row is kept in the page but
// hidden.
const DialogItem kAdslItems[] = {
    LText(u"Haut", IDC_STATIC, 8, 8, 20, 8), LText(u"Bas", IDC_STATIC, 30, 8, 20, 8),
    Box(u"", 1470, 10, 20, 12), Box(u" Débit actuel", 1469, 30, 20),
    Box(u"", 1276, 10, 34, 12), Box(u" Marge de bruit", 1468, 30, 34),
    Box(u"", 1467, 10, 48, 12), Box(u" Puissance de sortie", 1466, 30, 48),
    LText(u"Près", IDC_STATIC, 8, 66, 20, 8), LText(u"Loin", IDC_STATIC, 30, 66, 20, 8),
    Box(u"", 1465, 10, 78, 12), Box(u" CRC", 1464, 30, 78),
    Box(u"", 1279, 10, 92, 12), Box(u" HEC", 1463, 30, 92),
    Box(u"", 1280, 10, 106, 12), Box(u" FEC", 1450, 30, 106),
    Box(u" Pas synchrone", 1449, 30, 124),
    Hide(Box(u"", 1485, 10, 140, 12)), Hide(Box(u" Débit atteignable", 1484, 30, 140)),
};
// The pages from here on are all 205 high and at most 299 wide, less than the 305 by 227 of the
// tab control in kTopItems. A page that grows must stay below that to fit inside it.
const DialogTemplate kAdsl{.style = WS_CHILD | DS_CONTROL | DS_SETFONT, .cx = 207, .cy = 205,
                           .typeface = u"MS Shell Dlg", .items = kAdslItems};
QX_DIALOG(IDD_GRAPH_SEL_ADSL, kAdsl);

// In the row for band 0 the right box is visible but disabled. Its label is a separate text,
// because a disabled check box would grey its own, and the label also serves the left box, which
// stays usable. The labelled boxes on the left end at 150, before the second pair of columns at
// 162.
const DialogItem kVdslItems[] = {
    LText(u"Haut", IDC_STATIC, 8, 8, 20, 8), LText(u"Bas", IDC_STATIC, 30, 8, 20, 8),
    LText(u"Près", IDC_STATIC, 160, 8, 20, 8), LText(u"Loin", IDC_STATIC, 182, 8, 20, 8),
    Box(u"", 1567, 10, 20, 12), Box(u" Débit actuel", 1582, 30, 20),
    Box(u"", 1568, 10, 34, 12), Box(u" Débit atteignable", 1583, 30, 34),
    Box(u"", 1571, 10, 48, 12), AutoCheckBox(u"", 1584, 30, 48, 12, 10, WS_TABSTOP | WS_DISABLED),
    LText(u"Marge de bruit bande 0", IDC_STATIC, 44, 49, 100, 8),
    Box(u"", 1572, 10, 62, 12), Box(u" Marge de bruit bande 1", 1585, 30, 62),
    Box(u"", 1573, 10, 76, 12), Box(u" Marge de bruit bande 2", 1586, 30, 76),
    Box(u"", 1574, 10, 90, 12), Box(u" Marge de bruit bande 3", 1587, 30, 90),
    Box(u"", 1575, 10, 104, 12), Box(u" Marge de bruit bande 4", 1588, 30, 104),
    Box(u"", 1576, 10, 118, 12), Box(u" Puissance de sortie", 1589, 30, 118),
    Box(u"", 1577, 162, 20, 12), Box(u" CRC", 1590, 182, 20, 60),
    Box(u"", 1578, 162, 34, 12), Box(u" FEC", 1591, 182, 34, 60),
    Box(u" Pas synchrone", 1566, 30, 140),
};
const DialogTemplate kVdsl{.style = WS_CHILD | DS_CONTROL | DS_SETFONT, .cx = 299, .cy = 205,
                           .typeface = u"MS Shell Dlg", .items = kVdslItems};
QX_DIALOG(IDD_GRAPH_SEL_VDSL, kVdsl);

// The left column chooses graphs and the right one signals. The bit error box is hidden here,
// whereas kSRItems shows the same id 1438.
const DialogItem kS2mItems[] = {
    LText(u"Graphiques:", IDC_STATIC, 8, 8, 80, 8), LText(u"Signaux:", IDC_STATIC, 120, 8, 80, 8),
    Box(u"Erreur CRC", 1439, 10, 20, 100), Box(u"Compteur E-Bit", 1440, 10, 34, 100),
    Box(u"Code d'erreur", 1441, 10, 48, 100), Box(u"Erreur de trame", 1442, 10, 62, 100),
    Hide(Box(u"Erreur de bit", 1438, 10, 76, 100)),
    Box(u"E-Bit", 1431, 122, 20, 100), Box(u"Signal", 1443, 122, 34, 100), Box(u"CRC4 détecté", 1444, 122, 48, 100),
    Box(u"FAS", 1445, 122, 62, 100), Box(u"A-Bit", 1446, 122, 76, 100), Box(u"AIS", 1447, 122, 90, 100),
};
const DialogTemplate kS2m{.style = WS_CHILD | DS_CONTROL | DS_SETFONT, .cx = 233, .cy = 205,
                          .typeface = u"MS Shell Dlg", .items = kS2mItems};
QX_DIALOG(IDD_GRAPH_SEL_S2M, kS2m);

// The ids in the right column do not mean the same as in kS2mItems: "Signal" is 1444 here but 1443
// there, and the four rows below it are shifted by one in the same way. Code that handles a box
// must therefore know the page as well as the id.
const DialogItem kSRItems[] = {
    LText(u"Graphiques:", IDC_STATIC, 8, 8, 80, 8), LText(u"Signaux:", IDC_STATIC, 130, 8, 80, 8),
    Box(u"Erreur CRC", 1439, 10, 20, 110), Box(u"Compteur E-Bit", 1440, 10, 34, 110),
    Box(u"Code d'erreur", 1441, 10, 48, 110), Box(u"Erreur de trame", 1442, 10, 62, 110),
    Box(u"Erreur de bit", 1438, 10, 76, 110),
    Box(u"Synchrone", 1497, 132, 20, 110), Box(u"Signal", 1444, 132, 34, 110), Box(u"CRC4 détecté", 1445, 132, 48, 110),
    Box(u"FAS", 1446, 132, 62, 110), Box(u"A-Bit", 1447, 132, 76, 110), Box(u"AIS", 1448, 132, 90, 110),
};
const DialogTemplate kSR{.style = WS_CHILD | DS_CONTROL | DS_SETFONT, .cx = 266, .cy = 205,
                         .typeface = u"MS Shell Dlg", .items = kSRItems};
QX_DIALOG(IDD_GRAPH_SEL_SR, kSR);

// Only the first three boxes can be seen. The nine others keep their ids and their places in a
// second column, so they can still be found by id. 1497 is "Latence" here but "Synchrone" in
// kSRItems.
const DialogItem kIptvItems[] = {
    Box(u" Gigue PCR", 1495, 10, 10), Box(u" Erreur continue", 1496, 10, 24), Box(u" Signal", 1443, 10, 38),
    Hide(Box(u" Erreur de sync.", 1498, 150, 10)), Hide(Box(u" Indication d'erreur", 1499, 150, 24)),
    Hide(Box(u" Taux d'erreurs continues", 1500, 150, 38)), Hide(Box(u" Octets audio", 1501, 150, 52)),
    Hide(Box(u" Octets vidéo", 1502, 150, 66)), Hide(Box(u" Gigue RTP", 1503, 150, 80)),
    Hide(Box(u" RTP sequence error", 1504, 150, 94)), Hide(Box(u" Taux de perte RTP", 1505, 150, 108)),
    Hide(Box(u" Latence", 1497, 150, 122)),
};
const DialogTemplate kIptv{.style = WS_CHILD | DS_CONTROL | DS_SETFONT, .cx = 292, .cy = 205,
                           .typeface = u"MS Shell Dlg", .items = kIptvItems};
QX_DIALOG(IDD_GRAPH_SEL_IPTV, kIptv);

// The two version messages each hold two '%d' places. A new wording must keep both and their
// order, since the numbers are matched by position alone. Neighbouring literals are joined without
// a gap, so the space at the end of a first part is needed.
const StringTableEntry kGraphStrings[] = {
    {IDS_GRAPH_WRONG_SIGNAL_VERSION, u"Wrong signal version!\nCould not create the Sarnic graphic!\n( Quorix supports "
                                     u"signal version: '%d'; the Zodov software supports signal version '%d' )"},
    {IDS_GRAPH_WRONG_LINE_VERSION, u"Mauvais signal!\nImpossible de créer le graphique!\n( Quorix supporte la version: "
                                   u"'%d'; Le logiciel de l'Zodov supporte la version '%d' )"},
    {IDS_GRAPH_TOO_MANY_PRINT, u"Vous avez trop de graphes sélectionnés, plus de place pour l'impression!"},
    {IDS_GRAPH_TOO_MANY_SCREEN,
     u"You have chosen to many graphs and/or signals for the current size of this window!"},
    {IDS_GRAPH_TIP_ZOOM, u"Changes the zoom mode in the graphic window on/off."},
    {IDS_GRAPH_TIP_ZOOM_OUT, u"Zoom out the graphic's to original size."},
    {IDS_GRAPH_TIP_SHIFT_LEFT, u"Shift the zoomed graphic to the left."},
    {IDS_GRAPH_TIP_SHIFT_RIGHT, u"Shift the zoomed graphic to the right."},
    {IDS_GRAPH_TIP_AUTO_SHIFT, u"Scrolling Zoom auto"},
    {IDS_GRAPH_TIP_SELECTION, u"Sélectionner les graphes et les signaux à afficher"},
    {IDS_GRAPH_TAB_ACCESS, u"Accès"},
    {IDS_GRAPH_TAB_TEST, u"Test"},
    {IDS_GRAPH_TAB_ADSL, u"ADSL"},
    {IDS_GRAPH_TAB_VDSL, u"VDSL"},
    {IDS_GRAPH_TAB_IPTV, u"IPTV"},
    {IDS_GRAPH_TAB_S2M, u"S2m"},
    {IDS_GRAPH_TAB_SR, u"Sarnic"},
};
QX_STRING_TABLE(kGraphStrings);

// Icons of the buttons and the zoom cursor (a magnifier).
const PixelColor kColors[] = {{'.', 0x00000000}, {'K', 0xFF000000}, {'B', 0xFF2050C0}, {'W', 0xFFFFFFFF},
                              {'G', 0xFF20A040}};
// Each string is one row of pixels from the top, and each character picks its colour from kColors,
// where '.' is fully transparent. There must be 16 rows of 16 characters, to match the width and
// height given below. The zoom icon and the zoom cursor share these rows, so an edit changes both.
const char* const kZoomRows[] = {
    "................", "....KKKK........", "..KKWWWWKK......", "..KWWWWWWK......", ".KWWWKKWWWK.....",
    ".KWWWKKWWWK.....", ".KWKKKKKKWK.....", ".KWKKKKKKWK.....", ".KWWWKKWWWK.....", "..KWWKKWWK......",
    "..KKWWWWKKK.....", "....KKKK.KKK....", "..........KKK...", "...........KKK..", "............KK..",
    "................",
};
// The same lens and handle as in kZoomRows, with a minus in place of the plus; a change to the
// outline belongs in both.
const char* const kZoomOutRows[] = {
    "................", "....KKKK........", "..KKWWWWKK......", "..KWWWWWWK......", ".KWWWWWWWWK.....",
    ".KWWWWWWWWK.....", ".KWKKKKKKWK.....", ".KWKKKKKKWK.....", ".KWWWWWWWWK.....", "..KWWWWWWK......",
    "..KKWWWWKKK.....", "....KKKK.KKK....", "..........KKK...", "...........KKK..", "............KK..",
    "................",
};
// kRightRows is the exact mirror image, so a change here needs the mirrored one there.
const char* const kLeftRows[] = {
    "................", "................", "................", "......B.........", ".....BB.........",
    "....BBB.........", "...BBBBBBBBBB...", "..BBBBBBBBBBB...", "..BBBBBBBBBBB...", "...BBBBBBBBBB...",
    "....BBB.........", ".....BB.........", "......B.........", "................", "................",
    "................",
};
const char* const kRightRows[] = {
    "................", "................", "................", ".........B......", ".........BB.....",
    ".........BBB....", "...BBBBBBBBBB...", "...BBBBBBBBBBB..", "...BBBBBBBBBBB..", "...BBBBBBBBBB...",
    ".........BBB....", ".........BB.....", ".........B......", "................", "................",
    "................",
};
// A framed list of three lines, each a small box with a green bar. The first two boxes are filled
// green; the centre of the third is transparent, so the button's face shows through.
const char* const kSelectionRows[] = {
    "................", ".KKKKKKKKKKKKKK.", ".KWWWWWWWWWWWWK.", ".KWKKKWWWWWWWWK.", ".KWKGKWGGGGGWWK.",
    ".KWKKKWWWWWWWWK.", ".KWWWWWWWWWWWWK.", ".KWKKKWWWWWWWWK.", ".KWKGKWGGGGWWWK.", ".KWKKKWWWWWWWWK.",
    ".KWWWWWWWWWWWWK.", ".KWKKKWWWWWWWWK.", ".KWK.KWGGGGGGWK.", ".KWKKKWWWWWWWWK.", ".KKKKKKKKKKKKKK.",
    "................",
};
// clang-format on
const ImageResource kZoomIcon{.width = 16, .height = 16, .rows = kZoomRows, .palette = kColors};
const ImageResource kZoomOutIcon{.width = 16, .height = 16, .rows = kZoomOutRows, .palette = kColors};
const ImageResource kLeftIcon{.width = 16, .height = 16, .rows = kLeftRows, .palette = kColors};
const ImageResource kRightIcon{.width = 16, .height = 16, .rows = kRightRows, .palette = kColors};
const ImageResource kSelectionIcon{.width = 16, .height = 16, .rows = kSelectionRows, .palette = kColors};
// The hotspot, counted from 0 at the top left, lies on the upright stroke of the plus inside the
// lens. A click therefore takes the point under the lens, not the one at the image's corner.
const ImageResource kZoomCursor{
    .width = 16, .height = 16, .rows = kZoomRows, .palette = kColors, .hotspot = {5, 5}};
QX_ICON(IDI_GRAPH_ZOOM, kZoomIcon);
QX_ICON(IDI_GRAPH_ZOOM_OUT, kZoomOutIcon);
QX_ICON(IDI_GRAPH_SHIFT_LEFT, kLeftIcon);
QX_ICON(IDI_GRAPH_SHIFT_RIGHT, kRightIcon);
QX_ICON(IDI_GRAPH_SELECTION, kSelectionIcon);
// CGraphWnd::OnSetCursor loads the cursor by this id. The tool bar's zoom button has an id of its
// own, IDC_GRAPH_ZOOM_BTN.
QX_CURSOR(IDC_GRAPH_ZOOM, kZoomCursor);

} // namespace
} // namespace qx
