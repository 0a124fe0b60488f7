// Settings of the main program in the current user's registry, under one key
// per program version. CRegStorage opens the running version's key, reads
// typed values with defaults and writes them, opens the subkeys that group
// the values, and takes over a value from an older installed version the
// first time it is missing (migration on read).
#pragma once

#include <afx.h>
#include <afxwin.h>
#include <atlbase.h>

// The running version's key under HKEY_CURRENT_USER.
#define QX_REG_PRODUCT_KEY u"SOFTWARE\\Tarvo GmbH Vornel\\Quorix(Plovex)\\"
#define QX_REG_VERSION_KEY QX_REG_PRODUCT_KEY u"3.44.0"

// Base with the buffers of one window-set file: its header and one entry.
class CRegFunc {
public:
    virtual ~CRegFunc() = default;

protected:
    BYTE m_setFileHeader[648] = {};
    BYTE m_setFileEntry[520] = {};
};

// One open key; for the key of an older version also where it was found.
class CRegStorOld : public CRegFunc {
public:
    CRegKey m_key;
    HKEY m_hRoot = nullptr;
    CString m_strPath; // the version key's path under m_hRoot
};

// A row of a DWORD table: variable, value name, default and unsigned range.
struct REG_DWORD_ROW {
    DWORD* pValue;
    LPCWSTR pszName;
    DWORD dwDefault;
    DWORD dwMin;
    DWORD dwMax;
};

// A row of a string table: variable, value name, and a default when it has one.
struct REG_STRING_ROW {
    CString* pValue;
    LPCWSTR pszName;
    BOOL bHasDefault;
    CString strDefault;
};

class CRegStorage : public CRegStorOld {
public:
    // How many older versions Open tries (3.43.0 down to 2.64.0).
    static constexpr int kOlderVersionCount = 80;

    // Creates or opens the version key, for reading only or for reading and
    // writing, then looks for an older version's key. Access denied shows a
    // message unless bQuiet; every error gives FALSE.
    BOOL Open(BOOL bReadOnly, BOOL bQuiet = FALSE);
    // Reopens the version key (full access, not created) as the current key,
    // and the older version's key the same way.
    BOOL OpenVersionKey();
    // The version key's subkey (created when missing) as the current key.
    BOOL OpenSubKey(LPCWSTR pszName);
    // The subkey pszName of the subkey named by the number n.
    BOOL OpenNumberedSubKey(LPCWSTR pszName, int n);

    BOOL ReadDword(LPCWSTR pszName, DWORD& dwValue, BOOL bMigrate = TRUE);
    // The byte count read (at most nSize), 0 when nothing was read.
    UINT ReadBinary(LPCWSTR pszName, void* pBuffer, UINT nSize, BOOL bMigrate = TRUE);
    BOOL ReadString(LPCWSTR pszName, CString& strValue, BOOL bMigrate = TRUE);
    // Four coordinates and a fifth 32-bit value: exactly 20 bytes.
    BOOL ReadRect(LPCWSTR pszName, void* pRect20, BOOL bMigrate = TRUE);

    BOOL WriteDword(LPCWSTR pszName, DWORD dwValue);
    BOOL WriteBinary(LPCWSTR pszName, const void* pData, UINT nSize);
    BOOL WriteRect(LPCWSTR pszName, const void* pRect20);
    BOOL WriteString(LPCWSTR pszName, LPCWSTR pszValue);

    // Reads (with migration and range checks) or writes every row; the
    // number of rows found or written.
    int ReadDwordTable(const REG_DWORD_ROW* pRows, int nCount, BOOL bWrite);
    int ReadStringTable(const REG_STRING_ROW* pRows, int nCount, BOOL bWrite);

    // Window-set files (winsetfile.h): exports the set whose key is the
    // current key, reading with migration; imports a file into it, checked
    // whole before anything is written, and names the set when pszSetName
    // is not empty. FALSE for a file that cannot be written or read or is
    // refused.
    BOOL SaveSetFile(LPCWSTR pszPath);
    BOOL LoadSetFile(LPCWSTR pszPath, LPCWSTR pszSetName);

    BOOL IsOlderVersionFound() const { return m_bOlderFound; }
    // The path of the older version's key ("" when none was found).
    const CString& OlderVersionPath() const { return m_old.m_strPath; }

private:
    enum class Found { Yes, Missing, WrongKind };
    // Reads a value of that type from a key: at most nMax bytes, exactly
    // nMax when bExact.
    static Found Query(CRegKey& key, LPCWSTR pszName, DWORD dwType, void* pData, ULONG nMax, BOOL bExact,
                       ULONG* pnRead);
    // Query on the current key, then, for a missing value, on the older
    // version's key, writing what it finds into the current key.
    BOOL ReadValue(LPCWSTR pszName, DWORD dwType, void* pData, ULONG nMax, BOOL bExact, BOOL bMigrate,
                   ULONG* pnRead);
    // Opens path under the version key into key (created when bCreate).
    static BOOL OpenUnder(CRegKey& key, HKEY hRoot, const CString& strBase, const CString& strSub,
                          BOOL bCreate);
    BOOL OpenBoth(const CString& strSub);
    void FindOlderVersion();

    BOOL m_bOlderFound = FALSE;
    CRegStorOld m_old;
};
