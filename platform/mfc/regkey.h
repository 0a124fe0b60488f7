// CRegKey: the ATL wrapper of one open registry key.
//
// A failed Create or Open leaves the object as it was (m_hKey keeps the key
// it held). The typed queries check the stored type and size and answer
// ERROR_INVALID_DATA for a value of another kind; string queries count in
// characters and always hand back NUL-terminated text.
#pragma once
#pragma GCC visibility push(default)

#include "win/registry.h"

namespace ATL {

class CRegKey {
public:
    CRegKey() noexcept = default;
    explicit CRegKey(HKEY hKey) noexcept : m_hKey(hKey) {}
    // Takes the key over from `key`, as ATL's copy does.
    CRegKey(CRegKey& key) noexcept;
    CRegKey& operator=(CRegKey& key) noexcept;
    ~CRegKey() noexcept;

    operator HKEY() const noexcept { return m_hKey; }

    LONG Create(HKEY hKeyParent, LPCTSTR lpszKeyName, LPTSTR lpszClass = nullptr,
                DWORD dwOptions = REG_OPTION_NON_VOLATILE, REGSAM samDesired = KEY_READ | KEY_WRITE,
                LPSECURITY_ATTRIBUTES lpSecAttr = nullptr, LPDWORD lpdwDisposition = nullptr) noexcept;
    LONG Open(HKEY hKeyParent, LPCTSTR lpszKeyName, REGSAM samDesired = KEY_READ | KEY_WRITE) noexcept;
    LONG Close() noexcept;
    LONG Flush() noexcept;
    void Attach(HKEY hKey) noexcept;
    HKEY Detach() noexcept;

    LONG QueryValue(LPCTSTR pszValueName, DWORD* pdwType, void* pData, ULONG* pnBytes) noexcept;
    LONG QueryDWORDValue(LPCTSTR pszValueName, DWORD& dwValue) noexcept;
    LONG QueryQWORDValue(LPCTSTR pszValueName, ULONGLONG& qwValue) noexcept;
    LONG QueryBinaryValue(LPCTSTR pszValueName, void* pValue, ULONG* pnBytes) noexcept;
    LONG QueryStringValue(LPCTSTR pszValueName, LPTSTR pszValue, ULONG* pnChars) noexcept;
    LONG QueryMultiStringValue(LPCTSTR pszValueName, LPTSTR pszValue, ULONG* pnChars) noexcept;

    LONG SetValue(LPCTSTR pszValueName, DWORD dwType, const void* pValue, ULONG nBytes) noexcept;
    LONG SetDWORDValue(LPCTSTR pszValueName, DWORD dwValue) noexcept;
    LONG SetQWORDValue(LPCTSTR pszValueName, ULONGLONG qwValue) noexcept;
    LONG SetBinaryValue(LPCTSTR pszValueName, const void* pValue, ULONG nBytes) noexcept;
    LONG SetStringValue(LPCTSTR pszValueName, LPCTSTR pszValue, DWORD dwType = REG_SZ) noexcept;
    LONG SetMultiStringValue(LPCTSTR pszValueName, LPCTSTR pszValue) noexcept;

    LONG DeleteValue(LPCTSTR lpszValue) noexcept;
    LONG DeleteSubKey(LPCTSTR lpszSubKey) noexcept;
    LONG RecurseDeleteKey(LPCTSTR lpszKey) noexcept;
    LONG EnumKey(DWORD iIndex, LPTSTR pszName, LPDWORD pnNameLength,
                 FILETIME* pftLastWriteTime = nullptr) noexcept;

    HKEY m_hKey = nullptr;
    REGSAM m_samWOW64 = 0;
};

} // namespace ATL

using ATL::CRegKey;

#pragma GCC visibility pop
