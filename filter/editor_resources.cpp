// The editor's resources: the node titles, the call reference warning, the
// editor's template and the bitmap of the tree's marks, drawn by code.
#include "resource.h"

#include <windows.h>

#include <commctrl.h>

namespace {

// Builds the editor's texts, dialog template and mark bitmap in code and passes each to a
// registration macro, the template and the bitmap with their resource ids. The editor's tree shows
// the titles and finds a node's page by the title text alone. Titles that look the same therefore
// differ in their trailing blanks, for example "Messages" with none up to five, and trimming one
// would make two nodes share a lookup key. The bitmap depends on the image list's cell width and
// mask colour in the editor's SetupImages.
const qx::StringTableEntry kStrings[] = {
    {IDS_TITLE_FILTER, u"Filter"},
    {IDS_TITLE_DEVICE, u"Device"},
    {IDS_TITLE_RANGE, u"Range"},
    {IDS_TITLE_TIME, u"Date/Time"},
    {IDS_TITLE_FRAMENO, u"Frame number"},
    {IDS_TITLE_DATA, u"Data"},
    {IDS_TITLE_OTHER, u"Other"},
    {IDS_TITLE_TEXT, u"Text oriented"},
    {IDS_TITLE_PROTOCOL, u"Protocol oriented"},
    {IDS_TITLE_FRAME, u"Frame oriented"},
    {IDS_TITLE_LAYER1, u"Layer 1"},
    {IDS_TITLE_LAYER2, u"Layer 2 DL"},
    {IDS_TITLE_SAPI, u"SAPI"},
    {IDS_TITLE_TYPE, u"Type"},
    {IDS_TITLE_TEI, u"TEI"},
    {IDS_TITLE_LAYER3, u"Layer 3"},
    {IDS_TITLE_BASIC, u"Basic call"},
    {IDS_TITLE_CR, u"CR"},
    {IDS_TITLE_PD, u"PD"},
    {IDS_TITLE_MESSAGES, u"Messages"},
    {IDS_TITLE_IE, u"Info elements"},
    {IDS_TITLE_Q931_MES + 0, u"Q.931"},
    {IDS_TITLE_Q931_MES + 1, u"1TR6_N0"},
    {IDS_TITLE_Q931_MES + 2, u"1TR6_N1"},
    {IDS_TITLE_Q931_MES + 3, u"CorNet"},
    {IDS_TITLE_Q931_IE + 0, u"Q.931 "},
    {IDS_TITLE_Q931_IE + 1, u"1TR6_N0 "},
    {IDS_TITLE_Q931_IE + 2, u"1TR6_N1 "},
    {IDS_TITLE_Q931_IE + 3, u"CorNet "},
    {IDS_TITLE_SAPI_ISDN, u"SAPI (ISDN)"},
    {IDS_TITLE_TEI_ISDN, u"TEI (ISDN)"},
    {IDS_TITLE_L2_EF, u"Layer 2 EF"},
    {IDS_TITLE_ISDN, u"ISDN protocol"},
    {IDS_TITLE_V5, u"V5 protocols L3"},
    {IDS_TITLE_V5_FIRST + 0, u"PSTN protocol"},
    {IDS_TITLE_V5_FIRST + 1, u"Address"},
    {IDS_TITLE_V5_FIRST + 2, u"Messages "},
    {IDS_TITLE_V5_FIRST + 3, u"Info elements "},
    {IDS_TITLE_V5_FIRST + 4, u"Control protocol"},
    {IDS_TITLE_V5_FIRST + 5, u"Address "},
    {IDS_TITLE_V5_FIRST + 6, u"Messages  "},
    {IDS_TITLE_V5_FIRST + 7, u"Info elements  "},
    {IDS_TITLE_V5_FIRST + 8, u"BCC protocol"},
    {IDS_TITLE_V5_FIRST + 9, u"Address  "},
    {IDS_TITLE_V5_FIRST + 10, u"Messages   "},
    {IDS_TITLE_V5_FIRST + 11, u"Info elements   "},
    {IDS_TITLE_V5_FIRST + 12, u"Protection protocol"},
    {IDS_TITLE_V5_FIRST + 13, u"Address   "},
    {IDS_TITLE_V5_FIRST + 14, u"Messages    "},
    {IDS_TITLE_V5_FIRST + 15, u"Info elements    "},
    {IDS_TITLE_V5_FIRST + 16, u"Link protocol"},
    {IDS_TITLE_V5_FIRST + 17, u"Address    "},
    {IDS_TITLE_V5_FIRST + 18, u"Messages     "},
    {IDS_TITLE_V5_FIRST + 19, u"Info elements     "},
    {IDS_FILTER_CR_VALUE,
     u"The inserted value is not correct for the CR value!\n\nIf you have inserted under Length a 1, then "
     u"the "
     u"value of the CR can only have numbers between 1 and 255.\nIf you have inserted under Length a 2, then "
     u"the value of the CR can only have numbers between 1 and 65535."},
};
QX_STRING_TABLE(kStrings);

// Positions are in dialog units. The gap between the tree's right edge at 207 and the buttons at
// 453 is left for the page, which is created at run time. OnSize later replaces the tree's whole
// rectangle and the buttons' left edge and width, but keeps each button's top and height from
// here.
const qx::DialogItem kEditorItems[] = {
    qx::Control(u"Tree1", IDC_FILTER_TREE, WC_TREEVIEW,
                TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | TVS_NOTOOLTIPS |
                    TVS_FULLROWSELECT | WS_BORDER | WS_TABSTOP,
                7, 7, 200, 241),
    qx::DefPushButton(u"OK", IDOK, 453, 7, 50, 14),
    qx::PushButton(u"Cancel", IDCANCEL, 453, 24, 50, 14),
    qx::PushButton(u"Load", IDC_FILTER_LOAD, 453, 50, 50, 14),
    qx::PushButton(u"Save", IDC_FILTER_SAVE, 453, 67, 50, 14),
    qx::PushButton(u"Default", IDC_FILTER_DEFAULT, 453, 93, 50, 14),
};
// The size leaves a margin of 7 units: the buttons end at 453 + 50 = 503 of 510, the tree at 7 +
// 241 = 248 of 255.
const qx::DialogTemplate kEditor{
    .style = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .cx = 510,
    .cy = 255,
    .caption = u"Filter configuration",
    .items = kEditorItems,
};
QX_DIALOG(IDD_FILTER, kEditor);

// Three 15 x 15 marks side by side on black, the mask colour: a grey box
// (unused), a box with a tick (marked) and an empty box (unmarked).
void PaintMarks(HDC dc, int width, int height) {
    // Whatever stays black becomes transparent, because the image list is created with black as
    // its mask.
    RECT all{0, 0, width, height};
    HBRUSH black = ::CreateSolidBrush(RGB(0, 0, 0));
    ::FillRect(dc, &all, black);
    ::DeleteObject(black);
    // The outline is dark grey because a black one would vanish with the mask.
    const COLORREF frame = RGB(0x40, 0x40, 0x40),
                   fills[3] = {RGB(0xC0, 0xC0, 0xC0), RGB(0xFF, 0xFF, 0xFF), RGB(0xFF, 0xFF, 0xFF)};
    for (int i = 0; i < 3; ++i) {
        // FillRect leaves out the right and bottom edge, so box 1 covers x 16 to 28 of its cell 15
        // to 29 and keeps a one pixel transparent border.
        RECT box{i * 15 + 1, 1, i * 15 + 14, 14};
        HBRUSH edge = ::CreateSolidBrush(frame);
        ::FillRect(dc, &box, edge);
        ::DeleteObject(edge);
        // One pixel less on each side leaves the edge colour visible as a thin frame around an 11
        // x 11 fill.
        RECT inside{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
        HBRUSH fill = ::CreateSolidBrush(fills[i]);
        ::FillRect(dc, &inside, fill);
        ::DeleteObject(fill);
    }
    // The tick of the marked box.
    HPEN pen = ::CreatePen(PS_SOLID, 2, RGB(0x00, 0x80, 0x00));
    // The old pen is kept so that it can be selected back before the new one is deleted; GDI must
    // not delete a pen still selected into a DC. The offset 15 puts the tick into the second cell.
    HGDIOBJ old = ::SelectObject(dc, pen);
    ::MoveToEx(dc, 15 + 4, 7, nullptr);
    ::LineTo(dc, 15 + 6, 10);
    ::LineTo(dc, 15 + 11, 4);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
}

// The width must stay three cells of 15, as the image list cuts the bitmap every 15 pixels into
// images 0, 1 and 2.
const qx::ImageResource kMarks{.width = 45, .height = 15, .paint = PaintMarks};
QX_BITMAP(IDB_FILTER_MARKS, kMarks);

} // namespace
