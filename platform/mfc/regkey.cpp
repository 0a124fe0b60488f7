/*
 * Implements a registry key owner whose handle passes from object to object and is closed by the
 * last holder. The typed queries fetch the whole value through ReadValue into a local buffer,
 * check it there and copy it out only when it fits, so the caller's buffer is not half filled.
 * Text goes through HandOut, which supplies the terminators. The typed setters work out the byte
 * count and pass it to SetValue. Results are registry error codes, with ERROR_SUCCESS being 0.
 */
#include "mfc/regkey.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace ATL {

namespace {

// Reads a whole value; retries when it grew between the size query and the read.
LONG ReadValue(HKEY key, LPCTSTR name, DWORD& type, std::vector<BYTE>& data) {
    // The limit keeps a value that another process goes on enlarging from holding the caller here;
    // after eight tries the answer is ERROR_MORE_DATA.
    for (int attempt = 0; attempt < 8; ++attempt) {
        DWORD size = 0;
        LONG r = RegQueryValueExW(key, name, nullptr, &type, nullptr, &size);
        if (r != ERROR_SUCCESS) return r;
        data.resize(size);
        r = RegQueryValueExW(key, name, nullptr, &type, data.data(), &size);
        if (r == ERROR_MORE_DATA) continue;
        // The value may have shrunk since the size query, so the buffer is cut to what was read.
        if (r == ERROR_SUCCESS) data.resize(size);
        return r;
    }
    return ERROR_MORE_DATA;
}

size_t Units(const std::vector<BYTE>& d) {
    return d.size() / 2;
}
// Builds the unit from two bytes, low byte first, so the byte buffer needs no cast to a wider
// type.
WCHAR UnitAt(const std::vector<BYTE>& d, size_t i) {
    return (WCHAR)(d[2 * i] | (d[2 * i + 1] << 8));
}

// Copies text units and `nuls` terminating NULs, or reports the size needed.
LONG HandOut(const std::vector<BYTE>& d, size_t nuls, LPTSTR out, ULONG* pnChars) {
    size_t units = Units(d), need = units + nuls;
    if (out) {
        if (*pnChars < need) {
            *pnChars = (ULONG)need;
            return ERROR_MORE_DATA;
        }
        if (units) memcpy(out, d.data(), units * sizeof(WCHAR));
        for (size_t i = 0; i < nuls; ++i)
            out[units + i] = 0;
    }
    *pnChars = (ULONG)need;
    return ERROR_SUCCESS;
}

} // namespace

// Ownership moves: the source is left without a key, so the handle is closed once.
CRegKey::CRegKey(CRegKey& key) noexcept : m_hKey(key.Detach()), m_samWOW64(key.m_samWOW64) {}

CRegKey& CRegKey::operator=(CRegKey& key) noexcept {
    // Without this test, self-assignment would close the key and then take over the null left
    // behind.
    if (this != &key) {
        Close();
        m_hKey = key.Detach();
        m_samWOW64 = key.m_samWOW64;
    }
    return *this;
}

CRegKey::~CRegKey() noexcept {
    Close();
}

LONG CRegKey::Create(HKEY hKeyParent, LPCTSTR lpszKeyName, LPTSTR lpszClass, DWORD dwOptions,
                     REGSAM samDesired, LPSECURITY_ATTRIBUTES lpSecAttr, LPDWORD lpdwDisposition) noexcept {
    // The new key goes into a local first. The old one is closed only after success, so hKeyParent
    // may be the key this object holds.
    HKEY key = nullptr;
    DWORD disposition = 0;
    LONG r = RegCreateKeyExW(hKeyParent, lpszKeyName, 0, lpszClass, dwOptions, samDesired | m_samWOW64,
                             lpSecAttr, &key, &disposition);
    if (lpdwDisposition) *lpdwDisposition = disposition;
    if (r == ERROR_SUCCESS) {
        Close();
        m_hKey = key;
    }
    return r;
}

// Swaps keys in the same order as Create, but a missing key is an error and is not created.
LONG CRegKey::Open(HKEY hKeyParent, LPCTSTR lpszKeyName, REGSAM samDesired) noexcept {
    HKEY key = nullptr;
    LONG r = RegOpenKeyExW(hKeyParent, lpszKeyName, 0, samDesired | m_samWOW64, &key);
    if (r == ERROR_SUCCESS) {
        Close();
        m_hKey = key;
    }
    return r;
}

// Safe to repeat: with no key it returns ERROR_SUCCESS. The handle is cleared even if closing
// fails, so the destructor does not try it again.
LONG CRegKey::Close() noexcept {
    LONG r = ERROR_SUCCESS;
    if (m_hKey) r = RegCloseKey(m_hKey);
    m_hKey = nullptr;
    return r;
}

LONG CRegKey::Flush() noexcept {
    return RegFlushKey(m_hKey);
}

void CRegKey::Attach(HKEY hKey) noexcept {
    Close();
    m_hKey = hKey;
}

// The caller takes over the duty to close the returned handle.
HKEY CRegKey::Detach() noexcept {
    HKEY key = m_hKey;
    m_hKey = nullptr;
    return key;
}

// The raw query: the size is in bytes, and neither the type nor a final NUL is checked.
LONG CRegKey::QueryValue(LPCTSTR pszValueName, DWORD* pdwType, void* pData, ULONG* pnBytes) noexcept {
    return RegQueryValueExW(m_hKey, pszValueName, nullptr, pdwType, (LPBYTE)pData, pnBytes);
}

// dwValue is left unchanged on any error, so a caller may set its default beforehand.
LONG CRegKey::QueryDWORDValue(LPCTSTR pszValueName, DWORD& dwValue) noexcept {
    DWORD type = 0;
    std::vector<BYTE> d;
    if (LONG r = ReadValue(m_hKey, pszValueName, type, d)) return r;
    if (type != REG_DWORD || d.size() != sizeof(DWORD)) return ERROR_INVALID_DATA;
    memcpy(&dwValue, d.data(), sizeof(DWORD));
    return ERROR_SUCCESS;
}

LONG CRegKey::QueryQWORDValue(LPCTSTR pszValueName, ULONGLONG& qwValue) noexcept {
    DWORD type = 0;
    std::vector<BYTE> d;
    if (LONG r = ReadValue(m_hKey, pszValueName, type, d)) return r;
    if (type != REG_QWORD || d.size() != sizeof(ULONGLONG)) return ERROR_INVALID_DATA;
    memcpy(&qwValue, d.data(), sizeof(ULONGLONG));
    return ERROR_SUCCESS;
}

// A null pValue asks for the size. With a buffer too small, *pnBytes receives the size needed and
// nothing is copied.
LONG CRegKey::QueryBinaryValue(LPCTSTR pszValueName, void* pValue, ULONG* pnBytes) noexcept {
    if (!pnBytes) return ERROR_INVALID_PARAMETER;
    DWORD type = 0;
    std::vector<BYTE> d;
    if (LONG r = ReadValue(m_hKey, pszValueName, type, d)) return r;
    if (type != REG_BINARY) return ERROR_INVALID_DATA;
    if (pValue && *pnBytes < d.size()) {
        *pnBytes = (ULONG)d.size();
        return ERROR_MORE_DATA;
    }
    if (pValue && !d.empty()) memcpy(pValue, d.data(), d.size());
    *pnBytes = (ULONG)d.size();
    return ERROR_SUCCESS;
}

LONG CRegKey::QueryStringValue(LPCTSTR pszValueName, LPTSTR pszValue, ULONG* pnChars) noexcept {
    if (!pnChars) return ERROR_INVALID_PARAMETER;
    DWORD type = 0;
    std::vector<BYTE> d;
    if (LONG r = ReadValue(m_hKey, pszValueName, type, d)) return r;
    // An odd byte count cannot be whole UTF-16 units, so it is refused before Units would drop the
    // last byte.
    if ((type != REG_SZ && type != REG_EXPAND_SZ) || d.size() % 2) return ERROR_INVALID_DATA;
    // Stored text usually ends in its NUL; text stored without one gets it here.
    size_t units = Units(d);
    // The stored NUL is removed because HandOut adds one; "ab" gives a count of 3 whether or not
    // it was stored with its NUL.
    if (units && UnitAt(d, units - 1) == 0) d.resize(d.size() - 2);
    return HandOut(d, 1, pszValue, pnChars);
}

LONG CRegKey::QueryMultiStringValue(LPCTSTR pszValueName, LPTSTR pszValue, ULONG* pnChars) noexcept {
    if (!pnChars) return ERROR_INVALID_PARAMETER;
    DWORD type = 0;
    std::vector<BYTE> d;
    if (LONG r = ReadValue(m_hKey, pszValueName, type, d)) return r;
    if (type != REG_MULTI_SZ || d.size() % 2) return ERROR_INVALID_DATA;
    // The list ends in two NULs however it was stored.
    size_t nuls = 0;
    // Takes off at most two NULs, which HandOut puts back. "a", NUL, "b", NUL, NUL shrinks from 5
    // units to 3 and is handed out as 5; a list stored as a single NUL comes out as two.
    while (nuls < 2 && Units(d) && UnitAt(d, Units(d) - 1) == 0) {
        d.resize(d.size() - 2);
        ++nuls;
    }
    return HandOut(d, 2, pszValue, pnChars);
}

LONG CRegKey::SetValue(LPCTSTR pszValueName, DWORD dwType, const void* pValue, ULONG nBytes) noexcept {
    return RegSetValueExW(m_hKey, pszValueName, 0, dwType, (const BYTE*)pValue, nBytes);
}

LONG CRegKey::SetDWORDValue(LPCTSTR pszValueName, DWORD dwValue) noexcept {
    return SetValue(pszValueName, REG_DWORD, &dwValue, sizeof dwValue);
}

LONG CRegKey::SetQWORDValue(LPCTSTR pszValueName, ULONGLONG qwValue) noexcept {
    return SetValue(pszValueName, REG_QWORD, &qwValue, sizeof qwValue);
}

LONG CRegKey::SetBinaryValue(LPCTSTR pszValueName, const void* pValue, ULONG nBytes) noexcept {
    return SetValue(pszValueName, REG_BINARY, pValue, nBytes);
}

LONG CRegKey::SetStringValue(LPCTSTR pszValueName, LPCTSTR pszValue, DWORD dwType) noexcept {
    if (!pszValue || (dwType != REG_SZ && dwType != REG_EXPAND_SZ)) return ERROR_INVALID_PARAMETER;
    // The count includes the NUL, so "ab" is stored as 3 characters, 6 bytes.
    size_t chars = std::char_traits<WCHAR>::length(pszValue) + 1;
    return SetValue(pszValueName, dwType, pszValue, (ULONG)(chars * sizeof(WCHAR)));
}

LONG CRegKey::SetMultiStringValue(LPCTSTR pszValueName, LPCTSTR pszValue) noexcept {
    if (!pszValue) return ERROR_INVALID_PARAMETER;
    // Strings follow one another up to an empty one; the final NUL is stored too.
    const WCHAR* p = pszValue;
    // For "a", NUL, "b", NUL, NUL, p moves from 0 to 2 to 4 and stops, giving 5 characters. The
    // caller must supply the empty string at the end, since nothing else stops the walk.
    while (*p)
        p += std::char_traits<WCHAR>::length(p) + 1;
    size_t chars = (size_t)(p - pszValue) + 1;
    return SetValue(pszValueName, REG_MULTI_SZ, pszValue, (ULONG)(chars * sizeof(WCHAR)));
}

LONG CRegKey::DeleteValue(LPCTSTR lpszValue) noexcept {
    return RegDeleteValueW(m_hKey, lpszValue);
}

// Meant for a key without subkeys; RecurseDeleteKey removes a whole tree.
LONG CRegKey::DeleteSubKey(LPCTSTR lpszSubKey) noexcept {
    return RegDeleteKeyW(m_hKey, lpszSubKey);
}

LONG CRegKey::RecurseDeleteKey(LPCTSTR lpszKey) noexcept {
    return SHDeleteKeyW(m_hKey, lpszKey);
}

// *pnNameLength holds the buffer size in characters on entry and the name's length on return, so
// it must be set again before each call of a loop.
LONG CRegKey::EnumKey(DWORD iIndex, LPTSTR pszName, LPDWORD pnNameLength,
                      FILETIME* pftLastWriteTime) noexcept {
    return RegEnumKeyExW(m_hKey, iIndex, pszName, pnNameLength, nullptr, nullptr, nullptr, pftLastWriteTime);
}

} // namespace ATL
