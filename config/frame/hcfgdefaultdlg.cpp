#include "hcfgdefaultdlg.h"

#include "mfc/ddx.h"

#include "kits/path_dialog.h"

namespace {
constexpr int kBrowseIcon = 140;
// The tree options, in the order of their numbers.
const LPCWSTR kTreeOptions[] = {
    u"Show files and current configuration",
    u"Show file confugurations only",
    u"Show current configuration only",
};
} // namespace

BEGIN_MESSAGE_MAP(CHcfgDefaultDlg, CHcfgNodeDialog)
ON_BN_CLICKED(CHcfgDefaultDlg::IDC_BROWSE, OnBrowse)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CHcfgDefaultDlg::CHcfgDefaultDlg(CWnd* pParent) : CHcfgNodeDialog(IDD, pParent) {}

void CHcfgDefaultDlg::DoDataExchange(CDataExchange* pDX) {
    CHcfgNodeDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TREE_OPTION, m_TreeOption);
    DDX_Control(pDX, IDC_BROWSE, m_Browse);
    DDX_Control(pDX, IDC_DIRECTORY, m_Path);
}

BOOL CHcfgDefaultDlg::OnInitDialog() {
    CHcfgNodeDialog::OnInitDialog();
    m_Browse.SetIcon(kBrowseIcon);
    for (LPCWSTR option : kTreeOptions)
        m_TreeOption.AddString(option);
    // Folders only: a configuration directory is never a file.
    m_Path.m_bAcceptFiles = FALSE;
    m_Path.LoadHistory(HCFG_OPTIONS_KEY, HCFG_OPTIONS_PATH);
    m_TreeOption.LoadHistory(HCFG_OPTIONS_KEY, HCFG_OPTIONS_TREE_OPTION);
    return TRUE;
}

void CHcfgDefaultDlg::OnBrowse() {
    UpdateData(TRUE);
    // The page's window owns the browser, so that it locks the editor and
    // stays in front of it.
    CPathDialog dialog(nullptr, nullptr, m_Path.ShownFolder(), this);
    if (dialog.DoModal() == IDOK) ChooseFolder(dialog.GetPathName());
}

void CHcfgDefaultDlg::ChooseFolder(const CString& folder) {
    m_Path.SetHistoryPath(folder);
    UpdateData(FALSE);
}

void CHcfgDefaultDlg::OnDestroy() {
    CHcfgNodeDialog::OnDestroy();
    m_Path.SaveHistory(HCFG_OPTIONS_KEY, HCFG_OPTIONS_PATH);
    m_TreeOption.SaveHistory(HCFG_OPTIONS_KEY, HCFG_OPTIONS_TREE_OPTION);
}
