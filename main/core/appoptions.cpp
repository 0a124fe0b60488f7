// The application's option commands: automatic saving, the standard
// directories and the about box.
#include "aboutdlg.h"
#include "autosavedlg.h"
#include "dirsettingsdlg.h"
#include "pathtext.h"
#include "resource.h"
#include "utilities.h"
#include "zodovmdi.h"

#include "win/registry.h"
#include "win/registry_failures.h"

#include <algorithm>
#include <climits>
#include <cstring>

// Shows one message for each failure taken from the registry layer and returns TRUE when there was
// none. The option commands call it after their batch has closed, so that errors from the closing
// are included.
BOOL CZodovMDIApp::TellSettingsNotWritten() {
    const std::vector<qx::RegistryWriteFailure> failures = qx::TakeRegistryWriteFailures();
    for (const qx::RegistryWriteFailure& failure : failures) {
        CString format, text;
        format.LoadString(IDS_SETTINGS_NOT_WRITTEN);
        text.Format(format, ShownPath(failure.file.c_str()).GetString(),
                    SystemErrorText(failure.error).GetString());
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
    return failures.empty();
}

void CZodovMDIApp::OnAutoSaveSettings() {
    BOOL frameEnable = m_dwAutoSaveFrameEnable != 0;
    BOOL timeEnable = m_dwAutoSaveTimeEnabled != 0;
    // Limited before the cast, because a larger DWORD would turn negative: 3000000000 becomes
    // 2147483647 instead of -1294967296.
    int frameNo = (int)std::min<DWORD>(m_dwAutoSaveFrameNo, INT_MAX);
    unsigned hours = m_dwAutoSaveTimeHour, days = m_dwAutoSaveTimeDay;
    CString path = m_strAutoSavePath;
    __time64_t time = 0;
    static_assert(sizeof time == sizeof m_dwAutoSaveTime);
    // The time is kept as two DWORDs; copying the bytes avoids reading them through a pointer of
    // another type. The assertion guards the equal sizes this needs.
    memcpy(&time, m_dwAutoSaveTime, sizeof time);
    // Settings that cannot be written are told, and the dialog comes back
    // with the user's choices: OK again, or Cancel keeps what is in force.
    for (;;) {
        CTrcASaveDlg dlg(m_pMainWnd);
        if (dlg.Run(frameEnable, path, frameNo, timeEnable, hours, days, time) != IDOK) return;
        DWORD when[2];
        memcpy(when, &time, sizeof when);
        // A failure of this write is told, whatever failed before it.
        qx::RearmRegistryWriteFailures();
        CRegStorage reg;
        BOOL written = reg.Open(FALSE) && reg.OpenSubKey(u"AutoSave");
        {
            qx::RegistryWriteBatch batch;
            written = written && reg.WriteDword(u"AutoSaveFrameEnable", frameEnable ? 1 : 0) &&
                      reg.WriteString(u"AutoSavePath", path) && reg.WriteDword(u"AutoSaveFrameNo", (DWORD)frameNo) &&
                      reg.WriteDword(u"AutoSaveTimeEnabled", timeEnable ? 1 : 0) &&
                      reg.WriteDword(u"AutoSaveTimeHour", hours) && reg.WriteDword(u"AutoSaveTimeDay", days) &&
                      reg.WriteBinary(u"AutoSaveTime", when, sizeof when);
            // Close stands before the && so that it runs even when a write has already failed;
            // swapping the operands would skip it.
            written = batch.Close() == ERROR_SUCCESS && written;
        }
        // The telling comes first in the condition, so recorded failures are shown whatever
        // written holds.
        if (!TellSettingsNotWritten() || !written) continue;
        // The members change only after a successful write, which keeps the running settings in
        // step with the stored ones.
        m_dwAutoSaveFrameEnable = frameEnable ? 1 : 0;
        m_strAutoSavePath = path;
        m_dwAutoSaveFrameNo = (DWORD)frameNo;
        m_dwAutoSaveTimeEnabled = timeEnable ? 1 : 0;
        m_dwAutoSaveTimeHour = hours;
        m_dwAutoSaveTimeDay = days;
        memcpy(m_dwAutoSaveTime, when, sizeof when);
        return;
    }
}

void CZodovMDIApp::OnStandardDirectories() {
    // The dialog works on copies, so Cancel leaves the directories in force, even after a failed
    // attempt to write them.
    CString hmp = m_strHmpDir, qtf = m_strQtfDir, hcn = m_strHcnDir, flt = m_strFltDir;
    for (;;) {
        CStandardDir dlg(m_pMainWnd);
        // All four arguments are strings, so a swapped pair would still compile; the order here is
        // hmp, qtf, hcn, flt, while the writes below go by value name.
        if (dlg.Run(hmp, qtf, hcn, flt) != IDOK) return;
        qx::RearmRegistryWriteFailures();
        CRegStorage reg;
        BOOL written = reg.Open(FALSE) && reg.OpenSubKey(u"Directory");
        {
            qx::RegistryWriteBatch batch;
            written = written && reg.WriteString(u"HmpDir", hmp) && reg.WriteString(u"HcnDir", hcn) &&
                      reg.WriteString(u"QtfDir", qtf) && reg.WriteString(u"FltDir", flt);
            written = batch.Close() == ERROR_SUCCESS && written;
        }
        if (!TellSettingsNotWritten() || !written) continue;
        // From here on OpenWithDialog and SaveAllResults start in the new folders.
        m_strHmpDir = hmp;
        m_strQtfDir = qtf;
        m_strHcnDir = hcn;
        m_strFltDir = flt;
        return;
    }
}

void CZodovMDIApp::OnAppAbout() {
    CAboutDlg dlg(m_pMainWnd);
    dlg.DoModal();
}
