/*
 * Shows a modal dialog for a source folder, a destination folder and a subfolder choice. Run
 * copies the caller's values into the members, data exchange moves them between members and
 * controls, and the browse handlers replace folders in between. The caller's variables change only
 * when the dialog ends with IDOK, so a folder picked before a cancel is dropped with the dialog.
 */
#include "exporthmptocsvmain.h"

#include "pathtext.h"

#include <kits/path_dialog.h>

void ExportHmpToCsvResourcesLinked();

BEGIN_MESSAGE_MAP(CExportHmpToCsvMain, CDialog)
ON_BN_CLICKED(IDC_EXPORT_SOURCE_BROWSE, OnBrowseSource)
ON_BN_CLICKED(IDC_EXPORT_DESTINATION_BROWSE, OnBrowseDestination)
END_MESSAGE_MAP()

int CExportHmpToCsvMain::Run(CString& source, CString& destination, int& includeSubfolders) {
    ExportHmpToCsvResourcesLinked();
    m_strSource = source;
    m_strDestination = destination;
    // Any nonzero value becomes 1, since a check box also has a third state, 2, which DDX_Check
    // would try to set.
    m_nSubfolders = includeSubfolders ? 1 : 0;
    const int result = (int)DoModal();
    if (result == IDOK) {
        source = m_strSource;
        destination = m_strDestination;
        includeSubfolders = m_nSubfolders;
    }
    return result;
}

BOOL CExportHmpToCsvMain::OnInitDialog() {
    CDialog::OnInitDialog();
    UpdateData(FALSE);
    return TRUE;
}

void CExportHmpToCsvMain::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    DDX_PathText(pDX, IDC_EXPORT_SOURCE, m_strSource);
    DDX_PathText(pDX, IDC_EXPORT_DESTINATION, m_strDestination);
    DDX_Check(pDX, IDC_EXPORT_SUBFOLDERS, m_nSubfolders);
}

BOOL CExportHmpToCsvMain::ChooseFolder(LPCTSTR instruction, const CString& start, CString& chosen) {
    CPathDialog dialog(u"Multi export HMP files to CSV files", instruction, start, this);
    if (dialog.DoModal() != IDOK) return FALSE;
    chosen = dialog.GetPathName();
    return TRUE;
}

void CExportHmpToCsvMain::OnBrowseSource() {
    // Reads the controls first: the UpdateData(FALSE) below writes every field back and would
    // otherwise undo typed paths or a changed check box.
    UpdateData(TRUE);
    CString chosen;
    if (!ChooseFolder(u"Select queue folder for export", m_strSource, chosen)) return;
    // The destination follows the source.
    m_strSource = m_strDestination = chosen;
    UpdateData(FALSE);
}

void CExportHmpToCsvMain::OnBrowseDestination() {
    UpdateData(TRUE);
    CString chosen;
    if (!ChooseFolder(u"Select destination folder for export", m_strDestination, chosen)) return;
    m_strDestination = chosen;
    UpdateData(FALSE);
}
