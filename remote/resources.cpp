// Zodov_on_PC's resource tables (the version block is the program's own, in
// main.cpp).
#include "resource.h"

#include <windows.h>

namespace {

// clang-format off
const qx::DialogItem kSelComPortItems[] = {
    qx::LText(u"Selecteer de COM poort om te openen!", IDC_STATIC, 7, 7, 150, 8),
    qx::ComboBox(IDC_PORT_BOX, 7, 20, 150, 80, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP),
    qx::DefPushButton(u"OK", IDOK, 164, 7, 50, 14),
    qx::PushButton(u"Annuleren", IDCANCEL, 164, 24, 50, 14),
};
// clang-format on
const qx::DialogTemplate kSelComPort{
    .style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .cx = 221,
    .cy = 45,
    .caption = u"COM poort selectie",
    .items = kSelComPortItems,
};
QX_DIALOG(IDD_SELCOMPORT, kSelComPort);

const qx::StringTableEntry kStrings[] = {
    {IDS_NO_SERIAL_LIBRARY,
     u"De seriële bibliotheek QXSerial.dll is niet gevonden. Het programma wordt beëindigd."},
    {IDS_MESSAGE_CAPTION, u"Zodov on PC"},
};
QX_STRING_TABLE(kStrings);

} // namespace

// Referenced by the application so that the linker keeps this file's
// registrations when the program is linked from the static library.
void ZodovRemoteResourcesLinked() {}
