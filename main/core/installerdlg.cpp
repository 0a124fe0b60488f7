#include "installerdlg.h"

#include "resource.h"

namespace {

CString LineName(int n) {
    CString name;
    name.Format(u"Installer%d", n);
    return name;
}

} // namespace

CAInstallerDlg::CAInstallerDlg(CWnd* pParent) : CDialog(IDD_INSTALLER, pParent) {}

void CAInstallerDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    for (int i = 0; i < kInstallerLines; ++i)
        DDX_Text(pDX, IDC_INSTALLER_LINE0 + i, m_strLine[i]);
}

BOOL CAInstallerDlg::StoreLines(CRegStorage& reg, const CString (&lines)[kInstallerLines]) {
    if (!reg.OpenSubKey(u"Installer")) return FALSE;
    BOOL ok = TRUE;
    for (int i = 0; i < kInstallerLines; ++i)
        ok &= reg.WriteString(LineName(i), lines[i].IsEmpty() ? u"-" : (LPCTSTR)lines[i]);
    return ok;
}

int CAInstallerDlg::ReadLines(CRegStorage& reg, CString (&lines)[kInstallerLines]) {
    if (!reg.OpenSubKey(u"Installer")) return 0;
    int found = 0;
    for (int i = 0; i < kInstallerLines; ++i) {
        CString line;
        if (!reg.ReadString(LineName(i), line)) continue;
        ++found;
        lines[i] = line == u"-" ? CString() : line;
    }
    return found;
}
