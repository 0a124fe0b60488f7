/*
 * Reports settings that could not be saved and damaged stores that were set aside, one message box
 * for each. At the program's end, held changes are retried, the rest is dropped, and only then is
 * the user told. The telling goes to the registered teller, or to the framework's texts when there
 * is none.
 */
#include "mfc/settings_told.h"

#include "mfc/winapp.h"
#include "win/registry.h"
#include "win/registry_failures.h"

#include <atomic>
#include <vector>

namespace {

std::atomic<qx::SettingsTeller> g_teller{nullptr};

// An error outside the three cases reads as access denied, so each failure gets a reason.
UINT ReasonText(DWORD error) {
    switch (error) {
    case ERROR_SHARING_VIOLATION:
        return AFX_IDS_SETTINGS_IN_USE;
    case ERROR_DISK_FULL:
        return AFX_IDS_SETTINGS_DISK_FULL;
    case ERROR_LOCK_FAILED:
        return AFX_IDS_SETTINGS_NO_LOCKS;
    default:
        return AFX_IDS_SETTINGS_ACCESS_DENIED;
    }
}

BOOL TellWithFrameworkTexts() {
    // Both lists are taken before the first box opens, because a message box runs a message loop
    // in which other code can run.
    const std::vector<qx::RegistrySetAside> asides = qx::TakeRegistrySetAsides();
    const std::vector<qx::RegistryWriteFailure> failures = qx::TakeRegistryWriteFailures();
    for (const qx::RegistrySetAside& store : asides) {
        const CString file(store.file.c_str()), why(store.reason.c_str()), aside(store.aside.c_str());
        LPCTSTR parts[] = {file, why, aside};
        CString text;
        AfxFormatStrings(text, store.aside.empty() ? AFX_IDP_SETTINGS_NOT_SET_ASIDE : AFX_IDP_SETTINGS_SET_ASIDE,
                         parts, 3);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
    for (const qx::RegistryWriteFailure& failure : failures) {
        CString why;
        why.LoadString(ReasonText(failure.error));
        CString text;
        AfxFormatString2(text, AFX_IDP_SETTINGS_NOT_WRITTEN, CString(failure.file.c_str()), why);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
    return failures.empty() && asides.empty();
}

} // namespace

namespace qx {

BOOL TellSettingsNotKept() {
    // One load serves both the null test and the call, so a concurrent SetSettingsTeller cannot
    // slip a null between them.
    if (const SettingsTeller teller = g_teller.load()) return teller();
    return TellWithFrameworkTexts();
}

SettingsTeller SetSettingsTeller(SettingsTeller teller) {
    return g_teller.exchange(teller);
}

void EndProgramSettings() {
    WriteHeldRegistryChanges();
    // What is still held is told as not kept: the program ends without it.
    ForgetHeldRegistryChanges();
    TellSettingsNotKept();
}

} // namespace qx
