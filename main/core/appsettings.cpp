// The application's settings: directories, automatic saving and window sets.
#include "pathtext.h"
#include "resource.h"
#include "zodovmdi.h"

#include <shlobj.h>

namespace {

const char16_t kProductFolder[] = u"Quorix(Plovex)\\";

CString WithBackslash(const CString& dir) {
    if (dir.IsEmpty() || dir[dir.GetLength() - 1] == u'\\' || dir[dir.GetLength() - 1] == u'/') return dir;
    return dir + u"\\";
}

bool IsDirectory(const CString& path) {
    DWORD a = ::GetFileAttributesW(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Copies every file of one folder into another, replacing what is there.
void CopyFolderFiles(const CString& from, const CString& to) {
    WIN32_FIND_DATAW fd;
    HANDLE h = ::FindFirstFileW(WithBackslash(from) + u"*", &fd);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        ::CopyFileW(WithBackslash(from) + fd.cFileName, WithBackslash(to) + fd.cFileName, FALSE);
    } while (::FindNextFileW(h, &fd));
    ::FindClose(h);
}

} // namespace

BOOL CZodovMDIApp::ReadSettings(CRegStorage& reg, BOOL bFirstStart) {
    // 1.
    reg.OpenVersionKey();
    if (!reg.ReadDword(u"DecHori", m_dwDecHori)) m_dwDecHori = 0;
    if (!reg.ReadDword(u"ShowRemSignals", m_dwShowRemSignals)) m_dwShowRemSignals = 0;

    // 2.
    if (!reg.OpenSubKey(u"Directory")) return FALSE;

    // 3. The base directory: the user's documents folder (created when
    // missing), else the user's own data folder. The program's folder is
    // never written: installed under a system folder it is not the user's.
    WCHAR docs[MAX_PATH] = {};
    bool bDocuments =
        SUCCEEDED(::SHGetFolderPathW(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, 0, docs)) && docs[0];
    if (!bDocuments)
        bDocuments = SUCCEEDED(::SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0,
                                                  docs)) &&
                     docs[0];
    m_strBaseDir = bDocuments ? WithBackslash(docs) + kProductFolder : CString();

    // 4. The five directories as one table.
    const REG_STRING_ROW dirs[] = {
        {&m_strOpenFile, u"OpenFile", TRUE, m_strBaseDir},
        {&m_strHmpDir, u"HmpDir", TRUE, m_strBaseDir + u"Hmp"},
        {&m_strHcnDir, u"HcnDir", TRUE, m_strBaseDir + u"Hcn"},
        {&m_strQtfDir, u"QtfDir", TRUE, m_strBaseDir + u"Qtf"},
        {&m_strFltDir, u"FltDir", TRUE, m_strBaseDir + u"Filter"},
    };
    int found = reg.ReadStringTable(dirs, 5, FALSE);

    // 5. Create what is missing; report what still is.
    CString missing;
    for (const REG_STRING_ROW& row : dirs) {
        const CString& dir = *row.pValue;
        if (IsDirectory(dir)) continue;
        bool denied =
            ::GetFileAttributesW(dir) == INVALID_FILE_ATTRIBUTES && ::GetLastError() == ERROR_ACCESS_DENIED;
        if (!denied && !::CreateDirectoryW(dir, nullptr)) {
            ::CreateDirectoryW(m_strBaseDir, nullptr);
            ::CreateDirectoryW(dir, nullptr);
        }
        if (denied || !IsDirectory(dir)) missing += u"\t" + dir + u"\n";
    }
    if (!missing.IsEmpty()) {
        CString text;
        text.Format(
            u"Check your access rights to the standard directories.\n\t\t\t\t\t \t\t\tCould not create the "
            u"directories\n%s!",
            missing.GetString());
        AfxMessageBox(text, MB_OK);
    }

    // 6. The installed selection map, on the first start.
    CString product = WithBackslash(m_strInstallDir) + kProductFolder;
    if (!m_strInstallDir.IsEmpty() && bFirstStart &&
        ::GetFileAttributesW(product + u"default.cmf") != INVALID_FILE_ATTRIBUTES)
        ::CopyFileW(product + u"default.cmf", m_strHcnDir + u"\\default.cmf", FALSE);

    // 7. Write the table back; a new user gets the installed samples.
    if (found < 5) reg.ReadStringTable(dirs, 5, TRUE);
    if (found == 0 && bDocuments) {
        CString samples = m_strInstallDir.IsEmpty() ? CString() : product;
        CopyFolderFiles(samples + u"Hmp\\", m_strBaseDir + u"Hmp\\");
        CopyFolderFiles(samples + u"Qtf\\", m_strBaseDir + u"Qtf\\");
        // The sample configuration, where the configuration management lists it.
        CopyFolderFiles(samples + u"Hcn\\", m_strBaseDir + u"Hcn\\");
    }

    // 8-9.
    if (!reg.OpenSubKey(u"AutoSave")) return FALSE;
    if (!reg.ReadString(u"AutoSavePath", m_strAutoSavePath)) {
        m_strAutoSavePath = m_strBaseDir + u"AutoSave\\";
        reg.WriteString(u"AutoSavePath", m_strAutoSavePath);
    }
    // A folder made now held no recording: recovery tells the files it was
    // to hold as not there now, not as damaged.
    if (!IsDirectory(m_strAutoSavePath) && ::CreateDirectoryW(m_strAutoSavePath, nullptr))
        m_strAutoSaveMadeNow = m_strAutoSavePath;

    // 10.
    const REG_DWORD_ROW autoSave[] = {
        {&m_dwAutoSaveFrameEnable, u"AutoSaveFrameEnable", 0, 0, 1},
        {&m_dwAutoSaveFrameNo, u"AutoSaveFrameNo", 100000, 200, 4294967295u},
        {&m_dwAutoSaveFrameFlush, u"AutoSaveFrameFlush", 25, 0, 10000},
        {&m_dwAutoSaveTimeEnabled, u"AutoSaveTimeEnabled", 0, 0, 1},
        {&m_dwAutoSaveTimeHour, u"AutoSaveTimeHour", 24, 1, 24},
        {&m_dwAutoSaveTimeDay, u"AutoSaveTimeDay", 0, 0, 256},
    };
    if (reg.ReadDwordTable(autoSave, 6, FALSE) < 6) reg.ReadDwordTable(autoSave, 6, TRUE);

    // 11.
    if (reg.ReadBinary(u"AutoSaveTime", m_dwAutoSaveTime, sizeof m_dwAutoSaveTime) !=
        sizeof m_dwAutoSaveTime) {
        m_dwAutoSaveTime[0] = 126000;
        m_dwAutoSaveTime[1] = 0;
        reg.WriteBinary(u"AutoSaveTime", m_dwAutoSaveTime, sizeof m_dwAutoSaveTime);
    }
    return TRUE;
}

void CZodovMDIApp::ReadWindowSets(CRegStorage& reg) {
    reg.OpenVersionKey();
    ReadDwordOrWrite(reg, u"SetNo", m_dwSetNo, 0);
    ReadDwordOrWrite(reg, u"MaxSet", m_dwMaxSet, 10);
    // The application keeps 16 names: more sets count as 16, a current set
    // outside them as set 0.
    if (m_dwMaxSet > (DWORD)kMaxWindowSets) m_dwMaxSet = kMaxWindowSets;
    if (m_dwSetNo >= m_dwMaxSet) m_dwSetNo = 0;
    for (int n = 0; n < (int)m_dwMaxSet; ++n) {
        if (!reg.OpenNumberedSubKey(u"Window", n)) continue;
        if (reg.ReadString(u"SetName", m_strSetNames[n])) continue;
        if (n == 0) {
            m_strSetNames[n].LoadString(IDS_SET_STANDARD);
        } else {
            CString format;
            format.LoadString(IDS_SET_USER_DEFINED);
            m_strSetNames[n].Format(format, n);
        }
        reg.WriteString(u"SetName", m_strSetNames[n]);
    }
}

void CZodovMDIApp::SetActiveWindowSet(int n) {
    CRegStorage reg;
    if (reg.Open(FALSE)) reg.WriteDword(u"SetNo", (DWORD)n);
    m_dwSetNo = (DWORD)n;
}
