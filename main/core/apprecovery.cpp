// What start-up finds damaged or unfinished: a settings store that could
// not be read whole (told, with the place it is kept, and the recordings it
// named still found), and the recordings that a crash left: each temporary
// file registered under "TmpFile", or found in a folder recordings go to
// whatever became of the store, is offered again, deleted only at the
// user's express word, or told as damaged and deleted only when the user says so. A file
// that cannot be opened now for a passing cause is told and kept for the
// next start. Only this user's own recordings are touched: a file of
// another user, a link, a FIFO or anything that does not begin as a trace
// file is left alone, whatever its name, and so is one that another
// program has open or keeps locked.
#include "mainfrm.h"
#include "pathtext.h"
#include "utilities.h"
#include "recordingfolders.h"
#include "resource.h"
#include "tracemdidoc.h"
#include "zodovmdi.h"

#include "win/file_share.h"
#include "win/paths.h"
#include "win/registry_salvage.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

BOOL IsRecordingTempName(const CString& path);
// This user's own folder in the system's temporary folder, where a
// recording goes that its own folder does not take (made when missing and
// make is set); empty when it cannot be had as this user's own.
CString RecordingFallbackFolder(bool make);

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

// What a file named like a recording is.
enum class Found {
    Recording,  // this user's, a regular file, begins as a trace file, held by no other open
    Held,       // another open holds it: a running instance, another program (open or locked)
    NotOurs,    // another user's, a link, a FIFO, a device, a folder
    Damaged,    // this user's regular file, but it does not begin as a trace file
    Unreadable, // cannot be looked at now (the error says why)
};
struct Examined {
    Found found;
    DWORD error = ERROR_SUCCESS;
};

bool IsOurs(const struct stat& st) {
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

// Whether another program has the file open; a look through the open
// files that ran past its bound (a machine busy with other work) is made
// again, twice at most, before the file counts as one that cannot be
// examined now.
DWORD TestOpenElsewhereAgain(int fd) {
    DWORD open = ERROR_TIMEOUT;
    for (int attempt = 0; attempt < 3 && open == ERROR_TIMEOUT; ++attempt)
        open = qx::TestOpenElsewhere(fd);
    return open;
}

// Looks at a file named like a recording without following a link, without
// waiting on what it is, and without taking it from another process that
// has it open. It must be open to reading and writing, as its recovery
// repairs it.
Examined Examine(const CString& path) {
    const std::string file = qx::LinuxPath(path);
    struct stat named {};
    if (::lstat(file.c_str(), &named) != 0) return {Found::Unreadable, qx::SetLastErrorForPath(file, errno)};
    if (!IsOurs(named)) return {Found::NotOurs};
    if ((named.st_mode & 0222) == 0) return {Found::Unreadable, ERROR_ACCESS_DENIED};
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return {Found::Unreadable, qx::SetLastErrorForPath(file, errno)};
    Examined result{Found::Recording};
    struct stat opened {};
    std::vector<BYTE> start(TraceDevicesEnd(TRACEFILE_MAX_DEVICES));
    ssize_t got = 0;
    if (::fstat(fd, &opened) != 0 || opened.st_dev != named.st_dev || opened.st_ino != named.st_ino ||
        !IsOurs(opened)) {
        result = {Found::NotOurs}; // replaced meanwhile
    } else if (const DWORD share = qx::TakeShareLocks(fd, {true, true, false}, 0); share != ERROR_SUCCESS) {
        result = {share == ERROR_SHARING_VIOLATION ? Found::Held : Found::Unreadable, share};
    } else if (const DWORD open = TestOpenElsewhereAgain(fd); open != ERROR_SUCCESS) {
        // Another program has it open, locking it or not: its recovery
        // would write under that program's hands.
        result = {open == ERROR_SHARING_VIOLATION ? Found::Held : Found::Unreadable, open};
    } else if ((got = ::pread(fd, start.data(), start.size(), 0)) < 0) {
        result = {Found::Unreadable, qx::Win32ErrorFromErrno(errno)};
    } else if (!HasTraceFileStart(start.data(), size_t(got))) {
        result = {Found::Damaged, ERROR_INVALID_DATA};
    }
    ::close(fd); // the share locks go with it
    return result;
}

// Deletes the file when it is still this user's regular file.
void DeleteIfOurs(const CString& path) {
    struct stat st {};
    if (::lstat(qx::LinuxPath(path).c_str(), &st) == 0 && IsOurs(st)) ::DeleteFileW(path);
}

// Drops the value; the storage is opened again, because the documents
// opened meanwhile use the settings too.
void DropValue(CRegStorage& reg, const CString& name) {
    reg.OpenSubKey(u"TmpFile");
    reg.m_key.DeleteValue(name);
}

// Deletes the file and its value. Looked at again first: a program that
// took the file up while the question waited keeps it, and so does a file
// that cannot be examined now (its holders not to be told, a lock the file
// system refuses): not known to be free is not free. The user is told.
void Forget(CRegStorage& reg, const CString& name, const CString& path) {
    const Examined now = Examine(path);
    if (now.found == Found::Held || now.found == Found::Unreadable) {
        CString format, text;
        if (now.found == Found::Held) {
            format.LoadString(IDS_TMPFILE_NOW_HELD);
            text.Format(format, ShownPath(path).GetString());
        } else {
            format.LoadString(IDS_TMPFILE_NOT_EXAMINED);
            text.Format(format, ShownPath(path).GetString(), SystemErrorText(now.error).GetString());
        }
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Another user's file, a link or a FIFO now at the name: the value goes,
    // nothing is deleted.
    if (now.found == Found::Recording || now.found == Found::Damaged) DeleteIfOurs(path);
    DropValue(reg, name);
}

// A recording that no longer reads as a trace: deleted with its value when
// the user says so; else the value goes and the file stays where it is.
void AskToDeleteDamaged(CRegStorage& reg, const CString& name, const CString& path, DWORD error) {
    if (TellOpenFailure(IDS_TMPFILE_DAMAGED, path, error, MB_YESNO | MB_DEFBUTTON2) == IDYES)
        Forget(reg, name, path);
    else
        DropValue(reg, name);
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
    // The automatic-save folder, and this user's own folder in the
    // system's temporary folder, where a recording goes when that folder
    // takes no file (and the temporary folder itself, where earlier
    // versions put it).
    std::vector<CString> found, folders{m_strAutoSavePath};
    WCHAR temp[MAX_PATH] = {};
    if (::GetTempPathW(MAX_PATH, temp)) folders.push_back(temp);
    if (const CString own = RecordingFallbackFolder(false); !own.IsEmpty()) folders.push_back(own);
    // Every folder a recording was put in, kept beside the store: found
    // again when the store is lost. A damaged list is told; the folders it
    // still names count. So is one that names more folders than it keeps.
    bool damaged = false, overfull = false;
    for (const std::u16string& folder : recording_folders::Read(&damaged, &overfull))
        folders.push_back(folder.c_str());
    const CString list = ShownPath(qx::WinPath(recording_folders::FilePath()).c_str());
    if (damaged) {
        CString format, text;
        format.LoadString(IDS_FOLDER_LIST_DAMAGED);
        text.Format(format, list.GetString());
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
    if (overfull) {
        CString format, text;
        format.LoadString(IDS_FOLDER_LIST_LONG);
        text.Format(format, list.GetString(), int(recording_folders::kMaxFolders),
                    int(recording_folders::kMaxFolders));
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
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
        // Only this user's recordings that did not end; another instance's
        // recording, and whatever else is named like one, are left alone.
        if (std::find(known.begin(), known.end(), normal) != known.end() ||
            Examine(path).found != Found::Recording)
            continue;
        CString name;
        name.Format(u"%s%d", u"TmpFile", free[slot]);
        if (!reg.WriteString(name, normal)) continue;
        ++slot;
        known.push_back(normal);
    }
}

void CZodovMDIApp::RecoverTmpFiles() {
    // Records a trace without a file held in memory when the program ended.
    CTraceMDIDoc::TellRecordsLostInMemory();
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
        const Examined examined = Examine(path);
        DWORD error = examined.error;
        switch (examined.found) {
        case Found::Held:
            continue; // another instance records into it
        case Found::NotOurs:
            // Not this user's recording (any more): the value goes, the
            // file is left alone.
            DropValue(reg, name);
            continue;
        case Found::Recording:
            // A file whose records no longer read as a trace is damaged too:
            // it is told now, not offered at every start.
            error = CTraceMDIDoc::ProbeRecording(path);
            break;
        case Found::Damaged:
        case Found::Unreadable:
            break;
        }
        if (error == ERROR_SHARING_VIOLATION) continue;
        // Its folder was not there when this start began: not there now.
        if (error == ERROR_FILE_NOT_FOUND && !m_strAutoSaveMadeNow.IsEmpty() &&
            Normal(FolderOf(path)).CompareNoCase(Normal(Trimmed(m_strAutoSaveMadeNow))) == 0)
            error = ERROR_PATH_NOT_FOUND;
        if (error == ERROR_FILE_NOT_FOUND) {
            // Gone: nothing to delete, its value goes.
            TellOpenFailure(IDS_TMPFILE_GONE, path, error);
            DropValue(reg, name);
            continue;
        }
        if (error == ERROR_INVALID_DATA) {
            AskToDeleteDamaged(reg, name, path, error);
            continue;
        }
        if (error != ERROR_SUCCESS) {
            if (TellOpenFailure(IDS_TMPFILE_KEPT, path, error, MB_YESNO) == IDNO) {
                // Let go at the user's word: the value only; the file, if
                // it ever comes back, stays where it is.
                DropValue(reg, name);
            }
            continue;
        }
        CString format, text;
        format.LoadString(IDS_TMPFILE_REOPEN);
        text.Format(format, ShownPath(path).GetString());
        if (AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION) != IDYES) {
            // Not now: deleted only when the user says so; kept, it is
            // offered again at the next start.
            format.LoadString(IDS_TMPFILE_DELETE_ASK);
            text.Format(format, ShownPath(path).GetString());
            if (AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES) Forget(reg, name, path);
        } else if (OpenDocumentFile(path)) {
            ++opened;
        } else if (const DWORD now = CTraceMDIDoc::ProbeRecording(path); now == ERROR_INVALID_DATA) {
            // The document told why it could not open the file.
            AskToDeleteDamaged(reg, name, path, now);
        } else if (now == ERROR_FILE_NOT_FOUND) {
            DropValue(reg, name);
        }
    }
    // Recovered traces open where a new window would; several are fanned
    // out so that each can be seen.
    if (opened > 1)
        if (auto* frame = dynamic_cast<CMainFrame*>(m_pMainWnd)) frame->MDICascade();
}
