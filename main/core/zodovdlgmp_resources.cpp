// The resources of the protocol-list dialog and its name input: their
// templates and the texts of their questions and failures.
#include "zodovdlgmp.h"
#include "zodovmpinp.h"

#include <windows.h>

// Lays out two dialogs and the texts of their messages as constant tables and hands each table to
// a registering macro. The function is empty because only the reference to it matters:
// CZodovMPInp::Run calls it before DoModal, and that makes the linker take this object file,
// tables included, even out of a static library.
void ZodovDlgMPResourcesLinked() {}

namespace {

// clang-format off
const qx::DialogItem kListItems[] = {
    qx::LText(u"Firmware:", IDC_STATIC, 4, 4, 44, 8),
    qx::LText(u"", IDC_ZODOV_FIRMWARE, 50, 4, 60, 8),
    qx::LText(u"Débit:", IDC_ZODOV_BAUD_LABEL, 4, 14, 44, 8),
    qx::LText(u"", IDC_ZODOV_BAUD, 50, 14, 60, 8),
    qx::LText(u"N° série:", IDC_STATIC, 4, 24, 44, 8),
    qx::LText(u"", IDC_ZODOV_SERIAL, 50, 24, 60, 8),
    qx::LText(u"Appareil:", IDC_STATIC, 4, 34, 44, 8),
    qx::LText(u"", IDC_ZODOV_DEVICE, 50, 34, 60, 8),
    qx::PushButton(u"Config ZODOV", IDC_ZODOV_CONFIG, 4, 46, 106, 16, WS_TABSTOP),
    qx::LText(u"Résultats de tests:", IDC_STATIC, 4, 66, 70, 8),
    qx::RText(u"", IDC_MP_COUNT, 76, 66, 34, 8),
    qx::ListBox(IDC_MP_LIST, 4, 76, 106, 80, LBS_NOTIFY | LBS_EXTENDEDSEL | WS_VSCROLL),
    qx::PushButton(u"Marquer tout", IDC_MP_MARK_ALL, 4, 158, 106, 12, WS_TABSTOP),
    qx::PushButton(u"Charger et afficher", IDC_MP_LOAD_SHOW, 4, 172, 106, 12, WS_TABSTOP),
    qx::PushButton(u"Charger et sauvegarder (hmp)", IDC_MP_LOAD_SAVE, 4, 186, 106, 12, WS_TABSTOP),
    qx::PushButton(u"(hmp/csv)", IDC_MP_LOAD_CSV, 4, 200, 106, 12, WS_TABSTOP),
    qx::PushButton(u"Renommer", IDC_MP_RENAME, 4, 214, 52, 12, WS_TABSTOP),
    qx::PushButton(u"Delete", IDC_MP_DELETE, 58, 214, 52, 12, WS_TABSTOP),
};
// WS_CHILD with DS_CONTROL makes this a page inside another window, whose controls join the
// parent's tab order. The size follows from the items: full-width rows end at 4 + 106 = 110 and
// the last row at 214 + 12 = 226, which leaves a margin of 4 within 114 by 230. A new row needs a
// larger cy.
const qx::DialogTemplate kList{.style = WS_CHILD | DS_CONTROL, .cx = 114, .cy = 230, .items = kListItems};
QX_DIALOG(IDD_ZODOV_MP_DLG, kList);

// CZodovMPInp replaces the counter's text with the real limit and hides the date box and the plus
// sign, so what stands here for them is not what the user sees.
const qx::DialogItem kInputItems[] = {
    qx::EditText(IDC_MP_INPUT_NAME, 7, 7, 180, 14, ES_AUTOHSCROLL),
    qx::LText(u"(max 50 char.)", IDC_MP_INPUT_COUNTER, 7, 25, 80, 8),
    qx::AutoCheckBox(u"Date (12 char.)", IDC_MP_INPUT_DATE, 90, 25, 70, 10, WS_TABSTOP),
    qx::LText(u"+", IDC_MP_INPUT_PLUS, 162, 25, 8, 8),
    qx::DefPushButton(u"OK", IDOK, 40, 42, 50, 14, WS_TABSTOP),
    qx::PushButton(u"Annuler", IDCANCEL, 104, 42, 50, 14, WS_TABSTOP),
};
// CZodovMPInp sets no title of its own, so this caption is the one shown.
const qx::DialogTemplate kInput{
    .style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .cx = 194, .cy = 62,
    .caption = u"Renommer résultats de tests",
    .items = kInputItems,
};
QX_DIALOG(IDD_ZODOV_MP_INPUT, kInput);

// None of these texts has a format placeholder, so a name or path must be appended by the code
// that shows it.
const qx::StringTableEntry kListStrings[] = {
    {IDS_MP_RENAME_CAPTION, u"Renommer résultat de test"},
    {IDS_MP_NAME_TAKEN, u"Le nom existe déjà dans l'ZODOV. Veuillez en choisir un autre."},
    {IDS_MP_DELETE_CAPTION, u"Effecer résultats de tests"},
    {IDS_MP_DELETE_FAILED, u"La suppression des résultats de tests a échoué!\nVeuillez arrêter tous les tests de l'ZODOV."},
    {IDS_MP_DELETE_IN_USE, u"Résultat de test actuellement utilisé, échec de la suppression!"},
    {IDS_MP_DELETE_QUESTION, u"Voulez-vous vraiment effacer les résultats de tests sélectionnés?"},
    {IDS_MP_RENAME_IN_USE, u"Résultat de test actuellement utilisé, impossible de le renommer!"},
    {IDS_MP_RENAME_FAILED, u"Echec du renommage du résultat de test!\nVeuillez arrêter tous les tests ZODOV!"},
    {IDS_MP_LOAD_CAPTION, u"Récevoir résultats de test"},
    {IDS_MP_LOAD_IN_USE, u"Résultat de test actuellement utilisé!"},
    {IDS_MP_LOAD_FAILED, u"Echec de la réception du résultat de test!\nVeuillez arrêter tous les tests ZODOV."},
    {IDS_MP_SAVED, u"Résultats de tests sauvegardés:"},
};
QX_STRING_TABLE(kListStrings);
// clang-format on

} // namespace
