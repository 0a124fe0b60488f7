// The resources of the folder CSV export and of the progress windows: the
// export dialog, the two progress templates and their texts, and the titles
// of the save dialog for uploaded files.
#include "exporthmptocsvmain.h"
#include "exporthmptocsvprogress.h"
#include "folderexport.h"
#include "traceview_uploads.h"
#include "uploadprogress.h"

#include <windows.h>

// Does nothing when run; a reference to it makes the linker keep this object file and its
// resources when they come from a static library.
void ExportHmpToCsvResourcesLinked() {}

namespace {

// A child control created hidden and disabled.
constexpr qx::DialogItem HiddenButton(LPCWSTR text, int id, int x, int y, int cx, int cy) {
    // The style lacks WS_VISIBLE and carries WS_DISABLED, so code has to both show and enable the
    // button before it can be used.
    return qx::DialogItem{u"Button", text,      id, WS_CHILD | WS_TABSTOP | WS_DISABLED, (short)x, (short)y,
                          (short)cx, (short)cy, 0};
}

// clang-format off
const qx::DialogItem kExportHmpItems[] = {
    qx::LText(u"Entrer le chemin et le fichier de destination:", IDC_STATIC, 7, 7, 240, 8),
    qx::LText(u"Dossier avec fichiers de mesure:", IDC_STATIC, 7, 22, 200, 8),
    qx::LText(u"", IDC_EXPORT_SOURCE, 7, 32, 220, 10, SS_SUNKEN),
    qx::PushButton(u"...", IDC_EXPORT_SOURCE_BROWSE, 230, 31, 20, 12),
    qx::LText(u"Dossier de destination:", IDC_STATIC, 7, 48, 200, 8),
    qx::LText(u"", IDC_EXPORT_DESTINATION, 7, 58, 220, 10, SS_SUNKEN),
    qx::PushButton(u"...", IDC_EXPORT_DESTINATION_BROWSE, 230, 57, 20, 12),
    qx::AutoCheckBox(u"Incluant sous-dossiers", IDC_EXPORT_SUBFOLDERS, 7, 75, 150, 10, WS_TABSTOP),
    qx::DefPushButton(u"Export", IDOK, 60, 92, 60, 14),
    qx::PushButton(u"Annuler", IDCANCEL, 136, 92, 60, 14),
};
// The two folder fields are static texts that cannot be typed into; their folders come from the
// "..." buttons or from code. Export carries IDOK and is the default button, so Return starts it.
const qx::DialogTemplate kExportHmpTemplate{
    .style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .cx = 257, .cy = 113,
    .caption = u"Export protocoles de mesure au format CSV",
    .items = kExportHmpItems,
};
QX_DIALOG(IDD_EXPORT_HMP_MAIN, kExportHmpTemplate);

// Both progress templates below use this list, so a change here reaches the export and the upload
// window alike. Accepter lies exactly on Annuler (85, 60, 50 x 14): hide the one before showing
// the other.
const qx::DialogItem kProgressItems[] = {
    qx::LText(u"", IDC_PROGRESS_STATUS, 7, 7, 206, 16),
    qx::Control(u"", IDC_PROGRESS_BAR, PROGRESS_CLASSW, WS_BORDER, 7, 26, 206, 10),
    qx::LText(u"", IDC_PROGRESS_ERROR, 7, 40, 206, 16),
    qx::PushButton(u"Annuler", IDCANCEL, 85, 60, 50, 14),
    HiddenButton(u"Accepter", IDC_PROGRESS_ACCEPT, 85, 60, 50, 14),
};
// Without WS_SYSMENU the caption has no close box. WS_VISIBLE makes the window appear on creation,
// without a separate call to show it.
const qx::DialogTemplate kExportProgress{
    .style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_VISIBLE,
    .cx = 220, .cy = 80,
    .caption = u"Export protocoles de mesure",
    .items = kProgressItems,
};
QX_DIALOG(IDD_EXPORT_HMP_PROGRESS, kExportProgress);
const qx::DialogTemplate kUploadProgress{
    .style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_VISIBLE,
    .cx = 220, .cy = 80,
    .caption = u"Chargement fichier Zodov",
    .items = kProgressItems,
};
QX_DIALOG(IDD_UPLOAD_PROGRESS, kUploadProgress);

// IDS_UPLOAD_MISSING takes the number of missing blocks and IDS_EXPORT_HMP_DONE the number of
// exported files, each as one %d integer. The other texts have no placeholder, so a literal
// percent sign added to these two would have to be doubled.
const qx::StringTableEntry kExportStrings[] = {
    {IDS_EXPORT_HMP_RUNNING, u"Export fichiers hmp au format csv..."},
    {IDS_UPLOAD_RUNNING, u"Chargement du fichier LOG de l'Zodov! Veuillez patienter..."},
    {IDS_UPLOAD_SAVE_WAN, u"Save LOG file (ADSL/WAN side) as..."},
    {IDS_UPLOAD_SAVE_LAN, u"Save LOG file (Ethernet/LAN side) as..."},
    {IDS_UPLOAD_SAVE_NO_NETWORK, u"Save LOG file (no network) as..."},
    {IDS_UPLOAD_SAVE_FILE, u"Save uploaded file as..."},
    {IDS_UPLOAD_MISSING, u"Error: Not all blocks are received, %d blocks missing!"},
    {IDS_EXPORT_HMP_DONE, u"%d fichiers exportés vers format csv."},
};
QX_STRING_TABLE(kExportStrings);
// clang-format on

} // namespace
