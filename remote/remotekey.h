// The remote program's settings key under HKEY_LOCAL_MACHINE and its
// REG_DWORD values.
#pragma once

#include <windows.h>

// The key opened or created with read and write access; null on failure.
HKEY OpenRemoteKey();
// FALSE unless the value exists as a 4-byte REG_DWORD.
BOOL ReadRemoteDword(HKEY key, LPCWSTR name, DWORD* value);
BOOL WriteRemoteDword(HKEY key, LPCWSTR name, DWORD value);
