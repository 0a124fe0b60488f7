/*
 * Opens the running version's registry key and reads and writes typed values in it, with the key
 * of an older version at its side. Open must succeed first: it stores the root and path from which
 * OpenBoth later reopens both keys, moving them to the same subkey so that they stay in step. The
 * typed reads go through ReadValue, which asks the current key, then the older one, and copies
 * forward what it finds there. The typed writes touch the current key alone. The table methods run
 * the typed calls over rows and fill in defaults where a value fails.
 */
#include "regstorage.h"

#include <afxwin.h>

#include <set>
#include <vector>

namespace {

constexpr REGSAM kFullAccess = KEY_ALL_ACCESS;
// The longest string value read, in bytes with its NUL.
constexpr ULONG kMaxStringBytes = 254;

// The names of the older versions' keys, newest first: 3.43 down to 3.00,
// then 2.99 down to 2.64. Made once; every open looks for them.
const std::vector<CString>& OlderVersions() {
    static const std::vector<CString> versions = [] {
        std::vector<CString> names;
        for (int i = 0; i < CRegStorage::kOlderVersionCount; ++i) {
            // Index 0 gives 3.43, 43 gives 3.00, 44 gives 2.99 and 79 gives 2.64. The order
            // matters because the search stops at the first key it can open.
            int major = i < 44 ? 3 : 2;
            int minor = i < 44 ? 43 - i : 99 - (i - 44);
            CString version;
            version.Format(u"%d.%.02d.0", major, minor);
            names.push_back(version);
        }
        return names;
    }();
    return versions;
}

} // namespace

// ---- keys ---------------------------------------------------------------------------------

BOOL CRegStorage::Open(BOOL bReadOnly, BOOL bQuiet) {
    REGSAM sam = bReadOnly ? KEY_READ : (KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY);
    CRegKey key;
    LONG err = key.Create(HKEY_CURRENT_USER, QX_REG_VERSION_KEY, nullptr, REG_OPTION_NON_VOLATILE, sam);
    if (err != ERROR_SUCCESS) {
        if (err == ERROR_ACCESS_DENIED && !bQuiet)
            AfxMessageBox(u"Current user have not enough access rights to the registry!", MB_OK);
        return FALSE;
    }
    // The members change only from here on, so a failed open leaves the previous key and path in
    // use.
    m_key.Attach(key.Detach());
    m_hRoot = HKEY_CURRENT_USER;
    m_strPath = QX_REG_VERSION_KEY;
    FindOlderVersion();
    return TRUE;
}

void CRegStorage::FindOlderVersion() {
    m_bOlderFound = FALSE;
    m_old.m_key.Close();
    m_old.m_hRoot = nullptr;
    m_old.m_strPath.Empty();
    // The product key's subkeys, listed once: most of the versions below
    // are not there, and opening each in turn costs a registry look-up.
    std::set<CString> present;
    {
        CRegKey product;
        if (product.Open(HKEY_CURRENT_USER, QX_REG_PRODUCT_KEY, KEY_READ) != ERROR_SUCCESS) return;
        WCHAR name[256];
        for (DWORD i = 0;; ++i) {
            // The call overwrites length with the length of the name, so it is set afresh on each
            // pass. 256 holds the longest key name, 255 characters, and its NUL.
            DWORD length = sizeof name / sizeof name[0];
            if (::RegEnumKeyExW(product, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            present.insert(CString(name, static_cast<int>(length)));
        }
    }
    for (const CString& version : OlderVersions()) {
        if (!present.count(version)) continue;
        CString path = CString(QX_REG_PRODUCT_KEY) + version;
        CRegKey key;
        // A key that is listed but refuses full access is passed over, and the next older version
        // gets its turn.
        if (key.Open(HKEY_CURRENT_USER, path, kFullAccess) != ERROR_SUCCESS) continue;
        m_old.m_key.Attach(key.Detach());
        m_old.m_hRoot = HKEY_CURRENT_USER;
        m_old.m_strPath = path;
        m_bOlderFound = TRUE;
        return;
    }
}

BOOL CRegStorage::OpenUnder(CRegKey& key, HKEY hRoot, const CString& strBase, const CString& strSub,
                            BOOL bCreate) {
    CRegKey base;
    // The base key must exist already; only the subkey can be created here. Until Open has
    // succeeded the root is null and the call fails at this point.
    if (!hRoot || strBase.IsEmpty() || base.Open(hRoot, strBase, kFullAccess) != ERROR_SUCCESS) return FALSE;
    if (strSub.IsEmpty()) {
        key.Attach(base.Detach());
        return TRUE;
    }
    CRegKey sub;
    LONG err = bCreate ? sub.Create(base, strSub, nullptr, REG_OPTION_NON_VOLATILE, kFullAccess)
                       : sub.Open(base, strSub, kFullAccess);
    if (err != ERROR_SUCCESS) return FALSE;
    key.Attach(sub.Detach());
    return TRUE;
}

BOOL CRegStorage::OpenBoth(const CString& strSub) {
    CRegKey key;
    // The running version's key is created for a subkey, never for itself.
    if (!OpenUnder(key, m_hRoot, m_strPath, strSub, !strSub.IsEmpty())) return FALSE;
    m_key.Attach(key.Detach());
    if (m_bOlderFound) {
        // The older key follows; where it lacks the subkey nothing migrates.
        CRegKey old;
        // Closing the key leaves m_bOlderFound and the stored path alone: reads then meet a null
        // handle and get Missing, while a later switch to another subkey can open the older key
        // again.
        if (OpenUnder(old, m_old.m_hRoot, m_old.m_strPath, strSub, FALSE))
            m_old.m_key.Attach(old.Detach());
        else
            m_old.m_key.Close();
    }
    return TRUE;
}

BOOL CRegStorage::OpenVersionKey() {
    return OpenBoth(CString());
}

BOOL CRegStorage::OpenSubKey(LPCWSTR pszName) {
    if (!pszName || !*pszName) return FALSE;
    return OpenBoth(CString(pszName));
}

BOOL CRegStorage::OpenNumberedSubKey(LPCWSTR pszName, int n) {
    if (!pszName || !*pszName) return FALSE;
    CString sub;
    // For n = 2 and "Name" this is "2\Name"; creating such a path also creates the level "2" when
    // it is missing.
    sub.Format(u"%d\\%s", n, pszName);
    return OpenBoth(sub);
}

// ---- reading ------------------------------------------------------------------------------

CRegStorage::Found CRegStorage::Query(CRegKey& key, LPCWSTR pszName, DWORD dwType, void* pData, ULONG nMax,
                                      BOOL bExact, ULONG* pnRead) {
    if (!key.m_hKey) return Found::Missing;
    DWORD type = 0;
    ULONG size = 0;
    // The size and type first, so that nothing is read past what is asked.
    if (::RegQueryValueExW(key, pszName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return Found::Missing;
    // WrongKind tells ReadValue that the current key does hold the value, though in another form,
    // and so keeps an older one from replacing it.
    if (type != dwType) return Found::WrongKind;
    // An overlong string counts as missing instead, so the older version's text may take its
    // place.
    if (size > nMax) return dwType == REG_SZ ? Found::Missing : Found::WrongKind;
    if (bExact && size != nMax) return Found::WrongKind;
    // The value may change between the two calls, so type and size are checked again after the
    // second.
    ULONG got = nMax;
    if (::RegQueryValueExW(key, pszName, nullptr, &type, static_cast<BYTE*>(pData), &got) != ERROR_SUCCESS ||
        type != dwType || got > nMax || (bExact && got != nMax))
        return Found::Missing;
    if (pnRead) *pnRead = got;
    return Found::Yes;
}

BOOL CRegStorage::ReadValue(LPCWSTR pszName, DWORD dwType, void* pData, ULONG nMax, BOOL bExact,
                            BOOL bMigrate, ULONG* pnRead) {
    Found found = Query(m_key, pszName, dwType, pData, nMax, bExact, pnRead);
    if (found == Found::Yes) return TRUE;
    if (found == Found::WrongKind || !bMigrate || !m_bOlderFound) return FALSE;
    ULONG got = 0;
    // got is the stored byte count, so the copy gets the same size as the original. The result of
    // the write is not looked at: through a key opened for reading only, the value is still
    // returned and comes from the older key again next time.
    if (Query(m_old.m_key, pszName, dwType, pData, nMax, bExact, &got) != Found::Yes) return FALSE;
    ::RegSetValueExW(m_key, pszName, 0, dwType, static_cast<const BYTE*>(pData), got);
    if (pnRead) *pnRead = got;
    return TRUE;
}

BOOL CRegStorage::ReadDword(LPCWSTR pszName, DWORD& dwValue, BOOL bMigrate) {
    DWORD v = 0;
    if (!ReadValue(pszName, REG_DWORD, &v, sizeof v, TRUE, bMigrate, nullptr)) return FALSE;
    dwValue = v;
    return TRUE;
}

UINT CRegStorage::ReadBinary(LPCWSTR pszName, void* pBuffer, UINT nSize, BOOL bMigrate) {
    if (!pBuffer || nSize == 0) return 0;
    ULONG got = 0;
    if (!ReadValue(pszName, REG_BINARY, pBuffer, nSize, FALSE, bMigrate, &got)) return 0;
    return got;
}

BOOL CRegStorage::ReadRect(LPCWSTR pszName, void* pRect20, BOOL bMigrate) {
    if (!pRect20) return FALSE;
    BYTE buf[20];
    if (!ReadValue(pszName, REG_BINARY, buf, sizeof buf, TRUE, bMigrate, nullptr)) return FALSE;
    memcpy(pRect20, buf, sizeof buf);
    return TRUE;
}

BOOL CRegStorage::ReadString(LPCWSTR pszName, CString& strValue, BOOL bMigrate) {
    // 254 bytes are 127 characters; the buffer has room for 128.
    WCHAR buf[kMaxStringBytes / sizeof(WCHAR) + 1] = {};
    ULONG got = 0;
    if (!ReadValue(pszName, REG_SZ, buf, kMaxStringBytes, FALSE, bMigrate, &got)) {
        strValue.Empty();
        return FALSE;
    }
    // The text ends at the end of the data or at its first NUL.
    size_t chars = got / sizeof(WCHAR), len = 0;
    // A stored string need not end in a NUL, so the byte count bounds the search: 10 bytes without
    // one give 5 characters.
    while (len < chars && buf[len])
        ++len;
    strValue = CString(buf, (int)len);
    return TRUE;
}

// ---- writing ------------------------------------------------------------------------------

BOOL CRegStorage::WriteDword(LPCWSTR pszName, DWORD dwValue) {
    return m_key.SetDWORDValue(pszName, dwValue) == ERROR_SUCCESS;
}

BOOL CRegStorage::WriteBinary(LPCWSTR pszName, const void* pData, UINT nSize) {
    return m_key.SetBinaryValue(pszName, pData, nSize) == ERROR_SUCCESS;
}

BOOL CRegStorage::WriteRect(LPCWSTR pszName, const void* pRect20) {
    return pRect20 && WriteBinary(pszName, pRect20, 20);
}

BOOL CRegStorage::WriteString(LPCWSTR pszName, LPCWSTR pszValue) {
    return m_key.SetStringValue(pszName, pszValue ? pszValue : u"") == ERROR_SUCCESS;
}

// ---- tables -------------------------------------------------------------------------------

int CRegStorage::ReadDwordTable(const REG_DWORD_ROW* pRows, int nCount, BOOL bWrite) {
    int done = 0;
    for (int i = 0; pRows && i < nCount; ++i) {
        const REG_DWORD_ROW& row = pRows[i];
        if (!row.pValue) continue;
        auto inRange = [&row](DWORD v) { return v >= row.dwMin && v <= row.dwMax; };
        if (bWrite) {
            // An out-of-range variable takes its default before the write, so that variable and
            // registry agree after a success. A failed write also leaves the default in the
            // variable.
            if (!inRange(*row.pValue)) *row.pValue = row.dwDefault;
            if (WriteDword(row.pszName, *row.pValue))
                ++done;
            else
                *row.pValue = row.dwDefault;
        } else {
            DWORD v = 0;
            // A stored value outside the range still counts as found, but the variable gets the
            // default and the registry keeps what it had.
            if (ReadDword(row.pszName, v, TRUE)) {
                ++done;
                *row.pValue = inRange(v) ? v : row.dwDefault;
            } else {
                *row.pValue = row.dwDefault;
            }
        }
    }
    return done;
}

int CRegStorage::ReadStringTable(const REG_STRING_ROW* pRows, int nCount, BOOL bWrite) {
    int done = 0;
    for (int i = 0; pRows && i < nCount; ++i) {
        const REG_STRING_ROW& row = pRows[i];
        if (!row.pValue) continue;
        // A failed read has already emptied the string, so a row without a default ends up empty;
        // after a failed write such a row keeps its text.
        BOOL ok = bWrite ? WriteString(row.pszName, *row.pValue) : ReadString(row.pszName, *row.pValue, TRUE);
        if (ok)
            ++done;
        else if (row.bHasDefault)
            *row.pValue = row.strDefault;
    }
    return done;
}
