// The resources of the decode display, export, print and search dialogs.
#include "decoderesource.h"

#include <windows.h>

// Describes five dialogs and a set of message texts as constant tables, with no dialog logic of
// its own. Each dialog takes three steps in order: an item array with positions in dialog units, a
// template that adds style, size and caption to those items, and a QX_DIALOG line that pairs the
// template with its id. Handlers find the controls by the ids given in the items, so an id may
// move within a layout but not change its role. The empty function exists to be referenced: a call
// to it makes a linker that takes objects from a library on demand bring in this one with its
// tables.
void ZodovMDIDecodeResourcesLinked() {}

namespace {

// clang-format off
const qx::DialogItem kExportSubItems[] = {
    qx::AutoRadioButton(u"Exports the complete trace file", IDC_EXPORT_ALL, 10, 10, 170, 10, WS_GROUP | WS_TABSTOP),
    qx::AutoRadioButton(u"Exports only the marked traces", IDC_EXPORT_MARKED, 10, 24, 170, 10),
    qx::AutoRadioButton(u"Exports following traces:", IDC_EXPORT_RANGE, 10, 38, 110, 10),
    qx::EditText(IDC_EXPORT_FIRST, 20, 52, 50, 12, ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP),
    qx::CText(u"à", IDC_STATIC, 72, 54, 12, 8),
    qx::EditText(IDC_EXPORT_LAST, 86, 52, 50, 12, ES_AUTOHSCROLL | WS_TABSTOP),
    qx::LText(u"Note: This function can take several minutes!", IDC_STATIC, 10, 72, 180, 8),
    qx::DefPushButton(u"OK", IDOK, 40, 88, 50, 14, WS_TABSTOP),
    qx::PushButton(u"Annuler", IDCANCEL, 110, 88, 50, 14, WS_TABSTOP),
};
// The three radio buttons exclude each other because WS_GROUP on the first opens a group, and
// WS_GROUP on the first edit field closes it. A new choice therefore has to stand between those
// two items. The height leaves a 6 unit margin: the buttons end at 88 + 14 = 102 of 108.
const qx::DialogTemplate kExportSubTemplate{
    .style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .cx = 200, .cy = 108, .caption = u"Exportfunction", .items = kExportSubItems,
};
QX_DIALOG(IDD_EXPORT_SUB, kExportSubTemplate);

// The trackbar comes from the common controls library, so its window class must be registered
// before a dialog is created from these items, or the creation fails. The group box has the
// panel's full size, 260 by 78, and has to grow with it.
const qx::DialogItem kPrintPanelItems[] = {
    qx::GroupBox(u"Option:", IDC_STATIC, 0, 0, 260, 78),
    qx::AutoRadioButton(u"Imprimez seulement la table de trace", IDC_PRINT_TABLE_ONLY, 8, 12, 150, 10, WS_GROUP | WS_TABSTOP),
    qx::AutoRadioButton(u"Imprimez trace et décodage", IDC_PRINT_WITH_DECODE, 8, 24, 150, 10),
    qx::AutoRadioButton(u"Imprimer Graphe", IDC_PRINT_GRAPH, 8, 36, 150, 10),
    qx::LText(u"Nombre des encadrements choisis:", IDC_PRINT_COUNT_LABEL, 8, 50, 120, 8),
    qx::LText(u"", IDC_PRINT_COUNT, 130, 50, 30, 8),
    qx::LText(u"Trame:", IDC_STATIC, 164, 50, 26, 8),
    qx::LText(u"", IDC_PRINT_FIRST, 190, 50, 26, 8),
    qx::CText(u"à", IDC_STATIC, 216, 50, 10, 8),
    qx::LText(u"", IDC_PRINT_LAST, 228, 50, 28, 8),
    qx::LText(u"Nombre des encadrements au max. par page:", IDC_PRINT_PER_PAGE_LABEL, 8, 62, 150, 8),
    qx::Control(u"", IDC_PRINT_PER_PAGE, TRACKBAR_CLASSW, TBS_AUTOTICKS | WS_TABSTOP, 160, 58, 90, 16),
};
// WS_CHILD with DS_CONTROL lets the panel sit inside another dialog, with the Tab key moving
// through its controls as if they were the parent's own. That is why it has no caption or frame.
const qx::DialogTemplate kPrintPanel{.style = WS_CHILD | DS_CONTROL, .cx = 260, .cy = 78, .items = kPrintPanelItems};
QX_DIALOG(IDD_PRINT_PANEL, kPrintPanel);

const qx::DialogItem kPrintPagesItems[] = {
    qx::LText(u"Impression page:", IDC_STATIC, 10, 12, 60, 8),
    qx::LText(u"", IDC_PRINT_PAGE, 72, 12, 40, 8),
    qx::PushButton(u"Cancel", IDCANCEL, 60, 30, 50, 14, 0),
};
// Without WS_SYSMENU the caption has no close box, which leaves the button to end the job. As its
// id is IDCANCEL, the Esc key sends the same command when the dialog's keyboard handling runs.
const qx::DialogTemplate kPrintPages{
    .style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION,
    .cx = 130, .cy = 50, .caption = u"Impression trame avec decodage", .items = kPrintPagesItems,
};
QX_DIALOG(IDD_PRINT_PAGES, kPrintPages);

// The items fall into two parts: the search controls above y = 70, and the options inside the
// group box from 70 to 70 + 96 = 166. ES_NUMBER stops letters typed into the two row fields but
// not pasted ones, so their text still needs checking when read. SS_PATHELLIPSIS shortens a long
// filter path in the middle and keeps the file name visible.
const qx::DialogItem kSearchItems[] = {
    qx::LText(u"Chercher:", IDC_STATIC, 7, 9, 34, 8),
    qx::ComboBox(IDC_SEARCH_TEXT, 42, 7, 150, 80, CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP),
    qx::DefPushButton(u"&Suivant", IDC_SEARCH_NEXT, 200, 6, 54, 14, WS_TABSTOP),
    qx::PushButton(u"&Precedent", IDC_SEARCH_PREVIOUS, 200, 22, 54, 14, WS_TABSTOP),
    qx::PushButton(u"&Fermer", IDC_SEARCH_CLOSE, 200, 38, 54, 14, WS_TABSTOP),
    qx::AutoCheckBox(u"Fenêtre Trace", IDC_SEARCH_TABLE, 7, 25, 70, 10, WS_TABSTOP),
    qx::AutoCheckBox(u"Décoder Fenêtre", IDC_SEARCH_DECODED, 80, 25, 80, 10, WS_TABSTOP),
    qx::LText(u"Recherche ligne:", IDC_STATIC, 7, 42, 60, 8),
    qx::LText(u"", IDC_SEARCH_ROW_SHOWN, 68, 42, 60, 8),
    qx::PushButton(u"", IDC_SEARCH_OPTIONS, 236, 56, 18, 12, BS_BITMAP | WS_TABSTOP),
    qx::GroupBox(u"Options", IDC_SEARCH_OPTIONS_GROUP, 7, 70, 247, 96),
    qx::AutoCheckBox(u"capitalisation", IDC_SEARCH_MATCH_CASE, 14, 82, 80, 10, WS_TABSTOP),
    qx::AutoCheckBox(u"Chercher avec le curseur", IDC_SEARCH_FROM_CURSOR, 110, 82, 110, 10, WS_TABSTOP),
    qx::AutoCheckBox(u"Ligne:", IDC_SEARCH_ROWS, 14, 98, 40, 10, WS_TABSTOP),
    qx::LText(u"A partir:", IDC_STATIC, 56, 99, 30, 8),
    qx::EditText(IDC_SEARCH_FROM, 88, 97, 50, 12, ES_AUTOHSCROLL | ES_NUMBER | WS_TABSTOP),
    qx::LText(u"à:", IDC_STATIC, 150, 99, 10, 8),
    qx::EditText(IDC_SEARCH_TO, 162, 97, 50, 12, ES_AUTOHSCROLL | ES_NUMBER | WS_TABSTOP),
    qx::AutoCheckBox(u"colonne:", IDC_SEARCH_ONE_COLUMN, 14, 116, 50, 10, WS_TABSTOP),
    qx::ComboBox(IDC_SEARCH_COLUMN, 88, 114, 124, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP),
    qx::AutoCheckBox(u"Searching for defined filter", IDC_SEARCH_FILTER, 14, 134, 110, 10, WS_TABSTOP),
    qx::PushButton(u"Nouveau", IDC_SEARCH_FILTER_NEW, 130, 132, 44, 14, WS_TABSTOP),
    qx::PushButton(u"...", IDC_SEARCH_FILTER_OPEN, 178, 132, 20, 14, WS_TABSTOP),
    qx::LText(u"", IDC_SEARCH_FILTER_NAME, 14, 150, 230, 8, SS_PATHELLIPSIS),
};
// Enter triggers the default button, IDC_SEARCH_NEXT. Esc and the caption's close box send
// IDCANCEL while the close button sends IDC_SEARCH_CLOSE, so closing has to be handled under both
// ids.
const qx::DialogTemplate kSearch{
    .style = DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .cx = 262, .cy = 172, .caption = u"Chercher", .items = kSearchItems,
};
QX_DIALOG(IDD_TRACE_SEARCH, kSearch);

// The rich edit library must be loaded before this dialog is created, because it registers the
// class of the first control. ES_READONLY blocks typing only; text can still be streamed in by the
// program.
const qx::DialogItem kDecodeItems[] = {
    qx::Control(u"", IDC_DECODE_TEXT, RICHEDIT_CLASSW,
                WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                7, 7, 306, 180),
    qx::DefPushButton(u"Fermer", IDOK, 7, 194, 50, 14, WS_TABSTOP),
    qx::PushButton(u"Precedent", IDC_DECODE_PREVIOUS, 135, 194, 50, 14, WS_TABSTOP),
    qx::PushButton(u"Suivant", IDC_DECODE_NEXT, 263, 194, 50, 14, WS_TABSTOP),
};
// WS_THICKFRAME lets the user resize the window, but the template fixes only the starting layout:
// 7 + 306 + 7 gives the width of 320. Moving the controls afterwards is up to the dialog's code.
const qx::DialogTemplate kDecode{
    .style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME,
    .cx = 320, .cy = 215, .caption = u"Decodage", .items = kDecodeItems,
};
QX_DIALOG(IDD_DECODE_WINDOW, kDecode);

const qx::DialogItem kManualItems[] = {
    qx::LText(u"Veuiller entrer les données pour estimation:", IDC_STATIC, 7, 7, 200, 8),
    qx::LText(u"(Forme: xx xx xx ..., xx)", IDC_STATIC, 7, 17, 200, 8),
    qx::EditText(IDC_MANUAL_TEXT, 7, 29, 250, 12, ES_AUTOHSCROLL | WS_TABSTOP),
    qx::AutoRadioButton(u"N->U", IDC_MANUAL_NU, 7, 47, 40, 10, WS_GROUP | WS_TABSTOP),
    qx::AutoRadioButton(u"U->N", IDC_MANUAL_UN, 57, 47, 40, 10),
    qx::DefPushButton(u"OK", IDOK, 147, 62, 50, 14, WS_TABSTOP | WS_GROUP),
    qx::PushButton(u"Annuler", IDCANCEL, 207, 62, 50, 14, WS_TABSTOP),
};
// WS_GROUP on the OK button ends the group of the two direction buttons, as the edit field does in
// the export dialog.
const qx::DialogTemplate kManual{
    .style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .cx = 264, .cy = 82, .caption = u"Entrée manuelle des données:", .items = kManualItems,
};
QX_DIALOG(IDD_MANUAL_INPUT, kManual);

// The not-found text has one %s for a string argument, and a reworded version must keep exactly
// that one. The two literals of the filter message join into one string, so the blank before the
// closing quote is needed.
const qx::StringTableEntry kDecodeStrings[] = {
    {IDS_EXPORT_DONE, u"Fichier cree sans erreur."},
    {IDS_EXPORT_FAILED, u"Une erreur est intervenue durant exportation."},
    {IDS_SEARCH_NOT_FOUND, u"Cannot find the string  '%s'."},
    {IDS_SEARCH_NO_FILTER, u"You must load at first an available filter or define a new filter before you can "
                           u"search for it."},
    {IDS_SEARCH_FILTER_NOT_FOUND, u"To the defined filter no data record could be found."},
};
QX_STRING_TABLE(kDecodeStrings);
// clang-format on

} // namespace
