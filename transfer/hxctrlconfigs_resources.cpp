// The configuration management window: its template and its accelerators.
#include "hxctrlconfigs.h"
#include "hxctrlconfigs_ids.h"

#include "win/modules.h"
#include "win/resources.h"

namespace {

// The file list with its buttons in a column at the right, the transfer
// buttons below it beside the texts that explain what they move. The
// buttons are wide enough for their texts in the large fonts the window
// gives them (hxctrlconfigs_look.cpp); the window is tall enough for the
// text frame grown by the hidden transfers (hxctrlconfigs_window.cpp).
const qx::DialogItem kConfigsItems[] = {
    qx::LText(u"", IDC_CFG_DIRECTORY_TEXT, 7, 7, 440, 10),
    qx::ComboBox(IDC_CFG_RECENT_DIRS, 7, 18, 440, 100, CBS_DROPDOWNLIST | WS_VSCROLL),
    qx::PushButton(u"&Directorio", IDC_CFG_DIRECTORY, 455, 4, 98, 20),
    qx::Control(u"", IDC_CFG_FILEGRID, u"MFCGridCtrl", WS_TABSTOP | WS_BORDER, 7, 33, 440, 150),
    qx::DefPushButton(u"&Editar", IDC_CFG_EDIT, 455, 33, 98, 20),
    qx::PushButton(u"&Renombrar", IDC_CFG_RENAME, 455, 55, 98, 20),
    qx::PushButton(u"&Borrar", IDC_CFG_DELETE, 455, 77, 98, 20),
    qx::PushButton(u"Guardar como", IDC_CFG_SAVE_AS, 455, 99, 98, 20),
    qx::PushButton(u"Re&sinc", IDC_CFG_RESYNC, 455, 121, 98, 20),
    qx::PushButton(u"&Cerrar", IDCANCEL, 455, 163, 98, 20),
    qx::PushButton(u"Escribe la config. seleccionada en &ZODOV", IDC_CFG_WRITE, 7, 190, 320, 16),
    qx::PushButton(u"Recibe la configuración actual del ZODOV", IDC_CFG_RECEIVE_CURRENT, 7, 208, 320, 16),
    qx::PushButton(u"Sobrescribe la config. guardada y actual del ZODOV", IDC_CFG_WRITE_REPLACE_BACKUP, 7,
                   226, 320, 16),
    qx::PushButton(u"Recibe la config. guardada del ZODOV", IDC_CFG_RECEIVE_BACKUP, 7, 244, 320, 16),
    qx::PushButton(u"Recibe los ajustes de fábrica del ZODOV", IDC_CFG_RECEIVE_FACTORY, 7, 262, 320, 16),
    qx::PushButton(u"Recibe config. máxima, a través de todos los modelos y opc.", IDC_CFG_RECEIVE_MAXIMUM, 7,
                   280, 320, 16),
    qx::PushButton(u"Writes the selected configuration into ZODOV with max. Config", IDC_CFG_WRITE_MAXIMUM, 7,
                   298, 320, 16),
    qx::AutoCheckBox(u"", IDC_CFG_MORE, 331, 190, 16, 16, BS_PUSHLIKE | BS_ICON),
    qx::GroupBox(u"", IDC_CFG_TEXT_FRAME, 351, 186, 202, 48),
    qx::LText(u"Actual", IDC_CFG_HEAD_CURRENT, 356, 194, 50, 10),
    qx::LText(u"\nEstos son los ajustes actuales del ZODOV.", IDC_CFG_TEXT_CURRENT, 408, 190, 142, 18),
    qx::LText(u"Backup", IDC_CFG_HEAD_BACKUP, 356, 214, 50, 10),
    qx::LText(u"\nEste es el backup de la config., guardado en ZODOV.", IDC_CFG_TEXT_BACKUP, 408, 206, 142,
              24),
    qx::LText(u"Config. fábrica", IDC_CFG_HEAD_FACTORY, 356, 234, 50, 10),
    qx::LText(u"\nEsta es la config. fábrica de ZODOV", IDC_CFG_TEXT_FACTORY, 408, 230, 142, 18),
    qx::LText(u"Máx. config", IDC_CFG_HEAD_MAXIMUM, 356, 254, 50, 10),
    qx::LText(u"\nConfiguración ZODOV, con opciones para todos los modelos y opciones", IDC_CFG_TEXT_MAXIMUM,
              408, 250, 142, 26),
    qx::Icon(MAKEINTRESOURCEW(IDI_CFG_TESTER), IDC_CFG_ICON, 455, 142, 20, 20),
    qx::PushButton(u"Unk. Rub", IDC_CFG_UNKNOWN_RUBRIC, 455, 190, 98, 14, WS_DISABLED),
};

// Sizes are in dialog units, so they follow the dialog font. The right column ends at 455 + 98 =
// 553, leaving the same margin of 7 to the width of 560 as on the left. The order of the items is
// the tab order. The file list names the window class MFCGridCtrl, which has to be registered
// before the dialog is created, or the creation fails. The text frame ends at 186 + 48 = 234, just
// below the rows for the current and backup settings; ShowMoreTransfers lengthens it for the
// factory and maximum rows.
const qx::DialogTemplate kConfigsTemplate{
    .style = DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN,
    .cx = 560,
    .cy = 362,
    .caption = u"Gestión de Configuración",
    .items = kConfigsItems,
};
// Ties the template to the number by which the dialog is created.
QX_DIALOG(IDD_HXCTRL_CONFIGS, kConfigsTemplate);

// Each entry sends the command of a button, so OnCommand serves both ways in. A shortcut is sent
// even when its button is disabled, which is why OnCommand checks the transfer commands itself.
// Ctrl+C closes the window, and Ctrl+D opens the folder choice, which leaves L for deleting. A new
// entry needs a letter that is still free in this table.
const ACCEL kConfigsAccel[] = {
    {FVIRTKEY | FCONTROL, 'C', IDCANCEL},
    {FVIRTKEY | FCONTROL, 'U', IDC_CFG_RECEIVE_CURRENT},
    {FVIRTKEY | FCONTROL, 'F', IDC_CFG_RECEIVE_FACTORY},
    {FVIRTKEY | FCONTROL, 'L', IDC_CFG_DELETE},
    {FVIRTKEY | FCONTROL, 'D', IDC_CFG_DIRECTORY},
    {FVIRTKEY | FCONTROL, 'E', IDC_CFG_EDIT},
    {FVIRTKEY | FCONTROL, 'R', IDC_CFG_RENAME},
    {FVIRTKEY | FCONTROL, 'S', IDC_CFG_RESYNC},
    {FVIRTKEY | FCONTROL, 'H', IDC_CFG_WRITE},
    {FVIRTKEY | FCONTROL, 'M', IDC_CFG_RECEIVE_MAXIMUM},
};
// Registers the table under the number LoadConfigsAccelerators asks for; the two have to stay
// equal.
QX_ACCELERATORS(IDR_HXCTRL_ACCEL, kConfigsAccel);

} // namespace

// The address of the table leads to the module that holds it, so the lookup works from inside a
// library. A table loaded this way is released by the system and needs no clean-up. When loading
// fails the result is null, and PreTranslateMessage then passes the keys on as usual.
HACCEL LoadConfigsAccelerators() {
    return LoadAcceleratorsW(qx::ModuleFromAddress(kConfigsAccel), MAKEINTRESOURCEW(IDR_HXCTRL_ACCEL));
}
