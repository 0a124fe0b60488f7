// The template of the print dialog's selection panel.
#include "prnmpdlgsubclass.h"

#include <windows.h>

namespace {

// Extended selection lets several parts be marked at once, so the result is read item by item.
const qx::DialogItem kPanelItems[] = {
    qx::ListBox(IDC_MP_PRINT_PARTS, 19, 44, 102, 85,
                LBS_EXTENDEDSEL | LBS_HASSTRINGS | WS_BORDER | WS_VSCROLL | WS_TABSTOP),
    qx::LText(u"Select the wished parts for printing:", IDC_MP_PRINT_PARTS_LABEL, 18, 34, 254, 8),
    qx::GroupBox(u"Optionen", -1, 10, 0, 272, 136),
    qx::LText(u"Mark multiple parts with pressed 'Ctrl' key.", -1, 128, 68, 140, 33),
    qx::AutoCheckBox(u"Print attachment", IDC_MP_PRINT_ATTACHMENT, 20, 14, 212, 8, WS_TABSTOP),
};
// WS_CHILD lets the panel live inside the print dialog; the style omits WS_VISIBLE because
// CreateInside shows the panel once it is placed.
const qx::DialogTemplate kPanel{.style = DS_SETFONT | WS_CHILD, .cx = 292, .cy = 139, .items = kPanelItems};
QX_DIALOG(IDD_MP_PRINT_PANEL, kPanel);

} // namespace
