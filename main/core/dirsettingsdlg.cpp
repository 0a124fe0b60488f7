/*
 * Lets the user choose four folders and hands them back only when the dialog is confirmed. Run
 * copies the caller's strings into members, the folder buttons change those members, and the
 * static texts are refreshed from them. A cancelled dialog therefore leaves the caller's values as
 * they were.
 */
#include "dirsettingsdlg.h"

#include "optiondlg_ids.h"
#include "pathtext.h"

#include <PathDialog.h>

#include <utility>

namespace {

// clang-format off
const qx::DialogItem kDirSettingsItems[] = {
    qx::LText(u"Veuillez entrer les répertoires standards.", IDC_STATIC, 7, 7, 230, 8),
    qx::LText(u"Répertoire fichier de trace :", IDC_STATIC, 7, 24, 230, 8),
    qx::LText(u"", IDC_DIR_QTF, 7, 34, 210, 10, SS_SUNKEN | SS_PATHELLIPSIS),
    qx::PushButton(u"...", IDC_DIR_QTF_BROWSE, 220, 33, 17, 12),
    qx::LText(u"Répertoire des mesures de protocole:", IDC_STATIC, 7, 50, 230, 8),
    qx::LText(u"", IDC_DIR_HMP, 7, 60, 210, 10, SS_SUNKEN | SS_PATHELLIPSIS),
    qx::PushButton(u"...", IDC_DIR_HMP_BROWSE, 220, 59, 17, 12),
    qx::LText(u"Directory fichier Configuration:", IDC_STATIC, 7, 76, 230, 8),
    qx::LText(u"", IDC_DIR_HCN, 7, 86, 210, 10, SS_SUNKEN | SS_PATHELLIPSIS),
    qx::PushButton(u"...", IDC_DIR_HCN_BROWSE, 220, 85, 17, 12),
    qx::LText(u"Répertoire filtre:", IDC_STATIC, 7, 102, 230, 8),
    qx::LText(u"", IDC_DIR_FLT, 7, 112, 210, 10, SS_SUNKEN | SS_PATHELLIPSIS),
    qx::PushButton(u"...", IDC_DIR_FLT_BROWSE, 220, 111, 17, 12),
    qx::LText(u"Note: Ces répertoires doivent exister!", IDC_STATIC, 7, 130, 230, 8),
    qx::DefPushButton(u"OK", IDOK, 133, 146, 50, 14),
    qx::PushButton(u"Annuler", IDCANCEL, 187, 146, 50, 14),
};
const qx::DialogTemplate kDirSettingsTemplate{
    .style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
    .cx = 244, .cy = 167, .caption = u"Répertoires standards", .items = kDirSettingsItems,
};
QX_DIALOG(IDD_STANDARD_DIRS, kDirSettingsTemplate);
// clang-format on

bool IsExistingDirectory(const CString& path) {
    DWORD a = ::GetFileAttributesW(path);
    // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit included, so it must be ruled
    // out before that bit is tested.
    return !path.IsEmpty() && a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

// On cancel chosen is left untouched, so callers must look at the result before they use it.
BOOL PickFolder(CWnd* pParent, const CString& current, CString& chosen) {
    CPathDialog dlg(nullptr, nullptr, IsExistingDirectory(current) ? current.GetString() : nullptr, pParent);
    if (dlg.DoModal() != IDOK) return FALSE;
    chosen = dlg.GetPathName();
    return TRUE;
}

// ON_COMMAND_EX passes the button's id to the handler, which lets one OnBrowse serve all four
// buttons.
BEGIN_MESSAGE_MAP(CStandardDir, CDialog)
ON_COMMAND_EX(IDC_DIR_QTF_BROWSE, OnBrowse)
ON_COMMAND_EX(IDC_DIR_HMP_BROWSE, OnBrowse)
ON_COMMAND_EX(IDC_DIR_HCN_BROWSE, OnBrowse)
ON_COMMAND_EX(IDC_DIR_FLT_BROWSE, OnBrowse)
END_MESSAGE_MAP()

CStandardDir::CStandardDir(CWnd* pParent) : CDialog(IDD_STANDARD_DIRS, pParent) {}

void CStandardDir::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // The fields only show the folders ("/" between their parts); the
    // values change through the folder buttons.
    if (pDX->m_bSaveAndValidate) return;
    const std::pair<int, const CString*> fields[] = {{IDC_DIR_QTF, &m_strQtf},
                                                     {IDC_DIR_HMP, &m_strHmp},
                                                     {IDC_DIR_HCN, &m_strHcn},
                                                     {IDC_DIR_FLT, &m_strFlt}};
    for (const auto& [id, value] : fields)
        SetDlgItemText(id, ShownPath(*value));
}

// The dialog opens with the keys on OK, its default button: Return confirms
// the folders shown, and a folder button runs only when the user picks it.
BOOL CStandardDir::OnInitDialog() {
    CDialog::OnInitDialog();
    GotoDlgCtrl(GetDlgItem(IDOK));
    // FALSE tells the dialog manager that the focus is already set; with TRUE it would move it to
    // the first control that takes it, a folder button.
    return FALSE;
}

// Maps a folder button to the member it edits. A new folder needs a case here, a message map
// entry, a row in DoDataExchange and a copy each way in Run.
CString* CStandardDir::ValueOf(UINT nButton) {
    switch (nButton) {
    case IDC_DIR_QTF_BROWSE:
        return &m_strQtf;
    case IDC_DIR_HMP_BROWSE:
        return &m_strHmp;
    case IDC_DIR_HCN_BROWSE:
        return &m_strHcn;
    case IDC_DIR_FLT_BROWSE:
        return &m_strFlt;
    }
    return nullptr;
}

BOOL CStandardDir::OnBrowse(UINT nID) {
    CString* value = ValueOf(nID);
    CString chosen;
    if (value && PickFolder(this, *value, chosen)) {
        *value = chosen;
        // FALSE moves data from the members to the controls, so the new folder shows at once.
        UpdateData(FALSE);
    }
    // TRUE ends the routing of the command, also when the user cancelled the folder dialog.
    return TRUE;
}

// The parameters start with the hmp folder while the members start with qtf. All four are plain
// CString references, so the compiler does not notice two swapped arguments.
int CStandardDir::Run(CString& hmpDir, CString& qtfDir, CString& hcnDir, CString& fltDir) {
    m_strHmp = hmpDir;
    m_strQtf = qtfDir;
    m_strHcn = hcnDir;
    m_strFlt = fltDir;
    int result = (int)DoModal();
    if (result != IDOK) return result;
    hmpDir = m_strHmp;
    qtfDir = m_strQtf;
    hcnDir = m_strHcn;
    fltDir = m_strFlt;
    return result;
}
