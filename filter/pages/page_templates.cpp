// The dialog templates of the filter pages: child dialogs with a border and
// no caption, laid out in dialog units.
#include "../resource.h"

#include <windows.h>

#include <commctrl.h>

// In the layer's namespace: its template kit is used unqualified.
namespace qx {
namespace {

// Describes the filter pages as constant data: an array of controls per page, wrapped in a
// DialogTemplate and handed to QX_DIALOG with the dialog's id. Pages of one shape come from one
// macro, so they share a layout and differ in captions, and on the V5 address pages also in
// control ids. Those ids tie a layout to the code behind it and are unique just within a page: the
// same number can be a list on one page and an edit box on another. The order in an array is the
// order of creation, which sets the tab order and the reach of a WS_GROUP.
constexpr DWORD kPageStyle = DS_SETFONT | WS_CHILD | WS_BORDER;
// The layouts below leave little room in this height. The message pages end at 208 + 12 = 220 of
// the 225 units, and so does the tab control of the element pages at 22 + 198, so one more row
// means moving or shrinking something else, or it is clipped at the edge of the page.
constexpr short kPageWidth = 250, kPageHeight = 225;
// These are the styles an MFC CCheckListBox needs: owner drawing with a fixed row height, so that
// a check mark can be painted beside the text, and LBS_HASSTRINGS, so that the list keeps the text
// itself. Without LBS_HASSTRINGS a list with LBS_SORT would ask its owner to compare the entries
// instead of sorting them by text.
constexpr DWORD kCheckList = LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP;
// UDS_AUTOBUDDY takes the control created just before the spin as its partner, so a spin has to
// follow its edit box directly in the array. UDS_SETBUDDYINT writes the position into that edit
// box, and UDS_NOTHOUSANDS keeps it plain digits: 12345 and not 12,345.
constexpr DWORD kSpin = UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS;

// The second argument has to be the bare name of an item array, because the template's name is
// pasted from it: kRange gives kRangePage. Array names must therefore be unique in this namespace,
// and no other object may already be called by the pasted name. The closing semicolon is left to
// the call.
#define QX_PAGE(id, list)                                                                                    \
    const DialogTemplate list##Page{                                                                         \
        .style = kPageStyle, .cx = kPageWidth, .cy = kPageHeight, .items = list};                            \
    QX_DIALOG(id, list##Page)

// ---- switch pages ----------------------------------------------------------------------------

#define QX_SWITCH_PAGE(id, name, heading, box)                                                               \
    const DialogItem name[] = {LText(heading, IDC_PAGE_HEADING, 10, 10, 200, 8),                             \
                               AutoCheckBox(box, IDC_PAGE_ACTIVE, 20, 28, 200, 10, WS_GROUP)};               \
    QX_PAGE(id, name)

// A switch page holds a heading and the active box, nothing else. The heading has an id of its own
// in place of IDC_STATIC, so code can address it, and both ids are the same on the whole run of
// switch pages down to the V5 link page.
QX_SWITCH_PAGE(IDD_PAGE_RANGE, kRange, u"Select range oriented filter:", u"Range oriented filter active");
QX_SWITCH_PAGE(IDD_PAGE_DATA, kData, u"Select data oriented filter:", u"Data oriented filter active");
QX_SWITCH_PAGE(IDD_PAGE_PROTOCOL, kProto, u"Select protocol oriented filter:",
               u"Protocol oriented filter active");
QX_SWITCH_PAGE(IDD_PAGE_FRAME, kFrame, u"Select frame oriented filter:", u"Frame oriented filter active");
QX_SWITCH_PAGE(IDD_PAGE_LAYER2, kLayer2, u"Select layer 2 DL:", u"Layer 2 DL filter active");
QX_SWITCH_PAGE(IDD_PAGE_MESSAGES, kMessages, u"Select message filter:", u"Message filter active");
QX_SWITCH_PAGE(IDD_PAGE_IE, kElements, u"Select info element filter:", u"Info element filter active");
QX_SWITCH_PAGE(IDD_PAGE_ISDN, kIsdn, u"Select ISDN oriented filter:", u"ISDN oriented filter active");
QX_SWITCH_PAGE(IDD_PAGE_V5, kV5, u"Select V5 filter:", u"V5 filter active");
QX_SWITCH_PAGE(IDD_PAGE_V5_PSTN, kV5Pstn, u"Select PSTN filter:", u"PSTN filter active");
QX_SWITCH_PAGE(IDD_PAGE_V5_CONTROL, kV5Control, u"Select control filter:", u"Control filter active");
QX_SWITCH_PAGE(IDD_PAGE_V5_BCC, kV5Bcc, u"Select BCC filter:", u"BCC filter active");
QX_SWITCH_PAGE(IDD_PAGE_V5_PROTECTION, kV5Protection, u"Select protection filter:",
               u"Protection filter active");
QX_SWITCH_PAGE(IDD_PAGE_V5_LINK, kV5Link, u"Select link filter:", u"Link filter active");

// This is a switch page with a note below, written out because QX_SWITCH_PAGE has no place for a
// third control. A horizontal dialog unit is a quarter of an average character, so 210 units hold
// about 52 characters. The note has just under a hundred and wraps to two or three lines, for
// which the 24 units of height suffice at 8 units a line.
const DialogItem kLayer3[] = {
    LText(u"Select layer 3 filter:", IDC_PAGE_HEADING, 10, 10, 200, 8),
    AutoCheckBox(u"Layer 3 filter active", IDC_PAGE_ACTIVE, 20, 28, 200, 10, WS_GROUP),
    LText(
        u"If you have deselect the I-Format under Layer 2-Type, then you can't activate any Layer 3 filter!",
        IDC_STATIC, 20, 50, 210, 24),
};
QX_PAGE(IDD_PAGE_LAYER3, kLayer3);

// Same arrangement as the layer 3 page, with a note that points to SAPI 0 on the SAPI page. The
// note uses IDC_STATIC, as it is never addressed on its own, while the heading and the active box
// keep the ids of the switch pages.
const DialogItem kBasic[] = {
    LText(u"Select basic call:", IDC_PAGE_HEADING, 10, 10, 200, 8),
    AutoCheckBox(u"Basic call filter active", IDC_PAGE_ACTIVE, 20, 28, 200, 10, WS_GROUP),
    LText(u"If you have deselect SAPI 0 under Layer 2, then you can't activate any basic call filter!",
          IDC_STATIC, 20, 50, 210, 24),
};
QX_PAGE(IDD_PAGE_BASIC, kBasic);

// ---- layer 1, text, other -------------------------------------------------------------------

const DialogItem kLayer1[] = {
    AutoCheckBox(u"Layer 1 filter active:", IDC_PAGE_ACTIVE, 10, 10, 200, 10),
    AutoCheckBox(u"Layer 1 status visible", IDC_P1040, 20, 30, 200, 10),
    AutoCheckBox(u"Frames with CRC ok", IDC_P1062, 20, 45, 200, 10),
    AutoCheckBox(u"Frames with CRC error", IDC_P1063, 20, 60, 200, 10),
};
// The active box stands at x = 10 and the options it governs are indented to x = 20.
// CFiltCheckPage pairs box ids with words of the record, so an id changed here without its partner
// in the page's box list would leave that option without its control.
QX_PAGE(IDD_PAGE_LAYER1, kLayer1);

// ES_WANTRETURN makes Enter start a new line in the search text; without it the key would press
// the default button of the dialog. The template sets no length, so the limit of 127 characters
// has to be applied at run time. IDC_P1040 and IDC_P1062 are match case and visible-only here, but
// status and CRC ok on the layer 1 page.
const DialogItem kText[] = {
    AutoCheckBox(u"Text filter active:", IDC_PAGE_ACTIVE, 10, 10, 200, 10),
    EditText(IDC_P1092, 20, 28, 210, 60, ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL),
    AutoCheckBox(u"Match case", IDC_P1040, 20, 95, 200, 10),
    AutoCheckBox(u"Search only in visible decoding", IDC_P1062, 20, 110, 200, 10),
    LText(u"Caution: This could take a long time!", IDC_STATIC, 20, 130, 200, 8),
};
QX_PAGE(IDD_PAGE_TEXT, kText);

// The last three boxes belong to the label above them and are indented once more, to x = 30; their
// width drops from 200 to 190 so that the right edge stays at 220. Their ids run 1067, 1041, 1042,
// so a box cannot be found by counting up from the one before it.
const DialogItem kOther[] = {
    AutoCheckBox(u"Other filter active:", IDC_PAGE_ACTIVE, 10, 10, 200, 10),
    AutoCheckBox(u"signals from U->N", IDC_P1062, 20, 30, 200, 10),
    AutoCheckBox(u"signals from N->U", IDC_P1063, 20, 45, 200, 10),
    AutoCheckBox(u"Zodov specific messages ", IDC_P1064, 20, 60, 200, 10),
    LText(u"Sarnic:", IDC_STATIC, 20, 80, 100, 8),
    AutoCheckBox(u"Start signals", IDC_P1067, 30, 95, 190, 10),
    AutoCheckBox(u"Result signals", IDC_P1041, 30, 110, 190, 10),
    AutoCheckBox(u"Stop signals", IDC_P1042, 30, 125, 190, 10),
};
QX_PAGE(IDD_PAGE_OTHER, kOther);

// ---- device ---------------------------------------------------------------------------------

const DialogItem kDevice[] = {
    AutoCheckBox(u"Device filter active:", IDC_DEVICE_ACTIVE, 10, 7, 180, 10),
    AutoCheckBox(u"Source", 1039, 20, 20, 180, 10),
    AutoCheckBox(u"Source", 1040, 20, 32, 180, 10),
    AutoCheckBox(u"Source", 1062, 20, 44, 180, 10),
    AutoCheckBox(u"Source", 1063, 20, 56, 180, 10),
    AutoCheckBox(u"Source", 1064, 20, 68, 180, 10),
    AutoCheckBox(u"Source", 1067, 20, 80, 180, 10),
    AutoCheckBox(u"Source", 1041, 20, 92, 180, 10),
    AutoCheckBox(u"Source", 1042, 20, 104, 180, 10),
    AutoCheckBox(u"Source", 1044, 20, 116, 180, 10),
    AutoCheckBox(u"Source", 1082, 20, 128, 180, 10),
    AutoCheckBox(u"Source", 1047, 20, 140, 180, 10),
    AutoCheckBox(u"Source", 1048, 20, 152, 180, 10),
    AutoCheckBox(u"Source", 1049, 20, 164, 180, 10),
    AutoCheckBox(u"Source", 1050, 20, 176, 180, 10),
    AutoCheckBox(u"Source", 1051, 20, 188, 180, 10),
    AutoCheckBox(u"Source", 1052, 20, 200, 180, 10),
};
// Built by hand because QX_PAGE would give it the common 250 by 225 size, while this page is 206
// by 219. Its sixteen source boxes are 12 units apart, from y = 20 to 20 + 15 * 12 = 200, and the
// last one ends at 210. They share one caption, so in code just the id tells them apart, and those
// ids jump about: 1040 is followed by 1062 and 1067 by 1041.
const DialogTemplate kDevicePage{.style = kPageStyle, .cx = 206, .cy = 219, .items = kDevice};
QX_DIALOG(IDD_PAGE_DEVICE, kDevicePage);

// ---- date/time and record numbers ------------------------------------------------------------

const DialogItem kTime[] = {
    AutoCheckBox(u"Time range filter active:", IDC_PAGE_ACTIVE, 10, 10, 200, 10),
    LText(u"from:", IDC_STATIC, 20, 32, 30, 8),
    Control(u"", IDC_P1087, DATETIMEPICK_CLASS, DTS_SHORTDATEFORMAT | DTS_RIGHTALIGN | WS_TABSTOP, 55, 30, 80,
            14),
    Control(u"", IDC_P1065, DATETIMEPICK_CLASS, DTS_TIMEFORMAT | DTS_RIGHTALIGN | WS_TABSTOP, 140, 30, 70,
            14),
    LText(u"to:", IDC_STATIC, 20, 52, 30, 8),
    Control(u"", IDC_P1088, DATETIMEPICK_CLASS, DTS_SHORTDATEFORMAT | DTS_RIGHTALIGN | WS_TABSTOP, 55, 50, 80,
            14),
    Control(u"", IDC_P1066, DATETIMEPICK_CLASS, DTS_TIMEFORMAT | DTS_RIGHTALIGN | WS_TABSTOP, 140, 50, 70,
            14),
};
// The pickers are common controls, so their window class must be registered (ICC_DATE_CLASSES)
// before the page is created, or the creation of the dialog fails. A moment is split over two
// controls, the date at x = 55 and the time at x = 140. DTS_TIMEFORMAT replaces the drop-down
// calendar with an up-down arrow.
QX_PAGE(IDD_PAGE_TIME, kTime);

// The order is what joins each spin to its edit box: IDC_P1043 follows IDC_P1049 and IDC_P1045
// follows IDC_P1050. A control put between the two would become the buddy instead. UDS_ALIGNRIGHT
// then moves the spin to the right edge of the edit box and narrows the box to make room, so the x
// of 135 is just a starting point.
const DialogItem kFrameNo[] = {
    AutoCheckBox(u"Frame filter active:", IDC_PAGE_ACTIVE, 10, 10, 200, 10),
    LText(u"from line", IDC_STATIC, 20, 32, 40, 8),
    EditText(IDC_P1049, 65, 30, 70, 14, ES_NUMBER),
    Control(u"", IDC_P1043, UPDOWN_CLASS, kSpin, 135, 30, 10, 14),
    LText(u"to line", IDC_STATIC, 20, 52, 40, 8),
    EditText(IDC_P1050, 65, 50, 70, 14, ES_NUMBER),
    Control(u"", IDC_P1045, UPDOWN_CLASS, kSpin, 135, 50, 10, 14),
};
QX_PAGE(IDD_PAGE_FRAMENO, kFrameNo);

// ---- layer 2 ---------------------------------------------------------------------------------

const DialogItem kSapi[] = {
    AutoCheckBox(u"SAPI filter active:", IDC_PAGE_ACTIVE, 10, 7, 200, 10),
    AutoRadioButton(u"Show selected SAPI's", IDC_P1106, 20, 20, 100, 10, WS_GROUP | WS_TABSTOP),
    AutoRadioButton(u"Hide selected SAPI's", IDC_P1107, 125, 20, 100, 10),
    ListBox(IDC_P1093, 20, 34, 210, 100, kCheckList | LBS_SORT | WS_GROUP),
    PushButton(u"Invers", IDC_P1051, 180, 138, 50, 14),
    AutoCheckBox(u"SAPI:", IDC_P1062, 20, 140, 40, 10),
    EditText(IDC_P1092, 62, 138, 30, 12, ES_NUMBER),
    AutoCheckBox(u"SAPI:", IDC_P1063, 20, 156, 40, 10),
    EditText(IDC_P1049, 62, 154, 30, 12, ES_NUMBER),
    AutoCheckBox(u"SAPI:", IDC_P1064, 20, 172, 40, 10),
    EditText(IDC_P1050, 62, 170, 30, 12, ES_NUMBER),
    AutoCheckBox(u"SAPI:", IDC_P1067, 20, 188, 40, 10),
    EditText(IDC_P1094, 62, 186, 30, 12, ES_NUMBER),
};
// The WS_GROUP on the first radio button opens the show/hide group and the one on the list closes
// it; without the second, the arrow keys would run on from the radio buttons into the controls
// behind them. Below the list are four pairs of a box and a number, 16 units apart. Their ids
// follow no rule: 1062 goes with 1092, 1063 with 1049, 1064 with 1050 and 1067 with 1094.
QX_PAGE(IDD_PAGE_SAPI, kSapi);

// Ten box and number pairs in two columns of five, the right one 100 units further on; the array
// runs down the left column first, and the Tab key follows it. The radio buttons are 1110 and 1108
// here, unlike the 1106 and 1107 of the SAPI page, because 1107 is already the number field beside
// box 1047. The broadcast TEI, 127, has a box of its own outside the pairs.
const DialogItem kTei[] = {
    AutoCheckBox(u"TEI filter active:", IDC_PAGE_ACTIVE, 10, 7, 200, 10),
    AutoRadioButton(u"Show selected TEI's", IDC_P1110, 20, 20, 100, 10, WS_GROUP | WS_TABSTOP),
    AutoRadioButton(u"Hide selected TEI's", IDC_P1108, 125, 20, 100, 10),
    AutoCheckBox(u"Broadcast TEI (No. 127)", IDC_P1040, 20, 36, 200, 10, WS_GROUP),
    AutoCheckBox(u"TEI:", IDC_P1062, 20, 54, 35, 10),
    EditText(IDC_P1092, 57, 52, 30, 12, ES_NUMBER),
    AutoCheckBox(u"TEI:", IDC_P1063, 20, 70, 35, 10),
    EditText(IDC_P1049, 57, 68, 30, 12, ES_NUMBER),
    AutoCheckBox(u"TEI:", IDC_P1064, 20, 86, 35, 10),
    EditText(IDC_P1050, 57, 84, 30, 12, ES_NUMBER),
    AutoCheckBox(u"TEI:", IDC_P1067, 20, 102, 35, 10),
    EditText(IDC_P1093, 57, 100, 30, 12, ES_NUMBER),
    AutoCheckBox(u"TEI:", IDC_P1041, 20, 118, 35, 10),
    EditText(IDC_P1094, 57, 116, 30, 12, ES_NUMBER),
    AutoCheckBox(u"TEI:", IDC_P1042, 120, 54, 35, 10),
    EditText(IDC_P1095, 157, 52, 30, 12, ES_NUMBER),
    AutoCheckBox(u"TEI:", IDC_P1044, 120, 70, 35, 10),
    EditText(IDC_P1051, 157, 68, 30, 12, ES_NUMBER),
    AutoCheckBox(u"TEI:", IDC_P1082, 120, 86, 35, 10),
    EditText(IDC_P1052, 157, 84, 30, 12, ES_NUMBER),
    AutoCheckBox(u"TEI:", IDC_P1047, 120, 102, 35, 10),
    EditText(IDC_P1107, 157, 100, 30, 12, ES_NUMBER),
    AutoCheckBox(u"TEI:", IDC_P1048, 120, 118, 35, 10),
    EditText(IDC_P1109, 157, 116, 30, 12, ES_NUMBER),
};
QX_PAGE(IDD_PAGE_TEI, kTei);

// The lists carry no LBS_SORT, so entries stay in the order in which they are added and an index
// keeps its meaning. Heading and list follow each other closely: the first list ends at 32 + 24 =
// 56 and the next heading starts at 60. The single button at the bottom is not attached to one of
// the three lists by its position or caption.
const DialogItem kType[] = {
    AutoCheckBox(u"Type filter active:", IDC_PAGE_ACTIVE, 10, 7, 200, 10),
    LText(u"I Format:", IDC_PAGE_HEADING, 20, 22, 100, 8),
    ListBox(IDC_P1093, 20, 32, 210, 24, kCheckList),
    LText(u"S Format:", IDC_P1097, 20, 60, 100, 8),
    ListBox(IDC_P1103, 20, 70, 210, 40, kCheckList),
    LText(u"U Format:", IDC_P1096, 20, 114, 100, 8),
    ListBox(IDC_P1105, 20, 124, 210, 76, kCheckList),
    PushButton(u"Invers", IDC_P1051, 180, 204, 50, 14),
};
QX_PAGE(IDD_PAGE_TYPE, kType);

// ---- layer 3 ---------------------------------------------------------------------------------

const DialogItem kPd[] = {
    AutoCheckBox(u"Protocol discriminator filter active:", IDC_PAGE_ACTIVE, 10, 7, 200, 10),
    AutoRadioButton(u"Show selected PD's", IDC_P1106, 20, 20, 100, 10, WS_GROUP | WS_TABSTOP),
    AutoRadioButton(u"Hide selected PD's", IDC_P1107, 125, 20, 100, 10),
    ListBox(IDC_P1093, 20, 34, 210, 130, kCheckList | LBS_SORT | WS_GROUP),
    AutoCheckBox(u"Protocol discriminator:", IDC_P1040, 20, 172, 100, 10),
    EditText(IDC_P1092, 122, 170, 30, 12, ES_NUMBER),
    PushButton(u"Invers", IDC_P1051, 180, 170, 50, 14),
};
// One list and one extra number: IDC_P1040 switches the value typed into IDC_P1092, for a
// discriminator picked by number instead of from the list. The list is sorted by its text, so a
// row's index says nothing about the order in which it was added.
QX_PAGE(IDD_PAGE_PD, kPd);

// A CR row has three controls, the box, the length and the value, and they stand in that order so
// that Tab moves along the row. The ids have to be taken as triples: 1063 with 1092 and 1094, 1064
// with 1049 and 1095, 1067 with 1050 and 1051, 1041 with 1093 and 1052. Note that 1093 is an edit
// box here, not a list. The WS_GROUP on the dummy CR box ends the radio group.
const DialogItem kCr[] = {
    AutoCheckBox(u"CR filter active:", IDC_PAGE_ACTIVE, 10, 7, 200, 10),
    AutoRadioButton(u"Show selected CR's", IDC_P1106, 20, 20, 100, 10, WS_GROUP | WS_TABSTOP),
    AutoRadioButton(u"Hide selected CR's", IDC_P1107, 125, 20, 100, 10),
    AutoCheckBox(u"Dummy CR", IDC_P1040, 20, 36, 100, 10, WS_GROUP),
    AutoCheckBox(u"Global CR", IDC_P1062, 20, 50, 100, 10),
    LText(u"Length:", IDC_STATIC, 70, 66, 40, 8),
    LText(u"Value:", IDC_STATIC, 120, 66, 40, 8),
    AutoCheckBox(u"CR 1:", IDC_P1063, 20, 80, 45, 10, WS_GROUP),
    EditText(IDC_P1092, 70, 78, 40, 12, ES_NUMBER),
    EditText(IDC_P1094, 120, 78, 60, 12, ES_NUMBER),
    AutoCheckBox(u"CR 2:", IDC_P1064, 20, 96, 45, 10),
    EditText(IDC_P1049, 70, 94, 40, 12, ES_NUMBER),
    EditText(IDC_P1095, 120, 94, 60, 12, ES_NUMBER),
    AutoCheckBox(u"CR 3:", IDC_P1067, 20, 112, 45, 10),
    EditText(IDC_P1050, 70, 110, 40, 12, ES_NUMBER),
    EditText(IDC_P1051, 120, 110, 60, 12, ES_NUMBER),
    AutoCheckBox(u"CR 4:", IDC_P1041, 20, 128, 45, 10),
    EditText(IDC_P1093, 70, 126, 40, 12, ES_NUMBER),
    EditText(IDC_P1052, 120, 126, 60, 12, ES_NUMBER),
};
QX_PAGE(IDD_PAGE_CR, kCr);

// ---- ISDN messages --------------------------------------------------------------------------

#define QX_MESSAGE_PAGE(id, name, box)                                                                       \
    const DialogItem name[] = {                                                                              \
        AutoCheckBox(box, IDC_PAGE_ACTIVE, 10, 7, 220, 10),                                                  \
        AutoRadioButton(u"Show selected messages", IDC_P1106, 20, 20, 100, 10, WS_GROUP | WS_TABSTOP),       \
        AutoRadioButton(u"Hide selected messages", IDC_P1107, 125, 20, 100, 10),                             \
        LText(u"Standard:", IDC_P1090, 20, 34, 100, 8),                                                      \
        ListBox(IDC_P1093, 20, 44, 210, 70, kCheckList | LBS_SORT | WS_GROUP),                               \
        PushButton(u"All", IDC_P1051, 20, 116, 50, 14),                                                      \
        PushButton(u"None", IDC_P1052, 75, 116, 50, 14),                                                     \
        PushButton(u"Invers", IDC_P1053, 130, 116, 50, 14),                                                  \
        AutoCheckBox(u"Stand. Message:", IDC_P1063, 20, 134, 80, 10),                                        \
        EditText(IDC_P1092, 105, 132, 30, 12, ES_NUMBER),                                                    \
        LText(u"National:", IDC_P1096, 20, 150, 100, 8),                                                     \
        ListBox(IDC_P1103, 20, 160, 210, 30, kCheckList | LBS_SORT | WS_GROUP),                              \
        PushButton(u"All", IDC_P1085, 20, 192, 50, 14),                                                      \
        PushButton(u"None", IDC_P1086, 75, 192, 50, 14),                                                     \
        PushButton(u"Invers", IDC_P1087, 130, 192, 50, 14),                                                  \
        AutoCheckBox(u"Nat. Message:", IDC_P1064, 20, 210, 80, 10),                                          \
        EditText(IDC_P1049, 105, 208, 30, 12, ES_NUMBER),                                                    \
    };                                                                                                       \
    QX_PAGE(id, name)

// The upper half is the standard set: list 1093, buttons 1051 to 1053, box 1063 and number 1092.
// The lower half repeats it for the national set with list 1103, buttons 1085 to 1087, box 1064
// and number 1049. The four pages made from this macro differ in the caption of the active box, so
// one piece of page code can serve them by id.
QX_MESSAGE_PAGE(IDD_PAGE_Q931_MES, kQ931Mes, u"Q931 (+ DSS1, QSIG) Message filter active:");
QX_MESSAGE_PAGE(IDD_PAGE_1TR6_N0_MES, k1tr6N0Mes, u"1TR6 N0 Message filter active:");
QX_MESSAGE_PAGE(IDD_PAGE_1TR6_N1_MES, k1tr6N1Mes, u"1TR6 N1 Message filter active:");
QX_MESSAGE_PAGE(IDD_PAGE_CORNET_MES, kCornetMes, u"CorNet Message filter active:");

// ---- V5 messages ----------------------------------------------------------------------------

#define QX_V5_MESSAGE_PAGE(id, name, box)                                                                    \
    const DialogItem name[] = {                                                                              \
        AutoCheckBox(box, IDC_PAGE_ACTIVE, 10, 7, 220, 10),                                                  \
        AutoRadioButton(u"Show selected messages", IDC_P1106, 20, 20, 100, 10, WS_GROUP | WS_TABSTOP),       \
        AutoRadioButton(u"Hide selected messages", IDC_P1107, 125, 20, 100, 10),                             \
        LText(u"Standard:", IDC_P1090, 20, 34, 100, 8),                                                      \
        ListBox(IDC_P1093, 20, 44, 210, 130, kCheckList | WS_GROUP),                                         \
        PushButton(u"All", IDC_P1051, 20, 176, 50, 14),                                                      \
        PushButton(u"None", IDC_P1052, 75, 176, 50, 14),                                                     \
        PushButton(u"Invers", IDC_P1053, 130, 176, 50, 14),                                                  \
        AutoCheckBox(u"Stand. Message:", IDC_P1040, 20, 196, 80, 10),                                        \
        EditText(IDC_P1092, 105, 194, 30, 12, ES_NUMBER),                                                    \
    };                                                                                                       \
    QX_PAGE(id, name)

// With a single set, the list gets 130 units instead of 70. Two things differ from the ISDN
// message pages and matter to shared code: the box for a number typed by hand is IDC_P1040, not
// IDC_P1063, and the list is unsorted, so its rows keep the order in which they were added.
QX_V5_MESSAGE_PAGE(IDD_PAGE_V5_PSTN_MES, kV5PstnMes, u"PSTN Message filter active:");
QX_V5_MESSAGE_PAGE(IDD_PAGE_V5_CONTROL_MES, kV5ControlMes, u"Control Message filter active:");
QX_V5_MESSAGE_PAGE(IDD_PAGE_V5_BCC_MES, kV5BccMes, u"BCC Message filter active:");
QX_V5_MESSAGE_PAGE(IDD_PAGE_V5_PROTECTION_MES, kV5ProtectionMes, u"Protection Message filter active:");
QX_V5_MESSAGE_PAGE(IDD_PAGE_V5_LINK_MES, kV5LinkMes, u"Link Message filter active:");

// ---- V5 information elements ----------------------------------------------------------------

#define QX_V5_ELEMENT_PAGE(id, name, box)                                                                    \
    const DialogItem name[] = {                                                                              \
        AutoCheckBox(box, IDC_PAGE_ACTIVE, 10, 7, 220, 10),                                                  \
        LText(u"Single octet:", IDC_P1090, 20, 22, 100, 8),                                                  \
        ListBox(IDC_P1093, 20, 32, 210, 60, kCheckList | WS_GROUP),                                          \
        PushButton(u"All", IDC_P1051, 20, 94, 50, 14),                                                       \
        PushButton(u"None", IDC_P1052, 75, 94, 50, 14),                                                      \
        PushButton(u"Invers", IDC_P1053, 130, 94, 50, 14),                                                   \
        AutoCheckBox(u"Single Octet:", IDC_P1121, 20, 112, 80, 10),                                          \
        EditText(IDC_P1123, 105, 110, 30, 12, ES_NUMBER),                                                    \
        LText(u"Variable:", IDC_P1096, 20, 128, 100, 8),                                                     \
        ListBox(IDC_P1103, 20, 138, 210, 50, kCheckList | WS_GROUP),                                         \
        PushButton(u"All", IDC_P1085, 20, 190, 50, 14),                                                      \
        PushButton(u"None", IDC_P1086, 75, 190, 50, 14),                                                     \
        PushButton(u"Invers", IDC_P1087, 130, 190, 50, 14),                                                  \
        AutoCheckBox(u"Variable:", IDC_P1122, 20, 208, 80, 10),                                              \
        EditText(IDC_P1124, 105, 206, 30, 12, ES_NUMBER),                                                    \
    };                                                                                                       \
    QX_PAGE(id, name)

// These pages have two lists but no show/hide radio buttons. The lists and buttons keep the ids of
// the ISDN message pages, while the boxes and numbers typed by hand do not: 1121 goes with 1123
// for single octets, and 1122 with 1124 for variable elements.
QX_V5_ELEMENT_PAGE(IDD_PAGE_V5_PSTN_IE, kV5PstnIe, u"PSTN info element filter active:");
QX_V5_ELEMENT_PAGE(IDD_PAGE_V5_CONTROL_IE, kV5ControlIe, u"Control info element filter active:");
QX_V5_ELEMENT_PAGE(IDD_PAGE_V5_BCC_IE, kV5BccIe, u"BCC info element filter active:");
QX_V5_ELEMENT_PAGE(IDD_PAGE_V5_PROTECTION_IE, kV5ProtectionIe, u"Protection info element filter active:");
QX_V5_ELEMENT_PAGE(IDD_PAGE_V5_LINK_IE, kV5LinkIe, u"Link info element filter active:");

// ---- V5 addresses ---------------------------------------------------------------------------

#define QX_V5_ADDRESS_PAGE(id, name, box, show, hide, entry, c0, c1, c2, e0, e1, e2)                         \
    const DialogItem name[] = {                                                                              \
        AutoCheckBox(box, IDC_PAGE_ACTIVE, 10, 7, 220, 10),                                                  \
        AutoRadioButton(show, IDC_P1106, 20, 22, 210, 10, WS_GROUP | WS_TABSTOP),                            \
        AutoRadioButton(hide, IDC_P1107, 20, 36, 210, 10),                                                   \
        AutoCheckBox(entry, c0, 20, 56, 110, 10, WS_GROUP),                                                  \
        EditText(e0, 135, 54, 60, 12, ES_NUMBER),                                                            \
        AutoCheckBox(entry, c1, 20, 74, 110, 10),                                                            \
        EditText(e1, 135, 72, 60, 12, ES_NUMBER),                                                            \
        AutoCheckBox(entry, c2, 20, 92, 110, 10),                                                            \
        EditText(e2, 135, 90, 60, 12, ES_NUMBER),                                                            \
    };                                                                                                       \
    QX_PAGE(id, name)

// The six numbers are the three boxes and then the three edit fields, paired by position: 1043
// with 1096, 1131 with 1097, 1045 with 1098. They are plain integers, so two swapped arguments
// still compile and tie a box to the wrong field.
QX_V5_ADDRESS_PAGE(IDD_PAGE_V5_PSTN_ADDR, kV5PstnAddr, u"User port filter active:",
                   u"Show selected user ports", u"Hide selected user ports", u"User port:", 1043, 1131, 1045,
                   1096, 1097, 1098);
// Here the ids are consecutive and a field is its box plus three, 1115 with 1118. The same holds
// for the protection and link pages below, but not for the user port page above, so code shared by
// the four must not rely on it.
QX_V5_ADDRESS_PAGE(IDD_PAGE_V5_BCC_ADDR, kV5BccAddr, u"Reference number of BCC process filter active:",
                   u"Show selected numbers of BCC process", u"Hide selected numbers of BCC process",
                   u"Number of BCC process:", 1115, 1116, 1117, 1118, 1119, 1120);
QX_V5_ADDRESS_PAGE(IDD_PAGE_V5_PROTECTION_ADDR, kV5ProtectionAddr, u"Logical C channel ID filter active:",
                   u"Show selected logical C channel ID", u"Hide selected logical C channel ID",
                   u"Logical C channel ID:", 1138, 1139, 1140, 1141, 1142, 1143);
QX_V5_ADDRESS_PAGE(IDD_PAGE_V5_LINK_ADDR, kV5LinkAddr, u"Link ID filter active:", u"Show selected link ID",
                   u"Hide selected link ID", u"Link ID:", 1132, 1133, 1134, 1135, 1136, 1137);

// ---- ISDN information elements ---------------------------------------------------------------

#define QX_ELEMENT_PAGE(id, name, box)                                                                       \
    const DialogItem name[] = {                                                                              \
        AutoCheckBox(box, IDC_PAGE_ACTIVE, 10, 7, 230, 10),                                                  \
        Control(u"", IDC_P1112, WC_TABCONTROL, WS_TABSTOP | WS_CLIPSIBLINGS, 10, 22, 230, 198),              \
    };                                                                                                       \
    QX_PAGE(id, name)

// The tab control is created empty; its tabs have to be added at run time, and its class must be
// registered like that of the pickers. WS_CLIPSIBLINGS keeps it from painting over the codeset
// dialogs, which lie on top of it as siblings. It measures 230 by 198 against their 220 by 164,
// which leaves 34 units of height for the row of tabs and the margins.
QX_ELEMENT_PAGE(IDD_PAGE_Q931_IE, kQ931Ie, u"Q.931 (+ DSS1, QSIG) Info element filter active");
QX_ELEMENT_PAGE(IDD_PAGE_1TR6_N0_IE, k1tr6N0Ie, u"1TR6 N0 Info element filter active");
QX_ELEMENT_PAGE(IDD_PAGE_1TR6_N1_IE, k1tr6N1Ie, u"1TR6 N1 Info element filter active");
QX_ELEMENT_PAGE(IDD_PAGE_CORNET_IE, kCornetIe, u"CorNet Info element filter active");

// One codeset page, placed on the tab control of its element page.
const DialogItem kCodeset[] = {
    LText(u"Single octet:", IDC_STATIC, 5, 2, 100, 8),
    ListBox(IDC_P1093, 5, 11, 210, 40, kCheckList | WS_GROUP),
    PushButton(u"All", IDC_P1051, 5, 53, 50, 12),
    PushButton(u"None", IDC_P1052, 60, 53, 50, 12),
    PushButton(u"Invers", IDC_P1053, 115, 53, 50, 12),
    AutoCheckBox(u"Single Octet:", IDC_P1063, 5, 69, 80, 10),
    EditText(IDC_P1092, 90, 67, 30, 12, ES_NUMBER),
    LText(u"Variable:", IDC_STATIC, 5, 83, 100, 8),
    ListBox(IDC_P1103, 5, 92, 210, 40, kCheckList | WS_GROUP),
    PushButton(u"All", IDC_P1085, 5, 134, 50, 12),
    PushButton(u"None", IDC_P1086, 60, 134, 50, 12),
    PushButton(u"Invers", IDC_P1087, 115, 134, 50, 12),
    AutoCheckBox(u"Variable:", IDC_P1064, 5, 150, 80, 10),
    EditText(IDC_P1049, 90, 148, 30, 12, ES_NUMBER),
};
// DS_CONTROL makes the dialog act as part of the page that holds it, so Tab passes into its
// controls and out again. It has no border, as the tab control already frames it. The control ids
// are those of the ISDN message pages and repeat in every codeset dialog, so a lookup must start
// from the window of the right codeset, not from the page.
const DialogTemplate kCodesetPage{
    .style = DS_SETFONT | DS_CONTROL | WS_CHILD, .cx = 220, .cy = 164, .items = kCodeset};
// One template is entered under eight consecutive ids, so a change to kCodeset shows in each of
// them. For a codeset n from 0 to 7 the dialog id is first + n, which lets code compute it instead
// of keeping a table.
#define QX_CODESET_DIALOGS(first)                                                                            \
    QX_DIALOG(first + 0, kCodesetPage);                                                                      \
    QX_DIALOG(first + 1, kCodesetPage);                                                                      \
    QX_DIALOG(first + 2, kCodesetPage);                                                                      \
    QX_DIALOG(first + 3, kCodesetPage);                                                                      \
    QX_DIALOG(first + 4, kCodesetPage);                                                                      \
    QX_DIALOG(first + 5, kCodesetPage);                                                                      \
    QX_DIALOG(first + 6, kCodesetPage);                                                                      \
    QX_DIALOG(first + 7, kCodesetPage)
// Four families of eight make 32 dialogs. The base ids must lie at least eight apart, or the last
// dialogs of one family would take the ids of the next.
QX_CODESET_DIALOGS(IDD_CODESET_Q931);
QX_CODESET_DIALOGS(IDD_CODESET_CORNET);
QX_CODESET_DIALOGS(IDD_CODESET_1TR6_N0);
QX_CODESET_DIALOGS(IDD_CODESET_1TR6_N1);

// ---- V5 address lists -----------------------------------------------------------------------

#define QX_ADDRESS_ROWS(entry, y, c0, c1, c2, e0, e1, e2)                                                    \
    AutoCheckBox(entry, c0, 20, y, 110, 10), EditText(e0, 135, y - 2, 60, 12, ES_NUMBER),                    \
        AutoCheckBox(entry, c1, 20, y + 16, 110, 10), EditText(e1, 135, y + 14, 60, 12, ES_NUMBER),          \
        AutoCheckBox(entry, c2, 20, y + 32, 110, 10), EditText(e2, 135, y + 30, 60, 12, ES_NUMBER)

// QX_ADDRESS_ROWS expands to six items without a final comma, which the call adds. With y = 156
// the boxes stand at 156, 172 and 188 and the fields two units higher, at 154, 170 and 186, so the
// last one ends at 198. As above, the arguments are three boxes and then three fields: 1125 goes
// with 1128.
const DialogItem kL2Ef[] = {
    AutoCheckBox(u"Envelope function address filter active:", IDC_PAGE_ACTIVE, 10, 7, 220, 10),
    AutoRadioButton(u"Show selected EF address", IDC_P1106, 20, 22, 210, 10, WS_GROUP | WS_TABSTOP),
    AutoRadioButton(u"Hide selected EF address", IDC_P1107, 20, 36, 210, 10),
    ListBox(IDC_P1093, 20, 52, 210, 80, kCheckList | WS_GROUP),
    PushButton(u"Invers", IDC_P1051, 180, 134, 50, 14),
    QX_ADDRESS_ROWS(u"ISDN function address:", 156, 1125, 1126, 1127, 1128, 1129, 1130),
};
QX_PAGE(IDD_PAGE_L2_EF, kL2Ef);

// Two blocks of rows need space, so the list is 40 units high here, half of that on the envelope
// function page. The block at y = 114 ends with its last field at 144 + 12 = 156, and the one at y
// = 166 starts with a field at 164. The ISDN ids are those of the envelope function page, the PSTN
// ids those of the user port page.
const DialogItem kV5ControlAddr[] = {
    AutoCheckBox(u"Control address filter active:", IDC_PAGE_ACTIVE, 10, 7, 220, 10),
    AutoRadioButton(u"Show selected control addresses", IDC_P1106, 20, 22, 210, 10, WS_GROUP | WS_TABSTOP),
    AutoRadioButton(u"Hide selected control addresses", IDC_P1107, 20, 36, 210, 10),
    ListBox(IDC_P1093, 20, 52, 210, 40, kCheckList | WS_GROUP),
    PushButton(u"Invers", IDC_P1051, 180, 94, 50, 14),
    QX_ADDRESS_ROWS(u"ISDN control address:", 114, 1125, 1126, 1127, 1128, 1129, 1130),
    QX_ADDRESS_ROWS(u"PSTN control address:", 166, 1043, 1131, 1045, 1096, 1097, 1098),
};
// New pages built with these macros belong above this point, as the macros are undefined right
// after it.
QX_PAGE(IDD_PAGE_V5_CONTROL_ADDR, kV5ControlAddr);

#undef QX_ADDRESS_ROWS
#undef QX_CODESET_DIALOGS
#undef QX_ELEMENT_PAGE
#undef QX_V5_ADDRESS_PAGE
#undef QX_V5_ELEMENT_PAGE
#undef QX_V5_MESSAGE_PAGE
#undef QX_MESSAGE_PAGE
#undef QX_SWITCH_PAGE
#undef QX_PAGE

} // namespace
} // namespace qx
