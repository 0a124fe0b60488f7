#include "installerdlg.h"

#include "resource.h"

#include "win/registry_store.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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

CAInstallerDlg::AskingTurn::AskingTurn() {
    // A lock on a file beside the settings store; the system drops it with
    // the process, also when it ends without closing the dialog.
    const std::string path = qx::reg::RegistryDir() + "/installer-address.lock";
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0) return; // no place for the lock: nothing to share the question with
    int rc;
    while ((rc = ::flock(m_fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        m_bTaken = errno != EWOULDBLOCK;
        ::close(m_fd);
        m_fd = -1;
    }
}

CAInstallerDlg::AskingTurn::~AskingTurn() {
    if (m_fd >= 0) ::close(m_fd);
}
