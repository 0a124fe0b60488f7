/*
 * Opens the settings key and reads or writes single DWORD values in it; the caller owns the handle
 * and closes it with RegCloseKey.
 */
#include "remotekey.h"

#include "hxctrlapp.h"

HKEY OpenRemoteKey() {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, ZODOV_REMOTE_KEY, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                        &key, nullptr) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

BOOL ReadRemoteDword(HKEY key, LPCWSTR name, DWORD* value) {
    DWORD type = 0, read = 0, size = sizeof(read);
    // Reading into a local leaves *value untouched on failure; larger data already fails in the
    // call, shorter data at the size test.
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&read), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof(read))
        return FALSE;
    *value = read;
    return TRUE;
}

BOOL WriteRemoteDword(HKEY key, LPCWSTR name, DWORD value) {
    return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value)) ==
           ERROR_SUCCESS;
}
