/*
 * Lets the user pick one of the application's numbered window sets and then loads, saves, exports
 * or imports it. The shared base dialog lists the names so that a line's index is the set's
 * number. Each Run puts the caller's set into m_nSet, shows the dialog and acts only after IDOK.
 * The controls no longer exist when DoModal returns, so the choice and any typed name are copied
 * into members beforehand: in OnDestroy for load and save, in OnOK for export and import.
 */
#include "winsetdlgs.h"

#include "filenotwritten.h"
#include "optiondlg_ids.h"
#include "pathtext.h"
#include "zodovmdi.h"

#include <afxdlgs.h>
#include <shlobj.h>

namespace {

// clang-format off
const qx::DialogItem kLoadItems[] = {
    qx::ListBox(IDC_WINSET_LIST, 7, 7, 150, 100, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
    qx::DefPushButton(u"OK", IDOK, 164, 7, 50, 14),
    qx::PushButton(u"Annuler", IDCANCEL, 164, 25, 50, 14),
};
const qx::DialogTemplate kLoad{
    .style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .cx = 221, .cy = 114, .caption = u"Charger parametres", .items = kLoadItems,
};
QX_DIALOG(IDD_LOAD_WINSET, kLoad);

const qx::DialogItem kSaveItems[] = {
    qx::ListBox(IDC_WINSET_LIST, 7, 7, 150, 86, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
    qx::LText(u"Nom", IDC_STATIC, 7, 98, 20, 8),
    qx::EditText(IDC_WINSET_NAME, 30, 96, 127, 12, ES_AUTOHSCROLL | WS_TABSTOP),
    qx::DefPushButton(u"OK", IDOK, 164, 7, 50, 14),
    qx::PushButton(u"Annuler", IDCANCEL, 164, 25, 50, 14),
};
const qx::DialogTemplate kSave{
    .style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .cx = 221, .cy = 114, .caption = u"Sauvegarde parametre", .items = kSaveItems,
};
QX_DIALOG(IDD_SAVE_WINSET, kSave);

// This template has no IDC_WINSET_NAME edit, so m_bHasNameEdit stays FALSE and the base dialog
// skips its name handling.
const qx::DialogItem kExportWinsetItems[] = {
    qx::ListBox(IDC_WINSET_LIST, 7, 7, 150, 80, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
    qx::LText(u"Fichier:", IDC_STATIC, 7, 94, 30, 8),
    qx::LText(u"", IDC_WINSET_FILE, 38, 94, 100, 8, SS_PATHELLIPSIS),
    qx::PushButton(u"...", IDC_WINSET_BROWSE, 140, 92, 17, 12),
    qx::DefPushButton(u"OK", IDOK, 164, 7, 50, 14),
    qx::PushButton(u"Annuler", IDCANCEL, 164, 25, 50, 14),
};
const qx::DialogTemplate kExportWinsetTemplate{
    .style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .cx = 221, .cy = 112, .caption = u"Exporter parametres", .items = kExportWinsetItems,
};
QX_DIALOG(IDD_EXPORT_WINSET, kExportWinsetTemplate);

const qx::DialogItem kImportItems[] = {
    qx::LText(u"Fichier:", IDC_STATIC, 7, 9, 30, 8),
    qx::LText(u"", IDC_WINSET_FILE, 38, 9, 100, 8, SS_PATHELLIPSIS),
    qx::PushButton(u"...", IDC_WINSET_BROWSE, 140, 7, 17, 12),
    qx::LText(u"importer:", IDC_STATIC, 7, 26, 30, 8),
    qx::EditText(IDC_WINSET_NAME, 38, 24, 119, 12, ES_AUTOHSCROLL | WS_TABSTOP),
    qx::LText(u"under the setting:", IDC_STATIC, 7, 42, 80, 8),
    qx::ListBox(IDC_WINSET_LIST, 7, 52, 150, 60, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP),
    qx::DefPushButton(u"OK", IDOK, 164, 7, 50, 14),
    qx::PushButton(u"Annuler", IDCANCEL, 164, 25, 50, 14),
};
const qx::DialogTemplate kImport{
    .style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .cx = 221, .cy = 119, .caption = u"Importer parametres", .items = kImportItems,
};
QX_DIALOG(IDD_IMPORT_WINSET, kImport);

const qx::StringTableEntry kWinSetStrings[] = {
    {IDS_SELECT_EXPORT_FILE, u"Selectionnez un fichier pour l exportation."},
    {IDS_SELECT_IMPORT_FILE, u"Selectionnez un fichier pour l importation."},
};
QX_STRING_TABLE(kWinSetStrings);
// clang-format on

constexpr int kSetLineHeight = 15;
// Pairs of label and pattern separated by bars; the double bar ends the list.
const char16_t kSetFileFilter[] = u"Registry Files (*.reg)|*.reg|All Files (*.*)|*.*||";

// The count is limited while still unsigned, so a huge m_dwMaxSet becomes kMaxWindowSets and not a
// negative int. The limit also keeps the list within the range that SetName accepts.
int SetCount() {
    CZodovMDIApp* app = ZodovApp();
    return app ? (int)std::min<DWORD>(app->m_dwMaxSet, kMaxWindowSets) : 0;
}

CString SetName(int n) {
    CZodovMDIApp* app = ZodovApp();
    // Without an application or with a number out of range the name is empty, so callers need no
    // check of their own.
    return app && n >= 0 && n < kMaxWindowSets ? app->m_strSetNames[n] : CString();
}

} // namespace

// ---- the list of sets ---------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CWinSetListDlg, CDialog)
ON_LBN_SELCHANGE(IDC_WINSET_LIST, OnSelChange)
END_MESSAGE_MAP()

BOOL CWinSetListDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // When the list cannot be attached, m_list has no window and SelectedSet falls back to the
    // preselected set.
    if (!m_list.SubclassDlgItem(IDC_WINSET_LIST, this)) return TRUE;
    // The list boxes do not have LBS_SORT, so line n remains set n. Sorting them would make
    // SelectedSet return the wrong number.
    for (int n = 0; n < SetCount(); ++n)
        m_list.AddString(SetName(n));
    m_list.SetItemHeight(0, kSetLineHeight);
    // A set beyond the listed ones selects no line, and SelectedSet then still returns m_nSet.
    m_list.SetCurSel(m_nSet);
    m_bHasNameEdit = GetDlgItem(IDC_WINSET_NAME) != nullptr;
    // Filled here because selecting a line by code sends no LBN_SELCHANGE, so OnSelChange does not
    // run for the first selection.
    if (m_bHasNameEdit) SetDlgItemText(IDC_WINSET_NAME, SetName(m_nSet));
    return TRUE;
}

int CWinSetListDlg::SelectedSet() {
    int sel = m_list.m_hWnd ? m_list.GetCurSel() : LB_ERR;
    return sel == LB_ERR ? m_nSet : sel;
}

void CWinSetListDlg::OnSelChange() {
    // Replaces whatever was typed in the name edit: a new name has to be entered after the set is
    // chosen.
    if (m_bHasNameEdit) SetDlgItemText(IDC_WINSET_NAME, SetName(SelectedSet()));
}

// ---- load -----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CLoadWinSet, CWinSetListDlg)
ON_LBN_DBLCLK(IDC_WINSET_LIST, OnDblClk)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CLoadWinSet::CLoadWinSet(CWnd* pParent) : CWinSetListDlg(IDD_LOAD_WINSET, pParent) {}

void CLoadWinSet::OnDblClk() {
    OnOK();
}

void CLoadWinSet::OnDestroy() {
    // A window gets WM_DESTROY before its children are destroyed, so the list can still be asked.
    // This also runs after "Annuler", but Run then returns without using m_nSet.
    m_nSet = SelectedSet();
    CWinSetListDlg::OnDestroy();
}

int CLoadWinSet::Run(int& set) {
    m_nSet = set;
    int result = (int)DoModal();
    // On any other result the caller's set and the active set stay unchanged.
    if (result != IDOK) return result;
    set = m_nSet;
    if (CZodovMDIApp* app = ZodovApp()) app->SetActiveWindowSet(set);
    return result;
}

// ---- save -----------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CSaveWinSet, CWinSetListDlg)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CSaveWinSet::CSaveWinSet(CWnd* pParent) : CWinSetListDlg(IDD_SAVE_WINSET, pParent) {}

void CSaveWinSet::OnDestroy() {
    m_nSet = SelectedSet();
    // Read here for the same reason as the selection: the edit is gone once DoModal returns.
    GetDlgItemText(IDC_WINSET_NAME, m_strName);
    CWinSetListDlg::OnDestroy();
}

int CSaveWinSet::Run(int& set) {
    m_nSet = set;
    int result = (int)DoModal();
    if (result != IDOK) return result;
    set = m_nSet;
    CZodovMDIApp* app = ZodovApp();
    if (!app) return result;
    app->SetActiveWindowSet(set);
    // An empty name keeps the old one. The range check is needed because set may be the caller's
    // own value, which SelectedSet returns unchecked when no line is selected.
    if (!m_strName.IsEmpty() && set >= 0 && set < kMaxWindowSets) app->m_strSetNames[set] = m_strName;
    return result;
}

// ---- export and import ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CWinSetFileDlg, CWinSetListDlg)
ON_BN_CLICKED(IDC_WINSET_BROWSE, OnBrowse)
END_MESSAGE_MAP()

CWinSetFileDlg::CWinSetFileDlg(UINT nIDTemplate, CWnd* pParent, BOOL bExport)
    : CWinSetListDlg(nIDTemplate, pParent), m_bExport(bExport) {}

CString CWinSetFileDlg::StartFolder() {
    WCHAR docs[MAX_PATH] = {};
    if (SUCCEEDED(::SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, docs))) return docs;
    return CString();
}

void CWinSetFileDlg::OnBrowse() {
    DWORD flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | (m_bExport ? OFN_OVERWRITEPROMPT : 0);
    // The first argument is TRUE for an open dialog and FALSE for a save dialog, hence the
    // negation; "reg" is added to a name typed without an extension.
    CFileDialog dlg(!m_bExport, u"reg", nullptr, flags, kSetFileFilter, this);
    CString start = StartFolder();
    // Only the pointer is stored, so start must outlive DoModal.
    dlg.m_ofn.lpstrInitialDir = start.GetString();
    if (dlg.DoModal() != IDOK) return;
    m_strFile = dlg.GetPathName();
    SetDlgItemText(IDC_WINSET_FILE, ShownPath(m_strFile));
}

void CWinSetFileDlg::OnOK() {
    // The path is taken from the label rather than from what OnBrowse stored, and TypedPath turns
    // the shown form back into a path.
    GetDlgItemText(IDC_WINSET_FILE, m_strFile);
    m_strFile = TypedPath(m_strFile);
    if (m_strFile.IsEmpty()) {
        AfxMessageBox(m_bExport ? IDS_SELECT_EXPORT_FILE : IDS_SELECT_IMPORT_FILE, MB_OK);
        // Returning without CDialog::OnOK keeps the dialog open, so the user can still choose a
        // file.
        return;
    }
    m_nSet = SelectedSet();
    if (m_bHasNameEdit) GetDlgItemText(IDC_WINSET_NAME, m_strName);
    CDialog::OnOK();
}

CExpWinSet::CExpWinSet(CWnd* pParent) : CWinSetFileDlg(IDD_EXPORT_WINSET, pParent, TRUE) {}

// The parameter set is only read: exporting another set neither changes the caller's number nor
// makes that set active.
int CExpWinSet::Run(int& set, CRegStorage& reg) {
    m_nSet = set;
    int result = (int)DoModal();
    if (result != IDOK || m_strFile.IsEmpty()) return result;
    // A file that could not be written is told; the one there stays.
    if (reg.OpenNumberedSubKey(u"Window", m_nSet) && !reg.SaveSetFile(m_strFile))
        TellFileNotWritten(m_pParentWnd, LONG(::GetLastError()), m_strFile);
    return result;
}

CImpWinSet::CImpWinSet(CWnd* pParent) : CWinSetFileDlg(IDD_IMPORT_WINSET, pParent, FALSE) {}

int CImpWinSet::Run(int& set, CRegStorage& reg, BOOL& reload) {
    // Kept because the dialog overwrites m_nSet, and the comparison at the end needs the original
    // number.
    const int passed = set;
    m_nSet = set;
    int result = (int)DoModal();
    if (result != IDOK || m_strFile.IsEmpty()) return result;
    // The set's key is opened first, since the file is loaded through the same reg object. If it
    // cannot be opened, set, reload and the names stay as they were.
    if (!reg.OpenNumberedSubKey(u"Window", m_nSet)) return result;
    // A refused file changes neither the set nor its name.
    if (!reg.LoadSetFile(m_strFile, m_strName)) return result;
    CZodovMDIApp* app = ZodovApp();
    if (app && !m_strName.IsEmpty() && m_nSet >= 0 && m_nSet < kMaxWindowSets)
        app->m_strSetNames[m_nSet] = m_strName;
    set = m_nSet;
    // Run with set 2, an import into 2 sets reload, while an import into 3 only changes set to 3.
    // As reload is not cleared here, the caller must start it at FALSE.
    if (m_nSet == passed) reload = TRUE;
    return result;
}
