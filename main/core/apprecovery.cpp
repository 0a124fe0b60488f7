// What start-up finds damaged or unfinished: a settings store that could
// not be read whole (told, with the place it is kept, and the recordings it
// named still found), and the recordings that a crash left: each temporary
// file registered under "TmpFile", or found in an automatic-save folder
// whatever became of the store, is offered again, deleted at the user's
// word, or told as damaged and deleted with its value. A file that cannot
// be opened now for a passing cause is told and kept for the next start.
#include "mainfrm.h"
#include "pathtext.h"
#include "recordingfolders.h"
#include "resource.h"
#include "tracemdidoc.h"
#include "zodovmdi.h"

#include "win/registry_salvage.h"

#include <algorithm>

BOOL IsRecordingTempName(const CString& path);

namespace {

// Tells a recording's file that could not be opened, with the system's text
// for the error (message nId: path, code, text); the answer.
int TellOpenFailure(UINT nId, const CString& path, DWORD error, UINT buttons = MB_OK) {
    LPWSTR system = nullptr;
    ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                         FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, error, 0, (LPWSTR)&system, 0, nullptr);
    CString format, text;
    format.LoadString(nId);
    text.Format(format, ShownPath(path).GetString(), (int)error, system ? system : u"");
    if (system) ::LocalFree(system);
    return AfxMessageBox(text, buttons | MB_ICONEXCLAMATION);
}

// The folder of a path, without its last separator.
CString FolderOf(const CString& path) {
    const int slash = std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
    return slash > 0 ? path.Left(slash) : CString();
}

// A folder's path without the separators it ends in.
CString Trimmed(CString folder) {
    folder.TrimRight(u"\\/");
    return folder;
}

// Only a recording that is missing, or whose content no longer reads as a
// trace, may go. Any other failure may pass (open files, memory, the disk,
// access rights, a folder on a medium not mounted now): the file then
// stays, with its value.
bool IsLost(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_INVALID_DATA;
}

// Deletes the file and its value; the storage is opened again, because the
// documents opened meanwhile use the settings too.
void Forget(CRegStorage& reg, const CString& name, const CString& path) {
    ::DeleteFileW(path);
    reg.OpenSubKey(u"TmpFile");
    reg.m_key.DeleteValue(name);
}

// A path as written in "TmpFile" values, for comparing: one separator.
CString Normal(CString path) {
    path.Replace(u'/', u'\\');
    while (path.Replace(u"\\\\", u"\\")) {
    }
    return path;
}

// The temporary trace files in a folder, by name.
std::vector<CString> RecordingsIn(CString folder) {
    std::vector<CString> found;
    if (folder.IsEmpty()) return found;
    if (folder[folder.GetLength() - 1] != u'\\' && folder[folder.GetLength() - 1] != u'/') folder += u'\\';
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileW(folder + u"*", &data);
    if (find == INVALID_HANDLE_VALUE) return found;
    do {
        const CString path = folder + data.cFileName;
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && IsRecordingTempName(path))
            found.push_back(path);
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
    std::sort(found.begin(), found.end(),
              [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
    return found;
}

// A file left by a recording that did not end: there, not held by the
// recording of another running instance, and not empty (a running
// instance's name made, its recording not yet opened in it).
bool IsLeftBehind(const CString& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(path, GetFileExInfoStandard, &data) ||
        (data.nFileSizeLow == 0 && data.nFileSizeHigh == 0))
        return false;
    HANDLE h = ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        ::CloseHandle(h);
        return true;
    }
    const DWORD error = ::GetLastError();
    return error != ERROR_SHARING_VIOLATION && error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

} // namespace

std::vector<CString> CZodovMDIApp::ReportSetAsideSettings() {
    std::vector<CString> stores;
    for (const qx::RegistrySetAside& store : qx::TakeRegistrySetAsides()) {
        CString format, text;
        const CString file = ShownPath(store.file.c_str()), why(store.reason.c_str());
        if (store.aside.empty()) {
            format.LoadString(IDS_SETTINGS_NOT_SET_ASIDE);
            text.Format(format, file.GetString(), why.GetString());
            stores.push_back(store.file.c_str());
        } else {
            format.LoadString(IDS_SETTINGS_SET_ASIDE);
            text.Format(format, file.GetString(), why.GetString(),
                        ShownPath(store.aside.c_str()).GetString());
            stores.push_back(store.aside.c_str());
        }
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
    return stores;
}

void CZodovMDIApp::RegisterUnnamedRecordings(const std::vector<CString>& stores) {
    const std::u16string version = QX_REG_VERSION_KEY;
    // The automatic-save folder, and the system's temporary folder, where a
    // recording goes when that folder takes no file.
    std::vector<CString> found, folders{m_strAutoSavePath};
    WCHAR temp[MAX_PATH] = {};
    if (::GetTempPathW(MAX_PATH, temp)) folders.push_back(temp);
    // Every folder a recording was put in, kept beside the store: found
    // again when the store is lost.
    for (const std::u16string& folder : recording_folders::Read())
        folders.push_back(folder.c_str());
    for (const CString& store : stores) {
        const std::u16string file = store.GetString();
        for (const auto& [name, value] : qx::ReadSetAsideStrings(file, version + u"\\TmpFile"))
            if (IsRecordingTempName(value.c_str())) found.push_back(value.c_str());
        for (const auto& [name, value] : qx::ReadSetAsideStrings(file, version + u"\\AutoSave"))
            if (CString(name.c_str()).CompareNoCase(u"AutoSavePath") == 0) folders.push_back(value.c_str());
    }
    for (const CString& folder : folders)
        for (const CString& path : RecordingsIn(folder))
            found.push_back(path);

    CRegStorage reg;
    if (!reg.Open(FALSE) || !reg.OpenSubKey(u"TmpFile")) return;
    std::vector<CString> known;
    std::vector<int> free;
    for (int n = 1; n <= TMPFILE_VALUES; ++n) {
        CString name, path;
        name.Format(u"%s%d", u"TmpFile", n);
        if (reg.ReadString(name, path, FALSE))
            known.push_back(Normal(path));
        else
            free.push_back(n);
    }
    size_t slot = 0;
    for (const CString& path : found) {
        if (slot == free.size()) break;
        const CString normal = Normal(path);
        if (std::find(known.begin(), known.end(), normal) != known.end() || !IsLeftBehind(path)) continue;
        CString name;
        name.Format(u"%s%d", u"TmpFile", free[slot]);
        if (!reg.WriteString(name, normal)) continue;
        ++slot;
        known.push_back(normal);
    }
}

void CZodovMDIApp::RecoverTmpFiles() {
    CRegStorage reg;
    if (!reg.Open(FALSE) || !reg.OpenSubKey(u"TmpFile")) return;
    int opened = 0;
    for (int n = 1; n <= TMPFILE_VALUES; ++n) {
        CString name, path;
        name.Format(u"%s%d", u"TmpFile", n);
        if (!reg.ReadString(name, path, FALSE)) continue;
        // Only a recording's own temporary file is ever deleted; any other
        // value is dropped with its file left alone.
        if (!IsRecordingTempName(path)) {
            reg.m_key.DeleteValue(name);
            continue;
        }
        HANDLE h =
            ::CreateFileW(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD error = ERROR_SUCCESS;
        if (h == INVALID_HANDLE_VALUE) {
            error = ::GetLastError();
        } else {
            ::CloseHandle(h);
            // A file that no longer reads as a trace is damaged too: it is
            // told now, not offered at every start.
            error = CTraceMDIDoc::ProbeRecording(path);
        }
        if (error == ERROR_SHARING_VIOLATION) continue; // another instance records into it
        // Its folder was not there when this start began: not there now.
        if (error == ERROR_FILE_NOT_FOUND && !m_strAutoSaveMadeNow.IsEmpty() &&
            Normal(FolderOf(path)).CompareNoCase(Normal(Trimmed(m_strAutoSaveMadeNow))) == 0)
            error = ERROR_PATH_NOT_FOUND;
        if (error != ERROR_SUCCESS) {
            if (IsLost(error)) {
                TellOpenFailure(IDS_TMPFILE_DAMAGED, path, error);
                Forget(reg, name, path);
            } else if (TellOpenFailure(IDS_TMPFILE_KEPT, path, error, MB_YESNO) == IDNO) {
                // Let go at the user's word: the value only; the file, if
                // it ever comes back, stays where it is.
                reg.OpenSubKey(u"TmpFile");
                reg.m_key.DeleteValue(name);
            }
            continue;
        }
        CString format, text;
        format.LoadString(IDS_TMPFILE_REOPEN);
        text.Format(format, ShownPath(path).GetString());
        if (AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) != IDYES) {
            Forget(reg, name, path);
        } else if (OpenDocumentFile(path)) {
            ++opened;
        } else if (IsLost(CTraceMDIDoc::ProbeRecording(path))) {
            // The document told why it could not open the file.
            Forget(reg, name, path);
        }
    }
    // Recovered traces open where a new window would; several are fanned
    // out so that each can be seen.
    if (opened > 1)
        if (auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd)) frame->MDICascade();
}
