// Templates and texts of the framework's own pages: overview diagram,
// warning, notes, attachment heading, signature block, customer selection
// and the two group containers.
#include "mppageresource.h"

#include <windows.h>

namespace {

// The %d in two of the texts is a format slot, so whoever loads them has to supply an int.
// "Results" appears under two ids, which lets either title change without the other.
const qx::StringTableEntry kPageStrings[] = {
    {IDS_MP_CUSTOMER_ADDRESS, u"Customer address %d:"},
    {IDS_MP_ADSL_RESULTS, u"Results"},
    {IDS_MP_ADSL_BITS_TONE, u"Bits/Tone"},
    {IDS_MP_VODOVO_RESULTS, u"Results"},
    {IDS_MP_COMMON_RESULT, u"Result"},
    {IDS_MP_GRAPHS, u"Graphs"},
    {IDS_MP_GRAPHIC_PAIR, u"Graphic Pair %d"},
};
QX_STRING_TABLE(kPageStrings);

// Pages are child windows without caption or frame, to be placed inside a parent. WS_VISIBLE is
// not set, so a page stays hidden until it is shown.
constexpr DWORD kPageChildStyle = DS_SETFONT | WS_CHILD;

// This static is the area that CMPInfoDiagram::AddElementAt divides into cells, so its size
// decides the size of the boxes. In 10 columns and 4 rows, a cell gets 39.1 x 53.25 dialog units.
const qx::DialogItem kDiagramItems[] = {
    qx::LText(u"Diagram", IDC_MP_DIAGRAM, 2, 7, 391, 213),
};
const qx::DialogTemplate kDiagramPage{.style = kPageChildStyle, .cx = 397, .cy = 276, .items = kDiagramItems};
QX_DIALOG(IDD_MP_DIAGRAM, kDiagramPage);

// Texts with id -1 are not looked up by the page; the link and the dump have ids because
// DoDataExchange binds them. The link's 196 units are only a starting width: SizeLinkToText
// shrinks or widens it around its centre at 80 + 98 = 178. The edit control must be multiline,
// since the dump separates its lines with "\r\n".
const qx::DialogItem kDiagnosticItems[] = {
    qx::LText(
        u"Warning!\n\nThe test log can not be announced completely. Try to install a newer version of the "
        u"Quorix(Plovex)\nsoftware. The latest version you can download from:",
        -1, 16, 17, 336, 35),
    qx::CText(u"https://www.example.com/download/", IDC_MP_DIAG_LINK, 80, 55, 196, 10),
    qx::LText(u"Enhanced diagnostic text:", -1, 10, 76, 323, 8),
    qx::EditText(IDC_MP_DIAG_DUMP, 10, 90, 350, 75, ES_MULTILINE | ES_READONLY | WS_BORDER | WS_VSCROLL),
};
const qx::DialogTemplate kDiagnosticPage{
    .style = kPageChildStyle, .cx = 370, .cy = 241, .items = kDiagnosticItems};
QX_DIALOG(IDD_MP_DIAGNOSTIC, kDiagnosticPage);

// The edit control lacks ES_WANTRETURN, so plain Enter goes to the dialog's default button and a
// new line needs Ctrl+Enter, as the hint says. The limit in the last text repeats
// CMPInfo::kMaxChars (5120 - 1) and has to change along with it.
const qx::DialogItem kInfoItems[] = {
    qx::LText(u"Here you can place notes:", -1, 9, 11, 224, 8),
    qx::LText(u"(for new line press 'Ctrl'+'Enter')", IDC_MP_NOTES_HINT, 238, 11, 147, 8),
    qx::EditText(IDC_MP_NOTES, 6, 22, 385, 199,
                 ES_MULTILINE | ES_AUTOVSCROLL | WS_BORDER | WS_VSCROLL | WS_TABSTOP),
    qx::LText(u"max. 5119 chars", IDC_MP_NOTES_LIMIT, 313, 224, 77, 9),
};
const qx::DialogTemplate kInfoPage{.style = kPageChildStyle, .cx = 399, .cy = 282, .items = kInfoItems};
QX_DIALOG(IDD_MP_INFO, kInfoPage);

// A single empty line of text, 12 units high in all; the static ends at 8 + 360 = 368 of the 370
// units.
const qx::DialogItem kAttachmentItems[] = {
    qx::LText(u"", -1, 8, 1, 360, 8),
};
const qx::DialogTemplate kAttachmentPage{
    .style = kPageChildStyle, .cx = 370, .cy = 12, .items = kAttachmentItems};
QX_DIALOG(IDD_MP_ATTACHMENT, kAttachmentPage);

// The dotted rules are plain text, so their length depends on the font. Two columns share the same
// rows: the left one spans 6 to 223, the right one starts at 229, and each caption sits 8 units
// below its rule. The footer has its own id, so code can find it and replace its text.
const qx::DialogItem kSignItems[] = {
    qx::LText(u"............................................................................................"
              u"................",
              -1, 6, 23, 217, 8),
    qx::LText(u"Place, Date, Signature:", -1, 7, 31, 121, 8),
    qx::LText(u"..................................................................", -1, 229, 23, 133, 8),
    qx::LText(u"Customer:", -1, 230, 31, 78, 8),
    qx::LText(u"This protocol was created with the Zodov result viewer.", IDC_MP_SIGN_FOOTER, 5, 45, 358, 8),
};
const qx::DialogTemplate kSignPage{.style = kPageChildStyle, .cx = 370, .cy = 56, .items = kSignItems};
QX_DIALOG(IDD_MP_SIGN, kSignPage);

// ES_AUTOHSCROLL lets an address line grow beyond the visible 220 units; without it typing would
// stop at the edge.
constexpr DWORD kAddressEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
// The Tab key follows the order of this list: address lines, browse buttons, then the bottom row.
// The heading holds a %d that must be formatted before it is shown. IDOK and IDCANCEL have default
// handling in a CDialog, whereas "from MP" and "Save" need handlers of their own. Enter presses
// "Assume", the default button.
const qx::DialogItem kCustomerItems[] = {
    qx::LText(u"Customer %d", IDC_MP_CUST_HEADING, 30, 15, 84, 8),
    qx::EditText(IDC_MP_CUST_LINE1, 7, 32, 220, 12, kAddressEdit),
    qx::EditText(IDC_MP_CUST_LINE2, 7, 49, 220, 12, kAddressEdit),
    qx::EditText(IDC_MP_CUST_LINE3, 7, 66, 220, 12, kAddressEdit),
    qx::EditText(IDC_MP_CUST_LINE4, 7, 88, 220, 12, kAddressEdit),
    qx::PushButton(u"|<<", IDC_MP_CUST_FIRST, 238, 46, 22, 16, WS_TABSTOP),
    qx::PushButton(u"<", IDC_MP_CUST_PREV, 264, 46, 22, 16, WS_TABSTOP),
    qx::PushButton(u">", IDC_MP_CUST_NEXT, 238, 70, 22, 16, WS_TABSTOP),
    qx::PushButton(u">>|", IDC_MP_CUST_LAST, 264, 70, 22, 16, WS_TABSTOP),
    qx::PushButton(u"Cancel", IDCANCEL, 15, 121, 50, 14, WS_TABSTOP),
    qx::PushButton(u"from MP", IDC_MP_CUST_FROM_MP, 97, 121, 50, 14, WS_TABSTOP),
    qx::PushButton(u"Save", IDC_MP_CUST_SAVE, 157, 121, 50, 14, WS_TABSTOP),
    qx::DefPushButton(u"Assume", IDOK, 239, 121, 50, 14, WS_TABSTOP),
};
// Unlike the pages this is a window of its own, with caption, system menu and modal frame, so it
// brings its own title and names its typeface.
const qx::DialogTemplate kCustomerDialog{.style =
                                             DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                         .cx = 305,
                                         .cy = 142,
                                         .caption = u"Customer selection",
                                         .typeface = u"MS Shell Dlg",
                                         .items = kCustomerItems};
QX_DIALOG(IDD_MP_CUSTOMER_SELECTION, kCustomerDialog);

// Both group containers use this one list. Sharing the tab control's id is fine because ids need
// to be unique only within one dialog. The class SysTabControl32 belongs to the common controls,
// which must be initialised before such a page is created, or its creation fails.
const qx::DialogItem kContainerItems[] = {
    qx::Control(u"", IDC_MP_PAR_TABS, u"SysTabControl32", WS_TABSTOP, 2, 3, 395, 281),
};
const qx::DialogTemplate kParConfigPage{
    .style = kPageChildStyle, .cx = 399, .cy = 290, .items = kContainerItems};
QX_DIALOG(IDD_MP_PAR_CONFIG, kParConfigPage);
// The same layout as kParConfigPage under a second id; a change to kContainerItems alters both,
// while a change of size has to be made in each template.
const qx::DialogTemplate kParLineResultPage{
    .style = kPageChildStyle, .cx = 399, .cy = 290, .items = kContainerItems};
QX_DIALOG(IDD_MP_PAR_LINE_RESULT, kParLineResultPage);

} // namespace
