// The application's profile in the registry store
// (HKEY_CURRENT_USER\Software\<registry key>\<application>\<section>), the
// standard settings and the recent-file list.
#include "mfc/winapp.h"

#include "win/files.h"
#include "win/paths.h"

#include <algorithm>
#include <memory>

namespace {

// The list gives this section to itself: WriteList deletes the whole section before it writes, so
// any other value kept here would be lost.
const WCHAR kRecentFileSection[] = u"Recent File List";
const WCHAR kRecentFileEntry[] = u"File%d";
const WCHAR kSettingsSection[] = u"Settings";
const WCHAR kPreviewPagesEntry[] = u"PreviewPages";

// Closes the key when a function returns by any path. A null key is skipped, so a failed open can
// be put in it directly.
struct KeyCloser {
    HKEY key;
    ~KeyCloser() {
        if (key) ::RegCloseKey(key);
    }
};

} // namespace

// The public pointers refer to the text inside the member strings, so each is set again after its
// string is assigned, which may move the buffer. Both names form the path that GetAppRegistryKey
// builds, so a call made after LoadStdProfileSettings would save to another key than the one read.
void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey) {
    m_strRegistryKey = lpszRegistryKey ? lpszRegistryKey : u"";
    m_pszRegistryKey = m_strRegistryKey;
    // The profile is named after the application from now on.
    if (m_pszAppName) {
        m_strProfileName = m_pszAppName;
        m_pszProfileName = m_strProfileName;
    }
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey) {
    CString key;
    key.LoadString(nIDRegistryKey);
    // The other overload copies the text into m_strRegistryKey, so the local string may go when
    // this returns.
    SetRegistryKey(key);
}

// Opens the application's key, creating it if absent; the caller must close the handle. Registry
// key "Maker" and profile name "Editor" give Software\Maker\Editor, and without a registry key the
// path is Software\Editor.
HKEY CWinApp::GetAppRegistryKey() {
    CString app = m_pszProfileName ? m_pszProfileName : (m_pszAppName ? m_pszAppName : u"");
    // Without a name the path would end at a key shared with other applications, where
    // WriteProfileString could delete a subtree.
    if (app.IsEmpty()) return nullptr;
    CString path = u"Software\\";
    if (m_pszRegistryKey && *m_pszRegistryKey) path += CString(m_pszRegistryKey) + u"\\";
    path += app;
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ,
                          nullptr, &key, &disposition) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

// Opens a section below the application's key; the caller closes the result. A missing section is
// created, even when the caller wants to read. The application's key is closed on return, which
// leaves the section's handle valid.
HKEY CWinApp::GetSectionKey(LPCTSTR lpszSection) {
    if (!lpszSection) return nullptr;
    KeyCloser app{GetAppRegistryKey()};
    if (!app.key) return nullptr;
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (::RegCreateKeyExW(app.key, lpszSection, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | KEY_READ,
                          nullptr, &key, &disposition) != ERROR_SUCCESS)
        return nullptr;
    return key;
}

// The default comes back for a missing section or entry, and also for a value of another type or
// size, so text such as "5" is not converted.
UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) {
    KeyCloser sec{GetSectionKey(lpszSection)};
    if (!sec.key || !lpszEntry) return (UINT)nDefault;
    DWORD type = 0, value = 0, size = sizeof(value);
    if (::RegQueryValueExW(sec.key, lpszEntry, nullptr, &type, (LPBYTE)&value, &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof(value))
        return (UINT)nDefault;
    return value;
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) {
    KeyCloser sec{GetSectionKey(lpszSection)};
    if (!sec.key || !lpszEntry) return FALSE;
    // The bits are kept as they are: -1 is stored as 0xFFFFFFFF, and GetProfileInt returns that as
    // a UINT.
    DWORD value = (DWORD)nValue;
    return ::RegSetValueExW(sec.key, lpszEntry, 0, REG_DWORD, (const BYTE*)&value, sizeof(value)) ==
           ERROR_SUCCESS;
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault) {
    CString fallback = lpszDefault ? lpszDefault : u"";
    KeyCloser sec{GetSectionKey(lpszSection)};
    if (!sec.key || !lpszEntry) return fallback;
    DWORD type = 0, size = 0;
    // The first query fetches just the type and the size in bytes, which sets the buffer for the
    // second.
    if (::RegQueryValueExW(sec.key, lpszEntry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_SZ)
        return fallback;
    // One unit more than stored, zero filled, ends text that was saved without its NUL. "ab" with
    // its NUL takes 6 bytes, so the buffer has 4 units.
    std::u16string buf(size / sizeof(WCHAR) + 1, u'\0');
    DWORD got = (DWORD)(buf.size() * sizeof(WCHAR));
    // A value that has outgrown the buffer since the size query fails here and gives the default.
    if (::RegQueryValueExW(sec.key, lpszEntry, nullptr, &type, (LPBYTE)buf.data(), &got) != ERROR_SUCCESS)
        return fallback;
    return CString(buf.c_str());
}

// Null arguments delete: a null entry removes the section with all it holds, and a null value
// removes the one entry. Deleting what is not there counts as success.
BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue) {
    if (!lpszSection) return FALSE;
    // This is decided before GetSectionKey is called, since that would create the section about to
    // be deleted.
    if (!lpszEntry) {
        KeyCloser app{GetAppRegistryKey()};
        if (!app.key) return FALSE;
        LSTATUS st = ::RegDeleteTreeW(app.key, lpszSection);
        return st == ERROR_SUCCESS || st == ERROR_FILE_NOT_FOUND;
    }
    KeyCloser sec{GetSectionKey(lpszSection)};
    if (!sec.key) return FALSE;
    if (!lpszValue) {
        LSTATUS st = ::RegDeleteValueW(sec.key, lpszEntry);
        return st == ERROR_SUCCESS || st == ERROR_FILE_NOT_FOUND;
    }
    DWORD len = 0;
    while (lpszValue[len])
        ++len;
    // The size is in bytes and includes the NUL: "ab" is stored as (2 + 1) * 2 = 6 bytes.
    return ::RegSetValueExW(sec.key, lpszEntry, 0, REG_SZ, (const BYTE*)lpszValue,
                            (len + 1) * sizeof(WCHAR)) == ERROR_SUCCESS;
}

// On success the caller owns *ppData and frees it with delete[]. On failure the outputs are null
// and 0, once both pointers have passed the check.
BOOL CWinApp::GetProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE* ppData, UINT* pBytes) {
    if (!ppData || !pBytes) return FALSE;
    *ppData = nullptr;
    *pBytes = 0;
    KeyCloser sec{GetSectionKey(lpszSection)};
    if (!sec.key || !lpszEntry) return FALSE;
    DWORD type = 0, size = 0;
    if (::RegQueryValueExW(sec.key, lpszEntry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        type != REG_BINARY)
        return FALSE;
    // An empty value still gets one byte, so success yields a non-null pointer even with a length
    // of 0. The unique_ptr frees the block if the second query fails.
    std::unique_ptr<BYTE[]> data(new BYTE[size ? size : 1]);
    DWORD got = size;
    if (::RegQueryValueExW(sec.key, lpszEntry, nullptr, &type, data.get(), &got) != ERROR_SUCCESS)
        return FALSE;
    *ppData = data.release();
    *pBytes = got;
    return TRUE;
}

BOOL CWinApp::WriteProfileBinary(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPBYTE pData, UINT nBytes) {
    KeyCloser sec{GetSectionKey(lpszSection)};
    // A null pData is accepted only with a length of 0, which stores an empty value.
    if (!sec.key || !lpszEntry || (!pData && nBytes)) return FALSE;
    return ::RegSetValueExW(sec.key, lpszEntry, 0, REG_BINARY, pData, nBytes) == ERROR_SUCCESS;
}

// The list is held to 16 names. With nMaxMRU 0 no list is made and one already there stays. The
// registry key and profile name must be set before, as both reads go through them.
void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) {
    if (nMaxMRU > 16) nMaxMRU = 16;
    if (nMaxMRU != 0) {
        delete m_pRecentFileList;
        m_pRecentFileList = new CRecentFileList(0, kRecentFileSection, kRecentFileEntry, (int)nMaxMRU);
        m_pRecentFileList->ReadList();
    }
    m_nNumPreviewPages = GetProfileInt(kSettingsSection, kPreviewPagesEntry, 0);
}

void CWinApp::SaveStdProfileSettings() {
    if (m_pRecentFileList) m_pRecentFileList->WriteList();
    if (m_nNumPreviewPages != 0)
        WriteProfileInt(kSettingsSection, kPreviewPagesEntry, (int)m_nNumPreviewPages);
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* pCmdUI) {
    if (!m_pRecentFileList)
        pCmdUI->Enable(FALSE);
    else
        m_pRecentFileList->UpdateMenu(pCmdUI);
}

BOOL CWinApp::OnOpenRecentFile(UINT nID) {
    if (!m_pRecentFileList) return FALSE;
    // An ID below the first file's command turns negative in the cast and is refused with those
    // past the end.
    int nIndex = (int)(nID - ID_FILE_MRU_FILE1);
    if (nIndex < 0 || nIndex >= m_pRecentFileList->GetSize()) return FALSE;
    // A copy, because the list may be reordered while the document opens.
    CString name = (*m_pRecentFileList)[nIndex];
    if (name.IsEmpty()) return FALSE;
    // A file that no longer opens leaves the list.
    if (OpenDocumentFile(name) == nullptr) m_pRecentFileList->Remove(nIndex);
    // The command counts as handled even when the file did not open.
    return TRUE;
}

// ---- CRecentFileList ----------------------------------------------------------------------

namespace {

// Compares normalised copies, so "C:/Work/A.txt" and "c:\work\a.txt" are one file and the stored
// names keep their spelling.
bool SamePathNoCase(const CString& a, const CString& b) {
    // Separators and case as the file calls treat them.
    auto norm = [](CString s) {
        s.Replace(u'/', u'\\');
        s.MakeLower();
        return s;
    };
    return norm(a) == norm(b);
}

// The file name of a path.
CString FileNameOf(const CString& path) {
    // ReverseFind gives -1 when it finds nothing, so the larger result is the last separator of
    // either kind, or -1 for a bare name.
    int i = std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
    return i >= 0 ? path.Mid(i + 1) : path;
}

// A long path shortened for a menu: the root, "...", and as many of the
// last folders as fit with the file name; at least the file name.
CString Abbreviate(const CString& path, int cchMax, bool atLeastName) {
    if (path.GetLength() <= cchMax) return path;
    CString name = FileNameOf(path);
    // Equal lengths mean the path has no separator. Past this point one exists, so the root search
    // below finds it.
    if (name.GetLength() >= cchMax || path.GetLength() == name.GetLength())
        return atLeastName ? name : CString();
    // The root: up to and including the first separator after the start.
    // The root: "\" of an absolute path, else the drive or first part with
    // its separator ("C:\").
    int rootEnd = path.FindOneOf(u"\\/");
    CString root = path.Left(rootEnd + 1);
    CString rest = path.Mid(rootEnd + 1);
    // Drop leading folders of the rest until root + "..." + rest fits.
    for (;;) {
        CString candidate =
            root + u"..." + (rest.IsEmpty() || rest[0] == u'\\' || rest[0] == u'/' ? u"" : u"\\") + rest;
        if (candidate.GetLength() <= cchMax || rest == name) {
            if (candidate.GetLength() <= cchMax) return candidate;
            return atLeastName ? name : CString();
        }
        int sep = rest.FindOneOf(u"\\/");
        if (sep < 0) return atLeastName ? name : CString();
        // The rest gets shorter on each pass until it equals the file name at the latest, which
        // ends the loop.
        rest = rest.Mid(sep + 1);
    }
}

} // namespace

// The array has at least one element even for a size of 0, while m_nSize keeps the 0 that the
// other methods test.
CRecentFileList::CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize,
                                 int nMaxDispLen)
    : m_nSize(nSize < 0 ? 0 : nSize), m_arrNames(new CString[nSize > 0 ? nSize : 1]),
      m_strSectionName(lpszSection ? lpszSection : u""),
      m_strEntryFormat(lpszEntryFormat ? lpszEntryFormat : u""), m_nStart(nStart),
      m_nMaxDisplayLength(nMaxDispLen) {}

CRecentFileList::~CRecentFileList() {
    delete[] m_arrNames;
}

// An index out of range gives an emptied dummy string, one per thread, so reading it is harmless
// and what is written to it does not reach the list.
CString& CRecentFileList::operator[](int nIndex) {
    static thread_local CString outside;
    if (nIndex < 0 || nIndex >= m_nSize) {
        outside.Empty();
        return outside;
    }
    return m_arrNames[nIndex];
}

// Puts a path first without storing it twice. In [A, B, C, D], adding C gives [C, A, B, D], and
// adding E gives [E, A, B, C].
void CRecentFileList::Add(LPCTSTR lpszPathName) {
    if (!lpszPathName || !*lpszPathName || m_nSize == 0) return;
    // The full path, as the list stores it.
    WCHAR full[1024] = {};
    LPWSTR filePart = nullptr;
    DWORD n = ::GetFullPathNameW(lpszPathName, 1024, full, &filePart);
    // GetFullPathNameW returns 0 on failure and the size it needs when the buffer is too small; in
    // both cases the path is kept as given.
    CString path = (n > 0 && n < 1024) ? CString(full) : CString(lpszPathName);
    int iMRU = 0;
    // The search stops before the last slot, so an unknown path ends there and the oldest name is
    // the one overwritten.
    for (; iMRU < m_nSize - 1; ++iMRU)
        if (SamePathNoCase(m_arrNames[iMRU], path)) break;
    for (; iMRU > 0; --iMRU)
        m_arrNames[iMRU] = m_arrNames[iMRU - 1];
    m_arrNames[0] = path;
}

// Closes the gap: removing index 1 of [A, B, C] gives [A, C, ""], so the names stay together at
// the front.
void CRecentFileList::Remove(int nIndex) {
    if (nIndex < 0 || nIndex >= m_nSize) return;
    m_arrNames[nIndex].Empty();
    for (int i = nIndex; i < m_nSize - 1; ++i)
        m_arrNames[i] = m_arrNames[i + 1];
    m_arrNames[m_nSize - 1].Empty();
}

BOOL CRecentFileList::GetDisplayName(CString& strName, int nIndex, LPCTSTR lpszCurDir, int nCurDir,
                                     BOOL bAtLeastName) const {
    if (nIndex < 0 || nIndex >= m_nSize || m_arrNames[nIndex].IsEmpty()) return FALSE;
    const CString& path = m_arrNames[nIndex];
    // A file of the current folder shows its name only.
    if (lpszCurDir && nCurDir > 0 && path.GetLength() > nCurDir &&
        CString(path.Left(nCurDir)).CompareNoCase(CString(lpszCurDir, nCurDir)) == 0) {
        // lpszCurDir has to end in its separator. With "C:\Work\" the file "C:\Work\a.txt" leaves
        // "a.txt"; with "C:\Work" it leaves "\a.txt", which fails the test below and is shortened
        // like any other path.
        CString rest = path.Mid(nCurDir);
        if (rest.FindOneOf(u"\\/") < 0) {
            strName = rest;
            return TRUE;
        }
    }
    if (m_nMaxDisplayLength == -1)
        strName = FileNameOf(path);
    else
        strName = Abbreviate(path, m_nMaxDisplayLength, bAtLeastName != FALSE);
    return TRUE;
}

// Entries are numbered from 1, so slot 0 comes from "File1" under the standard format. A missing
// entry leaves its slot empty.
void CRecentFileList::ReadList() {
    CWinApp* app = AfxGetApp();
    if (!app) return;
    for (int i = 0; i < m_nSize; ++i) {
        CString entry;
        entry.Format(m_strEntryFormat.GetString(), i + 1);
        m_arrNames[i] = app->GetProfileString(m_strSectionName, entry, u"");
    }
}

void CRecentFileList::WriteList() {
    CWinApp* app = AfxGetApp();
    if (!app || m_nSize == 0) return;
    // A null entry deletes the section, so that entries of names no longer in the list do not come
    // back at the next ReadList.
    app->WriteProfileString(m_strSectionName, nullptr, nullptr);
    for (int i = 0; i < m_nSize; ++i) {
        if (m_arrNames[i].IsEmpty()) continue;
        CString entry;
        entry.Format(m_strEntryFormat.GetString(), i + 1);
        app->WriteProfileString(m_strSectionName, entry, m_arrNames[i]);
    }
}
