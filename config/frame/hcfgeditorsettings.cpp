/*
 * Reads the editor's string settings from one machine-wide registry key, falling back to the
 * caller's default, and gets the password filler digits through the same read.
 */
#include "hcfgeditorsettings.h"

#include <vector>

const WCHAR kHcfgEditorSettingsKey[] =
    u"SOFTWARE\\Tarvo GmbH Vornel\\Quorix(Plovex)\\3.44.0\\CHcfgDefaultDlg";

CString HcfgReadEditorSetting(LPCWSTR pszName, LPCWSTR pszDefault) {
    HKEY key = nullptr;
    if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, kHcfgEditorSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return pszDefault;
    CString value = pszDefault;
    DWORD type = 0, cb = 0;
    if (RegQueryValueEx(key, pszName, nullptr, &type, nullptr, &cb) == ERROR_SUCCESS && type == REG_SZ &&
        cb >= sizeof(WCHAR)) {
        // The first query only yields the size in bytes. The extra zeroed element ends the text
        // even if it was stored without a terminator: 16 bytes give 9 elements.
        std::vector<WCHAR> text(cb / sizeof(WCHAR) + 1, 0);
        if (RegQueryValueEx(key, pszName, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &cb) ==
                ERROR_SUCCESS &&
            text[0] != 0)
            value = text.data();
    }
    RegCloseKey(key);
    return value;
}

CString HcfgPasswordFiller() {
    return HcfgReadEditorSetting(u"PasswordFiller", HCFG_PASSWORD_FILLER);
}
